#pragma once
// Random level documents for soaking the board: every piece kind the board's
// factory makes, upper layers, holes, drop-to-bottom finish cells and portal
// pairs, with goals of the kinds on the board. A level depends only on its
// seed, so a failing seed can be played again.
#include <cstdint>
#include <memory>

class MapInfo;

std::shared_ptr<MapInfo> RandomSoakLevel(uint32_t seed);
