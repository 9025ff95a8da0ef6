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
    Pools::Factory factory;  // empty for a flight to the panel (see below)
};

// The table of piece and flight pools, in the order they are prepared.
const std::vector<PiecePool>& PiecePoolTable();

// Prepares every pool of the table (a pool prepared before keeps its copies).
// A flight whose template was never handed in is left unprepared.
void PreparePiecePools();

// The flights that end on the level screen's panel (a goal's collection
// flight "OrderCollect", the bird cage's firefly "OrderCollectFireFly", the
// win's star "StarCollect") are the panel's own objects: the panel's layer
// hands their templates in here when the program starts, before any pool is
// prepared. A board without a panel launches none of them.
void SetFlightTemplate(const std::string& name, Pools::Factory factory);
// The template handed in under `name`, or an empty factory.
Pools::Factory FlightTemplate(const std::string& name);
