#pragma once
// What the rules tests share: a snapshot from a picture, and lists of cells
// as plain pairs for comparing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "BoardPicture.h"
#include "board/BoardRules.h"
#include "board/BoardState.h"

namespace rulestest {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

inline CellRef At(int x, int y) { return CellRef{int8_t(x), int8_t(y)}; }

inline Cells CellsOf(const CellList& list) {
    Cells out;
    for (CellRef c : list) out.emplace_back(c.x, c.y);
    return out;
}

// A portal from the entry cell to the exit cell.
inline PortalPair Portal(int entryX, int entryY, int exitX, int exitY) {
    PortalPair p;
    p[0] = {entryX, entryY};
    p[1] = {exitX, exitY};
    return p;
}

inline BoardState FromPicture(const boardpicture::Picture& rows, const std::vector<PortalPair>& portals = {}) {
    return boardpicture::StateFromPicture(rows, portals);
}

#define EXPECT_STATE(state, ...)                                                                    \
    do {                                                                                            \
        const std::string differences = boardpicture::Differences(__VA_ARGS__, state);              \
        EXPECT_TRUE(differences.empty()) << differences << "board:\n" << boardpicture::Dump(state); \
    } while (0)

}  // namespace rulestest
