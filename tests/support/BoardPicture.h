#pragma once
// The one picture language of the board tests: a board laid out as a few rows
// of words, the top row first; the last row is row 0 and the first word of a
// row is column 0. Words are separated by blanks; cells a picture leaves out
// are holes. A word is a piece, then optional layers after slashes:
//
//   .  an enabled cell with nothing on it      #  a hole
//   R G B O P Y    a candy of that colour (red, green, blue, orange, purple, yellow)
//   box box2 box3  a wooden box with 1, 2 or 3 HP     boxR   a red wooden box
//   iron iron2     an iron box                        mushR  a red mushroom
//   mball          a one-hit balloon (mushroom skin)  ball   a two-hit balloon
//   ballR          a red balloon                      candle a candle
//   snow  sman     snow, a snowman                    cage cageG  a bird cage (none, green)
//   btree ltree    a bubble tree, a balloon tree      rick   a rickshaw
//   octo octo2     an octopus with 1 or 2 HP          dtbR   a red drop-to-bottom piece
//   ghost ghost2   a standing ghost with 1 or 2 HP    walker a moving ghost
//   cdR cdR5       a red count-down candy (1 or 5)    xR     a red colour-changing candy
//   card2          a card of face value 2             spV spH spB  line clearers, a bomb
//   spW spWR       a rainbow (of no colour, red)
//   layers: /u bubble, /b basket (upper); /f finish line, /i portal entry, /o portal exit (bottom)
//
// Pictures of what a test expects may also use ? (any piece) and * (anything
// at all) as the piece of a word; "?/b" is any piece in a basket. The same
// words name goal kinds ("box", "ballR", "cage").
#include <optional>
#include <string>
#include <vector>

#include "board/BoardState.h"
#include "level/MapInfo.h"

class Board;

namespace boardpicture {

using Picture = std::vector<std::string>;

// The record a word stands for at (x, y); nothing (and *error) when the word
// means nothing. "." and "#" give records that make no piece.
std::optional<MapObject> RecordOf(const std::string& word, int x, int y, std::string* error = nullptr);
// The word of a piece's record (its HP as a number when it is not the kind's
// usual one; balloons by their HP: mball, ball, candle).
std::string WordOf(const MapObject& piece);
// A colour letter ('R'...), NONE for any other character.
OBJECT_COLOR ColourOfLetter(char c);

// The cell records of a picture, the cells it leaves out as holes. No spawn
// list, no goals, no moves: the fixtures add their own.
MapInfo RecordsFromPicture(const Picture& rows);
// A snapshot for the rules: the picture's pieces on their cells (each
// blocking as the piece factory says), the empty enabled cells waiting for a
// fill, the layers; portals given as [[entry], [exit]] pairs (their cells
// marked as entry and exit, an entry that is also an exit staying an entry).
BoardState StateFromPicture(const Picture& rows, const std::vector<PortalPair>& portals = {});

// The word of one cell as a picture writes it ("R", "box/b", ".", "#").
std::string WordAt(const Board& board, int x, int y);
std::string WordAt(const BoardState& state, int x, int y);
// The whole board as a picture (top row first), for failure messages.
std::string Dump(const Board& board);
std::string Dump(const BoardState& state);
// Whether an actual word fits an expected one (? and * as above).
bool WordMatches(const std::string& expected, const std::string& actual);
// The cells where the board differs from the expected picture, one line
// each; empty when every cell of the picture matches.
std::string Differences(const Picture& expected, const Board& board);
std::string Differences(const Picture& expected, const BoardState& state);

}  // namespace boardpicture
