// tapfall-svgsheet OUT.png [--size PX] [--grey] [--bg dark|light|checker] FILE.svg...
//
// Renders the given SVG pictures with SDL2_image's SVG rasterizer - the same
// code that draws them in the game - and lays them out on one PNG sheet, each
// with its file name below it. No window or display is needed.
//
// Exit codes: 0 all pictures rendered, 1 some picture failed (each one is
// named on stderr) or the sheet could not be written, 2 bad command line.

#include "ContactSheet.h"
#include "SheetOptions.h"

#include <cstdio>

int main(int argc, char** argv) {
    svgsheet::ParseResult parsed = svgsheet::ParseCommandLine(argc, argv);
    if (!parsed.m_Ok) {
        std::fprintf(parsed.m_ExitCode == 0 ? stdout : stderr, "%s\n", parsed.m_Message.c_str());
        return parsed.m_ExitCode;
    }

    svgsheet::ContactSheet sheet(parsed.m_Options);
    const int failures = sheet.RenderAll();
    std::string error;
    if (!sheet.Save(error)) {
        std::fprintf(stderr, "tapfall-svgsheet: %s\n", error.c_str());
        return 1;
    }
    if (failures > 0) {
        std::fprintf(stderr, "tapfall-svgsheet: %d of %zu pictures failed\n", failures, sheet.Pictures().size());
        return 1;
    }
    return 0;
}
