#pragma once
// What the trees, the rickshaw and the octopus share: they shake when hit.
#include "pieces/BoardObject.h"

namespace PieceShake {
// +7.5 degrees in 0.015 s, -15 in 0.03 s, +15 in 0.03 s, -7.5 in 0.015 s.
void Blocker(GameObject* piece);
}  // namespace PieceShake
