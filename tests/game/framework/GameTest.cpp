#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbStringTable.h"
#include "framework/Game.h"
#include "framework/GameEdition.h"
#include "framework/gkMessagePrompt.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "platform/tbStoreClient.h"
#include "render/tbRenderObjectPostScale.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "system/tbStorageErrorReporter.h"
#include "system/tbStore.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "tbToolFiles.h"
#include "text/tbFont.h"
#include "world/tbGameCamera.h"
#include "tbWait.h"

namespace GameTests {

namespace {

/// Stands in for the menus' message prompt: records what it was opened with and closes when
/// the test says so.
class FakePrompt : public gkMessagePrompt {
public:
    FakePrompt(int32 kind, tbRenderPass* pass) : m_kind(kind), m_pass(pass) {}
    void Update(float) override {}
    bool IsFinished() const override { return m_closed; }
    bool GetAnswer() const override { return false; }
    int32 GetKind() const override { return m_kind; }
    void Close() override { m_closed = true; }
    tbRenderPass* Pass() const { return m_pass; }

private:
    int32 m_kind;
    tbRenderPass* m_pass;
    bool m_closed = false;
};

gkMessagePrompt* CreateFakePrompt(f32, f32, f32, int32 kind, tbRenderPass* pass) { return new FakePrompt(kind, pass); }

FakePrompt* StoragePrompt() { return static_cast<FakePrompt*>(Game::GetStoragePrompt()); }

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::ResetForTests();
        m_saved = SaveManager::GetSaveData();
        SaveManager::GetSaveData().uPauseOnLostFocus = 1;
        SaveManager::GetSaveData().sLanguage = -1;
        gkMessagePrompt::SetFactory(&CreateFakePrompt);
    }
    void TearDown() override {
        Game::ResetForTests();
        gkMessagePrompt::SetFactory(nullptr);
        g_gameEdition = kGameEdition_Collection;
        tbMain::GetInstance().SetHeld(false);
        tbPlatform::GetInstance().Reset();
        SaveManager::GetSaveData() = m_saved;
    }
    SaveRecord m_saved;
};

TEST_F(GameTest, EditionFollowsTheArchivesPresent) {
    struct Case {
        std::vector<const char*> archives;
        int32 edition;
    };
    const Case cases[] = {
        {{"story_gorvin.pak", "story_devove.pak", "story_devedid.pak", "story_zova.pak", "battle_global.pak"}, 0},
        {{"story_gorvin.pak", "story_devove.pak"}, 0},
        {{"story_gorvin.pak"}, 1},
        {{"story_gorvin.pak", "battle_global.pak"}, 1},
        {{"story_devove.pak"}, 2},
        {{"story_devedid.pak", "story_devove.pak"}, 3},
        {{"story_devedid.pak", "story_zova.pak"}, 3},
        {{"story_zova.pak", "battle_global.pak"}, 4},
        {{"battle_global.pak"}, 5},
    };
    for (const Case& c : cases) {
        tbTempFolder folder;
        for (const char* archive : c.archives) folder.WriteFile(archive, "x");
        EXPECT_EQ(Game::DetectEdition(), c.edition) << c.archives.front();
    }
}

TEST_F(GameTest, NoEditionArchiveDeathTest) {
    tbTempFolder folder;
    folder.WriteFile("global.pak", "x");
    EXPECT_EXIT(Game::DetectEdition(), ::testing::ExitedWithCode(255), "No story or versus archive");
}

TEST_F(GameTest, EditionQueriesAndNames) {
    struct Case {
        bool single, versus, campaigns, versusMode;
        bool hero[4];
        uint32 heroType;
        const char* saveName;
    };
    const Case cases[] = {
        {false, false, true, true, {true, true, true, true}, 0, "Gorvin Ruzeze"},
        {true, false, true, false, {true, false, false, false}, 0, "Gorvin Ruzeze: Emberfall"},
        {true, false, true, false, {false, true, false, false}, 1, "Gorvin Ruzeze: Ashvale"},
        {true, false, true, false, {false, false, true, false}, 2, "Gorvin Ruzeze: Duskmere"},
        {true, false, true, false, {false, false, false, true}, 3, "Gorvin Ruzeze: Crownhollow"},
        {true, true, false, true, {false, false, false, false}, 0, "Gorvin Ruzeze Clashmoor"},
    };
    for (int32 edition = 0; edition < 6; ++edition) {
        const Case& c = cases[edition];
        g_gameEdition = edition;
        EXPECT_EQ(Game::IsSingleCampaignEdition(), c.single) << edition;
        EXPECT_EQ(Game::IsVersusEdition(), c.versus) << edition;
        EXPECT_EQ(Game::HasCampaigns(), c.campaigns) << edition;
        EXPECT_EQ(Game::HasVersusMode(), c.versusMode) << edition;
        const bool named[4] = {Game::HasCampaignGorvin(), Game::HasCampaignDevove(), Game::HasCampaignDevedid(),
                               Game::HasCampaignZova()};
        for (uint32 hero = 0; hero < 4; ++hero) {
            EXPECT_EQ(Game::HasCampaignForHero(hero), c.hero[hero]) << edition << " hero " << hero;
            EXPECT_EQ(named[hero], c.hero[hero]) << edition << " hero " << hero;
        }
        EXPECT_EQ(Game::HasCampaignForHero(7), edition == 0);
        EXPECT_EQ(Game::GetEditionHeroType(), c.heroType) << edition;
        EXPECT_STREQ(Game::GetApplicationName(edition), c.saveName);
    }
    EXPECT_STREQ(Game::GetWindowTitle(0), "Gorvin Ruzeze: Hoardstone");
}

/// A running store that keeps the presence keys.
class PresenceStore : public tbStoreClient {
public:
    bool Init() override { return true; }
    bool HasFriends() const override { return true; }
    void SetRichPresence(const char* key, const char* value) override {
        ++calls;
        if (!key)
            presence.clear();
        else if (!value)
            presence.erase(key);
        else
            presence[key] = value;
    }
    std::map<std::string, std::string> presence;
    int calls = 0;
};

TEST_F(GameTest, PresenceIsSetOnlyInTheCollection) {
    PresenceStore store;
    tbStoreClient::Install(&store);
    tbStore::Init();
    g_gameEdition = kGameEdition_Collection;
    Game::SetCampaignPresence(3);
    EXPECT_EQ(store.presence["gameName"], "Duskmere");
    EXPECT_EQ(store.presence["steam_display"], "#PlayingGame");
    Game::SetCampaignPresence(-1);
    EXPECT_EQ(store.presence.count("steam_display"), 0u);
    Game::SetCampaignPresence(9);
    Game::SetCampaignPresence(5);
    EXPECT_EQ(store.presence["gameName"], "Clashmoor");
    Game::ClearPresence();
    EXPECT_EQ(store.presence.count("steam_display"), 0u);

    const int before = store.calls;
    for (int32 edition = 1; edition < 6; ++edition) {
        g_gameEdition = edition;
        Game::SetCampaignPresence(1);
        Game::SetCampaignPresence(-1);
        Game::ClearPresence();
    }
    EXPECT_EQ(store.calls, before);
    tbStore::Shutdown();
    tbStoreClient::Install(nullptr);
}

TEST_F(GameTest, FocusHoldArmsAfterTwoSecondsAndReleasesOnce) {
    tbMain& main = tbMain::GetInstance();
    tbSoundManager& sound = tbSoundManager::GetInstance();
    SDL_Event lost = {};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;

    tbMain::OnSdlEvent(nullptr, &lost);
    ASSERT_FALSE(main.HasFocus());
    for (int i = 0; i < 100; ++i) Game::Update(0.01f);  // 1 s: not armed yet
    EXPECT_FALSE(main.IsHeld());
    for (int i = 0; i < 101; ++i) Game::Update(0.01f);
    EXPECT_TRUE(main.IsHeld());
    EXPECT_TRUE(sound.IsPaused());

    Game::UpdatePaused(0.01f);
    EXPECT_TRUE(main.IsHeld());
    tbMain::OnSdlEvent(nullptr, &gained);
    Game::UpdatePaused(0.01f);
    EXPECT_FALSE(main.IsHeld());
    EXPECT_FALSE(sound.IsPaused());
    EXPECT_FALSE(Game::IsHeld());

    // Sound paused by anyone else afterwards stays paused through later frames.
    sound.SetPaused(true);
    Game::Update(0.01f);
    EXPECT_TRUE(sound.IsPaused());
    sound.SetPaused(false);

    // With the option off, losing the focus never holds.
    SaveManager::GetSaveData().uPauseOnLostFocus = 0;
    tbMain::OnSdlEvent(nullptr, &lost);
    Game::Update(0.01f);
    EXPECT_FALSE(main.IsHeld());
    tbMain::OnSdlEvent(nullptr, &gained);
}

TEST_F(GameTest, ScreenShakeFollowsTheEffectOptionAndTheUpVectorStaysUp) {
    SaveManager::GetSaveData().uScreenEffectType = 2;
    Game::Update(0.0f);
    EXPECT_FALSE(tbGameCamera::IsShakeEnabled());
    SaveManager::GetSaveData().uScreenEffectType = 1;
    Game::Update(0.0f);
    EXPECT_TRUE(tbGameCamera::IsShakeEnabled());
    EXPECT_EQ(tbGameCamera::GetUpVector(), tbVector3(0.0f, 1.0f, 0.0f));
}

TEST_F(GameTest, SwappedNamesMapBothWays) {
    struct Case {
        const char* name;
        const char* plain;
        const char* swapped;
    };
    const Case cases[] = {
        {"buttonA", "buttonA", "buttonB"},
        {"buttonB", "buttonB", "buttonA"},
        {"selectMenu", "selectMenu", "cancelMenu"},
        {"cancelMenu", "cancelMenu", "selectMenu"},
        {"buttonC", nullptr, nullptr},
        {"start", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SaveManager::GetSaveData().uInputConfirmCancelSwap = 0;
        const char* plain = Game::MapSwappedActionName(c.name);
        SaveManager::GetSaveData().uInputConfirmCancelSwap = 1;
        const char* swapped = Game::MapSwappedActionName(c.name);
        if (c.plain) {
            EXPECT_STREQ(plain, c.plain);
            EXPECT_STREQ(swapped, c.swapped);
        } else {
            EXPECT_EQ(plain, nullptr);
            EXPECT_EQ(swapped, nullptr);
        }
    }
    EXPECT_FALSE(Game::IsConfirmPressed(nullptr, true, true, false));
    EXPECT_FALSE(Game::IsCancelPressed(nullptr, true, false));
}

TEST_F(GameTest, ConfirmAndCancelHonourTheSwapOption) {
    tbInputTestScope scope;
    ASSERT_TRUE(scope.Ok());
    tbController* keyboard = tbInput::GetController(tbInput::kKeyboardChannel);
    // K: buttonA and selectMenu. J: buttonB and cancelMenu. L: buttonC. Return: start and
    // selectMenu. Escape: start and cancelMenu.
    struct Case {
        SDL_Scancode key;
        bool swapped, allowStart, allowAlt, skipMenu;
        bool confirm, cancel;
    };
    const Case cases[] = {
        {SDL_SCANCODE_K, false, false, false, false, true, false},
        {SDL_SCANCODE_K, true, false, false, false, false, true},
        {SDL_SCANCODE_J, false, false, false, false, false, true},
        {SDL_SCANCODE_J, true, false, false, false, true, false},
        {SDL_SCANCODE_L, false, false, true, false, false, true},
        {SDL_SCANCODE_L, true, false, true, false, true, false},
        {SDL_SCANCODE_L, true, false, false, false, false, false},
        {SDL_SCANCODE_RETURN, false, false, false, false, true, false},
        {SDL_SCANCODE_RETURN, false, false, false, true, false, false},
        {SDL_SCANCODE_RETURN, false, true, false, true, true, false},
        {SDL_SCANCODE_ESCAPE, false, false, false, false, false, true},
        {SDL_SCANCODE_ESCAPE, false, false, false, true, false, false},
    };
    int32 row = 0;
    for (const Case& c : cases) {
        SaveManager::GetSaveData().uInputConfirmCancelSwap = c.swapped ? 1 : 0;
        scope.Key(c.key, true);
        scope.Frame();
        EXPECT_EQ(Game::IsConfirmPressed(keyboard, c.allowStart, c.allowAlt, c.skipMenu), c.confirm) << "row " << row;
        EXPECT_EQ(Game::IsCancelPressed(keyboard, c.allowAlt, c.skipMenu), c.cancel) << "row " << row;
        scope.Key(c.key, false);
        scope.Frame();
        ++row;
    }
}

TEST_F(GameTest, StorageErrorPromptShowsAStorageKindInTheSystemPassUntilItCloses) {
    // A write failure of any positive code shows a storage kind: never kind 0's text.
    struct Case {
        int32 code;
        int32 kind;
    };
    const Case cases[] = {{6, 44}, {7, 43}, {8, 45}, {9, 44}, {1, 44}};
    for (const Case& c : cases) {
        EXPECT_EQ(Game::ShowStorageError(c.code), 0);
        ASSERT_NE(StoragePrompt(), nullptr);
        EXPECT_EQ(StoragePrompt()->GetKind(), c.kind) << c.code;
        EXPECT_EQ(StoragePrompt()->Pass(), &passSystem);
    }
    EXPECT_FALSE(Game::UpdateStorageError(0.1f));
    StoragePrompt()->Close();
    EXPECT_TRUE(Game::UpdateStorageError(0.1f));
    EXPECT_EQ(Game::GetStoragePrompt(), nullptr);
    EXPECT_TRUE(Game::UpdateStorageError(0.1f));

    gkMessagePrompt::SetFactory(nullptr);
    EXPECT_NE(Game::ShowStorageError(6), 0) << "nobody can show it";
}

TEST_F(GameTest, AnUnusableSaveHoldsTheBootOnTheLoadPromptUntilItCloses) {
    // A save of this build cut short, as a disk or a copy can leave it.
    tbFileSettings settings;
    WriteSaveRecord(settings, SaveManager::GetSaveData(), nullptr);
    uint32 length = 0;
    char* text = settings.BuildText(&length);
    const std::string cut(text, length / 2);
    tbFileReader::FreeBuffer(text);

    for (const std::string& file : {std::string("TBFS=1\nuSaveID=5\n"), cut}) {
        tbTempFolder folder;
        g_saveManager.Init();
        std::ofstream(std::string(tbFileReader::GetSaveFolder()) + SaveManager::kSaveFileName) << file;
        g_saveManager.Load(true);
        tbWaitUntil([] { return !g_saveManager.IsLoadPending(); });
        ASSERT_FALSE(g_saveManager.IsLoadPending());

        EXPECT_FALSE(Game::OnBootStage(2));
        ASSERT_NE(StoragePrompt(), nullptr);
        EXPECT_EQ(StoragePrompt()->GetKind(), gkMessagePrompt::kKind_LoadError);
        EXPECT_EQ(StoragePrompt()->Pass(), &passSystem);
        EXPECT_FALSE(Game::OnBootStage(2));
        StoragePrompt()->Close();
        EXPECT_TRUE(Game::OnBootStage(2));
        EXPECT_EQ(Game::GetStoragePrompt(), nullptr);
        EXPECT_EQ(g_saveManager.GetLoadResult(), kSaveResult_Ok);
        EXPECT_EQ(SaveManager::GetSaveData().uSaveID, kSaveID);
    }
}

TEST_F(GameTest, SavedLanguageOrTheFirstAvailableOne) {
    tbPlatform& platform = tbPlatform::GetInstance();
    SaveManager::GetSaveData().sLanguage = 3;
    Game::ApplyOptions();
    EXPECT_EQ(platform.GetLanguage(), 3);

    // No saved language and the store's language not offered: the first offered one.
    SaveManager::GetSaveData().sLanguage = -1;
    platform.SetStoreLanguage(7);
    platform.SetLanguageAvailable(7, false);
    Game::ApplyOptions();
    EXPECT_EQ(platform.GetLanguage(), 0);
    platform.SetLanguageAvailable(0, false);
    platform.SetStoreLanguage(7);
    Game::ApplyOptions();
    EXPECT_EQ(platform.GetLanguage(), 1);

    // A number no language has counts as none saved.
    platform.SetStoreLanguage(2);
    SaveManager::GetSaveData().sLanguage = 40;
    Game::ApplyOptions();
    EXPECT_EQ(platform.GetLanguage(), 2);
}

TEST_F(GameTest, TheSavedScreenScaleModeShowsThePictureAtOneToOne) {
    postScaleObject.SetPixelPerfect(false);
    SaveManager::GetSaveData().uScreenScaleMode = 0;
    Game::ApplyOptions();
    EXPECT_FALSE(postScaleObject.IsPixelPerfect());
    SaveManager::GetSaveData().uScreenScaleMode = 1;
    Game::ApplyOptions();
    EXPECT_TRUE(postScaleObject.IsPixelPerfect());
    postScaleObject.SetPixelPerfect(false);
    SaveManager::GetSaveData().uScreenScaleMode = 0;
}

// The first controller's touch and rumble follow the options with the rest, so the values
// read from the save reach it (at boot, after the first read is applied).
TEST_F(GameTest, TheSavedTouchAndRumbleOptionsReachTheFirstController) {
    tbInputTestScope scope;
    ASSERT_TRUE(scope.Ok());
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    const struct { uint32 touch, rumble; } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        SaveManager::GetSaveData().uTouchEnabled = c.touch;
        SaveManager::GetSaveData().uRumbleEnabled = c.rumble;
        Game::ApplyOptions();
        EXPECT_EQ(controller->IsTouchEnabled(), c.touch != 0) << c.touch << c.rumble;
        EXPECT_EQ(controller->IsRumbleEnabled(), c.rumble != 0) << c.touch << c.rumble;
    }
}

TEST_F(GameTest, LastStageEntersTheSplashState) {
    tbGameFlow::Reset();
    EXPECT_TRUE(Game::OnBootStage(6));
    EXPECT_EQ(tbGameFlow::GetNextState(), Game::kSplashState);
    EXPECT_FALSE(Game::ReturnToSplash());  // a change is already on its way
    tbGameFlow::Reset();
}

/// The whole boot, stage by stage as the boot world runs it, over a copy of the sample data
/// whose menu texts and global palette are damaged or missing.
class GameDamagedDataBoot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        Game::ResetForTests();
    }
    void TearDown() override {
        tbWaitUntil([] { return !g_saveManager.IsLoadPending(); });
        tbGameFlow::Reset();
        tbStorageErrorReporter::GetInstance().Reset();
        Game::Shutdown();
        tbSoundManager::GetInstance().Shutdown();
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
        Game::ResetForTests();
        g_gameEdition = kGameEdition_Collection;
    }

    /// Rewrites one entry of an archive of the data folder: cut to half its bytes, or gone.
    void Damage(const char* archive, const char* path, bool remove) {
        std::vector<uint8> bytes;
        std::string error;
        ASSERT_TRUE(tbToolFiles::Read(m_gl.Folder().File(archive), &bytes, &error)) << error;
        tbPakWriter pak;
        ASSERT_TRUE(pak.Import(bytes, &error)) << error;
        const std::vector<uint8>* entry = pak.FindFile(path);
        ASSERT_NE(entry, nullptr) << path;
        if (remove) {
            pak.RemoveFile(path);
        } else {
            pak.ReplaceFile(path, std::vector<uint8>(entry->begin(), entry->begin() + long(entry->size() / 2)));
        }
        ASSERT_TRUE(pak.WriteFile(m_gl.Folder().File(archive), &error)) << error;
    }

    /// Boot stages 1 to 6, each repeated until it lets the boot go on, then frames of the game
    /// flow until the splash screen stands.
    void Boot() {
        g_gameEdition = Game::DetectEdition();
        // A stage that waits for the save thread's first read or the sound groups is asked
        // again until it lets the boot go on, however long the machine takes.
        for (int32 stage = 1; stage <= 6; ++stage) {
            ASSERT_TRUE(tbWaitUntil([stage] {
                if (Game::OnBootStage(stage)) return true;
                tbSoundManager::GetInstance().UpdateEventSystem(1.0f / 60.0f);
                return false;
            })) << "stage "
                << stage;
        }
        for (int32 i = 0; i < 200 && (tbGameFlow::GetState() != Game::kSplashState || tbGameFlow::IsChangingState());
             ++i) {
            tbGameFlow::Update(1.0f / 60.0f);
        }
        ASSERT_EQ(tbGameFlow::GetState(), Game::kSplashState);
        for (int32 i = 0; i < 30; ++i) tbGameFlow::Update(1.0f / 60.0f);
    }

    void ExpectNeutralGlobalPalette() {
        const tbTexture* global = PaletteManager::GetInstance()->GetPalette(kPalette_Global, false);
        ASSERT_NE(global, nullptr);
        EXPECT_EQ(global->GetWidth(), 16);
        EXPECT_EQ(PaletteManager::GetUsedWidth(global), 16);
        EXPECT_EQ(PaletteManager::GetTextureColor(global, 0), 0u) << "colour 0 stays clear";
        EXPECT_FALSE(g_sessionManager.GetMenuStrings().IsLoaded());
    }

    tbGLTestContext m_gl;
    tbInputTestScope m_input;  // the boot world's stage 0 makes the input system
};

TEST_F(GameDamagedDataBoot, ADamagedStringTableAndPaletteAreLoggedAndTheGameRuns) {
    Damage("loctext_global.pak", "loctext/menus.stb", false);
    Damage("global.pak", "palettes/globalPalette.png", false);
    tbLogCapture log;
    Boot();
    EXPECT_TRUE(log.Contains("\"loctext/menus.stb\" is not a valid string table")) << log.Text();
    EXPECT_TRUE(log.Contains("palette 450 \"palettes/globalPalette.png\" could not be loaded")) << log.Text();
    EXPECT_TRUE(log.Contains("\"palettes/globalPalette.png\" is not a readable PNG")) << log.Text();
    ExpectNeutralGlobalPalette();
}

TEST_F(GameDamagedDataBoot, AMissingStringTableAndPaletteAreLoggedAndTheGameRuns) {
    Damage("loctext_global.pak", "loctext/menus.stb", true);
    Damage("global.pak", "palettes/globalPalette.png", true);
    tbLogCapture log;
    Boot();
    EXPECT_TRUE(log.Contains("Failed to find monolithic loctext/menus.stb")) << log.Text();
    EXPECT_TRUE(log.Contains("cannot read \"palettes/globalPalette.png\"")) << log.Text();
    ExpectNeutralGlobalPalette();
}

}  // namespace

}  // namespace GameTests
