// The giant acolyte: how he is made, his phases by health, the attack cycles, his lantern
// lobs, chest volleys and finger flames, the phase change, and the rail course he lays (the
// lanes' piece choice, the patterns, the spawn list's limit and the world shift).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaRirirBoss.h"
#include "bosses/GigaRirirProj.h"
#include "bosses/GigaRirirRailProj.h"
#include "bosses/RailLane.h"
#include "bosses/RedemptionFlame.h"
#include "combat/AttackData.h"
#include "combat/AttackDefs.h"
#include "combat/CombatCore.h"
#include "math/tbRandom.h"
#include "player/GrindRail.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbLayerWriter.h"
#include "tbLogCapture.h"
#include "tbSampleGigaRirir.h"
#include "tbSampleRiders.h"
#include "effects/SpakEffect.h"
#include "framework/DialogueManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace GigaRirirBossTests {

using GR = GigaRirirBoss;

class GigaRirirBossTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        tbRandom::Seed(11);
        std::string error;
        ASSERT_TRUE(tbSampleGigaRirir::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
    }
    GR* Make(bool skip, const tbVector3& anchor = tbVector3(10.0f, 4.0f, 0.0f)) {
        return GR::CreateOn(m_kit.ScreenEnv(), nullptr, tbVector3(10.0f, 6.0f, 0.0f), anchor, skip);
    }
    /// Frames until the boss is in `state` (at most `frames`).
    bool RunTo(GR* boss, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (boss->GetState() == state && !boss->GetStateComponent().IsStatePending()) return true;
            m_kit.Frames(1);
        }
        return boss->GetState() == state;
    }
    void Enter(GR* boss, int32 state) {
        boss->GetStateComponent().SetState(state, true);
        m_kit.Frames(1);
    }
    template <class T>
    std::vector<T*> Shots(bool (*which)(T*) = nullptr) {
        tbActor* found[256] = {};
        const uint32 n = m_kit.ScreenEnv()->FindActorsByType(256, found, GigaRirirProj::kTypeKey);
        std::vector<T*> out;
        for (uint32 i = 0; i < n; ++i) {
            if (T* shot = dynamic_cast<T*>(found[i])) {
                if (!which || which(shot)) out.push_back(shot);
            }
        }
        return out;
    }
    // No hero: the course carries the view away from where a hero would stand, and the walls
    // that carry riders along are not part of these cases. The boss aims at the view's centre.
    explicit GigaRirirBossTest(int32 mode = 0) : m_kit(true, mode) {}
    EnemyTestKit m_kit;
};

class GigaRirirBossChallengeTest : public GigaRirirBossTest {
protected:
    GigaRirirBossChallengeTest() : GigaRirirBossTest(gkEnv::kMode_Challenge) {}
};

TEST(GigaRirirBossRules, PhasesByHealthAndTheCycles) {
    // With 20 health the phases begin at 18, 14, 10 and 6.
    const struct {
        f32 health;
        int32 phase;
    } cases[] = {{20.0f, 0}, {18.5f, 0}, {18.0f, 0}, {17.9f, 1}, {14.0f, 1}, {13.9f, 2},
                 {10.0f, 2}, {9.9f, 3},  {6.0f, 3},  {5.9f, 4},  {0.5f, 4}};
    for (const auto& c : cases) EXPECT_EQ(GR::PhaseFor(c.health / 20.0f, 0), c.phase) << c.health;
    // At 0.9 and above the phase stands as it is.
    EXPECT_EQ(GR::PhaseFor(0.95f, 3), 3);
    // Phase 3 never charges; the last step of each cycle starts it over.
    for (int32 i = 0; i < GR::kCycleSteps; ++i) EXPECT_NE(GR::CycleStep(3, i).state, GR::kState_ChargeWindUp) << i;
    const int32 lastSteps[GR::kPhaseCount] = {5, 3, 3, 2, 5};
    for (int32 p = 0; p < GR::kPhaseCount; ++p) EXPECT_TRUE(GR::CycleStep(p, lastSteps[p]).restartCycle) << p;
    EXPECT_EQ(GR::CycleStep(3, 3).state, GR::kStep_Missing);
    EXPECT_EQ(GR::CycleStep(0, 9).state, GR::kStep_Missing);
    EXPECT_TRUE(GR::CycleStep(4, 6).longWait);
    EXPECT_EQ(GR::CycleStep(4, 6).bounds, 7);
}

TEST(GigaRirirBossRules, HisDeathTrembleGrowsWithTheClockUpToItsCap) {
    const struct {
        f32 factor, clock, magnitude;
    } cases[] = {{0.0f, 0.0f, 3.0f},  {0.0f, 10.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, {1.0f, 2.0f, 7.5f},
                 {1.0f, 4.0f, 12.0f}, {1.0f, 9.0f, 12.0f}, {0.3f, 4.0f, 5.7f}, {-2.0f, 2.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(GR::DeathShakeMagnitude(c.factor, c.clock), c.magnitude, 1e-4f) << c.factor << " " << c.clock;
}

TEST(GigaRirirBossRules, ALaneChoosesItsPieceByTheWaysOpen) {
    const struct {
        bool up, down;
        uint32 r;
        int32 kind;
    } cases[] = {{true, true, 0, 2},  {true, true, 1, 3},   {true, true, 2, 0},  {true, true, 5, 0},
                 {false, true, 0, 3}, {false, true, 1, 3},  {false, true, 3, 0}, {true, false, 0, 2},
                 {true, false, 1, 2}, {false, false, 0, 0}, {false, false, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(RailLane::ChooseKind(c.up, c.down, c.r), c.kind) << c.up << c.down << c.r;
}

TEST_F(GigaRirirBossTest, IsMadeOnceLoweredWithItsAnchorAndLaysTwoLanes) {
    GR* boss = Make(false, tbVector3());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(GR::GetInstance(), boss);
    EXPECT_EQ(boss->GetTypeKey(), GR::kTypeKey);
    // He stands with his feet at the lowered point; the body box puts his position at its middle.
    EXPECT_NEAR(boss->GetPosition().y - tbSampleGigaRirir::kBodyHalfHeight, 6.0f - 3.2f, 0.01f);
    // A zero anchor takes the position itself, not lowered.
    EXPECT_NEAR(boss->GetAnchor().y, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), GR::kHealth);
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), GR::kState_LongIntro);
    EXPECT_TRUE(boss->IsFacingLeft());
    {
        tbLogCapture log;
        EXPECT_EQ(Make(true), nullptr);
        EXPECT_TRUE(log.Contains("lives already"));
    }
    // Two lanes of 40 flat pieces, the upper 8 above the lower, carrying their lane ids.
    for (int32 lane : {0, 1}) {
        GrindRail* last = boss->GetLane(lane).GetLastPiece();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetLaneId(), lane);
        EXPECT_TRUE(last->IsCourse());
        EXPECT_EQ(last->GetCullMode(), tbActor::kCull_Never);
        EXPECT_NEAR(boss->GetLane(lane).NextPoint().x - boss->GetCourseBounds().GetMin().x,
                    -6.8f + 40 * (3.2f - 0.001f), 1e-3f);
    }
    EXPECT_NEAR(boss->GetLane(1).GetBaseY() - boss->GetLane(0).GetBaseY(), 8.0f, 1e-4f);
    // He fills the view's right side, under the boss's health: his figures keep off the HUD.
    for (const tbAnimComponent* anim : {boss->GetAnim(), boss->GetPassedOutFigure(), boss->GetRedemptionFigure()}) {
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->GetRenderObject().m_stencilMasked);
    }
}

TEST_F(GigaRirirBossTest, ARetryOnTheCourseBuildsEveryLayerWhole) {
    tbLayerWriter w(10, 4, 3);
    tbLayerWriter::Image image;
    image.width = image.height = 2;
    image.pixels.assign(4, 0xff0000ffu);
    const uint32 red = w.AddImage(image);
    const uint32 uvs = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    for (const char* name : {"PF", "BG"}) {
        tbLayerWriter::Layer layer;
        layer.name = name;
        layer.batches = {{1, red, 0, 0, uvs}};
        layer.roomsAcross = layer.roomsDown = 1;
        layer.rooms = {std::vector<uint16>(12, 0x8001)};
        w.AddLayer(layer);
    }
    std::string error;
    ASSERT_TRUE(w.WriteFile("retry.ltb", &error)) << error;
    tbLayerManager layers;
    ASSERT_TRUE(layers.Load("retry.ltb"));
    m_kit.ScreenEnv()->SetLayerManager(&layers);
    ASSERT_EQ(m_kit.ScreenEnv()->GetLayerManager(0), &layers);
    EXPECT_FALSE(layers.GetLayerBatchFlag(0));
    ASSERT_NE(Make(true), nullptr);
    for (int32 i = 0; i < 2; ++i) EXPECT_TRUE(layers.GetLayerBatchFlag(i)) << i;
    m_kit.ScreenEnv()->SetLayerManager(nullptr);
}

TEST_F(GigaRirirBossTest, ASkippedIntroStartsAtTwentyAndTheFightBegins) {
    GR* boss = Make(true);
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), GR::kState_Intro);
    EXPECT_FLOAT_EQ(boss->GetStartSpeed(), -20.0f);
    EXPECT_FLOAT_EQ(boss->GetTargetSpeed(), -20.0f);
    EXPECT_TRUE(boss->IsFromCheckpoint());
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    EXPECT_TRUE(boss->IsFightStarted());
    EXPECT_LT(boss->GetCourseSpeed(), -17.0f);
    EXPECT_EQ(boss->GetCombat().GetAttackMask(), 1u);
    EXPECT_TRUE(m_kit.Env().IsCameraHeld()) << "the course, not the players, leads the view";
    // A retry comes back to the hand-over above the course.
    const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
    EXPECT_TRUE(checkpoint.m_valid);
    EXPECT_EQ(checkpoint.m_order, -2);
    EXPECT_EQ(checkpoint.m_word, -3);
    const tbVector3 expected = boss->GetInitialBounds().GetCenterRef() + tbVector3(-12.8f, GR::kCourseDrop, 0.0f);
    EXPECT_NEAR(checkpoint.m_position.x, expected.x, 1e-3f);
    EXPECT_NEAR(checkpoint.m_position.y, expected.y, 1e-3f);
    // The course walls stand: the left one on the view's left edge, the floor 6.4 below it,
    // and they leave him where he hovers.
    const tbShape& view = m_kit.ScreenEnv()->GetGameCamera()->GetBoundsOverride();
    ASSERT_NE(boss->GetWall(GR::kWall_Left), nullptr);
    ASSERT_NE(boss->GetWall(GR::kWall_Right), nullptr);
    ASSERT_NE(boss->GetWall(GR::kWall_Floor), nullptr);
    EXPECT_NEAR(boss->GetWall(GR::kWall_Left)->GetPosition().x, view.GetMin().x, 0.5f);
    EXPECT_NEAR(boss->GetPosition().x, boss->GetHome().x, 1.0f);
    // The walls travel with the view.
    const f32 wallX = boss->GetWall(GR::kWall_Left)->GetPosition().x;
    const f32 viewX = view.GetCenterRef().x;
    m_kit.Frames(30);
    EXPECT_NEAR(boss->GetWall(GR::kWall_Left)->GetPosition().x - wallX,
                m_kit.ScreenEnv()->GetGameCamera()->GetBoundsOverride().GetCenterRef().x - viewX, 0.5f);
}

TEST_F(GigaRirirBossTest, TheSideWallsSweepAStillBodyAlongWithTheView) {
    // A player's body that stands still against the view's left edge (hurt, or thrown back off
    // the rail) is pushed on by the wall, not left behind it where only a fall awaits.
    GR* boss = Make(true);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    const tbPhysicsComponentBox2D* wall = boss->GetWall(GR::kWall_Left);
    ASSERT_NE(wall, nullptr);
    const f32 wallRight = wall->GetPosition().x + wall->GetHalfExtents().x;
    std::unique_ptr<tbPhysicsCharacterBox2D> body(tbPhysicsUtils::CreateCharacterBody(
        m_kit.Env().GetPhysicsWorld(), nullptr,
        tbCharacterBodyDef(tbVector3(wallRight + 0.55f, 0.0f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f))
            .Priority(1)
            .PlaceBody()));
    ASSERT_NE(body, nullptr);
    body->SetCollisionFilter(Player::kBodyCategory, Player::kBodyMask);
    body->m_pushable = 1;
    const f32 from = body->GetPosition().x;
    m_kit.Frames(60);
    const f32 edge = wall->GetPosition().x + wall->GetHalfExtents().x;
    EXPECT_GT(edge - wallRight, 10.0f) << "the view travelled a second's worth";
    EXPECT_GE(body->GetPosition().x - body->GetHalfExtents().x, edge - 0.4f)
        << "in front of the wall, a frame behind at most";
    EXPECT_GT(body->GetPosition().x - from, 10.0f);
}

TEST_F(GigaRirirBossTest, AHitAcrossTwoThresholdsEntersThePhaseChangeOnce) {
    GR* boss = Make(true);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    std::vector<int32> entered;
    boss->GetCombat().SetHealth(13.0f);
    boss->OnDamaged(EnemyTestKit::Blow(2, tbVector3()));
    EXPECT_EQ(boss->GetPhase(), 2);
    EXPECT_EQ(boss->GetPatternIndex(), 0);
    EXPECT_TRUE(boss->IsHurrying());
    int32 last = boss->GetState();
    for (int32 i = 0; i < 200 && (entered.empty() || boss->GetState() != GR::kState_Decide); ++i) {
        m_kit.Frames(1);
        if (boss->GetState() != last) entered.push_back(last = boss->GetState());
    }
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[0], GR::kState_PhaseChange);
    EXPECT_EQ(entered[1], GR::kState_Decide);
    EXPECT_EQ(boss->GetStepIndex(), 0);
    // A hit that stays within the phase changes nothing.
    boss->GetCombat().SetHealth(12.0f);
    boss->OnDamaged(EnemyTestKit::Blow(2, tbVector3()));
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetPhase(), 2);
    EXPECT_NE(boss->GetState(), GR::kState_PhaseChange);
    // Phase 4 begins its cycle at the long charge.
    boss->GetCombat().SetHealth(5.0f);
    boss->OnDamaged(EnemyTestKit::Blow(2, tbVector3()));
    EXPECT_EQ(boss->GetPatternIndex(), 5);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    EXPECT_EQ(boss->GetStepIndex(), 6);
    ASSERT_TRUE(RunTo(boss, GR::kState_ChargeWindUp, 10));
}

TEST_F(GigaRirirBossTest, LanternsChestBulletsAndFingerFlames) {
    GR* boss = Make(true);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    Enter(boss, GR::kState_LanternIntro);
    ASSERT_EQ(boss->GetState(), GR::kState_LanternIntro);
    const int32 shots = boss->GetShotsRemaining();
    EXPECT_TRUE(shots == 2 || shots == 3);
    ASSERT_TRUE(RunTo(boss, GR::kState_LanternOutro, 200)) << boss->GetState();
    const auto lanterns = Shots<GigaRirirProj>([](GigaRirirProj* s) { return s->IsLantern(); });
    ASSERT_EQ(int32(lanterns.size()), shots);
    for (GigaRirirProj* lantern : lanterns) {
        EXPECT_FLOAT_EQ(lantern->GetGravity().y, -80.0f);
        EXPECT_LE(lantern->GetVelocity().y, 40.0f);
    }
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 100));

    Enter(boss, GR::kState_ChestAntic);
    ASSERT_EQ(boss->GetState(), GR::kState_ChestAntic);
    EXPECT_TRUE(boss->GetChestAntic()->IsVisible());
    const int32 volleys = boss->GetShotsRemaining();
    EXPECT_TRUE(volleys == 2 || volleys == 3);
    // Each volley is two bullets, one from each gun.
    ASSERT_TRUE(RunTo(boss, GR::kState_ChestVolleys, 60));
    m_kit.Frames(1);
    EXPECT_EQ(Shots<GigaRirirProj>([](GigaRirirProj* s) { return !s->IsLantern(); }).size(), 2u);
    EXPECT_EQ(boss->GetShotsRemaining(), volleys - 1);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 400));
    EXPECT_FALSE(boss->GetChestAntic()->IsVisible());

    // The first finger attack fires one burst, every later one two; a burst is three flames.
    for (int32 bursts : {1, 2}) {
        Enter(boss, GR::kState_FingerPoint);
        ASSERT_EQ(boss->GetState(), GR::kState_FingerPoint);
        EXPECT_EQ(boss->GetShotsRemaining(), bursts);
        ASSERT_TRUE(RunTo(boss, GR::kState_FingerBurst, 200));
        const size_t before = Shots<GigaRirirRailProj>().size();
        for (int32 i = 0; i < 60 && boss->GetState() == GR::kState_FingerBurst; ++i) m_kit.Frames(1);
        EXPECT_EQ(Shots<GigaRirirRailProj>().size() - before, 3u);
        EXPECT_EQ(boss->GetState(), bursts == 1 ? GR::kState_FingerRecover : GR::kState_FingerPause);
        ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 400));
    }
}

TEST_F(GigaRirirBossTest, AHitDuringTheChargeHurriesItsRest) {
    GR* boss = Make(true);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    // Touched before his first charge he costs what any enemy's touch does, after it his own blow.
    EXPECT_FLOAT_EQ(boss->GetCombat().GetAttackData().GetDamage(), AttackDefs::kEnemyTouch.m_damage);
    EXPECT_EQ(boss->GetCombat().GetAttackData().GetAttacker(), boss);
    int32 frames[2] = {};
    for (int32 hurry : {0, 1}) {
        Enter(boss, GR::kState_Charge);
        ASSERT_EQ(boss->GetState(), GR::kState_Charge);
        EXPECT_FALSE(boss->IsHurrying());
        if (hurry) boss->OnDamaged(EnemyTestKit::Blow(2, tbVector3(), 1.0f, 0.0f));
        while (boss->GetState() == GR::kState_Charge && frames[hurry] < 400) {
            m_kit.Frames(1);
            ++frames[hurry];
        }
        EXPECT_EQ(boss->GetState(), GR::kState_OffScreen);
        // He charges past the view's left edge.
        EXPECT_LT(boss->GetPosition().x, m_kit.ScreenEnv()->GetGameCamera()->GetPosition().x - 10.0f);
    }
    EXPECT_NEAR(f32(frames[1]), f32(frames[0]) / 1.2f, 2.0f);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetAttackData().GetDamage(), 2.0f);
}

TEST_F(GigaRirirBossTest, PatternsTheSpawnListAndItsLimit) {
    GR* boss = Make(true);
    const struct {
        int32 pattern;
        int32 minEntries, maxEntries;
    } cases[] = {{0, 2, 2}, {1, 6, 6},   {2, 6, 6},   {3, 4, 4}, {4, 2, 2},
                 {5, 6, 6}, {6, 13, 13}, {7, 14, 14}, {8, 8, 10}};
    for (const auto& c : cases) {
        boss->PreparePattern(c.pattern);
        EXPECT_GE(boss->GetSpawnCount(), c.minEntries) << c.pattern;
        EXPECT_LE(boss->GetSpawnCount(), c.maxEntries) << c.pattern;
        EXPECT_EQ(boss->GetSpawnCursor(), 0);
    }
    // Pattern 7 ends the lower lane: a stop entry for lane 0.
    boss->PreparePattern(7);
    EXPECT_EQ(boss->GetSpawn(12).kind, GR::kSpawn_Stop);
    EXPECT_EQ(boss->GetSpawn(12).lane, 0);
    // An append beyond the limit is logged and dropped.
    tbLogCapture log;
    for (int32 i = boss->GetSpawnCount(); i < GR::kMaxSpawns; ++i)
        EXPECT_TRUE(boss->PushSpawn(GR::kSpawn_Settings, 2, 0.0f, 0.0f, 0.0f, 0.0f, GR::kKeepLane, 0.0f));
    EXPECT_FALSE(boss->PushSpawn(GR::kSpawn_Settings, 2, 0.0f, 0.0f, 0.0f, 0.0f, GR::kKeepLane, 0.0f));
    EXPECT_EQ(boss->GetSpawnCount(), GR::kMaxSpawns);
    EXPECT_TRUE(log.Contains("spawn list is full"));
}

TEST_F(GigaRirirBossTest, ExactlyAThousandUnitsDoesNotShiftTheWorldTheNextFrameDoes) {
    GR* boss = Make(true);
    m_kit.Frames(1);
    boss->SetScrollDistance(1000.0f);
    const f32 x = boss->GetPosition().x;
    boss->Scroll(-18.0f, EnemyTestKit::kFrame);
    EXPECT_NEAR(boss->GetScrollDistance(), 1000.3f, 1e-3f);
    EXPECT_NEAR(boss->GetPosition().x, x + 0.3f, 1e-4f);
    boss->Scroll(-18.0f, EnemyTestKit::kFrame);
    EXPECT_EQ(boss->GetScrollDistance(), 0.0f);
}

TEST(GigaRirirBossRules, TheFlamesAnglesAreAShuffleOfTheEighthTurns) {
    for (uint32 seed : {1u, 7u, 42u}) {
        tbRandom::Seed(seed);
        int32 order[GR::kFlameCount];
        GR::ShuffleFlameOrder(order);
        bool seen[GR::kFlameCount] = {};
        for (int32 k : order) {
            ASSERT_GE(k, 0);
            ASSERT_LT(k, GR::kFlameCount);
            EXPECT_FALSE(seen[k]) << seed << ": " << k << " twice";
            seen[k] = true;
        }
    }
}

TEST_F(GigaRirirBossTest, HisDefeatThrowsTheCourseDropsHimAndLandsWithTheBlinkingFrame) {
    GR* boss = Make(true);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    gkEnv* screen = &m_kit.Screen().Env();
    boss->GetCombat().SetHealth(0.0f);
    boss->OnKilled(EnemyTestKit::Blow(2, tbVector3()));
    ASSERT_TRUE(RunTo(boss, GR::kState_Death, 5));
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(2, tbVector3())), 0u);
    EXPECT_TRUE(boss->GetDeathFlash().IsActive());
    EXPECT_FLOAT_EQ(screen->GetSpeedFactor(), 0.3f);

    // The collapse: the flash ends, every piece of the course is thrown, the slow motion of
    // 0.15 lasts only a moment and the camera follows its targets again.
    ASSERT_TRUE(RunTo(boss, GR::kState_Collapse, 1200));
    EXPECT_FALSE(boss->GetDeathFlash().IsActive());
    EXPECT_FLOAT_EQ(screen->GetSpeedFactor(), 0.15f);
    EXPECT_TRUE(screen->GetGameCamera()->IsFollowingTargets());
    tbActor* found[256] = {};
    const uint32 n = screen->FindActorsByType(256, found, GrindRail::kTypeKey);
    ASSERT_GT(n, 0u);
    for (uint32 i = 0; i < n; ++i) EXPECT_FALSE(static_cast<GrindRail*>(found[i])->IsActive()) << i;
    const f32 fromY = boss->GetPosition().y;
    // 1.2 s of the screen's own time scaled by the slow motion.
    m_kit.Frames(80);
    EXPECT_FLOAT_EQ(screen->GetSpeedFactor(), 1.0f);
    // Nobody rides the course: it stops at once and the view stands.
    EXPECT_TRUE(boss->IsCourseStopped());
    EXPECT_FLOAT_EQ(boss->GetCourseSpeed(), 0.0f);

    // He lands 95.2 below his home with the frame blinking seven times, slowing, then gone.
    ASSERT_TRUE(RunTo(boss, GR::kState_Landing, 300));
    EXPECT_NEAR(boss->GetPosition().y, boss->GetHome().y - 95.2f, 0.5f);
    EXPECT_LT(boss->GetPosition().y, fromY - 90.0f);
    int32 flips = 0;
    bool shown = boss->IsFrameVisible();
    EXPECT_TRUE(shown);
    for (int32 i = 0; i < 40; ++i) {
        m_kit.Frames(1);
        if (boss->IsFrameVisible() != shown) ++flips;
        shown = boss->IsFrameVisible();
    }
    EXPECT_EQ(flips, 7);
    EXPECT_FALSE(boss->IsFrameVisible());
    EXPECT_GT(boss->GetFrameDrawCount(), 0);
    const f32 x = screen->GetGameCamera()->GetPosition().x;
    ASSERT_TRUE(RunTo(boss, GR::kState_Ready, 200));
    m_kit.Frames(10);
    EXPECT_FLOAT_EQ(screen->GetGameCamera()->GetPosition().x, x);
}

TEST_F(GigaRirirBossTest, TheOutroRunsFromHisStillnessThroughTheFlamesToTheRestart) {
    GR* boss = Make(true);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    Enter(boss, GR::kState_Ready);
    // Without words or the hesmalin each scene waits only its own time.
    std::vector<int32> path;
    for (int32 i = 0; i < 60 * 10 && boss->GetState() != GR::kState_Redemption; ++i) {
        m_kit.Frames(1);
        if (path.empty() || path.back() != boss->GetState()) path.push_back(boss->GetState());
    }
    EXPECT_EQ(path, (std::vector<int32>{GR::kState_Ready, GR::kState_OutroWords, GR::kState_LocketWait,
                                        GR::kState_SecondWords, GR::kState_GiveUp, GR::kState_Redemption}));
    // Two seconds in, the eight flames: each waits 0.2 s longer and ends 2 right of the last,
    // in a row along the bottom of the view.
    m_kit.RunFor(2.05f);
    RedemptionFlame* first = boss->GetFlame(0);
    ASSERT_NE(first, nullptr);
    for (int32 k = 1; k < GR::kFlameCount; ++k) {
        RedemptionFlame* flame = boss->GetFlame(k);
        ASSERT_NE(flame, nullptr) << k;
        EXPECT_NEAR(flame->GetEndPoint().x - first->GetEndPoint().x, 2.0f * f32(k), 1e-4f) << k;
        EXPECT_FLOAT_EQ(flame->GetEndPoint().y, first->GetEndPoint().y) << k;
        EXPECT_NEAR(flame->GetWait(), 0.2f * f32(k), 1e-5f) << k;
    }
    // At 15 s the giant's body goes, the small acolyte is left and the flames burst.
    m_kit.RunFor(13.0f);
    EXPECT_FALSE(boss->GetAnim()->IsVisible());
    EXPECT_TRUE(boss->GetPassedOutFigure()->IsVisible());
    m_kit.Frames(3);
    for (int32 k = 0; k < GR::kFlameCount; ++k) EXPECT_EQ(boss->GetFlame(k), nullptr) << k;
    ASSERT_TRUE(RunTo(boss, GR::kState_Fall, 200));
    ASSERT_TRUE(RunTo(boss, GR::kState_Waking, 300));
    EXPECT_TRUE(boss->GetPassedOutFigure()->IsPlaying("passedOut"));
    g_sessionManager.SetCheckpointWord(0);
    ASSERT_TRUE(RunTo(boss, GR::kState_Restart, 60 * 8));
    m_kit.Frames(1);
    EXPECT_EQ(g_sessionManager.GetCheckpointWord(), gkEnv::kEntry_Restart);
}

TEST_F(GigaRirirBossTest, TheHeldFigureHangsFromTheHeroAndTheFrameHonoursMinimalEffects) {
    TestHero* hero = m_kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    GR* boss = Make(true);
    m_kit.Frames(1);
    boss->SetHeld(true);
    m_kit.Frames(2);
    EXPECT_NEAR(boss->GetPosition().x, hero->GetPosition().x, 1e-4f);
    EXPECT_NEAR(boss->GetPosition().y, hero->GetPosition().y, 1e-4f);
    EXPECT_FALSE(boss->IsFacingLeft());
    EXPECT_TRUE(boss->GetPassedOutFigure()->IsPlaying("passedOutLifted") ||
                boss->GetPassedOutFigure()->IsPlaying("passedOutHeld"));
    boss->SetHeld(false);
    // With minimal screen effects the frame blinks unseen.
    struct EffectsScope {
        uint32 saved = g_saveRecord.uScreenEffectType;
        ~EffectsScope() { g_saveRecord.uScreenEffectType = saved; }
    } scope;
    g_saveRecord.uScreenEffectType = 1u;
    Enter(boss, GR::kState_Landing);
    EXPECT_TRUE(boss->IsFrameVisible());
    m_kit.Frames(30);
    EXPECT_GE(boss->GetBlinkCount(), 7);
    EXPECT_EQ(boss->GetFrameDrawCount(), 0);
}

TEST_F(GigaRirirBossTest, TheLandingStopsTheHeroesSidewaysVelocity) {
    TestHero* hero = m_kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    GR* boss = Make(true);
    m_kit.Frames(1);
    Enter(boss, GR::kState_Landing);
    for (int32 i = 0; i < 3; ++i) {
        tbPhysicsUtils::SetBodyVelocity(hero->GetBody(), tbVector3(20.0f, 0.0f, 0.0f));
        m_kit.Frames(1);
        EXPECT_FLOAT_EQ(tbPhysicsUtils::GetBodyVelocity(hero->GetBody()).x, 0.0f) << i;
    }
}

TEST_F(GigaRirirBossChallengeTest, InAChallengeHisDefeatEndsInTheLandingWithNoWords) {
    GR* boss = Make(true);
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    boss->OnKilled(EnemyTestKit::Blow(2, tbVector3()));
    ASSERT_TRUE(RunTo(boss, GR::kState_Landing, 1500));
    m_kit.RunFor(4.0f);
    EXPECT_EQ(boss->GetState(), GR::kState_Landing);
    EXPECT_FLOAT_EQ(boss->GetCourseSpeed(), 0.0f);
    EXPECT_FALSE(DialogueManager::GetInstance().IsRunning());
}

// Lays the lane's next piece with the view brought to its newest piece.
void GigaRirirLayNext(GR* boss, RailLane& lane, tbGameCamera* camera) {
    const tbVector3 at = lane.GetLastPiece()->GetPosition();
    camera->SetPosition(tbVector3(at.x, camera->GetPosition().y, camera->GetPosition().z));
    lane.Update(boss);
}

TEST_F(GigaRirirBossTest, ALaneCutsItsGapsKeepsApartFromTheOtherAndCapsItsLanterns) {
    GR* boss = Make(true);
    tbGameCamera* camera = m_kit.ScreenEnv()->GetGameCamera();
    RailLane& low = boss->GetLane(0);
    RailLane& high = boss->GetLane(1);
    // After a falling piece the first unit of a gap is a flat piece; a short gap is laid only
    // for less than 0.51 left.
    low.SpawnPiece(RailLane::kKind_Down);
    low.SetPendingGaps(2.6f);
    std::vector<int32> kinds;
    for (int32 i = 0; i < 3; ++i) {
        GigaRirirLayNext(boss, low, camera);
        kinds.push_back(low.GetLastKind());
    }
    EXPECT_EQ(kinds, (std::vector<int32>{0, 4, 4}));
    low.SetPendingGaps(0.5f);
    GigaRirirLayNext(boss, low, camera);
    EXPECT_EQ(low.GetLastKind(), RailLane::kKind_ShortGap);
    EXPECT_FALSE(low.GetLastPiece()->HasSegments());

    // The upper lane brought down to the lower one's height never falls while the two lie
    // within 3.2 of each other; once the lower lane halts, the rule is lifted.
    high.SetPendingJump(low.GetLastPiece()->GetPosition().y - high.GetBaseY());
    high.SpawnPiece(RailLane::kKind_Flat);
    high.SetSettings(low.GetLastPiece()->GetPosition().y - high.GetBaseY(), 3.2f);
    bool fellWhileClose = false;
    for (int32 i = 0; i < 120; ++i) {
        const bool close =
            std::fabs(high.GetLastPiece()->GetPosition().y - low.GetLastPiece()->GetPosition().y) <= 3.2f;
        GigaRirirLayNext(boss, high, camera);
        if (close && high.GetLastKind() == RailLane::kKind_Down) fellWhileClose = true;
    }
    EXPECT_FALSE(fellWhileClose);
    low.Halt();
    for (int32 i = 0; i < 200 && !fellWhileClose; ++i) {
        const bool close =
            std::fabs(high.GetLastPiece()->GetPosition().y - low.GetLastPiece()->GetPosition().y) <= 3.2f;
        GigaRirirLayNext(boss, high, camera);
        if (close && high.GetLastKind() == RailLane::kKind_Down) fellWhileClose = true;
    }
    EXPECT_TRUE(fellWhileClose);
    // A stopped lane lays only gaps.
    high.Stop();
    for (int32 i = 0; i < 5; ++i) {
        GigaRirirLayNext(boss, high, camera);
        EXPECT_EQ(high.GetLastKind(), RailLane::kKind_Gap);
    }

    // Lanterns asked for above the view's top less 4.8 hang there, whatever the height asked.
    high.SpawnLantern(0.0f, 100.0f, 0.0f);
    high.SpawnLantern(0.0f, 200.0f, 0.0f);
    tbActor* found[8] = {};
    ASSERT_EQ(m_kit.ScreenEnv()->FindActorsByType(8, found, 246), 2u);
    tbShape view;
    camera->GetViewBounds(view);
    EXPECT_FLOAT_EQ(found[0]->GetPosition().y, found[1]->GetPosition().y);
    EXPECT_LT(found[0]->GetPosition().y, camera->GetPosition().y + view.GetHalfExtentsRef().y);
}

TEST_F(GigaRirirBossTest, ACoursePieceSparksAsItComesIntoViewAndIsCulledOnceBehind) {
    GR* boss = Make(true);
    tbGameCamera* camera = m_kit.ScreenEnv()->GetGameCamera();
    m_kit.Frames(1);
    auto sparks = [this]() {
        int32 n = 0;
        m_kit.ScreenEnv()->GetRootActor()->GetChildren().ForEach<tbActor>([&n](tbActor* actor) {
            auto* spark = dynamic_cast<SpakEffect*>(actor);
            // Only the sparks at this piece's end (0.2 below it), not those of the lanes.
            const bool here = spark && std::fabs(spark->GetPosition().y + 0.2f) < 0.01f;
            if (here && (spark->GetRow() == 14 || spark->GetRow() == 15)) ++n;
        });
        return n;
    };
    tbShape view;
    camera->GetViewBounds(view);
    const f32 edge = camera->GetPosition().x + view.GetHalfExtentsRef().x;
    auto* piece = new GrindRail(m_kit.ScreenEnv(), tbVector3(edge + 10.0f, 0.0f, 0.0f), 0);
    piece->SetCourse(true);
    piece->SetCullMode(tbActor::kCull_Never);
    auto* gap = new GrindRail(m_kit.ScreenEnv(), tbVector3(edge + 10.0f, 4.0f, 0.0f), 4);
    gap->SetCourse(true);
    gap->SetCullMode(tbActor::kCull_Never);
    m_kit.AddToScreen(piece);
    m_kit.AddToScreen(gap);
    m_kit.Frames(1);
    const int32 before = sparks();
    EXPECT_FALSE(piece->WasShown());
    // The view comes to it: two sparks, top and bottom, once; the gap gives none.
    camera->SetPosition(camera->GetPosition() + tbVector3(12.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_TRUE(piece->WasShown());
    EXPECT_TRUE(gap->WasShown());
    EXPECT_EQ(sparks() - before, 2);
    m_kit.Frames(2);
    EXPECT_EQ(sparks() - before, 2);
    // Once the fight has started a piece the camera has passed may be culled; one ahead not.
    ASSERT_TRUE(RunTo(boss, GR::kState_Decide, 200));
    const tbVector3 cam = camera->GetPosition();
    auto* behind = new GrindRail(m_kit.ScreenEnv(), tbVector3(cam.x - 5.0f, 0.0f, 0.0f), 0);
    auto* ahead = new GrindRail(m_kit.ScreenEnv(), tbVector3(cam.x + 5.0f, 0.0f, 0.0f), 0);
    for (GrindRail* rail : {behind, ahead}) {
        rail->SetCourse(true);
        rail->SetCullMode(tbActor::kCull_Never);
        m_kit.AddToScreen(rail);
    }
    tbActorRef behindWatch(behind), aheadWatch(ahead);
    boss->GetStateComponent().SetState(GR::kState_Ready);
    m_kit.Frames(1);
    EXPECT_TRUE(!behindWatch.Get() || behind->GetCullMode() == tbActor::kCull_OutsideActive);
    ASSERT_NE(aheadWatch.Get(), nullptr);
    EXPECT_EQ(ahead->GetCullMode(), tbActor::kCull_Never);
}

}  // namespace GigaRirirBossTests
