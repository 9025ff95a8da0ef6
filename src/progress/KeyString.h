#pragma once
#include <string>

// Every key the game writes to the persistent store. Values and defaults:
//   KEY_CURRENT_LEVEL       int    1  the level the player is on
//   KEY_MAX_LEVEL_UNLOCK    int    1  highest level ever unlocked
//   KEY_NUMBER_STAR_LEVEL   int    0  prefix; followed by the level number (stars 0..3)
//   KEY_FIRST_TIME          int    0  1 once the game has been started
//   KEY_RATE_US             int    0  1 once the player answered the rate-us popup
//   KEY_SETTING_SOUND       float  1  effects volume 0..1
//   KEY_SETTING_MUSIC       float  1  music volume 0..1
//   KEY_LIFE_REFILL         int    5  lives left
//   KEY_LAST_TIME_ADD       text   now  prefix; followed by KEY_LIFE_REFILL: the
//                                       moment from which the next life is timed
//   KEY_STARTUP_AGO_SESSION int   -1  prefix; followed by a slot from 0: start
//                                       hour of an earlier run, 0 the newest
//   KEY_PLAY_TEST, KEY_PLAY_TEST_LEVEL  written by the level editor's play-test
class KeyString {
public:
    static inline const std::string KEY_CURRENT_LEVEL = "key_current_level";
    static inline const std::string KEY_MAX_LEVEL_UNLOCK = "KEY_MAX_LEVEL_UNLOCK";
    static inline const std::string KEY_NUMBER_STAR_LEVEL = "KEY_NUMBER_STAR_LEVEL_";
    static inline const std::string KEY_FIRST_TIME = "key_first_time";
    static inline const std::string KEY_RATE_US = "key_rate_us";
    static inline const std::string KEY_SETTING_SOUND = "key_setting_sound";
    static inline const std::string KEY_SETTING_MUSIC = "key_setting_music";

    // The lives counter's keys (its value key, and the prefix of its time key).
    static inline const std::string KEY_LIFE_REFILL = "LifeRefill";
    static inline const std::string KEY_LAST_TIME_ADD = "LastTimeAdd";
    // The reminder scheduler's history of start hours.
    static inline const std::string KEY_STARTUP_AGO_SESSION = "startup_ago_session_";
    // The level editor's play-test request.
    static inline const std::string KEY_PLAY_TEST = "key_play_test";
    static inline const std::string KEY_PLAY_TEST_LEVEL = "key_play_test_level";

    // The stars key of one level: "KEY_NUMBER_STAR_LEVEL_12" for level 12.
    static std::string StarKey(int level) { return KEY_NUMBER_STAR_LEVEL + std::to_string(level); }
};
