// The jellyfish: the charge cycle phased by the screen clock (jellyfish of the same times switch
// together, "TIMEOFFSET" shifts one; a phase on the end of the off time switches at the next
// update), the shock-back of a hero's blow through a pending shock and its cooldown, the palette
// of each kind, the refill of an "INFINITE_HEALTH" one, the bobbing and the chase.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/JellyfishEnemy.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"

namespace JellyfishEnemyTests {

namespace {

using J = JellyfishEnemy;

J* Spawn(EnemyTestKit& kit, const EnemyTestKit::Properties& keys, const tbVector3& at = tbVector3(0, 4, 0)) {
    return kit.Spawn<J>(keys, at, tbVector3(1, 1, 1));
}

AttackData HeroBlow(int32 type, int32 player = 0) {
    AttackData blow = EnemyTestKit::Blow(type, tbVector3());
    blow.SetPlayerIndex(player);
    return blow;
}

TEST(JellyfishEnemyTest, TheChargePhaseComesFromTheScreenClock) {
    const struct {
        int32 framesBefore;
        const char* offset;
        bool on;
        f32 timer;
    } cases[] = {
        {60, nullptr, true, 1.0f},                          // phase 3 of 4: charged, one second left
        {150, nullptr, false, 1.5f},                        // phase 0.5: off for 1.5 s more
        {210, nullptr, false, 0.5f}, {0, "1", true, 1.0f},  // the offset moves the phase on by 1
        {0, "0", false, 0.0f},                              // an offset of 0 is no offset: phase 2 ends the off time
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        kit.Frames(c.framesBefore);
        EnemyTestKit::Properties keys = {{"ELECTRIC", "1"}};
        if (c.offset) keys.push_back({"TIMEOFFSET", c.offset});
        J* jelly = Spawn(kit, keys);
        EXPECT_EQ(jelly->IsZapOn(), c.on) << c.framesBefore << (c.offset ? c.offset : "");
        EXPECT_NEAR(jelly->GetZapTimer(), c.timer, 0.02f) << c.framesBefore;
    }
}

TEST(JellyfishEnemyTest, APhaseOnTheEndOfTheOffTimeSwitchesAtTheNextUpdate) {
    EnemyTestKit kit;
    J* jelly = Spawn(kit, {{"ELECTRIC", "1"}});
    ASSERT_FALSE(jelly->IsZapOn());
    ASSERT_EQ(jelly->GetZapTimer(), 0.0f);
    kit.Frames(2);
    EXPECT_TRUE(jelly->IsZapOn()) << "a timer at 0 must not stall the cycle";
    EXPECT_NEAR(jelly->GetZapTimer(), 2.0f, 0.05f);
    kit.RunFor(2.1f);
    EXPECT_FALSE(jelly->IsZapOn());
}

TEST(JellyfishEnemyTest, JellyfishOfTheSameTimesSwitchTogether) {
    EnemyTestKit kit;
    J* first = Spawn(kit, {{"ELECTRIC", "1"}, {"TIMEON", "1"}, {"TIMEOFF", "1.5"}});
    kit.Frames(37);
    J* second = Spawn(kit, {{"ELECTRIC", "1"}, {"TIMEON", "1"}, {"TIMEOFF", "1.5"}}, tbVector3(4, 4, 0));
    J* shifted = Spawn(kit, {{"ELECTRIC", "1"}, {"TIMEON", "1"}, {"TIMEOFF", "1.5"}, {"TIMEOFFSET", "1.2"}},
                       tbVector3(-4, 4, 0));
    int32 apart = 0, shiftedApart = 0;
    for (int32 i = 0; i < 300; ++i) {
        kit.Frames(1);
        apart += first->IsZapOn() != second->IsZapOn() ? 1 : 0;
        shiftedApart += first->IsZapOn() != shifted->IsZapOn() ? 1 : 0;
    }
    EXPECT_LE(apart, 2) << "at most a frame apart at each switch";
    EXPECT_GT(shiftedApart, 60);
}

TEST(JellyfishEnemyTest, AChargedJellyfishShocksTheHeroWhoStrikesIt) {
    EnemyTestKit kit;
    TestHero* hero = kit.AddHero(tbVector3(8, 0, 0));
    kit.Frames(60);  // phase 3: charged
    J* jelly = Spawn(kit, {{"ELECTRIC", "1"}});
    ASSERT_TRUE(jelly->IsZapOn());
    const f32 health = jelly->GetCombat().GetHealth();
    for (int32 type : {4, 5, 40, 26, 27, 34, 35}) {
        EXPECT_EQ(jelly->GetHitFlags(HeroBlow(type)), 0u) << type;
        EXPECT_EQ(jelly->GetPendingShockPlayer(), 0) << type;
    }
    const f32 heroHealth = hero->GetCombatHealth();
    kit.Frames(1);
    EXPECT_EQ(jelly->GetPendingShockPlayer(), -1);
    EXPECT_GT(jelly->GetShockCooldown(), 0.15f);
    EXPECT_LT(hero->GetCombatHealth(), heroHealth) << "the shock lands on the hero";
    EXPECT_EQ(jelly->GetCombat().GetHealth(), health);
    // A blow from no hero, or of another type, is taken as usual.
    EXPECT_EQ(jelly->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0x41u);
    EXPECT_EQ(jelly->GetHitFlags(HeroBlow(2)), 1u);
}

TEST(JellyfishEnemyTest, AShockForAHeroWhoIsNotThereWaits) {
    EnemyTestKit kit;
    kit.Frames(60);
    J* jelly = Spawn(kit, {{"ELECTRIC", "1"}});
    EXPECT_EQ(jelly->GetHitFlags(HeroBlow(4, 2)), 0u);
    kit.Frames(3);
    EXPECT_EQ(jelly->GetPendingShockPlayer(), 2);
    EXPECT_EQ(jelly->GetShockCooldown(), 0.0f);
}

TEST(JellyfishEnemyTest, UnchargedHitFlagsAndPalettes) {
    const struct {
        EnemyTestKit::Properties keys;
        uint16 palette;
    } cases[] = {
        {{}, J::kPalette_PlainWeak},
        {{{"ELECTRIC", "1"}, {"TIMEOFFSET", "0.5"}}, J::kPalette_ElectricWeak},
        {{{"INFINITE_HEALTH", "1"}}, J::kPalette_Infinite},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        J* jelly = Spawn(kit, c.keys);
        EXPECT_EQ(jelly->PaletteFor(jelly->GetCombat().GetHealth()), c.palette);
    }
    EnemyTestKit kit;
    J* plain = Spawn(kit, {});
    const struct {
        int32 type;
        uint32 flags;
    } hits[] = {{26, 0x40041}, {27, 0x40041}, {34, 0x41}, {35, 0x41}, {4, 0x41}, {40, 0x41}, {2, 1}};
    for (const auto& h : hits) EXPECT_EQ(plain->GetHitFlags(HeroBlow(h.type)), h.flags) << h.type;
    plain->GetStateComponent().SetState(J::kJellyState_WindUp);
    kit.Frames(1);
    EXPECT_EQ(plain->GetHitFlags(HeroBlow(2)), 0u) << "winding up it cannot be hit";
}

TEST(JellyfishEnemyTest, InfiniteHealthRefillsAfterEveryHit) {
    EnemyTestKit kit;
    J* jelly = Spawn(kit, {{"INFINITE_HEALTH", "1"}});
    tbActorWatch watch(jelly);
    kit.Frames(1);
    for (int32 i = 0; i < 3; ++i) {
        jelly->GetCombat().ReceiveHit(EnemyTestKit::Blow(2, tbVector3(), 1.0f, 30.0f), 0);
        kit.Frames(40);
    }
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_EQ(jelly->GetCombat().GetHealth(), 100.0f);
    EXPECT_EQ(jelly->PaletteFor(jelly->GetCombat().GetHealth()), J::kPalette_Infinite);
}

TEST(JellyfishEnemyTest, ItBobsInPlaceAndChasesWhenAsked) {
    EnemyTestKit kit;
    kit.AddHero(tbVector3(18, 0, 0));
    J* jelly = Spawn(kit, {}, tbVector3(-15, 4, 0));
    EXPECT_NEAR(jelly->GetPosition().y, 6.0f, 1e-4f) << "placed 2 above its point";
    f32 highest = -1.0f;
    for (int32 i = 0; i < 60; ++i) {
        kit.Frames(1);
        highest = std::fmax(highest, jelly->GetAnim()->GetOffset().y);
        EXPECT_NEAR(jelly->GetPosition().y, 6.0f, 1e-4f) << "only its sprite bobs";
    }
    EXPECT_NEAR(highest, 0.085f, 0.005f);
    jelly->GetStateComponent().SetState(J::kJellyState_WindUp);
    for (int32 i = 0; i < 120 && jelly->GetState() != J::kJellyState_Chase; ++i) kit.Frames(1);
    ASSERT_EQ(jelly->GetState(), J::kJellyState_Chase);
    const f32 startX = jelly->GetPosition().x;
    kit.RunFor(1.4f);
    const f32 rampX = jelly->GetPosition().x;
    kit.RunFor(0.5f);
    EXPECT_GT(rampX, startX);
    EXPECT_NEAR((jelly->GetPosition().x - rampX) / 0.5f, 9.75f, 0.6f) << "at full speed after 1.4 s";
    EXPECT_FALSE(jelly->IsFacingLeft());
}

}  // namespace

}  // namespace JellyfishEnemyTests
