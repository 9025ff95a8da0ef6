// The libFuzzer entry over the level reader, the board set-up and a few
// turns. Build and run it as the README's "Fuzzing" section says.
#include <cstdio>
#include <cstdlib>

#include "FuzzLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem = FuzzLevelOnce(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "level fuzz: %s\n", problem.c_str());
        std::abort();  // libFuzzer keeps the input as a crash
    }
    return 0;
}
