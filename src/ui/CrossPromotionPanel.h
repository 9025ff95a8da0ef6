#pragma once
// The panel of the publisher's other games, over the home screen: one large
// game, a row of small ones, and a "more games" button; each opens its page.
// A button on the home screen opens it when the list has arrived and the
// remote settings allow it; the back key and the close button close it.
//
//   CrossPromotionPanel::Build(canvas, homeScreenRoot, controller);
#include <string>
#include <vector>

#include "platform/GameObject.h"

class Button;
class CrossPromotion;
class UIImage;
class UIText;

class CrossPromotionPanel : public Component {
public:
    static CrossPromotionPanel* Build(GameObject* canvas, GameObject* homeScreen, CrossPromotion* controller);

    CrossPromotion* m_Controller = nullptr;
    GameObject* m_Panel = nullptr;
    Button* m_OpenButton = nullptr;  // on the home screen
    Button* m_Close = nullptr;
    UIImage* m_LargePicture = nullptr;
    UIText* m_LargeName = nullptr;
    Button* m_LargePlay = nullptr;
    std::vector<Button*> m_Small;  // one per small game slot
    Button* m_More = nullptr;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Fill();
    bool m_Filled = false;
};
