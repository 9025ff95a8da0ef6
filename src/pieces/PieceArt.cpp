/*
 * Gives the pieces short helpers for looking up pictures, adding sprite renderers and playing
 * small effects. Pic reads the shared PictureLists, and its result is the picture name AddSprite
 * and AddOwnSprite expect. The Show, SetLayer and SetOrder helpers ignore null, so pieces without
 * a given part can call them freely.
 */
#include "pieces/PieceArt.h"

#include "pieces/PictureLists.h"
#include "platform/Render.h"

namespace PieceArt {

const std::string& Pic(const std::string& list, int index) { return PictureLists::Get().At(list, index); }

const std::string& Pic(const std::string& list, int row, int index) { return PictureLists::Get().At(list, row, index); }

SpriteRenderer* AddSprite(GameObject* parent, const std::string& name, const std::string& picture, float depthStep,
                          const char* layer, int order) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform.localPosition = Vector3{0, 0, -depthStep};
    return AddOwnSprite(g, picture, layer, order);
}

SpriteRenderer* AddOwnSprite(GameObject* object, const std::string& picture, const char* layer, int order) {
    auto* r = object->AddComponent<SpriteRenderer>();
    r->sprite = picture;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

Tween Wobble(GameObject* object, float a, float t, std::function<void()> then) {
    // On a missing or inactive object nothing plays and then is not called, so callers must not
    // rely on it to finish their work.
    if (!object || !object->activeInHierarchy()) return {};
    TweenSequence seq = Tweens::Sequence();
    // The turns are relative and add up to zero. With a = 10 and t = 0.1 the angle goes to 10,
    // -10, 10 and 0 over 0.6 s.
    seq.Append(Tweens::RotateLocal(object, a, t).SetRelative());
    seq.Append(Tweens::RotateLocal(object, -2 * a, 2 * t).SetRelative());
    seq.Append(Tweens::RotateLocal(object, 2 * a, 2 * t).SetRelative());
    seq.Append(Tweens::RotateLocal(object, -a, t).SetRelative());
    seq.OnComplete([object, then = std::move(then)] {
        // Sets the angle to exactly 0, so rounding cannot build up over repeated wobbles.
        object->transform.localRotation = 0;
        if (then) then();
    });
    return seq;
}

void Show(SpriteRenderer* renderer, bool on) {
    if (renderer) renderer->SetEnabled(on);
}

void Show(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void SetLayer(SpriteRenderer* renderer, const char* layer) {
    if (renderer) renderer->sortingLayerName = layer;
}

void SetOrder(SpriteRenderer* renderer, int order) {
    if (renderer) renderer->sortingOrder = order;
}

// Blinks twice, 0.2 s each with a 0.1 s gap, and ends hidden. The overlay must not be null and
// must outlive the waits.
Co coHintFlash(GameObject* overlay) {
    overlay->SetActive(true);
    co_await WaitForSeconds(0.2f);
    overlay->SetActive(false);
    co_await WaitForSeconds(0.1f);
    overlay->SetActive(true);
    co_await WaitForSeconds(0.2f);
    overlay->SetActive(false);
}

}  // namespace PieceArt
