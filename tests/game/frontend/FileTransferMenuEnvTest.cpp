// The file transfer screen over the sample data, driven by keys: the local network service
// (no server: the screen waits in its refresh state), and a test service that reports each
// status with or without a server copy: the refresh outcomes, the upload and download paths
// with their warnings and version question, the failures, and the feat counts per edition.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/NetworkService.h"
#include "framework/SaveRecord.h"
#include "frontend/FileTransferMenuEnv.h"
#include "menus/GameDataDisplay.h"
#include "tbLogCapture.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace FileTransferMenuEnvTests {

namespace {

using State = FileTransferMenuEnv::TransferState;

/// A back end whose status and server copy the test sets.
class TestService : public NetworkService {
public:
    int32 GetStatus() const override { return status; }
    bool IsAvailable() const override { return available; }
    const SaveRecord* GetServerSaveData() const override { return hasServerCopy ? &server : nullptr; }
    void OnTransferRefresh() override { ++refreshes; }
    void OnUploadStart() override { ++uploads; }
    void UpdateTransfer() override { ++updates; }
    void OnDownloadEnd() override { ++downloads; }
    void Reset() {
        status = kStatus_Idle;
        available = true;
        hasServerCopy = false;
        server = {};
        refreshes = uploads = updates = downloads = 0;
    }

    int32 status = kStatus_Idle;
    bool available = true;
    bool hasServerCopy = false;
    SaveRecord server = {};
    int32 refreshes = 0, uploads = 0, updates = 0, downloads = 0;
};

class FileTransferMenuEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_savedTime = g_saveRecord.fTotalPlayTime;
        m_savedVersion = g_saveRecord.uSaveVersion;
        m_savedEdition = g_gameEdition;
        std::memcpy(m_savedFeats, g_saveRecord.uAchievementUnlocked, sizeof(m_savedFeats));
        g_saveRecord.fTotalPlayTime = 100.0;
        g_saveRecord.uSaveVersion = 8;
    }
    void TearDown() override {
        SampleGameTest::TearDown();
        NetworkService::Install(nullptr);
        g_saveRecord.fTotalPlayTime = m_savedTime;
        g_saveRecord.uSaveVersion = m_savedVersion;
        g_gameEdition = m_savedEdition;
        std::memcpy(g_saveRecord.uAchievementUnlocked, m_savedFeats, sizeof(m_savedFeats));
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(2);
    }
    FileTransferMenuEnv* Open(NetworkService* service) {
        NetworkService::Install(service);
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        Enter(GAMESTATE_MENU_FILE_TRANSFER, 60, kFrame);
        return CurrentScreen<FileTransferMenuEnv>();
    }
    /// Opens the screen on the test service and waits out the refresh into the main page.
    FileTransferMenuEnv* OpenMain() {
        m_service.status = NetworkService::kStatus_Done;
        FileTransferMenuEnv* screen = Open(&m_service);
        if (screen) Frames(100);
        return screen;
    }
    static std::string Text(FileTransferMenuEnv* screen, uint32 id) {
        const tbTextComponent* text = screen->GetItemText(id);
        return text && text->GetText() ? text->GetText() : "";
    }
    static bool TextShown(FileTransferMenuEnv* screen, uint32 id) {
        const tbTextComponent* text = screen->GetItemText(id);
        return text && text->IsVisible();
    }

    TestService m_service;
    f64 m_savedTime = 0.0;
    uint32 m_savedVersion = 0;
    int32 m_savedEdition = 0;
    uint32 m_savedFeats[kAchievementCount] = {};
};

TEST_F(FileTransferMenuEnvTest, WithoutAServerItWaitsAndBackLeavesOnlyAfterFiveSeconds) {
    tbLogCapture log;
    FileTransferMenuEnv* screen = Open(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetState(), FileTransferMenuEnv::kTransferState_Refresh);
    Frames(2);
    EXPECT_EQ(Text(screen, FileTransferMenuEnv::kItem_Status), "Looking for the server copy...");
    EXPECT_FALSE(TextShown(screen, FileTransferMenuEnv::kItem_BackPrompt));
    EXPECT_FALSE(screen->GetDataDisplay(0)->GetTimeText().IsVisible());

    Frames(3 * 60);
    Press(SDL_SCANCODE_J);
    EXPECT_EQ(screen->GetState(), FileTransferMenuEnv::kTransferState_Refresh);
    EXPECT_FALSE(screen->IsLocked());
    EXPECT_FALSE(TextShown(screen, FileTransferMenuEnv::kItem_BackPrompt));

    Frames(2 * 60);
    EXPECT_EQ(screen->GetState(), FileTransferMenuEnv::kTransferState_Refresh);
    EXPECT_TRUE(TextShown(screen, FileTransferMenuEnv::kItem_BackPrompt));
    EXPECT_FALSE(TextShown(screen, FileTransferMenuEnv::kItem_ConfirmPrompt));
    Press(SDL_SCANCODE_J);
    EXPECT_TRUE(screen->IsLocked());
    RunUntil(GAMESTATE_MENU_TITLE, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
    EXPECT_TRUE(log.Contains("NetworkService: no server on this machine"));
}

TEST_F(FileTransferMenuEnvTest, RefreshOutcomesByStatus) {
    const struct {
        int32 status;
        int32 state;
        const char* text;
        const char* line;
    } cases[] = {
        {NetworkService::kStatus_Done, State::kTransferState_Main, "", "Refresh Success"},
        {NetworkService::kStatus_NoData, State::kTransferState_Main, "", "Refresh No Data"},
        {NetworkService::kStatus_SignInRequired, State::kTransferState_RefreshError, "Please sign in to your account.",
         "Refresh Error: 3"},
        {NetworkService::kStatus_AgeRestricted, State::kTransferState_RefreshError,
         "This account may not use the network.", "Refresh Error: 8"},
        {NetworkService::kStatus_UpdateRequired, State::kTransferState_Fatal, "An update is required.",
         "Refresh Error: 9"},
        {5, State::kTransferState_RefreshError, "The server copy could not be read.", "Refresh Error: 5"},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        TestService service;
        service.status = c.status;
        FileTransferMenuEnv* screen = Open(&service);
        ASSERT_NE(screen, nullptr) << c.status;
        Frames(60);
        EXPECT_EQ(screen->GetState(), FileTransferMenuEnv::kTransferState_Refresh) << "waits 1.5 s first: " << c.status;
        Frames(60);
        EXPECT_EQ(screen->GetState(), c.state) << c.status;
        EXPECT_EQ(Text(screen, FileTransferMenuEnv::kItem_Status), c.text) << c.status;
        EXPECT_TRUE(log.Contains(c.line)) << c.status;
        EXPECT_EQ(service.refreshes, 1) << c.status;
        NetworkService::Install(nullptr);
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    }
}

TEST_F(FileTransferMenuEnvTest, WithoutAServerCopyDownloadIsGreyAndRefused) {
    m_service.status = NetworkService::kStatus_NoData;
    FileTransferMenuEnv* screen = Open(&m_service);
    ASSERT_NE(screen, nullptr);
    Frames(100);
    ASSERT_EQ(screen->GetState(), FileTransferMenuEnv::kTransferState_Main);
    EXPECT_EQ(screen->GetItemText(FileTransferMenuEnv::kItem_Download)->GetColor(), 0xFF848078u);
    EXPECT_TRUE(screen->GetDataDisplay(1)->GetCaptionText().IsVisible());
    EXPECT_FALSE(screen->GetDataDisplay(1)->GetTimeText().IsVisible());
    EXPECT_TRUE(screen->GetDataDisplay(0)->GetTimeText().IsVisible());
    EXPECT_EQ(Text(screen, FileTransferMenuEnv::kItem_Description), "Copy this machine's save data to the server.");
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Text(screen, FileTransferMenuEnv::kItem_Description), "Copy the server's save data to this machine.");
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(screen->GetState(), FileTransferMenuEnv::kTransferState_Main);
    EXPECT_EQ(Text(screen, FileTransferMenuEnv::kItem_Description), "There is no save data on the server.");
    EXPECT_EQ(screen->GetLastChoice(), 0u);
}

TEST_F(FileTransferMenuEnvTest, UploadAndDownloadPathsByPlayTimeAndVersion) {
    const struct {
        bool upload;
        f64 serverTime;
        uint32 localVersion;
        int32 afterAccept;
    } cases[] = {
        {true, 100.0, 8, State::kTransferState_Uploading},
        {true, 150.0, 8, State::kTransferState_UploadWarning},
        {true, 50.0, 8, State::kTransferState_Uploading},
        {false, 100.0, 8, State::kTransferState_Downloading},
        {false, 50.0, 8, State::kTransferState_DownloadWarning},
        {false, 100.0, 9, State::kTransferState_DownloadVersion},
        {false, 150.0, 9, State::kTransferState_DownloadVersion},
    };
    for (const auto& c : cases) {
        m_service.Reset();
        m_service.hasServerCopy = true;
        m_service.server.fTotalPlayTime = c.serverTime;
        g_saveRecord.uSaveVersion = c.localVersion;
        FileTransferMenuEnv* screen = OpenMain();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->GetState(), FileTransferMenuEnv::kTransferState_Main);
        if (!c.upload) Press(SDL_SCANCODE_DOWN);
        Press(SDL_SCANCODE_K);
        EXPECT_EQ(screen->GetState(),
                  c.upload ? State::kTransferState_UploadConfirm : State::kTransferState_DownloadConfirm);
        Press(SDL_SCANCODE_RIGHT);
        Press(SDL_SCANCODE_K);
        EXPECT_EQ(screen->GetState(), c.afterAccept) << c.upload << " " << c.serverTime << " " << c.localVersion;
        // Through any warning and the version question, the transfer itself runs.
        for (int32 i = 0; i < 2 && screen->GetState() != State::kTransferState_Uploading &&
                          screen->GetState() != State::kTransferState_Downloading;
             ++i) {
            Press(SDL_SCANCODE_RIGHT);
            Press(SDL_SCANCODE_K);
        }
        EXPECT_EQ(screen->GetState(), c.upload ? State::kTransferState_Uploading : State::kTransferState_Downloading);
        EXPECT_TRUE(screen->GetMarker()->IsVisible());
        if (c.upload) {
            EXPECT_EQ(m_service.uploads, 1);
            m_service.status = NetworkService::kStatus_Working;
            Frames(120);
            EXPECT_EQ(screen->GetState(), State::kTransferState_Uploading) << "the walk lasts 2.75 s";
            Frames(60);
            EXPECT_GT(m_service.updates, 0) << "still working: the transfer is updated";
            m_service.status = NetworkService::kStatus_Done;
            Frames(2);
        } else {
            Frames(180);
            EXPECT_EQ(m_service.downloads, 1);
        }
        EXPECT_EQ(screen->GetState(), State::kTransferState_Complete);
        Press(SDL_SCANCODE_K);
        EXPECT_EQ(screen->GetState(), State::kTransferState_Main);
        EXPECT_EQ(screen->GetLastChoice(), c.upload ? 6u : 7u);
        EXPECT_EQ(screen->GetMenu()->GetSelectedId(), c.upload ? 6u : 7u) << "the last choice is selected again";
        NetworkService::Install(nullptr);
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    }
}

TEST_F(FileTransferMenuEnvTest, BackFromAQuestionReturnsAndFromMainLeaves) {
    m_service.hasServerCopy = true;
    m_service.server.fTotalPlayTime = 100.0;
    FileTransferMenuEnv* screen = OpenMain();
    ASSERT_NE(screen, nullptr);
    Press(SDL_SCANCODE_K);
    ASSERT_EQ(screen->GetState(), State::kTransferState_UploadConfirm);
    Press(SDL_SCANCODE_J);
    EXPECT_EQ(screen->GetState(), State::kTransferState_Main);
    Press(SDL_SCANCODE_K);
    Press(SDL_SCANCODE_K);  // "No" is selected first
    EXPECT_EQ(screen->GetState(), State::kTransferState_Main);
    Press(SDL_SCANCODE_J);
    EXPECT_TRUE(screen->IsLocked());
    RunUntil(GAMESTATE_MENU_TITLE, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
}

TEST_F(FileTransferMenuEnvTest, UploadFailuresShowTheirTextAndWaitForConfirm) {
    const struct {
        int32 code;
        int32 state;
        const char* text;
        int32 afterConfirm;
    } cases[] = {
        {NetworkService::kStatus_SignInRequired, State::kTransferState_UploadError,
         "Uploading... <f cn=red>Failed</f>\nPlease sign in to your account.", State::kTransferState_Refresh},
        {5, State::kTransferState_UploadError, "Uploading... <f cn=red>Failed</f>", State::kTransferState_Main},
        {NetworkService::kStatus_UpdateRequired, State::kTransferState_Fatal,
         "Uploading... <f cn=red>Failed</f>\nAn update is required.", -1},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        m_service.Reset();
        FileTransferMenuEnv* screen = OpenMain();
        ASSERT_NE(screen, nullptr);
        Press(SDL_SCANCODE_K);
        Press(SDL_SCANCODE_RIGHT);
        Press(SDL_SCANCODE_K);
        ASSERT_EQ(screen->GetState(), State::kTransferState_Uploading);
        m_service.status = c.code;
        Frames(180);
        EXPECT_EQ(screen->GetState(), c.state) << c.code;
        EXPECT_EQ(Text(screen, FileTransferMenuEnv::kItem_Status), c.text) << c.code;
        EXPECT_FALSE(screen->GetMarker()->IsVisible());
        EXPECT_TRUE(log.Contains("Upload Error: " + std::to_string(c.code))) << c.code;
        Press(SDL_SCANCODE_J);
        EXPECT_EQ(screen->GetState(), c.state) << "back does nothing here";
        Press(SDL_SCANCODE_K);
        if (c.afterConfirm >= 0) {
            EXPECT_EQ(screen->GetState(), c.afterConfirm) << c.code;
        } else {
            RunUntil(GAMESTATE_MENU_TITLE, 200, kFrame);
            EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
        }
        NetworkService::Install(nullptr);
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    }
}

TEST_F(FileTransferMenuEnvTest, ARefreshErrorRetriesOnlyWhileTheServiceIsAvailable) {
    m_service.status = 5;
    m_service.available = false;
    FileTransferMenuEnv* screen = Open(&m_service);
    ASSERT_NE(screen, nullptr);
    Frames(100);
    ASSERT_EQ(screen->GetState(), State::kTransferState_RefreshError);
    EXPECT_TRUE(TextShown(screen, FileTransferMenuEnv::kItem_BackPrompt));
    EXPECT_FALSE(TextShown(screen, FileTransferMenuEnv::kItem_ConfirmPrompt));
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(screen->GetState(), State::kTransferState_RefreshError);
    m_service.available = true;
    Frames(2);
    EXPECT_TRUE(TextShown(screen, FileTransferMenuEnv::kItem_ConfirmPrompt));
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(screen->GetState(), State::kTransferState_Refresh);
    EXPECT_EQ(m_service.refreshes, 2);
}

TEST_F(FileTransferMenuEnvTest, ChineseRaisesEachPagesItems) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const struct {
        int32 language;
        f32 raise;
    } cases[] = {{0, 0.0f}, {10, 0.4f}, {11, 0.4f}};
    for (const auto& c : cases) {
        tbPlatform::GetInstance().SetLanguage(c.language);
        m_service.Reset();
        m_service.hasServerCopy = true;
        FileTransferMenuEnv* screen = OpenMain();
        ASSERT_NE(screen, nullptr);
        const tbMenuItem* upload = screen->GetMenu()->FindItemById(FileTransferMenuEnv::kItem_Upload);
        ASSERT_NE(upload, nullptr);
        EXPECT_NEAR(upload->GetVisualPosition().y, 6.0f + c.raise, 1e-4f) << c.language;
        Press(SDL_SCANCODE_K);
        const tbMenuItem* accept = screen->GetMenu()->FindItemById(FileTransferMenuEnv::kItem_UploadAccept);
        ASSERT_NE(accept, nullptr);
        EXPECT_NEAR(accept->GetVisualPosition().y, 2.0f + c.raise, 1e-4f) << c.language;
        NetworkService::Install(nullptr);
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    }
    tbPlatform::GetInstance().SetLanguage(language);
}

TEST_F(FileTransferMenuEnvTest, FeatCountsFollowTheEditionsRange) {
    SaveRecord data = {};
    for (uint32 i = 0; i < uint32(kAchievementCount); ++i) data.uAchievementUnlocked[i] = 1;
    const struct {
        int32 edition;
        uint32 count;
    } cases[] = {{kGameEdition_Collection, 105},
                 {kGameEdition_Gorvin, 45},
                 {kGameEdition_Devove, 20},
                 {kGameEdition_Devedid, 20},
                 {kGameEdition_Zova, 20},
                 {kGameEdition_Battle, 33},
                 {7, 138}};
    for (const auto& c : cases) {
        g_gameEdition = c.edition;
        EXPECT_EQ(FileTransferMenuEnv::CountUnlockedAchievements(data), c.count) << c.edition;
    }
    g_gameEdition = kGameEdition_Collection;
    data.uAchievementUnlocked[3] = 0;
    data.uAchievementUnlocked[110] = 0;
    EXPECT_EQ(FileTransferMenuEnv::CountUnlockedAchievements(data), 104u);
}

}  // namespace

}  // namespace FileTransferMenuEnvTests
