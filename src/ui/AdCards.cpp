/*
 * Draws advertisements whose state is kept in LocalAdScreen. Build makes the full-screen card and
 * the banner once, both switched off, and LateUpdate then copies the current state onto them every
 * frame. Control runs back through the button listeners, which call LocalAdScreen and change
 * nothing here, so a tap shows its effect when LateUpdate next reads that state. The component
 * sits on the root, and the code switches only objects below it on and off.
 */
#include "ui/AdCards.h"

#include <cmath>

#include "platform/UI.h"
#include "services/AdManager.h"
#include "services/LocalAdNetwork.h"
#include "ui/PopupLayout.h"

using namespace PopupLayout;

namespace {
// A full-size press area that takes taps so that nothing under it sees them.
void SwallowTaps(GameObject* object) { object->AddComponent<Button>()->pressedScale = 1; }

// Rounds up, so 4.2 reads "5" and 0.3 reads "1"; a running count-down does not reach "0" before
// its time is up.
std::string Seconds(float s) { return std::to_string(int(std::ceil(s))); }
}  // namespace

AdCards* AdCards::Build() {
    GameObject* root = GameObject::Create("AdCards");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->FitByHeight();
    UIRect::Of(root);
    AdCards* cards = root->AddComponent<AdCards>();

    // ---- the full-screen card
    GameObject* full = CreateUIObject("FullScreenAd", root);
    UIRect::Of(full)->StretchToParent();
    cards->m_FullScreen = full;
    UIImage* back = FullImage(full, "Backdrop", "");
    back->color = UIColors::Hex("#1b1240", 0.96f);
    SwallowTaps(back->gameObject());

    UIImage* rays = Image(full, "Rays", "light_rays", {0, 260}, {1100, 1100});
    rays->color = Color{1, 1, 1, 0.35f};
    // The decorations take no raycasts, so a tap on them goes through to the backdrop, which
    // absorbs it.
    rays->raycastTarget = false;

    UIImage* frame = Image(full, "Card", "popup_frame", {0, 40}, {900, 1180});
    Slice(frame, 112, 112, 112, 112);
    frame->raycastTarget = false;
    GameObject* card = frame->gameObject();

    cards->m_Title = Text(card, "Title", "A SHORT BREAK", 72, {-20, 470}, {680, 120}, Color::White(), true);
    Stroke(cards->m_Title, UIColors::Hex(UIColors::kInk), UIColors::Hex(UIColors::kInk, 0.5f));
    cards->m_Source = Text(card, "Source", "Advertisement", 40, {0, 380}, {800, 60},
                           UIColors::Hex(UIColors::kTextOnCream), true);

    // The break card: a resting heart and a word to the player.
    cards->m_BreakPart = Element(card, "Break", {0, 0}, {900, 1180});
    UIImage* heart = Image(cards->m_BreakPart, "Picture", "heart_big", {0, 110}, {360, 330});
    heart->raycastTarget = false;
    Text(cards->m_BreakPart, "Words", "Stretch, breathe, and the candies will be right here when you are back.", 46,
         {0, -150}, {720, 180}, UIColors::Hex(UIColors::kTextOnCream));
    cards->m_LearnMore = CandyButton(cards->m_BreakPart, "LearnMore", "blue", {0, -410}, {520, 140}, "LEARN MORE", 56);
    cards->m_LearnMore->AddListener([] { LocalAdScreen::ClickThrough(); });

    // The video card: a ring that empties with the count-down, and the skip button.
    cards->m_VideoPart = Element(card, "Video", {0, 0}, {900, 1180});
    UIImage* ringBack = Image(cards->m_VideoPart, "RingBack", "ad_disc", {0, 90}, {420, 420});
    ringBack->color = UIColors::Hex("#e9dcc4");
    ringBack->raycastTarget = false;
    cards->m_VideoRing = Image(cards->m_VideoPart, "Ring", "ad_disc", {0, 90}, {420, 420});
    cards->m_VideoRing->color = UIColors::Hex("#4fb548");
    cards->m_VideoRing->fillMethod = UIImage::FillMethod::Radial360;
    cards->m_VideoRing->fillOrigin = 2;
    cards->m_VideoRing->raycastTarget = false;
    // Smaller than the 420 discs beneath, this one hides their middle and leaves a band of (420 -
    // 330) / 2 = 45 units visible as the ring.
    UIImage* ringFace = Image(cards->m_VideoPart, "RingFace", "ad_disc", {0, 90}, {330, 330});
    ringFace->color = UIColors::Hex("#fff6e6");
    ringFace->raycastTarget = false;
    Text(cards->m_VideoPart, "Words", "Watch to the end for your reward", 46, {0, -200}, {720, 120},
         UIColors::Hex(UIColors::kTextOnCream), true);
    cards->m_Skip = CandyButton(cards->m_VideoPart, "Skip", "grey", {0, -380}, {600, 140}, "SKIP - NO REWARD", 50);
    cards->m_Skip->AddListener([] { LocalAdScreen::Skip(); });

    // Belongs to the card and not to either part, because both formats use it. The values here
    // suit the video, centred on the ring at {0, 90}; LateUpdate sets size and place again for the
    // format shown.
    cards->m_CountDown = Text(card, "CountDown", "5", 150, {0, 90}, {320, 220}, UIColors::Hex(UIColors::kInk), true);
    cards->m_CountDown->wrap = false;

    // The close button on the card's corner, with the seconds until it works.
    cards->m_Close = CloseButton(card, "Close", {390, 530}, 130);
    cards->m_Close->AddListener([] { LocalAdScreen::Close(); });
    // Shares the close button's corner. LateUpdate shows one of the two on the break card and
    // neither on a video.
    UIImage* wait = Image(card, "CloseWait", "button_round_grey", {390, 530}, {130, 136});
    wait->raycastTarget = false;
    cards->m_CloseLabel = Text(wait->gameObject(), "CloseIn", "", 60, {0, 4}, {130, 130}, Color::White(), true);
    Stroke(cards->m_CloseLabel, UIColors::Hex(UIColors::kInk), Color{0, 0, 0, 0});
    full->SetActive(false);

    // ---- the banner strip, along the bottom edge
    GameObject* banner = CreateUIObject("Banner", root);
    UIRect::Of(banner)->anchorMin = {0, 0};
    UIRect::Of(banner)->anchorMax = {1, 0};
    UIRect::Of(banner)->pivot = {0.5f, 0};
    UIRect::Of(banner)->anchoredPosition = {0, 0};
    // The anchors already span the parent's width, so the 0 adds nothing to it; the strip is 96
    // high.
    UIRect::Of(banner)->sizeDelta = {0, 96};
    UIImage* strip = FullImage(banner, "Strip", "");
    strip->color = UIColors::Hex(UIColors::kVioletDark, 0.94f);
    Button* stripButton = strip->gameObject()->AddComponent<Button>();
    stripButton->pressedScale = 1;
    stripButton->AddListener([] { LocalAdScreen::ClickBanner(); });
    UIImage* badge = Image(banner, "Badge", "", {-470, 0}, {96, 56});
    badge->color = UIColors::Hex("#f6c343");
    badge->raycastTarget = false;
    Text(badge->gameObject(), "Ad", "AD", 34, {0, 0}, {96, 56}, UIColors::Hex(UIColors::kInk), true)->wrap = false;
    cards->m_BannerText = Text(banner, "Words", "", 36, {50, 0}, {860, 80}, Color::White(), true);
    cards->m_BannerText->wrap = false;
    banner->SetActive(false);
    cards->m_Banner = banner;
    return cards;
}

void AdCards::LateUpdate() {
    // Fetched anew each frame and not stored, so the card keeps no pointer to an advertisement
    // that has ended.
    const AdOnScreen* ad = LocalAdScreen::FullScreen();
    if (m_FullScreen && m_FullScreen->activeSelf() != (ad != nullptr)) m_FullScreen->SetActive(ad != nullptr);
    if (ad) {
        const bool video = ad->format == AdFormat::RewardedVideo;
        if (m_BreakPart) m_BreakPart->SetActive(!video);
        if (m_VideoPart) m_VideoPart->SetActive(video);
        if (m_Title) {
            m_Title->text = video ? "REWARDED VIDEO" : "A SHORT BREAK";
            m_Title->fontSize = video ? 60 : 72;
        }
        if (m_Source) m_Source->text = "Advertisement - " + ad->source;
        if (m_CountDown) {
            // The video's seconds fill its ring; the break card says them in a line under its words.
            m_CountDown->text = video ? Seconds(ad->Remaining()) : "Back to the game in " + Seconds(ad->Remaining());
            m_CountDown->fontSize = video ? 150 : 46;
            m_CountDown->bold = video;
            auto* rect = UIRect::Of(m_CountDown->gameObject());
            rect->anchoredPosition = video ? Vector2{0, 90} : Vector2{0, -275};
            rect->sizeDelta = video ? Vector2{320, 220} : Vector2{720, 70};
        }
        // The share of the video still to run: 12 of 30 seconds left fills 0.4. A duration of 0
        // gives an empty ring instead of a division by zero.
        if (m_VideoRing) m_VideoRing->fillAmount = ad->duration > 0 ? ad->Remaining() / ad->duration : 0;
        // A video has only its skip button; the break card's close works after a moment.
        const bool closable = ad->CanClose();
        if (m_Close) m_Close->gameObject()->SetActive(!video && closable);
        if (m_CloseLabel) {
            // The label's parent is the grey disc made in Build, so disc and number appear and
            // vanish together. Under another parent, the label would make this line switch the
            // wrong object.
            m_CloseLabel->gameObject()->parent()->SetActive(!video && !closable);
            // With closableAfter at 3 and 1.4 seconds elapsed, 1.6 remain and the label reads "2".
            m_CloseLabel->text = Seconds(ad->closableAfter - ad->Elapsed());
        }
    }
    const bool banner = LocalAdScreen::BannerShowing();
    // Decided apart from the full-screen card, so the strip can stay on while a card is up.
    if (m_Banner && m_Banner->activeSelf() != banner) m_Banner->SetActive(banner);
    // The source is read again every frame while the strip shows, so a new one appears without the
    // strip being switched off first.
    if (banner && m_BannerText) m_BannerText->text = "New levels every week  -  " + LocalAdScreen::BannerSource();
}
