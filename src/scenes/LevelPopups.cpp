/*
 * Assembles the popups' object trees in code and connects their buttons, leaving the behaviour to
 * the popup components. A typical builder takes a shell, adds the component to its root, stores
 * the created labels and pictures in the component's fields and finally has the shell animated;
 * the celebration is put together by hand instead. Buttons receive either a ButtonName or a named
 * operation of their own. BuildLevelPopups runs the builders in a fixed order, and
 * ShowcaseLevelPopup opens one popup from that same set with sample data.
 */
#include "scenes/LevelPopups.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/effects/EffectThunder.h"
#include "board/effects/FireWorks.h"
#include "level/MapInfo.h"
#include "play/StarWin.h"
#include "play/UIStarBar.h"
#include "pieces/PictureLists.h"
#include "platform/Animation.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "scenes/GameManager.h"
#include "scenes/PlayScene.h"
#include "ui/PopupHeart.h"
#include "ui/PopupLayout.h"
#include "ui/PopupLevelInfo.h"
#include "ui/PopupLoseLife.h"
#include "ui/PopupResult.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace {

using namespace PopupLayout;

const Color kInkOnCream = UIColors::Hex(UIColors::kTextOnCream);

void ClickSound() { SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick); }

// Marks a button with a ButtonName and nothing more: no listener and no click sound are attached
// here, unlike Operation, which brings both.
UIButton* Generic(Button* button, ButtonName name) {
    auto* b = button->gameObject()->AddComponent<UIButton>();
    b->m_ButtonName = name;
    return b;
}

// A button doing an operation of its own, known to scripts by `name`.
void Operation(Button* button, const std::string& name, std::function<void()> action) {
    button->gameObject()->AddComponent<ButtonOperation>()->m_Name = name;
    // The listener owns its copy of the action, so callers may pass temporaries. The click is
    // requested before the action runs, so it does not depend on what the action hides or
    // switches.
    button->AddListener([action = std::move(action)] {
        ClickSound();
        action();
    });
}

// Decoration only: with raycastTarget off, a picture lying over a button lets the tap through to
// it. The aspect is kept, so a sprite of other proportions fits inside the size instead of
// stretching.
UIImage* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                 Vector2 size = {0, 0}) {
    UIImage* image = Image(parent, name, sprite, pos, size);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// A looping clip, the only state of its animator.
void Loop(GameObject* object, const std::string& name, const std::function<void(AnimationClip&)>& fill) {
    // A fresh set for each call, so two objects looping under the same name can still have
    // different heights or periods. The fill callback runs before Loop returns, which is why Bob
    // may capture its arguments by reference.
    auto set = std::make_shared<AnimationSet>();
    set->name = name;
    fill(set->AddClip("Loop"));
    set->controller.State("Loop", "Loop", true);
    object->AddComponent<Animator>()->SetController(std::move(set));
}

// A gentle bob up and down.
void Bob(GameObject* object, float height, float period) {
    Loop(object, "popup_bob", [&](AnimationClip& clip) {
        // Thirteen keys sample one sine wave, both ends included, so the last key equals the first
        // and the loop joins without a jump. With height 6 and period 1.8, key 3 is at 0.45 s and
        // +6, key 9 at 1.35 s and -6.
        constexpr int kSteps = 12;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = period * float(i) / kSteps;
            clip.Offset("", t, {0, height * std::sin(2.f * 3.14159265f * float(i) / kSteps)});
        }
        clip.SetLength(period);
    });
}

// A slow turn, for the light rays.
void Spin(GameObject* object, float period) {
    // A full turn ends at the angle it began with, so the restart cannot be seen. A period of 12
    // seconds averages 30 degrees a second.
    Loop(object, "popup_rays",
         [&](AnimationClip& clip) { clip.Rotation("", 0, 0).Rotation("", period, -360).SetLength(period); });
}

// Breathing, for the buttons that invite a tap.
void Breathe(GameObject* object) {
    Loop(object, "popup_breath", [](AnimationClip& clip) {
        // The first and last keys are both at full size, which keeps the loop seamless. At the
        // peak a button 540 wide grows by about 22 units, so neighbours need a little room.
        clip.Scale("", 0, {1, 1}, Ease::InOutSine)
            .Scale("", 0.8f, {1.04f, 1.04f}, Ease::InOutSine)
            .Scale("", 1.6f, {1, 1})
            .SetLength(1.6f);
    });
}

UIText* Words(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 pos,
              Vector2 box, bool bold = true) {
    UIText* t = Text(parent, name, text, size, pos, box, kInkOnCream, bold);
    t->wrap = true;
    return t;
}

// For headings kept on one line: wrapping is off, so a longer text is not broken to fit the box.
// Words is the counterpart for captions that may wrap.
UIText* BigWords(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 pos,
                 Vector2 box, const Color& outline) {
    UIText* t = Text(parent, name, text, size, pos, box, Color::White(), true);
    t->wrap = false;
    Stroke(t, outline, UIColors::Hex(UIColors::kInk, 0.35f), {0, -5});
    return t;
}

// The goal pictures as the goals panel shows them.
std::pair<std::string, std::string> GoalLook(const MapObject& goal) {
    // Popups receive this function through m_GoalPictures and so get a goal's two sprite names as
    // a plain pair, main picture first and overlay second.
    OrderSprite look = GetOrderSprite(goal);
    return {look.main, look.overlay};
}

// A tray of goal preview slots (hidden until a level fills them).
std::vector<PopupLevelInfoOrder*> GoalTray(GameObject* parent, Vector2 pos) {
    UIImage* tray = Image(parent, "Goals", "popup_inner_panel", pos, {760, 250});
    Slice(tray, 44, 44, 44, 44);
    tray->raycastTarget = false;
    std::vector<PopupLevelInfoOrder*> slots;
    for (int i = 0; i < kMaxGoals; ++i) {
        // The 1.5 is the middle index of four slots, so they sit at -276, -92, 92 and 276. Tiles
        // 170 wide leave gaps of 14, and the outer edges at 361 stay inside the tray's half width
        // of 380. Another number of slots would need another middle.
        UIImage* socket = Picture(tray->gameObject(), "Slot" + std::to_string(i + 1), "goal_preview_slot",
                                  {(float(i) - 1.5f) * 184, 0}, {170, 170});
        GameObject* item = CreateUIObject("Item", socket->gameObject());
        UIRect::Of(item)->StretchToParent();
        auto* order = item->AddComponent<PopupLevelInfoOrder>();
        order->m_Image = Picture(item, "Image", "", {0, 14}, {112, 112});
        // The icon shares the image's place and is created after it, so it is drawn on top. It
        // starts switched off and matters only for goals with an overlay.
        order->m_Icon = Picture(item, "Icon", "", {0, 14}, {112, 112});
        order->m_Icon->gameObject()->SetActive(false);
        // The count on a small dark pill at the foot of the tile.
        UIImage* pill = Image(item, "CountPill", "hud_pill", {0, -62}, {118, 54});
        Slice(pill, 48, 0, 48, 0);
        pill->raycastTarget = false;
        order->m_LabelQuantity = Text(pill->gameObject(), "Count", "0", 38, {0, 2}, {110, 50}, Color::White(), true);
        order->m_LabelQuantity->wrap = false;
        // The socket is hidden, not the item that holds the returned component. To show a slot,
        // its parent has to be activated; activating the item alone leaves it invisible.
        socket->gameObject()->SetActive(false);
        slots.push_back(order);
    }
    return slots;
}

// ------------------------------------------------------------------ level info

PopupLevelInfo* BuildLevelInfo(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupLevelInfo, "LEVEL 1", {860, 1080});
    auto* info = shell.root->AddComponent<PopupLevelInfo>();
    info->m_LabelLevel = shell.title;
    info->m_GoalPictures = GoalLook;
    Operation(shell.close, "PopupLevelInfo.OnClose",
              [] { UIManager::Instance()->HidePopup(PopupName::PopupLevelInfo); });

    Words(shell.panel, "GoalsCaption", "Collect these to win", 44, {0, 370}, {700, 70});
    info->m_ListOrder = GoalTray(shell.panel, {0, 215});

    // The pre-boost chest, with what it offers beside it.
    UIImage* field = Image(shell.panel, "ChestField", "popup_inner_panel", {0, -95}, {760, 260});
    Slice(field, 44, 44, 44, 44);
    field->raycastTarget = false;
    // Created before the chest, so the ring lies behind it.
    GameObject* ring = Picture(field->gameObject(), "Highlight", "tutorial_highlight_ring", {-220, 0}, {250, 250})
                           ->gameObject();
    ring->SetActive(false);
    info->m_BGTut = ring;

    UIImage* chestImage = Image(field->gameObject(), "ButtonAds", "blank", {-220, 0}, {200, 200});
    chestImage->color.a = 0;  // the pictures below are the chest; this only takes the tap
    auto* chest = chestImage->gameObject()->AddComponent<Button>();
    chest->pressedScale = 0.95f;
    // The handler keeps a raw pointer to the popup's component, as the other operations in these
    // builders do, so a button must not outlive its popup.
    Operation(chest, "PopupLevelInfo.OnAds", [info] { info->OnAds(); });
    GameObject* chestObject = chest->gameObject();
    info->m_ButtonAds = chestObject;
    // The bobbing is put on a child, so the chest's pictures move while the area that takes the
    // tap stays still.
    GameObject* chestBody = Element(chestObject, "Chest", {0, 0}, {200, 200});
    Bob(chestBody, 6, 1.8f);
    info->m_ChestGlow = Picture(chestBody, "Glow", "chest_glow", {0, 20}, {200, 200})->gameObject();
    Picture(chestBody, "Base", "chest_base", {0, 0}, {190, 190});
    info->m_ChestLid = Picture(chestBody, "Lid", "chest_lid", {0, 0}, {190, 190})->gameObject();
    info->m_ChestLidOpen = Picture(chestBody, "LidOpen", "chest_lid_open", {0, 0}, {190, 190})->gameObject();
    // The booster pictures keep the order of the list, so an index into m_ListBooster is also an
    // index into the list. They all start hidden, and an empty list simply leaves none to show.
    const std::vector<std::string> boosters = PictureLists::Get().List("m_ListBooster");
    for (size_t i = 0; i < boosters.size(); ++i) {
        GameObject* b = Picture(chestBody, "Booster" + std::to_string(i + 1), boosters[i], {0, 0}, {130, 130})
                            ->gameObject();
        b->SetActive(false);
        info->m_ListBooster.push_back(b);
    }
    // A sibling of the bobbing body rather than a part of it: the cover stays still, and being
    // created later it is drawn over the lid and the boosters.
    info->m_Cover = Picture(chestObject, "Cover", "chest_cover", {0, 0}, {200, 200})->gameObject();
    info->m_ChestCaption = Words(field->gameObject(), "ChestCaption", "Open the chest\nfor a booster!", 42, {120, 0},
                                 {440, 200});
    UIImage* hand = Picture(field->gameObject(), "Hand", "tutorial_hand", {-150, -110}, {130, 169});
    Loop(hand->gameObject(), "chest_hand", [](AnimationClip& clip) {
        // The hand moves 14 left and 30 up in 0.45 s, holds there until 0.6 s, is back by 1.1 s
        // and rests until 1.3 s. The two equal keys make the hold, and the length beyond the last
        // key makes the rest.
        clip.Offset("", 0, {0, 0}, Ease::InOutSine)
            .Offset("", 0.45f, {-14, 30}, Ease::InOutSine)
            .Offset("", 0.6f, {-14, 30}, Ease::InOutSine)
            .Offset("", 1.1f, {0, 0})
            .SetLength(1.3f);
    });
    hand->gameObject()->SetActive(false);
    info->m_Hand = hand->gameObject();

    // Play: it costs the life shown on it.
    Button* play = CandyButton(shell.panel, "ButtonStart", "green", {0, -395}, {540, 170}, "PLAY", 84);
    Generic(play, ButtonName::ButtonStart);
    UIText* playWords = play->gameObject()->GetComponentInChildren<UIText>();
    // Moves the word right to make room for the heart, which covers -193 to -107 on the button.
    UIRect::Of(playWords->gameObject())->anchoredPosition.x += 40;
    info->m_Key = Picture(play->gameObject(), "Key", "heart_full", {-150, 12}, {86, 86})->gameObject();
    Breathe(play->gameObject());
    info->m_ButtonPlay = play->gameObject();
    Animate(shell);
    return info;
}

// ------------------------------------------------------------------ pre-play

PopupPreplay* BuildPreplay(GameObject* canvas) {
    // No button is wired in this popup, so hiding it is left to code outside the builder.
    PopupShell shell = Shell(canvas, PopupName::PopupPreplay, "LEVEL 1", {860, 560}, "popup_title_ribbon", false);
    auto* preplay = shell.root->AddComponent<PopupPreplay>();
    preplay->m_LabelLevel = shell.title;
    preplay->m_GoalPictures = GoalLook;
    Words(shell.panel, "Caption", "Collect these goals!", 48, {0, 150}, {700, 70});
    // The same tray as in the level info, so both popups present the goals alike.
    preplay->m_ListOrder = GoalTray(shell.panel, {0, -50});
    Animate(shell);
    return preplay;
}

// ------------------------------------------------------------------ pause

GameObject* BuildPause(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupPause, "PAUSED", {820, 860}, "popup_title_ribbon_blue");
    Generic(shell.close, ButtonName::ButtonClose);
    Button* resume = CandyButton(shell.panel, "ButtonResume", "green", {0, 175}, {560, 160}, "RESUME", 68);
    // Resume carries the same name as the close button, so both ways out of the pause are one
    // action.
    Generic(resume, ButtonName::ButtonClose);
    MoveToRoot(shell, resume);
    Button* retry = CandyButton(shell.panel, "ButtonHomeRetry", "blue", {0, 0}, {560, 160}, "RETRY", 68);
    Generic(retry, ButtonName::ButtonHomeRetry);
    Button* home = CandyButton(shell.panel, "ButtonHome", "orange", {0, -175}, {560, 160}, "HOME", 68);
    Generic(home, ButtonName::ButtonHome);
    Words(shell.panel, "Note", "Leaving the level costs a life", 36, {0, -310}, {700, 60}, false);
    Animate(shell);
    return shell.root;
}

// ------------------------------------------------------------------ lose life

PopupLoseLife* BuildLoseLife(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupLoseLife, "QUIT LEVEL?", {860, 860});
    Generic(shell.close, ButtonName::ButtonClose);
    auto* lose = shell.root->AddComponent<PopupLoseLife>();
    lose->m_Title = shell.title;
    // Left blank here; the component holds the label and supplies the question.
    lose->m_Question = Words(shell.panel, "Question", "", 44, {0, 225}, {740, 150}, false);

    UIImage* tray = Image(shell.panel, "Hearts", "popup_inner_panel", {0, 30}, {740, 200});
    Slice(tray, 44, 44, 44, 44);
    tray->raycastTarget = false;
    // The hearts are centred on index 2, from -260 to 260 in steps of 130. At 118 wide they leave
    // gaps of 12 and end at 319, inside the tray's half width of 370.
    for (int i = 0; i < 5; ++i)
        lose->m_ListHeart.push_back(Picture(tray->gameObject(), "Heart" + std::to_string(i + 1), "heart_full",
                                            {float(i - 2) * 130, -6}, {118, 118}));
    // Created after the hearts so that it is drawn over them.
    UIText* minus = BigWords(tray->gameObject(), "LabelLose", "-1", 76, {0, 0}, {140, 96}, UIColors::Hex("#951b33"));
    lose->m_LabelLose = minus->gameObject();
    // Entry 0 of the list is the whole heart and entry 1 the broken one. An empty name falls back
    // to the ordinary sprite, so the popup has a name for both states either way.
    lose->m_LifeSprite = PictureLists::Get().At("lose_life_hearts", 0).empty()
                             ? "heart_full"
                             : PictureLists::Get().At("lose_life_hearts", 0);
    lose->m_LifeBreakSprite = PictureLists::Get().At("lose_life_hearts", 1).empty()
                                  ? "heart_broken"
                                  : PictureLists::Get().At("lose_life_hearts", 1);
    // Given as a function, not a number, so the count is read when the popup asks and not when it
    // is built. ShowcaseLevelPopup replaces it with a fixed count and thereby does without the
    // GameManager.
    lose->m_Lives = [] { return GameManager::Instance()->GetCurrentLife(); };

    Button* stay = CandyButton(shell.panel, "ButtonStay", "green", {-195, -250}, {350, 150}, "PLAY ON", 56);
    // Playing on is nothing but closing the question, so it shares the close button's name.
    Generic(stay, ButtonName::ButtonClose);
    MoveToRoot(shell, stay);
    Button* confirm = CandyButton(shell.panel, "ButtonHomeConfirm", "orange", {195, -250}, {350, 150}, "QUIT", 56);
    Generic(confirm, ButtonName::ButtonHomeConfirm);
    lose->m_ConfirmLabel = confirm->gameObject()->GetComponentInChildren<UIText>();
    Animate(shell);
    return lose;
}

// ------------------------------------------------------------------ celebration

// Confetti thrown from the middle each time the celebration opens.
class ConfettiBurst : public Component {
public:
    // Filled by BuildPreresult; the pieces are children of the same panel and are not owned here.
    // Each must have a UIRect, since Throw moves them by their anchored position. With no pieces,
    // Throw does nothing.
    std::vector<GameObject*> pieces;

    // The pieces are switched on after their parent: they are thrown in the
    // first frame the celebration shows.
    void OnEnable() override { m_Thrown = false; }
    void Update() override {
        if (m_Thrown) return;
        // Set before throwing, so there is one throw for each time the object is enabled; OnEnable
        // clears it again.
        m_Thrown = true;
        Throw();
    }

private:
    bool m_Thrown = false;
    void Throw() {
        for (size_t i = 0; i < pieces.size(); ++i) {
            GameObject* p = pieces[i];
            UIRect* rect = UIRect::Of(p);
            // Position and scale are put back first, because after an earlier showing the pieces
            // are still where they landed.
            rect->anchoredPosition = {0, 40};
            p->transform.localScale = Vector3{0.4f, 0.4f, 1};
            // The pieces are spread evenly round the circle and then jittered. With 28 of them the
            // step is about 0.22 radians and the jitter up to 0.2 either way, so the ring looks
            // uneven but has no large empty side.
            const float angle = 6.2831853f * float(i) / float(pieces.size()) + Random::Range(-0.2f, 0.2f);
            const float reach = Random::Range(380.f, 620.f);
            // The circle is flattened to 0.8 of its height and lowered by 140, as if the pieces
            // had begun to fall. A reach of 500 straight up ends at y 260, straight to the right
            // at {500, -140}.
            const Vector2 to{std::cos(angle) * reach, std::sin(angle) * reach * 0.8f - 140};
            Tweens::AnchorPos(rect, to, Random::Range(0.9f, 1.4f)).SetEase(Ease::OutCubic);
            Tweens::Scale(p, Random::Range(0.9f, 1.5f), 0.4f).SetEase(Ease::OutBack);
            // The turn lasts longer than the longest flight of 1.4 s, so pieces are still rotating
            // as they arrive.
            Tweens::Rotate(p, Random::Range(-540.f, 540.f), 1.6f).SetEase(Ease::OutQuad);
        }
    }
};

// Does without Shell, so the root is given its CanvasGroup, Animator and UIPopup here. The UIPopup
// is what lets it be opened like the others.
GameObject* BuildPreresult(GameObject* canvas) {
    // No backdrop: the board and the fireworks over it stay in view.
    GameObject* root = CreateUIObject(ToString(PopupName::PopupPreresult), canvas);
    UIRect::Of(root)->StretchToParent();
    root->AddComponent<CanvasGroup>();
    Animator* animator = root->AddComponent<Animator>();
    root->AddComponent<UIPopup>()->m_PopUpName = PopupName::PopupPreresult;

    // A tap anywhere skips the rest of the celebration.
    UIImage* catcher = FullImage(root, "Skip", "blank");
    catcher->color.a = 0;
    // The surplus size carries the tap area beyond the canvas edges. The image is fully
    // transparent but still takes taps, and the pictures created later lie over it without
    // blocking it.
    UIRect::Of(catcher->gameObject())->sizeDelta = {400, 400};
    auto* skip = catcher->gameObject()->AddComponent<Button>();
    // No shrinking on a press, since there is no visible button to react.
    skip->pressedScale = 1;
    Operation(skip, "PlayScene.HidePrresult", [] { PlayScene::Instance()->HidePrresult(); });

    GameObject* panel = Element(root, "Panel", {0, 60}, {1000, 700});
    UIImage* rays = Picture(panel, "Rays", "light_rays", {0, 40}, {1000, 1000});
    rays->color.a = 0.85f;
    Spin(rays->gameObject(), 12);
    auto* confetti = panel->AddComponent<ConfettiBurst>();
    const std::vector<std::string> bits = PictureLists::Get().List("confetti");
    // The pictures repeat when there are fewer than 28: with five of them, piece 7 uses number 2.
    // The check for an empty list also keeps the remainder from dividing by zero.
    for (int i = 0; i < 28 && !bits.empty(); ++i) {
        UIImage* bit = Picture(panel, "Confetti" + std::to_string(i), bits[size_t(i) % bits.size()], {0, 40}, {40, 40});
        confetti->pieces.push_back(bit->gameObject());
    }
    // Comes after the confetti, so the pieces fly out from behind the ribbon.
    UIImage* ribbon = Picture(panel, "Ribbon", "popup_title_ribbon_gold", {0, 0}, {960, 265});
    BigWords(ribbon->gameObject(), "Words", "WELL DONE!", 86, {0, 18}, {640, 120}, UIColors::Hex("#a55d06"));
    BigWords(panel, "Subtitle", "LEVEL COMPLETE", 60, {0, -175}, {800, 90}, UIColors::Hex(UIColors::kInk));
    animator->SetController(PopupAnimations({}));
    // Stays off until it is shown; being enabled then is what makes ConfettiBurst throw.
    root->SetActive(false);
    return root;
}

// ------------------------------------------------------------------ result

PopupResult* BuildResult(GameObject* canvas, PlayerInfo* progress) {
    // The shell's title is empty because the win and loss views each bring their own ribbon.
    PopupShell shell = Shell(canvas, PopupName::PopupResult, "", {880, 1080});
    auto* result = shell.root->AddComponent<PopupResult>();
    // May be null, as it is when ShowcaseLevelPopup builds the set.
    result->m_PlayerInfo = progress;
    Operation(shell.close, "PopupResult.OnClose", [result] { result->OnClose(); });

    // The win view.
    GameObject* win = CreateUIObject("Win", shell.panel);
    UIRect::Of(win)->StretchToParent();
    result->m_Win = win;
    UIImage* rays = Picture(win, "Rays", "light_rays", {0, 250}, {820, 820});
    rays->color.a = 0.7f;
    Spin(rays->gameObject(), 14);
    UIImage* winRibbon = Picture(win, "Ribbon", "popup_title_ribbon_gold", {0, 550}, {760, 210});
    result->m_LabelLevel = BigWords(winRibbon->gameObject(), "Title", "LEVEL 1", 68, {0, 12}, {500, 100},
                                    UIColors::Hex("#a55d06"));
    // One star of the row: its place in the win view, the size shared by socket and star, and the
    // tilt in degrees.
    struct StarPlace {
        const char* socket;
        const char* star;
        Vector2 at;
        float size, tilt;
        SoundName sound;
    };
    // The array's order becomes the order of m_Stars, left to right, and pairs each star with its
    // own sound. The middle one is larger and sits 55 higher.
    const StarPlace places[3] = {
        {"result_star_left_socket", "result_star_left", {-245, 250}, 220, 14, SoundName::Star},
        {"result_star_middle_socket", "result_star_middle", {0, 305}, 270, 0, SoundName::Star2},
        {"result_star_right_socket", "result_star_right", {245, 250}, 220, -14, SoundName::Star3}};
    for (int i = 0; i < 3; ++i) {
        const StarPlace& p = places[i];
        UIImage* socket = Picture(win, std::string("Socket") + std::to_string(i + 1), p.socket, p.at, {p.size, p.size});
        socket->gameObject()->transform.localRotation = p.tilt;
        // A child of the socket at its centre, so it takes over the socket's tilt and covers it
        // exactly. While it is hidden the empty socket remains visible.
        UIImage* star = Picture(socket->gameObject(), "Star", p.star, {0, 0}, {p.size, p.size});
        star->gameObject()->AddComponent<StarWin>()->m_SoundName = p.sound;
        star->gameObject()->SetActive(false);
        result->m_Stars.push_back(star->gameObject());
    }
    BigWords(win, "Completed", "COMPLETED!", 72, {0, 70}, {760, 100}, UIColors::Hex("#2c7418"));
    UIImage* scoreField = Image(win, "ScoreField", "popup_inner_panel", {0, -105}, {600, 170});
    Slice(scoreField, 44, 44, 44, 44);
    scoreField->raycastTarget = false;
    Words(scoreField->gameObject(), "ScoreWord", "SCORE", 38, {0, 40}, {400, 50});
    result->m_LabelScore = Words(scoreField->gameObject(), "Score", "0", 68, {0, -22}, {560, 90});
    // Set 70 to the right of centre to leave room for the character: the button begins at -180 and
    // the character ends at -200.
    Button* next = CandyButton(win, "ButtonNext", "green", {70, -385}, {500, 170}, "NEXT", 80);
    Operation(next, "PopupResult.OnNext", [result] { result->OnNext(); });
    Breathe(next->gameObject());
    UIImage* buddy = Picture(win, "Character", "avatar_win_and_touch", {-330, -330}, {260, 303});
    Bob(buddy->gameObject(), 10, 0.9f);
    result->skeletonGraphic = buddy->gameObject();

    // The loss view.
    GameObject* lose = CreateUIObject("Lose", shell.panel);
    UIRect::Of(lose)->StretchToParent();
    result->m_Lose = lose;
    UIImage* loseRibbon = Picture(lose, "Ribbon", "popup_title_ribbon_blue", {0, 550}, {760, 210});
    result->m_LabelLevel_Lose = BigWords(loseRibbon->gameObject(), "Title", "LEVEL 1", 68, {0, 12}, {500, 100},
                                         UIColors::Hex("#1b4f9c"));
    result->m_LabelReason = BigWords(lose, "Failed", "OUT OF MOVES", 72, {0, 370}, {780, 100},
                                     UIColors::Hex("#951b33"));
    UIImage* heart = Picture(lose, "Heart", "heart_broken", {0, 215}, {190, 190});
    Bob(heart->gameObject(), 8, 2.2f);
    UIImage* offer = Image(lose, "Offer", "popup_inner_panel", {0, -75}, {740, 290});
    Slice(offer, 44, 44, 44, 44);
    offer->raycastTarget = false;
    result->m_LabelContinue = Words(offer->gameObject(), "OfferWords", "", 36, {0, 92}, {690, 60});
    Button* more = CandyButton(offer->gameObject(), "ButtonContinue", "green", {0, -35}, {520, 160}, "+8 MOVES", 70);
    // The group lets the button, its words and the video icon be faded together.
    more->gameObject()->AddComponent<CanvasGroup>();
    UIText* moreWords = more->gameObject()->GetComponentInChildren<UIText>();
    // The words move right and become smaller, 64 instead of 70, to make room for the video icon
    // on the left.
    UIRect::Of(moreWords->gameObject())->anchoredPosition.x += 50;
    moreWords->fontSize = 64;
    Picture(more->gameObject(), "Video", "icon_play", {-190, 10}, {70, 70});
    Operation(more, "PopupResult.OnContinue", [result] { result->OnContinue(); });
    result->m_ButtonContinue = more;
    Button* retry = CandyButton(lose, "ButtonRetry", "blue", {0, -385}, {500, 170}, "RETRY", 80);
    Operation(retry, "PopupResult.OnRetry", [result] { result->OnRetry(); });
    lose->SetActive(false);

    Animate(shell);
    return result;
}

// ------------------------------------------------------------------ free life

PopupHeart* BuildHeart(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupHeart, "FREE LIFE!", {820, 860}, "popup_title_ribbon_gold", false);
    auto* heart = shell.root->AddComponent<PopupHeart>();
    UIImage* rays = Picture(shell.panel, "Rays", "light_rays", {0, 90}, {760, 760});
    rays->color.a = 0.8f;
    Spin(rays->gameObject(), 12);
    UIImage* big = Picture(shell.panel, "Heart", "heart_big", {0, 100}, {360, 340});
    // The heart object itself is animated, the same one the component holds in m_Heart.
    Bob(big->gameObject(), 12, 1.6f);
    heart->m_Heart = big->gameObject();
    Words(shell.panel, "Words", "+1 life to play with!", 48, {0, -140}, {700, 70});
    Button* collect = CandyButton(shell.panel, "ButtonCollect", "green", {0, -295}, {500, 165}, "COLLECT", 74);
    Operation(collect, "PopupHeart.OnClick", [heart] { heart->OnClick(); });
    Breathe(collect->gameObject());
    Animate(shell);
    return heart;
}

}  // namespace

// Creation order is drawing order, so a new popup's place in this list decides what it covers.
// Only the result uses the progress. The noInternet and fireworks fields are still null on return;
// the caller fills them from the two builders below.
LevelPopups BuildLevelPopups(GameObject* canvas, PlayerInfo* progress) {
    LevelPopups p;
    p.levelInfo = BuildLevelInfo(canvas);
    p.preplay = BuildPreplay(canvas);
    p.pause = BuildPause(canvas);
    p.loseLife = BuildLoseLife(canvas);
    p.preresult = BuildPreresult(canvas);
    p.result = BuildResult(canvas, progress);
    p.heart = BuildHeart(canvas);
    return p;
}

GameObject* BuildNoInternetNotice(GameObject* canvas) {
    // A toast near the foot of the screen, clear of the popups' ribbons.
    UIImage* panel = Image(canvas, "NoInternet", "notice_panel", {0, 0}, {820, 170});
    // The notice informs without getting in the way: taps on its panel go to whatever lies
    // beneath.
    panel->raycastTarget = false;
    // Anchored to the middle of the bottom edge, which replaces the centred position given at
    // creation and keeps the distance from the foot on screens of any height.
    UIRect::Of(panel->gameObject())->Place({0.5f, 0}, {0, 170}, {820, 170});
    Picture(panel->gameObject(), "Icon", "icon_no_internet", {-310, 2}, {116, 116});
    UIText* words = Text(panel->gameObject(), "Words", "No internet connection\nPlease try again later", 40, {70, 2},
                         {580, 130}, Color::White(), true);
    words->wrap = false;
    words->alignment = TextAnchor::MiddleLeft;
    // The second colour is fully transparent, so the words get an outline but no shadow.
    Stroke(words, UIColors::Hex(UIColors::kInk), Color{0, 0, 0, 0});
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

GameObject* BuildCelebrationFireworks() {
    GameObject* root = GameObject::Create("EffectFireWork");
    const Vector3 rockets[] = {{-2.6f, -3.5f, 0}, {2.4f, -3.8f, 0}, {0.2f, -4.6f, 0}};
    // Paired with the rockets by index, so both arrays need the same length: left bursts at 0.9 s,
    // right at 1.1 s and the middle one at 1.3 s.
    const float delays[] = {0.9f, 1.1f, 1.3f};
    for (size_t i = 0; i < std::size(rockets); ++i) {
        GameObject* fw = FireWorks::MakeTemplate("FireWorks" + std::to_string(i + 1));
        // Parent, position and delay are set before the rocket is switched on, so it never runs
        // with the template's values.
        fw->SetParent(root, false);
        fw->transform.localPosition = rockets[i];
        fw->GetComponent<FireWorks>()->timeExplore = {delays[i]};
        fw->SetActive(true);
    }
    // Two bolts strike down the sides as the first rockets burst.
    const Vector3 bolts[] = {{-3.6f, 3.2f, 0}, {3.6f, 2.6f, 0}};
    for (size_t i = 0; i < std::size(bolts); ++i) {
        GameObject* bolt = EffectThunder::MakeTemplate("EffectThunder" + std::to_string(i + 1), 4.f);
        bolt->SetParent(root, false);
        bolt->transform.localPosition = bolts[i];
        bolt->SetActive(true);
    }
    // The children are left on and only the root is off, so activating the root alone starts
    // rockets and bolts together.
    root->SetActive(false);
    return root;
}

bool ShowcaseLevelPopup(GameObject* canvas, const std::string& which) {
    // The stars and the heart sound as they show.
    if (!SoundManager::HasInstance()) GameObject::Create("SoundManager", canvas)->AddComponent<SoundManager>();
    // The whole set is built before the name is looked at, so an unknown name returns false but
    // leaves the popups on the canvas.
    LevelPopups p = BuildLevelPopups(canvas, nullptr);
    GameObject* notice = BuildNoInternetNotice(canvas);
    // A level of three goals, as a designer would write one.
    MapInfo sample;
    auto goal = [](OBJECT_ID id, OBJECT_COLOR colour, int hp) {
        return MapObject(0, 0, hp, id, OBJECT_TYPE::POP, colour, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                         OBJECT_BOTTOM_TYPE::NONE, true);
    };
    sample.m_MapTarget.m_TypeNeed = {goal(OBJECT_ID::CANDY, OBJECT_COLOR::RED, 1),
                                     goal(OBJECT_ID::BALLOON_COLOR, OBJECT_COLOR::BLUE, 1),
                                     goal(OBJECT_ID::WOOD_BOX, OBJECT_COLOR::NONE, 1)};
    // Matched with the goals by index: 25 candies, 12 balloons and 8 boxes.
    sample.m_MapTarget.m_Quantity = {25, 12, 8};
    auto open = [](GameObject* popup) { popup->GetComponent<UIPopup>()->OnShow(); };
    if (which == "level-info" || which == "level-info-10") {
        p.levelInfo->Setup(&sample, which == "level-info" ? 12 : PopupLevelInfo::kChestLevel);
        open(p.levelInfo->gameObject());
    } else if (which == "preplay") {
        p.preplay->Setup(&sample, 12);
        open(p.preplay->gameObject());
    } else if (which == "pause") {
        open(p.pause);
    } else if (which == "lose-life") {
        // Replaced before opening, so the popup sees three lives from the start.
        p.loseLife->m_Lives = [] { return 3; };
        open(p.loseLife->gameObject());
    } else if (which == "celebration") {
        open(p.preresult);
    } else if (which == "result-win" || which == "result-lose") {
        const bool win = which == "result-win";
        GameObject* holder = GameObject::Create("SampleStars", canvas);
        auto* bar = holder->AddComponent<UIStarBar>();
        bar->state = 2;  // both thresholds passed: three stars
        // The star bar and the score are handed over before ShowResult, so the view is set up with
        // them in place.
        p.result->m_StarBar = bar;
        p.result->m_Score = 186420;
        p.result->ShowResult(win);
        p.result->SetContinue(true);
        open(p.result->gameObject());
        // After the popup has been opened, and only for a win, as the loss view has no stars.
        if (win) p.result->ShowStarsNow();
    } else if (which == "free-life") {
        open(p.heart->gameObject());
    } else if (which == "no-internet") {
        // A popup is opened underneath so that the notice can be seen lying over it.
        open(p.pause);
        notice->SetActive(true);
    } else {
        return false;
    }
    return true;
}
