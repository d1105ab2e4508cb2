#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class CardGameCard;
struct CardRecord;
class tbAnimComponent;
class tbRenderPass;
class tbStringTable;
class tbTextComponent;
class TiledRectAnim;

/// The panel that explains one card: name, number, kind, copies owned and up to three lines
/// naming its arrow kinds and abilities; also the board objects, the cheat cards and cards
/// never found, with where to find them once the hint is unlocked.
class CardInfoPanel : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(CardInfoPanel)

public:
    static constexpr int32 kMaxDisplayCount = 3;

    /// One explained line: its label and description keys, icon and frame colour.
    struct Line {
        const char* labelKey = nullptr;
        const char* descriptionKey = nullptr;
        const char* iconSequence = nullptr;
        uint32 colour = 0;
        tbVector3 iconOffset;
    };

    /// `forDeckEditor`: the deck editor's panel (hints, the number of unseen cards); else a
    /// match's panel.
    CardInfoPanel(const tbStringTable* strings, tbRenderPass* pass, bool forDeckEditor);
    ~CardInfoPanel() override;

    void Update(float dt) override;

    void ShowCard(int32 cardId, int32 cardNumber, int32 side, bool force);
    void Refresh() { ShowCard(m_cardId, m_cardNumber, m_side, true); }
    void SetOpen(bool open);
    void SetLibrarySide(bool right);
    void SetHintsUnlocked(bool unlocked) { m_hintsUnlocked = unlocked; }
    void SetAnchor(const tbVector3& anchor) { m_position = anchor; }

    bool IsOpen() const { return m_open; }
    const char* GetTitleKey() const { return m_titleKey; }
    /// The title when it is a card's own name rather than a key.
    const char* GetTitleText() const { return m_titleText; }
    const char* GetKindKey() const { return m_kindKey; }
    const char* GetOwnedKey() const { return m_ownedKey; }
    int32 GetOwnedCount() const { return m_ownedCount; }
    int32 GetLineCount() const { return m_lineCount; }
    const Line& GetLine(int32 i) const { return m_lines[i]; }
    bool IsDescriptionShown(int32 i) const { return m_lineCount > i && !m_hintShown; }
    bool IsHintShown() const { return m_hintShown; }
    const char* GetLocationKey() const { return m_locationKey; }
    uint32 GetHintOwner() const { return m_hintOwner; }
    CardGameCard* GetCard() const { return m_pCard; }
    int32 GetShownCardId() const;

    /// The key of the place where a card is found, by its hint kind; may replace the owner.
    static const char* GetCardLocationKey(int32 cardId, int32 hintKind, uint32* owner);
    /// The name key of the card house the game is in, or of the map hub outside one.
    static const char* GetCardHouseNameKey();

private:
    void AddLine(const Line& line);
    /// A card of the data: its name, its kind, how many are owned and a line for each of its
    /// arrows' and abilities' kinds.
    void ExplainRecord(const CardRecord& record);
    void ExplainArrows(const CardRecord& record);
    void ExplainUndiscovered();
    /// False when the id is none of the board's objects.
    bool ExplainObject(int32 cardId);
    void ApplyTexts();
    const char* Text(const char* key) const;

    const tbStringTable* m_strings;
    tbRenderPass* m_renderPass;
    bool m_forDeckEditor;
    bool m_hintsUnlocked = false;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_kindLine = nullptr;
    tbTextComponent* m_numberLine = nullptr;
    tbTextComponent* m_ownedLine = nullptr;
    tbTextComponent* m_lineHeading[kMaxDisplayCount] = {};
    tbTextComponent* m_lineText[kMaxDisplayCount] = {};
    tbAnimComponent* m_lineIcon[kMaxDisplayCount] = {};
    tbTextComponent* m_locationText = nullptr;
    /// The match's panel stands over the board: a frame behind its texts keeps them readable.
    TiledRectAnim* m_backing = nullptr;
    CardGameCard* m_pCard = nullptr;
    Line m_lines[kMaxDisplayCount];
    int32 m_lineCount = 0;
    bool m_open = false;
    tbVector3 m_position;
    bool m_librarySide = false;
    int32 m_cardId = -1;
    int32 m_cardNumber = -1;
    int32 m_side = 0;
    bool m_hintShown = false;
    const char* m_titleKey = nullptr;
    const char* m_titleText = nullptr;
    const char* m_kindKey = nullptr;
    const char* m_ownedKey = nullptr;
    int32 m_ownedCount = 0;
    const char* m_locationKey = nullptr;
    uint32 m_hintOwner = 0;
};
