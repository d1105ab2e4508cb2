#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class ItemIcon;
class TextRibbon;
class TiledRectAnim;
class gkWorld;
class tbGameFlowTransitionFade;
class tbAnimComponent;
class tbTextComponent;

/// The framed pop-up that pauses play to introduce an item just received: its picture, name,
/// a hint on how to use it and its description; card items get a card reveal instead. The
/// HUD keeps one at a time and deletes it once it is finished.
class ItemInfoPrompt : public tbComponent, public tbComponentContainer {
public:
    enum State : int32 {
        kState_Waiting = 0,
        kState_Reveal = 1,
        kState_Reclaimed = 2,
        kState_Shown = 3,
        kState_IntoDeck = 4,
        kState_BackFromDeck = 5,
        kState_Closing = 6,
        kState_Finished = 7,
    };
    /// A prompt of this kind has no frame and no texts; it waits for its owner's ready mark.
    static constexpr int32 kKind_Bare = 2;
    static constexpr int32 kPauseState = 4;
    static constexpr int32 kTextDisplayState = 332;
    static constexpr f32 kShortDelay = 0.01f;
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    static constexpr uint32 kTitleColor = 0xff0038fcu;

    ItemInfoPrompt(const tbVector3& position, int32 itemType, int32 kind, f32 delay, bool decreeFull, int32 cardId);
    ~ItemInfoPrompt() override;

    void Update(float dt) override;

    void SetShortDelay() { m_timer = kShortDelay; }
    bool IsFinished() const { return (m_kind == kKind_Bare || m_pFrame) && m_state == kState_Finished; }
    void SetContentsVisible(bool visible);
    void SetTextsVisible(bool visible);
    void SetReady() { m_ready = true; }

    int32 GetState() const { return m_state; }
    int32 GetItemType() const { return m_itemType; }
    TiledRectAnim* GetFrame() const { return m_pFrame; }
    int32 GetFrameWidth() const { return m_frameWidth; }
    int32 GetFrameHeight() const { return m_frameHeight; }
    int32 GetTextWidth() const { return m_textWidth; }
    f32 GetAdjustY() const { return m_adjustY; }
    tbTextComponent* GetTitle() const { return m_pTitle; }
    tbTextComponent* GetHint() const { return m_pHint; }
    tbTextComponent* GetDescription() const { return m_pDescription; }
    ItemIcon* GetIcon() const { return m_pIcon; }
    tbAnimComponent* GetCardBack() const { return m_pCardBack; }
    TextRibbon* GetRibbon() const { return m_pRibbon; }
    bool HasReveal() const { return m_hasReveal; }
    bool IsSkipping() const { return m_skip; }
    gkWorld* GetWorld() const { return m_pWorld; }
    /// The card game's card object of a card item, or null.
    tbComponent* GetCard() const { return m_pCard; }
    tbComponent* GetDeckEditor() const { return m_pDeckEditor; }

    /// Game state 332, or a reaper slot.
    static bool IsReaperContext();
    /// The curio's upgrade level in the slot (0 for items that are not relics).
    static uint32 GetRelicUpgradeLevel(int32 itemType);

private:
    void Open();
    void BuildTexts();
    void BuildCardContents();
    void LoadStrings();
    /// The good's name at the top, nudged per good and language; where its icon goes, and the
    /// drop the texts below it take.
    f32 BuildTitle(tbVector3* iconAt);
    /// The description `d` below the title; whether it shows a curio's second level.
    bool BuildDescription(f32 d);
    void SpawnSparkles(int32 count);
    void Close();
    /// The wrap box of a prompt text: its width, its alignment and how many lines show (0 all).
    struct TextBox {
        f32 width;
        uint32 align;
        uint32 lines;
    };
    /// A text of the prompt; a mapped colour follows the palette override while one is active.
    tbTextComponent* MakeText(const char* text, uint32 colour, const TextBox& box, const tbVector3& at, bool mapped);
    const char* String(const char* key) const;
    void UpdateWaiting(f32 dt);
    void UpdateReveal(f32 dt);
    void Reveal();
    void StartFades();
    void UpdateDeckEditor(f32 dt, bool into);

    tbSoundComponent m_sound;
    TiledRectAnim* m_pFrame = nullptr;
    tbStringTable m_strings;
    f32 m_blinkTime = 0.0f;
    int32 m_itemType;
    int32 m_cardId;
    tbVector3 m_position;
    f32 m_timer;
    int32 m_state = kState_Waiting;
    int32 m_textWidth = 17;
    bool m_ready = false;
    int32 m_kind;
    bool m_decreeFull;
    tbAnimComponent* m_pCardBack = nullptr;
    bool m_hasReveal = false;
    bool m_skip = false;
    bool m_revealed = false;
    tbTextComponent* m_pTitle = nullptr;
    tbTextComponent* m_pHint = nullptr;
    tbTextComponent* m_pDescription = nullptr;
    ItemIcon* m_pIcon = nullptr;
    gkWorld* m_pWorld = nullptr;
    TextRibbon* m_pRibbon = nullptr;
    bool m_opened = false;
    bool m_built = false;
    int32 m_frameWidth = 0;
    int32 m_frameHeight = 0;
    f32 m_adjustY = 0.0f;
    tbComponent* m_pCard = nullptr;
    tbComponent* m_pDeckEditor = nullptr;
    tbGameFlowTransitionFade* m_fades[2] = {};
    int32 m_fadeIndex = 0;
};
