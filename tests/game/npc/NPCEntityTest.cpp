// The NPC entity: whether it appears in a save state, what its point's look and wander keys
// build, the fairy's records it fills, its wandering and timeout animation, walking off, the
// celebrate code and the gap test, and the screen's name lookup finding it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleTownsfolk.h"

namespace NPCEntityTests {

namespace {

using Properties = ObjectTestScreen::Properties;
constexpr f32 kFloorTop = 0.0f;

class NPCEntityTest : public TownsfolkTest {
protected:
    /// A townsperson with the extra keys, standing on the floor.
    NPCEntity* Make(Properties keys, f32 x = 0.0f, const char* bundle = tbSampleTownsfolk::kPath) {
        if (bundle) keys.push_back({"animResource", bundle});
        keys.push_back({"animSequence", "idle"});
        return m_screen->Spawn<NPCEntity>(keys, tbVector3(x, kFloorTop, 0.0f));
    }
    /// Frames until `done` holds, at most `frames` of them.
    template <typename Done>
    bool FramesUntil(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) m_screen->Frame();
        return done();
    }
    bool Stays(NPCEntity* npc) {
        tbActorRef ref(npc);
        m_screen->Frame();
        return ref.Get() != nullptr;
    }
};

TEST_F(NPCEntityTest, AppearOnDecidesBySaveState) {
    const auto none = [] {};
    const struct {
        const char* text;
        std::function<void()> state;
        bool appears;
    } cases[] = {
        {"noSuchRule", none, true},
        {"gamePlus", none, false},
        {"gamePlus", [] { g_saveSlot.uGameCompleteCount = 1; }, true},
        {"museumClear", [] { g_saveSlot.uGhostRoomsCleared = 0x1F; }, true},
        {"museumClear", [] { g_saveSlot.uGhostRoomsCleared = 0x0F; }, false},
        {"museumHaunted", [] { g_saveSlot.uGhostRoomsCleared = 0x0F; }, true},
        {"museumClear",
         [] {
             g_saveSlot.uPlayerType = 1;
             g_sessionManager.SetMuseumStage(3);
         },
         true},
        {"museumHauntedNoBigGhost", [] { g_saveSlot.uGhostRoomsCleared = 0x07; }, true},
        {"museumHauntedNoBigGhost", [] { g_saveSlot.uGhostRoomsCleared = 0x0F; }, false},
        {"cameoPlatform", none, true},
        {"cameoPlatform", [] { g_saveSlot.uPlayerType = 2; }, false},
        {"hatCleared", [] { g_saveSlot.uMapEncounterFlags = 0x800; }, true},
        {"hatCleared",
         [] {
             g_saveSlot.uMapEncounterFlags = 0x800;
             g_saveSlot.uPlayerType = 1;
         },
         false},
        {"recruited", [] { g_saveSlot.uDialogueFlags = 0x400000; }, true},
        {"recruited", none, false},
        {"introRirir", [] { g_saveSlot.uDialogueFlags = 0x2000; }, true},
        {"armorer", [] { g_saveSlot.uProgressFlags = 1u << 3; }, true},
        {"armorer", [] { g_saveSlot.uProgressFlags = 1u << 9; }, false},
        {"w1r1", [] { g_saveSlot.uProgressSecretFlags = 1u << 8; }, true},
        {"w1r2", [] { g_saveSlot.uProgressFlags = 1u << 8; }, false},
        {"w2r3", [] { g_saveSlot.uProgressFlags = 1u << 25; }, true},
        {"w3r1", [] { g_saveSlot.uProgressSecretFlags = uint64(1) << 36; }, true},
        {"w3r1", [] { g_saveSlot.uProgressFlags = 1u << 4; }, false},
        {"finalAdventure", [] { g_saveSlot.uMapEncounterFlags = 0x1000; }, true},
        {"devoveVillageCredits", none, false},
        {"devoveVillageNotCredits", none, true},
    };
    for (const auto& c : cases) {
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
        c.state();
        EXPECT_EQ(Stays(Make({{"appearOn", c.text}})), c.appears) << c.text;
    }
}

TEST_F(NPCEntityTest, AFailedStageRuleFinishesBuildingButAStoppingRuleBuildsNothing) {
    NPCEntity* late = Make({{"appearOn", "w1r3"}});
    EXPECT_NE(late->GetAnim(), nullptr) << "the stage rules complete the construction first";
    EXPECT_TRUE(late->IsDestroyPending());
    NPCEntity* early = Make({{"appearOn", "gamePlus"}});
    EXPECT_EQ(early->GetAnim(), nullptr) << "the campaign rules stop at once";
    EXPECT_TRUE(early->IsDestroyPending());
}

TEST_F(NPCEntityTest, TheThirdStageRuleKeepsItsPointAwayUntilTheAreaIsLeft) {
    tbSpawnPoint* point =
        m_screen->MakePoint({{"animResource", tbSampleTownsfolk::kPath}, {"appearOn", "w1r3"}}, tbVector3(), 3);
    auto* npc = new NPCEntity(&m_screen->Env(), point, tbVector3());
    m_screen->AddToScreen(npc);
    EXPECT_EQ(point->GetPersistMode(), 1u);
    g_saveSlot.uProgressFlags = 1u << 10;
    tbSpawnPoint* passed =
        m_screen->MakePoint({{"animResource", tbSampleTownsfolk::kPath}, {"appearOn", "w1r3"}}, tbVector3(), 3);
    m_screen->AddToScreen(new NPCEntity(&m_screen->Env(), passed, tbVector3()));
    EXPECT_EQ(passed->GetPersistMode(), 3u);
}

TEST_F(NPCEntityTest, WhatThePointsKeysBuild) {
    NPCEntity* hidden = Make({{"visible", "FALSE"}});
    EXPECT_FALSE(hidden->GetAnim()->IsVisible()) << "any text hides";
    NPCEntity* still = Make({{"wanderRangeX", "0"}, {"wanderSpeed", "-2"}});
    EXPECT_EQ(still->GetPhysics(), nullptr);
    EXPECT_EQ(still->GetCullMode(), tbActor::kCull_OutsideActive);
    EXPECT_EQ(still->GetWanderSpeed(), 1.0f);
    NPCEntity* wanderer = Make({{"wanderRangeX", "2"}});
    EXPECT_NE(wanderer->GetPhysics(), nullptr);
    EXPECT_EQ(wanderer->GetCullMode(), tbActor::kCull_OnAreaChange);
    EXPECT_FLOAT_EQ(wanderer->GetWanderRange(), 3.2f);
    EXPECT_FLOAT_EQ(wanderer->GetAnim()->GetOffset().y, -1.0f);
    NPCEntity* shaped = Make({{"physics", "TRUE"}});
    EXPECT_TRUE(shaped->HasPhysicsShape());
    EXPECT_EQ(shaped->GetNPCComponent().m_promptHeight, shaped->GetAnim()->GetOffset().y);
    NPCEntity* back = Make({{"zPos", "0.5"}, {"zPosBack", ""}});
    EXPECT_FLOAT_EQ(back->GetAnim()->GetOffset().z, NPCEntity::kBackDepth) << "a later key wins";
    NPCEntity* facing = Make({{"FACING", ""}, {"wanderAlwaysMove", "TRUE"}});
    EXPECT_FALSE(facing->GetNPCComponent().m_faceOnTalk);
    EXPECT_TRUE(facing->GetNPCComponent().m_faceInsteadOfApproach);
    NPCEntity* demo = Make({{"appearOn", "demoZova"}});
    EXPECT_FALSE(demo->GetAnim()->IsVisible());
    EXPECT_FALSE(demo->GetNPCComponent().m_interactEnabled);
    EXPECT_TRUE(Stays(demo));
    EXPECT_FALSE(Stays(Make({}, 0.0f, nullptr))) << "nothing to show";
    NPCEntity* code = new NPCEntity(&m_screen->Env(), nullptr, tbVector3(), tbVector3(-1.0f, 1.0f, 1.0f), 0,
                                    tbSampleTownsfolk::kPath);
    m_screen->AddToScreen(code);
    EXPECT_TRUE(code->IsFacingLeft()) << "a negative x scale faces left";
    EXPECT_TRUE(Stays(code));
}

TEST_F(NPCEntityTest, TimeoutOnIdleNeedsATimeoutAnim) {
    NPCEntity* npc = Make({{"timeoutOnIdle", ""}});
    for (int i = 0; i < 60 * 12; ++i) m_screen->Frame();
    EXPECT_FALSE(npc->IsTimeoutPlaying());
    EXPECT_TRUE(npc->GetAnim()->IsPlaying("idle"));
}

TEST_F(NPCEntityTest, TheTimeoutAnimPlaysOnceAfterItsIntervalThenIdles) {
    NPCEntity* npc = Make({{"timeoutAnim", tbSampleTownsfolk::kTimeoutSequence}});
    const f32 first = npc->GetTimeoutInterval();
    EXPECT_GE(first, 5.0f);
    EXPECT_LE(first, 10.0f);
    ASSERT_TRUE(FramesUntil([&] { return npc->IsTimeoutPlaying(); }, 60 * 11));
    EXPECT_TRUE(npc->GetAnim()->IsPlaying(tbSampleTownsfolk::kTimeoutSequence));
    ASSERT_TRUE(FramesUntil([&] { return !npc->IsTimeoutPlaying(); }, 120));
    EXPECT_TRUE(npc->GetAnim()->IsPlaying("idle"));
    EXPECT_GE(npc->GetTimeoutInterval(), 5.0f);
    EXPECT_LE(npc->GetTimeoutInterval(), 10.0f);
    NPCEntity* rare = Make({{"timeoutAnim", "wave"}, {"timeoutRare", ""}});
    EXPECT_GE(rare->GetTimeoutInterval(), 25.0f);
    EXPECT_LE(rare->GetTimeoutInterval(), 35.0f);
}

TEST_F(NPCEntityTest, AnIdleOnlyTimeoutWaitsForTheWalkToEnd) {
    NPCEntity* npc = Make({{"timeoutAnim", "wave"}, {"timeoutOnIdle", ""}});
    npc->GetAnim()->PlaySequence("walk", -1);
    for (int i = 0; i < 60 * 11; ++i) m_screen->Frame();
    EXPECT_FALSE(npc->IsTimeoutPlaying()) << "nothing plays while it walks";
    npc->GetAnim()->PlaySequence("idle", -1);
    EXPECT_TRUE(FramesUntil([&] { return npc->GetAnim()->IsPlaying("wave"); }, 60 * 11))
        << "once idle it times out again";
}

/// One wander run: the phases it took (walking or not) and how far it strayed from its point.
struct WanderTrace {
    std::vector<std::pair<bool, int>> phases;
    f32 farthest = 0.0f;
};

TEST_F(NPCEntityTest, WanderingAlternatesPhasesWithinItsRangeAndRepeatsWithTheSameSeed) {
    auto run = [&](uint32 seed) {
        tbRandom::Seed(seed);
        NPCEntity* npc = Make({{"wanderRangeX", "2"}, {"wanderSpeed", "1"}}, 5.0f);
        WanderTrace trace;
        bool walking = npc->IsWalking();
        int frames = 0;
        for (int i = 0; i < 60 * 30; ++i) {
            m_screen->Frame();
            ++frames;
            trace.farthest = std::max(trace.farthest, std::fabs(npc->GetPosition().x - 5.0f));
            if (npc->IsWalking() != walking) {
                trace.phases.push_back({walking, frames});
                walking = npc->IsWalking();
                frames = 0;
            }
        }
        npc->Destroy();
        m_screen->Frame();
        return trace;
    };
    const WanderTrace a = run(7);
    ASSERT_GE(a.phases.size(), 6u);
    for (size_t i = 1; i < a.phases.size(); ++i) {
        const auto& phase = a.phases[i];
        if (phase.first) {
            EXPECT_GE(phase.second, 47) << i;
            EXPECT_LE(phase.second, 140) << i;
        } else {
            EXPECT_GE(phase.second, 137) << i;
            EXPECT_LE(phase.second, 170) << i;
        }
    }
    // The range is 3.2 units; the last step of a walk may carry it a little past.
    EXPECT_LE(a.farthest, 3.2f + 0.2f);
    EXPECT_GT(a.farthest, 0.5f);
    const WanderTrace b = run(7);
    EXPECT_EQ(a.phases, b.phases) << "the same random source walks the same way";
}

TEST_F(NPCEntityTest, AWalkerWalksOffForGoodAndTalksNoMore) {
    NPCEntity* npc = Make({});
    npc->SetIdleWalkAnims("idle", "walk");
    npc->StartWalk(tbVector3(-1.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_TRUE(npc->IsFacingLeft());
    EXPECT_TRUE(npc->GetNPCComponent().m_locked);
    const f32 x = npc->GetPosition().x;
    for (int i = 0; i < 60; ++i) m_screen->Frame();
    EXPECT_TRUE(npc->GetAnim()->IsPlaying("walk"));
    EXPECT_NEAR(npc->GetPosition().x, x - 1.0f * NPCEntity::kWalkUnitsPerSecond * 2.0f, 0.2f);
    npc->StopWalking(true);
    EXPECT_TRUE(npc->GetAnim()->IsPlaying("idle"));
    EXPECT_FALSE(npc->IsWalking());
}

TEST_F(NPCEntityTest, CelebratesOnCodeTwoAndAnswersToItsNameExactly) {
    NPCEntity* npc = Make({{"npcName", "Bard"}});
    npc->OnEvent(1);
    EXPECT_TRUE(npc->GetAnim()->IsPlaying("idle"));
    npc->OnEvent(NPCEntity::kEvent_Celebrate);
    EXPECT_TRUE(npc->GetAnim()->IsPlaying("celebrate"));
    EXPECT_TRUE(npc->IsNamed("Bard"));
    EXPECT_FALSE(npc->IsNamed("bard"));
    EXPECT_FALSE(npc->IsNamed(nullptr));
    EXPECT_FALSE(Make({})->IsNamed("Bard"));
}

TEST_F(NPCEntityTest, TheGapTestCastsDownAheadOfTheBody) {
    EXPECT_FALSE(Make({})->IsGapAhead(2.0f, 0.0f, false)) << "no body, no gap";
    // The floor ends at x 40: one step ahead of an NPC at its edge there is no floor.
    NPCEntity* edge = Make({{"physics", "TRUE"}}, 39.5f);
    NPCEntity* middle = Make({{"physics", "TRUE"}}, 0.0f);
    m_screen->Frame();
    EXPECT_TRUE(edge->IsGapAhead(2.0f, 1.0f, false));
    EXPECT_FALSE(middle->IsGapAhead(2.0f, 0.0f, false));
    EXPECT_FALSE(edge->IsGapAhead(2.0f, 0.0f, true)) << "backward looks the other way";
}

TEST_F(NPCEntityTest, TheScreensListAndTheFairysRecordsHoldTheNPC) {
    NPCEntity* first = Make({{"npcName", "scholar"}}, 0.0f, tbSampleTownsfolk::kScholarPath);
    EXPECT_EQ(FairyObjectLists::Get(2), first);
    NPCEntity* second = Make({}, 2.0f, tbSampleTownsfolk::kScholarPath);
    EXPECT_EQ(FairyObjectLists::Get(2), second) << "the later one replaces the earlier";
    EXPECT_EQ(m_screen->Env().FindObjectByName("scholar"), first);
    EXPECT_EQ(m_screen->Env().FindObjectByName("nobody"), nullptr);
    tbList& npcs = m_screen->Env().GetRegistry(gkEnv::kRegistry_NPCs);
    EXPECT_EQ(npcs.GetSize(), 2);
    second->Destroy();
    m_screen->Frame();
    EXPECT_EQ(FairyObjectLists::Get(2), nullptr) << "deleting the NPC empties its record";
    EXPECT_EQ(npcs.GetSize(), 1);
    Make({}, 4.0f, tbSampleTownsfolk::kPath);
    EXPECT_EQ(FairyObjectLists::Get(2), nullptr) << "other bundles fill no record";
}

}  // namespace

}  // namespace NPCEntityTests
