// The story run's map: the VS formations (table and rule), the rival themes, the map palettes
// by stage, where the figures stand; scripted, a fresh run walks to marker 0 and opens the VS
// panel whose confirm leads to the arena, a won fight walks on one stage, a lost one takes a
// life at 2.2 s (never below zero), and the last stage goes straight to its arena; with the
// stage-music option on the map's music is drawn from its set and a song scroll names it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FrontendScreens.h"
#include "GameTextTagsScope.h"
#include "GlyphActions.h"
#include "SampleGameTest.h"
#include "VersusScreenTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/AnimEffect.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/MenuLevel.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/SongTables.h"
#include "frontend/BattleAdventureScreen.h"
#include "frontend/BattleArcadeBigAnim.h"
#include "frontend/BattleRoundDisplay.h"
#include "frontend/FrontendMusic.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "platform/tbSoundEventSystem.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "tbSampleBattleAdventure.h"
#include "tbSoundTestProject.h"
#include "text/tbTextComponent.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleStoryRecord.h"
#include "world/tbCameraShake.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace BattleAdventureScreenTests {

namespace {

using Map = BattleAdventureScreen;
/// The keyboard's "select" (M).
constexpr int32 kSelectKey = 16;

TEST(BattleAdventureScreenTable, FormationsFollowTheTableUpToEightAndTheRuleBeyond) {
    const struct {
        int32 n, k;
        f32 d, y, e;
    } cases[] = {
        {1, 0, 13.5f, 0.0f, 0.0f},
        {2, 1, 15.5f, 1.0f, 0.1f},
        {3, 2, 11.5f, 2.0f, 0.2f},
        {4, 3, 16.5f, 2.5f, 0.3f},
        {5, 4, 12.0f, 2.5f, 0.4f},
        {6, 5, 14.5f, 3.0f, 0.5f},
        {7, 6, 11.5f, 4.0f, 0.6f},
        {8, 7, 14.5f, 4.5f, 0.7f},
        {8, 1, 17.0f, -6.0f, 0.1f},
        // Nine and more: d = 12 + ((k + 2 (k div 3)) mod 3) x 2.22 - 1.11, y by the row, e by it.
        {9, 0, 10.89f, -5.95f, -1.0f},
        {9, 4, 10.89f, -1.45f, 0.004f},
        {12, 11, 15.33f, 2.05f, 1.011f},
    };
    for (const auto& c : cases) {
        const Map::FormationPlace p = Map::GetFormation(c.n, c.k);
        EXPECT_NEAR(p.distance, c.d, 1e-4f) << c.n << "/" << c.k;
        EXPECT_NEAR(p.height, c.y, 1e-4f) << c.n << "/" << c.k;
        EXPECT_NEAR(p.depth, c.e, 1e-4f) << c.n << "/" << c.k;
    }
    EXPECT_FLOAT_EQ(Map::GetFormation(3, 5).distance, 0.0f) << "a member past its side has no place";
}

TEST(BattleAdventureScreenTable, ThemesFiguresAndMarkers) {
    const int32 themes[][2] = {{0, 17},   {1, 537}, {19, 537}, {4, 55},  {13, 749},
                               {17, 749}, {18, 42}, {-1, 848}, {20, 848}};
    for (const auto& t : themes) EXPECT_EQ(Map::GetTheme(t[0]), t[1]) << t[0];
    EXPECT_FLOAT_EQ(Map::GetFigureX(0, 0, 1), -18.0f) << "one spacing left of marker 0";
    EXPECT_FLOAT_EQ(Map::GetFigureX(1, 0, 1), Map::GetMarkerPlace(0).x);
    EXPECT_FLOAT_EQ(Map::GetFigureX(3, 0, 2), Map::GetMarkerPlace(2).x + 0.5f) << "two humans one unit apart";
    EXPECT_FLOAT_EQ(Map::GetFigureX(3, 1, 2), Map::GetMarkerPlace(2).x - 0.5f);
    EXPECT_FLOAT_EQ(Map::GetMarkerPlace(8).x, 18.0f);
}

TEST(BattleAdventureScreenTable, FighterFoursRivalThemePlaysWithItsParameterSet) {
    f32 value = 0.0f;
    ASSERT_TRUE(Map::GetThemeParameter(4, &value));
    EXPECT_FLOAT_EQ(value, 3.0f);
    for (int32 character : {0, 3, 5, 18, -1}) EXPECT_FALSE(Map::GetThemeParameter(character, nullptr)) << character;
    // The music path hands the parameter to the playing event.
    tbSoundTestProject::Init();
    FrontendMusic::Play(tbSoundTestProject::kMusic, 0, 3.0f);
    tbSoundEvent* music = nullptr;
    for (int32 i = 0; tbSoundEvent* slot = tbSoundManager::GetInstance().GetEventSlot(i); ++i) {
        if (slot->IsInUse() && slot->GetEventId() == tbSoundTestProject::kMusic) music = slot;
    }
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetScene(), tbSoundManager::GetInstance().GetScene(FrontendMusic::kScene));
    tbSoundEventParameter* parameter = nullptr;
    ASSERT_EQ(music->GetLayerEvent()->GetParameterByIndex(0, &parameter), 0);
    parameter->GetValue(&value);
    EXPECT_FLOAT_EQ(value, 3.0f);
    tbSoundManager::GetInstance().Shutdown();
}

TEST(BattleAdventureScreenTable, MapPalettesByStage) {
    BattleStoryRecord::StartRun(6, 1);
    for (int32 i = 0; i < BattleStoryRecord::kStageCount; ++i) BattleStoryRecord::PrepareStage(i);
    const struct {
        int32 stage;
        int32 palette;
    } cases[] = {
        {0, BattleSettings::GetCharacterPalette(BattleStoryRecord::GetStage(0)->opponent)},
        {2, BattleSettings::GetCharacterPalette(BattleStoryRecord::s_rival)},
        {8, 996},   // no main opponent
        {9, 1138},  // past the last marker
    };
    for (const auto& c : cases) {
        BattleStoryRecord::s_stageIndex = c.stage;
        EXPECT_EQ(Map::GetMapPalette(false), c.palette) << c.stage;
    }
    BattleStoryRecord::s_stageIndex = 3;
    BattleStoryRecord::GetStage(3)->sceneFlag = true;
    EXPECT_EQ(Map::GetMapPalette(true), BattleSettings::GetCharacterPalette(BattleStoryRecord::s_rival))
        << "a flagged stage's rival scene takes the rival's colours";
    BattleStoryRecord::Reset();
}

class BattleAdventureScreenTest : public VersusScreenTest {
protected:
    void SetUp() override {
        VersusScreenTest::SetUp();
        BattleSettings::GetOptions().noSave = true;
        BattleSettings::SetSlotCharacter(0, 2);
        BattleSettings::GetOptions().storyDifficulty = BattleSettings::kStory_Hard;
    }
    void TearDown() override {
        BattleStoryRecord::Reset();
        VersusScreenTest::TearDown();
    }
    /// Runs until the screen reaches `state`; false when it never does or leaves.
    static bool RunTo(int32 state, int32 frames = 900) { return RunScreenTo<Map>(state, frames); }
    /// Runs until the screen reaches `state`, noting each camera shake it starts as
    /// "state:magnitude", in order.
    static std::string ShakesUntil(int32 state, int32 frames = 900) {
        std::string seen;
        int32 count = 0;
        int32 risenIn = -1;
        for (int32 i = 0; i < frames; ++i) {
            const Map* screen = CurrentScreen<Map>();
            const tbGameCamera* camera = screen ? screen->GetStage().GetCamera() : nullptr;
            if (!camera) break;
            // The strongest shake is known once the camera has run a frame with it.
            if (risenIn >= 0 && camera->GetCurrentShake()) {
                seen += std::to_string(risenIn) + ":" +
                        std::to_string(int32(camera->GetCurrentShake()->GetMagnitude())) + " ";
                risenIn = -1;
            }
            if (camera->GetShakeCount() > count) risenIn = screen->GetState();
            count = camera->GetShakeCount();
            if (screen->GetState() == state) break;
            StepFrames(1);
        }
        return seen;
    }
    /// The map entered straight after a fight of the run (not a fresh start).
    Map* ReturnFromFight(bool won) {
        Enter(GAMESTATE_BATTLE_TITLE, 40, kFrameStep);
        BattleSettings::SetSlotCharacter(0, 2);
        BattleResults::SetWinner(0, won);
        Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
        return CurrentScreen<Map>();
    }
};

TEST_F(BattleAdventureScreenTest, AFreshRunWalksToTheFirstMarkerAndConfirmLeadsToItsArena) {
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsFreshStart());
    EXPECT_TRUE(DialogueManager::GetInstance().IsRunning()) << "the run's introduction";
    DialogueManager::GetInstance().CloseNow();
    EXPECT_EQ(BattleStoryRecord::s_character, 2);
    EXPECT_EQ(BattleStoryRecord::s_lives, 4) << "hard";
    EXPECT_EQ(screen->GetMapPaletteShown(), Map::kFreshPalette);
    EXPECT_EQ(screen->GetHumanCount(), 1);
    ASSERT_EQ(screen->GetParticipantCount(), 2) << "the player and stage 0's opponent";
    EXPECT_EQ(screen->GetParticipant(1).character, BattleStoryRecord::GetStage(0)->opponent);
    EXPECT_EQ(screen->GetLifeIconsShown(), 4);
    const Map::Participant& lead = screen->GetParticipant(0);
    ASSERT_NE(lead.lives, nullptr) << "the leading player's plate carries the lives";
    EXPECT_STREQ(lead.lives->GetText(), "LIVES 4");
    EXPECT_NE(lead.continues, nullptr);
    EXPECT_STREQ(lead.name->GetText(), BattleSettings::GetCharacterName(2)) << "beside the fighter's name";
    EXPECT_EQ(screen->GetParticipant(1).lives, nullptr);

    const uint32 effects = AnimEffect::GetCreatedCount();
    ASSERT_TRUE(RunTo(Map::kState_Arrive));
    EXPECT_NEAR(screen->GetFigure(0)->GetOffset().x, Map::GetMarkerPlace(0).x, 1e-3f);
    StepFrames(1);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), effects + 1) << "a mark over the marker arrived at";
    EXPECT_EQ(AnimEffect::GetLastType(), Map::kArrivalEffect);
    tbActor* found[4] = {};
    ASSERT_EQ(screen->FindActorsByType(4, found, AnimEffect::kTypeKey), 1u);
    EXPECT_NEAR(found[0]->GetPosition().y, Map::GetMarkerPlace(0).y + Map::kArrivalEffectLift, 1e-3f);
    EXPECT_FALSE(screen->IsPanelShown()) << "the VS panel waits for the introduction";
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    EXPECT_FALSE(screen->IsRivalScene());
    // The panel's stage page, then "select" turns it to the team page and back.
    EXPECT_TRUE(screen->IsPanelShown());
    EXPECT_EQ(std::string(screen->GetStageDescription()->GetText()).rfind("Fight on ", 0), 0u)
        << screen->GetStageDescription()->GetText();
    EXPECT_TRUE(screen->GetStageName()->IsVisible());
    EXPECT_FALSE(screen->GetTeamTitle()->IsVisible());
    Press(kSelectKey);
    EXPECT_EQ(screen->GetPanelPage(), 1);
    EXPECT_FALSE(screen->GetStageName()->IsVisible());
    EXPECT_STREQ(screen->GetTeamTitle()->GetText(), "Teams");
    EXPECT_TRUE(screen->GetTeamTitle()->IsVisible());
    // Its lines stand in the panel's middle frame, which covers the map behind the panel.
    ASSERT_NE(screen->GetPanelFrame(1), nullptr);
    EXPECT_TRUE(screen->GetPanelFrame(1)->IsVisible());
    EXPECT_FALSE(screen->GetPanelFrame(0)->IsVisible());
    Press(kSelectKey);
    EXPECT_EQ(screen->GetPanelPage(), 0);
    EXPECT_NE(screen->GetRoundDisplay()->GetState(), BattleRoundDisplay::kState_Hidden) << "the stage number is shown";
    const BattleArcadeBigAnim* opponent = screen->GetParticipant(1).big;
    ASSERT_NE(opponent, nullptr);
    EXPECT_FLOAT_EQ(opponent->GetHome().x, 13.5f) << "a lone opponent stands 13.5 right";
    EXPECT_FLOAT_EQ(screen->GetParticipant(0).big->GetHome().x, -13.5f);
    StepFrames(60);
    Press(kConfirmKey);
    ASSERT_TRUE(RunTo(Map::kState_Launch));
    StepFrames(10);
    EXPECT_EQ(screen->GetLaunchFlashFrames(), 4) << "white for a fifteenth of a second";
    const int32 arena = BattleStageTable::GetStage(BattleStoryRecord::GetStage(0)->arena).state;
    for (int32 i = 0; i < 200 && !tbGameFlow::IsChangingState(); ++i) StepFrames(1);
    EXPECT_EQ(tbGameFlow::GetNextState(), arena);
    EXPECT_EQ(BattleSettings::GetCurrentOpponentGroup()->count, 1);
    EXPECT_EQ(BattleSettings::GetCurrentOpponentGroup()->entries[0].character,
              BattleStoryRecord::GetStage(0)->opponent);
}

TEST_F(BattleAdventureScreenTest, TheFiguresWalkTheMapsPathOntoAMarkerAndStraightWhereItHasNone) {
    // Highest and lowest the first figure stands until the screen reaches `until` (or for
    // `frames`).
    const auto walk = [](Map* screen, int32 until, int32 frames = 300) {
        f32 low = 1e9f, high = -1e9f;
        for (int32 i = 0; i < frames && screen->GetState() != until; ++i) {
            const f32 y = screen->GetFigure(0)->GetOffset().y;
            low = std::min(low, y);
            high = std::max(high, y);
            StepFrames(1);
        }
        return std::make_pair(low, high);
    };
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    DialogueManager::GetInstance().CloseNow();
    ASSERT_TRUE(RunTo(Map::kState_Walk));
    const auto onto0 = walk(screen, Map::kState_Arrive);
    EXPECT_NEAR(screen->GetFigure(0)->GetPosition().x, Map::GetMarkerPlace(0).x, 1e-3f) << "drawn where it stands";
    EXPECT_NEAR(onto0.second, Map::GetMarkerPlace(0).y + tbSampleBattleAdventure::kFirstStepRise, 0.05f)
        << "the path bows up halfway";
    EXPECT_NEAR(screen->GetFigure(0)->GetOffset().x, Map::GetMarkerPlace(0).x, 1e-3f) << "and lands on the marker";
    // There it hops once and stands.
    const auto hop = walk(screen, -1, int32(Map::kHopTime / kFrameStep) + 2);
    EXPECT_NEAR(hop.second, Map::GetMarkerPlace(0).y + Map::kHopHeight, 0.05f);
    EXPECT_NEAR(screen->GetFigure(0)->GetOffset().y, Map::GetMarkerPlace(0).y, 1e-4f);

    BattleStoryRecord::s_humans[0] = {2, false, false};
    screen = ReturnFromFight(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunTo(Map::kState_Walk));
    const auto onto1 = walk(screen, Map::kState_Arrive);
    EXPECT_FLOAT_EQ(onto1.first, Map::GetMarkerPlace(1).y) << "no path onto marker 1: a straight step";
    EXPECT_FLOAT_EQ(onto1.second, Map::GetMarkerPlace(1).y);
}

TEST(BattleAdventureScreenTable, TheMapMusicIsDrawnFromItsSetOnlyWithStageMusicOn) {
    g_saveRecord.uBattleStageMusic = 0;
    for (int32 i = 0; i < 10; ++i) EXPECT_EQ(Map::PickMapMusic(), Map::kMapTheme);
    g_saveRecord.uBattleStageMusic = 1;
    const std::set<int32> set = {848, 47, 33, 34, 642, 661, 643, 660};
    std::set<int32> drawn;
    for (int32 i = 0; i < 400; ++i) {
        const int32 music = Map::PickMapMusic();
        EXPECT_EQ(set.count(music), 1u) << music;
        drawn.insert(music);
    }
    EXPECT_GE(drawn.size(), 4u) << "a draw by weight, not one track";
    EXPECT_EQ(drawn.count(Map::kMapTheme), 1u);
    g_saveRecord.uBattleStageMusic = 0;
}

TEST_F(BattleAdventureScreenTest, WithStageMusicOnASongScrollNamesTheTrackSlidesInHoldsAndLeaves) {
    for (uint32 option : {0u, 1u}) {
        g_saveRecord.uBattleStageMusic = option;
        Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
        Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
        Map* screen = CurrentScreen<Map>();
        ASSERT_NE(screen, nullptr);
        char key[64];
        if (option == 0 || !SongTables::FindSongNameKey(screen->GetMusic(), key, sizeof(key))) {
            EXPECT_EQ(screen->GetSongScroll(), nullptr) << option;
            continue;
        }
        tbAnimComponent* scroll = screen->GetSongScroll();
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(screen->GetSongText(), nullptr);
        EXPECT_STRNE(screen->GetSongText()->GetText(), "");
        const f32 place = Map::GetSongScrollPlace().x;
        bool arrived = false;
        int32 frames = 0;
        for (; frames < int32(5.0f / kFrameStep) && scroll->IsVisible(); ++frames) {
            arrived = arrived || std::fabs(scroll->GetOffset().x - place) < 0.01f;
            EXPECT_LE(scroll->GetOffset().x, place + 0.01f) << "it never passes its place";
            StepFrames(1);
        }
        EXPECT_TRUE(arrived);
        EXPECT_FALSE(scroll->IsVisible()) << "gone after its hold";
        EXPECT_NEAR(scroll->GetOffset().x, place - Map::kSongScrollTravel, 0.5f) << "it left to the left";
        EXPECT_GT(f32(frames) * kFrameStep, Map::kSongScrollHold) << "it held";
    }
    g_saveRecord.uBattleStageMusic = 0;
}

TEST_F(BattleAdventureScreenTest, AWinWalksOnOneStageAndALossTakesALifeButNeverBelowZero) {
    BattleStoryRecord::s_humans[0] = {2, false, false};
    BattleStoryRecord::StartRun(2, 1);
    Map* screen = ReturnFromFight(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsFreshStart());
    EXPECT_TRUE(screen->HasWon());
    EXPECT_NEAR(screen->GetFigure(0)->GetOffset().x, Map::GetMarkerPlace(0).x, 1e-3f) << "at the marker fought";
    ASSERT_TRUE(RunTo(Map::kState_Won));
    ASSERT_TRUE(RunTo(Map::kState_Walk));
    EXPECT_EQ(BattleStoryRecord::s_stageIndex, 1);
    EXPECT_EQ(screen->GetParticipant(1).character, BattleStoryRecord::GetStage(1)->opponent)
        << "the line-up is rebuilt";
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    EXPECT_NEAR(screen->GetFigure(0)->GetOffset().x, Map::GetMarkerPlace(1).x, 1e-3f);

    BattleStoryRecord::s_lives = 1;
    screen = ReturnFromFight(false);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->HasWon());
    ASSERT_TRUE(RunTo(Map::kState_Lost));
    // The beaten figure shakes where it stands, then steps back one marker.
    const f32 stood = screen->GetFigure(0)->GetOffset().x;
    StepFrames(3);
    const f32 shaken = std::fabs(screen->GetFigure(0)->GetOffset().x - stood);
    EXPECT_GT(shaken, 0.0f);
    EXPECT_LE(shaken, Map::kShakeWidth);
    StepFrames(int32(0.6f / kFrameStep) - 3);
    EXPECT_NEAR(screen->GetFigure(0)->GetOffset().x, stood - 4.0f, 1e-3f);
    StepFrames(int32(1.5f / kFrameStep));
    EXPECT_EQ(BattleStoryRecord::s_lives, 1) << "not before 2.2 s";
    StepFrames(int32(0.2f / kFrameStep));
    EXPECT_EQ(BattleStoryRecord::s_lives, 0);
    EXPECT_TRUE(BattleStoryRecord::s_attemptLost);
    EXPECT_EQ(screen->GetLifeIconsShown(), 0);
    EXPECT_EQ(BattleStoryRecord::s_stageIndex, 1) << "a loss keeps the stage";
    ASSERT_TRUE(RunTo(Map::kState_Lives));
    ASSERT_TRUE(RunTo(Map::kState_Versus)) << "the same stage is offered again";
    StepFrames(int32(1.5f / kFrameStep));
    for (int32 i = 0; i < screen->GetParticipantCount(); ++i) {
        const BattleArcadeBigAnim* big = screen->GetParticipant(i).big;
        ASSERT_NE(big, nullptr);
        EXPECT_NEAR(big->GetPosition().x, big->GetHome().x, 1e-3f) << "participant " << i << " stands at home again";
        EXPECT_TRUE(big->GetAnim()->IsVisible()) << i;
    }

    EXPECT_EQ(BattleStoryRecord::GetStateAfterFight(true), GAMESTATE_BATTLE_ADVENTURE);
    EXPECT_EQ(BattleStoryRecord::GetStateAfterFight(false), GAMESTATE_BATTLE_GAMEOVER)
        << "only a loss with no life left ends the run";
    screen = ReturnFromFight(false);
    ASSERT_TRUE(RunTo(Map::kState_Lives));
    EXPECT_EQ(BattleStoryRecord::s_lives, 0) << "the counter stops at zero";
    Enter(BattleStoryRecord::GetStateAfterFight(false), 60, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_GAMEOVER);
}

TEST_F(BattleAdventureScreenTest, TheAllyStageHandsItsAllyToTheBattleMarkedAsTheirs) {
    BattleStoryRecord::s_humans[0] = {2, false, false};
    BattleStoryRecord::StartRun(2, 1);
    BattleStoryRecord::s_stageIndex = BattleStoryRecord::kAllyStage - 1;
    Map* screen = ReturnFromFight(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    ASSERT_EQ(BattleStoryRecord::s_stageIndex, BattleStoryRecord::kAllyStage);
    const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::kAllyStage);
    ASSERT_EQ(stage->extraCount, 2);
    ASSERT_TRUE(stage->extras[0].ally);
    StepFrames(60);
    Press(kConfirmKey);
    ASSERT_TRUE(RunTo(Map::kState_Launch));
    StepFrames(2);
    const BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    ASSERT_EQ(group->count, 3) << "the opponent, the second foe and the ally";
    EXPECT_EQ(group->entries[0].character, stage->opponent);
    EXPECT_FALSE(group->entries[0].ally);
    int32 allies = 0;
    for (int32 i = 0; i < group->count; ++i) {
        const bool ally = group->entries[i].character == stage->extras[0].character;
        EXPECT_EQ(group->entries[i].ally, ally) << i;
        allies += ally ? 1 : 0;
    }
    EXPECT_EQ(allies, 1);
}

TEST_F(BattleAdventureScreenTest, TheLastStageGoesStraightToItsArenaAndTheRivalStagePlaysTheScene) {
    BattleStoryRecord::s_humans[0] = {2, false, false};
    BattleStoryRecord::StartRun(2, 1);
    BattleStoryRecord::s_stageIndex = 1;
    Map* screen = ReturnFromFight(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunTo(Map::kState_Arrive));
    EXPECT_EQ(BattleStoryRecord::s_stageIndex, BattleStoryRecord::kRivalStage);
    EXPECT_TRUE(screen->IsRivalScene());
    ASSERT_TRUE(RunTo(Map::kState_RivalScene));
    StepFrames(int32(0.6f / kFrameStep));
    ASSERT_TRUE(DialogueManager::GetInstance().IsRunning()) << "the rival scene's dialogue";
    StepFrames(60);
    EXPECT_EQ(CurrentScreen<Map>()->GetState(), Map::kState_RivalScene) << "it waits for the dialogue";
    EXPECT_NE(ReadDialogue().find("My rival waits somewhere on this road."), std::string::npos);
    ASSERT_TRUE(RunTo(Map::kState_Versus)) << "the dialogue over, the VS panel";
    EXPECT_TRUE(BattleStoryRecord::GetStage(BattleStoryRecord::kRivalStage)->dialogueShown);

    BattleStoryRecord::s_stageIndex = 7;
    // The line-up the stage before's launch handed to its fight.
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    *group = BattleSettings::OpponentGroup();
    group->entries[group->count++].character = BattleStoryRecord::GetStage(7)->opponent;
    screen = ReturnFromFight(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunTo(Map::kState_Walk));
    EXPECT_EQ(BattleStoryRecord::s_stageIndex, 8);
    EXPECT_EQ(screen->GetParticipant(1).character, BattleStoryRecord::s_boss) << "no main opponent: the boss";
    ASSERT_TRUE(RunTo(Map::kState_Final));
    for (int32 i = 0; i < 200 && !tbGameFlow::IsChangingState(); ++i) StepFrames(1);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_BATTLE_GIGA_MIRROR);
    EXPECT_EQ(group->count, 0) << "the mirror's arena brings on no opponent: the boss's fighter is its captive";
    EXPECT_EQ(BattleStoryRecord::GetStateAfterFight(true), GAMESTATE_BATTLE_STORY_OUTRO) << "the boss beaten";
}

TEST_F(BattleAdventureScreenTest, TheMapStandsInItsLevelShakesOnArrivalAndGlidesUpForTheFight) {
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    DialogueManager::GetInstance().CloseNow();
    const MenuLevel& stage = screen->GetStage();
    EXPECT_TRUE(stage.IsLevelLoaded());
    ASSERT_NE(stage.GetSpawnManager(), nullptr);
    EXPECT_NE(stage.GetSpawnManager()->FindMarker("latin"), nullptr);
    tbLayerManager* layers = stage.GetLayers();
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->GetLayerIndex(tbSampleBattleAdventure::kMapLayer), 0);
    EXPECT_EQ(screen->GetGameCamera(), stage.GetCamera());
    ASSERT_TRUE(PaletteManager::Exists());
    const tbTexture* fresh = PaletteManager::GetInstance()->GetPalette(Map::kFreshPalette, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(layers->GetLayerPalette(0), fresh) << "the map's layers take the map's palette";
    EXPECT_EQ(layers->GetLayerPalette(1), fresh);

    EXPECT_EQ(ShakesUntil(Map::kState_Versus), "3:8 ") << "one shake, at the marker arrived at";
    EXPECT_NEAR(stage.GetCameraPosition().y, Map::GetCameraBase().y, 1e-4f) << "the shake has passed";
    const f32 panelOnScreen = screen->GetStageName()->GetPosition().y - stage.GetCameraPosition().y;
    StepFrames(60);
    Press(kConfirmKey);
    ASSERT_TRUE(RunTo(Map::kState_Jump));
    StepFrames(10);
    const f32 rising = stage.GetCameraPosition().y;
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, Map::kCameraRise) << "it glides rather than jumps";
    EXPECT_EQ(passMenu.GetCamera(0), stage.GetCamera()) << "the map's own pieces are seen through its camera";
    EXPECT_EQ(passHud.GetCamera(0), stage.GetCamera());
    EXPECT_EQ(ShakesUntil(Map::kState_Launch, 120), "") << "none while it glides";
    StepFrames(1);
    EXPECT_EQ(ShakesUntil(-1, 2), "12:12 ") << "the launch shakes";
    EXPECT_FALSE(layers->IsLayerVisible(0)) << "the map layer goes at the launch";
    EXPECT_TRUE(layers->IsLayerVisible(1));
    const tbVector3 at = stage.GetCameraPosition();
    EXPECT_NEAR(at.x, Map::GetCameraBase().x, 1e-3f);
    EXPECT_NEAR(at.y, Map::GetCameraBase().y + Map::kCameraRise, 1e-3f);
    EXPECT_NEAR(at.z, Map::GetCameraBase().z, 1e-3f);
    // The map stays where it lies and so leaves the view downwards; the VS panel rode up with
    // the camera and keeps its place on the screen.
    EXPECT_NEAR(screen->GetMarker(0)->GetPosition().y, Map::GetMarkerPlace(0).y, 1e-4f);
    EXPECT_NEAR(screen->GetStageName()->GetPosition().y - at.y, panelOnScreen, 1e-3f);

    Enter(GAMESTATE_BATTLE_TITLE, 40, kFrameStep);
    EXPECT_EQ(passMenu.GetCamera(0), &screenCamera) << "the passes get their screen camera back";
    EXPECT_EQ(passHud.GetCamera(0), &screenCamera);
}

TEST_F(BattleAdventureScreenTest, TheBlowThatEndedTheFightShakesTheMapWonOrLost) {
    BattleStoryRecord::s_humans[0] = {2, false, false};
    BattleStoryRecord::StartRun(2, 1);
    ASSERT_NE(ReturnFromFight(true), nullptr);
    EXPECT_EQ(ShakesUntil(Map::kState_Walk), "5:12 ");
    ASSERT_NE(ReturnFromFight(false), nullptr);
    EXPECT_EQ(ShakesUntil(Map::kState_Lives), "6:12 ");
}

TEST_F(BattleAdventureScreenTest, TheChineseScriptsReadTheirOwnMapLevel) {
    const struct {
        int32 language;
        const char* marker;
    } cases[] = {
        {kLanguage_ChineseSimplified, "CHS"}, {kLanguage_ChineseTraditional, "CHT"}, {kLanguage_Korean, "latin"}};
    for (const auto& c : cases) {
        tbPlatform::GetInstance().SetLanguage(c.language);
        Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
        Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
        const Map* screen = CurrentScreen<Map>();
        ASSERT_NE(screen, nullptr) << c.marker;
        const tbSpawnManager* spawns = screen->GetStage().GetSpawnManager();
        ASSERT_NE(spawns, nullptr);
        EXPECT_NE(spawns->FindMarker(c.marker), nullptr) << c.marker;
        EXPECT_NE(screen->GetStage().GetLayers(), nullptr) << c.marker;
        DialogueManager::GetInstance().CloseNow();
    }
    tbPlatform::GetInstance().SetLanguage(kLanguage_English);
}

}  // namespace

TEST_F(BattleAdventureScreenTest, TheRunsDialogueBoxIsDrawnInFrontOfTheMap) {
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    ASSERT_NE(CurrentScreen<Map>(), nullptr);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    ASSERT_TRUE(dialogue.IsRunning()) << "the run's introduction";
    const TiledRectAnim* box = dialogue.GetBox(DialogueManager::kBox_A);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsShown());
    StepFrames(2);
    // Points of the box's tile grid (tiles hang right and down from the box's corner).
    std::vector<std::pair<f32, f32>> points;
    const tbVector3 corner = box->GetPosition();
    for (f32 x = 0.2f; x < f32(box->GetWidth()) * TiledRectAnim::kTileSize - 0.2f; x += 0.4f) {
        for (f32 y = 0.2f; y < f32(box->GetHeight()) * TiledRectAnim::kTileSize - 0.2f; y += 0.4f)
            points.emplace_back(corner.x + x, corner.y - y);
    }
    RenderFrame();
    std::vector<uint32> shown;
    for (const auto& p : points) shown.push_back(ScreenColour(p.first, p.second));
    dialogue.CloseNow();
    StepFrames(1);
    RenderFrame();
    // Wherever the map draws behind the box, the box hides it.
    int32 underMap = 0, mapOnTop = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const uint32 map = ScreenColour(points[i].first, points[i].second);
        if (map == 0) continue;
        ++underMap;
        if (shown[i] == map) ++mapOnTop;
    }
    ASSERT_GT(underMap, 0) << "the map's pieces lie under the box";
    EXPECT_EQ(mapOnTop, 0) << "of " << underMap << " points where the map lies under the box";
}

TEST_F(BattleAdventureScreenTest, TheStagePagesLinesStandInsideTheirPlateAndFrames) {
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    DialogueManager::GetInstance().CloseNow();
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    ASSERT_TRUE(screen->IsPanelShown());
    StepFrames(2);
    // The frames' tiles are 1.6 wide, placed from their top left corner.
    const auto inside = [](tbTextComponent* text, TiledRectAnim* frame, const char* what) {
        const f32 left = text->GetPosition().x + text->GetLinePosition(0).x;
        const f32 frameLeft = frame->GetPosition().x + TiledRectAnim::kTileSize;
        const f32 frameRight = frame->GetPosition().x + f32(frame->GetWidth() - 1) * TiledRectAnim::kTileSize;
        EXPECT_EQ(text->GetLineCount(), 1) << what << ": " << text->GetText();
        EXPECT_GE(left, frameLeft) << what << ": " << text->GetText();
        EXPECT_LE(left + text->GetTextWidth(), frameRight) << what << ": " << text->GetText();
        EXPECT_NEAR(left + text->GetTextWidth() * 0.5f, frame->GetPosition().x + f32(frame->GetWidth()) * 0.8f, 0.01f)
            << what << " is centred on its frame";
    };
    inside(screen->GetStageName(), screen->GetPanelFrame(0), "the stage line");
    inside(screen->GetStageDescription(), screen->GetPanelFrame(2), "the description");
    // The stage line reads "STAGE: <name>" on one line, and its plate is wide enough for it.
    EXPECT_EQ(std::string(screen->GetStageName()->GetText()).find('\n'), std::string::npos);
    tbAnimComponent* plate = screen->GetNamePlate();
    ASSERT_NE(plate, nullptr);
    // A bundle's pixel is a tenth of a unit.
    EXPECT_GE(plate->GetFrameSize().x * 0.1f * plate->GetScale().x, screen->GetStageName()->GetTextWidth() + 0.5f);
}

TEST_F(BattleAdventureScreenTest, TheSizeBadgeAndTheSidesPlatesStandClearOfTheVsPanel) {
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    DialogueManager::GetInstance().CloseNow();
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    ASSERT_TRUE(screen->IsPanelShown());
    StepFrames(60);
    // A centred sprite's half width, a bundle's pixel being a tenth of a unit.
    const auto half = [](const tbAnimComponent* anim) { return anim->GetFrameSize().x * 0.05f * anim->GetScale().x; };
    const TiledRectAnim* frame = screen->GetPanelFrame(1);
    ASSERT_NE(frame, nullptr);
    const f32 frameLeft = frame->GetPosition().x;
    const f32 frameRight = frameLeft + f32(frame->GetWidth()) * TiledRectAnim::kTileSize;
    const tbAnimComponent* preview = screen->GetPreview();
    const tbAnimComponent* badge = screen->GetSizeIndicator();
    ASSERT_TRUE(preview && badge);
    ASSERT_TRUE(badge->IsVisible());
    EXPECT_GT(half(badge), 0.0f);
    EXPECT_GE(badge->GetOffset().x - half(badge), frameRight) << "the badge stands outside the preview's frame";
    EXPECT_GE(badge->GetOffset().x - half(badge), preview->GetOffset().x + half(preview));
    ASSERT_GT(screen->GetParticipantCount(), 1);
    for (int32 i = 0; i < screen->GetParticipantCount(); ++i) {
        const tbAnimComponent* plate = screen->GetParticipant(i).plate;
        ASSERT_NE(plate, nullptr);
        const f32 x = plate->GetOffset().x;
        EXPECT_TRUE(x + half(plate) <= frameLeft || x - half(plate) >= frameRight) << "plate " << i << " at " << x;
        // Its name and lives stand in front of it (nearer the view), where they can be read.
        const Map::Participant& p = screen->GetParticipant(i);
        EXPECT_LT(p.name->GetPosition().z, plate->GetOffset().z) << i;
        if (p.lives) {
            EXPECT_LT(p.lives->GetPosition().z, p.continues->GetOffset().z) << i;
        }
    }
    EXPECT_STRNE(screen->GetParticipant(0).name->GetText(), "") << "the players' plate names the fighter";
}

TEST_F(BattleAdventureScreenTest, TheVsPanelsCancelLeavesTheRunForTheSetUp) {
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    DialogueManager::GetInstance().CloseNow();
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    // The team page names both sides of the coming fight.
    Press(kSelectKey);
    ASSERT_EQ(screen->GetPanelPage(), 1);
    const std::string players = screen->GetTeamTexts(0)->GetText();
    const std::string opponents = screen->GetTeamTexts(1)->GetText();
    EXPECT_NE(players.find(BattleSettings::GetCharacterName(2)), std::string::npos) << players;
    EXPECT_NE(opponents.find(BattleSettings::GetCharacterName(BattleStoryRecord::GetStage(0)->opponent)),
              std::string::npos)
        << opponents;
    StepFrames(30);
    Press(SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 200 && !tbGameFlow::IsChangingState(); ++i) StepFrames(1);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_BATTLE_SETUP);
}

// Entered straight, with no player's slot set (as the developer menu enters any state), the map
// had no one to read keys from and could not be left. The first player's cancel still leaves it.
TEST_F(BattleAdventureScreenTest, EnteredWithNoPlayersSlotTheFirstPlayersCancelStillLeavesIt) {
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::ClearSlot(i, false);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetHumanCount(), 0);
    DialogueManager::GetInstance().CloseNow();
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    StepFrames(30);
    Press(SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 200 && !tbGameFlow::IsChangingState(); ++i) StepFrames(1);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_BATTLE_SETUP);
}

TEST_F(BattleAdventureScreenTest, TheVsPanelNamesTheKeysThatFightAndTurnItsPage) {
    GameTextTagsScope gameTags;
    Enter(GAMESTATE_BATTLE_SETUP, 40, kFrameStep);
    Enter(GAMESTATE_BATTLE_ADVENTURE, 40, kFrameStep);
    Map* screen = CurrentScreen<Map>();
    ASSERT_NE(screen, nullptr);
    DialogueManager::GetInstance().CloseNow();
    tbTextComponent* keys = screen->GetPanelKeys();
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(keys->IsVisible()) << "no keys before the panel";
    ASSERT_TRUE(RunTo(Map::kState_Versus));
    StepFrames(2);
    // On both pages, the glyphs of the keys the panel reads, on one line inside the view.
    for (int32 page = 0; page < 2; ++page) {
        EXPECT_EQ(screen->GetPanelPage(), page);
        EXPECT_TRUE(keys->IsVisible()) << page;
        const std::string text = keys->GetText();
        tbController* controller = tbInput::GetControllerForPlayer(0);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(GlyphActions(*keys, *controller), "buttonA select cancelMenu") << text;
        EXPECT_EQ(keys->GetLineCount(), 1) << text;
        EXPECT_LE(keys->GetTextWidth() * 0.5f, 20.0f) << text;
        Press(kSelectKey);
    }
    // Confirm takes the keys away with it.
    StepFrames(60);
    Press(kConfirmKey);
    ASSERT_TRUE(RunTo(Map::kState_Jump));
    StepFrames(1);
    EXPECT_FALSE(keys->IsVisible());
}

}  // namespace BattleAdventureScreenTests
