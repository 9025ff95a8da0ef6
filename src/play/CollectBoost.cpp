/*
 * Shows a booster's picture above the centre of the view and tweens it onto a target, calling back
 * on arrival. Fly resets the object and calls Setup, which hides the renderers of an animated
 * picture for one frame; LateUpdate brings them back while the tweens run.
 */
#include "play/CollectBoost.h"

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "play/ButtonBooster.h"

namespace {
void SetRenderersEnabled(GameObject* g, bool on) {
    if (!g) return;
    std::vector<Renderer*> parts;
    g->GetComponentsInChildren<Renderer>(parts, true);
    for (Renderer* r : parts) r->SetEnabled(on);
}
}  // namespace

void CollectBoost::Setup(BOOSTER_TYPE type) {
    GameObject* picture = ShowBoosterPicture(m_ListBooster, type);
    if (picture && *BoosterIdleAnimation(type)) {
        SetRenderersEnabled(picture, false);
        m_Glitched = picture;
        m_GlitchFrame = Time::frameCount;
    }
}

void CollectBoost::LateUpdate() {
    // The picture hidden when it was shown comes back from the next frame on.
    if (m_Glitched && Time::frameCount > m_GlitchFrame) {
        SetRenderersEnabled(m_Glitched, true);
        m_Glitched = nullptr;
    }
}

void CollectBoost::Fly(BOOSTER_TYPE type, GameObject* target, std::function<void()> arrived) {
    GameObject* self = gameObject();
    // Tweens left from an earlier flight would compete with the new ones for position and scale.
    Tweens::Kill(self);
    Vector3 start = transform().position();
    if (Camera* camera = Camera::main) {
        const Vector3 c = camera->transform().position();
        start = Vector3{c.x, c.y + kStartAboveCentre, start.z};
    }
    transform().SetPosition(start);
    transform().localScale = Vector3{1, 1, 1};
    self->SetActive(true);
    Setup(type);
    // Without a target the picture stays at its start, but the move still runs its full time and
    // then calls back.
    const Vector3 to = target ? target->transform.position() : start;
    Tweens::Scale(self, kEndScale, kShrinkTime);
    Tweens::Move(self, Vector3{to.x, to.y, start.z}, kFlightTime).SetEase(Ease::InOutQuad).OnComplete([arrived] {
        if (arrived) arrived();
    });
}
