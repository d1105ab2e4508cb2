// The ending camera: where each hero's ending goes on from each vignette and where a skip
// goes, the vignette table's texts against the sample string table, and the controller run at
// 1/60 s over the sample ending levels: its stop time, a path that never ends, the skip's
// half-second guard, the description's fade and the theme it keeps from level to level.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ObjectSoundLog.h"
#include "EndingLevelTest.h"
#include "SplineLevelKit.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaSceneTable.h"
#include "data/tbStringTable.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "player/EntitySplineComponent.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "tbLogCapture.h"
#include "tbSampleEndingLevels.h"

namespace CameraControllerTests {

namespace {

constexpr uint32 kFirst = kPlayerType_Gorvin;
constexpr uint32 kAlchemist = kPlayerType_Devove;
constexpr uint32 kReaper = kPlayerType_Devedid;
constexpr uint32 kKing = kPlayerType_Zova;

TEST(CameraControllerTables, EachHerosEndingGoesOnByItsOwnListAndItsEndsGoToTheFireTheCreditsOrTheSplash) {
    const struct {
        uint32 hero;
        int32 state;
        int32 next;
        bool stepwise;
    } cases[] = {
        // The lists, one step each, and a state outside a list going to its second entry.
        {kAlchemist, GAMESTATE_CINEMA_ENDING_D4D, GAMESTATE_CINEMA_ENDING_FLYBY_CT, true},
        {kAlchemist, GAMESTATE_CINEMA_ENDING_FLYBY_END, GAMESTATE_CINEMA_ENDING_FLYBY_FM, true},
        {kAlchemist, GAMESTATE_CINEMA_ENDING_ARMORY, GAMESTATE_CINEMA_ENDING_FLYBY_PR, true},
        {kReaper, GAMESTATE_CINEMA_ENDING_FLYBY_IW, GAMESTATE_CINEMA_ENDING_FLYBY_FM, true},
        {kReaper, GAMESTATE_CINEMA_ENDING_FLYBY_END, GAMESTATE_CINEMA_ENDING_VILLAGE, true},
        {kReaper, GAMESTATE_CINEMA_ENDING_VILLAGE, GAMESTATE_CINEMA_ENDING_CORONATION, true},
        {kReaper, GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, GAMESTATE_CINEMA_ENDING_FLYBY_PR, true},
        {kKing, GAMESTATE_CINEMA_ENDING_FLYBY_START, GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE, true},
        {kKing, GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE, GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, true},
        {kKing, GAMESTATE_CINEMA_ENDING_FLYBY_DV, GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE, true},
        {kFirst, GAMESTATE_CINEMA_ENDING_FLYBY_TR, GAMESTATE_CINEMA_ENDING_FLYBY_DV, true},
        {7, GAMESTATE_CINEMA_ENDING_FLYBY_FM, GAMESTATE_CINEMA_ENDING_FLYBY_CT, true},
        // To the camp fire although the lists name another successor.
        {kReaper, GAMESTATE_CINEMA_ENDING_CORONATION, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false},
        {kKing, GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false},
        {kAlchemist, GAMESTATE_CINEMA_ENDING_FLYBY_FM, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false},
        {kFirst, GAMESTATE_CINEMA_ENDING_FLYBY_END, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false},
        {kKing, GAMESTATE_CINEMA_ENDING_FLYBY_END, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false},
        {kReaper, GAMESTATE_CINEMA_ENDING_FLYBY_END, GAMESTATE_CINEMA_ENDING_VILLAGE, true},
        {kFirst, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, GAMESTATE_MENU_CREDITS, false},
        // The last level of every list goes where its skip goes, never past the list.
        {kFirst, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, GAMESTATE_MENU_SPLASH, false},
        {kAlchemist, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, GAMESTATE_MENU_SPLASH, false},
        {kKing, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, GAMESTATE_MENU_SPLASH, false},
        {kReaper, GAMESTATE_SEPIA_POST, GAMESTATE_MENU_SPLASH, false},
    };
    for (const auto& c : cases) {
        const CameraController::Change next = CameraController::NextChange(c.state, c.hero);
        EXPECT_EQ(next.state, c.next) << c.hero << " " << c.state;
        EXPECT_EQ(next.stepwise, c.stepwise) << c.hero << " " << c.state;
        EXPECT_FALSE(next.sepia);
    }
    const CameraController::Change sepia = CameraController::NextChange(GAMESTATE_CINEMA_ENDING_LOCKET, kReaper);
    EXPECT_TRUE(sepia.sepia) << "the reaper's locket leaves through the sepia fades";
    EXPECT_EQ(CameraController::NextChange(GAMESTATE_CINEMA_ENDING_LOCKET, kKing).state,
              GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE);

    const CameraController::Change stepped = CameraController::NextChange(GAMESTATE_CINEMA_ENDING_FLYBY_TR, kFirst);
    EXPECT_EQ(stepped.fadeOut, 9);
    EXPECT_EQ(stepped.fadeIn, 12);
    EXPECT_FLOAT_EQ(stepped.hold, 0.3f);
    const CameraController::Change credits = CameraController::NextChange(GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, kFirst);
    EXPECT_TRUE(credits.releaseHold);
    EXPECT_EQ(credits.fadeOut, 8);
    EXPECT_EQ(credits.fadeIn, 5);
}

TEST(CameraControllerTables, ASkipGoesToTheFireExceptFromTheFireTheLocketAndTheLastLevels) {
    const struct {
        int32 state;
        int32 next;
        bool sepia;
    } cases[] = {
        {GAMESTATE_CINEMA_ENDING_FLYBY_PR, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false},
        {GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, GAMESTATE_MENU_CREDITS, false},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, GAMESTATE_MENU_SPLASH, false},
        {GAMESTATE_SEPIA_POST, GAMESTATE_MENU_SPLASH, false},
        {GAMESTATE_CINEMA_ENDING_LOCKET, GAMESTATE_SEPIA_POST, true},
    };
    for (const auto& c : cases) {
        const CameraController::Change skip = CameraController::SkipChange(c.state);
        EXPECT_EQ(skip.state, c.next) << c.state;
        EXPECT_EQ(skip.sepia, c.sepia) << c.state;
    }
    const CameraController::Change fire = CameraController::SkipChange(GAMESTATE_CINEMA_ENDING_FLYBY_DV);
    EXPECT_EQ(fire.fadeOut, 18);
    EXPECT_EQ(fire.fadeIn, 19);
    EXPECT_FLOAT_EQ(fire.fadeOutTime, 3.0f);
    EXPECT_FLOAT_EQ(fire.hold, 1.0f);
    const CameraController::Change splash = CameraController::SkipChange(GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST);
    EXPECT_EQ(splash.fadeOut, 2);
    EXPECT_EQ(splash.fadeIn, 16);
    EXPECT_FLOAT_EQ(splash.fadeInTime, 2.0f);
}

TEST(CameraControllerTables, VignettesCarryTheirKeysColoursAndDelays) {
    const struct {
        uint32 hero;
        int32 state;
        const char* title;
        const char* desc;
        uint32 colour;
        f32 delay;
        bool scene;
    } cases[] = {
        {kFirst, GAMESTATE_CINEMA_ENDING_FLYBY_PR, "ending_vuvavaruv_title", "ending_vuvavaruv_desc", 0xFF00B8FCu, 7.0f,
         true},
        {kFirst, GAMESTATE_CINEMA_ENDING_FLYBY_END, "ending_derelictfrigate_title", nullptr, 0xFFFCE8A4u, 8.0f, false},
        {9, GAMESTATE_CINEMA_ENDING_FLYBY_LC, "ending_cindercitadel_title", "ending_cindercitadel_desc", 0xFF0038FCu,
         6.0f, true},
        {kAlchemist, GAMESTATE_CINEMA_ENDING_FLYBY_FM, "ending_skygalleon_title", nullptr, 0xFF8C0094u, 8.0f, true},
        {kAlchemist, GAMESTATE_CINEMA_ENDING_FLYBY_TR, "ending_vevavuzu_title", "ending_vevavuzu_desc_devove",
         0xFF0038FCu, 8.0f, false},
        {kReaper, GAMESTATE_CINEMA_ENDING_CORONATION, "ending_coronation_title", nullptr, 0xFFD400DCu, 8.0f, true},
        {kReaper, GAMESTATE_CINEMA_ENDING_VILLAGE, "ending_village_title", "ending_village_desc_devedid", 0xFF00A800u,
         8.0f, false},
        {kKing, GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, "ending_towerhub_title_zova", "ending_towerhub_desc_zova",
         0xFF78F8DCu, 7.0f, true},
        {kKing, GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, "ending_hawfel_title", "ending_hawfel_desc_zova", 0xFF948800u,
         8.0f, true},
        {kKing, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, nullptr, nullptr, 0, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero << " " << c.state);
        const CinemaSceneTable::Row* row = CinemaSceneTable::FindVignette(c.state, c.hero);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->titleKey, c.title);
        EXPECT_STREQ(row->descKey, c.desc);
        EXPECT_EQ(row->titleColour, c.colour);
        EXPECT_FLOAT_EQ(row->textDelay, c.delay);
        EXPECT_EQ(CinemaSceneTable::Find(c.state, c.hero) != nullptr, c.scene);
    }
    EXPECT_EQ(CinemaSceneTable::FindVignette(GAMESTATE_CINEMA_ENDING_FLYBY_START, kAlchemist), nullptr);
    EXPECT_EQ(CinemaSceneTable::FindVignette(GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, kReaper), nullptr);
    EXPECT_EQ(CinemaSceneTable::FindVignette(GAMESTATE_MENU_SPLASH, kFirst), nullptr);
    // Every reaper vignette with a scene builds it.
    for (const int32 state :
         {GAMESTATE_CINEMA_ENDING_LOCKET, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, GAMESTATE_SEPIA_POST}) {
        const CinemaSceneTable::Row* row = CinemaSceneTable::FindVignette(state, kReaper);
        ASSERT_NE(row, nullptr) << state;
        EXPECT_NE(row->make, nullptr) << state;
    }
}

TEST(CameraControllerTables, TheThemeIsTheHerosAndPlaysOnlyThroughTheFlybys) {
    EXPECT_EQ(CameraController::ThemeOf(kFirst), 24);
    EXPECT_EQ(CameraController::ThemeOf(kAlchemist), 540);
    EXPECT_EQ(CameraController::ThemeOf(kReaper), 763);
    EXPECT_EQ(CameraController::ThemeOf(kKing), 668);
    EXPECT_EQ(CameraController::ThemeOf(5), 24);
    const struct {
        int32 state;
        bool plays, keeps;
    } cases[] = {
        {GAMESTATE_CINEMA_ENDING_FLYBY_START, true, true},
        {GAMESTATE_CINEMA_ENDING_FLYBY_END, true, true},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, false, false},
        {GAMESTATE_CINEMA_ENDING_LOCKET, false, false},
        {GAMESTATE_CINEMA_ENDING_CORONATION, true, true},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, true, true},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS, false, true},
        {GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, false, true},
        {GAMESTATE_MENU_SPLASH, false, false},
        {GAMESTATE_SEPIA_POST, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CameraController::PlaysTheme(c.state), c.plays) << c.state;
        EXPECT_EQ(CameraController::KeepsTheme(c.state), c.keeps) << c.state;
    }
}

class CameraControllerTest : public EndingLevelTest {
protected:
    /// Enters the ending level of `state` with `hero`; the level's controller.
    CameraController* Open(int32 state, uint32 hero) {
        g_saveSlot.uPlayerType = hero;
        Enter(state, 60, kFrameStep);
        EXPECT_EQ(tbGameFlow::GetState(), state);
        return Controller();
    }
    /// Frames until the controller's clock reaches t, at most 60 s.
    void Until(CameraController* c, f32 t) {
        for (int32 i = 0; i < 60 * 60 && c->GetClock() < t && !tbGameFlow::IsChangingState(); ++i) StepFrames(1);
    }
    /// A second controller of the level built from a spawn point of our own, the level's own
    /// one taken away.
    CameraController* Replace(const SplineLevelKit::Properties& properties) {
        CameraController* own = Controller();
        const tbVector3 at = own ? own->GetPosition() : tbVector3();
        if (own) {
            own->SetAutoStop(false);
            own->SetStopFlag(false);
            own->Destroy();
        }
        m_kits.push_back(std::make_unique<SplineLevelKit>(*Screen()));
        tbSpawnPoint* point = m_kits.back()->MakePoint("ourController", properties, at);
        auto* controller = new CameraController(Screen(), point, at);
        Screen()->AddActor(controller);
        StepFrames(1);
        return controller;
    }

    std::vector<std::unique_ptr<SplineLevelKit>> m_kits;
};

TEST_F(CameraControllerTest, EverySampleVignetteKeyHasItsTextAndItsTagsApplied) {
    tbStringTable menus;
    menus.Load("loctext/menus.stb", tbPlatform::GetInstance().GetLanguage());
    ASSERT_TRUE(menus.IsLoaded());
    int32 keys = 0;
    for (int32 i = 0; i < CinemaSceneTable::GetRowCount(); ++i) {
        const CinemaSceneTable::Row& row = CinemaSceneTable::GetRow(i);
        for (const char* key : {row.titleKey, row.descKey}) {
            if (!key) continue;
            ++keys;
            EXPECT_GE(menus.FindRow(key), 0) << key;
        }
    }
    EXPECT_GT(keys, 60);
    CameraController* controller = Open(GAMESTATE_CINEMA_ENDING_FLYBY_PR, kFirst);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetDescription(), nullptr);
    const std::string desc = controller->GetDescription()->GetText();
    EXPECT_EQ(desc.find('['), std::string::npos) << desc;
    EXPECT_NE(desc.find("Vuvavaruv"), std::string::npos) << desc;
    EXPECT_STREQ(controller->GetTitle()->GetText(), "VUVAVARUV");
    EXPECT_EQ(controller->GetTitle()->GetRenderObject().GetColor(), 0xFF00B8FCu);
    // The box behind the texts holds its outline without tripping its capacity.
    for (int32 i = 0; i < 3; ++i) StepFrames(1);
    EXPECT_LE(controller->GetBox()->GetLineVertCount(), controller->GetBox()->GetMaxLineVerts());
}

TEST_F(CameraControllerTest, EveryFlybyVignetteBuildsItsSceneOrNoneAndGoesOnAsItsTableSays) {
    int32 played = 0;
    for (int32 i = 0; i < CinemaSceneTable::GetRowCount(); ++i) {
        const CinemaSceneTable::Row& row = CinemaSceneTable::GetRow(i);
        // The camp fires, the locket and the flashback end by their scenes or a button.
        const bool flyby =
            (row.state >= GAMESTATE_CINEMA_ENDING_FLYBY_START && row.state <= GAMESTATE_CINEMA_ENDING_FLYBY_END) ||
            row.state >= GAMESTATE_CINEMA_ENDING_CORONATION;
        if (!flyby) continue;
        SCOPED_TRACE(testing::Message() << "hero " << row.hero << " state " << row.state);
        CameraController* controller = Open(row.state, row.hero);
        ASSERT_NE(controller, nullptr) << "each campaign's copy of the level holds the controller";
        ++played;
        EXPECT_EQ(controller->GetScene() != nullptr, row.make != nullptr);
        EXPECT_EQ(controller->ShowsTexts(), row.titleKey != nullptr);
        EXPECT_EQ(controller->HasDescription(), row.descKey != nullptr);
        for (int32 f = 0; f < 60 * 40 && !tbGameFlow::IsChangingState(); ++f) StepFrames(1);
        ASSERT_TRUE(tbGameFlow::IsChangingState()) << "the vignette goes on by itself";
        EXPECT_EQ(tbGameFlow::GetNextState(), CameraController::NextChange(row.state, row.hero).state);
        for (int32 f = 0; f < 60 * 20 && tbGameFlow::IsChangingState(); ++f) StepFrames(1);
    }
    EXPECT_GE(played, 40) << "every hero's flybys, coronation and king's vignettes";
}

TEST_F(CameraControllerTest, TheDescriptionWaitsItsDelayThenFadesInWhileTheTitleRises) {
    CameraController* controller = Open(GAMESTATE_CINEMA_ENDING_FLYBY_PR, kFirst);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->ShowsTexts());
    Until(controller, 6.9f);
    EXPECT_EQ(controller->GetDescAlpha(), 0.0f);
    EXPECT_EQ(controller->GetTitleRise(), 0.0f) << "the title waits below its rest with the description";
    Until(controller, 7.2f);
    EXPECT_GT(controller->GetDescAlpha(), 0.0f);
    EXPECT_LT(controller->GetDescAlpha(), 0.2f);
    f32 last = controller->GetDescAlpha();
    for (int32 i = 0; i < 60 * 4; ++i) {
        StepFrames(1);
        EXPECT_GE(controller->GetDescAlpha(), last);
        last = controller->GetDescAlpha();
    }
    EXPECT_GT(controller->GetDescAlpha(), 1.0f) << "fully shown within four seconds of its delay";
    EXPECT_NEAR(controller->GetTitleRise(), CameraController::kTitleRise, 0.01f);

    // A title without a description shows at once and never moves.
    controller = Open(GAMESTATE_CINEMA_ENDING_FLYBY_END, kFirst);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->GetTitle()->IsVisible());
    EXPECT_FALSE(controller->GetDescription()->IsVisible());
    Until(controller, 12.0f);
    EXPECT_EQ(controller->GetTitleRise(), 0.0f);
}

TEST_F(CameraControllerTest, AnEmptyStopTimeEndsTheVignetteWithThePathAndAPathThatNeverEndsNeverAdvances) {
    ASSERT_NE(Open(GAMESTATE_CINEMA_ENDING_FLYBY_TR, kFirst), nullptr);
    CameraController* controller =
        Replace({{"PATH", tbSampleEndingLevels::kPathName}, {"TIME", "2"}, {"STOPTIME", ""}});
    EXPECT_FLOAT_EQ(controller->GetStopTime(), 0.0f);
    int32 frames = 0;
    while (frames < 60 * 10 && !controller->IsStopFlagSet()) {
        StepFrames(1);
        ++frames;
    }
    ASSERT_TRUE(controller->IsStopFlagSet()) << "the path ends";
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    StepFrames(1);
    EXPECT_TRUE(tbGameFlow::IsChangingState()) << "and the next frame asks for the next level";
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_CINEMA_ENDING_FLYBY_DV);
    RunUntil(GAMESTATE_CINEMA_ENDING_FLYBY_DV, 60 * 20, kFrameStep);

    ASSERT_NE(Open(GAMESTATE_CINEMA_ENDING_FLYBY_TR, kFirst), nullptr);
    controller = Replace({{"PATH", "noSuchPath"}});
    EXPECT_FLOAT_EQ(controller->GetStopTime(), CameraController::kDefaultStopTime);
    StepFrames(60 * 40);
    EXPECT_FALSE(controller->IsStopFlagSet());
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "only a skip leaves a vignette whose path never ends";
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_FLYBY_TR);
    controller->GetSkip().m_skipRequested = true;
    StepFrames(1);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE);
}

TEST_F(CameraControllerTest, ASkipInTheFirstHalfSecondIsIgnoredAndOneAfterItGoesToTheFire) {
    g_saveSlot.uPlayerType = kFirst;
    tbGameFlow::ChangeState(GAMESTATE_CINEMA_ENDING_FLYBY_TR, kTransition_FadeClose, kTransition_FadeClose);
    CameraController* controller = nullptr;
    for (int32 i = 0; i < 600 && !controller; ++i) {
        StepFrames(1);
        if (tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_FLYBY_TR) controller = Controller();
    }
    ASSERT_NE(controller, nullptr);
    ASSERT_LT(controller->GetClock(), 0.4f);
    while (!tbGameFlow::IsChangingState() && controller->GetClock() < 0.45f) {
        controller->GetSkip().m_skipRequested = true;
        StepFrames(1);
    }
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "skipped at " << controller->GetClock();
    Until(controller, 0.6f);
    EXPECT_TRUE(controller->GetSkip().m_enabled);
    controller->GetSkip().m_skipRequested = true;
    StepFrames(1);
    EXPECT_TRUE(tbGameFlow::IsChangingState());
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE);
}

TEST_F(CameraControllerTest, TheThemePlaysOnFromFlybyToFlybyAndStopsWithTheVolumeBackAtTheFire) {
    ObjectSoundLog::Start();
    g_saveRecord.fVolumeSfx = 0.7f;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    CameraController* controller = Open(GAMESTATE_CINEMA_ENDING_FLYBY_TR, kFirst);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(sound.IsEventPlaying(24, 2));
    EXPECT_EQ(sound.GetScene(0)->GetVolume(), 0.0f);
    EXPECT_EQ(ObjectSoundLog::Count(24), 1);
    // On to the next flyby: the theme keeps playing and is not started again.
    RunUntil(GAMESTATE_CINEMA_ENDING_FLYBY_DV, 60 * 40, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_FLYBY_DV);
    EXPECT_EQ(ObjectSoundLog::Count(24), 1);
    EXPECT_EQ(sound.GetScene(0)->GetVolume(), 0.0f);
    // A skip to the camp fire ends the theme and gives the effects their volume back.
    for (int32 i = 0; i < 60 && !Controller(); ++i) StepFrames(1);
    controller = Controller();
    ASSERT_NE(controller, nullptr);
    Until(controller, 0.6f);
    controller->GetSkip().m_skipRequested = true;
    RunUntil(GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 60 * 20, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE);
    EXPECT_FLOAT_EQ(sound.GetScene(0)->GetVolume(), 0.7f);
    Enter(GAMESTATE_MENU_SPLASH, 60);
    ObjectSoundLog::Stop();
}

TEST_F(CameraControllerTest, InAHubTheControllerGoesAtOnceAndLeavesTheThemeAndTheVolumeAlone) {
    ObjectSoundLog::Start();
    tbSoundManager& sound = tbSoundManager::GetInstance();
    g_saveSlot.uPlayerType = kFirst;
    Enter(GAMESTATE_VILLAGE, 120);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_VILLAGE);
    ASSERT_NE(Screen(), nullptr);
    sound.Play(24, sound.GetScene(2));
    sound.GetScene(0)->SetVolume(0.4f);
    auto* controller = new CameraController(Screen(), nullptr, tbVector3());
    EXPECT_TRUE(controller->IsRemoved());
    EXPECT_TRUE(controller->IsDestroyPending());
    EXPECT_EQ(controller->GetBox(), nullptr);
    EXPECT_EQ(controller->GetScene(), nullptr);
    delete controller;
    EXPECT_TRUE(sound.IsEventPlaying(24, 2));
    EXPECT_FLOAT_EQ(sound.GetScene(0)->GetVolume(), 0.4f);
    Enter(GAMESTATE_MENU_SPLASH, 60);
    ObjectSoundLog::Stop();
}

}  // namespace

}  // namespace CameraControllerTests
