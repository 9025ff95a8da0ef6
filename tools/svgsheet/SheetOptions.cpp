/*
 * Reads the command line into a SheetOptions and checks it, returning either usable options or a
 * message with an exit code. The parser writes most values straight into the result, while the
 * background name and the label switch go through local variables and are converted after parsing.
 * m_Ok is set only at the very end, so each early return reports a result that is not ok.
 */
#include "SheetOptions.h"

#include <CLI/CLI.hpp>

#include <map>

namespace svgsheet {

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    SheetOptions& o = result.m_Options;

    CLI::App app{
        "Renders SVG pictures into one labelled PNG contact sheet, through the same "
        "SVG rasterizer the game uses.",
        "tapfall-svgsheet"};
    app.add_option("output", o.m_Output, "PNG file to write")->required();
    app.add_option("files", o.m_Inputs, "SVG files to render, in sheet order")->required();
    // The lower bound keeps the size positive, which matters because DrawFailure divides by the
    // box width.
    app.add_option("--size", o.m_Size, "edge of one picture box in pixels")->check(CLI::Range(8, 2048));
    // 0 is accepted and makes Save choose the column count.
    app.add_option("--cols", o.m_Columns, "pictures per row (default: about square)")->check(CLI::Range(0, 256));
    app.add_flag("--grey", o.m_Grey, "write the sheet in grey levels (colour-vision check)");
    std::string background = "checker";
    app.add_option("--bg", background, "background behind the pictures: dark, light or checker");
    bool noLabels = false;
    app.add_flag("--no-labels", noLabels, "leave out the file names");
    app.add_flag("--strict", o.m_Strict, "treat a picture that draws nothing as an error");
    app.add_option("--font", o.m_FontPath, "TrueType font for the labels");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.m_Message = app.help();
        result.m_ExitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        result.m_Message = std::string("tapfall-svgsheet: ") + e.what() + "\n" +
                           "usage: tapfall-svgsheet OUT.png [--size PX] [--grey] "
                           "[--bg dark|light|checker] FILE.svg...";
        result.m_ExitCode = 2;
        return result;
    }
    const std::map<std::string, Background> backgrounds{{"dark", Background::Dark},
                                                        {"light", Background::Light},
                                                        {"checker", Background::Checker}};
    // The lookup is case-sensitive, so "Dark" is rejected. Without --bg the initial "checker" is
    // found here.
    const auto found = backgrounds.find(background);
    if (found == backgrounds.end()) {
        result.m_Message = "tapfall-svgsheet: --bg " + background + ": choose dark, light or checker";
        result.m_ExitCode = 2;
        return result;
    }
    o.m_Background = found->second;
    o.m_Labels = !noLabels;
    result.m_Ok = true;
    return result;
}

}  // namespace svgsheet
