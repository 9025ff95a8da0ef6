#pragma once
// The board operations that pieces and the goals panel call but that belong to
// later parts of the turn (colour picks of the refill, the count-down
// explosion, snow spreading, the ghost walk, the finish line, the octopus
// burst, balloons from flyers). Each call goes to the board's own operation as
// soon as Board declares it; until then a stand-in keeps the move going with
// the simplest correct behaviour (tasks are always completed, so a move can
// end). The detection happens at compile time, so once the board has the
// operation nothing here needs to change.
#include <vector>

#include "board/Board.h"
#include "level/LevelTypes.h"
#include "pieces/BoardObject.h"
#include "platform/Random.h"

namespace BoardCalls {

// Counts DROP_TO_BOT pieces of `color` standing on the board.
template <class B = Board>
int FindDTBValueWithColor(B* b, OBJECT_COLOR color) {
    if constexpr (requires { b->FindDTBValueWithColor(color); }) {
        return int(b->FindDTBValueWithColor(color));
    } else if constexpr (requires { b->FindDTBValueWithColor(EnumValue(color)); }) {
        return int(b->FindDTBValueWithColor(EnumValue(color)));
    } else {
        int n = 0;
        for (auto& column : b->board)
            for (auto& tile : column) {
                BoardObject* piece = tile.boardObject;
                if (piece && piece->m_MapObject && piece->m_MapObject->m_ID == OBJECT_ID::DROP_TO_BOT &&
                    piece->m_MapObject->m_Color == color)
                    ++n;
            }
        return n;
    }
}

// A colour of the level's plain-candy spawn colours other than `except`
// (repeats kept, so a colour listed twice is twice as likely). With no other
// colour listed the candy keeps its own.
template <class B = Board>
OBJECT_COLOR GetRandomCandyChangeCorlor(B* b, OBJECT_COLOR except) {
    if constexpr (requires { b->GetRandomCandyChangeCorlor(except); }) {
        return OBJECT_COLOR(b->GetRandomCandyChangeCorlor(except));
    } else {
        std::vector<OBJECT_COLOR> others;
        for (OBJECT_COLOR c : b->m_ListSpawnCandyColor)
            if (c != except) others.push_back(c);
        if (others.empty()) return except;
        return others[size_t(Random::Range(0, int(others.size())))];
    }
}

// The count-down candy on (x, y) goes off: it is destroyed like a blast hit
// and the move is marked as a count-down explosion.
template <class B = Board>
void CandyCooldownBoom(B* b, int x, int y) {
    if constexpr (requires { b->CandyCooldownBoom(x, y); }) {
        b->CandyCooldownBoom(x, y);
    } else {
        if (b->InGrid(x, y)) {
            auto& tile = b->At(x, y);
            BoardObject* piece = tile.boardObject;
            if (piece && piece->m_MapObject && !piece->m_DestroyCalled) {
                b->m_MainRW.AddTask();
                piece->m_DestroyCalled = true;
                const int hp = piece->m_MapObject->m_HP;
                piece->TakeDamage();
                if (hp <= 1) {
                    tile.IsNeedFill = true;
                    tile.IsBlock = false;
                    tile.boardObject = nullptr;
                }
                b->TaskComplete();
            }
        }
        b->m_CooldownBoom = true;
    }
}

// One snow spread for this move (snow and snowmen call it when no snow was
// destroyed). The stand-in spreads nothing and completes the piece's task.
template <class B = Board>
void SnowLan(B* b) {
    if constexpr (requires { b->SnowLan(); }) {
        b->SnowLan();
    } else {
        b->m_SnowLan = true;
        b->TaskCompleteEndMove();
    }
}

// The moving ghost's end-of-move walk; the stand-in stays put.
template <class B = Board>
void GhostMove(B* b, Tile& tile) {
    if constexpr (requires { b->GhostMove(tile); }) {
        b->GhostMove(tile);
    } else if constexpr (requires { b->GhostMove(&tile); }) {
        b->GhostMove(&tile);
    } else {
        b->TaskCompleteEndMove();
    }
}

// The finish line of a drop-to-bottom piece that has just left the board from
// `tile`; the stand-in empties the cell and completes the piece's task.
template <class B = Board>
void ForceDestroyTile(B* b, Tile& tile) {
    if constexpr (requires { b->ForceDestroyTile(tile); }) {
        b->ForceDestroyTile(tile);
    } else if constexpr (requires { b->ForceDestroyTile(&tile); }) {
        b->ForceDestroyTile(&tile);
    } else {
        tile.IsNeedFill = true;
        tile.IsBlock = false;
        tile.boardObject = nullptr;
        b->TaskCompleteEndMove();
    }
}

// The octopus burst over the 3 x 3 square around (x, y); the stand-in does nothing.
template <class B = Board>
void Gen3x3Bubble(B* b, int x, int y) {
    if constexpr (requires { b->Gen3x3Bubble(x, y); }) b->Gen3x3Bubble(x, y);
}

// A flyer's balloon arriving on `tile`: a plain candy there becomes a balloon
// of `hp` hit points. The stand-in leaves the cell as it is.
template <class B = Board>
void TurnToBalloon(B* b, Tile& tile, int hp) {
    if constexpr (requires { b->TurnToBalloon(tile, hp); }) {
        b->TurnToBalloon(tile, hp);
    } else if constexpr (requires { b->TurnToBalloon(&tile, hp); }) {
        b->TurnToBalloon(&tile, hp);
    }
}

}  // namespace BoardCalls
