/*
 * Gives blocker pieces one shared, short wobble about z.
 */
#include "pieces/StaticShaker.h"

#include "pieces/PieceArt.h"

namespace PieceShake {
void Blocker(GameObject* piece) { PieceArt::Wobble(piece, 7.5f, 0.015f); }
}  // namespace PieceShake
