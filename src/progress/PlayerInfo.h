#pragma once
#include <string>

#include "platform/GameObject.h"

// The player's progress through the one campaign: the level being played, the
// highest level unlocked, and the stars of each level. Everything lives in the
// persistent store; the class-level operations read and write it directly, and
// only `m_CurrentLevel` is kept in the object (the game manager owns it).
class PlayerInfo : public Component {
public:
    int m_CurrentLevel = 1;  // 1-based; equal to the stored current level

    // m_CurrentLevel := the stored current level (1 when missing).
    void Load();
    // Stores m_CurrentLevel and raises the unlocked maximum to it when it is above.
    void Save();
    // What a won level does to progress, with L = m_CurrentLevel the level just
    // played and `thresholdsReached` the star-bar thresholds reached (0..2):
    // below the last level the player moves on to L + 1 (saved, unlocking it
    // when new); the level's stars become thresholdsReached + 1, replacing what
    // an earlier win stored, also when lower. Lives are the caller's business.
    void RecordWin(int thresholdsReached);

    // The stored current level (not the field), 1 when missing.
    static int GetCurrentLevel();
    // Stores `level` as the current level and raises the unlocked maximum to it
    // when it is above. Leaves m_CurrentLevel alone: callers set it themselves.
    static void SetCurrentLevel(int level);
    // The highest level unlocked, 1 when missing.
    static int GetMaxLevelUnlock();
    // Stores the maximum as given; callers only ever raise it.
    static void SetMaxLevelUnlock(int level);
    // Stars stored under `levelName` (the stars prefix followed by the level
    // number), 0 when missing.
    static int GetStarNumberLevel(const std::string& levelName);
    // Stores `starNumber` clamped to 0..3 under `levelName`.
    static void SetStarNumbersLevel(const std::string& levelName, int starNumber);
};
