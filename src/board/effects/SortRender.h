#pragma once
// Puts the renderers of its object on the "Effect" layer when it is created,
// so that a piece or picture it is put on draws over the board.
#include <string>

#include "platform/GameObject.h"

class SortRender : public CloneableComponent<SortRender> {
public:
    std::string layer = "Effect";
    void Awake() override;
};
