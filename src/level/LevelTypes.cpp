/*
 * Turns the board's enumeration values into their names and back, using one constant table per
 * enumeration. Both directions read the same table, so a name that EnumName gives is found again
 * by EnumFromName as the same value. Streaming goes through EnumText in the header, which asks
 * EnumName first and falls back to the decimal number, so a value outside its table still prints.
 * The tables are constant, so no call depends on an earlier one.
 */
#include "level/LevelTypes.h"

#include <array>
#include <ostream>

namespace {

// Every enumeration runs from 0 without gaps, so a value's name is the entry
// at its index.
constexpr std::array<std::string_view, 24> kObjectIdNames = {
    "NONE",           "CANDY",
    "SPECIAL_CANDY",  "BALLOON",
    "BALLOON_COLOR",  "WOOD_BOX",
    "WOOD_BOX_COLOR", "IRON_BOX",
    "DROP_TO_BOT",    "GHOST",
    "GHOST_MOVING",   "SNOW",
    "CARD",           "CANDY_CHANGE_COLOR",
    "CANDY_COOLDOWN", "SNOW_MAN",
    "BIRD_CAGE",      "PORTAL_IN",
    "PORTAL_OUT",     "MUSHROOM_COLOR",
    "BALLOON_TREE",   "BUBBLE_TREE",
    "RICKSHAW",       "OCTOPUS",
};
// NONE stands last here, at 3, because the entry order has to follow the enumeration's numbers; in
// the other tables it is entry 0.
constexpr std::array<std::string_view, 4> kObjectTypeNames = {"POP", "BLOCK", "DROP", "NONE"};
constexpr std::array<std::string_view, 3> kUpperTypeNames = {"NONE", "BUBBLE", "BASKET"};
constexpr std::array<std::string_view, 5> kBottomTypeNames = {"NONE", "DTB_FINISH", "PORTAL_IN", "PORTAL_OUT", "CLEAR"};
constexpr std::array<std::string_view, 5> kSpecialTypeNames = {"NONE", "VERTICAL", "HORIZONTAL", "BOMB", "RAINBOW"};
constexpr std::array<std::string_view, 7> kColorNames = {"NONE", "BLUE", "GREEN", "ORANGE", "PURPLE", "RED", "YELLOW"};
// Adding a value means raising the array size along with the list. A size larger than the list
// still compiles and leaves empty names at the end, which EnumText would print as numbers and a
// search for an empty name would match.
constexpr std::array<std::string_view, 9> kBoosterNames = {"NONE", "POP", "SWAP", "SCRAMBLE", "VH",
                                                           "V",    "H",   "BOMB", "RAINBOW"};

// The range check matters because any stored integer can arrive as an E. With the seven colours, 6
// gives "YELLOW", while 7 or -1 gives an empty view. The views point at string literals, so they
// stay valid for the whole run.
template <class E, size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, E value) {
    int32_t i = static_cast<int32_t>(value);
    if (i < 0 || static_cast<size_t>(i) >= N) return {};
    return names[static_cast<size_t>(i)];
}

// Linear search for an exact, case-sensitive match, where the index found is the value: "RED"
// among the colours gives 5, "red" gives nothing. E appears only in the return type, so callers
// must name it.
template <class E, size_t N>
std::optional<E> FindName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(static_cast<int32_t>(i));
    return std::nullopt;
}

// Needs an EnumName overload for E, since EnumText calls it; OBJECT_ID 24 has no name and prints
// as "24".
template <class E>
std::ostream& Print(std::ostream& out, E value) {
    return out << EnumText(value);
}

}  // namespace

std::string_view EnumName(OBJECT_ID value) { return NameAt(kObjectIdNames, value); }
std::string_view EnumName(OBJECT_TYPE value) { return NameAt(kObjectTypeNames, value); }
std::string_view EnumName(OBJECT_UPPER_TYPE value) { return NameAt(kUpperTypeNames, value); }
std::string_view EnumName(OBJECT_BOTTOM_TYPE value) { return NameAt(kBottomTypeNames, value); }
std::string_view EnumName(OBJECT_SPECIAL_TYPE value) { return NameAt(kSpecialTypeNames, value); }
std::string_view EnumName(OBJECT_COLOR value) { return NameAt(kColorNames, value); }
std::string_view EnumName(BOOSTER_TYPE value) { return NameAt(kBoosterNames, value); }

// The header declares the general template without a body, so an enumeration lacking a
// specialization here fails at link time. The type asked for selects the table: "BOMB" is 3 as
// OBJECT_SPECIAL_TYPE but 7 as BOOSTER_TYPE.
template <>
std::optional<OBJECT_ID> EnumFromName<OBJECT_ID>(std::string_view name) {
    return FindName<OBJECT_ID>(kObjectIdNames, name);
}
template <>
std::optional<OBJECT_TYPE> EnumFromName<OBJECT_TYPE>(std::string_view name) {
    return FindName<OBJECT_TYPE>(kObjectTypeNames, name);
}
template <>
std::optional<OBJECT_UPPER_TYPE> EnumFromName<OBJECT_UPPER_TYPE>(std::string_view name) {
    return FindName<OBJECT_UPPER_TYPE>(kUpperTypeNames, name);
}
template <>
std::optional<OBJECT_BOTTOM_TYPE> EnumFromName<OBJECT_BOTTOM_TYPE>(std::string_view name) {
    return FindName<OBJECT_BOTTOM_TYPE>(kBottomTypeNames, name);
}
template <>
std::optional<OBJECT_SPECIAL_TYPE> EnumFromName<OBJECT_SPECIAL_TYPE>(std::string_view name) {
    return FindName<OBJECT_SPECIAL_TYPE>(kSpecialTypeNames, name);
}
template <>
std::optional<OBJECT_COLOR> EnumFromName<OBJECT_COLOR>(std::string_view name) {
    return FindName<OBJECT_COLOR>(kColorNames, name);
}
template <>
std::optional<BOOSTER_TYPE> EnumFromName<BOOSTER_TYPE>(std::string_view name) {
    return FindName<BOOSTER_TYPE>(kBoosterNames, name);
}

// A scoped enumeration does not convert to an integer by itself, so each one needs its own
// overload to be streamed.
std::ostream& operator<<(std::ostream& out, OBJECT_ID value) { return Print(out, value); }
std::ostream& operator<<(std::ostream& out, OBJECT_TYPE value) { return Print(out, value); }
std::ostream& operator<<(std::ostream& out, OBJECT_UPPER_TYPE value) { return Print(out, value); }
std::ostream& operator<<(std::ostream& out, OBJECT_BOTTOM_TYPE value) { return Print(out, value); }
std::ostream& operator<<(std::ostream& out, OBJECT_SPECIAL_TYPE value) { return Print(out, value); }
std::ostream& operator<<(std::ostream& out, OBJECT_COLOR value) { return Print(out, value); }
std::ostream& operator<<(std::ostream& out, BOOSTER_TYPE value) { return Print(out, value); }
