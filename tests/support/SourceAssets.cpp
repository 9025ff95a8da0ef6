// Every test program reads the pictures and animation sets straight from the
// source tree, so a test sees the art as it is checked in, whether or not a
// build has copied it into a game data folder.
#include "platform/Animation.h"
#include "platform/Render.h"

namespace {
const bool g_SourceAssets = [] {
    Sprites::SetArtFolder(std::string(TAPFALL_SOURCE_DIR) + "/assets/art");
    AnimationLibrary::SetFolder(std::string(TAPFALL_SOURCE_DIR) + "/assets/anim");
    return true;
}();
}  // namespace
