#include "frontend/FileTransferMenuEnv.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/NetworkService.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/TiledRectAnim.h"
#include "frontend/FrontendMusic.h"
#include "math/tbMathUtil.h"
#include "menus/GameDataDisplay.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr uint32 kGreyText = 0xFF848078u;
constexpr int32 kFileTransferMenuEnvMusicEvent = 36;
constexpr int32 kFileTransferMenuEnvSound_Back = 77;
constexpr int32 kFileTransferMenuEnvSound_Confirm = 78;
constexpr int32 kFileTransferMenuEnvSound_Move = 80;
constexpr int32 kFileTransferMenuEnvSound_Refused = 253;
constexpr int32 kFileTransferMenuEnvFadeIn = kTransition_SidesOpen;
constexpr int32 kFileTransferMenuEnvFadeOut = kTransition_SidesClose;
constexpr int32 kBarFrameType = 12;
constexpr int32 kFileTransferMenuEnvBarWidth = 21;
constexpr int32 kBarHeight = 2;
constexpr f32 kArrowUp = 1.5707964f;
constexpr f32 kMarkerY = -8.6f;
constexpr f32 kMarkerReach = 10.4f;
constexpr f32 kChineseRaise = 0.4f;
constexpr int32 kFileTransferMenuEnvLanguageChineseSimplified = 10;
constexpr int32 kFileTransferMenuEnvLanguageChineseTraditional = 11;
constexpr uint32 kVersionAsked = 8;
constexpr const char* kFileTransferMenuEnvArrowBundle = "menus/arrowIcon.anb";

/// The page each state builds on entry and removes on leaving; null for none.
constexpr const char* kStatePages[] = {
    nullptr,  // no state 0
    nullptr,  // refresh
    "main",
    "uploadConfirm",
    "uploadWarningConfirm",
    "uploading",
    "downloadConfirm",
    "downloadWarningConfirm",
    "downloadVersionConfirm",
    "downloading",
    "complete",
    nullptr,  // fatal
    nullptr,  // refresh error
    nullptr,  // upload error
};
static_assert(sizeof(kStatePages) / sizeof(kStatePages[0]) == FileTransferMenuEnv::kTransferState_UploadError + 1,
              "a page entry per state");

/// The three items of each confirmation page, raised together for Chinese.
struct ConfirmPageRow {
    int32 state;
    uint32 items[3];
};
constexpr ConfirmPageRow kFileTransferMenuEnvConfirmPages[] = {
    {FileTransferMenuEnv::kTransferState_UploadConfirm, {14, 15, 16}},
    {FileTransferMenuEnv::kTransferState_UploadWarning, {22, 23, 24}},
    {FileTransferMenuEnv::kTransferState_DownloadConfirm, {10, 11, 12}},
    {FileTransferMenuEnv::kTransferState_DownloadWarning, {18, 19, 20}},
    {FileTransferMenuEnv::kTransferState_DownloadVersion, {26, 27, 28}},
};

/// The feats each edition counts, [first, end).
struct FeatRange {
    uint32 first;
    uint32 end;
};
constexpr FeatRange kCollectionFeats = {0, 105};
constexpr FeatRange kEditionFeats[] = {{0, 138}, {0, 45}, {45, 65}, {65, 85}, {85, 105}, {105, 138}};
constexpr FeatRange kOtherEditionFeats = {0, 138};

/// The hero map marker of each edition; editions without a row use the first one.
constexpr const char* kMarkerBundles[] = {"menus/gkMapMarker.anb", "menus/gkMapMarker.anb", "menus/dvkMapMarker.anb",
                                          "menus/ddvkMapMarker.anb", "menus/zvkMapMarker.anb"};

const char* MarkerBundle() {
    const int32 edition = Game::GetEdition();
    if (edition < 0 || edition >= int32(sizeof(kMarkerBundles) / sizeof(kMarkerBundles[0]))) return kMarkerBundles[0];
    return kMarkerBundles[edition];
}

bool IsChinese() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    return language == kFileTransferMenuEnvLanguageChineseSimplified ||
           language == kFileTransferMenuEnvLanguageChineseTraditional;
}

}  // namespace

FileTransferMenuEnv::FileTransferMenuEnv() : m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_state.SetState(kTransferState_Refresh);

    m_pMenuManager = new tbMenuManager(this);
    m_pMenuManager->SetRenderPass(&passMenu);
    MenuLayout::Open(m_pMenuManager, "FileTransferMenuEnv", kLayout, kStrings);
    MenuLayout::LoadPage(m_pMenuManager, "base");
    AddComponent(m_pMenuManager, true);
    if (tbTextComponent* status = GetItemText(kItem_Status)) status->SetSpacing(0.2f);

    m_pCursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_pCursor->SetFollowTarget(m_pMenuManager->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                              tbTransformFollowerComponent::kFollow_Scale);
    m_pCursor->tbTransformFollowerComponent::SetOffset(tbVector3(0.0f, 0.4f, 12.0f));
    m_pCursor->SetVisible(false);
    AddComponent(m_pCursor, true);

    m_pArrow = MenuAnim::Make(&passMenu, kFileTransferMenuEnvArrowBundle, "Default", tbVector3(0.0f, -4.5f, 0.0f));
    m_pArrow->SetAngle(kArrowUp);
    m_pArrow->SetVisible(false);
    AddComponent(m_pArrow, true);
    m_pMarker = MenuAnim::Make(&passMenu, MarkerBundle(), "idle", tbVector3(0.0f, kMarkerY, 0.0f));
    m_pMarker->SetVisible(false);
    AddComponent(m_pMarker, true);

    TiledRectAnim* bar = new TiledRectAnim(kBarFrameType);
    bar->SetRenderList(&passMenu);
    bar->SetSize(kFileTransferMenuEnvBarWidth, kBarHeight, true);
    bar->SetPosition(-16.8f, -8.7f, 1.0f);
    bar->SetRowVisible(1, false);
    AddComponent(bar, true);
    m_pMenuManager->SetListener(m_pCursor);

    for (int32 i = 0; i < 2; ++i) {
        GameDataDisplay* display = new GameDataDisplay(tbVector3(i == 0 ? -16.8f : 5.2f, -3.2f, 0.0f));
        display->SetData(0.0f, 0);
        display->Hide();
        display->SetCaption(Text(i == 0 ? "filetransfer_local_title" : "filetransfer_server_title"));
        AddComponent(display, true);
        m_rDataDisplays[i] = display;
    }

    tbRenderPass::SetScreenClearColor(kBlack);
    FrontendMusic::Play(kFileTransferMenuEnvMusicEvent);
}

FileTransferMenuEnv::~FileTransferMenuEnv() {
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    ControllerLight::RestoreDefaultColor();
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void FileTransferMenuEnv::Update(float dt) { UpdateComponents(dt); }

// ---- helpers -------------------------------------------------------------------------------

const char* FileTransferMenuEnv::Text(const char* key) const {
    const char* text = m_pMenuManager ? m_pMenuManager->GetText(key) : nullptr;
    return text ? text : "";
}

tbTextComponent* FileTransferMenuEnv::GetItemText(uint32 id) const {
    tbMenuItem* item = m_pMenuManager ? m_pMenuManager->FindItemById(id) : nullptr;
    return item ? item->FindComponent<tbTextComponent>() : nullptr;
}

void FileTransferMenuEnv::SetItemTextVisible(uint32 id, bool visible) {
    if (tbTextComponent* text = GetItemText(id)) text->SetVisible(visible);
}

void FileTransferMenuEnv::SetItemText(uint32 id, const char* text) {
    if (tbMenuItem* item = m_pMenuManager->FindItemById(id)) item->SetText(text);
}

void FileTransferMenuEnv::ShowPrompts(bool visible) {
    SetItemTextVisible(kItem_BackPrompt, visible);
    SetItemTextVisible(kItem_ConfirmPrompt, visible);
}

void FileTransferMenuEnv::ShowBackPromptOnly() {
    SetItemTextVisible(kItem_BackPrompt, true);
    SetItemTextVisible(kItem_ConfirmPrompt, false);
}

void FileTransferMenuEnv::ShowConfirmPromptOnly() {
    SetItemTextVisible(kItem_BackPrompt, false);
    SetItemTextVisible(kItem_ConfirmPrompt, true);
}

void FileTransferMenuEnv::OffsetItemForChinese(uint32 id) {
    if (IsChinese()) m_pMenuManager->MoveItemVisual(id, tbVector3(0.0f, kChineseRaise, 0.0f));
}

void FileTransferMenuEnv::Play(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

void FileTransferMenuEnv::Leave() {
    m_bLocked = true;
    tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kFileTransferMenuEnvFadeIn, kFileTransferMenuEnvFadeOut, -1.0f,
                            -1.0f);
}

const char* FileTransferMenuEnv::AccountTextKey(int32 code) {
    switch (code) {
        case NetworkService::kStatus_SignInRequired: return "network_psn_required";
        case NetworkService::kStatus_UpdateRequired: return "network_psn_updaterequired";
        case NetworkService::kStatus_AgeRestricted: return "network_psn_agerestricted";
        default: return nullptr;
    }
}

uint32 FileTransferMenuEnv::CountUnlockedAchievements(const SaveRecord& data) {
    FeatRange range = kCollectionFeats;
    if (Game::IsSingleCampaignEdition()) {
        const int32 edition = Game::GetEdition();
        const bool listed = edition >= 1 && edition < int32(sizeof(kEditionFeats) / sizeof(kEditionFeats[0]));
        range = listed ? kEditionFeats[edition] : kOtherEditionFeats;
    }
    uint32 count = 0;
    for (uint32 i = range.first; i < range.end && i < uint32(kAchievementCount); ++i) {
        if (data.uAchievementUnlocked[i] != 0) ++count;
    }
    return count;
}

void FileTransferMenuEnv::RefreshDataDisplays() {
    const SaveRecord* server = SaveManager::GetServerSaveData();
    if (!server) {
        m_rDataDisplays[1]->Hide();
        m_rDataDisplays[1]->ShowCaption();
    } else {
        m_rDataDisplays[1]->SetData(f32(server->fTotalPlayTime), CountUnlockedAchievements(*server));
    }
    m_rDataDisplays[0]->SetData(f32(g_saveRecord.fTotalPlayTime), CountUnlockedAchievements(g_saveRecord));
}

void FileTransferMenuEnv::RequestVersionStep() {
    m_state.SetState(g_saveRecord.uSaveVersion > kVersionAsked ? kTransferState_DownloadVersion
                                                               : kTransferState_Downloading);
}

// ---- states --------------------------------------------------------------------------------

void FileTransferMenuEnv::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kTransferState_Refresh:
            SaveManager::OnTransferRefresh();
            SetItemText(kItem_Status, Text("filetransfer_refresh"));
            ShowPrompts(false);
            m_pArrow->SetVisible(false);
            m_rDataDisplays[0]->Hide();
            m_rDataDisplays[1]->Hide();
            break;
        case kTransferState_Main:
            RefreshDataDisplays();
            MenuLayout::LoadPage(m_pMenuManager, "main");
            if (!SaveManager::GetServerSaveData()) {
                if (tbTextComponent* download = GetItemText(kItem_Download)) download->SetColor(kGreyText);
            }
            ShowPrompts(true);
            SetItemText(kItem_Status, "");
            if (m_lastChoice != 0 && m_pMenuManager->FindActionById(m_lastChoice))
                m_pMenuManager->SetSelection(m_lastChoice, true, false);
            m_pCursor->SetVisible(true);
            m_pMarker->SetVisible(false);
            OffsetItemForChinese(kItem_Upload);
            OffsetItemForChinese(kItem_Download);
            break;
        case kTransferState_UploadConfirm:
        case kTransferState_UploadWarning:
        case kTransferState_DownloadConfirm:
        case kTransferState_DownloadWarning:
        case kTransferState_DownloadVersion:
            MenuLayout::LoadPage(m_pMenuManager, kStatePages[state]);
            for (const ConfirmPageRow& row : kFileTransferMenuEnvConfirmPages) {
                if (row.state != state) continue;
                for (uint32 id : row.items) OffsetItemForChinese(id);
            }
            break;
        case kTransferState_Uploading:
        case kTransferState_Downloading: {
            const bool up = state == kTransferState_Uploading;
            ShowPrompts(false);
            m_pCursor->SetVisible(false);
            MenuLayout::LoadPage(m_pMenuManager, kStatePages[state]);
            m_markerStart = tbVector3(up ? -kMarkerReach : kMarkerReach, kMarkerY, 0.0f);
            m_markerEnd = tbVector3(up ? kMarkerReach : -kMarkerReach, kMarkerY, 0.0f);
            m_pMarker->SetPosition(m_markerStart);
            m_pMarker->SetVisible(true);
            if (up) SaveManager::OnUploadStart();
            break;
        }
        case kTransferState_Complete:
            ShowConfirmPromptOnly();
            RefreshDataDisplays();
            m_pCursor->SetVisible(false);
            MenuLayout::LoadPage(m_pMenuManager, "complete");
            break;
        case kTransferState_Fatal:
        case kTransferState_UploadError: ShowConfirmPromptOnly(); break;
        default: break;
    }
}

void FileTransferMenuEnv::OnExitState() {
    // The component has switched already: the state left is the previous one.
    const int32 state = m_state.GetPreviousState();
    if (state < 0 || state > kTransferState_UploadError || !kStatePages[state]) return;
    if (m_pMenuManager->GetLayout()) m_pMenuManager->RemovePage(kStatePages[state]);
    if (state == kTransferState_Downloading) SaveManager::OnDownloadEnd();
}

void FileTransferMenuEnv::UpdateState() {
    NetworkService& service = NetworkService::GetInstance();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kTransferState_Refresh:
            if (t >= kRefreshWait) {
                const int32 code = SaveManager::GetTransferStatus();
                if (SaveManager::IsTransferDone()) {
                    tbLog("Refresh Success\n");
                    m_state.SetState(kTransferState_Main);
                } else if (SaveManager::HasTransferFailed() && code == NetworkService::kStatus_NoData) {
                    tbLog("Refresh No Data\n");
                    m_state.SetState(kTransferState_Main);
                } else if (SaveManager::HasTransferFailed()) {
                    tbLog("Refresh Error: %i\n", code);
                    const char* key = AccountTextKey(code);
                    SetItemText(kItem_Status, Text(key ? key : "filetransfer_load_error"));
                    m_state.SetState(code == NetworkService::kStatus_UpdateRequired ? kTransferState_Fatal
                                                                                    : kTransferState_RefreshError);
                }
            }
            if (m_state.PassedTime(kBackAllowedAfter)) ShowBackPromptOnly();
            break;
        case kTransferState_Uploading: {
            tbVector3 at;
            LerpVector(at, m_markerStart, m_markerEnd, m_state.GetProgress(kWalkTime));
            m_pMarker->SetPosition(at);
            if (t <= kWalkTime) break;
            if (SaveManager::IsTransferDone()) {
                m_state.SetState(kTransferState_Complete);
            } else if (SaveManager::HasTransferFailed()) {
                const int32 code = SaveManager::GetTransferStatus();
                m_pMarker->SetVisible(false);
                tbLog("Upload Error: %i\n", code);
                char text[kStatusTextSize];
                const char* account = AccountTextKey(code);
                if (account) {
                    std::snprintf(text, sizeof(text), "%s<f cn=red>%s</f>\n%s", Text("filetransfer_uploading"),
                                  Text("filetransfer_failed"), Text(account));
                } else {
                    std::snprintf(text, sizeof(text), "%s<f cn=red>%s</f>", Text("filetransfer_uploading"),
                                  Text("filetransfer_failed"));
                }
                SetItemText(kItem_Status, text);
                m_state.SetState(code == NetworkService::kStatus_UpdateRequired ? kTransferState_Fatal
                                                                                : kTransferState_UploadError);
            } else {
                SaveManager::UpdateTransfer();
            }
            break;
        }
        case kTransferState_Downloading: {
            tbVector3 at;
            LerpVector(at, m_markerStart, m_markerEnd, m_state.GetProgress(kWalkTime));
            m_pMarker->SetPosition(at);
            if (t > kWalkTime) m_state.SetState(kTransferState_Complete);
            break;
        }
        case kTransferState_Complete: {
            tbVector3 at = m_pMarker->GetPosition();
            at.y = std::fmax(0.0f, 0.5f * std::sin(4.0f * 3.14159265f * t)) + kMarkerY;
            m_pMarker->SetPosition(at);
            break;
        }
        case kTransferState_RefreshError:
            if (service.IsAvailable()) {
                ShowPrompts(true);
            } else {
                ShowBackPromptOnly();
            }
            break;
        default: break;
    }
}

// ---- the menu's actions ---------------------------------------------------------------------

bool FileTransferMenuEnv::CanChangeSelection(uint32 fromId, uint32 toId) {
    (void)fromId;
    (void)toId;
    return !m_bLocked;
}

void FileTransferMenuEnv::OnSelectAction(uint32 id) {
    if (m_bLocked) return;
    NetworkService& service = NetworkService::GetInstance();
    const SaveRecord* server = SaveManager::GetServerSaveData();
    switch (m_state.GetState()) {
        case kTransferState_Fatal:
            Play(kFileTransferMenuEnvSound_Back);
            tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kFileTransferMenuEnvFadeIn, kFileTransferMenuEnvFadeOut,
                                    -1.0f, -1.0f);
            return;
        case kTransferState_RefreshError:
            if (!service.IsAvailable()) return;
            Play(kFileTransferMenuEnvSound_Confirm);
            m_state.SetState(kTransferState_Refresh);
            return;
        case kTransferState_UploadError: {
            if (!service.IsAvailable()) return;
            Play(kFileTransferMenuEnvSound_Confirm);
            const int32 code = SaveManager::GetTransferStatus();
            const bool account = code == NetworkService::kStatus_SignInRequired ||
                                 code == NetworkService::kStatus_AgeRestricted ||
                                 code == NetworkService::kStatus_UpdateRequired;
            m_state.SetState(account ? kTransferState_Refresh : kTransferState_Main);
            return;
        }
        case kTransferState_Main:
            if (id == kItem_Download && !server) {
                SetItemText(kItem_Description, Text("filetransfer_nodatafound"));
                Play(kFileTransferMenuEnvSound_Refused);
                return;
            }
            if (id != kItem_Upload && id != kItem_Download) return;
            Play(kFileTransferMenuEnvSound_Confirm);
            m_state.SetState(id == kItem_Upload ? kTransferState_UploadConfirm : kTransferState_DownloadConfirm);
            m_lastChoice = id;
            return;
        case kTransferState_Complete:
            Play(kFileTransferMenuEnvSound_Confirm);
            m_state.SetState(kTransferState_Main);
            return;
        default: break;
    }
    switch (id) {
        case kItem_DownloadCancel:
        case kItem_UploadCancel:
        case kItem_DownloadWarningCancel:
        case kItem_UploadWarningCancel:
        case kItem_VersionCancel:
            Play(kFileTransferMenuEnvSound_Back);
            m_state.SetState(kTransferState_Main);
            break;
        case kItem_UploadAccept:
            Play(kFileTransferMenuEnvSound_Confirm);
            m_state.SetState(server && server->fTotalPlayTime > g_saveRecord.fTotalPlayTime
                                 ? kTransferState_UploadWarning
                                 : kTransferState_Uploading);
            break;
        case kItem_UploadWarningAccept:
            Play(kFileTransferMenuEnvSound_Confirm);
            m_state.SetState(kTransferState_Uploading);
            break;
        case kItem_DownloadAccept:
            Play(kFileTransferMenuEnvSound_Confirm);
            if (server && server->fTotalPlayTime < g_saveRecord.fTotalPlayTime) {
                m_state.SetState(kTransferState_DownloadWarning);
            } else {
                RequestVersionStep();
            }
            break;
        case kItem_DownloadWarningAccept:
            Play(kFileTransferMenuEnvSound_Confirm);
            RequestVersionStep();
            break;
        case kItem_VersionAccept: m_state.SetState(kTransferState_Downloading); break;
        default: break;
    }
}

void FileTransferMenuEnv::OnSecondaryAction(uint32 id) {
    (void)id;
    if (m_bLocked) return;
    switch (m_state.GetState()) {
        case kTransferState_Refresh:
            if (m_state.GetTimeInState() > kBackAllowedAfter) Leave();
            break;
        case kTransferState_Main:
        case kTransferState_RefreshError: Leave(); break;
        case kTransferState_UploadConfirm:
        case kTransferState_UploadWarning:
        case kTransferState_DownloadConfirm:
        case kTransferState_DownloadWarning:
        case kTransferState_DownloadVersion:
            Play(kFileTransferMenuEnvSound_Back);
            m_state.SetState(kTransferState_Main);
            break;
        default: break;
    }
}

void FileTransferMenuEnv::OnSelectionChanged(uint32 id) {
    const int32 state = m_state.GetState();
    if (state == kTransferState_Main && (id == kItem_Upload || id == kItem_Download)) {
        const bool up = id == kItem_Upload;
        SetItemText(kItem_Description, Text(up ? "filetransfer_upload_desc" : "filetransfer_download_desc"));
        m_pArrow->SetAngle(up ? kArrowUp : -kArrowUp);
        m_pArrow->SetVisible(true);
    }
    const bool sounding = state == kTransferState_Main || state == kTransferState_UploadConfirm ||
                          state == kTransferState_DownloadConfirm;
    if (sounding && !m_state.IsFirstFrameInState()) Play(kFileTransferMenuEnvSound_Move);
}
