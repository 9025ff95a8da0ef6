#pragma once
// Random level documents for soaking the board: every piece kind the board's
// factory makes, upper layers, holes, drop-to-bottom finish cells and portal
// pairs, with goals of the kinds on the board. A level depends only on its
// seed, so a failing seed can be played again.
#include <cstdint>
#include <memory>

class MapInfo;

std::shared_ptr<MapInfo> RandomSoakLevel(uint32_t seed);

// Gives about one piece in `oneIn` that is no special candy a random special
// type, as a broken document would (the level reader refuses such a file;
// the board must still end every turn of it). Depends only on the seed.
void AddStraySpecialTypes(MapInfo& map, uint32_t seed, int oneIn = 8);
