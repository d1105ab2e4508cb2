#include "cards/CardViewer.h"

#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardInfoPanel.h"
#include "framework/SessionManager.h"

namespace {

constexpr f32 kCardX[2] = {6.0f, 14.0f};
constexpr f32 kCardY = 2.0f;
constexpr f32 kCardZ = 0.0f;

}  // namespace

CardViewer::CardViewer(tbRenderPass* pass) : m_pass(pass) {}

CardViewer::~CardViewer() = default;

void CardViewer::Update(float dt) { UpdateComponents(dt); }

void CardViewer::Open() {
    // The card sprites come with the card data's archive: nothing is built before it loads.
    g_cardData.LoadCardData();
    if (!g_cardData.IsLoaded()) return;
    if (!m_panel) {
        m_panel = new CardInfoPanel(&g_sessionManager.GetMenuStrings(), m_pass, true);
        m_panel->SetHintsUnlocked(true);
        AddComponent(m_panel, true);
    }
    Rebuild();
}

void CardViewer::Step(int32 direction) {
    const int32 last = g_cardData.GetCardCount() - 1;
    if (!m_panel || last < 1) return;
    m_cardId += direction;
    // Neither "no card" (-1) nor the blank record 0 is a card to look at.
    while (m_cardId == 0 || m_cardId == CardGameCard::kId_None) m_cardId += direction;
    if (m_cardId > last) m_cardId = kFirstId;
    if (m_cardId < kFirstId) m_cardId = last;
    Rebuild();
}

void CardViewer::ToggleMirror(uint32 flag) {
    m_flags ^= flag;
    for (CardGameCard* card : m_cards) {
        if (!card) continue;
        card->GetBlock().flags = m_flags;
        card->UpdateLayers();
    }
}

void CardViewer::SetVisible(bool show) {
    m_visible = show;
    for (CardGameCard* card : m_cards) {
        if (card) card->SetVisible(show, false);
    }
    if (m_panel) m_panel->SetOpen(show);
}

void CardViewer::Rebuild() {
    for (CardGameCard*& card : m_cards) {
        if (!card) continue;
        RemoveComponent(card);
        delete card;
        card = nullptr;
    }
    for (int32 side = 0; side < 2; ++side) {
        CardGameCard* card = CardGameCard::Create(m_cardId, true);
        if (!card) continue;
        card->SetRenderPass(m_pass);
        if (side == 1) card->SwapOwner();
        card->GetBlock().flags = m_flags;
        card->SetPosition(kCardX[side], kCardY, kCardZ);
        card->UpdateLayers();
        card->SetVisible(m_visible, false);
        AddComponent(card, true);
        m_cards[side] = card;
    }
    m_panel->ShowCard(m_cardId, m_cardId, 0, true);
    m_panel->SetOpen(m_visible);
}
