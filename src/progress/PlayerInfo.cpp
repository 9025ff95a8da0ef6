/*
 * Moves the player's level, the unlocked maximum and the stars between the object and the
 * persistent store. Levels are limited to the campaign when read, not when written, while stars
 * are limited when written.
 */
#include "progress/PlayerInfo.h"

#include <algorithm>

#include "platform/KeyValueStore.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"

namespace {
// A stored level outside the campaign (a damaged or edited store) reads as the
// nearest level of it.
int StoredLevel(const std::string& key) { return std::clamp(PlayerPrefs::GetInt(key, 1), 1, GlobalConfig::MAX_LEVEL); }
}  // namespace

void PlayerInfo::Load() { m_CurrentLevel = GetCurrentLevel(); }

void PlayerInfo::Save() {
    PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, m_CurrentLevel);
    if (m_CurrentLevel > GetMaxLevelUnlock()) SetMaxLevelUnlock(m_CurrentLevel);
}

// With level 12 and two thresholds reached, the current level becomes 13 and level 12 stores 3
// stars. On the last level only the stars are written.
void PlayerInfo::RecordWin(int thresholdsReached) {
    // Kept because m_CurrentLevel moves on before the stars are stored, and they belong to the
    // level just played.
    int level = m_CurrentLevel;
    if (level + 1 <= GlobalConfig::MAX_LEVEL) {
        m_CurrentLevel = level + 1;
        Save();
    }
    SetStarNumbersLevel(KeyString::StarKey(level), thresholdsReached + 1);
}

int PlayerInfo::GetCurrentLevel() { return StoredLevel(KeyString::KEY_CURRENT_LEVEL); }

void PlayerInfo::SetCurrentLevel(int level) {
    PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, level);
    if (GetMaxLevelUnlock() < level) SetMaxLevelUnlock(level);
}

int PlayerInfo::GetMaxLevelUnlock() { return StoredLevel(KeyString::KEY_MAX_LEVEL_UNLOCK); }

void PlayerInfo::SetMaxLevelUnlock(int level) { PlayerPrefs::SetInt(KeyString::KEY_MAX_LEVEL_UNLOCK, level); }

int PlayerInfo::GetStarNumberLevel(const std::string& levelName) { return PlayerPrefs::GetInt(levelName, 0); }

void PlayerInfo::SetStarNumbersLevel(const std::string& levelName, int starNumber) {
    PlayerPrefs::SetInt(levelName, std::clamp(starNumber, 0, 3));
}
