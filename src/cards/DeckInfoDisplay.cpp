#include "cards/DeckInfoDisplay.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "cards/CardDeckManager.h"
#include "cards/DeckArrowBar.h"
#include "framework/MenuAnim.h"
#include "render/tbRenderDevice.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kInfoFilterIcons = "cards/filterIcons.anb";
constexpr const char* kInfoDeckBundle = "cards/deck.anb";
constexpr const char* kInfoFont = "fonts/pressStart_8.fnt";
constexpr uint32 kInfoWhite = 0xFFFFFFFFu;
constexpr uint32 kInfoBlack = 0xFF000000u;
constexpr f32 kInfoDepth = 2.0f;
constexpr f32 kDeckSideBase = 20.6f;

/// A row of the page per arrow kind: its label (the filter's) and its icon.
struct DeckInfoKind {
    const char* labelKey;
    const char* icon;
};
constexpr DeckInfoKind kInfoKinds[CardDeckManager::kArrowKinds] = {
    {"deck_filter_std", "normalUp"}, {"deck_filter_dble", "double"},   {"deck_filter_bomb", "bomb"},
    {"deck_filter_wall", "wall"},    {"deck_filter_ctd", "countdown"}, {"deck_filter_cvr", "conveyor"},
};
/// The row box colours of the arrow kinds, as the card panel colours them.
constexpr uint32 kInfoKindColours[CardDeckManager::kArrowKinds] = {0xfffce884u, 0xfffcc038u, 0xff0038fcu,
                                                                   0xff9c58fcu, 0xff9cf858u, 0xff948800u};
constexpr uint32 kInfoGrey = 0xff848078u;
/// A box is four lines: the page's frame, two per arrow row and one per bar element.
constexpr int32 kInfoOutlineLines = 4 * (1 + 2 * CardDeckManager::kArrowKinds + 4 * DeckArrowBar::kElements);

/// A rectangle's four edges.
void InfoBox(tbShapeDraw& draw, const tbVector3& c, f32 halfX, f32 halfY, uint32 colour) {
    const tbVector3 a(c.x - halfX, c.y - halfY, c.z), b(c.x + halfX, c.y - halfY, c.z);
    const tbVector3 d(c.x - halfX, c.y + halfY, c.z), e(c.x + halfX, c.y + halfY, c.z);
    draw.AddLine(a, b, colour);
    draw.AddLine(b, e, colour);
    draw.AddLine(e, d, colour);
    draw.AddLine(d, a, colour);
}

constexpr const char* kInfoAbilityIcons[CardDeckManager::kAbilityKinds] = {"switch", "switchV", "slammer",
                                                                           "gravewalker", "wamsel"};

tbTextComponent* InfoText(tbRenderPass* pass, const char* text, uint32 colour) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(pass, kInfoFont).Content(text && *text ? text : " ").Colour(colour));
    label->SetVisible(false);
    return label;
}

/// The extra row height of the languages whose letters stand taller.
f32 InfoRowExtra() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (language == kLanguage_Korean || language == kLanguage_ChineseTraditional) return 0.15f;
    return language == kLanguage_ChineseSimplified ? 0.1f : 0.0f;
}

}  // namespace

DeckInfoDisplay::DeckInfoDisplay(CardDeckManager* editor)
    : m_pEditor(editor), m_renderPass(editor ? editor->GetRenderPass() : nullptr) {
    for (int32 d = 0; d < 4; ++d) {
        m_bars[d] = new DeckArrowBar(this, editor, d);
        AddComponent(m_bars[d], true);
    }
    // The outlines need the render device; without one (headless) they are not drawn.
    if (tbRenderDevice::Exists()) {
        m_outline = new tbShapeDraw(m_renderPass, 0, kInfoOutlineLines);
        AddComponent(m_outline, true);
    }
    m_gauge = MenuAnim::Make(m_renderPass, kInfoDeckBundle, "deckTallFancy", tbVector3());
    m_gauge->SetSpeed(0.0f);
    m_gauge->SetVisible(false);
    AddComponent(m_gauge, true);
    m_countText = InfoText(m_renderPass, " ", kInfoWhite);
    AddComponent(m_countText, true);
    for (int32 k = 0; k < CardDeckManager::kArrowKinds; ++k) {
        m_kindLabels[k] = InfoText(m_renderPass, editor ? editor->GetText(kInfoKinds[k].labelKey) : " ", kInfoBlack);
        AddComponent(m_kindLabels[k], true);
        m_kindIcons[k] = MenuAnim::Make(m_renderPass, kInfoFilterIcons, kInfoKinds[k].icon, tbVector3());
        m_kindIcons[k]->SetVisible(false);
        AddComponent(m_kindIcons[k], true);
    }
    for (int32 a = 0; a < CardDeckManager::kAbilityKinds; ++a) {
        m_abilityNumbers[a] = InfoText(m_renderPass, " ", kInfoWhite);
        AddComponent(m_abilityNumbers[a], true);
        m_abilityIcons[a] = MenuAnim::Make(m_renderPass, kInfoFilterIcons, kInfoAbilityIcons[a], tbVector3());
        m_abilityIcons[a]->SetVisible(false);
        AddComponent(m_abilityIcons[a], true);
    }
}

const char* DeckInfoDisplay::GetCountText() const { return m_countText ? m_countText->GetText() : ""; }

void DeckInfoDisplay::Update(float dt) {
    if (!m_pEditor) return;
    // Nothing to do while the deck and the page's place stay as they were.
    m_shown = m_pEditor->IsDeckInfoShown();
    m_onDeckSide = m_pEditor->IsOnDeckSide();
    const bool unchanged = m_pEditor->DeckChanged();
    if (!(unchanged && m_shown == m_shownBefore && m_onDeckSide == m_sideBefore)) Rebuild();
    m_shownBefore = m_shown;
    m_sideBefore = m_onDeckSide;
    if (m_shown && m_outline) DrawOutlines();
    UpdateComponents(dt);
}

void DeckInfoDisplay::DrawOutlines() {
    const f32 base = m_onDeckSide ? kDeckSideBase : 0.0f;
    InfoBox(*m_outline, tbVector3(base - (m_onDeckSide ? 9.0f : 10.0f), m_position.y, kInfoDepth), 10.3f, 12.0f,
            kInfoBlack);
    for (int32 k = 0; k < m_shownKinds; ++k) {
        InfoBox(*m_outline, m_rowCentres[k], 4.8f, 0.65f + m_rowExtra, kInfoGrey);
        InfoBox(*m_outline, m_rowCentres[k], 4.7f, 0.55f + m_rowExtra, kInfoKindColours[m_rowKinds[k]]);
    }
    for (DeckArrowBar* bar : m_bars) {
        for (int32 i = 0; i < bar->GetNotchCount(); ++i)
            InfoBox(*m_outline, bar->GetElementPosition(i), 1.3f, 0.65f, kInfoBlack);
    }
}

void DeckInfoDisplay::Rebuild() {
    ++m_rebuilds;
    m_pEditor->ComputeDeckTotals();
    // The panel's place, on the deck side or the library side.
    const f32 base = m_onDeckSide ? kDeckSideBase : 0.0f;
    const f32 y = m_position.y;
    const f32 z = kInfoDepth;
    const f32 sideNudge = m_onDeckSide ? -0.3f : 0.0f;
    // The gauge.
    const int32 n = std::min(std::max(m_pEditor->CountDeckCards(), 0), kGaugeFrames);
    m_gaugeShown = m_shown && n >= 1;
    m_gaugeFrame = kGaugeFrames - n;
    // An empty deck has no gauge frame: the pile is hidden then.
    if (m_gaugeShown && m_gaugeFrame < m_gauge->GetFrameCount()) m_gauge->SetFrame(m_gaugeFrame);
    m_gauge->SetPosition(tbVector3(base - 5.2f + sideNudge, y + 5.4f, z));
    m_gauge->SetVisible(m_gaugeShown);
    m_countText->SetTextF("%i/%i", n, CardDeckManager::kCardDeckSizeMax);
    m_countText->SetPosition(tbVector3(base - 4.3f + sideNudge, y + 1.4f, z));
    m_countText->SetVisible(m_gaugeShown);
    // Abilities.
    m_shownAbilities = 0;
    for (int32 a = 0; a < CardDeckManager::kAbilityKinds; ++a) {
        const bool show = m_shown && m_pEditor->m_abilitySeen[a];
        m_abilityIcons[a]->SetVisible(show);
        m_abilityNumbers[a]->SetVisible(show);
        if (!show) continue;
        const int32 k = m_shownAbilities++;
        const tbVector3 at(4.0f * f32(k % 2) - 7.8f + base, -0.8f - 1.4f * f32(k / 2), z - 2.0f);
        m_abilityIcons[a]->SetPosition(at);
        m_abilityNumbers[a]->SetTextF("%i", m_pEditor->m_abilityTotals[a]);
        m_abilityNumbers[a]->SetPosition(tbVector3(at.x + 1.6f, at.y + 0.6f, z));
    }
    // Arrow kinds.
    const f32 e = InfoRowExtra();
    m_rowExtra = e;
    m_shownKinds = 0;
    for (int32 kind = 0; kind < CardDeckManager::kArrowKinds; ++kind) {
        const bool show = m_shown && m_pEditor->m_arrowKindSeen[kind];
        m_kindLabels[kind]->SetVisible(show);
        m_kindIcons[kind]->SetVisible(show);
        if (!show) continue;
        const int32 k = m_shownKinds++;
        m_rowKinds[k] = kind;
        const tbVector3 centre(base - (m_onDeckSide ? 4.85f : 4.65f), y - 9.8f + f32(k) * (1.2f + e), z);
        const f32 labelY = std::round((centre.y + e - 0.1f - (e > 0.0f ? 0.1f : 0.0f)) * 10.0f) / 10.0f;
        m_kindLabels[kind]->SetPosition(tbVector3(centre.x - (m_onDeckSide ? 4.4f : 3.9f), labelY, z));
        m_kindIcons[kind]->SetPosition(tbVector3(centre.x + (m_onDeckSide ? 2.1f : 2.6f), centre.y - 0.8f, z));
        m_rowCentres[k] = centre;
    }
    // The bars.
    for (int32 d = 0; d < 4; ++d) {
        m_bars[d]->SetBase(tbVector3(base - 18.7f + 2.6f * f32(d), y - 9.8f, z));
        m_bars[d]->SetShown(m_shown);
    }
}
