#pragma once
// 16-bit PCM WAV files.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& interleaved, int channels, int sampleRate);

// Writes the bytes to `path` through a temporary file that replaces the old
// one only once it is complete, so a failed write never destroys a good file.
// Returns an empty string on success, otherwise what went wrong.
std::string WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace sfx
