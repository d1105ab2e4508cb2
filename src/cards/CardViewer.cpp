#include "cards/CardViewer.h"

#include <cstdio>

#include "cards/CardDataManager.h"
#include "cards/CardGameAI.h"
#include "cards/CardGameCard.h"
#include "cards/CardInfoPanel.h"
#include "core/tbRandomStream.h"
#include "framework/SessionManager.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr f32 kCardX[2] = {6.0f, 14.0f};
constexpr f32 kCardY = 2.0f;
constexpr f32 kCardZ = 0.0f;
/// The opponent's card in the middle of the sample board, and the computer's fixed seed.
constexpr int32 kSampleOpponentCard = 5;
constexpr uint32 kSampleSeed = 1234;

uint32 CardWord(int32 cardId) {
    CardGameCard* card = CardGameCard::Create(cardId, false);
    const uint32 word = card ? card->AICellWord() : 0;
    delete card;
    return word;
}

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
    if (m_aiLine) m_aiLine->SetVisible(show);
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
    ShowAIMove();
}

CardAIMove CardViewer::SampleBoardMove(int32 cardId) {
    CardBoardModel model;
    CardGameAI ai(model);
    ai.BuildStandardLayout(3);
    CardBoardModel& board = ai.Model();
    board.gemMask = CardBoardModel::Bit(1, 1) | CardBoardModel::Bit(3, 3);
    board.cells[CardBoardModel::Cell(2, 2)] = CardWord(kSampleOpponentCard) | CardBoardModel::kWord_Other;
    board.hands[0][0] = CardWord(cardId);
    board.hands[1][0] = CardWord(kSampleOpponentCard) | CardBoardModel::kWord_Other;
    tbRandomStream random;
    random.Seed(kSampleSeed);
    return ai.ChooseMove(CardGameAI::DefaultProfile(), &random, 0);
}

void CardViewer::ShowAIMove() {
    if (!m_aiLine) {
        m_aiLine = new tbTextComponent();
        m_aiLine->Init(tbTextDef(m_pass, "fonts/pressStart_8.fnt").Content(" ").Align(tbRenderObjectFont::kAlign_Left));
        m_aiLine->SetPosition(tbVector3(kCardX[0] - 2.0f, kCardY - 5.0f, kCardZ));
        AddComponent(m_aiLine, true);
    }
    m_aiLine->SetVisible(m_visible);
    static const char* const kTypes[6] = {"push up", "push left", "push down", "push right", "place", "pass"};
    const CardAIMove move =
        m_cardId >= 1 ? SampleBoardMove(m_cardId) : CardAIMove{0, 0, 0, CardGameAI::kType_None, false};
    char text[96];
    if (move.type == CardGameAI::kType_None || move.type < 0 || move.type > 5) {
        std::snprintf(text, sizeof text, "AI move: pass");
    } else {
        std::snprintf(text, sizeof text, "AI move: %s at (%d, %d)%s", kTypes[move.type], int(move.x), int(move.y),
                      move.winning ? ", wins" : "");
    }
    m_aiLine->SetText(text);
}

const char* CardViewer::GetAIMoveText() const { return m_aiLine ? m_aiLine->GetText() : ""; }
