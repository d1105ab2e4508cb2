#pragma once

#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class CardGameCard;
class CardInfoPanel;
class tbRenderPass;
class tbTextComponent;

/// A developer's page that steps through every card of the card data (and the board's pseudo
/// cards), showing each on both sides with its information panel, with either mirror on.
class CardViewer : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(CardViewer)

public:
    /// The first id shown: the cheat and board pseudo cards come before the cards.
    static constexpr int32 kFirstId = -11;

    explicit CardViewer(tbRenderPass* pass);
    ~CardViewer() override;

    void Update(float dt) override;

    /// Loads the card data when needed and shows the current card.
    void Open();
    void Step(int32 direction);
    void ToggleMirror(uint32 flag);
    void SetVisible(bool show);

    int32 GetCardId() const { return m_cardId; }
    uint32 GetMirrorFlags() const { return m_flags; }
    CardGameCard* GetCard(int32 side) const { return m_cards[side]; }
    CardInfoPanel* GetPanel() const { return m_panel; }
    /// What the computer would do with the card in hand on the sample board.
    const char* GetAIMoveText() const;
    /// The computer's move with `cardId` in its hand on the sample board: the standard field
    /// with gems at (1, 1) and (3, 3) and an opponent's card in the middle.
    static CardAIMove SampleBoardMove(int32 cardId);

private:
    void Rebuild();
    void ShowAIMove();

    tbRenderPass* m_pass;
    CardGameCard* m_cards[2] = {};
    CardInfoPanel* m_panel = nullptr;
    tbTextComponent* m_aiLine = nullptr;
    int32 m_cardId = 1;
    uint32 m_flags = 0;
    bool m_visible = true;
};
