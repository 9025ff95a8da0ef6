// Every input the level fuzzer ever found, and the shipped levels it starts
// from, replayed through the fuzzer's own entry: each must be refused cleanly
// or play its turns to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzLevel.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Inputs() {
    std::vector<fs::path> found;
    for (const char* folder : {TAPFALL_FUZZ_REGRESSIONS, TAPFALL_SHIPPED_MAPS})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "README.md") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(FuzzRegressions, EveryKeptInputIsRefusedOrPlaysToTheEnd) {
    std::vector<fs::path> inputs = Inputs();
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string problem = FuzzLevelOnce(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(problem, "") << path;
    }
}

}  // namespace
