/*
 * Converts between screen pixels and world units, and keeps the list of enabled cameras. Enabling,
 * disabling and destroying a camera edit that shared list and update Camera::main from it.
 * AllCameras sorts a copy, so the list itself stays in the enable order that RefreshMain depends
 * on.
 */
#include "platform/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"

namespace {
// Enabled cameras in the order they were enabled.
// Never freed: cameras still alive when the program exits reach it from
// their OnDestroy during static destruction.
std::vector<Camera*>& Enabled() {
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}
void Forget(Camera* c) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    // The camera has already left the list, so RefreshMain cannot pick it again.
    if (Camera::main == c) Camera::RefreshMain();
}
const bool g_Installed = [] {
    Engine::AddResetHook([] {
        Enabled().clear();
        Camera::main = nullptr;
    });
    return true;
}();
}  // namespace

// The height sets the scale for both axes. With height 960 and orthographicSize 5 a pixel is
// 10/960 units, so y = 960, 480 pixels above the centre, lands 5 units above the camera.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 p = transform().position();
    float upp = UnitsPerPixel();
    return {p.x + (screen.x - float(Screen::width) * 0.5f) * upp, p.y + (screen.y - float(Screen::height) * 0.5f) * upp,
            p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 p = transform().position();
    float ppu = float(Screen::height) / (2.f * orthographicSize);
    return {(world.x - p.x) * ppu + float(Screen::width) * 0.5f, (world.y - p.y) * ppu + float(Screen::height) * 0.5f,
            world.z - p.z};
}

void Camera::OnEnable() {
    auto& v = Enabled();
    // A camera enabled twice keeps its first place and is listed once.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    RefreshMain();
}

void Camera::OnDisable() { Forget(this); }
void Camera::OnDestroy() { Forget(this); }

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out = Enabled();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->gameObject()->creationIndex() < b->gameObject()->creationIndex();
    });
    return out;
}

void Camera::RefreshMain() {
    main = nullptr;
    for (Camera* c : Enabled())
        if (c->gameObject() && c->gameObject()->tag == "MainCamera") {
            main = c;
            return;
        }
    if (!Enabled().empty()) main = Enabled().front();
}
