#include "board/CameraScaler.h"

#include "platform/Camera.h"
#include "platform/UI.h"

Camera* CameraScaler::Cam() {
    if (!m_Camera) m_Camera = gameObject()->GetComponent<Camera>();
    return m_Camera;
}

void CameraScaler::Start() {
    if (!m_Fitted) FitScreen();
}

void CameraScaler::FitScreen() {
    m_Fitted = true;
    float aspect = float(Screen::height) / float(Screen::width);
    if (aspect <= 1.8f) return;
    float c = aspect / kReferenceAspect;
    if (Camera* cam = Cam()) cam->orthographicSize *= c;
    // The background grows with the view. (Very tall screens, 2.1 and above,
    // would ask for it even without one set; there is nothing to scale then.)
    if (m_Background)
        m_Background->transform.localScale = Vector3{kBackgroundScale * c, kBackgroundScale * c, kBackgroundScale};
}

void CameraScaler::AnchorBoard(float offsetX, float offsetY) {
    if (m_CanvasScaler) m_CanvasScaler->FitByWidth();
    Transform& t = transform();
    t.SetPosition(Vector3{0, m_Bunny - 0.2f, -20});
    Vector3 p = t.position();
    t.SetPosition(Vector3{p.x + offsetX, p.y + offsetY, p.z});
    if (m_Background) {
        Vector3 cam = t.position();
        m_Background->transform.SetPosition(Vector3{cam.x, cam.y, 0});
    }
}
