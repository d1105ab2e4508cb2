#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "world/tbEnv.h"

class BodySwapEnv;
class ItemInfoPrompt;
class tbComponent;
class tbTextComponent;

/// The writers' and translators' preview screen: pages through the rows of the game's string
/// tables in any language: dialogue lines played as the game plays them, speaker names, menu
/// texts (storybook pages in their wider box) and the item texts shown in the real item
/// information prompt or shop offer. Its source and rows survive a reload of the screen.
class TextDisplayEnv : public tbEnv {
public:
    enum Source : int32 {
        kSource_Dialogue = 0,
        kSource_Speakers = 1,
        kSource_Menus = 2,
        kSource_ItemInfo = 3,
        kSource_ShopOffer = 4,
        kSourceCount = 5,
    };
    static constexpr int32 kItemIdCount = 254;
    static constexpr int32 kFirstItemInfo = 30;
    static constexpr int32 kFirstShopOffer = 12;
    static constexpr f32 kFirstRepeat = 0.4f;
    static constexpr f32 kNextRepeat = 0.033f;
    static constexpr f32 kBoxWidth = 20.0f;
    static constexpr f32 kStorybookBoxWidth = 30.4f;
    static constexpr int32 kOfferPrice = 2000;
    static constexpr int32 kLanguageCount = 12;
    static constexpr const char* kEmpty = "-empty-";

    TextDisplayEnv();
    ~TextDisplayEnv() override;

    void Update(float dt) override;

    /// Refreshes the texts and previews for the current row.
    void Show();
    /// Steps the current source's row, wrapping; sources 3 and 4 stop only at their items.
    void Step(int32 delta);
    void SwitchSource(int32 delta);

    /// Whether `item` is one the source (3 or 4) stops at.
    static bool IsListedItem(int32 source, int32 item);
    /// The number of rows the source steps through (254 for the item sources).
    int32 GetRowCount(int32 source) const;
    static int32 GetSource() { return s_source; }
    static int32 GetRow(int32 source) { return s_rows[source]; }
    static bool IsNameGuessing() { return s_nameGuess != 0; }
    /// Forgets the kept position, as at the first start of a run (tests).
    static void ResetKept();

    tbTextComponent* GetInfoText() const { return m_pInfo; }
    tbTextComponent* GetMainText() const { return m_pMain; }
    f32 GetMainBoxWidth() const { return m_boxWidth; }
    ItemInfoPrompt* GetPrompt() const { return m_pPrompt; }
    tbComponent* GetMenu() const { return m_pMenu; }
    BodySwapEnv* GetBodySwap() const { return m_pBodySwap; }

private:
    void DeletePreviews();
    /// Plays the dialogue row of `key`, the hero's variant of it while names are guessed.
    void PlayLine(const char* key);
    void ShowItemPreview(int32 item);
    void ShowOfferPreview(int32 item);
    /// Moves forward to the next row that `test` accepts; stops after one full cycle.
    void SearchForward(bool (*test)(const TextDisplayEnv&, int32 row));
    void SwitchLanguage(int32 delta);
    /// A relic item's curio upgrade in the save slot: taken away when present, given otherwise.
    void ToggleCurioUpgrade(int32 item);
    void Reload();
    const char* RowText(int32 source, int32 row) const;
    /// The row's own key from the table's key column; null when the table keeps none.
    const char* RowName(int32 source, int32 row) const;
    const char* MenuText(const char* key) const;
    static bool RowHasTag(const TextDisplayEnv& env, int32 row);
    static bool LineAsks(const TextDisplayEnv& env, int32 row);
    static bool LineBreaks(const TextDisplayEnv& env, int32 row);
    static bool LineHasTags(const TextDisplayEnv& env, int32 row);

    static int32 s_source;
    static int32 s_rows[kSourceCount];
    static int32 s_nameGuess;
    static bool s_set;

    tbTextComponent* m_pInfo = nullptr;
    tbTextComponent* m_pMain = nullptr;
    tbStringTable m_tables[kSourceCount];
    int32 m_keyColumns[kSourceCount] = {-1, -1, -1, -1, -1};
    f32 m_boxWidth = kBoxWidth;
    f32 m_repeatTime = 0.0f;
    f32 m_clock = 0.0f;
    ItemInfoPrompt* m_pPrompt = nullptr;
    tbComponent* m_pMenu = nullptr;
    BodySwapEnv* m_pBodySwap = nullptr;
    bool m_curioUpgrade = false;
    bool m_packs = false;
};
