#pragma once
// The player's boosters: at most two, of random types, held for one attempt
// at a level. The pre-boost comes from the level-info chest before the level,
// the boost from the boost button during play; both are cleared when the next
// level is chosen.
#include <array>
#include <string>

#include "level/LevelTypes.h"

class BoosterManager {
public:
    // The level whose pre-boost is always a single bomb (the booster tutorial).
    static constexpr int kBoosterTutorialLevel = 10;
    // The most uses a drawn POP or SWAP can have.
    static constexpr int kMaxMultiUses = 3;

    BoosterManager();

    BOOSTER_TYPE m_Preboost = BOOSTER_TYPE::NONE;
    BOOSTER_TYPE m_Boost = BOOSTER_TYPE::NONE;
    int m_NumPreboost = 0;
    int m_NumBoost = 0;
    // The hint of each type, entry type - 1.
    std::array<std::string, 8> m_Description;

    // Draws the pre-boost for `level`: a single BOMB at the booster tutorial
    // level, else a random type other than the boost held. Replaces what was held.
    BOOSTER_TYPE GetPreboost(int level);
    // Draws the boost: a random type other than the pre-boost held.
    BOOSTER_TYPE GetBoost();
    // One use less; the type goes back to NONE with the last one.
    void ConsumePreboost();
    void ConsumeBoost();
    // The pre-boost when it has this type, else the boost when it has.
    void ConsumeBooster(BOOSTER_TYPE type);
    // Nothing held.
    void Reset();

    // The hint text of a type ("" for NONE or out of range).
    const std::string& Description(BOOSTER_TYPE type) const;
    // The uses a freshly drawn booster of this type gets (random for POP and SWAP).
    static int DrawUses(BOOSTER_TYPE type);

private:
    // A random type from POP to RAINBOW other than `other`.
    static BOOSTER_TYPE DrawType(BOOSTER_TYPE other);
};
