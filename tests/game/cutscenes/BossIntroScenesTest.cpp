// The king's four boss introductions over the sample data's levels, run headless with the real
// king and his scripted buttons at a sixtieth of a second: the state paths, the hits the camera
// shakes show, the door layers, the collision switched off and back, the sounds of each step
// and the one end through the storybook controller.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

    /// Enters the introduction with the king in the slot; its script.
    BossIntroScene* Open(int32 state) {
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = 3;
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
        {GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV, [](BossIntroScene* s) { return dynamic_cast<CastleDoorScene*>(s) != nullptr; }},
        {GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU, [](BossIntroScene* s) { return dynamic_cast<TreeDoorScene*>(s) != nullptr; }},
        {GAMESTATE_ZVK_BOSSINTRO_HAWFEL, [](BossIntroScene* s) { return dynamic_cast<VineDoorScene*>(s) != nullptr; }},
        {GAMESTATE_ZVK_BOSSINTRO_HESMALIN, [](BossIntroScene* s) { return dynamic_cast<TowerWindowScene*>(s) != nullptr; }},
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

}  // namespace BossIntroScenesTests
