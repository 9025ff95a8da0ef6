#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The vocabulary of the board: what can stand on a cell, what lies on top of
// it and what is marked under it. Level documents store these as plain
// integers, and a value that has no name here is still carried as it is (the
// board simply makes no piece for an unknown kind), so every enumeration has a
// fixed 32-bit underlying type and any integer converts to it.

// Piece kinds.
enum class OBJECT_ID : int32_t {
    NONE = 0,            // no piece on the cell
    CANDY = 1,           // plain candy of one colour
    SPECIAL_CANDY = 2,   // line clearer, bomb or rainbow (see OBJECT_SPECIAL_TYPE)
    BALLOON = 3,         // falls with gravity; HP 3 is a candle, HP 1 without colour a mushroom
    BALLOON_COLOR = 4,   // coloured balloon, hurt only by clears of its colour
    WOOD_BOX = 5,        // wooden box fixed to its cell
    WOOD_BOX_COLOR = 6,  // coloured wooden box, hurt only by clears of its colour
    IRON_BOX = 7,        // iron box, only blasts break it
    DROP_TO_BOT = 8,     // to be brought down onto a DTB_FINISH cell
    GHOST = 9,
    GHOST_MOVING = 10,
    SNOW = 11,                // snow fixed to its cell; spreads when left alone
    CARD = 12,                // HP is the face value; equal cards form groups
    CANDY_CHANGE_COLOR = 13,  // candy that takes another colour after every move
    CANDY_COOLDOWN = 14,      // count-down candy
    SNOW_MAN = 15,
    BIRD_CAGE = 16,
    PORTAL_IN = 17,       // no piece: portals are cell markings
    PORTAL_OUT = 18,      // no piece, likewise
    MUSHROOM_COLOR = 19,  // coloured mushroom, hurt only by clears of its colour
    BALLOON_TREE = 20,
    BUBBLE_TREE = 21,
    RICKSHAW = 22,
    OCTOPUS = 23,
};

// Coarse class carried in every record. The board copies it into its pieces
// without acting on it; the level editor marks a hole with NONE.
enum class OBJECT_TYPE : int32_t {
    POP = 0,
    BLOCK = 1,
    DROP = 2,
    NONE = 3,
};

// Layer lying on top of a cell.
enum class OBJECT_UPPER_TYPE : int32_t {
    NONE = 0,
    BUBBLE = 1,  // counted by bubble goals, popped when the piece below is cleared
    BASKET = 2,  // holds its piece: cannot be tapped, does not fall, stops its column
};

// Marking under a cell.
enum class OBJECT_BOTTOM_TYPE : int32_t {
    NONE = 0,
    DTB_FINISH = 1,  // where DROP_TO_BOT pieces are collected
    PORTAL_IN = 2,   // portal entry
    PORTAL_OUT = 3,  // portal exit
    CLEAR = 4,       // stored with the cell; shows nothing, does nothing
};

enum class OBJECT_SPECIAL_TYPE : int32_t {
    NONE = 0,
    VERTICAL = 1,    // clears its column
    HORIZONTAL = 2,  // clears its row
    BOMB = 3,
    RAINBOW = 4,
};

// Picture lists indexed by colour use index (colour - 1).
enum class OBJECT_COLOR : int32_t {
    NONE = 0,
    BLUE = 1,
    GREEN = 2,
    ORANGE = 3,
    PURPLE = 4,
    RED = 5,
    YELLOW = 6,
};

enum class BOOSTER_TYPE : int32_t {
    NONE = 0,
    POP = 1,
    SWAP = 2,
    SCRAMBLE = 3,
    VH = 4,
    V = 5,
    H = 6,
    BOMB = 7,
    RAINBOW = 8,
};

// The board is at most this many columns by rows; every stored cell lies inside.
constexpr int kMapColumns = 9;
constexpr int kMapRows = 9;
// The goals panel has this many slots, so a level has at most this many goals.
constexpr int kMaxGoals = 4;

// Names of the enumeration values, exactly as written above ("CANDY", "RED").
// They make up effect pool names (the red candy break is "CANDY_RED") and
// readable log lines. A value without a name gives an empty text.
std::string_view EnumName(OBJECT_ID value);
std::string_view EnumName(OBJECT_TYPE value);
std::string_view EnumName(OBJECT_UPPER_TYPE value);
std::string_view EnumName(OBJECT_BOTTOM_TYPE value);
std::string_view EnumName(OBJECT_SPECIAL_TYPE value);
std::string_view EnumName(OBJECT_COLOR value);
std::string_view EnumName(BOOSTER_TYPE value);

// The value with that exact name, or nothing (tools, scenario files).
template <class E>
std::optional<E> EnumFromName(std::string_view name);
template <>
std::optional<OBJECT_ID> EnumFromName<OBJECT_ID>(std::string_view name);
template <>
std::optional<OBJECT_TYPE> EnumFromName<OBJECT_TYPE>(std::string_view name);
template <>
std::optional<OBJECT_UPPER_TYPE> EnumFromName<OBJECT_UPPER_TYPE>(std::string_view name);
template <>
std::optional<OBJECT_BOTTOM_TYPE> EnumFromName<OBJECT_BOTTOM_TYPE>(std::string_view name);
template <>
std::optional<OBJECT_SPECIAL_TYPE> EnumFromName<OBJECT_SPECIAL_TYPE>(std::string_view name);
template <>
std::optional<OBJECT_COLOR> EnumFromName<OBJECT_COLOR>(std::string_view name);
template <>
std::optional<BOOSTER_TYPE> EnumFromName<BOOSTER_TYPE>(std::string_view name);

// The name, or the decimal number for a value without one: always printable.
template <class E>
std::string EnumText(E value) {
    std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}

// The stored integer of a value (colour - 1 indexes picture lists).
template <class E>
constexpr int32_t EnumValue(E value) {
    return static_cast<int32_t>(value);
}

// Printing, for logs and test failure messages.
std::ostream& operator<<(std::ostream& out, OBJECT_ID value);
std::ostream& operator<<(std::ostream& out, OBJECT_TYPE value);
std::ostream& operator<<(std::ostream& out, OBJECT_UPPER_TYPE value);
std::ostream& operator<<(std::ostream& out, OBJECT_BOTTOM_TYPE value);
std::ostream& operator<<(std::ostream& out, OBJECT_SPECIAL_TYPE value);
std::ostream& operator<<(std::ostream& out, OBJECT_COLOR value);
std::ostream& operator<<(std::ostream& out, BOOSTER_TYPE value);

// The kinds that form tap groups with same-coloured neighbours.
constexpr bool IsMatchable(OBJECT_ID id) {
    return id == OBJECT_ID::CANDY || id == OBJECT_ID::CANDY_CHANGE_COLOR || id == OBJECT_ID::CANDY_COOLDOWN;
}
