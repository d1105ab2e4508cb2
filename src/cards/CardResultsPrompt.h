#pragma once

#include "cards/CardResults.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CardCursor;
class CardGameCard;
class CardRewardIcon;
class CornerCursor;
class TiledRectAnim;
class tbController;
class tbMenuManager;
class tbTextComponent;
struct CardRecord;

/// The window in front of the board once a round of a card match is over: the card, coins and
/// money won; or the card lost and three spare cards to fill the emptied deck slot with; and a
/// small menu to play again, edit the deck or give up. The match has already changed the save
/// slot's collection when it opens; the prompt writes the chosen replacement into the deck and
/// hands the answer back.
class CardResultsPrompt : public tbComponent, public tbComponentContainer, public tbMenuImplementor {
    TB_COMPONENT_TYPE(CardResultsPrompt)

public:
    enum Mode : int32 {
        kMode_Opening = 0,
        kMode_Reward = 1,
        kMode_LostCard = 2,
        kMode_LostCardLeaves = 3,
        kMode_Replacement = 4,
        kMode_ChosenLeaves = 5,
        kMode_Retry = 6,
        kMode_Answered = 7,
        kMode_Done = 8,
    };
    static constexpr int32 kCardTypes = 150;
    static constexpr int32 kDeckSlots = 16;
    static constexpr int32 kChoiceSlots = 3;
    static constexpr int32 kRetryEntries = 3;

    CardResultsPrompt(const CardResults& results, f32 x, f32 y, f32 z);
    ~CardResultsPrompt() override;
    CardResultsPrompt(const CardResultsPrompt&) = delete;
    CardResultsPrompt& operator=(const CardResultsPrompt&) = delete;

    void Update(float dt) override;

    bool IsDone() const { return m_page == kMode_Done; }
    void SetEditing(bool editing);
    /// The page mode 0 opens; the match sets 6 (the retry menu) right after construction.
    void SetFirstPage(int32 page) { m_firstPage = page; }

    /// Per card type, the copies the slot owns beyond those in its deck (-1 unlimited).
    static void CountSpareCards(int32 out[kCardTypes]);
    /// The similarity score of a candidate against the lost card.
    static uint32 SimilarityScore(int32 candidate, int32 lostCard);
    /// Orders `count` candidates for the replacement page: the most similar to the lost card,
    /// the most valuable and a random one in turn. `out` takes `count` entries.
    static void OrderCandidates(const int32* candidates, int32 count, int32 lostCard, int32* out);

    const CardResults& GetResults() const { return m_results; }
    int32 GetMode() const { return m_page; }
    int32 GetFirstPage() const { return m_firstPage; }
    int32 GetCandidateCount() const { return m_candidateCount; }
    int32 GetCandidate(int32 index) const { return m_candidates[index]; }
    int32 GetSpareCount(int32 type) const { return m_spareCounts[type]; }
    int32 GetChoiceValue(int32 slot) const { return m_choiceValues[slot]; }
    CardGameCard* GetChoiceCard(int32 slot) const { return m_choiceCards[slot]; }
    CardGameCard* GetPageCard() const { return m_pageCard; }
    int32 GetCursorIndex() const { return m_cursorIndex; }
    f32 GetPageTime() const { return m_pageTime; }
    tbTextComponent* GetTitle() const { return m_title; }
    tbTextComponent* GetSubtitle() const { return m_subtitle; }
    tbTextComponent* GetConfirmText() const { return m_confirmText; }
    tbTextComponent* GetEditText() const { return m_editText; }
    tbTextComponent* GetCardNameText() const { return m_cardNameText; }
    tbTextComponent* GetMenuText(int32 entry) const { return m_menuTexts[entry]; }
    CardRewardIcon* GetCoinReward() const { return m_coinReward; }
    CardRewardIcon* GetMoneyReward() const { return m_moneyReward; }
    TiledRectAnim* GetWindow() const { return m_window; }
    tbMenuManager* GetMenu() const { return m_menu; }
    const tbVector3& GetPosition() const { return m_position; }

    // tbMenuImplementor
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnCancelAction(uint32 id) override { OnSelectAction(id); }

    /// The retry page's answer: the entry chosen + 1, 0 while none was given.
    int32 m_choice = 0;
    /// The card under the cursor on the replacement page; the match names it on its plate.
    CardGameCard* m_selectedCard = nullptr;
    /// The retry page has no edit entry (its second entry gives up).
    bool m_noEditEntry = false;
    /// The player asked to edit the deck; the match opens the deck editor.
    bool m_editing = false;
    bool m_wasEditing = false;
    /// Written by the match every frame: off while its screen fades.
    bool m_inputEnabled = true;

private:
    void OpenWindow();
    void ClearPage();
    void BuildPage();
    void BuildRewardPage(f32 top);
    void BuildLostCardPage(f32 top);
    void BuildReplacementPage(f32 top);
    void BuildRetryPage(f32 top);
    void FillChoiceSlot(int32 slot);
    void PointAtChoice();
    /// The window opens once its delay runs out; the first page follows its opening.
    void UpdateOpening(f32 dt);
    void UpdateReward(bool confirm, bool select);
    void UpdateLostCard(bool confirm);
    /// The chosen retry line blinks, then the prompt is done.
    void UpdateAnswered(f32 dt);
    void UpdateReplacement(const tbController* controller, bool confirm, bool cancel, bool select);
    void SendOff(CardGameCard*& card, bool altSide);
    tbTextComponent* AddText(const char* key, const char* text, uint32 colour, f32 boxWidth, uint32 align,
                             const tbVector3& at);
    const char* Lookup(const char* key) const;
    const char* GiveUpKey() const;
    void DropComponent(tbComponent* component);
    template <typename T>
    void Drop(T*& component) {
        DropComponent(component);
        component = nullptr;
    }
    void PlaySound(int32 event);

    CardResults m_results;
    int32 m_cursorIndex = 0;
    bool m_rebuildPage = true;
    bool m_inputLocked = true;
    CornerCursor* m_cornerCursor = nullptr;
    tbTextComponent* m_menuTexts[kRetryEntries] = {};
    uint32 m_menuIds[kRetryEntries] = {};
    int32 m_menuEntries = 0;
    CardGameCard* m_choiceCards[kChoiceSlots] = {};
    int32 m_choiceValues[kChoiceSlots] = {};
    tbMenuManager* m_menu = nullptr;
    CardRewardIcon* m_coinReward = nullptr;
    CardRewardIcon* m_moneyReward = nullptr;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_subtitle = nullptr;
    tbTextComponent* m_confirmText = nullptr;
    tbTextComponent* m_cardNameText = nullptr;
    tbTextComponent* m_editText = nullptr;
    tbSoundComponent m_sound;
    TiledRectAnim* m_window = nullptr;
    tbStringTable m_strings;
    tbVector3 m_position;
    f32 m_timer = 0.01f;
    int32 m_page = kMode_Opening;
    int32 m_firstPage = kMode_Reward;
    int32 m_spareCounts[kCardTypes] = {};
    int32 m_candidates[kCardTypes] = {};
    int32 m_candidateCount = 0;
    int32 m_nextCandidate = 0;
    CardGameCard* m_pageCard = nullptr;
    CardGameCard* m_leavingCard = nullptr;
    /// The stake card while it flies in, until a page replaces it.
    CardGameCard* m_stakeCard = nullptr;
    f32 m_pageTime = 0.0f;
    CardCursor* m_cursor = nullptr;
    int32 m_language = 0;
};
