// The pacers' and leapers' rules as tables: the sumo knight's kinds, decisions, hop, lunge and
// knockback side; the shared pause by class; the fimpalt's whip window, walking rule and push;
// the slime clone's reactions and bounces; the spear viking's cycle and landing height; the
// propeller minion's hop choice and hover.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/Fimpalt.h"
#include "enemies/PauseModeRule.h"
#include "enemies/PropellerMinion.h"
#include "enemies/SlimeClone.h"
#include "enemies/SpearViking.h"
#include "enemies/SpearVikingProjectile.h"
#include "enemies/SumoRuzezeEnemy.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"

namespace PacerRulesTests {

namespace {

using Sumo = SumoRuzezeEnemy;

Sumo::Situation SumoAt(f32 dx, f32 dy, uint32 flags = 0x60A) {
    Sumo::Situation s;
    s.v = tbVector3(dx, dy, 0.0f);
    s.kindFlags = flags;
    return s;
}

}  // namespace

TEST(PacerRulesTest, SumoKindsByNameWithTheirPalettesAndFlags) {
    const struct {
        const char* name;
        int32 kind;
        int32 palette, japanese;
        uint32 flags;
    } cases[] = {
        {"normal", Sumo::kKind_Normal, 15, 15, 0x60A}, {"shock", Sumo::kKind_Shock, 16, 359, 0xE0A},
        {"cloud", Sumo::kKind_Cloud, 19, 19, 0x160A},  {"Cloud", Sumo::kKind_Normal, 15, 15, 0x60A},
        {"", Sumo::kKind_Normal, 15, 15, 0x60A},       {nullptr, Sumo::kKind_Normal, 15, 15, 0x60A},
    };
    for (const auto& c : cases) {
        const int32 kind = Sumo::KindFromName(c.name);
        EXPECT_EQ(kind, c.kind) << (c.name ? c.name : "(none)");
        EXPECT_EQ(Sumo::PaletteFor(kind, false), c.palette);
        EXPECT_EQ(Sumo::PaletteFor(kind, true), c.japanese);
        EXPECT_EQ(Sumo::KindFlagsFor(kind), c.flags);
    }
    EXPECT_TRUE(Sumo::KindFlagsFor(Sumo::kKind_Cloud) & Sumo::kKindFlag_Cloud);
    EXPECT_FALSE(Sumo::KindFlagsFor(Sumo::kKind_Normal) & Sumo::kKindFlag_ShockWaves);
}

TEST(PacerRulesTest, SumoDecisionsInOrder) {
    struct Case {
        const char* what;
        Sumo::Situation s;
        int32 state;
    };
    std::vector<Case> cases;
    {
        Sumo::Situation s = SumoAt(3.0f, 1.0f);
        s.hopCooldown = 1.0f;
        cases.push_back({"lunge window", s, Sumo::kSumoState_AttackReady});
    }
    {
        Sumo::Situation s = SumoAt(3.0f, 1.0f);
        s.hopCooldown = 0.0f;
        s.kindFlags = 0x60A;
        // The hop cooldown has run out: the hop wins over the lunge.
        cases.push_back({"hop before lunge", s, Sumo::kSumoState_HopReady});
    }
    {
        Sumo::Situation s = SumoAt(3.0f, 1.0f);
        s.hopCooldown = 1.0f;
        s.attackCooldown = 0.1f;
        cases.push_back({"both cooling", s, 0});
    }
    {
        Sumo::Situation s = SumoAt(3.0f, 1.0f);
        s.knockback = true;
        cases.push_back({"knockback", s, 0});
    }
    {
        Sumo::Situation s = SumoAt(0.5f, 1.0f);
        s.hopCooldown = 1.0f;
        cases.push_back({"too close", s, 0});
    }
    {
        Sumo::Situation s = SumoAt(6.2f, 1.0f);
        s.hopCooldown = 1.0f;
        cases.push_back({"beyond the lunge", s, 0});
    }
    {
        Sumo::Situation s = SumoAt(3.0f, -0.5f);
        s.hopCooldown = 1.0f;
        cases.push_back({"target above for a lunge", s, 0});
    }
    cases.push_back({"hop far", SumoAt(9.9f, -4.0f), Sumo::kSumoState_HopReady});
    cases.push_back({"hop too far", SumoAt(12.0f, 0.0f), 0});
    {
        Sumo::Situation s = SumoAt(12.0f, 0.0f);
        s.longHop = true;
        cases.push_back({"long hop", s, Sumo::kSumoState_HopReady});
    }
    cases.push_back({"no hop without its flag", SumoAt(9.0f, 0.0f, 0x2), 0});
    {
        Sumo::Situation s = SumoAt(4.0f, -3.0f);
        s.targetAbove = s.targetOnGround = true;
        cases.push_back({"high jump to a ledge", s, Sumo::kSumoState_HighJump});
        s.ceilingBlocked = true;
        cases.push_back({"ceiling blocked", s, Sumo::kSumoState_HopReady});
        s.ceilingBlocked = false;
        s.clearAbove = false;
        cases.push_back({"no room above", s, Sumo::kSumoState_HopReady});
    }
    {
        Sumo::Situation s = SumoAt(2.0f, -3.0f);
        s.targetAbove = s.targetOnGround = true;
        s.hopCooldown = 1.0f;
        cases.push_back({"high jump needs 2.8 away", s, 0});
    }
    {
        Sumo::Situation s = SumoAt(10.0f, -8.0f);
        s.targetJumping = s.facingTarget = true;
        cases.push_back({"the target jumps", s, Sumo::kSumoState_HighJump});
        s.facingTarget = false;
        s.hopCooldown = 1.0f;
        cases.push_back({"jumping behind it", s, 0});
    }
    {
        Sumo::Situation s = SumoAt(30.0f, 20.0f);
        s.wallBlocked = true;
        cases.push_back({"wall blocked passes every window", s, Sumo::kSumoState_HighJump});
    }
    for (const Case& c : cases) EXPECT_EQ(Sumo::DecideActions(c.s), c.state) << c.what;
}

TEST(PacerRulesTest, SumoHopLungeAndKnockbackSide) {
    // Overshoot when the target is off its height, stop short otherwise, signed by the facing.
    EXPECT_FLOAT_EQ(Sumo::HopLengthX(5.0f, 0.0f, 1.0f), 4.2f);
    EXPECT_FLOAT_EQ(Sumo::HopLengthX(5.0f, 2.0f, 1.0f), 5.8f);
    EXPECT_FLOAT_EQ(Sumo::HopLengthX(-5.0f, 0.0f, -1.0f), -4.2f);
    EXPECT_FLOAT_EQ(Sumo::HopLengthX(-5.0f, -2.0f, -1.0f), -5.8f);
    const struct {
        f32 t, speed;
    } lunge[] = {{0.0f, 16.5f}, {0.19f, 16.5f}, {0.2f, 16.5f}, {0.25f, 8.25f}, {0.3f, 0.0f}, {0.4f, 0.0f}};
    for (const auto& c : lunge) EXPECT_NEAR(Sumo::LungeSpeed(c.t), c.speed, 1e-4f) << c.t;
    const struct {
        bool away, originRight;
        f32 knockX, side;
    } sides[] = {{true, true, 1.0f, -1.0f},
                 {true, false, -1.0f, 1.0f},
                 {false, true, -1.0f, -1.0f},
                 {false, true, 1.0f, 1.0f},
                 {false, false, 0.0f, 1.0f}};
    for (const auto& c : sides) {
        EXPECT_EQ(Sumo::KnockbackSide(c.away, c.originRight, c.knockX), c.side) << c.away << c.originRight << c.knockX;
    }
}

TEST(PacerRulesTest, PauseModesPerClass) {
    using V = PauseModeRule::Verdict;
    const struct {
        const char* who;
        const PauseModeRule& rule;
        int32 mode;
        f32 t, dx, dy;
        bool facing, ground;
        V verdict;
    } cases[] = {
        {"sumo settling", Sumo::kPauseRule, 0, 0.4f, 1.0f, 0.0f, true, true, PauseModeRule::kVerdict_Wait},
        {"sumo near", Sumo::kPauseRule, 0, 0.5f, 3.8f, 1.6f, false, true, PauseModeRule::kVerdict_Resume},
        {"sumo near too far", Sumo::kPauseRule, 0, 1.0f, 3.9f, 0.0f, true, true, PauseModeRule::kVerdict_Wait},
        {"sumo far", Sumo::kPauseRule, 1, 1.0f, 5.1f, 3.2f, true, true, PauseModeRule::kVerdict_Resume},
        {"sumo far at 4.9", Sumo::kPauseRule, 1, 1.0f, 4.9f, 0.0f, true, true, PauseModeRule::kVerdict_Wait},
        {"sumo far not facing", Sumo::kPauseRule, 1, 1.0f, 6.0f, 0.0f, false, true, PauseModeRule::kVerdict_Wait},
        {"sumo gives up", Sumo::kPauseRule, 1, 3.34f, 0.0f, 9.0f, false, false, PauseModeRule::kVerdict_GiveUp},
        {"sumo ground waits on", Sumo::kPauseRule, 2, 5.0f, 0.0f, 0.0f, true, false, PauseModeRule::kVerdict_Wait},
        {"sumo ground free", Sumo::kPauseRule, 2, 0.6f, 0.0f, 0.0f, true, true, PauseModeRule::kVerdict_Resume},
        {"clone far at 4.9", SlimeClone::kWaitRule, 1, 1.0f, 4.9f, 0.0f, true, true, PauseModeRule::kVerdict_Resume},
        {"clone gives up", SlimeClone::kWaitRule, 0, 3.4f, 9.0f, 9.0f, true, true, PauseModeRule::kVerdict_GiveUp},
        {"fimpalt watches", Fimpalt::kWatchRule, 0, 1.0f, 9.0f, 0.0f, true, true, PauseModeRule::kVerdict_Wait},
        {"fimpalt re-engages", Fimpalt::kWatchRule, 0, 1.0f, 3.0f, 1.0f, true, true, PauseModeRule::kVerdict_Resume},
        {"fimpalt patrols on", Fimpalt::kWatchRule, 1, 1.8f, 9.0f, 0.0f, true, true, PauseModeRule::kVerdict_GiveUp},
        {"fimpalt walled in", Fimpalt::kWatchRule, 2, 1.0f, 0.0f, 0.0f, true, false, PauseModeRule::kVerdict_Wait},
        {"fimpalt walled, done", Fimpalt::kWatchRule, 2, 1.8f, 0.0f, 0.0f, true, false, PauseModeRule::kVerdict_GiveUp},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rule.Decide(c.mode, c.t, c.dx, c.dy, c.facing, c.ground), c.verdict) << c.who;
    }
}

TEST(PacerRulesTest, FimpaltTypesWhipWalkAndPush) {
    EXPECT_EQ(Fimpalt::TypeFromName("patrolStart"), Fimpalt::kType_PatrolStart);
    EXPECT_EQ(Fimpalt::TypeFromName("noHit"), Fimpalt::kType_NoHit);
    EXPECT_EQ(Fimpalt::TypeFromName("whatever"), Fimpalt::kType_Normal);
    EXPECT_EQ(Fimpalt::TypeFromName(nullptr), Fimpalt::kType_Normal);
    const struct {
        f32 dx, dy;
        bool whip;
    } whips[] = {{0.6f, 0.0f, true},   {0.5f, 0.0f, false}, {-11.0f, 5.0f, true},
                 {11.1f, 0.0f, false}, {3.0f, -3.0f, true}, {3.0f, -3.1f, false}};
    for (const auto& c : whips) EXPECT_EQ(Fimpalt::InWhipWindow(c.dx, c.dy), c.whip) << c.dx << "," << c.dy;
    EXPECT_EQ(Fimpalt::WalkDirectionFor(12.0f, -1.0f, 1.0f), -1.0f) << "toward the target far off";
    EXPECT_EQ(Fimpalt::WalkDirectionFor(3.0f, -1.0f, -1.0f), 1.0f) << "away from it close by";
    EXPECT_EQ(Fimpalt::WalkDirectionFor(8.0f, -1.0f, 1.0f), 1.0f) << "kept between";
    EXPECT_EQ(Fimpalt::KnockbackSpeed(false, false), 30.0f);
    EXPECT_EQ(Fimpalt::KnockbackSpeed(false, true), 50.0f);
    EXPECT_EQ(Fimpalt::KnockbackSpeed(true, true), 0.0f);
}

TEST(PacerRulesTest, CloneReactionsAndBounces) {
    struct Case {
        const char* what;
        SlimeClone::Senses s;
        int32 state;
    };
    const auto at = [](f32 dx, f32 dy) {
        SlimeClone::Senses s;
        s.v = tbVector3(dx, dy, 0.0f);
        s.facingTarget = true;
        return s;
    };
    std::vector<Case> cases = {{"dig", at(2.0f, 0.0f), SlimeClone::kCloneState_Dig},
                               {"dig too near", at(0.7f, 0.0f), 0},
                               {"dig below", at(2.0f, -1.7f), 0}};
    SlimeClone::Senses s = at(2.0f, 0.0f);
    s.cooldown = 0.1f;
    cases.push_back({"cooling", s, 0});
    s.targetJumping = true;
    cases.push_back({"jump with the player", s, SlimeClone::kCloneState_Jump});
    s.ceilingBump = true;
    cases.push_back({"ceiling bump", s, 0});
    s = at(1.0f, 0.0f);
    s.facingTarget = false;
    s.onBlock = true;
    cases.push_back({"short hop off a block", s, SlimeClone::kCloneState_ShortHop});
    s.v.x = 1.9f;
    cases.push_back({"short hop too far", s, 0});
    for (const Case& c : cases) EXPECT_EQ(SlimeClone::React(c.s), c.state) << c.what;

    const tbVector3 above(1.0f, 3.0f, 0.0f);
    EXPECT_TRUE(SlimeClone::ShouldThrust(above, -2.0f, SlimeClone::kMoveSet, false));
    EXPECT_FALSE(SlimeClone::ShouldThrust(above, -2.0f, SlimeClone::kMoveSet, true)) << "armed";
    EXPECT_FALSE(SlimeClone::ShouldThrust(above, -0.5f, SlimeClone::kMoveSet, false)) << "not falling";
    EXPECT_FALSE(SlimeClone::ShouldThrust(tbVector3(3.3f, 3.0f, 0.0f), -2.0f, SlimeClone::kMoveSet, false));
    const struct {
        uint32 flags;
        f32 speed;
    } bounces[] = {{0x40, 37.0f}, {0x50, 37.0f}, {0x10, 12.0f}, {0x2, 24.0f}, {0x20, 24.0f}, {0x80, 0.0f}};
    for (const auto& c : bounces) EXPECT_EQ(SlimeClone::BounceSpeed(c.flags), c.speed) << c.flags;
}

TEST(PacerRulesTest, VikingCyclePhasesAndLandingHeights) {
    const struct {
        f32 time, offset, cycle, phase;
    } phases[] = {{0.5f, 0.0f, 2.0f, 0.5f},  {2.5f, 0.0f, 2.0f, 0.5f}, {0.2f, -1.0f, 2.0f, 1.2f},
                  {0.0f, -5.0f, 2.0f, 1.0f}, {3.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, -2.0f, 0.0f}};
    for (const auto& c : phases) {
        const f32 phase = SpearViking::CyclePhase(c.time, c.offset, c.cycle);
        EXPECT_NEAR(phase, c.phase, 1e-4f) << c.time << " " << c.offset << " " << c.cycle;
        if (c.cycle > 0.0f) {
            EXPECT_TRUE(phase >= 0.0f && phase < c.cycle);
        }
    }
    EXPECT_EQ(SpearViking::CycleEventBetween(0.9f, 1.0f, 2.0f), SpearViking::kCycle_ToFar);
    EXPECT_EQ(SpearViking::CycleEventBetween(1.0f, 1.1f, 2.0f), SpearViking::kCycle_None);
    EXPECT_EQ(SpearViking::CycleEventBetween(1.95f, 0.05f, 2.0f), SpearViking::kCycle_ToNear);
    EXPECT_EQ(SpearViking::CycleEventBetween(0.9f, 1.0f, 0.0f), SpearViking::kCycle_None);
    // Ground at y: 0.8 above it, floored to the tile grid; below 0 too, where truncation would
    // lift the point a tile.
    const struct {
        f32 ground, snapped;
    } snaps[] = {{0.0f, 0.0f}, {1.0f, 1.6f}, {-1.0f, -1.6f}, {-2.0f, -1.6f}, {-3.2f, -3.2f}};
    for (const auto& c : snaps) EXPECT_NEAR(SpearViking::GroundSnap(c.ground), c.snapped, 1e-4f) << c.ground;
    EXPECT_FLOAT_EQ(SpearVikingProjectile::AngleFor(SpearVikingProjectile::kDir_Down), -kHalfPi);
    EXPECT_FLOAT_EQ(SpearVikingProjectile::AngleFor(SpearVikingProjectile::kDir_Left), kPi);
    EXPECT_FLOAT_EQ(SpearVikingProjectile::AngleFor(SpearVikingProjectile::kDir_Up), kHalfPi);
    EXPECT_FLOAT_EQ(SpearVikingProjectile::AngleFor(SpearVikingProjectile::kDir_Right), 0.0f);
}

TEST(PacerRulesTest, MinionHopChoiceAndHover) {
    const struct {
        f32 dx;
        bool hops;
        f32 speed;
        int32 odds;
    } hops[] = {{0.0f, true, 0.0f, 101},
                {9.9f, true, 0.0f, 101},
                {10.0f, true, 26.0f, 76},
                {38.0f, true, 26.0f, 76},
                {38.1f, false, 0.0f, 0}};
    for (const auto& c : hops) {
        f32 speed = -1.0f;
        int32 odds = -1;
        ASSERT_EQ(PropellerMinion::HopChoice(c.dx, &speed, &odds), c.hops) << c.dx;
        if (!c.hops) continue;
        EXPECT_EQ(speed, c.speed) << c.dx;
        EXPECT_EQ(odds, c.odds) << c.dx;
    }
    EXPECT_EQ(PropellerMinion::AttackFor(275u, 76), PropellerMinion::kMinionState_Lunge) << "75 < 76";
    EXPECT_EQ(PropellerMinion::AttackFor(276u, 76), PropellerMinion::kMinionState_JumpAttack);
    // Under a seeded stream the far hops lunge about 76 times in 200, the near ones about 101.
    for (const int32 odds : {76, 101}) {
        tbRandom::Seed(1234u);
        int32 lunges = 0;
        for (int32 i = 0; i < 2000; ++i) lunges += PropellerMinion::AttackFor(tbRandom::Next(), odds) == 21 ? 1 : 0;
        EXPECT_NEAR(lunges / 2000.0f, odds / 200.0f, 0.05f) << odds;
    }
    const struct { f32 t, y; } hover[] = {{0.0f, 5.0f}, {0.16f, 5.3f}, {0.32f, 5.0f}, {0.48f, 4.7f}};
    for (const auto& c : hover) EXPECT_NEAR(PropellerMinion::HoverHeight(5.0f, c.t), c.y, 1e-3f) << c.t;
}

}  // namespace PacerRulesTests
