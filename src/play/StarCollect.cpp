/*
 * Flies a win star along a side arc and adds its points to the score when it lands. Fly starts the
 * coroutine, the tweens move the object, and the coroutine waits out the same second before it
 * scores, spawns the effect and returns the star to its pool.
 */
#include "play/StarCollect.h"

#include "board/Board.h"
#include "pieces/PictureLists.h"
#include "pieces/PiecePools.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "platform/UIWorld.h"
#include "play/OrderCollect.h"
#include "ui/SoundManager.h"

void StarCollect::Fly(GameObject* target) {
    if (!isActiveAndEnabled()) return;
    // The target's position is read once, here, so the caller may destroy the target as soon as
    // Fly returns; UIOrder::LaunchStar does.
    StartCoroutine(coFly(WorldPositionOf(target)), "StarCollect.Fly");
}

Co StarCollect::coFly(Vector3 target) {
    GameObject* self = gameObject();
    const Vector3 s = transform().position();
    std::vector<Vector3> points = OrderCollect::SideArcPath(s, target, Random::Range(1.5f, 2.f));
    Tweens::Rotate(self, transform().rotation() + 360.f, 1.f);
    Tweens::Scale(self, 0.9f, 0.2f);
    Tweens::Path(self, std::move(points), 1.f).SetEase(Ease::InQuad);
    co_await WaitForSeconds(1.f);
    co_await WaitForEndOfFrame();
    if (Board::HasInstance()) Board::Instance()->AddScore(m_Points);
    m_Points = kPoints;  // the next lending carries one star unless told otherwise
    Pools::Spawn("StarCollectEffect", transform().position(), self->parent());
    SoundManager::Instance()->PlaySoundFx(SoundName::Collect);
    // Has to come last, because the steps above still use this object's position, parent and
    // points.
    Pools::Despawn(self);
}

GameObject* StarCollect::MakeTemplate() {
    GameObject* root = GameObject::Create("StarCollect");
    root->SetActive(false);
    auto* r = root->AddComponent<SpriteRenderer>();
    const std::string& picture = PictureLists::Get().At("StarCollect.m_Sprite", 0);
    r->sprite = picture.empty() ? "fx_star" : picture;
    r->sortingLayerName = "Foreground";
    root->AddComponent<StarCollect>();
    return root;
}

namespace {
// The win's star is handed to the effect pools when the program starts.
const bool s_TemplateHandedIn = (SetFlightTemplate("StarCollect", &StarCollect::MakeTemplate), true);
}  // namespace
