#include "frontend/MoveListRow.h"

#include <algorithm>
#include <cstring>

#include "data/tbStringTable.h"
#include "framework/SaveRecord.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace {

constexpr const char* kMoveRowFont = "fonts/pressStart_8.fnt";
constexpr uint32 kMoveRowAlign = 81;
constexpr f32 kMoveRowExtraLineTrim = 0.1f;
constexpr f32 kMoveRowNameWidth = 13.2f, kMoveRowButtonsWidth = 4.3f, kMoveRowDescriptionWidth = 16.0f;
constexpr f32 kMoveRowButtonsX = 14.2f, kMoveRowDescriptionX = 19.5f;
/// The parry is the ninth action of a saved input layout, and action 9 of the action map.
constexpr int32 kMoveRowParryLayoutAction = kBattlePresetActions - 1;
constexpr int32 kMoveRowParryMapAction = 9;
constexpr int32 kMoveRowShoulderPadKind = 3;

const char* MoveRowText(const tbStringTable* strings, const char* key) {
    if (!key || !*key) return "";
    const char* text = (strings && strings->IsLoaded()) ? strings->GetString(key) : nullptr;
    return text ? text : key;
}

/// A parry the player cannot press on its own binding is shown on a shoulder button.
const char* MoveRowParryOverride(int32 player) {
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(player);
    const int32 layout = slot ? slot->inputLayout : -1;
    if (layout >= 0 && layout < kBattlePresetCount) {
        const int32 at = layout * kBattlePresetActions + kMoveRowParryLayoutAction;
        if (g_saveRecord.rBattleInputKey[at] < 0 || g_saveRecord.rBattleInputKey2[at] < 0)
            return MoveListRow::kParryShoulderL;
        return nullptr;
    }
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(player) : nullptr;
    const tbControllerDevicePC* device = tbInput::Exists() ? tbInput::GetDevice() : nullptr;
    if (!controller || !device) return nullptr;
    const int32 channel = int32(controller->GetChannel());
    if (channel < 0 || channel >= TB_CONTROLLERS_MAX || device->GetControllerKind(channel) != kMoveRowShoulderPadKind)
        return nullptr;
    return controller->GetActionCount() > kMoveRowParryMapAction ? MoveListRow::kParryShoulderR : nullptr;
}

}  // namespace

MoveListRow::MoveListRow(const BattleMoveTable::Move& move, const tbStringTable* strings, const Def& def)
    : m_index(def.index), m_lineHeight(def.lineHeight), m_cjk(def.cjk) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const char* buttons = MoveRowText(strings, move.buttons);
    if (move.name && std::strcmp(move.name, "battle_moves_general_parry") == 0) {
        if (const char* parry = MoveRowParryOverride(def.player)) buttons = parry;
    }
    f32 descriptionWidth = kMoveRowDescriptionWidth;
    if (def.fighter == 15 && (language == 9 || language == 11)) descriptionWidth = 15.9f;
    f32 descriptionSpacing = 0.2f;
    if (language == 5) descriptionSpacing = 0.0f;
    if (language == 9) descriptionSpacing = 0.1f;
    if (language == 10 || language == 11) descriptionSpacing = -0.4f;
    const struct {
        const char* text;
        uint32 colour;
        f32 width;
        f32 spacing;
    } parts[3] = {{MoveRowText(strings, move.name), 0xFFFFFFFFu, kMoveRowNameWidth, 0.2f},
                  {buttons, 0xFFFFFFFFu, kMoveRowButtonsWidth, 0.2f},
                  {MoveRowText(strings, move.description), kDescriptionColour, descriptionWidth, descriptionSpacing}};
    for (int32 i = 0; i < 3; ++i) {
        auto* text = new tbTextComponent();
        text->Init(tbTextDef(&passTop, kMoveRowFont)
                       .Content(parts[i].text)
                       .Colour(parts[i].colour)
                       .Box(true, parts[i].width, 0.0f)
                       .Align(kMoveRowAlign));
        text->SetSpacing(parts[i].spacing);
        text->SetCameraIndex(0);
        m_texts[i] = text;
    }
    if (m_index % 2 == 1) m_stripe = new tbShapeDraw(&passTop, 2, 0);
}

MoveListRow::~MoveListRow() {
    for (tbTextComponent* text : m_texts) delete text;
    delete m_stripe;
}

int32 MoveListRow::GetLineCount() const {
    int32 lines = 1;
    for (const tbTextComponent* text : m_texts) lines = std::max(lines, text ? text->GetLineCount() : 1);
    return lines;
}

f32 MoveListRow::HalfHeight(int32 lines, f32 lineHeight) {
    return lineHeight * f32(lines) * 0.5f - kMoveRowExtraLineTrim * f32(std::max(0, lines - 1));
}

f32 MoveListRow::LineY(int32 lineOffset, f32 lineHeight, bool cjk) {
    return kOriginY - lineHeight * f32(lineOffset) - (cjk ? kCjkDrop : 0.0f);
}

f32 MoveListRow::GetTargetY() const {
    const f32 step = m_cjk ? kCjkPageStep : kPageStep;
    return LineY(m_lineOffset, m_lineHeight, m_cjk) - step * f32(m_page - m_shownPage);
}

void MoveListRow::Place(int32 lineOffset, int32 page) {
    m_lineOffset = lineOffset;
    m_page = page;
    m_y = GetTargetY();
    m_velocity = 0.0f;
    Layout();
}

void MoveListRow::ShowPage(int32 page) {
    const f32 before = GetTargetY();
    m_shownPage = page;
    m_velocity = GetTargetY() > before ? kSlideSpeed : -kSlideSpeed;
}

void MoveListRow::Update(f32 dt) {
    const f32 target = GetTargetY();
    if (m_velocity != 0.0f) {
        m_y += m_velocity * dt;
        if ((m_velocity > 0.0f && m_y >= target) || (m_velocity < 0.0f && m_y <= target)) {
            m_y = target;
            m_velocity = 0.0f;
        }
    }
    Layout();
    for (tbTextComponent* text : m_texts) text->Update(dt);
}

void MoveListRow::SetVisible(bool visible) {
    m_visible = visible;
    for (tbTextComponent* text : m_texts) text->SetVisible(visible);
    Layout();
}

void MoveListRow::Layout() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const f32 lift = (language == 10 || language == 11) ? 0.3f : 0.0f;
    const f32 xs[3] = {kOriginX, kOriginX + kMoveRowButtonsX, kOriginX + kMoveRowDescriptionX};
    for (int32 i = 0; i < 3; ++i) m_texts[i]->SetPosition(tbVector3(xs[i], m_y + lift, 0.0f));
    if (!m_stripe) return;
    if (m_visible) {
        m_stripe->AddRect(
            tbShape(tbVector3(kOriginX + kHalfWidth, m_y - HalfHeight(), 1.0f), kHalfWidth, HalfHeight(), 0.0f),
            kStripeColour, true);
    }
    m_stripe->Update(0.0f);
}
