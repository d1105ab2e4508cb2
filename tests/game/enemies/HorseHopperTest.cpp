// The hopping horse: its hit rules as a table (blow type, side, height, flags, a hopper's
// touch and its cooldown), then a hopper on the ground: bounces, turns at a wall, is squashed
// without damage, turns when struck in the face and dies to a blow from behind, and two hoppers
// that meet both turn round.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/HopperHitRules.h"
#include "enemies/HorseHopper.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"

namespace HorseHopperTests {

namespace {

constexpr uint32 kBase = 0x45;

TEST(HopperHitRulesTest, AnswersByTypeSideHeightAndFlags) {
    tbActor self(nullptr, nullptr);
    self.SetPosition(tbVector3(0.0f, 0.0f, 0.0f));  // faces right
    tbActor hopper(nullptr, nullptr);
    hopper.SetTypeKey(HopperHitRules::kTypeKey);
    const f32 front = 2.0f, behind = -2.0f;
    const struct {
        const char* what;
        int32 type;
        f32 originX, originY;
        uint64 flags;
        bool byHopper;
        f32 cooldown;
        uint32 base;
        uint32 flagsOut;
        bool squash, frontBlow, bump;
    } cases[] = {
        {"no base answer", 1, front, 0.0f, 0, false, 0.0f, 0, 0, false, false, false},
        {"type 28 passes", 28, front, 0.0f, 0, false, 0.0f, kBase, kBase, false, false, false},
        {"a hopper's touch", 1, front, 0.0f, 0, true, 0.0f, kBase, 0, false, false, true},
        {"a hopper's touch in cooldown", 1, front, 0.0f, 0, true, 0.1f, kBase, (kBase & ~1u) | 6u, false, true, false},
        {"down thrust", 4, front, 0.0f, 0, false, 0.0f, kBase, kBase & ~1u, true, false, false},
        {"king's down blow from above", 40, front, 0.5f, 0, false, 0.0f, kBase, kBase & ~1u, true, false, false},
        {"king's down blow level", 40, behind, 0.4f, 0, false, 0.0f, kBase, kBase, false, false, false},
        {"crush", 3, front, 0.0f, 0, false, 0.0f, kBase, (kBase & ~1u) | 2u, false, false, false},
        {"from behind", 1, behind, 0.0f, 0, false, 0.0f, kBase, kBase, false, false, false},
        {"special flag", 1, front, 0.0f, 0x400, false, 0.0f, kBase, kBase, false, false, false},
        {"pierce flag", 1, front, 0.0f, 0x20, false, 0.0f, kBase, kBase, false, false, false},
        {"in the face", 1, front, 0.0f, 0, false, 0.0f, kBase, (kBase & ~1u) | 6u, false, true, false},
        {"king in the face", 34, front, 0.0f, 0, false, 0.0f, kBase, 0x800000, false, true, false},
    };
    for (const auto& c : cases) {
        AttackData attack = EnemyTestKit::Blow(c.type, tbVector3(c.originX, c.originY, 0.0f), 1.0f, 1.0f, c.flags);
        attack.SetAttacker(c.byHopper ? &hopper : nullptr);
        const HopperHitAnswer answer = HopperHitRules::Answer(self, attack, c.base, c.cooldown);
        EXPECT_EQ(answer.flags, c.flagsOut) << c.what;
        EXPECT_EQ(answer.squash, c.squash) << c.what;
        EXPECT_EQ(answer.frontBlow, c.frontBlow) << c.what;
        EXPECT_EQ(answer.bump, c.bump) << c.what;
    }
}

class HorseHopperTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(HorseHopperTest, BouncesTurnsAtAWallAndIsHurtOnlyFromBehind) {
    m_kit.AddSolid(6.0f, 8.0f, 0.0f, 6.0f);
    HorseHopper* hopper = m_kit.Spawn<HorseHopper>({}, tbVector3(2.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(hopper);
    m_kit.Frames(2);
    f32 bestX = -100.0f;
    bool turned = false;
    for (int32 i = 0; i < 120 && !turned; ++i) {
        m_kit.Frames(1);
        bestX = std::max(bestX, hopper->GetPosition().x);
        turned = hopper->GetState() == HorseHopper::kHopperState_Turn;
    }
    ASSERT_TRUE(turned) << "the wall at 6 turns it";
    EXPECT_GT(bestX, 4.0f);
    m_kit.RunFor(0.7f);
    EXPECT_TRUE(hopper->IsFacingLeft());
    EXPECT_EQ(hopper->GetState(), HorseHopper::kHopperState_Hop);

    // In the face (it faces left, the blow comes from the left): no damage, it turns round.
    const tbVector3 at = hopper->GetPosition();
    hopper->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at - tbVector3(1.5f, 0, 0), -1.0f), 0);
    EXPECT_TRUE(hopper->IsFacingRight());
    EXPECT_EQ(hopper->GetCombat().GetHealth(), 1.0f);
    // The same side again is now behind it.
    hopper->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at - tbVector3(1.5f, 0, 0), -1.0f), 0);
    EXPECT_EQ(hopper->GetCombat().GetHealth(), 0.0f);
    m_kit.Frames(1);
    EXPECT_EQ(hopper->GetState(), EnemyEntity::kState_Death);
}

TEST_F(HorseHopperTest, ADownThrustSquashesItForATenthWithoutDamage) {
    HorseHopper* hopper = m_kit.Spawn<HorseHopper>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_kit.Frames(2);
    hopper->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, hopper->GetPosition() + tbVector3(0, 2, 0)), 0);
    m_kit.Frames(1);
    EXPECT_EQ(hopper->GetState(), HorseHopper::kHopperState_Squashed);
    EXPECT_EQ(hopper->GetCombat().GetHealth(), 1.0f);
    EXPECT_NEAR(hopper->GetVelocity().x, 0.0f, 1e-4f);
    m_kit.RunFor(0.15f);
    EXPECT_EQ(hopper->GetState(), HorseHopper::kHopperState_Hop);
}

TEST_F(HorseHopperTest, TwoHoppersMeetingHeadOnBothTurn) {
    HorseHopper* a = m_kit.Spawn<HorseHopper>({}, tbVector3(-3.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    HorseHopper* b = m_kit.Spawn<HorseHopper>({}, tbVector3(3.0f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
    tbActorWatch wa(a), wb(b);
    bool bumped = false;
    for (int32 i = 0; i < 90 && !bumped; ++i) {
        m_kit.Frames(1);
        bumped = a->GetBumpCooldown() > 0.0f && b->GetBumpCooldown() > 0.0f;
    }
    ASSERT_TRUE(bumped);
    EXPECT_TRUE(a->IsFacingLeft());
    EXPECT_TRUE(b->IsFacingRight());
    EXPECT_EQ(a->GetCombat().GetHealth(), 1.0f);
    EXPECT_EQ(b->GetCombat().GetHealth(), 1.0f);
}

TEST(HorseHopperSceneTest, TheIceKindTurnsAtALedgeThePlainOneHopsOff) {
    EnemyTestKit kit(false);
    kit.AddSolid(-4.0f, 4.0f, -2.0f, 0.0f);
    HorseHopper* ice = kit.Spawn<HorseHopper>({{"ICE", "1"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(ice);
    EXPECT_TRUE(ice->IsIce());
    EXPECT_EQ(ice->GetCombat().GetAttackData().GetDamage(), 2.0f);
    kit.RunFor(3.0f);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_GT(ice->GetPosition().y, -1.0f) << "still on its platform";
    HorseHopper* plain = kit.Spawn<HorseHopper>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch plainWatch(plain);
    bool fell = false;
    for (int32 i = 0; i < 180 && !fell && !plainWatch.IsLeaving(); ++i) {
        kit.Frames(1);
        fell = plain->GetPosition().y < -3.0f;
    }
    EXPECT_TRUE(fell);
}

}  // namespace

}  // namespace HorseHopperTests
