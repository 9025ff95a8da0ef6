/*
 * Centres the row on the camera, kLift above the lower edge; orthographicSize is half the view's
 * height.
 */
#include "play/BoosterRow.h"

#include "platform/Camera.h"

void BoosterRow::Place() {
    Camera* camera = m_Camera ? m_Camera : Camera::main;
    if (!camera) return;
    const Vector3 c = camera->transform().position();
    transform().SetPosition(Vector3{c.x, c.y - camera->orthographicSize + kLift, 0});
}
