// Random levels with every kind of piece, both upper layers, finish lines
// and portals, played with random taps: whatever is tapped, every turn ends,
// every piece lent out stands on exactly one cell (none lost in the pools,
// none on two cells), the board's bookkeeping stays true, and the sanitizers
// of the test build have nothing to say.
#include <random>
#include <set>

#include "BoardConsistency.h"
#include "BlockerBoard.h"
#include "pieces/PiecePools.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

using namespace blockers;

namespace {

const char* const kColours = "BGOPRY";

// Every kind of piece the levels can hold, as picture words; '*' stands for
// a colour, '#' for a number of hit points (1 to 3).
const char* const kPieceWords[] = {
    "box#",  "box*", "iron#", "mball", "ball",   "candle", "ball*", "snow", "sman",  "cage", "cage*", "mush*", "btree",
    "ltree", "rick", "octo#", "dtb*",  "ghost#", "walker", "cd*",   "x*",   "card#", "spV",  "spH",   "spB",   "spW",
};

std::shared_ptr<MapInfo> RandomLevel(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int colours = pick(3, 5);
    auto colour = [&] { return std::string(1, kColours[pick(0, colours - 1)]); };

    std::vector<std::string> rows(9);
    std::vector<std::string> dropColours;
    for (int r = 0; r < 9; ++r) {
        const int y = 8 - r;
        for (int x = 0; x < 9; ++x) {
            std::string word;
            if (pick(0, 99) < 6) {
                word = "#";
            } else if (pick(0, 99) < 58) {
                word = colour();
            } else {
                word = kPieceWords[pick(0, int(std::size(kPieceWords)) - 1)];
                if (auto star = word.find('*'); star != std::string::npos) {
                    word.replace(star, 1, colour());
                    if (word.rfind("dtb", 0) == 0) dropColours.push_back(word.substr(3));
                }
                if (auto hash = word.find('#'); hash != std::string::npos)
                    word.replace(hash, 1, std::to_string(pick(1, 3)));
                if (word == "octo3") word = "octo2";
            }
            if (word != "#") {
                const int layer = pick(0, 99);
                if (layer < 12)
                    word += "/u";
                else if (layer < 17)
                    word += "/b";
                if (y == 0 && pick(0, 2) == 0) word += "/f";
            }
            rows[size_t(r)] += word + " ";
        }
    }
    MapInfo map = LevelFromPicture(rows, std::string(kColours, size_t(colours)));

    // Portals: an entry low in one column, its exit high in another.
    const int portals = pick(0, 2);
    for (int p = 0; p < portals; ++p) {
        const int inX = pick(0, 8), inY = pick(0, 3);
        int outX = pick(0, 7);
        if (outX >= inX) ++outX;
        const int outY = pick(5, 8);
        bool clash = false;
        for (MapObject& m : map.m_ListMapObject)
            if ((m.m_X == inX && m.m_Y == inY) || (m.m_X == outX && m.m_Y == outY))
                clash |= !m.m_Enable || m.m_BottomType != OBJECT_BOTTOM_TYPE::NONE;
        if (clash) continue;
        for (MapObject& m : map.m_ListMapObject) {
            if (m.m_X == inX && m.m_Y == inY) m.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_IN;
            if (m.m_X == outX && m.m_Y == outY) m.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_OUT;
        }
        map.m_Portals.push_back(PortalPair{PortalPoint{inX, inY}, PortalPoint{outX, outY}});
    }

    // Some goals of what is on the board, and now and then a card or a balloon in the refill.
    std::vector<std::string> goalKinds = {colour(), "box", "/u", "/b", "cage", "snow", "ball", "mball", "octo"};
    for (const std::string& c : dropColours) goalKinds.push_back("dtb" + c);
    std::shuffle(goalKinds.begin(), goalKinds.end(), rng);
    const int goals = pick(1, 3);
    for (int g = 0; g < goals; ++g) AddGoal(map, goalKinds[size_t(g)], pick(2, 25));
    if (pick(0, 2) == 0) {
        map.m_ListSpawn.push_back(*RecordOf("card2", 0, 0));
        map.m_Percent.push_back(5);
    }
    map.m_MapTarget.m_Moves = pick(6, 14);
    return std::make_shared<MapInfo>(std::move(map));
}

class BlockerInvariantTest : public BlockerBoard {
protected:
    void CheckBoard(const std::string& where) { boardcheck::ExpectBoardConsistent(*board(), where); }
};

TEST_F(BlockerInvariantTest, RandomTapsOnLevelsWithEveryBlockerKeepTheBoardConsistent) {
    constexpr int kLevels = 24;
    constexpr int kTaps = 12;
    constexpr int kFrameCap = 60 * 30;
    int moves = 0, ended = 0, flyers = 0;
    std::set<OBJECT_ID> kindsSeen;
    for (uint32_t seed = 1; seed <= kLevels; ++seed) {
        m_Scenario = std::make_unique<Scenario>();
        ScenarioOptions options;
        options.seed = seed;
        m_Scenario->LoadMap(RandomLevel(seed), options);
        Settle();
        Engine::RunFrames(15);
        CheckBoard("level " + std::to_string(seed) + " at the start");
        if (HasFatalFailure()) return;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) kindsSeen.insert(Id(x, y));
        std::mt19937 taps(seed * 104729u);
        for (int i = 0; i < kTaps && !m_Scenario->Ended(); ++i) {
            int x = std::uniform_int_distribution<int>(0, 8)(taps);
            int y = std::uniform_int_distribution<int>(0, 8)(taps);
            if (i % 2 == 1)
                if (auto cell = m_Scenario->ChooseAutoplayTap()) std::tie(x, y) = *cell;
            const int before = board()->m_Moves;
            const std::string where = "level " + std::to_string(seed) + ", tap " + std::to_string(i) + " on " +
                                      std::to_string(x) + "," + std::to_string(y);
            ASSERT_EQ(m_Scenario->PlayTurn(x, y, kFrameCap), Scenario::TurnResult::Played) << where << "\n" << Dump();
            moves += before > board()->m_Moves;
            Engine::RunFrames(15);  // the last landing bounces are over
            CheckBoard(where);
            if (HasFatalFailure()) return;
        }
        ended += m_Scenario->Ended();
        flyers += board()->m_FlyerRW.GetTaskCount();
        m_Scenario.reset();
        Engine::Reset();
    }
    EXPECT_GT(moves, kLevels * 3) << "the taps must have made real moves";
    EXPECT_GT(ended, 0);
    EXPECT_GE(kindsSeen.size(), 20u) << "the levels hold nearly every kind";
    EXPECT_GT(flyers, 0) << "trees, rickshaws and octopuses were hit";
}

}  // namespace
