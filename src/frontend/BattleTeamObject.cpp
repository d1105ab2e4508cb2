#include "frontend/BattleTeamObject.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/MenuAnim.h"
#include "framework/TextFormat.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/BattleTeamPanel.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleSettings.h"

namespace {
constexpr const char* kTeamObjectFont = "fonts/pressStart_8.fnt";
constexpr const char* kTeamObjectArrows = "menus/cursors.anb";
constexpr int32 kTeamObjectSound_Move = 72;
constexpr f32 kTeamObjectTagDrop = 2.16f;
constexpr f32 kTeamObjectArrowLeft = -2.36f, kTeamObjectArrowRight = 1.96f;
constexpr uint32 kTeamObjectWhite = 0xFFFFFFFFu;
}  // namespace

BattleTeamObject::BattleTeamObject(BattleTeamPanel* panel, int32 slot) : m_panel(panel), m_slot(slot), m_state(this) {
    AddComponent(&m_state, false);
    const BattleSettings::Slot* owner = BattleSettings::GetSlot(slot);
    const char* bundle =
        owner ? BattleCharacterTable::GetEntryCell(owner->character, BattleCharacterTable::kPortraitColumn) : nullptr;
    m_portrait = MenuAnim::Make(&passMenu, bundle ? bundle : "", "Default", tbVector3());
    AddComponent(m_portrait, true);
    RefreshPortrait();
    const BattleSettings::Slot* record = BattleSettings::GetSlot(slot);
    BattleSetupMenuEnv* screen = panel ? panel->GetScreen() : nullptr;
    const char* format = record && record->computerLevel > 0 ? "menu_ai_short" : "menu_player_short";
    char tag[32];
    TextFormat::Format(tag, sizeof(tag), screen ? screen->GetText(format) : format, {slot + 1});
    m_tag = new tbTextComponent();
    m_tag->Init(tbTextDef(&passMenu, kTeamObjectFont).Content(tag).Colour(kTeamObjectWhite).Align(1));
    AddComponent(m_tag, true);
    const char* arrows[2] = {"arrow_left", "arrow_right"};
    for (int32 i = 0; i < 2; ++i) {
        m_arrows[i] = MenuAnim::Make(&passMenu, kTeamObjectArrows, arrows[i], tbVector3());
        AddComponent(m_arrows[i], true);
    }
    m_state.SetState(0);
}

BattleTeamObject::~BattleTeamObject() { RemoveComponent(&m_state); }

void BattleTeamObject::RefreshPortrait() {
    const BattleSettings::Slot* record = BattleSettings::GetSlot(m_slot);
    if (!record || !m_portrait) return;
    int32 palette = -1;
    BattleSettings::SetPlayerCharacterData(m_slot, nullptr, &palette, nullptr, true);
    if (palette >= 0) MenuAnim::SetPalette(m_portrait, palette);
}

tbVector3 BattleTeamObject::GetPortraitPosition() const {
    const BattleSettings::Slot* record = BattleSettings::GetSlot(m_slot);
    const int32 team = record ? record->team : BattleTeamPanel::kMiddleTeam;
    const tbVector3 base = m_panel ? m_panel->GetPosition() : tbVector3();
    return base + tbVector3(f32(team - 1) * BattleTeamPanel::kColumnStep, f32(2 - m_slot) * kRowStep - 2.0f, -1.0f);
}

void BattleTeamObject::SetEditor(int32 editor, bool taken, f32 blink) {
    m_editor = editor;
    m_taken = taken;
    m_blink = blink;
}

tbController* BattleTeamObject::Controller() const {
    if (!tbInput::Exists()) return nullptr;
    const BattleSettings::Slot* record = BattleSettings::GetSlot(m_slot);
    if (!record) return nullptr;
    if (record->computerLevel > 0) return m_editor >= 0 ? tbInput::GetControllerForPlayer(m_editor) : nullptr;
    // A human whose cursor stands on a computer's portrait steers that one, not his own.
    if (m_panel && m_panel->IsComputerEditing() && m_panel->GetCursorTarget(m_slot) != m_slot) return nullptr;
    return tbInput::GetControllerForPlayer(m_slot);
}

void BattleTeamObject::Update(float dt) {
    UpdateComponents(dt);
    const tbVector3 at = GetPortraitPosition();
    if (m_portrait) m_portrait->SetPosition(at);
    m_tag->SetPosition(at + tbVector3(0.0f, -kTeamObjectTagDrop, -0.5f));
    m_tag->SetColor(BattleSettings::GetPlayerColor(m_slot));
    m_arrows[0]->SetPosition(at + tbVector3(kTeamObjectArrowLeft, -0.5f, -0.5f));
    m_arrows[1]->SetPosition(at + tbVector3(kTeamObjectArrowRight, -0.5f, -0.5f));
    bool shown = m_controlled;
    if (shown && m_blink > 0.0f) {
        m_blink -= dt;
        shown = std::fmod(m_blink, 2.0f * kArrowBlink) < kArrowBlink;
    }
    for (tbAnimComponent* arrow : m_arrows) arrow->SetVisible(shown);
}

void BattleTeamObject::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    tbController* controller = Controller();
    // A controller that just came to this widget (an editor's cursor arriving) acts on its next
    // press, not on the one that brought it here.
    const bool arrived = controller && !m_controlled;
    m_controlled = controller != nullptr;
    if (m_skipFrames > 0) {
        --m_skipFrames;
        return;
    }
    if (!controller || m_state.GetTimeInState() < kInputDelay || tbGameFlow::IsChangingState()) {
        for (BattleHoldRepeat& hold : m_holds) hold.Reset();
        return;
    }
    bool fired[BattleHoldRepeat::kDirectionCount];
    BattleHoldRepeat::ReadAll(controller, dt, m_holds, fired);
    if (arrived && m_state.GetTimeInState() > kInputDelay + dt) return;
    if (fired[BattleHoldRepeat::kUp] || fired[BattleHoldRepeat::kDown]) {
        fired[BattleHoldRepeat::kLeft] = fired[BattleHoldRepeat::kRight] = false;
        if (m_panel && m_panel->IsComputerEditing()) {
            const bool computer = BattleSettings::GetSlot(m_slot)->computerLevel > 0;
            const int32 editor = computer ? m_editor : m_slot;
            if (editor >= 0) m_panel->MoveEditor(editor, m_slot, fired[BattleHoldRepeat::kUp] ? -1 : 1);
            m_skipFrames = 1;
        }
        return;
    }
    if (!fired[BattleHoldRepeat::kLeft] && !fired[BattleHoldRepeat::kRight]) return;
    BattleSettings::Slot* record = BattleSettings::GetSlot(m_slot);
    const int32 teams = BattleSettings::kTeamCount;
    record->team = (record->team + (fired[BattleHoldRepeat::kLeft] ? teams - 1 : 1)) % teams;
    m_blink = 0.25f;
    if (m_panel) {
        m_panel->MarkChanged();
        if (BattleSetupMenuEnv* screen = m_panel->GetScreen()) screen->PlaySound(kTeamObjectSound_Move);
        m_panel->ApplyTeams();
    }
}
