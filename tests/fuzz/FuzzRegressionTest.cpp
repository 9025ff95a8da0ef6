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

// Of the shipped levels the hand-made ones and base (the fuzzer's corpus
// starts from them) and one generated level in twenty: the campaign's 1600
// are each played in full by the soak and the level tool.
bool Sampled(const fs::path& path) {
    const std::string stem = path.stem().string();
    if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) return true;
    const int level = std::stoi(stem);
    return level <= 11 || level == 45 || level % 20 == 0;
}

std::vector<fs::path> Inputs() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(TAPFALL_FUZZ_REGRESSIONS))
        if (entry.is_regular_file() && entry.path().filename() != "README.md") found.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(TAPFALL_SHIPPED_MAPS))
        if (entry.is_regular_file() && entry.path().extension() == ".json" && Sampled(entry.path()))
            found.push_back(entry.path());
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
