#include "platform/UIWorld.h"

#include "platform/Camera.h"
#include "platform/UI.h"

Vector3 WorldPositionOf(const GameObject* object) {
    if (!object) return {};
    const UIRect* rect = object->GetComponent<UIRect>();
    if (rect && rect->canvas() && Camera::main) {
        Vector2 centre = rect->ScreenRect().center();
        Vector3 camera = Camera::main->transform().position();
        // A screen point at the camera's distance from z = 0 lies on that plane.
        Vector3 w = Camera::main->ScreenToWorldPoint(Vector3{centre.x, centre.y, -camera.z});
        return {w.x, w.y, 0};
    }
    return object->transform.position();
}
