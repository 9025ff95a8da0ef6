/*
 * Builds a small demonstration scene and makes it react to input. Build creates the camera, the
 * pictures, the line, the particle emitter and the interface, and hands the parts that change
 * later to one DemoController as plain pointers. Button, slider and world presses all end in that
 * controller, which counts them, passes the speed to the spinners and rewrites the labels. Each
 * spinner then moves its own picture every frame from the speed it was last given. Pictures
 * missing from the art folder are replaced by plain colours or a placeholder, so the scene can be
 * built without them.
 */
#include "scenes/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {

// A picture when the art folder has it, else nothing (a plain colour is used).
std::string Art(const std::string& name) { return Sprites::Exists(name) ? name : std::string(); }

// The picture is sized by its longer side, so wide and tall art fill the same square cell. The
// sprite name is used unchecked here, which is how the placeholder name reaches the renderer.
SpriteRenderer* AddPicture(const std::string& sprite, Vector3 at, float box, int order) {
    GameObject* g = GameObject::Create(sprite);
    g->transform.localPosition = at;
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    // Fit the picture's natural size into a square box, keeping its shape.
    Vector2 n = Sprites::NaturalSize(sprite);
    // For example, a 200 x 100 picture in a box of 1.3 gets k = 0.0065 and ends up 1.3 x 0.65.
    float k = box / std::max(n.x, n.y);
    r->size = n * k;
    return r;
}

// With art the tint is white, which leaves the picture's own colours unchanged; the fallback
// colour counts only when the sprite name is empty.
UIImage* AddImage(GameObject* parent, const std::string& name, const std::string& sprite, Color fallback) {
    GameObject* g = CreateUIObject(name, parent);
    auto* img = g->AddComponent<UIImage>();
    img->sprite = Art(sprite);
    img->color = img->sprite.empty() ? fallback : Color::White();
    return img;
}

// The text starts out covering its parent, which suits captions on a ribbon or button. Callers
// that want a box of their own call Place afterwards.
UIText* AddText(GameObject* parent, const std::string& name, const std::string& text, float size) {
    GameObject* g = CreateUIObject(name, parent);
    g->GetComponent<UIRect>()->StretchToParent();
    auto* t = g->AddComponent<UIText>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->outlineColor = {0.1f, 0.1f, 0.25f, 0.9f};
    return t;
}

}  // namespace

// The clock itself is scaled by speedFactor, so a change of speed alters the pace of the bob
// without making it jump, and a factor of 0 freezes both turn and bob. The position is computed
// from m_Base each frame rather than added to, so the bob can't drift; other code that moves the
// picture after Start is overruled on the next frame.
void DemoSpinner::Update() {
    m_Time += Time::deltaTime * speedFactor;
    transform().localRotation += degreesPerSecond * speedFactor * Time::deltaTime;
    transform().localPosition = m_Base + Vector3{0, std::sin(m_Time * 2.f + phase) * bobHeight, 0};
}

// The burst goes to a fixed spot because this press lands on the interface and has no world
// position of interest. The emitter is shared with world presses, so its position is set before
// each Play.
void DemoController::OnButton() {
    ++taps;
    if (burst) {
        burst->transform().localPosition = {0, -1.5f, 0};
        burst->Play();
    }
    Audio::Get().PlayOneShot(Audio::Get().LoadClip("ButtonClick"), 1.f);
    RefreshLabels();
}

// The 3 matches the slider's maxValue set in Build: a value of 1.5 fills half the dial. Change
// both together.
void DemoController::OnSpeed(float value) {
    for (auto* s : spinners) s->speedFactor = value;
    if (dial) dial->fillAmount = value / 3.f;
    RefreshLabels();
}

// Each label is optional. OnSpeed gives all spinners the same factor, so the first one speaks for
// them; with no spinners the text shows 1.0.
void DemoController::RefreshLabels() {
    if (tapsLabel) tapsLabel->text = "Button taps: " + std::to_string(taps) + "   World taps: " + std::to_string(worldTaps);
    if (speedLabel) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Spin x%.1f", double(spinners.empty() ? 1.f : spinners.front()->speedFactor));
        speedLabel->text = buf;
    }
}

void DemoController::Update() {
    if (Input::GetKeyUp(KeyCode::Escape)) Engine::quitRequested = true;
    // A press on the world (not on the interface) throws sparks where it landed.
    if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverUI() && Camera::main && burst) {
        // Only x and y are taken from the converted point; z is set to 0 so the sparks don't
        // inherit a depth from the camera.
        Vector3 world = Camera::main->ScreenToWorldPoint(Input::mousePosition);
        burst->transform().localPosition = {world.x, world.y, 0};
        burst->Play();
        ++worldTaps;
        RefreshLabels();
    }
}

// The error-code forms of the directory calls are used, so a missing or unreadable art folder ends
// the loop instead of throwing, and the names found so far are returned. Two files with the same
// stem in different subfolders give the name twice.
std::vector<std::string> DemoScene::FindPictures() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(Sprites::ArtFolder(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".svg") out.push_back(it->path().stem().string());
    // Directory order is unspecified; sorting makes the same folder yield the same pictures on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

DemoController* DemoScene::Build() {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform.localPosition = {0, 0, -20};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.28f, 0.45f, 0.75f, 1};

    GameObject* root = GameObject::Create("Demo");
    auto* controller = root->AddComponent<DemoController>();

    // The world: a title, up to nine pictures on a grid, a line joining two of them.
    GameObject* title = GameObject::Create("Title");
    title->transform.localPosition = {0, 4.2f, 0};
    auto* titleText = title->AddComponent<TextRenderer>();
    titleText->text = "Tapfall";
    titleText->fontSize = 0.9f;
    titleText->bold = true;
    titleText->outlineColor = {0.2f, 0.1f, 0.3f, 1};
    titleText->sortingLayerName = "Foreground";

    std::vector<std::string> pictures;
    // Preferred names come first, then the sorted folder contents fill the remaining places up to
    // nine. The search below keeps a preferred or repeated name from taking two cells.
    for (const char* preferred : {"heart_full", "booster_bomb", "booster_rainbow", "chest_closed", "rate_star_full",
                                  "booster_h", "booster_v", "icon_settings", "confetti_star"})
        if (Sprites::Exists(preferred)) pictures.push_back(preferred);
    for (const std::string& p : FindPictures()) {
        if (pictures.size() >= 9) break;
        if (std::find(pictures.begin(), pictures.end(), p) == pictures.end()) pictures.push_back(p);
    }
    if (pictures.empty()) pictures.push_back("missing_picture");  // shows the placeholder
    std::vector<Vector3> spots;
    for (size_t i = 0; i < pictures.size(); ++i) {
        int col = int(i % 3), row = int(i / 3);
        // Three columns, filled row by row from the top left. Picture 5 has column 2 and row 1, so
        // it lands at x = 1.7, y = 0.8; odd pictures sit at depth 1, even ones at 0.
        Vector3 at{-1.7f + 1.7f * float(col), 2.4f - 1.6f * float(row), float(i % 2)};
        spots.push_back(at);
        auto* r = AddPicture(pictures[i], at, 1.3f, int(i));
        auto* spin = r->gameObject()->AddComponent<DemoSpinner>();
        // Neighbours turn opposite ways, and the index used as phase, in radians, keeps their bobs
        // out of step.
        spin->degreesPerSecond = (i % 2 ? -30.f : 30.f);
        spin->phase = float(i);
        controller->spinners.push_back(spin);
    }
    if (spots.size() >= 2) {
        GameObject* link = GameObject::Create("Link");
        auto* line = link->AddComponent<LineRenderer>();
        // The ends are the resting spots, copied once, so the line stays still while the pictures
        // bob. With nine pictures it runs from (-1.7, 2.4) to (1.7, -0.8).
        line->startPoint = spots.front();
        line->endPoint = spots.back();
        line->width = 0.08f;
        line->color = {1, 1, 1, 0.6f};
        line->sortingLayerName = "Background";
    }

    GameObject* sparks = GameObject::Create("Sparks");
    auto* burst = sparks->AddComponent<ParticleEmitter>();
    burst->sprite = Art("confetti_star");
    burst->burstCount = 24;
    burst->lifetime = {0.6f, 1.1f};
    burst->speed = {2, 5};
    burst->gravity = 6;
    burst->startScale = 0.35f;
    burst->endScale = 0.05f;
    burst->startColor = {1, 0.95f, 0.5f, 1};
    // Alpha reaches 0 at the end of a particle's life, so sparks fade out instead of vanishing.
    burst->endColor = {1, 0.4f, 0.2f, 0};
    burst->rotationSpeed = {-360, 360};
    burst->sortingLayerName = "Effect";
    controller->burst = burst;

    // The interface: a panel along the bottom with a label, a slider and a button.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->FitByWidth();

    UIImage* panel = AddImage(canvas, "Panel", "popup_frame", {0.95f, 0.9f, 0.8f, 1});
    panel->rectTransform()->Place({0.5f, 0}, {0, 60}, {1000, 700});
    panel->rectTransform()->pivot = {0.5f, 0};

    UIImage* ribbon = AddImage(panel->gameObject(), "Ribbon", "popup_title_ribbon_gold", {0.95f, 0.7f, 0.2f, 1});
    ribbon->rectTransform()->Place({0.5f, 1}, {0, -10}, {760, 170});
    ribbon->preserveAspect = true;
    AddText(ribbon->gameObject(), "RibbonText", "VIEW CHECK", 64)->color = {1, 1, 0.9f, 1};

    UIText* taps = AddText(panel->gameObject(), "Taps", "", 44);
    taps->rectTransform()->Place({0.5f, 1}, {0, -230}, {900, 80});
    taps->color = {0.35f, 0.2f, 0.1f, 1};
    taps->outlineColor = {0, 0, 0, 0};
    controller->tapsLabel = taps;

    // Slider: track, fill area with its fill, and a knob.
    GameObject* sliderObject = CreateUIObject("Slider", panel->gameObject());
    sliderObject->GetComponent<UIRect>()->Place({0.5f, 1}, {-60, -360}, {640, 60});
    UIImage* track = AddImage(sliderObject, "Track", "slider_track", {0.3f, 0.2f, 0.15f, 1});
    track->rectTransform()->StretchToParent();
    GameObject* fillArea = CreateUIObject("Fill Area", sliderObject);
    fillArea->GetComponent<UIRect>()->StretchToParent();
    // On a stretched rectangle sizeDelta is relative to the parent, so the 640 x 60 slider leaves
    // 624 x 44 for the fill.
    fillArea->GetComponent<UIRect>()->sizeDelta = {-16, -16};
    UIImage* fill = AddImage(fillArea, "Fill", "slider_fill", {0.4f, 0.85f, 0.3f, 1});
    // Both anchors sit on the left edge, giving the fill full height and no width; the slider
    // moves it from there through fillRect.
    fill->rectTransform()->anchorMin = {0, 0};
    fill->rectTransform()->anchorMax = {0, 1};
    fill->rectTransform()->sizeDelta = {0, 0};
    UIImage* knob = AddImage(fillArea, "Handle", "slider_knob", {1, 1, 1, 1});
    knob->rectTransform()->sizeDelta = {90, 90};
    knob->preserveAspect = true;
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 3;
    slider->value = 1;
    slider->fillRect = fill->rectTransform();
    slider->handleRect = knob->rectTransform();
    // The lambda keeps a bare pointer, as the button's does below, so the controller has to live
    // as long as these controls.
    slider->onValueChanged = [controller](float v) { controller->OnSpeed(v); };

    UIText* speed = AddText(panel->gameObject(), "Speed", "", 36);
    speed->rectTransform()->Place({1, 1}, {-40, -360}, {200, 60});
    speed->rectTransform()->pivot = {1, 0.5f};
    speed->alignment = TextAnchor::MiddleRight;
    speed->color = {0.35f, 0.2f, 0.1f, 1};
    speed->outlineColor = {0, 0, 0, 0};
    controller->speedLabel = speed;

    // A dial that shows the spin speed as a radial fill.
    UIImage* dialBack = AddImage(panel->gameObject(), "DialBack", "button_round_grey", {0.5f, 0.5f, 0.5f, 1});
    dialBack->rectTransform()->Place({0, 0}, {70, 60}, {150, 150});
    dialBack->preserveAspect = true;
    UIImage* dial = AddImage(dialBack->gameObject(), "Dial", "button_round_orange", {1, 0.6f, 0.1f, 1});
    dial->rectTransform()->StretchToParent();
    dial->preserveAspect = true;
    dial->fillMethod = UIImage::FillMethod::Radial360;
    dial->fillOrigin = 2;
    // Matches the slider's starting value of 1 out of 3.
    dial->fillAmount = 1.f / 3.f;
    controller->dial = dial;

    UIImage* buttonImage = AddImage(panel->gameObject(), "Button", "button_green", {0.3f, 0.75f, 0.3f, 1});
    buttonImage->rectTransform()->Place({0.5f, 0}, {60, 60}, {460, 150});
    auto* button = buttonImage->gameObject()->AddComponent<Button>();
    button->AddListener([controller] { controller->OnButton(); });
    AddText(buttonImage->gameObject(), "Label", "TAP ME", 60);

    GameObject* fps = GameObject::Create("FPS");
    fps->AddComponent<FPSDisplay>();

    // The slider's value was set before its callback was attached, so the first update is made by
    // hand. It has to come after the spinners, dial and labels are handed over, since the
    // controller skips whatever it doesn't have yet.
    controller->OnSpeed(slider->value);
    Log::Info("demo: scene built with " + std::to_string(pictures.size()) + " pictures");
    return controller;
}
