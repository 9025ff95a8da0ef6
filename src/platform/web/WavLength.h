#pragma once
// Seconds of sound in a WAV file from its first bytes (`head`, the start of
// a file of `fileSize` bytes): 0 when it is not a WAV file with sound in it.
// The game asks a clip's length before the browser has decoded it, and a
// header is all it takes.
#include <cstdint>
#include <string_view>

float WavSeconds(std::string_view head, uint64_t fileSize);
