#pragma once
#include <fstream>
#include <sstream>
#include <string>

// The whole of a text file; *ok says whether it could be opened (an empty
// file reads as "" with *ok true).
inline std::string ReadTextFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    if (!in) return {};
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
