#pragma once
// One input of the level fuzzer: the bytes are read as a level document the
// way the game reads one; when the reader takes it, the board is built and a
// few taps are played, chosen from the input itself so that a finding
// replays exactly. The fuzzer (fuzz/level_fuzz.cpp) and the regression test
// (tests/fuzz) call this same entry.
#include <cstddef>
#include <cstdint>
#include <string>

// "" when all went well (a refused document is fine: that is the reader's
// job); otherwise what went wrong, e.g. a turn that never ended.
std::string FuzzLevelOnce(const uint8_t* data, size_t size);
