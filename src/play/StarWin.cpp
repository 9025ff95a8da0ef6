/*
 * Plays the star's sound each time the component is enabled.
 */
#include "play/StarWin.h"

#include "ui/SoundManager.h"

void StarWin::OnEnable() { SoundManager::Instance()->PlaySoundFx(m_SoundName); }
