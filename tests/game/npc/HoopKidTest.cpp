// The hoop kid and its hoop: what a hit does to the hoop, how the kid decides to kick, turn and
// run, the give-up after the hoop is knocked away, the bounces and the juggling chain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AchievementLog.h"
#include "ObjectTestHero.h"
#include "SampleGameTest.h"
#include "StruckObjectKit.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbVector3.h"
#include "npc/HoopKidNPC.h"
#include "npc/HoopObject.h"
#include "npc/NPCComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbSampleStruckObjects.h"
#include "tbSampleTownsfolk.h"

namespace HoopKidTests {

namespace {

constexpr f32 kStep = 1.0f / 60.0f;

AttackData HoopAttack(int32 type, uint64 flags, const tbVector3& origin, f32 knockX = 0.0f, tbActor* owner = nullptr) {
    AttackData attack;
    attack.SetType(type);
    attack.SetFlags(flags);
    attack.SetOrigin(origin);
    attack.SetKnockbackDirX(knockX);
    attack.SetAttacker(owner);
    attack.SetDamage(1.0f);
    return attack;
}

class HoopKidTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleStruckObjects::WriteBundles(".", &error)) << error;
    }
    HoopKidNPC* Kid(f32 x = 0.0f) {
        return m_screen->Spawn<HoopKidNPC>({{"animResource", tbSampleTownsfolk::kPath}, {"animSequence", "walk"}},
                                           tbVector3(x, 0.0f, 0.0f));
    }
    /// A hoop resting on the floor at x, made by code and stopped.
    HoopObject* Hoop(f32 x) {
        auto* hoop = new HoopObject(&m_screen->Env(), nullptr, tbVector3(x, HoopObject::kHalfSize, 0.0f), false);
        m_screen->AddToScreen(hoop);
        hoop->SetVelocity(tbVector3());
        return hoop;
    }
    void Run(f32 seconds) {
        for (int32 i = 0; i < int32(seconds / kStep + 0.5f); ++i) m_screen->Frame(kStep);
    }
};

TEST_F(HoopKidTest, HitFlagsByAttackTypeAndNoneOnceGone) {
    HoopObject* hoop = Hoop(0.0f);
    const struct {
        int32 type;
        uint32 flags;
    } cases[] = {{HoopObject::kAttackType_Swing, 257}, {HoopObject::kAttackType_Thrust, 33}, {0, 0}, {1, 0}, {19, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.flags, hoop->GetHitFlags(HoopAttack(c.type, 0, tbVector3()))) << c.type;
    }
    hoop->OnDamaged(
        HoopAttack(HoopObject::kAttackType_Swing, HoopObject::kAttackFlag_Launch, tbVector3(-5.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(hoop->IsGone());
    for (const auto& c : cases) EXPECT_EQ(0u, hoop->GetHitFlags(HoopAttack(c.type, 0, tbVector3()))) << c.type;
}

TEST_F(HoopKidTest, ADamagingHitSendsTheHoopByTypeFlagAndSideAndRestartsTheBounces) {
    const struct {
        int32 type;
        uint64 flags;
        f32 originX;  // the hoop stands at x 0
        f32 knockX;
        f32 vx, vy;
        bool gone;
    } cases[] = {
        {HoopObject::kAttackType_Swing, HoopObject::kAttackFlag_Launch, -2.0f, 0.0f, 42.0f, 42.0f, true},
        {HoopObject::kAttackType_Swing, HoopObject::kAttackFlag_Launch, 2.0f, 0.0f, -42.0f, 42.0f, true},
        {HoopObject::kAttackType_Thrust, 0, -2.0f, 0.0f, 10.0f, 12.0f, false},
        {HoopObject::kAttackType_Thrust, HoopObject::kAttackFlag_Launch, 2.0f, 0.0f, -10.0f, 12.0f, false},
        // A swing without the flag is a nudge: backward when it pushes left, else the default.
        {HoopObject::kAttackType_Swing, 0, 2.0f, -1.0f, -10.0f, 18.0f, false},
        {HoopObject::kAttackType_Swing, 0, 2.0f, 1.0f, 10.0f, 18.0f, false},
        {7, 0, -2.0f, 0.0f, 10.0f, 18.0f, false},
    };
    for (const auto& c : cases) {
        HoopObject* hoop = Hoop(0.0f);
        hoop->OnDamaged(HoopAttack(c.type, c.flags, tbVector3(c.originX, 0.0f, 0.0f), c.knockX));
        const tbVector3 v = hoop->GetVelocity();
        EXPECT_FLOAT_EQ(c.vx, v.x) << c.type << " from " << c.originX;
        EXPECT_FLOAT_EQ(c.vy, v.y) << c.type << " from " << c.originX;
        EXPECT_EQ(c.gone, hoop->IsGone()) << c.type;
        EXPECT_EQ(0, hoop->GetBounceCount());
        hoop->Destroy();
        m_screen->Frame(kStep);
    }
}

TEST_F(HoopKidTest, AKnockedAwayHoopFliesThroughTheWallAndTheKidSaysItsLineSlowsAndStands) {
    HoopKidNPC* kid = Kid(0.0f);
    HoopObject* hoop = kid->GetHoop();
    ASSERT_NE(hoop, nullptr);
    EXPECT_NEAR(hoop->GetPosition().x, HoopKidNPC::kHoopOffset, 1e-4f);
    StruckObjectKit::AddSolid(&m_screen->Env(), 7.5f, 8.5f, 6.0f, StruckObjectKit::kLevelSolid, 6.0f);
    Run(0.1f);
    const tbActorRef watched(hoop);
    hoop->OnDamaged(HoopAttack(HoopObject::kAttackType_Swing, HoopObject::kAttackFlag_Launch,
                               hoop->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)));
    m_screen->Frame(kStep);
    EXPECT_STREQ(HoopKidNPC::kGiveUpDialogue, kid->GetNPCComponent().GetDialogueKey());
    EXPECT_GT(kid->GetGiveUpTime(), 0.0f);
    // Past the wall and still flying right at full speed.
    Run(0.5f);
    EXPECT_GT(hoop->GetPosition().x, 9.0f);
    EXPECT_FLOAT_EQ(42.0f, hoop->GetVelocity().x);
    // It slows: each step shorter than the one before, then it stands idle without its hoop.
    f32 last = kid->GetPosition().x, lastStep = 1e9f;
    while (kid->GetGiveUpTime() < HoopKidNPC::kGiveUpWalk - 0.05f) {
        m_screen->Frame(kStep);
        const f32 step = kid->GetPosition().x - last;
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, lastStep + 1e-5f);
        last = kid->GetPosition().x;
        lastStep = step;
    }
    Run(0.2f);
    EXPECT_EQ(kid->GetHoop(), nullptr);
    EXPECT_TRUE(kid->IsPlaying("idle"));
    const f32 stood = kid->GetPosition().x;
    Run(1.0f);
    EXPECT_FLOAT_EQ(stood, kid->GetPosition().x);
    EXPECT_EQ(watched.Get(), hoop) << "the hoop flies on; only the kid forgot it";
    EXPECT_STREQ(HoopKidNPC::kGiveUpDialogue, kid->GetNPCComponent().GetLastStartedKey());
}

TEST_F(HoopKidTest, TheKidKicksWhenCloseTurnsTowardAFarHoopAndRunsAfterAVeryFarOne) {
    const struct {
        f32 dx, dy;
        bool kick;
        bool facesLeft;
        bool runs;
    } cases[] = {
        {1.0f, 0.0f, true, false, false},   // ahead within reach: kicked forward
        {-2.0f, 0.5f, true, false, false},  // behind within reach: still kicked the way it faces
        {1.0f, 1.5f, false, false, false},  // too high
        {2.6f, 0.0f, false, false, false},  // out of reach, not far enough to turn for
        {-3.0f, 0.0f, false, true, false},  // far behind: turns
        {-13.0f, 0.0f, false, true, true},  // very far behind: turns and runs
        {13.0f, 0.0f, false, false, true},
    };
    for (const auto& c : cases) {
        HoopKidNPC* kid = Kid(0.0f);
        HoopObject* hoop = kid->GetHoop();
        ASSERT_NE(hoop, nullptr);
        hoop->SetPosition(kid->GetPosition() + tbVector3(c.dx, c.dy, 0.0f));
        hoop->SetVelocity(tbVector3());
        const f32 x0 = kid->GetPosition().x;
        kid->Update(kStep);
        EXPECT_EQ(c.kick ? 1 : 0, kid->GetKickCount()) << c.dx << "," << c.dy;
        if (c.kick) {
            EXPECT_FLOAT_EQ(HoopObject::kKickSpeedX, hoop->GetVelocity().x);
            EXPECT_FLOAT_EQ(HoopObject::kKickSpeedY, hoop->GetVelocity().y);
        }
        EXPECT_EQ(c.facesLeft, kid->IsFacingLeft()) << c.dx;
        EXPECT_EQ(c.runs, kid->IsRunning()) << c.dx;
        EXPECT_FLOAT_EQ(c.runs ? HoopKidNPC::kRunRate : 1.0f, kid->GetAnim()->GetSpeed()) << c.dx;
        // The next frame it moves at its pace in the way it faces.
        const f32 pace = c.runs ? HoopKidNPC::kRunSpeed : HoopKidNPC::kWalkSpeed;
        kid->Update(kStep);
        EXPECT_NEAR(kid->GetPosition().x - x0, (c.facesLeft ? -pace : pace) * kStep, 1e-4f) << c.dx;
        hoop->Destroy();
        kid->Destroy();
        m_screen->Frame(kStep);
    }
}

TEST_F(HoopKidTest, KicksComeAtMostOnceASecondAndEveryFiveSecondsOneSendsTheHoopBack) {
    HoopKidNPC* kid = Kid(0.0f);
    HoopObject* hoop = kid->GetHoop();
    std::vector<f32> kicks;
    std::vector<f32> speeds;
    for (int32 i = 0; i < int32(12.0f / kStep); ++i) {
        // The hoop keeps lying at the kid's feet, the closest it can be.
        hoop->SetPosition(kid->GetPosition() + tbVector3(0.5f, HoopObject::kHalfSize, 0.0f));
        hoop->SetVelocity(tbVector3());
        const int32 before = kid->GetKickCount();
        m_screen->Frame(kStep);
        if (kid->GetKickCount() != before) {
            kicks.push_back(f32(i) * kStep);
            speeds.push_back(hoop->GetVelocity().x);
        }
    }
    ASSERT_GE(kicks.size(), 10u);
    for (size_t k = 1; k < kicks.size(); ++k) EXPECT_GE(kicks[k] - kicks[k - 1], 1.0f - 1e-3f) << k;
    // The kid faces right throughout: the turned-back kicks are the ones sent left.
    int32 back = 0;
    for (size_t k = 0; k < speeds.size(); ++k) {
        if (speeds[k] < 0.0f) {
            ++back;
            EXPECT_GE(kicks[k], HoopKidNPC::kTurnBackTime - 1e-3f) << k;
        }
    }
    EXPECT_EQ(2, back);
}

TEST_F(HoopKidTest, ADroppedHoopBouncesTwiceToTwoThirdsThenRollsAtFour) {
    HoopObject* hoop = Hoop(0.0f);
    hoop->SetPosition(tbVector3(0.0f, 6.0f, 0.0f));
    hoop->SetVelocity(tbVector3());
    std::vector<f32> landings, rebounds;
    f32 lastVy = 0.0f;
    for (int32 i = 0; i < int32(3.0f / kStep); ++i) {
        m_screen->Frame(kStep);
        const f32 vy = hoop->GetVelocity().y;
        if (lastVy < 0.0f && vy >= 0.0f) {
            landings.push_back(lastVy);
            rebounds.push_back(vy);
        }
        lastVy = vy;
    }
    ASSERT_EQ(3u, landings.size());
    for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(rebounds[k], -landings[k] / 1.5f, 1e-3f) << k;
    EXPECT_FLOAT_EQ(0.0f, rebounds[2]);
    EXPECT_EQ(2, hoop->GetBounceCount());
    EXPECT_FLOAT_EQ(-HoopObject::kRollSpeed, hoop->GetVelocity().x) << "it fell straight, which rolls left";
    EXPECT_TRUE(hoop->GetBody()->IsOnGround());
}

TEST_F(HoopKidTest, AWallTurnsAHoopRollingOnTheFloorBackForGood) {
    // Far enough that the hoop has settled into its roll when it meets the wall.
    StruckObjectKit::AddSolid(&m_screen->Env(), 7.5f, 8.5f, 4.0f, StruckObjectKit::kLevelSolid, 4.0f);
    HoopObject* hoop = Hoop(0.0f);
    hoop->Kick(1.0f);
    Run(3.0f);
    EXPECT_FLOAT_EQ(-HoopObject::kRollSpeed, hoop->GetVelocity().x);
    EXPECT_LT(hoop->GetPosition().x, 3.0f) << "it rolled away from the wall";
}

TEST_F(HoopKidTest, ThreeThrustsAndMoreThanFiveSecondsAirborneEarnTheJugglingAchievement) {
    const struct {
        int32 thrusts;
        f32 landAt;  // seconds after the first thrust; negative: never
        bool earned;
    } cases[] = {{3, -1.0f, true}, {2, -1.0f, false}, {3, 4.0f, false}};
    for (const auto& c : cases) {
        AchievementLog achievements;
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 4.0f, 0.0f), 0);
        hero->SetTypeKey(1);
        hero->SetOnGround(false);
        HoopObject* hoop = Hoop(0.0f);
        for (int32 k = 0; k < c.thrusts; ++k)
            EXPECT_EQ(33u, hoop->GetHitFlags(HoopAttack(HoopObject::kAttackType_Thrust, 0, tbVector3(), 0.0f, hero)));
        EXPECT_EQ(c.thrusts, hoop->GetChainHits(0));
        for (int32 i = 0; i < int32(5.5f / kStep); ++i) {
            hero->SetOnGround(c.landAt >= 0.0f && std::fabs(f32(i) * kStep - c.landAt) < 0.5f * kStep);
            m_screen->Frame(kStep);
        }
        EXPECT_EQ(c.earned, achievements.Count(HoopObject::kAchievement_Juggle) > 0) << c.thrusts << " " << c.landAt;
        if (c.landAt >= 0.0f) {
            EXPECT_EQ(0, hoop->GetChainHits(0));
        }
        // Attacks of anything but a player build no chain.
        hoop->GetHitFlags(HoopAttack(HoopObject::kAttackType_Thrust, 0, tbVector3(), 0.0f, hoop));
        EXPECT_EQ(c.landAt >= 0.0f ? 0 : c.thrusts, hoop->GetChainHits(0));
        m_screen->Env().RemovePlayer(hero);
        hero->Destroy();
        hoop->Destroy();
        m_screen->Frame(kStep);
    }
}

TEST_F(HoopKidTest, OnlyTheExactNameFindsTheKid) {
    const HoopKidNPC* kid = Kid(0.0f);
    EXPECT_TRUE(kid->IsNamed("HoopKid"));
    EXPECT_FALSE(kid->IsNamed("hoopKid"));
    EXPECT_FALSE(kid->IsNamed("HoopKid2"));
    EXPECT_FALSE(kid->IsNamed(nullptr));
}

class HoopKidGymTest : public SampleGameTest {};

TEST_F(HoopKidGymTest, TheLevelGymsStruckRoomHasAKidChasingItsHoopAlongTheFloor) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_LEVEL_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_NE(hero, nullptr);
    gkEnv* env = World()->GetEnv();
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) StepFrames(1);
    // The struck objects' room is the second screen.
    MoveHero(heroActor, tbVector3(40.0f, heroActor->GetPosition().y + 0.2f, 0.0f));
    // The slide into the room flushes what the room before it held, the kid seen from there too.
    for (int32 i = 0; i < 240 && !env->IsRoomTransitionRunning(); ++i) StepFrames(1);
    ASSERT_TRUE(env->IsRoomTransitionRunning());
    for (int32 i = 0; i < 240 && (env->IsRoomTransitionRunning() || !env->FindActorByType(HoopKidNPC::kTypeKey)); ++i)
        StepFrames(1);
    auto* kid = static_cast<HoopKidNPC*>(env->FindActorByType(HoopKidNPC::kTypeKey));
    ASSERT_NE(kid, nullptr) << m_log.Text();
    ASSERT_NE(kid->GetHoop(), nullptr);
    EXPECT_TRUE(kid->IsNamed("HoopKid"));
    // The room's wind blows the hero back out of it: he is held in the middle.
    const tbVector3 stand(40.0f, heroActor->GetPosition().y, 0.0f);
    const f32 kidStart = kid->GetPosition().x;
    for (int32 i = 0; i < 120; ++i) {
        MoveHero(heroActor, stand);
        StepFrames(1);
    }
    const HoopObject* hoop = kid->GetHoop();
    ASSERT_NE(hoop, nullptr);
    EXPECT_GE(kid->GetKickCount(), 1);
    EXPECT_NEAR(hoop->GetPosition().y - kid->GetPosition().y, HoopObject::kHalfSize, 0.01f)
        << "the hoop rolls on the kid's floor";
    EXPECT_FLOAT_EQ(HoopObject::kRollSpeed, std::fabs(hoop->GetVelocity().x));
    // The kid walks after it.
    EXPECT_EQ(hoop->GetPosition().x < kid->GetPosition().x, kid->IsFacingLeft());
    EXPECT_GT(std::fabs(kid->GetPosition().x - kidStart), 4.0f);
}

}  // namespace

}  // namespace HoopKidTests
