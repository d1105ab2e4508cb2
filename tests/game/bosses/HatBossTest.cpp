// The hat boss: his rule tables (shop lines, fancy rows, military choice, javelin speeds, cup
// throws, cane turns, the hand's catch, the stalk marker, the visits' moves), construction by
// campaign, his damage rules, the king's retry and the shop's walk into the fight through real
// frames, his defeat (one bounce, no talk in a challenge) and a visit after it; and his
// javelin and crockery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlowTransitionFade.h"
#include "bosses/HatBoss.h"
#include "bosses/HatBossCarpet.h"
#include "bosses/HatBossHorse.h"
#include "bosses/HatBossJavelin.h"
#include "bosses/HatBossSaucer.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "enemies/OrbitProjectile.h"
#include "enemies/Projectile.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbShapeDraw.h"
#include "render/tbVertexBuffer.h"
#include "world/tbGameCamera.h"
#include "npc/NPCComponent.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbGLTestContext.h"
#include "tbSampleHatBoss.h"
#include "world/tbLevel.h"
#include "data/tbPakFile.h"

namespace HatBossTests {

namespace {

using H = HatBoss;
using J = HatBossJavelin;
using S = HatBossSaucer;

// --- Tables ------------------------------------------------------------------------------------

TEST(HatBossTables, ShopFlagsPickTheShopLine) {
    const struct {
        uint32 flags;
        bool alchemist;
        int32 aux, count;
        const char* line;
    } rows[] = {
        {0x0, false, 0, 0, "NPC_Hat_01"},        {0x20, false, 0, 1, "NPC_Hat_02"},
        {0x50, false, 0, 2, "NPC_Hat_03"},       {0x70, false, 0, 3, nullptr},
        {0x2000000F, false, 0, 0, "NPC_Hat_01"}, {0x20000000, true, 0, 4, nullptr},
        {0x20000010, true, 5, 1, "NPC_Hat_02"},
    };
    for (const auto& r : rows) {
        const int32 n = H::ShopFlagCount(r.flags, r.alchemist, r.aux);
        EXPECT_EQ(n, r.count) << std::hex << r.flags;
        const char* line = H::ShopDialogue(n);
        if (r.line) {
            ASSERT_NE(line, nullptr);
            EXPECT_STREQ(line, r.line);
        } else {
            EXPECT_EQ(line, nullptr) << n;
        }
    }
}

TEST(HatBossTables, FancyRowsMilitaryChoiceAndThrows) {
    const std::vector<int32> row0 = {H::kState_JumpRise, H::kState_BounceContact, H::kState_JumpRise,
                                     H::kState_RemoveHat, 0};
    const std::vector<int32> row2 = {H::kState_BounceContact, H::kState_JumpRise, H::kState_JumpRise,
                                     H::kState_BounceContact, H::kState_RemoveHat};
    for (int32 step = 0; step < 5; ++step) {
        EXPECT_EQ(H::FancyPatternState(0, step), row0[size_t(step)]) << step;
        EXPECT_EQ(H::FancyPatternState(3, step), row0[size_t(step)]) << "the rows come round again";
        EXPECT_EQ(H::FancyPatternState(2, step), row2[size_t(step)]) << step;
    }
    EXPECT_EQ(H::FancyPatternState(1, 5), 0) << "no change past the row's end";

    // Four rounds: javelins, run, javelins, run; three: run, javelins, run. A phase ends on a run.
    auto attacks = [](int32 rounds) {
        std::vector<int32> out;
        for (int32 step = 0; step < rounds; ++step) out.push_back(H::MilitaryAttack(rounds, step));
        return out;
    };
    const int32 J_ = H::kState_JavelinThrow, R_ = H::kState_MilitaryRun;
    EXPECT_EQ(attacks(4), (std::vector<int32>{J_, R_, J_, R_}));
    EXPECT_EQ(attacks(3), (std::vector<int32>{R_, J_, R_}));

    const struct {
        int32 size, left;
        f32 speed;
    } javelins[] = {{2, 2, 6.0f},  {2, 1, 14.0f}, {3, 3, 18.0f}, {3, 2, 2.5f},
                    {3, 1, 10.0f}, {2, 3, 15.0f}, {0, 0, 15.0f}};
    for (const auto& j : javelins) EXPECT_FLOAT_EQ(H::JavelinSpeed(j.size, j.left), j.speed) << j.size << j.left;

    const struct {
        int32 before;
        f32 speed, height;
    } cups[] = {{0, 12.0f, 0.3f}, {1, 10.0f, 0.8f}, {2, 8.0f, 0.8f}};
    for (const auto& c : cups) {
        EXPECT_FLOAT_EQ(H::CupThrowFor(c.before).speed, c.speed) << c.before;
        EXPECT_FLOAT_EQ(H::CupThrowFor(c.before).height, c.height) << c.before;
    }

    // A run of 4 to 7 bounces turns toward its target only on the counts that divide by 3.
    std::vector<int32> turns;
    for (int32 left = 7; left >= 1; --left) {
        if (H::BounceTurns(left)) turns.push_back(left);
    }
    EXPECT_EQ(turns, (std::vector<int32>{6, 3}));
}

TEST(HatBossTables, TheHandCatchesAHatOnceItSweepsPast) {
    const struct {
        f32 previous, angle;
        bool facingLeft, caught;
    } rows[] = {
        {0.40f, 0.50f, false, true},
        {0.50f, 0.60f, false, false},
        {5.80f, 5.82f, true, true},
        // fmod keeps the sign: a hat still at a negative angle has not reached the hand.
        {-6.0f, -5.8f, false, false},
        {6.2831853f + 0.4f, 6.2831853f + 0.5f, false, true},
        {-0.2f, 0.5f, false, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(H::PassesHand(r.previous, r.angle, r.facingLeft), r.caught) << r.previous << " " << r.angle;
    }
}

TEST(HatBossTables, StalkMarkerAndVisitMoves) {
    const struct {
        f32 progress;
        int32 marker;
    } markers[] = {{0.0f, 0}, {2.7f, 2}, {6.0f, 6}, {7.0f, 0}, {-1.0f, 0}, {1e9f, 0}, {std::nanf(""), 0}};
    for (const auto& m : markers) EXPECT_EQ(H::StalkMarker(m.progress, H::kMarkerCount), m.marker) << m.progress;

    const struct {
        f32 progress, next;
        tbVector3 move;
    } visits[] = {{1.0f, 2.0f, {19.2f, 12.8f, 0.0f}},
                  {2.0f, 3.0f, {-19.2f, 19.2f, 0.0f}},
                  {3.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
                  {4.0f, 0.0f, {0.0f, 0.0f, 0.0f}}};
    for (const auto& v : visits) {
        const H::VisitMove move = H::VisitDeparture(v.progress);
        EXPECT_FLOAT_EQ(move.next, v.next) << v.progress;
        EXPECT_FLOAT_EQ(move.move.x, v.move.x) << v.progress;
        EXPECT_FLOAT_EQ(move.move.y, v.move.y) << v.progress;
    }
}

TEST(HatBossTables, DropLandingSpotsDashClingsAndGallopPauses) {
    // Bounds -20..20, centre 0, the boss at 10 facing right (f +1).
    const struct {
        uint32 bits;
        f32 target, landing;
    } rows[] = {
        {0, -5.0f, -5.0f},                      // the target's x
        {0, 11.0f, 6.4f},                       // within 1.6 of the boss: the fallback C + 6.4 f
        {0, 25.0f, 6.4f},                       // outside the bounds
        {1, -5.0f, 1.4f},                       // short of the target, on the boss's side
        {1, 30.0f, 0.0f},                       // outside: the centre
        {2, -5.0f, -5.0f},  {2, 10.5f, -6.4f},  // the fallback C - 6.4 f
        {3, -5.0f, -11.4f}, {3, 19.0f, 25.4f},  // the preferred spot, even outside
        {4, -5.0f, -5.0f},                      // only the low two bits count
    };
    const tbShape bounds(tbVector3(0.0f, 0.0f, 0.0f), 20.0f, 10.0f, 1.0f);
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(H::DropLandingX(r.bits, r.target, 10.0f, 1.0f, bounds), r.landing) << r.bits << " " << r.target;
    }
    const tbShape wide(tbVector3(0.0f, 0.0f, 0.0f), 40.0f, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(H::DropLandingX(1, 10.0f, -30.0f, 1.0f, wide), 0.0f) << "32 or more away";

    const struct {
        uint32 count;
        int32 clings;
    } clings[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {6, 1}, {7, 0}};
    for (const auto& c : clings) EXPECT_EQ(H::DashClings(c.count), c.clings) << c.count;

    EXPECT_FLOAT_EQ(H::GallopPause(0), 0.233333f);
    EXPECT_FLOAT_EQ(H::GallopPause(4), 0.15f);
    EXPECT_FLOAT_EQ(H::GallopPause(5), 0.05f);
}

// --- The boss on a screen ------------------------------------------------------------------------

class HatBossTest : public ::testing::Test {
protected:
    explicit HatBossTest(int32 mode = 0) : m_kit(true, mode) {
        tbRandom::Seed(7);
        g_saveSlot.uMapEncounterFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
    }

    H* Make(int32 hero, f32 progress = 0.0f, f32 talkLevel = 0.0f, f32 x = 10.0f) {
        g_saveSlot.uPlayerType = uint32(hero);
        m_points.emplace_back(new tbSpawnPoint());
        tbSpawnPoint* point = m_points.back().get();
        point->Init(&m_kit.Env(), tbSpawnPointDef(H::kTypeKey).At(tbVector3(x, 0.0f, 0.0f)));
        point->SetKeptValue(0, progress);
        point->SetKeptValue(1, talkLevel);
        auto* boss = new H(m_kit.ScreenEnv(), point, tbVector3(x, 0.0f, 0.0f));
        m_kit.AddToScreen(boss);
        m_watch.reset(new tbActorWatch(boss));
        return boss;
    }
    bool Alive() const { return m_watch && m_watch->Get(); }
    bool RunUntil(H* boss, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                const int32 now = Alive() ? boss->GetState() : -1;
                if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            },
            [&] { return Alive() && boss->GetState() == state; });
    }

    // The boss's death flash draws through a render device.
    tbGLTestContext m_gl;
    // The spawn points outlive the kit: the screen's actors write to them as it deletes them.
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    EnemyTestKit m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
    std::vector<int32> m_path;
};

class HatBossChallengeTest : public HatBossTest {
protected:
    HatBossChallengeTest() : HatBossTest(3) {}
};

TEST_F(HatBossTest, TheCampaignTheSaveAndTheStoredValuesPickTheFirstState) {
    const struct {
        int32 hero;
        uint32 encounter, dialogue;
        f32 progress;
        int32 state;  // -1: he removes himself
    } rows[] = {
        {0, 0, 0, 0.0f, H::kState_Shop},      {1, 0, 0, 0.0f, H::kState_Shop},    {3, 0, 0, 0.0f, H::kState_Lurk},
        {3, 0, 0, 6.0f, H::kState_ReEntry},   {3, 0, 0, 7.0f, H::kState_ReEntry}, {3, 0x1000, 0, 6.0f, -1},
        {0, 0x800, 0, 1.0f, H::kState_Visit}, {0, 0, 0, 2.0f, H::kState_Visit},   {1, 0, 0x20000000, 1.0f, -1},
    };
    for (const auto& r : rows) {
        g_saveSlot.uMapEncounterFlags = r.encounter;
        g_saveSlot.uDialogueFlags = r.dialogue;
        H* boss = Make(r.hero, r.progress);
        if (r.state < 0) {
            EXPECT_TRUE(boss->IsDestroyPending()) << r.hero << " " << r.progress;
            continue;
        }
        EXPECT_FALSE(boss->IsDestroyPending()) << r.hero;
        EXPECT_EQ(boss->GetStateComponent().GetPendingState(), r.state) << r.hero << " " << r.progress;
        EXPECT_EQ(boss->IsZovaCampaign(), r.hero == 3);
        EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), H::kHealth);
        if (r.hero == 3 && r.progress >= 6.0f) {
            EXPECT_FLOAT_EQ(boss->GetTalkLevel(), 2.0f);
        }
    }
    // A boss whose intro was seen skips it and keeps his shop 24 to the left.
    g_saveSlot.uMapEncounterFlags = 0;
    g_saveSlot.uDialogueFlags = 0x10000;
    H* seen = Make(0, 0.0f, 0.0f, 30.0f);
    EXPECT_TRUE(seen->IsIntroSeen());
    EXPECT_NEAR(seen->GetPosition().x, 6.0f, 1e-3f);
}

TEST_F(HatBossTest, CreditSpawnPointsPose) {
    g_saveSlot.uPlayerType = 0;
    H* boss = m_kit.Spawn<H>({{"creditsWindowBreak", "TRUE"}}, tbVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), H::kState_CreditPose);
    EXPECT_TRUE(boss->IsFacingLeft());
    m_watch.reset(new tbActorWatch(boss));
    // He speeds up, bounces off to the right and is gone once off screen.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(10.0f), [&] { m_kit.Frames(1); }, [&] { return !Alive(); }));
}

TEST_F(HatBossTest, TheKingCannotFellHimBeforeTheCrownAndTypeFourBlowsDoNotPush) {
    H* boss = Make(3, 6.0f);
    m_kit.Frames(1);
    boss->GetCombat().SetHealth(3.0f);
    AttackData blow = EnemyTestKit::Blow(5, boss->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), 1.0f, 5.0f);
    boss->PrepareHit(blow);
    EXPECT_FLOAT_EQ(blow.GetDamage(), 2.0f) << "the killing blow leaves exactly one point";
    AttackData scratch = EnemyTestKit::Blow(5, tbVector3(), 1.0f, 1.0f);
    boss->PrepareHit(scratch);
    EXPECT_FLOAT_EQ(scratch.GetDamage(), 1.0f) << "a blow that does not kill is kept";

    // Elsewhere the blow is the base's to judge.
    H* shopkeeper = Make(0);
    shopkeeper->GetCombat().SetHealth(3.0f);
    AttackData other = EnemyTestKit::Blow(5, tbVector3(), 1.0f, 5.0f);
    shopkeeper->PrepareHit(other);
    EXPECT_GE(other.GetDamage(), 3.0f);
}

TEST_F(HatBossTest, TheAlchemistsBlowsDoNoDamageWhileTheHatsGather) {
    H* boss = Make(1);
    m_kit.Frames(1);
    boss->GetStateComponent().SetState(H::kState_SummonHats, true);
    ASSERT_TRUE(FrameRun::StepThenLook(
        60, [&] { m_kit.Frames(1); }, [&] { return boss->GetHatCount() > 0; }));
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 2u);
    H* other = Make(0);
    m_kit.Frames(1);
    other->GetStateComponent().SetState(H::kState_SummonHats, true);
    ASSERT_TRUE(FrameRun::StepThenLook(
        60, [&] { m_kit.Frames(1); }, [&] { return other->GetHatCount() > 0; }));
    EXPECT_NE(other->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 2u);
}

TEST_F(HatBossTest, LeavingTheCrownLeapOrTheWallClingRestoresHisBodyAndFall) {
    H* boss = Make(3, 7.0f);
    m_kit.Frames(1);
    tbStateComponent& state = boss->GetStateComponent();
    tbPhysicsCharacterBox2D* body = boss->GetCharacter();
    ASSERT_NE(body, nullptr);
    uint32 category = 0, mask = 0;
    // The leap off the arena passes through everything; landing anywhere but on the horse ends that.
    state.SetState(H::kState_CrownLeapOff, true);
    m_kit.Frames(1);
    ASSERT_EQ(boss->GetState(), H::kState_CrownLeapOff);
    body->GetCollisionFilter(category, mask);
    ASSERT_EQ(mask, 0u);
    state.SetState(H::kState_CrownIdle, true);
    m_kit.Frames(1);
    body->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, 16u);
    EXPECT_EQ(mask, 0x82C7u);

    // Clinging to a wall holds him up; letting go gives his weight back.
    state.SetState(H::kState_WallCling, true);
    m_kit.Frames(1);
    ASSERT_EQ(body->m_acceleration.y, 0.0f);
    state.SetState(H::kState_CrownIdle, true);
    m_kit.Frames(1);
    EXPECT_EQ(body->m_acceleration.y, H::kGravity);
}

TEST_F(HatBossTest, TheKingsRetryGoesStraightToTheSummonOrThroughTheCrown) {
    const struct {
        f32 progress;
        std::vector<int32> path;
    } rows[] = {
        {6.0f, {H::kState_ReEntry, H::kState_SummonHats}},
        {7.0f, {H::kState_ReEntry, H::kState_CrownBrandish}},
    };
    for (const auto& r : rows) {
        m_path.clear();
        m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
        H* boss = Make(3, r.progress);
        ASSERT_TRUE(RunUntil(boss, r.path.back(), 5.0f)) << ::testing::PrintToString(m_path);
        EXPECT_EQ(m_path, r.path) << r.progress;
    }
}

TEST_F(HatBossTest, AtTheFirstSummonAPartnerBesideHimStepsInBehindTheLead) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    TestHero* near = m_kit.Screen().AddHero(1, nullptr, tbVector3(4.0f, 0.0f, 0.0f));
    TestHero* far = m_kit.Screen().AddHero(2, nullptr, tbVector3(-8.0f, 0.0f, 0.0f));
    for (TestHero* partner : {near, far}) m_kit.Env().RegisterPlayer(partner, true);
    // Without the level's markers the king's retry lands him at the origin.
    H* boss = Make(3, 6.0f);
    ASSERT_TRUE(RunUntil(boss, H::kState_SummonHats, 5.0f)) << ::testing::PrintToString(m_path);
    bool nearMoved = false, farMoved = false;
    for (int32 i = 0; i < FrameRun::FramesIn(0.6f); ++i) {
        m_kit.Frames(1);
        nearMoved = nearMoved || near->GetPlayerState() == Player::kPlayerState_MoveToPoint;
        farMoved = farMoved || far->GetPlayerState() == Player::kPlayerState_MoveToPoint;
    }
    EXPECT_TRUE(nearMoved) << "the partner within 6.4 of him steps away";
    EXPECT_FALSE(farMoved) << "one farther off stays";
    EXPECT_NEAR(near->GetPosition().x, -12.4f, 0.5f) << "2.4 behind the lead";
    EXPECT_NEAR(far->GetPosition().x, -8.0f, 0.5f);
}

TEST_F(HatBossTest, ThreePurchasesOpenTheFightWhichSwapsHats) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(0, 0.0f, 0.0f, 10.0f);
    m_kit.Frames(2);
    ASSERT_NE(boss->GetNPC(), nullptr);
    EXPECT_STREQ(boss->GetNPC()->GetDialogueKey(), "NPC_Hat_01");
    g_saveSlot.uDialogueFlags |= 0x10;
    m_kit.Frames(1);
    EXPECT_STREQ(boss->GetNPC()->GetDialogueKey(), "NPC_Hat_02") << "the line follows the count";
    EXPECT_EQ(boss->GetState(), H::kState_Shop);
    g_saveSlot.uDialogueFlags |= 0x60;
    ASSERT_TRUE(RunUntil(boss, H::kState_MilitaryIdle, 20.0f)) << ::testing::PrintToString(m_path);
    // The fight's start hands over to the military phase in the frame it comes.
    const std::vector<int32> opening = {H::kState_Intro, H::kState_SummonHats, H::kState_GrabHat, H::kState_FightReady,
                                        H::kState_MilitaryIdle};
    EXPECT_EQ(m_path, opening);
    EXPECT_TRUE(boss->HasFightStarted());
    EXPECT_EQ(boss->GetHatKind(), H::kHat_Military);
    EXPECT_EQ(boss->GetHatCount(), 0) << "the summon's hats went with the grab";
    EXPECT_NE(g_saveSlot.uDialogueFlags & 0x10000, 0u);
    // The military phase runs its rounds and swaps to the fancy hat.
    ASSERT_TRUE(RunUntil(boss, H::kState_FancyIdle, 60.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(boss->GetHatKind(), H::kHat_Fancy);
    EXPECT_EQ(boss->GetFancyPhaseCount(), 0);
}

TEST_F(HatBossTest, ALaterSummonsHatsCircleHimTurnIntoTheNewHatAndAreTakenAsTheyPassHisHand) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(0, 0.0f, 0.0f, 10.0f);
    m_kit.Frames(2);
    g_saveSlot.uDialogueFlags |= 0x70;
    ASSERT_TRUE(RunUntil(boss, H::kState_MilitaryIdle, 20.0f)) << ::testing::PrintToString(m_path);
    ASSERT_TRUE(RunUntil(boss, H::kState_SummonHats, 60.0f)) << ::testing::PrintToString(m_path);
    ASSERT_TRUE(FrameRun::StepThenLook(
        120, [&] { m_kit.Frames(1); }, [&] { return boss->GetHatCount() == 6; }));
    OrbitProjectile* first = boss->GetHat(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKind(), H::kOrbitMilitaryHat) << "the hats show the hat he takes off";
    const f32 before = first->GetOrbitAngle();
    m_kit.Frames(2);
    EXPECT_NE(first->GetOrbitAngle(), before) << "they circle him";
    std::vector<std::unique_ptr<tbActorWatch>> hats;
    for (int32 i = 0; i < 6; ++i) hats.emplace_back(new tbActorWatch(boss->GetHat(i)));
    ASSERT_TRUE(RunUntil(boss, H::kState_GrabHat, 5.0f)) << ::testing::PrintToString(m_path);
    for (int32 i = 0; i < 6; ++i) {
        if (OrbitProjectile* hat = boss->GetHat(i)) {
            EXPECT_EQ(hat->GetKind(), H::kOrbitFancyHat) << i;
        }
    }
    // The hand takes every hat as it passes, before the grab is over.
    int32 taken = 0;
    for (int32 frame = 0; frame < 120 && boss->GetState() == H::kState_GrabHat; ++frame) {
        m_kit.Frames(1);
        if (boss->GetState() != H::kState_GrabHat) break;
        taken = 0;
        for (const auto& hat : hats) taken += hat->Get() == nullptr ? 1 : 0;
    }
    EXPECT_EQ(taken, 6);
    EXPECT_EQ(boss->GetHatKind(), H::kHat_Fancy);
}

TEST_F(HatBossTest, TheDeathFallBouncesOnceThenSettles) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(0);
    m_kit.Frames(1);
    boss->GetStateComponent().SetState(H::kState_FightStart, true);
    m_kit.Frames(2);
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f)), 0);
    ASSERT_TRUE(RunUntil(boss, H::kState_Death, 1.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(m_kit.Env().IsDeathHandlingSuppressed()) << "beaten, a hero's death ends nothing";
    int32 bounces = 0;
    bool wasBounced = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(6.0f),
        [&] {
            m_kit.Frames(1);
            if (boss->HasDeathBounced() && !wasBounced) {
                ++bounces;
                EXPECT_NEAR(boss->GetVelocity().x, boss->IsFacingLeft() ? 8.0f : -8.0f, 1.5f);
            }
            wasBounced = boss->HasDeathBounced();
        },
        [&] { return boss->HasDeathSettled(); }));
    EXPECT_EQ(bounces, 1);
    EXPECT_FLOAT_EQ(boss->GetVelocity().x, 0.0f);
}

TEST_F(HatBossTest, BeatenHeDropsHisScrollBouncesAwayAndWaitsForAVisit) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    g_saveSlot.uSongScrollsCollected = 0;
    H* boss = Make(0);
    tbSpawnPoint* point = m_points.back().get();
    const tbVector3 home = point->GetPosition();
    m_kit.Frames(1);
    m_kit.Env().SetDeathHandlingSuppressed(true);  // as his death left it
    boss->GetStateComponent().SetState(H::kState_Defeated, true);
    ASSERT_TRUE(RunUntil(boss, H::kState_Visit, 20.0f)) << ::testing::PrintToString(m_path);
    EXPECT_FALSE(m_kit.Env().IsDeathHandlingSuppressed()) << "once he tumbles off, a hero's death counts again";
    // The tumble hands over to the first bounce in the frame it comes.
    const std::vector<int32> path = {H::kState_Defeated, H::kState_BounceRise, H::kState_BounceFall,
                                     H::kState_BounceContact, H::kState_BounceRise};
    ASSERT_GE(m_path.size(), path.size());
    EXPECT_EQ(std::vector<int32>(m_path.begin(), m_path.begin() + 5), path);
    EXPECT_NE(g_saveSlot.uMapEncounterFlags & 0x800, 0u);
    auto* scroll = static_cast<ItemPickup*>(m_kit.Env().FindActorByType(ItemPickup::kTypeKey));
    ASSERT_NE(scroll, nullptr) << "the first hero's scroll";
    EXPECT_EQ(scroll->GetSongIndex(), 13);
    // Off screen he becomes the shop's visitor: his next visit is further on.
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 1.0f);
    EXPECT_NEAR(point->GetPosition().x - home.x, 11.2f, 1e-3f);
    EXPECT_NEAR(point->GetPosition().y - home.y, 9.6f, 1e-3f);
}

TEST_F(HatBossTest, HisFallCallsBackOnlyTheJavelinsAmongHisChildren) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(0);
    m_kit.Frames(1);
    auto* javelin = new J(m_kit.ScreenEnv(), tbVector3(0.0f, -9.5f, 0.0f), tbVector3());
    boss->AddChild(javelin);
    auto* other = new tbActor(m_kit.ScreenEnv(), nullptr);
    boss->AddChild(other);
    tbActorWatch otherWatch(other);
    m_kit.Frames(2);
    boss->GetStateComponent().SetState(H::kState_Death, true);
    m_kit.Frames(1);
    EXPECT_TRUE(javelin->IsReleased());
    EXPECT_FALSE(otherWatch.IsDeleted());
}

TEST_F(HatBossTest, KilledOffScreenInTheChargeHeFallsInsideTheArena) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(3, 6.0f);
    m_kit.Frames(1);
    tbGameCamera* camera = m_kit.Env().GetGameCamera();
    ASSERT_NE(camera, nullptr);
    const tbShape arena(tbVector3(0.0f, 0.0f, 0.0f), 20.0f, 12.0f, 1.0f);
    camera->SetBoundsOverride(arena);
    camera->SetUseBoundsOverride(true);
    boss->GetStateComponent().SetState(H::kState_HorseCharge, true);
    m_kit.Frames(2);
    const tbVector3 far(60.0f, 30.0f, 0.0f);
    boss->SetPosition(far);
    if (boss->GetPhysicsCharacter()) boss->GetPhysicsCharacter()->SetPosition(far);
    boss->GetStateComponent().SetState(H::kState_Death, true);
    m_kit.Frames(1);
    EXPECT_LE(boss->GetPosition().x, arena.GetMax().x);
    EXPECT_LE(boss->GetPosition().y, arena.GetMax().y + 1.0f);
    EXPECT_EQ(boss->GetHorse(), nullptr) << "the horse is left at the fall";
}

TEST_F(HatBossTest, TheKingsEpilogueFadesTalksAndWalksHimOff) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(3, 7.0f);
    m_kit.Frames(1);
    boss->GetStateComponent().SetState(H::kState_Defeated, true);
    ASSERT_TRUE(RunUntil(boss, H::kState_EpilogueFades, 15.0f)) << ::testing::PrintToString(m_path);
    ASSERT_NE(boss->GetFade(0), nullptr);
    ASSERT_NE(boss->GetFade(1), nullptr);
    EXPECT_EQ(boss->GetFade(0)->GetKind(), 5);
    EXPECT_EQ(boss->GetFade(1)->GetKind(), 6);
    ASSERT_TRUE(RunUntil(boss, H::kState_EpilogueWalk, 15.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(m_path, (std::vector<int32>{H::kState_Defeated, H::kState_EpilogueFades, H::kState_EpilogueTalk,
                                          H::kState_EpilogueWalk}));
    EXPECT_EQ(boss->GetFade(0), nullptr) << "each fade is gone once it has run";
    EXPECT_EQ(boss->GetFade(1), nullptr);
    EXPECT_EQ(boss->GetFadeIndex(), 1);
    const f32 x = boss->GetPosition().x;
    m_kit.RunFor(1.0f);
    ASSERT_TRUE(Alive()) << "he stays as a walking figure";
    EXPECT_GT(std::fabs(boss->GetPosition().x - x), 5.0f) << "he walks off at his walk speed";
}

TEST_F(HatBossChallengeTest, AChallengeDefeatNeverTalks) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(0);
    m_kit.Frames(1);
    boss->GetStateComponent().SetState(H::kState_Defeated, true);
    m_kit.RunFor(9.0f);
    ASSERT_TRUE(Alive());
    EXPECT_EQ(boss->GetState(), H::kState_Defeated);
    EXPECT_FALSE(boss->IsTalkStarted());
}

TEST_F(HatBossTest, InTheSampleShopTheKingWalksThroughTheCounterOnlyOnceTheKeeperIsGone) {
    std::string error;
    ASSERT_TRUE(tbSampleHatBoss::Write(".", &error)) << error;
    tbPakFile* pak = tbPakFile::Acquire(tbSampleHatBoss::kChallengePak);
    ASSERT_NE(pak, nullptr);
    m_kit.Env().LoadLevel(tbSampleHatBoss::kChallengeLevelPath);
    tbLevel* level = m_kit.Env().GetLevel();
    ASSERT_NE(level, nullptr);
    const int32 counter = level->FindLayerIndex("collision_hard_hat");
    ASSERT_GE(counter, 0);
    ASSERT_GT(level->GetLayerBodyCount(counter), 0u);
    auto solid = [&] {
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(counter);
        for (uint32 b = 0; b < level->GetLayerBodyCount(counter); ++b) {
            if (bodies[b] && bodies[b]->GetCategoryBits() != 0) return true;
        }
        return false;
    };
    Make(3);
    EXPECT_TRUE(solid()) << "the keeper still stands behind it";
    g_saveSlot.uMapEncounterFlags = 0x1000;
    Make(3);
    EXPECT_FALSE(solid());
    m_kit.Frames(1);
    EXPECT_FALSE(Alive()) << "the shop is empty";
    tbPakFile::Release(pak);
}

TEST_F(HatBossTest, AVisitTalkSendsHimAwayAndMovesHisSpawnPoint) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    g_saveSlot.uMapEncounterFlags = 0x800;
    H* boss = Make(0, 1.0f);
    tbSpawnPoint* point = m_points.back().get();
    const tbVector3 before = point->GetPosition();
    m_kit.Frames(2);
    ASSERT_EQ(boss->GetState(), H::kState_Visit);
    EXPECT_STREQ(boss->GetNPC()->GetDialogueKey(), "Hat_PostDefeat_1_01");
    boss->GetNPC()->m_talking = true;
    m_kit.Frames(1);
    boss->GetNPC()->m_talking = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(10.0f), [&] { m_kit.Frames(1); }, [&] { return !Alive(); }));
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 2.0f);
    EXPECT_NEAR(point->GetPosition().x - before.x, 19.2f, 1e-3f);
    EXPECT_NEAR(point->GetPosition().y - before.y, 12.8f, 1e-3f);
}

TEST_F(HatBossTest, HisLandingShockwavesSlideTheirReachAlongTheFloorEitherWay) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(3, 0.0f, 0.0f, 30.0f);
    m_kit.Frames(1);
    const tbVector3 from = boss->GetPosition();
    boss->SpawnShockwaves();
    tbActor* waves[4] = {};
    ASSERT_EQ(m_kit.ScreenEnv()->FindActorsByType(4, waves, Projectile::kTypeKey), 2u);
    const f32 startY[2] = {waves[0]->GetPosition().y, waves[1]->GetPosition().y};
    // Past the slide's quarter second, inside the waves' lifetime.
    m_kit.Frames(FrameRun::FramesIn(0.26f));
    f32 xs[2] = {};
    for (int32 i = 0; i < 2; ++i) {
        xs[i] = waves[i]->GetPosition().x - from.x;
        EXPECT_NEAR(waves[i]->GetPosition().y, startY[i], 0.05f) << "a wave keeps to the floor";
    }
    EXPECT_NEAR(std::max(xs[0], xs[1]), 4.8f, 0.3f);
    EXPECT_NEAR(std::min(xs[0], xs[1]), -4.8f, 0.3f);
}

TEST_F(HatBossTest, TheKingsSwapAtSixHealthCrownsHimAndTheCarpetComesOnce) {
    // The arena's walls, for the sword dashes to cling to.
    m_kit.AddSolid(-22.0f, -20.0f, -12.0f, 40.0f);
    m_kit.AddSolid(20.0f, 22.0f, -12.0f, 40.0f);
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    H* boss = Make(3, 6.0f);
    ASSERT_TRUE(RunUntil(boss, H::kState_MilitaryIdle, 20.0f)) << ::testing::PrintToString(m_path);
    boss->GetCombat().SetHealth(5.0f);
    m_path.clear();
    // While his halo shines the view is framed in black and sparks rise about him; the frame
    // goes with the halo.
    int32 framedFrames = 0, mostSparks = 0;
    auto drawnEdges = [&] {
        const tbShapeDraw* tint = boss->GetScreenTint();
        const tbVertexBuffer* lines = tint ? tint->GetRenderObject().m_lineBuffer : nullptr;
        return lines ? lines->GetVertexCount() : 0;
    };
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(30.0f),
        [&] {
            m_kit.Frames(1);
            if (m_path.empty() || m_path.back() != boss->GetState()) m_path.push_back(boss->GetState());
            if (drawnEdges() == 8) ++framedFrames;
            int32 sparks = 0;
            for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_kit.Env())) {
                if (piece->GetAnimIndex() == DebrisEffect::kAnim_Halo) ++sparks;
            }
            mostSparks = std::max(mostSparks, sparks);
        },
        [&] { return boss->GetState() == H::kState_CrownIdle; }))
        << ::testing::PrintToString(m_path);
    EXPECT_GT(framedFrames, 0);
    EXPECT_GT(mostSparks, 1);
    m_kit.Frames(2);
    EXPECT_EQ(drawnEdges(), 0) << "the frame goes with the halo";
    const std::vector<int32> crowning = {H::kState_RemoveHat, H::kState_SummonHats, H::kState_CrownLeap,
                                         H::kState_CrownSummon, H::kState_CrownIdle};
    EXPECT_EQ(m_path, crowning);
    EXPECT_EQ(boss->GetHatKind(), H::kHat_Crown);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), H::kHealth) << "the crown refills his health";
    EXPECT_FLOAT_EQ(boss->GetProgress(), 7.0f) << "a retry starts with the crown";
    AttackData lethal = EnemyTestKit::Blow(5, tbVector3(), 1.0f, 50.0f);
    boss->PrepareHit(lethal);
    EXPECT_GT(lethal.GetDamage(), boss->GetCombat().GetHealth() - 1.0f) << "crowned, he can fall";

    // Worn down to 10 he calls the carpet once; later idles neither wait shorter nor call it again.
    boss->GetCombat().SetHealth(9.0f);
    m_path.clear();
    ASSERT_TRUE(RunUntil(boss, H::kState_CarpetCall, 3.0f)) << ::testing::PrintToString(m_path);
    m_kit.Frames(2);
    HatBossCarpet* carpet = boss->GetCarpet();
    ASSERT_NE(carpet, nullptr);
    ASSERT_TRUE(RunUntil(boss, H::kState_CrownIdle, 10.0f)) << ::testing::PrintToString(m_path);
    m_path.clear();
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.0f),
        [&] {
            m_kit.Frames(1);
            m_path.push_back(boss->GetState());
        },
        [&] { return boss->GetState() != H::kState_CrownIdle; }));
    EXPECT_NE(boss->GetState(), H::kState_CarpetCall);
    EXPECT_GT(m_path.size(), size_t(FrameRun::FramesIn(0.13f))) << "the idle kept its full wait";
    EXPECT_EQ(boss->GetCarpet(), carpet);
}

TEST_F(HatBossTest, ADismountedHorseGallopsOffUnblinkingAndAKilledOneBlinks) {
    H* boss = Make(3, 6.0f);
    m_kit.Frames(1);
    auto* horse = new HatBossHorse(m_kit.ScreenEnv(), boss, boss->GetPosition(), tbVector3(1.0f, 0.0f, 0.0f));
    m_kit.AddToScreen(horse);
    tbActorWatch gone(horse);
    EXPECT_EQ(horse->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 65u);
    EXPECT_EQ(horse->GetHitFlags(EnemyTestKit::Blow(37, tbVector3())), 65u);
    // A blow on the horse spares the rider for its timeout.
    AttackData blow = EnemyTestKit::Blow(5, horse->GetPosition());
    horse->OnDamaged(blow);
    EXPECT_TRUE(boss->GetCombat().HasDamageTimeout(blow.GetTimeoutEntry().m_id));
    horse->Dismount();
    int32 frames = 0;
    bool blinked = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(7.0f),
        [&] {
            m_kit.Frames(1);
            ++frames;
            if (!gone.IsDeleted() && horse->GetAnim() && !horse->GetAnim()->IsVisible()) blinked = true;
        },
        [&] { return gone.IsDeleted(); }));
    EXPECT_NEAR(frames, FrameRun::FramesIn(6.0f), 3);
    EXPECT_FALSE(blinked);

    auto* killed = new HatBossHorse(m_kit.ScreenEnv(), boss, boss->GetPosition(), tbVector3(-1.0f, 0.0f, 0.0f));
    m_kit.AddToScreen(killed);
    killed->OnKilled(EnemyTestKit::Blow(5, killed->GetPosition()));
    EXPECT_TRUE(killed->IsDead());
    m_kit.Frames(3);
    std::vector<bool> shown;
    for (int32 i = 0; i < 4; ++i) {
        m_kit.Frames(1);
        shown.push_back(killed->GetAnim() && killed->GetAnim()->IsVisible());
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
}

TEST_F(HatBossTest, TheHorseChargeEndsOnlyAtFullGallopTowardTheHeroUnlessTheHorseFalls) {
    m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    H* boss = Make(3, 7.0f, 2.0f, 8.0f);
    // As in the fight, where he is never culled: the charge runs him out of the view.
    boss->SetCullMode(tbActor::kCull_Never);
    m_kit.Frames(2);
    boss->GetStateComponent().SetState(H::kState_HorseCharge, true);
    m_kit.Frames(1);
    ASSERT_NE(boss->GetHorse(), nullptr);
    f32 charged = 0.0f, vx = 0.0f;
    bool facedTarget = false, onScreen = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(20.0f),
        [&] {
            facedTarget = (boss->IsFacingLeft() ? -1.0f : 1.0f) * (-6.0f - boss->GetPosition().x) > 0.0f;
            onScreen = std::fabs(boss->GetPosition().x) < 20.0f;
            charged = boss->GetStateComponent().GetTimeInState();
            m_kit.Frames(1);
            // The jump in keeps the charge's last speed for its first frame.
            vx = boss->GetVelocity().x;
        },
        [&] { return !Alive() || boss->GetState() != H::kState_HorseCharge; }));
    ASSERT_TRUE(Alive());
    EXPECT_EQ(boss->GetState(), H::kState_CrownJumpIn);
    EXPECT_GE(charged, H::kHorseChargeMin);
    EXPECT_GE(std::fabs(vx), 26.0f);
    EXPECT_TRUE(facedTarget);
    EXPECT_TRUE(onScreen);
    EXPECT_EQ(boss->GetHorse(), nullptr) << "dismounted";

    // A horse that falls ends the charge at once, and is not read again.
    boss->GetStateComponent().SetState(H::kState_HorseCharge, true);
    m_kit.Frames(1);
    HatBossHorse* horse = boss->GetHorse();
    ASSERT_NE(horse, nullptr);
    horse->OnKilled(EnemyTestKit::Blow(5, horse->GetPosition()));
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetState(), H::kState_CrownJumpBack);
    EXPECT_EQ(boss->GetHorse(), nullptr);
}

TEST_F(HatBossTest, TheCarpetLaysItsTilesBehindTheHeadFromEitherEdge) {
    H* boss = Make(3, 6.0f);
    const struct {
        f32 startX, direction, seconds;
        int32 tiles;
    } rows[] = {
        {-20.0f, 1.0f, 1.0f, 9},   // 13 units in a second: the tiles within reach of the head
        {20.0f, -1.0f, 1.0f, 9},   // mirrored from the right
        {-20.0f, 1.0f, 5.0f, 28},  // 45.5 units in 3.5 s covers all 28
    };
    for (const auto& r : rows) {
        auto* carpet = new HatBossCarpet(m_kit.ScreenEnv(), boss, tbVector3(r.startX, 2.0f, 0.0f),
                                         tbVector3(r.direction, 0.0f, 0.0f));
        m_kit.AddToScreen(carpet);
        m_kit.RunFor(r.seconds);
        const f32 travelled = std::fabs(carpet->GetPosition().x - r.startX);
        const int32 expected = std::min(28, int32(std::floor((travelled + HatBossCarpet::kTileReach) / 1.6f)) + 1);
        EXPECT_EQ(carpet->CountVisibleTiles(), expected) << r.startX << " " << r.seconds;
        EXPECT_NEAR(carpet->CountVisibleTiles(), r.tiles, 1) << r.startX << " " << r.seconds;
        ASSERT_NE(carpet->GetTile(1), nullptr);
        EXPECT_LT((carpet->GetTile(1)->GetPosition().x - r.startX) * r.direction, 1.7f) << "laid toward its travel";
        EXPECT_GT((carpet->GetTile(1)->GetPosition().x - r.startX) * r.direction, 1.5f);
        carpet->SetVisible(false);
        EXPECT_EQ(carpet->CountVisibleTiles(), 0);
        carpet->SetVisible(true);
        EXPECT_EQ(carpet->CountVisibleTiles(), 28) << "shown whole, unrolled or not";
        carpet->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

// --- Javelin and crockery ------------------------------------------------------------------------

class HatBossShotTest : public HatBossTest {};

TEST_F(HatBossShotTest, AJavelinOutsideTheInnerRangeFallsAway) {
    g_saveSlot.uPlayerType = 0;
    J* inside = m_kit.Shoot<J>(tbVector3(0.0f, -5.0f, 0.0f), tbVector3(0.0f, -10.0f, 0.0f));
    const f32 edge = inside->GetArena().GetMax().x - 1.0f;
    J* outside = m_kit.Shoot<J>(tbVector3(edge, -5.0f, 0.0f), tbVector3(0.0f, -10.0f, 0.0f));
    tbActorWatch gone(outside);
    m_kit.RunFor(1.0f);
    EXPECT_EQ(inside->GetState(), J::kState_Stuck);
    EXPECT_LE(inside->GetPosition().y, inside->GetArena().GetMin().y + J::kStickHeight);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return gone.IsDeleted(); }));
}

TEST_F(HatBossShotTest, ARecalledJavelinRisesSpinsAndDives) {
    g_saveSlot.uPlayerType = 0;
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    J* javelin = m_kit.Shoot<J>(tbVector3(0.0f, -9.0f, 0.0f), tbVector3(0.0f, -10.0f, 0.0f));
    ASSERT_TRUE(FrameRun::StepThenLook(
        60, [&] { m_kit.Frames(1); }, [&] { return javelin->GetState() == J::kState_Stuck; }));
    m_kit.Frames(1);
    const f32 floor = javelin->GetPosition().y;
    javelin->Release();
    ASSERT_TRUE(FrameRun::StepThenLook(
        60, [&] { m_kit.Frames(1); }, [&] { return javelin->GetState() == J::kState_Rise; }));
    int32 riseFrames = 0;
    ASSERT_TRUE(FrameRun::StepThenLook(
        60,
        [&] {
            m_kit.Frames(1);
            ++riseFrames;
        },
        [&] { return javelin->GetState() == J::kState_Hover; }));
    EXPECT_NEAR(riseFrames, 30, 2) << "half a second";
    EXPECT_NEAR(javelin->GetPosition().y - floor, J::kRiseHeight, 1e-3f);
    int32 hoverFrames = 0;
    ASSERT_TRUE(FrameRun::StepThenLook(
        60,
        [&] {
            m_kit.Frames(1);
            ++hoverFrames;
        },
        [&] { return javelin->GetState() == J::kState_Dive; }));
    EXPECT_NEAR(hoverFrames, 13, 2) << "a fifth of a second";
    EXPECT_FLOAT_EQ(javelin->GetVelocity().x, -J::kDiveSpeed) << "toward the hero on the left";
    EXPECT_FLOAT_EQ(javelin->GetVelocity().y, -J::kDiveSpeed);
    EXPECT_FLOAT_EQ(javelin->GetAcceleration().y, 0.0f);
}

TEST_F(HatBossShotTest, ABattedJavelinKeepsSixtyPercentAndTheKingHitsNone) {
    g_saveSlot.uPlayerType = 0;
    J* javelin = m_kit.Shoot<J>(tbVector3(0.0f, 5.0f, 0.0f), tbVector3(10.0f, 20.0f, 0.0f));
    m_kit.RunFor(0.2f);
    const f32 vy = javelin->GetVelocity().y;
    AttackData bat = EnemyTestKit::Blow(5, tbVector3(), -1.0f);
    ASSERT_EQ(javelin->GetHitFlags(bat), 1u);
    javelin->OnKilled(bat);
    EXPECT_FLOAT_EQ(javelin->GetVelocity().x, -J::kBatSpeed);
    EXPECT_NEAR(javelin->GetVelocity().y, -0.6f * vy, 1e-4f);
    EXPECT_EQ(javelin->GetStateComponent().GetPendingState(), J::kState_BattedBack);
    EXPECT_EQ(javelin->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0u);

    g_saveSlot.uPlayerType = 3;
    J* kings = m_kit.Shoot<J>(tbVector3(0.0f, 5.0f, 0.0f), tbVector3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(kings->GetHitFlags(bat), 0u);
}

TEST_F(HatBossShotTest, CrockeryBreaksAtTheArenaMarginsOrOnAHit) {
    S* saucer = m_kit.Shoot<S>(tbVector3(0.0f, 2.0f, 0.0f), tbVector3(12.0f, 0.0f, 0.0f), true);
    const f32 right = saucer->GetArena().GetMax().x;
    tbActorWatch saucerGone(saucer);
    f32 lastX = saucer->GetPosition().x;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f),
        [&] {
            if (!saucerGone.IsDeleted()) lastX = saucer->GetPosition().x;
            m_kit.Frames(1);
        },
        [&] { return saucerGone.IsDeleted(); }));
    EXPECT_NEAR(lastX, right - S::kSideMargin, 0.3f) << "it breaks 1.6 inside the side";

    S* cup = m_kit.Shoot<S>(tbVector3(0.0f, 2.0f, 0.0f), tbVector3(-2.0f, 16.0f, 0.0f), false);
    const f32 floorLine = cup->GetArena().GetMin().y + S::kFloorMargin;
    tbActorWatch cupGone(cup);
    f32 lastY = cup->GetPosition().y;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(4.0f),
        [&] {
            if (!cupGone.IsDeleted()) lastY = cup->GetPosition().y;
            m_kit.Frames(1);
        },
        [&] { return cupGone.IsDeleted(); }));
    EXPECT_NEAR(lastY, floorLine, 0.6f) << "a cup breaks on the floor line, not on the ground";

    S* hit = m_kit.Shoot<S>(tbVector3(0.0f, 2.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(hit->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 65u);
    hit->OnKilled(EnemyTestKit::Blow(5, tbVector3()));
    hit->GetStateComponent().Update(0.0f);
    EXPECT_TRUE(hit->IsDestroyPending());
    EXPECT_EQ(hit->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u) << "a broken cup cannot be hit again";
}

}  // namespace

}  // namespace HatBossTests
