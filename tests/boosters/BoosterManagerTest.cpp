// Drawing, spending and clearing the two boosters a player may hold.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/Random.h"
#include "play/BoosterManager.h"

using B = BOOSTER_TYPE;

TEST(BoosterDraw, TheBoosterTutorialLevelAlwaysGivesOneBomb) {
    BoosterManager m;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        // Reseeding on each pass starts every draw from a different known state, so the result has
        // to hold across fifty seeds and not by one lucky draw.
        Random::InitState(seed);
        m.m_Boost = B::BOMB;  // even when the boost held is a bomb already
        EXPECT_EQ(m.GetPreboost(BoosterManager::kBoosterTutorialLevel), B::BOMB);
        EXPECT_EQ(m.m_NumPreboost, 1);
    }
}

TEST(BoosterDraw, EveryTypeComesUpAndNeverTheOneHeld) {
    BoosterManager m;
    Random::InitState(7);
    std::map<B, int> preboosts, boosts;
    for (int i = 0; i < 2000; ++i) {
        // The held type cycles through values 1 to 8, so each is held for 250 of the 2000 passes.
        // With even draws among the seven others, each type is expected 1750 / 7 = 250 times, well
        // above the 150 asked for below.
        const B held = B(1 + i % 8);
        m.m_Boost = held;
        const B pre = m.GetPreboost(20);
        EXPECT_NE(pre, held);
        EXPECT_NE(pre, B::NONE);
        ++preboosts[pre];
        // Overwrites the type just drawn, so that GetBoost has to avoid the held type and not the
        // result of GetPreboost.
        m.m_Preboost = held;
        const B boost = m.GetBoost();
        EXPECT_NE(boost, held);
        EXPECT_NE(boost, B::NONE);
        ++boosts[boost];
    }
    // Eight types, each near an eighth of the draws.
    EXPECT_EQ(preboosts.size(), 8u);
    // The loops below visit only types that were drawn, so a type that never came up would be
    // caught by these sizes alone.
    EXPECT_EQ(boosts.size(), 8u);
    for (auto [type, n] : preboosts) EXPECT_GT(n, 150) << type;
    for (auto [type, n] : boosts) EXPECT_GT(n, 150) << type;
}

TEST(BoosterDraw, PopAndSwapGetOneToThreeUsesEveryOtherTypeOne) {
    Random::InitState(3);
    for (B type : {B::POP, B::SWAP}) {
        std::set<int> seen;
        // The set drops repeats, so the comparison fails both when a count from 1 to 3 is missing
        // and when any other count appears.
        for (int i = 0; i < 300; ++i) seen.insert(BoosterManager::DrawUses(type));
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << type;
    }
    for (B type : {B::SCRAMBLE, B::VH, B::V, B::H, B::BOMB, B::RAINBOW})
        for (int i = 0; i < 50; ++i) EXPECT_EQ(BoosterManager::DrawUses(type), 1) << type;
}

TEST(BoosterSpend, UsesCountDownToNoneAndOnlyTheMatchingBoosterIsSpent) {
    BoosterManager m;
    m.m_Preboost = B::POP;
    m.m_NumPreboost = 3;
    m.m_Boost = B::BOMB;
    m.m_NumBoost = 1;

    m.ConsumeBooster(B::RAINBOW);  // held by neither
    EXPECT_EQ(m.m_NumPreboost, 3);
    EXPECT_EQ(m.m_NumBoost, 1);

    // Two of three uses go, 3 to 1, and the type must stay until the last one is spent.
    m.ConsumeBooster(B::POP);
    m.ConsumeBooster(B::POP);
    EXPECT_EQ(m.m_Preboost, B::POP);
    EXPECT_EQ(m.m_NumPreboost, 1);
    m.ConsumeBooster(B::POP);
    EXPECT_EQ(m.m_Preboost, B::NONE);
    EXPECT_EQ(m.m_NumPreboost, 0);
    EXPECT_EQ(m.m_Boost, B::BOMB);

    m.ConsumeBooster(B::BOMB);
    EXPECT_EQ(m.m_Boost, B::NONE);
    // Spending nothing held changes nothing.
    m.ConsumeBooster(B::NONE);
    // Both slots now hold NONE with a count of 0, so a plain match on type would take the counts
    // to -1.
    EXPECT_EQ(m.m_NumPreboost, 0);
    EXPECT_EQ(m.m_NumBoost, 0);
}

TEST(BoosterSpend, ResetForgetsBoth) {
    BoosterManager m;
    Random::InitState(11);
    m.GetPreboost(30);
    m.GetBoost();
    m.Reset();
    EXPECT_EQ(m.m_Preboost, B::NONE);
    EXPECT_EQ(m.m_Boost, B::NONE);
    EXPECT_EQ(m.m_NumPreboost + m.m_NumBoost, 0);
}

TEST(BoosterText, EachTypeHasItsHint) {
    BoosterManager m;
    EXPECT_EQ(m.Description(B::POP), "Tap any candy to remove it.");
    EXPECT_EQ(m.Description(B::SWAP), "Tap two candies to switch their positions.");
    EXPECT_EQ(m.Description(B::BOMB), "Tap any candy to remove everything in 3 radius.");
    EXPECT_EQ(m.Description(B::NONE), "");
    // 42 lies outside the types 1 to 8 and must still give an empty text.
    EXPECT_EQ(m.Description(B(42)), "");
}
