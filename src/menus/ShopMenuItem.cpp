#include "menus/ShopMenuItem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GearItems.h"
#include "framework/HeroTypeDefs.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "menus/IconAnim.h"
#include "menus/ShopCatalogue.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

using namespace ItemDefines;

constexpr f32 kShopMenuItemBoxWidth = 6.0f;
constexpr uint32 kShopMenuItemAlignCentre = 36;
constexpr uint32 kShopMenuItemFollowPosition = 1;
constexpr f32 kBlinkUpTime = 0.2f;
constexpr f32 kBlinkStepTime = 0.1f;
constexpr f32 kBlinkDownTime = 0.4f;
constexpr int32 kTextDisplayState = 332;
constexpr const char* kShopOffsetNode = "shop_offset";
constexpr const char* kZovaCoinIcon = "zovaCoinIcon";
constexpr const char* kShopMenuItemHudBundle = "HUD/HUD.anb";

constexpr int32 kExitItems[4] = {52, 53, 55, 56};

/// Runs the entry's blink from the component list the menu manager updates.
class BlinkTicker : public tbComponent {
public:
    explicit BlinkTicker(ShopMenuItem* item) : m_item(item) {}
    void Update(float dt) override { m_item->UpdateBlink(dt); }

private:
    ShopMenuItem* m_item;
};

int32 ShopMenuItemLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
bool ShopMenuItemIsWideLanguage(int32 language) { return language >= 9 && language <= 11; }
bool IsDecree(int32 item) { return item >= 203 && item <= 205; }
bool IsIchor(int32 item) { return item >= 48 && item <= 51; }

bool IsShowable(int32 item) {
    if (item <= 0 || item >= kItemTypeCount) return false;
    const char* file = ItemDefines::Get(item).iconAnim;
    return file && file[0] != '\0' && !(file[0] == ' ' && file[1] == '\0');
}

tbTextComponent* MakeLabel(const char* font, const char* text, uint32 colour) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(&passMenu, font)
                    .Content(text ? text : " ")
                    .Colour(colour)
                    .Box(true, kShopMenuItemBoxWidth, 0.0f)
                    .Align(kShopMenuItemAlignCentre));
    label->SetVisible(true);
    return label;
}

/// The bit of an armour good in uArmorCollected; -1 for other goods.
int32 ArmorBit(int32 item) {
    if (item >= 12 && item <= 17) return item - 12;
    if (item >= 25 && item <= 29) return item - 25;
    if (item >= 161 && item <= 166) return item - 161;
    if (item >= 207 && item <= 212) return item - 207;
    return -1;
}

/// The uSubWeaponCollected bit of the relics a shop sells outright.
int32 RelicBit(int32 item) {
    constexpr struct {
        int32 item, bit;
    } kBits[] = {{35, 1},   {42, 8},   {45, 11},  {46, 12},  {190, 28}, {191, 27}, {192, 31},
                 {193, 32}, {194, 34}, {195, 33}, {196, 30}, {197, 25}, {198, 29}, {199, 26}};
    for (const auto& row : kBits) {
        if (row.item == item) return row.bit;
    }
    return -1;
}

ShopMenuItem::StageNameSource s_shopMenuItemStageNames = nullptr;

/// A stage the level maps do not name shows a blank name.
const char* StageNameKey(int32 stage) {
    const char* key = s_shopMenuItemStageNames ? s_shopMenuItemStageNames(stage) : nullptr;
    return key ? key : " ";
}

constexpr uint32 kDecorationsUnlocked = 0x800;
constexpr uint32 kTowerAbilitiesUnlocked = 0x20;
constexpr int32 kLockedDecorationPrice = 100000;

}  // namespace

void ShopMenuItem::SetStageNameSource(StageNameSource source) { s_shopMenuItemStageNames = source; }

constexpr uint32 ShopMenuItem::kBlinkColors[3];

ShopMenuItem::ShopMenuItem(const tbVector3& position, int32 itemType, int32 price)
    : m_itemType(itemType), m_kind(kKind_Goods), m_price(price) {
    Init(position);
    if (IsShowable(itemType)) {
        SkinIcon(itemType);
        bool hidePrice = false;
        const tbVector3 offset = IconOffset(itemType, &hidePrice);
        m_pIcon->SetOffset(offset);
        if (IsDecree(itemType)) {
            m_pDecreeBackdrop = new IconAnim(&passMenu);
            m_pDecreeBackdrop->SetLook(IconAnim::kDecreeBundle, -1);
            m_pDecreeBackdrop->PlayLook(IconAnim::kDecreeBackdrop, -1, 1.0f);
            tbVector3 at = offset;
            if (m_pDecreeBackdrop->HasNode(kShopOffsetNode)) at += m_pIcon->GetNodePosition(kShopOffsetNode);
            m_pDecreeBackdrop->SetOffset(at + tbVector3(0.0f, 0.0f, 0.01f));
            m_pDecreeBackdrop->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
            AddComponent(m_pDecreeBackdrop, true);
        }
        m_pPriceText = MakeLabel(kFont, " ", kPriceColor);
        m_pPriceText->SetOffset(tbVector3(0.0f, -2.0f, 0.0f));
        m_pPriceText->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
        m_priceTextBase = tbVector3(0.0f, -2.0f, 0.0f);
        if (hidePrice) m_pPriceText->SetVisible(false);
        if (itemType == 186 || itemType == 185) {
            m_pCurrencyIcon = new IconAnim(&passMenu);
            const uint32 hero = g_saveSlot.uPlayerType;
            if (itemType == 186) {
                m_pCurrencyIcon->SetLook(kShopMenuItemHudBundle, -1);
                m_pCurrencyIcon->PlayLook(kZovaCoinIcon, -1, 1.0f);
            } else {
                m_pCurrencyIcon->SetLook(HeroTypeDefs::GetHudAnim(hero), -1);
                m_pCurrencyIcon->PlayLook(HeroTypeDefs::GetMoneyIcon(hero), -1, 1.0f);
            }
            m_pCurrencyIcon->SetOffset(offset + tbVector3(0.0f, 0.1f, 0.0f));
            m_pCurrencyIcon->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
            AddComponent(m_pCurrencyIcon, true);
        }
        AddComponent(m_pPriceText, true);
        SetPrice(price);
    }
    Refresh();
}

ShopMenuItem::ShopMenuItem(const tbVector3& position, int32 kind) : m_kind(kind) {
    Init(position);
    if (kind >= kKind_Exit && kind <= kKind_DoneExit) {
        m_itemType = kExitItems[kind];
        MakeExitLabel();
    } else if (kind == kKind_Empty) {
        m_itemType = ShopCatalogue::kGood_Empty;
    }
}

ShopMenuItem::~ShopMenuItem() { m_strings.Release(); }

void ShopMenuItem::Init(const tbVector3& position) {
    m_position = position;
    m_strings.Load(kStrings, ShopMenuItemLanguage());
    AddComponent(new BlinkTicker(this), true);
    m_pTransform = new tbTransformComponent();
    m_pTransform->SetPosition(position);
    AddComponent(m_pTransform, true);
}

const char* ShopMenuItem::String(const char* key) const {
    const char* text = m_strings.IsLoaded() && key ? m_strings.GetString(key) : nullptr;
    return text ? text : (key ? key : " ");
}

tbVector3 ShopMenuItem::GetPosition() const { return m_pTransform->GetPosition(); }

void ShopMenuItem::SetPosition(const tbVector3& position) {
    m_position = position;
    m_pTransform->SetPosition(position);
}

void ShopMenuItem::SkinIcon(int32 itemType) {
    const ItemDefinition& row = ItemDefines::Get(itemType);
    if (!m_pIcon) {
        m_pIcon = new IconAnim(&passMenu);
        m_pIcon->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
        AddComponent(m_pIcon, true);
    }
    m_pIcon->SetLook(row.iconAnim, row.animPalette);
    m_pIcon->PlayLook(row.sequence, -1, 1.0f);
    if (row.frame >= 0) {
        m_pIcon->SetLookFrame(row.frame);
        m_pIcon->SetSpeed(0.0f);
    }
    if (itemType == kItem_MidasCoin && g_sessionManager.IsJapanese()) {
        m_pIcon->PlayLook(IconAnim::kJapaneseSequence, 1, 1.0f);
        m_pIcon->SetLookFrame(0);
    }
    if (row.renderPalette != -1) m_pIcon->SetRenderPalette(row.renderPalette);
}

tbVector3 ShopMenuItem::IconOffset(int32 itemType, bool* hidePrice) const {
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    if (IsIchor(itemType) && m_price == 0) {
        offset.y -= 0.6f;
        *hidePrice = true;
    } else if (itemType >= 218 && itemType <= 226) {
        offset.y = -0.1f;
    } else if (itemType >= 231 && itemType <= 233) {
        offset.y -= 1.4f;
        *hidePrice = true;
    } else if (itemType == 230) {
        *hidePrice = true;
    } else if (itemType == 183) {
        offset.y -= 0.6f;
    }
    if (m_pIcon && m_pIcon->HasNode(kShopOffsetNode)) offset += m_pIcon->GetNodePosition(kShopOffsetNode);
    return offset;
}

void ShopMenuItem::MakeExitLabel() {
    const bool wide = ShopMenuItemIsWideLanguage(ShopMenuItemLanguage());
    if (!m_pExitLabel) {
        m_pExitLabel = MakeLabel(wide ? kWideFont : kFont, String("shop_exit_icon"), kLabelColor);
        m_pExitLabel->SetOffset(wide ? tbVector3(0.1f, -1.4f, 0.0f) : tbVector3(0.01f, -1.0f, 0.0f));
        m_pExitLabel->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
        AddComponent(m_pExitLabel, true);
        return;
    }
    m_pExitLabel->SetText(String("shop_exit_icon"));
    m_pExitLabel->SetVisible(true);
}

void ShopMenuItem::ShowExitLabel(bool visible) {
    if (m_pExitLabel) m_pExitLabel->SetVisible(visible);
}

void ShopMenuItem::SetKind(int32 kind) {
    m_kind = kind;
    if (kind == kKind_Empty) {
        m_itemType = ShopCatalogue::kGood_Empty;
        if (m_pIcon) m_pIcon->SetVisible(false);
        if (m_pDecreeBackdrop) m_pDecreeBackdrop->SetVisible(false);
        if (m_pCurrencyIcon) m_pCurrencyIcon->SetVisible(false);
    } else if (kind >= kKind_Exit && kind <= kKind_DoneExit) {
        m_itemType = kExitItems[kind];
        MakeExitLabel();
        RemoveVisual(m_pIcon);
        RemoveVisual(m_pDecreeBackdrop);
        RemoveVisual(m_pPriceText);
        RemoveVisual(m_pCurrencyIcon);
    }
    if (m_pPriceText) m_pPriceText->SetVisible(false);
}

void ShopMenuItem::SetItem(int32 itemType, int32 price) {
    m_itemType = itemType;
    m_price = price;
    if (!IsShowable(itemType)) {
        SetVisible(false, true, true);
        ShowExitLabel(false);
        return;
    }
    m_kind = kKind_Goods;
    SkinIcon(itemType);
    bool hidePrice = false;
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    if (IsIchor(itemType) && price == 0) {
        offset.y -= 0.6f;
        hidePrice = true;
    }
    if (m_pIcon->HasNode(kShopOffsetNode)) offset += m_pIcon->GetNodePosition(kShopOffsetNode);
    if (IsDecree(itemType)) {
        if (!m_pDecreeBackdrop) {
            m_pDecreeBackdrop = new IconAnim(&passMenu);
            m_pDecreeBackdrop->SetLook(IconAnim::kDecreeBundle, -1);
            m_pDecreeBackdrop->PlayLook(IconAnim::kDecreeBackdrop, -1, 1.0f);
            m_pDecreeBackdrop->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
            AddComponent(m_pDecreeBackdrop, true);
        }
        m_pDecreeBackdrop->SetOffset(offset + tbVector3(0.0f, 0.0f, 0.01f));
    } else if (m_pDecreeBackdrop) {
        m_pDecreeBackdrop->SetVisible(false);
    }
    if (!m_pPriceText) {
        m_pPriceText = MakeLabel(kFont, " ", kPriceColor);
        m_priceTextBase = tbVector3(0.0f, -2.0f, 0.0f);
        m_pPriceText->SetOffset(m_priceTextBase);
        m_pPriceText->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
        AddComponent(m_pPriceText, true);
    }
    SetPrice(price);
    SetVisible(true, true, true);
    // Showing the entry shows every visual: the ones its good does without are hidden again.
    if (m_pDecreeBackdrop && !IsDecree(itemType)) m_pDecreeBackdrop->SetVisible(false);
    if (hidePrice) m_pPriceText->SetVisible(false);
    ShowExitLabel(false);
}

void ShopMenuItem::SetPrice(int32 price) {
    m_price = price;
    if (!m_pPriceText) return;
    char text[16];
    const int32 length = std::snprintf(text, sizeof(text), "%i", price);
    m_pPriceText->SetText(text);
    tbVector3 at = m_priceTextBase;
    at.x += m_pCurrencyIcon ? 0.5f : 0.0f;
    if (length % 2 == 1) at.x = -0.05f;
    m_pPriceText->SetOffset(at);
    if (!m_pCurrencyIcon) return;
    if (m_currencyIconKind == kCurrency_Money) {
        m_pCurrencyIcon->SetOffset(at + tbVector3(-1.4f, 0.1f, 0.0f));
    } else if (m_currencyIconKind == kCurrency_Second) {
        m_pCurrencyIcon->SetOffset(at + tbVector3(-0.7f, 0.2f, 0.0f));
    }
}

void ShopMenuItem::SetPriceVisible(bool visible) {
    if (m_pPriceText) m_pPriceText->SetVisible(visible);
}

void ShopMenuItem::SetSoldOut() {
    if (m_kind == kKind_Empty) return;
    m_kind = kKind_Empty;
    if (tbAnimComponent* anim = FindComponent<tbAnimComponent>()) anim->SetVisible(false);
    if (tbTextComponent* text = FindComponent<tbTextComponent>()) text->SetVisible(false);
    m_itemType = ShopCatalogue::kGood_Empty;
    if (m_pCurrencyIcon) m_pCurrencyIcon->SetVisible(false);
}

void ShopMenuItem::Refresh() {
    using namespace ZovaDefines;
    const SaveData& slot = g_saveSlot;
    const int32 item = m_itemType;
    if (item == kItem_MagicUpgrade || item == kItem_DevoveMagicUpgrade) {
        RefreshLadderPrice(item, slot.uPlayerMagicUpgrade);
    } else if (item == kItem_ZovaHealthUpgrade) {
        m_currencyIconKind = kCurrency_Money;
        RefreshLadderPrice(item, slot.uPlayerHealthUpgrade);
    } else if (item == kItem_ZovaMagicUpgrade) {
        m_currencyIconKind = kCurrency_Second;
        RefreshLadderPrice(item, slot.uPlayerMagicUpgrade);
    } else if (item == kItem_DevoveHealthPotionMax) {
        RefreshPotionPrice();
    } else if (item == kItem_PotionBagBig) {
        if (slot.uMealsToServe != 0) SetSoldOut();
    } else if (item == kItem_MealTicket) {
        RefreshMealTicketPrice();
    } else if (ArmorBit(item) >= 0) {
        if (slot.uArmorCollected & (1u << ArmorBit(item))) SetPrice(0);
    } else if (item == 167) {
        if (tbGameFlow::GetState() != kTextDisplayState) {
            if (slot.uArmorCollected & (1u << 6)) {
                SetPrice(0);
            } else {
                SetSoldOut();
            }
        }
    } else if (item >= kItem_ChargeUpgrade && item <= kItem_SparkUpgrade) {
        if (slot.uPlayerUpgrades & HeroTypeDefs::GetUpgradeBit(item)) SetSoldOut();
    } else if (RelicBit(item) >= 0) {
        if (slot.uSubWeaponCollected & (uint64(1) << RelicBit(item))) SetSoldOut();
    } else if (item == kAbility_Cry || item == kAbility_BashMagnet) {
        if (slot.uPlayerUpgrades & GetAbilityMask(item)) SetSoldOut();
    } else if (item == kAbility_Pose || item == kAbility_SlideSpark) {
        if ((slot.uPlayerUpgrades & GetAbilityMask(item)) || !(slot.uTowerFlags & kTowerAbilitiesUnlocked)) {
            SetSoldOut();
        }
    } else if (item == kAbility_FancyHUD || item == kAbility_FancyCards) {
        RefreshDecorationPrice(item);
    } else if (item == kAbility_FancyHub || item == kAbility_FancierHub) {
        RefreshHubStylePrice();
    } else if (item == 223) {
        RefreshLastDecorationPrice();
    } else if (item >= 171 && item <= 174 && m_price == 0) {
        // The card shop offers a pack of a group not yet unlocked for nothing: it shows locked.
        if (m_pIcon) m_pIcon->PlayLook("cardLocked", -1, 1.0f);
        if (m_pPriceText) m_pPriceText->SetVisible(false);
    }
}

void ShopMenuItem::RefreshLadderPrice(int32 good, uint32 level) {
    const int32 price = ShopCatalogue::GetLadderPrice(good, level & 0xffu);
    if (price < 0) {
        SetSoldOut();
    } else {
        SetPrice(price);
    }
}

void ShopMenuItem::RefreshPotionPrice() {
    const SaveData& slot = g_saveSlot;
    const int32 room = int32(slot.GetMaxPotions()) - int32(slot.uPlayerPotion);
    const int32 unit = ShopCatalogue::kPotionUnitPrice;
    if (room < 1 || slot.uPlayerMoney < uint32(unit)) {
        SetPrice(unit);
    } else {
        const int32 affordable = int32(slot.uPlayerMoney / uint32(unit)) * unit;
        SetPrice(unit * room < affordable ? unit * room : affordable);
    }
}

void ShopMenuItem::RefreshMealTicketPrice() {
    const SaveData& slot = g_saveSlot;
    int32 price = -1;
    for (int32 i = 0; i < 3 && price < 0; ++i) {
        if ((slot.uMealTicketCollected & (1u << (3 + i))) == 0) price = ShopCatalogue::kMealTicketPrices[i];
    }
    if (price < 0 && (slot.uMealTicketCollected & 0x7u) != 0x7u) price = ShopCatalogue::kLateMealTicketPrice;
    if (price < 0) {
        SetSoldOut();
    } else {
        SetPrice(price);
    }
}

void ShopMenuItem::RefreshDecorationPrice(int32 item) {
    const SaveData& slot = g_saveSlot;
    const uint32 mask = ZovaDefines::GetAbilityMask(item);
    if (!(slot.uMapEncounterFlags & kDecorationsUnlocked)) {
        SetPrice(kLockedDecorationPrice);
    } else if ((slot.uPlayerUpgrades & mask) && (slot.uPlayerUpgradesActive & mask)) {
        SetItem(item == ZovaDefines::kAbility_FancyHUD ? 224 : 226, 0);
    } else if (slot.uPlayerUpgrades & mask) {
        SetPrice(0);
    } else {
        SetPrice(ZovaDefines::GetAbilityPrice(item));
    }
}

void ShopMenuItem::RefreshHubStylePrice() {
    using namespace ZovaDefines;
    const SaveData& slot = g_saveSlot;
    const auto owned = [](int32 good) { return (g_saveSlot.uPlayerUpgrades & GetAbilityMask(good)) != 0; };
    const auto active = [](int32 good) { return (g_saveSlot.uPlayerUpgradesActive & GetAbilityMask(good)) != 0; };
    if (!(slot.uMapEncounterFlags & kDecorationsUnlocked)) {
        SetPrice(kLockedDecorationPrice);
    } else if (active(kAbility_FancierHub)) {
        SetItem(225, 0);
    } else if (active(kAbility_FancyHub)) {
        SetItem(kAbility_FancierHub, owned(kAbility_FancierHub) ? 0 : GetAbilityPrice(kAbility_FancierHub));
    } else {
        SetItem(kAbility_FancyHub, owned(kAbility_FancyHub) ? 0 : GetAbilityPrice(kAbility_FancyHub));
    }
}

void ShopMenuItem::RefreshLastDecorationPrice() {
    if (!(g_saveSlot.uMapEncounterFlags & kDecorationsUnlocked)) {
        SetPrice(kLockedDecorationPrice);
    } else if (ZovaDefines::IsAbilityOwned(223)) {
        m_itemType = 0;
        m_price = 0;
        SetVisible(false, true, true);
        ShowExitLabel(false);
    } else {
        SetPrice(ZovaDefines::GetAbilityPrice(223));
    }
}

void ShopMenuItem::FillTexts(tbTextComponent* name, tbTextComponent* description) {
    TB_ASSERT(name, "pName");
    TB_ASSERT(description, "pDescription");
    if (!name || !description) return;
    const ItemDefinition& row = ItemDefines::Get(m_itemType);
    if ((m_itemType == 141 || m_itemType == 142) && m_stageLabel != 0) {
        char text[512];
        std::snprintf(text, sizeof(text), String("upgradeShop_split"), String(StageNameKey(m_stageLabel)),
                      String(row.nameKey));
        name->SetText(text);
    } else {
        name->SetText(String(row.nameKey));
    }
    const char* key = row.descriptionKey;
    if (m_itemType == kItem_SkeletonSummon && !SaveData::UsesRelicInputForCampaign()) {
        key = "relic_ddvk_skeleton_desc_lvl1_alt";
    } else if (m_itemType == kItem_ArmorZovaMagic && g_saveSlot.uGameCompleteCount > 0) {
        key = "armor_zvk_magic_desc_ngplus";
    }
    description->SetText(String(key));
    // A gear good's description counts what the hero already holds ("Health 2 of 6"): written
    // through the item texts it shows those counts instead of its format's placeholders, and
    // the good keeps the name the shop gives it.
    if (std::strchr(String(key), '%') && m_strings.IsLoaded()) {
        const std::string shownName = name->GetText() ? name->GetText() : "";
        SetItemTexts(m_itemType, name, description, m_strings);
        name->SetText(shownName.c_str());
    }
}

void ShopMenuItem::SetNew(bool isNew) {
    if (!m_pNewLabel) {
        if (!isNew) return;
        const int32 language = ShopMenuItemLanguage();
        const char* text = (language == 9 || language == 10) ? "!" : String("shop_label_new");
        m_pNewLabel = MakeLabel(kFont, text, kLabelColor);
        m_pNewLabel->SetOffset(tbVector3(0.01f, -1.3f, 0.0f));
        m_pNewLabel->SetFollowTarget(m_pTransform, kShopMenuItemFollowPosition);
        AddComponent(m_pNewLabel, true);
        return;
    }
    if (isNew) {
        m_bBlinkUp = true;
        m_blinkTimer = kBlinkUpTime;
        m_pNewLabel->SetVisible(true);
        return;
    }
    RemoveVisual(m_pNewLabel);
}

void ShopMenuItem::UpdateBlink(f32 dt) {
    if (!m_pNewLabel) return;
    m_blinkTimer -= dt;
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = kBlinkStepTime;
        if (m_bBlinkUp) {
            if (++m_blinkIndex >= 3) {
                m_blinkIndex = 2;
                m_bBlinkUp = false;
                m_blinkTimer = kBlinkUpTime;
            }
        } else if (m_blinkIndex == 0 || --m_blinkIndex == 0) {
            m_bBlinkUp = true;
            m_blinkTimer = kBlinkDownTime;
        }
    }
    m_pNewLabel->SetColor(kBlinkColors[m_blinkIndex]);
}

void ShopMenuItem::Update(float dt) { UpdateComponents(dt); }
