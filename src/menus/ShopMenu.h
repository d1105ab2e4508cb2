#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "menus/ShopWindowMenu.h"

class BlinkingCursor;
class ConfirmPrompt;
class IconAnim;
class ItemIcon;
class ShopMenuItem;
class TiledRectAnim;
class tbAchievements;
class tbAnimComponent;
class tbController;
class tbMenuItem;
class tbMenuManager;
class tbShapeDraw;
class tbTextComponent;
namespace ShopCatalogue {
struct ShopDef;
}

/// The screen on which the hero buys goods from a merchant: a grid of entries built from the
/// shop catalogue over the shop's menu layout, a confirmation, the purchase checks and the
/// payment in money or the second currency. It runs itself while the gameplay world holds it
/// as its pause component; its owner reads what was bought from its public values.
class ShopMenu : public ShopWindowMenu {
public:
    enum CurrencyMode : int32 {
        kCurrency_Money = 0,
        kCurrency_Recipe = 1,
        kCurrency_Second = 2,
        kCurrency_Mixed = 3,
        kCurrency_Card = 4,
    };
    enum Message : int32 {
        kMessage_NoFunds = 0,
        kMessage_InventoryFull = 1,
        kMessage_DecreeFull = 2,
        kMessage_Equipped = 3,
        kMessage_Purchase = 4,
        kMessage_PurchaseArmor = 5,
        kMessage_PurchaseIchor = 6,
        kMessage_PurchaseDecree = 7,
        kMessage_FirstRecipe = 8,
        kMessage_RecipeMax = 11,
        kMessage_NoScrolls = 12,
        kMessage_NoCoins = 13,
        kMessage_NoRelic = 14,
        kMessage_NoFundsCurio = 15,
        kMessage_NoFundsCrown = 16,
        kMessageCount = 20,
    };
    static constexpr int32 SHOP_ITEM_MAX = 36;
    static constexpr int32 kSound_Refused = 253;
    static constexpr int32 kSound_Purchase = 383;
    /// Feats granted when a visit ends.
    static constexpr int32 kFeat_HeyBigSpender = 12;
    static constexpr int32 kFeat_FirstPurchase = 18;
    static constexpr int32 kFeat_TradingUp = 57;
    static constexpr uint32 kBigSpenderTotal = 25000;
    static constexpr int32 kMoneyCap = 99999;

    explicit ShopMenu(const char* shopName);
    ~ShopMenu() override;

    void Update(float dt) override;

    // For the owner.
    void Open();
    void SetOffer(int32 itemType, int32 price, int32 tradeItem);
    void SetCurrencyMode(int32 mode) { m_currencyMode = mode; }
    int32 GetCurrencyMode() const { return m_currencyMode; }
    int32 GetPurchasedItem() const { return m_purchasedItem; }
    void SetPurchasedItem(int32 itemType) { m_purchasedItem = itemType; }
    void ClearPurchasedItem() { m_purchasedItem = 0; }
    void ResetPurchaseCount() { m_purchaseCount = 0; }
    /// Purchases since the shop last opened.
    int32 GetPurchaseCount() const { return m_purchaseCount; }
    /// Told after each purchase, once the shop has made it and set its report; an owner that
    /// keeps the shop open between purchases sets its flags for the next one there.
    using PurchaseHook = void (*)(void* owner, ShopMenu& shop);
    void SetPurchaseHook(PurchaseHook hook, void* owner) {
        m_purchaseHook = hook;
        m_purchaseHookOwner = owner;
    }
    void AwardPurchase();

    // For derived menus and tests.
    void ShowMessage(int32 number);
    /// Shows the text of a message key of the shop's string table (the key where it has none).
    void ShowMessageKey(const char* key);
    ShopMenuItem* GetSelectedEntry() const;
    ShopMenuItem* GetEntry(int32 index) const {
        return index >= 0 && index < SHOP_ITEM_MAX ? m_entries[index] : nullptr;
    }
    int32 GetShopIndex() const { return m_shopIndex; }
    int32 GetColumns() const { return m_columns; }
    int32 GetRows() const { return m_rows; }
    int32 GetEntryCount() const { return m_count; }
    uint32 GetExitItemId() const { return m_exitItemId; }
    int32 GetLastPricePaid() const { return m_lastPricePaid; }
    bool WasRelicTraded() const { return m_bRelicTraded; }
    bool IsArmorPageLayout() const { return m_bArmorPageLayout; }
    tbTextComponent* GetTradeText() const { return m_pTrade; }
    tbTextComponent* GetMoneyText() const { return m_pMoneyText; }
    tbTextComponent* GetSecondMoneyText() const { return m_pSecondMoneyText; }
    ItemIcon* GetTradeIcon() const { return m_pTradeIcon; }
    BlinkingCursor* GetCursor() const { return m_pCursor; }
    /// The key of the message last shown (null before any).
    const char* GetMessageKey() const { return m_messageKey; }
    /// The text key of message `number` (0 takes the owner's no-funds key when given).
    static const char* GetMessageKeyFor(int32 number, const char* noFundsKey);
    /// The text key of the refusal of a price the player cannot pay, in the currency the entry
    /// costs: money takes the owner's key or "shop_nofunds"; crowns beside money
    /// "shop_nofunds_crown"; a shop of the second currency alone the owner's key or the hero's
    /// own currency (coins, gold skulls, crowns).
    static const char* GetNoFundsKey(int32 currencyMode, bool secondCurrencyEntry, uint32 heroType,
                                     const char* noFundsKey);
    /// The player's money (the slot's without a gameplay player).
    static int32 GetMoney();
    /// Lowers the player's money (never below 0) and writes it to the slot.
    static void SpendMoney(int32 amount);

    // The menu manager's implementor.
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    // The state machine's listener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool m_bAwardImmediately = true;
    bool m_bCloseAfterPurchase = false;
    bool m_bReopenAfterPurchase = false;
    int32 m_purchaseCount = 0;
    int32 m_offerItem = 0;
    int32 m_offerPrice = 0;
    int32 m_offerTradeItem = 0;

protected:
    virtual void SetupDisplay();
    virtual void DestroyDisplay();
    virtual void BuildGrid();
    virtual void RefreshEntries();
    virtual void UpdateMoneyDisplay();
    virtual bool CanBuy(ShopMenuItem* entry);
    virtual void OnPurchased(ShopMenuItem* entry) { (void)entry; }

    void BuildWindows();
    /// Names the entry of slot `index` after its grid cell, gives it its navigation and adds
    /// it to the menu manager.
    void LinkEntry(ShopMenuItem* entry, int32 index, int32 column, int32 row, int32 columns, int32 rows);
    void PlaceForItemAndLanguage(int32 item, int32 language, tbVector3& title, tbVector3& description, f32& spacing);
    void PlaceOnArmorPage(int32 item, int32 language, tbVector3& title, tbVector3& description, f32& spacing);
    void PlaceWideTitles(int32 item, int32 language, tbVector3& title, tbVector3& description);
    void ShowTradeLabel(const ShopMenuItem& entry, int32 language);
    static uint32 CellId(int32 column, int32 row);
    /// Points every entry's moves past the empty cells of the grid.
    void LinkPastEmptyCells();
    TiledRectAnim* GetWindowFrame(int32 index) const { return m_windowFrames[index]; }

    int32 m_shopIndex = -1;
    int32 m_currencyMode = kCurrency_Money;
    bool m_bArmorPageLayout = false;
    int32 m_purchasedItem = 0;
    int32 m_purchasedSubIndex = 0;
    int32 m_lastPricePaid = 0;
    ShopMenuItem* m_entries[SHOP_ITEM_MAX] = {};
    uint32 m_exitItemId = 0;
    tbTextComponent* m_pTrade = nullptr;
    tbTextComponent* m_pSecondMoneyText = nullptr;
    IconAnim* m_pSecondMoneyIcon = nullptr;
    ItemIcon* m_pTradeIcon = nullptr;
    tbVector3 m_titleBase;
    tbVector3 m_descriptionBase;
    uint32 m_titleAlign = 81;
    f32 m_titleBoxWidth = 16.5f;
    f32 m_descriptionBoxWidth = 15.0f;
    bool m_bRelicTraded = false;
    tbShapeDraw* m_pTopBar = nullptr;
    int32 m_columns = 4;
    int32 m_rows = 2;
    int32 m_count = 8;
    /// When browsing last resumed from a message (select is ignored for a moment after).
    f32 m_messageClosedAt = -1.0f;
    f32 m_clock = 0.0f;
    const char* m_messageKey = nullptr;
    char m_shopName[32] = {};
    PurchaseHook m_purchaseHook = nullptr;
    void* m_purchaseHookOwner = nullptr;

private:
    // The steps of UpdateState.
    /// Once the prompt is answered yes: buys the selected entry, pays, tells and awards it.
    void UpdateConfirming();
    /// Takes the price in the shop's currency and notes a traded relic.
    void PayFor(const ShopMenuItem* entry);
    /// The line that follows a purchase of `item` (a recipe shop draws one of three).
    int32 PurchaseMessage(int32 item) const;
    /// Blinks the message's arrow; any confirm or cancel button after a short guard dismisses it.
    void UpdateMessage(const tbController* controller);
    /// Plays out the windows' closing, closes the pause and unlocks the shopping feats.
    void UpdateClosing();
    void UnlockShopFeats(tbAchievements* feats) const;

    /// The stock cursor, shared by every placeholder of one grid build, and the session's stock
    /// flags.
    struct GridStock {
        int32 cursor = 0;
        bool all = false;
        bool randomPrices = false;
    };
    void SetUpDisplayTexts(int32 language);
    void MakeMoneyDisplay(f32 sy, f32 a, f32 b, uint32 hero, bool mixed);
    void MakePortrait(f32 sy, f32 a, uint32 hero);
    void MakeSpeakerLine(f32 sy, int32 language, uint32 hero);
    void ChooseGridLayout(const ShopCatalogue::ShopDef& def, f32* x0, f32* y0, f32* step);
    int32 GridExitKind(const ShopCatalogue::ShopDef& def) const;
    static int32 StockPrice(const GridStock& stock, int32 price);
    static bool HasProgress(uint64 mask);
    ShopMenuItem* MakeGoodEntry(const ShopCatalogue::ShopDef& def, int32 i, const tbVector3& at, GridStock& stock);
    /// The placeholders' next good in stock, moving the shared cursor past it; null when it has none to offer.
    ShopMenuItem* StockNextRelic(const tbVector3& at, GridStock& stock);
    ShopMenuItem* StockNextArcana(const tbVector3& at, GridStock& stock);
    ShopMenuItem* StockNextCurio(const tbVector3& at, GridStock& stock);
    ShopMenuItem* StockNextUpgrade(const tbVector3& at, GridStock& stock);
};
