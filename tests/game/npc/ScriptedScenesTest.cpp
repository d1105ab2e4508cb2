// The NPCs that play a scene of their own: the hedge pupil startled by a barrel, the scholar who
// repairs the catapult behind a fade, the zare who pays for the bike encounter, the pose zare,
// the plains guide who shows up out of view and the explorer who greets a hero back from the
// death tally.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "StoryNpcTest.h"
#include "StruckObjectKit.h"
#include "combat/CombatCore.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "npc/GrubbelBehavior.h"
#include "npc/HedgePupilBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCHitBehavior.h"
#include "npc/PlainsHelperBehavior.h"
#include "npc/ScholarCatapultBehavior.h"
#include "npc/VevavuzuExplorerBehavior.h"
#include "npc/ZarePoseBehavior.h"
#include "objects/CatapultWarp.h"
#include "objects/ExplodingBarrel.h"
#include "tbSampleWarpBundles.h"

namespace ScriptedScenesTests {

namespace {

class ScriptedScenesTest : public StoryNpcTest {
protected:
    void TearDown() override {
        StoryNpcTest::TearDown();
        tbGameFlow::Reset();
    }
    static void GoToState(int32 state) {
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i)
            tbGameFlow::Update(0.05f);
    }
    /// A fresh screen in `state`, entered from `previous`.
    void ComeFrom(int32 previous, int32 state = GAMESTATE_VILLAGE) {
        m_screen.reset();
        tbGameFlow::Reset();
        GoToState(previous);
        GoToState(state);
        ASSERT_EQ(tbGameFlow::GetPreviousState(), previous);
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
    }
    /// One frame in which the NPC's talk runs (and, with no dialogue tables, is over).
    void Talk(NPCEntity* npc) {
        npc->GetNPCComponent().m_talking = true;
        Frames(1);
        npc->GetNPCComponent().m_talking = false;
        Frames(1);
    }
};

TEST_F(ScriptedScenesTest, TheHedgePupilIsStartledByABarrelAndSadFromTheNextTalkOn) {
    StruckObjectKit::WriteBundles();
    auto* barrel = new ExplodingBarrel(&m_screen->Env(), m_screen->MakePoint({}), tbVector3(6.0f, 0.8f, 0.0f));
    barrel->SetTypeKey(ExplodingBarrel::kTypeKey);
    m_screen->Env().AddActor(barrel);
    NPCEntity* pupil = Npc("HedgeScientist", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<HedgePupilBehavior>(pupil);
    ASSERT_NE(behavior, nullptr);
    Frames(2);
    EXPECT_EQ(behavior->GetBarrelCount(), 1);
    EXPECT_EQ(behavior->GetPupilState(), HedgePupilBehavior::kPupil_Calm);

    barrel->GetCombat().SetHealth(0.0f);
    barrel->OnDamaged(StruckObjectKit::Attack(19));
    StruckObjectKit::RunFor(*m_screen, ExplodingBarrel::kBurnTime + 0.1f);
    EXPECT_EQ(behavior->GetPupilState(), HedgePupilBehavior::kPupil_Startled);
    EXPECT_STREQ(pupil->GetNPCComponent().m_dialogKey, "NPC_hedgePupil_02");
    EXPECT_FLOAT_EQ(pupil->GetSpawnPoint()->GetKeptValue(1), f32(HedgePupilBehavior::kPupil_Startled));

    // Calm enough after 1.75 s to be sad when the level comes back; a talk before 2.4 s changes nothing.
    Frames(110);
    EXPECT_FLOAT_EQ(pupil->GetSpawnPoint()->GetKeptValue(1), f32(HedgePupilBehavior::kPupil_Sad));
    Talk(pupil);
    EXPECT_EQ(behavior->GetPupilState(), HedgePupilBehavior::kPupil_Startled);
    Frames(40);
    Talk(pupil);
    EXPECT_EQ(behavior->GetPupilState(), HedgePupilBehavior::kPupil_Sad);

    // Spawned again in the visit, he is sad at once.
    tbSpawnPoint* point = pupil->GetSpawnPoint();
    pupil->Destroy();
    Frames(1);
    NPCEntity* again = Respawn(point, tbVector3(0.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Behavior<HedgePupilBehavior>(again)->GetPupilState(), HedgePupilBehavior::kPupil_Sad);
    EXPECT_STREQ(again->GetNPCComponent().m_dialogKey, "NPC_hedgePupil_02");
}

TEST_F(ScriptedScenesTest, TheHedgePupilIsSadAboutTheCatapultWhenTheHeroArrivesByIt) {
    g_sessionManager.SetEntryMarker(SessionManager::kEntry_Catapult);
    NPCEntity* pupil = Npc("HedgeScientist", tbVector3(0.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(Behavior<HedgePupilBehavior>(pupil)->GetPupilState(), HedgePupilBehavior::kPupil_SadAfterCatapult);
    EXPECT_STREQ(pupil->GetNPCComponent().m_dialogKey, "NPC_hedgePupil_03");
}

TEST_F(ScriptedScenesTest, BelowThePupilTheCameraIsWalledInAndHeldAndTheHeroGoesBehind) {
    ObjectTestHero* hero = AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
    NPCEntity* pupil = Npc("HedgeScientist", tbVector3(0.0f, 12.0f, 0.0f));
    auto* behavior = Behavior<HedgePupilBehavior>(pupil);
    Frames(1, 0.0f);
    EXPECT_FALSE(behavior->IsWallAdded()) << "not on a frame without time";
    Frames(1);
    EXPECT_TRUE(behavior->IsWallAdded()) << "the camera is below him";
    EXPECT_FALSE(m_screen->Env().IsCameraHeld());

    hero->SetPosition(tbVector3(2.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(m_screen->Env().IsCameraHeld()) << "a hero below and past him";
    EXPECT_FALSE(hero->CanEnter()) << "behind the playfield no door opens";
    hero->SetPosition(tbVector3(-2.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_FALSE(m_screen->Env().IsCameraHeld());
    EXPECT_TRUE(hero->CanEnter());
}

class CatapultScholarTest : public ScriptedScenesTest {
protected:
    void SetUp() override {
        ScriptedScenesTest::SetUp();
        mkdir("objects", 0755);
        std::string error;
        ASSERT_TRUE(tbSampleWarpBundles::Write(".", &error)) << error;
    }
    CatapultWarp* AddCatapult() {
        auto* catapult = new CatapultWarp(&m_screen->Env(), m_screen->MakePoint({{"SCHOLAR", "1"}}),
                                          tbVector3(8.0f, 1.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
        catapult->SetTypeKey(ScholarCatapultBehavior::kCatapultTypeKey);
        m_screen->Env().AddActor(catapult);
        return catapult;
    }
    /// From the built bit to the end of the scene; the frames it took.
    int32 RunScene(ScholarCatapultBehavior* behavior) {
        g_saveSlot.uDialogueFlags |= ScholarCatapultBehavior::kDialogue_Built;
        int32 frames = 0;
        do {
            Frames(1);
            ++frames;
        } while (frames < 600 && (behavior->GetBuildDelay() > 0.0f || behavior->GetRunningFade() >= 0));
        Frames(1);
        return frames;
    }
};

TEST_F(CatapultScholarTest, OnceThePaidTalkEndsTheCatapultIsRepairedBehindTheFadeAndFired) {
    CatapultWarp* catapult = AddCatapult();
    ASSERT_EQ(catapult->GetVariant(), CatapultWarp::kVariant_Broken);
    ObjectTestHero* hero = AddHero(tbVector3(-3.0f, 1.0f, 0.0f));
    NPCEntity* scholar = Npc("ScholarCatapult", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<ScholarCatapultBehavior>(scholar);
    Frames(2);
    ASSERT_TRUE(behavior->IsWatching());
    EXPECT_EQ(behavior->GetCatapult(), catapult);

    g_saveSlot.uDialogueFlags |= ScholarCatapultBehavior::kDialogue_Built;
    Frames(1);
    EXPECT_FALSE(hero->IsInputEnabled());
    EXPECT_EQ(behavior->GetRunningFade(), -1) << "half a second first";
    Frames(31);
    ASSERT_EQ(behavior->GetRunningFade(), 0);
    EXPECT_EQ(catapult->GetVariant(), CatapultWarp::kVariant_Broken) << "not before the screen is covered";
    for (int32 i = 0; i < 300 && behavior->GetRunningFade() == 0; ++i) Frames(1);
    EXPECT_EQ(behavior->GetRunningFade(), 1);
    EXPECT_EQ(catapult->GetVariant(), CatapultWarp::kVariant_Repaired);
    EXPECT_FALSE(catapult->IsTriggered());
    for (int32 i = 0; i < 300 && behavior->GetRunningFade() == 1; ++i) Frames(1);
    EXPECT_TRUE(Shown(ScholarCatapultBehavior::kBuiltKey));
    EXPECT_TRUE(catapult->IsTriggered());
    Frames(1);
    EXPECT_TRUE(hero->IsInputEnabled());
    EXPECT_STREQ(scholar->GetNPCComponent().m_dialogKey, ScholarCatapultBehavior::kBuiltKey);
}

TEST_F(CatapultScholarTest, WithoutACatapultTheSceneStillRunsAndTellsSo) {
    ObjectTestHero* hero = AddHero(tbVector3(-3.0f, 1.0f, 0.0f));
    NPCEntity* scholar = Npc("ScholarCatapult", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<ScholarCatapultBehavior>(scholar);
    Frames(1);
    RunScene(behavior);
    EXPECT_TRUE(m_log.Contains("no catapult stands on the scholar's screen")) << m_log.Text();
    EXPECT_TRUE(Shown(ScholarCatapultBehavior::kBuiltKey));
    EXPECT_TRUE(hero->IsInputEnabled());
}

TEST_F(CatapultScholarTest, AfterAFailedTrickHeSaysTheMatchingLineAndTheVisitRemembersIt) {
    const struct {
        uint32 flags;
        const char* key;
        bool watching;
    } cases[] = {{0, nullptr, true},
                 {ScholarCatapultBehavior::kDialogue_Built, ScholarCatapultBehavior::kBuiltKey, false},
                 {ScholarCatapultBehavior::kDialogue_Built | ScholarCatapultBehavior::kDialogue_TrickFailed,
                  "CatapultTrickFail_01", false},
                 {ScholarCatapultBehavior::kDialogue_TrickFailed | ScholarCatapultBehavior::kDialogue_TrickFailedTwice,
                  "CatapultTrickFail2_01", false}};
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = c.flags;
        NPCEntity* scholar = Npc("ScholarCatapult", tbVector3(0.0f, 1.0f, 0.0f));
        auto* behavior = Behavior<ScholarCatapultBehavior>(scholar);
        EXPECT_EQ(behavior->IsWatching(), c.watching) << c.flags;
        if (c.key) {
            EXPECT_STREQ(scholar->GetNPCComponent().m_dialogKey, c.key);
        }
        const bool failed = (c.flags & ScholarCatapultBehavior::kDialogue_TrickFailed) != 0;
        EXPECT_EQ(behavior->IsWaitingForFailTalk(), failed) << c.flags;
        Frames(2);
        EXPECT_FLOAT_EQ(scholar->GetSpawnPoint()->GetKeptValue(0), 0.0f) << "only once the talk was heard";
        Talk(scholar);
        EXPECT_FLOAT_EQ(scholar->GetSpawnPoint()->GetKeptValue(0), failed ? 1.0f : 0.0f) << c.flags;
        scholar->Destroy();
        Frames(1);
    }
}

TEST_F(ScriptedScenesTest, TheGrubbelToldHowTheEncounterWentAndPaysForAWin) {
    const struct {
        int32 result;
        uint32 payoutsBefore;
        const char* key;
        int32 pay;
    } cases[] = {{1, 0, "ZaresGrubbel_06", 0},
                 {2, 0, "ZaresGrubbel_07", GrubbelBehavior::kFullPay},
                 {2, 9, "ZaresGrubbel_07", GrubbelBehavior::kFullPay},
                 {2, 10, "ZaresGrubbel_07", GrubbelBehavior::kLaterPay},
                 {0, 0, nullptr, 0}};
    for (const auto& c : cases) {
        g_saveSlot.uBrakklePayout = c.payoutsBefore;
        g_sessionManager.SetEncounterResult(c.result);
        ClearShown();
        ObjectTestHero* hero = AddHero(tbVector3(-12.0f, 1.0f, 0.0f));
        const int32 money = hero->GetMoney();
        NPCEntity* grubbel = Npc("grubbel", tbVector3(0.0f, 1.0f, 0.0f));
        Frames(1);
        const std::string label = std::to_string(c.result) + " after " + std::to_string(c.payoutsBefore);
        EXPECT_EQ(g_sessionManager.GetEncounterResult(), 0) << label;
        if (c.key) {
            EXPECT_TRUE(Shown(c.key)) << label;
            EXPECT_NEAR(hero->GetPosition().x, GrubbelBehavior::kGatherX, 0.01f) << label;
        } else {
            EXPECT_FALSE(Shown("ZaresGrubbel_06") || Shown("ZaresGrubbel_07")) << label;
            EXPECT_FLOAT_EQ(hero->GetPosition().x, -12.0f);
        }
        Frames(2);
        EXPECT_EQ(hero->GetMoney(), money + c.pay) << label;
        EXPECT_EQ(g_saveSlot.uBrakklePayout, c.payoutsBefore + (c.pay ? 1u : 0u)) << label;
        EXPECT_TRUE(hero->IsInputEnabled()) << label;
        grubbel->Destroy();
        hero->Destroy();
        Frames(1);
    }
}

TEST_F(ScriptedScenesTest, ThePoseZareSendsTheHeroToThePoseSceneAndReceivesHimBack) {
    ComeFrom(ZarePoseBehavior::kPoseState);
    g_sessionManager.SetPoseSceneReturn(1);
    ObjectTestHero* hero = AddHero(tbVector3(-12.0f, 1.0f, 0.0f));
    NPCEntity* zare = Npc("ZarePose", tbVector3(0.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(g_sessionManager.GetPoseSceneReturn(), 0);
    EXPECT_NEAR(hero->GetPosition().x, ZarePoseBehavior::kGatherX, 0.01f) << "received";

    Talk(zare);
    EXPECT_EQ(tbGameFlow::GetNextState(), ZarePoseBehavior::kPoseState);
    EXPECT_EQ(g_sessionManager.GetPoseSceneReturn(), 1);
    EXPECT_FALSE(Behavior<ZarePoseBehavior>(zare)->IsWaitingForTalk()) << "one change of state for the talk";
}

TEST_F(ScriptedScenesTest, ThePlainsGuideShowsUpOnceHisSpotIsOutOfViewUnlessHeNeverShows) {
    const struct {
        int32 previous;
        uint64 progress;
        bool shows;
    } cases[] = {{GAMESTATE_BLANK, 0, true},
                 {PlainsHelperBehavior::kDeathTallyState, 0, false},
                 {GAMESTATE_BLANK, PlainsHelperBehavior::kProgress_FirstStage, false}};
    for (const auto& c : cases) {
        ComeFrom(c.previous);
        g_saveSlot.uProgressFlags = c.progress;
        NPCEntity* guide = Npc("PlainsHelper", tbVector3(0.0f, 1.0f, 0.0f));
        EXPECT_FALSE(guide->GetAnim()->IsVisible());
        EXPECT_FALSE(guide->GetNPCComponent().m_interactEnabled);
        Frames(2);
        EXPECT_FALSE(guide->GetAnim()->IsVisible()) << "not while his spot is in view";
        m_screen->MoveCamera(60.0f, 0.0f);
        Frames(2);
        EXPECT_EQ(guide->GetAnim()->IsVisible(), c.shows) << c.previous << " " << c.progress;
        EXPECT_EQ(guide->GetNPCComponent().m_interactEnabled, c.shows);
    }
}

TEST_F(ScriptedScenesTest, TheExplorerGreetsAHeroBackFromTheDeathTally) {
    const struct {
        int32 previous;
        bool greets;
    } cases[] = {{VevavuzuExplorerBehavior::kDeathTallyState, true}, {GAMESTATE_BLANK, false}};
    for (const auto& c : cases) {
        ComeFrom(c.previous);
        ClearShown();
        ObjectTestHero* hero = AddHero(tbVector3(-3.0f, 1.0f, 0.0f));
        NPCEntity* explorer = Npc("vevavuzuExplorer", tbVector3(0.0f, 1.0f, 0.0f), {{"behaviorHit", "blastAwayTalk"}});
        NPCHitBehavior* hit = explorer->FindComponent<NPCHitBehavior>();
        Frames(1);
        EXPECT_EQ(Shown(VevavuzuExplorerBehavior::kSafeDialogue), c.greets) << c.previous;
        EXPECT_EQ(hero->IsInputEnabled(), !c.greets) << "the dialogue is over on the next frame";
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->NeedsTalk(), !c.greets) << "knocked about at once after the greeting";
        Frames(1);
        EXPECT_TRUE(hero->IsInputEnabled());
    }
}

}  // namespace

}  // namespace ScriptedScenesTests
