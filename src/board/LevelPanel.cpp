#include "board/LevelPanel.h"

namespace {

// The panel of a board shown on its own: nothing to show, no star flies.
class NoPanel final : public LevelPanel {
public:
    void SetupLevel(int, const MapTarget&, int) override {}
    void SetMoves(int) override {}
    bool LaunchStar(GameObject*, int) override { return false; }
};

}  // namespace

LevelPanel& LevelPanel::Current() {
    if (LevelPanel* panel = GetOrMake()) return *panel;
    static NoPanel none;
    return none;
}
