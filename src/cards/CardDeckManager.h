#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CardCursor;
class CardGameCard;
class CardInfoPanel;
class CornerCursor;
class DeckInfoDisplay;
class MessagePrompt;
struct SaveData;
class TiledRectAnim;
class tbAnimComponent;
class tbMenuManager;
class tbRenderPass;
class tbShapeDraw;
class tbTextComponent;
struct CardRecord;

/// The deck editor: the library of the cards the player may use on the left, the 16 deck
/// slots on the right, one cursor over both. Cards are taken into the deck, sent back and
/// swapped; a filter menu changes what the library lists; an information page shows the
/// deck's arrow totals or the selected card. The deck is written back when the editor goes.
class CardDeckManager : public tbComponentContainer,
                        public tbComponent,
                        public tbStateListener,
                        public tbMenuImplementor {
    TB_COMPONENT_TYPE(CardDeckManager)

public:
    enum State : int32 {
        kState_Holding = 0,
        kState_Library = 1,
        kState_Deck = 2,
        kState_FilterMenu = 3,
        kState_ExitCheck = 4,
        kState_Finished = 5,
    };
    enum FilterKind : int32 {
        kFilter_Owned = 0,
        kFilter_ById = 1,
        kFilter_Undiscovered = 2,
        kFilter_Single = 3,
        kFilter_Double = 4,
        kFilter_Bomb = 5,
        kFilter_Switch = 6,
        kFilter_Wall = 7,
        kFilter_Countdown = 8,
        kFilter_Conveyor = 9,
        kFilter_Slammer = 10,
        kFilter_GraveWalker = 11,
        kFilter_Propeller = 12,
        kFilterCount = 13,
    };
    static constexpr int32 kCardDeckSizeMax = 16;
    static constexpr int32 kDeckColumns = 4;
    static constexpr int32 kLibraryColumns = 4;
    static constexpr int32 kLibraryRows = 38;
    static constexpr int32 kLibrarySize = kLibraryRows * kLibraryColumns;
    static constexpr int32 kCardCollectedMax = 150;
    static constexpr int32 kVisibleRows = 4;
    static constexpr f32 kRowPixels = 48.0f;
    static constexpr int32 kMysteryId = -5;
    static constexpr int32 kEmpty = -1;
    static constexpr int32 kUnlimited = -1;
    static constexpr int32 kLastSeenCard = 148;
    static constexpr int32 kAiDeckState = 383;
    static constexpr int32 kExitPromptKind = 46;
    static constexpr int32 kHintItem = 222;
    static constexpr f32 kEditorCardDepth = 4.0f;
    static constexpr f32 kFirstRepeat = 0.3f;
    static constexpr f32 kLaterRepeat = 0.1f;
    static constexpr f32 kBlinkCycle = 0.8f;
    static constexpr f32 kCullHeight = 14.0f;
    static constexpr uint32 kEditorLight = 0xFFFCC038u;
    static constexpr uint32 kHintRed = 0xFF0000FFu;
    static constexpr uint32 kWhite = 0xFFFFFFFFu;
    static constexpr uint32 kZeroNumberColour = 0xFF606060u;
    static constexpr uint32 kZeroCounterColour = 0xFF000060u;
    static constexpr uint32 kFullCollectionColour = 0xFF00B8FCu;
    static constexpr int32 kPaletteZeroCopies = 648;
    static constexpr int32 kMusicEvent = 640;
    static constexpr int32 kMusicScene = 2;

    // Sound events.
    static constexpr int32 kSound_Page = 80;
    static constexpr int32 kSound_Finished = 77;
    static constexpr int32 kSound_Bump = 253;
    static constexpr int32 kSound_Refused = 316;
    static constexpr int32 kSound_Prompt = 386;
    static constexpr int32 kSound_Replace = 701;
    static constexpr int32 kSound_Return = 704;
    static constexpr int32 kSound_Move = 705;
    static constexpr int32 kSound_Take = 707;

    /// What one library position shows, kept beside its visuals so it can be read back.
    struct LibraryCell {
        CardGameCard* card = nullptr;
        tbTextComponent* counter = nullptr;
        tbAnimComponent* plate = nullptr;
        tbAnimComponent* sign = nullptr;
        tbAnimComponent* numberPlate = nullptr;
        tbTextComponent* number = nullptr;
        bool attached = false;
        bool counterShown = false;
        bool signShown = false;
        bool numberShown = false;
        bool zeroLook = false;
        const char* signSequence = nullptr;
        const char* plateSequence = nullptr;
        char counterText[12] = {};
        uint32 counterColour = kWhite;
        uint32 numberColour = kWhite;
        int32 palette = 0;
    };

    /// Set by the card tab when its deck item is confirmed: the inventory opens the editor.
    /// It is the inventory's own cards-tab request under the card game's name.
    static bool& s_deckEditRequested;
    /// Open the next editor on the missing cards (the giant card boss's reward sets it).
    static bool s_openDeckOnMissingCards;

    /// `renderPass` null: pass 6. `focusCardId` -1: none.
    CardDeckManager(bool hideOtherPasses, tbRenderPass* renderPass, int32 focusCardId, bool allowCancel,
                    bool editSessionDeck);
    ~CardDeckManager() override;

    void Update(float dt) override;

    // tbMenuImplementor: only the filter menu's selection changes matter.
    bool CanChangeSelection(uint32, uint32) override { return true; }
    void OnSelectionChanged(uint32 newId) override;

    // The library.
    void RebuildLibrary();
    bool TryAddToLibrary(int32 position, int32 cardId);
    void RefreshLibraryCell(int32 row, int32 column);
    void CreateLibraryCell(int32 position, int32 cardId, int32 number);
    void OpenFilterMenu();
    void BuildFilterFrame(const tbVector3& anchor);
    /// The deck's labels hide and its cards and squares drop behind the filter menu.
    void SettleDeckUnderFilterMenu();
    void BuildFilterMenuAndCursor();
    /// Numbers a row for each filter the collection offers; returns their count.
    int32 ListFilterRows();
    /// Row `n` of `rows`: its item, wrapping up and down, and its label and icon texts; returns the label's width.
    f32 AddFilterRow(int32 n, int32 rows, f32 left, f32 y);
    void OnFilterSelectionChanged(uint32 itemId);
    /// The highest card id (below 150) the slot has owned, lost or handed to an NPC; 0 for none.
    static int32 HighestCardSeen(const SaveData& slot);
    /// Whether a card passes a filter kind (kinds 3 to 12 also ask kind 0).
    bool PassesFilter(int32 kind, int32 cardId) const;
    /// The library's sort score of a card record.
    static uint32 SortScore(const CardRecord& card);

    // The deck totals.
    void ComputeDeckTotals();
    int32 CountDeckCards() const;
    bool DeckChanged();

    // Read by creators, the displays and tests.
    int32 GetState() const { return m_state.GetState(); }
    bool IsDone() const { return m_done; }
    int32 GetLibraryCount() const { return m_libraryCount; }
    int32 GetLibraryId(int32 p) const { return p >= 0 && p < kLibrarySize ? m_libraryIds[p] : kEmpty; }
    int32 GetLibraryNumber(int32 p) const { return p >= 0 && p < kLibrarySize ? m_libraryNumbers[p] : kEmpty; }
    int32 GetLibraryAvailable(int32 p) const { return p >= 0 && p < kCardCollectedMax ? m_libraryAvailable[p] : 0; }
    const LibraryCell& GetLibraryCell(int32 p) const { return m_libraryCells[p]; }
    int32 GetLibrarySelection() const { return m_librarySelection; }
    int32 GetDeckSelection() const { return m_deckSelection; }
    int32 GetDeckCardId(int32 slot) const;
    CardGameCard* GetDeckCard(int32 slot) const {
        return slot >= 0 && slot < kCardDeckSizeMax ? m_deck[slot] : nullptr;
    }
    CardGameCard* GetHeldCard() const { return m_heldCard; }
    int32 GetFilterKind() const { return m_filterKind; }
    bool IsFilterAvailable(int32 kind) const { return kind >= 0 && kind < kFilterCount && m_filterAvailable[kind]; }
    int32 GetFilterCount() const { return m_filterCount; }
    int32 GetLibraryVersion() const { return m_libraryVersion; }
    int32 GetFlyingCount() const { return m_flyingCount; }
    f32 GetLibraryScrollTarget() const { return m_libraryScrollTarget; }
    const char* GetHintKey() const { return m_hintKey; }
    const char* GetHintCardKey() const { return m_hintCardKey; }
    uint32 GetHintColour() const { return m_hintColour; }
    int32 GetHintCardId() const { return m_hintCardId; }
    MessagePrompt* GetExitPrompt() const { return m_exitPrompt; }
    tbMenuManager* GetFilterMenu() const { return m_filterMenu; }
    bool IsAiDeckMode() const { return m_aiDeckMode; }
    bool IsAiDeckEdit() const { return m_aiDeckEdit; }
    int32 GetAiDeckIndex() const { return m_aiDeckIndex; }
    int32 GetInfoPage() const { return m_infoPage; }
    bool IsDeckInfoShown() const { return m_showDeckInfo; }
    bool IsCardInfoShown() const { return m_showCardInfo; }
    bool IsHintsUnlocked() const { return m_hintsUnlocked; }
    bool IsOnDeckSide() const;
    const char* GetOwnedText() const;
    DeckInfoDisplay* GetDeckInfo() const { return m_deckInfo; }
    tbRenderPass* GetRenderPass() const { return m_renderPass; }
    /// A text of the menu string table; the key itself when the table has none.
    const char* GetText(const char* key) const { return Text(key); }
    /// The place of a deck slot and of a library position on screen.
    tbVector3 DeckSlotPosition(int32 slot) const;
    tbVector3 LibraryPosition(int32 position) const;

    // The totals (kept here, drawn by the deck information display).
    static constexpr int32 kArrowKinds = 6;
    static constexpr int32 kAbilityKinds = 5;
    int32 m_arrowTotals[kArrowKinds][4] = {};
    int32 m_directionTotals[4] = {};
    int32 m_maxDirectionTotal = 0;
    int32 m_abilityTotals[kAbilityKinds] = {};
    /// Which arrow kinds and abilities the first library holds (the display's kind flags).
    bool m_arrowKindSeen[kArrowKinds] = {};
    bool m_abilitySeen[kAbilityKinds] = {};

    bool m_allowCancel;
    bool m_done = false;

private:
    /// A card on its way back to the library.
    struct FlyingCard {
        CardGameCard* card;
        int32 position;
        int32 version;
    };
    static constexpr int32 kMaxFlying = kCardDeckSizeMax * 2 + 2;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void BuildDeck();
    void SeedEmptyCollection();
    void BuildLabels();
    void SetFilterAvailability();
    void LoadAiDeck(int32 index);
    void ClearDeck();
    CardGameCard* MakeCard(int32 cardId, bool fancy);
    void PutInSlot(int32 slot, CardGameCard* card);
    void UpdateInput();
    void UpdateLibraryInput();
    void UpdateDeckInput();
    void UpdateFilterInput();
    void ApplyPageLogic();
    void ClearPages();
    void ChangeSide();
    void TakeCard();
    void RemoveCard();
    void ReplaceCard();
    void ReturnHeldCard();
    void SendBack(CardGameCard* card);
    int32 FindLibraryPosition(int32 cardId) const;
    void HandleArrivals();
    void AfterLibraryMove(int32 before);
    void AfterDeckMove(int32 before);
    void ShowHint(int32 cardId, int32 number);
    void ShowHintBack();
    void KeepSelectionVisible(bool instant);
    void LayOutLibrary();
    void CullRows();
    void DrawOutlines();
    void CloseFilterMenu();
    void StartExitCheck();
    void UpdateExitCheck();
    void UpdatePages();
    void SetLibraryShown(bool shown);
    void SetDeckShown(bool shown);
    void DeleteLibraryCell(int32 p);
    void PlaySound(int32 event);
    bool Pressed(const char* action) const;
    int32 FirstVisibleRow() const;
    const char* Text(const char* key) const;
    tbTextComponent* MakeText(const char* font, const char* text, uint32 colour, const tbVector3& at);
    tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, const tbVector3& at);
    const SaveData& Slot() const;
    SaveData& Slot();

    tbStateComponent m_state;
    LibraryCell m_libraryCells[kLibrarySize];
    int32 m_libraryIds[kLibrarySize];
    int32 m_libraryNumbers[kLibrarySize];
    int32 m_libraryAvailable[kCardCollectedMax];
    CardGameCard* m_deck[kCardDeckSizeMax] = {};
    int32 m_deckSnapshot[kCardDeckSizeMax];
    tbAnimComponent* m_deckSquares[kCardDeckSizeMax] = {};
    CardCursor* m_cursor = nullptr;
    tbAnimComponent* m_scrollMarker = nullptr;
    tbAnimComponent* m_scrollTop = nullptr;
    tbAnimComponent* m_scrollMiddle = nullptr;
    tbAnimComponent* m_scrollBottom = nullptr;
    tbAnimComponent* m_heldShadow = nullptr;
    int32 m_librarySelection = 0;
    int32 m_libraryCount = 0;
    f32 m_libraryScroll = 0.0f;
    f32 m_libraryScrollTarget = 0.0f;
    f32 m_baseY = -0.8f;
    f32 m_screenOffsetY = 0.8f;
    f32 m_deckScroll = 0.0f;
    int32 m_deckSelection = 5;
    tbSoundComponent m_sound;
    tbAnimComponent* m_libraryIcon = nullptr;
    tbAnimComponent* m_deckIcon = nullptr;
    tbTextComponent* m_libraryLabel = nullptr;
    tbTextComponent* m_deckLabel = nullptr;
    tbTextComponent* m_ownedText = nullptr;
    tbTextComponent* m_filterLabel = nullptr;
    tbTextComponent* m_hintText = nullptr;
    tbTextComponent* m_backText = nullptr;
    tbTextComponent* m_pageIconText = nullptr;
    tbTextComponent* m_aiDeckLine = nullptr;
    TiledRectAnim* m_bottomFrame = nullptr;
    /// The frames around the library, the deck and the scroll bar, drawn every frame.
    tbShapeDraw* m_outlines = nullptr;
    tbStringTable m_strings;
    bool m_hideOtherPasses;
    bool m_holding = false;
    f32 m_repeatTime[4] = {};
    bool m_repeatFirst[4] = {true, true, true, true};
    bool m_dirPass[4] = {};
    f32 m_dt = 0.0f;
    int32 m_targetSlot = 0;
    CardGameCard* m_heldCard = nullptr;
    MessagePrompt* m_exitPrompt = nullptr;
    int32 m_stateBeforeCheck = kState_Library;
    int32 m_hintCardId = 0;
    int32 m_hintNumber = 0;
    const char* m_hintKey = "deck_add";
    const char* m_hintCardKey = "deck_add_card";
    uint32 m_hintColour = kWhite;
    tbRenderPass* m_renderPass;
    bool m_aiDeckEdit = false;
    bool m_aiDeckMode = false;
    bool m_aiDeckEditShown = false;
    int32 m_aiDeckIndex = 1;
    int32 m_focusCardId;
    int32 m_filterKind = kFilter_Owned;
    tbMenuManager* m_filterMenu = nullptr;
    CornerCursor* m_filterCursor = nullptr;
    tbTextComponent* m_filterTitle = nullptr;
    TiledRectAnim* m_filterFrame = nullptr;
    tbTextComponent* m_filterTexts[kFilterCount * 2] = {};
    int32 m_filterTextCount = 0;
    int32 m_filterRowKinds[kFilterCount] = {};
    uint32 m_filterRowIds[kFilterCount] = {};
    int32 m_stateBeforeMenu = kState_Library;
    int32 m_libraryVersion = 0;
    bool m_filterAvailable[kFilterCount] = {};
    int32 m_filterCount = 0;
    bool m_showCardInfo = false;
    bool m_showCardInfoBefore = false;
    bool m_showDeckInfo = false;
    bool m_showDeckInfoBefore = false;
    DeckInfoDisplay* m_deckInfo = nullptr;
    CardInfoPanel* m_cardInfo = nullptr;
    f32 m_blinkTime = kBlinkCycle;
    bool m_musicWasRunning = false;
    int32 m_infoPage = 0;
    bool m_closeToLibrary = false;
    bool m_hintsUnlocked = false;
    bool m_editSessionDeck;
    bool m_selectPressed = false;
    bool m_passesHidden = false;
    FlyingCard m_flying[kMaxFlying] = {};
    int32 m_flyingCount = 0;
    bool m_inConstruction = true;
    char m_ownedBuffer[64] = {};
};
