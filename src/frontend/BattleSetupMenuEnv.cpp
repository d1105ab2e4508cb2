#include "frontend/BattleSetupMenuEnv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbStringTableFormat.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuLevel.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/TextFormat.h"
#include "frontend/BattleDifficultyMenu.h"
#include "frontend/BattleMenuScore.h"
#include "frontend/BattleOptionObject.h"
#include "frontend/BattlePlayerMenu.h"
#include "frontend/BattleRoulettePage.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbKeyboard.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "menus/BlinkingCursor.h"
#include "menus/ButtonHoldBox.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleUnlocks.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kSetupThemePalettes[4] = {994, 995, 996, 997};
constexpr const char* kSetupBorderAnims[4] = {"borderComplete", "borderCompletePractice", "borderCompleteTarget",
                                              "borderCompleteStory"};
constexpr const char* kSetupTrimmedBorderAnims[4] = {"borderCompleteTrimmed", "borderCompleteTrimmed",
                                                     "borderCompleteTrimmedTarget", "borderCompleteTrimmedStory"};
constexpr const char* kSetupBackgroundAnims[4] = {"levelSelectBG", "levelSelectBGPractice", "levelSelectBGTarget",
                                                  "levelSelectBGStory"};
constexpr uint32 kSetupLockedTint = 0xFF505050u;
constexpr int32 kSetupPracticePartnerBehaviour = 6;
constexpr f32 kSetupDropHeight = 26.0f;
constexpr f32 kSetupRevealShake = 0.25f;
/// The room inside a grid cell's border that its portrait may fill, in screen units.
constexpr f32 kSetupPortraitRoom = 2.8f;
constexpr uint32 kSetupTween_Drop = 5;
constexpr uint32 kSetupTween_Shake = 25;
constexpr f32 kSetupPressStartY = -20.0f;
/// Where the start bar settles: over the screen's title, clear of the boxes' label lines and
/// the grid's name tags.
constexpr f32 kSetupPressStartRestY = 9.6f;
/// The call to start stands a little over the bar's middle: the part of the bar that is seen
/// (its top is cut by the screen's edge) holds the key cap, which stood over its lower edge.
constexpr f32 kSetupPressStartTextLift = 0.15f;
/// The leader's line stands level with the step's title at the screen's top left: below the
/// title the rules' rows, the stage preview and the character grid (which the difficulty step
/// keeps showing) leave it no room.
constexpr f32 kLeaderLineX = -14.0f, kLeaderLineY = 10.2f;

// Sound events.
constexpr int32 kSetupSound_Confirm = 78;
constexpr int32 kSetupSound_Back = 77;
constexpr int32 kSetupSound_StageGo = 75;
constexpr int32 kSetupSound_Start = 876;
constexpr int32 kSetupSound_Slide = 386;
constexpr int32 kSetupSound_Home = 394;
constexpr int32 kSetupSound_Go = 163;
constexpr int32 kSetupSound_Versus = 850;
constexpr int32 kSetupSound_Block = 380;
constexpr int32 kSetupSound_Crash = 151;
constexpr int32 kSetupSound_ShakeA = 257, kSetupSound_ShakeB = 258;
constexpr int32 kSetupSound_Drop = 196, kSetupSound_Landed = 193;
constexpr int32 kSetupSound_Move = 72;
constexpr int32 kSetupSound_Refuse = 253;
constexpr const char* kSetupStageBacks[4] = {"levelSelectBG", "levelSelectBGPractice", "levelSelectBGTarget",
                                             "levelSelectBGStory"};
constexpr const char* kSetupSizeIndicators[3] = {"sizeIndicatorSM", "sizeIndicatorMID", "sizeIndicatorLG"};
constexpr f32 kSetupDemoSelectHold = 6.0f;
constexpr uint32 kSetupStageNameAlign = 0x04;
constexpr uint32 kSetupTitleAlign = 0x04;
constexpr f32 kSetupStageNameY = 0.0f;
const tbVector3 kSetupStageSizeAt(4.9f, 1.5f, -2.0f);
constexpr f32 kSetupLeaderLost = 0.5f;
constexpr f32 kSetupScoreX = 13.0f;
constexpr f32 kSetupScoreY[2] = {-0.4f, -6.8f};

bool SetupIsDemoMode() { return g_sessionManager.IsFlagSet(BattleSetupMenuEnv::kDemoModeFlag); }

int32 SetupLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

/// The boxes the kind shows: four in versus, two otherwise.
int32 SetupBoxCountFor(int32 kind) { return kind == BattleSettings::kKind_Versus ? 4 : 2; }

}  // namespace

// ---- construction --------------------------------------------------------------------------

BattleSetupMenuEnv::BattleSetupMenuEnv() : m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    tbRenderPass::SetScreenClearColor(kBlack);
    LoadSettingsAndUnlocks();
    ArriveFrom(tbGameFlow::GetPreviousState());
    PlayerUtil::SetupCoopSession();
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    CheckEntryTable();
    if (m_broken) return;

    m_state.SetState(kState_Characters);
    Build();
}

void BattleSetupMenuEnv::LoadSettingsAndUnlocks() {
    m_kind = BattleSettings::GetMode();
    BattleSettings::Options& options = BattleSettings::GetOptions();
    options.teamPageOpen = false;
    BattleSettings::LoadSavedOptions();
    BattleSettings::LoadCharacterEntries();
    if (BattleSettings::IsRouletteActive()) BattleSettings::ResetForRoulette();
    if (options.teamShuffle && BattleSettings::AreTeamsActive()) {
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::GetSlot(i)->team = 0;
    }
    m_newCharacters = BattleUnlocks::GetNewCharacterMask();
    for (uint64 m = m_newCharacters; m; m &= m - 1) ++m_newCharacterCount;
    g_saveRecord.uBattleStagesReveal |= BattleUnlocks::GetNewStageMask();
    m_newStages = g_saveRecord.uBattleStagesReveal;
    for (uint64 m = m_newStages; m; m &= m - 1) ++m_newStageCount;
    m_takenCount = 0;
    ControllerLight::SetColorAll(GetThemeColor(), ControllerLight::kPriority_Normal);
    BattleRoulettePage::DrawCandidates(m_rouletteCandidates);

    if (m_kind == BattleSettings::kKind_Practice) {
        for (int32& word : options.practiceWords) word = 0;
        options.practiceWords[1] = kSetupPracticePartnerBehaviour;
        for (int32& entry : options.practiceEntries) entry = -1;
        BattleSettings::GetSlot(1)->computerLevel = kSetupPracticePartnerBehaviour;
    }
    g_sessionManager.Reset();
}

void BattleSetupMenuEnv::ArriveFrom(int32 previous) {
    if (previous == GAMESTATE_MENU_TITLE || previous == GAMESTATE_BATTLE_TITLE || previous == GAMESTATE_DEVINIT) {
        BattleSettings::ResetForVisit();
        // A fresh visit starts with empty boxes: whoever joins picks again and wins from nothing.
        for (int32 i = 0; i < kBoxCount; ++i) {
            if (!(m_kind == BattleSettings::kKind_Practice && i == 1)) BattleSettings::ClearSlot(i, false);
        }
        BattleSettings::LoadSavedOptions();
        if (tbInput::Exists()) {
            for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel)
                tbInput::GetController(channel)->LoadActionMap(tbInput::kActionMapFile);
        }
    } else {
        m_returnFlag = 3;
        BattleSettings::RestoreControllers();
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
            BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
            if (!BattleSettings::IsSlotPlaying(i, true)) continue;
            if (slot->temporary != BattleSettings::kSlotAttribute_Own ||
                (m_kind == BattleSettings::kKind_Story && slot->computerLevel > 0)) {
                BattleSettings::ClearSlot(i, false);
                continue;
            }
            if (slot->randomKind != 0) BattleSettings::ResolveRandomCharacter(i, false);
            if (slot->computerLevel == 0 && i < kBoxCount && tbInput::Exists() && m_takenCount < kBoxCount)
                m_taken[m_takenCount++] = tbInput::GetPlayerChannel(i);
        }
        BattleSettings::SaveIfAllowed();
    }
}

void BattleSetupMenuEnv::CheckEntryTable() {
    // The entry table is data from disk: one that lacks what the grid needs sends the players
    // back to the title rather than reading cells that are not there.
    const struct {
        const char* column;
        const char* assertion;
    } kColumns[] = {
        {BattleCharacterTable::kSpeakerColumn, "m_colSpeaker != tbStringTableFormat::kInvalidIndex"},
        {BattleCharacterTable::kPortraitColumn, "m_colPortrait != tbStringTableFormat::kInvalidIndex"},
        {BattleCharacterTable::kAnimColumn, "m_colAnim != tbStringTableFormat::kInvalidIndex"},
    };
    for (const auto& c : kColumns) {
        if (!m_broken && !BattleCharacterTable::HasEntryColumn(c.column)) {
            tbLog("BattleSetupMenuEnv: \"%s\" has no \"%s\" column (%s); back to the versus title\n",
                  BattleCharacterTable::kEntryTable, c.column, c.assertion);
            m_broken = true;
        }
    }
    if (!m_broken && BattleCharacterTable::GetEntryCount() < 2) {
        tbLog("BattleSetupMenuEnv: \"%s\" has %d entries (m_totalEntryCount > 1); back to the versus title\n",
              BattleCharacterTable::kEntryTable, BattleCharacterTable::GetEntryCount());
        m_broken = true;
    }
}

void BattleSetupMenuEnv::Build() {
    m_camera = MenuLevel::MakeCamera(tbVector3(0.0f, 0.0f, -25.0f), 3.6f);
    SetGameCamera(m_camera);

    const int32 kind = m_kind >= 0 && m_kind < 4 ? m_kind : 0;
    m_background =
        MenuAnim::Make(&passBackground, kLevelBundle, kSetupBackgroundAnims[kind], tbVector3(0.0f, 0.0f, 20.0f));
    if (kind != 0) MenuAnim::SetPalette(m_background, GetThemePalette());
    AddComponent(m_background, true);

    m_menu = new tbMenuManager(this);
    m_menu->SetRenderPass(&passMenu);
    m_menu->SetLayout(kLayout, kStrings);
    if (m_menu->GetLayout()) m_menu->LoadPage("base");
    AddComponent(m_menu, true);

    BuildStepTexts();
    BuildKeyLines();

    m_border = MenuAnim::Make(&passMenu, kBorderBundle, nullptr, tbVector3(0.0f, 0.0f, 1.0f));
    AddComponent(m_border, true);
    BuildGrid();

    const int32 boxes = SetupBoxCountFor(m_kind);
    (void)boxes;
    BuildPlayerBoxes();
    NarrowRandomPicks();
    BattleSettings::RefreshStageStatus();

    BuildStagePage();
    if (m_kind == BattleSettings::kKind_Targets || m_kind == BattleSettings::kKind_Story) {
        const int32 count = m_kind == BattleSettings::kKind_Targets ? 2 : 1;
        for (int32 i = 0; i < count; ++i) {
            m_scores[i] = new BattleMenuScore(
                this, m_kind == BattleSettings::kKind_Story ? int32(BattleMenuScore::kKind_StoryTime) : i);
            AddComponent(m_scores[i], true);
        }
        UpdateScoreDisplays();
    }
}

void BattleSetupMenuEnv::BuildStepTexts() {
    m_title = new tbTextComponent();
    // A step's title stands over the middle of the screen.
    m_title->Init(tbTextDef(&passMenu, kFont).Colour(kWhite).Align(kSetupTitleAlign));
    m_title->SetPosition(tbVector3(0.0f, 10.2f, -2.0f));
    AddComponent(m_title, true);

    for (int32 t = 0; t < 2; ++t) {
        m_pressStart[t] = MenuAnim::Make(&passMenu, kStartBundle, nullptr, tbVector3(0.0f, 0.0f, -6.0f));
        m_pressStart[t]->SetVisible(false);
        AddComponent(m_pressStart[t], true);
    }
    m_pressStartText = new tbTextComponent();
    // Dark on the bright start bar: white letters all but vanish on it.
    m_pressStartText->Init(tbTextDef(&passMenu, kFont)
                               .Content(GetText("battle_press_start_setup"))
                               .Colour(0xFF202020u)
                               .Align(tbRenderObjectFont::kAlign_Centre));
    m_pressStartText->SetPosition(tbVector3(0.0f, kSetupPressStartRestY + kSetupPressStartTextLift, -7.0f));
    m_pressStartText->SetVisible(false);
    AddComponent(m_pressStartText, true);

    m_holdText = new tbTextComponent();
    m_holdText->Init(tbTextDef(&passMenu, kFont).Content(GetText("battle_hold_back")).Colour(kWhite));
    m_holdText->SetPosition(tbVector3(-19.0f, -10.6f, -8.0f));
    m_holdText->SetVisible(false);
    AddComponent(m_holdText, true);
}

void BattleSetupMenuEnv::BuildKeyLines() {
    // The rules page names its keys at its foot: nothing else on it says how to change a rule
    // or how to leave.
    m_rulesKeys = new tbTextComponent();
    m_rulesKeys->Init(tbTextDef(&passMenu, kFont).Content(GetText("battle_options_keys")).Colour(kWhite).Align(4));
    m_rulesKeys->SetPosition(tbVector3(0.0f, -10.4f, -8.0f));
    m_rulesKeys->SetVisible(false);
    AddComponent(m_rulesKeys, true);

    // The stage grid names its keys at the same foot: the grid alone does not say which key
    // fights on the stage under the frame, nor which one goes back to the fighters.
    m_stageKeys = new tbTextComponent();
    m_stageKeys->Init(tbTextDef(&passMenu, kFont).Content(GetText(StageKeysName())).Colour(kWhite).Align(4));
    // Below the open boxes' join lines, which stay up beside the grid, and high enough that the
    // key caps' frames clear the screen's foot.
    m_stageKeys->SetPosition(tbVector3(0.0f, -10.3f, -8.0f));
    m_stageKeys->SetVisible(false);
    AddComponent(m_stageKeys, true);

    // Beside the step's title, the rules and the stage step say whose keys drive them: with two
    // people at the set-up nothing else tells them who chooses.
    m_leaderLine = new tbTextComponent();
    m_leaderLine->Init(tbTextDef(&passMenu, kFont).Colour(kWhite).Align(4));
    m_leaderLine->SetPosition(tbVector3(kLeaderLineX, kLeaderLineY, -8.0f));
    m_leaderLine->SetVisible(false);
    AddComponent(m_leaderLine, true);
    if (m_menu) {
        m_holdBar = new ButtonHoldBox(&passMenu);
        m_holdBar->SetPosition(tbVector3(-19.0f, -9.4f, -8.0f));
        m_holdBar->SetShown(false);
        m_menu->AddItem(m_holdBar);
    }
}

void BattleSetupMenuEnv::BuildPlayerBoxes() {
    for (int32 i = 0; i < kBoxCount; ++i) {
        const int32 s = BattlePlayerMenu::MapBoxSlot(i, m_kind);
        const tbVector3 at(s % 2 == 0 ? -17.8f : 8.7f, s < 2 ? -0.2f : 0.3f, 0.0f);
        GridCursor& cursor = m_cursors[i];
        cursor.cursor = new BlinkingCursor(&passMenu, kSelectBundle, "characterCursor", -1);
        cursor.cursor->MoveTo(tbVector3(3.2f * f32(s), 0.0f, -1.0f), true);
        cursor.cursor->SetVisible(false);
        AddComponent(cursor.cursor, true);
        char tag[24];
        snprintf(tag, sizeof(tag), "characterCursorP%d", i + 1);
        cursor.tag = MenuAnim::Make(&passMenu, kSelectBundle, tag, tbVector3());
        cursor.tag->SetVisible(false);
        AddComponent(cursor.tag, true);
        cursor.tagText = new tbTextComponent();
        // Centred on its tag's text place: a text hung by its corner spills half a line onto
        // the cursor frame, or onto the tag of the next player stacked on the same fighter.
        cursor.tagText->Init(tbTextDef(&passMenu, kFont)
                                 .Colour(kWhite)
                                 .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle));
        cursor.tagText->SetVisible(false);
        AddComponent(cursor.tagText, true);
        const BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        char label[32];
        TextFormat::Format(label, sizeof(label),
                           GetText(slot->computerLevel > 0 ? "menu_ai_short" : "menu_player_short"), {i + 1});
        cursor.tagText->SetText(label);
        cursor.character = BattleSettings::IsSlotPlaying(i, true) ? slot->character : -1;
        m_boxes[i] = new BattlePlayerMenu(at, i, this);
        AddComponent(m_boxes[i], true);
    }
}

void BattleSetupMenuEnv::NarrowRandomPicks() {
    if (m_returnFlag == 3 && !m_grid.HasSpareCell()) {
        for (int32 i = 0; i < kBoxCount; ++i) {
            BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
            if (slot->character == BattleSettings::kRandomAllEntry) {
                slot->character = BattleSettings::kRandomEntry;
                slot->randomKind = 1;
            }
        }
    }
}

void BattleSetupMenuEnv::BuildStagePage() {
    m_stageName = new tbTextComponent();
    // Centred under the preview, above the stage icons: its two lines ("STAGE:" and the name)
    // ran down into the icons' first row.
    m_stageName->Init(tbTextDef(&passMenu, kFont).Colour(kWhite).Align(kSetupStageNameAlign));
    m_stageName->SetPosition(tbVector3(0.0f, kSetupStageNameY, -2.0f));
    AddComponent(m_stageName, true);
    m_stagePreview =
        MenuAnim::Make(&passMenu, BattleStageTable::GetStage(0).previewBundle, nullptr, tbVector3(0.0f, 4.0f, -1.0f));
    AddComponent(m_stagePreview, true);
    // In the preview's lower right corner: beside the name it stood over the boxes' labels.
    m_stageSize = MenuAnim::Make(&passMenu, kLevelBundle, kSetupSizeIndicators[0], kSetupStageSizeAt);
    AddComponent(m_stageSize, true);
    m_stageFrame = MenuAnim::Make(&passMenu, kLevelBundle, "levelSelectFrame", tbVector3());
    AddComponent(m_stageFrame, true);
    BuildStageGrid();
    m_roulette = new BattleRoulettePage(this, &passMenu, m_rouletteCandidates);
    const char* names[BattleRouletteRules::kCandidateCount];
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i)
        names[i] = GetText(BattleSettings::GetRouletteRuleKey(m_rouletteCandidates[i]));
    m_roulette->SetTexts(names, nullptr);
    m_roulette->SetVisible(false);
    ShowSelectedStage(BattleSettings::GetOptions().selectedStage);
    ShowStageGrid(false);
}

// ---- the stage step ------------------------------------------------------------------------

void BattleSetupMenuEnv::BuildStageGrid() {
    int32 status[BattleStageTable::kStageCount];
    for (int32 i = 0; i < BattleStageTable::kStageCount; ++i) status[i] = BattleSettings::GetStageStatus(i);
    m_stageGrid.Build(status, SetupIsDemoMode());
    const int32 kind = m_kind >= 0 && m_kind < 4 ? m_kind : 0;
    for (int32 i = 0; i < BattleStageGrid::kMaxIcons; ++i) {
        for (tbAnimComponent** art : {&m_stageIcons[i], &m_stageBacks[i]}) {
            if (*art) {
                RemoveComponent(*art);
                delete *art;
                *art = nullptr;
            }
        }
        if (i >= m_stageGrid.GetCount()) continue;
        const BattleStage& stage = BattleStageTable::GetStage(m_stageGrid.GetStage(i));
        const tbVector3 at = m_stageGrid.GetIconPosition(i);
        m_stageIcons[i] = MenuAnim::Make(&passMenu, stage.iconBundle, stage.iconAnim, at);
        if (stage.iconFrame >= 0 && stage.iconFrame < m_stageIcons[i]->GetFrameCount())
            m_stageIcons[i]->SetFrame(stage.iconFrame);
        m_stageBacks[i] = MenuAnim::Make(&passMenu, kLevelBundle, kSetupStageBacks[kind], at + tbVector3(0, 0, 0.1f));
        AddComponent(m_stageBacks[i], true);
        AddComponent(m_stageIcons[i], true);
    }
}

void BattleSetupMenuEnv::ShowStageGrid(bool show) {
    for (int32 i = 0; i < BattleStageGrid::kMaxIcons; ++i) {
        for (tbAnimComponent* art : {m_stageIcons[i], m_stageBacks[i]}) {
            if (art) art->SetVisible(show);
        }
    }
    for (tbAnimComponent* art : {m_stagePreview, m_stageFrame}) {
        if (art) art->SetVisible(show);
    }
    if (m_stageName) m_stageName->SetVisible(show);
    if (m_stageSize) m_stageSize->SetVisible(show && m_stageGrid.GetStage(m_stageCursor) > 0);
    if (m_stageKeys) {
        // Drawn with the key caps the players' boxes and the other versus screens show.
        if (show) m_stageKeys->SetText(GetText(StageKeysName()));
        m_stageKeys->SetVisible(show);
    }
}

void BattleSetupMenuEnv::ShowSelectedStage(int32 stage) {
    m_stageCursor = m_stageGrid.FindIndex(stage);
    const int32 shown = m_stageGrid.GetStage(m_stageCursor) >= 0 ? m_stageGrid.GetStage(m_stageCursor) : 0;
    BattleSettings::GetOptions().selectedStage = shown;
    const BattleStage& record = BattleStageTable::GetStage(shown);
    if (m_stageName) {
        if (shown == 0) {
            m_stageName->SetText(GetText(record.nameKey));
        } else {
            char text[256];
            TextFormat::Format(text, sizeof(text), GetText("map_stage_display"), {GetText(record.nameKey)});
            const int32 language = SetupLanguage();
            if (language == 9 || language == 10 || language == 11) {
                for (char* c = text; *c; ++c) {
                    if (*c == '\n') *c = ' ';
                }
            }
            m_stageName->SetText(text);
        }
    }
    if (m_stagePreview && !m_stagePreview->IsPlaying(record.previewAnim))
        m_stagePreview->PlaySequence(record.previewAnim, -1, 1.0f, true);
    if (m_stageSize) {
        const int32 size = record.sizeClass >= 0 && record.sizeClass < 3 ? record.sizeClass : 0;
        m_stageSize->PlaySequence(kSetupSizeIndicators[size], -1, 1.0f, true);
        m_stageSize->SetVisible(shown != 0 && m_stageName && m_stageName->IsVisible());
    }
    if (m_stageFrame && m_stageGrid.GetCount() > 0)
        m_stageFrame->SetPosition(m_stageGrid.GetIconPosition(m_stageCursor) + tbVector3(0.8f, 1.05f, -0.05f));
}

bool BattleSetupMenuEnv::IsSizeIndicatorShown() const { return m_stageSize && m_stageSize->IsVisible(); }

const char* BattleSetupMenuEnv::GetStageNameText() const { return m_stageName ? m_stageName->GetText() : ""; }

int32 BattleSetupMenuEnv::DrawRandomStage() {
    const int32 stage = BattleSettings::PickRandomStage(0, 0);
    return stage > 0 ? stage : BattleSettings::FindStageByState(GAMESTATE_BATTLE_COLOSSEUM);
}

tbController* BattleSetupMenuEnv::GetLeaderController() const {
    if (!tbInput::Exists()) return nullptr;
    return tbInput::GetControllerForPlayer(m_leader >= 0 ? m_leader : 0);
}

bool BattleSetupMenuEnv::IsLeaderSelectPressed() const {
    const tbController* controller = GetLeaderController();
    if (!controller) return false;
    return SetupIsDemoMode() ? controller->ActionHeldTime("select") > kSetupDemoSelectHold
                             : controller->ActionPressed("select") != 0.0f;
}

const char* BattleSetupMenuEnv::StageKeysName() const {
    // Only a versus match's rules can be changed from the stage step, so only its line names
    // the key that opens them.
    return m_kind == BattleSettings::kKind_Versus ? "battle_stage_keys_rules" : "battle_stage_keys";
}

void BattleSetupMenuEnv::OpenOptionsFromStage() {
    m_optionsFromCharacters = false;
    Play(kSetupSound_Confirm);
    StartTransition(kState_Options);
}

void BattleSetupMenuEnv::EnterStageStep() {
    for (BattleHoldRepeat& hold : m_stageHold) hold.Reset();
    // The ready fighters' boxes come back; the boxes nobody joined stay out of the step.
    for (int32 i = 0; i < kBoxCount; ++i) {
        if (m_boxes[i])
            m_boxes[i]->SetBoxVisible(i < VisibleBoxCount() &&
                                      m_boxes[i]->GetMenuState() != BattlePlayerMenu::kState_Hidden);
    }
    if (m_kind == BattleSettings::kKind_Story) {
        if (m_menu) m_menu->LoadPage("SelectDifficulty");
        if (m_title) m_title->SetText(GetText("battle_story_difficulty"));
        DestroyDifficultyMenu();
        m_difficulty = new BattleDifficultyMenu(this);
        AddComponent(m_difficulty, true);
        return;
    }
    // The stage grid and its preview, or the roulette, take the middle of the screen: the
    // fighters' grid would show through them, and the fighters' page with its hints asks for
    // what this step does not take. Back on the fighters the grid shows and the page loads again.
    ShowGrid(false);
    if (m_menu) m_menu->RemovePage("Character");
    if (BattleSettings::IsRouletteActive()) {
        if (m_menu) m_menu->LoadPage("SelectRoulette");
        if (m_title) m_title->SetText(GetText("battle_option_roulette"));
        ShowStageGrid(false);
        if (m_roulette) m_roulette->Enter();
        return;
    }
    if (m_menu) m_menu->LoadPage("SelectStage");
    if (m_title) m_title->SetText(GetText("battle_option_stage"));
    ShowStageGrid(true);
    ShowSelectedStage(BattleSettings::GetOptions().selectedStage);
}

void BattleSetupMenuEnv::HideStageStep() {
    ShowStageGrid(false);
    if (m_roulette) m_roulette->SetVisible(false);
    if (m_menu) {
        for (const char* page : {"SelectStage", "SelectRoulette", "SelectedRoulette", "SelectDifficulty"})
            m_menu->RemovePage(page);
    }
}

void BattleSetupMenuEnv::DestroyDifficultyMenu() {
    if (!m_difficulty) return;
    RemoveComponent(m_difficulty);
    delete m_difficulty;
    m_difficulty = nullptr;
}

void BattleSetupMenuEnv::UpdateStageCursor(f32 dt) {
    tbController* controller = GetLeaderController();
    bool fired[BattleHoldRepeat::kDirectionCount];
    BattleHoldRepeat::ReadAll(controller, dt, m_stageHold, fired);
    for (int32 d = 0; d < BattleHoldRepeat::kDirectionCount; ++d) {
        if (!fired[d]) continue;
        static_assert(int32(BattleHoldRepeat::kLeft) == int32(BattleStageGrid::kLeft) &&
                          int32(BattleHoldRepeat::kDown) == int32(BattleStageGrid::kDown),
                      "the hold directions are the grid's");
        const int32 next = m_stageGrid.Move(m_stageCursor, d);
        if (next == m_stageCursor) {
            Play(kSetupSound_Refuse);
            continue;
        }
        m_previousStageCursor = m_stageCursor;
        Play(kSetupSound_Move);
        ShowSelectedStage(m_stageGrid.GetStage(next));
    }
    if (!controller || tbGameFlow::IsChangingState()) return;
    if (Game::IsConfirmPressed(controller, true, false, false)) {
        BattleSettings::ShuffleTeams();
        ConfirmStage();
        return;
    }
    if (m_kind == BattleSettings::kKind_Versus && IsLeaderSelectPressed()) OpenOptionsFromStage();
}

namespace {
void SetupPlayFromRoulette(void* context, int32 event) { static_cast<BattleSetupMenuEnv*>(context)->PlaySound(event); }
}  // namespace

void BattleSetupMenuEnv::UpdateRoulette(f32 dt) {
    if (!m_roulette) return;
    tbController* controller = GetLeaderController();
    BattleRoulettePage::Input in;
    if (controller && !tbGameFlow::IsChangingState()) {
        in.confirm = Game::IsConfirmPressed(controller, true, false, false);
        in.select = IsLeaderSelectPressed();
        in.leaderLost = !controller->HadPadWithin(kSetupLeaderLost);
    }
    in.optionsAllowed = m_kind == BattleSettings::kKind_Versus;
    const int32 before = m_roulette->GetPhase();
    const BattleRoulettePage::Result result =
        m_roulette->Update(dt, GetTimeInState(), in, &SetupPlayFromRoulette, this);
    if (before == BattleRoulettePage::kPhase_Waiting && m_roulette->GetPhase() == BattleRoulettePage::kPhase_Spinning &&
        m_menu) {
        m_menu->RemovePage("SelectRoulette");
        m_menu->LoadPage("SelectedRoulette");
    }
    switch (result) {
        case BattleRoulettePage::kResult_OpenOptions: OpenOptionsFromStage(); break;
        case BattleRoulettePage::kResult_RuleChosen: {
            ShowSelectedStage(BattleSettings::GetOptions().selectedStage);
            ShowStageGrid(false);
            char key[96];
            snprintf(key, sizeof(key), "%s_desc", BattleSettings::GetRouletteRuleKey(m_roulette->GetChosenRule()));
            const char* names[BattleRouletteRules::kCandidateCount];
            for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i)
                names[i] = GetText(BattleSettings::GetRouletteRuleKey(m_rouletteCandidates[i]));
            // The rule drawn waits for its fight: the line names the key that goes on to it
            // and the one that reads about it first.
            char prompt[256];
            snprintf(prompt, sizeof(prompt), "%s    %s", GetText("battle_roulette_go"),
                     GetText("battle_roulette_info"));
            m_roulette->SetTexts(names, GetText(key), prompt);
            if (BattleSettings::AreTeamsActive()) {
                for (int32 i = 0; i < kBoxCount; ++i) {
                    if (m_boxes[i] && BattleSettings::GetSlot(i)->character >= 0)
                        m_boxes[i]->SetMenuState(BattlePlayerMenu::kState_SmallShown);
                }
            }
            break;
        }
        case BattleRoulettePage::kResult_Confirm: ConfirmStage(); break;
        default: break;
    }
}

void BattleSetupMenuEnv::UpdateDifficulty() {
    if (!m_difficulty || m_difficulty->IsStatePending() || m_state.IsStatePending()) return;
    if (m_difficulty->GetState() == BattleDifficultyMenu::kState_Done) {
        m_state.SetState(kState_MatchStarting);
    } else if (m_difficulty->GetState() == BattleDifficultyMenu::kState_Cancelled) {
        Play(kSetupSound_Back);
        m_state.SetState(kState_BackToCharacters);
    }
}

void BattleSetupMenuEnv::UpdateScoreDisplays() {
    if (!m_scores[0]) return;
    int32 character = -1;
    bool several = false;
    if (m_kind == BattleSettings::kKind_Story) {
        for (int32 i = 0; i < kBoxCount && character < 0; ++i) {
            if (BattleSettings::IsSlotPlaying(i, true))
                character =
                    m_cursors[i].character >= 0 ? m_cursors[i].character : BattleSettings::GetSlot(i)->character;
        }
    } else {
        if (m_scores[0]->IsSliding()) return;
        int32 humans = 0;
        for (int32 i = 0; i < kBoxCount; ++i) {
            if (m_boxes[i] && m_boxes[i]->IsJoined() && m_boxes[i]->IsAvailableHuman()) ++humans;
            if (BattleSettings::IsSlotPlaying(i, true))
                character =
                    m_cursors[i].character >= 0 ? m_cursors[i].character : BattleSettings::GetSlot(i)->character;
        }
        several = humans > 1;
        if (several) character = BattleMenuScore::kCooperativeEntry;
    }
    for (int32 i = 0; i < 2; ++i) {
        BattleMenuScore* score = m_scores[i];
        if (!score || score->IsSliding()) continue;
        if (score->GetCharacter() == character && score->GetTitle()) continue;
        score->SetContent(character, kSetupScoreX, kSetupScoreY[i], -3.0f, false);
    }
    (void)several;
}

// ---- the options page ----------------------------------------------------------------------

BattleOptionObject* BattleSetupMenuEnv::GetOptionRow(int32 kind) const {
    for (BattleOptionObject* row : m_optionRows) {
        if (row && row->GetKind() == kind) return row;
    }
    return nullptr;
}

void BattleSetupMenuEnv::SetOpenOptionRow(BattleOptionObject* row) {
    m_openOptionRow = row;
    if (m_menu) m_menu->SetEnabled(row == nullptr);
    // A page the rules open stands alone: the rules' rows showed through it, over its own.
    for (BattleOptionObject* option : m_optionRows) {
        if (option) option->SetVisible(row == nullptr, false, false);
    }
    for (tbTextComponent* text : {m_title, m_leaderLine}) {
        if (text) text->SetVisible(row == nullptr);
    }
}

void BattleSetupMenuEnv::BuildOptionsPage() {
    if (!m_menu) return;
    if (m_menu->GetLayout()) m_menu->LoadPage("Options");
    if (m_title) {
        m_title->SetText(GetText("options_title"));
        m_title->SetVisible(true);
    }
    if (m_rulesKeys) {
        const tbController* lead = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
        char text[160];
        const char* keys = GetText("battle_options_keys");
        if (lead && !lead->IsUsingPad() && NameKeysInHint(keys, *lead, text, int32(sizeof(text)))) keys = text;
        m_rulesKeys->SetText(keys);
        m_rulesKeys->SetVisible(true);
    }
    const int32 language = SetupLanguage();
    f32 y = (language == 9 || language == 10 || language == 11) ? 8.2f : 7.6f;
    for (int32 kind = 0; kind < kOptionRowCount; ++kind) {
        const uint32 id = kOptionFirstId + uint32(kind);
        BattleOptionObject* row = new BattleOptionObject(this, m_menu, id, tbVector3(-13.0f, y, -2.0f), kind);
        row->SetPage("Options");
        m_menu->AddItem(row);
        if (kind > 0) m_menu->AppendAction(id, id - 1, kMenuInput_Down, kMenuInput_Up);
        m_optionRows[kind] = row;
        y -= 1.6f;
    }
    m_menu->SetSelection(kOptionFirstId, true, false);
}

void BattleSetupMenuEnv::DestroyOptionsPage() {
    if (m_rulesKeys) m_rulesKeys->SetVisible(false);
    if (m_openOptionRow) SetOpenOptionRow(nullptr);
    for (BattleOptionObject*& row : m_optionRows) row = nullptr;
    if (!m_menu) return;
    for (const char* page : {"Options", "OptionsPopup", "OptionsCheats", "OptionsItems", "OptionsTeam"})
        m_menu->RemovePage(page);
    m_menu->SetEnabled(true);
}

void BattleSetupMenuEnv::UpdateOptionsPage() {
    tbController* controller = GetLeaderController();
    if (!controller || tbGameFlow::IsChangingState()) return;
    const bool confirm = Game::IsConfirmPressed(controller, true, false, false);
    const bool select = IsLeaderSelectPressed();
    if (m_openOptionRow) {
        if (confirm || select || Game::IsCancelPressed(controller, false, false)) m_openOptionRow->ClosePopup();
        return;
    }
    if (confirm || select) StartTransition(m_optionsFromCharacters ? kState_Characters : kState_Stage);
}

f32 BattleSetupMenuEnv::GetGridRight() const {
    // A cell is at most one step wide.
    return m_grid.GetCellPosition(std::max(m_grid.GetColumns() - 1, 0), 0).x + BattleCharacterGrid::kCellStep * 0.5f;
}

void BattleSetupMenuEnv::BuildGrid() {
    int32 availability[BattleSettings::kCharacterEntryMax];
    const int32 count = BattleSettings::GetCharacterEntryCount();
    for (int32 i = 0; i < BattleSettings::kCharacterEntryMax; ++i)
        availability[i] = BattleSettings::GetCharacterAvailability(i);
    const bool randomRules = m_kind == BattleSettings::kKind_Versus || m_kind == BattleSettings::kKind_Practice;
    m_grid.Build(availability, count, randomRules);
    bool allShown = true;
    for (int32 i = 0; i < count; ++i) {
        if (i != BattleSettings::kRandomEntry && i != BattleSettings::kRandomAllEntry && availability[i] == 0)
            allShown = false;
    }
    const int32 kind = m_kind >= 0 && m_kind < 4 ? m_kind : 0;
    if (m_border) {
        m_border->PlaySequence(allShown && randomRules ? kSetupBorderAnims[kind] : kSetupTrimmedBorderAnims[kind], -1,
                               1.0f, true);
        MenuAnim::SetPalette(m_border, GetThemePalette());
    }
    for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
        const int32 column = cell / BattleCharacterGrid::kDim, row = cell % BattleCharacterGrid::kDim;
        const int32 entry = m_grid.GetCell(column, row);
        for (tbAnimComponent** art : {&m_cells[cell], &m_cellBacks[cell], &m_cellBorders[cell], &m_badges[cell]}) {
            if (*art) {
                RemoveComponent(*art);
                delete *art;
                *art = nullptr;
            }
        }
        PaletteManager::FreeOwnedPalette(m_cellPalettes[cell]);
        m_cellPalettes[cell] = nullptr;
        if (entry < 0) continue;
        tbVector3 at = m_grid.GetCellPosition(column, row);
        if (m_newCharacters & (uint64(1) << uint32(entry))) at.y += 30.0f;
        m_cellBacks[cell] = MenuAnim::Make(&passMenu, kSelectBundle, "portraitsBack", at + tbVector3(0, 0, 0.2f));
        MenuAnim::SetPalette(m_cellBacks[cell], GetThemePalette());
        const char* bundle = BattleCharacterTable::GetEntryCell(entry, BattleCharacterTable::kAnimColumn);
        m_cells[cell] = MenuAnim::Make(&passMenu, bundle ? bundle : "", "Default", at);
        m_cellFit[cell] = FitPortrait(m_cells[cell]);
        m_cells[cell]->SetPosition(at + m_cellFit[cell]);
        if (BattleSettings::GetCharacterAvailability(entry) == BattleSettings::kShownLocked)
            m_cellPalettes[cell] = DimLockedPortrait(m_cells[cell]);
        m_cellBorders[cell] = MenuAnim::Make(&passMenu, kSelectBundle, "characterBorder", at + tbVector3(0, 0, -0.1f));
        if (m_kind == BattleSettings::kKind_Story && entry < 32) {
            const uint32 bit = 1u << uint32(entry);
            const char* badge = (g_saveRecord.uBattleArcadeCharsClearedHard & bit)     ? "hard"
                                : (g_saveRecord.uBattleArcadeCharsClearedMedium & bit) ? "medium"
                                : (g_saveRecord.uBattleArcadeCharsClearedEasy & bit)   ? "easy"
                                                                                       : nullptr;
            if (badge)
                m_badges[cell] = MenuAnim::Make(&passMenu, kBadgeBundle, badge, at + tbVector3(1.2f, -1.2f, -0.2f));
        }
        for (tbAnimComponent* art : {m_cellBacks[cell], m_cells[cell], m_cellBorders[cell], m_badges[cell]}) {
            if (art) AddComponent(art, true);
        }
    }
}

tbVector3 BattleSetupMenuEnv::FitPortrait(tbAnimComponent* art) {
    if (!art) return tbVector3();
    // The frame is known once the anim has chosen it.
    art->Update(0.0f);
    const tbVector3 size = art->GetFrameSize() * 0.1f;
    const f32 larger = std::max(size.x, size.y);
    if (larger <= 0.0f) return tbVector3();
    // A fighter's own art is drawn for the boxes, several cells large and standing on its feet:
    // in the grid it is shrunk to its cell and stood on the cell's middle.
    const f32 scale = larger > kSetupPortraitRoom ? kSetupPortraitRoom / larger : 1.0f;
    art->SetScale(tbVector3(scale, scale, 1.0f));
    const tbVector3 centre = art->GetFrameCenter() * (0.1f * scale);
    return tbVector3(-centre.x, -centre.y, 0.0f);
}

tbTexture* BattleSetupMenuEnv::DimLockedPortrait(tbAnimComponent* art) {
    if (!art) return nullptr;
    // A locked fighter must read as one at a glance, since its box refuses it. Art with a
    // palette of its own keeps its drawing and loses its colour: each colour it shares with the
    // global palette becomes that colour's grey step. Art drawn in its own colours is dimmed.
    tbAnimRenderObject& look = art->GetRenderObject();
    tbTexture* greyed = look.m_palette ? PaletteManager::BuildGreyedPalette(look.m_palette) : nullptr;
    if (greyed)
        look.m_palette = greyed;
    else
        look.m_tint = kSetupLockedTint;
    return greyed;
}

BattleSetupMenuEnv::~BattleSetupMenuEnv() {
    // The option rows reach back to the screen and its menu as they go.
    DestroyOptionsPage();
    // The roulette's art belongs to the screen; the page only points at it.
    delete m_roulette;
    m_roulette = nullptr;
    if (m_kind == BattleSettings::kKind_Story) BattleSettings::CloseStoryProgress();
    for (int32 i = 0; i < kBoxCount; ++i) {
        BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        if (!BattleSettings::IsSlotPlaying(i, true)) {
            slot->randomKind = 0;
        } else if (slot->character == BattleSettings::kRandomAllEntry) {
            slot->randomKind = 2;
        } else if (slot->character == BattleSettings::kRandomEntry) {
            slot->randomKind = 1;
        }
    }
    BattleSettings::StoreOptionsInSave(true);
    BattleSettings::RecordPlayerChannels();
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    if (m_camera) {
        SetGameCamera(nullptr);
        delete m_camera;
        m_camera = nullptr;
        tbRenderPass::ResetCameras();
    }
    BattleSettings::ReleaseCharacterTables();
    // The cells go with the screen's components later: none may keep a palette freed here.
    for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
        if (!m_cellPalettes[cell]) continue;
        if (m_cells[cell]) m_cells[cell]->GetRenderObject().m_palette = nullptr;
        PaletteManager::FreeOwnedPalette(m_cellPalettes[cell]);
        m_cellPalettes[cell] = nullptr;
    }
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

// ---- small operations ----------------------------------------------------------------------

const char* BattleSetupMenuEnv::GetText(const char* key) const {
    if (!m_menu || !key) return key ? key : "";
    const char* text = m_menu->GetText(key);
    return text ? text : key;
}

void BattleSetupMenuEnv::Play(int32 event) {
    m_lastSound = event;
    MenuSound::Play(const_cast<tbSoundComponent&>(m_sound), event, MenuSound::kScene_Game);
}

bool BattleSetupMenuEnv::IsPractice() const { return m_kind == BattleSettings::kKind_Practice; }

bool BattleSetupMenuEnv::IsSecondBoxNotReady() const { return m_boxes[1] && !m_boxes[1]->IsReady(); }

int32 BattleSetupMenuEnv::VisibleBoxCount() const { return SetupBoxCountFor(m_kind); }

int32 BattleSetupMenuEnv::GetThemePalette() const { return GetKindPalette(m_kind); }

int32 BattleSetupMenuEnv::GetKindPalette(int32 kind) { return kSetupThemePalettes[kind >= 0 && kind < 4 ? kind : 0]; }

uint32 BattleSetupMenuEnv::GetThemeColor() const {
    if (!PaletteManager::Exists()) return kWhite;
    const uint32 colour = PaletteManager::GetInstance()->GetColor(GetThemePalette(), 1);
    return (colour == 0xFF000000u || (colour >> 24) == 0) ? kWhite : colour;
}

void BattleSetupMenuEnv::ClearPlayerSlot(int32 playerIdx) {
    if (playerIdx < 0 || playerIdx >= kBoxCount) return;
    BattleSettings::ClearSlot(playerIdx, true);
    SetGridCursorVisible(playerIdx, false);
    GridCursor& cursor = m_cursors[playerIdx];
    cursor.previousCharacter = cursor.character;
    cursor.character = -1;
}

void BattleSetupMenuEnv::SetGridCursorVisible(int32 playerIdx, bool visible) {
    if (playerIdx < 0 || playerIdx >= kBoxCount) return;
    m_cursors[playerIdx].shown = visible;
    m_cursors[playerIdx].flash = false;
}

void BattleSetupMenuEnv::FlashGridCursor(int32 playerIdx) {
    if (playerIdx >= 0 && playerIdx < kBoxCount) m_cursors[playerIdx].flash = true;
}

bool BattleSetupMenuEnv::AreAllBoxesSettled() const {
    for (const BattlePlayerMenu* box : m_boxes) {
        if (box && !box->IsSettled()) return false;
    }
    return true;
}

int32 BattleSetupMenuEnv::FindFirstJoinedBox() const {
    for (int32 i = 0; i < kBoxCount; ++i) {
        if (m_boxes[i] && m_boxes[i]->IsJoined()) return i;
    }
    return -1;
}

int32 BattleSetupMenuEnv::CountJoinedBoxes(bool humansOnly) const {
    int32 n = 0;
    for (const BattlePlayerMenu* box : m_boxes) {
        if (box && box->IsJoined() && !(humansOnly && box->IsComputer())) ++n;
    }
    return n;
}

int32 BattleSetupMenuEnv::CountMarkedBoxesInColumn(bool left) const {
    int32 n = 0;
    for (const BattlePlayerMenu* box : m_boxes) {
        if (box && box->IsReadyShown() && box->IsLeftColumn() == left) ++n;
    }
    return n;
}

bool BattleSetupMenuEnv::MoveToOtherBox(int32 owner, int32 fromBox, int32 step, int32 mode) {
    if (owner < 0 || owner >= kBoxCount) return false;
    int32 edited = -1;
    for (int32 i = 0; i < kBoxCount; ++i) {
        if (m_boxes[i] && m_boxes[i]->IsComputerSetup() && m_boxes[i]->GetOwner() == owner) edited = i;
    }
    const int32 start = fromBox < 0 ? owner : fromBox;
    const int32 dir = step < 0 ? -1 : 1;
    const auto inGroup = [&](int32 box) {
        if (mode == BattlePlayerMenu::kMove_Row) return box / 2 == start / 2;
        if (mode == BattlePlayerMenu::kMove_Column) return box % 2 == start % 2;
        return true;
    };
    const auto editedByOther = [&](int32 box) {
        return m_boxes[box]->IsComputerSetup() && m_boxes[box]->GetOwner() != owner;
    };
    int32 found = -1;
    bool foundIsComputer = false;
    // A direction keeps to its line first: left and right stay in the row, up and down in the
    // column; with nothing there it goes on to the next box that way, so that every computer
    // can be reached from any box (a box across the diagonal was out of reach).
    // Without a group only the pass over all boxes runs, which prefers an empty box, so adding
    // a computer beside one fills a new box instead of reopening the computer already set up.
    const bool grouped = mode == BattlePlayerMenu::kMove_Row || mode == BattlePlayerMenu::kMove_Column;
    for (int32 pass = grouped ? 0 : 1; pass < 2 && found < 0; ++pass) {
        int32 computer = -1;
        for (int32 n = 1; n <= kBoxCount; ++n) {
            const int32 box = ((start + dir * n) % kBoxCount + kBoxCount) % kBoxCount;
            if (box == edited || !m_boxes[box] || editedByOther(box)) continue;
            if (pass == 0 && !inGroup(box)) continue;
            const bool free = !m_boxes[box]->IsJoined();
            const bool computerBox = m_boxes[box]->IsComputer();
            if (!free && !computerBox) continue;
            if (pass == 0 || free || grouped) {
                found = box;
                foundIsComputer = !free;
                break;
            }
            if (computer < 0) computer = box;
        }
        if (found < 0 && pass == 1 && computer >= 0) {
            found = computer;
            foundIsComputer = true;
        }
    }
    if (found < 0) return false;
    if (edited >= 0) m_boxes[edited]->SetComputerPlayer(m_boxes[edited]->IsComputer(), false, owner);
    m_boxes[found]->SetComputerPlayer(foundIsComputer, true, owner);
    return true;
}

void BattleSetupMenuEnv::TakeBox(int32 owner, int32 box) {
    if (box >= 0 && box < kBoxCount && m_boxes[box]) m_boxes[box]->SetComputerPlayer(true, true, owner);
}

void BattleSetupMenuEnv::ReleaseBox(int32 box) {
    if (box >= 0 && box < kBoxCount && m_boxes[box]) m_boxes[box]->ClearWaitingForComputer();
}

bool BattleSetupMenuEnv::IsComputerBeingAdded(int32 owner) const {
    for (const BattlePlayerMenu* box : m_boxes) {
        if (box && box->IsComputerSetup() && box->GetOwner() == owner) return true;
    }
    return false;
}

bool BattleSetupMenuEnv::NameKeysInHint(const char* text, const tbController& keyboard, char* out, int32 size) {
    if (!text || !out || size <= 0) return false;
    std::string result;
    bool named = false;
    const char* p = text;
    while (*p) {
        const char* open = std::strstr(p, "<b ");
        const char* close = open ? std::strstr(open, "</b>") : nullptr;
        const char* attribute = open ? std::strstr(open, "action=") : nullptr;
        if (!open || !close || !attribute || attribute > close) {
            result += p;
            break;
        }
        result.append(p, size_t(open - p));
        const char* name = attribute + std::strlen("action=");
        const char* nameEnd = name;
        while (nameEnd < close && *nameEnd != '>' && *nameEnd != ' ') ++nameEnd;
        const std::string action(name, size_t(nameEnd - name));
        const int32 code = keyboard.GetBindingCode(action.c_str(), true, 0);
        char key[32] = {};
        if (code >= 0 && tbKeyboard::GetKeyName(key, sizeof(key), code) && key[0]) {
            result += "[";
            result += key;
            result += "]";
            named = true;
        } else {
            result.append(open, size_t(close + 4 - open));
        }
        p = close + 4;
    }
    if (!named || int32(result.size()) >= size) return false;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return true;
}

void BattleSetupMenuEnv::RefreshKeyHints() {
    const tbController* lead = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (!m_menu || !lead || lead->IsUsingPad()) return;
    for (const char* name : {"battle_options", "battle_ai"}) {
        tbMenuItem* item = m_menu->FindItemByName(name);
        char text[160];
        if (item && NameKeysInHint(GetText(name), *lead, text, int32(sizeof(text)))) item->SetText(text);
    }
}

bool BattleSetupMenuEnv::CanAddComputerPlayer() const {
    if (m_kind != BattleSettings::kKind_Versus || SetupIsDemoMode()) return false;
    for (const BattlePlayerMenu* box : m_boxes) {
        if (!box) continue;
        const bool editedByOther = box->IsComputerSetup();
        const bool heldByHuman = box->IsJoined() && box->IsAvailableHuman();
        if (!editedByOther && !heldByHuman) return true;
    }
    return false;
}

bool BattleSetupMenuEnv::IsControllerTaken(int32 channel) const {
    for (int32 i = 0; i < m_takenCount; ++i) {
        if (m_taken[i] == channel) return true;
    }
    return false;
}

bool BattleSetupMenuEnv::AssignController(int32 playerIdx, int32 controller) {
    if (controller < 0 || controller >= TB_CONTROLLERS_MAX || playerIdx < 0 || playerIdx >= kBoxCount) return false;
    if (IsControllerTaken(controller)) return false;
    // Four join slots take four controllers; a fifth is refused rather than written past them.
    if (m_takenCount >= kBoxCount) return false;
    m_taken[m_takenCount++] = controller;
    if (tbInput::Exists()) tbInput::SetPlayerChannel(playerIdx, controller);
    return true;
}

void BattleSetupMenuEnv::ReleaseController(int32 playerIdx) {
    if (!tbInput::Exists() || playerIdx < 0 || playerIdx >= kBoxCount) return;
    const int32 channel = tbInput::GetPlayerChannel(playerIdx);
    for (int32 i = 0; i < m_takenCount; ++i) {
        if (m_taken[i] != channel) continue;
        m_taken[i] = m_taken[--m_takenCount];
        return;
    }
}

bool BattleSetupMenuEnv::IsCharacterInputOpen() const {
    const int32 s = GetState();
    if (s == kState_RevealShake || s == kState_RevealDrop || s == kState_StageRevealShake ||
        s == kState_StageRevealDrop || s == kState_Transition)
        return false;
    // The rules page hides the boxes and the grid and reads the same keys: a fighter cursor must
    // not walk the hidden grid under it.
    if (s == kState_Options) return false;
    return !tbGameFlow::IsChangingState() && m_runTime > kInputOpenTime;
}

void BattleSetupMenuEnv::SetPlayerLabel(int32 playerIdx, const char* text) {
    if (playerIdx >= 0 && playerIdx < kBoxCount && m_cursors[playerIdx].tagText)
        m_cursors[playerIdx].tagText->SetText(text ? text : "");
}

tbTextComponent* BattleSetupMenuEnv::GetNamePlate(int32 p) const {
    return (p >= 0 && p < kBoxCount && m_boxes[p]) ? m_boxes[p]->GetTopLabel() : nullptr;
}

void BattleSetupMenuEnv::UpdateNamePlate(int32 playerIdx) {
    if (playerIdx < 0 || playerIdx >= kBoxCount || !m_boxes[playerIdx]) return;
    const int32 c = BattleSettings::GetSlot(playerIdx)->character;
    const char* name = " ";
    const int32 language = SetupLanguage();
    if (c == 11 && (language == kLanguage_French || language == kLanguage_Italian)) {
        name = GetText("hesmalin_prompt_trunc");
    } else if (c == 15 && language == kLanguage_German) {
        name = GetText("nalket_prompt_trunc");
    } else if (const char* speaker = BattleSettings::GetCharacterName(c)) {
        name = speaker;
    }
    char plate[128];
    if (c == 3 && language == kLanguage_Russian) {
        // The long name breaks its line after the hyphen.
        size_t o = 0;
        for (const char* p = name; *p && o + 2 < sizeof(plate); ++p) {
            plate[o++] = *p;
            if (*p == '-') plate[o++] = '\n';
        }
        plate[o] = 0;
    } else {
        snprintf(plate, sizeof(plate), "%s", name);
    }
    m_boxes[playerIdx]->SetTopLabelText(plate);
    if (tbTextComponent* label = m_boxes[playerIdx]->GetTopLabel())
        label->SetColor(BattleSettings::GetPlayerColor2(playerIdx));
}

void BattleSetupMenuEnv::SetPlayerCharacter(int32 playerIdx, int32 characterIdx, bool confirmed) {
    const int32 s = GetState();
    if (s == kState_RevealShake || s == kState_RevealDrop || s == kState_StageRevealShake ||
        s == kState_StageRevealDrop)
        return;
    TB_ASSERT(playerIdx >= 0 && playerIdx < kBoxCount, "uPlayerIdx < BattleDefines::kPlayerJoinMax");
    TB_ASSERT(characterIdx > -1, "nCharacterIdx > -1");
    if (playerIdx < 0 || playerIdx >= kBoxCount || characterIdx < 0) return;
    BattleSettings::SetSlotCharacter(playerIdx, characterIdx);
    BattleSettings::Slot* slot = BattleSettings::GetSlot(playerIdx);
    if (slot->character < 0) return;
    if (confirmed) BattleSettings::RefreshSlotPalette(playerIdx, true);
    slot->randomKind = characterIdx == BattleSettings::kRandomEntry      ? 1
                       : characterIdx == BattleSettings::kRandomAllEntry ? 2
                                                                         : 0;
    int32 column = -1, row = -1;
    const bool found =
        m_grid.Find(characterIdx, &column, &row) && m_cells[BattleCharacterGrid::CellIndex(column, row)] != nullptr;
    TB_ASSERT(found, "foundCharacter");
    if (!found) return;
    GridCursor& cursor = m_cursors[playerIdx];
    cursor.previousRow = cursor.row;
    cursor.previousColumn = cursor.column;
    cursor.previousCharacter = cursor.character;
    cursor.column = column;
    cursor.row = row;
    cursor.character = characterIdx;
    if (cursor.cursor) {
        tbVector3 at = m_grid.GetCellPosition(column, row);
        at.z -= 1.0f;
        cursor.cursor->SetTarget(at);
    }
    UpdateNamePlate(playerIdx);
    const char* icon = nullptr;
    int32 palette = -1;
    f32 speed = 1.0f;
    BattleSettings::SetPlayerCharacterData(playerIdx, &icon, &palette, &speed, confirmed);
    m_boxes[playerIdx]->SetCharacterArt(characterIdx, icon, BattleSettings::GetSlotArtBundle(playerIdx), kArtSequence,
                                        palette, speed);
}

bool BattleSetupMenuEnv::OnPlayerMenuInput(int32 playerIdx, int32 action) {
    if (!IsCharacterInputOpen() || m_pageTarget >= 0) return false;
    TB_ASSERT(playerIdx >= 0 && playerIdx < kBoxCount, "uPlayerIdx < BattleDefines::kPlayerJoinMax");
    if (playerIdx < 0 || playerIdx >= kBoxCount) return false;
    BattlePlayerMenu* box = m_boxes[playerIdx];
    GridCursor& cursor = m_cursors[playerIdx];
    if (action >= BattleCharacterGrid::kAction_Up && action <= BattleCharacterGrid::kAction_Right) {
        int32 column = cursor.column, row = cursor.row;
        const int32 before = cursor.previousColumn;
        m_grid.Move(action, &column, &row, before);
        const int32 character = m_grid.GetCell(column, row);
        if (character < 0) return false;
        const int32 fromColumn = cursor.column;
        SetPlayerCharacter(playerIdx, character, true);
        cursor.previousColumn = fromColumn;
        return true;
    }
    if (action == 5) {
        if (box && box->ConfirmCharacter()) {
            cursor.flash = false;
            cursor.shown = true;
            return true;
        }
        return false;
    }
    if (action != 6 || !box) return false;
    if (box->IsBindPromptOpen()) {
        if (CountJoinedBoxes(false) > 1) {
            ClearPlayerSlot(playerIdx);
            box->SetMenuState(BattlePlayerMenu::kState_Emptying);
            Play(kSetupSound_Back);
        }
        return true;
    }
    if (!box->IsChoosingCharacter()) {
        if (cursor.cursor) cursor.cursor->SetBlinkTime(0.5f);
        return false;
    }
    Play(kSetupSound_Back);
    if (box->IsComputer() && IsPractice()) {
        if (m_boxes[0]) {
            m_boxes[0]->ClearWaitingForComputer();
            m_boxes[0]->SetMenuState(BattlePlayerMenu::kState_Choosing);
        }
        ClearPlayerSlot(playerIdx);
        box->SetComputerPlayer(false, true, 0);
        box->SetMenuState(BattlePlayerMenu::kState_PracticeIdle);
    } else if (box->IsComputer()) {
        ClearPlayerSlot(playerIdx);
        box->SetMenuState(BattlePlayerMenu::kState_ComputerLevel);
    } else {
        box->SetMenuState(g_saveRecord.sBattleInputConfig == 1 ? BattlePlayerMenu::kState_BindQuestion
                                                               : BattlePlayerMenu::kState_LeavePrompt);
    }
    return true;
}

int32 BattleSetupMenuEnv::GetCursorStack(int32 p) const {
    if (p < 0 || p >= kBoxCount || m_cursors[p].character < 0) return 0;
    int32 n = 0;
    for (int32 q = 0; q < p; ++q) {
        if (m_cursors[q].shown && m_cursors[q].character == m_cursors[p].character) ++n;
    }
    return n;
}

int32 BattleSetupMenuEnv::PickFreeCharacter(int32 playerIdx) {
    for (int32 entry = 0; entry < BattleSettings::GetCharacterEntryCount(); ++entry) {
        if (BattleSettings::GetCharacterAvailability(entry) == BattleSettings::kNotShown) continue;
        bool held = false;
        for (int32 i = 0; i < kBoxCount; ++i) {
            if (i != playerIdx && BattleSettings::IsSlotPlaying(i, true) &&
                BattleSettings::GetSlot(i)->character == entry)
                held = true;
        }
        if (!held) return entry;
    }
    return -1;
}

int32 BattleSetupMenuEnv::ChooseLeader(int32 starter, int32 current) {
    const BattleSettings::Options& options = BattleSettings::GetOptions();
    const int32 rule = options.leaderRule;
    const auto human = [](int32 slot) {
        return slot >= 0 && slot < kBoxCount && BattleSettings::IsSlotPlaying(slot, false);
    };
    if (human(current) && rule >= BattleSettings::kLeader_Loser && rule <= BattleSettings::kLeader_Turns)
        return current;
    int32 chosen = starter;
    if (BattleSettings::GetMode() == BattleSettings::kKind_Versus && rule != BattleSettings::kLeader_First &&
        !BattleSettings::IsRouletteActive()) {
        int32 ties[kBoxCount];
        int32 count = 0;
        if (rule == BattleSettings::kLeader_Loser || rule == BattleSettings::kLeader_Winner) {
            bool anyPlaced = false;
            for (int32 i = 0; i < kBoxCount; ++i)
                anyPlaced = anyPlaced || (human(i) && BattleSettings::GetSlot(i)->lastPlacement >= 0);
            int32 best = 0;
            for (int32 i = 0; i < kBoxCount; ++i) {
                if (!human(i)) continue;
                const int32 placement = BattleSettings::GetSlot(i)->lastPlacement;
                if (rule == BattleSettings::kLeader_Winner && anyPlaced && placement < 0) continue;
                // The loser has the highest placing number; the winner the lowest that is set.
                const int32 score = rule == BattleSettings::kLeader_Loser ? placement : -placement;
                if (count == 0 || score > best) {
                    best = score;
                    count = 0;
                }
                if (score == best) ties[count++] = i;
            }
        } else if (rule == BattleSettings::kLeader_Random) {
            for (int32 i = 0; i < kBoxCount; ++i) {
                if (human(i)) ties[count++] = i;
            }
            if (count == 0) ties[count++] = current;
        } else if (rule == BattleSettings::kLeader_Turns) {
            BattleSettings::Options& o = BattleSettings::GetOptions();
            int32 turn = o.leaderTurn;
            int32 found = -1;
            for (int32 step = 0; step < 8 && found < 0; ++step) {
                turn = turn < 0 ? 0 : (turn + 1) % kBoxCount;
                if (human(turn)) found = turn;
            }
            if (found >= 0) o.leaderTurn = turn;
            ties[count++] = found >= 0 ? found : current;
        }
        chosen = count > 0 ? ties[tbRandom::Next() % uint32(count)] : starter;
    }
    if (chosen >= 0 && chosen < kBoxCount && BattleSettings::GetSlot(chosen)->computerLevel > 0 && human(current))
        chosen = current;
    if (!human(chosen))
        chosen = BattleSettings::IsSlotPlaying(BattleSettings::GetFirstHumanSlot(), false)
                     ? BattleSettings::GetFirstHumanSlot()
                     : 0;
    return chosen;
}

void BattleSetupMenuEnv::SetBoxesState(int32 state, int32 count) {
    for (int32 i = 0; i < count && i < kBoxCount; ++i) {
        if (m_boxes[i]) m_boxes[i]->SetMenuState(state);
    }
}

void BattleSetupMenuEnv::ChangeTo(int32 state, int32 inKind, int32 outKind, f32 inTime, f32 outTime) {
    if (tbGameFlow::IsChangingState()) return;
    tbGameFlow::ChangeState(state, inKind, outKind, inTime, outTime);
}

bool BattleSetupMenuEnv::IsGridShown() const {
    for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
        for (const tbAnimComponent* art : {m_cells[cell], m_cellBacks[cell], m_cellBorders[cell], m_badges[cell]}) {
            if (art && art->IsVisible()) return true;
        }
    }
    return m_border && m_border->IsVisible();
}

void BattleSetupMenuEnv::ShowGrid(bool show) {
    for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
        for (tbAnimComponent* art : {m_cells[cell], m_cellBacks[cell], m_cellBorders[cell], m_badges[cell]}) {
            if (art) art->SetVisible(show);
        }
    }
    if (m_border) m_border->SetVisible(show);
}

// ---- menu implementor ----------------------------------------------------------------------

bool BattleSetupMenuEnv::CanChangeSelection(uint32, uint32) { return true; }

void BattleSetupMenuEnv::OnSelectAction(uint32) {
    if (GetState() == kState_Idle && GetTimeInState() > 0.1f) {
        Play(kSetupSound_Confirm);
        m_state.SetState(kState_Characters);
    }
}

void BattleSetupMenuEnv::OnSecondaryAction(uint32) {
    if (m_pageTarget >= 0) return;
    if (m_openOptionRow) {
        m_openOptionRow->ClosePopup();
        return;
    }
    if (GetState() == kState_Options) {
        Play(kSetupSound_Back);
        StartTransition(m_optionsFromCharacters ? kState_Characters : kState_Stage);
        return;
    }
    if (GetState() == kState_Stage) {
        if (m_difficulty) return;
        if (BattleSettings::IsRouletteActive() && m_roulette && m_roulette->HasSpun()) {
            Play(kSetupSound_Refuse);
            return;
        }
        Play(kSetupSound_Back);
        m_state.SetState(kState_BackToCharacters);
    }
}

// ---- per frame -----------------------------------------------------------------------------

void BattleSetupMenuEnv::Update(float dt) {
    m_runTime += dt;
    if (m_broken) {
        ChangeTo(GAMESTATE_BATTLE_TITLE, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f);
        tbEnv::Update(dt);
        return;
    }
    if (!tbGameFlow::IsChangingState()) UpdateHoldBack(dt);
    const int32 s = GetState();
    if (s == kState_Characters && m_newCharacterCount > 0 && !m_state.IsStatePending()) {
        g_saveRecord.uBattleCharsUnlocked |= uint32(m_newCharacters & 0xFFFFFFFFu);
        BattleSettings::SaveIfAllowed();
        BattleSettings::MarkNewCharactersSeen(m_newCharacters);
        m_state.SetState(kState_RevealShake);
    }
    if (s == kState_Stage && m_newStageCount > 0 && !BattleSettings::IsRouletteActive() &&
        m_kind != BattleSettings::kKind_Story) {
        BattleSettings::MarkNewStagesSeen(m_newStages);
        BattleSettings::SaveIfAllowed();
        m_newStages = 0;
        m_newStageCount = 0;
    }
    UpdateScoreDisplays();
    SyncTitles();
    SyncHints();
    UpdateLeaderLine();
    tbEnv::Update(dt);
    UpdateGridCursors();
}

void BattleSetupMenuEnv::UpdateLeaderLine() {
    if (!m_leaderLine) return;
    const int32 s = GetState();
    const int32 leader = m_leader >= 0 ? m_leader : 0;
    const bool shown = (s == kState_Options || s == kState_Stage) && !m_openOptionRow;
    if (shown) {
        char text[64];
        TextFormat::Format(text, sizeof(text), GetText("battle_leader"), {leader + 1});
        if (std::strcmp(m_leaderLine->GetText() ? m_leaderLine->GetText() : "", text) != 0) m_leaderLine->SetText(text);
        m_leaderLine->SetColor(BattleSettings::GetPlayerColor(leader));
    }
    if (m_leaderLine->IsVisible() != shown) m_leaderLine->SetVisible(shown);
}

void BattleSetupMenuEnv::SyncTitles() {
    // The step's own title (stage, difficulty, rules) stands where the screen's title does: the
    // screen's title gives way while a step title shows, so the two never draw over each other.
    tbMenuItem* title = m_menu ? m_menu->FindItemByName("title") : nullptr;
    if (!title) return;
    const bool stepTitle = m_title && m_title->IsVisible() && m_title->GetText() && m_title->GetText()[0];
    // A page the rules open has a title of its own; the match's start and the versus intro show
    // none ("CHOOSE YOUR FIGHTERS" stood over the fighters' big art).
    const int32 s = GetState();
    const bool starting = s == kState_MatchStarting || s == kState_Intro;
    // The start bar, once it shows, covers the title.
    const bool bar = m_pressStartShown;
    const bool shown = !stepTitle && !m_openOptionRow && !starting && !bar;
    if (title->IsVisible() != shown) title->SetVisible(shown, true, true);
}

void BattleSetupMenuEnv::SyncHints() {
    // A bottom box's call to add a computer and the keys it names hang under its tag, down to
    // the screen's hint line; while they show the hints (nothing they name can be used then)
    // give way.
    if (!m_menu || GetState() != kState_Characters) return;
    bool under = false;
    for (const BattlePlayerMenu* box : m_boxes)
        under = under || (box && box->IsBottomRow() && box->IsKeysLineUnderTag());
    const bool shown = m_kind == BattleSettings::kKind_Versus && !SetupIsDemoMode() && !under;
    for (const char* name : {"battle_options", "battle_ai"}) {
        tbMenuItem* item = m_menu->FindItemByName(name);
        if (item && item->IsVisible() != shown) item->SetVisible(shown, true, true);
    }
}

void BattleSetupMenuEnv::UpdateHoldBack(f32 dt) {
    f32 h = 0.0f;
    for (const BattlePlayerMenu* box : m_boxes) {
        if (box && box->GetLeaveHoldTime() > h) h = box->GetLeaveHoldTime();
    }
    if (m_backCooldown > 0.0f) {
        h -= kBackCooldown;
        m_backCooldown -= dt;
    }
    m_holdShown = h;
    const bool bar = h > kHoldBarFrom;
    if (m_holdText) m_holdText->SetVisible(bar);
    if (m_holdBar) {
        m_holdBar->SetShown(bar);
        m_holdBar->SetAmount((h - kHoldBarFrom) / 1.0f);
    }
    if (h <= kHoldBack) return;
    const int32 s = GetState();
    const bool pastSpin =
        s == kState_Stage && BattleSettings::IsRouletteActive() && m_roulette && m_roulette->IsPastSpin();
    if (s <= kState_StageRevealDrop || s == kState_BackToCharacters || pastSpin) {
        Play(kSetupSound_Back);
        ChangeTo(GAMESTATE_BATTLE_TITLE, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f);
        return;
    }
    m_backCooldown = kBackCooldown;
    Play(kSetupSound_Back);
    if (s == kState_Stage || s == kState_ReadyPause) {
        m_state.SetState(kState_BackToCharacters);
    } else {
        m_boxesReset = s == kState_Stage;
        StartTransition(kState_Characters);
    }
}

// Where a player tag stands over its cursor when the cursor art names no place for it.
constexpr f32 kCursorTagRise = 1.6f;

void BattleSetupMenuEnv::UpdateGridCursors() {
    const f32 time = m_runTime;
    for (int32 p = 0; p < kBoxCount; ++p) {
        GridCursor& cursor = m_cursors[p];
        if (!cursor.cursor) continue;
        const bool shown = cursor.shown && cursor.character >= 0 && GetState() != kState_RevealShake;
        cursor.cursor->SetVisible(shown);
        int32 palette = BattleSettings::GetSlotHudPalette(p);
        if (cursor.flash && std::fmod(time + 0.1f * f32(p), 0.8f) > 0.4f) palette = BattleSettings::GetWrapPalette(p);
        cursor.cursor->SetPalette(palette);
        if (tbAnimComponent* anim = cursor.cursor->GetAnim()) anim->SetFrame(GetCursorStack(p));
        // The tag hangs from the cursor frame's "textPos" node: each stacked frame puts it
        // somewhere else, so two players on one fighter keep both tags readable.
        tbVector3 tagAt(0.0f, kCursorTagRise, 0.0f);
        if (const tbAnimComponent* anim = cursor.cursor->GetAnim()) {
            if (anim->GetNodeProperty("textPos").IsValid()) tagAt = anim->GetNodePosition("textPos");
        }
        const tbVector3 at = cursor.cursor->GetEnd() + tbVector3(tagAt.x, tagAt.y - kCursorTagRise, 0.0f);
        if (cursor.tag) {
            cursor.tag->SetPosition(at + tbVector3(0.0f, kCursorTagRise, -0.2f));
            cursor.tag->SetVisible(shown);
        }
        if (cursor.tagText) {
            tbVector3 textAt = cursor.tag ? cursor.tag->GetNodePosition("textPos") : tbVector3();
            cursor.tagText->SetPosition(at + tbVector3(0.0f, kCursorTagRise, -0.3f) + textAt);
            cursor.tagText->SetVisible(shown);
            cursor.tagText->SetColor(cursor.flash ? BattleSettings::GetPlayerColor2(p)
                                                  : BattleSettings::GetPlayerColor(p));
        }
    }
}

// ---- states --------------------------------------------------------------------------------

void BattleSetupMenuEnv::StartTransition(int32 target) {
    m_pageTarget = target;
    m_state.SetState(kState_Transition);
}

void BattleSetupMenuEnv::TearDownPage(int32 from) {
    if (!m_menu) return;
    if (from == kState_Idle || from == kState_Characters) {
        m_menu->RemovePage("Character");
        UpdatePressStart(false);
        ShowGrid(false);
        for (int32 p = 0; p < kBoxCount; ++p) SetGridCursorVisible(p, false);
        if (m_pageTarget == kState_Options) {
            for (BattlePlayerMenu* box : m_boxes) {
                if (box) box->SetBoxVisible(false);
            }
        }
    } else if (from == kState_Options) {
        DestroyOptionsPage();
        if (m_boxesReset && m_pageTarget == kState_Characters)
            SetBoxesState(BattlePlayerMenu::kState_ToLarge, kBoxCount);
    } else if (from == kState_Stage) {
        HideStageStep();
        DestroyDifficultyMenu();
        if (m_boxesReset && m_pageTarget == kState_Characters)
            SetBoxesState(BattlePlayerMenu::kState_ToLarge, kBoxCount);
    }
}

void BattleSetupMenuEnv::UpdatePressStart(bool ready) {
    if (!ready) {
        for (tbAnimComponent* anim : m_pressStart) {
            if (anim) anim->SetVisible(false);
        }
        if (m_pressStartText) m_pressStartText->SetVisible(false);
        m_pressStartShown = false;
        return;
    }
    if (!m_pressStartShown) {
        m_pressStartShown = true;
        m_tween.Start(1, 0.3f);
        for (tbAnimComponent* anim : m_pressStart) {
            if (!anim) continue;
            anim->SetVisible(true);
            anim->PlaySequence("pressStartIntro", 1, 1.0f, true);
        }
    }
    m_tween.Update(m_state.GetDeltaTime());
    for (int32 t = 0; t < 2; ++t) {
        tbAnimComponent* anim = m_pressStart[t];
        if (!anim) continue;
        if (anim->IsPlaying("pressStartIntro") && anim->GetLoopsRemaining() == 0)
            anim->PlaySequence("pressStartFlash", 1, 1.0f, true);
        else if (anim->IsPlaying("pressStartFlash") && anim->GetLoopsRemaining() == 0)
            anim->PlaySequence("pressStartHold", -1, 1.0f, true);
        anim->SetPosition(tbVector3(
            0.0f, kSetupPressStartRestY + f32(2 * t - 1) * ((1.0f - m_tween.m_value) * kSetupPressStartY), -6.0f));
    }
    if (m_pressStartText) m_pressStartText->SetVisible(m_pressStart[0] && m_pressStart[0]->IsPlaying("pressStartHold"));
}

void BattleSetupMenuEnv::ShowCharacterBox(int32 i, int32 previous, bool fresh) {
    BattlePlayerMenu* box = m_boxes[i];
    if (!box) return;
    if (fresh || m_boxesReset) box->SetBoxVisible(i < VisibleBoxCount());
    SetGridCursorVisible(i, false);
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
    if (!BattleSettings::IsSlotPlaying(i, true)) {
        if (fresh && box->GetMenuState() == BattlePlayerMenu::kState_Hidden)
            box->SetMenuState(BattlePlayerMenu::kState_Waiting);
        if (IsPractice() && i == 1) box->SetMenuState(BattlePlayerMenu::kState_PracticeIdle);
        return;
    }
    if (previous == kState_RevealDrop || previous == kState_StageRevealDrop || m_optionsFromCharacters) {
        SetGridCursorVisible(i, true);
        if (!box->IsReady()) FlashGridCursor(i);
    } else if (previous < kState_Options && m_returnFlag != 3 && previous >= 0) {
        box->SetMenuState(BattlePlayerMenu::kState_Joining);
    } else if (fresh) {
        if (IsPractice() && i == 1) BattleSettings::GetSlot(1)->computerLevel = kSetupPracticePartnerBehaviour;
        if (slot->computerLevel > 0) box->SetComputerPlayer(true, false, -1);
        box->SetMenuState(BattlePlayerMenu::kState_Ready);
        SetPlayerCharacter(i, slot->character, false);
        SetGridCursorVisible(i, true);
    }
}

void BattleSetupMenuEnv::EnterCharacters(int32 previous) {
    if (m_menu && previous != kState_RevealDrop && m_menu->GetLayout()) m_menu->LoadPage("Character");
    // A step's title (the rules, the stage) gives the screen's own title back.
    if (m_title) m_title->SetVisible(false);
    const bool offered = m_kind == BattleSettings::kKind_Versus && !SetupIsDemoMode();
    if (m_menu) {
        for (const char* name : {"battle_options", "battle_ai"}) {
            if (tbMenuItem* item = m_menu->FindItemByName(name)) item->SetVisible(offered, true, true);
        }
        RefreshKeyHints();
    }
    ShowGrid(true);
    m_starter = -1;
    const bool fresh = !m_boxesReset && previous != kState_ReadyPause && previous != kState_BackToCharacters;
    for (int32 i = 0; i < kBoxCount; ++i) ShowCharacterBox(i, previous, fresh);
    if (previous == kState_Transition) {
        for (int32 i = 0; i < kBoxCount; ++i) {
            if (m_boxes[i]) m_boxes[i]->SetBoxVisible(i < VisibleBoxCount());
        }
    }
    m_boxesReset = false;
    m_optionsFromCharacters = false;
}

void BattleSetupMenuEnv::EnterLeaving(int32 s) {
    ShowGrid(false);
    UpdatePressStart(false);
    for (int32 p = 0; p < kBoxCount; ++p) SetGridCursorVisible(p, false);
    HideStageStep();
    if (m_difficulty) m_difficulty->SetState(BattleDifficultyMenu::kState_SlideOut);
    for (BattleMenuScore* score : m_scores) {
        if (score && (s == kState_MatchStarting || m_kind == BattleSettings::kKind_Targets)) score->SlideOut();
    }
    if (m_title) m_title->SetText("");
    Play(kSetupSound_Slide);
    Play(s == kState_Intro ? kSetupSound_Versus : kSetupSound_Home);
    for (BattlePlayerMenu* box : m_boxes) {
        if (!box) continue;
        const int32 b = box->GetMenuState();
        if (b == BattlePlayerMenu::kState_ToSmall || b == BattlePlayerMenu::kState_SmallShown)
            box->SetMenuState(s == kState_Intro ? BattlePlayerMenu::kState_IntroIn : BattlePlayerMenu::kState_SlideOut);
    }
    m_introApplied = false;
}

void BattleSetupMenuEnv::OnEnterState() {
    const int32 s = GetState();
    const int32 previous = GetPreviousState();
    switch (s) {
        case kState_Idle:
            if (m_title) m_title->SetVisible(false);
            ShowGrid(false);
            for (int32 p = 0; p < kBoxCount; ++p) SetGridCursorVisible(p, false);
            for (int32 i = 0; i < kBoxCount; ++i) {
                if (m_boxes[i]) m_boxes[i]->SetBoxVisible(i < VisibleBoxCount());
            }
            break;
        case kState_Characters: EnterCharacters(previous); break;
        case kState_RevealShake:
            Play(kSetupSound_ShakeA);
            Play(kSetupSound_ShakeB);
            m_tween.Start(kSetupTween_Shake, 1.0f);
            ShowGrid(true);
            break;
        case kState_RevealDrop:
            m_tween.Start(kSetupTween_Drop, 1.3f);
            BuildGrid();
            Play(kSetupSound_Drop);
            break;
        case kState_Transition: break;
        case kState_Options:
            // The rules page stands alone whichever step opened it: the stage step leaves the
            // boxes and the fighters' grid up, and they would show through the rows.
            ShowGrid(false);
            for (int32 p = 0; p < kBoxCount; ++p) SetGridCursorVisible(p, false);
            for (BattlePlayerMenu* box : m_boxes) {
                if (box) box->SetBoxVisible(false);
            }
            BuildOptionsPage();
            break;
        case kState_ReadyPause: break;
        case kState_BackToCharacters:
            HideStageStep();
            DestroyDifficultyMenu();
            SetBoxesState(BattlePlayerMenu::kState_ToLarge, IsPractice() ? 2 : kBoxCount);
            break;
        case kState_Stage:
            if (m_title) m_title->SetVisible(true);
            EnterStageStep();
            break;
        case kState_MatchStarting:
        case kState_Intro: EnterLeaving(s); break;
        default: break;
    }
}

void BattleSetupMenuEnv::UpdateState() {
    const int32 s = GetState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = GetTimeInState();
    switch (s) {
        case kState_Characters:
            m_stepTimes[0] += dt;
            UpdateCharacterStep(dt);
            break;
        case kState_RevealShake: UpdateRevealShake(t); break;
        case kState_RevealDrop: UpdateRevealDrop(t, dt); break;
        case kState_Transition:
            if (t >= kTransitionHalf && t - dt < kTransitionHalf) TearDownPage(GetPreviousState());
            if (t >= 2.0f * kTransitionHalf && m_pageTarget >= 0) {
                const int32 target = m_pageTarget;
                m_pageTarget = -1;
                m_state.SetState(target);
            }
            break;
        case kState_ReadyPause: UpdateReadyPause(t); break;
        case kState_Stage:
            m_stepTimes[2] += dt;
            if (m_state.IsStatePending() || m_pageTarget >= 0) break;
            if (m_kind == BattleSettings::kKind_Story) {
                UpdateDifficulty();
            } else if (BattleSettings::IsRouletteActive()) {
                UpdateRoulette(dt);
            } else {
                UpdateStageCursor(dt);
            }
            break;
        case kState_BackToCharacters: m_state.SetState(kState_Characters); break;
        case kState_Options:
            m_stepTimes[1] += dt;
            if (!m_state.IsStatePending() && m_pageTarget < 0) UpdateOptionsPage();
            break;
        case kState_MatchStarting:
            if (t >= 0.2f && t - dt < 0.2f) {
                Play(kSetupSound_Slide);
                Play(kSetupSound_Go);
            }
            if (t >= kMatchStartTime) ChangeTo(m_targetState, kTransition_Cut, kTransition_WipeLeftClose, 0.01f, -1.0f);
            break;
        case kState_Intro: UpdateIntroStep(t); break;
        default: break;
    }
}

// The grid shakes for a second before the newly unlocked characters drop in.
void BattleSetupMenuEnv::UpdateRevealShake(f32 t) {
    if (t < 1.0f) {
        const tbVector3 shake(tbRandom::Range(-kSetupRevealShake, kSetupRevealShake),
                              tbRandom::Range(-kSetupRevealShake, kSetupRevealShake), 0.0f);
        for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
            if (!m_cells[cell]) continue;
            const tbVector3 at =
                m_grid.GetCellPosition(cell / BattleCharacterGrid::kDim, cell % BattleCharacterGrid::kDim);
            m_cells[cell]->SetPosition(at + m_cellFit[cell] + shake);
        }
    } else {
        m_state.SetState(kState_RevealDrop);
    }
    for (int32 p = 0; p < kBoxCount; ++p) m_cursors[p].shown = false;
}

// The newly unlocked characters drop into their cells; as they land the players' picks are set
// again.
void BattleSetupMenuEnv::UpdateRevealDrop(f32 t, f32 dt) {
    const bool wasDone = m_tween.IsDone();
    m_tween.Update(dt);
    for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
        const int32 column = cell / BattleCharacterGrid::kDim, row = cell % BattleCharacterGrid::kDim;
        const int32 entry = m_grid.GetCell(column, row);
        if (entry < 0 || !(m_newCharacters & (uint64(1) << uint32(entry)))) continue;
        tbVector3 at = m_grid.GetCellPosition(column, row);
        at.y += kSetupDropHeight * (1.0f - m_tween.m_value);
        if (!m_tween.IsDone()) at.z = -10.0f;
        if (m_cells[cell]) m_cells[cell]->SetPosition(at + m_cellFit[cell]);
        for (tbAnimComponent* art : {m_cellBacks[cell], m_cellBorders[cell]}) {
            if (art) art->SetPosition(at);
        }
    }
    if (m_tween.IsDone() && !wasDone) {
        Play(kSetupSound_Landed);
        m_newCharacters = 0;
        m_newCharacterCount = 0;
        for (int32 i = 0; i < kBoxCount; ++i) {
            BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
            if (!m_boxes[i] || !m_boxes[i]->IsJoined() || slot->character < 0) continue;
            if (slot->character == BattleSettings::kRandomAllEntry && !m_grid.HasSpareCell()) {
                slot->character = BattleSettings::kRandomEntry;
                slot->randomKind = 1;
            }
            SetPlayerCharacter(i, slot->character, false);
        }
    }
    if (t >= 1.5f) m_state.SetState(kState_Characters);
}

// Everyone ready, "press start" blinks for a pause before the next step; a box that leaves its
// ready state goes back to the characters.
void BattleSetupMenuEnv::UpdateReadyPause(f32 t) {
    const bool blink = std::fmod(t, 0.1f) > 0.05f;
    if (m_pressStartText) m_pressStartText->SetVisible(blink);
    if (!AreAllBoxesSettled()) {
        m_state.SetState(kState_Characters);
        return;
    }
    BattleSettings::Options& options = BattleSettings::GetOptions();
    const f32 pause = options.quickStartPlayer >= 0 ? 1.0f / 60.0f : kReadyPause;
    if (t < pause || m_state.IsStatePending()) return;
    if (m_nextStep != kState_Intro) SetBoxesState(BattlePlayerMenu::kState_ToSmall, IsPractice() ? 2 : kBoxCount);
    for (int32 p = 0; p < kBoxCount; ++p) SetGridCursorVisible(p, false);
    UpdatePressStart(false);
    options.quickStartPlayer = -1;
    if (m_kind == BattleSettings::kKind_Targets) FrontendMusic::StopAll();
    m_state.SetState(m_nextStep);
}

// The intro crashes the chosen characters in, then opens on the match with its hazards settled.
void BattleSetupMenuEnv::UpdateIntroStep(f32 t) {
    if (t >= 0.7f && !m_introApplied) {
        m_introApplied = true;
        Play(kSetupSound_Block);
        Play(kSetupSound_Crash);
        ApplyIntroCharacters();
        if (m_background) m_background->PlaySequence("BGIntro", 1, 1.0f, true);
    }
    if (t >= kIntroTime && !tbGameFlow::IsChangingState()) {
        if (IsPractice()) {
            BattleSettings::SetHazardOption(BattleSettings::kHazards_On);
            g_battleHazards = 1;
        } else {
            BattleSettings::ResolveHazards();
        }
        BattleSettings::GetOptions().leaderTurn = m_leader;
        ChangeTo(m_targetState, kTransition_BoxOpen, kTransition_Cut, 0.6f, 0.0f);
    }
}

void BattleSetupMenuEnv::OnExitState() {}

void BattleSetupMenuEnv::ApplyIntroCharacters() {
    for (int32 i = 0; i < kBoxCount; ++i) {
        if (!BattleSettings::IsSlotPlaying(i, true)) continue;
        BattleSettings::ResolveRandomCharacter(i, true);
        BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        // The match starts with the fighter chosen now: one kept from the last match (a
        // rematch with another fighter) would name the old one in the moves list.
        slot->activeCharacter = slot->character;
        const char* icon = nullptr;
        int32 palette = -1;
        f32 speed = 1.0f;
        BattleSettings::SetPlayerCharacterData(i, &icon, &palette, &speed, true);
        if (m_boxes[i])
            m_boxes[i]->SetCharacterArt(slot->character, icon, BattleSettings::GetSlotArtBundle(i), kArtSequence,
                                        palette, speed);
        if (tbInput::Exists() && slot->computerLevel == 0)
            ControllerLight::SetColor(tbInput::GetControllerForPlayer(i), BattleSettings::GetPlayerColor(i),
                                      ControllerLight::kPriority_Normal);
    }
}

void BattleSetupMenuEnv::ConfirmStage() {
    BattleSettings::Options& options = BattleSettings::GetOptions();
    FrontendMusic::StopAll();
    Play(kSetupSound_StageGo);
    // The selected stage is a word of the record that outlives visits: one outside the table
    // or not available is the colosseum.
    if (BattleSettings::GetStageStatus(options.selectedStage) == 0)
        options.selectedStage = BattleSettings::FindStageByState(GAMESTATE_BATTLE_COLOSSEUM);
    int32 stage = options.selectedStage;
    if (stage == 0) stage = DrawRandomStage();
    BattleSettings::RecordPlayedStage(stage);
    m_targetState = BattleStageTable::GetStage(stage).state;
    m_state.SetState(kState_Intro);
}

void BattleSetupMenuEnv::UpdateCharacterStep(f32 dt) {
    (void)dt;
    // Auto-picks: a joining box, or a computer whose level was just confirmed, gets its slot's
    // fighter or the lowest free one.
    for (int32 i = 0; i < kBoxCount; ++i) {
        BattlePlayerMenu* box = m_boxes[i];
        if (!box || box->IsStatePending()) continue;
        const bool joining = box->IsJoining();
        const bool levelDone = box->IsCpuLevelConfirmed();
        if (!joining && !levelDone) continue;
        int32 c = BattleSettings::GetSlot(i)->character;
        if (c < 0) c = PickFreeCharacter(i);
        if (c < 0) continue;
        SetPlayerCharacter(i, c, true);
        box->SetMenuState(levelDone ? BattlePlayerMenu::kState_Choosing : BattlePlayerMenu::kState_Joined);
        SetGridCursorVisible(i, true);
        FlashGridCursor(i);
    }
    if (m_pageTarget >= 0 || m_state.IsStatePending()) return;
    // A lone human backing out of the fighter choice leaves for the title.
    const int32 first = FindFirstJoinedBox();
    if (first >= 0 && tbInput::Exists()) {
        BattlePlayerMenu* box = m_boxes[first];
        tbController* controller = tbInput::GetControllerForPlayer(box->GetControllingPlayer());
        const bool asking = g_saveRecord.sBattleInputConfig == 1 ? box->IsBindPromptOpen() : box->IsChoosingCharacter();
        if (controller && asking && !box->IsComputer() && CountJoinedBoxes(true) < 2 &&
            Game::IsCancelPressed(controller, false, false) && !tbGameFlow::IsChangingState()) {
            ChangeTo(GAMESTATE_BATTLE_TITLE, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f);
            return;
        }
    }
    // The options page.
    if (m_kind == BattleSettings::kKind_Versus && tbInput::Exists()) {
        for (int32 i = 0; i < kBoxCount; ++i) {
            BattlePlayerMenu* box = m_boxes[i];
            if (!box || !box->IsJoined() || !box->IsAvailableHuman()) continue;
            tbController* controller = tbInput::GetControllerForPlayer(i);
            const bool pressed = controller && (SetupIsDemoMode() ? controller->ActionHeldTime("select") > 6.0f
                                                                  : controller->ActionPressed("select") != 0.0f);
            if (pressed && !m_openOptionRow && !tbGameFlow::IsChangingState()) {
                m_optionsFromCharacters = true;
                m_leader = i;
                if (m_menu) m_menu->SetPlayers(uint32(i), 1);
                Play(kSetupSound_Confirm);
                m_starter = -1;
                StartTransition(kState_Options);
                return;
            }
        }
    }
    // Ready check and the start press.
    const int32 needed = (m_kind == BattleSettings::kKind_Story || m_kind == BattleSettings::kKind_Targets) ? 1 : 2;
    int32 ready = 0;
    for (const BattlePlayerMenu* box : m_boxes) {
        if (box && box->IsReady()) ++ready;
    }
    const bool canStart = AreAllBoxesSettled() && ready >= needed && GetTimeInState() > 1.0f / 12.0f;
    UpdatePressStart(canStart);
    if (!canStart) {
        m_starter = -1;
        return;
    }
    BattleSettings::Options& options = BattleSettings::GetOptions();
    if (m_starter < 0) {
        int32 pressed[kBoxCount + 1];
        int32 count = 0;
        for (int32 i = 0; i < kBoxCount; ++i) {
            const BattlePlayerMenu* box = m_boxes[i];
            if (!box || !box->IsReady() || box->IsComputer() || !tbInput::Exists()) continue;
            const tbController* controller = tbInput::GetControllerForPlayer(i);
            if (controller && controller->ActionPressed("start") != 0.0f) pressed[count++] = i;
        }
        if (options.quickStartPlayer >= 0) pressed[count++] = options.quickStartPlayer;
        if (count == 0) return;
        m_starter = pressed[tbRandom::Next() % uint32(count)];
        m_starterTimer = 0.0f;
    }
    m_starterTimer += m_state.GetDeltaTime();
    if (m_starterTimer < kStarterDelay && options.quickStartPlayer < 0) return;
    ResolveStarter();
}

void BattleSetupMenuEnv::ResolveStarter() {
    BattleSettings::Options& options = BattleSettings::GetOptions();
    m_leader = ChooseLeader(m_starter, m_leader);
    if (m_menu) m_menu->SetPlayers(uint32(m_leader < 0 ? 0 : m_leader), 1);
    for (int32 i = 0; i < kBoxCount; ++i) {
        if (m_cursors[i].character >= 0 && BattleSettings::IsSlotPlaying(i, true))
            BattleSettings::GetSlot(i)->character = m_cursors[i].character;
    }
    const bool quick = options.quickStartPlayer >= 0;
    if (m_kind == BattleSettings::kKind_Story) {
        m_targetState = GAMESTATE_BATTLE_STORY_INTRO;
        m_nextStep = kState_Stage;
    } else if (m_kind == BattleSettings::kKind_Targets) {
        m_targetState = GAMESTATE_BATTLE_TARGETS;
        m_nextStep = kState_Intro;
        Play(kSetupSound_StageGo);
    } else {
        m_nextStep = kState_Stage;
    }
    if (!quick && m_kind != BattleSettings::kKind_Targets) Play(kSetupSound_Start);
    m_starter = -1;
    m_state.SetState(kState_ReadyPause);
}
