/*
 * Keeps the snapshot's cell flags in step with its pieces, and implements the cell list used by
 * the group searches. Placing, emptying and moving update piece, needFill and blocked together, so
 * planners can rely on the flags. The list pairs an ordered array with a membership table by cell
 * index, and both must change together.
 */
#include "board/BoardState.h"

#include <algorithm>
#include <utility>

BoardState::BoardState(int width, int height)
    : m_Width(std::clamp(width, 0, kMaxWidth)), m_Height(std::clamp(height, 0, kMaxHeight)) {}

void BoardState::Place(int x, int y, PieceState piece, bool blocks) {
    if (piece.token < 0) piece.token = m_NextToken;
    // Keeps the next token above those already placed: with 5 next, placing token 9 makes it 10.
    m_NextToken = int16_t(std::max<int>(m_NextToken, piece.token) + 1);
    CellState& c = At(x, y);
    c.piece = piece;
    c.hasPiece = true;
    c.needFill = false;
    c.blocked = blocks;
}

void BoardState::Empty(int x, int y) {
    CellState& c = At(x, y);
    c.piece = PieceState{};
    c.hasPiece = false;
    c.needFill = true;
    c.blocked = false;
}

// Exchanges the two cells' contents, so it serves falls and swaps alike. The blocked flag goes
// with the piece; other cell properties, such as enabled, stay.
void BoardState::MovePiece(CellRef from, CellRef to) {
    if (from == to) return;
    CellState& a = At(from);
    CellState& b = At(to);
    std::swap(a.piece, b.piece);
    std::swap(a.hasPiece, b.hasPiece);
    std::swap(a.blocked, b.blocked);
    if (b.hasPiece) b.needFill = false;
    if (!a.hasPiece) {
        a.needFill = true;
        a.blocked = false;
    }
}

int BoardState::CountPieces(OBJECT_ID id) const {
    int n = 0;
    for (int i = 0; i < m_Width * m_Height; ++i)
        if (m_Cells[size_t(i)].hasPiece && m_Cells[size_t(i)].piece.id == id) ++n;
    return n;
}

int BoardState::CountUpper(OBJECT_UPPER_TYPE upper) const {
    int n = 0;
    for (int i = 0; i < m_Width * m_Height; ++i)
        if (m_Cells[size_t(i)].upper == upper) ++n;
    return n;
}

int BoardState::CountDropToBottom(OBJECT_COLOR color) const {
    int n = 0;
    for (int i = 0; i < m_Width * m_Height; ++i) {
        const CellState& c = m_Cells[size_t(i)];
        if (c.hasPiece && c.piece.id == OBJECT_ID::DROP_TO_BOT && c.piece.color == color) ++n;
    }
    return n;
}

void CellList::Clear() {
    // Resets just the listed entries, so the indices must still be intact here.
    for (int i = 0; i < m_Size; ++i) m_In[size_t(m_Index[size_t(i)])] = 0;
    m_Size = 0;
}

bool CellList::Add(CellRef c, int index) {
    if (m_In[size_t(index)]) return false;
    m_In[size_t(index)] = 1;
    m_Cells[size_t(m_Size)] = c;
    m_Index[size_t(m_Size)] = uint8_t(index);
    ++m_Size;
    return true;
}

void CellList::Remove(const BoardState& state, CellRef c) {
    const int at = Find(c);
    if (at < 0) return;
    m_In[size_t(state.Index(c))] = 0;
    // Shifts the rest down to preserve discovery order; positions after the removed cell change.
    for (int i = at + 1; i < m_Size; ++i) {
        m_Cells[size_t(i - 1)] = m_Cells[size_t(i)];
        m_Index[size_t(i - 1)] = m_Index[size_t(i)];
    }
    --m_Size;
}

int CellList::Find(CellRef c) const {
    for (int i = 0; i < m_Size; ++i)
        if (m_Cells[size_t(i)] == c) return i;
    return -1;
}
