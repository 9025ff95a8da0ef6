#pragma once
// What the board asks of the popups shown over it: how many are open, and
// whether anything but the in-game panel stands in the way of its taps. The UI
// manager answers; it registers itself here when it is created. With no one
// registered the board is shown on its own and nothing covers it.
#include "platform/RegisteredInterface.h"

class PopupState : public RegisteredInterface<PopupState> {
public:
    virtual ~PopupState() = default;

    // Popups open on the current interface canvas; -1 without a canvas.
    virtual int OpenPopupCount() const = 0;
    // True when the board may take taps as far as the popups go: no canvas at
    // all, a canvas without an in-game panel and nothing open, or the in-game
    // panel open alone. A pause menu, a result or any other popup takes them.
    virtual bool LeavesBoardInputOpen() const = 0;
};
