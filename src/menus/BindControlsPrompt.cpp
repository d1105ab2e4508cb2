#include "menus/BindControlsPrompt.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/InputButtonAnim.h"
#include "framework/InputConfig.h"
#include "framework/InputGlyphTables.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerIndicator.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbMathUtil.h"
#include "menus/RelicInputNote.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"

namespace {

using BindActionTable::GetBindActionTable;

constexpr int32 kBindControlsPromptFrameType = 2;
constexpr const char* kBindControlsPromptFont = "fonts/pressStart_8.fnt";
constexpr f32 kBindControlsPromptRowStep = 1.6f;
/// How far a label's text hangs below its point.
constexpr f32 kBindControlsPromptLabelHeight = 0.9f;
/// How far a row's first key cap hangs below the row's point: deeper than the label, so the
/// frame's bottom border tile must start below the cap, not below the text.
constexpr f32 kBindControlsPromptCapHang = 1.4f;
/// What hangs lowest under a row's point.
constexpr f32 kBindControlsPromptRowHang = std::max(kBindControlsPromptLabelHeight, kBindControlsPromptCapHang);
/// Room kept under the last row's point, above the bottom edge of the screen: its caps, the
/// frame's bottom border tile and a little margin.
constexpr f32 kBindControlsPromptBottomRoom = kBindControlsPromptRowHang + kBindControlsPromptRowStep + 0.3f;
constexpr f32 kPrimaryX = 13.2f;
constexpr f32 kAlternateX = 15.7f;
/// The second input of a row stands a little above the first.
constexpr f32 kAlternateRise = 0.3f;
constexpr f32 kLetterX = 9.6f;
constexpr int32 kBindControlsPromptSound_Move = 72;
constexpr int32 kBindControlsPromptSound_Back = 77;
constexpr int32 kBindControlsPromptSound_Confirm = 78;

/// The panel's first row stands lower when the quick select note takes the room above it.
constexpr f32 kBindControlsPromptBase = 0.8f, kBindControlsPromptQuickBase = 3.0f, kBindControlsPromptTopRise = 2.3f;
constexpr int32 kBindControlsPromptFrameTiles = 12;
constexpr f32 kBindControlsPromptFrameDepth = 2.0f, kBindControlsPromptRowDepth = -1.0f;
constexpr f32 kBindControlsPromptLetterDrop = 0.6f;
const tbVector3 kBindControlsPromptGlyphAt(-6.2f, -1.4f, -2.0f);
constexpr f32 kBindControlsPromptHintX = -11.4f, kBindControlsPromptWideHintX = -12.1f;
constexpr f32 kBindControlsPromptHintDepth = -5.0f, kBindControlsPromptHintSpacing = 0.4f;
constexpr f32 kBindControlsPromptQuickX = -6.2f, kBindControlsPromptQuickDepth = -2.0f;
constexpr f32 kBindControlsPromptQuickWidth = 13.4f;
const tbVector3 kBindControlsPromptNoteAt(-8.8f, -3.8f, 0.0f);
const tbVector3 kBindControlsPromptCursorOffset(0.0f, -0.2f, -4.0f);
const tbVector3 kBindControlsPromptIndicatorAt(-6.4f, 10.4f, 1.5f);

int32 BindControlsPromptLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
/// The height the game image shows, in world units.
f32 ScreenHeight() {
    int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    return f32(height) * 0.1f;
}
bool QuickSelect() { return g_saveRecord.uRelicQuickSelect != 0; }
bool BindControlsPromptIn(int32 v, std::initializer_list<int32> set) {
    for (int32 s : set)
        if (s == v) return true;
    return false;
}
/// The kinds of script the panel lays out apart: taller glyphs push the rows up and hang their
/// labels lower.
enum BindControlsPromptScript : int32 {
    kBindControlsPromptScript_Latin = 0,
    kBindControlsPromptScript_JapaneseKorean = 1,
    kBindControlsPromptScript_Chinese = 2,
};
BindControlsPromptScript BindControlsPromptScriptOf(int32 language) {
    if (BindControlsPromptIn(language, {kLanguage_JapaneseKanji, kLanguage_Korean}))
        return kBindControlsPromptScript_JapaneseKorean;
    if (BindControlsPromptIn(language, {kLanguage_ChineseSimplified, kLanguage_ChineseTraditional}))
        return kBindControlsPromptScript_Chinese;
    return kBindControlsPromptScript_Latin;
}
/// A script's rise of the first row, its labels' drop, and the hint's and quick note's heights.
struct BindControlsPromptScriptRow {
    f32 topRise;
    f32 labelDrop;
    f32 hintY;
    f32 quickY;
};
const BindControlsPromptScriptRow kBindControlsPromptScripts[] = {
    {0.0f, 0.0f, -9.4f, -5.6f},
    {0.4f, 0.2f, -8.8f, -5.6f},
    {0.6f, 0.4f, -8.0f, -3.4f},
};
bool IsWheel(int32 input) { return input == BindActionTable::kWheelUp || input == BindActionTable::kWheelDown; }
bool IsQuickId(uint32 bindId) {
    return bindId == BindActionTable::kBindId_SubWeaponL || bindId == BindActionTable::kBindId_SubWeaponR;
}
int32 BackspaceKey() {
    static const int32 key = tbKeyboard::FindKeyForKeycode(SDLK_BACKSPACE);
    return key;
}

}  // namespace

BindControlsPrompt::BindControlsPrompt(tbMenuManager* menu, int32 player) : m_menu(menu) {
    AddComponent(&m_sound, false);
    m_controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(player) : nullptr;
    // A second co-op player edits the controller only: "input.bin" holds the first player's.
    m_saves = !(PlayerUtil::IsCoop() && player > 0);
    for (auto& row : m_captured)
        for (int32& input : row) input = kNoInput;

    const int32 language = BindControlsPromptLanguage();
    const bool quick = QuickSelect();
    const BindControlsPromptScriptRow& script = kBindControlsPromptScripts[BindControlsPromptScriptOf(language)];
    f32 top = (quick ? kBindControlsPromptQuickBase : kBindControlsPromptBase) + kBindControlsPromptTopRise;
    top += script.topRise;
    const f32 step = MakeFrame(top, script.labelDrop);
    MakeGlyph();
    MakeRows(top, step, script.labelDrop, player);
    MakeTexts(language, quick, top, script.hintY, script.quickY);
    MakeMarkers(player);
    ShowPad();
}

// The frame's edge tiles are its border, so it reaches a tile above the first row and a tile
// below the last row's text. The rows close up when the screen is too short for them at their
// full step, so that the frame still ends above the bottom edge. Answers the rows' step.
f32 BindControlsPrompt::MakeFrame(f32 top, f32 labelDrop) {
    int32 present = 0;
    for (int32 row = 0; row < kRows; ++row) present += BindActionTable::IsRowPresent(row) ? 1 : 0;
    f32 step = kBindControlsPromptRowStep;
    const f32 lowest = -0.5f * ScreenHeight() + kBindControlsPromptBottomRoom + labelDrop;
    if (present > 1 && top - step * f32(present - 1) < lowest) step = (top - lowest) / f32(present - 1);
    const f32 lastRow = present > 0 ? top - step * f32(present - 1) : top;
    const f32 frameBottom = lastRow - std::max(labelDrop + kBindControlsPromptLabelHeight, kBindControlsPromptCapHang) -
                            kBindControlsPromptRowStep;
    const int32 rows =
        int32(std::ceil((top + kBindControlsPromptRowStep - frameBottom) / kBindControlsPromptRowStep - 0.01f));
    m_frame = new TiledRectAnim(kBindControlsPromptFrameType);
    m_frame->SetRenderList(&passMenu);
    m_frame->SetSize(kBindControlsPromptFrameTiles, rows, true);
    m_frame->SetPosition(0.0f, frameBottom + kBindControlsPromptRowStep * f32(rows), kBindControlsPromptFrameDepth);
    m_frame->m_rowsShown = rows;
    m_frame->SetVisible(true);
    AddComponent(m_frame, true);
    return step;
}

// The device's picture beside the rows; it shows blank until a device is known.
void BindControlsPrompt::MakeGlyph() {
    m_glyph = new tbAnimComponent(&passMenu);
    MenuAnim::Load(m_glyph, kBundle);
    m_glyph->PlaySequence("blank");
    m_glyph->SetPosition(kBindControlsPromptGlyphAt);
    AddComponent(m_glyph, true);
}

// Each present row: its label, a key cap per slot, and the row's letter where it has one.
void BindControlsPrompt::MakeRows(f32 top, f32 step, f32 labelDrop, int32 player) {
    const BindAction* table = GetBindActionTable();
    f32 y = top;
    for (int32 row = 0; row < kRows; ++row) {
        if (!BindActionTable::IsRowPresent(row)) continue;
        m_labels[row] = MakeText(Text(table[row].textKey), m_labelX, y - labelDrop, 0.0f, 0.0f);
        for (int32 slot = 0; slot < BindActionTable::kSlotCount; ++slot) {
            const f32 x = slot == 0 ? kPrimaryX : kAlternateX;
            const f32 rise = slot == 0 ? 0.0f : kAlternateRise;
            InputButtonAnim* button =
                new InputButtonAnim(&passMenu, tbVector3(x, y + rise, kBindControlsPromptRowDepth), -1, false);
            button->SetPlayer(player, false);
            button->m_showBinding = false;
            m_buttons[row][slot] = button;
            AddComponent(button, true);
        }
        if (table[row].letterSequence) {
            tbAnimComponent* letter = new tbAnimComponent(&passMenu);
            if (MenuAnim::Load(letter, kBundle)) {
                letter->PlaySequence(table[row].letterSequence, -1, 0.0f, true);
                letter->SetFrame(1);
            }
            letter->SetPosition(tbVector3(kLetterX, y - kBindControlsPromptLetterDrop, kBindControlsPromptRowDepth));
            m_letters[row] = letter;
            AddComponent(letter, true);
        }
        y -= step;
    }
}

// The hint line, the press prompt over the first row and the quick select note, all hidden
// until a mode shows them; the wider languages start the hint further left.
void BindControlsPrompt::MakeTexts(int32 language, bool quick, f32 top, f32 hintY, f32 quickY) {
    const bool wide = BindControlsPromptIn(language, {kLanguage_French, kLanguage_German});
    m_hintText = MakeText("", wide ? kBindControlsPromptWideHintX : kBindControlsPromptHintX, hintY,
                          kBindControlsPromptHintDepth, 0.0f);
    m_hintText->SetSpacing(kBindControlsPromptHintSpacing);
    m_hintText->SetVisible(false);
    m_pressText = MakeText("", 0.0f, top, kBindControlsPromptRowDepth, 0.0f);
    m_pressText->SetVisible(false);
    if (quick) {
        m_quickText = MakeText(Text("bind_num_quickSubweapon"), kBindControlsPromptQuickX, quickY,
                               kBindControlsPromptQuickDepth, kBindControlsPromptQuickWidth);
        m_quickText->SetVisible(false);
    }
}

// The relic note, the row cursor and, for a second co-op player, whose controls these are.
void BindControlsPrompt::MakeMarkers(int32 player) {
    m_relicNote = new RelicInputNote(kBindControlsPromptNoteAt, m_menu ? &m_menu->GetStringTable() : nullptr);
    AddComponent(m_relicNote, true);

    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->SetOffset(kBindControlsPromptCursorOffset.x, kBindControlsPromptCursorOffset.y,
                        kBindControlsPromptCursorOffset.z);
    m_cursor->SetVisible(false);
    AddComponent(m_cursor, true);

    if (PlayerUtil::IsCoop() && player > 0) {
        m_indicator =
            new PlayerIndicator(kBindControlsPromptIndicatorAt, m_menu ? &m_menu->GetStringTable() : nullptr, false);
        m_indicator->Show(true, player);
        AddComponent(m_indicator, true);
    }
}

BindControlsPrompt::~BindControlsPrompt() { RemoveComponent(&m_sound); }

const char* BindControlsPrompt::Text(const char* key) const {
    const char* text = m_menu && m_menu->GetStringTable().IsLoaded() ? m_menu->GetText(key) : nullptr;
    return text ? text : key;
}

void BindControlsPrompt::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Interface); }

tbTextComponent* BindControlsPrompt::MakeText(const char* text, f32 x, f32 y, f32 z, f32 boxWidth) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, kBindControlsPromptFont)
                .Content(text ? text : "")
                .Colour(kWhite)
                .Box(boxWidth > 0.0f, boxWidth, 0.0f)
                .Align(tbRenderObjectFont::kAlign_Left));
    t->GetRenderObject().SetPixelSnap(true);
    t->SetPosition(tbVector3(x, y, z));
    t->SetVisible(true);
    AddComponent(t, true);
    return t;
}

InputButtonAnim* BindControlsPrompt::GetButton(int32 row, int32 slot) const {
    if (row < 0 || row >= kRows || slot < 0 || slot >= BindActionTable::kSlotCount) return nullptr;
    return m_buttons[row][slot];
}

int32 BindControlsPrompt::GetCaptured(int32 row, int32 slot) const {
    if (row < 0 || row >= kRows || slot < 0 || slot >= BindActionTable::kSlotCount) return kNoInput;
    return m_captured[row][slot];
}

// ---- glyphs and texts ------------------------------------------------------------------------

void BindControlsPrompt::ShowGlyphInput(InputButtonAnim* button, int32 code) {
    if (!button) return;
    const uint32 clean = BindActionTable::CleanInput(m_keyboard, code);
    if (clean == BindActionTable::EmptyInput(m_keyboard)) {
        button->SetVisible(false);
        return;
    }
    button->SetVisible(true);
    button->ShowInput(int32(clean));
}

void BindControlsPrompt::RefreshGlyphs() {
    int32 set = InputGlyphs::kSet_Keyboard;
    if (!m_keyboard) {
        const tbControllerDevicePC* device = tbInput::Exists() ? tbInput::GetDevice() : nullptr;
        const int32 kind = device && m_controller ? device->GetControllerKind(m_controller->GetActiveChannel()) : 0;
        set = InputGlyphs::GetSetForDeviceKind(kind);
        m_deviceKind = kind;
    }
    const BindAction* table = GetBindActionTable();
    for (int32 row = 0; row < kRows; ++row) {
        for (int32 slot = 0; slot < BindActionTable::kSlotCount; ++slot) {
            InputButtonAnim* button = m_buttons[row][slot];
            if (!button) continue;
            button->SetGlyphSet(set);
            const bool has = slot == 0 || table[row].hasAlternate;
            const int32 code =
                has && m_controller ? m_controller->GetBindingCode(table[row].action, m_keyboard, slot) : kNoInput;
            ShowGlyphInput(button, code);
        }
    }
}

void BindControlsPrompt::SetPressText() {
    m_pressText->SetText(Text(m_keyboard ? "controls_press_key" : "controls_press_button"));
}

void BindControlsPrompt::ShowKeyboard() {
    m_keyboard = true;
    RefreshGlyphs();
    SetPressText();
    if (m_quickText) m_quickText->SetVisible(true);
}

void BindControlsPrompt::ShowPad() {
    m_keyboard = false;
    RefreshGlyphs();
    SetPressText();
    if (m_quickText) m_quickText->SetVisible(false);
}

void BindControlsPrompt::StopLetter(int32 row) {
    if (row < 0 || row >= kRows || !m_letters[row]) return;
    m_letters[row]->PlaySequence(GetBindActionTable()[row].letterSequence, -1, 0.0f, true);
    m_letters[row]->SetFrame(1);
}

void BindControlsPrompt::PlayLetter(int32 row) {
    if (row < 0 || row >= kRows || !m_letters[row]) return;
    m_letters[row]->PlaySequence(GetBindActionTable()[row].letterSequence, -1, 1.0f, true);
}

void BindControlsPrompt::ShowNoteFor(int32 row) {
    const uint32 id = GetBindActionTable()[row].bindId;
    const bool attackRow = id == BindActionTable::kBindId_Attack || id == BindActionTable::kBindId_SubWeapon;
    m_relicNote->SetShown(attackRow && BindActionTable::AnyHeroUsesStandardRelicInput());
}

void BindControlsPrompt::ShowRowPrompt(int32 row) {
    TB_ASSERT(row < kRows && "uBindIndex < kBindActionCount");
    if (row < 0 || row >= kRows || !m_labels[row]) return;
    m_labels[row]->SetColor(kHighlightColour);
    m_glyph->PlaySequence(GetBindActionTable()[row].glyphSequence);
    const int32 language = BindControlsPromptLanguage();
    const f32 d = language == kLanguage_ChineseTraditional                                ? -1.8f
                  : BindControlsPromptIn(language, {kLanguage_Russian, kLanguage_Korean}) ? 0.4f
                                                                                          : 0.8f;
    const tbVector3 at = m_labels[row]->GetPosition();
    m_pressText->SetPosition(tbVector3(at.x + 11.7f + d, at.y, at.z));
    m_pressText->SetVisible(true);
    for (InputButtonAnim* button : m_buttons[row])
        if (button) button->SetVisible(false);
}

void BindControlsPrompt::ShowRowChosen() {
    m_glyph->PlaySequence(GetBindActionTable()[m_row].glyphSequence);
    PlayLetter(m_row);
    if (m_labels[m_row]) {
        m_cursor->MoveToText(m_labels[m_row], -1);
        m_cursor->SetOffset(0.0f, -0.4f, -4.0f);
    }
    ShowNoteFor(m_row);
}

int32 BindControlsPrompt::NextRow(int32 row, int32 step) const {
    for (int32 i = 0; i < kRows; ++i) {
        row = (row + step + kRows) % kRows;
        if (BindActionTable::IsRowPresent(row)) return row;
    }
    return row;
}

// ---- modes -----------------------------------------------------------------------------------

void BindControlsPrompt::SetMode(int32 mode) {
    m_slotTimer = 0.0f;
    m_slot = 0;
    m_firstFrame = true;
    m_done = false;
    m_skipCapture = true;
    const int32 previous = m_mode;
    m_mode = mode;
    switch (mode) {
        case kMode_All:
            m_row = 0;
            for (auto& row : m_captured)
                for (int32& input : row) input = kNoInput;
            m_hintText->SetText(Text("bind_cancel_backspace"));
            m_hintText->SetVisible(true);
            for (auto& row : m_buttons)
                for (InputButtonAnim* button : row)
                    if (button) button->SetVisible(false);
            m_cursor->SetVisible(false);
            PlayLetter(m_row);
            ShowNoteFor(m_row);
            ShowRowPrompt(m_row);
            break;
        case kMode_One:
            m_cursor->SetVisible(false);
            m_hintText->SetText(Text("bind_cancel_backspace"));
            m_hintText->SetVisible(true);
            break;
        case kMode_Choose: {
            if (previous != kMode_One) m_row = 0;
            m_cursor->SetVisible(true);
            m_pressText->SetVisible(false);
            char hint[512];
            std::snprintf(hint, sizeof hint, "%s\n%s", Text("confirm_button_a"), Text("bind_confirm_b"));
            m_hintText->SetText(hint);
            m_hintText->SetVisible(true);
            break;
        }
        default: break;
    }
}

void BindControlsPrompt::RestoreDefaults(bool saving) {
    if (!m_controller) return;
    m_controller->LoadActionMap(tbInput::kActionMapFile);
    if (saving && SaveManager::Exists()) {
        InputConfig& config = SaveManager::GetInstance()->GetInputConfig();
        // Only the device edited goes back to the defaults; the other keeps what it stored.
        const bool keepOther = m_keyboard ? config.bValid != 0 : config.bValidKeyboard != 0;
        if (m_keyboard) {
            config.bValidKeyboard = 0;
        } else {
            config.bValid = 0;
        }
        if (keepOther) {
            const bool other = !m_keyboard;
            for (int32 j = 0; j < InputConfig::kActionCount; ++j) {
                const uint32 primary = other ? config.uInputKeyboard[j] : config.uInputGamepad[j];
                const uint32 alternate = other ? config.uInputKeyboardAlt[j] : config.uInputGamepadAlt[j];
                m_controller->SetBinding(InputConfig::kActionNames[j], int32(primary), other, 0, false);
                m_controller->SetBinding(InputConfig::kActionNames[j], int32(alternate), other, 1, false);
            }
        }
    }
    SetPressText();
    RefreshGlyphs();
    if (saving) WriteConfig();
}

void BindControlsPrompt::WriteConfig() {
    if (SaveManager::Exists()) SaveManager::GetInstance()->SaveInput();
}

// ---- input -----------------------------------------------------------------------------------

bool BindControlsPrompt::IsPressedDown(int32 input) const {
    if (!m_controller) return false;
    return m_keyboard ? m_controller->GetKeyDown(input) > 0.0f : m_controller->GetButtonDown(uint32(input)) > 0.0f;
}

void BindControlsPrompt::Flash(int32 row) {
    if (row >= 0 && row < kRows) m_flash[row] = kFlashTime;
}

int32 BindControlsPrompt::CaptureInput(bool checkController, bool alwaysAccepts) {
    if (!m_controller) return kNoInput;
    int32 input = kNoInput;
    const int32 count = m_keyboard ? BindActionTable::kKeyInputCount : BindActionTable::kPadInputCount;
    for (int32 i = 0; i < count && input == kNoInput; ++i)
        if (IsPressedDown(i)) input = i;
    if (input == kNoInput) return kNoInput;

    bool refused = BindActionTable::IsReserved(m_keyboard, input);
    const BindAction* table = GetBindActionTable();
    if (!refused && m_slot == 1 && m_captured[m_row][0] == input) refused = true;
    if (!refused && m_mode == kMode_All) {
        for (int32 row = 0; row < m_row && !refused; ++row) {
            for (int32 slot = 0; slot < BindActionTable::kSlotCount; ++slot) {
                if (m_captured[row][slot] != input) continue;
                Flash(row);
                refused = true;
                break;
            }
        }
    }
    if (!refused && checkController) {
        for (int32 row = 0; row < kRows && !refused; ++row) {
            if (!BindActionTable::IsRowPresent(row)) continue;
            for (int32 slot = 0; slot < BindActionTable::kSlotCount; ++slot) {
                // The row being bound may keep what it has in the slots still to come.
                if (row == m_row && slot >= m_slot) continue;
                if (m_controller->GetBindingCode(table[row].action, m_keyboard, slot) != input) continue;
                Flash(row);
                if (!alwaysAccepts) refused = true;
                break;
            }
        }
    }
    if (refused) {
        PlaySound(kSound_Refused);
        return kNoInput;
    }
    return input;
}

void BindControlsPrompt::TakeInput(int32 input) {
    const BindAction& action = GetBindActionTable()[m_row];
    m_captured[m_row][m_slot] = input;
    ShowGlyphInput(m_buttons[m_row][m_slot], input);
    if (m_mode == kMode_One && m_controller) {
        m_controller->SetBinding(action.action, input, m_keyboard, m_slot, false);
        if (m_saves) BindActionTable::StoreBinding(action.bindId, uint32(m_slot), uint32(input), m_keyboard);
    }
}

void BindControlsPrompt::UpdateBinding(float dt) {
    const BindAction& action = GetBindActionTable()[m_row];
    m_slotTimer -= dt;
    int32 input = kNoInput;
    if (m_skipCapture) {
        m_skipCapture = false;
    } else if (m_slot == 0 || action.hasAlternate) {
        input = CaptureInput(m_mode == kMode_One, action.alwaysAccepts);
        if (input != kNoInput && m_keyboard && IsWheel(input) && !IsQuickId(action.bindId)) {
            PlaySound(kSound_Refused);
            input = kNoInput;
        }
    }
    if (input == kNoInput) {
        if (m_slot == 0 || m_slotTimer > 0.0f) return;
        // The alternate was left alone: it becomes empty.
        TakeInput(int32(BindActionTable::EmptyInput(m_keyboard)));
    } else {
        TakeInput(input);
    }
    if (m_slot == 0) {
        m_pressText->SetVisible(false);
        m_slot = 1;
        m_slotTimer = kAlternateWait;
        PlaySound(kSound_Taken);
        return;
    }
    if (input != kNoInput) PlaySound(kSound_Taken);
    if (m_labels[m_row]) m_labels[m_row]->SetColor(kWhite);
    StopLetter(m_row);
    m_slot = 0;
    if (m_mode == kMode_One) {
        SetMode(kMode_Choose);
        return;
    }
    const int32 next = NextRow(m_row, 1);
    if (next <= m_row) {
        FinishAll();
        return;
    }
    m_row = next;
    PlayLetter(m_row);
    ShowNoteFor(m_row);
    ShowRowPrompt(m_row);
}

void BindControlsPrompt::FinishAll() {
    m_done = true;
    m_mode = kMode_Idle;
    m_pressText->SetVisible(false);
    m_hintText->SetVisible(false);
    m_row = 0;
    m_slot = 0;
    m_glyph->PlaySequence("blank");
    m_relicNote->SetShown(false);
    PlaySound(kSound_Finished);
    if (m_saves && SaveManager::Exists()) {
        InputConfig& config = SaveManager::GetInstance()->GetInputConfig();
        (m_keyboard ? config.bValidKeyboard : config.bValid) = 1;
        BindActionTable::SaveBindingsFromController(m_keyboard, m_controller);
    }
    const BindAction* table = GetBindActionTable();
    for (int32 row = 0; row < kRows; ++row) {
        if (IsQuickId(table[row].bindId) && !QuickSelect()) continue;
        for (int32 slot = 0; slot < BindActionTable::kSlotCount; ++slot) {
            const int32 input = m_captured[row][slot];
            if (input == kNoInput) continue;
            if (m_controller) m_controller->SetBinding(table[row].action, input, m_keyboard, slot, false);
            if (m_saves) BindActionTable::StoreBinding(table[row].bindId, uint32(slot), uint32(input), m_keyboard);
        }
    }
    if (m_saves) WriteConfig();
    RefreshGlyphs();
}

void BindControlsPrompt::CancelBinding() {
    if (m_labels[m_row]) m_labels[m_row]->SetColor(kWhite);
    m_pressText->SetVisible(false);
    m_glyph->PlaySequence("blank");
    StopLetter(m_row);
    PlaySound(kBindControlsPromptSound_Back);
    if (m_mode == kMode_One) {
        SetMode(kMode_Choose);
    } else {
        m_hintText->SetVisible(false);
        m_row = 0;
        m_slot = 0;
        m_mode = kMode_Idle;
        m_done = true;
        m_relicNote->SetShown(false);
    }
    RefreshGlyphs();
    SetPressText();
}

void BindControlsPrompt::FinishChoosing() {
    m_cursor->SetVisible(false);
    m_done = true;
    if (m_labels[m_row]) m_labels[m_row]->SetColor(kWhite);
    StopLetter(m_row);
    m_mode = kMode_Idle;
    m_pressText->SetVisible(false);
    m_hintText->SetVisible(false);
    m_row = 0;
    m_slot = 0;
    m_glyph->PlaySequence("blank");
    PlaySound(kSound_Finished);
    if (m_saves) BindActionTable::SaveBindingsFromController(m_keyboard, m_controller);
    m_relicNote->SetShown(false);
    if (m_saves && SaveManager::Exists()) {
        InputConfig& config = SaveManager::GetInstance()->GetInputConfig();
        (m_keyboard ? config.bValidKeyboard : config.bValid) = 1;
        WriteConfig();
    }
    RefreshGlyphs();
    SetPressText();
}

void BindControlsPrompt::Update(float dt) {
    if (m_mode == kMode_Idle && !m_keyboard && m_controller && tbInput::Exists() && tbInput::GetDevice()) {
        const int32 kind = tbInput::GetDevice()->GetControllerKind(m_controller->GetActiveChannel());
        if (kind != m_deviceKind) RefreshGlyphs();
    }
    for (int32 row = 0; row < kRows; ++row) {
        if (m_flash[row] <= 0.0f || !m_labels[row]) continue;
        m_flash[row] -= dt;
        const bool highlighted = (m_mode == kMode_All || m_mode == kMode_One) && row == m_row;
        if (m_flash[row] <= 0.0f) {
            m_flash[row] = 0.0f;
            m_labels[row]->SetColor(highlighted ? kHighlightColour : kWhite);
        } else {
            m_labels[row]->SetColor(m_flash[row] <= 0.2f ? kFlashEndColour : kFlashColour);
        }
    }
    const bool backspace = m_controller && m_controller->GetKeyDown(BackspaceKey()) > 0.0f;
    if (m_mode == kMode_All || m_mode == kMode_One) {
        if (backspace) {
            CancelBinding();
        } else {
            UpdateBinding(dt);
        }
    } else if (m_mode == kMode_Choose) {
        const bool cancel = Game::IsCancelPressed(m_controller, true, false) &&
                            !Game::IsConfirmPressed(m_controller, false, true, false);
        if (m_skipCapture) {
            m_skipCapture = false;
        } else if (cancel || backspace) {
            FinishChoosing();
        } else if (Game::IsConfirmPressed(m_controller, false, true, false)) {
            PlaySound(kBindControlsPromptSound_Confirm);
            ShowRowPrompt(m_row);
            SetMode(kMode_One);
        } else if (m_controller &&
                   (m_controller->ActionPressed("down") > 0.0f || m_controller->ActionPressed("downMenu") > 0.0f)) {
            m_row = NextRow(m_row, 1);
            m_firstFrame = true;
            PlaySound(kBindControlsPromptSound_Move);
        } else if (m_controller &&
                   (m_controller->ActionPressed("up") > 0.0f || m_controller->ActionPressed("upMenu") > 0.0f)) {
            m_row = NextRow(m_row, -1);
            m_firstFrame = true;
            PlaySound(kBindControlsPromptSound_Move);
        }
        if (m_mode == kMode_Choose && m_firstFrame) {
            m_firstFrame = false;
            // The previous row stops its letter; the chosen one plays.
            for (int32 row = 0; row < kRows; ++row)
                if (row != m_row) StopLetter(row);
            ShowRowChosen();
        }
    }
    UpdateComponents(dt);
}
