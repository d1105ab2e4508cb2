// The airship of the king's boss introductions over the sample data's first introduction level:
// the crew search (rows met and unmet, the painter rule, a figure of no row, the same bundle
// twice), the crew's walk-off and run to the wheel, and the fly-by's hulls, state durations and
// depth shift, traced at a sixtieth of a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cutscenes/AirshipCrewMember.h"
#include "cutscenes/AirshipFlyby.h"
#include "cutscenes/BossIntroScene.h"
#include "cutscenes/StoryBookSceneEvent.h"
#include "cutscenes/StorybookSceneController.h"
#include "effects/AnimEffect.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "world/tbLayerManager.h"

namespace AirshipFlybyTests {

namespace {

using Crew = AirshipCrewMember;
constexpr int32 kControllerType = 367;
constexpr int32 kParkedScene = 99;

uint32 AirshipFlybyTestAbilityBit(int32 type) { return 1u << uint32(type - ZovaDefines::kFirstAbility); }

class AirshipFlybyTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
    }

    /// Enters the first boss introduction with a slot set up by `prepare`; the fly-by of its
    /// door scene, which does nothing else.
    template <typename Prepare>
    AirshipFlyby* Open(Prepare prepare) {
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = 3;
        prepare(g_saveSlot);
        Enter(GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV, 60, kFrameStep);
        if (!Screen()) return nullptr;
        const std::vector<tbActor*> all = FindAll(Screen(), kControllerType);
        m_controller = all.empty() ? nullptr : dynamic_cast<StorybookSceneController*>(all.front());
        BossIntroScene* script = m_controller ? m_controller->GetScript() : nullptr;
        if (!script) return nullptr;
        // The door scene is parked in a state of no work, so that only its fly-by acts.
        script->GetStateMachine().SetState(kParkedScene);
        return &script->GetAirship();
    }
    AirshipFlyby* Open() {
        return Open([](SaveData&) {});
    }

    NPCEntity* Figure(const char* name) { return static_cast<NPCEntity*>(Named(Screen(), 90, name)); }

    tbLayerManager* Layers() { return Screen()->GetLayerManager(0); }

    /// Frames until the fly-by leaves `state`; the seconds it stayed.
    f32 TimeIn(AirshipFlyby* flyby, int32 state) {
        tbStateComponent& sm = flyby->GetStateMachine();
        int32 frames = 0;
        for (; frames < 60 * 10 && (sm.GetState() == state || sm.GetPendingState() == state); ++frames) Frame();
        return f32(frames) * kFrameStep;
    }

    StorybookSceneController* m_controller = nullptr;
};

}  // namespace

TEST_F(AirshipFlybyTest, CrewSearchFindsRowsAndAppliesTheStandInRules) {
    AirshipFlyby* flyby = Open();
    ASSERT_NE(flyby, nullptr);
    EXPECT_TRUE(m_controller->IsBossIntro());
    Frame();
    ASSERT_TRUE(flyby->IsCrewSearched());
    EXPECT_EQ(flyby->GetCrewNpc(1), Figure("helmsman"));
    EXPECT_EQ(flyby->GetCrewNpc(2), Figure("rooster"));
    // An absent recruit takes its stand-in's look and keeps its slot.
    NPCEntity* pelmek = Figure("pelmek");
    ASSERT_NE(pelmek, nullptr);
    EXPECT_EQ(flyby->GetCrewNpc(8), pelmek);
    EXPECT_FALSE(pelmek->IsDestroyPending());
    EXPECT_TRUE(pelmek->GetAnim()->IsFrameSet("NPCs/airshipCrew.anb"));
    // A stand-in that is the painter comes while fewer than three revisions are paid.
    EXPECT_EQ(flyby->GetCrewNpc(9), Figure("ghost"));
    // A figure of no crew row gets no member and no slot.
    NPCEntity* passenger = Figure("passenger");
    ASSERT_NE(passenger, nullptr);
    EXPECT_EQ(passenger->FindComponent<Crew>(), nullptr);
    EXPECT_EQ(flyby->GetCrewMade(), 4);
    EXPECT_TRUE(m_log.Contains("is left out"));
    ASSERT_NE(flyby->GetWheel(), nullptr);
    EXPECT_EQ(flyby->GetCrew(1)->GetOrder(), flyby->GetCrew(1)->GetOrder());
    EXPECT_GE(flyby->GetCrew(1)->GetLayer(), 0);

    // With three revisions paid, the painter's stand-in stays away and takes no slot.
    flyby = Open([](SaveData& slot) { slot.uBrakklePayout = 3; });
    ASSERT_NE(flyby, nullptr);
    Frame();
    EXPECT_EQ(flyby->GetCrewNpc(9), nullptr);
    EXPECT_EQ(flyby->GetCrew(9), nullptr);
}

TEST_F(AirshipFlybyTest, TwoFiguresOfOneBundleShareASlotAndTheLastStays) {
    ASSERT_NE(Open(), nullptr);
    auto* twin = new NPCEntity(Screen(), nullptr, tbVector3(7.0f, -2.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f), 0,
                               "NPCs/roosterGentZova.anb");
    Screen()->AddActor(twin);
    // A fly-by that searches once the twin stands on the deck.
    auto* flyby = new AirshipFlyby(Screen(), m_controller);
    m_controller->AddComponent(flyby, true);
    Frame();
    EXPECT_EQ(flyby->GetCrewNpc(2), twin);
    EXPECT_NE(Figure("rooster")->FindComponent<Crew>(), nullptr) << "both carry a member";
    // A second script meets the members the first made and makes none.
    auto* second = new AirshipFlyby(Screen(), m_controller);
    m_controller->AddComponent(second, true);
    Frame();
    EXPECT_EQ(second->GetCrewMade(), 0);
    EXPECT_EQ(second->GetCrew(1), flyby->GetCrew(1));
}

TEST_F(AirshipFlybyTest, CrewWalksOffAndRunsToTheWheel) {
    AirshipFlyby* flyby = Open();
    ASSERT_NE(flyby, nullptr);
    Frame();
    Crew* helmsman = flyby->GetCrew(1);
    Crew* rooster = flyby->GetCrew(2);
    ASSERT_NE(helmsman, nullptr);
    ASSERT_NE(rooster, nullptr);
    // Walk-off: 1.7 s at 8 units a second (from 0.5 s to 2.2 s in the state), then idle facing right.
    const f32 start = helmsman->GetOffset().x;
    helmsman->GetStateMachine().SetState(Crew::kState_WalkOff);
    for (int32 i = 0; i < 60 * 3; ++i) Frame();
    EXPECT_NEAR(helmsman->GetOffset().x - start, -8.0f * 1.7f, 8.0f * 2.0f * kFrameStep);
    EXPECT_TRUE(helmsman->GetNpc()->IsFacingRight());
    // Run to the wheel: stops 3.2 left of it, faces right and steers.
    tbActor* wheel = flyby->GetWheel();
    ASSERT_NE(wheel, nullptr);
    rooster->GetStateMachine().SetState(Crew::kState_RunToWheel);
    for (int32 i = 0; i < 60 * 3 && rooster->GetGesture() != Crew::kState_Steering; ++i) Frame();
    ASSERT_EQ(rooster->GetGesture(), Crew::kState_Steering);
    EXPECT_NEAR(rooster->GetNpc()->GetPosition().x, wheel->GetPosition().x - Crew::kWheelGap, 0.02f);
    EXPECT_TRUE(rooster->GetNpc()->IsFacingRight());
    // The helmsman, walked off far left of the stop, snaps there in the first frame.
    ASSERT_LT(helmsman->GetOffset().x, wheel->GetPosition().x - Crew::kWheelGap);
    helmsman->GetStateMachine().SetState(Crew::kState_RunToWheel);
    Frame();
    EXPECT_EQ(helmsman->GetGesture(), Crew::kState_Steering);
    // Its offset rides on the hull's, which bobs a little each frame.
    EXPECT_NEAR(helmsman->GetNpc()->GetPosition().x, wheel->GetPosition().x - Crew::kWheelGap, 0.02f);
}

TEST_F(AirshipFlybyTest, HullFollowsTheAbilities) {
    const struct {
        uint32 active;
        bool hull, fancy1, fancy2;
    } cases[] = {
        {0, true, false, false},
        {AirshipFlybyTestAbilityBit(ZovaDefines::kAbility_FancyHub), false, true, false},
        {AirshipFlybyTestAbilityBit(ZovaDefines::kAbility_FancierHub), false, false, true},
        {AirshipFlybyTestAbilityBit(ZovaDefines::kAbility_FancyHub) |
             AirshipFlybyTestAbilityBit(ZovaDefines::kAbility_FancierHub),
         false, false, true},
    };
    for (const auto& c : cases) {
        AirshipFlyby* flyby = Open([&](SaveData& slot) {
            slot.uPlayerUpgrades = c.active;
            slot.uPlayerUpgradesActive = c.active;
        });
        ASSERT_NE(flyby, nullptr);
        tbLayerManager* layers = Layers();
        EXPECT_EQ(layers->IsLayerVisible(flyby->GetLayerIndex(AirshipFlyby::kLayer_Hull)), c.hull) << c.active;
        EXPECT_EQ(layers->IsLayerVisible(flyby->GetLayerIndex(AirshipFlyby::kLayer_Fancy1)), c.fancy1) << c.active;
        EXPECT_EQ(layers->IsLayerVisible(flyby->GetLayerIndex(AirshipFlyby::kLayer_Fancy2)), c.fancy2) << c.active;
        // The statues wait for the card flag and 135 coins.
        EXPECT_FALSE(layers->IsLayerVisible(flyby->GetLayerIndex(AirshipFlyby::kLayer_StatueCard)));
        EXPECT_FALSE(layers->IsLayerVisible(flyby->GetLayerIndex(AirshipFlyby::kLayer_StatueMerit)));
    }
    AirshipFlyby* flyby = Open([](SaveData& slot) {
        slot.uDialogueFlags = AirshipFlyby::kCardStatueFlag;
        slot.uCoinCollectablesTurnedIn = AirshipFlyby::kMeritCoins;
    });
    ASSERT_NE(flyby, nullptr);
    EXPECT_TRUE(Layers()->IsLayerVisible(flyby->GetLayerIndex(AirshipFlyby::kLayer_StatueCard)));
    EXPECT_TRUE(Layers()->IsLayerVisible(flyby->GetLayerIndex(AirshipFlyby::kLayer_StatueMerit)));
}

TEST_F(AirshipFlybyTest, StatesLastTheirTimesAndTheDepthShiftsAndReturns) {
    AirshipFlyby* flyby = Open();
    ASSERT_NE(flyby, nullptr);
    for (int32 i = 0; i < AirshipFlyby::kLayerCount; ++i) ASSERT_GE(flyby->GetLayerIndex(i), 0) << i;
    tbStateComponent& sm = flyby->GetStateMachine();
    const int32 hull = flyby->GetLayerIndex(AirshipFlyby::kLayer_Hull);
    const f32 saved = flyby->GetSavedDepth(AirshipFlyby::kLayer_Hull);
    EXPECT_NEAR(TimeIn(flyby, AirshipFlyby::kState_FlyIn), 0.7f, 2.5f * kFrameStep);
    ASSERT_EQ(sm.GetState(), AirshipFlyby::kState_Hover);
    // The ship glides on to its rest and bobs there; the layers carry it.
    for (int32 i = 0; i < 60; ++i) Frame();
    const tbVector3 at = flyby->GetShipPosition();
    EXPECT_LE(std::fabs(at.x), 0.25f);
    EXPECT_LE(std::fabs(at.y), 0.25f);
    EXPECT_EQ(Layers()->GetLayerOffset(hull).x, at.x);
    // Requesting the hover again changes nothing.
    sm.SetState(AirshipFlyby::kState_Hover);
    Frame();
    EXPECT_EQ(sm.GetState(), AirshipFlyby::kState_Hover);

    const struct {
        int32 state;
        f32 seconds;
        f32 depthAfter;
    } moves[] = {
        {AirshipFlyby::kState_SwingAway, 3.5f, AirshipFlyby::kDepthShift},
        {AirshipFlyby::kState_SwingBack, 1.0f, AirshipFlyby::kDepthShift},
        {AirshipFlyby::kState_Hold, 2.0f, AirshipFlyby::kDepthShift},
        {AirshipFlyby::kState_Leave, 5.0f, 0.0f},
    };
    for (const auto& m : moves) {
        sm.SetState(m.state);
        Frame();
        ASSERT_EQ(sm.GetState(), m.state);
        f32 low = 1e9f, high = -1e9f;
        int32 frames = 1;
        for (; frames < 60 * 8 && sm.GetState() == m.state; ++frames) {
            Frame();
            low = std::min(low, flyby->GetDepthShift());
            high = std::max(high, flyby->GetDepthShift());
        }
        EXPECT_NEAR(f32(frames) * kFrameStep, m.seconds, 3.0f * kFrameStep) << m.state;
        EXPECT_GE(low, -1e-4f) << m.state;
        EXPECT_LE(high, AirshipFlyby::kDepthShift + 1e-4f) << m.state;
        EXPECT_NEAR(Layers()->GetLayerBatchValue(hull), saved + m.depthAfter, 1e-3f) << m.state;
    }
    // The crew cheers as the ship leaves.
    ASSERT_NE(flyby->GetCrew(1), nullptr);
    EXPECT_EQ(flyby->GetCrew(1)->GetGesture(), Crew::kState_Cheer);
    EXPECT_EQ(flyby->GetCrew(2)->GetGesture(), Crew::kState_Cheer);
    // An exclamation over each of the four members, each a tenth of a second after the last.
    const uint32 before = AnimEffect::GetCreatedCount();
    flyby->ShowCrewAlerts();
    EXPECT_EQ(AnimEffect::GetCreatedCount() - before, 4u);
}

TEST_F(AirshipFlybyTest, PlayersRideTheFlyInThenJumpOff) {
    BuildHeroes();
    AirshipFlyby* flyby = Open();
    ASSERT_NE(flyby, nullptr);
    tbActor* hero = Screen()->FindActorByType(1);
    for (int32 i = 0; i < 10 && !hero; ++i) {
        Frame();
        hero = Screen()->FindActorByType(1);
    }
    ASSERT_NE(hero, nullptr);
    tbStateComponent& sm = flyby->GetStateMachine();
    // While the ship flies in the hero is carried at its place on the deck.
    Frame();
    Frame();
    const f32 carried = hero->GetPosition().x - flyby->GetShipPosition().x;
    for (int32 i = 0; i < 20; ++i) {
        Frame();
        ASSERT_EQ(sm.GetState(), AirshipFlyby::kState_FlyIn);
        EXPECT_NEAR(hero->GetPosition().x - flyby->GetShipPosition().x, carried, 1e-3f) << i;
    }
    for (int32 i = 0; i < 60 && sm.GetState() == AirshipFlyby::kState_FlyIn; ++i) Frame();
    ASSERT_EQ(sm.GetState(), AirshipFlyby::kState_Hover);
    // The glide goes on to 1.5 s without the players.
    const f32 shipAt = flyby->GetShipPosition().x;
    for (int32 i = 0; i < 20; ++i) Frame();
    EXPECT_GT(flyby->GetShipPosition().x - shipAt, 0.01f);
    EXPECT_GT(std::fabs(hero->GetPosition().x - flyby->GetShipPosition().x - carried), 0.005f) << "no longer carried";
}

TEST_F(AirshipFlybyTest, ALevelWithoutFiguresKeepsSearching) {
    // The first camp-fire level has no NPC of the crowd's key.
    g_saveSlot.Reset(false);
    g_saveSlot.uPlayerType = 0;
    Enter(GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 60, kFrameStep);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(FindAll(Screen(), NPCEntity::kTypeKey).empty());
    AirshipFlyby flyby(Screen(), nullptr);
    for (int32 i = 0; i < 3; ++i) flyby.Update(kFrameStep);
    EXPECT_FALSE(flyby.IsCrewSearched());
    EXPECT_EQ(flyby.GetNpcCount(), 0);
    // The crew operations find no one to act on.
    flyby.SetCrewWave();
    flyby.SetCrewDepth(2.0f);
    flyby.ShowCrewAlerts();
    // A figure of the crew arrives: the next search takes it.
    auto* helmsman = new NPCEntity(Screen(), nullptr, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f), 0,
                                   "NPCs/airshipHelmsman.anb");
    Screen()->AddActor(helmsman);
    flyby.Update(kFrameStep);
    EXPECT_TRUE(flyby.IsCrewSearched());
    EXPECT_EQ(flyby.GetCrewNpc(1), helmsman);
}

}  // namespace AirshipFlybyTests
