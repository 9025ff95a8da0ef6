#pragma once
// The level generator: builds a campaign level from the plan, the level
// number and the plan's seed alone, so the same plan always makes the same
// documents. A level is made of a board shape, a handful of features (piece
// kinds, layers, markings, portals, special-candy goals) chosen from those the
// campaign has introduced by then, and goals for them, scaled by the level's
// target difficulty. An introduction level is built around the one feature it
// introduces, on an easy board.
//
// Feature names: the piece kinds by their OBJECT_ID name (WOOD_BOX, CARD ...),
// the balloon variants MUSHROOM (one hit, no colour), BALLOON (two hits) and
// CANDLE, the layers BUBBLE and BASKET, DROP_TO_BOT (with its finish cells),
// PORTAL, "shape:holes" (the first board with holes) and the goals
// "goal:SPECIAL_LINE", "goal:SPECIAL_BOMB" and "goal:SPECIAL_RAINBOW".
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CampaignPlan.h"
#include "level/MapInfo.h"

namespace LevelGen {

const std::vector<std::string>& Features();
bool IsFeature(const std::string& name);

// The level as the generator makes it; `variant` > 0 makes another level for
// the same number (the plan lists the variants its balancing asked for).
MapInfo Make(const CampaignPlan& plan, int level, int variant = 0);

// Every level of the plan that is not hand-made, from level 1 up. No two
// are alike: a level that comes out the same as an earlier one (moves and
// stars aside) is made again with the next variant.
// `last` > 0 stops there (the levels up to it are made the same way).
std::map<int, MapInfo> MakeAll(const CampaignPlan& plan, int last = 0);

// One step of a level's tuning towards an easier or a harder level: what
// made it harder (or easier) is taken back first, then the goals and
// blockers shrink (grow), and further down (up) the blockers lose (gain)
// hit points, the goal colours get more of the refill, the board is roomy
// and a colour goes (comes).
LevelTuning Easier(const LevelTuning& from);
LevelTuning Harder(const LevelTuning& from);

// The level with its moves and star thresholds cleared: what two levels
// must differ in.
std::string ContentKey(const MapInfo& map);

// The features a level document holds, read from its cells, portals and goals.
std::set<std::string> FeaturesOf(const MapInfo& map);

// What keeps a level from shipping: it does not load back from its text, a
// goal's piece is neither on the board nor made by the refill (or the board
// holds fewer than it asks for), a portal lacks its entry or exit marking or
// a marking its pair, a drop-to-bottom piece has no finish cell, or the board
// built with `seeds` seeds has no move at the start. Empty when it may ship.
std::vector<std::string> Check(const MapInfo& map, int level, int seeds = 3);

// The document text: one cell a line, members that are zero left out (they
// read back as zero), so that 1600 documents stay small.
std::string CompactJson(const MapInfo& map);

}  // namespace LevelGen
