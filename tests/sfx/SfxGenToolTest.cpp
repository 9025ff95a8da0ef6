// The generator's command line: wrong arguments are refused with a message
// that names the problem, and a failed write never destroys a good file.
#include <gtest/gtest.h>

#include "SfxSupport.h"

namespace {

using namespace sfxtest;

bool HasWav(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".wav") return true;
    return false;
}

struct BadCall {
    const char* what;
    std::vector<std::string> args;  // "{out}" is the output folder, "{file}" a plain file
    int exitCode;
    std::vector<std::string> messageParts;
};

TEST(SfxGenTool, RefusesBadArgumentsWithAClearMessageAndWritesNothing) {
    const BadCall calls[] = {
        {"unknown option", {"--out", "{out}", "--frobnicate"}, 2, {"unknown option '--frobnicate'"}},
        {"option without its value", {"--out"}, 2, {"'--out' needs a value"}},
        {"no output folder", {}, 2, {"no output folder"}},
        {"jobs not a number", {"--out", "{out}", "--jobs", "lots"}, 2, {"--jobs", "'lots'"}},
        {"jobs zero", {"--out", "{out}", "--jobs", "0"}, 2, {"--jobs", "'0'"}},
        {"unknown clip", {"--out", "{out}", "--only", "Win,Trumpet"}, 2, {"unknown clip 'Trumpet'"}},
        // The build's list and the generator disagree both ways.
        {"build list mismatch", {"--out", "{out}", "--expect", "Win,Trumpet"}, 1, {"'Trumpet'", "'Lose'"}},
        {"output folder is a file", {"--out", "{file}"}, 1, {"cannot create output folder", "{file}"}},
    };
    for (const BadCall& c : calls) {
        SCOPED_TRACE(c.what);
        TempDir tmp("bad");
        fs::path out = tmp.Path() / "out";
        fs::create_directories(out);
        fs::path file = tmp.Path() / "not-a-folder";
        std::ofstream(file) << "x";
        auto fill = [&](std::string s) {
            for (auto [key, value] :
                 {std::pair<std::string, std::string>{"{out}", out.string()}, {"{file}", file.string()}}) {
                size_t at = s.find(key);
                if (at != std::string::npos) s.replace(at, key.size(), value);
            }
            return s;
        };
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(fill(a));
        RunResult r = RunTool(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        for (const auto& part : c.messageParts) EXPECT_NE(r.err.find(fill(part)), std::string::npos) << r.err;
        EXPECT_FALSE(HasWav(out));
        EXPECT_EQ(ReadText(file), "x");
    }
}

TEST(SfxGenTool, MakesOnlyTheClipsAskedForAndStampsTheList) {
    TempDir tmp("only");
    fs::path stamp = tmp.Path() / "made.txt";
    RunResult r = RunTool({"--out", (tmp.Path() / "sounds").string(), "--only", "Collect,NoMatch", "--stamp",
                           stamp.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ParseWav(ReadBytes(tmp.Path() / "sounds" / "Collect.wav")).error.empty());
    EXPECT_TRUE(ParseWav(ReadBytes(tmp.Path() / "sounds" / "NoMatch.wav")).error.empty());
    EXPECT_FALSE(fs::exists(tmp.Path() / "sounds" / "Win.wav"));
    EXPECT_EQ(ReadText(stamp), "Collect.wav\nNoMatch.wav\n");
}

// A clip that cannot be written leaves the file already there untouched,
// the other clips are still written, the run fails and no stamp claims
// success.
TEST(SfxGenTool, AFailedWriteKeepsTheOldFile) {
    TempDir tmp("keep");
    fs::path out = tmp.Path() / "sounds";
    fs::create_directories(out);
    std::ofstream(out / "Warning.wav") << "the old clip";
    // A folder where the generator writes its temporary file blocks the write.
    fs::create_directories(out / "Warning.wav.part");
    fs::path stamp = tmp.Path() / "stamp";
    RunResult r = RunTool({"--out", out.string(), "--only", "Warning,Collect", "--stamp", stamp.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find((out / "Warning.wav.part").string()), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(out / "Warning.wav"), "the old clip");
    EXPECT_TRUE(ParseWav(ReadBytes(out / "Collect.wav")).error.empty());
    EXPECT_FALSE(fs::exists(stamp));
}

}  // namespace
