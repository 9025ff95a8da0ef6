#pragma once

#include <string>
#include <vector>

namespace svgsheet {

enum class Background { Dark, Light, Checker };

// Everything the command line says about one contact sheet.
struct SheetOptions {
    std::string m_Output;
    std::vector<std::string> m_Inputs;
    int m_Size = 96;        // edge of one picture box in pixels
    int m_Columns = 0;      // 0: choose from the number of pictures
    bool m_Grey = false;    // turn the finished sheet into grey levels
    bool m_Labels = true;   // write each file stem under its picture
    bool m_Strict = false;  // a picture that draws nothing is an error
    Background m_Background = Background::Checker;
    std::string m_FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

// Result of reading the command line: either options, or a message and the
// exit code to leave with (0 for --help).
struct ParseResult {
    SheetOptions m_Options;
    bool m_Ok = false;
    int m_ExitCode = 0;
    std::string m_Message;
};

ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace svgsheet
