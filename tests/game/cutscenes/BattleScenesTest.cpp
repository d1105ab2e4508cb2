// The versus story scenes played frame by frame at 1/60 s on a small screen: the story fighter
// is a test hero wearing the story fighter's sample bundle, the markers come from a level
// file made by our writer, and the scene runs on an owner actor as the controller runs it
// (its state machine first, then the scene).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbParticleAnimRenderer.h"
#include "anim/tbParticleEffectComponent.h"
#include "cutscenes/BattleSceneController.h"
#include "cutscenes/BattleStoryScenes.h"
#include "cutscenes/CinemaEventBattleIntro.h"
#include "cutscenes/CinemaEventBattleOutro0.h"
#include "cutscenes/CinemaEventBattleOutro1.h"
#include "cutscenes/CinemaEventBattleOutro3.h"
#include "cutscenes/CinemaEventBattleOutro4.h"
#include "cutscenes/CinemaEventBattleOutro5.h"
#include "cutscenes/CinemaEventBattleOutro6.h"
#include "cutscenes/CinemaEventBattleOutro8.h"
#include "cutscenes/CinemaEventBattleOutro10.h"
#include "cutscenes/CinemaEventBattleOutro11.h"
#include "cutscenes/CinemaEventBattleOutro13.h"
#include "cutscenes/CinemaEventBattleOutro14.h"
#include "cutscenes/CinemaEventBattleOutro15.h"
#include "cutscenes/CinemaEventBattleOutro16.h"
#include "cutscenes/CinemaEventBattleOutro17.h"
#include "cutscenes/CinemaEventBattleOutro19.h"
#include "frontend/StartToSkip.h"
#include "text/tbTextComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/SessionManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"
#include "tbSampleBattleCinema.h"
#include "tbSampleCinemaCast.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "app/tbGameFlow.h"
#include "versus/BattleSettings.h"

namespace BattleScenesTests {

namespace {

constexpr f32 kDt = 1.0f / 60.0f;
constexpr f32 kFloorTop = 0.0f;
/// The tests' levels run as long as they need.
constexpr f32 kNeverLeave = 1.0e6f;

int32 g_storyIndex = -1;
int32 StoryIndexHook() { return g_storyIndex; }

/// A hero whose scripted buttons are recorded frame by frame.
class StoryFighter : public TestHero {
public:
    StoryFighter(tbEnv* env, const tbVector3& at, int32 index)
        : TestHero(env, nullptr, at, index, tbSampleBattleCinema::kFighterPath) {}
    void SetScriptedInput(int32 button, bool on) override {
        TestHero::SetScriptedInput(button, on);
        if (button >= 0 && button < kButtons) m_down[button] = on;
    }
    bool IsDown(int32 button) const { return m_down[button]; }

private:
    static constexpr int32 kButtons = 64;
    bool m_down[kButtons] = {};
};

class BattleScenesTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    /// A fresh screen with its controller, the story index unset.
    void Open() {
        m_screen.reset();
        std::string error;
        ASSERT_TRUE(tbSampleBattleCinema::WriteFighter(".", &error)) << error;
        ASSERT_TRUE(tbSampleCinemaCast::Write(".", &error)) << error;
        TestHero::WriteBundles();
        m_savedEffects = g_saveRecord.uScreenEffectType;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, kFloorTop);
        m_controller = new BattleSceneController(&m_screen->Env(), nullptr, tbVector3());
        m_controller->SetLeaveTime(kNeverLeave);
        m_screen->AddToScreen(m_controller);
        g_storyIndex = -1;
        gkLevelHooks::Get().getBattleStoryScene = &StoryIndexHook;
    }
    void TearDown() override {
        m_screen.reset();
        gkLevelHooks::Get().getBattleStoryScene = nullptr;
        g_saveRecord.uScreenEffectType = m_savedEffects;
        m_screen.reset();
    }
    bool Markers(const std::vector<SplineLevelKit::Marker>& markers) {
        return SplineLevelKit::Load(m_screen->Env(), {}, markers);
    }
    StoryFighter* AddFighter(int32 character, f32 x = 0.0f, int32 index = 0) {
        auto* hero = new StoryFighter(&m_screen->Env(), tbVector3(x, kFloorTop + 1.0f, 0.0f), index);
        m_screen->Env().AddActor(hero);
        m_screen->Env().AddPlayer(hero);
        hero->SetStoryCharacter(character);
        return hero;
    }
    /// The scene on the level's controller, as the controller builds it.
    template <class Scene>
    Scene* Make() {
        auto* scene = new Scene(&m_screen->Env(), m_controller);
        m_controller->AdoptScene(scene);
        return scene;
    }
    /// A cast member: an NPC of the cinema cast's bundle answering to `name`.
    NPCEntity* Cast(const char* name, f32 x) {
        ObjectTestScreen::Properties keys = {
            {"animResource", tbSampleCinemaCast::kPath}, {"animSequence", "idle"}, {"npcName", name}};
        const tbVector3 at(x, kFloorTop, 0.0f);
        auto* npc = new NPCEntity(&m_screen->Env(), m_screen->MakePoint(keys, at), at);
        m_screen->AddToScreen(npc);
        npc->SetCullMode(tbActor::kCull_Never);
        return npc;
    }
    int32 SceneState(const CinemaEventBattle* scene) const { return scene->GetStateMachine().GetState(); }
    f32 SceneTime(const CinemaEventBattle* scene) const { return scene->GetStateMachine().GetTimeInState(); }
    /// Frames until the scene is in `state`, at most `frames`.
    bool UntilState(const CinemaEventBattle* scene, int32 state, int32 frames) {
        for (int32 i = 0; i < frames && SceneState(scene) != state; ++i) Frame();
        return SceneState(scene) == state;
    }
    void Frame() { m_screen->Frame(kDt); }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) Frame();
    }

    tbGLTestContext m_gl;
    tbLogCapture m_log;
    std::unique_ptr<ObjectTestScreen> m_screen;
    BattleSceneController* m_controller = nullptr;
    uint32 m_savedEffects = 0;
};

}  // namespace

int32 CountOf(const tbLogCapture& log, const std::string& part) {
    const std::string text = log.Text();
    int32 n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

/// A scene of the frame's own moves: a one-frame press of down at 0.5 s, the entry seen
/// before the first update of a state.
class PressScene final : public CinemaEventBattle {
public:
    PressScene(gkEnv* env, BattleSceneController* controller) : CinemaEventBattle(env, controller) {
        m_stateMachine.SetState(0, false);
    }
    void OnEnterState() override { m_enteredBeforeUpdate = m_updates == 0; }
    void UpdateState() override {
        ++m_updates;
        if (At(0.0f)) m_firedAtZero = true;
        PressOnce(GetFighter(), kButton_Down, 0.5f);
    }
    bool m_enteredBeforeUpdate = false;
    bool m_firedAtZero = false;
    int32 m_updates = 0;
};

TEST(BattleStoryTablesTest, PosesPalettesAndTurnWindowsByCharacter) {
    const struct {
        int32 character;
        const char* intro;
        int32 introLoops;
        f32 introSpeed;
        const char* held;
        const char* opponent;
        int32 opponentLoops;
        const char* followUp;
    } cases[] = {
        {0, "tauntBrandish", 1, 1.0f, "tauntBrandishLoop", "celebrate", 2, nullptr},
        {1, "surprise", -1, 1.0f, nullptr, "taunt", -1, nullptr},
        {4, "punch", 1, 0.0f, nullptr, "taunt", -1, nullptr},
        {7, "wipeSweat", 1, 1.0f, "idle", "parry", 1, "parryAttack"},
        {12, "parryAttack", -1, 1.0f, nullptr, "parry", 5, "parryAttack"},
        {15, "teleportOutIntro", 1, 1.0f, nullptr, "combo1", 1, "idleCombat"},
        {18, "shocked", -1, 0.2f, nullptr, "taunt", -1, nullptr},
        {19, "swordToBow", 1, 1.0f, "bowReady", "swordToBow", 1, "bowReady"},
    };
    for (const auto& c : cases) {
        const CinemaEventBattleIntro::PoseRow* intro = CinemaEventBattleIntro::GetIntroPose(c.character);
        const CinemaEventBattleIntro::PoseRow* opponent = CinemaEventBattleIntro::GetOpponentPose(c.character);
        ASSERT_NE(intro, nullptr) << c.character;
        ASSERT_NE(opponent, nullptr) << c.character;
        EXPECT_STREQ(intro->start, c.intro) << c.character;
        EXPECT_EQ(intro->loops, c.introLoops) << c.character;
        EXPECT_FLOAT_EQ(intro->speed, c.introSpeed) << c.character;
        EXPECT_STREQ(intro->held ? intro->held : "", c.held ? c.held : "") << c.character;
        EXPECT_STREQ(opponent->start, c.opponent) << c.character;
        EXPECT_EQ(opponent->loops, c.opponentLoops) << c.character;
        EXPECT_STREQ(opponent->held ? opponent->held : "", c.followUp ? c.followUp : "") << c.character;
    }
    // A character outside the tables strikes no pose and lights the stage with the first palette.
    for (int32 bad : {-1, 20, 99}) {
        EXPECT_EQ(CinemaEventBattleIntro::GetIntroPose(bad), nullptr) << bad;
        EXPECT_EQ(CinemaEventBattleIntro::GetOpponentPose(bad), nullptr) << bad;
        EXPECT_EQ(CinemaEventBattleIntro::GetStartPaletteStep(bad), 0) << bad;
    }
    const int32 steps[CinemaEventBattleIntro::kCharacterCount] = {0, 3, 5, 4, 3, 5, 2, 1, 2, 4,
                                                                  4, 5, 0, 1, 2, 5, 4, 5, 0, 1};
    for (int32 i = 0; i < CinemaEventBattleIntro::kCharacterCount; ++i)
        EXPECT_EQ(CinemaEventBattleIntro::GetStartPaletteStep(i), steps[i]) << i;
    EXPECT_EQ(CinemaEventBattleIntro::GetPaletteIndex(3, true), 1374);
    EXPECT_EQ(CinemaEventBattleIntro::GetPaletteIndex(7, false), 1394);
    EXPECT_EQ(CinemaEventBattleIntro::GetPaletteIndex(6, true), 1366) << "past the six-entry table";

    const struct {
        int32 character;
        f32 backFrom, backFor, forwardFrom, forwardFor;
    } windows[] = {
        {0, 3.75f, 0.25f, 6.75f, 0.5f},
        {5, 3.6166666f, 0.45f, 6.6833334f, 0.76666665f},
        {13, 3.6166666f, 0.45f, 6.6833334f, 0.7f},
        {6, 3.95f, 0.25f, 6.6666665f, 0.6333333f},
        {3, 3.75f, 0.41666667f, 6.8333335f, 0.6666667f},
        {19, 3.75f, 0.28333333f, 6.8333335f, 0.41666666f},
    };
    for (const auto& w : windows) {
        const CinemaEventBattleIntro::TurnWindow got = CinemaEventBattleIntro::GetTurnWindow(w.character);
        EXPECT_FLOAT_EQ(got.backFrom, w.backFrom) << w.character;
        EXPECT_FLOAT_EQ(got.backFor, w.backFor) << w.character;
        EXPECT_FLOAT_EQ(got.forwardFrom, w.forwardFrom) << w.character;
        EXPECT_FLOAT_EQ(got.forwardFor, w.forwardFor) << w.character;
    }
}

TEST_F(BattleScenesTest, TheControllerBuildsTheIntroOrTheOutroOfTheStoryIndexAndNoneAboveNineteen) {
    std::unique_ptr<CinemaEventBattle> intro(
        BattleSceneController::BuildScene(GAMESTATE_BATTLE_STORYCHAR_INTRO, 5, &m_screen->Env(), m_controller));
    EXPECT_NE(dynamic_cast<CinemaEventBattleIntro*>(intro.get()), nullptr);
    std::unique_ptr<CinemaEventBattle> outro0(
        BattleSceneController::BuildScene(GAMESTATE_BATTLE_STORY_OUTRO, 0, &m_screen->Env(), m_controller));
    EXPECT_NE(dynamic_cast<CinemaEventBattleOutro0*>(outro0.get()), nullptr);
    for (int32 i = 0; i < BattleStoryScenes::GetRowCount(); ++i) {
        EXPECT_EQ(BattleStoryScenes::GetRow(i).storyIndex, i);
        std::unique_ptr<CinemaEventBattle> outro(
            BattleSceneController::BuildScene(GAMESTATE_BATTLE_STORY_OUTRO, i, &m_screen->Env(), m_controller));
        EXPECT_NE(outro, nullptr) << i;
    }
    EXPECT_EQ(BattleSceneController::BuildScene(GAMESTATE_BATTLE_STORY_OUTRO, 20, &m_screen->Env(), m_controller),
              nullptr);
    EXPECT_TRUE(m_log.Contains("story index 20 has no outro scene"));

    // A level of story index 20 plays no scene and is still left once its time has run out.
    g_storyIndex = 20;
    auto* controller = new BattleSceneController(&m_screen->Env(), nullptr, tbVector3());
    m_screen->AddToScreen(controller);
    EXPECT_EQ(BattleSceneController::GetStoryIndex(), 20);
    EXPECT_EQ(controller->GetScene(), nullptr);
    controller->SetLeaveTime(1.0f);
    Frames(30);
    EXPECT_FALSE(controller->HasAskedToLeave());
    Frames(40);
    EXPECT_TRUE(controller->HasAskedToLeave());
    EXPECT_EQ(tbGameFlow::GetNextState(), BattleSceneController::GetNextState(GAMESTATE_BATTLE_STORY_OUTRO));
    tbGameFlow::Reset();
}

TEST_F(BattleScenesTest, TheSkipPromptLeavesTheLevelForWhereItsTimerLeadsButNotInItsFirstHalfSecond) {
    BattleSettings::SetSlotCharacter(0, 0);
    BattleSettings::SetSlotComputerLevel(0, 0);
    const auto pressStart = [&] {
        for (int32 press = 0; press < 2; ++press) {
            for (const bool down : {true, false}) {
                m_screen->Input().Key(SDL_SCANCODE_RETURN, down);
                m_screen->Input().Frame(kDt);
                Frame();
            }
        }
    };
    pressStart();
    EXPECT_FALSE(m_controller->HasAskedToLeave()) << "a skip before 0.5 s is ignored";
    Frames(30);
    EXPECT_TRUE(m_controller->GetSkip().m_enabled);
    // The scene runs on by itself: the key that skips it stands named before any press.
    const tbTextComponent* prompt = m_controller->GetSkip().GetText();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsVisible());
    pressStart();
    EXPECT_TRUE(m_controller->HasAskedToLeave()) << "the second press skips";
    EXPECT_EQ(tbGameFlow::GetNextState(), BattleSceneController::GetNextState(tbGameFlow::GetState()));
    EXPECT_FALSE(m_controller->GetSkip().m_enabled) << "one request leaves once";
    tbGameFlow::Reset();
    BattleSettings::SetSlotCharacter(0, BattleSettings::kNoCharacter);
}

TEST_F(BattleScenesTest, AOneFramePressLastsExactlyOneFrameAndNothingFiresAtTimeZero) {
    StoryFighter* fighter = AddFighter(0);
    auto* scene = Make<PressScene>();
    int32 framesDown = 0;
    for (int32 i = 0; i < 90; ++i) {
        Frame();
        if (fighter->IsDown(CinemaEventBattle::kButton_Down)) ++framesDown;
    }
    EXPECT_EQ(framesDown, 1);
    EXPECT_TRUE(scene->m_enteredBeforeUpdate);
    EXPECT_FALSE(scene->m_firedAtZero);
}

TEST_F(BattleScenesTest, IntroPaletteRampRisesToSevenWrapsThenFallsToZeroAndStays) {
    AddFighter(0);
    auto* scene = Make<CinemaEventBattleIntro>();
    ASSERT_TRUE(UntilState(scene, 2, 60));
    EXPECT_EQ(scene->GetStagePaletteIndex(), 1366) << "character 0 starts on the first of the six";
    ASSERT_TRUE(UntilState(scene, 4, 60 * 16));
    std::vector<int32> rising, falling;
    bool sawThree = false;
    while (SceneState(scene) == 4) {
        Frame();
        const f32 t = SceneTime(scene);
        if (t < 2.0f && scene->GetPaletteStep() == 3) sawThree = true;
        std::vector<int32>& trace = t < 7.0f ? rising : falling;
        if (trace.empty() || trace.back() != scene->GetPaletteStep()) trace.push_back(scene->GetPaletteStep());
    }
    EXPECT_TRUE(sawThree);
    // 0, 3, 4, 5, 6, 7, 1, 2, ... : up to seven and round again from one.
    ASSERT_GE(rising.size(), 8u);
    bool wrapped = false;
    for (size_t i = 1; i < rising.size(); ++i) {
        if (rising[i - 1] == 7) {
            EXPECT_EQ(rising[i], 1);
            wrapped = true;
        }
        EXPECT_LE(rising[i], 7);
    }
    EXPECT_TRUE(wrapped);
    ASSERT_FALSE(falling.empty());
    for (size_t i = 1; i < falling.size(); ++i) EXPECT_EQ(falling[i], falling[i - 1] - 1);
    EXPECT_EQ(falling.back(), 0);
    EXPECT_EQ(SceneState(scene), 6);
}

TEST_F(BattleScenesTest, IntroWhiteFramesAreSkippedWithReducedFlashingWhileThePaletteStillPulses) {
    for (bool reduced : {false, true}) {
        Open();
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        AddFighter(2);
        auto* scene = Make<CinemaEventBattleIntro>();
        ASSERT_TRUE(UntilState(scene, 6, 60 * 40)) << reduced;
        if (reduced)
            EXPECT_EQ(scene->GetWhiteFrameCount(), 0);
        else
            EXPECT_GT(scene->GetWhiteFrameCount(), 0);
        EXPECT_EQ(scene->GetPaletteStep(), 0) << reduced;
    }
}

TEST_F(BattleScenesTest, IntroTheFighterStrikesItsPoseAndHoldsItsLoop) {
    StoryFighter* fighter = AddFighter(0);
    auto* scene = Make<CinemaEventBattleIntro>();
    ASSERT_TRUE(UntilState(scene, 3, 60 * 3));
    EXPECT_FALSE(fighter->IsDown(CinemaEventBattle::kButton_Jump) && SceneTime(scene) > 0.2f);
    while (SceneState(scene) == 3 && SceneTime(scene) < 11.0f) Frame();
    Frames(3);
    EXPECT_TRUE(fighter->GetAnim()->IsPlaying("tauntBrandish") || fighter->GetAnim()->IsPlaying("tauntBrandishLoop"));
    ASSERT_TRUE(UntilState(scene, 4, 60 * 3));
    EXPECT_TRUE(fighter->GetAnim()->IsPlaying("tauntBrandishLoop"));
}

TEST_F(BattleScenesTest, IntroCharacterEighteenRunsInFromBehindAtOnce) {
    StoryFighter* fighter = AddFighter(18, 0.0f);
    auto* scene = Make<CinemaEventBattleIntro>();
    Frames(2);
    EXPECT_EQ(SceneState(scene), 1);
    EXPECT_LT(fighter->GetPosition().x, -10.0f) << "11.2 behind a fighter facing right";
    EXPECT_TRUE(fighter->IsDown(CinemaEventBattle::kButton_Right)) << "forward, towards its old place";
    ASSERT_TRUE(UntilState(scene, 4, 60 * 16));
    EXPECT_TRUE(fighter->GetAnim()->IsPlaying("shocked"));
}

TEST_F(BattleScenesTest, OutrosPlayWithoutTheirCastAndMarkersAndTellEachMissingOneOnce) {
    for (int32 index = 0; index < BattleStoryScenes::GetRowCount(); ++index) {
        Open();
        AddFighter(index);
        std::unique_ptr<CinemaEventBattle> scene(
            BattleSceneController::BuildScene(GAMESTATE_BATTLE_STORY_OUTRO, index, &m_screen->Env(), m_controller));
        ASSERT_NE(scene, nullptr) << index;
        m_controller->AdoptScene(scene.release());
        Frames(60 * 30);
    }
    EXPECT_EQ(CountOf(m_log, "the level has no marker \"player_end\""), 5)
        << "outros 0, 2, 5, 15 and 17; 9 waits at its kick";
    EXPECT_EQ(CountOf(m_log, "the level has no NPC \"ruzezeRight\""), 1);
}

TEST_F(BattleScenesTest, Outro0TheFighterRunsToTheEndAndItsTauntStopsOnItsFirstFrame) {
    ASSERT_TRUE(Markers({{"player_end", {}, tbVector3(6.0f, kFloorTop, 0.0f)}}));
    StoryFighter* fighter = AddFighter(0, 0.0f);
    auto* scene = Make<CinemaEventBattleOutro0>();
    ASSERT_TRUE(UntilState(scene, 4, 60 * 40));
    EXPECT_FLOAT_EQ(fighter->GetPosition().x, 6.0f);
    EXPECT_FALSE(fighter->IsDown(CinemaEventBattle::kButton_Right));
    tbAnimComponent* anim = fighter->GetAnim();
    for (int32 i = 0; i < 60 * 20 && !(anim->IsPlaying("taunt") && anim->GetSpeed() == 0.0f); ++i) Frame();
    EXPECT_TRUE(anim->IsPlaying("taunt"));
    EXPECT_EQ(anim->GetFrame(), 0);
    EXPECT_EQ(anim->GetSpeed(), 0.0f);
}

TEST_F(BattleScenesTest, Outro3TheRightKnightTurnsEveryFourSecondsUntilItWalksOffForGood) {
    AddFighter(3);
    Cast("ruzezeLeft", -4.0f);
    Cast("ruzezeRight", 4.0f);
    auto* scene = Make<CinemaEventBattleOutro3>();
    ASSERT_TRUE(UntilState(scene, 3, 60 * 15));
    const int32 turnsBefore = scene->GetRightTurnCount();
    EXPECT_GE(turnsBefore, 2) << "5.25 s, then every 4 s";
    while (SceneTime(scene) < 6.1f) Frame();
    EXPECT_GT(scene->GetRightTurnTimer(), 900.0f);
    const int32 turnsAtWalk = scene->GetRightTurnCount();
    ASSERT_TRUE(UntilState(scene, 4, 60 * 12));
    EXPECT_EQ(scene->GetRightTurnCount(), turnsAtWalk);
}

TEST_F(BattleScenesTest, Outro4FlashesRestartTheTimerAndTheStageStaysLitAtTheEnd) {
    for (bool reduced : {false, true}) {
        Open();
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        StoryFighter* fighter = AddFighter(4);
        auto* scene = Make<CinemaEventBattleOutro4>();
        ASSERT_TRUE(UntilState(scene, 1, 60 * 6));
        EXPECT_TRUE(scene->IsDark());
        while (SceneTime(scene) < 8.2f) Frame();
        EXPECT_FALSE(scene->IsDark());
        EXPECT_FALSE(fighter->IsVisible()) << "the overlay stands in the fighter's place";
        // 14.0, 14.1 and 14.15 s: each flash restarts the timer, and the last one lasts a second.
        while (SceneTime(scene) < 15.0f) Frame();
        EXPECT_FALSE(scene->IsDark()) << "the last flash's timer still runs";
        while (SceneTime(scene) < 15.3f) Frame();
        EXPECT_TRUE(scene->IsDark());
        EXPECT_TRUE(fighter->IsVisible());
        while (SceneTime(scene) < 30.0f) Frame();
        EXPECT_FALSE(scene->IsDark()) << reduced;
        ASSERT_NE(scene->GetOverlay(), nullptr);
        EXPECT_TRUE(scene->GetOverlay()->IsPlaying("idleFront") || scene->GetOverlay()->IsPlaying("armsRaise") ||
                    scene->GetOverlay()->IsPlaying("armsRaiseHold"));
        if (reduced)
            EXPECT_EQ(scene->GetWhiteFrameCount(), 0);
        else
            EXPECT_GT(scene->GetWhiteFrameCount(), 0);
    }
}

TEST_F(BattleScenesTest, Outro5LogsEachJumpWithItsTime) {
    AddFighter(5);
    auto* scene = Make<CinemaEventBattleOutro5>();
    ASSERT_TRUE(UntilState(scene, 2, 60 * 16));
    const std::string text = m_log.Text();
    std::vector<std::string> jumps;
    for (size_t at = text.find("Jump: "); at != std::string::npos; at = text.find("Jump: ", at + 1))
        jumps.push_back(text.substr(at, text.find('\n', at) - at));
    const std::vector<std::string> expected = {"Jump: 3.350000", "Jump: 4.100000", "Jump: 6.550000", "Jump: 9.000000",
                                               "Jump: 11.000000"};
    EXPECT_EQ(jumps, expected);
}

TEST(BattleStoryOutro6Test, ACloudRoundDrawsZeroToTwoCloudsForEveryDraw) {
    const struct {
        uint32 draw;
        int32 clouds;
    } cases[] = {{0u, 0}, {1u, 1}, {5u, 2}, {0xFFFFFFFFu, 0}, {0x80000000u, 2}};
    for (const auto& c : cases) EXPECT_EQ(CinemaEventBattleOutro6::CloudsOfDraw(c.draw), c.clouds) << c.draw;
}

TEST_F(BattleScenesTest, Outro8TheNumberCountsUpByAHundredElevenAFrameAndLandsOnSeventyFiveThousand) {
    AddFighter(8);
    Cast("zadorazirOdader", 2.0f);
    auto* scene = Make<CinemaEventBattleOutro8>();
    ASSERT_TRUE(UntilState(scene, 3, 60 * 12));
    while (SceneTime(scene) < 1.0f) Frame();
    EXPECT_EQ(scene->GetCountedValue(), CinemaEventBattleOutro8::kFirstCount + CinemaEventBattleOutro8::kCountStep);
    const int32 before = scene->GetCountedValue();
    Frames(10);
    EXPECT_EQ(scene->GetCountedValue(), before + 10 * CinemaEventBattleOutro8::kCountStep);
    while (SceneTime(scene) < 10.6f) Frame();
    EXPECT_EQ(scene->GetCountedValue(), CinemaEventBattleOutro8::kLastCount);
    EXPECT_GT(scene->GetGemCount(), 2);
}

TEST_F(BattleScenesTest, Outro10StreamsEruptOnTheirClockAndTheVentsPuffOncePerCycle) {
    std::vector<SplineLevelKit::Marker> streams;
    for (int32 i = 1; i <= 7; ++i) streams.push_back({"stream" + std::to_string(i), {}, tbVector3(3.0f * i, 0, 0)});
    ASSERT_TRUE(Markers(streams));
    AddFighter(10);
    Cast("sunfelRuzeze", 0.0f);
    auto* scene = Make<CinemaEventBattleOutro10>();
    ASSERT_TRUE(UntilState(scene, CinemaEventBattleOutro10::kStateStreams, 30));
    // Streams 1 to 5 1.2 s apart in state 1, from its first update on.
    std::vector<f32> starts;
    int32 counter = scene->GetStreamCounter();
    while (SceneState(scene) == CinemaEventBattleOutro10::kStateStreams) {
        Frame();
        if (scene->GetStreamCounter() != counter) {
            counter = scene->GetStreamCounter();
            starts.push_back(SceneTime(scene));
        }
    }
    ASSERT_EQ(starts.size(), 5u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.2f, 0.02f) << i;
    // Streams 6 and 7 at 2 and 4 s of state 2; the smoke cycle ends at 6.6 s.
    const int32 puffsAtRise = scene->GetSmokeCount();
    while (SceneTime(scene) < 2.05f) Frame();
    EXPECT_EQ(scene->GetStreamCounter(), 7);
    while (SceneTime(scene) < 4.05f) Frame();
    EXPECT_EQ(scene->GetStreamCounter(), 8) << "the last stream sends the mole to its landing";
    while (SceneTime(scene) < 6.7f) Frame();
    EXPECT_FALSE(scene->IsSmokeCycleOn());
    const int32 puffsAtStop = scene->GetSmokeCount();
    Frames(120);
    EXPECT_EQ(scene->GetSmokeCount(), puffsAtStop);
    // Each 3 s of the cycle puffs every vent once: 9 rows, the state-2 extras 2 more.
    int32 rows = 0;
    CinemaEventBattleOutro10::GetSmokeRows(&rows);
    EXPECT_EQ(rows, 9);
    EXPECT_GE(puffsAtStop - puffsAtRise, 2 * rows + 2);
    EXPECT_LE(puffsAtStop - puffsAtRise, 3 * rows + 2);
}

TEST_F(BattleScenesTest, Outro11TheTwoFlashesAreSkippedWithReducedFlashingWhileTheirTimerRuns) {
    for (bool reduced : {false, true}) {
        Open();
        g_saveRecord.uScreenEffectType = reduced ? 1u : 0u;
        AddFighter(11);
        auto* scene = Make<CinemaEventBattleOutro11>();
        ASSERT_TRUE(UntilState(scene, 1, 60 * 26));
        bool timerRan = false;
        while (SceneState(scene) == 1) {
            Frame();
            timerRan = timerRan || scene->GetFlashTimer() > 0.0f;
        }
        EXPECT_TRUE(timerRan) << reduced;
        if (reduced)
            EXPECT_EQ(scene->GetWhiteFrameCount(), 0);
        else
            EXPECT_GT(scene->GetWhiteFrameCount(), 0);
    }
}

TEST_F(BattleScenesTest, Outro13TheStageFlickersBetweenSixAndSevenSecondsAndEndsDark) {
    AddFighter(13);
    auto* scene = Make<CinemaEventBattleOutro13>();
    ASSERT_TRUE(UntilState(scene, 1, 60));
    EXPECT_TRUE(scene->IsLit());
    while (SceneTime(scene) < 5.9f) Frame();
    EXPECT_TRUE(scene->IsLit());
    int32 changes = 0;
    bool lit = scene->IsLit();
    while (SceneTime(scene) < 7.1f) {
        Frame();
        if (scene->IsLit() != lit) ++changes;
        lit = scene->IsLit();
    }
    EXPECT_GT(changes, 30) << "every frame between 6 and 7 s";
    EXPECT_FALSE(scene->IsLit());
    Frames(60);
    EXPECT_FALSE(scene->IsLit());
}

TEST_F(BattleScenesTest, Outro14TheWalkPlaysBackwardsLeftwardsAndForwardsRightwards) {
    StoryFighter* fighter = AddFighter(14);
    auto* scene = Make<CinemaEventBattleOutro14>();
    ASSERT_TRUE(UntilState(scene, 2, 60 * 25));
    tbAnimComponent* anim = fighter->GetAnim();
    const struct {
        f32 at;
        f32 speedSign;
    } legs[] = {{2.5f, -1.0f}, {3.5f, 1.0f}, {6.5f, -1.0f}, {7.5f, 1.0f}, {9.0f, -1.0f}};
    for (const auto& leg : legs) {
        while (SceneTime(scene) < leg.at) Frame();
        EXPECT_TRUE(anim->IsPlaying("zerodivozWalk")) << leg.at;
        EXPECT_EQ(anim->GetSpeed() < 0.0f ? -1.0f : 1.0f, leg.speedSign) << leg.at;
    }
}

TEST_F(BattleScenesTest, Outro15TheCameraRisesOnlyAfterTheDollyEndsAndNeverLeavesTheWalkBeforeTwentyFourSeconds) {
    AddFighter(15);
    auto* scene = Make<CinemaEventBattleOutro15>();
    ASSERT_TRUE(UntilState(scene, 1, 30));
    f32 leftAt = -1.0f;
    for (int32 i = 0; i < 60 * 40 && SceneState(scene) == 1; ++i) {
        Frame();
        if (SceneState(scene) != 1) leftAt = i / 60.0f;
    }
    // Without a path the dolly never ends: the rise never starts and the walk goes on.
    EXPECT_EQ(SceneState(scene), 1);
    EXPECT_LT(leftAt, 0.0f);
    EXPECT_EQ(scene->GetStrikeCount(), 0) << "no lightning areas, no strikes";
}

TEST_F(BattleScenesTest, Outro16TheBumpersScoreUntilStateOneAndTheDestructorSwitchesThemOff) {
    g_sessionManager.SetBumperGameRunning(false);
    AddFighter(16);
    Cast("vudi", 0.0f);
    Cast("guard", 6.0f);
    auto* scene = Make<CinemaEventBattleOutro16>();
    EXPECT_TRUE(g_sessionManager.IsBumperGameRunning()) << "from construction";
    Frames(60 * 2);
    EXPECT_TRUE(g_sessionManager.IsBumperGameRunning());
    // The level is left in state 0: the scene goes with the screen.
    Open();
    EXPECT_FALSE(g_sessionManager.IsBumperGameRunning());
    (void)scene;

    AddFighter(16);
    Cast("vudi", 0.0f);
    auto* again = Make<CinemaEventBattleOutro16>();
    ASSERT_TRUE(UntilState(again, 1, 60 * 16));
    Frame();
    EXPECT_FALSE(g_sessionManager.IsBumperGameRunning()) << "state 1 switches the scoring off";
    EXPECT_EQ(again->GetBallCount(), 3);
}

TEST_F(BattleScenesTest, Outro19EmptySlotsOfTheRowsAreSkippedInEveryStep) {
    AddFighter(19);
    Cast("ls_dark_bg_0", -6.0f);
    Cast("ls_front_3", 2.0f);
    Cast("ls_mid_4", 6.0f);
    auto* scene = Make<CinemaEventBattleOutro19>();
    Frame();
    EXPECT_EQ(scene->GetFilledSlots(), 3);
    ASSERT_TRUE(UntilState(scene, 5, 60 * 40));
    EXPECT_EQ(scene->GetSlot(0, 1), nullptr);
    EXPECT_NE(scene->GetSlot(3, 4), nullptr);
    EXPECT_TRUE(m_log.Contains("the level has no NPC \"ls_dark_1\""));
}

TEST_F(BattleScenesTest, Outro19DropsTheFighterByItsCharacterBodysOwnVelocity) {
    Player* fighter = AddFighter(19);
    auto* scene = Make<CinemaEventBattleOutro19>();
    ASSERT_TRUE(UntilState(scene, 1, 60 * 10));
    EXPECT_LE(fighter->GetBodyVelocity().y, -12.0f) << "the fall starts at 12 a second";
}

TEST_F(BattleScenesTest, Outro1VudiTossesHerBottleUpAndToTheRight) {
    AddFighter(1);
    NPCEntity* vudi = Cast("vudi", 0.0f);
    auto* scene = Make<CinemaEventBattleOutro1>();
    ASSERT_TRUE(UntilState(scene, 2, 60 * 3));
    std::vector<DebrisEffect*> bottles;
    for (int32 i = 0; i < 30 && bottles.empty(); ++i) {
        Frame();
        for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_screen->Env())) {
            if (piece->GetAnimIndex() == 143) bottles.push_back(piece);
        }
    }
    ASSERT_EQ(bottles.size(), 1u);
    EXPECT_NEAR(bottles[0]->GetPosition().x, vudi->GetPosition().x + 2.2f, 0.2f);
    EXPECT_FLOAT_EQ(bottles[0]->m_velocity.x, 6.0f);
    EXPECT_GT(bottles[0]->m_velocity.y, 0.0f);
}

TEST_F(BattleScenesTest, Outro17TheTransformationRaisesThreeGreenStarStreamsAndTakesThemAway) {
    Player* fighter = AddFighter(17);
    auto* scene = Make<CinemaEventBattleOutro17>();
    Frames(2);
    scene->GetStateMachine().SetState(3, false);
    Frame();
    // The scene's star streams are the fighter's particle effects drawn in the green of its stars.
    const auto streams = [&]() {
        tbComponent* all[16] = {};
        const uint32 n = fighter->FindComponents(16, all, tbParticleEffectComponent::GetStaticTypeId());
        std::vector<tbParticleEffectComponent*> green;
        for (uint32 i = 0; i < n; ++i) {
            auto* effect = static_cast<tbParticleEffectComponent*>(all[i]);
            const auto* look = static_cast<const tbParticleAnimRenderer*>(effect->FindProperty(0, 14));
            if (look && look->m_renderer.m_tint == 0xFF9CF858u) green.push_back(effect);
        }
        return green;
    };
    const std::vector<tbParticleEffectComponent*> stars = streams();
    ASSERT_EQ(stars.size(), size_t(CinemaEventBattleOutro17::kStarEmitters));
    for (tbParticleEffectComponent* stream : stars) EXPECT_FALSE(stream->IsEmitting()) << "they wait for the flames";
    while (SceneTime(scene) < 7.6f) Frame();
    for (tbParticleEffectComponent* stream : streams()) EXPECT_TRUE(stream->IsEmitting());
    while (SceneTime(scene) < 10.6f && SceneState(scene) == 3) Frame();
    EXPECT_TRUE(streams().empty()) << "taken away at 10.5 s";
}

}  // namespace BattleScenesTests
