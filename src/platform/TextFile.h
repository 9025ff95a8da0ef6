#pragma once
#include <filesystem>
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

// Replaces the file at `path` with `text`: written beside it first and moved
// over it only once complete, so a failed write leaves the old file as it was.
// False on failure, with the file and the problem in *error.
inline bool WriteTextFile(const std::string& path, const std::string& text, std::string* error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            *error = temp + ": cannot be written";
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        *error = path + ": " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}
