/*
 * Builds levels from picture rows or JSON fixture files and plays them on a Scenario for the
 * blocker tests. Rows become piece records, spawn colours, move limits and goals are added to
 * them, and the finished MapInfo is loaded, settled and cleared of its set-up sounds before a test
 * acts. Tests then tap, run frames or hit cells directly, and read the board back through small
 * lookups that answer with a null, NONE or zero for a cell without a piece. The lookups and taps
 * work on the current scenario, so a level must have been played first.
 */
#include "BlockerBoard.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "BoardConsistency.h"
#include "board/TileObject.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

namespace blockers {

namespace {

// Any run of blanks separates two words, so picture columns may be lined up with extra spaces; a
// blank row gives no words.
std::vector<std::string> Words(const std::string& row) {
    std::vector<std::string> words;
    std::istringstream in(row);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

}  // namespace

MapInfo LevelFromPicture(const Picture& rows, const std::string& spawn) {
    MapInfo map = boardpicture::RecordsFromPicture(rows);
    for (char c : spawn) {
        map.m_ListSpawn.emplace_back(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, boardpicture::ColourOfLetter(c),
                                     OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE,
                                     true);
        // Equal shares in whole percent: "GY" gives 50 and 50, while three letters give 33 each,
        // 99 in all. An empty `spawn` skips the loop, so there is no division by zero.
        map.m_Percent.push_back(100 / int(spawn.size()));
    }
    map.m_MapTarget.m_Moves = 50;
    map.m_MapTarget.m_Star1 = 1000;
    map.m_MapTarget.m_Star2 = 2000;
    map.m_MapTarget.m_Star3 = 3000;
    return map;
}

void AddGoal(MapInfo& map, const std::string& kind, int quantity) {
    MapObject goal(0, 0, 1, OBJECT_ID::NONE, OBJECT_TYPE::POP, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                   OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    // A layer goal keeps the ID at NONE and sets just the upper type; a piece goal replaces the
    // whole record further down.
    if (kind == "/u") {
        goal.m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
    } else if (kind == "/b") {
        goal.m_UpperType = OBJECT_UPPER_TYPE::BASKET;
    } else {
        std::string error;
        std::optional<MapObject> m = RecordOf(kind, 0, 0, &error);
        if (!m) {
            // A bad word fails the test and leaves both goal lists untouched.
            ADD_FAILURE() << "goal " << error;
            return;
        }
        goal = *m;
    }
    // The two lists run in parallel: entry i of one belongs to entry i of the other, so both must
    // grow together.
    map.m_MapTarget.m_TypeNeed.push_back(goal);
    map.m_MapTarget.m_Quantity.push_back(quantity);
}

std::optional<MapInfo> LevelFromFile(const std::string& name, std::string* error) {
    const std::string path = std::string(TAPFALL_FIXTURES) + "/blockers/" + name;
    // Gives back the empty result itself, so that each check can report and leave in one
    // statement. `error` may be null.
    auto fail = [&](const std::string& why) -> std::optional<MapInfo> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be opened");
    nlohmann::json doc;
    try {
        in >> doc;
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("is not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object() || !doc.contains("picture") || !doc["picture"].is_array())
        return fail("needs a \"picture\": a list of rows");
    Picture rows;
    for (const auto& row : doc["picture"]) {
        if (!row.is_string()) return fail("every row of the picture must be a text");
        rows.push_back(row.get<std::string>());
    }
    // Check the words here so that a bad one names the file.
    for (size_t r = 0; r < rows.size(); ++r)
        for (const std::string& w : Words(rows[r])) {
            std::string why;
            // Rows are counted from 1 at the top in the message, so r = 0 is reported as row 1.
            if (!RecordOf(w, 0, 0, &why)) return fail("row " + std::to_string(r + 1) + " of the picture: " + why);
        }
    MapInfo map = LevelFromPicture(rows, doc.value("spawn", std::string("P")));
    // Replaces the 50 moves LevelFromPicture has set; a file without "moves" keeps 50.
    map.m_MapTarget.m_Moves = doc.value("moves", 50);
    for (const auto& g : doc.value("goals", nlohmann::json::array())) {
        if (!g.is_object() || !g.contains("kind") || !g["kind"].is_string() || !g.contains("quantity") ||
            !g["quantity"].is_number_integer())
            return fail("every goal needs a \"kind\" word and a whole \"quantity\"");
        const std::string kind = g["kind"].get<std::string>();
        std::string why;
        // Checked before AddGoal, which would fail the running test by itself instead of returning
        // an error that names the file.
        if (kind != "/u" && kind != "/b" && !RecordOf(kind, 0, 0, &why)) return fail("goal " + why);
        AddGoal(map, kind, g["quantity"].get<int>());
    }
    for (const auto& p : doc.value("portals", nlohmann::json::array())) {
        try {
            map.m_Portals.push_back(p.get<PortalPair>());
        } catch (const nlohmann::json::exception&) {
            // The conversion throws when an entry has the wrong shape; the exception becomes an
            // ordinary error here.
            return fail("every portal must be [[entry x, entry y], [exit x, exit y]]");
        }
    }
    return map;
}

// -------------------------------------------------------------------- fixture

void BlockerBoard::TearDown() {
    // The scenario is destroyed while the engine state it was played on still exists; the reset
    // comes after it.
    m_Scenario.reset();
    Engine::Reset();
}

void BlockerBoard::Play(MapInfo map, uint64_t seed) {
    // The new Scenario is built before the assignment destroys an old one, so tests that play
    // several levels reset m_Scenario between them.
    m_Scenario = std::make_unique<Scenario>();
    ScenarioOptions options;
    options.seed = seed;
    m_Scenario->LoadMap(std::make_shared<MapInfo>(std::move(map)), options);
    // Settling comes before the snapshot, so that sounds made while the board comes to rest are
    // dropped too.
    Settle();
    m_Scenario->Snapshot();  // forget the set-up's sounds and log lines
}

void BlockerBoard::PlayFile(const std::string& name, uint64_t seed) {
    std::string error;
    std::optional<MapInfo> map = LevelFromFile(name, &error);
    ASSERT_TRUE(map) << error;
    Play(std::move(*map), seed);
}

void BlockerBoard::Tap(int x, int y) {
    // The cap is 1800 frames, 30 seconds of simulated time.
    ASSERT_EQ(m_Scenario->PlayTurn(x, y, 60 * 30), Scenario::TurnResult::Played)
        << "the turn of the tap on " << x << "," << y << " never ended\n"
        << Dump();
}

// Adding a half rounds to the nearest frame: 0.05 s gives 3.5, cut to 3 frames. A product just
// under a whole number does not lose a frame.
void BlockerBoard::RunSeconds(float seconds) { Engine::RunFrames(int(seconds * 60 + 0.5f)); }

void BlockerBoard::Settle() {
    EXPECT_TRUE(Engine::RunUntil([this] { return m_Scenario->Quiet(); }, 60 * 30)) << "the board never came to rest";
}

BoardObject* BlockerBoard::Piece(int x, int y) const {
    const Tile& t = Cell(x, y);
    return Board::HoldsPiece(t) ? t.boardObject : nullptr;
}

OBJECT_ID BlockerBoard::Id(int x, int y) const {
    BoardObject* p = Piece(x, y);
    return p ? p->m_MapObject->m_ID : OBJECT_ID::NONE;
}

OBJECT_COLOR BlockerBoard::Colour(int x, int y) const {
    BoardObject* p = Piece(x, y);
    return p ? p->m_MapObject->m_Color : OBJECT_COLOR::NONE;
}

int BlockerBoard::Hp(int x, int y) const {
    BoardObject* p = Piece(x, y);
    return p ? p->m_MapObject->m_HP : 0;
}

OBJECT_UPPER_TYPE BlockerBoard::Upper(int x, int y) const { return Board::UpperOf(Cell(x, y)); }

void BlockerBoard::Clear(int x, int y) {
    Tile& t = Cell(x, y);
    if (t.boardObject) {
        // The record goes first and the tile is emptied last, because both steps here reach the
        // piece through t.boardObject. A cell without a piece is still passed to EmptyTile.
        t.boardObject->m_MapObject.reset();
        Pools::Despawn(t.boardObject->gameObject());
    }
    Board::EmptyTile(t);
}

float BlockerBoard::MaxTurn(BoardObject* piece, int frames) {
    float most = 0;
    for (int i = 0; i < frames; ++i) {
        Engine::Frame();
        // Sampled after each frame, so the angle before the first one does not count, and zero
        // frames give 0. Turns of -12 and 12 both count as 12.
        most = std::max(most, std::fabs(piece->transform().localRotation));
    }
    return most;
}

int BlockerBoard::Count(OBJECT_ID id) const { return board()->FindObjectCountOnBoard(id); }

int BlockerBoard::Remaining(int slot) const {
    const auto& items = UIOrder::Instance()->m_ListUIOrderItem;
    // A missing slot or item gives -1, which cannot be mistaken for a finished goal's 0.
    return slot < int(items.size()) && items[size_t(slot)] ? items[size_t(slot)]->m_Quantity : -1;
}

std::vector<std::string> BlockerBoard::Sounds() {
    // Taking the snapshot also starts a new list, so a test that looks for two names must keep the
    // result of one call.
    return m_Scenario->Snapshot()["sounds"].get<std::vector<std::string>>();
}

bool BlockerBoard::Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void BlockerBoard::ExpectNoWaiterHeld() const { boardcheck::ExpectNoWaiterHeld(*board()); }

std::string BlockerBoard::Dump() const { return boardpicture::Dump(*board()); }

}  // namespace blockers
