#include "frontend/BattleTeamPanel.h"

#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/BattleTeamObject.h"
#include "menus/BlinkingCursor.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {
constexpr const char* kTeamPanelFont = "fonts/pressStart_8.fnt";
constexpr const char* kTeamPanelCursorBundle = "menus/battleCharacterSelect.anb";
constexpr uint32 kTeamPanelWhite = 0xFFFFFFFFu;
constexpr f32 kTeamPanelCpuDrop = 10.5f;
constexpr f32 kTeamPanelEditBlink = 0.25f;

tbTextComponent* TeamPanelText(tbComponentContainer* owner, const char* text, f32 scale) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(
        tbTextDef(&passMenu, kTeamPanelFont).Content(text).Colour(kTeamPanelWhite).Align(1).Scale(scale, scale, 1.0f));
    owner->AddComponent(t, true);
    return t;
}
}  // namespace

BattleTeamPanel::BattleTeamPanel(BattleSetupMenuEnv* screen, f32 x, f32 y, f32 z)
    : m_screen(screen), m_position(x, y, z) {
    const auto lookup = [&](const char* key) { return m_screen ? m_screen->GetText(key) : key; };
    m_teamsWereOn = BattleSettings::AreTeamsActive();
    for (int32 i = 0; i < kSlotCount; ++i) {
        BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        m_savedPalettes[i] = slot->palette;
        slot->team = kMiddleTeam;
    }
    // The page is open: the team words decide whether teams are in force.
    BattleSettings::SetTeamsOn(true);
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (!BattleSettings::IsSlotPlaying(i, true)) continue;
        m_widgets[i] = new BattleTeamObject(this, i);
        AddComponent(m_widgets[i], true);
        if (BattleSettings::GetSlot(i)->computerLevel > 0) m_computerEditing = true;
    }
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_cpuText = TeamPanelText(this, lookup("battle_team_cpu"), 1.0f);
    m_cpuText->SetPosition(m_position + tbVector3(language == 2 ? 10.0f : 8.0f, -kTeamPanelCpuDrop, -1.0f));
    m_cpuText->SetVisible(m_computerEditing);
    if (m_computerEditing) {
        for (int32 i = 0; i < kSlotCount; ++i) {
            if (!m_widgets[i] || BattleSettings::GetSlot(i)->computerLevel > 0) continue;
            m_cursors[i] = new BlinkingCursor(&passMenu, kTeamPanelCursorBundle, "characterCursor",
                                              BattleSettings::GetSlotHudPalette(i));
            m_cursors[i]->MoveTo(m_widgets[i]->GetPortraitPosition() + tbVector3(0.0f, 0.0f, -1.0f), true);
            AddComponent(m_cursors[i], true);
            m_cursorTargets[i] = i;
        }
    }
    m_status = TeamPanelText(this, lookup("battle_team_off"), m_computerEditing ? 0.75f : 1.0f);
    m_status->SetPosition(m_position + tbVector3(0.0f, -kTeamPanelCpuDrop + (m_computerEditing ? 1.2f : 0.0f), -1.0f));
}

BattleTeamPanel::~BattleTeamPanel() = default;

const char* BattleTeamPanel::GetStatusText() const { return m_status ? m_status->GetText() : ""; }

void BattleTeamPanel::Update(float dt) {
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (!m_cursors[i]) continue;
        const BattleTeamObject* target = GetWidget(m_cursorTargets[i]);
        if (target) m_cursors[i]->SetTarget(target->GetPortraitPosition() + tbVector3(-0.01f, 0.0f, -1.0f));
    }
    const auto lookup = [&](const char* key) { return m_screen ? m_screen->GetText(key) : key; };
    m_status->SetText(lookup(BattleSettings::AreTeamsActive() ? "battle_team_on" : "battle_team_off"));
    UpdateComponents(dt);
}

void BattleTeamPanel::ApplyTeams() {
    if (m_changed || BattleSettings::AreTeamsActive()) {
        BattleSettings::ApplyTeamPalettes();
    } else {
        for (int32 i = 0; i < kSlotCount; ++i) BattleSettings::GetSlot(i)->palette = m_savedPalettes[i];
    }
    for (BattleTeamObject* widget : m_widgets) {
        if (widget) widget->RefreshPortrait();
    }
}

void BattleTeamPanel::MoveEditor(int32 editor, int32 from, int32 step) {
    if (editor < 0 || editor >= kSlotCount || !m_cursors[editor]) return;
    for (int32 s : {m_cursorTargets[editor], from}) {
        BattleTeamObject* widget = GetWidget(s);
        if (widget && s != editor) widget->SetEditor(-1, false, 0.0f);
    }
    int32 s = from;
    for (int32 n = 0; n < kSlotCount - 1; ++n) {
        s = (s + step + kSlotCount) % kSlotCount;
        if (s == editor) {
            m_cursorTargets[editor] = editor;
            return;
        }
        BattleTeamObject* widget = GetWidget(s);
        if (widget && BattleSettings::GetSlot(s)->computerLevel > 0 && !widget->IsTaken()) {
            widget->SetEditor(editor, true, kTeamPanelEditBlink);
            m_cursorTargets[editor] = s;
            return;
        }
    }
    m_cursorTargets[editor] = editor;
}
