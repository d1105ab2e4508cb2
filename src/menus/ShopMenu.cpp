#include "menus/ShopMenu.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/DevoveItemTable.h"
#include "framework/DialogueManager.h"
#include "framework/HeroTypeDefs.h"
#include "framework/ItemDefines.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "menus/BlinkingCursor.h"
#include "menus/ConfirmPrompt.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/MenuLayout.h"
#include "menus/ShopCatalogue.h"
#include "menus/ShopMenuItem.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

using namespace ShopCatalogue;

constexpr const char* kMessageKeys[ShopMenu::kMessageCount] = {
    "shop_nofunds",           "shop_inventoryfull",     "shop_inventoryfull_decree",
    "shop_equipped",          "shop_purchase",          "shop_purchase_armor",
    "shop_purchase_vevavuzu", "shop_purchase_decree",   "shop_purchase_recipe_1",
    "shop_purchase_recipe_2", "shop_purchase_recipe_3", "shop_purchase_recipe_max",
    "shop_noscrolls",         "shop_nocoins",           "shop_norelic",
    "shop_nofunds_curio",     "shop_nofunds_crown",     "card_mystery_2_lock",
    "card_mystery_3_lock",    "card_mystery_4_lock",
};
/// The refusal of a price in the second currency, by hero type: the alchemist's coins, the
/// reaper's gold skulls, the king's crowns (the first hero collects none and hears of coins).
constexpr const char* kSecondCurrencyRefusals[] = {"shop_nocoins", "shop_nocoins", "shop_noskulls",
                                                   "shop_nofunds_crown"};
static_assert(TB_ARRAY_SIZE(kSecondCurrencyRefusals) == HeroTypeDefs::kHeroTypeCount, "a refusal per hero type");
constexpr uint32 kShopMenuTextAlign = 81;
constexpr uint32 kShopMenuSpeakerAlign = 84;
constexpr uint32 kCardTitleAlign = 84;
constexpr f32 kLineSpacing = 0.2f;
constexpr f32 kShopMenuTitleBoxWidth = 16.5f;
constexpr f32 kDescriptionBoxWidth = 15.0f;
constexpr f32 kMessageBoxWidth = 14.0f;
constexpr f32 kMoneyBoxWidth = 12.0f;
constexpr f32 kTitleLineLimit = 16.0f;
constexpr f32 kSelectGuard = 0.1f;
constexpr f32 kShopMenuMessageGuard = 0.2f;
constexpr int32 kArrowBlinkFrames = 80;
constexpr int32 kArrowShownFrames = 40;
constexpr int32 kPalette_Cursor = 158;
constexpr int32 kFlag_AllStock = 97;
constexpr int32 kFlag_RandomPrices = 98;
constexpr int32 kShopMenuFlag_CurioPortrait = 258;
constexpr int32 kShopMenuRandomPriceSpan = 8500;
constexpr int32 kShopMenuRandomPriceBase = 1500;
constexpr int32 kShopMenuStat_MoneySpent = 3;
constexpr uint32 kTradingUpBits = 0x1FEu;  ///< the first hero's relics 1 to 8 turned in
constexpr const char* kShopMenuCursorBundle = "menus/store.anb";
constexpr const char* kShopMenuArrowBundle = "menus/cursors.anb";
constexpr int32 kFirstRelicRow = 0;
constexpr int32 kLastRelicRow = 12;
constexpr int32 kFirstCurioRow = 13;
constexpr int32 kCurioRows = 11;

bool ShopMenuInRange(int32 v, int32 lo, int32 hi) { return v >= lo && v <= hi; }

/// The goods whose purchase ends the visit at once.
bool ClosesOnPurchase(int32 item) {
    return ShopMenuInRange(item, 35, 47) || ShopMenuInRange(item, 70, 101) || ShopMenuInRange(item, 149, 160) ||
           ShopMenuInRange(item, 190, 199) || ShopMenuInRange(item, 213, 223) || ShopMenuInRange(item, 207, 212) ||
           ShopMenuInRange(item, 185, 186);
}

bool IsArmorItem(int32 item) { return ShopMenuInRange(item, 12, 17) || ShopMenuInRange(item, 161, 167); }

/// The king's two decree places keep their contents in the chalice words.
int32 CountEmptyDecreePlaces() { return PlayerUtil::CountEmptyChaliceSlots(); }

tbTextComponent* MakeText(const char* text, uint32 align, f32 boxWidth, const tbVector3& at, uint32 lines) {
    tbTextComponent* component = new tbTextComponent();
    component->Init(tbTextDef(&passMenu, ShopMenu::kFont)
                        .Content(text)
                        .Colour(kWhite)
                        .Box(true, boxWidth, 0.0f)
                        .Align(align)
                        .VisibleLines(lines));
    component->SetSpacing(kLineSpacing);
    component->SetPosition(at);
    component->SetVisible(true);
    return component;
}

IconAnim* MakeIcon(const char* bundle, const char* sequence, const tbVector3& at) {
    IconAnim* anim = new IconAnim(&passMenu);
    anim->SetLook(bundle, -1);
    anim->PlayLook(sequence, -1, 1.0f);
    anim->SetPosition(at);
    anim->SetVisible(true);
    return anim;
}

tbAnimComponent* MakeArrow(const tbVector3& at) {
    tbAnimComponent* arrow = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(arrow, kShopMenuArrowBundle)) {
        arrow->PlaySequence("arrow_right", -1, 0.0f);
        arrow->SetFrame(0);
    }
    arrow->SetAngle(-3.14159265f * 0.5f);
    arrow->SetPosition(at);
    arrow->SetVisible(false);
    return arrow;
}

bool ShopMenuIsPressed(const tbController* controller, const char* action) {
    return controller && controller->ActionPressed(action) != 0.0f;
}

}  // namespace

ShopMenu::ShopMenu(const char* shopName) {
    if (shopName) std::snprintf(m_shopName, sizeof(m_shopName), "%s", shopName);
    m_shopIndex = FindShop(shopName);
    if (shopName && (std::strcmp(shopName, "relicDevedid") == 0 || std::strcmp(shopName, "zovaGhostRelic") == 0)) {
        m_currencyMode = kCurrency_Second;
    } else if (shopName && std::strcmp(shopName, "zovaHealthMagic") == 0) {
        m_currencyMode = kCurrency_Mixed;
    } else if (shopName && std::strcmp(shopName, "zovaCard") == 0) {
        m_currencyMode = kCurrency_Card;
    }
    m_bArmorPageLayout = shopName && std::strcmp(shopName, "armorDevedid") == 0;
    if (m_shopIndex < 0) tbLog("ShopMenu: no shop is named \"%s\"; it stays closed\n", shopName ? shopName : "");
    m_state.SetState(kState_Closed);
}

ShopMenu::~ShopMenu() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->ReleasePause(this);
    DeleteWindowItems();
}

uint32 ShopMenu::CellId(int32 column, int32 row) {
    char name[tbMenuItem::kNameLength];
    std::snprintf(name, sizeof(name), "item_%i%i", column, row);
    return tbHash::HashString(name);
}

int32 ShopMenu::GetMoney() {
    gkEnvPlayer* player = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
    const gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
    if (player && hooks.getMoney) return hooks.getMoney(player);
    return int32(g_saveSlot.uPlayerMoney);
}

void ShopMenu::SpendMoney(int32 amount) {
    gkEnvPlayer* player = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
    const gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
    if (player && hooks.spendMoney) {
        hooks.spendMoney(player, amount, false, 0.0f);
        return;
    }
    const uint32 price = amount > 0 ? uint32(amount) : 0u;
    g_saveSlot.uPlayerMoney = g_saveSlot.uPlayerMoney > price ? g_saveSlot.uPlayerMoney - price : 0u;
}

const char* ShopMenu::GetMessageKeyFor(int32 number, const char* noFundsKey) {
    if (number < 0 || number >= kMessageCount) return nullptr;
    if (number == kMessage_NoFunds && noFundsKey) return noFundsKey;
    return kMessageKeys[number];
}

const char* ShopMenu::GetNoFundsKey(int32 currencyMode, bool secondCurrencyEntry, uint32 heroType,
                                    const char* noFundsKey) {
    const bool second = currencyMode == kCurrency_Second || (currencyMode == kCurrency_Mixed && secondCurrencyEntry);
    if (!second) return GetMessageKeyFor(kMessage_NoFunds, noFundsKey);
    // Beside money the second currency is always the crown the entry's icon shows, and the
    // owner's key names the money; a shop that sells for the second currency alone shows the
    // hero's own, as its refusal does unless the owner gives one.
    if (currencyMode == kCurrency_Mixed) return kMessageKeys[kMessage_NoFundsCrown];
    if (noFundsKey) return noFundsKey;
    return heroType < uint32(TB_ARRAY_SIZE(kSecondCurrencyRefusals)) ? kSecondCurrencyRefusals[heroType]
                                                                     : kMessageKeys[kMessage_NoCoins];
}

// ---- for the owner -------------------------------------------------------------------------

void ShopMenu::Open() {
    if (m_state.GetState() > kState_Closed || m_shopIndex < 0) return;
    if (IsTextDisplayState()) {
        m_state.SetState(kState_Browsing);
        return;
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseState(kPauseState, this);
    m_state.SetState(kState_Opening);
}

void ShopMenu::SetOffer(int32 itemType, int32 price, int32 tradeItem) {
    // Offers come from level data: a type outside the item table is refused, a price below 0
    // is free.
    const auto valid = [](int32 type) { return type >= 0 && type < ItemDefines::kItemTypeCount; };
    if (!valid(itemType) || !valid(tradeItem)) {
        tbLog("ShopMenu: an offer of item %d for item %d is not an item; the offer is refused\n", itemType, tradeItem);
        m_offerItem = m_offerPrice = m_offerTradeItem = 0;
        return;
    }
    m_offerItem = itemType;
    m_offerPrice = price > 0 ? price : 0;
    m_offerTradeItem = tradeItem;
}

void ShopMenu::AwardPurchase() {
    if (m_purchasedItem == 0) return;
    if (!g_currentEnv) {
        tbLog("ShopMenu: no gameplay screen awards item %d\n", m_purchasedItem);
        return;
    }
    g_currentEnv->GiveItem(m_purchasedItem, m_purchasedSubIndex, m_lastPricePaid, 0.0f);
}

void ShopMenu::ShowMessage(int32 number) { ShowMessageKey(GetMessageKeyFor(number, m_noFundsKey)); }

void ShopMenu::ShowMessageKey(const char* key) {
    if (m_pMessage && key) {
        const char* text = m_pMenuManager ? m_pMenuManager->GetText(key) : nullptr;
        m_pMessage->SetText(text ? text : key);
    }
    if (key) m_messageKey = key;
    m_state.SetState(kState_Message);
}

ShopMenuItem* ShopMenu::GetSelectedEntry() const {
    if (!m_pMenuManager || m_selectedItemId == 0) return nullptr;
    tbMenuAction* action = m_pMenuManager->FindActionById(m_selectedItemId);
    if (!m_pMenuManager->FindItemById(m_selectedItemId) || !action) return nullptr;
    return GetEntry(int32(action->m_data));
}

// ---- windows and display -------------------------------------------------------------------

void ShopMenu::BuildWindows() {
    OpenWindows("ShopMenu", GetLayout(m_shopIndex));
    m_purchaseCount = 0;
}

void ShopMenu::SetupDisplay() {
    if (!m_pMenuManager) return;
    const int32 language = Language();
    const f32 sy = ScreenOffsetY();
    if (IsTextDisplayState()) m_bArmorPageLayout = m_bArmorPageLayout || ShopMenuInRange(m_offerItem, 161, 167);
    SetUpDisplayTexts(language);

    // Money.
    const uint32 hero = g_saveSlot.uPlayerType;
    const bool mixed = m_currencyMode == kCurrency_Mixed;
    const f32 a = mixed ? -0.4f : 0.0f;
    const f32 b = mixed ? 0.7f : 0.0f;
    MakeMoneyDisplay(sy, a, b, hero, mixed);

    // The merchant's portrait and line.
    MakePortrait(sy, a, hero);
    MakeSpeakerLine(sy, language, hero);
    if (hero == kPlayerType_Zova && !m_pTopBar) {
        m_pTopBar = new tbShapeDraw(&passMenu, 4, 0);
        m_pTopBar->SetPosition(tbVector3(0.0f, 0.0f, 10.0f));
        AddComponent(m_pTopBar, true);
    }
    if (!m_pCursor) {
        const bool wide = std::strcmp(m_shopName, "zovaHealth") == 0 || std::strcmp(m_shopName, "zovaHealthMagic") == 0;
        m_pCursor = new BlinkingCursor(&passMenu, kShopMenuCursorBundle, wide ? "cursorLargeWide" : "cursorLarge",
                                       kPalette_Cursor);
        m_pCursor->SetFollowTarget(m_pMenuManager->GetRoot(), 1);
        m_pCursor->SetOffset(tbVector3(0.0f, -0.6f, 0.0f));
        AddComponent(m_pCursor, true);
        m_pMenuManager->SetListener(m_pCursor);
    }
    UpdateMoneyDisplay();
    BuildGrid();
}

// The item's title and description, the message and the trade line, laid out from the page.
void ShopMenu::SetUpDisplayTexts(int32 language) {
    const auto prepare = [](tbTextComponent* text, f32 boxWidth) {
        text->SetBox(true, boxWidth, 0.0f, nullptr);
        text->SetSpacing(kLineSpacing);
        text->SetAlignFlags(kShopMenuTextAlign);
    };
    if ((m_pTitle = LayoutText("item_title"))) {
        prepare(m_pTitle, kShopMenuTitleBoxWidth);
        m_titleBase = m_pTitle->GetOffset();
        if (language == 10 || language == 11) m_titleBase.y += 0.3f;
        m_titleAlign = m_pTitle->GetAlignFlags();
    }
    if ((m_pDescription = LayoutText("item_description"))) {
        prepare(m_pDescription, kDescriptionBoxWidth);
        m_descriptionBase = m_pDescription->GetOffset();
        if (language == 9 && m_bArmorPageLayout) m_descriptionBase.y -= 0.3f;
    }
    if ((m_pMessage = LayoutText("message"))) {
        prepare(m_pMessage, kMessageBoxWidth);
        m_pMessage->SetVisible(false);
    }
    if ((m_pTrade = LayoutText("trade"))) {
        prepare(m_pTrade, kMessageBoxWidth);
        if (language == 10 || language == 11) m_pTrade->SetOffset(m_pTrade->GetOffset() + tbVector3(0.0f, 0.3f, 0.0f));
        m_pTrade->SetVisible(false);
        if (!m_pTradeIcon) {
            const tbVector3 at = m_pTrade->GetOffset();
            const f32 d = (language >= 9 && language <= 11) ? -0.2f : 0.0f;
            m_pTradeIcon =
                new ItemIcon(&passMenu, tbVector3(at.x + 6.4f, at.y - 0.4f + d, at.z), false, m_offerTradeItem);
            m_pTradeIcon->SetVisible(false);
            AddComponent(m_pTradeIcon, true);
        }
    }
    if (!m_pMessageArrow) {
        m_pMessageArrow = MakeArrow(tbVector3(18.4f, 2.0f, -12.0f));
        AddComponent(m_pMessageArrow, true);
    }
}

// The money, and in a mixed shop the second currency under it.
void ShopMenu::MakeMoneyDisplay(f32 sy, f32 a, f32 b, uint32 hero, bool mixed) {
    if (!m_pMoneyText) {
        m_pMoneyText = MakeText("0", kShopMenuTextAlign, kMoneyBoxWidth, tbVector3(-17.8f, sy + 8.8f + a + b, 2.0f), 0);
        AddComponent(m_pMoneyText, true);
    }
    if (!m_pMoneyIcon) {
        const bool second = m_currencyMode == kCurrency_Second;
        m_pMoneyIcon = MakeIcon(second ? HeroTypeDefs::GetCoinHudAnim(hero) : HeroTypeDefs::GetHudAnim(hero),
                                second ? HeroTypeDefs::GetCoinIcon(hero) : HeroTypeDefs::GetMoneyIcon(hero),
                                tbVector3(-18.2f, sy + 8.0f + a + b, 2.0f));
        AddComponent(m_pMoneyIcon, true);
    }
    if (mixed && !m_pSecondMoneyText) {
        m_pSecondMoneyText =
            MakeText("0", kShopMenuTextAlign, kMoneyBoxWidth, tbVector3(-17.8f, sy + 7.9f + a + b, 2.0f), 0);
        AddComponent(m_pSecondMoneyText, true);
        const f32 x = hero == kPlayerType_Zova ? -18.1f : -18.2f;
        m_pSecondMoneyIcon = MakeIcon(HeroTypeDefs::GetCoinHudAnim(hero), HeroTypeDefs::GetCoinIcon(hero),
                                      tbVector3(x, sy + 7.2f + a + b, 2.0f));
        AddComponent(m_pSecondMoneyIcon, true);
    }
}

// The hero's portrait in the armour worn; the curio portrait flag shows the king plain.
void ShopMenu::MakePortrait(f32 sy, f32 a, uint32 hero) {
    if (!m_pPortrait) {
        const char* path = DialogueManager::GetInstance().GetHeroPortrait(false, true, -1);
        m_pPortrait = new tbAnimComponent(&passMenu);
        if (path && MenuAnim::Load(m_pPortrait, path)) m_pPortrait->PlaySequence(DialogueManager::kPortraitSequence);
        const bool plainKing = g_sessionManager.IsFlagSet(kShopMenuFlag_CurioPortrait) && hero == kPlayerType_Zova;
        if (!plainKing && HeroTypeDefs::HasArmorPalette(hero, g_saveSlot.uPlayerArmor)) {
            MenuAnim::SetPalette(m_pPortrait,
                                 HeroTypeDefs::GetPaletteIndex(hero, g_saveSlot.uPlayerArmor, 0, false, -1));
        }
        m_pPortrait->SetPosition(tbVector3(-16.0f, sy + 5.5f + a, 2.0f));
        m_pPortrait->SetVisible(true);
        AddComponent(m_pPortrait, true);
    }
    if (m_windowFrames[3]) {
        const tbVector3 at = m_windowFrames[3]->GetPosition();
        m_windowFrames[3]->SetPosition(at.x, at.y + a, at.z);
    }
}

// The merchant's line; in one language two heroes' lines need a narrower box.
void ShopMenu::MakeSpeakerLine(f32 sy, int32 language, uint32 hero) {
    if (!m_pSpeakerLine) {
        f32 x = -16.0f;
        f32 w = 8.0f;
        uint32 align = kShopMenuSpeakerAlign;
        const char* line = DialogueManager::GetInstance().GetLineForHero(-1);
        if (language == 7 && hero == kPlayerType_Devedid) {
            x = -19.6f;
            w = 7.9f;
            align = kShopMenuTextAlign;
            line = m_pMenuManager->GetText("ddvk_shop_trunc");
            m_pSpeakerMask = new tbShapeDraw(&passMenu, 4, 0);
            m_pSpeakerMask->SetPosition(tbVector3(0.0f, 0.0f, 2.1f));
            AddComponent(m_pSpeakerMask, true);
        } else if (language == 7 && hero == kPlayerType_Zova) {
            x = -18.4f;
            w = 6.2f;
            align = kShopMenuTextAlign;
        }
        m_pSpeakerLine = MakeText(line ? line : " ", align, w, tbVector3(x, sy + 11.0f, 2.0f), 0);
        AddComponent(m_pSpeakerLine, true);
    }
}

void ShopMenu::DestroyDisplay() {
    for (tbMenuItem* window : m_windowItems) {
        if (window && m_pMenuManager) m_pMenuManager->RemoveItem(window);
    }
    RemoveOwned(m_pTradeIcon);
    RemoveOwned(m_pMessageArrow);
    RemoveOwned(m_pMoneyText);
    RemoveOwned(m_pMoneyIcon);
    RemoveOwned(m_pSecondMoneyText);
    RemoveOwned(m_pSecondMoneyIcon);
    RemoveOwned(m_pPortrait);
    RemoveOwned(m_pSpeakerLine);
    RemoveOwned(m_pSpeakerMask);
    RemoveOwned(m_pTopBar);
    RemoveOwned(m_pCursor);
    RemoveOwned(m_pConfirm);
    RemoveOwned(m_pMenuManager);
    // The layout's texts and the entries went with the menu manager.
    m_pTitle = m_pDescription = m_pMessage = m_pTrade = nullptr;
    for (ShopMenuItem*& entry : m_entries) entry = nullptr;
    m_exitItemId = 0;
}

void ShopMenu::RefreshEntries() {
    for (ShopMenuItem* entry : m_entries) {
        if (entry) entry->Refresh();
    }
}

void ShopMenu::UpdateMoneyDisplay() {
    if (IsTextDisplayState() || !g_currentEnv || !g_currentEnv->GetPlayer(0)) return;
    const auto cap = [](int32 value) { return uint32(value < 0 ? 0 : (value > kMoneyCap ? kMoneyCap : value)); };
    const int32 coins =
        int32(g_saveSlot.uCoinCollectables > uint32(kMoneyCap) ? kMoneyCap : g_saveSlot.uCoinCollectables);
    if (m_pMoneyText) m_pMoneyText->SetTextF("%u", cap(m_currencyMode == kCurrency_Second ? coins : GetMoney()));
    if (m_currencyMode == kCurrency_Mixed && m_pSecondMoneyText) m_pSecondMoneyText->SetTextF("%u", cap(coins));
}

void ShopMenu::LinkEntry(ShopMenuItem* entry, int32 index, int32 column, int32 row, int32 columns, int32 rows) {
    char name[tbMenuItem::kNameLength];
    std::snprintf(name, sizeof(name), "item_%i%i", column, row);
    entry->SetName(name);
    entry->SetId(entry->GetNameHash());
    if (entry->IsExit()) m_exitItemId = entry->GetId();
    tbMenuAction* action = new tbMenuAction(m_pMenuManager, entry->GetId());
    action->m_data = uint32(index);
    action->SetTarget(kMenuInput_Up, CellId(column, row > 0 ? row - 1 : rows - 1));
    action->SetTarget(kMenuInput_Down, CellId(column, (row + 1) % rows));
    action->SetTarget(kMenuInput_Left, CellId(column > 0 ? column - 1 : columns - 1, row));
    action->SetTarget(kMenuInput_Right, CellId((column + 1) % columns, row));
    entry->AddComponent(action, true);
    m_pMenuManager->AddItem(entry);
}

void ShopMenu::BuildGrid() {
    const ShopDef* def = GetShop(m_shopIndex);
    if (!def || !m_pMenuManager) return;
    f32 x0 = 0.0f, y0 = 0.0f, step = 0.0f;
    ChooseGridLayout(*def, &x0, &y0, &step);
    m_exitItemId = 0;

    GridStock stock;
    stock.all = g_sessionManager.IsFlagSet(kFlag_AllStock);
    stock.randomPrices = g_sessionManager.IsFlagSet(kFlag_RandomPrices);
    for (int32 i = 0; i < SHOP_ITEM_MAX; ++i) {
        m_entries[i] = nullptr;
        if (i >= m_count) continue;
        const int32 column = i % m_columns;
        const int32 row = i / m_columns;
        const tbVector3 at(x0 + f32(column) * step, y0 + f32(row) * -4.2f, 2.0f);
        ShopMenuItem* entry =
            i == m_count - 1 ? new ShopMenuItem(at, GridExitKind(*def)) : MakeGoodEntry(*def, i, at, stock);
        m_entries[i] = entry;
        LinkEntry(entry, i, column, row, m_columns, m_rows);
    }
    LinkPastEmptyCells();
    if (std::strcmp(m_shopName, "zovaDecree") == 0 && CountEmptyDecreePlaces() <= 1) m_bCloseAfterPurchase = true;
    if (m_entries[0]) m_pMenuManager->SetSelection(m_entries[0]->GetId(), true, false);
}

// A shop whose exit comes second, third or fourth shows one short row; the recipe and card shops
// the widest grid; any other two rows of four.
void ShopMenu::ChooseGridLayout(const ShopDef& def, f32* x0, f32* y0, f32* step) {
    const f32 sy = ScreenOffsetY();
    const auto good = [&def](int32 k) { return def.goods[k].item; };
    int32 columns = 4;
    int32 rows = 2;
    int32 count = 8;
    *x0 = -9.6f;
    *y0 = 9.8f + sy;
    *step = 3.2f;
    if (IsExit(good(1))) {
        count = 2, *x0 = -7.2f, *y0 = 7.7f + sy, *step = 4.8f;
    } else if (IsExit(good(2))) {
        count = 3, *x0 = -8.8f, *y0 = 7.7f + sy, *step = 4.0f;
    } else if (IsExit(good(3))) {
        count = 4, *y0 = 7.7f + sy;
    } else if (m_currencyMode == kCurrency_Recipe || m_currencyMode == kCurrency_Card) {
        columns = 5, rows = 3, count = SHOP_ITEM_MAX;
    }
    TB_ASSERT(columns * rows <= SHOP_ITEM_MAX, "kButtonX * kButtonY <= SHOP_ITEM_MAX");
    if (count > columns * rows) count = columns * rows;
    m_columns = columns;
    m_rows = rows;
    m_count = count;
}

int32 ShopMenu::GridExitKind(const ShopDef& def) const {
    if (def.goods[3].item == kGood_PondKingExit) return ShopMenuItem::kKind_PondKingExit;
    if (def.goods[7].item == kGood_DoneExit) return ShopMenuItem::kKind_DoneExit;
    if (m_currencyMode == kCurrency_Recipe) return ShopMenuItem::kKind_RecipeExit;
    return ShopMenuItem::kKind_Exit;
}

int32 ShopMenu::StockPrice(const GridStock& stock, int32 price) {
    return stock.randomPrices ? int32(tbRandom::Next() % uint32(kShopMenuRandomPriceSpan)) + kShopMenuRandomPriceBase
                              : price;
}

bool ShopMenu::HasProgress(uint64 mask) { return (g_saveSlot.uProgressFlags & mask) == mask; }

ShopMenuItem* ShopMenu::MakeGoodEntry(const ShopDef& def, int32 i, const tbVector3& at, GridStock& stock) {
    const int32 item = def.goods[i].item;
    ShopMenuItem* entry = nullptr;
    switch (item) {
        case kGood_Offer:
            if (m_offerItem != 0) {
                entry = new ShopMenuItem(at, m_offerItem, m_offerPrice);
                if (m_offerTradeItem != 0) entry->SetLinkedItem(m_offerTradeItem);
            }
            break;
        case kGood_NextRelic: entry = StockNextRelic(at, stock); break;
        case kGood_NextArcana:
            if (g_saveSlot.uMealsToServe == 0 && i == 0) {
                entry = new ShopMenuItem(at, ItemDefines::kItem_PotionBagBig, kPotionBagPrice);
                break;
            }
            entry = StockNextArcana(at, stock);
            break;
        case kGood_NextCurio: entry = StockNextCurio(at, stock); break;
        case kGood_NextUpgrade: entry = StockNextUpgrade(at, stock); break;
        case kGood_None:
        case kGood_Empty: break;
        default:
            // The fairy's goods 230 to 233 name no good the shop sells: they stay empty
            // slots, so that the grid keeps its first entry and its links.
            if (item >= 230 && item <= 233) break;
            entry = new ShopMenuItem(at, item, def.goods[i].price);
            break;
    }
    if (!entry) entry = new ShopMenuItem(at, ShopMenuItem::kKind_Empty);
    return entry;
}

ShopMenuItem* ShopMenu::StockNextRelic(const tbVector3& at, GridStock& stock) {
    const SaveData& slot = g_saveSlot;
    int32& c = stock.cursor;
    ShopMenuItem* entry = nullptr;
    for (; c <= kLastRelicRow; ++c) {
        const SubWeaponDefinition& weapon = SubWeaponUtil::GetSubWeapon(kFirstRelicRow + c);
        if ((slot.uSubWeaponCollected & (uint64(1) << c)) || weapon.shopPrice == 0) continue;
        if (HasProgress(uint64(uint32(weapon.progressFlagMask))) || stock.all) break;
    }
    if (c <= kLastRelicRow && c != 0) {
        const SubWeaponDefinition& weapon = SubWeaponUtil::GetSubWeapon(c);
        entry = new ShopMenuItem(at, weapon.itemType, StockPrice(stock, weapon.shopPrice));
    }
    ++c;
    return entry;
}

ShopMenuItem* ShopMenu::StockNextArcana(const tbVector3& at, GridStock& stock) {
    const SaveData& slot = g_saveSlot;
    int32& c = stock.cursor;
    for (; c < kArcanaCount; ++c) {
        const ArcanaShopDef& arcana = GetArcana(c);
        if (DevoveItemTable::IsOwnedByCurrentSave(arcana.arcana)) continue;
        if (HasProgress(arcana.progressMask) || stock.all) break;
    }
    if (c >= kArcanaCount) return nullptr;
    const ArcanaShopDef& arcana = GetArcana(c);
    ShopMenuItem* entry = new ShopMenuItem(at, arcana.arcana, StockPrice(stock, arcana.price));
    if (slot.IsSubWeaponCollected(SubWeaponUtil::GetSubWeaponIndex(arcana.tradeRelic))) {
        entry->SetLinkedItem(arcana.tradeRelic);
        entry->SetPrice(0);
    }
    ++c;
    return entry;
}

ShopMenuItem* ShopMenu::StockNextCurio(const tbVector3& at, GridStock& stock) {
    const SaveData& slot = g_saveSlot;
    int32& c = stock.cursor;
    for (; c < kCurioRows; ++c) {
        const int32 weaponRow = kFirstCurioRow + c;
        const SubWeaponDefinition& weapon = SubWeaponUtil::GetSubWeapon(weaponRow);
        if ((slot.uSubWeaponCollected & (uint64(1) << weaponRow)) || weapon.shopPrice == 0) continue;
        if (HasProgress(uint64(uint32(weapon.progressFlagMask))) || stock.all || slot.uGameCompleteCount > 0) break;
    }
    if (c >= kCurioRows) return nullptr;
    const SubWeaponDefinition& weapon = SubWeaponUtil::GetSubWeapon(kFirstCurioRow + c);
    ShopMenuItem* entry = new ShopMenuItem(at, weapon.itemType, StockPrice(stock, weapon.shopPrice));
    ++c;
    return entry;
}

ShopMenuItem* ShopMenu::StockNextUpgrade(const tbVector3& at, GridStock& stock) {
    const SaveData& slot = g_saveSlot;
    int32& c = stock.cursor;
    for (; c < kUpgradeStageCount; ++c) {
        const UpgradeStageDef& stage = GetUpgradeStage(c);
        if (slot.uMealTicketCollected & (1u << (stage.upgradeNumber % 32))) continue;
        if (gkEnv::IsStageCleared(stage.stage)) break;
    }
    if (c >= kUpgradeStageCount) return nullptr;
    const UpgradeStageDef& stage = GetUpgradeStage(c);
    ShopMenuItem* entry =
        new ShopMenuItem(at, stage.upgradeNumber < 6 ? 141 : 142, StockPrice(stock, GetUpgradeStagePrice(stage.stage)));
    entry->m_upgradeNumber = stage.upgradeNumber;
    entry->m_stageLabel = c + 1;
    ++c;
    return entry;
}

void ShopMenu::LinkPastEmptyCells() {
    // An empty cell draws nothing: a cursor stopped there looks lost, and a shop with a sparse
    // row hides its exit behind it. Every move goes on to the next cell that holds something.
    const auto at = [this](int32 column, int32 row) -> ShopMenuItem* {
        const int32 index = row * m_columns + column;
        ShopMenuItem* entry = index < m_count ? m_entries[index] : nullptr;
        return entry && entry->GetKind() != ShopMenuItem::kKind_Empty ? entry : nullptr;
    };
    for (int32 i = 0; i < m_count; ++i) {
        ShopMenuItem* entry = m_entries[i];
        tbMenuAction* action = entry && m_pMenuManager ? m_pMenuManager->FindActionById(entry->GetId()) : nullptr;
        if (!action) continue;
        const int32 column = i % m_columns;
        const int32 row = i / m_columns;
        for (const int32 step : {-1, 1}) {
            // Along the row, wrapping within it.
            uint32 target = 0;
            for (int32 k = 1; k < m_columns && !target; ++k) {
                if (ShopMenuItem* next = at((column + step * k + m_columns * k) % m_columns, row))
                    target = next->GetId();
            }
            action->SetTarget(step < 0 ? kMenuInput_Left : kMenuInput_Right, target);
            // Across the rows, wrapping: the nearest filled cell of the next row that has one.
            target = 0;
            for (int32 k = 1; k < m_rows && !target; ++k) {
                const int32 other = (row + step * k + m_rows * k) % m_rows;
                for (int32 d = 0; d < m_columns && !target; ++d) {
                    for (const int32 c : {column - d, column + d}) {
                        ShopMenuItem* next = c >= 0 && c < m_columns ? at(c, other) : nullptr;
                        if (next && !target) target = next->GetId();
                    }
                }
            }
            action->SetTarget(step < 0 ? kMenuInput_Up : kMenuInput_Down, target);
        }
    }
}

// ---- selection and input -------------------------------------------------------------------

// Titles and descriptions that run long in one language get their own box and place.
void ShopMenu::PlaceForItemAndLanguage(int32 item, int32 language, tbVector3& title, tbVector3& description,
                                       f32& spacing) {
    if (item == 85 && language == 3) {
        title.x = m_titleBase.x - 0.7f;
        m_pTitle->SetBox(true, 24.5f, 0.0f, nullptr);
    } else if ((item == 15 || item == 26) && (language == 10 || language == 11)) {
        m_pDescription->SetBox(true, 16.0f, 0.0f, nullptr);
    } else if (item == 211 && language == 9) {
        title.y = m_titleBase.y + 0.2f;
        m_pTitle->SetBox(true, 24.5f, 0.0f, nullptr);
        description.y = m_descriptionBase.y + 0.2f;
    } else if (item == 211 && (language == 10 || language == 11)) {
        title.y = m_titleBase.y + 0.5f;
        m_pTitle->SetBox(true, 24.5f, 0.0f, nullptr);
        spacing = -0.2f;
        description.y = m_descriptionBase.y + 0.6f;
    } else if ((item == 210 && language == 2) || (item == 212 && language == 5)) {
        m_pDescription->SetBox(true, 15.5f, 0.0f, nullptr);
    } else if (item == 91) {
        spacing = 0.4f;
    }
    if (m_bArmorPageLayout) PlaceOnArmorPage(item, language, title, description, spacing);
    PlaceWideTitles(item, language, title, description);
}

void ShopMenu::PlaceOnArmorPage(int32 item, int32 language, tbVector3& title, tbVector3& description, f32& spacing) {
    title = tbVector3(m_titleBase.x - 0.6f, m_titleBase.y + 0.2f, m_titleBase.z);
    m_pDescription->SetBox(true, language == 3 ? 16.8f : 16.0f, 0.0f, nullptr);
    description =
        tbVector3(m_descriptionBase.x - (language == 3 ? 1.0f : 0.6f), m_descriptionBase.y + 0.5f, m_descriptionBase.z);
    if (language == 2 && item == 165) description = m_descriptionBase + tbVector3(-0.6f, -0.4f, 0.0f);
    if (language == 2 && item == 163) m_pDescription->SetBox(true, 16.8f, 0.0f, nullptr);
    if (language == 2 && item == 164) m_pDescription->SetBox(true, 16.48f, 0.0f, nullptr);
    spacing = 0.25f;
}

void ShopMenu::PlaceWideTitles(int32 item, int32 language, tbVector3& title, tbVector3& description) {
    if (item == 141 || item == 142) {
        if (language >= 9 && language <= 11) {
            title.x = m_titleBase.x - 0.9f;
            m_pTitle->SetBox(true, 17.3f, 0.0f, nullptr);
            m_pDescription->SetBox(true, 15.6f, 0.0f, nullptr);
            description += tbVector3(-0.9f, -1.2f, 0.0f);
        } else if (language == 8 || language == 2) {
            title.x = m_titleBase.x - 0.9f;
            m_pTitle->SetBox(true, 17.1f, 0.0f, nullptr);
            m_pDescription->SetBox(true, 15.6f, 0.0f, nullptr);
            description.x -= 0.9f;
        }
    }
    if (item == 223) {
        if (language == 3) {
            m_pDescription->SetBox(true, 16.8f, 0.0f, nullptr);
            description.x = m_descriptionBase.x - 1.0f;
        } else if (language == 7 || language == 1) {
            m_pDescription->SetBox(true, 16.8f, 0.0f, nullptr);
            description = tbVector3(m_descriptionBase.x - 1.0f, m_descriptionBase.y + 0.2f, m_descriptionBase.z);
        }
    }
}

// The trade label, with the traded item's icon after its text.
void ShopMenu::ShowTradeLabel(const ShopMenuItem& entry, int32 language) {
    const int32 linked = entry.GetLinkedItem();
    const bool trade = (m_offerTradeItem != 0 || linked != 0) && entry.GetKind() != ShopMenuItem::kKind_Exit;
    if (trade && m_pTrade && m_pTradeIcon) {
        const char* text = m_pMenuManager->GetText("shop_trade_label");
        m_pTrade->SetText(text ? text : "shop_trade_label");
        m_pTrade->SetVisible(true);
        m_pTrade->Update(0.0f);
        m_pTradeIcon->SetVisible(true);
        const f32 gap = (language == 2 || language == 9) ? 0.8f : 0.4f;
        const tbVector3 icon = m_pTradeIcon->GetPosition();
        m_pTradeIcon->SetPosition(tbVector3(m_pTrade->GetOffset().x + m_pTrade->GetTextWidth() + gap, icon.y, 0.0f));
        if (m_offerTradeItem == 0) m_pTradeIcon->SetItem(linked, false);
    }
    if ((entry.GetKind() == ShopMenuItem::kKind_Exit || linked == 0) && m_pTrade && m_pTradeIcon) {
        m_pTrade->SetVisible(false);
        m_pTradeIcon->SetVisible(false);
    }
}

void ShopMenu::OnSelectionChanged(uint32 id) {
    m_selectedItemId = id;
    if (m_bSkipMoveSound) {
        m_bSkipMoveSound = false;
    } else {
        PlaySound(kSound_Move);
    }
    ShopMenuItem* entry = nullptr;
    if (m_pMenuManager && m_pMenuManager->FindItemById(id)) {
        if (tbMenuAction* action = m_pMenuManager->FindActionById(id)) entry = GetEntry(int32(action->m_data));
    }
    if (!entry) return;
    if (m_pCursor) m_pCursor->SetTarget(entry->GetPosition());
    if (!m_pTitle || !m_pDescription) return;
    const int32 language = Language();
    const int32 item = entry->GetItemType();
    m_pTitle->SetOffset(m_titleBase);
    m_pTitle->SetBox(true, kShopMenuTitleBoxWidth, 0.0f, nullptr);
    m_pDescription->SetOffset(m_descriptionBase);
    m_pDescription->SetBox(true, kDescriptionBoxWidth, 0.0f, nullptr);
    entry->FillTexts(m_pTitle, m_pDescription);
    if (ShopMenuInRange(item, 170, 182)) {
        m_pTitle->SetAlignFlags(kCardTitleAlign);
        m_pTitle->SetOffset(
            tbVector3(kShopMenuTitleBoxWidth * 0.5f + m_titleBase.x - 0.8f, m_titleBase.y, m_titleBase.z));
    } else {
        m_pTitle->SetAlignFlags(m_titleAlign);
    }
    m_pTitle->Update(0.0f);
    tbVector3 title = m_pTitle->GetOffset();
    tbVector3 description = m_descriptionBase;
    const int32 lines = m_pTitle->GetLineCount();
    if (lines > 2) {
        description.y -= 2.0f;
    } else if (lines == 2) {
        description.y -= 1.0f;
    }
    for (int32 line = 0; line < lines && line < 3; ++line) {
        if (m_pTitle->GetLineWidth(line) > kTitleLineLimit) {
            title.x = m_titleBase.x - 0.8f;
            break;
        }
    }
    f32 spacing = kLineSpacing;
    PlaceForItemAndLanguage(item, language, title, description, spacing);
    m_pTitle->SetOffset(title);
    m_pDescription->SetOffset(description);
    m_pDescription->SetSpacing(spacing);

    ShowTradeLabel(*entry, language);
}

bool ShopMenu::CanChangeSelection(uint32, uint32) {
    return m_state.GetState() == kState_Browsing && !m_state.IsStatePending();
}

void ShopMenu::OnSelectAction(uint32 id) {
    if (m_state.GetState() != kState_Browsing || m_state.IsStatePending()) return;
    if (m_messageClosedAt >= 0.0f && m_clock - m_messageClosedAt < kSelectGuard) return;
    tbMenuAction* action = m_pMenuManager ? m_pMenuManager->FindActionById(id) : nullptr;
    ShopMenuItem* entry = action && m_pMenuManager->FindItemById(id) ? GetEntry(int32(action->m_data)) : nullptr;
    if (!entry) return;
    if (entry->IsExit()) {
        m_state.SetState(kState_Closing);
    } else if (entry->GetItemType() == 0) {
        PlaySound(kSound_Refused);
    } else if (entry->GetKind() == ShopMenuItem::kKind_Goods) {
        PlaySound(kSound_Choose);
        m_state.SetState(kState_Confirming);
    }
}

void ShopMenu::OnSecondaryAction(uint32 id) {
    if (m_state.GetState() != kState_Browsing || m_state.IsStatePending()) return;
    if (m_messageClosedAt >= 0.0f && m_clock - m_messageClosedAt < kSelectGuard) return;
    if (id == m_exitItemId && m_exitItemId != 0) {
        OnSelectAction(id);
    } else if (m_exitItemId != 0 && m_pMenuManager) {
        PlaySound(kSound_Move);
        m_bSkipMoveSound = true;
        m_pMenuManager->SetSelection(m_exitItemId, false, false);
    }
}

// ---- buying --------------------------------------------------------------------------------

bool ShopMenu::CanBuy(ShopMenuItem* entry) {
    const SaveData& slot = g_saveSlot;
    const int32 price = entry->GetPrice();
    const int32 item = entry->GetItemType();
    const auto refuse = [this](int32 number) {
        ShowMessage(number);
        return false;
    };
    if (entry->GetLinkedItem() != 0) {
        const int32 relic = SubWeaponUtil::GetSubWeaponIndex(entry->GetLinkedItem());
        if (!(relic < 37 && (slot.uSubWeaponCollected & (uint64(1) << relic)))) return refuse(kMessage_NoRelic);
    }
    const bool second =
        m_currencyMode == kCurrency_Second ||
        (m_currencyMode == kCurrency_Mixed && entry->m_currencyIconKind == ShopMenuItem::kCurrency_Second);
    const int32 funds = second ? int32(slot.uCoinCollectables) : GetMoney();
    if (funds < (price > 0 ? price : 0)) {
        ShowMessageKey(GetNoFundsKey(m_currencyMode, second, slot.uPlayerType, m_noFundsKey));
        return false;
    }
    // In a shop of both currencies, paying is the whole check.
    if (m_currencyMode == kCurrency_Mixed) return true;
    if (item == 62 || item == 63) {
        const uint32 limit = (slot.uPlayerType == kPlayerType_Zova || slot.uMealsToServe != 0) ? 10u : 5u;
        if (slot.uPlayerPotion >= limit) return refuse(kMessage_InventoryFull);
    }
    if (ShopMenuInRange(item, 180, 182) && slot.rCardsCheat[0] != 0 && slot.rCardsCheat[1] != 0 &&
        slot.rCardsCheat[2] != 0) {
        return refuse(kMessage_InventoryFull);
    }
    if (ShopMenuInRange(item, 48, 51) && !PlayerUtil::HasEmptyChalice()) return refuse(kMessage_InventoryFull);
    if (ShopMenuInRange(item, 202, 205) && CountEmptyDecreePlaces() == 0) return refuse(kMessage_DecreeFull);
    const int32 armor = int32(slot.uPlayerArmor);
    const bool worn =
        (slot.uPlayerType == kPlayerType_Gorvin && ShopMenuInRange(item, 12, 19) && armor == item - 11) ||
        (slot.uPlayerType == kPlayerType_Devove && ShopMenuInRange(item, 25, 30) && armor == item - 24) ||
        (slot.uPlayerType == kPlayerType_Devedid && ShopMenuInRange(item, 161, 167) && armor == item - 160) ||
        (slot.uPlayerType == kPlayerType_Zova && ShopMenuInRange(item, 207, 212) && armor == item - 206);
    if (worn) return refuse(kMessage_Equipped);
    return true;
}

void ShopMenu::UpdateConfirming() {
    if (!m_pConfirm || !m_pConfirm->HasAnswer()) return;
    if (!m_pConfirm->IsYes()) {
        m_state.SetState(kState_Browsing);
        return;
    }
    ShopMenuItem* entry = GetSelectedEntry();
    if (!entry || entry->GetKind() == ShopMenuItem::kKind_Empty) {
        ShowMessage(kMessage_NoFunds);
        return;
    }
    if (entry->IsExit()) {
        m_state.SetState(kState_Closing);
        return;
    }
    if (!CanBuy(entry)) return;
    ++m_purchaseCount;
    PlaySound(kSound_Purchase);
    PayFor(entry);
    OnPurchased(entry);
    UpdateMoneyDisplay();
    const int32 item = entry->GetItemType();
    ShowMessage(PurchaseMessage(item));
    m_purchasedItem = item;
    m_purchasedSubIndex = entry->m_upgradeNumber;
    if (item == 223 || m_bAwardImmediately) AwardPurchase();
    if (m_bCloseAfterPurchase || ClosesOnPurchase(item)) m_state.SetState(kState_Closing);
    if (std::strcmp(m_shopName, "zovaDecree") == 0 && CountEmptyDecreePlaces() <= 1) m_bCloseAfterPurchase = true;
    if (m_purchaseHook) m_purchaseHook(m_purchaseHookOwner, *this);
}

void ShopMenu::PayFor(const ShopMenuItem* entry) {
    const int32 price = entry->GetPrice();
    m_lastPricePaid = price;
    SaveData& slot = g_saveSlot;
    if (m_currencyMode == kCurrency_Second ||
        (m_currencyMode == kCurrency_Mixed && entry->m_currencyIconKind == ShopMenuItem::kCurrency_Second)) {
        const uint32 cost = price > 0 ? uint32(price) : 0u;
        slot.uCoinCollectables = slot.uCoinCollectables > cost ? slot.uCoinCollectables - cost : 0u;
    } else {
        slot.uMoneySpent += uint32(price > 0 ? price : 0);
        slot.rStats[kShopMenuStat_MoneySpent] += uint32(price > 0 ? price : 0);
        SpendMoney(price);
    }
    if (entry->GetLinkedItem() != 0) {
        const int32 relic = SubWeaponUtil::GetSubWeaponIndex(entry->GetLinkedItem());
        if (relic >= 0 && relic < 64) slot.uSubWeaponTurnedIn |= uint64(1) << relic;
        m_bRelicTraded = true;
    }
}

int32 ShopMenu::PurchaseMessage(int32 item) const {
    int32 message = kMessage_Purchase;
    if (m_currencyMode == kCurrency_Recipe) {
        message = kMessage_FirstRecipe + int32(tbRandom::Next() % 3u);
    } else if (IsArmorItem(item)) {
        message = kMessage_PurchaseArmor;
    } else if (ShopMenuInRange(item, 48, 51)) {
        message = kMessage_PurchaseIchor;
    } else if (ShopMenuInRange(item, 202, 205)) {
        message = kMessage_PurchaseDecree;
    }
    return message;
}

void ShopMenu::UpdateMessage(const tbController* controller) {
    const int32 frames = int32(m_state.GetTimeInState() * 60.0f);
    if (m_pMessageArrow) m_pMessageArrow->SetVisible(frames % kArrowBlinkFrames < kArrowShownFrames);
    if (m_state.GetTimeInState() < kShopMenuMessageGuard) return;
    static constexpr const char* kDismiss[] = {"buttonA", "buttonB", "buttonC", "start", "selectMenu", "cancelMenu"};
    for (const char* action : kDismiss) {
        if (ShopMenuIsPressed(controller, action)) {
            m_state.SetState(kState_Browsing);
            break;
        }
    }
}

void ShopMenu::UpdateClosing() {
    for (tbMenuItem* window : m_windowItems) {
        if (window) window->UpdateComponents(m_state.GetDeltaTime());
    }
    if (m_windowFrames[0] && m_windowFrames[0]->IsAnimating()) return;
    if (gkWorld::Exists() && !IsTextDisplayState()) gkWorld::GetInstance()->ClosePause();
    m_state.SetState(kState_Closed);
    if (tbAchievements::Exists()) UnlockShopFeats(tbAchievements::GetInstance());
}

void ShopMenu::UnlockShopFeats(tbAchievements* feats) const {
    const SaveData& slot = g_saveSlot;
    if (m_purchaseCount > 0 && slot.rStats[kShopMenuStat_MoneySpent] > 0)
        feats->Unlock(kFeat_FirstPurchase, 0.0f, false);
    if (slot.rStats[kShopMenuStat_MoneySpent] >= kBigSpenderTotal) feats->Unlock(kFeat_HeyBigSpender, 0.0f, false);
    if (m_bRelicTraded && (slot.uSubWeaponTurnedIn & kTradingUpBits) == kTradingUpBits) {
        feats->Unlock(kFeat_TradingUp, 0.0f, false);
    }
}

void ShopMenu::UpdateState() {
    const int32 state = m_state.GetState();
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    switch (state) {
        case kState_Opening:
            if (m_windowFrames[0] && m_windowFrames[0]->IsAnimating() &&
                !(m_currencyMode == kCurrency_Card && m_windowFrames[0]->m_fullyRevealed)) {
                break;
            }
            PlaySound(kSound_Opened);
            m_state.SetState(kState_Browsing);
            break;
        case kState_Confirming: UpdateConfirming(); break;
        case kState_Message: UpdateMessage(controller); break;
        case kState_Closing: UpdateClosing(); break;
        default: break;
    }
}

void ShopMenu::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kState_Opening:
            PlaySound(kSound_Opening);
            BuildWindows();
            if (!IsTextDisplayState() && gkWorld::Exists()) gkWorld::GetInstance()->SetShopOpen(true);
            break;
        case kState_Browsing:
            if (IsTextDisplayState() && (previous == -1 || previous == kState_Closed)) {
                BuildWindows();
                SetupDisplay();
                if (m_windowFrames[3]) m_windowFrames[3]->SetVisible(true);
            }
            m_bSkipMoveSound = true;
            if (previous == kState_Opening) {
                SetupDisplay();
                if (m_windowFrames[3]) m_windowFrames[3]->SetVisible(true);
            } else if (previous != -1 && previous != kState_Closed) {
                RefreshEntries();
                m_bSkipMoveSound = true;
                OnSelectionChanged(m_selectedItemId);
            }
            if (previous == kState_Message) m_messageClosedAt = m_clock;
            if (m_pCursor) m_pCursor->SetVisible(true);
            if (m_pTitle) m_pTitle->SetVisible(true);
            if (m_pDescription) m_pDescription->SetVisible(true);
            break;
        case kState_Confirming: {
            if (m_pCursor) m_pCursor->SetVisible(false);
            if (m_pTitle) m_pTitle->SetVisible(false);
            if (m_pDescription) m_pDescription->SetVisible(false);
            if (m_pTrade) m_pTrade->SetVisible(false);
            if (m_pTradeIcon) m_pTradeIcon->SetVisible(false);
            m_bSkipMoveSound = true;
            const f32 x =
                m_currencyMode == kCurrency_Recipe ? 12.8f : (m_currencyMode == kCurrency_Card ? 12.0f : 10.8f);
            m_pConfirm = new ConfirmPrompt(x, 7.8f, 0.0f);
            AddComponent(m_pConfirm, true);
            break;
        }
        case kState_Message:
            if (m_pMessage) m_pMessage->SetVisible(true);
            if (m_pMessageArrow) m_pMessageArrow->SetVisible(true);
            if (m_pTrade) m_pTrade->SetVisible(false);
            if (m_pTradeIcon) m_pTradeIcon->SetVisible(false);
            break;
        case kState_Closing:
            PlaySound(kSound_Closing);
            DestroyDisplay();
            ShrinkWindows();
            break;
        default: break;
    }
}

void ShopMenu::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kState_Confirming) {
        RemoveOwned(m_pConfirm);
    } else if (left == kState_Message) {
        if (m_pMessage) m_pMessage->SetVisible(false);
        if (m_pMessageArrow) m_pMessageArrow->SetVisible(false);
    } else if (left == kState_Closing) {
        DeleteWindowItems();
        if (gkWorld::Exists() && !IsTextDisplayState()) gkWorld::GetInstance()->SetShopOpen(false);
    }
}

void ShopMenu::Update(float dt) {
    m_clock += dt;
    if (m_pSpeakerMask && m_pSpeakerLine) {
        const f32 side = g_saveSlot.uPlayerType == kPlayerType_Zova ? -0.4f : 3.6f;
        const tbVector3 at = m_pSpeakerLine->GetPosition() + tbVector3(side, -0.6f, 0.0f);
        m_pSpeakerMask->AddRect(tbShape(at, 3.9f, 0.7f, 0.0f), kBlack, true);
    }
    const int32 state = m_state.GetState();
    const bool revealed = !m_windowFrames[0] || m_windowFrames[0]->m_fullyRevealed;
    if (m_pTopBar && state > kState_Closed && ((state != kState_Opening && state != kState_Closing) || revealed)) {
        int32 width = tbRenderDevice::kBaseWidth;
        int32 height = tbRenderDevice::kBaseHeight;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
        m_pTopBar->AddRect(tbShape(tbVector3(0.0f, 10.4f, 0.0f), f32(width) * 0.5f, 0.2f, 0.0f), kBlack, true);
    }
    UpdateComponents(dt);
}
