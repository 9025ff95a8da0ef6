#pragma once
// A firework for the celebrations: each time it is shown a rocket whistles
// up, and after timeExplore[0] seconds five bursts go off, 0.1 to 0.3 s
// apart, each with a bang and a shower of coloured stars. Sounds play at the
// sound-effect volume.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class ParticleEmitter;

class FireWorks : public Component {
public:
    std::vector<std::string> riseClips{"FireworkRise1", "FireworkRise2"};
    std::vector<std::string> explodeClips{"FireworkExplode1", "FireworkExplode2"};
    std::vector<float> timeExplore{0.9f};  // seconds from the launch to the first burst
    static constexpr int kBursts = 5;
    static constexpr float kMinGap = 0.1f, kMaxGap = 0.3f;

    GameObject* m_Rocket = nullptr;          // climbs until the bursts
    std::vector<ParticleEmitter*> m_Bursts;  // one per burst, used in turn
    float m_RiseHeight = 4.f;                // how far the rocket climbs
    float m_Spread = 1.2f;                   // how far apart the bursts go off

    void OnEnable() override;

    // A ready firework.
    static GameObject* MakeTemplate(const std::string& name = "FireWorks");

private:
    Co coShow();
    void PlayClip(const std::vector<std::string>& clips, int index);
    void Burst(int index);
};
