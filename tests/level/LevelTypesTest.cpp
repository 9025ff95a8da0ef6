/*
 * Pins the number and name of each listed value in the level enumerations and checks the lookups
 * in both directions. Each table goes to ExpectNames, which runs its rows through EnumValue,
 * EnumName, EnumFromName and the stream operator, then probes the numbers just outside the table.
 * A table must be complete and numbered from 0 without gaps, because its size is taken as the
 * first number without a name. The last test joins two names into an effect pool key. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "level/LevelTypes.h"

namespace {

// Every value of every enumeration with the number stored in level documents
// and the name that effect pools and logs are built from. A renumbered value
// would silently change what old documents mean, so the numbers are pinned.
template <class E>
struct Named {
    E value;
    // Written out by hand rather than taken from the enumerator, so a renumbered enumerator
    // disagrees with its row.
    int32_t number;
    const char* name;
};

template <class E>
void ExpectNames(const std::vector<Named<E>>& table) {
    for (const Named<E>& row : table) {
        // The checks below sit on the same lines for every enumeration, so the trace tells which
        // row failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EnumValue(row.value), row.number);
        EXPECT_EQ(EnumName(row.value), row.name);
        EXPECT_EQ(EnumFromName<E>(row.name), row.value);
        std::ostringstream printed;
        printed << row.value;
        EXPECT_EQ(printed.str(), row.name);
    }
    // One past the last value and a negative one have no name; they are
    // still printable as their number, and no name maps to them.
    for (int32_t unnamed : {int32_t(table.size()), -1}) {
        // OBJECT_TYPE has four rows, so 4 and -1 are tried. A value appended as the next number
        // without a row here would have a name and fail this check, which keeps the tables
        // complete.
        E value = static_cast<E>(unnamed);
        EXPECT_EQ(EnumName(value), "");
        EXPECT_EQ(EnumText(value), std::to_string(unnamed));
    }
    EXPECT_EQ(EnumFromName<E>("candy"), std::nullopt);  // names are exact, upper case
    // EnumName gives an empty string for unnamed values, so accepting one here would turn a failed
    // lookup into a real value.
    EXPECT_EQ(EnumFromName<E>(""), std::nullopt);
}

TEST(LevelTypes, ObjectIdNumbersAndNames) {
    using I = OBJECT_ID;
    ExpectNames<I>({{I::NONE, 0, "NONE"},
                    {I::CANDY, 1, "CANDY"},
                    {I::SPECIAL_CANDY, 2, "SPECIAL_CANDY"},
                    {I::BALLOON, 3, "BALLOON"},
                    {I::BALLOON_COLOR, 4, "BALLOON_COLOR"},
                    {I::WOOD_BOX, 5, "WOOD_BOX"},
                    {I::WOOD_BOX_COLOR, 6, "WOOD_BOX_COLOR"},
                    {I::IRON_BOX, 7, "IRON_BOX"},
                    {I::DROP_TO_BOT, 8, "DROP_TO_BOT"},
                    {I::GHOST, 9, "GHOST"},
                    {I::GHOST_MOVING, 10, "GHOST_MOVING"},
                    {I::SNOW, 11, "SNOW"},
                    {I::CARD, 12, "CARD"},
                    {I::CANDY_CHANGE_COLOR, 13, "CANDY_CHANGE_COLOR"},
                    {I::CANDY_COOLDOWN, 14, "CANDY_COOLDOWN"},
                    {I::SNOW_MAN, 15, "SNOW_MAN"},
                    {I::BIRD_CAGE, 16, "BIRD_CAGE"},
                    {I::PORTAL_IN, 17, "PORTAL_IN"},
                    {I::PORTAL_OUT, 18, "PORTAL_OUT"},
                    {I::MUSHROOM_COLOR, 19, "MUSHROOM_COLOR"},
                    {I::BALLOON_TREE, 20, "BALLOON_TREE"},
                    {I::BUBBLE_TREE, 21, "BUBBLE_TREE"},
                    {I::RICKSHAW, 22, "RICKSHAW"},
                    {I::OCTOPUS, 23, "OCTOPUS"}});
}

TEST(LevelTypes, ObjectTypeNumbersAndNames) {
    using T = OBJECT_TYPE;
    // NONE is 3 here and 0 is POP, unlike the other enumerations, so a record that leaves its
    // class out reads as POP.
    ExpectNames<T>({{T::POP, 0, "POP"}, {T::BLOCK, 1, "BLOCK"}, {T::DROP, 2, "DROP"}, {T::NONE, 3, "NONE"}});
}

TEST(LevelTypes, LayerNumbersAndNames) {
    using U = OBJECT_UPPER_TYPE;
    ExpectNames<U>({{U::NONE, 0, "NONE"}, {U::BUBBLE, 1, "BUBBLE"}, {U::BASKET, 2, "BASKET"}});
    using B = OBJECT_BOTTOM_TYPE;
    // PORTAL_IN is 2 here and 17 in OBJECT_ID, so a number or name means nothing without its
    // enumeration.
    ExpectNames<B>({{B::NONE, 0, "NONE"},
                    {B::DTB_FINISH, 1, "DTB_FINISH"},
                    {B::PORTAL_IN, 2, "PORTAL_IN"},
                    {B::PORTAL_OUT, 3, "PORTAL_OUT"},
                    {B::CLEAR, 4, "CLEAR"}});
}

TEST(LevelTypes, SpecialColourAndBoosterNumbersAndNames) {
    using S = OBJECT_SPECIAL_TYPE;
    ExpectNames<S>({{S::NONE, 0, "NONE"},
                    {S::VERTICAL, 1, "VERTICAL"},
                    {S::HORIZONTAL, 2, "HORIZONTAL"},
                    {S::BOMB, 3, "BOMB"},
                    {S::RAINBOW, 4, "RAINBOW"}});
    using C = OBJECT_COLOR;
    ExpectNames<C>({{C::NONE, 0, "NONE"},
                    {C::BLUE, 1, "BLUE"},
                    {C::GREEN, 2, "GREEN"},
                    {C::ORANGE, 3, "ORANGE"},
                    {C::PURPLE, 4, "PURPLE"},
                    {C::RED, 5, "RED"},
                    {C::YELLOW, 6, "YELLOW"}});
    using B = BOOSTER_TYPE;
    // BOMB and RAINBOW are 7 and 8 here but 3 and 4 in OBJECT_SPECIAL_TYPE. Casting a special
    // RAINBOW across by number would give VH.
    ExpectNames<B>({{B::NONE, 0, "NONE"},
                    {B::POP, 1, "POP"},
                    {B::SWAP, 2, "SWAP"},
                    {B::SCRAMBLE, 3, "SCRAMBLE"},
                    {B::VH, 4, "VH"},
                    {B::V, 5, "V"},
                    {B::H, 6, "H"},
                    {B::BOMB, 7, "BOMB"},
                    {B::RAINBOW, 8, "RAINBOW"}});
}

// The candy break effects are pooled under the kind name, "_" and the colour
// name; the board builds those names from these lookups.
TEST(LevelTypes, CandyBreakPoolNames) {
    // NONE is left out: it has a name too, so the same join would yield CANDY_NONE, which is not
    // among the expected pools.
    const std::vector<std::pair<OBJECT_COLOR, std::string>> expected = {{OBJECT_COLOR::BLUE, "CANDY_BLUE"},
                                                                        {OBJECT_COLOR::GREEN, "CANDY_GREEN"},
                                                                        {OBJECT_COLOR::ORANGE, "CANDY_ORANGE"},
                                                                        {OBJECT_COLOR::PURPLE, "CANDY_PURPLE"},
                                                                        {OBJECT_COLOR::RED, "CANDY_RED"},
                                                                        {OBJECT_COLOR::YELLOW, "CANDY_YELLOW"}};
    for (auto& [color, pool] : expected)
        EXPECT_EQ(std::string(EnumName(OBJECT_ID::CANDY)) + "_" + std::string(EnumName(color)), pool);
}

}  // namespace
