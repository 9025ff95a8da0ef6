#pragma once
// A star of the win screen: plays its sound whenever it becomes visible.
#include "pieces/SoundName.h"
#include "platform/GameObject.h"

class StarWin : public CloneableComponent<StarWin> {
public:
    SoundName m_SoundName = SoundName::Star;

    void OnEnable() override;
};
