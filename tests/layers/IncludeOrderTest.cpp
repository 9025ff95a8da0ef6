// The layers of the game point one way:
//
//   platform <- level, progress, services <- pieces, board <- play, ui
//            <- scenes <- editor <- the entry points (main*) and the gallery
//
// A file may include files of its own layer and of the layers below it, never
// of a layer above. Where a lower layer has to tell an upper one something it
// owns a small interface (a sound sink, a popup state, a level source) that
// the upper layer implements and registers. Headers may not include each other
// in a circle, and only the window layer (platform/sdl) and the entry points
// may include the window layer.
//
// These tests read every #include "..." under src/ and fail naming the file
// and the line of each include that breaks the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kThisFile = "tests/layers/IncludeOrderTest.cpp";

// The folder directly under src/ and its height in the order. Folders of one
// height may include each other.
const std::map<std::string, int>& LayerTable() {
    static const std::map<std::string, int> table = {
        {"platform", 0},                                    //
        {"level", 1},    {"progress", 1}, {"services", 1},  //
        {"pieces", 2},   {"board", 2},                      //
        {"play", 3},     {"ui", 3},                         //
        {"scenes", 4},                                      //
        {"editor", 5},                                      //
        {"gallery", 6},  {"main", 6},                       // main*.cpp at the top of src/
    };
    return table;
}

std::string LayerOrderText() {
    return "platform <- level, progress, services <- pieces, board <- play, ui <- scenes <- editor <- main*, gallery";
}

// Includes that still point up and are known: each is "file|included path".
// There are none left; an entry whose include has gone must be taken out of
// the list, so the list only ever shrinks.
const std::set<std::string>& PendingUpwardIncludes() {
    static const std::set<std::string> pending = {};
    return pending;
}

struct Include {
    std::string from;  // path under src/, "board/Turn.cpp"
    int line = 0;
    std::string target;  // path under src/ it resolves to, "ui/UIManager.h"
};

struct Tree {
    std::vector<std::string> files;  // every source and header, path under src/
    std::vector<Include> includes;   // only those that resolve to a file of the tree
};

bool IsCode(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

// The layer folder of a path under src/: its first segment, or "main" for the
// entry points at the top.
std::string FolderOf(const std::string& path) {
    auto slash = path.find('/');
    if (slash != std::string::npos) return path.substr(0, slash);
    return path.rfind("main", 0) == 0 ? "main" : path;
}

Tree ReadTree(const fs::path& src) {
    Tree tree;
    std::set<std::string> known;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || !IsCode(entry.path())) continue;
        std::string rel = entry.path().lexically_relative(src).generic_string();
        tree.files.push_back(rel);
        known.insert(rel);
    }
    std::sort(tree.files.begin(), tree.files.end());
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const std::string& rel : tree.files) {
        std::ifstream in(src / rel);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(text, m, includeLine)) continue;
            const std::string written = m[1];
            // "dir/File.h" is found from src/; a bare "File.h" next to the includer.
            std::string target = fs::path(written).lexically_normal().generic_string();
            if (!known.count(target)) {
                std::string beside = (fs::path(rel).parent_path() / written).lexically_normal().generic_string();
                if (!known.count(beside)) continue;  // a system or test header
                target = beside;
            }
            tree.includes.push_back({rel, number, target});
        }
    }
    return tree;
}

// Everything wrong with the includes of the tree under `src`, one message per
// fault, each starting with "src/<file>:<line>:".
std::vector<std::string> CheckIncludes(const fs::path& src, const std::set<std::string>& pending) {
    const Tree tree = ReadTree(src);
    const auto& layers = LayerTable();
    std::vector<std::string> faults;
    auto where = [](const std::string& file, int line) { return "src/" + file + ":" + std::to_string(line) + ": "; };

    std::set<std::string> unknownFolders;
    for (const std::string& file : tree.files) {
        const std::string folder = FolderOf(file);
        if (!layers.count(folder) && unknownFolders.insert(folder).second)
            faults.push_back(where(file, 1) + "the folder src/" + folder +
                             "/ belongs to no layer. Give it its place in the layer table of " + kThisFile + " (" +
                             LayerOrderText() + ").");
    }

    std::set<std::string> pendingSeen;
    for (const Include& inc : tree.includes) {
        const std::string fromFolder = FolderOf(inc.from);
        const std::string toFolder = FolderOf(inc.target);
        if (inc.target.rfind("platform/sdl/", 0) == 0 && inc.from.rfind("platform/sdl/", 0) != 0 &&
            fromFolder != "main") {
            faults.push_back(where(inc.from, inc.line) + "includes \"" + inc.target +
                             "\": only the window layer (src/platform/sdl/) and the entry points may use the "
                             "window; everything else must build and run headless.");
            continue;
        }
        if (inc.target.rfind("platform/web/", 0) == 0 && inc.from.rfind("platform/web/", 0) != 0 &&
            fromFolder != "main") {
            faults.push_back(where(inc.from, inc.line) + "includes \"" + inc.target +
                             "\": only the browser layer (src/platform/web/) and the entry points may use the "
                             "browser; everything else must build and run headless.");
            continue;
        }
        auto from = layers.find(fromFolder);
        auto to = layers.find(toFolder);
        if (from == layers.end() || to == layers.end() || to->second <= from->second) continue;
        const std::string key = inc.from + "|" + inc.target;
        if (pending.count(key)) {
            pendingSeen.insert(key);
            continue;
        }
        faults.push_back(where(inc.from, inc.line) + "includes \"" + inc.target + "\", which points up: " + fromFolder +
                         " may not depend on " + toFolder + " (" + LayerOrderText() +
                         "). Move what is shared down to the lower layer, or let " + fromFolder +
                         " own a small interface that " + toFolder +
                         " implements and registers (like SoundSink, PopupState, LevelSource).");
    }
    for (const std::string& key : pending)
        if (!pendingSeen.count(key)) {
            const std::string file = key.substr(0, key.find('|'));
            faults.push_back(where(file, 1) + "no longer includes \"" + key.substr(key.find('|') + 1) + "\": take \"" +
                             key + "\" out of the pending list in " + kThisFile + ".");
        }

    // Circles among headers: a depth-first walk over the header includes.
    std::map<std::string, std::vector<const Include*>> out;
    for (const Include& inc : tree.includes) out[inc.from].push_back(&inc);
    enum class Mark { None, Open, Done };
    std::map<std::string, Mark> mark;
    std::vector<const Include*> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& file) {
        mark[file] = Mark::Open;
        for (const Include* inc : out[file]) {
            if (mark[inc->target] == Mark::Open) {
                // The circle is the part of the path from the target back to here.
                auto start = std::find_if(path.begin(), path.end(),
                                          [&](const Include* p) { return p->from == inc->target; });
                std::vector<const Include*> circle(start, path.end());
                circle.push_back(inc);
                std::vector<std::string> members;
                for (const Include* c : circle) members.push_back(c->from);
                std::sort(members.begin(), members.end());
                std::string id;
                for (const std::string& m : members) id += m + " ";
                if (!reported.insert(id).second) continue;
                std::string text = where(inc->target, 1) + "headers include each other in a circle:";
                for (const Include* c : circle)
                    text += " src/" + c->from + ":" + std::to_string(c->line) + " includes \"" + c->target + "\";";
                text += " break it with a forward declaration or by moving what both need into a header of its own.";
                faults.push_back(text);
            } else if (mark[inc->target] == Mark::None) {
                path.push_back(inc);
                visit(inc->target);
                path.pop_back();
            }
        }
        mark[file] = Mark::Done;
    };
    for (const std::string& file : tree.files)
        if (mark[file] == Mark::None) visit(file);
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(IncludeOrder, TheGameIncludesPointOnlyDownTheLayers) {
    const fs::path src = fs::path(TAPFALL_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const Tree tree = ReadTree(src);
    ASSERT_GT(tree.includes.size(), 500u) << "the includes under " << src << " were not read";
    const std::vector<std::string> faults = CheckIncludes(src, PendingUpwardIncludes());
    EXPECT_TRUE(faults.empty()) << faults.size() << " include(s) break the layer order:\n" << Joined(faults);
}

// A small tree written for the case, with the faults the check must name.
class IncludeOrderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempFolder("tapfall-layers");
        Write("platform/Log.h", "#pragma once\n#include <string>\n");
        Write("board/Board.h", "#pragma once\n#include \"platform/Log.h\"\n");
        Write("ui/SoundManager.h", "#pragma once\n#include \"board/Board.h\"\n");
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::vector<std::string> Check(const std::set<std::string>& pending = {}) { return CheckIncludes(root, pending); }
    fs::path root;
};

TEST_F(IncludeOrderFixture, AnIncludeDownTheLayersOrWithinOneIsFine) {
    Write("pieces/Candy.cpp", "#include \"board/Board.h\"\n#include <vector>\n#include \"Missing.h\"\n");
    Write("board/Turn.cpp", "#include \"board/Board.h\"\n#include \"Board.h\"\n");
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(IncludeOrderFixture, AnUpwardIncludeIsNamedByFileAndLine) {
    Write("board/Turn.cpp", "#include \"board/Board.h\"\n\n  #  include \"ui/SoundManager.h\"\n");
    const auto faults = Check();
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].rfind("src/board/Turn.cpp:3: includes \"ui/SoundManager.h\", which points up: board may "
                              "not depend on ui",
                              0),
              0u)
        << faults[0];
    EXPECT_NE(faults[0].find("interface"), std::string::npos) << "the message says what to do instead";
}

TEST_F(IncludeOrderFixture, AKnownUpwardIncludeIsLetThroughUntilItGoes) {
    Write("board/Turn.cpp", "#include \"ui/SoundManager.h\"\n");
    EXPECT_EQ(Check({"board/Turn.cpp|ui/SoundManager.h"}), std::vector<std::string>{});
    Write("board/Turn.cpp", "#include \"board/Board.h\"\n");
    const auto faults = Check({"board/Turn.cpp|ui/SoundManager.h"});
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find("take \"board/Turn.cpp|ui/SoundManager.h\" out of the pending list"), std::string::npos)
        << faults[0];
}

TEST_F(IncludeOrderFixture, HeadersIncludingEachOtherInACircleAreNamed) {
    Write("board/A.h", "#pragma once\n#include \"board/B.h\"\n");
    Write("board/B.h", "#pragma once\n#include \"platform/Log.h\"\n#include \"board/C.h\"\n");
    Write("board/C.h", "#pragma once\n#include \"board/A.h\"\n");
    const auto faults = Check();
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    for (const char* part : {"circle", "src/board/A.h:2 includes \"board/B.h\"",
                             "src/board/B.h:3 includes \"board/C.h\"", "src/board/C.h:2 includes \"board/A.h\""})
        EXPECT_NE(faults[0].find(part), std::string::npos) << part << " in " << faults[0];
}

TEST_F(IncludeOrderFixture, AFolderOutsideTheLayersAndTheWindowOutsideItsLayerAreRefused) {
    Write("boosters/Hammer.cpp", "#include \"board/Board.h\"\n");
    Write("platform/sdl/SdlApp.h", "#pragma once\n");
    Write("platform/Engine.cpp", "#include \"platform/sdl/SdlApp.h\"\n");
    Write("main.cpp", "#include \"platform/sdl/SdlApp.h\"\n#include \"ui/SoundManager.h\"\n");
    Write("platform/web/WebApp.h", "#pragma once\n");
    Write("platform/web/WebApp.cpp", "#include \"platform/web/WebApp.h\"\n");
    Write("ui/Popup.cpp", "#include \"platform/web/WebApp.h\"\n");
    Write("main_web.cpp", "#include \"platform/web/WebApp.h\"\n#include \"scenes/GameScene.h\"\n");
    const auto faults = Check();
    ASSERT_EQ(faults.size(), 3u) << Joined(faults);
    const std::string all = Joined(faults);
    EXPECT_NE(all.find("src/boosters/Hammer.cpp:1: the folder src/boosters/ belongs to no layer"), std::string::npos)
        << all;
    EXPECT_NE(all.find("src/platform/Engine.cpp:1: includes \"platform/sdl/SdlApp.h\": only the window layer"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("src/ui/Popup.cpp:1: includes \"platform/web/WebApp.h\": only the browser layer"),
              std::string::npos)
        << all;
}

}  // namespace
