#pragma once
// The pools of the board's pieces and of the flying pieces (collection
// flights, fireflies, flyers), each with its name and the number of copies
// made in advance. Every copy is built in code: the object, its pictures as
// children and the piece component.
#include <string>
#include <vector>

#include "platform/Pool.h"

struct PiecePool {
    const char* name;
    int size;
    Pools::Factory factory;
};

// The table of piece and flight pools, in the order they are prepared.
const std::vector<PiecePool>& PiecePoolTable();

// Prepares every pool of the table (a pool prepared before keeps its copies).
void PreparePiecePools();
