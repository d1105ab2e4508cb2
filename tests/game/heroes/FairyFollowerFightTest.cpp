#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestEnemy.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "enemies/BlobEnemy.h"
#include "enemies/HermitCrabEnemy.h"
#include "framework/FairyObjectLists.h"
#include "framework/SessionManager.h"
#include "heroes/FairyFollower.h"
#include "math/tbMathUtil.h"
#include "tbActorWatch.h"
#include "tbSampleFairies.h"

namespace FairyFollowerFightTests {

namespace {

using F = FairyFollower;

/// The enemy test room with a hero at the left, a test enemy in the middle and the fairies'
/// bundles.
class FightRoom {
public:
    FightRoom() {
        std::string error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
        g_sessionManager.SetCompanionCampaign(0);
        m_hero = m_kit.AddHero(tbVector3(-6, 1, 0));
        m_kit.Frames(30);
    }
    TestHero* Hero() { return m_hero; }
    TestEnemy* Enemy(const tbVector3& feet = tbVector3(0, 0, 0), f32 health = 50.0f) {
        return m_kit.Spawn<TestEnemy>({}, feet, health);
    }
    F* Fairy(int32 kind, const tbVector3& at = tbVector3(-4, 3, 0)) {
        auto* fairy = new F(m_kit.ScreenEnv(), nullptr, m_hero, F::Def{at, kind, false, F::kMode_Owned});
        m_kit.AddToScreen(fairy);
        m_kit.Frames(2);
        fairy->SetAttentionCooldown(100.0f);  // no engage check of its own
        return fairy;
    }
    /// Runs until the fairy follows again; the states it passed through come back.
    std::set<int32> RunFight(F* fairy, int32 limit, int32* frames) {
        std::set<int32> seen;
        for (*frames = 1; *frames <= limit; ++*frames) {
            m_kit.Frames(1);
            const int32 state = fairy->GetStateMachine().GetState();
            if (state == F::kFairyState_Follow) break;
            seen.insert(state);
        }
        return seen;
    }
    EnemyTestKit& Kit() { return m_kit; }

private:
    EnemyTestKit m_kit;
    TestHero* m_hero = nullptr;
};

}  // namespace

TEST(FairyFollowerFightTest, EachStyleFightsItsRoundsAndEnds) {
    const struct {
        int32 kind, start;
        std::vector<int32> passes;
        const char* move;
    } cases[] = {
        {F::kKind_Gorvin, F::kFairyState_ApproachEnemy, {F::kFairyState_DownThrust}, "downThrust"},
        {F::kKind_Devedid, F::kFairyState_DigFight, {F::kFairyState_DashSlash}, "digSlash"},
        {F::kKind_Devove, F::kFairyState_BombFight, {}, "throw"},
        {F::kKind_Zova, F::kFairyState_BashFight, {}, "shoulderBash"},
    };
    for (const auto& c : cases) {
        FightRoom room;
        TestEnemy* enemy = room.Enemy();
        enemy->SetTypeKey(999);  // no ride
        F* fairy = room.Fairy(c.kind);
        fairy->SetAttention(enemy);
        fairy->SetAttentionCount(3);
        fairy->GetStateMachine().SetState(c.start);
        room.Kit().Frames(1);
        ASSERT_EQ(fairy->GetStateMachine().GetState(), c.start) << c.kind;
        const f32 reaction = fairy->GetReactionTimer();
        EXPECT_GE(reaction, 4.9f) << c.kind;
        EXPECT_LE(reaction, 10.0f) << c.kind;
        fairy->SetReactionTimer(2.5f);
        bool moved = false;
        std::set<int32> seen;
        int32 frames = 0;
        for (frames = 1; frames <= 60 * 40; ++frames) {
            room.Kit().Frames(1);
            if (fairy->GetAnim()->IsPlaying(c.move)) moved = true;
            const int32 state = fairy->GetStateMachine().GetState();
            if (state == F::kFairyState_Follow) break;
            seen.insert(state);
        }
        EXPECT_LE(frames, 60 * 40) << c.kind << ": the rounds run out";
        EXPECT_TRUE(moved) << c.kind << " " << c.move;
        for (int32 state : c.passes) EXPECT_EQ(seen.count(state), 1u) << c.kind << " passes " << state;
        EXPECT_EQ(fairy->GetAttention(), nullptr) << c.kind;
        EXPECT_NEAR(fairy->GetAttentionCooldown(), 10.0f, 0.05f) << c.kind << ": an enemy fight's cooldown";
        EXPECT_FLOAT_EQ(enemy->GetCombat().GetHealth(), 50.0f) << c.kind << ": the fairies deal no damage";
        if (c.kind == F::kKind_Devove) {
            EXPECT_GE(fairy->GetBombsThrown(), 1);
        }
    }
}

TEST(FairyFollowerFightTest, FightsEndAtTheOwnerDistanceAndWithoutATarget) {
    const struct {
        const char* name;
        f32 enemyX;
        bool kill;
        f32 cooldown;
    } cases[] = {
        {"25.7 from the owner point", 19.7f, false, 8.0f},
        {"the enemy is defeated", 0.0f, true, 8.0f},
    };
    for (int32 start :
         {F::kFairyState_ApproachEnemy, F::kFairyState_DigFight, F::kFairyState_BombFight, F::kFairyState_BashFight}) {
        for (const auto& c : cases) {
            FightRoom room;
            TestEnemy* enemy = room.Enemy(tbVector3(c.enemyX, 0, 0));
            const int32 kind = start == F::kFairyState_ApproachEnemy ? F::kKind_Gorvin
                               : start == F::kFairyState_DigFight    ? F::kKind_Devedid
                               : start == F::kFairyState_BombFight   ? F::kKind_Devove
                                                                     : F::kKind_Zova;
            F* fairy = room.Fairy(kind);
            fairy->SetAttention(enemy);
            fairy->SetAttentionCount(3);
            fairy->GetStateMachine().SetState(start);
            room.Kit().Frames(1);
            if (c.kill) enemy->GetCombat().SetHealth(0.0f);
            // The fairy is put where the case wants it, the owner point 25.7 away or beside the enemy.
            fairy->SetPosition(enemy->GetPosition() + tbVector3(0.0f, 1.0f, 0.0f) +
                               tbVector3(c.kill ? 0.0f : 0.0f, 0.0f, 0.0f));
            room.Kit().Frames(2);
            EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << start << " " << c.name;
            EXPECT_NEAR(fairy->GetAttentionCooldown(), c.cooldown, 0.05f) << start << " " << c.name;
        }
    }
}

TEST(FairyFollowerFightTest, ReapersLastSlashAtASummonEnemyHandsOverToTheSummon) {
    FightRoom room;
    TestEnemy* enemy = room.Enemy(tbVector3(-2, 0, 0));
    enemy->SetTypeKey(124);
    F* fairy = room.Fairy(F::kKind_Devedid, tbVector3(-2, 1, 0));
    fairy->SetAttention(enemy);
    fairy->SetAttentionCount(1);
    fairy->GetStateMachine().SetState(F::kFairyState_DigFight);
    int32 frames = 0;
    for (frames = 0; frames < 600 && fairy->GetStateMachine().GetState() != F::kFairyState_Summon; ++frames)
        room.Kit().Frames(1);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Summon);
    EXPECT_NEAR(fairy->GetAttentionCooldown(), 10.0f, 0.05f);
    EXPECT_EQ(fairy->GetAttention(), nullptr);
}

TEST(FairyFollowerFightTest, SummonedSkeletonDropsAndWalksTheGroundUntilItsTargetGoes) {
    FightRoom room;
    TestEnemy* boss = room.Enemy(tbVector3(6, 0, 0));
    boss->SetTypeKey(124);
    F* reaper = room.Fairy(F::kKind_Devedid, tbVector3(-5, 4, 0));
    reaper->AttachToBoss(true, boss);
    room.Kit().Frames(1);
    ASSERT_EQ(reaper->GetStateMachine().GetState(), F::kFairyState_Summon);
    EXPECT_TRUE(reaper->GetAnim()->IsPlaying("summon"));
    room.Kit().Frames(8);  // frame 1 of the summon
    auto* skeleton = static_cast<F*>(reaper->GetSummon(0));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FLOAT_EQ(reaper->GetSummonTimer(), 14.0f - 1.0f / 60.0f * 2.0f) << "a boss summon lasts 14 s";
    tbActorWatch watch(skeleton);
    room.Kit().Frames(1);
    EXPECT_EQ(skeleton->GetStateMachine().GetState(), F::kFairyState_SkullDrop);
    EXPECT_TRUE(skeleton->GetAnim()->IsPlaying("skeletonSkull"));
    // The skull falls to the floor, plays its intro and walks.
    int32 frames = 0;
    for (frames = 0; frames < 300 && skeleton->GetStateMachine().GetState() != F::kFairyState_Walk; ++frames)
        room.Kit().Frames(1);
    ASSERT_EQ(skeleton->GetStateMachine().GetState(), F::kFairyState_Walk);
    EXPECT_NEAR(skeleton->GetPosition().y, 0.0f, 0.05f) << "on the floor";
    room.Kit().Frames(10);
    EXPECT_NEAR(std::fabs(skeleton->GetVelocity().x), 7.0f, 1e-4f);
    EXPECT_TRUE(reaper->GetStateMachine().GetState() == F::kFairyState_Follow) << "the summon ended with its anim";
    // Its target gone, it leaves through its down state.
    boss->Destroy();
    room.Kit().Frames(40);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST(FairyFollowerFightTest, RideSitsOnItsSeatAndTheScreenWalkUpdatesEveryActorOnce) {
    FightRoom room;
    TestEnemy* ridden = room.Enemy(tbVector3(2, 0, 0));
    ridden->SetTypeKey(147);
    F* king = room.Fairy(F::kKind_Zova, tbVector3(0, 3, 0));
    // Enemies after the fairy in the screen's actor list.
    TestEnemy* after = room.Enemy(tbVector3(-12, 0, 0));
    room.Kit().Frames(2);
    king->SetAttention(ridden);
    king->SetReactionTimer(3.0f);
    king->GetStateMachine().SetState(F::kFairyState_RideEnemy);
    const size_t steps = after->steps.size();
    const f32 clock = king->GetClock();
    room.Kit().Frames(1);
    ASSERT_EQ(king->GetStateMachine().GetState(), F::kFairyState_RideEnemy);
    EXPECT_EQ(after->steps.size(), steps + 1) << "the actor after the fairy is not skipped";
    EXPECT_NEAR(king->GetClock() - clock, 1.0f / 60.0f, 1e-5f) << "the fairy is not updated twice";
    room.Kit().Frames(60);
    EXPECT_NEAR(king->GetPosition().y, ridden->GetPosition().y + 0.5f, 1e-3f) << "0.5 above the enemy";
    EXPECT_NEAR(king->GetPosition().x, ridden->GetPosition().x + ridden->ApplyFacing(-0.2f), 1e-3f);
    EXPECT_TRUE(king->GetAnim()->IsPlaying("rideEnemy"));
    // The test enemy has no sprite: the depth offset is taken from 0.
    EXPECT_NEAR(king->GetAnim()->GetOffset().z, 0.1f, 1e-4f);
    // The ride lasts its reaction time, then the fight ends.
    room.Kit().Frames(150);
    EXPECT_EQ(king->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_NEAR(king->GetAnim()->GetOffset().z, -0.75f, 1e-4f);
    EXPECT_GT(king->GetAttentionCooldown(), 7.0f) << "a ride ends with the cooldown at 8";
    EXPECT_LE(king->GetAttentionCooldown(), 8.0f);
}

TEST(FairyFollowerFightTest, BlobsAndCrabsTakeARiderOnlyWhileTheirGateIsOpen) {
    // A flame blob throws the king's fairy off at once, a normal blob carries it; a crab
    // carries it upright and throws it off once its sprite turns off the floor.
    struct Case {
        const char* name;
        bool flame;
        bool crab;
        bool turn;
        bool rides;
    };
    const Case cases[] = {
        {"normal blob", false, false, false, true},
        {"flame blob", true, false, false, false},
        {"upright crab", false, true, false, true},
        {"turned crab", false, true, true, false},
    };
    for (const Case& c : cases) {
        FightRoom room;
        const tbVector3 feet(2, 0, 0);
        EnemyEntity* ridden = nullptr;
        if (c.crab) {
            ridden = room.Kit().Spawn<HermitCrabEnemy>({}, feet, tbVector3(1, 1, 1), 0.0f);
        } else {
            ridden = room.Kit().Spawn<BlobEnemy>({}, feet, tbVector3(1, 1, 1),
                                                 c.flame ? BlobEnemy::kBlobType_Flame : BlobEnemy::kBlobType_Normal);
        }
        F* king = room.Fairy(F::kKind_Zova, tbVector3(0, 3, 0));
        room.Kit().Frames(2);
        king->SetAttention(ridden);
        king->SetReactionTimer(3.0f);
        king->GetStateMachine().SetState(F::kFairyState_RideEnemy);
        room.Kit().Frames(2);
        if (c.turn) {
            auto* anim = static_cast<tbAnimComponent*>(ridden->FindComponent(tbAnimComponent::GetStaticTypeId()));
            ASSERT_NE(anim, nullptr) << c.name;
            anim->SetAngle(1.5707964f);
            king->Update(1.0f / 60.0f);
        } else {
            room.Kit().Frames(20);
        }
        EXPECT_EQ(king->GetStateMachine().GetState() == F::kFairyState_RideEnemy, c.rides) << c.name;
    }
}

TEST(FairyFollowerFightTest, ToyPlayAndLiftEndWithTheirScanCooldowns) {
    const struct {
        const char* name;
        int32 kind, state;
        f32 minSeconds, maxSeconds, cooldown;
    } cases[] = {
        {"dig", F::kKind_Gorvin, F::kFairyState_PlayWithToy, 11.9f, 12.1f, 8.0f},
        {"bombs", F::kKind_Devove, F::kFairyState_PlayWithToy, 11.9f, 12.1f, 8.0f},
        {"bounce", F::kKind_Zova, F::kFairyState_PlayWithToy, 5.0f, 6.0f, 8.0f},
        {"lift", F::kKind_Gorvin, F::kFairyState_LiftObject, 1.9f, 9.1f, 5.0f},
    };
    for (const auto& c : cases) {
        FightRoom room;
        auto* toy = new tbActor(room.Kit().ScreenEnv(), nullptr);
        toy->SetPosition(tbVector3(-3, 0.5f, 0));
        room.Kit().AddToScreen(toy);
        F* fairy = room.Fairy(c.kind, tbVector3(-3.5f, 1.5f, 0));
        if (c.state == F::kFairyState_PlayWithToy) {
            fairy->SetDigPile(toy);
        } else {
            fairy->SetTreasure(toy);
        }
        fairy->GetStateMachine().SetState(c.state);
        int32 frames = 0;
        bool landed = false;
        std::vector<f32> throws;
        int32 bombs = 0;
        for (frames = 1; frames <= 60 * 14; ++frames) {
            room.Kit().Frames(1);
            if (fairy->GetStateMachine().GetState() != c.state) break;
            if (c.kind == F::kKind_Zova && fairy->GetVelocity().y == 0.0f &&
                std::fabs(fairy->GetPosition().y - 1.0f) < 1e-4f)
                landed = true;
            if (fairy->GetBombsThrown() != bombs) {
                bombs = fairy->GetBombsThrown();
                throws.push_back(f32(frames) / 60.0f);
            }
        }
        const f32 seconds = f32(frames) / 60.0f;
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
        EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << c.name;
        EXPECT_NEAR(fairy->GetScanCooldown(), c.cooldown, 0.05f) << c.name;
        EXPECT_EQ(fairy->GetDigPile(), nullptr) << c.name;
        EXPECT_EQ(fairy->GetTreasure(), nullptr) << c.name;
        if (c.kind == F::kKind_Zova) {
            EXPECT_TRUE(landed) << "the king's fairy lands 0.5 above the pile";
        }
        if (c.kind == F::kKind_Devove) {
            ASSERT_GE(throws.size(), 2u) << c.name;
            EXPECT_GE(throws[0], 1.0f) << "the first bomb 1 to 4 s after arriving";
            EXPECT_LE(throws[0], 4.5f);
            for (size_t i = 1; i < throws.size(); ++i) {
                EXPECT_GE(throws[i] - throws[i - 1], 0.9f) << i;
                EXPECT_LE(throws[i] - throws[i - 1], 4.5f) << i;
            }
        }
    }
}

TEST(FairyFollowerFightTest, RideSeatAndTreasureLiftSitOnTheSpritesTop) {
    // The frame's centre and height are pixels: the seat and the lift land just under the
    // top of the sprite drawn, not the frame's pixel count in world units above it.
    const struct {
        const char* name;
        int32 kind, state;
    } cases[] = {
        {"ride", F::kKind_Zova, F::kFairyState_RideEnemy},
        {"lift", F::kKind_Gorvin, F::kFairyState_LiftObject},
    };
    for (const auto& c : cases) {
        FightRoom room;
        EnemyEntity* blob =
            room.Kit().Spawn<BlobEnemy>({}, tbVector3(-3, 0, 0), tbVector3(1, 1, 1), BlobEnemy::kBlobType_Normal);
        F* fairy = room.Fairy(c.kind, tbVector3(-3.5f, 1.5f, 0));
        room.Kit().Frames(2);
        if (c.state == F::kFairyState_RideEnemy) {
            fairy->SetAttention(blob);
            fairy->SetReactionTimer(3.0f);
        } else {
            fairy->SetTreasure(blob);
        }
        fairy->GetStateMachine().SetState(c.state);
        const char* settled = c.state == F::kFairyState_RideEnemy ? "rideEnemy" : "lift";
        for (int32 i = 0; i < 60 * 3 && !fairy->GetAnim()->IsPlaying(settled); ++i) room.Kit().Frames(1);
        ASSERT_EQ(fairy->GetStateMachine().GetState(), c.state) << c.name;
        ASSERT_TRUE(fairy->GetAnim()->IsPlaying(settled)) << c.name;
        auto* anim = static_cast<tbAnimComponent*>(blob->FindComponent(tbAnimComponent::GetStaticTypeId()));
        ASSERT_NE(anim, nullptr);
        const f32 topPixels = anim->GetFrameCenter().y + anim->GetFrameSize().y * 0.5f;
        ASSERT_GT(topPixels * (1.0f - kPixelsToUnits), 2.0f) << "a frame tall enough to tell pixels from units";
        const f32 top = blob->GetPosition().y + anim->GetOffset().y + topPixels * kPixelsToUnits;
        EXPECT_NEAR(fairy->GetPosition().y, top - 0.1f, 0.2f) << c.name;
    }
}

TEST(FairyFollowerFightTest, ToyPlayEndsAtOnceFarFromTheOwnerAndBurstRiseFallsBack) {
    FightRoom room;
    auto* toy = new tbActor(room.Kit().ScreenEnv(), nullptr);
    toy->SetPosition(tbVector3(18, 0.5f, 0));
    room.Kit().AddToScreen(toy);
    F* fairy = room.Fairy(F::kKind_Gorvin);
    fairy->SetPosition(tbVector3(18, 1.5f, 0));
    fairy->SetDigPile(toy);
    fairy->GetStateMachine().SetState(F::kFairyState_PlayWithToy);
    room.Kit().Frames(2);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << "17.6 from the owner ends the play";
    EXPECT_NEAR(fairy->GetScanCooldown(), 8.0f, 0.05f);

    F* alchemist = room.Fairy(F::kKind_Devove, tbVector3(-4, 3, 0));
    alchemist->GetStateMachine().SetState(F::kFairyState_BurstRise);
    room.Kit().Frames(1);
    const f32 start = alchemist->GetPosition().y;
    f32 top = start;
    int32 frames = 0;
    for (frames = 0; frames < 120 && alchemist->GetStateMachine().GetState() == F::kFairyState_BurstRise; ++frames) {
        room.Kit().Frames(1);
        top = std::fmax(top, alchemist->GetPosition().y);
    }
    EXPECT_EQ(alchemist->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_GT(top, start + 1.0f) << "it bursts upward";
    EXPECT_LT(frames, 60);
}

TEST(FairyFollowerFightTest, ReapersFairyWatchesTheReaperBossSaveWhileHeWaitsHidden) {
    FightRoom room;
    TestEnemy* boss = room.Enemy(tbVector3(16, 0, 0));
    tbActorWatch watch(boss);
    F* fairy = room.Fairy(F::kKind_Devedid, tbVector3(-2, 1, 0));
    ASSERT_EQ(fairy->GetFocus(), nullptr);
    FairyObjectLists::s_reaperBoss.Set(boss);
    room.Kit().Frames(10);
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(fairy->GetFocus(), nullptr) << "out of its reach";
    boss->SetPosition(tbVector3(2, 0, 0));
    room.Kit().Frames(10);
    EXPECT_EQ(fairy->GetFocus(), boss);
    boss->GetStateComponent().ForceState(27, true);
    room.Kit().Frames(10);
    EXPECT_EQ(fairy->GetFocus(), nullptr) << "hidden, he is let go";
    FairyObjectLists::s_reaperBoss.Set(nullptr);
}

TEST(FairyFollowerFightTest, ReapersFairyLeavesTheFirstSlotAloneWhileTheBirdKingOrTheHesmalinIsThere) {
    enum Boss { kNone, kBirdKing, kHesmalin };
    for (const Boss which : {kNone, kBirdKing, kHesmalin}) {
        SCOPED_TRACE(int(which));
        FightRoom room;
        TestEnemy* near = room.Enemy(tbVector3(2, 0, 0));
        TestEnemy* boss = room.Enemy(tbVector3(-6, 0, 0));
        F* fairy = room.Fairy(F::kKind_Devedid, tbVector3(-2, 1, 0));
        FairyObjectLists::Set(0, near);
        if (which == kBirdKing) FairyObjectLists::s_birdKingBoss.Set(boss);
        if (which == kHesmalin) FairyObjectLists::s_hesmalinBoss.Set(boss);
        room.Kit().Frames(10);
        EXPECT_EQ(fairy->GetFocus(), which == kNone ? near : nullptr);
        FairyObjectLists::ClearAll();
    }
}

}  // namespace FairyFollowerFightTests
