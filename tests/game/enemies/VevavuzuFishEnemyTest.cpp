// The pond fish and its spit: what its keys make of it, its leap pose by vertical speed, the
// spit's least rise, the level fish's round of rise, swim, leap and fall back into its pond, the
// trigger's ranges, its respawn, its dive under a passing rowboat, the slide and flop on dry
// ground, the stranded fish's blast, the boss-driven leaps, and the spit's hit answers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "enemies/VevavuzuFishSpit.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "versus/VevavuzuZovaBattle.h"
#include "tbActorWatch.h"

namespace VevavuzuFishEnemyTests {

namespace {

using F = VevavuzuFishEnemy;
constexpr uint32 kPondWater = 0x100;
constexpr f32 kPi = 3.14159265f;

/// A pond across the room under y -0.5 and a ledge above its left side for the hero.
struct Pond {
    EnemyTestKit kit{false};
    TestHero* hero = nullptr;
    explicit Pond(const tbVector3& heroAt = tbVector3(-12.0f, 2.0f, 0.0f)) {
        kit.AddSolid(-20.0f, 20.0f, -10.0f, -0.5f, kPondWater);
        kit.AddSolid(-16.0f, -8.0f, 1.0f, 2.0f);
        hero = kit.AddHero(heroAt);
    }
    F* Fish(const EnemyTestKit::Properties& keys, const tbVector3& at = tbVector3(-6.0f, -2.0f, 0.0f),
            f32 facing = -1.0f) {
        return kit.Spawn<F>(keys, at, tbVector3(facing, 1, 1));
    }
    /// Runs until the fish is in `state`; false when it never gets there in `frames`.
    bool RunUntil(F* fish, int32 state, int32 frames = 600) {
        for (int32 i = 0; i < frames && fish->GetState() != state; ++i) kit.Frames(1);
        return fish->GetState() == state;
    }
};

TEST(VevavuzuFishRulesTest, KeysMakeTheKindsOfFish) {
    const struct {
        EnemyTestKit::Properties keys;
        bool spit, up, respawn, passThrough;
        f32 rangeX, rangeY, distanceX, distanceY;
    } cases[] = {
        {{}, false, false, true, true, 9.6f, 0.0f, 7.2f, 10.4f},
        {{{"SPIT", ""}}, true, true, true, true, 16.0f, 0.0f, 0.0f, 4.8f},
        {{{"UP", ""}}, false, true, true, true, 9.6f, 0.0f, 0.0f, 10.4f},
        {{{"RESPAWN", ""}}, false, false, false, true, 9.6f, 0.0f, 7.2f, 10.4f},
        {{{"SPIT", ""}, {"RESPAWN", ""}}, true, true, false, true, 16.0f, 0.0f, 0.0f, 4.8f},
        {{{"COLLIDE_SLIDE", ""}}, false, false, true, false, 9.6f, 0.0f, 7.2f, 10.4f},
        {{{"TRIGGER_RANGE_X", "2"}, {"TRIGGER_RANGE_Y", "3"}}, false, false, true, true, 3.2f, 4.8f, 7.2f, 10.4f},
        {{{"DISTANCE_X", "4"}, {"DISTANCE_Y", "2"}}, false, false, true, true, 9.6f, 0.0f, 3.2f, 3.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.empty() ? "plain" : c.keys[0].first);
        Pond pond;
        F* fish = pond.Fish(c.keys);
        EXPECT_EQ(fish->IsSpitter(), c.spit);
        EXPECT_EQ(fish->IsUp(), c.up);
        EXPECT_EQ(fish->Respawns(), c.respawn);
        EXPECT_EQ(fish->PassesThrough(), c.passThrough);
        EXPECT_NEAR(fish->GetTriggerRangeX(), c.rangeX, 1e-4f);
        EXPECT_NEAR(fish->GetTriggerRangeY(), c.rangeY, 1e-4f);
        EXPECT_NEAR(fish->GetDistanceX(), c.distanceX, 1e-4f);
        EXPECT_NEAR(fish->GetDistanceY(), c.distanceY, 1e-4f);
        // The leap passes through the point (distance x, distance y) from home, rising no more.
        const tbVector3 v = fish->GetLeapVelocity();
        EXPECT_NEAR(v.y * v.y / (2.0f * -F::kLeapGravity), c.distanceY, 0.05f);
    }
}

TEST(VevavuzuFishRulesTest, LeapPoseBySpeedAndTheSpitsLeastRise) {
    const struct {
        bool up, fromPoint;
        f32 vy;
        bool right;
        const char* sequence;
        f32 angle;
    } poses[] = {
        {true, true, 5.0f, false, "upIdle", 0.0f},       {true, true, -5.0f, false, "upIdle", kPi},
        {true, false, -5.0f, true, "float90", -kPi},     {false, true, 0.5f, false, "float", 0.0f},
        {false, true, -0.5f, true, "float", 0.0f},       {false, true, 8.0f, true, "float45", 0.0f},
        {false, true, -8.0f, false, "float45", kPi / 2}, {false, true, -8.0f, true, "float45", -kPi / 2},
    };
    for (const auto& p : poses) {
        const F::LeapPose pose = F::LeapPoseFor(p.up, p.fromPoint, p.vy, p.right);
        EXPECT_STREQ(pose.sequence, p.sequence) << p.vy;
        EXPECT_NEAR(pose.angle, p.angle, 1e-4f) << p.sequence << " " << p.vy;
    }
    // A target near the top of the view is thrown at with the low lift, one well below it with
    // the high lift; the extra lift adds to both.
    const struct {
        f32 targetY, viewTop, extra, least;
    } lifts[] = {{11.0f, 12.0f, 0.0f, 20.0f},
                 {2.01f, 12.0f, 0.0f, 20.0f},
                 {2.0f, 12.0f, 0.0f, 40.0f},
                 {-8.0f, 12.0f, 0.0f, 40.0f},
                 {11.0f, 12.0f, 5.0f, 25.0f}};
    for (const auto& l : lifts) EXPECT_FLOAT_EQ(VevavuzuFishSpit::MinUpSpeed(l.targetY, l.viewTop, l.extra), l.least);
}

TEST(VevavuzuFishSceneTest, ALevelFishRisesLeapsAtAHeroAndFallsBackIntoItsPond) {
    for (const char* kind : {"UP", "SPIT"}) {
        SCOPED_TRACE(kind);
        const bool spits = std::string(kind) == "SPIT";
        Pond pond;
        F* fish = pond.Fish({{kind, ""}});
        pond.kit.Frames(1);
        ASSERT_EQ(fish->GetState(), F::kFishState_Rise) << "it starts by rising";
        ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Swim));
        EXPECT_NEAR(fish->GetPosition().y, -2.0f + F::kRiseAbove, 0.05f) << "risen to just above home";
        EXPECT_EQ(fish->GetCombat().GetAttackMask(), 1u);
        ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Leap));
        f32 top = fish->GetPosition().y;
        if (spits) {
            ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Spit));
            top = fish->GetPosition().y;
            pond.kit.RunFor(0.3f);
            EXPECT_EQ(fish->GetState(), F::kFishState_Spit) << "it hangs while it spits";
            EXPECT_NEAR(fish->GetPosition().y, top, 0.3f);
        }
        ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Fall));
        top = std::max(top, fish->GetPosition().y);
        EXPECT_NEAR(top, -2.0f + F::kRiseAbove + fish->GetDistanceY(), 0.5f);
        ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Rise));
        // Splashed back: it waits its time in the water before it rises again.
        EXPECT_GE(fish->GetRespawnTimer(), 1.4f);
        EXPECT_LT(fish->GetRespawnTimer(), 2.0f);
        EXPECT_NEAR(fish->GetPosition().x, -6.0f, 0.05f);
        EXPECT_TRUE(pond.RunUntil(fish, F::kFishState_Swim));
    }
}

TEST(VevavuzuFishSceneTest, AFishLandedOnTheShoreSlidesAndFlops) {
    EnemyTestKit kit(false);
    kit.AddSolid(-20.0f, 0.0f, -10.0f, -0.5f, kPondWater);
    kit.AddSolid(0.0f, 20.0f, -10.0f, 0.0f);
    kit.AddSolid(14.0f, 16.0f, 0.0f, 6.0f);
    kit.AddSolid(2.0f, 8.0f, 8.0f, 9.0f);
    kit.AddHero(tbVector3(5.0f, 9.0f, 0.0f));
    F* fish = kit.Spawn<F>({{"COLLIDE_SLIDE", ""}, {"TRIGGER_RANGE_X", "12"}}, tbVector3(-4.0f, -2.0f, 0.0f),
                           tbVector3(1, 1, 1));
    tbActorWatch watch(fish);
    int32 seen = 0;
    f32 fallSpeed = 0.0f;
    for (int32 i = 0; i < 900 && seen < 3; ++i) {
        ASSERT_FALSE(watch.IsLeaving()) << i;
        const int32 before = fish->GetState();
        if (before == F::kFishState_Fall) fallSpeed = fish->GetVelocity().x;
        kit.Frames(1);
        const int32 now = fish->GetState();
        if (now == before) continue;
        if (now == F::kFishState_Slide && seen == 0) {
            seen = 1;
            EXPECT_GT(fish->GetVelocity().x, fallSpeed * 1.2f) << "it skids off faster than it fell";
        }
        if (now == F::kFishState_Flop && seen == 1) seen = 2;
        if (now == F::kFishState_Slide && seen == 2) seen = 3;
    }
    EXPECT_EQ(seen, 3) << "slid, turned at the wall, flopped, and slid again where it fell";
    EXPECT_GT(fish->GetPosition().y, -0.5f) << "on the shore, not through it";
    EXPECT_LT(fish->GetPosition().x, 14.0f) << "kept off the wall";
}

TEST(VevavuzuFishSceneTest, AHiddenFishIsSeenAgainOnceItComesOutOfHiding) {
    Pond pond;
    F* fish = pond.Fish({});
    pond.kit.Frames(1);
    fish->GetStateComponent().SetState(F::kFishState_Hidden);
    pond.kit.Frames(2);
    ASSERT_EQ(fish->GetState(), F::kFishState_Hidden);
    ASSERT_FALSE(fish->GetAnim()->IsVisible());
    // In the pond the fall turns into a swim at once; neither shows the fish itself.
    fish->GetStateComponent().SetState(F::kFishState_Fall);
    pond.kit.Frames(1);
    ASSERT_NE(fish->GetState(), F::kFishState_Hidden);
    EXPECT_TRUE(fish->GetAnim()->IsVisible());
}

TEST(VevavuzuFishSceneTest, TheTriggerTestsItsRangesAndItsFacing) {
    // The hero's centre is 8 to the left of the fish's risen place and 5.6 above it.
    const struct {
        EnemyTestKit::Properties keys;
        f32 facing;
        bool triggered;
    } cases[] = {
        {{}, -1.0f, true},
        {{}, 1.0f, false},
        {{{"TRIGGER_BOTH_SIDES", ""}}, 1.0f, true},
        {{{"UP", ""}}, 1.0f, true},
        {{{"TRIGGER_RANGE_X", "4"}}, -1.0f, false},
        {{{"TRIGGER_RANGE_X", "0"}}, -1.0f, true},
        {{{"TRIGGER_RANGE_Y", "2"}}, -1.0f, false},
        {{{"TRIGGER_RANGE_Y", "4"}}, -1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.keys.empty() ? "plain" : c.keys[0].first) << " facing " << c.facing);
        Pond pond(tbVector3(-12.0f, 2.0f, 0.0f));
        F* fish = pond.Fish(c.keys, tbVector3(-4.0f, -2.6f, 0.0f), c.facing);
        ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Swim));
        EXPECT_EQ(fish->IsTargetInTrigger(), c.triggered);
    }
}

TEST(VevavuzuFishSceneTest, AKilledFishRisesAgainUnlessRespawnIsOff) {
    for (bool respawnOff : {false, true}) {
        SCOPED_TRACE(respawnOff);
        tbRandom::Seed(7);
        Pond pond;
        EnemyTestKit::Properties keys = {{"UP", ""}, {"TRIGGER_RANGE_X", "1"}};
        if (respawnOff) keys.push_back({"RESPAWN", ""});
        F* fish = pond.Fish(keys);
        tbActorWatch watch(fish);
        ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Swim));
        fish->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, tbVector3(-6, 2, 0)), 0);
        pond.kit.RunFor(0.3f);
        EXPECT_EQ(watch.IsLeaving(), respawnOff);
        if (respawnOff) continue;
        ASSERT_EQ(fish->GetState(), F::kFishState_Rise);
        EXPECT_GE(fish->GetRespawnTimer(), 2.6f) << "3 to 4 s from the kill";
        EXPECT_LT(fish->GetRespawnTimer(), 4.0f);
        EXPECT_FALSE(fish->GetCombat().IsDead());
        EXPECT_EQ(fish->GetCombat().GetDefenseMask(), 0u) << "harmless and unharmed while it waits";
        EXPECT_TRUE(pond.RunUntil(fish, F::kFishState_Swim, 300));
        EXPECT_EQ(fish->GetCombat().GetDefenseMask(), 2u);
    }
}

TEST(VevavuzuFishSceneTest, ARowboatOverheadSendsItDownAndItLeapsOnceTheBoatHasPassed) {
    Pond pond;
    F* fish = pond.Fish({{"UP", ""}, {"TRIGGER_RANGE_X", "1"}});
    auto* boat = new tbActor(pond.kit.ScreenEnv(), nullptr);
    boat->SetTypeKey(F::kRowboatTypeKey);
    boat->SetCullMode(0);
    boat->SetPosition(tbVector3(14.0f, -0.5f, 0.0f));
    pond.kit.AddToScreen(boat);
    ASSERT_TRUE(pond.RunUntil(fish, F::kFishState_Swim));
    const f32 risen = fish->GetPosition().y;
    // The boat rows over the fish from the right: in range it sinks and stays down.
    boat->SetPosition(tbVector3(fish->GetPosition().x + 7.0f, -0.5f, 0.0f));
    pond.kit.RunFor(0.5f);
    EXPECT_EQ(fish->GetState(), F::kFishState_Rise);
    EXPECT_LT(fish->GetPosition().y, risen - 1.0f) << "sunk";
    boat->SetPosition(tbVector3(fish->GetPosition().x - 8.0f, -0.5f, 0.0f));
    pond.kit.RunFor(0.3f);
    EXPECT_EQ(fish->GetState(), F::kFishState_Rise) << "still within 8.3";
    boat->SetPosition(tbVector3(fish->GetPosition().x - 8.6f, -0.5f, 0.0f));
    pond.kit.Frames(3);
    EXPECT_EQ(fish->GetState(), F::kFishState_Leap) << "leaps behind the boat";
}

TEST(VevavuzuFishSceneTest, AStrandedFishLeapsAtOnceSlidesAndBlowsUpAtAWall) {
    EnemyTestKit kit(true);
    kit.AddSolid(19.0f, 21.0f, 0.0f, 8.0f);
    F* fish = kit.Spawn<F>({}, tbVector3(0.0f, 3.0f, 0.0f), tbVector3(1, 1, 1));
    fish->SetStranded(0.3f);
    tbActorWatch watch(fish);
    EXPECT_FALSE(fish->Respawns());
    bool slid = false;
    for (int32 i = 0; i < 600 && !watch.IsLeaving(); ++i) {
        kit.Frames(1);
        if (!watch.IsLeaving() && fish->GetState() == F::kFishState_Slide) slid = true;
    }
    EXPECT_TRUE(slid) << "it lands on the ground and slides, no longer passing through it";
    ASSERT_TRUE(watch.IsLeaving());
    tbActor* blasts[2] = {};
    EXPECT_EQ(kit.Env().FindActorsByType(2, blasts, Explosion::kTypeKey), 1u) << "it blows up at the wall";
}

/// A versus match whose manager can report its slot inactive.
class PondFishBattle : public gkEnvBattle {
    TB_COMPONENT_TYPE(PondFishBattle)

public:
    static bool s_inactive;
    void Update(float) override {}
    void OnPlayerAdded(gkEnvPlayer*) override {}
    void OnPlayerRemoved(gkEnvPlayer*) override {}
    void SetupArena(gkEnv*, tbSpawnManager*, tbLevel*) override {}
    bool IsNoHazards() const override { return false; }
    void UpdateMatch(f32) override {}
    bool IsSlotInactive(int32 slot) const override { return slot == -1 && s_inactive; }
};
bool PondFishBattle::s_inactive = false;

TEST(VevavuzuFishSceneTest, InAVersusBattleItDropsNothingAndDiesWhenTheMatchSlotGoesInactive) {
    PondFishBattle::s_inactive = false;
    EnemyTestKit kit(false);
    // After the kit's own set-up, which installs the game's match manager.
    gkLevelHooks::Get().createBattleManager = [] { return static_cast<gkEnvBattle*>(new PondFishBattle()); };
    kit.Screen().Reset(gkEnv::kMode_Battle);
    ASSERT_NE(kit.Env().GetBattleManager(), nullptr);
    auto* fish = new F(&kit.Env(), nullptr, tbVector3(0, -2, 0), tbVector3(1, 1, 1));
    kit.Env().AddActor(fish);
    EXPECT_NE(fish->GetEnemyFlags() & EnemyEntity::kEnemyFlag_NoDrops, 0u);
    EXPECT_NEAR(fish->GetAnim()->GetOffset().z, 0.2f, 1e-4f) << "drawn in front on a battle stage";
    // A death sends a respawning fish straight back under to wait out its respawn time.
    kit.Frames(60);
    EXPECT_EQ(fish->GetState(), F::kFishState_Swim);
    EXPECT_FLOAT_EQ(fish->GetRespawnTimer(), 0.0f);
    PondFishBattle::s_inactive = true;
    kit.Frames(2);
    EXPECT_EQ(fish->GetState(), F::kFishState_Rise);
    EXPECT_GT(fish->GetRespawnTimer(), 2.9f) << "it died";
    PondFishBattle::s_inactive = false;
}

TEST(VevavuzuFishSceneTest, AFishKilledInAVersusBattleCountsForItsKillerWithTheStagesKing) {
    const auto killBy = [](F* fish, int32 player) {
        AttackData attack;
        attack.SetPlayerIndex(player);
        fish->OnKilled(attack);
    };
    for (const bool battle : {true, false}) {
        EnemyTestKit kit(false);
        if (battle) {
            gkLevelHooks::Get().createBattleManager = [] { return static_cast<gkEnvBattle*>(new PondFishBattle()); };
            kit.Screen().Reset(gkEnv::kMode_Battle);
        }
        auto* king = new VevavuzuZovaBattle(&kit.Env(), nullptr, tbVector3());
        kit.Env().AddActor(king);
        auto* fish = new F(&kit.Env(), nullptr, tbVector3(0, -2, 0), tbVector3(1, 1, 1));
        kit.Env().AddActor(fish);
        killBy(fish, 3);
        EXPECT_EQ(king->GetKills(3), battle ? 1 : 0) << (battle ? "versus" : "a level fish tells no one");
        king->Destroy();
        kit.Frames(1);
        // Without the stage's king a versus kill goes to no one and breaks nothing.
        ASSERT_EQ(VevavuzuZovaBattle::s_instance, nullptr);
        auto* second = new F(&kit.Env(), nullptr, tbVector3(2, -2, 0), tbVector3(1, 1, 1));
        kit.Env().AddActor(second);
        killBy(second, 3);
        kit.Frames(1);
    }
}

class RecordingBoss : public F::BossListener {
public:
    RecordingBoss() { F::s_liveBoss = this; }
    ~RecordingBoss() override { F::s_liveBoss = nullptr; }
    void OnFishSpat(F* fish) override { spat.push_back(fish); }
    std::vector<F*> spat;
};

TEST(VevavuzuFishSceneTest, BossFishLeapOnTheirCountHangAndSinkBackHidden) {
    const struct {
        f32 hang;
        bool spitAtApex, oneShot;
    } cases[] = {{0.0f, false, false}, {0.4f, false, true}, {0.4f, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hang " << c.hang << " spit " << c.spitAtApex);
        Pond pond;
        RecordingBoss boss;
        F* fish = pond.Fish({}, tbVector3(0.0f, -6.0f, 0.0f), 1.0f);
        tbActorWatch watch(fish);
        pond.kit.Frames(2);
        fish->QueueLeap(3.0f, tbVector3(4.0f, 30.0f, 0.0f), 2, c.hang);
        fish->m_spitAtApex = c.spitAtApex;
        fish->m_oneShot = c.oneShot;
        pond.kit.Frames(2);
        ASSERT_EQ(fish->GetState(), F::kFishState_Hidden);
        EXPECT_FALSE(fish->Respawns()) << "boss fish never respawn";
        EXPECT_EQ(fish->GetCombat().GetAttackMask(), 0u);
        fish->CountDownLeap();
        pond.kit.Frames(2);
        EXPECT_EQ(fish->GetState(), F::kFishState_Hidden) << "the first count only counts";
        fish->CountDownLeap();
        pond.kit.Frames(1);
        ASSERT_EQ(fish->GetState(), F::kFishState_BossLeap);
        EXPECT_NEAR(fish->GetPosition().x, 3.0f, 0.2f);
        EXPECT_NEAR(fish->GetPosition().y, fish->GetSurfaceHeight(), 1.0f) << "from the surface";
        EXPECT_EQ(fish->GetCombat().GetAttackMask(), 0u) << "harmless at first";
        pond.kit.RunFor(0.15f);
        EXPECT_EQ(fish->GetCombat().GetAttackMask(), 1u) << "armed 0.1 s into its leap";
        bool hung = false;
        for (int32 i = 0; i < 400 && fish->GetState() != F::kFishState_Hidden; ++i) {
            pond.kit.Frames(1);
            if (watch.IsLeaving()) break;
            if (fish->GetState() == F::kFishState_Hang) {
                hung = true;
                if (fish->GetStateComponent().GetTimeInState() > 0.0f) {
                    EXPECT_NEAR(fish->GetVelocity().y, 0.0f, 1e-3f) << "held at the top";
                }
            }
        }
        EXPECT_EQ(hung, c.hang > 0.0f);
        EXPECT_EQ(boss.spat.size(), c.spitAtApex ? 1u : 0u);
        EXPECT_EQ(watch.IsLeaving(), c.oneShot);
        if (!c.oneShot) {
            EXPECT_EQ(fish->GetState(), F::kFishState_Hidden);
            EXPECT_NEAR(fish->GetPosition().y, fish->GetSurfaceHeight(), 0.05f) << "back on the surface";
        }
    }
}

TEST(VevavuzuFishSceneTest, TheSpitRefusesSomeBlowsAndBurstsAtWhatItStrikes) {
    Pond pond;
    auto* spit = new VevavuzuFishSpit(pond.kit.ScreenEnv(), tbVector3(0, 6, 0), tbVector3(-8, 8, 0), 0, 0, 0.0f);
    pond.kit.AddToScreen(spit);
    tbActorWatch watch(spit);
    for (int32 type : {4, 28, 34, 40}) EXPECT_EQ(spit->GetHitFlags(EnemyTestKit::Blow(type, tbVector3())), 0u) << type;
    EXPECT_EQ(spit->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 1u);
    pond.kit.Frames(1);
    EXPECT_GE(spit->GetVelocity().y, VevavuzuFishSpit::kLowLift - 2.0f);
    EXPECT_LT(spit->GetVelocity().x, 0.0f);
    EXPECT_FALSE(watch.IsLeaving());
    spit->OnAttackLanded(nullptr, 1);
    pond.kit.Frames(2);
    EXPECT_TRUE(watch.IsLeaving());
}

}  // namespace

}  // namespace VevavuzuFishEnemyTests
