/*
 * Holds up to two boosters, draws them at random and counts their uses down. GetPreboost and
 * GetBoost each pass the other slot's current type to DrawType, so every random draw depends on
 * what the other slot holds. Using up the last use turns a slot back to NONE, which also lifts
 * that exclusion from the next draw.
 */
#include "play/BoosterManager.h"

#include "platform/Random.h"

BoosterManager::BoosterManager()
    : m_Description{
          "Tap any candy to remove it.",
          "Tap two candies to switch their positions.",
          "Tap any candy to shuffle everything.",
          "Tap any candy to remove everything in a cross area.",
          "Tap any candy to remove everything in that column.",
          "Tap any candy to remove everything in that row.",
          "Tap any candy to remove everything in 3 radius.",
          "Tap any candy to remove to remove everything with matching color.",
      } {}

BOOSTER_TYPE BoosterManager::DrawType(BOOSTER_TYPE other) {
    BOOSTER_TYPE type = BOOSTER_TYPE::NONE;
    // Draws again until the type differs from `other`; with `other` at NONE, nothing from POP to
    // RAINBOW is excluded.
    while (type == BOOSTER_TYPE::NONE || type == other)
        type = BOOSTER_TYPE(Random::Range(int(BOOSTER_TYPE::POP), int(BOOSTER_TYPE::RAINBOW) + 1));
    return type;
}

int BoosterManager::DrawUses(BOOSTER_TYPE type) {
    if (type == BOOSTER_TYPE::POP || type == BOOSTER_TYPE::SWAP) return Random::Range(1, kMaxMultiUses + 1);
    return 1;
}

BOOSTER_TYPE BoosterManager::GetPreboost(int level) {
    // The tutorial bomb skips the draw, so it is given even when the boost held is a BOMB too.
    if (level == kBoosterTutorialLevel) {
        m_Preboost = BOOSTER_TYPE::BOMB;
        m_NumPreboost = 1;
        return m_Preboost;
    }
    m_Preboost = DrawType(m_Boost);
    m_NumPreboost = DrawUses(m_Preboost);
    return m_Preboost;
}

BOOSTER_TYPE BoosterManager::GetBoost() {
    m_Boost = DrawType(m_Preboost);
    m_NumBoost = DrawUses(m_Boost);
    return m_Boost;
}

void BoosterManager::ConsumePreboost() {
    // A call with no uses left takes the count to -1, and the branch brings it back to 0.
    if (--m_NumPreboost <= 0) {
        m_NumPreboost = 0;
        m_Preboost = BOOSTER_TYPE::NONE;
    }
}

void BoosterManager::ConsumeBoost() {
    if (--m_NumBoost <= 0) {
        m_NumBoost = 0;
        m_Boost = BOOSTER_TYPE::NONE;
    }
}

void BoosterManager::ConsumeBooster(BOOSTER_TYPE type) {
    if (type == BOOSTER_TYPE::NONE) return;
    if (type == m_Preboost)
        ConsumePreboost();
    else if (type == m_Boost)
        ConsumeBoost();
}

void BoosterManager::Reset() {
    m_Preboost = m_Boost = BOOSTER_TYPE::NONE;
    m_NumPreboost = m_NumBoost = 0;
}

const std::string& BoosterManager::Description(BOOSTER_TYPE type) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string none;
    const int i = int(type) - 1;
    if (i < 0 || i >= int(m_Description.size())) return none;
    return m_Description[size_t(i)];
}
