#pragma once
// The board's visual effects and the named pools they live in.
//
// A break effect is a small object with particle emitters (shards, splinters,
// sparks) and sprite flashes (a glow, a shockwave ring, a beam) that all start
// when the pool lends it out; once its bursts are over it goes back to its
// pool by itself (DestroyEffect). A few pooled objects are driven by the
// board's sequences instead and are given back by them: the rainbow lines,
// the rainbow burst animation and the flying stars.
#include <string>
#include <vector>

#include "level/LevelTypes.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Pool.h"
#include "platform/Tween.h"

class Renderer;

// Returns its object to its pool (or hides it, when it is no pooled copy) a
// fixed time after being shown, or as soon as every particle and flash on it
// has finished, whichever comes first.
class DestroyEffect : public Component {
public:
    float m_TimeDestroy = 3;     // seconds at most
    bool m_EndWhenQuiet = true;  // give back early once nothing moves any more

    void OnEnable() override;
    void Update() override;
    float age() const { return m_Age; }
    // Whether a particle or flash of the effect is still going.
    bool IsPlaying() const;

private:
    void Finish();
    float m_Age = 0;
};

// A sprite (or text) that grows and fades once each time its object is shown:
// after `delay`, over `duration`, scale from `fromScale` to `toScale` and
// alpha from `fromAlpha` to `toAlpha`.
class EffectFlash : public Component {
public:
    Vector3 fromScale{1, 1, 1};
    Vector3 toScale{1, 1, 1};
    float fromAlpha = 1;
    float toAlpha = 0;
    float duration = 0.3f;
    float delay = 0;
    Ease ease = Ease::OutQuad;

    void OnEnable() override;
    void Update() override;
    bool IsPlaying() const { return m_Time < delay + duration; }
    bool StillPlaying() const override { return IsPlaying(); }

private:
    void Apply();
    Renderer* m_Renderer = nullptr;
    Color m_Color{1, 1, 1, 1};
    float m_Time = 0;
};

// Names of the effect pools and how many copies each starts with.
struct EffectPoolSize {
    std::string name;
    int count;
};
const std::vector<EffectPoolSize>& EffectPoolSizes();

// Builds one copy of the named effect (nullptr for a name that is no effect).
GameObject* MakeEffect(const std::string& name);
// The rainbow burst: a skeletal animation with the skins "blue" ... "yellow"
// and "rainbow" and the animation "explode"; also the scene's combination
// bursts of line-and-bomb and bomb-and-bomb.
GameObject* MakeCombineBurst(const std::string& name);

// Registers every effect pool with its size.
void PrepareEffectPools();
// Every pool of the board: the pieces and flights, then the effects. The
// game manager does it when it is created; the board scene does it when
// they are missing.
void PrepareBoardPools();
// Whether PrepareBoardPools has run since the pools were last cleared.
bool BoardPoolsReady();

// The tint of a candy colour, for effects that colour a white picture.
Color EffectColor(OBJECT_COLOR color);
