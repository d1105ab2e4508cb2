#include "frontend/TitleMenuBattle.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "core/tbAssert.h"
#include "framework/ControllerLight.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/InputConfig.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "frontend/LeadChannel.h"
#include "frontend/TitleMenuEnv.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/MessagePrompt.h"
#include "menus/OptionMenuObject.h"
#include "menus/OptionsMenu.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "system/tbStore.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

int32 g_versusLeadPlayer = -1;
int32 g_lastVersusTitleSelection = 5;
int32 g_lastVersusModeChoice = 0;

namespace {

constexpr uint32 kBattleTitleFooterColour = 0xFFC4C0BCu;
constexpr uint32 kBattleTitleDemoColour = 0xFF848078u;
constexpr uint32 kBattleTitleVersionColour = 0xFF48A0FCu;
constexpr int32 kBattleTitleDemoFlag = 233;
constexpr const char* kBattleTitleFont = "fonts/pressStart_8.fnt";
constexpr const char* kBattleTitleBundle = "menus/titleScreen.anb";
constexpr const char* kBattleTitleSparkles = "effects/pickupSparkle.anb";
constexpr f32 kBattleTitleBlink = 0.1333f;
constexpr f32 kBattleTitleSlide = 32.0f;
/// How far the cursor's tip stands off the first letter of the selected entry.
constexpr f32 kBattleTitleCursorGap = 0.3f;
constexpr f32 kBattleTitleCloseUp = 1.2f;
constexpr f32 kBattleTitleNoticeDelay = 0.4f;
constexpr f32 kBattleTitleLogoFall = 0.28f;
constexpr int32 kBattleTitleLightCycle = 12;

// Raw keys of the engine's key table.
constexpr int32 kBattleTitleKey_Escape = 5;
constexpr int32 kBattleTitleKey_Backquote = 43;
constexpr int32 kBattleTitleKey_Delete = 70;
constexpr int32 kBattleTitleKey_E = 18;
constexpr int32 kBattleTitleKey_U = 22;
constexpr uint32 kBattleTitleButton_Back = 15;

// Engine language numbers.
constexpr int32 kBattleTitleJapanese = 5;
constexpr int32 kBattleTitleJapaneseKana = 6;
constexpr int32 kBattleTitleKorean = 9;
constexpr int32 kBattleTitleChineseSimplified = 10;
constexpr int32 kBattleTitleChineseTraditional = 11;

/// What an accepted entry sounds like: whether it stops the versus title music and the event.
struct EntrySound {
    bool stopsMusic;
    int32 event;
};
constexpr EntrySound kEntrySounds[] = {
    /*  5 */ {true, TitleMenuBattle::kSound_StartGame},
    /*  6 */ {true, TitleMenuBattle::kSound_StartGame},
    /*  7 */ {true, TitleMenuBattle::kSound_Forward},
    /*  8 */ {true, TitleMenuBattle::kSound_Forward},
    /*  9 */ {false, TitleMenuBattle::kSound_Forward},
    /* 10 */ {true, TitleMenuBattle::kSound_Forward},
    /* 11 */ {false, -1},
    /* 12 */ {false, TitleMenuBattle::kSound_Forward},
};
static_assert(TB_ARRAY_SIZE(kEntrySounds) == TitleMenuBattle::kEntry_Quit - TitleMenuBattle::kEntry_Versus + 1,
              "a row per versus title entry");

/// The mode selector's choices and the battle kind each leads to.
constexpr OptionMenuObject::Option kModeChoices[] = {
    {"title_battle_arcade", 0.0f}, {"title_battle_targets", 1.0f}, {"title_battle_practice", 2.0f}};
constexpr int32 kModeKinds[] = {BattleSettings::kKind_Story, BattleSettings::kKind_Targets,
                                BattleSettings::kKind_Practice};

// The unlock-all sequences, entered while the cancel action is held.
constexpr const char* kShortSequence[TitleMenuBattle::kSequenceShort] = {"up", "down", "up", "down", "left", "right"};
constexpr const char* kLongSequence[TitleMenuBattle::kSequenceLong] = {"left", "left", "right", "right", "up",
                                                                       "down", "up",   "down",  "left"};
constexpr const char* kBattleTitleMenuDirections[][2] = {
    {"up", "upMenu"}, {"down", "downMenu"}, {"left", "leftMenu"}, {"right", "rightMenu"}};

bool BattleTitleIsCollection() { return !Game::IsVersusEdition(); }

int32 BattleTitleLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

tbAnimComponent* BattleTitleAnim(const char* bundle, const char* sequence, int32 loops) {
    tbAnimComponent* anim = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(anim, bundle) && sequence) anim->PlaySequence(sequence, loops, 1.0f, true);
    return anim;
}

/// Which direction (0 up, 1 down, 2 left, 3 right) the controller pressed this frame; -1 none.
int32 PressedDirection(const tbController* controller) {
    for (int32 i = 0; i < 4; ++i) {
        if (controller->ActionPressed(kBattleTitleMenuDirections[i][0]) != 0.0f ||
            controller->ActionPressed(kBattleTitleMenuDirections[i][1]) != 0.0f)
            return i;
    }
    return -1;
}

int32 DirectionIndex(const char* name) {
    for (int32 i = 0; i < 4; ++i) {
        if (kBattleTitleMenuDirections[i][0][0] == name[0] && kBattleTitleMenuDirections[i][0][1] == name[1]) return i;
    }
    return -1;
}

/// Player i reads channel i on all sixteen channels; the keyboard is channel 15.
void MapPlayersToChannels() {
    if (!tbInput::Exists()) return;
    for (int32 i = 0; i < TitleMenuBattle::kPlayerCount; ++i) tbInput::SetPlayerChannel(i, i);
}

bool SoundBanksReady() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return !sound.IsInitialised() || sound.AreAllGroupsLoaded();
}

}  // namespace

TitleMenuBattle::TitleMenuBattle() { AddComponent(&m_sounds, false); }

TitleMenuBattle::~TitleMenuBattle() {
    DeletePrompt();
    if (m_optionsMenu) {
        RemoveComponent(m_optionsMenu);
        delete m_optionsMenu;
        m_optionsMenu = nullptr;
    }
    if (!(m_demo && tbGameFlow::GetNextState() == GAMESTATE_MENU_CHARACTER_SELECT)) FrontendMusic::StopAll();
    RemoveComponent(&m_sounds);
    tbRenderPass::SetScreenClearColor(kBlack);
}

// ---- set-up --------------------------------------------------------------------------------

void TitleMenuBattle::SetUp() {
    m_demo = g_sessionManager.IsFlagSet(kBattleTitleDemoFlag);
    g_sessionManager.Reset();
    PlayerUtil::SetupCoopSession();
    MapPlayersToChannels();
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
    if (m_demo) {
        BattleSettings::SetDemoOptions();
        // A demonstration starts from the defaults and never writes the player's data.
        const uint32 cheat = g_saveSlot.m_rCheatName;
        g_saveManager.ResetAll();
        g_saveManager.GetSlot(0).m_rCheatName = cheat;
        g_saveManager.SetActiveSlot(0);
        tbPlatform::GetInstance().SetSavingEnabled(false);
        BattleSettings::ResetOptions();
        g_saveManager.GetInputConfig().bValid = 0;
        g_saveManager.ApplyInputConfigAll();
    }
    m_state = kState_Menu;
    tbRenderPass::SetScreenClearColor(kBlack);
    if (g_lastVersusTitleSelection == int32(kEntry_Options) || g_lastVersusTitleSelection == int32(kEntry_Collection))
        g_lastVersusTitleSelection = int32(kEntry_Versus);
    BuildMenu();

    m_versionText = new tbTextComponent();
    m_versionText->Init(tbTextDef(&passHud, kBattleTitleFont)
                            .Content("Ver. 4.1")
                            .Colour(kBattleTitleVersionColour)
                            .Box(true, 20.0f, 0.0f)
                            .Align(2));
    m_versionText->SetPosition(tbVector3(9.2f, -11.2f, 2.0f));
    m_versionText->SetDepth(5.0f);
    m_versionText->SetVisible(false);
    AddComponent(m_versionText, true);

    m_cursor = BattleTitleAnim(kBattleTitleBundle, "gorvinCursor", -1);
    if (m_menu) m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    m_cursor->GetRenderObject().m_drawDepth = 5.0f;
    m_cursorBase = CursorOffset(BattleTitleLanguage());
    m_cursor->SetOffset(m_cursorBase);
    AddComponent(m_cursor, true);
    for (tbAnimComponent*& sparkle : m_sparkles) {
        sparkle = BattleTitleAnim(kBattleTitleSparkles, "sparkle", 1);
        AddComponent(sparkle, true);
    }
    m_medal = BattleTitleAnim(kBattleTitleBundle, "medalClashmoor", -1);
    m_medal->SetVisible(false);
    int32 w = 400, h = 240;
    f32 offsetY = 0.0f;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->GetScreenSize(&w, &h);
        tbVector3 offset;
        tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
        offsetY = offset.y;
    }
    m_medal->SetPosition(tbVector3(-f32(w) * 0.5f * 0.1f, offsetY + f32(h) * 0.5f * 0.1f - 2.4f, -20.0f));
    AddComponent(m_medal, true);

    if (tbMenuItem* logo = m_menu ? m_menu->FindItemById(kEntry_Logo) : nullptr) {
        m_logo = logo->FindComponent<tbAnimComponent>();
        m_menu->MoveItemVisual(kEntry_Logo, tbVector3(0.0f, 0.0f, -0.5f));
    }
    m_logoCycle = 14.0f;

    BuildSelector();
    ArrangeMenu();
    if (tbGameFlow::GetPreviousState() == GAMESTATE_MENU_TITLE) {
        m_musicDelay = 1.0f / 3.0f;
    } else {
        FrontendMusic::Play(kSound_Music);
    }
    g_saveManager.ApplyInputConfigAll();
}

void TitleMenuBattle::BuildMenu() {
    m_menu = new tbMenuManager(this);
    // Any of the sixteen players may move and confirm; player i reads channel i.
    m_menu->SetPlayers(0, kPlayerCount);
    m_menu->SetRenderPass(&passMenu);
    m_menu->SetLayout(kLayout, kStrings);
    if (m_menu->GetLayout()) {
        m_menu->LoadPage("base");
        m_menu->LoadPage("menu");
    } else {
        tbLog("TitleMenuBattle: the layout \"%s\" is missing; the title has no entries\n", kLayout);
    }
    if (tbMenuItem* footer = m_menu->FindItemByName("footer")) footer->SetTextColor(kBattleTitleFooterColour);
    if (m_demo) {
        for (uint32 id = kEntry_Mode; id <= kEntry_Quit; ++id) {
            if (tbMenuItem* item = m_menu->FindItemById(id)) item->SetTextColor(kBattleTitleDemoColour);
        }
    }
    AddComponent(m_menu, true);
}

void TitleMenuBattle::BuildSelector() {
    tbMenuItem* place = m_menu ? m_menu->FindItemById(kEntry_Mode) : nullptr;
    if (!place) return;
    const tbVector3 at = place->GetVisualPosition();
    m_menu->RemoveAction(kEntry_Mode, true);
    m_selector = new OptionMenuObject(m_menu, {kEntry_Mode, "", OptionMenuObject::kType_ListInLabel, at, &passMenu}, 0);
    // The selector stands in a centred entry's place: its label is centred as the entries around
    // it are, not drawn rightwards from the middle as an options row's label is.
    if (tbTextComponent* label = m_selector->GetLabel())
        label->SetAlignFlags(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Top);
    m_selector->SetOptions(int32(TB_ARRAY_SIZE(kModeChoices)), kModeChoices, 0, false);
    if (g_lastVersusModeChoice < 0 || g_lastVersusModeChoice > 2) g_lastVersusModeChoice = 0;
    m_selector->SetValue(g_lastVersusModeChoice);
    m_selector->SetSelectToItem(false);
    m_selector->SetPage("menu");
    if (m_demo) m_selector->SetTextColor(kBattleTitleDemoColour);
    m_menu->AddItem(m_selector);
    m_menu->AppendAction(kEntry_Mode, kEntry_Versus, kMenuInput_Down, kMenuInput_Up);
}

void TitleMenuBattle::DropEntry(uint32 id, bool closeUp) {
    if (!m_menu || !m_menu->FindItemById(id)) return;
    m_menu->RemoveAction(id, true);
    if (!closeUp) return;
    for (uint32 below = id; below <= kEntry_LastArranged; ++below) {
        if (m_menu->FindItemById(below)) m_menu->MoveItemVisual(below, tbVector3(0.0f, kBattleTitleCloseUp, 0.0f));
    }
}

void TitleMenuBattle::ArrangeMenu() {
    if (!m_menu) return;
    const bool soundTest =
        BattleUnlocks::IsUnlocked(BattleUnlocks::kUnlock_SoundTest) || BattleUnlocks::IsContentUnlockedForRun();
    if (BattleTitleIsCollection()) {
        DropEntry(kEntry_SoundTest, true);
        DropEntry(kEntry_Quit, false);
    } else {
        if (!soundTest) DropEntry(kEntry_SoundTest, true);
        DropEntry(kEntry_Collection, true);
    }
    DropEntry(kEntry_Removed, false);
    if (m_medal) m_medal->SetVisible(BattleUnlocks::AreAllCompleted());

    const int32 language = BattleTitleLanguage();
    const bool tight = language == kBattleTitleKorean || language == kBattleTitleChineseSimplified;
    f32 raise = 0.0f;
    if (language == kBattleTitleKorean || language == kBattleTitleChineseSimplified ||
        language == kBattleTitleChineseTraditional) {
        raise = 0.5f;
    } else if (language == kBattleTitleJapanese || language == kBattleTitleJapaneseKana) {
        raise = -0.7f;
    }
    int32 row = 0;
    for (uint32 id = kEntry_Versus; id <= kEntry_LastArranged; ++id) {
        if (!m_menu->FindItemById(id)) continue;
        const f32 y = raise + (tight ? 0.1f * f32(row) : 0.0f);
        if (y != 0.0f) m_menu->MoveItemVisual(id, tbVector3(0.0f, y, 0.0f));
        ++row;
    }
    m_silentSelectionChanges = 1;
    m_menu->SetSelection(uint32(g_lastVersusTitleSelection), true, false);
    m_silentSelectionChanges = 0;
    m_menu->UpdateCursorTarget();
    if (m_logo && BattleUnlocks::AreAllUnlocked() && g_saveRecord.uBattleGameTitleLogo != 1) {
        m_logoPalette = kPalette_Title;
        if (PaletteManager::Exists())
            m_logo->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_logoPalette, false));
    }
}

f32 TitleMenuBattle::EntryTextLeft(uint32 id) const {
    tbMenuItem* item = m_menu ? m_menu->FindItemById(id) : nullptr;
    if (!item) return 0.0f;
    tbTextComponent* text = id == kEntry_Mode && m_selector ? m_selector->GetLabel() : nullptr;
    if (!text) text = item->FindComponent<tbTextComponent>();
    if (!text || text->GetLineCount() == 0) return 0.0f;
    return text->GetPosition().x - item->GetVisualPosition().x + text->GetLinePosition(0).x;
}

bool TitleMenuBattle::HasEntry(uint32 id) const { return m_menu && m_menu->FindItemById(id) != nullptr; }

tbVector3 TitleMenuBattle::GetEntryPosition(uint32 id) const {
    tbMenuItem* item = m_menu ? m_menu->FindItemById(id) : nullptr;
    return item ? item->GetVisualPosition() : tbVector3();
}

tbVector3 TitleMenuBattle::CursorOffset(int32 language) {
    f32 y = -0.3f;
    if (language == kBattleTitleChineseSimplified || language == kBattleTitleChineseTraditional) {
        y = -0.8f;
    } else if (language == kBattleTitleJapanese || language == kBattleTitleKorean) {
        y = -0.5f;
    }
    return tbVector3(-0.4f, y, -0.1f);
}

const char* const* TitleMenuBattle::GetSequence(bool longOne, int32* length) {
    if (length) *length = longOne ? kSequenceLong : kSequenceShort;
    return longOne ? kLongSequence : kShortSequence;
}

// ---- update --------------------------------------------------------------------------------

void TitleMenuBattle::Update(float dt) {
    if (m_state == kState_SetUp) {
        if (SoundBanksReady() || tbMain::IsQuitRequested()) SetUp();
    } else if (m_state == kState_Menu) {
        UpdateMenu(dt);
    } else if (m_state == kState_UnlockPrompt) {
        UpdateUnlockPrompt();
    }
    tbEnv::Update(dt);
    if (m_state != kState_SetUp) {
        m_idleTime += dt;
        if (m_screenTime < 10.0f) m_screenTime += dt;
    }
}

void TitleMenuBattle::UpdateMenu(float dt) {
    // The logo's palette runs down and the pads' lights follow it.
    m_logoCycle -= kBattleTitleLogoFall * dt;
    if (m_logoCycle < 0.0f) m_logoCycle += 14.0f;
    if (PaletteManager::Exists() && m_logoPalette >= 0) {
        const int32 index = 1 + int32(m_logoCycle) % kBattleTitleLightCycle;
        ControllerLight::SetColorAll(PaletteManager::GetInstance()->GetColor(m_logoPalette, index), 5);
    }
    if (m_musicDelay > 0.0f) {
        m_musicDelay -= dt;
        if (m_musicDelay <= 0.0f && !m_chosen) FrontendMusic::Play(kSound_Music);
    }
    if (!m_chosen && !m_optionsMenu && m_idleTime > kIdleTimeout) {
        ChangeState(GAMESTATE_MENU_SPLASH, kTransition_BoxOpen, kTransition_BoxClose);
        return;
    }
    if (m_prompt && m_prompt->IsFinished()) DeletePrompt();
    UpdateStartup();
    if (m_cursor && !m_chosen) {
        tbVector3 offset = m_cursorBase;
        const uint32 selected = m_menu && m_menu->GetSelection() ? m_menu->GetSelection()->GetValue() : 0;
        if (selected == kEntry_Mode) offset.x -= 0.5f;
        // The entries are centred and differ in width while the cursor's tip sits at its own
        // place: it stands off the selected entry's first letter, so that a wide one such as
        // "VERSUS" or "OPTIONS" is not drawn under it.
        const f32 left = EntryTextLeft(selected);
        if (left - kBattleTitleCursorGap < offset.x) offset.x = left - kBattleTitleCursorGap;
        m_cursor->SetOffset(offset);
    }
    if (m_optionsMenu) {
        UpdateOptions(dt);
    } else if (m_chosen) {
        UpdateChosen(dt);
    }
    const bool ready = m_startupStep >= 5 && !m_prompt && !m_optionsMenu;
    if (ready && !m_chosen) UpdateHiddenPalette(dt);
    if (ready) UpdateHiddenKeys();
    if (ready && !m_chosen && !m_demo && m_state == kState_Menu &&
        !BattleUnlocks::IsEntryUnlocked(BattleUnlocks::kUnlock_AllSequences))
        UpdateSequences();
}

void TitleMenuBattle::UpdateStartup() {
    while (!m_prompt && m_startupStep < 5) {
        const uint32 viewed = g_saveRecord.uMessagePromptsViewed;
        switch (m_startupStep) {
            case 0:
                if (!BattleTitleIsCollection()) {
                    if (!tbStore::IsRunning() && (viewed & kViewed_NoStore) == 0) {
                        g_saveRecord.uMessagePromptsViewed |= kViewed_NoStore;
                        ShowNotice(kNotice_NoStore);
                    } else if (tbStore::IsRunning() && !tbPlatform::GetInstance().IsCloudStorageUsable() &&
                               (viewed & kViewed_NoCloudSave) == 0) {
                        g_saveRecord.uMessagePromptsViewed |= kViewed_NoCloudSave;
                        ShowNotice(kNotice_NoCloudSave);
                    }
                }
                break;
            case 2:
                if (BattleUnlocks::IsUnlocked(BattleUnlocks::kUnlock_SoundTest) &&
                    !BattleUnlocks::IsContentUnlockedForRun() && !BattleTitleIsCollection() &&
                    (viewed & kViewed_SoundTest) == 0) {
                    g_saveRecord.uMessagePromptsViewed |= kViewed_SoundTest;
                    ShowNotice(kNotice_SoundTest);
                }
                break;
            case 4:
                if (m_noticeShown) g_saveManager.Save(false);
                break;
            default: break;
        }
        ++m_startupStep;
    }
    if (m_prompt && !m_noticeDelaySet) {
        // Only the first notice waits before it opens.
        m_prompt->SetOpenDelay(kBattleTitleNoticeDelay);
        m_noticeDelaySet = true;
    }
}

void TitleMenuBattle::UpdateChosen(float dt) {
    if (!m_menu) return;
    const uint32 id = m_chosenId;
    m_confirmTime += dt;
    if (id == kEntry_Options) {
        OpenOptions();
        return;
    }
    if (id == kEntry_Unlocks || id == kEntry_SoundTest || id == kEntry_Collection) {
        if (id == kEntry_Collection) g_lastVersusModeChoice = 0;
        const int32 target = id == kEntry_Unlocks     ? GAMESTATE_BATTLE_UNLOCKS
                             : id == kEntry_SoundTest ? GAMESTATE_MENU_SOUNDTEST
                                                      : GAMESTATE_MENU_TITLE;
        ChangeState(target, kTransition_SidesOpen, kTransition_SidesClose);
        return;
    }
    if (m_cursor) {
        tbVector3 offset = m_cursor->GetOffset();
        offset.x += kBattleTitleSlide * dt;
        m_cursor->SetOffset(offset);
    }
    m_timer -= dt;
    if (m_timer <= 0.0f) {
        m_timer = kBattleTitleBlink;
        tbMenuItem* item = m_menu->FindItemById(id);
        tbTextComponent* text = id == kEntry_Mode && m_selector ? m_selector->GetLabel() : nullptr;
        if (!text && item) text = item->FindComponent<tbTextComponent>();
        if (text) text->SetVisible(!text->IsVisible());
    }
    if (m_confirmTime < kConfirmTime) return;
    if (id == kEntry_Versus || id == kEntry_Mode) {
        int32 kind = BattleSettings::kKind_Versus;
        if (id == kEntry_Versus) {
            // A versus match starts from the first rule after roulette, practice or targets.
            if (BattleSettings::GetBattleMode() > BattleSettings::kGameMode_Survival)
                BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
        } else {
            g_lastVersusModeChoice = m_selector ? m_selector->GetValue() : 0;
            if (g_lastVersusModeChoice < 0 || g_lastVersusModeChoice > 2) g_lastVersusModeChoice = 0;
            kind = kModeKinds[g_lastVersusModeChoice];
        }
        BattleSettings::SetMode(kind);
        ChangeState(GAMESTATE_BATTLE_SETUP, kTransition_SidesOpen, kTransition_SidesClose);
    } else if (id == kEntry_Quit && !BattleTitleIsCollection()) {
        tbMain::RequestQuit();
    } else {
        ChangeState(GAMESTATE_MENU_SPLASH, kTransition_BoxOpen, kTransition_BoxClose);
    }
}

void TitleMenuBattle::OpenOptions() {
    if (m_optionsMenu) return;
    PlayerUtil::SetupSinglePlayerSession();
    m_hiddenKeyUsed = false;
    m_optionsMenu = new OptionsMenu(true, -1, OptionsMenu::kMode_BattleTitle);
    m_optionsMenu->SetBattleTitleMenu(this);
    // The logo stands in front of the menus: over the options' pages it would cover their texts.
    if (m_logo) m_logo->SetVisible(false);
    AddComponent(m_optionsMenu, true);
    m_optionsTimer = 0.25f;
    m_optionsLanguage = BattleTitleLanguage();
}

void TitleMenuBattle::SetMenuTextsVisible(bool show) {
    if (m_menu) {
        for (uint32 id = kEntry_Versus; id <= kEntry_LastArranged; ++id) {
            tbMenuItem* item = m_menu->FindItemById(id);
            if (tbTextComponent* text = item ? item->FindComponent<tbTextComponent>() : nullptr) text->SetVisible(show);
        }
    }
    if (m_selector && m_selector->GetLabel()) m_selector->GetLabel()->SetVisible(show);
    if (m_cursor) m_cursor->SetVisible(show);
}

void TitleMenuBattle::RestoreInputMode() {
    PlayerUtil::SetupCoopSession();
    MapPlayersToChannels();
}

void TitleMenuBattle::UpdateOptions(float dt) {
    if (m_optionsMenu->IsIdle()) {
        m_chosen = false;
        if (m_cursor) m_cursor->SetVisible(true);
        if (m_logo) m_logo->SetVisible(true);
        m_idleTime = 0.0f;
        m_confirmTime = 0.0f;
        m_optionsMenu->SetBattleTitleMenu(nullptr);
        RemoveComponent(m_optionsMenu);
        delete m_optionsMenu;
        m_optionsMenu = nullptr;
        RestoreInputMode();
        BattleSettings::StoreOptionsInSave(true);
        g_saveManager.SaveInput();
        return;
    }
    const bool shown = m_cursor && m_cursor->IsVisible();
    if (m_optionsMenu->IsOpening() && shown) {
        m_optionsTimer -= dt;
        if (m_optionsTimer <= 0.0f) {
            SetMenuTextsVisible(false);
            if (m_versionText) m_versionText->SetVisible(true);
        }
    } else if (m_optionsMenu->IsClosing() && !shown) {
        if (m_optionsTimer <= 0.0f) m_optionsTimer = 0.05f;
        m_optionsTimer -= dt;
        if (m_optionsTimer > 0.0f) return;
        if (m_optionsLanguage != BattleTitleLanguage()) {
            m_menu->RemovePage("menu");
            m_menu->RefreshTexts();
            m_menu->LoadPage("menu");
            m_selector = nullptr;
            BuildSelector();
            m_silentSelectionChanges = 1;
            m_menu->SetSelection(kEntry_Options, true, false);
            m_silentSelectionChanges = 0;
            m_optionsLanguage = BattleTitleLanguage();
        }
        SetMenuTextsVisible(true);
        if (m_versionText) m_versionText->SetVisible(false);
    }
    if (!m_optionsMenu->IsClosing()) m_optionsLanguage = BattleTitleLanguage();
}

void TitleMenuBattle::UpdateHiddenPalette(float dt) {
    if (!BattleUnlocks::AreAllUnlocked() || !tbInput::Exists()) return;
    for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel) {
        if (tbInput::GetController(channel)->ActionPressed("buttonR") != 0.0f) {
            ++m_palettePresses;
            m_paletteTimer = kPaletteWindow;
        }
    }
    if (m_paletteTimer <= 0.0f) return;
    m_paletteTimer -= dt;
    if (m_paletteTimer > 0.0f) return;
    bool held = false;
    for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel) {
        if (tbInput::GetController(channel)->ActionHeldTime("buttonR") > 0.0f) held = true;
    }
    if (m_palettePresses == 3 && held) {
        Play(kSound_Palette);
        m_logoPalette = m_logoPalette == kPalette_Title ? kPalette_TitleOther : kPalette_Title;
        g_saveRecord.uBattleGameTitleLogo = m_logoPalette == kPalette_Title ? 1 : 2;
        if (m_logo && PaletteManager::Exists())
            m_logo->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_logoPalette, false));
    }
    m_palettePresses = 0;
}

void TitleMenuBattle::UpdateHiddenKeys() {
    if (!tbInput::Exists()) return;
    const tbController* keyboard = tbInput::GetController(tbInput::kKeyboardChannel);
    const tbController* one = tbInput::GetControllerForPlayer(0);
    if (!m_hiddenKeyUsed) {
        const bool reset = keyboard->GetKeyHeldTime(kBattleTitleKey_Delete) > kHold ||
                           (one && one->GetButtonHeld(kBattleTitleButton_Back) > kHold) ||
                           (m_demo && keyboard->GetKeyHeldTime(kBattleTitleKey_E) > kHold);
        if (reset) {
            if (!m_demo) {
                m_hiddenKeyUsed = true;
                TitleMenuEnv::RestoreDefaultOptions();
                g_saveManager.SaveInput();
                ShowNotice(kNotice_OptionsReset);
                return;
            }
            const bool second = (one && one->ActionHeldTime("buttonL") >= kHold) ||
                                keyboard->GetKeyHeldTime(kBattleTitleKey_U) >= kHold;
            if (second) {
                m_hiddenKeyUsed = true;
                ChangeState(GAMESTATE_MENU_DEMOSELECT, kTransition_SidesOpen, kTransition_SidesClose);
                return;
            }
        }
    }
    if (keyboard->GetKeyHeldTime(kBattleTitleKey_Backquote) == 0.0f) m_toggleHeld = false;
    if (!m_toggleHeld && keyboard->GetKeyHeldTime(kBattleTitleKey_Backquote) > kHold) {
        m_toggleHeld = true;
        InputConfig& config = g_saveManager.GetInputConfig();
        const bool enabled = config.bControllerEnabled == 0;
        config.bControllerEnabled = enabled ? 1 : 0;
        for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel)
            tbInput::GetController(channel)->SetEnabled(enabled);
        g_saveManager.SaveInput();
        ShowNotice(enabled ? kNotice_ControllerOn : kNotice_ControllerOff);
        return;
    }
    if (keyboard->GetKeyDown(kBattleTitleKey_Escape) != 0.0f) tbMain::RequestQuit();
}

void TitleMenuBattle::UpdateSequences() {
    if (!tbInput::Exists()) return;
    const char* cancel = Game::GetCancelButtonName();
    for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel) {
        const tbController* controller = tbInput::GetController(channel);
        const bool held = controller->ActionHeldTime(cancel) > 0.0f;
        if (!held) {
            if (channel != m_sequenceChannel) continue;
            // Letting go of the held action after the last input completes a sequence.
            int32 kind = -1;
            if (m_shortStep == kSequenceShort && !BattleUnlocks::IsContentUnlockedForRun()) {
                kind = kNotice_UnlockAllRun;
            } else if (m_longStep == kSequenceLong &&
                       (g_saveRecord.uMessagePromptsViewed & kViewed_UnlockAllSave) == 0) {
                kind = kNotice_UnlockAllSave;
            }
            m_shortStep = m_longStep = 0;
            m_sequenceChannel = -1;
            if (kind < 0) continue;
            FrontendMusic::Stop(kSound_Music);
            Play(kSound_Sequence);
            if (tbInput::Exists()) tbInput::SetPlayerChannel(0, channel);
            ShowNotice(kind);
            m_state = kState_UnlockPrompt;
            return;
        }
        const int32 pressed = PressedDirection(controller);
        if (pressed < 0) continue;
        if (m_sequenceChannel != channel) {
            m_sequenceChannel = channel;
            m_shortStep = m_longStep = 0;
        }
        auto advance = [pressed](uint8& step, const char* const* sequence, int32 length) {
            if (step < length && DirectionIndex(sequence[step]) == pressed) {
                ++step;
            } else {
                step = DirectionIndex(sequence[0]) == pressed ? 1 : 0;
            }
        };
        advance(m_shortStep, kShortSequence, kSequenceShort);
        advance(m_longStep, kLongSequence, kSequenceLong);
    }
}

void TitleMenuBattle::UpdateUnlockPrompt() {
    if (!m_prompt) {
        m_state = kState_Menu;
        return;
    }
    if (!m_prompt->IsFinished()) return;
    const bool yes = m_prompt->GetAnswer();
    const int32 kind = m_promptKind;
    DeletePrompt();
    MapPlayersToChannels();
    if (!yes) {
        m_state = kState_Menu;
        FrontendMusic::Play(kSound_Music);
        return;
    }
    if (kind == kNotice_UnlockAllSave) {
        g_saveRecord.uMessagePromptsViewed |= kViewed_UnlockAllSave | kViewed_SoundTest;
    } else {
        BattleUnlocks::SetContentUnlockedForRun(true);
        g_saveManager.BackupBattleSettings();
    }
    // Everything opens and counts as presented, so the reveal screen shows none of it.
    for (int32 entry = 0; entry < BattleUnlocks::kUnlockEntryCount; ++entry) {
        const bool counted = entry < BattleUnlocks::kFirstOtherEntry;
        const bool always = entry >= BattleUnlocks::kFirstOtherEntry && entry <= BattleUnlocks::kUnlock_AllSequences;
        if (!counted && !always) continue;
        BattleUnlocks::Unlock(entry, true);
        BattleUnlocks::MarkSeen(entry);
    }
    if (kind == kNotice_UnlockAllSave) g_saveManager.Save(false);
    ChangeState(GAMESTATE_BATTLE_TITLE, kTransition_BoxOpen, kTransition_BoxClose);
}

// ---- prompts and state changes -------------------------------------------------------------

void TitleMenuBattle::ShowNotice(int32 kind) {
    TB_ASSERT(m_prompt == nullptr, "m_pMessagePrompt == NULL");
    if (m_prompt) return;
    m_prompt = new MessagePrompt(0.0f, 0.0f, 0.0f, kind, nullptr);
    m_promptKind = kind;
    m_noticeShown = true;
    AddComponent(m_prompt, true);
}

void TitleMenuBattle::DeletePrompt() {
    if (!m_prompt) return;
    RemoveComponent(m_prompt);
    delete m_prompt;
    m_prompt = nullptr;
    m_promptKind = -1;
}

void TitleMenuBattle::ChangeState(int32 state, int32 fadeOut, int32 fadeIn) {
    // A change asked while another is under way waits; it is not asked twice.
    if (m_stateChangeAsked || tbGameFlow::IsChangingState()) return;
    m_stateChangeAsked = true;
    tbGameFlow::ChangeState(state, fadeOut, fadeIn);
}

void TitleMenuBattle::Play(int32 event) {
    m_lastSound = event;
    MenuSound::Play(m_sounds, event, MenuSound::kScene_Game);
}

// ---- implementor ---------------------------------------------------------------------------

bool TitleMenuBattle::CanChangeSelection(uint32 currentId, uint32 newId) {
    (void)currentId;
    (void)newId;
    if (m_silentSelectionChanges == 0 && (m_prompt || m_state == kState_UnlockPrompt || m_startupStep < 5))
        return false;
    return !m_demo && !m_chosen;
}

void TitleMenuBattle::OnSelectAction(uint32 id) {
    if (m_prompt || m_optionsMenu || m_screenTime < kMinScreenTime || m_chosen || m_state != kState_Menu) return;
    int32 lead = -1;
    for (int32 i = 0; i < kPlayerCount && lead < 0; ++i) {
        if (Game::IsConfirmPressed(tbInput::GetControllerForPlayer(i), true, true, false)) lead = i;
    }
    if (lead < 0) return;
    g_versusLeadPlayer = lead;
    if (tbInput::Exists()) tbInput::SetPlayerChannel(0, tbInput::GetPlayerChannel(lead));
    m_timer = 0.0f;
    m_confirmTime = 0.0f;
    m_chosen = true;
    g_sessionManager.ClearCheckpoint();
    g_sessionManager.SetFlagsActive(false);
    g_lastVersusTitleSelection = int32(id);
    m_chosenId = id;
    if (id >= kEntry_Versus && id <= kEntry_Quit) {
        const EntrySound& sound = kEntrySounds[id - kEntry_Versus];
        if (sound.stopsMusic) FrontendMusic::Stop(kSound_Music);
        if (sound.event >= 0) Play(sound.event);
    }
    if (id == kEntry_Versus) LeadChannel::BindPlayerOne();
}

void TitleMenuBattle::OnSelectionChanged(uint32 id) {
    (void)id;
    if (m_silentSelectionChanges != 0) {
        --m_silentSelectionChanges;
        return;
    }
    Play(kSound_CursorMove);
}
