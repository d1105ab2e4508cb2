// The tower's set pieces: the giant skeleton that rises near the hero and opens the door, the fire
// knight whom the lantern flames light through his armours, and the kiss of death scene over its
// three remembered endings and the respawn after the hero's death.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TowerTestKit.h"
#include "ObjectTestHero.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "npc/FireRuzezeBehavior.h"
#include "npc/KissOfDeathBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/SuperSkeletonBehavior.h"
#include "npc/TowerFlags.h"
#include "objects/LanternFlameFall.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "StruckObjectKit.h"
#include "tbLevelWriter.h"
#include "tbSampleLanterns.h"
#include "world/tbLevel.h"

namespace TowerSetPiecesTests {

namespace {

// --- The giant skeleton ------------------------------------------------------------------------

using S = SuperSkeletonBehavior;

class SuperSkeletonTest : public TowerTest {
protected:
    /// A screen with the door's tile layer and the level's door bodies, or neither.
    void OpenScreen(bool door) {
        m_screen.reset();
        std::vector<ObjectTestScreen::LayerSpec> layers = {{"PF_MAIN", 0, 0, false}};
        if (door) layers.push_back({S::kDoorLayer, 0, 0, false});
        m_screen = std::make_unique<ObjectTestScreen>(0, layers);
        tbLevelWriter level;
        level.AddCollisionLayer({"ground", 0x1, 0x2, {{-400, 0, 800, 32, 0, 0}}});
        if (door) level.AddCollisionLayer({S::kDoorCollision, 0x1, 0x2, {{160, -64, 16, 64, 0, 0}}});
        std::string error;
        ASSERT_TRUE(level.WriteFile("tower_door.lvb", &error)) << error;
        m_screen->Env().LoadLevel("tower_door.lvb");
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(-20.0f, 0.0f, 0.0f));
    }
    S* Skeleton() {
        m_npc = Make("imDevedid", {}, tbSampleTower::kSkeletonActorPath);
        return Behavior<S>(m_npc);
    }
    std::vector<tbPhysicsComponentBox2D*> DoorBodies() const {
        const tbLevel* level = m_screen->Env().GetLevel();
        const int32 index = level ? level->FindLayerIndex(S::kDoorCollision) : -1;
        std::vector<tbPhysicsComponentBox2D*> bodies;
        for (uint32 i = 0; index >= 0 && i < level->GetLayerBodyCount(index); ++i)
            bodies.push_back(level->GetLayerBodies(index)[i]);
        return bodies;
    }
    bool DoorPassable() const {
        const std::vector<tbPhysicsComponentBox2D*> bodies = DoorBodies();
        for (const tbPhysicsComponentBox2D* body : bodies) {
            if (body->GetCategoryBits() != 0 || body->GetMaskBits() != 0) return false;
        }
        return !bodies.empty();
    }
    f32 DoorY() { return m_screen->Layers().GetLayerOffset(m_screen->Layer(S::kDoorLayer)).y; }

    ObjectTestHero* m_hero = nullptr;
    NPCEntity* m_npc = nullptr;
};

TEST_F(SuperSkeletonTest, TheNearTestIsSignedAndItsThresholdIsOneStepAbove14Point4) {
    const struct {
        f32 distance;
        bool near;
    } cases[] = {{-100.0f, true}, {-20.0f, true}, {0.0f, true}, {14.4f, true}, {14.400001f, false}, {14.5f, false}};
    for (const auto& c : cases) EXPECT_EQ(S::IsNear(c.distance), c.near) << c.distance;
}

TEST_F(SuperSkeletonTest, ItRisesWhenTheHeroComesNearAndCrumblesHalfASecondAfterHeWalksAway) {
    OpenScreen(true);
    S* skeleton = Skeleton();
    ASSERT_NE(skeleton, nullptr);
    Frames(10);
    EXPECT_EQ(skeleton->GetState(), S::kState_Heap) << "20 to the left is far";
    EXPECT_STREQ(m_npc->GetAnim()->GetPath(), S::kHeapBundle);
    m_hero->SetPosition(tbVector3(-10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(120, [&] { return skeleton->GetState() == S::kState_Standing; }));
    EXPECT_STREQ(m_npc->GetAnim()->GetPath(), S::kActorBundle);

    // Away to the left: a return within the half second resets the wait.
    m_hero->SetPosition(tbVector3(-20.0f, 0.0f, 0.0f));
    Frames(20);
    EXPECT_EQ(skeleton->GetState(), S::kState_Standing);
    m_hero->SetPosition(tbVector3(-10.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_FLOAT_EQ(skeleton->GetCrumbleWait(), S::kCrumbleWait);
    m_hero->SetPosition(tbVector3(-20.0f, 0.0f, 0.0f));
    int32 frames = 0;
    while (skeleton->GetState() == S::kState_Standing && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(skeleton->GetState(), S::kState_Crumbling);
    ASSERT_TRUE(RunUntil(120, [&] { return skeleton->GetState() == S::kState_Heap; }));

    // Far off on the right counts as near: it rises and never crumbles there.
    m_hero->SetPosition(tbVector3(30.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(120, [&] { return skeleton->GetState() == S::kState_Standing; }));
    Frames(120);
    EXPECT_EQ(skeleton->GetState(), S::kState_Standing);
}

TEST_F(SuperSkeletonTest, TheFirstTalkOpensTheDoorOverHalfASecondAndALaterVisitFindsItOpen) {
    OpenScreen(true);
    S* skeleton = Skeleton();
    Frames(2);
    EXPECT_FLOAT_EQ(DoorY(), 0.0f);
    ASSERT_FALSE(DoorBodies().empty());
    EXPECT_FALSE(DoorPassable());
    Talk(m_npc);
    EXPECT_NE(g_saveSlot.uDialogueFlags & S::kDialogue_DoorOpen, 0u);
    EXPECT_TRUE(skeleton->IsDoorMoving());
    EXPECT_TRUE(DoorPassable()) << "the door stops colliding as it starts to move";
    EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "SuperSkeletonDevedidOutro_01");
    ASSERT_TRUE(RunUntil(60, [&] { return !skeleton->IsDoorMoving(); }));
    EXPECT_FLOAT_EQ(DoorY(), S::kDoorRise);
    Talk(m_npc);
    EXPECT_FALSE(skeleton->IsDoorMoving()) << "a later talk only refreshes the flag";

    // The next visit.
    OpenScreen(true);
    EXPECT_FALSE(DoorPassable());
    Skeleton();
    EXPECT_TRUE(DoorPassable());
    EXPECT_FLOAT_EQ(DoorY(), S::kDoorRise);
}

TEST_F(SuperSkeletonTest, WithoutItsDoorLayersItStillRisesAndTalksButOpensNothing) {
    OpenScreen(false);
    S* skeleton = Skeleton();
    EXPECT_LT(skeleton->GetDoorLayer(), 0);
    EXPECT_LT(skeleton->GetDoorCollision(), 0);
    m_hero->SetPosition(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(120, [&] { return skeleton->GetState() == S::kState_Standing; }));
    Talk(m_npc);
    EXPECT_NE(g_saveSlot.uDialogueFlags & S::kDialogue_DoorOpen, 0u);
    Frames(40);
    EXPECT_EQ(skeleton->GetState(), S::kState_Standing);
}

// --- The fire knight ---------------------------------------------------------------------------

using F = FireRuzezeBehavior;

class FireKnightTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleLanterns::WriteBundles(".", &error)) << error;
    }
    F* Knight() {
        m_npc =
            Make("lightOnFire", {{"npcName", "fireRuzeze"}, {"dialog", "fireRuzeze_01"}}, tbSampleTower::kKnightPath);
        return Behavior<F>(m_npc);
    }
    /// A flame dropped `dx` from the knight; frames until it has gone.
    void DropFlame(f32 dx) {
        auto* flame = new LanternFlameFall(&m_screen->Env(), nullptr, m_npc->GetPosition() + tbVector3(dx, 3.0f, 0.0f),
                                           tbVector3());
        m_screen->Env().AddActor(flame);
        m_flameX = flame->GetPosition().x;
        F* knight = Behavior<F>(m_npc);
        const int32 before = knight->GetState();
        // The screen deletes the flame once it has burnt out.
        const tbActorRef alive(flame);
        RunUntil(300, [&] { return knight->GetState() != before || !alive.Get() || alive.Get()->IsDestroyPending(); });
    }
    NPCEntity* m_npc = nullptr;
    f32 m_flameX = 0.0f;
};

TEST_F(FireKnightTest, EachStageGivesItsKeyAndTheBurntFormOnceTheSpawnPointRemembersTheBurn) {
    const struct {
        uint32 flags;
        f32 kept;
        int32 stage;
        const char* key;
    } cases[] = {
        {0x0, 0.0f, F::kStage_Unlit, "fireRuzeze_01"},
        {0x20000, 0.0f, F::kStage_Red, "fireRuzeze_red_01"},
        {0x20000, 1.0f, F::kStage_Red, "fireRuzeze_burnRed_01"},
        {0x60000, 1.0f, F::kStage_Purple, "fireRuzeze_burnPurple_01"},
        {0xE0000, 0.0f, F::kStage_Green, "fireRuzeze_green_01"},
        {0x1E0000, 1.0f, F::kStage_Silver, "fireRuzeze_burnSilver_01"},
        {0x3E0000, 1.0f, F::kStage_Dragon, "fireRuzeze_dragon_01"},
        {0x200000, 0.0f, F::kStage_Dragon, "fireRuzeze_dragon_01"},
    };
    for (const auto& c : cases) {
        g_saveSlot.uTowerFlags = c.flags;
        EXPECT_EQ(F::StageOf(c.flags), c.stage) << std::hex << c.flags;
        ObjectTestScreen::Properties keys = {{"npcName", "fireRuzeze"},
                                             {"dialog", "fireRuzeze_01"},
                                             {"animResource", tbSampleTower::kKnightPath},
                                             {"behavior", "lightOnFire"}};
        // The stored value of the knight's point says whether an earlier flame burnt him.
        tbSpawnPoint* point = m_screen->MakePoint(keys);
        point->SetKeptValue(0, c.kept);
        auto* npc = new NPCEntity(&m_screen->Env(), point, tbVector3());
        m_screen->AddToScreen(npc);
        F* knight = Behavior<F>(npc);
        ASSERT_NE(knight, nullptr);
        EXPECT_EQ(knight->IsBurnt(), c.kept > 0.0f);
        if (c.stage != F::kStage_Unlit) {
            EXPECT_STREQ(npc->GetNPCComponent().m_dialogKey, c.key) << std::hex << c.flags << " " << c.kept;
        }
        EXPECT_EQ(knight->IsArmed(), c.stage != F::kStage_Dragon);
        if (c.stage == F::kStage_Dragon) {
            EXPECT_STREQ(npc->GetAnim()->GetPath(), F::kDragonBundle);
            EXPECT_FLOAT_EQ(npc->GetWalkSpeed(), 1.5f);
        }
        if (c.stage == F::kStage_Unlit) {
            EXPECT_TRUE(npc->IsWanderFrozen());
        }
        npc->Destroy();
        Frames(1);
    }
}

TEST_F(FireKnightTest, AFlameWithinReachLightsTheUnlitKnightRedAndTheLanternStaysBroken) {
    F* knight = Knight();
    Frames(2);
    DropFlame(2.0f);
    EXPECT_FLOAT_EQ(m_npc->GetPosition().x, m_flameX) << "the flame draws him under it";
    EXPECT_NE(knight->GetState(), F::kState_Standing);
    ASSERT_TRUE(RunUntil(240, [&] { return knight->GetState() == F::kState_NewForm; }));
    EXPECT_EQ(g_saveSlot.uTowerFlags, TowerFlags::kTower_FireRed);
    EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "fireRuzeze_burnRed_01");
    EXPECT_FLOAT_EQ(m_npc->GetSpawnPoint()->GetKeptValue(0), 1.0f);
    EXPECT_FALSE(knight->IsArmed());
    EXPECT_FALSE(m_npc->GetNPCComponent().m_locked);
    // A second flame finds him in his new form and does nothing.
    DropFlame(0.5f);
    Frames(10);
    EXPECT_EQ(knight->GetState(), F::kState_NewForm);
    EXPECT_EQ(g_saveSlot.uTowerFlags, TowerFlags::kTower_FireRed);
}

TEST_F(FireKnightTest, AFlameLanding2Point3AwayMissesAndHeFlinchesForTwoSeconds) {
    F* knight = Knight();
    Frames(2);
    const f32 home = m_npc->GetPosition().x;
    DropFlame(2.3f);
    EXPECT_EQ(knight->GetState(), F::kState_Missed);
    EXPECT_FLOAT_EQ(m_npc->GetPosition().x, home);
    EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, F::kMissedLine);
    EXPECT_TRUE(m_npc->GetNPCComponent().m_locked);
    knight->Ignite();
    Frames(1);
    EXPECT_EQ(knight->GetState(), F::kState_Missed) << "a flame while he flinches is ignored";
    int32 frames = 0;
    while (knight->GetState() == F::kState_Missed && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 125);
    EXPECT_LE(frames, 135);
    EXPECT_EQ(knight->GetState(), F::kState_Standing);
    EXPECT_FALSE(m_npc->GetNPCComponent().m_locked);
    EXPECT_EQ(g_saveSlot.uTowerFlags, 0u);
}

TEST_F(FireKnightTest, TheSilverKnightBurnsIntoTheDragonWhomTheNextVisitBuilds) {
    g_saveSlot.uTowerFlags = 0x1E0000;
    F* knight = Knight();
    Frames(2);
    knight->Ignite();
    ASSERT_TRUE(RunUntil(240, [&] { return knight->GetState() == F::kState_NewForm; }));
    EXPECT_NE(g_saveSlot.uTowerFlags & TowerFlags::kTower_FireDragon, 0u);
    EXPECT_STREQ(m_npc->GetAnim()->GetPath(), F::kDragonBundle);
    EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "fireRuzeze_burnDragon_01");
    m_npc->Destroy();
    Frames(1);
    Knight();
    EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "fireRuzeze_dragon_01");
    EXPECT_STREQ(m_npc->GetAnim()->GetPath(), F::kDragonBundle);
}

// --- The kiss of death -------------------------------------------------------------------------

using K = KissOfDeathBehavior;

class KissOfDeathTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        g_saveSlot.uProgressFlags = 0x1E;
        m_hero = ObjectTestHero::Add(*m_screen, tbVector3(-4.0f, 0.0f, 0.0f));
    }
    K* Kiss() {
        m_npc = Make("kissofdeath", {}, tbSampleTower::kKissPath);
        return Behavior<K>(m_npc);
    }
    /// The scene from the talk that starts it to its end; the state it ends in.
    int32 Scene(K* kiss) {
        Frames(2);
        Talk(m_npc);
        EXPECT_TRUE(RunUntil(30, [&] { return kiss->GetState() == K::kState_Kiss; }));
        EXPECT_FALSE(m_hero->IsInputEnabled());
        EXPECT_TRUE(m_npc->IsPlaying("kiss"));
        EXPECT_TRUE(RunUntil(420, [&] { return kiss->GetState() == K::kState_AfterKiss; }));
        EXPECT_FLOAT_EQ(m_npc->GetPosition().x, kiss->GetHome().x) << "she is back at her place";
        EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "KOD_Post_1");
        Talk(m_npc);
        RunUntil(120, [&] { return kiss->GetState() == K::kState_Dead || kiss->GetState() == K::kState_HeroDies; });
        return kiss->GetState();
    }
    int32 Gems() const {
        tbActor* found[64] = {};
        return int32(m_screen->Env().FindActorsByType(64, found, RirozudoPickup::kTypeKey));
    }
    ObjectTestHero* m_hero = nullptr;
    NPCEntity* m_npc = nullptr;
};

TEST_F(KissOfDeathTest, WithThreeStagesClearedSheDoesNotAppear) {
    g_saveSlot.uProgressFlags = 0xE;
    Kiss();
    EXPECT_TRUE(m_npc->IsDestroyPending());
    EXPECT_FALSE(m_npc->GetNPCComponent().m_interactEnabled);
    EXPECT_FALSE(m_npc->GetAnim()->IsVisible());
}

TEST_F(KissOfDeathTest, TheFirstTwoScenesEndWithHerDeathAndTheThirdKillsTheHero) {
    const struct {
        uint32 before;
        int32 end;
        uint32 after;
    } scenes[] = {
        {0x0, K::kState_Dead, 0x800000},
        {0x800000, K::kState_Dead, 0x1800000},
        {0x1800000, K::kState_HeroDies, 0x3800000},
    };
    for (const auto& s : scenes) {
        g_saveSlot.uTowerFlags = s.before;
        m_hero->SetPosition(tbVector3(-4.0f, 0.0f, 0.0f));
        K* kiss = Kiss();
        ASSERT_NE(kiss, nullptr);
        EXPECT_EQ(Scene(kiss), s.end) << std::hex << s.before;
        EXPECT_EQ(g_saveSlot.uTowerFlags, s.after) << std::hex << s.before;
        if (s.end == K::kState_Dead) {
            EXPECT_TRUE(m_npc->IsPlaying("deathIdle"));
            EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "KOD_PostDie_1");
            EXPECT_TRUE(m_hero->IsInputEnabled());
        } else {
            const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
            EXPECT_NEAR(checkpoint.m_position.y, m_hero->GetPosition().y - K::kCheckpointDrop, 0.05f);
            EXPECT_EQ(checkpoint.m_order, -2);
            EXPECT_EQ(checkpoint.m_word, -3);
            EXPECT_TRUE(m_hero->IsInDeathState());
        }
        m_npc->Destroy();
        Frames(1);
    }
}

TEST_F(KissOfDeathTest, AfterTheDeathTallyNearHerSheGreetsTheHeroAndPaysOnce) {
    EnterStates(K::kGameState_DeathTally, GAMESTATE_TOWER_HUB);
    CheckpointRecord near = {};
    near.m_position = tbVector3(-2.0f, -1.4f, 0.0f);
    near.m_valid = true;
    g_sessionManager.SetCheckpoint(near);
    K* kiss = Kiss();
    Frames(1);
    EXPECT_EQ(kiss->GetState(), K::kState_AfterRespawn);
    Frames(1);
    const int32 gems = Gems();
    EXPECT_GT(gems, 0) << "her 400 gems";
    EXPECT_NE(g_saveSlot.uTowerFlags & TowerFlags::kTower_KissReward, 0u);
    EXPECT_STREQ(m_npc->GetNPCComponent().GetLastStartedKey(), "KOD_PostSDie_1");
    EXPECT_FLOAT_EQ(g_sessionManager.GetCheckpoint().m_position.x, 0.0f)
        << "without its marker the level respawns the hero at her place";
    m_npc->Destroy();
    Frames(1);

    // Back again: the reward was paid.
    g_sessionManager.SetCheckpoint(near);
    kiss = Kiss();
    Frames(2);
    EXPECT_EQ(kiss->GetState(), K::kState_AfterRespawn);
    EXPECT_LE(Gems(), gems) << "no second reward";
    m_npc->Destroy();
    Frames(1);

    // A checkpoint far from her.
    CheckpointRecord far = near;
    far.m_position = tbVector3(-8.0f, 0.0f, 0.0f);
    g_sessionManager.SetCheckpoint(far);
    kiss = Kiss();
    Frames(1);
    EXPECT_EQ(kiss->GetState(), K::kState_Waiting);
}

}  // namespace

}  // namespace TowerSetPiecesTests
