// Destruction on the board: one hit on a cell's piece, the guarded hit of a
// blast, the removal of a bubble or basket layer, the damage a cleared group
// does to the blockers around it, and the count-down explosion. (Special
// candies and card merges are in Specials.cpp; what the blockers do to other
// cells, their flyers included, is in BlockerActions.cpp.)
//
// Which pieces an adjacent clear hurts, and what one hit does:
//   - candies, specials, cards, ghosts, iron boxes, octopuses: only blasts
//     reach them; a hit takes one HP and the piece leaves at 0;
//   - balloons, candles, plain wooden boxes, snow: any adjacent clear, too;
//   - coloured balloons, coloured boxes, coloured mushrooms: adjacent clears
//     of their own colour only; a coloured balloon that leaves is replaced at
//     once by a random piece standing where it stood;
//   - bird cages: adjacent clears of their colour (any colour for a cage of
//     none); a hit never hurts them, it lets a firefly out to their goal;
//   - bubble trees, balloon trees, rickshaws: any adjacent clear; a hit
//     shakes them and sends a bubble or a balloon flying to a random cell;
//   - drop-to-bottom pieces, snowmen: nothing hurts them; a hit only frees
//     the layer over their cell.
#include <cmath>

#include "board/Board.h"
#include "board/GoalLedger.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "pieces/Flyer.h"
#include "pieces/PictureLists.h"
#include "pieces/SoundSink.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "progress/GlobalConfig.h"

namespace {

constexpr int kNeighbourDx[4] = {1, -1, 0, 0};
constexpr int kNeighbourDy[4] = {0, 0, 1, -1};

bool Contains(const std::vector<Tile*>& list, const Tile* tile) {
    return std::find(list.begin(), list.end(), tile) != list.end();
}

Vector3 CellPoint(const Tile& tile) { return Vector3{tile.Position.x, tile.Position.y, 0}; }

}  // namespace

// ---------------------------------------------------------------- one hit

void Board::DestroyTile(Tile& tile) {
    if (!HoldsPiece(tile)) return;
    BoardObject* piece = tile.boardObject;
    const int hp = piece->m_MapObject->m_HP;
    const OBJECT_ID id = piece->m_MapObject->m_ID;

    switch (id) {
        // Pieces that never lose hit points: the hit only frees the cell's
        // layer and makes the piece react.
        case OBJECT_ID::DROP_TO_BOT:
        case OBJECT_ID::SNOW_MAN:
            UpperCheck(tile);
            piece->m_DestroyCalled = false;  // a later blast frees a later layer
            return;
        case OBJECT_ID::BIRD_CAGE: {
            UpperCheck(tile);
            piece->Shake();
            piece->m_DestroyCalled = false;
            // Every hit on a cage lets a firefly out to its goal while the goal is open.
            GoalLedger& goals = GoalLedger::Current();
            if (const int slot = goals.ReportOrder(*piece->m_MapObject, 1); slot > 0) {
                CollectFlight flight;
                flight.slot = slot;
                flight.from = CellPoint(tile);
                flight.parent = gameObject();
                flight.look = CollectFlight::Look::Firefly;
                flight.id = OBJECT_ID::BIRD_CAGE;
                goals.LaunchFlight(flight);
            }
            return;
        }
        case OBJECT_ID::BUBBLE_TREE:
        case OBJECT_ID::BALLOON_TREE:
        case OBJECT_ID::RICKSHAW: {
            // They shake, stay, and send something flying at a random cell;
            // with no cell to aim at they have still shaken.
            UpperCheck(tile);
            piece->Shake();
            piece->m_DestroyCalled = false;
            const PictureLists& pictures = PictureLists::Get();
            if (id == OBJECT_ID::BUBBLE_TREE) {
                if (Tile* target = FindBubbleTarget())
                    LaunchFlyer(tile, *target, pictures.At("m_ListUpperSprite", 0), Flyer::Bubble, false);
            } else if (id == OBJECT_ID::BALLOON_TREE) {
                if (Tile* target = FindBalloonTarget()) LaunchFlyer(tile, *target, "", Flyer::OneHitBalloon, false);
            } else if (Tile* target = FindBalloonTarget()) {
                LaunchFlyer(tile, *target, pictures.At("m_ListBalloonSprite", 1), Flyer::TwoHitBalloon, false);
            }
            return;
        }
        default: break;
    }

    const OBJECT_COLOR colour = piece->m_MapObject->m_Color;
    piece->TakeDamage();
    if (hp > 1) return;
    EmptyTile(tile);
    if (id == OBJECT_ID::BALLOON_COLOR) ReplaceColourBalloon(tile, colour);
}

void Board::ReplaceColourBalloon(Tile& tile, OBJECT_COLOR) {
    // Anything the level spawns, or one of a few fixed surprises.
    std::vector<MapObject> candidates(m_ListSpawn->begin(), m_ListSpawn->end());
    const OBJECT_UPPER_TYPE none = OBJECT_UPPER_TYPE::NONE;
    const OBJECT_BOTTOM_TYPE noBottom = OBJECT_BOTTOM_TYPE::NONE;
    for (OBJECT_SPECIAL_TYPE s : {OBJECT_SPECIAL_TYPE::VERTICAL, OBJECT_SPECIAL_TYPE::HORIZONTAL,
                                  OBJECT_SPECIAL_TYPE::BOMB, OBJECT_SPECIAL_TYPE::VERTICAL})
        candidates.emplace_back(0, 0, 1, OBJECT_ID::SPECIAL_CANDY, OBJECT_TYPE::POP, OBJECT_COLOR::NONE, s, none,
                                noBottom, true);
    for (OBJECT_ID id : {OBJECT_ID::WOOD_BOX, OBJECT_ID::BALLOON, OBJECT_ID::GHOST})
        candidates.emplace_back(0, 0, 1, id, OBJECT_TYPE::BLOCK, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE, none,
                                noBottom, true);
    MapObject pick = candidates[size_t(Random::Range(0, int(candidates.size())))];
    pick.m_X = tile.X;
    pick.m_Y = tile.Y;
    CreateBoardObject(pick, false, tile.X, tile.Y, false);
    Pools::Spawn("EffectTransform", CellPoint(tile), gameObject());
}

void Board::DestroyBoardObject(Tile& tile) {
    if (!HoldsPiece(tile)) return;
    BoardObject* piece = tile.boardObject;
    if (piece->m_DestroyCalled) return;
    piece->m_DestroyCalled = true;
    if (piece->m_MapObject->m_SpecialType == OBJECT_SPECIAL_TYPE::NONE) {
        m_MainRW.AddTask();
        DestroyTile(tile);
        TaskComplete();
    } else {
        StartCoroutine(DestroySpecial(tile), "DestroySpecial");
    }
}

void Board::UpperCheck(Tile& tile) {
    if (!tile.tileObject) return;
    const OBJECT_UPPER_TYPE upper = tile.tileObject->m_UpperType;
    if (upper != OBJECT_UPPER_TYPE::BUBBLE && upper != OBJECT_UPPER_TYPE::BASKET) return;
    tile.tileObject->SetupUpper(OBJECT_UPPER_TYPE::NONE);

    GoalLedger& goals = GoalLedger::Current();
    const int slot = goals.ReportOrderUpper(EnumValue(upper));
    if (slot > 0 && (upper == OBJECT_UPPER_TYPE::BASKET || GlobalConfig::isCollect)) {
        CollectFlight flight;
        flight.slot = slot;
        flight.from = CellPoint(tile);
        flight.parent = gameObject();
        flight.look = CollectFlight::Look::Upper;
        flight.upper = upper;
        goals.LaunchFlight(flight);
        return;
    }
    if (slot > 0) goals.ShowCounted(slot);
    const bool bubble = upper == OBJECT_UPPER_TYPE::BUBBLE;
    Pools::Spawn(bubble ? "EffectBubble" : "EffectBasket", CellPoint(tile), gameObject());
    SoundSink::Play(bubble ? SoundName::BubbleBreak : SoundName::BasketBreak);
}

// ------------------------------------------------------ neighbour damage

bool Board::IsTakeDamageByNearby(const BoardObject* bo, OBJECT_COLOR rootColor) {
    if (!bo || !bo->m_MapObject) return false;
    const OBJECT_COLOR colour = bo->m_MapObject->m_Color;
    switch (bo->m_MapObject->m_ID) {
        case OBJECT_ID::BALLOON:
        case OBJECT_ID::WOOD_BOX:
        case OBJECT_ID::SNOW:
        case OBJECT_ID::BALLOON_TREE:
        case OBJECT_ID::BUBBLE_TREE:
        case OBJECT_ID::RICKSHAW: return true;
        case OBJECT_ID::BALLOON_COLOR:
        case OBJECT_ID::WOOD_BOX_COLOR:
        case OBJECT_ID::MUSHROOM_COLOR: return colour == rootColor;
        case OBJECT_ID::BIRD_CAGE: return colour == OBJECT_COLOR::NONE || colour == rootColor;
        default: return false;
    }
}

Co Board::NearbyCheck() {
    // Runs before the group breaks, while its pieces still show the colour
    // that hurts the blockers around them. Each blocker is hit once per move
    // however many cells of the group touch it.
    const std::vector<Tile*> group = m_TileMatches;
    std::vector<Tile*> visited;
    for (Tile* cell : group) {
        if (!HoldsPiece(*cell)) continue;
        const OBJECT_COLOR root = cell->boardObject->m_MapObject->m_Color;
        visited.push_back(cell);
        for (int i = 0; i < 4; ++i) {
            const int nx = cell->X + kNeighbourDx[i], ny = cell->Y + kNeighbourDy[i];
            if (!InGrid(nx, ny)) continue;
            Tile& n = At(nx, ny);
            if (!HoldsPiece(n) || Contains(visited, &n) || !IsTakeDamageByNearby(n.boardObject, root)) continue;
            visited.push_back(&n);
            DestroyTile(n);
        }
    }
    co_await WaitForEndOfFrame();
}

// ------------------------------------------------------------ group break

Co Board::coDestroyTile(Tile& tile) {
    m_CreateSpecialRW.AddTask();
    DestroyTile(tile);
    TaskCompleteCreateSpecial();
    co_return;
}

void Board::CandyCooldownBoom(int x, int y) {
    if (InGrid(x, y)) DestroyBoardObject(At(x, y));
    m_CooldownBoom = true;
}
