// The iron knight: behaviour types from the "type" key with the flag keys ORed in; the shield
// as a table (attack type, state, origin height and side, knock-back, hit flags → answer, push,
// state); blasts and king blows that break the shield; the pacing rule at target distances 2,
// 5 and 10; the choice of action by type and cooldowns; the dash and the screen-wrap warp by
// frame.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "enemies/RuzezeEnemy.h"
#include "framework/SessionManager.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsUtils.h"
#include "tbActorWatch.h"

namespace RuzezeEnemyTests {

namespace {

using R = RuzezeEnemy;
/// The session flag that asks for Japanese text.
constexpr int32 kJapaneseTextFlag = 208;

/// In `state`, or (with no target about) back in the wait it went to from there.
bool LeftFor(R* knight, int32 state) {
    const tbStateComponent& s = knight->GetStateComponent();
    return s.GetState() == state || (s.GetState() == R::kRuzezeState_Wait && s.GetPreviousState() == state);
}

class RuzezeEnemyTest : public ::testing::Test {
protected:
    R* Knight(const EnemyTestKit::Properties& keys, f32 x = 0.0f, f32 facing = 1.0f) {
        R* knight = m_kit.Spawn<R>(keys, tbVector3(x, 0.0f, 0.0f), tbVector3(facing, 1, 1));
        m_watch.emplace_back(new tbActorWatch(knight));
        return knight;
    }
    /// Puts the knight in `state` (its entry and one update run).
    void Enter(R* knight, int32 state) {
        knight->GetStateComponent().SetState(state, true);
        m_kit.Frames(1);
    }
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(RuzezeEnemyTest, TypesAndFlagKeys) {
    const struct {
        EnemyTestKit::Properties keys;
        int32 behavior, flags;
    } cases[] = {
        {{}, 0, 0x3},
        {{{"type", "dasher"}}, 1, 0x5},
        {{{"type", "leaper"}}, 2, 0x3B},
        {{{"type", "tosser"}, {"edge", ""}}, 3, 0x43 | 0x80},
        {{{"type", "master"}, {"onebreak", ""}, {"jumpChase", ""}, {"jumpDown", ""}}, 4, 0x1D | 0x700},
        {{{"type", "nobody"}}, 0, 0x3},
    };
    for (const auto& c : cases) {
        R* knight = Knight(c.keys);
        EXPECT_EQ(knight->GetBehavior(), c.behavior);
        EXPECT_EQ(knight->GetBehaviorFlags(), c.flags) << c.behavior;
    }
    R* timed = Knight({{"idleTime", "2"}, {"warpY", ""}});
    EXPECT_FLOAT_EQ(timed->GetIdleTime(), 2.0f);
    EXPECT_TRUE(timed->IsWarpY());
    EXPECT_EQ(Knight({{"type", "leaper"}})->GetPaletteIndex(), 17);
    EXPECT_EQ(Knight({{"type", "tosser"}})->GetPaletteIndex(), 19);
    // A Japanese session swaps the leaper's and the master's palettes.
    const bool wasActive = g_sessionManager.AreFlagsActive();
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(kJapaneseTextFlag, true);
    EXPECT_EQ(Knight({{"type", "leaper"}})->GetPaletteIndex(), 359);
    EXPECT_EQ(Knight({{"type", "master"}})->GetPaletteIndex(), 360);
    EXPECT_EQ(Knight({{"type", "dasher"}})->GetPaletteIndex(), 16);
    g_sessionManager.SetFlag(kJapaneseTextFlag, false);
    g_sessionManager.SetFlagsActive(wasActive);
}

TEST_F(RuzezeEnemyTest, ShieldAnswersPushesAndStates) {
    // The knight faces right at the origin; "front" blows come from the right pushing left.
    const struct {
        const char* what;
        int32 state, type;
        f32 originX, originY, knockX, knockY;
        uint64 flags;
        bool base;      // the enemy base's answer (damage)
        uint32 answer;  // else this
        f32 push;       // the knock-back speed it starts
    } cases[] = {
        {"front melee", 1, 1, 2.0f, 0.0f, -1.0f, 0.5f, 0, false, 10, -15.0f},
        {"front melee strong", 1, 1, 2.0f, 0.0f, -1.0f, 0.5f, 0x20000, false, 10, -30.0f},
        {"from behind", 1, 1, -2.0f, 0.0f, 1.0f, 0.5f, 0, true, 0, 0.0f},
        {"behind but knocked back toward it", 1, 1, -2.0f, 0.0f, -1.0f, 0.5f, 0, false, 10, -15.0f},
        {"down thrust", 1, 4, 0.5f, 3.0f, 0.0f, -1.0f, 0, true, 0, 0.0f},
        {"king's down blow from above", 1, 40, 1.0f, 0.5f, -1.0f, 0.5f, 0, true, 0, 0.0f},
        {"king's down blow level", 1, 40, 1.0f, 0.4f, -1.0f, 0.5f, 0, false, 10, -15.0f},
        {"reaper's 27 downward from above", 1, 27, 1.0f, 0.5f, -1.0f, -0.5f, 0, true, 0, 0.0f},
        {"reaper's 27 upward", 1, 27, 1.0f, 0.5f, -1.0f, 0.5f, 0, false, 10, -15.0f},
        {"kicked shell", 1, 16, 2.0f, 0.0f, -1.0f, 0.5f, 0, true, 0, 0.0f},
        {"overhead flag", 1, 1, 2.0f, 0.0f, -1.0f, 0.5f, 0x400, true, 0, 0.0f},
        {"near flag close", 1, 1, 1.9f, 0.0f, -1.0f, 0.5f, 0x8000000, true, 0, 0.0f},
        {"near flag far", 1, 1, 2.0f, 0.0f, -1.0f, 0.5f, 0x8000000, false, 10, -15.0f},
        {"while winding up", R::kRuzezeState_ThrustReady, 1, 2.0f, 0.0f, -1.0f, 0.5f, 0, true, 0, 0.0f},
        {"while stunned", R::kRuzezeState_DizadiBreak, 1, 2.0f, 0.0f, -1.0f, 0.5f, 0, true, 0, 0.0f},
        {"goo from behind", 1, 8, -2.0f, 0.0f, 1.0f, 0.5f, 0, false, 66, 0.0f},
        {"shield up: down thrust", R::kRuzezeState_BlockUp, 4, 0.0f, 3.0f, 0.0f, -1.0f, 0, false, 6, 15.0f},
        {"shield up: blast well above", R::kRuzezeState_BlockUp, 20, 0.0f, 0.8f, -1.0f, 0.5f, 0, false, 6, -15.0f},
        {"shield up: blast level", R::kRuzezeState_BlockUp, 20, 2.0f, 0.0f, -1.0f, 0.5f, 0, true, 0, 0.0f},
        {"shield up: 27 anywhere", R::kRuzezeState_BlockUp, 27, 2.0f, -1.0f, -1.0f, 0.5f, 0, false, 6, -15.0f},
        {"shield up: overhead flag", R::kRuzezeState_BlockUp, 4, 0.0f, 3.0f, 0.0f, -1.0f, 0x400, true, 0, 0.0f},
        {"warped out", R::kRuzezeState_WarpOut, 1, -2.0f, 0.0f, 1.0f, 0.5f, 0, false, 0, 0.0f},
    };
    for (const auto& c : cases) {
        R* knight = Knight({}, 0.0f);
        m_kit.Frames(1);
        if (c.state != 1) Enter(knight, c.state);
        ASSERT_EQ(knight->GetState(), c.state) << c.what;
        AttackData blow = EnemyTestKit::Blow(c.type, knight->GetPosition() + tbVector3(c.originX, c.originY, 0.0f),
                                             c.knockX, 1.0f, c.flags);
        blow.SetKnockbackDir(tbVector3(c.knockX, c.knockY, 0.0f));
        const uint32 expected = c.base ? knight->EnemyEntity::GetHitFlags(blow) : c.answer;
        EXPECT_EQ(knight->GetHitFlags(blow), expected) << c.what;
        if (c.base || c.answer == 0) {
            knight->SetFlag(tbActor::kFlag_DestroyPending);
            continue;
        }
        const f32 health = knight->GetCombat().GetHealth();
        knight->GetCombat().ReceiveHit(blow, 0);
        EXPECT_EQ(knight->GetCombat().GetHealth(), health) << c.what;
        if (c.type == 8) {
            m_kit.Frames(1);
            EXPECT_EQ(knight->GetState(), R::kRuzezeState_GooStun) << c.what;
            EXPECT_TRUE(knight->IsFacingLeft()) << "it turns toward the goo";
        } else {
            EXPECT_FLOAT_EQ(knight->GetKnockback().GetSpeed(), c.push) << c.what;
        }
        knight->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(RuzezeEnemyTest, ThreeBlastsOrAKingsBlowBreakTheShield) {
    R* knight = Knight({});
    m_kit.Frames(1);
    const tbVector3 at = knight->GetPosition();
    for (int32 i = 1; i <= 2; ++i) {
        knight->GetCombat().ReceiveHit(EnemyTestKit::Blow(20, at + tbVector3(2, 0, 0), -1.0f), 0);
        EXPECT_EQ(knight->GetBlastHits(), i);
        m_kit.RunFor(4.0f);  // the count does not lapse
    }
    EXPECT_EQ(knight->GetBlastHits(), 2);
    knight->GetCombat().ReceiveHit(EnemyTestKit::Blow(20, at + tbVector3(2, 0, 0), -1.0f), 0);
    m_kit.Frames(1);
    EXPECT_EQ(knight->GetBlastHits(), 0);
    EXPECT_EQ(knight->GetState(), R::kRuzezeState_DizadiBreak);
    EXPECT_FLOAT_EQ(knight->GetCombat().GetHealth(), 5.0f);

    R* other = Knight({}, 8.0f);
    m_kit.Frames(1);
    other->GetCombat().ReceiveHit(EnemyTestKit::Blow(34, other->GetPosition() + tbVector3(2, 0, 0), -1.0f), 0);
    m_kit.Frames(1);
    EXPECT_EQ(other->GetState(), R::kRuzezeState_DizadiBreak);
    EXPECT_TRUE(other->IsFacingRight()) << "turned against the knock-back";
    m_kit.RunFor(1.05f);
    EXPECT_TRUE(LeftFor(other, R::kRuzezeState_Advance));
}

TEST_F(RuzezeEnemyTest, AHitDuringAThrustCutsItOff) {
    R* knight = Knight({});
    m_kit.Frames(1);
    Enter(knight, R::kRuzezeState_Thrust);
    knight->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, knight->GetPosition() + tbVector3(2, 0, 0), -1.0f), 0);
    EXPECT_LT(knight->GetCombat().GetHealth(), 5.0f);
    EXPECT_FLOAT_EQ(knight->GetBlockCooldown(), 0.25f);
    m_kit.Frames(1);
    EXPECT_TRUE(LeftFor(knight, R::kRuzezeState_Advance));
}

/// The knight's walking direction over frames with its target kept `distance` to its left.
TEST(RuzezeEnemyPacingTest, KeepsItsDistance) {
    for (const f32 distance : {2.0f, 5.0f, 10.0f}) {
        EnemyTestKit kit;
        auto* knight = kit.Spawn<R>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
        tbActorWatch watch(knight);
        TestHero* hero = kit.AddHero(tbVector3(-distance, 0.0f, 0.0f));
        tbActorWatch heroWatch(hero);
        std::vector<f32> dirs;
        int32 reversals = 0;
        f32 last = 0.0f;
        for (int32 i = 0; i < 200; ++i) {
            knight->SetAttackCooldown(100.0f);
            const tbVector3 p = knight->GetPosition();
            hero->SetPosition(tbVector3(p.x - distance, hero->GetPosition().y, 0.0f));
            kit.Frames(1);
            ASSERT_FALSE(watch.IsDeleted());
            if (knight->GetState() != R::kRuzezeState_Advance) continue;
            const f32 dir = knight->GetWalkDir();
            if (last != 0.0f && dir != last) ++reversals;
            last = dir;
            dirs.push_back(dir);
        }
        ASSERT_FALSE(dirs.empty()) << distance;
        EXPECT_TRUE(knight->IsFacingLeft()) << distance;
        if (distance <= 3.0f) {
            EXPECT_EQ(dirs.back(), 1.0f) << "backs away";
            EXPECT_EQ(reversals, 1) << "once, from its first step toward";
        } else if (distance >= 8.5f) {
            EXPECT_EQ(dirs.back(), -1.0f) << "closes in";
            EXPECT_EQ(reversals, 0);
        } else {
            // 200 frames = 3.33 s: turns at 1.4 s and 2.8 s.
            EXPECT_EQ(reversals, 2) << "turns every 1.4 s";
        }
    }
}

TEST_F(RuzezeEnemyTest, ChoosesByTypeAndCooldowns) {
    const struct {
        const char* type;
        f32 vx, vy;
        f32 attackCooldown, specialCooldown;
        int32 expected;  // the state requested, 0 for none
    } cases[] = {
        {"normal", 3.0f, 0.0f, 0.0f, 0.0f, R::kRuzezeState_ThrustReady},
        {"normal", 0.7f, 0.0f, 0.0f, 0.0f, 0},
        {"normal", 5.1f, 0.0f, 0.0f, 0.0f, 0},
        {"normal", 3.0f, 3.1f, 0.0f, 0.0f, 0},
        {"normal", 3.0f, -1.6f, 0.0f, 0.0f, R::kRuzezeState_ThrustReady},
        {"normal", 3.0f, 0.0f, 0.5f, 0.0f, 0},
        {"dasher", 3.0f, 0.0f, 0.0f, 0.0f, R::kRuzezeState_DashReady},
        {"dasher", 15.0f, 0.0f, 0.0f, 0.0f, R::kRuzezeState_DashReady},
        {"dasher", 15.1f, 0.0f, 0.0f, 0.0f, 0},
        {"tosser", 8.0f, 0.0f, 0.0f, 0.0f, R::kRuzezeState_Toss},
        {"tosser", 8.0f, 0.0f, 0.0f, 0.5f, 0},
        {"tosser", 10.1f, 0.0f, 0.0f, 0.0f, 0},
        {"tosser", 3.0f, 0.0f, 0.0f, 0.0f, R::kRuzezeState_ThrustReady},
        {"leaper", 5.5f, 0.0f, 0.0f, 0.0f, R::kRuzezeState_Leap},
        {"leaper", 5.5f, 0.0f, 0.0f, 1.0f, 0},
        {"leaper", 4.7f, 0.0f, 5.0f, 0.0f, 0},
        {"master", 6.4f, -12.8f, 5.0f, 0.0f, R::kRuzezeState_Leap},
        {"master", 6.5f, 0.0f, 5.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        R* knight = Knight({{"type", c.type}});
        m_kit.Frames(1);
        knight->SetAttackCooldown(c.attackCooldown);
        knight->SetSpecialCooldown(c.specialCooldown);
        knight->GetStateComponent().CancelPendingState();
        knight->ChooseAction(tbVector3(c.vx, c.vy, 0.0f));
        const tbStateComponent& s = knight->GetStateComponent();
        EXPECT_EQ(s.IsStatePending() ? s.GetPendingState() : 0, c.expected) << c.type << " " << c.vx << "," << c.vy;
        knight->GetStateComponent().CancelPendingState();
        knight->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(RuzezeEnemyTest, TheShieldGoesUpOnlyForAHeroFallingOntoItFromAbove) {
    // The fall is read from the velocity the hero's character body moves by.
    const struct {
        const char* what;
        f32 heroVy;
        bool blocks;
    } cases[] = {{"falling", -8.0f, true}, {"rising", 8.0f, false}, {"hanging still", 0.0f, false}};
    for (const auto& c : cases) {
        R* knight = Knight({{"type", "normal"}});
        TestHero* hero = m_kit.AddHero(tbVector3(0.0f, 6.0f, 0.0f));
        tbActorWatch heroWatch(hero);
        m_kit.Frames(1);
        knight->SetAttackCooldown(100.0f);
        knight->GetStateComponent().CancelPendingState();
        tbPhysicsUtils::SetBodyVelocity(hero->GetBody(), tbVector3(0.0f, c.heroVy, 0.0f));
        knight->ChooseAction(knight->GetPosition() - hero->GetPosition());
        const tbStateComponent& s = knight->GetStateComponent();
        EXPECT_EQ(s.IsStatePending() && s.GetPendingState() == R::kRuzezeState_BlockUp, c.blocks) << c.what;
        knight->GetStateComponent().CancelPendingState();
        knight->SetFlag(tbActor::kFlag_DestroyPending);
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(RuzezeEnemyTest, TheDasherDashesTwiceOnItsClock) {
    R* knight = Knight({{"type", "dasher"}});
    m_kit.Frames(1);
    knight->GetStateComponent().SetState(R::kRuzezeState_DashReady);
    knight->GetStateComponent().CancelPendingState();
    knight->SetAttackCooldown(0.0f);
    knight->ChooseAction(tbVector3(-3.0f, 0.0f, 0.0f));
    std::vector<std::pair<int32, int32>> entries;  // (frame, state)
    int32 last = -1;
    for (int32 frame = 1; frame <= 60; ++frame) {
        m_kit.Frames(1);
        if (knight->GetState() != last) entries.emplace_back(frame, last = knight->GetState());
    }
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ(entries[0].second, R::kRuzezeState_DashReady);
    EXPECT_EQ(entries[1].second, R::kRuzezeState_DashThrust);
    EXPECT_EQ(entries[2].second, R::kRuzezeState_DashReady);
    EXPECT_EQ(entries[3].second, R::kRuzezeState_DashThrust);
    // The wind-up 0.3 s, the first lunge 0.15 s, the pause 0.1333 s, the last lunge over 0.4 s.
    EXPECT_NEAR(entries[1].first - entries[0].first, 18, 1);
    EXPECT_NEAR(entries[2].first - entries[1].first, 9, 1);
    EXPECT_NEAR(entries[3].first - entries[2].first, 8, 1);
    EXPECT_NEAR(entries[4].first - entries[3].first, 25, 1);
    EXPECT_EQ(knight->GetDashRepeats(), 0);
}

TEST_F(RuzezeEnemyTest, ScreenWrapWarpsOutAndInIgnoringHits) {
    R* plain = Knight({}, -6.0f);
    R* knight = Knight({{"warpY", ""}});
    m_kit.Frames(1);
    plain->OnWrapped(tbVector3(0.0f, 10.0f, 0.0f));
    knight->OnWrapped(tbVector3(0.0f, -10.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_NE(plain->GetState(), R::kRuzezeState_WarpOut) << "no warp without the key";
    EXPECT_NE(knight->GetState(), R::kRuzezeState_WarpOut) << "only upward wraps";
    const uint32 effects = AnimEffect::GetCreatedCount();
    knight->OnWrapped(tbVector3(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(knight->IsWarpShown());
    EXPECT_EQ(AnimEffect::GetCreatedCount(), effects + 2) << "the wrap's outro below and intro above";
    std::vector<std::pair<int32, int32>> entries;
    int32 last = -1;
    const AttackData blow = EnemyTestKit::Blow(1, knight->GetPosition() - tbVector3(2, 0, 0), 1.0f);
    for (int32 frame = 1; frame <= 75; ++frame) {
        m_kit.Frames(1);
        if (knight->GetState() != last) entries.emplace_back(frame, last = knight->GetState());
        const int32 s = knight->GetState();
        const f32 t = knight->GetStateComponent().GetTimeInState();
        if (s == R::kRuzezeState_WarpOut || (s == R::kRuzezeState_WarpIn && t <= 0.41f)) {
            EXPECT_EQ(knight->GetHitFlags(blow), 0u) << frame;
        }
    }
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0].second, R::kRuzezeState_WarpOut);
    EXPECT_EQ(entries[1].second, R::kRuzezeState_WarpIn);
    EXPECT_EQ(entries[2].second, R::kRuzezeState_WarpFall);
    EXPECT_NEAR(entries[1].first - entries[0].first, 17, 1);  // more than 0.2833 s
    EXPECT_NEAR(entries[2].first - entries[1].first, 48, 1);  // 0.8 s
    EXPECT_FALSE(knight->IsWarpShown());
}

TEST_F(RuzezeEnemyTest, ABattleSpawnerSendsItWalkingOrLeapingIn) {
    for (const int32 leapIn : {0, 1}) {
        BattleSpawnerEntry::s_leapIn = leapIn;
        R* knight = Knight({});
        m_kit.Frames(1);
        knight->OnSpawnedBySpawner();
        m_kit.Frames(1);
        EXPECT_TRUE(knight->IsKeepWalking()) << "walks on with no target in range";
        EXPECT_EQ(knight->GetState(), leapIn ? R::kRuzezeState_Leap : R::kRuzezeState_Advance);
        knight->SetFlag(tbActor::kFlag_DestroyPending);
    }
    BattleSpawnerEntry::s_leapIn = 0;
}

}  // namespace

}  // namespace RuzezeEnemyTests
