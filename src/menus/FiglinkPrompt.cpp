#include "menus/FiglinkPrompt.h"

#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuSound.h"
#include "framework/PlayerIndicator.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/TextFormat.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/ButtonHoldBox.h"
#include "render/tbRenderPass.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr int32 kFiglinkPromptFrameType = 2;
constexpr int32 kFiglinkPromptFrameWidth = 15;
constexpr int32 kFiglinkPromptFrameHeight = 9;
constexpr const char* kFiglinkPromptFont = "fonts/pressStart_8.fnt";

constexpr int32 kFiglinkPromptSound_Back = 77;
constexpr int32 kFiglinkPromptSound_Forward = 78;
constexpr int32 kSound_Joined = 73;
constexpr int32 kSound_KeepFeats = 316;
constexpr int32 kFiglinkPromptSound_Close = 385;
constexpr int32 kFiglinkPromptSound_Open = 386;
constexpr int32 kFiglinkPromptSound_CursorMove = 72;

constexpr int32 kFiglinkPromptKorean = 9, kFiglinkPromptChineseS = 10, kFiglinkPromptChineseT = 11;

int32 FiglinkPromptLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
bool FiglinkPromptIsAsianWide(int32 language) {
    return language == kFiglinkPromptKorean || language == kFiglinkPromptChineseS || language == kFiglinkPromptChineseT;
}

bool IsNamedFigurePage(int32 page) {
    return (page >= 14 && page <= 20) || page == 22 || page == 36 || (page >= 39 && page <= 43);
}

}  // namespace

bool FiglinkPrompt::FormatJoinText(char* out, size_t size, const char* format, int32 page) {
    const int32 player = page == kPage_JoinFirst ? 1 : 2;
    return TextFormat::Format(out, size, format, {player, player});
}

FiglinkPrompt::FiglinkPrompt(f32 x, f32 y, f32 z, int32 mode, int32 page) : m_mode(mode), m_position(x, y, z) {
    if (page < 0) page = (mode == 1 || mode == 3 || mode == 4) ? int32(kPage_ScanStart) : int32(kPage_Coop);
    m_page = page;
    m_returnPage = page;
    // The co-op pages have a layout of their own; everything else is the figure flow's.
    m_figureFlow =
        !(page <= kPage_Coop || page == kPage_JoinFirst || page == kPage_JoinSecond || page == kPage_FeatsWarning);
    AddComponent(&m_sound, false);
    if (tbStringTableFormat::GetCache().Find(kStrings) || tbFileReader::IsAvailable(kStrings)) {
        m_stringTable.Load(kStrings, FiglinkPromptLanguage());
    }
}

FiglinkPrompt::~FiglinkPrompt() { RemoveComponent(&m_sound); }

void FiglinkPrompt::SetPlayerIndex(int32 index) {
    m_playerIndex = index < 0 ? 0 : index;
    if (m_pMenuManager) m_pMenuManager->SetPlayers(uint32(m_playerIndex), 1);
}

const char* FiglinkPrompt::String(const char* key) const {
    const char* text = m_stringTable.IsLoaded() ? m_stringTable.GetString(key) : nullptr;
    return text ? text : key;
}

void FiglinkPrompt::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

const char* FiglinkPrompt::PageName(int32 page) const {
    switch (page) {
        case kPage_Coop: return "coop";
        case kPage_CoopOrFiglink: return "coop_or_figlink";
        case kPage_JoinFirst:
        case kPage_JoinSecond: return "twop";
        case kPage_FeatsWarning: return "featsWarning";
        default: return "scan";
    }
}

void FiglinkPrompt::Update(float dt) {
    switch (m_state) {
        case kState_Opening:
            if (!m_pFrame) {
                m_openDelay -= dt;
                if (m_openDelay > 0.0f) break;
                m_pFrame = new TiledRectAnim(kFiglinkPromptFrameType);
                m_pFrame->m_useTileOffsets = true;
                m_pFrame->SetRenderList(&passTop);
                m_pFrame->SetSize(kFiglinkPromptFrameWidth, kFiglinkPromptFrameHeight, true);
                const tbVector3 centre = m_pFrame->GetCenterOffset();
                m_pFrame->SetPosition(m_position.x - 12.0f, centre.y + m_position.y + 0.8f, m_position.z - 10.0f);
                m_pFrame->SetVisible(true);
                m_pFrame->StartGrowRows();
                AddComponent(m_pFrame, true);
                PlaySound(kFiglinkPromptSound_Open);
            } else if (!m_pFrame->IsAnimating()) {
                BuildPage();
                m_state = kState_Active;
            }
            break;
        case kState_Active: UpdatePageInput(dt); break;
        case kState_Closing:
            // The figure reader never succeeds here, so no figure page asks for a state
            // change or a restart: the prompt is done once the frame has closed.
            if (!m_pFrame || !m_pFrame->IsAnimating()) m_state = kState_Done;
            break;
        default: break;
    }
    UpdateComponents(dt);
}

void FiglinkPrompt::BuildFrame(int32 language) {
    m_pMenuManager = new tbMenuManager(this);
    m_pMenuManager->SetLayout(m_figureFlow ? kFigureLayout : kCoopLayout, kStrings);
    m_pMenuManager->SetRenderPass(&passTop);
    m_pMenuManager->SetPlayers(uint32(m_playerIndex), 1);
    AddComponent(m_pMenuManager, true);

    m_pCursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_pCursor->m_moveSound = kFiglinkPromptSound_CursorMove;
    m_pCursor->SetRenderPass(&passTop);
    m_pCursor->SetFollowTarget(m_pMenuManager->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                              tbTransformFollowerComponent::kFollow_Scale);
    m_pCursor->SetVisible(false);
    AddComponent(m_pCursor, true);
    m_pMenuManager->SetListener(m_pCursor);

    m_pIndicator = new PlayerIndicator(tbVector3(8.8f, -1.5f, 0.0f), &m_stringTable, false);
    AddComponent(m_pIndicator, true);

    m_pBackText = new tbTextComponent();
    m_pBackText->Init(tbTextDef(&passTop, kFiglinkPromptFont)
                          .Content(String("back_button_b"))
                          .Colour(kWhite)
                          .Box(true, 21.5f, 0.0f)
                          .Align(20));
    const f32 raise = FiglinkPromptIsAsianWide(language) ? 0.5f : 0.0f;
    m_pBackText->SetPosition(tbVector3(m_position.x + 0.25f, m_position.y - 5.9f + raise, m_position.z - 11.0f));
    m_pBackText->SetVisible(true);
    AddComponent(m_pBackText, true);

    m_pMenuManager->LoadPage("title");
    if (FiglinkPromptIsAsianWide(language)) m_pMenuManager->MoveItemVisual(kItem_Title, tbVector3(0.0f, -0.2f, 0.0f));
}

void FiglinkPrompt::BuildJoinPage(int32 language) {
    const uint32 textId = m_figureFlow ? kItem_JoinTextFigure : kItem_JoinTextCoop;
    tbMenuItem* text = m_pMenuManager->FindItemById(textId);
    FormatJoinText(m_joinText, sizeof(m_joinText), String("coop_2p_join"), m_page);
    m_pHoldBox = new ButtonHoldBox(&passTop);
    m_pHoldBox->SetId(kItem_HoldBox);
    m_pHoldBox->SetPage("twop");
    const tbVector3 at = text ? text->GetVisualPosition() : m_position;
    const f32 raise = FiglinkPromptIsAsianWide(language) ? 0.4f : 0.0f;
    m_pHoldBox->SetPosition(tbVector3(at.x - 5.75f, at.y - 7.25f + raise, at.z - 1.0f));
    m_pMenuManager->AddItem(m_pHoldBox);
    if (text) text->SetText(m_joinText);
    if (m_page == kPage_JoinFirst) {
        SaveSession();
        PlayerUtil::SetupSinglePlayerSession();
    }
    m_holdTime = 0.0f;
    if (tbInput::Exists()) tbInput::ClearAllInput();
}

void FiglinkPrompt::BuildFeatsWarningPage(int32 language) {
    m_pCursor->SetVisible(true);
    const uint32 textId = m_figureFlow ? kItem_FeatsTextFigure : kItem_FeatsTextCoop;
    if (tbMenuItem* text = m_pMenuManager->FindItemById(textId)) {
        text->SetText(String(m_joinIntoCoop ? "file_feats_disable_coop_desc" : "file_feats_disable_custom_desc"));
    }
    if (FiglinkPromptIsAsianWide(language)) {
        if (tbMenuItem* mark = m_pMenuManager->FindItemByName("feats_mark")) {
            if (tbTransformComponent* visual = mark->GetVisual()) {
                visual->SetPosition(visual->GetPosition() + tbVector3(0.0f, -0.4f, 0.0f));
            }
        }
    }
    if (!m_figureFlow) {
        for (uint32 id = kItem_FeatsTextCoop; id <= 12; ++id)
            m_pMenuManager->MoveItemVisual(id, tbVector3(0.0f, 1.0f, 0.0f));
    }
    m_pMenuManager->SetSelection(m_figureFlow ? kItem_FeatsDisableFigure : kItem_FeatsDisableCoop, true, false);
}

void FiglinkPrompt::BuildFigurePage() {
    // The figure pages: the reader answers nothing here, so they only show a text.
    const char* key = " ";
    if (m_page == kPage_ScanStart)
        key = "figlink_scan_place";
    else if (m_page == kPage_NoFigure)
        key = "figlink_no_figure";
    else if (m_page == kPage_Joined)
        key = "figlink_joined";
    else if (IsNamedFigurePage(m_page))
        key = " ";  // no figure was read, so no kind to name
    if (tbMenuItem* text = m_pMenuManager->FindItemById(kItem_ScanText)) text->SetText(String(key));
}

void FiglinkPrompt::BuildPage() {
    const int32 language = FiglinkPromptLanguage();
    if (!m_pMenuManager) BuildFrame(language);

    m_pMenuManager->LoadPage(PageName(m_page));
    m_pCursor->SetVisible(false);
    switch (m_page) {
        case kPage_Coop:
            m_pCursor->SetVisible(true);
            m_pMenuManager->SetSelection(kItem_CoopPlay, true, false);
            break;
        case kPage_CoopOrFiglink:
            m_pCursor->SetVisible(true);
            m_pMenuManager->SetSelection(kItem_ChooseCoop, true, false);
            break;
        case kPage_JoinFirst:
        case kPage_JoinSecond: BuildJoinPage(language); break;
        case kPage_FeatsWarning: BuildFeatsWarningPage(language); break;
        default: BuildFigurePage(); break;
    }
}

void FiglinkPrompt::RemovePageItems() {
    if (!m_pMenuManager) return;
    const char* name = PageName(m_page);
    if (std::strcmp(name, "twop") == 0) m_pHoldBox = nullptr;  // deleted with the page
    m_pMenuManager->RemovePage(name);
}

void FiglinkPrompt::OpenFiguresOnLeavePage() {
    if (m_page != kPage_Leave) return;
    PlaySound(kSound_Joined);
    tbGameFlow::ChangeState(GAMESTATE_MENU_CHALLENGE, kTransition_SidesOpen, kTransition_SidesClose);
}

void FiglinkPrompt::GoToPage(int32 page, bool forward) {
    OpenFiguresOnLeavePage();
    RemovePageItems();
    m_previousPage = m_page;
    m_page = page;
    BuildPage();
    PlaySound(forward ? kFiglinkPromptSound_Forward : kFiglinkPromptSound_Back);
}

void FiglinkPrompt::Leave(bool forward) {
    OpenFiguresOnLeavePage();
    PlaySound(forward ? kFiglinkPromptSound_Forward : kFiglinkPromptSound_Back);
    if (m_pCursor) m_pCursor->SetVisible(false);
    if (m_pMenuManager) {
        m_pMenuManager->SetItemsVisible(false);
        m_pMenuManager->SetEnabled(false);
    }
    if (m_pBackText) m_pBackText->SetVisible(false);
    if (m_pHoldBox) m_pHoldBox->SetShown(false);
    if (m_pFrame) m_pFrame->StartShrinkRows();
    PlaySound(kFiglinkPromptSound_Close);
    m_state = kState_Closing;
}

bool FiglinkPrompt::Pressed(bool confirm) const {
    if (!tbInput::Exists()) return false;
    auto fired = [confirm](const tbController* c) {
        if (!c) return false;
        return confirm ? Game::IsConfirmPressed(c, false, true, false) : Game::IsCancelPressed(c, true, false);
    };
    // On the versus title any of the 16 pads answers the prompt.
    if (tbGameFlow::GetState() == GAMESTATE_BATTLE_TITLE) {
        for (int32 channel = 0; channel < kPadCount; ++channel) {
            if (fired(tbInput::GetController(channel))) return true;
        }
        return false;
    }
    return fired(tbInput::GetControllerForPlayer(m_playerIndex));
}

void FiglinkPrompt::UpdatePageInput(float dt) {
    if (m_page == kPage_JoinFirst || m_page == kPage_JoinSecond) {
        UpdateJoin(dt);
        return;
    }
    const bool confirm = Pressed(true);
    const bool cancel = !confirm && Pressed(false);
    if (!confirm && !cancel) return;
    const uint32 selected = m_pMenuManager ? m_pMenuManager->GetSelectedId() : 0;
    switch (m_page) {
        case kPage_Coop:
            if (selected == kItem_CoopBack) {
                Leave(false);
            } else if (confirm && selected == kItem_CoopPlay) {
                m_joinIntoCoop = true;
                m_returnPage = m_page;
                GoToPage(kPage_JoinFirst, true);
            }
            break;
        case kPage_CoopOrFiglink:
            if (selected == kItem_ChooseBack) {
                Leave(false);
            } else if (confirm && selected == kItem_ChooseCoop) {
                m_joinIntoCoop = true;
                m_returnPage = m_page;
                GoToPage(kPage_JoinFirst, true);
            } else if (confirm && selected == kItem_ChooseFigure) {
                GoToPage(kPage_ScanStart, true);
            }
            break;
        case kPage_FeatsWarning: {
            const uint32 disable = m_figureFlow ? kItem_FeatsDisableFigure : kItem_FeatsDisableCoop;
            if (selected == disable) {
                if (cancel) {
                    m_pMenuManager->SetSelection(kItem_FeatsKeep, false, false);
                    break;
                }
                PlaySound(kSound_Joined);
                if (tbAchievements::Exists()) tbAchievements::GetInstance()->SetEnabled(false);
                if (m_mode == 0 && tbGameFlow::GetState() == GAMESTATE_MENU_LEVELMAP) {
                    tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kTransition_SidesOpen, kTransition_SidesClose);
                }
                Leave(true);
            } else {
                if (g_sessionManager.IsCoop() && g_sessionManager.GetPlayerCount() < 2) {
                    PlayerUtil::SetupSinglePlayerSession();
                }
                PlaySound(kSound_KeepFeats);
                Leave(false);
            }
            break;
        }
        case kPage_ScanStart:
            if (cancel) {
                Leave(false);
            } else if (!tbInput::RequestFigureScan()) {
                // No reader on this platform: the scan never starts.
                GoToPage(kPage_NoFigure, true);
            }
            break;
        default: {
            const bool forwardSound = (m_page >= 9 && m_page <= 11) || (m_page >= 39 && m_page <= 43);
            Leave(forwardSound);
            break;
        }
    }
}

void FiglinkPrompt::UpdateJoin(float dt) {
    m_holdTime += dt;
    // A cancel after a moment goes back; on the first join page too, which otherwise has no
    // way out but joining.
    if (m_holdTime > kCancelDelay && Pressed(false)) {
        RestoreSession();
        GoToPage(m_returnPage, false);
        return;
    }
    if (m_holdTime < kHoldStart || !tbInput::Exists()) return;
    int32 channel = m_forcedChannel;
    if (channel < 0) {
        int32 excluded[2] = {tbInput::kKeyboardChannel, m_firstChannel};
        const int32 count = (m_page == kPage_JoinSecond && m_firstChannel >= 0) ? 2 : 1;
        channel = tbInput::GetMostRecentChannelExcept(count, excluded, -1);
    }
    if (m_page == kPage_JoinSecond && channel == m_firstChannel) channel = -1;
    const tbController* pad = channel >= 0 ? tbInput::GetController(channel) : nullptr;
    const f32 held = pad ? pad->ActionHeldTime(Game::GetConfirmButtonName()) : 0.0f;
    const f32 amount = held / kHoldFull;
    if (m_pHoldBox) m_pHoldBox->SetAmount(amount);
    if (amount < 1.0f) return;
    if (m_page == kPage_JoinFirst) {
        m_firstChannel = channel;
        tbInput::SetPlayerChannel(0, channel);
        m_holdTime = 0.0f;
        GoToPage(kPage_JoinSecond, true);
        return;
    }
    FinishJoin(channel);
}

void FiglinkPrompt::FinishJoin(int32 channel) {
    tbInput::SetPlayerChannel(1, channel);
    if (tbController* pad = tbInput::GetController(channel)) {
        if (!pad->LoadActionMap(tbInput::kActionMapFile)) {
            tbLog("FiglinkPrompt: \"%s\" could not be loaded for channel %d\n", tbInput::kActionMapFile, channel);
        }
    }
    m_sessionSaved = false;
    if (!m_joinIntoCoop) {
        GoToPage(kPage_Joined, true);
        return;
    }
    PlayerUtil::SetupCoopSession();
    tbInput::SetPlayerChannel(0, m_firstChannel);
    tbInput::SetPlayerChannel(1, channel);
    if (tbGameFlow::GetState() == GAMESTATE_MENU_LEVELMAP) {
        PlaySound(kSound_Joined);
        tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kTransition_SidesOpen, kTransition_SidesClose);
    }
    Leave(true);
}

void FiglinkPrompt::SaveSession() {
    m_savedPlayerCount = g_sessionManager.GetPlayerCount();
    m_savedCoop = g_sessionManager.IsCoop();
    for (int32 i = 0; i < kPadCount; ++i) m_savedChannels[i] = tbInput::Exists() ? tbInput::GetPlayerChannel(i) : i;
    m_sessionSaved = true;
    m_firstChannel = -1;
}

void FiglinkPrompt::RestoreSession() {
    if (!m_sessionSaved) return;
    if (m_savedPlayerCount > 1) {
        PlayerUtil::SetupCoopSession();
        g_sessionManager.SetCoop(m_savedCoop);
    } else {
        PlayerUtil::SetupSinglePlayerSession();
    }
    g_sessionManager.SetPlayerCount(m_savedPlayerCount);
    if (tbInput::Exists()) {
        for (int32 i = 0; i < kPadCount; ++i) tbInput::SetPlayerChannel(i, m_savedChannels[i]);
    }
    m_sessionSaved = false;
    m_firstChannel = -1;
}
