#pragma once
// The board as plain data: what the rules of play need to know about every
// cell and the piece standing on it, and nothing about how either is drawn.
// The board takes a snapshot of its grid (Board::Snapshot), the rule
// functions (BoardRules.h) read it and answer with groups, piece moves or
// choices, and the board then animates what they answer. Tests and the level
// bot build snapshots directly.
//
// Cells are indexed [x, y] as on the board: x the column from the left, y the
// row from the bottom. A snapshot is small and fixed in size (at most 9 x 9
// cells), so it is cheap to copy and never allocates.
#include <array>
#include <cstdint>

#include "level/LevelTypes.h"

// The piece standing on a cell.
struct PieceState {
    OBJECT_ID id = OBJECT_ID::NONE;
    OBJECT_COLOR color = OBJECT_COLOR::NONE;
    int hp = 0;  // hit points; the face value of a card
    OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE;
    // The line direction the candy's group shows from the last marking pass
    // (what the candy's GetNextSpecial answers); NONE for other pieces.
    OBJECT_SPECIAL_TYPE mark = OBJECT_SPECIAL_TYPE::NONE;
    // Who the piece is: the same number for the same piece wherever it moves
    // within one snapshot (the board uses the cell it was found on).
    int16_t token = -1;
};

struct CellState {
    bool enabled = true;                                   // part of the board's shape; a hole otherwise
    bool blocked = false;                                  // holds a piece fixed to it (a blocker)
    bool needFill = true;                                  // empty and waiting for a piece
    bool hasPiece = false;                                 // a piece stands here (then `piece` describes it)
    OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE;     // bubble or basket over the cell
    OBJECT_BOTTOM_TYPE bottom = OBJECT_BOTTOM_TYPE::NONE;  // finish line, portal entry or exit
    int8_t outX = 0, outY = 0;                             // a portal entry's exit cell (-1: off the grid)
    PieceState piece;

    bool IsBasket() const { return upper == OBJECT_UPPER_TYPE::BASKET; }
};

// A board cell by column and row.
struct CellRef {
    int8_t x = 0, y = 0;
    bool operator==(const CellRef&) const = default;
};

class BoardState {
public:
    static constexpr int kMaxWidth = kMapColumns;
    static constexpr int kMaxHeight = kMapRows;
    static constexpr int kMaxCells = kMaxWidth * kMaxHeight;

    // A board of `width` x `height` enabled, empty cells waiting for pieces.
    explicit BoardState(int width = kMaxWidth, int height = kMaxHeight);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool InGrid(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    CellState& At(int x, int y) { return m_Cells[size_t(Index(x, y))]; }
    const CellState& At(int x, int y) const { return m_Cells[size_t(Index(x, y))]; }
    CellState& At(CellRef c) { return At(c.x, c.y); }
    const CellState& At(CellRef c) const { return At(c.x, c.y); }
    // A dense number for each cell (0 .. Width*Height-1), for per-cell marks.
    int Index(int x, int y) const { return x * m_Height + y; }
    int Index(CellRef c) const { return Index(c.x, c.y); }

    // Stands a piece on a cell: it no longer waits for a fill and is blocked
    // when `blocks` (the piece factory's flag for the kind). A piece without
    // a token is given the next free one.
    void Place(int x, int y, PieceState piece, bool blocks);
    // The cell loses its piece and waits for a new one.
    void Empty(int x, int y);
    // The piece on `from` goes to `to`, and whatever stood on `to` goes to
    // `from`: each cell's blocking flag goes with its piece, and a cell left
    // without a piece waits for a fill. The same bookkeeping as the board's
    // MovePiece, for falls, portal passages and swaps alike.
    void MovePiece(CellRef from, CellRef to);

    // Pieces of a kind on the board; cells with that upper layer (holes too);
    // drop-to-bottom pieces of a colour.
    int CountPieces(OBJECT_ID id) const;
    int CountUpper(OBJECT_UPPER_TYPE upper) const;
    int CountDropToBottom(OBJECT_COLOR color) const;

private:
    int m_Width, m_Height;
    int16_t m_NextToken = 0;
    std::array<CellState, kMaxCells> m_Cells{};
};

// A list of cells in a fixed order (a group in discovery order, a column of
// moves...) that also answers "is this cell in it" at once. Holds at most
// every cell of the board; never allocates.
class CellList {
public:
    void Clear();
    // Appends the cell unless it is already listed; false when it was.
    // `index` is the cell's dense number on its board (BoardState::Index).
    bool Add(CellRef c, int index);
    bool Add(const BoardState& state, CellRef c) { return Add(c, state.Index(c)); }
    bool Contains(const BoardState& state, CellRef c) const { return Contains(state.Index(c)); }
    // Takes the cell out, keeping the order of the others.
    void Remove(const BoardState& state, CellRef c);
    // The position of the cell in the list, -1 when it is not listed.
    int Find(CellRef c) const;
    bool Contains(int index) const { return m_In[size_t(index)] != 0; }
    int Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }
    CellRef operator[](int i) const { return m_Cells[size_t(i)]; }
    const CellRef* begin() const { return m_Cells.data(); }
    const CellRef* end() const { return m_Cells.data() + m_Size; }

private:
    std::array<CellRef, BoardState::kMaxCells> m_Cells{};
    std::array<uint8_t, BoardState::kMaxCells> m_Index{};  // the dense number of each listed cell
    std::array<uint8_t, BoardState::kMaxCells> m_In{};
    int m_Size = 0;
};
