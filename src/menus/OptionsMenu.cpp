#include "menus/OptionsMenu.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/CornerCursor.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/InputConfig.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkMessagePrompt.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/AlchemyQuickSelectOption.h"
#include "menus/BindControlsPrompt.h"
#include "menus/CalibrateScreenPrompt.h"
#include "menus/ButtonHoldBox.h"
#include "menus/ControllerInputOption.h"
#include "menus/MenuLayout.h"
#include "menus/MenuVScrollBar.h"
#include "menus/MonitorOption.h"
#include "menus/OptionMenuObject.h"
#include "menus/RelicInputOption.h"
#include "menus/RelicQuickSelectOption.h"
#include "menus/ResolutionOption.h"
#include "menus/SaveFlagOption.h"
#include "menus/ScreenEffectOption.h"
#include "menus/SliderMenuObject.h"
#include "menus/VsyncOption.h"
#include "menus/WindowModeOption.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleManager.h"

namespace {

constexpr int32 kOptionsMenuSound_Move = 72;
constexpr int32 kOptionsMenuSound_Back = 77;
constexpr int32 kOptionsMenuSound_Forward = 78;
constexpr int32 kSound_Erased = 105;
constexpr int32 kOptionsMenuSound_Refused = 253;
/// A select that answers with no sound.
constexpr int32 kOptionsMenuSound_None = -1;
constexpr int32 kSound_HoldLoop = 449;
constexpr int32 kOptionsMenuMusicEvent = 52;
constexpr int32 kOptionsMenuMusicScene = 2;

constexpr uint32 kGrey = 0xFF848078u;
constexpr uint32 kHoldColour = 0xFF0038FCu;
constexpr f32 kScrollTime = 0.1f;
constexpr f32 kOptionsMenuScrollUpAt = 4.41f;
constexpr f32 kOptionsMenuScrollDownAt = -6.41f;
constexpr uint32 kHashSeed = 123456789u;
constexpr f32 kOptionsMenuDefaultVolume = 0.5f;

constexpr const char* kOptionsMenuLanguageNames[OptionsMenu::kLanguageCount] = {
    "English",
    "French",
    "Italian",
    "German",
    "Spanish",
    "Japanese - Kanji",
    "Japanese - Kana",
    "Russian",
    "Brazilian Portuguese",
    "Korean",
    "Chinese - Simplified",
    "Chinese - Traditional",
};

uint32 NameHash(const char* name) { return tbHash::hashlittle(name, std::strlen(name), kHashSeed); }

int32 OptionsMenuLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

/// The music's sound scene; none while no sound system runs.
tbSoundScene* OptionsMenuMusicScene() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return sound.GetSceneCount() > kOptionsMenuMusicScene ? sound.GetScene(kOptionsMenuMusicScene) : nullptr;
}

bool AnyPadAttached() {
    const tbControllerDevicePC* device = tbInput::GetDevice();
    if (!device) return false;
    for (int32 channel = 0; channel < tbInput::kKeyboardChannel; ++channel) {
        if (device->IsPresent(channel)) return true;
    }
    return false;
}

const char* PageOf(int32 state, int32 mode) {
    switch (state) {
        case OptionsMenu::kState_Main: return "options";
        case OptionsMenu::kState_Controls: return mode == OptionsMenu::kMode_Story ? "controls" : "controlsBattle";
        case OptionsMenu::kState_BindEditor: return "controlsEdit";
        case OptionsMenu::kState_SubweaponInputs: return "subweaponsEdit";
        case OptionsMenu::kState_Game: return "game";
        case OptionsMenu::kState_Video: return "video";
        case OptionsMenu::kState_Audio: return "audio";
        case OptionsMenu::kState_Accessibility: return "accessibility";
        case OptionsMenu::kState_Language: return "language";
        case OptionsMenu::kState_Resolution: return "resolution";
        case OptionsMenu::kState_Data: return "data";
        case OptionsMenu::kState_DataHold: return "data_hold";
        case OptionsMenu::kState_DataErased:
        case OptionsMenu::kState_BattleDataErased: return "data_deleted";
        default: return nullptr;
    }
}

tbAnimComponent* MakeArrow(const tbVector3& at, f32 angle) {
    tbAnimComponent* arrow = new tbAnimComponent(&passMenu);
    arrow->SetAnimResource("menus/cursors.anb");
    arrow->PlaySequence("arrow_right", -1, 0.0f, true);
    arrow->SetPosition(at);
    arrow->SetAngle(angle);
    arrow->SetVisible(false);
    return arrow;
}

}  // namespace

void OptionsMenu::LanguageRows(int32 entries, int32 currentPlace, int32* firstRow, int32* maxFirstRow) {
    if (entries > kLanguageRows + 1) {
        *maxFirstRow = entries - kLanguageRows;
        // Seven rows show at once: the least scroll that shows the current entry.
        int32 first = currentPlace > kLanguageRows ? currentPlace - kLanguageRows : 0;
        if (first > *maxFirstRow - 1) first = *maxFirstRow - 1;
        *firstRow = first < 0 ? 0 : first;
    } else {
        // Six or seven entries fit the window: nothing scrolls and no down arrow shows.
        *firstRow = 0;
        *maxFirstRow = 1;
    }
}

void OptionsMenu::LanguageKey(int32 language, char* out, size_t size) {
    const char* name = language >= 0 && language < kLanguageCount ? kOptionsMenuLanguageNames[language] : "";
    std::snprintf(out, size, "language_%s", name);
    const size_t prefix = std::strlen("language_");
    if (std::strlen(out) > prefix) out[prefix] = char(std::tolower(static_cast<unsigned char>(out[prefix])));
}

OptionsMenu::OptionsMenu(bool animated, int32 player, int32 mode)
    : m_state(this), m_mode(mode), m_player(player < 0 ? 0 : player), m_animated(animated) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);

    m_menu = new tbMenuManager(this);
    MenuLayout::Open(m_menu, "OptionsMenu", kLayout, kStrings);
    m_menu->SetRenderPass(&passMenu);
    if (!animated) m_menu->SetStartCancels(true);
    m_menu->SetVerticalFirst(true);
    if (player >= 0) m_menu->SetPlayers(uint32(player), 1);
    AddComponent(m_menu, true);

    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->m_moveSound = kOptionsMenuSound_Move;
    m_cursor->SetRenderPass(&passMenu);
    m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                     tbTransformFollowerComponent::kFollow_Scale);
    m_cursor->SetOffset(0.0f, 0.0f, -4.0f);
    AddComponent(m_cursor, true);
    m_menu->SetListener(m_cursor);

    MenuLayout::LoadPage(m_menu, "base");
    if (tbMenuItem* base = m_menu->FindItemById(kItem_Frame)) {
        m_frame = dynamic_cast<TiledRectAnim*>(base->FindComponent<tbMenuFrame>());
    }
    m_state.ForceState(animated ? kState_Opening : kState_Main);
}

OptionsMenu::~OptionsMenu() {
    // The widgets of the page shown are the menu's items; they go with it.
    delete m_scrollBar;
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

bool OptionsMenu::IsCoopGuest() const { return !IsVersus() && PlayerUtil::IsCoop() && m_player > 0; }

bool OptionsMenu::CanCancelFromOwner() const {
    const int32 state = m_state.GetState();
    if (state == kState_CalibrateFull || state == kState_Calibrate || state == kState_BindAll ||
        state == kState_BindOne) {
        return false;
    }
    return m_pMessagePrompt == nullptr;
}

void OptionsMenu::ShowMessagePrompt(gkMessagePrompt* prompt) {
    TB_ASSERT(m_pMessagePrompt == NULL);
    if (m_pMessagePrompt || !prompt) return;
    m_pMessagePrompt = prompt;
    AddComponent(prompt, true);
}

void OptionsMenu::Update(float dt) {
    if (m_inputDelay > 0.0f) m_inputDelay = std::fmax(0.0f, m_inputDelay - dt);
    if (m_pMessagePrompt && m_pMessagePrompt->IsFinished()) {
        RemoveComponent(m_pMessagePrompt);
        delete m_pMessagePrompt;
        m_pMessagePrompt = nullptr;
    }
    if (m_vsync) {
        m_vsync->m_promptShown = m_pMessagePrompt != nullptr;
        if (m_vsync->m_wantsNote) {
            m_vsync->m_wantsNote = false;
            if (!m_pMessagePrompt) {
                gkMessagePrompt* note =
                    gkMessagePrompt::Create(0.0f, 0.8f, 0.0f, VsyncOption::kVariableNoteKind, &passTop);
                if (note) ShowMessagePrompt(note);
            }
        }
    }
    if (m_cardColours && m_cardColours->m_wantsNote) {
        m_cardColours->m_wantsNote = false;
        if (!m_pMessagePrompt) {
            gkMessagePrompt* note = gkMessagePrompt::Create(0.0f, 0.8f, 0.0f, kCardColourNoteKind, &passTop);
            if (note) {
                ShowMessagePrompt(note);
                m_cardColours->m_noteShown = true;
            }
        }
    }
    UpdateComponents(dt);
    if (m_scrollBar) m_scrollBar->Update(dt);
}

void OptionsMenu::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Interface); }

const char* OptionsMenu::Text(const char* key) const {
    const char* text = m_menu->GetStringTable().IsLoaded() ? m_menu->GetText(key) : nullptr;
    return text ? text : key;
}

void OptionsMenu::SetItemText(uint32 id, const char* key) {
    if (tbMenuItem* item = m_menu->FindItemById(id)) item->SetText(Text(key));
}

void OptionsMenu::HideItem(uint32 id) {
    if (tbMenuItem* item = m_menu->FindItemById(id)) item->SetVisible(false, true, true);
}

void OptionsMenu::MoveItem(uint32 id, f32 dy) { m_menu->MoveItemVisual(id, tbVector3(0.0f, dy, 0.0f)); }

f32 OptionsMenu::StartHeight() const { return OptionsMenuLanguage() == kLanguage_JapaneseKanji ? 2.8f : 2.6f; }

void OptionsMenu::AddWidget(tbMenuItem* widget, const char* page, uint32 above) {
    widget->SetPage(page);
    m_menu->AddItem(widget);
    if (above != 0 && m_menu->FindActionById(above)) {
        m_menu->AppendAction(widget->GetId(), above, kMenuInput_Down, kMenuInput_Up);
    }
}

void OptionsMenu::ReturnSelection(uint32 id) {
    if (m_menu->FindActionById(id)) m_menu->SetSelection(id, true, false);
}

void OptionsMenu::Go(int32 state) { m_state.SetState(state); }

void OptionsMenu::Close() { Go(m_animated ? kState_Closing : kState_Closed); }

void OptionsMenu::LogMissing(int32 state) {
    const uint32 bit = 1u << uint32(state);
    if (m_missingLogged & bit) return;
    m_missingLogged |= bit;
    tbLog("OptionsMenu: state %d has no screen of its own here; it ends at once\n", state);
}

// ---- implementor ---------------------------------------------------------------------------

bool OptionsMenu::AcceptsSelectionInput() {
    const int32 state = m_state.GetState();
    // The calibration prompt reads the same buttons while it runs.
    if (state == kState_Calibrate || state == kState_CalibrateFull) return false;
    return !m_pMessagePrompt && state != kState_DataHold && m_inputDelay <= 0.0f;
}

bool OptionsMenu::CanChangeSelection(uint32, uint32) {
    const int32 state = m_state.GetState();
    if (state == kState_BindAll || state == kState_BindOne) return false;
    if (state == kState_Language && IsScrolling()) return false;
    return !m_pMessagePrompt && m_inputDelay <= 0.0f;
}

void OptionsMenu::OnSelectAction(uint32 id) {
    if (SelectWidget(id)) return;
    // The groups' ids do not overlap, so the first group that answers is the id's own.
    int32 sound = SelectBack(id);
    if (sound == kOptionsMenuSound_None) sound = SelectPage(id);
    if (sound == kOptionsMenuSound_None) sound = SelectControlsItem(id);
    if (sound != kOptionsMenuSound_None) PlaySound(sound);
}

bool OptionsMenu::SelectWidget(uint32 id) {
    const int32 state = m_state.GetState();
    if (state == kState_Language && id >= kFirstWidgetId && id < kFirstWidgetId + kLanguageCount) {
        if (!tbGameFlow::IsChangingState()) ApplyLanguage(int32(id - kFirstWidgetId));
        return true;
    }
    if (state == kState_Resolution && id >= kFirstWidgetId && id != kResolutionHeaderId) {
        if (const ResolutionOption* entry = dynamic_cast<const ResolutionOption*>(m_menu->FindItemById(id))) {
            entry->Apply();
            PlaySound(kOptionsMenuSound_Forward);
        }
        return true;
    }
    if (state == kState_Audio && id == NameHash("SDEF")) {
        RestoreDefaultVolumes();
        PlaySound(kOptionsMenuSound_Forward);
        return true;
    }
    return false;
}

void OptionsMenu::RestoreDefaultVolumes() {
    g_saveRecord.fVolumeMusic = kOptionsMenuDefaultVolume;
    g_saveRecord.fVolumeSfx = kOptionsMenuDefaultVolume;
    for (SliderMenuObject* slider : m_sliders) {
        if (slider) slider->ReloadFromSave();
    }
}

int32 OptionsMenu::SelectBack(uint32 id) {
    switch (id) {
        case kItem_Close: Close(); break;
        case kItem_BindEditorBack:
        case kItem_SubweaponInputsBack: Go(IsCoopGuest() ? kState_Main : kState_Controls); break;
        case kItem_ControlsBack:
        case kItem_BattleControlsBack:
        case kItem_GameBack:
        case kItem_VideoBack:
        case kItem_AudioBack:
        case kItem_DataBack:
        case kItem_AccessibilityBack: Go(kState_Main); break;
        case kItem_ResolutionBack: Go(kState_Video); break;
        default: return kOptionsMenuSound_None;
    }
    return kOptionsMenuSound_Back;
}

int32 OptionsMenu::SelectPage(uint32 id) {
    static const struct {
        uint32 id;
        int32 state;
    } kPages[] = {{kItem_Game, kState_Game},
                  {kItem_Audio, kState_Audio},
                  {kItem_Video, kState_Video},
                  {kItem_Accessibility, kState_Accessibility},
                  {kItem_Data, kState_Data},
                  {kItem_SubweaponInputs, kState_SubweaponInputs},
                  {kItem_Language, kState_Language},
                  {kItem_CalibrateFull, kState_CalibrateFull},
                  {kItem_Calibrate, kState_Calibrate},
                  {kItem_Resolution, kState_Resolution},
                  {kItem_DataHoldStart, kState_DataHold}};
    // The main page's spare row leads nowhere but still answers.
    if (id == kItem_UnusedRow) return kOptionsMenuSound_Forward;
    for (const auto& page : kPages) {
        if (page.id != id) continue;
        Go(page.state);
        return kOptionsMenuSound_Forward;
    }
    return kOptionsMenuSound_None;
}

int32 OptionsMenu::SelectControlsItem(uint32 id) {
    switch (id) {
        case kItem_Controls:
            if (IsCoopGuest()) {
                EditOwnController();
            } else {
                Go(kState_Controls);
            }
            break;
        case kItem_EditPad:
            if (PlayerUtil::IsCoop()) {
                EditOwnController();
            } else if (AnyPadAttached() && g_saveManager.GetInputConfig().bControllerEnabled) {
                m_editKeyboard = false;
                Go(kState_BindEditor);
            } else {
                return kOptionsMenuSound_Refused;
            }
            break;
        case kItem_EditKeyboard:
            m_editKeyboard = true;
            Go(kState_BindEditor);
            break;
        case kItem_BindOne:
        case kItem_BindAll: {
            const int32 state = m_state.GetState();
            const int32 target = id == kItem_BindOne ? kState_BindOne : kState_BindAll;
            // The confirm that a binding prompt takes as an input does not restart it.
            if (state == target || state == kState_BindAll || state == kState_BindOne) return kOptionsMenuSound_None;
            Go(target);
            break;
        }
        case kItem_RestoreDefaults:
            // Player 0's defaults go to "input.bin"; another player's stay on the controller.
            if (m_bindPrompt) m_bindPrompt->RestoreDefaults(m_player == 0);
            break;
        default: return kOptionsMenuSound_None;
    }
    return kOptionsMenuSound_Forward;
}

void OptionsMenu::EditOwnController() {
    const tbController* controller = tbInput::GetControllerForPlayer(m_player);
    m_editKeyboard = controller && !controller->IsUsingPad();
    Go(kState_BindEditor);
}

void OptionsMenu::OnSecondaryAction(uint32) {
    if (m_pMessagePrompt) return;
    const bool coopGuest = IsCoopGuest();
    switch (m_state.GetState()) {
        case kState_Main: Close(); break;
        case kState_Controls:
        case kState_Game:
        case kState_Video:
        case kState_Audio:
        case kState_Accessibility:
        case kState_Data:
        case kState_DataHold: Go(kState_Main); break;
        case kState_BindEditor:
        case kState_SubweaponInputs: Go(coopGuest ? kState_Main : kState_Controls); break;
        case kState_Language: Go(kState_Game); break;
        case kState_Resolution: Go(kState_Video); break;
        default: return;
    }
    PlaySound(kOptionsMenuSound_Back);
}

void OptionsMenu::OnCancelAction(uint32) {
    if (!CanCancelFromOwner()) return;
    m_state.SetState(kState_Closed);
}

void OptionsMenu::OnSelectionChanged(uint32 newId) {
    if (m_state.GetState() != kState_Language || IsScrolling()) return;
    tbMenuItem* item = m_menu->FindItemById(newId);
    if (!item) return;
    const f32 y = item->GetVisualPosition().y;
    if (y >= kOptionsMenuScrollUpAt && m_firstRow > 0) {
        m_scrollDown = false;
    } else if (y <= kOptionsMenuScrollDownAt && m_firstRow + 1 < m_maxFirstRow) {
        m_scrollDown = true;
    } else {
        return;
    }
    m_scrollTime = 0.0f;
    m_scrollDone = 0.0f;
    m_cursor->SetVisible(false);
}

void OptionsMenu::OnTextsRefreshed() {
    if (m_state.GetState() == kState_Language) {
        m_languageRebuild = true;
        m_state.SetState(kState_Language, true);
        const int32 current = OptionsMenuLanguage();
        char key[64];
        for (int32 language = 0; language < kLanguageCount; ++language) {
            OptionMenuObject* entry = static_cast<OptionMenuObject*>(m_languageItems[language]);
            if (!entry) continue;
            LanguageKey(language, key, sizeof(key));
            entry->SetLabel(Text(key));
            if (tbTextComponent* label = entry->GetLabel()) label->SetColor(language == current ? kWhite : kGrey);
        }
        m_cursor->OnSelectionChanged(nullptr, true);
    }
    const int32 gameState = tbGameFlow::GetState();
    if (gameState == GAMESTATE_MENU_TITLE && m_titleMenu) m_titleMenu->OnTextsRefreshed();
    if (gameState == GAMESTATE_BATTLE_TITLE && m_battleTitleMenu) m_battleTitleMenu->OnTextsRefreshed();
}

void OptionsMenu::ApplyLanguage(int32 language) {
    tbPlatform& platform = tbPlatform::GetInstance();
    if (language == platform.GetLanguage()) return;
    platform.SetLanguage(language);
    g_saveRecord.sLanguage = language;
    // Every offered language's texts are resident from boot, so a refresh is enough.
    m_menu->RefreshTexts();
    DialogueManager::GetInstance().ReloadLanguage(true);
}

// ---- states --------------------------------------------------------------------------------

void OptionsMenu::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Opening:
            m_cursor->SetVisible(false);
            if (m_frame) m_frame->StartGrowRows();
            return;
        case kState_Closing:
            m_cursor->SetVisible(false);
            if (m_frame) m_frame->StartShrinkRows();
            return;
        case kState_Closed: m_cursor->SetVisible(false); return;
        case kState_Calibrate:
        case kState_CalibrateFull:
            m_cursor->SetVisible(false);
            // The full calibration is the brightness kind, the other the screen size.
            m_calibratePrompt = new CalibrateScreenPrompt(m_menu, state == kState_CalibrateFull
                                                                      ? CalibrateScreenPrompt::kKind_Brightness
                                                                      : CalibrateScreenPrompt::kKind_ScreenSize);
            AddComponent(m_calibratePrompt, true);
            return;
        case kState_BindAll:
        case kState_BindOne:
            m_cursor->SetVisible(false);
            m_cursor->m_timeRunning = false;
            if (m_bindPrompt) {
                m_bindPrompt->SetMode(state == kState_BindAll ? BindControlsPrompt::kMode_All
                                                              : BindControlsPrompt::kMode_Choose);
            } else {
                LogMissing(state);
            }
            return;
        default: break;
    }
    const char* page = PageOf(state, m_mode);
    if (page && !(state == kState_BindEditor &&
                  (m_state.GetPreviousState() == kState_BindAll || m_state.GetPreviousState() == kState_BindOne))) {
        MenuLayout::LoadPage(m_menu, page);
    }
    m_cursor->SetVisible(true);
    switch (state) {
        case kState_Main: BuildMain(); break;
        case kState_Controls: BuildControls(); break;
        case kState_BindEditor: BuildBindEditor(); break;
        case kState_SubweaponInputs: BuildSubweaponInputs(); break;
        case kState_Game: BuildGame(); break;
        case kState_Video: BuildVideo(); break;
        case kState_Audio: BuildAudio(); break;
        case kState_Accessibility: BuildAccessibility(); break;
        case kState_Language: BuildLanguage(); break;
        case kState_Resolution: BuildResolution(); break;
        case kState_Data:
        case kState_DataHold: BuildData(); break;
        case kState_DataErased: EraseAll(); break;
        case kState_BattleDataErased: EraseBattleData(); break;
        default: break;
    }
    if (!(state == kState_Language && m_languageRebuild)) m_inputDelay = kInputDelay;
    m_languageRebuild = false;
}

void OptionsMenu::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    switch (state) {
        case kState_Opening:
            if (!m_frame || !m_frame->IsAnimating()) Go(kState_Main);
            break;
        case kState_Closing:
            if (!m_frame || !m_frame->IsAnimating()) Go(kState_Closed);
            break;
        case kState_Controls:
            if (tbMenuItem* item = m_menu->FindItemById(kItem_EditPad)) {
                item->SetTextColor(AnyPadAttached() && g_saveManager.GetInputConfig().bControllerEnabled ? kWhite
                                                                                                         : kGrey);
            }
            break;
        case kState_Calibrate:
        case kState_CalibrateFull:
            if (!m_calibratePrompt || m_calibratePrompt->m_bDone) Go(kState_Video);
            break;
        case kState_BindAll:
        case kState_BindOne:
            if (!m_bindPrompt || m_bindPrompt->m_done) Go(kState_BindEditor);
            break;
        case kState_Language: UpdateLanguageScroll(dt); break;
        case kState_DataHold: UpdateHold(dt); break;
        case kState_DataErased:
            if (m_state.PassedTime(0.5f)) g_saveRecord.uPauseOnLostFocus = 1;
            if (m_state.GetTimeInState() > 1.0f && !tbGameFlow::IsChangingState()) {
                tbGameFlow::ChangeState(Game::kSplashState, kTransition_SidesOpen, kTransition_SidesClose, -1.0f,
                                        -1.0f);
            }
            break;
        case kState_BattleDataErased:
            if (m_state.GetTimeInState() > 1.0f && !tbGameFlow::IsChangingState()) {
                tbGameFlow::ChangeState(GAMESTATE_BATTLE_TITLE, kTransition_SidesOpen, kTransition_SidesClose, -1.0f,
                                        -1.0f);
            }
            break;
        default: break;
    }
}

void OptionsMenu::OnExitState() {
    // The machine has switched already: the state left is the previous one.
    const int32 state = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    if (state == kState_Video) m_vsync = nullptr;
    if (state == kState_Accessibility) m_cardColours = nullptr;
    switch (state) {
        case kState_BindEditor:
            if (next == kState_BindAll || next == kState_BindOne) return;
            MarkInputChanged();
            DeleteBindPrompt();
            break;
        case kState_SubweaponInputs: MarkInputChanged(); break;
        case kState_Audio:
            m_sliders[0] = m_sliders[1] = nullptr;
            if (m_musicWasPaused && m_unpauseMusicOnAudio) {
                if (tbSoundScene* music = OptionsMenuMusicScene()) music->SetPaused(true);
            }
            m_musicWasPaused = false;
            break;
        case kState_Language:
            for (tbAnimComponent*& arrow : m_scrollArrows) {
                if (!arrow) continue;
                RemoveComponent(arrow);
                delete arrow;
                arrow = nullptr;
            }
            delete m_scrollBar;
            m_scrollBar = nullptr;
            for (tbMenuItem*& item : m_languageItems) item = nullptr;
            m_scrollTime = -1.0f;
            if (next != kState_Language) m_cursor->SetOffset(0.0f, 0.0f, -4.0f);
            break;
        case kState_Calibrate:
        case kState_CalibrateFull:
            DeleteCalibratePrompt();
            m_cursor->SetVisible(true);
            return;
        case kState_BindAll:
        case kState_BindOne:
            m_cursor->m_timeRunning = true;
            if (next == kState_BindEditor) return;
            MarkInputChanged();
            m_menu->RemovePage("controlsEdit");
            DeleteBindPrompt();
            return;
        case kState_Data: m_cursor->SetPaletteDefault(); break;
        case kState_DataHold:
            if (m_holdSoundOn) m_sound.Stop(kSound_HoldLoop, true);
            m_holdSoundOn = false;
            m_holdMeter = nullptr;
            break;
        default: break;
    }
    if (const char* page = PageOf(state, m_mode)) m_menu->RemovePage(page);
}

// ---- pages ---------------------------------------------------------------------------------

void OptionsMenu::BuildMain() {
    m_menu->RemoveAction(kItem_UnusedRow, true);
    const int32 gameState = tbGameFlow::GetState();
    if (gameState == GAMESTATE_MENU_TITLE || gameState == GAMESTATE_BATTLE_TITLE) {
        MoveItem(kItem_Data, kRowStep);
        if (gameState == GAMESTATE_BATTLE_TITLE && !Game::IsSingleCampaignEdition()) {
            SetItemText(kItem_Data, "options_battle_data");
        }
    } else {
        m_menu->RemoveAction(kItem_Data, true);
    }
    static const struct {
        int32 from;
        uint32 id;
    } kReturns[] = {{kState_Controls, kItem_Controls}, {kState_BindEditor, kItem_Controls},
                    {kState_Game, kItem_Game},         {kState_Video, kItem_Video},
                    {kState_Audio, kItem_Audio},       {kState_Accessibility, kItem_Accessibility},
                    {kState_Data, kItem_Data},         {kState_DataHold, kItem_Data}};
    uint32 select = kItem_Game;
    for (const auto& r : kReturns) {
        if (r.from == m_state.GetPreviousState()) select = r.id;
    }
    m_menu->SetSelection(select, true, false);
}

void OptionsMenu::BuildControls() {
    const f32 x = kColumnX;
    const f32 start = StartHeight();
    if (IsVersus()) {
        SaveFlagOption* config =
            new SaveFlagOption(m_menu,
                               {kFirstWidgetId + 1, "option_configAllowed", OptionMenuObject::kType_DisabledEnabled,
                                tbVector3(x, start, 0.0f), &passMenu},
                               &g_saveRecord.sBattleInputConfig);
        config->AlignValueRight(24.0f);
        AddWidget(config, "controlsBattle", kItem_BattleControlsBack);
        SaveFlagOption* swap =
            new SaveFlagOption(m_menu,
                               {kFirstWidgetId + 2, "option_confirmCancel", OptionMenuObject::kType_InputAB,
                                tbVector3(x, start - kRowStep, 0.0f), &passMenu},
                               &g_saveRecord.uInputConfirmCancelSwap);
        swap->AlignValueRight(23.4f);
        AddWidget(swap, "controlsBattle", kFirstWidgetId + 1);
        m_menu->SetSelection(kItem_BattleControlsBack, true, false);
        return;
    }
    const bool coop = PlayerUtil::IsCoop();
    if (coop) {
        m_menu->RemoveAction(kItem_EditKeyboard, true);
        SetItemText(kItem_EditPad, "controls_edit");
        MoveItem(kItem_SubweaponInputs, kRowStep);
    }
    f32 y = start - (coop ? 3.2f : 4.8f);
    uint32 above = kItem_SubweaponInputs;
    auto add = [&](OptionMenuObject* widget) {
        AddWidget(widget, "controls", above);
        above = widget->GetId();
        y -= kRowStep;
    };
    add(new RelicQuickSelectOption(m_menu, kFirstWidgetId + 1, x, y, 0.0f, &passMenu));
    if (Game::HasCampaignDevedid())
        add(new AlchemyQuickSelectOption(m_menu, kFirstWidgetId + 2, x, y, 0.0f, &passMenu));
    if (!coop) add(new ControllerInputOption(m_menu, kFirstWidgetId + 3, x, y, 0.0f, &passMenu));
    SaveFlagOption* swap = new SaveFlagOption(
        m_menu,
        {kFirstWidgetId + 4, "option_confirmCancel", OptionMenuObject::kType_InputAB, tbVector3(x, y, 0.0f), &passMenu},
        &g_saveRecord.uInputConfirmCancelSwap);
    swap->AlignValueRight(23.4f);
    add(swap);
    const int32 previous = m_state.GetPreviousState();
    if (previous == kState_BindEditor) {
        ReturnSelection(coop || !m_editKeyboard ? kItem_EditPad : kItem_EditKeyboard);
    } else if (previous == kState_SubweaponInputs) {
        ReturnSelection(kItem_SubweaponInputs);
    } else {
        ReturnSelection(kItem_EditPad);
    }
}

void OptionsMenu::BuildBindEditor() {
    HideItem(kItem_EditHint);
    HideItem(m_editKeyboard ? kItem_EditingPadTitle : kItem_EditingKeyboardTitle);
    if (!m_bindPrompt) {
        m_bindPrompt = new (std::nothrow) BindControlsPrompt(m_menu, m_player);
        if (m_bindPrompt) AddComponent(m_bindPrompt, true);
    }
    if (m_bindPrompt) {
        if (m_editKeyboard) {
            m_bindPrompt->ShowKeyboard();
        } else {
            m_bindPrompt->ShowPad();
        }
    }
    const int32 previous = m_state.GetPreviousState();
    ReturnSelection(previous == kState_BindOne ? kItem_BindOne : kItem_BindAll);
}

void OptionsMenu::DeleteBindPrompt() {
    if (!m_bindPrompt) return;
    RemoveComponent(m_bindPrompt);
    delete m_bindPrompt;
    m_bindPrompt = nullptr;
}

void OptionsMenu::DeleteCalibratePrompt() {
    if (!m_calibratePrompt) return;
    RemoveComponent(m_calibratePrompt);
    delete m_calibratePrompt;
    m_calibratePrompt = nullptr;
}

void OptionsMenu::MarkInputChanged() { g_sessionManager.GetLevelState().m_newItem = true; }

void OptionsMenu::BuildSubweaponInputs() {
    f32 y = StartHeight() - 0.64f;
    uint32 above = kItem_SubweaponInputsBack;
    uint32 id = kFirstWidgetId;
    for (uint32 hero = 0; hero < 4; ++hero) {
        if (!Game::HasCampaignForHero(hero)) continue;
        RelicInputOption* widget = new RelicInputOption(m_menu, id++, hero, tbVector3(kColumnX, y, 0.0f), &passMenu);
        AddWidget(widget, "subweaponsEdit", above);
        above = widget->GetId();
        y -= 2.24f;
    }
    ReturnSelection(kItem_SubweaponInputsBack);
}

void OptionsMenu::BuildGame() {
    f32 y = StartHeight() - kRowStep;
    uint32 above = kItem_Language;
    auto add = [&](uint32 id, const char* label, uint32* flag) {
        SaveFlagOption* widget = new SaveFlagOption(
            m_menu, {id, label, OptionMenuObject::kType_DisabledEnabled, tbVector3(kColumnX, y, 0.0f), &passMenu},
            flag);
        if (OptionsMenuLanguage() == kLanguage_BrazilianPortuguese) widget->AlignValueRight(24.0f);
        AddWidget(widget, "game", above);
        above = id;
        y -= kRowStep;
    };
    add(kFirstWidgetId, "option_showAchievements", &g_saveRecord.uAchievementPopupAllowed);
    add(kFirstWidgetId + 1, "option_pauseOnLostFocus", &g_saveRecord.uPauseOnLostFocus);
    if (IsVersus()) {
        add(kFirstWidgetId + 2, "option_HUDAllowed", &g_saveRecord.uBattleHUDEnabled);
        add(kFirstWidgetId + 3, "option_miniHUDAllowed", &g_saveRecord.uBattleMiniHUDEnabled);
    }
    ReturnSelection(kItem_Language);
}

void OptionsMenu::BuildVideo() {
    f32 y = StartHeight() - 4.8f;
    uint32 above = kItem_Resolution;
    auto add = [&](OptionMenuObject* widget) {
        AddWidget(widget, "video", above);
        above = widget->GetId();
        y -= kRowStep;
    };
    add(new OptionMenuObject(
        m_menu,
        {kFirstWidgetId, "video_border", OptionMenuObject::kType_DisabledEnabled, tbVector3(kColumnX, y, 0.0f),
         &passMenu},
        tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->GetDisplaySettings().border > 0));
    add(new WindowModeOption(m_menu, kFirstWidgetId + 1, kColumnX, y, 0.0f, &passMenu));
    add(new MonitorOption(m_menu, kFirstWidgetId + 2, kColumnX, y, 0.0f, &passMenu));
    m_vsync = new VsyncOption(m_menu, kFirstWidgetId + 3, kColumnX, y, 0.0f, &passMenu);
    add(m_vsync);
    const int32 previous = m_state.GetPreviousState();
    ReturnSelection(previous == kState_Calibrate       ? kItem_Calibrate
                    : previous == kState_CalibrateFull ? kItem_CalibrateFull
                                                       : kItem_Resolution);
}

void OptionsMenu::BuildAudio() {
    f32 y = StartHeight();
    uint32 above = kItem_AudioBack;
    m_sliders[0] = new SliderMenuObject(m_menu, NameHash("SFX"), kColumnX, y, 0.0f, SliderMenuObject::kKind_Sound);
    AddWidget(m_sliders[0], "audio", above);
    y -= kRowStep;
    m_sliders[1] = new SliderMenuObject(m_menu, NameHash("BGM"), kColumnX, y, 0.0f, SliderMenuObject::kKind_Music);
    AddWidget(m_sliders[1], "audio", m_sliders[0]->GetId());
    y -= kRowStep;
    OptionMenuObject* defaults =
        new OptionMenuObject(m_menu,
                             {NameHash("SDEF"), Text("settings_default"), OptionMenuObject::kType_None,
                              tbVector3(kColumnX, y, 0.0f), nullptr},
                             0);
    defaults->SetSelectToItem(false);
    AddWidget(defaults, "audio", m_sliders[1]->GetId());
    if (IsVersus()) {
        y -= kRowStep;
        SaveFlagOption* music =
            new SaveFlagOption(m_menu,
                               {NameHash("BTBGM"), "battle_option_stagemusic", OptionMenuObject::kType_StageMusic,
                                tbVector3(kColumnX, y, 0.0f), &passMenu},
                               &g_saveRecord.uBattleStageMusic);
        music->SetValueTextX(23.0f);
        AddWidget(music, "audio", defaults->GetId());
    }
    if (m_unpauseMusicOnAudio) {
        tbSoundScene* music = OptionsMenuMusicScene();
        if (music && music->IsPaused()) {
            music->SetPaused(false);
            m_musicWasPaused = true;
        }
    }
    // The page opens on its first setting; BACK waits below the settings.
    m_menu->SetSelection(m_sliders[0]->GetId(), true, false);
}

void OptionsMenu::BuildAccessibility() {
    f32 y = StartHeight();
    ScreenEffectOption* effects =
        new ScreenEffectOption(m_menu,
                               {kFirstWidgetId, "option_screenEffect", OptionMenuObject::kType_FullMinimal,
                                tbVector3(kColumnX, y, 0.0f), &passMenu},
                               ScreenEffectOption::kBit_Minimal);
    AddWidget(effects, "accessibility", kItem_AccessibilityBack);
    y -= kRowStep;
    ScreenEffectOption* shake =
        new ScreenEffectOption(m_menu,
                               {kFirstWidgetId + 1, "option_screenShake", OptionMenuObject::kType_OnOff,
                                tbVector3(kColumnX, y, 0.0f), &passMenu},
                               ScreenEffectOption::kBit_ShakeOff);
    AddWidget(shake, "accessibility", effects->GetId());
    if (Game::HasCampaignZova() && !IsVersus()) {
        y -= kRowStep;
        ScreenEffectOption* cards =
            new ScreenEffectOption(m_menu,
                                   {kFirstWidgetId + 2, "option_cardcolors_mode", OptionMenuObject::kType_Colorblind,
                                    tbVector3(kColumnX, y, 0.0f), &passMenu},
                                   ScreenEffectOption::kBit_Colorblind);
        cards->m_noteOnFirstChange = m_cardGame;
        m_cardColours = cards;
        AddWidget(cards, "accessibility", shake->GetId());
    }
    m_menu->SetSelection(effects->GetId(), true, false);
}

void OptionsMenu::BuildLanguage() {
    const tbPlatform& platform = tbPlatform::GetInstance();
    const int32 current = platform.GetLanguage();
    const f32 top = StartHeight() + kRowStep;
    int32 entries = 0, currentPlace = 0;
    tbMenuItem* previous = nullptr;
    char key[64];
    for (int32 language = 0; language < kLanguageCount; ++language) {
        m_languageItems[language] = nullptr;
        if (!platform.IsLanguageAvailable(language)) continue;
        LanguageKey(language, key, sizeof(key));
        OptionMenuObject* entry =
            new OptionMenuObject(m_menu,
                                 {kFirstWidgetId + uint32(language), Text(key), OptionMenuObject::kType_None,
                                  tbVector3(kColumnX, top - kRowStep * f32(entries), 1.0f), nullptr},
                                 0);
        entry->SetSelectToItem(false);
        if (tbTextComponent* label = entry->GetLabel()) label->SetColor(language == current ? kWhite : kGrey);
        AddWidget(entry, "language", previous ? previous->GetId() : 0);
        if (language == current) currentPlace = entries;
        m_languageItems[language] = entry;
        previous = entry;
        ++entries;
    }
    // The column neither wraps at its top nor at its bottom.
    for (tbMenuItem* item : m_languageItems) {
        if (!item) continue;
        if (tbMenuAction* action = m_menu->FindActionById(item->GetId())) {
            if (item == previous) action->SetTarget(kMenuInput_Down, 0);
        }
    }
    for (tbMenuItem* item : m_languageItems) {
        if (!item) continue;
        if (tbMenuAction* action = m_menu->FindActionById(item->GetId())) action->SetTarget(kMenuInput_Up, 0);
        break;
    }
    m_cursor->SetOffset(0.0f, 0.0f, -1.0f);
    if (!m_languageRebuild) LanguageRows(entries, currentPlace, &m_firstRow, &m_maxFirstRow);
    if (!m_scrollArrows[0]) {
        m_scrollArrows[0] = MakeArrow(tbVector3(-8.0f, 5.0f, -10.0f), 1.5707964f);
        m_scrollArrows[1] = MakeArrow(tbVector3(-8.8f, -7.2f, -10.0f), -1.5707964f);
        AddComponent(m_scrollArrows[0], true);
        AddComponent(m_scrollArrows[1], true);
    }
    if (!m_scrollBar) {
        m_scrollBar = new MenuVScrollBar(nullptr, &passMenu, 6.0f);
        m_scrollBar->SetPosition(tbVector3(10.8f, 1.6f, -10.0f));
    }
    PlaceLanguageRows(kRowStep * f32(m_firstRow));
    UpdateScrollArrows();
    if (m_languageItems[current]) m_menu->SetSelection(m_languageItems[current]->GetId(), true, false);
}

void OptionsMenu::PlaceLanguageRows(f32 offset) {
    for (tbMenuItem* item : m_languageItems) {
        if (!item) continue;
        if (offset != 0.0f) m_menu->MoveItemVisual(item->GetId(), tbVector3(0.0f, offset, 0.0f));
        const f32 y = item->GetVisualPosition().y;
        item->SetVisible(y > kLanguageBottom && y < kLanguageTop, true, true);
    }
}

void OptionsMenu::UpdateScrollArrows() {
    if (m_scrollArrows[0]) m_scrollArrows[0]->SetVisible(m_firstRow > 0);
    if (m_scrollArrows[1]) m_scrollArrows[1]->SetVisible(m_maxFirstRow != m_firstRow + 1);
    if (m_scrollBar) {
        m_scrollBar->SetVisible(m_maxFirstRow > 1);
        if (m_maxFirstRow > 1) m_scrollBar->SetScrollFraction(f32(m_firstRow) / f32(m_maxFirstRow - 1));
    }
}

void OptionsMenu::UpdateLanguageScroll(float dt) {
    if (!IsScrolling()) return;
    m_scrollTime = std::fmin(kScrollTime, m_scrollTime + dt);
    // The rows follow an eased curve from 0 to 1 over the scroll's time.
    const f32 t = m_scrollTime / kScrollTime;
    const f32 eased = t * t * (3.0f - 2.0f * t);
    const f32 step = eased - m_scrollDone;
    m_scrollDone = eased;
    PlaceLanguageRows((m_scrollDown ? kRowStep : -kRowStep) * step);
    m_cursor->SetVisible(false);
    if (m_scrollTime >= kScrollTime) {
        m_scrollTime = -1.0f;
        m_firstRow += m_scrollDown ? 1 : -1;
        m_cursor->SetVisible(true);
        m_menu->UpdateCursorTarget();
        UpdateScrollArrows();
    }
}

void OptionsMenu::BuildResolution() {
    const f32 start = StartHeight();
    AddWidget(new ResolutionOption(m_menu, kResolutionHeaderId, 0, 0, ResolutionOption::kKind_Header,
                                   tbVector3(kColumnX, start + 2.56f, 0.0f)),
              "resolution", 0);
    tbRenderDevice* device = tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr;
    int32 largestW = 0, largestH = 0;
    if (device) ResolutionOption::LargestMode(*device, &largestW, &largestH);
    const bool windowed = device && device->GetWindowMode() == tbRenderDevice::kMode_Window;
    const int32 plainKind = windowed ? ResolutionOption::kKind_Windowed : ResolutionOption::kKind_Plain;
    bool largestIsPreset = false;
    for (const auto& preset : ResolutionOption::kPresets)
        if (preset[0] == largestW && preset[1] == largestH) largestIsPreset = true;
    f32 y = start - kRowStep;
    uint32 above = kItem_ResolutionBack;
    auto add = [&](uint32 id, int32 w, int32 h, int32 kind) {
        ResolutionOption* entry = new ResolutionOption(m_menu, id, w, h, kind, tbVector3(kColumnX, y, 0.0f));
        AddWidget(entry, "resolution", above);
        above = id;
        y -= kRowStep;
    };
    if (largestW > 0 && !largestIsPreset) add(kFirstWidgetId, largestW, largestH, ResolutionOption::kKind_Native);
    for (int32 i = 0; i < ResolutionOption::kPresetCount; ++i) {
        const int32 w = ResolutionOption::kPresets[i][0], h = ResolutionOption::kPresets[i][1];
        const bool native = w == largestW && h == largestH;
        add(kFirstWidgetId + 2 + uint32(i), w, h, native ? int32(ResolutionOption::kKind_Native) : plainKind);
    }
    ReturnSelection(kItem_ResolutionBack);
}

void OptionsMenu::BuildData() {
    const bool hold = m_state.GetState() == kState_DataHold;
    const uint32 title = hold ? kItem_DataHoldTitle : kItem_DataTitle;
    const uint32 description = hold ? kItem_DataHoldDescription : kItem_DataDescription;
    if (m_mode == kMode_BattleTitle) {
        if (Game::IsSingleCampaignEdition()) {
            SetItemText(description, "file_delete_all_battle_game_data_desc");
        } else {
            SetItemText(title, "data_battle_title");
            SetItemText(description, "file_delete_all_battle_data_desc");
        }
    }
    if (!hold) {
        m_cursor->SetPaletteRed();
        ReturnSelection(kItem_DataHoldStart);
        return;
    }
    m_holdMeter = new ButtonHoldBox(&passMenu);
    m_holdMeter->SetId(kFirstWidgetId);
    m_holdMeter->SetPosition(tbVector3(-4.8f, -8.0f, 0.0f));
    m_holdMeter->SetFillColour(kHoldColour);
    m_holdMeter->SetShown(true);
    AddWidget(m_holdMeter, "data_hold", 0);
    m_cursor->SetVisible(false);
}

void OptionsMenu::UpdateHold(float) {
    const tbController* controller = tbInput::GetControllerForPlayer(0);
    const f32 held = controller ? controller->ActionHeldTime("select") : 0.0f;
    if (m_holdMeter) {
        f32 fill = held / kHoldFull;
        m_holdMeter->SetAmount(fill < 0.0f ? 0.0f : fill > 1.0f ? 1.0f : fill);
    }
    if (held > 0.0f && !m_holdSoundOn) {
        MenuSound::Play(m_sound, kSound_HoldLoop, MenuSound::kScene_Interface);
        m_holdSoundOn = true;
    } else if (held <= 0.0f && m_holdSoundOn) {
        m_sound.Stop(kSound_HoldLoop, true);
        m_holdSoundOn = false;
    }
    if (held >= kHoldErase) {
        if (tbSoundScene* music = OptionsMenuMusicScene()) music->Stop(kOptionsMenuMusicEvent, true);
        if (m_holdSoundOn) m_sound.Stop(kSound_HoldLoop, true);
        m_holdSoundOn = false;
        Go(m_mode == kMode_BattleTitle && !Game::IsSingleCampaignEdition() ? kState_BattleDataErased
                                                                           : kState_DataErased);
    }
}

void OptionsMenu::EraseAll() {
    PlaySound(kSound_Erased);
    g_saveManager.ResetAll();
    if (Game::HasVersusMode()) BattleManager::ResetSettings();
    g_saveRecord.uPauseOnLostFocus = 0;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice* device = tbRenderDevice::GetInstance();
        device->SetMultiplier(1.0f);
        device->SetGamma(0.5f);
    }
    SliderMenuObject::ApplyVolume(SliderMenuObject::kKind_Sound, g_saveRecord.fVolumeSfx);
    SliderMenuObject::ApplyVolume(SliderMenuObject::kKind_Music, g_saveRecord.fVolumeMusic);
    g_saveManager.Save(true);
    m_cursor->SetVisible(false);
}

void OptionsMenu::EraseBattleData() {
    SetItemText(kItem_DataErasedTitle, "data_battle_title");
    PlaySound(kSound_Erased);
    g_saveManager.ResetBattleData();
    g_saveManager.Save(true);
    m_cursor->SetVisible(false);
}
