#pragma once
#include <string>

// Constants of the build. The numbers and texts are fixed; the switches are
// plain statics so a tool or a test can run the game the other way.
class GlobalConfig {
public:
    // Number of levels; a win on the last one does not move the current level.
    static constexpr int MAX_LEVEL = 1600;
    // Lives cap, and the lives of a fresh install.
    static constexpr int MAX_LIFE = 5;

    // true: a cleared goal piece flies to the goals panel before it counts on
    // screen; false: it is counted without a flight.
    static inline bool isCollect = true;
    // Rewarded videos: the first provider, and the second one used when the
    // first is off or has nothing ready.
    static inline bool USE_VIDEO_PROVIDER_1 = true;
    static inline bool USE_VIDEO_PROVIDER_2 = true;
    static inline bool isDebugMode = false;
    static inline const std::string LEADERBOARD_ID = "";
    static inline const std::string IOS_APP_ID = "";

    // The map's level buttons: their collision layer and tag, and the avatar's tag.
    static constexpr const char* LAYER_SELECT_BUTTON = "SelectButtonLayer";
    static constexpr const char* TAG_SELECT_BUTTON = "LevelSelectButton";
    static constexpr const char* TAG_AVATAR = "TAG_AVATAR";
};
