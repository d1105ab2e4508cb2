// The rival knight's scenes over the sample dialogue: every variant and campaign from his
// waiting state into the fight, the map encounter's companions and thunder, the tower's
// thunder and jump-in, the endings into the level's end, the hub's burst out of the mirror to
// the restored mirror, the tower door's slide and the stained glass's lightning phases.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/DoderUvedirTurtle.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/MirrorNPC.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbSampleDataCopy.h"
#include "tbSampleRivalKnight.h"
#include "text/tbFont.h"

namespace DoderUvedirScenesTests {

namespace {

using B = DoderUvedirBoss;
constexpr int32 kKeyA = SDL_SCANCODE_K;

class DoderUvedirScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedSlot = g_saveSlot;
        g_sessionManager.ClearFlags();
        tbRandom::Seed(5);
        NewKit();
        AssetManager::Create();
        AssetManager::GetInstance()->LoadLocalizedText();
        AssetManager::GetInstance()->LoadGlobalAssets();
        DialogueManager& dialogue = DialogueManager::GetInstance();
        dialogue.SetSpeakerPrefix(DialogueManager::kPrefix_GKM);
        const int32 first = 0;
        dialogue.SetInputDevices(1, &first);
        dialogue.LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
        ASSERT_TRUE(dialogue.IsLoaded());
    }
    void TearDown() override {
        m_watch.clear();
        m_kit.reset();
        DialogueManager::GetInstance().Unload();
        if (AssetManager::Exists()) AssetManager::Destroy();
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
        g_saveSlot = m_savedSlot;
        g_sessionManager.ClearFlags();
    }
    void NewKit() {
        m_watch.clear();
        m_kit.reset();
        m_kit.reset(new EnemyTestKit(true, 0));
        m_hero = nullptr;
        // The screen works in a folder of its own: the sample data and the knight's bundles go there.
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(".", &error)) << error;
        ASSERT_TRUE(tbSampleRivalKnight::WriteBundles(".", &error)) << error;
    }
    void Press(bool down) {
        m_kit->Screen().Input().Key(kKeyA, down);
        m_kit->Screen().Input().Frame();
    }
    B* Boss(int32 hero, const char* bossType, f32 x = 6.0f) {
        return BossSpawn::ForHero<B>(*m_kit, m_watch, hero, bossType, x);
    }
    TestHero* Hero(f32 x) {
        if (!m_hero) m_hero = m_kit->AddHero(tbVector3(x, 0.0f, 0.0f));
        return m_hero;
    }
    /// Frames until the boss is in `state` (or gone), pressing the dialogue's key now and then
    /// as a player reading along would; the states passed are kept in the trace.
    bool RunUntil(tbActorWatch& watch, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            B* boss = static_cast<B*>(watch.Get());
            if (!boss) return state < 0;
            // The fight is where the intro's end leads (the tower's knight leaps through fight
            // states on his way there).
            const bool fight = state == B::kState_FightStart && InFight(boss->GetState()) && !m_trace.empty() &&
                               m_trace.back() == B::kState_IntroEnd;
            if (state >= 0 && (boss->GetState() == state || fight)) return true;
            Note(boss->GetState());
            const bool press = DialogueManager::GetInstance().IsRunning() && i % 12 == 0;
            if (press) Press(true);
            m_kit->Frames(1);
            if (press) Press(false);
        }
        B* boss = static_cast<B*>(watch.Get());
        return boss ? boss->GetState() == state : state < 0;
    }
    /// The fight's own states: its start passes within the frame that enters it.
    static bool InFight(int32 s) {
        return s >= B::kState_FightStart && !(s >= B::kState_EndingInjured && s <= B::kState_TowerLeap) &&
               !(s >= B::kState_PlainsFloorBreak && s <= B::kState_LaunchToTurtle);
    }
    void Note(int32 state) {
        if (state >= 0 && (m_trace.empty() || m_trace.back() != state)) m_trace.push_back(state);
    }
    std::string Trace() const {
        std::string s;
        for (int32 state : m_trace) s += std::to_string(state) + " ";
        return s;
    }

    tbGLTestContext m_gl;
    SaveData m_savedSlot;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::vector<int32> m_trace;
    TestHero* m_hero = nullptr;
};

TEST_F(DoderUvedirScenesTest, EveryVariantRunsFromItsWaitIntoTheFight) {
    const struct {
        int32 hero;
        const char* bossType;
        bool skipFlag, visited;
        std::vector<int32> trace;
    } cases[] = {
        {0, "0", false, true, {17, 18, 49}},
        // The alchemist meets the falkes first.
        {1, "0", false, true, {30, 31, 34, 18, 49}},
        // Having seen it, he skips the long scenes.
        {1, "0", true, true, {17, 18, 49}},
        // The map encounter's first visit: the hesmalin's thunder, or the alchemist's companion.
        {0, "1", false, false, {35, 36, 37, 17, 18, 49}},
        {1, "1", false, false, {38, 39, 17, 40, 41, 18, 49}},
        {0, "1", false, true, {17, 18, 49}},
        // The tower: the hesmalin strikes him down and he leaps up into the fight.
        // (His jump-in leaves state 48 within the frame that enters it.)
        {0, "2", false, true, {17, 43, 44, 45, 46, 47, 18, 49}},
        {1, "2", false, true, {17, 18, 49}},
        // The reaper's plains: the floor breaks and he rides his turtle into the fight, laughing
        // on its back first; the king's tower: he leaps onto it.
        {2, "0", false, true, {17, 80, 81, 82, 18, 49}},
        {3, "2", false, true, {17, 82, 18, 49}},
        // The reaper's map encounter is his plains fight: no first-visit lock.
        {2, "1", false, false, {17, 80, 81, 82, 18, 49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hero) + " " + c.bossType);
        NewKit();
        m_trace.clear();
        g_sessionManager.ClearFlags();
        if (c.skipFlag) g_sessionManager.SetFlag(233, true);
        g_saveSlot.uMapEncounterFlags = c.visited ? 0x40u : 0u;
        Hero(-12.0f);
        B* boss = Boss(c.hero, c.bossType, c.hero == 1 && std::string(c.bossType) == "0" ? -6.0f : 6.0f);
        tbActorWatch& watch = *m_watch.back();
        ASSERT_TRUE(RunUntil(watch, B::kState_FightStart, 60.0f))
            << Trace() << " at " << boss->GetPosition().x << ", " << boss->GetPosition().y << " dialogue "
            << DialogueManager::GetInstance().IsRunning();
        // The fight's start passes within a frame; the scene states are those before it.
        std::vector<int32> scenes;
        for (int32 s : m_trace) {
            if (!InFight(s)) scenes.push_back(s);
        }
        EXPECT_EQ(scenes, c.trace) << Trace();
        EXPECT_TRUE(m_hero->IsInputEnabled()) << "the fight gives control back";
        EXPECT_EQ(boss->GetCompanion(), nullptr) << "the companion leaves when the fight starts";
        g_sessionManager.ClearFlags();
    }
}

TEST_F(DoderUvedirScenesTest, TheIntroTakesControlAndTheSceneStatesTakeNoHits) {
    Hero(-12.0f);
    B* boss = Boss(0, "0");
    ASSERT_TRUE(RunUntil(*m_watch.back(), B::kState_Intro, 2.0f)) << Trace();
    m_kit->Frames(2);
    EXPECT_FALSE(m_hero->IsInputEnabled());
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u);
    m_kit->RunFor(1.1f);
    EXPECT_TRUE(DialogueManager::GetInstance().IsRunning()) << "the variant's intro is shown";
}

TEST_F(DoderUvedirScenesTest, TheMapCompanionWalksOffBeforeTheLastLine) {
    g_saveSlot.uMapEncounterFlags = 0;
    Hero(-12.0f);
    B* boss = Boss(1, "1");
    tbActorWatch& watch = *m_watch.back();
    EXPECT_TRUE(boss->IsIntroLocked());
    ASSERT_TRUE(RunUntil(watch, B::kState_MapCompanionWalk, 20.0f)) << Trace();
    ASSERT_NE(boss->GetCompanion(), nullptr);
    const f32 startX = boss->GetCompanion()->GetPosition().x;
    ASSERT_TRUE(RunUntil(watch, B::kState_MapCompanionLast, 20.0f)) << Trace();
    EXPECT_TRUE(boss->IsCompanionWalking());
    EXPECT_GT(boss->GetCompanion()->GetPosition().x, startX + 12.5f * 1.2f) << "12.5 units a second for over 1.25 s";
}

TEST_F(DoderUvedirScenesTest, EndingsLeadToTheLevelsEnd) {
    const struct {
        int32 hero;
        const char* bossType;
        int32 ending;
        std::vector<int32> trace;
    } cases[] = {
        {0, "2", B::kState_EndingTower, {55, 56, 57}},
        {2, "0", B::kState_EndingInjured, {54, 58, 57}},
        {2, "2", B::kState_EndingInjured, {54, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bossType);
        NewKit();
        m_trace.clear();
        TestHero* hero = Hero(-4.0f);
        B* boss = Boss(c.hero, c.bossType);
        m_kit->Frames(1);
        boss->GetStateComponent().SetState(c.ending);
        for (int32 i = 0; i < 60 * 30 && !boss->IsRestartRequested(); ++i) {
            Note(boss->GetState());
            const bool press = DialogueManager::GetInstance().IsRunning() && i % 12 == 0;
            if (press) Press(true);
            m_kit->Frames(1);
            if (press) Press(false);
        }
        EXPECT_TRUE(boss->IsRestartRequested()) << Trace();
        std::vector<int32> states(m_trace.begin() + 1, m_trace.end());
        EXPECT_EQ(states, c.trace) << Trace();
        if (c.ending != B::kState_EndingInjured || std::string(c.bossType) == "0") {
            // The heroes walked off to the right and were hidden there.
            EXPECT_FALSE(hero->GetAnim()->IsVisible());
        }
    }
}

TEST_F(DoderUvedirScenesTest, TheFinalDoorPlacesThePlayersBeforeItOpens) {
    // Far right of the centre the hero walks back left and is placed on the way.
    TestHero* hero = Hero(15.0f);
    B* boss = Boss(0, "2", 6.0f);
    m_kit->Frames(1);
    boss->GetStateComponent().SetState(B::kState_FinalDoor);
    m_kit->Frames(3);
    EXPECT_TRUE(hero->IsScriptedButtonHeld(44));
    m_kit->RunFor(1.0f);
    EXPECT_TRUE(boss->IsPlayerPlaced(hero->GetPlayerIndex()));
    EXPECT_LE(hero->GetPosition().x, 12.8f + 0.5f);
    EXPECT_FALSE(hero->IsScriptedButtonHeld(44));
    EXPECT_FALSE(hero->IsScriptedButtonHeld(47));
    m_kit->RunFor(2.2f);
    // Past 3 s the door is open and everyone walks right, fading from the centre on.
    EXPECT_TRUE(hero->IsScriptedButtonHeld(47));
    m_kit->RunFor(1.0f);
    EXPECT_GT(boss->GetPlayerFadeTime(hero->GetPlayerIndex()), 0.0f);
}

TEST_F(DoderUvedirScenesTest, TheHubBurstInEndsWithTheMirrorRestored) {
    tbLogCapture log;
    Hero(-2.0f);
    // His scene has run in this save, so the mirror does not bring him itself.
    g_saveSlot.uDialogueFlags |= MirrorNPC::kDialogue_KnightScene;
    auto* mirror = new MirrorNPC(m_kit->ScreenEnv(), nullptr, tbVector3(-8.0f, 0.0f, 0.0f));
    m_kit->AddToScreen(mirror);
    tbActorWatch mirrorWatch(mirror);
    g_saveSlot.uPlayerType = 0;
    B* boss = B::SpawnBustIn(tbVector3(4.0f, 0.0f, 0.0f));
    ASSERT_NE(boss, nullptr);
    m_watch.emplace_back(new tbActorWatch(boss));
    tbActorWatch& watch = *m_watch.back();
    ASSERT_TRUE(RunUntil(watch, B::kState_HubBurst, 10.0f)) << Trace();
    m_kit->Frames(2);
    EXPECT_TRUE(mirror->IsBroken());
    ASSERT_NE(boss->GetTurtle(), nullptr);
    EXPECT_TRUE(boss->GetTurtle()->IsRidden());
    ASSERT_TRUE(RunUntil(watch, B::kState_HubTruth, 30.0f)) << Trace();
    EXPECT_EQ(boss->GetHesmalin(), nullptr) << "she left in the thunder";
    ASSERT_TRUE(RunUntil(watch, B::kState_HubAcolyteTalk, 30.0f)) << Trace();
    ASSERT_TRUE(RunUntil(watch, -1, 20.0f)) << Trace();
    const std::vector<int32> expected = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    EXPECT_EQ(m_trace, expected) << Trace();
    m_kit->Frames(2);
    ASSERT_FALSE(mirrorWatch.IsDeleted());
    EXPECT_FALSE(mirror->IsBroken());
    EXPECT_TRUE(m_hero->IsInputEnabled());
    EXPECT_EQ(mirror->GetAcolyte(), nullptr) << "the acolyte left with him";
    EXPECT_EQ(MirrorNPC::SharedAcolyte().Get(), nullptr);
}

TEST_F(DoderUvedirScenesTest, AHubWithoutItsMirrorLogsAndGoesOn) {
    tbLogCapture log;
    Hero(-2.0f);
    g_saveSlot.uPlayerType = 0;
    B* boss = B::SpawnBustIn(tbVector3(4.0f, 0.0f, 0.0f));
    m_watch.emplace_back(new tbActorWatch(boss));
    ASSERT_TRUE(RunUntil(*m_watch.back(), -1, 60.0f)) << Trace();
    EXPECT_TRUE(log.Contains("mirror figure"));
    EXPECT_TRUE(m_hero->IsInputEnabled()) << "control comes back without the mirror";
}

TEST_F(DoderUvedirScenesTest, TheTowerDoorSlidesDownOnceAndStays) {
    Hero(-12.0f);
    B* boss = Boss(3, "2");
    ASSERT_EQ(boss->GetBossType(), 4);
    ASSERT_TRUE(RunUntil(*m_watch.back(), B::kState_Intro, 2.0f)) << Trace();
    m_kit->RunFor(0.2f);
    EXPECT_NEAR(boss->GetDoorOffset().y, -20.0f * 0.2f, 0.4f);
    m_kit->RunFor(0.5f);
    EXPECT_EQ(boss->GetDoorOffset().y, -6.4f);
    m_kit->RunFor(0.5f);
    EXPECT_EQ(boss->GetDoorOffset().y, -6.4f);
}

TEST_F(DoderUvedirScenesTest, StainedGlassPhasesUnderASeededRandom) {
    auto phases = [this](uint32 seed) {
        tbRandom::Seed(seed);
        NewKit();
        B* boss = Boss(2, "2");
        std::vector<std::pair<bool, int32>> runs;
        int32 swaps = 0, lastSwap = 0;
        for (int32 i = 0; i < 60 * 20; ++i) {
            m_kit->Frames(1);
            const bool lit = boss->IsStainedGlassLit();
            if (runs.empty() || runs.back().first != lit) runs.push_back({lit, 0});
            ++runs.back().second;
            if (lit && boss->GetStainedGlassSwap() != lastSwap) ++swaps;
            if (!lit) {
                EXPECT_EQ(boss->GetStainedGlassSwap(), 0);
            }
            lastSwap = boss->GetStainedGlassSwap();
        }
        EXPECT_GT(swaps, 0) << "the glass flickers while lit";
        return runs;
    };
    const auto runs = phases(9);
    ASSERT_GE(runs.size(), 4u);
    // The first and last runs are cut short by the start and the end of the sampling.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        const f32 seconds = f32(runs[i].second) / 60.0f;
        if (runs[i].first) {
            EXPECT_GE(seconds, 0.3f - 0.02f) << i;
            EXPECT_LE(seconds, 0.5f + 0.02f) << i;
        } else {
            EXPECT_GE(seconds, 0.5f - 0.02f) << i;
            EXPECT_LE(seconds, 6.0f + 0.02f) << i;
        }
    }
    EXPECT_EQ(phases(9), runs) << "the same stream gives the same storm";
}

}  // namespace

}  // namespace DoderUvedirScenesTests
