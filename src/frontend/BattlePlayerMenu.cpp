#include "frontend/BattlePlayerMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/ObjectUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/TextFormat.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "menus/BindActionTable.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

int32 BattlePlayerMenu::s_lastLevel = 0;

namespace {

constexpr const char* kBoxTextFont = "fonts/pressStart_8.fnt";
constexpr const char* kBoxDirectionActions[4][2] = {
    {"upMenu", "up"}, {"downMenu", "down"}, {"leftMenu", "left"}, {"rightMenu", "right"}};
enum BoxDirection : int32 { kBoxUp = 0, kBoxDown = 1, kBoxLeft = 2, kBoxRight = 3 };
constexpr int32 kBoxPracticeLevel = 6;
/// A hold meter: its full width, and its rows (bottom-row boxes, top-row boxes) as offsets
/// from the box, with how far it reaches below and above that row.
constexpr f32 kMeterWidth = 8.9f;
struct MeterRows {
    f32 bottomRow, topRow, below, above;
};
constexpr MeterRows kCaptureMeter = {0.0f, -2.3f, 0.7f, 1.4f};
constexpr MeterRows kConfirmMeter = {7.4f, -9.7f, 1.1f, 1.8f};
// Centred across, top at its point; the width stays a tile inside the 12-unit frame.
constexpr uint32 kBoxPromptAlign = 0x04 | 0x10;
/// The top label (the fighter's name, "Open slot") is centred over the frame: begun at the
/// frame's middle, a right-hand box's "Computer slot" ran to the screen's edge.
constexpr uint32 kBoxTopLabelAlign = 0x04;
constexpr uint32 kBoxLevelAlign = 0x04;
constexpr uint32 kBoxLevelLabelAlign = 0x02;
/// Centred, its last line on its point: it grows upward from the label line.
constexpr uint32 kBoxKeysAlign = 0x04 | 0x20;
constexpr const char* kBoxCursorBundle = "menus/cursors.anb";
/// How far the level's arrows stand from its value's middle: clear of a two-digit value.
constexpr f32 kBoxLevelArrowX = 1.6f;
/// Where the palette arrows stand from the fighter icon's middle.
constexpr f32 kBoxPaletteArrowX = 3.0f, kBoxPaletteArrowY = 2.4f;
constexpr f32 kBoxQuarterTurn = 1.5707964f;
/// The prompts wrap inside the frame's 9.6 units, clear of its rim.
constexpr f32 kBoxPromptWidth = 9.0f;
/// The open frame and its closed tag, in screen units, for a frame with no picture yet.
constexpr f32 kBoxFrameWidth = 9.6f, kBoxFrameHeight = 8.0f;
/// A frame at least this tall holds its name and its label line inside; a shorter one (the
/// closed tag) has its name in its middle and its label line under it.
constexpr f32 kBoxRoomyHeight = 3.9f;
/// The labels' inset from the frame's sides, their line under a closed tag and the room kept
/// after the player's name on the label line.
constexpr f32 kBoxLabelInset = 0.4f, kBoxLabelUnder = 0.3f, kBoxNameColumn = 2.2f;
/// A text line's height, for stacking a label over the label line.
constexpr f32 kBoxLineStep = 0.8f;
/// Where the fighter's picture stands in its box, in either row: the box's keys line stands
/// under it, and a picture set lower in the bottom row ran over the line's first row of keys.
const tbVector3 kBoxIconOffset(0.0f, 0.8f, -0.5f);
/// The keys line's foot over the label line's top, and its top under a tag's call to join.
constexpr f32 kBoxKeysLift = 0.1f, kBoxKeysDrop = 0.3f, kBoxKeysSpacing = 0.4f;
/// The room between the player's name and the slot's name on a closed tag.
constexpr f32 kBoxLabelGap = 0.6f;
/// The room left between the fighter icon's foot and a prompt moved under it.
constexpr f32 kBoxPromptIconGap = 0.3f;
/// Win badge frames by the lowest count each starts at.
constexpr int32 kBoxBadgeSteps[] = {1, 5, 10, 25, 50, 75};

/// A text of the box; a `wrap` width above 0 breaks its lines within that width.
/// How far a box's labels stand right of the character grid.
constexpr f32 kLabelClearance = 0.4f;
/// A blinking line is lit for the second half of each of these periods.
constexpr f32 kBoxBlinkPeriod = 0.2f, kBoxBlinkLitFrom = 0.1f;
/// The versus input setting under which a joining player is first asked for his key layout.
constexpr int32 kBoxAskLayoutConfig = 1;
/// The frame draws behind the box's pictures and texts; the texts stand a unit in front of it.
constexpr f32 kBoxFrameDepth = 10.0f, kBoxTextDepth = -1.0f, kBoxArrowDepth = -0.6f;
// The box's pictures and texts from its centre.
const tbVector3 kBoxDeviceIconOffset(5.4f, -3.6f, -0.5f), kBoxArtOffset(0.0f, 0.0f, -0.4f);
const tbVector3 kBoxWinBadgeOffset(5.0f, 2.6f, -0.6f), kBoxTopLabelOffset(0.0f, 3.4f, -1.0f);
const tbVector3 kBoxJoinLabelOffset(-2.6f, -3.6f, -1.0f), kBoxPromptOffset(0.0f, 0.4f, -1.0f);
const tbVector3 kBoxLevelValueOffset(0.0f, -0.6f, -1.0f);
/// The player label's line and the level arrows' line, from the box's centre.
constexpr f32 kBoxLabelLineY = -3.6f, kBoxLevelArrowY = -1.0f;
/// The capture meter is drawn in lines: its outline's four.
constexpr int32 kBoxMeterLines = 4;
/// A box grows or shrinks for the stage step over this time.
constexpr f32 kBoxResizeTime = 0.4f;
/// The boxes slide out this far sideways; a bottom box under a marked one takes the longer time.
constexpr f32 kBoxSlideOutDistance = 50.0f, kBoxSlideOutTime = 1.1f, kBoxSlideOutStackedTime = 1.3f;
/// A new layout's name before the player spells one, with its end.
constexpr char kBoxFirstLayoutName[] = "AAA";

bool BoxBlinkLit(f32 t) { return std::fmod(t, kBoxBlinkPeriod) > kBoxBlinkLitFrom; }

tbTextComponent* BoxMakeText(tbComponentContainer* owner, const tbVector3& at, uint32 align, f32 wrap = 0.0f) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(&passMenu, kBoxTextFont).Colour(kWhite).Box(wrap > 0.0f, wrap, 0.0f).Align(align));
    text->SetPosition(at);
    owner->AddComponent(text, true);
    return text;
}

}  // namespace

BattlePlayerMenu::BattlePlayerMenu(const tbVector3& position, int32 playerIndex, BattleSetupMenuEnv* screen)
    : m_state(this), m_screen(screen), m_position(position), m_playerIndex(playerIndex) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(playerIndex);
    m_isComputer = slot && slot->computerLevel > 0 && BattleSettings::IsSlotPlaying(playerIndex, true);

    m_position = GetLargePosition();
    MakeFrameAndPictures();
    MakeTexts();
    MakeArrows();
    m_winCount = BoxMakeText(this, m_position, kBoxLevelAlign);
    m_winCount->SetVisible(false);
    if (tbRenderDevice::Exists()) {
        m_meter = new tbShapeDraw(&passMenu, 0, kBoxMeterLines);
        AddComponent(m_meter, true);
    }

    WritePlayerLabel();
    PlaceWidgets();
    m_state.ForceState(kState_Waiting);
    // The player who chose the versus entry on the title joins box 0 at once.
    // The title maps player i to channel i, so the player it recorded names the channel.
    if (playerIndex == 0 && g_versusLeadPlayer >= 0 && tbInput::Exists() && m_screen &&
        !BattleSettings::IsSlotPlaying(0, true)) {
        const int32 channel = g_versusLeadPlayer;
        if (m_screen->AssignController(0, channel)) {
            tbInput::GetController(channel)->LoadActionMap(tbInput::kActionMapFile);
            m_autoJoined = true;
            m_state.ForceState(kState_Joining);
        }
    }
}

void BattlePlayerMenu::MakeFrameAndPictures() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_frame = MenuAnim::Make(&passMenu, kBoxBundle, GetBoxAnimName("characterBoxTag", language), m_position);
    m_frame->GetRenderObject().m_drawDepth = kBoxFrameDepth;
    if (!IsBottomRow()) m_frame->SetScale(tbVector3(1.0f, -1.0f, 1.0f));
    if (m_screen) MenuAnim::SetPalette(m_frame, m_screen->GetThemePalette());
    AddComponent(m_frame, true);
    m_deviceIcon = MenuAnim::Make(&passMenu, kSelectBundle, "iconKeyboard", m_position + kBoxDeviceIconOffset);
    m_deviceIcon->SetVisible(false);
    AddComponent(m_deviceIcon, true);
    m_icon = new tbAnimComponent(&passMenu);
    m_icon->SetPosition(m_position + kBoxIconOffset);
    m_icon->SetVisible(false);
    AddComponent(m_icon, true);
    m_art = new tbAnimComponent(&passMenu);
    m_art->SetPosition(m_position + kBoxArtOffset);
    m_art->SetVisible(false);
    AddComponent(m_art, true);
    m_winBadge = MenuAnim::Make(&passMenu, kWinBadgeBundle, "Default", m_position + kBoxWinBadgeOffset);
    m_winBadge->SetSpeed(0.0f);
    m_winBadge->SetVisible(false);
    AddComponent(m_winBadge, true);
}

void BattlePlayerMenu::MakeTexts() {
    m_topLabel = BoxMakeText(this, m_position + kBoxTopLabelOffset, kBoxTopLabelAlign);
    m_playerLabel =
        BoxMakeText(this, tbVector3(GetLabelLeft(), m_position.y + kBoxLabelLineY, m_position.z + kBoxTextDepth), 0);
    // Under the player label, or above it in a bottom-row box, whose line below is the
    // screen's hint line ("Options", "Add a computer").
    // At the label line's right end.
    m_levelLabel = BoxMakeText(this, m_position, kBoxLevelLabelAlign);
    m_joinLabel = BoxMakeText(this, m_position + kBoxJoinLabelOffset, 0);
    m_teamLabel = BoxMakeText(this, m_position + kBoxJoinLabelOffset, 0);
    // The prompts are centred on the box and wrapped inside its frame: a long one (the call to
    // pick a computer's fighter) would otherwise run on under the character grid beside it.
    m_promptHome = m_position + kBoxPromptOffset;
    m_prompt = BoxMakeText(this, m_promptHome, kBoxPromptAlign, kBoxPromptWidth);
    m_levelValue = BoxMakeText(this, m_position + kBoxLevelValueOffset, kBoxLevelAlign);
    m_keysLine = BoxMakeText(this, m_position, kBoxKeysAlign, kBoxPromptWidth);
    // Its key caps stand taller than its letters: its lines keep them apart.
    m_keysLine->SetSpacing(kBoxKeysSpacing);
}

void BattlePlayerMenu::MakeArrows() {
    // The palette arrows round the fighter icon: left, right, up, down.
    const tbVector3 iconAt = m_icon->GetPosition();
    const tbVector3 arrowPlaces[4] = {
        tbVector3(-kBoxPaletteArrowX, 0.0f, kBoxArrowDepth), tbVector3(kBoxPaletteArrowX, 0.0f, kBoxArrowDepth),
        tbVector3(0.0f, kBoxPaletteArrowY, kBoxArrowDepth), tbVector3(0.0f, -kBoxPaletteArrowY, kBoxArrowDepth)};
    for (int32 i = 0; i < 4; ++i) {
        m_paletteArrows[i] =
            MenuAnim::Make(&passMenu, kBoxCursorBundle, i == 0 ? "arrow_left" : "arrow_right", iconAt + arrowPlaces[i]);
        // The picture points right: a quarter turn either way gives up and down.
        if (i == 2) m_paletteArrows[i]->SetAngle(kBoxQuarterTurn);
        if (i == 3) m_paletteArrows[i]->SetAngle(-kBoxQuarterTurn);
        m_paletteArrows[i]->SetVisible(false);
        AddComponent(m_paletteArrows[i], true);
    }
    // The level's arrows flank its value, centred on the value's line.
    const char* const arrowSequences[2] = {"arrow_left", "arrow_right"};
    for (int32 i = 0; i < 2; ++i) {
        const f32 x = i == 0 ? -kBoxLevelArrowX : kBoxLevelArrowX;
        m_levelArrows[i] = MenuAnim::Make(&passMenu, kBoxCursorBundle, arrowSequences[i],
                                          m_position + tbVector3(x, kBoxLevelArrowY, kBoxTextDepth));
        m_levelArrows[i]->SetVisible(false);
        AddComponent(m_levelArrows[i], true);
    }
}

BattlePlayerMenu::~BattlePlayerMenu() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

// ---- layout and lookups --------------------------------------------------------------------

namespace {
// Red in the lowest byte, as every drawn colour.
constexpr uint32 kLayoutRed = 0xFF3030FFu;
/// Buttons a device kind keeps for itself.
struct LayoutKindButtons {
    int32 kind;
    int32 buttons[6];
    int32 count;
};
constexpr LayoutKindButtons kLayoutKindButtons[] = {
    {3, {8, 9, 10, 11, 12, 13}, 6},
    {4, {9, 10, 12, 13}, 4},
    {8, {9, 12}, 2},
    {9, {9, 12}, 2},
};
}  // namespace

bool BattlePlayerMenu::IsBindableInput(int32 input, bool keyboard, int32 deviceKind, const int32* chosen,
                                       int32 chosenCount) {
    if (input < 0) return false;
    // The keys and touch buttons the controls options keep for themselves.
    if (BindActionTable::IsReserved(keyboard, input)) return false;
    if (!keyboard) {
        for (const LayoutKindButtons& row : kLayoutKindButtons) {
            if (row.kind != deviceKind) continue;
            for (int32 i = 0; i < row.count; ++i) {
                if (input == row.buttons[i]) return false;
            }
        }
    }
    for (int32 i = 0; chosen && i < chosenCount; ++i) {
        if (chosen[i] == input) return false;
    }
    return true;
}

bool BattlePlayerMenu::IsChord(int32 first, f32 firstHold, int32 second, f32 secondHold, bool secondBindable) {
    if (second < 0 || second == first || !secondBindable) return false;
    return std::fabs(firstHold - secondHold) < kChordWindow;
}

int32 BattlePlayerMenu::CountSavedLayouts() {
    int32 count = 0;
    for (int32 place = 0; place < kBattlePresetCount; ++place) {
        if (g_saveRecord.IsBattleInputLayoutUsable(place)) ++count;
    }
    return count;
}

int32 BattlePlayerMenu::GetChosenLayout(int32 slot) {
    const BattleSettings::Slot* record = BattleSettings::GetSlot(slot);
    if (!record) return -1;
    return (record->inputLayout >= 0 && record->inputLayout < kBattlePresetCount) ? record->inputLayout : -1;
}

bool BattlePlayerMenu::IsLayoutInUse(int32 place) {
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
        if (GetChosenLayout(i) == place && place >= 0) return true;
    }
    return false;
}

bool BattlePlayerMenu::CanLoadLayout(int32 place, int32 deviceKindInHand) {
    if (!g_saveRecord.IsBattleInputLayoutUsable(place)) return false;
    return !tbController::KindsDiffer(g_saveRecord.rBattleInputType[place], deviceKindInHand);
}

int32 BattlePlayerMenu::MapBoxSlot(int32 box, int32 kind) {
    if (kind == BattleSettings::kKind_Targets || kind == BattleSettings::kKind_Story) {
        if (box == 1) return 2;
        if (box == 2) return 1;
    }
    return box;
}

int32 BattlePlayerMenu::GetScreenSlot() const {
    return MapBoxSlot(m_playerIndex, m_screen ? m_screen->GetKind() : BattleSettings::GetMode());
}

const char* BattlePlayerMenu::GetBoxAnimName(const char* name, int32 language) {
    const bool cjk = language == kLanguage_JapaneseKanji || language == kLanguage_Korean ||
                     language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
    if (!cjk || !name) return name;
    static const struct {
        const char* plain;
        const char* wide;
    } kWide[] = {{"characterBoxShrink", "characterBoxShrink_CHN"},
                 {"characterBoxShrinkSmall", "characterBoxShrinkSmall_CHN"},
                 {"characterBoxTag", "characterBoxTag_CHN"},
                 {"characterBoxTagSmall", "characterBoxTagSmall_CHN"}};
    for (const auto& row : kWide) {
        if (std::strcmp(row.plain, name) == 0) return row.wide;
    }
    return name;
}

tbVector3 BattlePlayerMenu::GetLargePosition() const {
    const int32 s = GetScreenSlot();
    const int32 n = m_screen ? m_screen->GetGridColumns() : 3;
    const f32 w = n <= 3 ? 19.0f : 19.0f + f32(n - 3) * 0.5f;
    constexpr f32 kInset[4] = {7.0f, 2.1f, 5.0f, 4.1f};
    const f32 x = (s % 2 == 1 ? 2.0f * w - 9.1f : 0.0f) - w + kInset[s];
    const f32 y = (s < 2 ? 9.7f : 10.2f) - 11.9f + (s >= 2 ? 8.0f : 0.0f);
    return tbVector3(x, -y, s < 2 ? 14.0f : 15.0f);
}

tbVector3 BattlePlayerMenu::GetSmallPosition() const {
    const int32 s = GetScreenSlot();
    constexpr f32 kX[4] = {-13.8f, 13.8f, -15.8f, 15.8f};
    const bool bottom = s >= 2;
    const bool alone = m_screen && m_screen->CountMarkedBoxesInColumn(s % 2 == 0) < 2;
    f32 y = bottom ? 6.3f : -2.2f;
    if (alone) y += bottom ? -4.0f : 4.0f;
    return tbVector3(kX[s], -y, bottom ? 15.0f : 14.0f);
}

const char* BattlePlayerMenu::Text(const char* key) const { return m_screen ? m_screen->GetText(key) : key; }

uint32 BattlePlayerMenu::SlotColor() const { return BattleSettings::GetPlayerColor(m_playerIndex); }

void BattlePlayerMenu::Play(int32 event) {
    m_lastSound = event;
    MenuSound::Play(m_sound, event, MenuSound::kScene_Game);
}

void BattlePlayerMenu::PlayFrame(const char* name, int32 loops) {
    if (!m_frame) return;
    m_frame->PlaySequence(GetBoxAnimName(name, tbPlatform::GetInstance().GetLanguage()), loops, 1.0f, true);
}

void BattlePlayerMenu::ShowPrompt(const char* text, uint32 colour) {
    if (!m_prompt) return;
    m_prompt->SetText(text ? text : "");
    m_prompt->SetColor(colour);
    m_prompt->SetVisible(m_visible);
}

void BattlePlayerMenu::ShowPromptUnderIcon(const char* text, uint32 colour) {
    ShowPrompt(text, colour);
    if (!m_prompt || !m_icon) return;
    m_promptUnderIcon = true;
    // The box keeps showing its own fighter while its player sets up a computer elsewhere:
    // the line goes under the picture, not across it.
    f32 top = m_promptHome.y;
    const tbVector3 size = m_icon->GetFrameSize();
    if (size.y > 0.0f) {
        const f32 foot = m_icon->GetPosition().y + m_icon->GetFrameCenter().y * 0.1f - size.y * 0.05f;
        top = std::min(top, foot - kBoxPromptIconGap);
    }
    m_prompt->SetPosition(tbVector3(m_promptHome.x, top, m_promptHome.z));
}

bool BattlePlayerMenu::IsSettled() const {
    const int32 s = GetMenuState();
    return !m_visible || s == kState_Waiting || s == kState_Ready;
}

void BattlePlayerMenu::SetBoxVisible(bool visible) {
    m_visible = visible;
    for (tbTextComponent* text : {m_topLabel, m_playerLabel, m_levelLabel, m_joinLabel, m_teamLabel}) {
        if (text) text->SetVisible(visible);
    }
    if (m_frame) m_frame->SetVisible(visible);
    if (m_icon) m_icon->SetVisible(visible && m_shownCharacter >= 0 && GetMenuState() >= kState_Choosing);
    for (tbTextComponent* text : {m_prompt, m_levelValue, m_keysLine}) {
        if (text) text->SetVisible(false);
    }
    ShowLevelArrows(false);
    if (m_deviceIcon) m_deviceIcon->SetVisible(false);
}

void BattlePlayerMenu::ShowLevelArrows(bool shown) {
    for (tbAnimComponent* arrow : m_levelArrows) {
        if (arrow) arrow->SetVisible(shown);
    }
}

void BattlePlayerMenu::SetTopLabelText(const char* text) {
    if (m_topLabel) m_topLabel->SetText(text ? text : "");
}

void BattlePlayerMenu::SetComputerPlayer(bool isComputer, bool computerSetup, int32 owner) {
    const bool was = m_isComputer;
    m_isComputer = isComputer;
    m_computerSetup = computerSetup;
    m_owner = owner;
    if (!isComputer) {
        if (BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex)) slot->computerLevel = 0;
    }
    if (computerSetup) {
        const bool practice = m_screen && m_screen->IsPractice();
        if (practice)
            m_state.SetState(isComputer ? kState_ComputerJoined : kState_ComputerJoin);
        else
            m_state.SetState(isComputer ? (was ? kState_ComputerEdit : kState_ComputerJoined) : kState_ComputerJoin);
    } else {
        m_state.SetState(isComputer ? kState_Ready : kState_Waiting);
    }
    WritePlayerLabel();
}

void BattlePlayerMenu::WritePlayerLabel() {
    char label[32];
    TextFormat::Format(label, sizeof(label),
                       Text(m_isComputer || m_computerSetup ? "menu_ai_short" : "menu_player_short"),
                       {m_playerIndex + 1});
    if (m_playerLabel) m_playerLabel->SetText(label);
    if (m_screen) m_screen->SetPlayerLabel(m_playerIndex, label);
}

f32 BattlePlayerMenu::GetLeaveHoldTime() const {
    const int32 s = GetMenuState();
    if (s <= kState_PracticeIdle && !m_leaveBlocked) return 0.0f;
    if (m_isComputer || s == 8 || s == 9) return 0.0f;
    if (m_screen && m_screen->GetState() == BattleSetupMenuEnv::kState_Intro) return 0.0f;
    return m_leaveHoldTime;
}

void BattlePlayerMenu::ShowSmallTag() {
    if (m_topLabel) m_topLabel->SetVisible(false);
    PlayFrame("characterBoxTagSmall", -1);
}

bool BattlePlayerMenu::CanLeaveReady() const {
    if (!m_screen) return false;
    const int32 s = m_screen->GetState();
    return (s == BattleSetupMenuEnv::kState_Characters && !m_screen->IsStatePending()) ||
           (s == BattleSetupMenuEnv::kState_ReadyPause && m_screen->GetTimeInState() <= 0.4f);
}

void BattlePlayerMenu::SetCharacterArt(int32 character, const char* iconBundle, const char* artBundle, const char* anim,
                                       int32 palette, f32 speed) {
    m_shownCharacter = character;
    const bool random = character == BattleSettings::kRandomEntry || character == BattleSettings::kRandomAllEntry;
    const bool locked = BattleSettings::GetCharacterAvailability(character) == BattleSettings::kShownLocked;
    if (random && !IsLeftColumn()) artBundle = kRandomArtRight;
    m_artBundle = artBundle;
    if (m_icon) {
        if (iconBundle && MenuAnim::Load(m_icon, iconBundle)) {
            const char* sequence = GetMenuState() == kState_Ready ? "idle" : anim;
            if (!m_icon->IsPlaying(sequence)) m_icon->PlaySequence(sequence, -1, 1.0f, true);
            m_icon->SetSpeed(locked || GetMenuState() == kState_Ready ? 0.0f : speed);
            MenuAnim::SetPalette(m_icon, palette);
            const bool mirror = !IsLeftColumn() && !random;
            m_icon->SetScale(tbVector3(mirror ? -1.0f : 1.0f, 1.0f, 1.0f));
            m_icon->SetVisible(m_visible);
        } else {
            m_icon->SetVisible(false);
        }
    }
    if (m_art && artBundle && MenuAnim::Load(m_art, artBundle)) {
        m_art->PlaySequence("Default", -1, 1.0f, true);
        MenuAnim::SetPalette(m_art, BattleSettings::IsSlotInTeamPlay(m_playerIndex)
                                        ? 947 + BattleSettings::GetSlot(m_playerIndex)->team
                                        : 946);
        const int32 s = GetMenuState();
        m_art->SetVisible(m_visible && s >= kState_IntroIn && s <= kState_IntroSettle);
    }
}

bool BattlePlayerMenu::ConfirmCharacter() {
    if (GetMenuState() != kState_Choosing) return false;
    const int32 c = BattleSettings::GetSlot(m_playerIndex)->character;
    const bool locked = BattleSettings::GetCharacterAvailability(c) == BattleSettings::kShownLocked;
    if (c < 0 || locked) {
        Play(kSound_Refuse);
        if (locked) ShowLockedReason(c);
        return false;
    }
    Play(kSound_Chosen);
    if (m_isComputer) {
        if (m_screen) m_screen->ReleaseBox(m_owner);
        SetComputerPlayer(true, false, m_owner);
        m_state.SetState(kState_Ready);
    } else if (m_playerIndex == 0 && m_screen && m_screen->IsPractice() && m_screen->IsSecondBoxNotReady()) {
        m_state.SetState(kState_PracticeWait);
    } else {
        m_state.SetState(kState_Ready);
    }
    return true;
}

void BattlePlayerMenu::ShowLockedReason(int32 character) {
    // A refused fighter says why, and how it is won.
    const char* how = Text("battle_unlock_desc_unknown");
    char key[48] = "";
    for (int32 i = 0; i < BattleUnlocks::kUnlockEntryCount; ++i) {
        const BattleUnlocks::Entry* entry = BattleUnlocks::GetEntry(i);
        if (!entry || entry->category != BattleUnlocks::kCategory_Character || entry->value != character) continue;
        snprintf(key, sizeof(key), "battle_unlock_desc_%i", entry->descriptionNumber);
        how = Text(key);
        break;
    }
    char text[256];
    TextFormat::Format(text, sizeof(text), Text("battle_locked_fighter"), {how});
    ShowPromptUnderIcon(text, kWhite);
    m_refusalTime = kRefusalTime;
}

// ---- input ---------------------------------------------------------------------------------

tbController* BattlePlayerMenu::Controller() const {
    if (!tbInput::Exists()) return nullptr;
    return tbInput::GetControllerForPlayer(GetControllingPlayer());
}

void BattlePlayerMenu::ReadInputs(f32 dt) {
    m_in = Inputs();
    const int32 controlling = GetControllingPlayer();
    tbController* controller = (m_isComputer && !m_computerSetup) ? nullptr : Controller();
    if (controlling != m_lastControlPlayer) {
        // A button held across a hand-over is not taken over.
        m_lastControlPlayer = controlling;
        for (int32 d = 0; d < 4; ++d) {
            m_dirTimers[d] = 0.0f;
            m_dirHeld[d] = true;
        }
        return;
    }
    if (!controller) return;
    for (int32 d = 0; d < 4; ++d) {
        const bool held = controller->ActionHeldTime(kBoxDirectionActions[d][0]) > 0.0f ||
                          controller->ActionHeldTime(kBoxDirectionActions[d][1]) > 0.0f;
        if (!held) {
            m_dirHeld[d] = false;
            m_dirTimers[d] = 0.0f;
            continue;
        }
        if (!m_dirHeld[d] && m_dirTimers[d] == 0.0f) {
            m_in.dir[d] = true;
            m_dirTimers[d] = kRepeatFirst;
        } else if (!m_dirHeld[d]) {
            m_dirTimers[d] -= dt;
            if (m_dirTimers[d] <= 0.0f) {
                m_in.dir[d] = true;
                m_dirTimers[d] += kRepeatNext;
            }
        }
    }
    const bool open = !m_screen || m_screen->IsCharacterInputOpen();
    m_in.start = controller->ActionPressed("start") != 0.0f;
    m_in.addComputer = controller->ActionPressed("buttonL") != 0.0f || controller->ActionPressed("buttonR") != 0.0f;
    if (open) {
        m_in.buttonC = controller->ActionPressed("buttonC") != 0.0f;
        m_in.buttonCHeld = controller->ActionHeldTime("buttonC") > kPaletteHold;
        // buttonC is the palette button here: it must not also count as confirm or cancel.
        m_in.confirm = Game::IsConfirmPressed(controller, false, false, false);
        m_in.cancel = Game::IsCancelPressed(controller, false, false);
    }
    // Leaving by holding back counts only where leaving can happen.
    const bool backHeld = controller->ActionHeldTime(Game::GetCancelButtonName()) > 0.0f;
    const int32 s = GetMenuState();
    const bool canLeave = !m_isComputer && s != 8 && s != 9 && (s > kState_PracticeIdle || m_leaveBlocked);
    if (backHeld && canLeave && m_screen && m_screen->GetRunTime() > 1.0f)
        m_leaveHoldTime += dt;
    else if (!backHeld)
        m_leaveHoldTime = 0.0f;
    if (!backHeld) m_leaveBlocked = false;
    // A lost pad leaves the game as a chosen "yes" would.
    const int32 channel = tbInput::GetPlayerChannel(m_playerIndex);
    const tbControllerDevicePC* device = tbInput::GetDevice();
    // A box a human fills in for a computer plays on no pad of its own: only a human's own box
    // can lose its pad.
    const bool lost = !m_isComputer && !m_computerSetup && channel >= 0 && channel < tbInput::kKeyboardChannel &&
                      device && !device->IsPresent(channel) && s >= 3 && s != kState_ToLarge;
    m_disconnectTime = lost ? m_disconnectTime + dt : 0.0f;
    if (m_disconnectTime > kDisconnectTime + kDisconnectCancel && m_screen &&
        m_screen->GetState() == BattleSetupMenuEnv::kState_Characters) {
        m_disconnectTime = 0.0f;
        Play(kSound_Back);
        Leave();
    }
}

void BattlePlayerMenu::Leave() {
    if (m_screen && m_screen->CountJoinedBoxes(true) >= 2) {
        m_screen->ClearPlayerSlot(m_playerIndex);
        m_state.SetState(kState_Emptying);
    } else if (!tbGameFlow::IsChangingState()) {
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_TITLE, kTransition_BoxOpen, kTransition_BoxClose);
    }
}

// ---- frame ---------------------------------------------------------------------------------

void BattlePlayerMenu::Update(float dt) {
    ReadInputs(dt);
    UpdateComponents(dt);
    UpdateLabels();
    PlaceWidgets();
    BindGlyphs();
}

void BattlePlayerMenu::GetFrameExtent(f32* width, f32* height) const {
    *width = kBoxFrameWidth;
    *height = kBoxFrameHeight;
    if (!m_frame) return;
    const tbVector3 size = m_frame->GetFrameSize() * 0.1f;
    if (size.x > 0.0f && size.y > 0.0f) {
        *width = size.x;
        *height = size.y;
    }
}

void BattlePlayerMenu::PlaceWidgets() {
    // Everything written on the box goes where the frame stands now and as large as it is now:
    // the open box holds its name at its top and its labels on its bottom line; the closed tag
    // has its name in its middle and its labels under it. A box sliding to its small form for
    // the stage step takes its texts along.
    f32 w = 0.0f, h = 0.0f;
    GetFrameExtent(&w, &h);
    const tbVector3 p = m_position;
    const bool roomy = h >= kBoxRoomyHeight;
    const f32 z = p.z - 1.0f;
    const f32 left = GetLabelLeft();
    const f32 right = p.x + w * 0.5f - kBoxLabelInset;
    const f32 nameY = roomy ? p.y + h * 0.5f - 0.5f : p.y + 0.35f;
    const f32 lineY = roomy ? p.y - h * 0.5f + 0.9f : p.y - h * 0.5f - kBoxLabelUnder;
    // A closed tag's name stands in its middle, unless it would run into the player's name at
    // its left ("CPU2COMPUTER SLOT"): then it stands just after it.
    f32 nameX = p.x;
    if (!roomy && m_topLabel && m_playerLabel)
        nameX =
            std::max(nameX, left + m_playerLabel->GetTextWidth() + kBoxLabelGap + m_topLabel->GetTextWidth() * 0.5f);
    if (m_topLabel) m_topLabel->SetPosition(tbVector3(nameX, nameY, z));
    // The closed tag holds the player's name at its left beside the slot's name, and its call
    // to join under it; the open box has the player's name on its bottom line, the join label
    // after it (on the line above when the line is too short for it) and the level at its end.
    const f32 playerY = roomy ? lineY : nameY;
    if (m_playerLabel) m_playerLabel->SetPosition(tbVector3(left, playerY, z));
    if (m_levelLabel) m_levelLabel->SetPosition(tbVector3(right, playerY, z));
    for (tbTextComponent* label : {m_joinLabel, m_teamLabel}) {
        if (!label) continue;
        const f32 after = left + kBoxNameColumn;
        const bool fits = roomy && label->GetTextWidth() <= right - after;
        const f32 y = fits ? lineY : (roomy ? lineY + kBoxLineStep : lineY);
        label->SetPosition(tbVector3(fits ? after : left, y, z));
    }
    const tbVector3 corner(p.x + w * 0.5f - 0.9f, p.y + h * 0.5f - 0.9f, p.z - 0.6f);
    if (m_winBadge) m_winBadge->SetPosition(corner);
    if (m_winCount) m_winCount->SetPosition(corner + tbVector3(0.0f, -0.7f, -0.1f));
    if (m_deviceIcon) m_deviceIcon->SetPosition(tbVector3(right - 0.6f, lineY + kBoxLineStep + 0.3f, p.z - 0.5f));
    if (m_keysLine) {
        // Inside the open box just over its label line; under a closed tag's call to join.
        const f32 keysY = roomy ? lineY + kBoxKeysLift : lineY - kBoxLineStep - kBoxKeysDrop;
        m_keysLine->SetAlignFlags(roomy ? kBoxKeysAlign : kBoxPromptAlign);
        m_keysUnderTag = !roomy;
        m_keysLine->SetPosition(tbVector3(p.x, keysY, z));
    }
    m_promptHome = p + tbVector3(0.0f, 0.4f, -1.0f);
    // A question with its answers takes the box's upper part, under its name, so that the
    // keys line under it keeps its room.
    if (m_prompt && m_promptAtTop)
        m_prompt->SetPosition(tbVector3(p.x, nameY - kBoxLineStep, p.z - 1.0f));
    else if (m_prompt && !m_promptUnderIcon)
        m_prompt->SetPosition(m_promptHome);
    if (m_levelValue) m_levelValue->SetPosition(p + tbVector3(0.0f, -0.6f, -1.0f));
    for (int32 i = 0; i < 2; ++i) {
        if (m_levelArrows[i])
            m_levelArrows[i]->SetPosition(p + tbVector3(i == 0 ? -kBoxLevelArrowX : kBoxLevelArrowX, -1.0f, -1.0f));
    }
}

void BattlePlayerMenu::BindGlyphs() {
    // A box's keys are those of the player it belongs to (the owner's while he sets up a
    // computer), not the first player's, which every glyph shows by default.
    const int32 player = GetControllingPlayer();
    for (tbTextComponent* text :
         {m_topLabel, m_playerLabel, m_levelLabel, m_joinLabel, m_prompt, m_teamLabel, m_keysLine})
        ObjectUtil::BindTextButtonsToPlayer(text, player);
}

f32 BattlePlayerMenu::GetLabelLeft() const {
    // Inside the frame's left side; a box right of the character grid keeps its labels clear
    // of the grid, which would cover their first letters ("CPU2", "LV1"), and a box at the
    // screen's left side keeps them on the screen.
    f32 frameWidth = 0.0f, frameHeight = 0.0f;
    GetFrameExtent(&frameWidth, &frameHeight);
    f32 x = m_position.x - frameWidth * 0.5f + kBoxLabelInset;
    if (!IsLeftColumn() && m_screen) x = std::max(x, m_screen->GetGridRight() + kLabelClearance);
    // The screen camera counts a tenth of a unit to a pixel of the game's resolution.
    int32 w = tbRenderDevice::kBaseWidth, h = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    return std::max(x, -f32(w) * 0.05f + kLabelClearance);
}

const char* BattlePlayerMenu::GetKeysKey() const {
    // What the box's player may press now, in the states that wait for a press.
    switch (GetMenuState()) {
        case kState_Choosing: return "battle_keys_fighter";
        // A ready computer is edited from its own box, which the computer key and the arrows
        // reach: its box says so, or a player would never find it.
        case kState_Ready: return m_isComputer ? "battle_keys_computer_ready" : "battle_keys_ready";
        case kState_LeavePrompt:
        case kState_BindQuestion: return "battle_keys_choice";
        case kState_ComputerJoin: return "battle_keys_computer_join";
        case kState_ComputerEdit: return m_removeAsked ? "battle_keys_choice" : "battle_keys_computer_edit";
        case kState_ComputerLevel: return m_levelConfirmed ? nullptr : "battle_keys_level";
        default: return nullptr;
    }
}

bool BattlePlayerMenu::IsKeysLineUnderTag() const { return m_keysUnderTag && m_keysLine && m_keysLine->IsVisible(); }

void BattlePlayerMenu::UpdateKeysLine() {
    if (!m_keysLine) return;
    const char* key = GetKeysKey();
    if (key != m_keysKey) {
        m_keysKey = key;
        m_keysLine->SetText(key ? Text(key) : "");
    }
    // A ready box keeps its reminder quiet while the screen shows other steps.
    const bool page = !m_screen || m_screen->GetState() == BattleSetupMenuEnv::kState_Characters;
    m_keysLine->SetVisible(m_visible && key && page && m_refusalTime <= 0.0f);
}

void BattlePlayerMenu::UpdateLabels() {
    UpdateKeysLine();
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    const uint32 colour = SlotColor();
    if (m_playerLabel) m_playerLabel->SetColor(colour);
    if (m_levelLabel) {
        // The versus intro shows the fighter's big art in the box's place, without its labels.
        const int32 state = GetMenuState();
        const bool intro = state >= kState_IntroArt && state <= kState_IntroSettle;
        const bool show = m_visible && m_isComputer && slot->computerLevel > 0 && !intro;
        if (show && m_shownLevel != slot->computerLevel) {
            m_shownLevel = slot->computerLevel;
            char text[32];
            TextFormat::Format(text, sizeof(text), Text("menu_level_short"), {slot->computerLevel});
            m_levelLabel->SetText(text);
        }
        m_levelLabel->SetColor(colour);
        m_levelLabel->SetVisible(show);
    }
    const int32 s = GetMenuState();
    const int32 screen = m_screen ? m_screen->GetState() : -1;
    const bool page =
        screen == BattleSetupMenuEnv::kState_Characters || screen == BattleSetupMenuEnv::kState_ReadyPause;
    const bool badge = m_visible && page && s >= kState_LeavePrompt && slot->winCount > 0 &&
                       BattleSettings::GetMode() != BattleSettings::kKind_Targets;
    if (m_winBadge) {
        int32 frame = 0;
        for (int32 k = 0; k < int32(sizeof(kBoxBadgeSteps) / sizeof(kBoxBadgeSteps[0])); ++k) {
            if (slot->winCount >= kBoxBadgeSteps[k]) frame = k;
        }
        m_winBadge->SetVisible(badge);
        if (badge) m_winBadge->SetFrame(frame);
    }
    if (m_winCount) {
        m_winCount->SetVisible(badge);
        if (badge) m_winCount->SetTextF("%i", slot->winCount > 99 ? 99 : slot->winCount);
    }
    if (m_teamLabel) {
        const bool team = m_visible && BattleSettings::IsSlotInTeamPlay(m_playerIndex) &&
                          (s == kState_Choosing || (s == kState_Ready && m_state.GetTimeInState() > 0.5f) ||
                           s == kState_ToSmall || s == kState_ToLarge || s == kState_SmallShown);
        if (team) {
            char team[64];
            TextFormat::Format(team, sizeof(team), Text("battle_team_p"), {slot->team + 1});
            m_teamLabel->SetText(team);
            m_teamLabel->SetColor(colour);
        }
        m_teamLabel->SetVisible(team);
    }
}

void BattlePlayerMenu::SetJoinTexts() {
    SetTopLabelText(Text(m_computerSetup ? "battle_jointext_ai" : "battle_jointext"));
    if (m_joinLabel) {
        // A box waiting to take a computer names the key that takes it, as an open box names the
        // key that joins: "Level" alone left the player guessing what to press.
        m_joinLabel->SetText(m_computerSetup ? Text("battle_cpu_join") : Text("battle_join"));
        m_joinLabel->SetColor(kWhite);
    }
}

void BattlePlayerMenu::SetComputerSetupLabel(int32 state) {
    // A box a human fills in for a computer never joins by itself: its line names what the box
    // waits for next, its level until one is set, then its fighter.
    if (!m_joinLabel || !m_computerSetup) return;
    if (state == kState_ComputerJoin) {
        m_joinLabel->SetText(Text("battle_cpu_join"));
    } else if (state == kState_ComputerJoined || state == kState_ComputerLevel || state == kState_ComputerEdit) {
        m_joinLabel->SetText(Text("battle_cpu_level"));
    } else if (state == kState_Choosing) {
        // One word, as "Level" is: the owner's own box says who sets the computer up, and a
        // sentence here ran on under the grid or past the screen's edge.
        m_joinLabel->SetText(Text("battle_ai_fighter"));
    }
}

void BattlePlayerMenu::RefreshCharacter() {
    const int32 c = BattleSettings::GetSlot(m_playerIndex)->character;
    if (m_screen && c >= 0) m_screen->SetPlayerCharacter(m_playerIndex, c, false);
}

void BattlePlayerMenu::OnEnterState() {
    const int32 s = GetMenuState();
    BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    SetComputerSetupLabel(s);
    switch (s) {
        case kState_Emptying: EnterEmptying(slot); break;
        case kState_Waiting: EnterWaiting(); break;
        case kState_Joined: EnterJoined(slot); break;
        case kState_LeavePrompt: EnterLeavePrompt(); break;
        case kState_Choosing: EnterChoosing(); break;
        case kState_AddingComputer: EnterAddingComputer(); break;
        case kState_ComputerDone:
            Play(kSound_ComputerDone);
            ShowPromptUnderIcon(Text("battle_ai_choose_done"), SlotColor());
            break;
        case kState_ComputerJoin:
            SetJoinTexts();
            PlayFrame("characterBoxTag", -1);
            break;
        case kState_ComputerJoined:
            ShowPrompt(Text("battle_joined_ai"), kWhite);
            Play(kSound_Joined);
            PlayFrame("characterBox", -1);
            break;
        case kState_ComputerEdit:
            m_removeAsked = false;
            m_promptCursor = 0;
            ShowEditChoice();
            break;
        case kState_ComputerLevel: EnterComputerLevel(slot); break;
        case kState_Ready: EnterReady(); break;
        case kState_PracticeWait:
            m_readyShown = true;
            if (m_screen) m_screen->TakeBox(m_playerIndex, 1);
            m_waitingForComputer = true;
            break;
        case kState_ToSmall:
        case kState_ToLarge:
        case kState_SmallShown:
        case kState_Hidden: EnterResize(s); break;
        case kState_SlideOut: EnterSlideOut(); break;
        case kState_IntroArt:
        case kState_IntroIn:
        case kState_IntroSwing:
        case kState_IntroSettle: EnterIntroArt(s); break;
        case kState_BindQuestion: EnterBindQuestion(); break;
        case kState_LayoutList: BuildLayoutList(); break;
        case kState_Capture: StartCapture(); break;
        case kState_ConfirmLayout: EnterConfirmLayout(); break;
        case kState_Naming:
            m_letter = 0;
            std::memcpy(m_layoutName, kBoxFirstLayoutName, sizeof kBoxFirstLayoutName);
            m_nameMessage = 0.0f;
            ShowPrompt(m_layoutName, kWhite);
            break;
        case kState_Stored:
            ShowPrompt(Text("battle_bound"), kWhite);
            Play(kSound_Confirm);
            break;
        case kState_Deleted: EnterDeleted(); break;
        default: break;
    }
}

void BattlePlayerMenu::EnterWaiting() {
    SetJoinTexts();
    PlayFrame("characterBoxTag", -1);
    if (m_icon) m_icon->SetVisible(false);
    if (m_art) m_art->SetVisible(false);
    m_readyShown = false;
}

void BattlePlayerMenu::EnterChoosing() {
    if (m_screen) m_screen->SetGridCursorVisible(m_playerIndex, true);
    PlayFrame("characterBox", -1);
    RefreshCharacter();
    if (m_icon) m_icon->SetVisible(m_visible);
}

void BattlePlayerMenu::EnterResize(int32 s) {
    const int32 previous = m_state.GetPreviousState();
    // Only a ready fighter's box shrinks for the stage step; any other box keeps out of
    // it: its call to join and its name would stand among the step's own texts.
    if (s == kState_ToSmall && previous != kState_Ready && previous != kState_PracticeWait) {
        m_state.SetState(kState_Hidden);
        return;
    }
    if (s == kState_Hidden) SetBoxVisible(false);
    if (s == kState_ToLarge && previous == kState_Hidden) SetBoxVisible(true);
    m_moveFrom = m_position;
    m_moveTo = s == kState_ToLarge ? GetLargePosition() : GetSmallPosition();
    m_moveTween.Start(kTweenCurve_InOutExpo, kBoxResizeTime);
}

void BattlePlayerMenu::EnterSlideOut() {
    m_moveFrom = m_position;
    m_moveTo = m_position + tbVector3(IsLeftColumn() ? kBoxSlideOutDistance : -kBoxSlideOutDistance, 0.0f, 0.0f);
    // A bottom box slides out more slowly when the box over it in its column is marked too.
    const bool stacked = IsBottomRow() && m_screen && m_screen->CountMarkedBoxesInColumn(IsLeftColumn()) >= 2;
    m_moveTween.Start(kTweenCurve_InExpo, stacked ? kBoxSlideOutStackedTime : kBoxSlideOutTime);
}

void BattlePlayerMenu::EnterEmptying(BattleSettings::Slot* slot) {
    m_releasePending = true;
    PlayFrame("characterBoxShrink", 1);
    slot->winCount = 0;
    slot->autoBalanceLevel = 0;
    slot->resultEntry = -1;
    if (m_icon) m_icon->SetVisible(false);
    if (tbController* controller = Controller()) {
        controller->LoadActionMap(tbInput::kActionMapFile);
        m_leaveBlocked = controller->ActionHeldTime(Game::GetCancelButtonName()) > 0.0f;
    }
    SetJoinTexts();
}

void BattlePlayerMenu::EnterJoined(BattleSettings::Slot* slot) {
    ShowPrompt(Text("battle_joined"), kWhite);
    // The call to join is answered: left beside the player label it read as a second
    // order under "JOINED!".
    if (m_joinLabel && !m_computerSetup) m_joinLabel->SetText("");
    if (!m_autoJoined) Play(kSound_Joined);
    // The wins stay: they are the player's since he took the box, which only emptying
    // the box or a fresh visit to the set-up ends, not a pass through joining again.
    slot->computerLevel = 0;
    PlayFrame("characterBox", -1);
    if (m_deviceIcon) {
        const bool keyboard =
            tbInput::Exists() && tbInput::GetPlayerChannel(m_playerIndex) == tbInput::kKeyboardChannel;
        MenuAnim::Load(m_deviceIcon, kSelectBundle);
        m_deviceIcon->PlaySequence(keyboard ? "iconKeyboard" : "iconController", -1, 1.0f, true);
        m_deviceIcon->SetVisible(m_visible);
    }
}

void BattlePlayerMenu::EnterLeavePrompt() {
    m_promptCursor = 1;
    ShowChoice(Text("battle_exit"), Text("yes"), Text("no"));
    if (m_deviceIcon) {
        m_deviceIcon->PlaySequence(IsKeyboardInHand() ? "iconKeyboard" : "iconController", -1, 1.0f, true);
        m_deviceIcon->SetVisible(m_visible);
    }
}

void BattlePlayerMenu::EnterAddingComputer() {
    char text[128];
    TextFormat::Format(text, sizeof(text), Text("battle_ai_choose"), {m_playerIndex + 1});
    ShowPromptUnderIcon(text, SlotColor());
    m_waitingForComputer = true;
    if (m_screen && !m_screen->MoveToOtherBox(m_playerIndex, -1, 1, kMove_Any)) {
        m_waitingForComputer = false;
        Play(kSound_Refuse);
        m_state.SetState(m_returnState);
    }
}

void BattlePlayerMenu::EnterComputerLevel(BattleSettings::Slot* slot) {
    m_levelConfirmed = false;
    if (m_screen && m_screen->IsPractice()) {
        slot->computerLevel = kBoxPracticeLevel;
        m_levelConfirmed = true;
        return;
    }
    // Level 0 is a person's: a computer starts on a level it can play, the last one set in
    // this run or else the lowest.
    m_levelCursor = std::clamp(s_lastLevel, 1, kMaxLevel);
    ShowPrompt(Text("battle_cpu_level"), kWhite);
    if (m_levelValue) m_levelValue->SetVisible(m_visible);
}

void BattlePlayerMenu::EnterReady() {
    m_readyShown = true;
    // A box the set-up seats ready at once (back from the results for a rematch) passes
    // through the empty box, which clears its name plate and art and closes the box to its
    // tag: the box opens again round its fighter, whose art would otherwise stand over the
    // tag's name and the win coin over its level.
    if (m_state.GetPreviousState() == kState_Waiting) {
        PlayFrame("characterBox", -1);
        RefreshCharacter();
    }
    if (m_joinLabel) m_joinLabel->SetText(Text("battle_ready"));
    if (m_icon && m_icon->HasSequence("idle")) {
        m_icon->PlaySequence("idle", -1, 0.0f, true);
        m_icon->SetSpeed(0.0f);
    }
}

void BattlePlayerMenu::EnterIntroArt(const int32 s) {
    const f32 outward = IsLeftColumn() ? -1.0f : 1.0f;
    const tbVector3 small = GetSmallPosition();
    constexpr f32 kFrom[4] = {20.0f, 0.0f, 4.0f, -11.0f};
    constexpr f32 kTo[4] = {4.0f, 4.0f, -11.0f, -3.0f};
    constexpr f32 kTimes[4] = {0.5f, 0.5f, 0.2f, 0.5f};
    constexpr uint32 kCurves[4] = {25, 25, 24, 25};
    const int32 phase = s - kState_IntroArt;
    m_moveFrom = small + tbVector3(outward * kFrom[phase], 0.0f, 0.0f);
    m_moveTo = small + tbVector3(outward * kTo[phase], 0.0f, 0.0f);
    m_moveTween.Start(kCurves[phase], kTimes[phase]);
    if (s == kState_IntroIn || s == kState_IntroArt) {
        // The box gives way to its fighter's large art.
        SetBoxVisible(false);
        m_visible = true;
        if (m_art && m_artBundle) m_art->SetVisible(true);
    }
}

void BattlePlayerMenu::EnterBindQuestion() {
    m_promptCursor = 1;
    ShowChoice(Text("battle_bind"), Text("yes"), Text("no"));
    if (m_deviceIcon) {
        m_deviceIcon->PlaySequence(IsKeyboardInHand() ? "iconKeyboard" : "iconController", -1, 1.0f, true);
        m_deviceIcon->SetVisible(m_visible);
    }
    if (tbInput::Exists()) ControllerLight::SetColor(Controller(), SlotColor(), ControllerLight::kPriority_Normal);
}

void BattlePlayerMenu::EnterConfirmLayout() {
    m_holdMode = 0;
    m_holdTime = 0.0f;
    m_freshPress = false;
    PlayFrame("characterBoxSplit", -1);
    // Confirm by the layout's own start (or the device's), cancel by the device's select
    // (or the first default that may be bound).
    m_confirmInput = m_captureFirst[10] >= 0 ? m_captureFirst[10] : DefaultInput("start");
    m_cancelInput = DefaultInput("select");
    if (!IsBindableInput(m_cancelInput, IsKeyboardInHand(), DeviceKindInHand(), nullptr, 0)) {
        const BindAction* table = BindActionTable::GetBindActionTable();
        for (int32 k = 0; k < BindActionTable::GetBindActionCount(); ++k) {
            const int32 input = DefaultInput(table[k].action);
            if (IsBindableInput(input, IsKeyboardInHand(), DeviceKindInHand(), nullptr, 0)) {
                m_cancelInput = input;
                return;
            }
        }
    }
    SetTopLabelText(Text("battle_bind_confirm"));
}

void BattlePlayerMenu::EnterDeleted() {
    m_deleteMode = false;
    char name[kBattlePresetNameLength];
    g_saveRecord.GetBattleInputLayoutName(m_deletePlace, name);
    g_saveRecord.DeleteBattleInputLayout(m_deletePlace);
    char text[128];
    TextFormat::Format(text, sizeof(text), Text("battle_config_deleted"), {name});
    ShowPrompt(text, kWhite);
    BattleSettings::SaveIfAllowed();
}

void BattlePlayerMenu::OnExitState() {
    // The state machine has switched when it calls this: the state being left is its previous
    // one, and the one coming is already current.
    const int32 s = m_state.GetPreviousState();
    if (m_prompt) {
        m_prompt->SetText("");
        m_prompt->SetColor(kWhite);
        m_prompt->SetPosition(m_promptHome);
        m_promptUnderIcon = false;
        if (m_promptAtTop && m_icon)
            m_icon->SetVisible(m_visible && m_shownCharacter >= 0 && m_state.GetState() >= kState_Choosing);
        m_promptAtTop = false;
    }
    if (m_levelValue) m_levelValue->SetVisible(false);
    ShowLevelArrows(false);
    for (tbAnimComponent* arrow : m_paletteArrows) {
        if (arrow) arrow->SetVisible(false);
    }
    if (m_deviceIcon) m_deviceIcon->SetVisible(false);
    m_refusalTime = 0.0f;
    const int32 next = m_state.GetState();
    if ((s == kState_PracticeWait || s == kState_Ready) && next != kState_PracticeWait && next != kState_Ready &&
        next != kState_ToSmall && next != kState_SmallShown) {
        if (m_art) m_art->SetVisible(false);
    }
    if (s == kState_Ready && m_joinLabel) m_joinLabel->SetText("");
    if (s >= kState_LayoutList && s <= kState_Naming) {
        SetTopLabelText("");
        if (m_topLabel) m_topLabel->SetColor(kWhite);
        m_messageTime = 0.0f;
        m_nameMessage = 0.0f;
    }
    if (s == kState_ConfirmLayout) PlayFrame("characterBoxTag", -1);
}

void BattlePlayerMenu::UpdateState() {
    const int32 s = GetMenuState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (s) {
        case kState_Emptying: UpdateEmptying(); break;
        case kState_Waiting: UpdateWaiting(); break;
        case kState_Joined: UpdateJoined(t); break;
        case kState_LeavePrompt: UpdateLeavePrompt(); break;
        case kState_Choosing:
        case kState_Ready: UpdateChoosing(dt); break;
        case kState_PracticeWait:
            if (!m_waitingForComputer) {
                const bool partnerReady = m_screen && !m_screen->IsSecondBoxNotReady();
                m_state.SetState(m_screen && m_screen->IsPractice() && !partnerReady ? kState_Choosing : kState_Ready);
            }
            break;
        case kState_AddingComputer:
            // The box being filled in may also have gone (its slot cleared): the wait ends then too.
            if (m_waitingForComputer && m_screen && !m_screen->IsComputerBeingAdded(m_playerIndex))
                m_waitingForComputer = false;
            if (!m_waitingForComputer) m_state.SetState(kState_ComputerDone);
            break;
        case kState_ComputerDone:
            if (m_prompt) m_prompt->SetVisible(m_visible && std::fmod(t, kBoxBlinkPeriod) < kBoxBlinkLitFrom);
            if (t >= kJoinedTime) m_state.SetState(m_returnState);
            break;
        case kState_ComputerJoin:
        case kState_ComputerEdit:
            if (t >= kComputerInputDelay) UpdateComputerMove();
            break;
        case kState_ComputerJoined:
            if ((m_screen && m_screen->IsPractice()) || t >= kJoinedTime) m_state.SetState(kState_ComputerLevel);
            break;
        case kState_ComputerLevel: UpdateLevel(); break;
        case kState_BindQuestion: UpdateBindPrompt(); break;
        case kState_LayoutList: UpdateLayoutList(dt); break;
        case kState_Capture: UpdateCapture(dt); break;
        case kState_ConfirmLayout: UpdateConfirmLayout(dt); break;
        case kState_Naming: UpdateNaming(dt); break;
        case kState_Stored:
            if (t >= kLayoutMessageTime) m_state.SetState(kState_Choosing);
            break;
        case kState_Deleted:
            if (t >= kLayoutMessageTime)
                m_state.SetState(CountSavedLayouts() > 0 ? kState_LayoutList : kState_BindQuestion);
            break;
        default:
            if (s >= kState_ToSmall) UpdateTransition(dt);
            break;
    }
    DrawMeter();
}

void BattlePlayerMenu::UpdateEmptying() {
    const bool closed = !m_frame || m_frame->GetLoopsRemaining() == 0;
    const tbController* controller = Controller();
    const bool pressed = controller && (controller->AnyButtonPressed(false, true) || controller->AnyKeyPressed());
    if (closed && !pressed) m_state.SetState(kState_Waiting);
}

void BattlePlayerMenu::UpdateWaiting() {
    if (m_releasePending && m_screen) {
        m_releasePending = false;
        m_screen->ReleaseController(m_playerIndex);
    }
    if (!m_screen || !m_screen->IsCharacterInputOpen() || !tbInput::Exists() || m_computerSetup) return;
    int32 candidate = -1;
    for (int32 channel = 0; channel < tbInput::kKeyboardChannel && candidate < 0; ++channel) {
        if (m_screen->IsControllerTaken(channel)) continue;
        const tbController* pad = tbInput::GetController(channel);
        if (pad && pad->AnyButtonPressed(false, true)) candidate = channel;
    }
    const tbController* keyboard = tbInput::GetController(tbInput::kKeyboardChannel);
    if (keyboard && keyboard->AnyKeyPressed() && !m_screen->IsControllerTaken(tbInput::kKeyboardChannel))
        candidate = tbInput::kKeyboardChannel;
    if (candidate >= 0 && m_screen->AssignController(m_playerIndex, candidate)) {
        tbInput::GetController(candidate)->LoadActionMap(tbInput::kActionMapFile);
        // The press that joined is not also a press inside the box.
        m_lastControlPlayer = -1;
        m_state.SetState(kState_Joining);
    }
}

void BattlePlayerMenu::UpdateJoined(f32 t) {
    const bool white = BoxBlinkLit(t);
    if (m_prompt) m_prompt->SetColor(white ? kWhite : SlotColor());
    if (tbInput::Exists())
        ControllerLight::SetColor(tbInput::GetControllerForPlayer(m_playerIndex), white ? kWhite : SlotColor(),
                                  ControllerLight::kPriority_Normal);
    if (m_autoJoined || t >= kJoinedTime) {
        m_autoJoined = false;
        m_state.SetState(g_saveRecord.sBattleInputConfig == kBoxAskLayoutConfig ? kState_BindQuestion
                                                                                : kState_Choosing);
    }
}

void BattlePlayerMenu::DrawMeter() {
    const int32 s = GetMenuState();
    if (!m_meter || !m_visible || m_holdTime <= 0.0f || (s != kState_Capture && s != kState_ConfirmLayout)) return;
    const MeterRows& rows = s == kState_Capture ? kCaptureMeter : kConfirmMeter;
    const f32 y0 = IsBottomRow() ? rows.bottomRow : rows.topRow;
    const f32 fill = kMeterWidth * (m_holdTime < kCaptureHold ? m_holdTime / kCaptureHold : 1.0f);
    const f32 bottom = y0 - rows.below, top = y0 + rows.above;
    const tbVector3 centre = m_position + tbVector3(0.5f * fill, 0.5f * (bottom + top), -1.0f);
    m_meter->AddRect(tbShape(centre, 0.5f * fill, 0.5f * (top - bottom), 0.0f), SlotColor(), false);
}

void BattlePlayerMenu::UpdateChoosing(f32 dt) {
    const int32 s = GetMenuState();
    if (m_refusalTime > 0.0f) {
        m_refusalTime -= dt;
        if (m_refusalTime <= 0.0f) ShowPrompt("", kWhite);
    }
    BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    if (s == kState_Choosing && tbInput::Exists())
        ControllerLight::SetColor(tbInput::GetControllerForPlayer(m_playerIndex), SlotColor(),
                                  ControllerLight::kPriority_Normal);
    if (s == kState_Ready && m_joinLabel) {
        const bool flashing = m_state.GetPreviousState() == kState_Choosing && m_state.GetTimeInState() < 0.5f;
        const bool white = flashing && (m_state.GetUpdateCount() / 5) % 2 == 1;
        m_joinLabel->SetColor(white ? kWhite : SlotColor());
        m_joinLabel->SetVisible(m_visible && !BattleSettings::IsSlotInTeamPlay(m_playerIndex));
    }
    const int32 c = slot->character;
    const bool random = c == BattleSettings::kRandomEntry || c == BattleSettings::kRandomAllEntry;
    const bool locked = BattleSettings::GetCharacterAvailability(c) == BattleSettings::kShownLocked;
    // While buttonC is held the arrows round the fighter say which directions change its
    // palette: up and down only where it has more than one variant.
    const bool picking = m_visible && m_in.buttonCHeld && !(m_isComputer && !m_computerSetup) && !random && !locked &&
                         c >= 0 && (s == kState_Choosing || s == kState_Ready);
    int32 variants = 0;
    if (picking) {
        int32 count = 0;
        BattleSettings::GetPaletteCounts(m_playerIndex, c, &count, &variants,
                                         BattleSettings::IsSlotInTeamPlay(m_playerIndex));
    }
    for (int32 i = 0; i < 4; ++i) {
        if (m_paletteArrows[i]) m_paletteArrows[i]->SetVisible(picking && (i < 2 || variants >= 2));
    }
    if (m_isComputer && !m_computerSetup) return;
    // The palette: buttonC held turns the directions into palette steps, a press steps once.
    if (m_in.buttonCHeld) {
        if (random || locked || c < 0) return;
        bool changed = false;
        if (m_in.dir[kBoxLeft]) changed = BattleSettings::StepPalette(m_playerIndex, -1, true);
        if (m_in.dir[kBoxRight]) changed = BattleSettings::StepPalette(m_playerIndex, 1, true);
        if (m_in.dir[kBoxUp]) changed = BattleSettings::StepPaletteVariant(m_playerIndex, -1);
        if (m_in.dir[kBoxDown]) changed = BattleSettings::StepPaletteVariant(m_playerIndex, 1);
        if (changed) {
            Play(kSound_Palette);
            RefreshCharacter();
        }
        return;
    }
    if (m_in.buttonC) {
        if (random || locked || c < 0 || !BattleSettings::StepPalette(m_playerIndex, 1, true)) {
            Play(kSound_Refuse);
        } else {
            Play(kSound_Palette);
            RefreshCharacter();
        }
        return;
    }
    if (s == kState_Choosing) {
        static const int32 kActions[4] = {1, 2, 3, 4};
        for (int32 d = 0; d < 4; ++d) {
            if (m_in.dir[d] && m_screen && m_screen->OnPlayerMenuInput(m_playerIndex, kActions[d])) Play(kSound_Move);
        }
        if (m_in.cancel) {
            if (m_screen) m_screen->OnPlayerMenuInput(m_playerIndex, 6);
            return;
        }
        if (m_in.confirm) {
            if (m_screen) m_screen->OnPlayerMenuInput(m_playerIndex, 5);
            return;
        }
    } else if (m_in.cancel) {
        if (!m_isComputer && CanLeaveReady()) {
            Play(kSound_Unready);
            const bool partner =
                m_screen && m_screen->IsPractice() && m_playerIndex == 0 && !m_screen->IsSecondBoxNotReady();
            m_state.SetState(partner ? kState_PracticeWait : kState_Choosing);
            if (m_screen) m_screen->FlashGridCursor(m_playerIndex);
        }
        return;
    }
    if (m_in.addComputer && !m_isComputer && m_screen && m_screen->CanAddComputerPlayer()) {
        Play(kSound_AddComputer);
        m_returnState = s;
        m_state.SetState(kState_AddingComputer);
    }
}

void BattlePlayerMenu::UpdateComputerMove() {
    const int32 s = GetMenuState();
    const int32 from = m_playerIndex;
    // In the edit menu up and down choose its line: only left and right go to another box.
    const bool menu = s == kState_ComputerEdit;
    const struct {
        int32 dir, step, mode;
    } kMoves[] = {
        {kBoxLeft, -1, kMove_Row}, {kBoxRight, 1, kMove_Row}, {kBoxUp, 1, kMove_Column}, {kBoxDown, -1, kMove_Column}};
    for (const auto& move : kMoves) {
        if (!m_in.dir[move.dir] || !m_screen) continue;
        if (menu && move.mode == kMove_Column) continue;
        Play(m_screen->MoveToOtherBox(m_owner, from, move.step, move.mode) ? kSound_AddComputer : kSound_Refuse);
        return;
    }
    if (menu) {
        UpdateComputerEdit();
        return;
    }
    if (s == kState_ComputerJoin) {
        if (m_in.confirm) {
            SetComputerPlayer(true, true, m_owner);
        } else if (m_in.cancel) {
            Play(kSound_ComputerCancel);
            if (m_screen) m_screen->ReleaseBox(m_owner);
            SetComputerPlayer(false, false, m_owner);
        }
        return;
    }
}

void BattlePlayerMenu::UpdateComputerEdit() {
    // The menu: edit or remove the computer, a cursor on the chosen line. Removing asks first
    // (its cursor starts on "no"); the player's computer button asks at once.
    const int32 before = m_promptCursor;
    if (m_in.dir[kBoxUp]) m_promptCursor = 0;
    if (m_in.dir[kBoxDown]) m_promptCursor = 1;
    if (m_promptCursor != before) {
        Play(kSound_Move);
        ShowEditChoice();
        return;
    }
    if (m_removeAsked) {
        if (m_in.confirm && m_promptCursor == 0) {
            if (m_screen) m_screen->ReleaseBox(m_owner);
            SetComputerPlayer(false, false, m_owner);
            if (m_screen) m_screen->ClearPlayerSlot(m_playerIndex);
            Play(kSound_Confirm);
        } else if (m_in.confirm || m_in.cancel) {
            Play(kSound_Back);
            m_removeAsked = false;
            m_promptCursor = 1;
            ShowEditChoice();
        }
        return;
    }
    if (m_in.addComputer || (m_in.confirm && m_promptCursor == 1)) {
        Play(kSound_Move);
        m_removeAsked = true;
        m_promptCursor = 1;
        ShowEditChoice();
    } else if (m_in.confirm) {
        const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
        m_savedCharacter = slot->character;
        m_savedLevel = slot->computerLevel;
        m_editingComputer = true;
        m_state.SetState(kState_ComputerLevel);
        Play(kSound_Confirm);
        if (m_screen) m_screen->ClearPlayerSlot(m_playerIndex);
    } else if (m_in.cancel) {
        if (m_screen) m_screen->ReleaseBox(m_owner);
        SetComputerPlayer(true, false, m_owner);
    }
}

void BattlePlayerMenu::ShowChoice(const char* question, const char* first, const char* second) {
    // The chosen answer stands out: a pointer before it and the box's colour on it.
    char line[2][128];
    const char* answers[2] = {first, second};
    for (int32 i = 0; i < 2; ++i) {
        if (i == m_promptCursor) {
            const uint32 c = SlotColor();
            snprintf(line[i], sizeof(line[i]), "<f c=%02X%02X%02X>> %s</f>", c & 0xFF, (c >> 8) & 0xFF,
                     (c >> 16) & 0xFF, answers[i] ? answers[i] : "");
        } else {
            snprintf(line[i], sizeof(line[i]), "%s", answers[i] ? answers[i] : "");
        }
    }
    char text[384];
    if (question && *question)
        snprintf(text, sizeof(text), "%s\n%s\n%s", question, line[0], line[1]);
    else
        snprintf(text, sizeof(text), "%s\n%s", line[0], line[1]);
    ShowPrompt(text, kWhite);
    m_promptAtTop = true;
    // The answers stand where the fighter's picture would.
    if (m_icon) m_icon->SetVisible(false);
}

void BattlePlayerMenu::ShowEditChoice() {
    char name[32];
    TextFormat::Format(name, sizeof(name), Text("menu_ai_short"), {m_playerIndex + 1});
    char question[96];
    if (m_removeAsked) {
        TextFormat::Format(question, sizeof(question), Text("battle_edit_ai_remove_ask"), {name});
        ShowChoice(question, Text("yes"), Text("no"));
    } else {
        ShowChoice(nullptr, Text("battle_edit_ai_edit"), Text("battle_edit_ai_remove"));
    }
}

void BattlePlayerMenu::UpdateLevel() {
    if (m_levelConfirmed) {
        ShowLevelArrows(false);
        return;
    }
    const f32 t = m_state.GetTimeInState();
    if (m_levelValue) {
        m_levelValue->SetTextF("%i", m_levelCursor);
        m_levelValue->SetVisible(m_visible);
    }
    ShowLevelArrows(m_visible && std::fmod(t, 1.5f) < 0.75f);
    if (t < 0.1f) return;
    if (m_in.dir[kBoxRight]) {
        m_levelCursor = m_levelCursor >= kMaxLevel ? 1 : m_levelCursor + 1;
        Play(kSound_Move);
    } else if (m_in.dir[kBoxLeft]) {
        m_levelCursor = m_levelCursor <= 1 ? kMaxLevel : m_levelCursor - 1;
        Play(kSound_Move);
    } else if (m_in.confirm) {
        // Level 0 is a human slot: a computer needs a level of its own first.
        if (m_levelCursor < 1) {
            Play(kSound_Refuse);
            return;
        }
        Play(kSound_Confirm);
        BattleSettings::SetSlotComputerLevel(m_playerIndex, m_levelCursor);
        s_lastLevel = m_levelCursor;
        m_levelConfirmed = true;
        m_editingComputer = false;
    } else if (m_in.cancel) {
        Play(kSound_Back);
        if (m_editingComputer) {
            m_editingComputer = false;
            if (m_screen && m_savedCharacter >= 0) m_screen->SetPlayerCharacter(m_playerIndex, m_savedCharacter, true);
            BattleSettings::SetSlotComputerLevel(m_playerIndex, m_savedLevel);
            SetComputerPlayer(true, true, m_owner);
        } else {
            SetComputerPlayer(false, true, m_owner);
        }
    }
}

void BattlePlayerMenu::UpdateLeavePrompt() {
    if (m_state.GetTimeInState() < 0.1f) return;
    const int32 before = m_promptCursor;
    if (m_in.dir[kBoxUp]) m_promptCursor = 0;
    if (m_in.dir[kBoxDown]) m_promptCursor = 1;
    bool confirm = m_in.confirm;
    if (m_in.cancel) {
        if (m_promptCursor == 1) {
            m_promptCursor = 0;
        } else {
            confirm = true;
        }
    }
    if (m_promptCursor != before) {
        Play(kSound_Move);
        ShowChoice(Text("battle_exit"), Text("yes"), Text("no"));
    }
    if (!confirm) return;
    if (m_promptCursor == 1) {
        Play(kSound_Confirm);
        m_state.SetState(kState_Choosing);
        return;
    }
    Play(kSound_Back);
    Leave();
}

void BattlePlayerMenu::UpdateTransition(f32 dt) {
    const int32 s = GetMenuState();
    m_moveTween.Update(dt);
    const f32 v = m_moveTween.m_value;
    m_position = m_moveFrom + (m_moveTo - m_moveFrom) * v;
    if (m_frame) m_frame->SetPosition(m_position);
    if (m_icon) m_icon->SetPosition(m_position + kBoxIconOffset);
    if (m_art) m_art->SetPosition(m_position + tbVector3(0.0f, 0.0f, -0.4f));
    if (!m_moveTween.IsDone()) return;
    switch (s) {
        case kState_ToSmall: m_state.SetState(kState_SmallShown); break;
        case kState_ToLarge:
            m_state.SetState(m_state.GetPreviousState() == kState_Hidden ? kState_Waiting : kState_Ready);
            break;
        case kState_IntroArt:
        case kState_IntroIn: m_state.SetState(kState_IntroSwing); break;
        case kState_IntroSwing: m_state.SetState(kState_IntroSettle); break;
        default: break;
    }
}

// ---- saved input layouts -------------------------------------------------------------------

bool BattlePlayerMenu::IsKeyboardInHand() const {
    return tbInput::Exists() && tbInput::GetPlayerChannel(GetControllingPlayer()) == tbInput::kKeyboardChannel;
}

int32 BattlePlayerMenu::DeviceKindInHand() const {
    if (IsKeyboardInHand()) return kLayoutKeyboardKind;
    const tbControllerDevicePC* device = tbInput::Exists() ? tbInput::GetDevice() : nullptr;
    const int32 channel = tbInput::Exists() ? tbInput::GetPlayerChannel(GetControllingPlayer()) : -1;
    return device && channel >= 0 ? device->GetControllerKind(channel) : 0;
}

int32 BattlePlayerMenu::DefaultInput(const char* action) const {
    const tbController* controller = Controller();
    return controller ? controller->GetBindingCode(action, IsKeyboardInHand(), 0) : -1;
}

bool BattlePlayerMenu::IsInputHeld(int32 input) const {
    const tbController* controller = Controller();
    if (!controller || input < 0) return false;
    if (IsKeyboardInHand()) return controller->IsKeyActive(input);
    return controller->GetButtonHeld(uint32(input)) != 0.0f || controller->GetButtonDown(uint32(input)) != 0.0f;
}

bool BattlePlayerMenu::IsInputPressed(int32 input) const {
    const tbController* controller = Controller();
    if (!controller || input < 0) return false;
    return IsKeyboardInHand() ? controller->GetKeyDown(input) != 0.0f
                              : controller->GetButtonDown(uint32(input)) != 0.0f;
}

bool BattlePlayerMenu::IsLayoutRowEnabled(int32 i) const {
    const int32 row = GetLayoutRow(i);
    if (row == kLayoutRowNew) return CountSavedLayouts() < kBattlePresetCount;
    if (row == kLayoutRowDelete) return CountSavedLayouts() > 0;
    return i >= 0 && i < m_layoutRowCount;
}

void BattlePlayerMenu::BuildLayoutList() {
    m_layoutRowCount = 0;
    for (int32 place = 0; place < kBattlePresetCount; ++place) {
        if (g_saveRecord.IsBattleInputLayoutUsable(place)) m_layoutRows[m_layoutRowCount++] = place;
    }
    m_layoutRows[m_layoutRowCount++] = kLayoutRowNew;
    m_layoutRows[m_layoutRowCount++] = kLayoutRowDelete;
    m_layoutCursor = 0;
    m_deleteMode = false;
    m_listAge = 0.0f;
    m_messageTime = 0.0f;
    m_layoutCountOnEntry = CountSavedLayouts();
    RefreshLayoutText();
}

void BattlePlayerMenu::RefreshLayoutText() {
    const char* top = m_deleteMode ? "battle_bind_remove" : "battle_bind_choose";
    uint32 colour = m_deleteMode ? kLayoutRed : kWhite;
    if (m_messageTime > 0.0f) {
        top = m_deleteMode ? "battle_bind_invalid_delete" : "battle_bind_invalid_type";
        colour = std::fmod(m_messageTime, 0.2f) > 0.1f ? kLayoutRed : kWhite;
    }
    SetTopLabelText(Text(top));
    if (m_topLabel) m_topLabel->SetColor(colour);
    // Five rows show about the cursor.
    constexpr int32 kShown = 5;
    int32 first = m_layoutCursor - kShown / 2;
    if (first > m_layoutRowCount - kShown) first = m_layoutRowCount - kShown;
    if (first < 0) first = 0;
    char text[256] = "";
    size_t n = 0;
    for (int32 i = first; i < m_layoutRowCount && i < first + kShown && n + 16 < sizeof(text); ++i) {
        const int32 row = m_layoutRows[i];
        char name[kBattlePresetNameLength];
        const char* label = name;
        if (row == kLayoutRowNew) {
            label = Text("battle_bind_new");
        } else if (row == kLayoutRowDelete) {
            label = Text("battle_bind_delete");
        } else {
            g_saveRecord.GetBattleInputLayoutName(row, name);
        }
        const bool grey = !IsLayoutRowEnabled(i);
        n += size_t(snprintf(text + n, sizeof(text) - n, "%s%s%s%s\n", i == m_layoutCursor ? "> " : "  ",
                             grey ? "<f c=0x606060>" : "", label, grey ? "</f>" : ""));
    }
    ShowPrompt(text, kWhite);
}

void BattlePlayerMenu::UpdateBindPrompt() {
    if (m_state.GetTimeInState() < 0.1f) return;
    const int32 before = m_promptCursor;
    if (m_in.dir[0]) m_promptCursor = 0;
    if (m_in.dir[1]) m_promptCursor = 1;
    if (m_promptCursor != before) {
        Play(kSound_Move);
        ShowChoice(Text("battle_bind"), Text("yes"), Text("no"));
    }
    if (m_in.cancel) {
        if (m_screen) m_screen->OnPlayerMenuInput(m_playerIndex, 6);
        return;
    }
    if (!m_in.confirm) return;
    Play(kSound_Confirm);
    if (m_promptCursor == 1) {
        BattleSettings::GetSlot(m_playerIndex)->inputLayout = -1;
        m_state.SetState(kState_Choosing);
    } else {
        m_state.SetState(kState_LayoutList);
    }
}

void BattlePlayerMenu::UpdateLayoutList(f32 dt) {
    m_listAge += dt;
    // Another box saved or deleted a layout: the list is rebuilt.
    if (CountSavedLayouts() != m_layoutCountOnEntry) BuildLayoutList();
    if (m_messageTime > 0.0f) m_messageTime -= dt;
    if (m_in.dir[0] || m_in.dir[1]) {
        const int32 next = m_layoutCursor + (m_in.dir[0] ? -1 : 1);
        if (next >= 0 && next < m_layoutRowCount) {
            m_layoutCursor = next;
            Play(kSound_Move);
        }
    }
    if (m_in.confirm) {
        OnSelectAction(uint32(m_layoutCursor));
    } else if (m_in.cancel) {
        Play(kSound_Back);
        if (m_deleteMode)
            m_deleteMode = false;
        else
            m_state.SetState(kState_BindQuestion);
    }
    RefreshLayoutText();
}

void BattlePlayerMenu::OnSelectAction(uint32 rowIndex) {
    // A choice in the list's first frames is the press that opened it.
    if (m_listAge < 1.0f / 30.0f) return;
    m_messageTime = 0.0f;
    const int32 i = int32(rowIndex);
    const int32 row = GetLayoutRow(i);
    if (i < 0 || i >= m_layoutRowCount) return;
    if (row == kLayoutRowDelete) {
        if (IsLayoutRowEnabled(i)) {
            m_deleteMode = !m_deleteMode;
            Play(kSound_Stored);
        } else {
            Play(kSound_Refuse);
        }
        return;
    }
    if (row == kLayoutRowNew) {
        bool othersBinding = false;
        for (int32 b = 0; m_screen && b < BattleSetupMenuEnv::kBoxCount; ++b) {
            const BattlePlayerMenu* box = m_screen->GetBox(b);
            if (!box) continue;
            const int32 st = box->GetMenuState(), pending = box->GetPendingMenuState();
            for (int32 busy :
                 {int32(kState_Capture), int32(kState_ConfirmLayout), int32(kState_Naming), int32(kState_Stored)})
                othersBinding = othersBinding || st == busy || pending == busy;
        }
        // The ninth place is made by one box at a time.
        const int32 used = CountSavedLayouts();
        if (IsLayoutRowEnabled(i) && !(used == kBattlePresetCount - 1 && othersBinding)) {
            Play(kSound_Confirm);
            m_state.SetState(kState_Capture);
        } else {
            Play(kSound_Refuse);
        }
        return;
    }
    if (m_deleteMode) {
        bool confirming = false;
        for (int32 b = 0; m_screen && b < BattleSetupMenuEnv::kBoxCount; ++b) {
            const BattlePlayerMenu* box = m_screen->GetBox(b);
            if (box && box->m_loadedPlace == row &&
                (box->GetMenuState() == kState_ConfirmLayout || box->GetPendingMenuState() == kState_ConfirmLayout))
                confirming = true;
        }
        if (IsLayoutInUse(row) || confirming) {
            Play(kSound_Refuse);
            m_messageTime = kLayoutMessageTime;
            return;
        }
        m_deletePlace = row;
        m_state.SetState(kState_Deleted);
        return;
    }
    if (!CanLoadLayout(row, DeviceKindInHand())) {
        Play(kSound_Refuse);
        m_messageTime = kLayoutMessageTime;
        return;
    }
    const BindAction* table = BindActionTable::GetBindActionTable();
    for (int32 k = 0; k < kCaptureSlots; ++k) m_captureFirst[k] = m_captureSecond[k] = -2;
    for (int32 k = 0; k < BindActionTable::GetBindActionCount() && k < kCaptureSlots; ++k)
        g_saveRecord.GetBattleInputBinding(row, int32(table[k].bindId), &m_captureFirst[k], &m_captureSecond[k]);
    m_captureIndex = BindActionTable::GetBindActionCount();
    m_loadedPlace = row;
    m_state.SetState(kState_ConfirmLayout);
}

void BattlePlayerMenu::StartCapture() {
    m_captureIndex = -1;
    for (int32 k = 0; k < kCaptureSlots; ++k) m_captureFirst[k] = m_captureSecond[k] = -2;
    m_captureStarted = false;
    m_holdMode = 0;
    m_holdTime = 0.0f;
    m_loadedPlace = -1;
}

void BattlePlayerMenu::AdvanceCapture() {
    const BindAction* table = BindActionTable::GetBindActionTable();
    const int32 count =
        BindActionTable::GetBindActionCount() < kCaptureSlots ? BindActionTable::GetBindActionCount() : kCaptureSlots;
    ++m_captureIndex;
    // "select" and "buttonR" are never captured.
    while (m_captureIndex < count && (table[m_captureIndex].bindId == 7 || table[m_captureIndex].bindId == 10)) {
        m_captureFirst[m_captureIndex] = -1;
        m_captureSecond[m_captureIndex] = -1;
        ++m_captureIndex;
    }
    m_holdMode = 0;
    m_holdTime = 0.0f;
    m_captureStarted = false;
    if (m_captureIndex >= count) {
        m_state.SetState(kState_ConfirmLayout);
        return;
    }
    char text[128];
    snprintf(text, sizeof(text), "%s\n%s", Text("battle_press"), Text(table[m_captureIndex].textKey));
    ShowPrompt(text, kWhite);
}

void BattlePlayerMenu::UpdateCapture(f32 dt) {
    if (m_captureIndex < 0) {
        AdvanceCapture();
        return;
    }
    const tbController* controller = Controller();
    if (!controller) return;
    const bool keyboard = IsKeyboardInHand();
    // A held input counts only after something went down in this step.
    if (!m_captureStarted) {
        m_captureStarted = keyboard ? controller->AnyKeyPressed() : controller->AnyButtonPressed(false, true);
        if (!m_captureStarted) return;
    }
    int32 first = -1, second = -1;
    f32 firstHold = 0.0f, secondHold = 0.0f;
    if (keyboard && controller->GetKeyboard()) {
        firstHold = controller->GetKeyboard()->GetLongestHeldKey(&first);
        controller->GetKeyboard()->GetSecondHeldKey(&second);
        secondHold = second >= 0 ? controller->GetKeyboard()->GetKeyHeldTime(second) : 0.0f;
    } else {
        firstHold = controller->GetLongestHeldButton(false, &first);
        controller->GetSecondHeldButton(false, &second);
        secondHold = second >= 0 ? controller->GetButtonHeld(uint32(second)) : 0.0f;
    }
    // Inputs chosen for the earlier actions are taken.
    int32 chosen[2 * kCaptureSlots];
    int32 chosenCount = 0;
    for (int32 k = 0; k < m_captureIndex; ++k) {
        chosen[chosenCount++] = m_captureFirst[k];
        chosen[chosenCount++] = m_captureSecond[k];
    }
    const int32 kind = DeviceKindInHand();
    int32 mode = 0;
    if (first >= 0 && IsBindableInput(first, keyboard, kind, chosen, chosenCount)) {
        mode = 1;
        if (IsChord(first, firstHold, second, secondHold, IsBindableInput(second, keyboard, kind, chosen, chosenCount)))
            mode = 2;
    }
    if (mode != m_holdMode) {
        m_holdMode = mode;
        m_holdTime = 0.0f;
    }
    if (mode == 0) return;
    m_holdTime += dt;
    if (m_holdTime < kCaptureHold) return;
    m_captureFirst[m_captureIndex] = first;
    m_captureSecond[m_captureIndex] = mode == 2 ? second : -1;
    Play(kSound_Stored);
    AdvanceCapture();
}

void BattlePlayerMenu::UpdateConfirmLayout(f32 dt) {
    if (m_state.GetTimeInState() < 0.1f) return;
    int32 mode = 0;
    if (IsInputHeld(m_confirmInput))
        mode = 1;
    else if (IsInputHeld(m_cancelInput))
        mode = 2;
    // A hold counts once its input was pressed anew in this state.
    if (IsInputPressed(m_confirmInput) || IsInputPressed(m_cancelInput)) m_freshPress = true;
    if (mode == 0) m_freshPress = false;
    if (mode != m_holdMode) {
        m_holdMode = mode;
        m_holdTime = 0.0f;
    }
    SetTopLabelText(Text(m_holdMode == 1   ? "battle_bind_confirming"
                         : m_holdMode == 2 ? "battle_bind_canceling"
                                           : "battle_bind_confirm"));
    if (mode == 0 || !m_freshPress) return;
    m_holdTime += dt;
    if (m_holdTime < kCaptureHold) return;
    if (mode == 2) {
        Play(kSound_Back);
        m_state.SetState(kState_BindQuestion);
    } else if (m_loadedPlace >= 0) {
        BattleSettings::GetSlot(m_playerIndex)->inputLayout = m_loadedPlace;
        Play(kSound_Stored);
        m_state.SetState(kState_Stored);
    } else {
        Play(kSound_Confirm);
        m_state.SetState(kState_Naming);
    }
    m_holdMode = 0;
    m_holdTime = 0.0f;
}

void BattlePlayerMenu::AcceptName(bool fromConfirm) {
    const int32 place =
        g_saveRecord.AddBattleInputLayout(m_layoutName, DeviceKindInHand(), m_captureFirst, m_captureSecond);
    if (place < 0) {
        Play(kSound_NameTaken);
        m_nameMessage = kNameMessageTime;
        if (fromConfirm) m_letter = 2;
        return;
    }
    Play(kSound_Stored);
    BattleSettings::GetSlot(m_playerIndex)->inputLayout = place;
    BattleSettings::SaveIfAllowed();
    m_state.SetState(kState_Stored);
}

void BattlePlayerMenu::UpdateNaming(f32 dt) {
    if (m_nameMessage > 0.0f) m_nameMessage -= dt;
    const tbController* controller = Controller();
    const bool start = controller && controller->ActionPressed("start") != 0.0f;
    if (m_in.dir[2] || m_in.cancel) {
        if (m_letter > 0) {
            --m_letter;
            Play(kSound_Letter);
        } else {
            Play(kSound_Refuse);
        }
    } else if (m_in.dir[3]) {
        m_letter = (m_letter + 1) % 3;
        Play(m_letter == 0 ? kSound_Refuse : kSound_Letter);
    } else if (m_in.dir[0] || m_in.dir[1]) {
        char& c = m_layoutName[m_letter];
        c = char(m_in.dir[1] ? (c == 'Z' ? 'A' : c + 1) : (c == 'A' ? 'Z' : c - 1));
        Play(kSound_Letter);
    }
    if (start) {
        AcceptName(false);
    } else if (m_in.confirm) {
        if (m_letter < 2) {
            ++m_letter;
        } else {
            AcceptName(true);
        }
    }
    if (GetMenuState() != kState_Naming || m_state.IsStatePending()) return;
    char text[128];
    const bool refused = m_nameMessage > 0.0f;
    snprintf(text, sizeof(text), "%s\n%s", m_layoutName,
             Text(refused ? "battle_bind_invalid_name" : "battle_bind_name"));
    ShowPrompt(text, refused && std::fmod(m_nameMessage, 0.2f) > 0.1f ? kLayoutRed : kWhite);
    SetTopLabelText(Text("battle_name_confirm"));
}
