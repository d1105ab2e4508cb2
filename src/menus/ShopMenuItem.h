#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "ui/tbMenuItem.h"

class IconAnim;
class tbTextComponent;
class tbTransformComponent;

/// One entry of a shop grid: a good with its icon, its price (with a currency icon for the
/// king's upgrades) and a blinking "new" label, or an exit, or an empty or sold-out slot. It
/// decides from the save slot whether its good is still for sale and at which price, and
/// writes the good's name and description into its shop's texts.
class ShopMenuItem : public tbMenuItem {
public:
    enum Kind : int32 {
        kKind_Exit = 0,
        kKind_PondKingExit = 1,
        kKind_RecipeExit = 2,
        kKind_DoneExit = 3,
        kKind_Empty = 4,
        kKind_Goods = 5,
    };
    enum CurrencyIcon : int32 { kCurrency_None = 0, kCurrency_Money = 1, kCurrency_Second = 2 };
    static constexpr uint32 kLabelColor = 0xFF00B8FCu;
    static constexpr uint32 kPriceColor = 0xFFFFFFFCu;
    static constexpr uint32 kBlinkColors[3] = {0xFF001488u, 0xFF007CACu, 0xFF00B8F8u};
    static constexpr const char* kFont = "fonts/04b_03_10.fnt";
    static constexpr const char* kWideFont = "fonts/pressStart_8.fnt";
    static constexpr const char* kStrings = "loctext/menus.stb";
    /// The string key of a stage's name (stages from 1), as the level maps give it.
    using StageNameSource = const char* (*)(int32 stage);
    /// The game hands the shop the level maps' names at start; without them stages are unnamed.
    static void SetStageNameSource(StageNameSource source);

    /// A goods entry.
    ShopMenuItem(const tbVector3& position, int32 itemType, int32 price);
    /// An exit (kinds 0 to 3), an empty slot (4) or, for any other kind, an entry of nothing.
    ShopMenuItem(const tbVector3& position, int32 kind);
    ~ShopMenuItem() override;

    /// Runs the blink and the visuals (the menu manager runs them through the component list).
    void Update(float dt);
    void UpdateBlink(f32 dt);

    void SetKind(int32 kind);
    void SetItem(int32 itemType, int32 price);
    /// Re-reads the good against the save slot: prices by level, ownership, sold out.
    void Refresh();
    void SetPrice(int32 price);
    int32 GetPrice() const { return m_price; }
    void SetSoldOut();
    void SetNew(bool isNew);
    void FillTexts(tbTextComponent* name, tbTextComponent* description);
    void SetPriceVisible(bool visible);

    int32 GetItemType() const { return m_itemType; }
    int32 GetKind() const { return m_kind; }
    bool IsExit() const { return m_kind >= kKind_Exit && m_kind <= kKind_DoneExit; }
    void SetLinkedItem(int32 itemType) { m_linkedItem = itemType; }
    int32 GetLinkedItem() const { return m_linkedItem; }
    tbVector3 GetPosition() const;
    void SetPosition(const tbVector3& position);

    IconAnim* GetIcon() const { return m_pIcon; }
    IconAnim* GetDecreeBackdrop() const { return m_pDecreeBackdrop; }
    IconAnim* GetCurrencyIcon() const { return m_pCurrencyIcon; }
    tbTextComponent* GetPriceText() const { return m_pPriceText; }
    tbTextComponent* GetExitLabel() const { return m_pExitLabel; }
    tbTextComponent* GetNewLabel() const { return m_pNewLabel; }
    int32 GetBlinkIndex() const { return m_blinkIndex; }

    int32 m_linkedItem = 0;
    int32 m_stageLabel = 0;
    int32 m_upgradeNumber = 0;
    int32 m_currencyIconKind = kCurrency_None;

private:
    void Init(const tbVector3& position);
    void SkinIcon(int32 itemType);
    /// Where the icon sits for the good: the table's rules and the bundle's "shop_offset".
    tbVector3 IconOffset(int32 itemType, bool* hidePrice) const;
    void MakeExitLabel();
    void ShowExitLabel(bool visible);
    /// A good priced by the catalogue's ladder at `level`: sold out past its last step.
    void RefreshLadderPrice(int32 good, uint32 level);
    /// Potions: as many as the bag has room for and the purse can pay.
    void RefreshPotionPrice();
    /// The meal ticket: the first tier not collected, then the late price, then sold out.
    void RefreshMealTicketPrice();
    /// The hud or card decorations: locked, owned and on (offered as their switch), owned, or priced.
    void RefreshDecorationPrice(int32 item);
    /// The airship hub's styles, offered one after the other.
    void RefreshHubStylePrice();
    /// The last decoration: gone from the shelf once owned.
    void RefreshLastDecorationPrice();
    template <class T>
    void RemoveVisual(T*& visual) {
        if (!visual) return;
        RemoveComponent(visual);
        delete visual;
        visual = nullptr;
    }
    const char* String(const char* key) const;

    int32 m_itemType = 0;
    int32 m_kind = kKind_Goods;
    int32 m_price = 0;
    tbVector3 m_position;
    tbTransformComponent* m_pTransform = nullptr;
    IconAnim* m_pIcon = nullptr;
    IconAnim* m_pDecreeBackdrop = nullptr;
    IconAnim* m_pCurrencyIcon = nullptr;
    tbTextComponent* m_pPriceText = nullptr;
    tbTextComponent* m_pExitLabel = nullptr;
    tbTextComponent* m_pNewLabel = nullptr;
    tbVector3 m_priceTextBase;
    uint8 m_blinkIndex = 0;
    bool m_bBlinkUp = true;
    f32 m_blinkTimer = 0.0f;
    tbStringTable m_strings;
};
