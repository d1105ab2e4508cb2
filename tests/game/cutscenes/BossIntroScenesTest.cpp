// The king's four boss introductions over the sample data's levels, run headless with the real
// king and his scripted buttons at a sixtieth of a second: the state paths, the hits the camera
// shakes show, the door layers, the collision switched off and back, the sounds of each step
// and the one end through the storybook controller.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ObjectSoundLog.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "cutscenes/AirshipFlyby.h"
#include "cutscenes/BossIntroScene.h"
#include "cutscenes/CastleDoorScene.h"
#include "cutscenes/StorybookSceneController.h"
#include "cutscenes/TowerWindowScene.h"
#include "cutscenes/TreeDoorScene.h"
#include "cutscenes/VineDoorScene.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace BossIntroScenesTests {

namespace {

constexpr int32 kBossIntroControllerType = 367;
constexpr int32 kBossIntroFrameLimit = 60 * 60;

/// What a run through a script saw: the states it entered, in order, and the time in its last
/// state when the controller ended the scene.
struct BossIntroRun {
    std::vector<int32> path;
    f32 endedAt = -1.0f;
    bool ended = false;
};

class BossIntroScenesTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        ObjectSoundLog::Start();
        BuildHeroes();
    }
    void TearDown() override {
        ObjectSoundLog::Stop();
        SampleGameTest::TearDown();
    }

    static StorybookSceneController* Find() {
        if (!Screen()) return nullptr;
        const std::vector<tbActor*> all = FindAll(Screen(), kBossIntroControllerType);
        return all.empty() ? nullptr : dynamic_cast<StorybookSceneController*>(all.front());
    }

    /// Enters the introduction with the king (or `hero`) in the slot; its script.
    BossIntroScene* Open(int32 state, uint32 hero = 3) {
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = hero;
        Enter(state, 60, kFrameStep);
        m_controller = Find();
        return m_controller ? m_controller->GetScript() : nullptr;
    }

    /// Frames until the controller ends the scene (or the limit); `each` sees the script after
    /// every frame, with the state it stood in before.
    BossIntroRun Run(BossIntroScene* script, const std::function<void(int32)>& each = nullptr) {
        BossIntroRun run;
        int32 state = script->GetStateMachine().GetState();
        run.path.push_back(state);
        for (int32 i = 0; i < kBossIntroFrameLimit && Find() == m_controller; ++i) {
            Frame();
            if (m_controller->HasEnded()) {
                run.ended = true;
                run.endedAt = script->GetStateMachine().GetTimeInState();
                break;
            }
            const int32 now = script->GetStateMachine().GetState();
            if (now != state) run.path.push_back(now);
            if (each) each(state);
            state = now;
        }
        return run;
    }

    static tbActor* King() {
        gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
        return first ? first->GetActor() : nullptr;
    }

    static uint32 CollisionCategory(const char* name) {
        tbLevel* level = Screen()->GetLevel();
        const int32 index = level->FindLayerIndex(name);
        EXPECT_GE(index, 0) << name;
        if (index < 0 || level->GetLayerBodyCount(index) == 0) return 0xffffffffu;
        uint32 category = 0, mask = 0;
        level->GetLayerBodies(index)[0]->GetCollisionFilter(category, mask);
        return category;
    }

    static tbLayerManager* Layers() { return Screen()->GetLayerManager(0); }
    static int32 Layer(const char* name) { return Layers()->GetLayerIndex(name); }

    StorybookSceneController* m_controller = nullptr;
};

}  // namespace

TEST_F(BossIntroScenesTest, EachIntroductionBuildsItsScript) {
    const struct {
        int32 state;
        bool (*is)(BossIntroScene*);
    } cases[] = {
        {GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV,
         [](BossIntroScene* s) { return dynamic_cast<CastleDoorScene*>(s) != nullptr; }},
        {GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU,
         [](BossIntroScene* s) { return dynamic_cast<TreeDoorScene*>(s) != nullptr; }},
        {GAMESTATE_ZVK_BOSSINTRO_HAWFEL, [](BossIntroScene* s) { return dynamic_cast<VineDoorScene*>(s) != nullptr; }},
        {GAMESTATE_ZVK_BOSSINTRO_HESMALIN,
         [](BossIntroScene* s) { return dynamic_cast<TowerWindowScene*>(s) != nullptr; }},
    };
    for (const auto& c : cases) {
        BossIntroScene* script = Open(c.state);
        ASSERT_NE(script, nullptr) << c.state;
        EXPECT_TRUE(c.is(script)) << c.state;
        EXPECT_NE(dynamic_cast<DoroDoduzu*>(King()), nullptr) << c.state;
        EXPECT_FALSE(m_log.Contains("has no layer")) << c.state << ": every named layer is in the level";
        EXPECT_FALSE(m_log.Contains("has no collision layer")) << c.state;
    }
}

TEST_F(BossIntroScenesTest, CastleDoorBurstsAtTheFifthHitAndTheKingWalksIn) {
    auto* script = dynamic_cast<CastleDoorScene*>(Open(GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV));
    ASSERT_NE(script, nullptr);
    std::vector<int32> hiddenAt(CastleDoorScene::kDoorLayerCount, -1);
    bool jitterOnlyInX = true, jittered = false;
    int32 lastHits = 0;
    BossIntroRun run = Run(script, [&](int32) {
        if (script->GetHits() != lastHits) {
            lastHits = script->GetHits();
            for (int32 i = 0; i < CastleDoorScene::kDoorLayerCount; ++i) {
                const int32 layer = script->GetDoorLayer(i);
                if (hiddenAt[i] < 0 && !Layers()->IsLayerVisible(layer)) hiddenAt[i] = lastHits;
            }
        }
        const tbVector3& o = script->GetDoorOffset();
        if (o.x != 0.0f) jittered = true;
        if (o.y != 0.0f || o.z != 0.0f) jitterOnlyInX = false;
    });
    EXPECT_EQ(run.path, (std::vector<int32>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(run.ended);
    EXPECT_NEAR(run.endedAt, 2.75f, 1.5f * kFrameStep);
    EXPECT_EQ(script->GetHits(), CastleDoorScene::kHitsToBurst) << "one hit per continuous shake";
    EXPECT_TRUE(jittered);
    EXPECT_TRUE(jitterOnlyInX);
    // The door, then its first and its second crack go at hits 1, 3 and 5; the rest stays.
    EXPECT_EQ(hiddenAt[0], 1);
    EXPECT_EQ(hiddenAt[6], 3);
    EXPECT_EQ(hiddenAt[7], 5);
    for (int32 i : {1, 2, 3, 4, 5}) EXPECT_EQ(hiddenAt[i], -1) << CastleDoorScene::GetDoorLayerName(i);
    EXPECT_EQ(ObjectSoundLog::Count(193), 5);
    EXPECT_EQ(ObjectSoundLog::Count(105), 1);
    EXPECT_EQ(CollisionCategory("no_climb"), 0u) << "the door frame no longer blocks";
    ASSERT_NE(King(), nullptr);
    EXPECT_GT(King()->GetPosition().x, 14.4f) << "the king walked in through the doorway";
    RunUntil(GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS, 240, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS);
}

TEST_F(BossIntroScenesTest, TreeDoorCountsTwoBashesNotItsOwnDropAndSlamsAgain) {
    auto* script = dynamic_cast<TreeDoorScene*>(Open(GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU));
    ASSERT_NE(script, nullptr);
    int32 hitsInBash = -1, landsBeforeRise = -1, alertsInOpening = -1;
    int32 landsAtFirstBash = -1;
    BossIntroRun run = Run(script, [&](int32 before) {
        const int32 now = script->GetStateMachine().GetState();
        if (before == TreeDoorScene::kState_Bash && landsAtFirstBash < 0 && script->GetHits() == 1)
            landsAtFirstBash = ObjectSoundLog::Count(203);
        if (before == now) return;
        if (before == TreeDoorScene::kState_Bash) hitsInBash = script->GetHits();
        if (now == TreeDoorScene::kState_DoorOpens) {
            landsBeforeRise = ObjectSoundLog::Count(203);
            alertsInOpening = ObjectSoundLog::Count(326);
        }
        if (before == TreeDoorScene::kState_DoorOpens) alertsInOpening = ObjectSoundLog::Count(326) - alertsInOpening;
    });
    EXPECT_EQ(run.path, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(run.ended);
    EXPECT_NEAR(run.endedAt, 2.8f, 1.5f * kFrameStep);
    // The drop that shuts the door lands in the bash loop with its sound and no shake, so the
    // first hit is the king's own.
    EXPECT_EQ(landsAtFirstBash, 1);
    EXPECT_EQ(hitsInBash, TreeDoorScene::kHitsToGiveUp);
    // The rise ends without the landing sound, the second drop with it.
    EXPECT_EQ(landsBeforeRise, 1);
    EXPECT_EQ(ObjectSoundLog::Count(203), 2);
    EXPECT_EQ(alertsInOpening, 4);
    EXPECT_EQ(CollisionCategory("no_climb"), 0u);
    EXPECT_FLOAT_EQ(script->GetDoorPosition().y, 0.0f) << "the door is down again";
    RunUntil(GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS, 240, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS);
}

TEST_F(BossIntroScenesTest, VineDoorBashesTwiceInTheAirAndPartsItsWings) {
    auto* script = dynamic_cast<VineDoorScene*>(Open(GAMESTATE_ZVK_BOSSINTRO_HAWFEL));
    ASSERT_NE(script, nullptr);
    // Off for the whole scene from its first state.
    EXPECT_EQ(CollisionCategory("collision_hard_castle"), 0u);
    EXPECT_EQ(CollisionCategory("collision_hard_door"), 0u);
    struct Visit {
        f32 length = 0.0f;
        bool shook = false;
    };
    std::vector<Visit> bashes;
    bool wingsMovedWhileShaking = false;
    tbVector3 lastWing;
    BossIntroRun run = Run(script, [&](int32 before) {
        const int32 now = script->GetStateMachine().GetState();
        if (now == VineDoorScene::kState_Bash && before != now) bashes.emplace_back();
        if (now == VineDoorScene::kState_Bash) {
            bashes.back().length = script->GetStateMachine().GetTimeInState();
            if (script->GetDoorShakeTime() > 0.0f) bashes.back().shook = true;
        }
        const tbVector3 wing = Layers()->GetLayerOffset(script->GetLayer(2));
        if (script->GetDoorShakeTime() > 0.0f && wing.x != lastWing.x && lastWing.x != 0.0f)
            wingsMovedWhileShaking = true;
        if (script->GetDoorShakeTime() <= 0.0f) lastWing = wing;
    });
    EXPECT_EQ(run.path, (std::vector<int32>{0, 1, 2, 3, 4, 5, 4, 5, 4, 6}));
    ASSERT_TRUE(run.ended);
    EXPECT_NEAR(run.endedAt, 8.5f, 1.5f * kFrameStep);
    ASSERT_EQ(bashes.size(), 2u);
    // A bash whose players land before the 0.2 s mark starts no shake of the vines.
    for (const Visit& visit : bashes) EXPECT_EQ(visit.shook, visit.length >= 0.2f) << visit.length;
    EXPECT_FALSE(wingsMovedWhileShaking);
    const tbVector3 right = Layers()->GetLayerOffset(script->GetLayer(2));
    const tbVector3 left = Layers()->GetLayerOffset(script->GetLayer(3));
    EXPECT_NEAR(right.x, VineDoorScene::kWingTravel, 1e-4f);
    EXPECT_NEAR(left.x, -VineDoorScene::kWingTravel, 1e-4f);
    // The castle and the frame's top are back for the bashing; the door stays open.
    EXPECT_EQ(CollisionCategory("collision_hard_castle"), 1u);
    EXPECT_EQ(CollisionCategory("no_climb"), 1u);
    EXPECT_EQ(CollisionCategory("collision_hard_door"), 0u);
    EXPECT_EQ(ObjectSoundLog::Count(326), 2);
    RunUntil(GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS, 240, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS);
}

TEST_F(BossIntroScenesTest, TowerWindowWaitsForTheAirshipAndClosesTheWindowBehindThePlayers) {
    auto* script = dynamic_cast<TowerWindowScene*>(Open(GAMESTATE_ZVK_BOSSINTRO_HESMALIN));
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(Layers()->IsLayerVisible(script->GetIntactWindow()));
    EXPECT_FALSE(Layers()->IsLayerVisible(script->GetBrokenWindow(0)));
    std::vector<f32> lengths(8, 0.0f);
    bool windowBlockedEarly = false, windowBlockedLate = true;
    BossIntroRun run = Run(script, [&](int32) {
        const int32 now = script->GetStateMachine().GetState();
        const f32 t = script->GetStateMachine().GetTimeInState();
        if (now >= 0 && now < 8) lengths[size_t(now)] = t;
        const bool blocks = CollisionCategory("collision_hard_window") != 0u;
        const bool late = now == TowerWindowScene::kState_Entry && t > 0.4f;
        if (!late && blocks) windowBlockedEarly = true;
        if (late && !blocks) windowBlockedLate = false;
    });
    EXPECT_EQ(run.path, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(run.ended);
    EXPECT_NEAR(run.endedAt, 3.8f, 1.5f * kFrameStep);
    // The swing back takes 1.0 s and the hold 2.0 s; each waits for the hover after them.
    // (The airship's own state is requested on entry and applies at its next update: a bare
    // test of its state would end these in their first frame.)
    constexpr f32 kOneFrameShort = 1e-3f;
    EXPECT_GE(lengths[TowerWindowScene::kState_Impact], 1.0f - kOneFrameShort);
    EXPECT_GE(lengths[TowerWindowScene::kState_Burst], 2.0f - kOneFrameShort);
    EXPECT_GE(lengths[TowerWindowScene::kState_Wait], 4.0f - kOneFrameShort);
    EXPECT_FALSE(windowBlockedEarly) << "the window lets the players through until they are in";
    EXPECT_TRUE(windowBlockedLate);
    EXPECT_FALSE(Layers()->IsLayerVisible(script->GetIntactWindow()));
    EXPECT_TRUE(Layers()->IsLayerVisible(script->GetBrokenWindow(0)));
    EXPECT_TRUE(Layers()->IsLayerVisible(script->GetBrokenWindow(1)));
    EXPECT_FLOAT_EQ(Layers()->GetLayerDepth(Layer("door")), 1.5f);
    EXPECT_NE(script->GetFragments(), nullptr);
    RunUntil(GAMESTATE_ZVK_WORLD4_TOWER_4, 240, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_ZVK_WORLD4_TOWER_4);
}

TEST_F(BossIntroScenesTest, AScriptInALevelWithoutItsLayersTellsEachOnceAndGoesOn) {
    // The vine door's script over the castle door's level, which has none of its scenery and
    // neither its castle nor its door collision.
    ASSERT_NE(Open(GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV), nullptr);
    auto* vines = new VineDoorScene(Screen(), m_controller);
    m_controller->AddComponent(vines, true);
    for (int32 i = 0; i < 60 * 8; ++i) Frame();
    const std::string& text = m_log.Text();
    auto count = [&](const std::string& part) {
        int32 n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("no collision layer \"collision_hard_castle\""), 1);
    EXPECT_EQ(count("no collision layer \"collision_hard_door\""), 1);
    EXPECT_EQ(count("no layer \"vines\""), 1);
    EXPECT_EQ(vines->GetLayer(0), -1);
    EXPECT_GT(vines->GetStateMachine().GetState(), VineDoorScene::kState_WaitForShip) << "it plays on";
}

TEST_F(BossIntroScenesTest, AnotherHeroInFrontPlaysTheVineDoorWithoutTheKingsComboCounters) {
    auto* script = dynamic_cast<VineDoorScene*>(Open(GAMESTATE_ZVK_BOSSINTRO_HAWFEL, 0));
    ASSERT_NE(script, nullptr);
    ASSERT_NE(King(), nullptr);
    ASSERT_EQ(dynamic_cast<DoroDoduzu*>(King()), nullptr) << "the first hero stands in front";
    const BossIntroRun run = Run(script);
    EXPECT_TRUE(run.ended) << "the scene plays to its end";
}

}  // namespace BossIntroScenesTests
