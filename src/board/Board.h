#pragma once
// The board: the single controller of play. It owns the 9 x 9 grid of cells,
// the pieces standing on them (lent by the pools), the task waiters that
// sequence a turn's animations, and the level-wide state of the current play.
//
// Cells are indexed [x][y]: x the column from the left, y the row from the
// bottom; pieces fall toward y = 0. The board object sits at the world origin
// and the camera moves to frame each level.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardRules.h"
#include "board/BoardState.h"
#include "board/RoutineWaiter.h"
#include "level/MapInfo.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/MonoSingleton.h"

class BoardObject;
class BoosterHost;
class TileObject;
class CameraScaler;
class SkeletonAnimation;
class UIText;

// The logical cell. x is the column from the left, y the row from the bottom.
class Tile {
public:
    Tile(int x, int y) : X(x), Y(y) {}
    int X = 0, Y = 0;
    bool IsBlock = false;                // holds a piece fixed to it: gives nothing to gravity, lets nothing pass
    bool IsNeedFill = true;              // empty and waiting for a piece
    bool IsEnable = true;                // part of the board's shape; a hole otherwise
    BoardObject* boardObject = nullptr;  // the piece standing here (not owned)
    TileObject* tileObject = nullptr;    // the cell's visual
    Vector2 Position;                    // world position of the cell centre
};

// Which pool a record's piece comes from and whether it blocks its cell.
struct PieceKind {
    const char* pool = nullptr;  // nullptr: the record makes no piece
    bool isBlock = false;
};

class Board : public MonoSingleton<Board> {
public:
    void Start() override;

    // Grid --------------------------------------------------------------
    std::vector<std::vector<Tile>> board;  // board[x][y]
    Tile& At(int x, int y) { return board[size_t(x)][size_t(y)]; }
    const Tile& At(int x, int y) const { return board[size_t(x)][size_t(y)]; }
    // Inside the grid (which must have been created for this to mean anything).
    bool InGrid(int x, int y) const {
        return x >= 0 && y >= 0 && x < int(board.size()) && y < int(board.empty() ? 0 : board[0].size());
    }

    // Scene settings ----------------------------------------------------
    int m_BoardWidth = 9, m_BoardHeight = 9;
    float m_TileSize = 1.0f;       // cell pitch in world units
    float m_FallSpeed = 14.0f;     // units of height per second of a fall
    float m_CombineSpeed = 0.12f;  // seconds of the gather movement of combining specials
    float m_Bouncing = 0.08f, m_BouncingTime = 0.18f;
    int m_RefillRange = 1;  // extra rows above the board that refills start from
    // Makes one cell visual (an object carrying a TileObject). Empty: the
    // built-in cell visual (TileObject::MakeTemplate).
    std::function<GameObject*()> m_TileTemplate;
    // Booster buttons, the booster hint panel and its text, fly targets.
    GameObject* m_ButtonBoost = nullptr;
    GameObject* m_ButtonPreboost = nullptr;
    GameObject* m_PanelBooster = nullptr;
    UIText* m_BoosterDesc = nullptr;
    GameObject* m_BoostTarget = nullptr;
    GameObject* m_PreboostTarget = nullptr;
    GameObject* m_CollectBoost = nullptr;
    // Pointing hands of the tutorial and of the swap booster.
    GameObject* m_Hand1 = nullptr;
    GameObject* m_Hand2 = nullptr;
    GameObject* m_TimeUp = nullptr;        // banner when a count-down candy runs out
    GameObject* m_PopupWarning = nullptr;  // few-moves-left warning

    // Waiters -----------------------------------------------------------
    RoutineWaiter m_MainRW{"main"}, m_CreateSpecialRW{"createspecial"}, m_DestroySpecialRW{"destroyspecial"},
        m_EndMoveRW{"endmove"}, m_MatchRW{"match"}, m_NoMoveRW{"nomove"}, m_BoostAnimRW{"boostanim"},
        m_FlyerRW{"flyer"};

    // Level state -------------------------------------------------------
    // The spawn list and its percentages: the definition's own lists while a
    // level is played (clearing them empties the definition too), else the
    // board's own (m_DefaultSpawn, m_DefaultPercent).
    std::vector<MapObject>* m_ListSpawn = &m_DefaultSpawn;
    std::vector<int32_t>* m_ListSpawnPercent = &m_DefaultPercent;
    int m_Moves = 0;
    std::vector<OBJECT_COLOR> m_ListSpawnCandyColor;  // colours of the CANDY spawn entries, in order
    std::vector<Tile*> m_TileMatches;
    std::vector<Tile*> m_NoMoveMatches;
    std::vector<Tile*> m_ListGhostSwap;
    std::vector<Tile*> listDropToBot;
    bool m_DestroySnowThisMove = false, m_SnowLan = false;
    bool init = false;
    bool m_IsBoostSelecting = false;
    BOOSTER_TYPE m_BoostSelecting = BOOSTER_TYPE::NONE;
    CameraScaler* m_CameraScaler = nullptr;
    int m_Score = 0;
    // Counts the resolve and booster cycles of the level: a piece's special
    // goes off at most once in each (BoardObject::m_FiredTurn).
    int m_Turn = 0;
    bool isCardMode = false, isDTBMode = false, isBalloonColorMode = false, isMusroomColorMode = false,
         isPortalMode = false, isOctopusMode = false;
    // Idle time towards the next hint and the next idle play of the pieces;
    // the first idle play comes after kFirstFunDelay seconds of a level.
    static constexpr float kFirstFunDelay = 5;
    float canMoveTime = 0, makeFunTime = 0, makeFunTimeMax = kFirstFunDelay;
    bool m_IsSetupBoost = false;
    bool m_DoTutorial = false;
    bool m_CooldownBoom = false;
    SkeletonAnimation* m_VHBombCombine = nullptr;
    SkeletonAnimation* m_BombCombine = nullptr;
    Tile* t1Swap = nullptr;
    Tile* t2Swap = nullptr;
    std::vector<BoardObject*> specialBoom;

    // The definition being played and its level number. The level start
    // sets both (the number from the player's progress) before PlayLevel.
    std::shared_ptr<MapInfo> m_CurrentMap;
    int m_CurrentLevel = 1;
    // The board's own spawn list (filled with the four default candies for a
    // level that has none) and percentages (equal shares for those four).
    std::vector<MapObject> m_DefaultSpawn;
    std::vector<int32_t> m_DefaultPercent;

    // Set-up ------------------------------------------------------------
    // Once per board: grid and cell visuals, then the board hides until a
    // level starts. Runs when the board object starts (unless a level was
    // already started, which creates them itself).
    void Init();
    void InitBoard();
    void CreateTileMap();
    // Builds the current definition (m_CurrentMap, level m_CurrentLevel) on
    // the board; the board object must be shown.
    void PlayLevel();
    // The same for a given level and definition.
    void PlayLevel(int level, std::shared_ptr<MapInfo> map);
    void ReadMap();
    // The piece factory: takes the record's piece from its pool and stands it
    // on the cell (the refill cell when `isRefill`, letting it fall in from
    // above). nullptr for a record that makes no piece.
    BoardObject* CreateBoardObject(const MapObject& mapObject, bool isRefill, int refillX, int refillY, bool isReadMap);
    // Clears the board after a play: pieces back to their pools, every cell
    // enabled, empty and waiting for a fill, waiters and modes reset.
    void ResetMap();

    // The factory table.
    static PieceKind PieceKindOf(const MapObject& mapObject);
    // Moves before and after the remote reduction (levels above 50 without a
    // colour-changing spawn entry lose `reductionPercent` of their moves,
    // rounded toward zero).
    static int ReducedMoves(int moves, int level, bool hasChangeColorSpawn, int reductionPercent);
    // The camera offset that centres the enabled area (cells with IsEnable).
    Vector2 EnabledAreaOffset() const;

    // A colour drawn uniformly from m_ListSpawnCandyColor (a colour listed
    // twice is twice as likely). With no plain candy in the spawn list, one of
    // the four default colours.
    OBJECT_COLOR GetRandomCandyCorlor() const;

    // The group-marking pass (Match.cpp): marks every group with the special
    // it would make, and restarts the idle timers.
    void UpdateCandyIcon();
    // Shows the pre-boost button for a booster type (NONE: the empty button).
    // Without a button in the scene there is nothing to show.
    void SetupPreboostButton(BOOSTER_TYPE type);

    // Coordinates -------------------------------------------------------
    Vector2 GetTilePos(int x, int y) const;
    Vector2 GetPositionOnBoard(int x, int y) const { return GetTilePos(x, y); }
    Vector2 GetPositionByTile(const Tile& tile) const { return tile.Position; }
    // The enabled cell under a world point, refusing blocked cells.
    Tile* GetTileByPosition(Vector2 p);
    // The same, blocked cells included.
    Tile* GetTileByPositionWithBlock(Vector2 p);

    // Task reports from pieces and effects -------------------------------
    void TaskComplete() { m_MainRW.OnTaskComplete(); }
    void TaskCompleteCreateSpecial() { m_CreateSpecialRW.OnTaskComplete(); }
    void TaskCompleteEndMove() { m_EndMoveRW.OnTaskComplete(); }
    void AddTaskEndMove() { m_EndMoveRW.AddTask(); }
    void ScrambleTaskComplete() { m_NoMoveRW.OnTaskComplete(); }
    void FlyerTaskComplete() { m_FlyerRW.OnTaskComplete(); }

    // Groups, gravity and reshuffle ----------------------------------------
    // (Match.cpp, Gravity.cpp, Reshuffle.cpp. The marking pass
    // UpdateCandyIcon() declared above is the one in Match.cpp.)
    //
    // Group searches: flood fills over shared cell edges, each cell looking at
    // its neighbours right, left, up, down and following a joining neighbour
    // at once (depth first). The caller clears the target list and puts the
    // start cell in it; the search appends the rest in discovery order.
    // Colour groups (matchable kinds of one colour) into m_TileMatches / m_NoMoveMatches.
    void FindTileMatches(Tile& tile);
    void CheckMove(Tile& tile);
    // Touching special candies of any colour and type, into m_TileMatches.
    void FindSpecialCandyMatches(Tile& tile);
    // Cards of one face value, into m_TileMatches / m_NoMoveMatches.
    void FindCardMatches(Tile& tile);
    void CheckMoveCard(Tile& tile);
    // The kinds that form colour groups: plain, colour-changing and count-down candies.
    static bool IsTileCanMatch(OBJECT_ID id);
    // What tapping a colour group of `n` cells leaves on the tapped cell: NONE
    // for 1 to 4 (1 is no move at all), the tapped piece's line mark for 5-6
    // (`lineMark`, VERTICAL or HORIZONTAL), BOMB for 7-9, RAINBOW from 10.
    static OBJECT_SPECIAL_TYPE SpecialForGroupSize(int n, OBJECT_SPECIAL_TYPE lineMark);
    // A cell holds a piece when a piece stands on it that is still on the board (has its record).
    static bool HoldsPiece(const Tile& tile);
    // The cell's layers (NONE for a cell without its visual).
    static OBJECT_UPPER_TYPE UpperOf(const Tile& tile);
    static OBJECT_BOTTOM_TYPE BottomOf(const Tile& tile);

    // Gravity: every piece that can fall moves straight down into the lowest
    // empty cell below it (passing holes, stopped by blockers, baskets and
    // occupied cells), one "main" task per fall; then the portals.
    void FallEntities();
    void FallEntity(Tile& tile);
    // Pieces standing on portal entries drop out of their exits, and the
    // columns on both sides settle again, until no portal can pass anything.
    void FallPortal();
    // Fills the empty cells open to the top: first the goal pieces the level
    // is short of (cards, drop-to-bottom pieces, coloured balloons and
    // mushrooms, octopuses), else ordinary spawns with the neighbour bias.
    void RefillEntities();
    BoardObject* GetRefillObject(int x, int y);
    // The spawn-list index for a roll r in 0..99. Always an index of the spawn
    // list (0 when it is empty); without percentages every entry gets an equal share.
    int GetNumFromProbability(int r) const;
    int FindObjectCountOnBoard(OBJECT_ID id) const;
    int FindUpperCountOnBoard(OBJECT_UPPER_TYPE upper) const;
    int FindDTBValueWithColor(OBJECT_COLOR color) const;
    // A spawn colour other than `except` (repeats kept; the four default
    // colours when no plain candy spawns); `except` itself when there is no other.
    OBJECT_COLOR GetRandomCandyChangeCorlor(OBJECT_COLOR except) const;

    // No-move check and reshuffle. CheckNoMove is a timed sequence (start it
    // with StartCoroutine) holding one "nomove" task until the check and any
    // reshuffle animation are done; it writes "NO MOVE! REORDER" and
    // reshuffles a board without a move.
    Co CheckNoMove();
    // True when some tap would play: a special, a card group, or a candy
    // group tapped from outside a basket.
    bool HasMove();
    // One reshuffle attempt: a pair of one colour side by side, the other
    // candies shuffled, each sent to its new cell; no move afterwards (or no
    // colour with two candies at all) loses the level.
    void Scramble();
    // The largest colour group of two or more (the first found of equal
    // ones), or an empty list.
    std::vector<Tile*> FindTileSuggest();
    // The two cells exchange their pieces and blocking flags; the pieces'
    // records take their new cells. Nothing is animated.
    void SwapBO(Tile& t1, Tile& t2);
    // Shuffles a list in place.
    void Shuffle(std::vector<Tile*>& list);
    // The result flow of the play scene: ShowResult(false) when the level is
    // lost (a dead board that no reshuffle saves). Empty: a log line only.
    std::function<void(bool)> m_ShowResult;
    void ShowResult(bool isWin);

    // The rules' view of the grid: every cell's flags and layers and the
    // piece standing on it (BoardRules work on it).
    BoardState Snapshot() const;
    static PieceState PieceStateOf(const BoardObject& piece, int16_t token);
    Tile& At(CellRef c) { return At(c.x, c.y); }
    static CellRef RefOf(const Tile& t) { return CellRef{int8_t(t.X), int8_t(t.Y)}; }
    // The one way a piece changes cells: the piece on `from` goes to `to` and
    // whatever piece stood on `to` goes to `from` (a swap). Each cell's
    // blocking flag goes with its piece, the pieces' records take their new
    // cells, and a cell left without a piece waits for a fill. Nothing is
    // animated here.
    void MovePiece(Tile& from, Tile& to);

private:
    enum class Search { Colour, Special, Card };
    // A group search on the grid as it is now, appended to `list` (which
    // holds the start cell and whatever else the caller put there).
    void SearchInto(Tile& from, std::vector<Tile*>& list, Search search);
    // Registers one "main" task and starts the animation of each move.
    void ApplyMoves(const std::vector<BoardRules::PieceMove>& moves);
    enum class SettlePass { One, Board, Portals };
    void Settle(SettlePass pass, Tile* tile);
    std::vector<BoardRules::PieceMove> m_SettleMoves;  // reused by every settling
    BoardRules::MarkPlan m_MarkPlan;
    CellList m_Scratch;

public:
    // end of groups, gravity and reshuffle ----------------------------------

    // Turn control, the resolve cycle and destruction ----------------------
    // (Turn.cpp, Resolve.cpp, Destroy.cpp.)
    //
    // Input: every frame the board looks for a fresh press. Normal play takes
    // it when no cycle holds the turn lock ("match"), only the in-game panel
    // is open, normal input is open (m_IsSetupBoost) and a level is in play;
    // a tutorial step takes only the cell it points at. The idle timers run
    // only while normal play could take a tap.
    void Update() override;
    // A tap at the pointer: a playable piece (candy, special, card) starts the
    // resolve cycle; a blocker wobbles and sounds its refusal; an empty cell,
    // a hole, a basket or a point off the board does nothing.
    void Pop();
    // The idle animation: each bubble squashes with a chance of one in six.
    void FunMyBoard();
    // Ends as soon as the waiter is complete: checks at once, then at the end
    // of every frame.
    Co WaitForAllFinish(RoutineWaiter& waiter);
    // Hides the animation's pictures for the rest of the frame (a restarted
    // animation then never shows its old pose).
    Co AvoidGlitch(SkeletonAnimation* skeleton);
    // Destroys the object after `delay` seconds unless it is gone by then.
    Co DestroyGO(GameObject* object, float delay);
    // The pointer in world space, through the main camera; false without a camera.
    static bool PointerWorld(Vector2& out);
    // Normal play could take a tap now (the conditions above).
    bool IsNormalInputOpen() const;
    // Popups open on the current interface canvas; -1 without one.
    static int OpenPopupCount();

    // The resolve cycle of a tap on `tile` (started by Pop): the move, the
    // settling, the end-of-move actions, the outcome and the no-move check,
    // holding the turn lock from its first step to its last.
    Co CheckMatchAndFill(Tile& tile);
    // The win sequence: every five moves left (and the rest) become a star
    // worth 50000 points, then the level ends as won. Holds one "main" task.
    // Each star flies on its own up to kMaxStarFlights of them (999 moves,
    // the most a level file may give, make 200); more stars than that share
    // the flights, so that any number of moves is paid out in the same time.
    Co coShowBeforeWin();
    static constexpr int kMaxStarFlights = 200;
    void AddMove(int num);
    // Adds points to the score, which stops at the largest int (and never
    // goes below 0) instead of wrapping round.
    void AddScore(long long points);
    // The few-moves-left warning (5 or 10): sound, then the warning picture
    // for two seconds.
    void ShowWarning(int num);

    // The level's end as the board sees it. BeginPlay marks a level as in
    // play (the level start calls it after reading the level) and routes
    // ShowResult to EndLevel unless the play scene routes it itself; a play
    // scene that does should still call EndLevel for the board's side. A
    // board without a move is reshuffled then, as after a turn, unless it is
    // to stay `asDrawn` (board tests lay out dead boards on purpose).
    enum class LevelOutcome { Playing, Won, Lost };
    bool m_Playing = false;
    LevelOutcome m_Outcome = LevelOutcome::Playing;
    // The last warning shown (5 or 10; 0 none); whoever reads it may clear it.
    int m_LastWarning = 0;
    void BeginPlay(bool asDrawn = false);
    // Once per play: the outcome is recorded, m_Playing cleared, then
    // m_OnLevelEnd hears it (the result screens). Later reports are ignored,
    // and so is a loss reported while the win sequence runs.
    void EndLevel(bool isWin);
    std::function<void(bool)> m_OnLevelEnd;

    // What the board asks of the tutorial while a step is shown (the tutorial
    // controller implements it and sets m_Tutorial).
    class TutorialControl {
    public:
        virtual ~TutorialControl() = default;
        virtual bool IsCorrect(int x, int y) = 0;
        virtual void HideTutorial() = 0;
        virtual int GetCurrentI() const = 0;
        virtual void ShowTut(int id, float delay) = 0;
        virtual void ResetBoosterTutorial() = 0;
        // The special made during the step that teaches specials.
        virtual void FollowSpecial(BoardObject*) {}
        // Whether the level starts with a tutorial step.
        virtual bool IsTutorial(int /*level*/) { return false; }
        // The booster tutorial is showing its pre-boost step; the next step.
        virtual bool DoingBoosterTutorial() { return false; }
        virtual void BoosterTutorialNext() {}
    };
    TutorialControl* m_Tutorial = nullptr;

    // One hit on the cell's piece (nothing without one). Pieces that never
    // lose hit points only lose the cell's layer and react; any other piece
    // takes one point of damage, and the cell empties when that was its last.
    void DestroyTile(Tile& tile);
    // The hit of a blast: at most once per piece per blast; a special fires instead.
    void DestroyBoardObject(Tile& tile);
    // Removes the cell's bubble or basket: it flies to its goal or breaks.
    void UpperCheck(Tile& tile);
    // Hits the blockers next to the group in m_TileMatches (once each).
    Co NearbyCheck();
    static bool IsTakeDamageByNearby(const BoardObject* bo, OBJECT_COLOR rootColor);
    // One cell of a small group breaks (one "createspecial" task).
    Co coDestroyTile(Tile& tile);
    // The group in m_TileMatches gathers on `target` and becomes a special there.
    Co CreateSpecial(OBJECT_SPECIAL_TYPE specialType, Tile& target);
    // The special on `tile` fires (its m_DestroyCalled already set).
    Co DestroySpecial(Tile& tile);
    // The touching specials in m_TileMatches combine on `target`.
    Co CombineSpecial(Tile& target);
    // The card group in m_TileMatches, of value `hp` (1 or 2), merges on `target`.
    Co CombineCard(Tile& target, int hp);
    // The count-down candy on (x, y) goes off and marks the move.
    void CandyCooldownBoom(int x, int y);

private:
    // Specials being made and groups breaking, specials firing, then falls
    // and destruction have all ended; WaitAllStages also the end-of-move actions.
    Co WaitForRest();
    Co WaitAllStages();
    // The steps the resolve cycle and the booster cycle share. The board
    // settles: breaks and specials end, pieces fall (through the portals
    // first, where there are any), new ones enter from the top, and
    // everything that started comes to rest; `markGroups` marks the groups
    // as soon as the new pieces are in.
    Co coSettle(bool markGroups);
    // The drop-to-bottom pieces in listDropToBot act last, after everything
    // else has moved.
    Co coDropToBottomActs();
    // The turn closes: the no-move check, falls and flyers end, the move's
    // marks are cleared and the turn lock opens.
    Co coCloseTurn();
    Co WaitForOwnTask(RoutineWaiter& waiter);
    Co coHideWarning();
    // One star flight carrying `points`, paid when it lands.
    void LaunchStar(int points);
    void ReplaceColourBalloon(Tile& tile, OBJECT_COLOR colour);
    bool m_WinStarted = false;
    Coroutine m_CoWarning;

public:
    // end of turn control, the resolve cycle and destruction ----------------

    // Blockers and flyers ---------------------------------------------------
    // (Destroy.cpp, BlockerActions.cpp.) The board's side of the pieces that
    // act on other cells: the finish line, balloons and bubbles brought by
    // flyers, the octopus burst, snow spreading and the walking ghost.
    //
    // A drop-to-bottom piece on a finish cell has just left from `tile`: the
    // cell empties, the board settles, the other drop-to-bottom pieces of the
    // move act again (one now on a finish cell leaves in turn), and then the
    // end-of-move task the leaving piece held completes.
    void ForceDestroyTile(Tile& tile);
    // A balloon flyer lands on `tileLan`: a plain candy there, or nothing,
    // becomes a balloon of `hp` hit points (1: the mushroom skin, 2: a plain
    // balloon) that does not fall; any other piece keeps its cell.
    void TurnToBalloon(Tile& tileLan, int hp);
    // The octopus on (x, y) bursts: a bubble flies from its cell to every
    // enabled cell of the 3 x 3 square around it, its own cell included.
    void Gen3x3Bubble(int x, int y);
    // One snow spread, called by every snow piece and snowman at the end of a
    // move in which no snow was cleared. Only the first call of a move
    // spreads (one candy next to a snow piece turns into snow); every call
    // completes one end-of-move task.
    void SnowLan();
    // The end-of-move walk of the moving ghost on `tile`: at the end of the
    // frame it swaps with a random neighbour, then completes its end-of-move
    // task. Both cells of a swap are taken for the rest of the move: no other
    // ghost swaps into or out of them (a ghost swapped by another stays put).
    void GhostMove(Tile& tile);
    // Random targets of the flyers, drawn cell by cell: the bubble tree's (a
    // cell holding any piece but a bubble tree, and no bubble unless the cell
    // is part of the current group) and the balloon tree's and rickshaw's (a
    // plain candy outside the current group). nullptr after this many
    // counted misses.
    static constexpr int kTargetSearchFailures = 1001;
    Tile* FindBubbleTarget();
    Tile* FindBalloonTarget();
    // Sends a flyer from cell `from` to cell `to` (one "flyer" task until it
    // lands). `picture` shows on it ("" for the balloon tree's own balloon);
    // `action` is one of Flyer::Action; `straight` picks the straight path.
    void LaunchFlyer(const Tile& from, Tile& to, const std::string& picture, int action, bool straight);
    // The cell loses its piece and waits for a new one.
    static void EmptyTile(Tile& tile);

private:
    Co coForceDestroyTile(Tile* tile);
    Co coGhostMove(BoardObject* ghost);

public:
    // end of blockers and flyers --------------------------------------------

    // Special candies -------------------------------------------------------
    // (Specials.cpp; CreateSpecial, DestroySpecial, CombineSpecial and
    // CombineCard are declared with the turn above.)
    //
    // What a tapped cluster of `n` touching specials makes, from its strongest
    // and second-strongest special types (VERTICAL < HORIZONTAL < BOMB <
    // RAINBOW; NONE when the cluster has no second one).
    enum class SpecialCombination { Nothing, Wave, RainbowBomb, RainbowLine, DoubleBomb, BombLine, Cross };
    static SpecialCombination ClassifyCombination(int n, OBJECT_SPECIAL_TYPE top1, OBJECT_SPECIAL_TYPE top2);
    // The board-wide wave from `tile`: every 0.05 s the next ring of cells
    // (by walking distance, holes included) is blasted; `tile` itself is not.
    // Holds one "createspecial" task.
    Co RainbowxRainbow(Tile& tile);
    // The piece on `t` leaves (counted for its goal, without a flight) and a
    // new line clearer (vertical or horizontal, even odds) / bomb stands there;
    // the new special is appended to specialBoom.
    void TransformToVH(Tile& t);
    void TransformToBomb(Tile& t);
    // The skin of the rainbow burst for a rainbow of `rootColor` ("blue" for
    // a colour that has none of its own).
    static std::string GetRainbowSkin(OBJECT_COLOR rootColor);
    // One cell of a blast area: a piece on it takes the blast, unless the
    // cell is `own` (the blasting special's or the combination's cell), which,
    // like an empty cell, only loses its bubble or basket.
    void BlastOrStrip(Tile& tile, const Tile* own);
    // The fixed beats of the blasts, in seconds.
    static constexpr float kLineBeat = 0.2f;        // line and bomb blasts
    static constexpr float kRainbowChoose = 1.9f;   // a rainbow's lines, all together
    static constexpr float kWaveWindUp = 2.4f;      // before the board-wide wave
    static constexpr float kWaveRing = 0.05f;       // between two rings of the wave
    static constexpr float kComboWindUp = 1.5f;     // line-and-bomb and bomb-and-bomb animations
    static constexpr float kDetonationGap = 0.05f;  // specials made by rainbow lines

private:
    Co coDestroyLine(Tile& tile, bool vertical);
    Co coDestroyBomb(Tile& tile);
    Co coDestroyRainbow(Tile& tile);
    Co coComboWave(Tile& target);
    Co coComboRainbow(Tile& target, OBJECT_COLOR colour, int combine);
    Co coComboDoubleBomb(Tile& target);
    Co coComboBombLine(Tile& target);
    Co coComboCross(Tile& target);
    // The candy-kind cells of colour `colour` (column by column, each from the
    // bottom), `skip` left out; every empty cell met loses its layer.
    std::vector<Tile*> RainbowTargets(OBJECT_COLOR colour, const Tile* skip);
    // Sends a rainbow line to each target in turn; see Specials.cpp.
    Co coSendRainbowLines(Vector3 from, const std::vector<Tile*>& targets, int combine,
                          std::vector<GameObject*>& lines);
    // The rainbow burst "RainbowCombine" at `at`, playing "explode" in `skin`.
    GameObject* SpawnRainbowBurst(const Tile& at, const std::string& skin);
    // Blasts every cell of the square of half-width `radius` around `centre`,
    // clipped to the board, column by column from the left, each from the bottom.
    void BlastSquare(const Tile& centre, int radius, const Tile* own);
    void BlastColumn(int x, const Tile* own);
    void BlastRow(int y, const Tile* own);
    // The board's wind-up animation for a combination, built from its
    // animation set on first use.
    SkeletonAnimation* ComboAnimation(bool bombBomb);
    Co coPlayComboAnimation(bool bombBomb, const Tile& target);

public:
    // end of special candies --------------------------------------------------

    // Boosters ----------------------------------------------------------
    // (Boosters.cpp.) Arming a booster from its button, applying it to a
    // cell, the booster cycle and animations, and the pre-boost's arrival at
    // the level start.
    //
    // The host the board asks about boosters: m_BoosterHost when set, else
    // the registered one (the global game object); nullptr without either.
    BoosterHost* m_BoosterHost = nullptr;
    BoosterHost* Host() const;
    // The handlers of the pre-boost and boost buttons: arm the held booster,
    // or cancel the armed one; the boost button with nothing held and its
    // offer open gets a boost for an advertisement.
    void OnPreboost();
    void OnBoost();
    // A board tap while a booster is armed: the cell under the pointer
    // receives it (a swap takes two taps).
    void UseBoost(BOOSTER_TYPE type);
    // The booster cycle on `tile`: the animation, the effect and the board
    // settling, holding the turn lock; no move is used and no end-of-move
    // action runs.
    Co coUseBoost(BOOSTER_TYPE type, Tile& tile);
    // The booster's animation over the board; holds one "boostanim" task
    // until the effect may start.
    Co coUseBoostAnim(BOOSTER_TYPE type, Tile& tile);
    // The level start after the pre-play popup: input stays closed while the
    // pre-boost flies onto its button, then opens (or the tutorial starts).
    void SetupBoost();
    Co coSetupBoost();
    // The pause popup may open only while normal input is open.
    bool CanShowPause() const { return m_IsSetupBoost; }
    // The flying picture of a new boost, and the ends of both flights.
    void CollectBoost();
    void CollectBoostComp();
    void CollectPreboostComp();
    // The end of the level start: the level's tutorial, or normal input.
    void CheckTutorial();
    // The tutorial is done with its steps: normal input opens.
    void CompleteTut();
    // Both buttons show the boosters held.
    void RefreshBoosterButtons();
    // The effect of a booster on the cell (x, y), as the cycle applies it
    // after the animation (RAINBOW's lines are the cycle's own sequence).
    void ApplyBoost(BOOSTER_TYPE type, Tile& tile);
    // The swap cells marked so far (nullptr: none) and the beats of the boosters.
    static constexpr float kSetupBoostDelay = 0.3f;    // after the pre-play popup
    static constexpr float kBoostFlightTime = 1.f;     // a booster flying onto its button
    static constexpr float kRainbowBoostLines = 1.5f;  // the rainbow booster's lines, all together
    static constexpr float kRainbowBoostTail = 0.5f;   // before its colour goes

private:
    void ArmBooster(BOOSTER_TYPE type);
    void DisarmBooster();
    void HideSwapMarkers();
    void PutSwapMarker(GameObject* hand, Tile& tile);
    void RefuseBoost(Tile& tile);
    Co coRainbowBoost(Tile& tile);

public:

private:
    Tile* HitTest(Vector2 p, bool acceptBlocked);
    // Goals panel and star bar for the level being read.
    void SetupGoalsPanel(int level);
    int GoalQuantity(OBJECT_ID id) const;
};
