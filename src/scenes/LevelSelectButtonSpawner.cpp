/*
 * Keeps the level map filled around the camera, holds the progress its buttons show and plays the
 * avatar's walk. Showing the map takes a snapshot of the progress, redraws and fills the buttons,
 * then places the camera; after that Update refills after enough vertical movement and pools what
 * is far. Filling buttons also picks the current chapter, and with it the background segments.
 * Buttons and segments move between an active and an inactive list, and the code relies on an
 * object never being pooled twice.
 */
#include "scenes/LevelSelectButtonSpawner.h"

#include <algorithm>
#include <cmath>

#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectController.h"
#include "scenes/PlayScene.h"

namespace {
LevelSelectButtonSpawner* g_Instance = nullptr;

// An object whose tree is on its way out (destroyed at the end of the frame)
// no longer holds the place of the single instance.
bool BeingDestroyed(const GameObject* g) {
    for (; g; g = g->parent())
        if (g->IsDestroyed()) return true;
    return false;
}
// Room kept above the last level's button when the camera is at the top:
// the avatar standing on it and the top bar over it.
constexpr float kTopMargin = 6.f;
}  // namespace

LevelSelectButtonSpawner* LevelSelectButtonSpawner::Instance() { return g_Instance; }

void LevelSelectButtonSpawner::Awake() {
    if (g_Instance && g_Instance != this && !BeingDestroyed(g_Instance->gameObject())) {
        Log::Error("Another instance of LevelSelectButtonSpawner is already exist! Destroying self...");
        GameObject::Destroy(gameObject());
        return;
    }
    g_Instance = this;
    // With 1600 levels and 20 a chapter this gives 80, which UpdateChapterView uses as the highest
    // chapter index it may add, not as a count. The max keeps a zero levelPerChapter from dividing
    // by zero.
    maxChapterCount = GlobalConfig::MAX_LEVEL / std::max(1, levelPerChapter);
}

void LevelSelectButtonSpawner::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the pointer to the instance that
    // stayed.
    if (g_Instance == this) g_Instance = nullptr;
}

void LevelSelectButtonSpawner::OnEnable() {
    // A rejected duplicate lives until the end of the frame, so it could still get here; it must
    // not build a second set of buttons.
    if (g_Instance != this) return;
    ReadProgress();
    LastSelectedLevel = m_Current;
    // Buttons still active from the last showing carry old stars and locks, and UpdateLevelButtons
    // skips levels that already have a button. They are redrawn here, after ReadProgress has
    // renewed the data.
    RefreshDisPlayActiveButtons();
    UpdateLevelButtons();
    if (walkOnShow) {
        MoveCameraToRecentLevel();
    } else {
        ScrollToLevel(m_Current);
        PlaceAvatar(m_Current);
        walkOnShow = true;
    }
}

void LevelSelectButtonSpawner::Update() {
    const Vector3 p = transform().position();
    // Measured from the place of the last refresh, not from the last frame, so slow scrolling adds
    // up: refreshed at 10 with a range of 1, nothing happens at 10.9 and the next refresh comes
    // just past 11.
    if (std::fabs(p.y - lastPosition.y) > minUpdateRange) UpdateLevelButtons();
    ReleaseFarButtons();
}

// ------------------------------------------------------------------ progress

void LevelSelectButtonSpawner::ReadProgress() {
    m_Unlocked = m_ShownProgress ? m_ShownProgress->unlocked : PlayerInfo::GetMaxLevelUnlock();
    m_Current = LiveCurrentLevel();
    // Stars are read up to the higher of the two levels: unlocked 12 and current 13 reads 1 to 13.
    // Levels above keep the 0 from assign, and the clamp keeps the index inside m_Stars.
    const int last = std::clamp(std::max(m_Unlocked, m_Current), 0, GlobalConfig::MAX_LEVEL);
    m_Stars.assign(size_t(GlobalConfig::MAX_LEVEL) + 1, 0);
    for (int level = 1; level <= last; ++level) {
        // An empty stars function counts as no stars, since calling an empty std::function throws.
        // The result is clamped before it is narrowed to int8_t.
        const int n = m_ShownProgress ? (m_ShownProgress->stars ? m_ShownProgress->stars(level) : 0)
                                      : PlayerInfo::GetStarNumberLevel(KeyString::StarKey(level));
        m_Stars[size_t(level)] = int8_t(std::clamp(n, 0, 3));
    }
}

// Asks for the level at the moment of the call, unlike m_Current, which is the snapshot from
// ReadProgress. The walk uses it so that a change made meanwhile is seen.
int LevelSelectButtonSpawner::LiveCurrentLevel() const {
    return m_ShownProgress ? m_ShownProgress->current : PlayerInfo::GetCurrentLevel();
}

int LevelSelectButtonSpawner::StarsOf(int level) const {
    if (level < 0 || size_t(level) >= m_Stars.size()) return 0;
    return m_Stars[size_t(level)];
}

// ------------------------------------------------------------------ buttons

float LevelSelectButtonSpawner::WorldHeight(const LevelSelectData& entry) const {
    const float rootY = buttonsRoot ? buttonsRoot->transform.localPosition.y : 0.f;
    const float scale = scrollAreaRoot ? scrollAreaRoot->transform.localScale.y : 1.f;
    // The root's height is added before scaling: an entry at 10 under a root at 2, with scale 0.5,
    // lies at 6.
    return (entry.position.y + rootY) * scale;
}

void LevelSelectButtonSpawner::UpdateLevelButtons() {
    lastPosition = transform().position();
    const float here = lastPosition.y;
    int lastLevel = -1;
    for (const LevelSelectData& entry : database.levelSelectDatas) {
        if (std::fabs(WorldHeight(entry) - here) >= areaOfEffect) continue;
        if (!ActiveButtonOf(entry.levelID)) {
            LevelSelectButton* button = GetButton();
            // GetButton hands out an inactive object. It gets its level, parent and place first
            // and is shown last, so a reused button doesn't appear with its former level.
            button->RefreshDisplay(entry.levelID);
            button->gameObject()->SetParent(buttonsRoot, false);
            button->transform().localPosition = entry.position;
            button->gameObject()->SetActive(true);
            activeButtonList.push_back(button);
        }
        // Set for levels that already had a button as well, so the chapter follows the camera even
        // when nothing new is made. It is the last match in database order.
        lastLevel = entry.levelID;
    }
    // With no level in range the current chapter and its segments stay as they were.
    if (lastLevel < 0) return;
    currentChapterID = lastLevel / std::max(1, levelPerChapter);
    UpdateChapterView(currentChapterID);
}

void LevelSelectButtonSpawner::ReleaseFarButtons() {
    const float here = transform().position().y;
    // Runs backwards because ReturnButton erases from this same list; only entries already checked
    // shift. Releasing at 17 but making below 15 leaves a gap, so a button at the edge isn't
    // pooled and fetched again with each small move.
    for (size_t i = activeButtonList.size(); i-- > 0;) {
        LevelSelectButton* button = activeButtonList[i];
        if (std::fabs(button->transform().position().y - here) > releaseRange) ReturnButton(button);
    }
}

void LevelSelectButtonSpawner::ReturnButton(LevelSelectButton* button) {
    std::erase(activeButtonList, button);
    // A button pooled twice would later be handed out for two levels at once.
    if (std::find(inactiveButtonList.begin(), inactiveButtonList.end(), button) != inactiveButtonList.end()) return;
    button->gameObject()->SetActive(false);
    inactiveButtonList.push_back(button);
}

LevelSelectButton* LevelSelectButtonSpawner::GetButton() {
    if (!inactiveButtonList.empty()) {
        LevelSelectButton* button = inactiveButtonList.back();
        inactiveButtonList.pop_back();
        return button;
    }
    LevelSelectButton* button = LevelSelectButton::Make(buttonsRoot);
    button->spawner = this;
    button->gameObject()->SetActive(false);
    ++m_ButtonsMade;
    return button;
}

LevelSelectButton* LevelSelectButtonSpawner::ActiveButtonOf(int levelID) const {
    // Matches by currentID, so an active button must carry its level there; otherwise
    // UpdateLevelButtons would add another one for the same level.
    for (LevelSelectButton* b : activeButtonList)
        if (b->currentID == levelID) return b;
    return nullptr;
}

void LevelSelectButtonSpawner::RefreshDisPlayActiveButtons() {
    // The level is taken back from the label, so the label must stay a plain number: atoi turns
    // other text into 0.
    for (LevelSelectButton* b : activeButtonList) b->RefreshDisplay(std::atoi(b->levelNumber->text.c_str()));
}

std::pair<int, int> LevelSelectButtonSpawner::VisibleLevels() const {
    if (!mapCamera) return {0, 0};
    const float y = mapCamera->transform().position().y;
    const float half = mapCamera->orthographicSize;
    int first = 0, last = 0;
    for (const LevelSelectData& entry : database.levelSelectDatas) {
        const float h = WorldHeight(entry) + buttonOffet.y;
        if (h < y - half || h > y + half) continue;
        // Zero means nothing found yet, which works because levels start at 1. Comparing both ends
        // makes the result independent of the database order.
        if (first == 0 || entry.levelID < first) first = entry.levelID;
        last = std::max(last, entry.levelID);
    }
    return {first, last};
}

// ------------------------------------------------------------------ chapters

void LevelSelectButtonSpawner::UpdateChapterView(int c) {
    // The requests in this method may overlap, since AddChapterToView returns a segment that is
    // already active instead of adding a second.
    AddChapterToView(c);
    // The chapter below, down to the first one (chapter 0 is a chapter too).
    if (c - 1 >= 0) AddChapterToView(c - 1);
    if (c + 1 <= maxChapterCount) AddChapterToView(c + 1);
    // Whatever the camera sees is covered, however the levels fall.
    if (mapCamera && chapterHeight > 0) {
        const float y = mapCamera->transform().position().y - mapStartPos.y;
        const float half = mapCamera->orthographicSize;
        // Segments are centred on multiples of chapterHeight, so adding 0.5 before the floor finds
        // the one covering a height. With height 20, camera 12 above the start and half size 9.6,
        // the view runs from 2.4 to 21.6: low is 0, high is 1.
        const int low = int(std::floor((y - half) / chapterHeight + 0.5f));
        const int high = int(std::floor((y + half) / chapterHeight + 0.5f));
        for (int k = std::max(0, low); k <= std::min(high, maxChapterCount); ++k) AddChapterToView(k);
    }
}

LevelSelectChapter* LevelSelectButtonSpawner::AddChapterToView(int chapterID) {
    for (LevelSelectChapter* c : activeChapterList)
        if (c->chapterID == chapterID) return c;
    LevelSelectChapter* chapter = GetChapter(chapterID);
    chapter->gameObject()->SetParent(bgScrollRoot, false);
    chapter->transform().localPosition = {0, chapterHeight * float(chapterID), 0};
    chapter->gameObject()->SetActive(true);
    activeChapterList.push_back(chapter);
    return chapter;
}

LevelSelectChapter* LevelSelectButtonSpawner::GetChapter(int chapterID) {
    const int count = std::max<int>(1, int(mapTemplates.size()));
    // The second modulo keeps the index valid for a negative chapter: with 5 pictures, 7 gives 2
    // and -1 gives 4.
    const int k = ((chapterID % count) + count) % count;
    LevelSelectChapter* chapter = nullptr;
    for (auto it = inactiveChapterList.begin(); it != inactiveChapterList.end(); ++it) {
        // Only a pooled segment with the same picture will do, because the sprite is set once, at
        // creation, and not changed on reuse.
        if ((*it)->chapterTemplateIndex == k) {
            chapter = *it;
            inactiveChapterList.erase(it);
            break;
        }
    }
    if (!chapter) {
        GameObject* g = GameObject::Create("Chapter", bgScrollRoot);
        // Stays inactive until AddChapterToView has put it in its place.
        g->SetActive(false);
        auto* sprite = g->AddComponent<SpriteRenderer>();
        sprite->sprite = mapTemplates.empty() ? std::string() : mapTemplates[size_t(k)];
        sprite->size = {chapterHeight * 1080.f / 1920.f, chapterHeight};
        sprite->sortingLayerName = "Background";
        chapter = g->AddComponent<LevelSelectChapter>();
        chapter->spriteRenderer = sprite;
        chapter->chapterTemplateIndex = k;
        ++m_ChaptersMade;
    }
    chapter->chapterID = chapterID;
    chapter->buttonSpawner = this;
    return chapter;
}

void LevelSelectButtonSpawner::ReturnChapter(LevelSelectChapter* chapter) {
    std::erase(activeChapterList, chapter);
    if (std::find(inactiveChapterList.begin(), inactiveChapterList.end(), chapter) != inactiveChapterList.end()) return;
    chapter->gameObject()->SetActive(false);
    inactiveChapterList.push_back(chapter);
}

// ------------------------------------------------------------------ the camera

void LevelSelectButtonSpawner::CalculateTopBottom() {
    if (!controller || !mapCamera) return;
    const float ey = chapterHeight / 2;  // the segment pictures are one chapter tall
    // The integer division gives the last level's chapter: 1600 levels at 20 a chapter give 1599 /
    // 20 = 79, where 1600 / 20 would point one too high. Half a chapter is added because segments
    // are centred.
    float top = ey + chapterHeight * float((GlobalConfig::MAX_LEVEL - 1) / std::max(1, levelPerChapter));
    // The last level stands just above the top of its chapter's picture:
    // the camera may go that far, so that its button can be seen and tapped.
    if (!database.levelSelectDatas.empty()) {
        float highest = -1e9f;
        for (const LevelSelectData& entry : database.levelSelectDatas)
            highest = std::max(highest, WorldHeight(entry) + buttonOffet.y);
        top = std::max(top, highest + kTopMargin);
    }
    const float bottom = mapStartPos.y - ey;
    const float s = mapCamera->orthographicSize;
    // The limits are for the camera's centre, hence the half height taken off at both ends: top
    // 100, bottom -10 and size 9 give -1 to 91. orthographicSize must be final before this runs. A
    // map shorter than the view pins the camera to minY.
    controller->maxY = top - s;
    controller->minY = bottom + s;
    if (controller->maxY < controller->minY) controller->maxY = controller->minY;
}

Vector3 LevelSelectButtonSpawner::LevelPoint(int levelID) const {
    const LevelSelectData* entry = database.Find(levelID);
    const Vector3 local = entry ? entry->position : Vector3{};
    const Vector3 scale = scrollAreaRoot ? scrollAreaRoot->transform.localScale : Vector3::One();
    return {buttonOffet.x + local.x * scale.x, buttonOffet.y + local.y * scale.y, 0};
}

void LevelSelectButtonSpawner::MoveCameraToRecentLevel() {
    int level = 0;
    // A queued level wins, then the last selected one. Any other queued value except -1 falls back
    // to level 1.
    if (QueuedLevel > 0) {
        level = QueuedLevel;
    } else if (QueuedLevel != -1) {
        level = 1;
    } else if (LastSelectedLevel != -1) {
        level = LastSelectedLevel;
    } else {
        level = 1;
        // There is no break, so the last entry not above the current level wins; this is the
        // highest one only while the database is in ascending order.
        for (const LevelSelectData& entry : database.levelSelectDatas)
            if (entry.levelID <= m_Current) level = entry.levelID;
        LastSelectedLevel = level;
    }
    MoveCameraToLevel(level, true);
}

void LevelSelectButtonSpawner::ScrollToLevel(int levelID) {
    if (!mapCamera) return;
    const Vector3 t = LevelPoint(levelID);
    Vector3 at = mapCamera->transform().localPosition;
    at.y = t.y;
    if (controller)
        controller->SetCamToPosition(at);
    else
        mapCamera->transform().localPosition = at;
    // The spawner has moved with the camera, so the buttons are filled now rather than at the next
    // Update.
    UpdateLevelButtons();
}

void LevelSelectButtonSpawner::MoveCameraToLevel(int levelID, bool isMoveCamera) {
    const Vector3 t = LevelPoint(levelID);
    if (isMoveCamera && mapCamera) {
        // The lowest height the camera is sent to, never below -2: offset 10 with size 9.6 gives
        // 0.4, offset 0 gives -2.
        const float m = std::max(buttonOffet.y - mapCamera->orthographicSize, -2.f);
        Vector3 at = mapCamera->transform().localPosition;
        at = {0, std::max(t.y, m), at.z};
        // Placed at once, then held within the scroll limits.
        if (controller)
            controller->SetCamToPosition(at);
        else
            mapCamera->transform().localPosition = at;
        UpdateLevelButtons();
    }
    const int current = LiveCurrentLevel();
    const LevelSelectData* below = nullptr;
    for (const LevelSelectData& entry : database.levelSelectDatas)
        if (entry.levelID + 1 == current) below = &entry;
    if (!below) {
        // No walk (level 1, for one): the avatar just stands on its level.
        PlaceAvatar(current);
        return;
    }
    m_Walk.Stop();
    // The move is a tween of its own, so stopping the coroutine doesn't end it; left running, it
    // would pull the avatar against the new walk.
    if (avatar) Tweens::Kill(avatar);
    avatarLevel = levelID;
    m_Walk = StartCoroutine(coWalk(LevelPoint(below->levelID), t), "coWalk");
    LastSelectedLevel = QueuedLevel;
}

void LevelSelectButtonSpawner::PlaceAvatar(int level) {
    avatarLevel = level;
    if (!avatar) return;
    const Vector3 p = LevelPoint(level);
    avatar->transform.localPosition = {p.x, p.y, avatar->transform.localPosition.z};
}

Co LevelSelectButtonSpawner::coWalk(Vector3 from, Vector3 to) {
    avatarMoving = true;
    if (avatar) {
        const float z = avatar->transform.localPosition.z;
        // Depth is kept through the walk; only x and y come from the level points.
        avatar->transform.localPosition = {from.x, from.y, z};
        // The picture faces left; walking right it turns round.
        if (avatarFacing) {
            Vector3 s = avatarFacing->transform.localScale;
            // Built from the absolute value, so repeated walks don't flip it back and forth: -0.5
            // becomes 0.5 for a walk to the left and stays -0.5 to the right.
            s.x = (to.x > from.x ? -1.f : 1.f) * std::fabs(s.x);
            avatarFacing->transform.localScale = s;
        }
        if (avatarSkeletonAnimation) {
            avatarSkeletonAnimation->Initialize();
            avatarSkeletonAnimation->SetAnimation(0, "movee", false);
        }
    }
    // The avatar crouches ("movee" begins with it), then moves.
    co_await WaitForSeconds(kWalkDelay);
    if (avatar)
        Tweens::MoveLocal(avatar, {to.x, to.y, avatar->transform.localPosition.z}, kWalkSeconds)
            .SetEase(Ease::InOutQuad);
    co_await WaitForSeconds(kWalkSeconds);
    // Sets the exact end point, whatever the tween's last step left. The avatar is tested again
    // after each wait because it may be gone by then.
    if (avatar) avatar->transform.localPosition = {to.x, to.y, avatar->transform.localPosition.z};
    if (avatarSkeletonAnimation) {
        // Queued on one track, so they play one after another, with the looping idle last.
        avatarSkeletonAnimation->AddAnimation(0, "brake", false, 0);
        avatarSkeletonAnimation->AddAnimation(0, "win_and_touch", false, 0);
        avatarSkeletonAnimation->AddAnimation(0, "idle", true, 0);
    }
    co_await WaitForSeconds(kOfferDelay);
    // Cleared before the offer, so code called by it already finds the avatar at rest.
    avatarMoving = false;
    if (m_OfferLevel) {
        m_OfferLevel(LiveCurrentLevel());
    } else if (PlayScene* play = PlayScene::Existing()) {
        // Offered unless the player has a popup open already (a retry offers
        // its level at once; the walk then only plays).
        if (play->m_ListPopupOpening.empty() && !play->m_Playing) play->OnLetGo(0);
    }
}
