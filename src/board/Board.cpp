/*
 * Builds the playing grid, fills it from a level definition and clears it again between levels.
 * The grid and cell visuals are made once, by Init or by the first PlayLevel; ReadMap then sets
 * spawn lists, moves, goals, portals and cells in that order, handing each cell record to
 * CreateBoardObject, which borrows a piece from a pool. ResetMap undoes this and has to run before
 * another level is read, because ReadMap appends to lists it expects to find empty. The coordinate
 * functions at the end turn cells into world points and world points back into cells.
 */
#include "board/Board.h"

#include <algorithm>
#include <cmath>

#include "board/CameraScaler.h"
#include "board/GoalLedger.h"
#include "board/LevelPanel.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "platform/Random.h"
#include "services/RemoteSettingsHandler.h"

void Board::Start() {
    // The Existing() test keeps a second Board object from building a grid of its own, and the
    // init test keeps Start from rebuilding a grid that PlayLevel has already made.
    if (Existing() == this && !init) Init();
}

// ------------------------------------------------------------------ set-up

void Board::Init() {
    InitBoard();
    CreateTileMap();
    init = true;
    gameObject()->SetActive(false);
}

// Rebuilding replaces every Tile, so Tile pointers held elsewhere, such as m_TileMatches or
// t1Swap, dangle afterwards. Once built, the columns are not resized here, which is what lets
// those pointers last from level to level.
void Board::InitBoard() {
    board.clear();
    board.reserve(size_t(m_BoardWidth));
    for (int x = 0; x < m_BoardWidth; ++x) {
        std::vector<Tile> column;
        column.reserve(size_t(m_BoardHeight));
        for (int y = 0; y < m_BoardHeight; ++y) {
            Tile t(x, y);
            t.Position = GetTilePos(x, y);
            column.push_back(t);
        }
        board.push_back(std::move(column));
    }
}

void Board::CreateTileMap() {
    // The loop below writes into existing cells through At, so the grid has to exist first.
    if (board.empty()) InitBoard();
    Vector3 origin = transform().position();
    for (int x = 0; x < m_BoardWidth; ++x)
        for (int y = 0; y < m_BoardHeight; ++y) {
            GameObject* g = m_TileTemplate ? m_TileTemplate() : TileObject::MakeTemplate(m_TileSize);
            if (!g) {
                Log::Error("Board: the cell template made no object for cell " + std::to_string(x) + "," +
                           std::to_string(y));
                // The cell keeps a null tileObject and stays usable as a logical cell, which is
                // why the code below tests tileObject before each use.
                continue;
            }
            g->name = "Tile " + std::to_string(x) + "," + std::to_string(y);
            g->SetParent(gameObject(), false);
            // The halves are integer divisions, so on a 9-wide board column 4 lies on the origin
            // and the columns run from -4 to +4 tiles. The depth differs for each cell of a 9 x 9
            // grid: cell (3,2) gets 0.3 + 2 = 2.3.
            g->transform.SetPosition(Vector3{origin.x + m_TileSize * float(x - m_BoardWidth / 2),
                                             origin.y + m_TileSize * float(y - m_BoardHeight / 2),
                                             float(x) / 10.f + float(y)});
            At(x, y).tileObject = g->GetComponent<TileObject>();
            if (!At(x, y).tileObject) Log::Error("Board: the cell template's object has no TileObject");
        }
}

void Board::PlayLevel(int level, std::shared_ptr<MapInfo> map) {
    m_CurrentLevel = level;
    m_CurrentMap = std::move(map);
    PlayLevel();
}

void Board::PlayLevel() {
    // Covers a level started before Start has run. Unlike Init, this path leaves the board object
    // active, since play begins at once.
    if (!init) {
        InitBoard();
        CreateTileMap();
        init = true;
    }
    ReadMap();
    SetupPreboostButton(BOOSTER_TYPE::NONE);
}

// Level 50 still keeps all its moves; 51 is the first to lose some. With 30 moves and 15 percent,
// 450 / 100 gives 4, so 26 remain.
int Board::ReducedMoves(int moves, int level, bool hasChangeColorSpawn, int reductionPercent) {
    if (level <= 50 || hasChangeColorSpawn) return moves;
    return moves - (moves * reductionPercent) / 100;  // integer division truncates toward zero
}

Vector2 Board::EnabledAreaOffset() const {
    // The bounds start inverted so that the first enabled cell replaces them; 9 and 0 suit indexes
    // 0 to 8.
    int minX = 9, minY = 9, maxX = 0, maxY = 0;
    for (int y = 0; y < m_BoardHeight; ++y)
        for (int x = 0; x < m_BoardWidth; ++x) {
            if (!InGrid(x, y) || !At(x, y).IsEnable) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    // 4.5 is the middle of a nine-cell side, in cells from the left edge. With columns 0 to 6
    // enabled, the area's middle is 7 * 0.5 + 0 = 3.5, so the offset is -1 tile; with all nine
    // columns it is 0.
    float offsetX = -(4.5f - (float(maxX - minX + 1) * 0.5f + float(minX))) * m_TileSize;
    float offsetY = -(4.5f - (float(maxY - minY + 1) * 0.5f + float(minY))) * m_TileSize;
    return {offsetX, offsetY};
}

void Board::ReadMap() {
    if (!m_CurrentMap) {
        Log::Error("Board: ReadMap without a level definition; nothing is built");
        return;
    }
    MapInfo& map = *m_CurrentMap;
    const int level = m_CurrentLevel;

    // 1-3. Score, percentages and spawn list.
    m_Score = 0;
    // This pointer and m_ListSpawn may point into the definition itself, so m_CurrentMap has to
    // stay alive for as long as they are used.
    m_ListSpawnPercent = &map.m_Percent;
    if (!map.m_ListSpawn.empty()) {
        m_ListSpawn = &map.m_ListSpawn;
    } else {
        m_ListSpawn = &m_DefaultSpawn;
        // Appends, and relies on ResetMap having emptied the list after an earlier level that used
        // the defaults; otherwise the candies would be doubled.
        for (const MapObject& candy : MapInfo::DefaultSpawn()) m_DefaultSpawn.push_back(candy);
        // The default candies come without shares; give each an equal one so
        // that refills draw all four colours rather than always the first.
        if (map.m_Percent.empty()) {
            // Four candies get 25 each. The max only keeps the division defined for an empty list.
            m_DefaultPercent.assign(m_DefaultSpawn.size(), int32_t(100 / std::max<size_t>(1, m_DefaultSpawn.size())));
            m_ListSpawnPercent = &m_DefaultPercent;
        }
    }

    // 4. Spawn colours.
    bool hasChangeColor = false;
    // This has to come before the cells are built, because a candy record without a colour draws
    // one from m_ListSpawnCandyColor.
    for (const MapObject& entry : *m_ListSpawn) {
        if (entry.m_ID == OBJECT_ID::CANDY) m_ListSpawnCandyColor.push_back(entry.m_Color);
        if (entry.m_ID == OBJECT_ID::CANDY_CHANGE_COLOR) hasChangeColor = true;
    }

    // 5. Moves, shortened by the remote setting above level 50.
    m_Moves = ReducedMoves(map.m_MapTarget.m_Moves, level, hasChangeColor,
                           RemoteSettingsHandler::Instance()->moves_reduction);

    // 6. Goals panel and star bar.
    SetupGoalsPanel(level);

    // 7. Portals: the exit is remembered on the entry cell.
    if (!map.m_Portals.empty()) isPortalMode = true;
    // The exit is stored on the cell's visual, so an entry cell without a tileObject gets no
    // portal.
    for (const PortalPair& pair : map.m_Portals) {
        const PortalPoint& in = pair[0];
        const PortalPoint& out = pair[1];
        if (!InGrid(in[0], in[1])) {
            Log::Warning("Board: a portal entry at " + std::to_string(in[0]) + "," + std::to_string(in[1]) +
                         " lies off the board and is ignored");
            continue;
        }
        if (TileObject* to = At(in[0], in[1]).tileObject) {
            to->m_OutX = out[0];
            to->m_OutY = out[1];
        }
    }

    // 8. Cells.
    for (const MapObject& record : map.m_ListMapObject) {
        if (!InGrid(record.m_X, record.m_Y)) {
            Log::Warning("Board: a cell record at " + std::to_string(record.m_X) + "," + std::to_string(record.m_Y) +
                         " lies off the board and is ignored");
            continue;
        }
        Tile& tile = At(record.m_X, record.m_Y);
        if (record.m_Enable) {
            tile.IsEnable = true;
            tile.IsBlock = false;
            tile.IsNeedFill = false;
            if (tile.tileObject) tile.tileObject->Show();
            // The flags are set before this call because CreateBoardObject overwrites IsBlock
            // according to the kind of piece.
            CreateBoardObject(record, false, record.m_X, record.m_Y, true);
        } else {
            tile.IsEnable = false;
            tile.IsNeedFill = false;
            tile.IsBlock = false;
            if (tile.tileObject) tile.tileObject->Hide();
        }
    }

    // 9. Outline.
    for (int x = 0; x < m_BoardWidth; ++x)
        for (int y = 0; y < m_BoardHeight; ++y)
            if (TileObject* to = At(x, y).tileObject) to->SetupBorder(x, y);

    // 10. Camera on the enabled area.
    if (m_CameraScaler) {
        Vector2 offset = EnabledAreaOffset();
        m_CameraScaler->AnchorBoard(offset.x, offset.y);
    }

    // 11. Group marks.
    UpdateCandyIcon();

    // 12-13. Flight counter and level modes from the goals.
    GoalLedger::Current().ResetFlightCount();
    // These four modes are assigned afresh for each level. isPortalMode and isOctopusMode are only
    // ever switched on while a level is built, so they depend on ResetMap to switch them off.
    isCardMode = GoalQuantity(OBJECT_ID::CARD) > 0;
    isDTBMode = GoalQuantity(OBJECT_ID::DROP_TO_BOT) > 0;
    isBalloonColorMode = GoalQuantity(OBJECT_ID::BALLOON_COLOR) > 0;
    isMusroomColorMode = GoalQuantity(OBJECT_ID::MUSHROOM_COLOR) > 0;
}

// Needs a non-null m_CurrentMap, which ReadMap has checked, and m_Moves after the reduction, so
// the panel receives the count that is really played.
void Board::SetupGoalsPanel(int level) { LevelPanel::Current().SetupLevel(level, m_CurrentMap->m_MapTarget, m_Moves); }

int Board::GoalQuantity(OBJECT_ID id) const { return GoalLedger::Current().GetOderById(EnumValue(id)); }

// ------------------------------------------------------------------ pieces

PieceKind Board::PieceKindOf(const MapObject& m) {
    // isBlock ends up in Tile::IsBlock, so it decides whether the piece stays fixed during gravity
    // and whether GetTileByPosition refuses its cell.
    switch (m.m_ID) {
        case OBJECT_ID::CANDY: return {"Candy", false};
        case OBJECT_ID::SPECIAL_CANDY: return {"SpecialCandy", false};
        // A plain balloon with exactly 3 hit points comes from a pool of its own; any other value
        // uses the pool shared with the coloured balloons.
        case OBJECT_ID::BALLOON: return {m.m_HP == 3 ? "Candle" : "Balloon", false};
        case OBJECT_ID::BALLOON_COLOR: return {"Balloon", false};
        case OBJECT_ID::WOOD_BOX:
        case OBJECT_ID::WOOD_BOX_COLOR: return {"WoodBox", true};
        case OBJECT_ID::IRON_BOX: return {"IronBox", true};
        case OBJECT_ID::DROP_TO_BOT: return {"DropToBot", false};
        case OBJECT_ID::GHOST:
        case OBJECT_ID::GHOST_MOVING: return {"Ghost", false};
        case OBJECT_ID::SNOW: return {"Snow", true};
        case OBJECT_ID::CARD: return {"Card", false};
        case OBJECT_ID::CANDY_CHANGE_COLOR: return {"CandyChangeColor", false};
        case OBJECT_ID::CANDY_COOLDOWN: return {"CandyCooldown", false};
        case OBJECT_ID::SNOW_MAN: return {"SnowMan", true};
        case OBJECT_ID::BIRD_CAGE: return {"BirdCage", true};
        case OBJECT_ID::MUSHROOM_COLOR: return {"MushroomColor", false};
        case OBJECT_ID::BALLOON_TREE: return {"BalloonTree", true};
        case OBJECT_ID::BUBBLE_TREE: return {"BubbleTree", true};
        case OBJECT_ID::RICKSHAW: return {"RickShaw", true};
        case OBJECT_ID::OCTOPUS: return {"Octopus", false};
        default: return {};  // NONE, the portal kinds and unknown values make no piece
    }
}

OBJECT_COLOR Board::GetRandomCandyCorlor() const {
    if (m_ListSpawnCandyColor.empty()) {
        static const OBJECT_COLOR defaults[] = {OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE,
                                                OBJECT_COLOR::PURPLE};
        // The upper bound is exclusive, so the roll is 0 to 3 and the 4 has to match the length of
        // the array.
        return defaults[Random::Range(0, 4)];
    }
    return m_ListSpawnCandyColor[size_t(Random::Range(0, int(m_ListSpawnCandyColor.size())))];
}

BoardObject* Board::CreateBoardObject(const MapObject& mapObject, bool isRefill, int refillX, int refillY,
                                      bool isReadMap) {
    // A refill passes a spawn-list entry whose own coordinates mean nothing here, so the target
    // cell comes from the arguments.
    const int x = isRefill ? refillX : mapObject.m_X;
    const int y = isRefill ? refillY : mapObject.m_Y;
    if (!InGrid(x, y)) {
        Log::Warning("Board: no piece made for cell " + std::to_string(x) + "," + std::to_string(y) +
                     ", which lies off the board");
        return nullptr;
    }
    Tile& tile = At(x, y);
    PieceKind kind = PieceKindOf(mapObject);
    if (mapObject.m_ID == OBJECT_ID::OCTOPUS) isOctopusMode = true;

    if (isReadMap && tile.tileObject) tile.tileObject->SetupBottom(mapObject.m_BottomType);
    // Called on each way out below, so that a cell's upper layer is set up even when the record
    // makes no piece or the pool fails.
    auto setupUpper = [&] {
        if (isReadMap && tile.tileObject) tile.tileObject->SetupUpper(mapObject.m_UpperType, false, 0);
    };
    if (!kind.pool) {
        setupUpper();
        return nullptr;
    }

    Vector2 at = GetPositionOnBoard(x, y);
    // With the default settings the piece starts 1 + 9 = 10 rows above its cell, so one bound for
    // y = 4 starts at 14. The shift is the same for every cell, so pieces entering one column
    // together keep their spacing.
    if (isRefill) at.y += m_TileSize * float(m_RefillRange + m_BoardHeight);
    GameObject* g = Pools::Spawn(kind.pool, Vector3{at.x, at.y, 0}, gameObject());
    BoardObject* piece = g ? g->GetComponent<BoardObject>() : nullptr;
    if (!piece) {
        if (g) {
            Log::Error(std::string("Board: pool ") + kind.pool + " lent an object that is no piece");
            Pools::Despawn(g);
        }
        setupUpper();
        return nullptr;
    }

    // The piece gets its own copy carrying its real cell, leaving the spawn entry untouched. The
    // layers are NONE because they belong to the cell's TileObject, not to the piece.
    MapObject record(x, y, mapObject.m_HP, mapObject.m_ID, mapObject.m_Type, mapObject.m_Color, mapObject.m_SpecialType,
                     OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    if (record.m_ID == OBJECT_ID::CANDY && record.m_Color == OBJECT_COLOR::NONE)
        record.m_Color = GetRandomCandyCorlor();
    piece->m_MapObject = record;
    // A pooled piece may still carry a turn number from earlier use. Turns count up from 0, so -1
    // matches none and the piece's special can fire.
    piece->m_FiredTurn = -1;
    piece->Init();

    tile.IsBlock = kind.isBlock;
    tile.IsNeedFill = false;
    tile.boardObject = piece;

    if (isRefill) {
        // The task is added before the fall starts, so the main waiter already counts it whenever
        // the piece reports back.
        m_MainRW.AddTask();
        piece->Fall(tile, m_RefillRange + m_BoardHeight);
    }
    setupUpper();
    return piece;
}

void Board::ResetMap() {
    // Clears through the pointers, so the lists of a played definition are emptied as well;
    // reading that same MapInfo again would find no spawn entries and fall back to the default
    // candies.
    m_ListSpawn->clear();
    m_ListSpawnPercent->clear();
    m_ListSpawnCandyColor.clear();
    m_TileMatches.clear();

    for (auto& column : board)
        for (Tile& tile : column) {
            // These are the values a new Tile starts with, so the next ReadMap finds the same grid
            // as the first one did.
            tile.IsBlock = false;
            tile.IsNeedFill = true;
            tile.IsEnable = true;
            if (tile.boardObject) Pools::Despawn(tile.boardObject->gameObject());
            tile.boardObject = nullptr;
            if (tile.tileObject) tile.tileObject->Reset();
        }
    // Effects and flights still lent to the board go home too, so that they
    // do not wake up again when the board is shown for the next level.
    std::vector<GameObject*> lent;
    // The objects are gathered first, so that returning them cannot change the child list while it
    // is being walked.
    for (const auto& child : gameObject()->children())
        if (Pools::IsSpawned(child.get())) lent.push_back(child.get());
    for (GameObject* g : lent) Pools::Despawn(g);

    for (RoutineWaiter* w : {&m_MainRW, &m_CreateSpecialRW, &m_DestroySpecialRW, &m_EndMoveRW, &m_MatchRW, &m_NoMoveRW})
        w->Reset();
    m_Turn = 0;

    m_IsBoostSelecting = false;
    m_BoostSelecting = BOOSTER_TYPE::NONE;
    t1Swap = t2Swap = nullptr;
    if (m_PanelBooster) m_PanelBooster->SetActive(false);
    if (m_CollectBoost) {
        // The tween is stopped before the picture is hidden, so it does not go on driving a
        // picture that belongs to the finished level.
        Tweens::Kill(m_CollectBoost);
        m_CollectBoost->SetActive(false);
    }
    for (GameObject* hand : {m_Hand1, m_Hand2})
        if (hand) {
            hand->SetActive(false);
            hand->SetParent(gameObject(), false);
        }

    m_IsSetupBoost = false;
    m_DoTutorial = false;
    m_CooldownBoom = false;
    // The next level's idle clock starts from nothing, as the first level's did.
    canMoveTime = makeFunTime = 0;
    makeFunTimeMax = kFirstFunDelay;
    m_DestroySnowThisMove = m_SnowLan = false;
    isCardMode = isDTBMode = isBalloonColorMode = isMusroomColorMode = isPortalMode = isOctopusMode = false;
}

// ------------------------------------------------------------- coordinates

Vector2 Board::GetTilePos(int x, int y) const {
    // Uses the same formula as CreateTileMap, so the logical centre and the visual agree. With a
    // tile size of 1 and the board at the origin, cell (0,8) lies at (-4, 4).
    Vector2 origin = transform().position().xy();
    return {origin.x + m_TileSize * float(x - m_BoardWidth / 2), origin.y + m_TileSize * float(y - m_BoardHeight / 2)};
}

Tile* Board::HitTest(Vector2 p, bool acceptBlocked) {
    const float s = m_TileSize;
    const float W = float(m_BoardWidth), H = float(m_BoardHeight);
    // The centre of cell (0,0), taken with the board at the world origin: 0.5 - 4.5 = -4 on a
    // 9-wide board. It agrees with GetTilePos for odd sizes.
    const Vector2 o{s / 2 - s * W / 2, s / 2 - s * H / 2};
    // Distance from the grid's left edge. For p.x = 1.3 it is 1.3 + 4 + 0.5 = 5.8, which gives
    // column 5, whose centre is at 1.
    const float e = p.x - o.x + s / 2;
    const float f = p.y - o.y + s / 2;
    // Points on the outer left or bottom edge are refused. A point on an inner edge goes to the
    // cell to its right or above it.
    if (e <= 0 || f <= 0) return nullptr;
    const int column = int(std::floor(e / s));
    const int row = int(std::floor(f / s));
    if (column >= m_BoardWidth || row >= m_BoardHeight || !InGrid(column, row)) return nullptr;
    Tile& tile = At(column, row);
    if (!tile.IsEnable) return nullptr;
    if (!acceptBlocked && tile.IsBlock) return nullptr;
    return &tile;
}

Tile* Board::GetTileByPosition(Vector2 p) { return HitTest(p, false); }

Tile* Board::GetTileByPositionWithBlock(Vector2 p) { return HitTest(p, true); }
