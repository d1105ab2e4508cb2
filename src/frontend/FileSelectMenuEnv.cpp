#include "frontend/FileSelectMenuEnv.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/BodySwapEnv.h"
#include "frontend/CharacterSelectPrompt.h"
#include "frontend/FrontendMusic.h"
#include "frontend/ProfileDisplay.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "menus/ButtonHoldBox.h"
#include "menus/FiglinkDisplay.h"
#include "menus/NameEntryPrompt.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr int32 kFileSelectMenuEnvFlag_Demo = 233;
constexpr int32 kFlag_CinderCitadel = 266;
constexpr int32 kFileSelectMenuEnvDemoKind_King = 5;
constexpr uint32 kFileSelectMenuEnvReaper = 2;
constexpr uint32 kFileSelectMenuEnvHeroFirst = 0;
constexpr uint32 kCheatSeed = 123456789u;
constexpr uint32 kCoopPlayed = 0x2;
constexpr uint64 kProgress_OpeningSeen = 0x1;
constexpr int32 kMenuToMenu = 6;
constexpr int32 kFileSelectMenuEnvFadeOutKind = kTransition_SidesClose;
constexpr int32 kStoryFadeIn = kTransition_SidesOpen;
constexpr int32 kPlainFadeIn = kTransition_BoxOpen;
constexpr int32 kTitleFadeIn = kTransition_SidesOpen;
constexpr f32 kSkipLogoLeave = 1.0f;
/// The start sequence's sparkles: one after another from 1.7 s, each on one of the logo's nine
/// sparkle nodes (never the one before), just in front of the logo.
constexpr const char* kFileSelectMenuEnvSparkleBundle = "effects/pickupSparkle.anb";
constexpr const char* kFileSelectMenuEnvSparkleSequence = "sparkle";
constexpr f32 kSparkleStart = 1.7f, kSparkleStep = 0.1f, kSparkleDepth = -7.1f;
constexpr uint32 kSparkleNodes = 9;
constexpr f32 kSparkleDrawOrder = 4.0f;
constexpr const char* kCoopIconBundle = "menus/coop.anb";
/// The co-op icon's place from the screen's offset.
const tbVector3 kCoopIconPlace(17.6f, 10.4f, 1.0f);
// The heroes' icons in a row: the step between them, the first one's x, their height and depth,
// and their draw depth.
constexpr f32 kHeroAnimStep = 4.8f, kHeroAnimLeft = -7.2f, kHeroAnimY = -6.4f, kHeroAnimZ = 0.9f;
constexpr f32 kHeroAnimDrawDepth = 3.0f;
const tbVector3 kCursorOffset(0.0f, 0.4f, 12.0f);
constexpr f32 kSideItemNudge = 0.05f;
constexpr f32 kArrowQuarterTurn = 1.5707964f;
/// A dialog's key line stands this far under its answers (or its last text), centred on the
/// screen, in the menu font. Its words come from the menu table; a table without them still
/// shows the keys. Select without Return and Return itself both answer here.
constexpr f32 kKeyLineDrop = 2.0f;
constexpr const char* kKeyLineChooseRow = "file_keys_choose";
constexpr const char* kKeyLineChooseKeys =
    "<b menuaction=left></b><b menuaction=right></b> <b menuaction=selectMenuBPadOnly></b> <b menuaction=start></b>";
constexpr const char* kKeyLineNextRow = "file_keys_next";
constexpr const char* kKeyLineNextKeys = "<b menuaction=selectMenuBPadOnly></b> <b menuaction=start></b>";
/// The cheat's message takes its answer from this time on, and its last line.
constexpr f32 kCheatMessageWait = 1.0f;
constexpr uint32 kItem_CheatNext = 79;

/// Header text by mode: key and colour.
constexpr struct {
    const char* key;
    uint32 colour;
} kHeaders[] = {
    {"file_header", 0xFFFCC038u},
    {"file_header_delete", 0xFF0038FCu},
    {"file_header_copy", 0xFF48A800u},
    {"file_header_copy", 0xFF48A800u},
};

/// The help panel of each side item: {item, panel}.
constexpr struct { uint32 item, panel; } kHelpPanels[] = {{34, 11}, {35, 10}, {36, 9}, {37, 12}};

constexpr const char* kTitleSequences[HeroTypeDefs::kHeroTypeCount] = {"title_gorvin", "title_devove", "title_devedid",
                                                                       "title_zova"};

constexpr const char* kFileSelectMenuEnvConfirmPages[] = {
    "deleteConfirm",          "copyConfirm",         "deleteAllConfirm", "fileConfirm",
    "figlinkMismatchConfirm", "coopMismatchConfirm", "noFeatsConfirm",   "gamePlusClear"};

/// The answer a dialog page opens on: the harmless one where the page can lose a file.
constexpr struct {
    const char* page;
    uint32 id;
} kDialogDefaults[] = {
    {"fileConfirm", 39},      {"deleteConfirm", 42},       {"copyConfirm", 49},
    {"deleteAllConfirm", 46}, {"coopMismatchConfirm", 95}, {"bodyConfirm", 85},
    {"cheatConfirm", 76},     {"gamePlusConfirm", 57},     {"gamePlusClear", 65},
};

bool FileSelectMenuEnvDemoMode() { return g_sessionManager.IsFlagSet(kFileSelectMenuEnvFlag_Demo); }

tbVector3 FileSelectMenuEnvScreenOffset() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset;
}

SaveData* SlotRecord(int32 slot) {
    if (slot < 0 || slot >= kSaveSlot_Count) return nullptr;
    return &g_saveRecord.rSaveSlots[slot];
}

bool InUse(const SaveData& record) { return record.m_rPlayerName[0] != 0; }

void CopyBodyWords(const SaveData& from, uint64 out[FileSelectMenuEnv::kBodyWords]) {
    out[0] = from.uBodyType;
    out[1] = from.uBodyTypeP2;
    out[2] = from.uBodyTextType;
    out[3] = from.uBodyTextTypeNeutral;
}

void SetBodyWords(SaveData* to, const uint64 words[FileSelectMenuEnv::kBodyWords]) {
    to->uBodyType = words[0];
    to->uBodyTypeP2 = words[1];
    to->uBodyTextType = words[2];
    to->uBodyTextTypeNeutral = words[3];
}

/// A bounded, terminated copy of a name into a fixed buffer.
void CopyName(char* to, int32 size, const char* from) {
    std::memset(to, 0, size_t(size));
    for (int32 i = 0; from && i < size - 1 && from[i]; ++i) to[i] = from[i];
}

}  // namespace

FileSelectMenuEnv::FileSelectMenuEnv() : m_state(this) {
    const bool kingDemo =
        FileSelectMenuEnvDemoMode() && g_sessionManager.GetDemoType() == kFileSelectMenuEnvDemoKind_King;
    if (!kingDemo) AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    AddComponent(&m_startToSkip, false);
    m_startToSkip.m_enabled = false;
    m_startToSkip.m_anyButtonShows = true;
    m_state.SetState(kFileState_Slots);

    m_pMenuManager = new tbMenuManager(this);
    ApplyLayoutVariant();
    m_pMenuManager->SetRenderPass(&passMenu);
    m_pMenuManager->SetLayout(kLayout, kStrings);
    if (m_pMenuManager->GetLayout()) m_pMenuManager->LoadPage("base");
    m_pMenuManager->SetStartCancels(true);
    AddComponent(m_pMenuManager, true);

    const tbVector3 offset = FileSelectMenuEnvScreenOffset();
    BuildHeroAnims(offset);
    BuildCursor();
    BuildProfileAndArrow();
    BuildKeyLine();

    m_pMenuManager->SetSelection(kItem_FirstSlot, true, false);
    tbRenderPass::SetScreenClearColor(kBlack);
    FrontendMusic::Play(kSound_Music);

    BuildSparkles();
    if (!FileSelectMenuEnvDemoMode()) {
        m_pFiglinkDisplay = new FiglinkDisplay(&m_pMenuManager->GetStringTable(), FiglinkDisplay::kMode_FileSelect);
        if (Game::HasCampaignGorvin()) BuildCoopIcon(offset);
    }
}

void FileSelectMenuEnv::BuildHeroAnims(const tbVector3& offset) {
    for (int32 i = 0; i < kHeroAnimCount; ++i) {
        if (!Game::HasCampaignForHero(uint32(i)) || Game::IsSingleCampaignEdition()) continue;
        tbAnimComponent* anim = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(anim, HeroTypeDefs::GetHeroDef(uint32(i)).m_characterIcon)) {
            // The reaper's icon plays its full idle where it has one.
            const char* sequence =
                (uint32(i) == kFileSelectMenuEnvReaper && anim->HasSequence("idleFull")) ? "idleFull" : "idle";
            if (anim->HasSequence(sequence)) anim->PlaySequence(sequence, -1, 1.0f, true);
        }
        anim->SetVisible(false);
        anim->SetPosition(offset + tbVector3(kHeroAnimStep * f32(i) + kHeroAnimLeft, kHeroAnimY, kHeroAnimZ));
        anim->GetRenderObject().m_drawDepth = kHeroAnimDrawDepth;
        AddComponent(anim, true);
        m_rHeroAnims[i] = anim;
    }
}

void FileSelectMenuEnv::BuildCursor() {
    m_pCursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_pCursor->SetFollowTarget(m_pMenuManager->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                              tbTransformFollowerComponent::kFollow_Scale);
    m_pCursor->tbTransformFollowerComponent::SetOffset(kCursorOffset);
    m_pCursor->SetVisible(false);
    AddComponent(m_pCursor, true);
    m_pMenuManager->SetListener(m_pCursor);

    if (tbTransformComponent* side =
            m_pMenuManager->MoveItemVisual(kItem_Side14, tbVector3(kSideItemNudge, 0.0f, 0.0f)))
        m_item14Pos = side->GetPosition();
    if (tbTransformComponent* side =
            m_pMenuManager->MoveItemVisual(kItem_Side15, tbVector3(-kSideItemNudge, 0.0f, 0.0f)))
        m_item15Pos = side->GetPosition();
}

void FileSelectMenuEnv::BuildProfileAndArrow() {
    m_pProfile = new ProfileDisplay();
    m_pProfile->SetVisible(false);
    AddComponent(m_pProfile, true);
    m_pArrow = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_pArrow, "menus/cursors.anb") && m_pArrow->HasSequence("arrow_right"))
        m_pArrow->PlaySequence("arrow_right", -1, 1.0f, true);
    m_pArrow->SetAngle(kArrowQuarterTurn);
    m_pArrow->SetVisible(false);
    AddComponent(m_pArrow, true);
}

void FileSelectMenuEnv::BuildKeyLine() {
    m_pKeyLine = new tbTextComponent();
    m_pKeyLine->Init(tbTextDef(&passMenu, tbMenuManager::kDefaultFont)
                         .Content(" ")
                         .Colour(kWhite)
                         .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Top));
    m_pKeyLine->GetRenderObject().SetPixelSnap(true);
    SetKeyLineText(true);
    m_pKeyLine->SetVisible(false);
    AddComponent(m_pKeyLine, true);
}

void FileSelectMenuEnv::BuildSparkles() {
    for (tbAnimComponent*& sparkle : m_rSparkles) {
        sparkle = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(sparkle, kFileSelectMenuEnvSparkleBundle) &&
            sparkle->HasSequence(kFileSelectMenuEnvSparkleSequence)) {
            sparkle->PlaySequence(kFileSelectMenuEnvSparkleSequence, 1, 1.0f, true);
        }
        sparkle->SetVisible(false);
        AddComponent(sparkle, true);
    }
}

void FileSelectMenuEnv::BuildCoopIcon(const tbVector3& offset) {
    m_pCoopIcon = new tbAnimComponent(&passHud);
    if (MenuAnim::Load(m_pCoopIcon, kCoopIconBundle) && m_pCoopIcon->HasSequence("Default")) {
        m_pCoopIcon->PlaySequence("Default", -1, 1.0f, true);
    }
    m_coopIconPos = offset + kCoopIconPlace;
    m_pCoopIcon->SetPosition(m_coopIconPos);
    m_pCoopIcon->SetVisible(false);
    AddComponent(m_pCoopIcon, true);
}

FileSelectMenuEnv::~FileSelectMenuEnv() {
    delete m_pFiglinkDisplay;
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    ControllerLight::Reset();
    delete m_pStartFade;
    delete m_pBodySwap;
    if (m_pHoldGauge) {
        m_pMenuManager->RemoveItem(m_pHoldGauge);
        delete m_pHoldGauge;
    }
}

// ---- helpers -------------------------------------------------------------------------------

void FileSelectMenuEnv::Play(int32 event) {
    m_soundLog.push_back(event);
    MenuSound::Play(m_sound, event, MenuSound::kScene_Game);
}

int32 FileSelectMenuEnv::SlotOfItem(uint32 id, int32 page) {
    // Only the ten slot items of a page stand for files; the side items are not on the page.
    if (id < kItem_FirstSlot || id > kItem_LastSlot || page < 0 || page > 1) return -1;
    return int32(id - kItem_FirstSlot) + kSlotsPerPage * page;
}

SaveData* FileSelectMenuEnv::SelectedRecord() { return SlotRecord(GetSelectedSlot()); }

bool FileSelectMenuEnv::IsFileCleared(const SaveData& slot) { return ProfileDisplay::IsFileCleared(slot); }

void FileSelectMenuEnv::SetItemVisible(uint32 id, bool visible) {
    if (tbMenuItem* item = m_pMenuManager->FindItemById(id)) item->SetVisible(visible, true, true);
}

void FileSelectMenuEnv::SetHeroAnimsVisible(bool visible) {
    for (tbAnimComponent* anim : m_rHeroAnims) {
        if (anim) anim->SetVisible(visible);
    }
}

void FileSelectMenuEnv::SetSlotTexts() {
    for (int32 i = 0; i < kSlotsPerPage; ++i) {
        tbMenuItem* item = m_pMenuManager->FindItemById(kItem_FirstSlot + uint32(i));
        if (!item) continue;
        char text[16];
        std::snprintf(text, sizeof(text), "%i", i + kSlotsPerPage * m_page + 1);
        item->SetText(text);
    }
}

void FileSelectMenuEnv::LoadDialog(const char* page) {
    if (!m_pMenuManager->GetLayout()) return;
    m_pMenuManager->LoadPage(page);
    for (const auto& dialog : kDialogDefaults) {
        if (std::strcmp(dialog.page, page) == 0 && m_pMenuManager->FindActionById(dialog.id))
            m_pMenuManager->SetSelection(dialog.id, true, false);
    }
    // Under the answer the dialog opens on: a question's answers share their row.
    PlaceKeyLine(m_pMenuManager->GetSelectedItem());
}

void FileSelectMenuEnv::SetKeyLineText(bool choices) {
    m_bKeyLineChoices = choices;
    const char* row = choices ? kKeyLineChooseRow : kKeyLineNextRow;
    tbStringTable& table = m_pMenuManager->GetStringTable();
    const char* words = nullptr;
    if (table.IsLoaded() && table.FindRow(row) != tbStringTableFormat::kInvalidIndex) words = table.GetString(row);
    m_pKeyLine->SetText(words && words[0] ? words : (choices ? kKeyLineChooseKeys : kKeyLineNextKeys));
    // Built at once: the line shows in the frame its words change.
    m_pKeyLine->Relayout();
    m_pKeyLine->Update(0.0f);
}

void FileSelectMenuEnv::PlaceKeyLine(const tbMenuItem* above) {
    if (!above || !above->GetVisual()) return;
    const tbVector3 at = above->GetVisualPosition();
    m_pKeyLine->SetPosition(tbVector3(FileSelectMenuEnvScreenOffset().x, at.y - kKeyLineDrop, at.z));
}

void FileSelectMenuEnv::UpdateKeyLine() {
    const int32 state = m_state.GetState();
    const bool settled = !m_state.IsStatePending();
    const bool choices = settled && IsQuestionState(state) && m_pMenuManager->GetSelectedItem() != nullptr;
    const bool next = settled && state == kFileState_CheatActivated && m_state.GetTimeInState() > kCheatMessageWait;
    if ((choices || next) && choices != m_bKeyLineChoices) SetKeyLineText(choices);
    const bool shown = choices || next;
    m_pKeyLine->SetVisible(shown);
    // A binding changed meanwhile shows on the next frame.
    if (shown) ObjectUtil::RefreshTextButtons(m_pKeyLine);
}

void FileSelectMenuEnv::RemoveDialogPages(std::initializer_list<const char*> pages) {
    for (const char* page : pages) m_pMenuManager->RemovePage(page);
}

void FileSelectMenuEnv::ApplyLayoutVariant() {
    switch (g_saveRecord.uLastCampaignTypePlayed) {
        case 1:
            if (Game::HasCampaignDevove()) m_pMenuManager->SetVariant(2);
            break;
        case 2:
            if (Game::HasCampaignDevedid()) m_pMenuManager->SetVariant(3);
            break;
        case 3:
            if (Game::HasCampaignZova()) m_pMenuManager->SetVariant(4);
            break;
        default: m_pMenuManager->SetVariant(1); break;
    }
}

void FileSelectMenuEnv::SetGamePlusHint(bool on) {
    SetItemVisible(kItem_GamePlusHint, on);
    if (tbMenuItem* item = m_pMenuManager->FindItemById(kItem_Side14)) {
        if (tbTransformComponent* v = item->GetVisual())
            v->GetPositionRef().x = on ? m_item14Pos.x - 3.2f : m_item14Pos.x;
    }
    if (tbMenuItem* item = m_pMenuManager->FindItemById(kItem_Side15)) {
        if (tbTransformComponent* v = item->GetVisual())
            v->GetPositionRef().x = on ? m_item15Pos.x + 2.0f : m_item15Pos.x;
    }
}

void FileSelectMenuEnv::RefreshSelection(uint32 id) {
    SetHeroAnimsVisible(false);
    const int32 slot = SlotOfItem(id, m_page);
    if (slot >= 0) {
        for (const auto& help : kHelpPanels) SetItemVisible(help.panel, false);
        const SaveData& record = g_saveRecord.rSaveSlots[slot];
        if (InUse(record)) {
            m_pProfile->SetVisible(true);
            m_pProfile->ShowSlot(slot);
            SetItemVisible(kItem_EmptyPanel, false);
            SetItemVisible(kItem_Panel, false);
            SetGamePlusHint(m_mode == kFileMode_Normal && IsFileCleared(record));
            return;
        }
        m_pProfile->SetVisible(false);
        SetItemVisible(kItem_EmptyPanel, true);
        if (m_screenTime > 1.0f / 60.0f) SetItemVisible(kItem_Panel, true);
        ControllerLight::Reset();
        SetHeroAnimsVisible(true);
    } else {
        bool side = false;
        for (const auto& help : kHelpPanels) side = side || help.item == id;
        if (!side) return;
        ControllerLight::Reset();
        m_pProfile->SetVisible(false);
        SetItemVisible(kItem_EmptyPanel, false);
        for (const auto& help : kHelpPanels) SetItemVisible(help.panel, help.item == id);
        SetItemVisible(kItem_Panel, true);
    }
    SetItemVisible(kItem_GamePlusHint, false);
    SetGamePlusHint(false);
}

void FileSelectMenuEnv::SetMode(int32 mode) {
    const int32 old = m_mode;
    m_mode = mode;
    if (mode == kFileMode_Delete) {
        m_pCursor->SetPaletteRed();
        SetItemVisible(kItem_DeleteAll, true);
        m_pMenuManager->InsertAction(kItem_DeleteAll, kItem_DeleteMode, kItem_FirstSlot, kMenuInput_Right,
                                     kMenuInput_Left);
    } else if (mode == kFileMode_CopySource || mode == kFileMode_CopyTarget) {
        m_pCursor->SetPaletteGreen();
    } else {
        m_pCursor->SetPaletteDefault();
    }
    if (old == kFileMode_Delete && mode != kFileMode_Delete) {
        SetItemVisible(kItem_DeleteAll, false);
        m_pMenuManager->RemoveAction(kItem_DeleteAll, false);
        if (m_pMenuManager->GetSelectedId() == kItem_DeleteAll || m_selectedId == kItem_DeleteAll) {
            m_selectedId = kItem_FirstSlot;
            m_pMenuManager->SetSelection(kItem_FirstSlot, true, false);
        }
    }
    if ((old == kFileMode_CopySource || old == kFileMode_CopyTarget) && mode != kFileMode_CopyTarget) {
        m_bArrowShown = false;
        m_pArrow->SetVisible(false);
    }
    if (tbMenuItem* header = m_pMenuManager->FindItemById(kItem_Header)) {
        header->SetText(m_pMenuManager->GetText(kHeaders[mode].key));
        header->SetTextColor(kHeaders[mode].colour);
    }
}

void FileSelectMenuEnv::FlipPage() {
    Play(kSound_Confirm);
    m_page = (m_page + 1) % 2;
    SetSlotTexts();
}

// ---- menu events ---------------------------------------------------------------------------

bool FileSelectMenuEnv::CanChangeSelection(uint32, uint32 toId) {
    if (toId == kItem_DeleteAll && m_mode != kFileMode_Delete) return false;
    return !m_bLocked;
}

bool FileSelectMenuEnv::IsQuestionState(int32 state) {
    return state == kFileState_Confirm || state == kFileState_GamePlusConfirm || state == kFileState_DeleteAllConfirm ||
           state == kFileState_CheatConfirm || state == kFileState_BodyQuestion;
}

void FileSelectMenuEnv::OnSelectionChanged(uint32 id) {
    const int32 state = m_state.GetState();
    if (m_bStateEntered && IsQuestionState(state)) {
        if (!m_state.IsFirstFrameInState()) Play(kSound_Move);
        return;
    }
    if (!m_bStateEntered || (state == kFileState_Slots && !m_state.IsFirstFrameInState())) {
        m_selectedId = id;
        RefreshSelection(id);
        if (!m_bSkipMoveSound && m_bStateEntered) Play(kSound_Move);
        m_bSkipMoveSound = false;
    }
}

void FileSelectMenuEnv::OnPageAction(int32) {
    if (m_state.GetState() != kFileState_Slots || m_state.IsStatePending()) return;
    FlipPage();
    m_bSkipMoveSound = true;
    if (const uint32 id = m_pMenuManager->GetSelectedId()) {
        OnSelectionChanged(id);
        m_pCursor->Snap();
    }
}

void FileSelectMenuEnv::OnSelectAction(uint32 id) {
    if (InputBlocked() || m_state.IsStatePending()) return;
    switch (m_state.GetState()) {
        case kFileState_Slots: SelectInSlots(id); break;
        case kFileState_BodyQuestion:
            if (id == kItem_BodyYes) {
                Play(kSound_Confirm);
                m_state.SetState(kFileState_BodySwap);
            } else {
                m_pMenuManager->RemovePage("bodyConfirm");
                Play(kSound_Confirm);
                CommitNewFile();
                m_state.SetState(kFileState_Slots);
                m_state.Update(0.0f);
                m_state.Update(0.0f);
            }
            break;
        case kFileState_CheatConfirm:
            if (id == kItem_CheatYes) {
                Play(kSound_Confirm);
                m_state.SetState(kFileState_CheatActivated);
            } else {
                m_rEnteredCheat[0] = 0;
                Play(kSound_Back);
                m_state.SetState(kFileState_NameEntry);
            }
            break;
        case kFileState_CheatActivated:
            if (m_state.GetTimeInState() > kCheatMessageWait) {
                Play(kSound_Confirm);
                m_state.SetState(kFileState_NameEntry);
            }
            break;
        case kFileState_Confirm:
            if (m_state.GetPreviousState() == kFileState_Confirm && m_state.GetTimeInState() < 1.0f / 30.0f) break;
            switch (id) {
                case kItem_Start:
                case 55:
                case kItem_GamePlusYes:
                case 63:
                case kItem_GamePlusYesAlt: StartFile(id); break;
                case kItem_CopyYes: m_state.SetState(kFileState_Copy); break;
                case kItem_DeleteYes: m_state.SetState(kFileState_Delete); break;
                case kItem_Reconfirm:
                    Play(kSound_Confirm);
                    m_state.SetState(kFileState_Confirm, true);
                    break;
                case kItem_SinglePlayer:
                    PlayerUtil::SetupSinglePlayerSession();
                    m_state.SetState(kFileState_Confirm, true);
                    break;
                default:
                    Play(kSound_Back);
                    m_state.SetState(kFileState_Slots);
                    if (id == kItem_CopyNo) m_bArrowShown = true;
                    break;
            }
            break;
        case kFileState_DeleteAllConfirm:
            if (id == kItem_DeleteAllYes) {
                m_selectedId = kItem_FirstSlot;
                m_state.SetState(kFileState_DeleteAll);
            } else {
                Play(kSound_Back);
                m_state.SetState(kFileState_Slots);
            }
            break;
        case kFileState_GamePlusConfirm:
            if (id == kItem_GamePlusYes || id == kItem_GamePlusYesAlt) {
                Play(kSound_Confirm);
                m_state.SetState(kFileState_GamePlusHold);
            } else {
                Play(kSound_Back);
                m_state.SetState(kFileState_Slots);
            }
            break;
        default: break;
    }
}

void FileSelectMenuEnv::SelectInSlots(uint32 id) {
    switch (id) {
        case kItem_DeleteMode:
            Play(m_mode == kFileMode_Delete ? kSound_Back : kSound_Confirm);
            SetMode(m_mode != kFileMode_Delete ? kFileMode_Delete : kFileMode_Normal);
            m_pCursor->SetVisible(true);
            m_pArrow->SetVisible(false);
            m_bArrowShown = false;
            return;
        case kItem_DeleteAll: m_state.SetState(kFileState_DeleteAllConfirm); return;
        case kItem_Page: FlipPage(); return;
        case kItem_Copy:
            if (m_mode == kFileMode_CopySource || m_mode == kFileMode_CopyTarget) {
                Play(kSound_Back);
                SetMode(kFileMode_Normal);
            } else {
                SetMode(kFileMode_CopySource);
                Play(kSound_Confirm);
            }
            return;
        default: break;
    }
    const int32 slot = SlotOfItem(id, m_page);
    if (slot < 0) return;
    SaveData& record = g_saveRecord.rSaveSlots[slot];
    const bool used = InUse(record);
    if (m_mode == kFileMode_CopySource) {
        if (!used) {
            Play(kSound_Refused);
            return;
        }
        SetMode(kFileMode_CopyTarget);
        m_copySourceId = m_selectedId;
        m_copySourcePage = m_page;
        m_pArrow->SetPosition(m_pCursor->GetPosition() + tbVector3(0.325f, -1.4f, 0.0f));
        m_pArrow->SetVisible(true);
        m_bArrowShown = true;
        Play(kSound_Confirm);
    } else if (m_mode == kFileMode_CopyTarget) {
        if (m_copySourceId == m_selectedId && m_copySourcePage == m_page) {
            Play(kSound_Refused);
            return;
        }
        m_state.SetState(kFileState_Confirm);
        m_pArrow->SetVisible(false);
        m_bArrowShown = false;
        m_pCursor->SetPaletteGreen();
    } else if (used) {
        m_state.SetState(kFileState_Confirm);
    } else if (m_mode == kFileMode_Delete) {
        Play(kSound_Refused);
    } else {
        Play(kSound_Confirm);
        record.Reset(false);
        if (Game::IsSingleCampaignEdition()) {
            record.uPlayerType = Game::GetEditionHeroType();
            m_state.SetState(kFileState_NameEntry);
        } else {
            m_state.SetState(kFileState_CharacterSelect);
        }
    }
}

void FileSelectMenuEnv::BackInSlots() {
    if (m_mode == kFileMode_CopyTarget) {
        Play(kSound_Back);
        SetMode(kFileMode_CopySource);
        m_copySourceId = 0;
    } else if (m_mode == kFileMode_Delete || m_mode == kFileMode_CopySource) {
        Play(kSound_Back);
        SetMode(kFileMode_Normal);
        RefreshSelection(m_selectedId);
    } else {
        m_bLocked = true;
        tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kTitleFadeIn, kFileSelectMenuEnvFadeOutKind);
    }
}

void FileSelectMenuEnv::OnSecondaryAction(uint32) {
    if (InputBlocked() || m_state.IsStatePending()) return;
    switch (m_state.GetState()) {
        case kFileState_Slots: BackInSlots(); break;
        case kFileState_CharacterSelect:
            if (!m_pCharacterSelect || !m_pCharacterSelect->CanGoBack()) break;
            if (SaveData* record = SelectedRecord()) record->Reset(false);
            Play(kSound_Back);
            m_state.SetState(kFileState_Slots);
            break;
        case kFileState_NameEntry:
            if (m_pNameEntry && m_pNameEntry->GetCharCount() > 0) break;
            Play(kSound_Back);
            m_state.SetState(Game::IsSingleCampaignEdition() ? kFileState_Slots : kFileState_CharacterSelect);
            break;
        case kFileState_BodyQuestion:
            Play(kSound_Back);
            m_state.SetState(kFileState_NameEntry);
            break;
        case kFileState_CheatConfirm:
            m_rEnteredCheat[0] = 0;
            Play(kSound_Back);
            m_state.SetState(kFileState_NameEntry);
            break;
        case kFileState_Confirm:
        case kFileState_DeleteAllConfirm:
        case kFileState_GamePlusConfirm:
        case kFileState_GamePlusHold:
            Play(kSound_Back);
            m_state.SetState(kFileState_Slots);
            break;
        default: break;
    }
}

void FileSelectMenuEnv::OnCancelAction(uint32 id) {
    if (InputBlocked() || m_state.IsStatePending()) return;
    // Return is this screen's start, so select is read without it; in a question that would
    // leave the keyboard's confirm key dead, so there Return answers with the chosen item.
    if (IsQuestionState(m_state.GetState())) {
        if (const uint32 chosen = m_pMenuManager->GetSelectedId()) OnSelectAction(chosen);
        return;
    }
    // The cheat's message has no answers: Return goes on from it as select does.
    if (m_state.GetState() == kFileState_CheatActivated) {
        OnSelectAction(id);
        return;
    }
    if (m_state.GetState() != kFileState_Slots || m_mode != kFileMode_Normal) return;
    const SaveData* record = SlotRecord(SlotOfItem(id, m_page));
    if (record && InUse(*record) && IsFileCleared(*record)) m_state.SetState(kFileState_GamePlusConfirm);
}

// ---- file operations -----------------------------------------------------------------------

void FileSelectMenuEnv::CommitNewFile() {
    const int32 slot = GetSelectedSlot();
    if (SaveData* record = SlotRecord(slot)) {
        record->m_rCheatName =
            m_rEnteredCheat[0] ? tbHash::hashlittle(m_rEnteredCheat, std::strlen(m_rEnteredCheat), kCheatSeed) : 0u;
        SetBodyWords(record, m_rBodyNew);
        ++g_saveRecord.uProfCreated;
        if (record->uPlayerType == 1) HeroTypeDefs::ValidateAlchemyLoadout(record);
        g_sessionManager.ApplySlotCheat(slot);
    }
    RefreshSelection(m_selectedId);
    g_saveManager.Save(false);
}

void FileSelectMenuEnv::StartFile(uint32 id) {
    Play(kSound_StartFile);
    m_bLocked = true;
    const int32 slot = GetSelectedSlot();
    SaveData* record = SlotRecord(slot);
    if (!record) return;
    if (PlayerUtil::IsCoop()) record->uAltModesPlayed |= kCoopPlayed;
    g_saveManager.SetActiveSlot(uint32(slot));
    // Every session player takes the file's hero, and the dialogue that hero's speaker rows.
    g_sessionManager.SetPlayersHero();
    Game::SetCampaignPresence(int32(g_saveSlot.uPlayerType) + 1);
    if (IsFileCleared(g_saveSlot) && (id == kItem_GamePlusYes || id == kItem_GamePlusYesAlt))
        g_saveSlot.StartNewGamePlus();
    ++g_saveRecord.uProfEntered;
    g_saveRecord.uLastCampaignTypePlayed = g_saveSlot.uPlayerType;
    FrontendMusic::StopAll();
    m_state.SetState(kFileState_Start);
}

int32 FileSelectMenuEnv::ChooseStartState(int32* fadeIn) {
    *fadeIn = kMenuToMenu;
    if (FileSelectMenuEnvDemoMode()) {
        *fadeIn = kPlainFadeIn;
        return GAMESTATE_MENU_CALIBRATE;
    }
    if (g_sessionManager.IsFlagSet(kFlag_CinderCitadel)) {
        *fadeIn = kPlainFadeIn;
        return GAMESTATE_CINDER_CITADEL;
    }
    if ((g_saveSlot.uProgressFlags & kProgress_OpeningSeen) == 0) {
        *fadeIn = kStoryFadeIn;
        return GAMESTATE_MENU_STORYBOOK;
    }
    if (g_saveSlot.uPlayerType == kFileSelectMenuEnvReaper) return GAMESTATE_TOWER_HUB;
    // The king's campaign is played from the level map, so his file resumes there as the first
    // hero's does.
    return GAMESTATE_MENU_LEVELMAP;
}

// ---- states --------------------------------------------------------------------------------

void FileSelectMenuEnv::EnterConfirm() {
    Play(kSound_Dialog);
    m_pCursor->SetVisible(true);
    const SaveData* record = SelectedRecord();
    if (m_mode == kFileMode_Delete) {
        LoadDialog("deleteConfirm");
    } else if (m_mode == kFileMode_CopyTarget) {
        LoadDialog("copyConfirm");
    } else if (PlayerUtil::IsCoop() && record && record->uPlayerType != kFileSelectMenuEnvHeroFirst) {
        LoadDialog("coopMismatchConfirm");
        m_pProfile->SetVisible(false);
    } else {
        LoadDialog("fileConfirm");
    }
}

void FileSelectMenuEnv::OnEnterState() {
    m_bStateEntered = true;
    SaveData* record = SelectedRecord();
    switch (m_state.GetState()) {
        case kFileState_Slots: EnterSlots(); break;
        case kFileState_CharacterSelect: EnterCharacterSelect(record); break;
        case kFileState_NameEntry: EnterNameEntry(record); break;
        case kFileState_BodyQuestion:
            Play(kSound_Dialog);
            m_pCursor->SetVisible(true);
            LoadDialog("bodyConfirm");
            break;
        case kFileState_BodySwap:
            CopyBodyWords(g_saveSlot, m_rBodyBackup);
            {
                const uint64 zero[kBodyWords] = {};
                SetBodyWords(&g_saveSlot, zero);
            }
            std::memset(m_rBodyNew, 0, sizeof(m_rBodyNew));
            m_pBodySwap = BodySwapEnv::Create(true, false);
            break;
        case kFileState_CheatConfirm: EnterCheatConfirm(); break;
        case kFileState_CheatActivated: EnterCheatActivated(); break;
        case kFileState_Delete:
            Play(kSound_Delete);
            m_pCursor->SetVisible(false);
            SetMode(kFileMode_Normal);
            if (record) record->Reset(false);
            g_saveManager.Save(false);
            break;
        case kFileState_DeleteAll: EnterDeleteAll(); break;
        case kFileState_Copy: EnterCopy(record); break;
        case kFileState_GamePlus:
            Play(kSound_Copy);
            m_pCursor->SetVisible(false);
            if (record) record->StartNewGamePlus();
            g_saveManager.Save(false);
            for (uint32 id : {uint32(kItem_Side14), uint32(kItem_Side15), uint32(kItem_GamePlusHint)})
                SetItemVisible(id, false);
            break;
        case kFileState_Confirm: EnterConfirm(); break;
        case kFileState_GamePlusConfirm:
            Play(kSound_Dialog);
            m_pCursor->SetVisible(true);
            if (record && IsFileCleared(*record)) {
                LoadDialog(record->uGameCompleteCount > 0 ? "gamePlusClear" : "gamePlusConfirm");
                m_pProfile->SetVisible(false);
            } else {
                m_state.SetState(kFileState_Slots);
            }
            break;
        case kFileState_GamePlusHold:
            LoadDialog("gamePlusHold");
            m_pCursor->SetVisible(false);
            m_holdTime = 0.0f;
            if (!m_pHoldGauge) {
                m_pHoldGauge = new ButtonHoldBox(&passMenu);
                m_pHoldGauge->SetPosition(tbVector3(-5.6f, -7.2f, 0.0f));
                m_pHoldGauge->SetShown(true);
                m_pMenuManager->AddItem(m_pHoldGauge);
            }
            break;
        case kFileState_DeleteAllConfirm:
            Play(kSound_Dialog);
            SetItemVisible(12, false);
            m_pCursor->SetVisible(true);
            if (m_mode == kFileMode_Delete) LoadDialog("deleteAllConfirm");
            break;
        case kFileState_Start: EnterStart(); break;
        default: break;
    }
}

void FileSelectMenuEnv::EnterSlots() {
    if (m_pMenuManager->GetLayout()) m_pMenuManager->LoadPage("fileSlot");
    SetSlotTexts();
    if (m_mode == kFileMode_Delete) {
        m_pMenuManager->InsertAction(kItem_DeleteAll, kItem_DeleteMode, kItem_FirstSlot, kMenuInput_Right,
                                     kMenuInput_Left);
    }
    SetItemVisible(kItem_DeleteAll, m_mode == kFileMode_Delete);
    m_pCursor->SetVisible(true);
    m_pCursor->SetOffset(-0.1f, 0.0f, 0.0f);
    m_pMenuManager->SetSelection(m_selectedId, true, false);
    RefreshSelection(m_selectedId);
}

void FileSelectMenuEnv::EnterCharacterSelect(const SaveData* record) {
    SetHeroAnimsVisible(false);
    m_pCursor->SetVisible(false);
    // The prompt brings its own heading where the file header stands.
    for (uint32 id : {uint32(kItem_Header), uint32(kItem_EmptyPanel), uint32(kItem_Side14), uint32(kItem_Side15)})
        SetItemVisible(id, false);
    if (!m_pCharacterSelect) {
        m_pCharacterSelect = new CharacterSelectPrompt(record ? int32(record->uPlayerType) : 0, false);
        AddComponent(m_pCharacterSelect, true);
    }
}

void FileSelectMenuEnv::EnterNameEntry(const SaveData* record) {
    SetHeroAnimsVisible(false);
    const int32 previous = m_state.GetPreviousState();
    if (previous != kFileState_CheatConfirm && previous != kFileState_CheatActivated &&
        previous != kFileState_BodyQuestion) {
        m_rEnteredCheat[0] = 0;
    }
    std::memset(m_rBodyBackup, 0, sizeof(m_rBodyBackup));
    std::memset(m_rBodyNew, 0, sizeof(m_rBodyNew));
    m_pCursor->SetVisible(false);
    m_pProfile->SetVisible(false);
    SetItemVisible(kItem_EmptyPanel, false);
    SetItemVisible(kItem_Panel, false);
    m_pNameEntry = new NameEntryPrompt(record ? int32(record->uPlayerType) : -1);
    AddComponent(m_pNameEntry, true);
    if (previous == kFileState_BodyQuestion && record) {
        char name[SaveData::kPlayerNameLength + 1];
        CopyName(name, int32(sizeof(name)), record->m_rPlayerName);
        m_pNameEntry->SetName(name);
    }
}

void FileSelectMenuEnv::EnterCheatConfirm() {
    Play(kSound_Dialog);
    m_pCursor->SetVisible(true);
    LoadDialog("cheatConfirm");
    m_lightFlashTime = 1.2f;
    if (g_sessionManager.FindCheatByName(m_rEnteredCheat, true) < 0) {
        if (tbMenuItem* item = m_pMenuManager->FindItemById(73))
            item->SetText(m_pMenuManager->GetText("file_name_cheat_desc_feat"));
    }
}

void FileSelectMenuEnv::EnterCheatActivated() {
    Play(kSound_Cheat);
    m_pCursor->SetVisible(false);
    LoadDialog("cheatActivated");
    m_lightFlashTime = 1.2f;
    SetItemVisible(kItem_Side14, false);
    if (g_sessionManager.FindCheatByName(m_rEnteredCheat, true) < 0) {
        if (tbMenuItem* item = m_pMenuManager->FindItemById(78)) item->SetText(" ");
        m_pMenuManager->SetItemVisualPosition(kItem_CheatNext, tbVector3(0.0f, -2.4f, 0.0f));
    }
    PlaceKeyLine(m_pMenuManager->FindItemById(kItem_CheatNext));
}

void FileSelectMenuEnv::EnterDeleteAll() {
    Play(kSound_DeleteAll);
    m_pCursor->SetVisible(false);
    for (SaveData& slot : g_saveRecord.rSaveSlots) slot.Reset(false);
    g_saveManager.Save(false);
    g_saveManager.ApplyInputConfigAll();
    {
        tbSoundManager& sound = tbSoundManager::GetInstance();
        for (int32 scene = 0; scene < 3 && scene < int32(sound.GetSceneCount()); ++scene) {
            if (tbSoundScene* s = sound.GetScene(scene))
                s->SetVolume(scene < 2 ? g_saveRecord.fVolumeSfx : g_saveRecord.fVolumeMusic);
        }
    }
    Game::SetPostProcessScaleMode(g_saveRecord.uScreenScaleMode == 1);
}

void FileSelectMenuEnv::EnterCopy(SaveData* record) {
    Play(kSound_Copy);
    m_pCursor->SetVisible(false);
    SaveData* source = SlotRecord(SlotOfItem(m_copySourceId, m_copySourcePage));
    if (source && record && source != record) {
        record->Reset(false);
        std::memcpy(static_cast<void*>(record), source, sizeof(SaveData));
        // The name travels as a terminated string whatever the source held.
        record->m_rPlayerName[SaveData::kPlayerNameLength - 1] = 0;
    }
    g_saveManager.Save(false);
}

void FileSelectMenuEnv::EnterStart() {
    m_pCursor->SetVisible(false);
    for (uint32 id : {uint32(kItem_Side14), uint32(kItem_Side15), uint32(kItem_GamePlusHint)})
        SetItemVisible(id, false);
    m_pTitleLogo = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_pTitleLogo, "menus/titleScreen.anb")) {
        const char* sequence = kTitleSequences[g_saveSlot.uPlayerType < 4 ? g_saveSlot.uPlayerType : 0];
        if (m_pTitleLogo->HasSequence(sequence)) m_pTitleLogo->PlaySequence(sequence, -1, 1.0f, true);
    }
    m_pTitleLogo->SetPosition(m_logoStart);
    m_pTitleLogo->GetRenderObject().m_drawDepth = 4.0f;
    m_pTitleLogo->SetVisible(false);
    AddComponent(m_pTitleLogo, true);
    ObjectUtil::RelocalizeTitleAnim(m_pTitleLogo);
    m_lastSparkleNode = -1;
    m_bSkipLogo = false;
    if (!m_pStartFade) m_pStartFade = new tbGameFlowTransitionFade(kFileSelectMenuEnvFadeOutKind, 0.75f, 2.3f);
    m_logoTween.m_begin = 0.0f;
    m_logoTween.m_change = 1.0f;
    m_logoTween.Start(1, 0.8f);
}

void FileSelectMenuEnv::UpdateHold() {
    if (!m_pHoldGauge) return;
    const tbController* controller = tbInput::GetControllerForPlayer(0);
    const bool swapped = g_saveRecord.uInputConfirmCancelSwap != 0;
    bool held = false;
    if (controller) {
        for (const char* action :
             {"buttonC", swapped ? "buttonB" : "buttonA", "start", swapped ? "cancelMenu" : "selectMenu"}) {
            held = held || controller->ActionHeldTime(action) > 0.0f;
        }
    }
    m_holdTime = held ? m_holdTime + 2.0f * m_frameTime : 0.0f;
    if (!controller) return;
    if (m_holdTime == 0.0f) m_bReleasedSeen = true;
    // The press that opened the dialog does not count: the hold starts after one release.
    if (!m_bReleasedSeen) m_holdTime = 0.0f;
    const f32 fill = m_holdTime / kHoldFull;
    m_pHoldGauge->SetAmount(fill < 0.0f ? 0.0f : fill > 1.0f ? 1.0f : fill);
    m_pHoldGauge->SetFillColour(0xFFFC4868u);
    if (m_holdTime > 0.0f && !m_sound.IsPlaying(kSound_Hold)) Play(kSound_Hold);
    if (m_holdTime == 0.0f) m_sound.Stop(kSound_Hold, true);
    if (m_holdTime >= kHoldFull) m_state.SetState(kFileState_GamePlus);
}

void FileSelectMenuEnv::UpdateSparkles() {
    for (tbAnimComponent* sparkle : m_rSparkles) {
        if (sparkle->IsVisible() && (!sparkle->IsPlaying(kFileSelectMenuEnvSparkleSequence) ||
                                     sparkle->HasFinished(kFileSelectMenuEnvSparkleSequence))) {
            sparkle->SetVisible(false);
        }
    }
    for (int32 k = 0; k < kSparkleCount; ++k) {
        if (!m_state.PassedTime(kSparkleStart + kSparkleStep * f32(k))) continue;
        int32 node = int32(tbRandom::Next() % kSparkleNodes);
        while (node == m_lastSparkleNode) node = int32(tbRandom::Next() % kSparkleNodes);
        m_lastSparkleNode = node;
        char name[16];
        std::snprintf(name, sizeof(name), "sparkle%i", node);
        const tbVector3 logo = m_pTitleLogo->GetPosition();
        const tbVector3 at = m_pTitleLogo->GetNodePosition(name);
        tbAnimComponent* sparkle = m_rSparkles[k];
        sparkle->SetPosition(tbVector3(logo.x + at.x, logo.y + at.y, kSparkleDepth));
        if (sparkle->HasSequence(kFileSelectMenuEnvSparkleSequence))
            sparkle->PlaySequence(kFileSelectMenuEnvSparkleSequence, 1, 1.0f, true);
        sparkle->GetRenderObject().m_drawDepth = kSparkleDrawOrder + tbRandom::UnitF();
        sparkle->SetVisible(true);
    }
}

void FileSelectMenuEnv::UpdateStart() {
    const f32 t = m_state.GetTimeInState();
    if (m_pStartFade) m_pStartFade->Update(m_frameTime);
    if (Game::IsSingleCampaignEdition()) m_bSkipLogo = true;
    if (t >= 1.0f / 6.0f) m_startToSkip.m_enabled = true;
    if (m_state.PassedTime(0.7f) && !m_bSkipLogo) m_pTitleLogo->SetVisible(true);
    if (m_pTitleLogo->IsVisible()) {
        if (t > 0.7f) {
            m_logoTween.Update(m_frameTime);
            m_pTitleLogo->SetPosition(m_logoStart + (m_logoEnd - m_logoStart) * m_logoTween.m_value);
        }
        UpdateSparkles();
    }
    const bool skip = m_startToSkip.m_skipRequested;
    const bool done = !tbGameFlow::IsChangingState() &&
                      ((m_pStartFade && m_pStartFade->IsDone()) || (m_bSkipLogo && t >= kSkipLogoLeave));
    if (m_bStartHandedOver || (!skip && !done) || tbGameFlow::IsChangingState()) return;
    m_startToSkip.m_enabled = false;
    int32 fadeIn = kMenuToMenu;
    const int32 next = ChooseStartState(&fadeIn);
    const bool story = next == GAMESTATE_MENU_STORYBOOK;
    auto* in = new tbGameFlowTransitionFade(fadeIn, story ? 1.0f : 0.75f, 0.0f);
    auto* out = new tbGameFlowTransitionFade(kFileSelectMenuEnvFadeOutKind, (skip && t < 1.0f) ? 0.6f : 1.0f / 60.0f,
                                             story ? 0.8f : 1.0f / 60.0f);
    out->SetDepthOffset(-10.0f);
    tbGameFlow::ChangeStateWithTransitions(next, in, out);
    m_bStartHandedOver = true;
}

void FileSelectMenuEnv::UpdateState() {
    SaveData* record = SelectedRecord();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kFileState_CharacterSelect:
            if (m_pCharacterSelect && !m_pCharacterSelect->IsDone()) break;
            if (m_pCharacterSelect && record) {
                record->uPlayerType = uint32(m_pCharacterSelect->m_chosenHeroType);
                g_saveRecord.uLastCampaignTypePlayed = record->uPlayerType;
                ApplyLayoutVariant();
            }
            m_state.SetState(kFileState_NameEntry);
            break;
        case kFileState_NameEntry: {
            if (!m_pNameEntry || !m_pNameEntry->IsDone()) break;
            const char* name = m_pNameEntry->GetName();
            if (g_sessionManager.FindCheatByName(name, false) >= 0) {
                CopyName(m_rEnteredCheat, kCheatBytes, name);
                m_state.SetState(kFileState_CheatConfirm);
            } else if (record) {
                CopyName(record->m_rPlayerName, SaveData::kPlayerNameLength, name);
                if (record->uPlayerType == kFileSelectMenuEnvHeroFirst) {
                    m_state.SetState(kFileState_BodyQuestion);
                } else {
                    CommitNewFile();
                    m_state.SetState(kFileState_Slots);
                }
            } else {
                m_state.SetState(kFileState_Slots);
            }
            break;
        }
        case kFileState_BodySwap:
            if (m_pBodySwap) {
                m_pBodySwap->Update(m_frameTime);
                if (!m_pBodySwap->IsClosed()) break;
                BodySwap::LoadFromSave();
                delete m_pBodySwap;
                m_pBodySwap = nullptr;
            }
            CopyBodyWords(g_saveSlot, m_rBodyNew);
            CommitNewFile();
            m_state.SetState(kFileState_Slots);
            break;
        case kFileState_CheatActivated: {
            static constexpr uint32 kColours[] = {0xFF8C0094u, 0xFFD400DCu, 0xFFFC78FCu, 0xFFFCB8FCu};
            int32 index = 2 - int32(-3.0f * std::sin(2.0f * 3.14159265f * t));
            index = index < 0 ? 0 : index > 3 ? 3 : index;
            if (tbMenuItem* item = m_pMenuManager->FindItemById(77)) item->SetTextColor(kColours[index]);
            break;
        }
        case kFileState_Delete:
        case kFileState_Copy:
            if (t > 0.8f) {
                RefreshSelection(m_selectedId);
                // After a copy the source stays marked for the next one.
                if (m_state.GetState() == kFileState_Copy) m_bArrowShown = true;
                m_state.SetState(kFileState_Slots);
            }
            break;
        case kFileState_DeleteAll:
            if (t > 1.0f) {
                m_state.SetState(kFileState_Slots);
                SetMode(kFileMode_Normal);
            }
            break;
        case kFileState_GamePlus:
            if (m_state.PassedTime(0.1f)) m_pProfile->FlashGamePlus();
            if (t > 1.0f) {
                RefreshSelection(m_selectedId);
                m_state.SetState(kFileState_Slots);
            }
            break;
        case kFileState_GamePlusHold: UpdateHold(); break;
        case kFileState_Start: UpdateStart(); break;
        default: break;
    }
}

void FileSelectMenuEnv::OnExitState() {
    const int32 now = m_state.GetState();
    switch (m_state.GetPreviousState()) {
        case kFileState_Slots:
            m_pCursor->SetOffset(0.0f, 0.0f, 0.0f);
            SetItemVisible(kItem_GamePlusHint, false);
            m_pMenuManager->RemovePage("fileSlot");
            break;
        case kFileState_CharacterSelect:
            SetItemVisible(kItem_Header, true);
            SetItemVisible(kItem_Side14, true);
            SetItemVisible(kItem_Side15, true);
            if (m_pCharacterSelect) {
                RemoveComponent(m_pCharacterSelect);
                delete m_pCharacterSelect;
                m_pCharacterSelect = nullptr;
            }
            break;
        case kFileState_NameEntry:
            if (m_pNameEntry) {
                RemoveComponent(m_pNameEntry);
                delete m_pNameEntry;
                m_pNameEntry = nullptr;
            }
            break;
        case kFileState_BodyQuestion: m_pMenuManager->RemovePage("bodyConfirm"); break;
        case kFileState_BodySwap:
            delete m_pBodySwap;
            m_pBodySwap = nullptr;
            SetBodyWords(&g_saveSlot, m_rBodyBackup);
            break;
        case kFileState_CheatConfirm: m_pMenuManager->RemovePage("cheatConfirm"); break;
        case kFileState_CheatActivated:
            m_pMenuManager->RemovePage("cheatActivated");
            SetItemVisible(kItem_Side14, true);
            break;
        case kFileState_Confirm:
            for (const char* page : kFileSelectMenuEnvConfirmPages) m_pMenuManager->RemovePage(page);
            RefreshSelection(m_selectedId);
            break;
        case kFileState_DeleteAllConfirm:
            RemoveDialogPages({"deleteConfirm", "copyConfirm", "deleteAllConfirm", "fileConfirm", "gamePlusConfirm",
                               "gamePlusClear"});
            break;
        case kFileState_GamePlusConfirm:
            RemoveDialogPages({"gamePlusConfirm", "gamePlusClear"});
            if (now != kFileState_GamePlusHold) RefreshSelection(m_selectedId);
            break;
        case kFileState_GamePlusHold:
            m_pMenuManager->RemovePage("gamePlusHold");
            m_holdTime = 0.0f;
            m_bReleasedSeen = false;
            m_sound.Stop(kSound_Hold, true);
            if (now == kFileState_GamePlus) RefreshSelection(m_selectedId);
            if (m_pHoldGauge) {
                m_pMenuManager->RemoveItem(m_pHoldGauge);
                delete m_pHoldGauge;
                m_pHoldGauge = nullptr;
            }
            break;
        case kFileState_GamePlus:
            SetGamePlusHint(false);
            SetItemVisible(kItem_Side14, true);
            SetItemVisible(kItem_Side15, true);
            break;
        default: break;
    }
}

void FileSelectMenuEnv::Update(float dt) {
    m_frameTime = dt;
    if (m_bArrowShown) m_pArrow->SetVisible(m_copySourcePage == m_page);
    if (m_lightFlashTime > 0.0f) {
        m_lightFlashTime -= dt;
        if (m_lightFlashTime <= 0.0f) {
            ControllerLight::Reset();
        } else {
            const uint32 v = 55u + uint32(200.0f * (f32(int32(m_lightFlashTime * 60.0f) % 24) / 24.0f));
            ControllerLight::SetColorAll(0xFF000000u | (v << 8) | (v << 16), 5);
        }
    }
    if (m_screenTime < 10.0f) m_screenTime += dt;
    // While the figure-scan prompt is open it alone answers the pads: the menu and the state
    // machine wait.
    if (m_pFiglinkDisplay && m_pFiglinkDisplay->GetPrompt()) {
        m_pFiglinkDisplay->Update(dt);
        return;
    }
    tbEnv::Update(dt);
    UpdateKeyLine();
    if (!m_pFiglinkDisplay) return;
    if (m_pCoopIcon) {
        m_pCoopIcon->SetPosition(m_coopIconPos);
        m_pCoopIcon->SetVisible(PlayerUtil::IsCoop());
        m_pCoopIcon->Update(0.0f);
    }
    m_pFiglinkDisplay->SetActive(!m_state.IsStatePending() && m_state.GetState() == kFileState_Slots &&
                                 Game::HasCampaignGorvin());
    m_pFiglinkDisplay->Update(dt);
}
