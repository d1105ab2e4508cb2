#include "menus/GearTabMenu.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GearItems.h"
#include "framework/ItemDefines.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "framework/ZovaDefines.h"
#include "math/tbMathUtil.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/TabPageParts.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

using namespace TabPageParts;

constexpr f32 kSlotY = -8.8f;
constexpr f32 kSlotZ = -5.0f;
constexpr f32 kGearTabMenuCursorZ = -10.0f;
constexpr uint32 kBloodSkullDialogueBit = 1u << 9;
constexpr const char* kGearTabMenuItemsBundle = "HUD/items.anb";

enum Item : int32 {
    kItem_HealthUpgrade = 10,
    kItem_FirstHeroWeapon = 20,
    kItem_WeaponUpgrade = 21,
    kItem_RelicTrade = 33,
    kItem_PotionBagBig = 68,
    kItem_KingWeapon = 206,
    kItem_FirstCrown = 213,
    kItem_LastCrown = 216,
    kItem_FancyCollection = 227,
};
/// The king's cosmetics in their line order, with the plain variant each shows while off.
constexpr struct { int32 item, plain; } kCosmetics[] = {{218, 224}, {219, 225}, {221, 226}};
constexpr int32 kCosmeticAlt = 220;
constexpr int32 kPotionsForBigBag = 10;

int32 GearTabMenuLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
f32 KanjiLift() { return GearTabMenuLanguage() == kLanguage_JapaneseKanji ? 0.4f : 0.0f; }

}  // namespace

tbVector3 GearTabMenu::SlotPosition(int32 slot) {
    return tbVector3(f32(slot) * 4.8f - 12.8f + (slot >= 3 ? 1.6f : 0.0f), kSlotY, kSlotZ);
}

GearTabMenu::GearTabMenu(tbRenderPass* pass) : m_touchInput(this), m_renderPass(pass) {
    AddComponent(&m_sound, false);
    AddComponent(&m_touchInput, false);
    m_strings.Load(kStrings, GearTabMenuLanguage());
    Build();
}

GearTabMenu::~GearTabMenu() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_touchInput);
    m_strings.Release();
}

void GearTabMenu::Build() {
    TiledRectAnim* frame = MakePanel(m_renderPass, "cornerOut", "barThin", 20, 8);
    frame->SetPosition(-16.0f, 7.2f, 10.0f);
    AddComponent(frame, true);

    m_pTitleText = MakeText(m_renderPass, " ", kTitleColour, true, 20.0f, tbRenderObjectFont::kAlign_Centre);
    m_pTitleText->SetPosition(tbVector3(0.0f, 6.2f, 0.0f));
    AddComponent(m_pTitleText, true);
    m_pDescText = MakeText(m_renderPass, " ", kWhite, true, 24.0f, tbRenderObjectFont::kAlign_Left);
    m_pDescText->SetPosition(tbVector3(0.0f, 4.6f, -4.0f));
    m_pDescText->SetSpacing(0.2f);
    AddComponent(m_pDescText, true);

    m_pCursor = new tbAnimComponent(m_renderPass);
    m_pCursor->SetAnimResource(kCursors);
    m_pCursor->PlaySequence("selectionFrame", -1, 1.0f);
    AddComponent(m_pCursor, true);

    for (int32 i = 0; i < kSlots; ++i) {
        const tbVector3 at = SlotPosition(i);
        AddComponent(MakeCellFrame(m_renderPass, at.x, at.y), true);
        const int32 item = GetGearItem(i);
        auto* icon = new ItemIcon(m_renderPass, at, false, item);
        AddComponent(icon, true);
        m_slotIcons[i] = icon;
        m_slotItems[i] = item;
        ShowBloodSkull(icon);
        if (item == kBloodSkullItem) icon->SetPosition(at);
        m_touchInput.AddRegion(i, tbVector3(at.x, at.y, 0.0f), tbVector3(2.2f, 2.2f, 0.0f));
    }
    RefreshSlots();
    Select(0, false);
}

void GearTabMenu::ShowBloodSkull(ItemIcon* icon) const {
    if (!icon || icon->GetItemType() != kBloodSkullItem || !icon->GetPicture()) return;
    const SaveData& save = SaveManager::GetSaveSlot();
    const bool early =
        save.CountStageCollectables() < kBloodSkullFinalCount || (save.uDialogueFlags & kBloodSkullDialogueBit);
    icon->GetPicture()->SetLook(kGearTabMenuItemsBundle, -1);
    icon->GetPicture()->PlayLook(early ? "bloodSkull" : "bloodSkullFinal", -1, 1.0f);
}

void GearTabMenu::ClearDetails() { m_details.Clear(*this); }

int32 GearTabMenu::CountDetailIcons() const { return m_details.CountIcons(); }

ItemIcon* GearTabMenu::AddDetailIcon(int32 item, const tbVector3& at) {
    for (ItemIcon*& slot : m_details.icons) {
        if (slot) continue;
        slot = new ItemIcon(m_renderPass, at, false, item);
        slot->SetVisible(m_bShown);
        AddComponent(slot, true);
        return slot;
    }
    return nullptr;
}

void GearTabMenu::Select(int32 slot, bool withSound) {
    if (slot < 0 || slot >= kSlots) return;
    if (m_slotIcons[slot]) {
        const tbVector3 at = m_slotIcons[slot]->GetPosition();
        m_pCursor->SetPosition(tbVector3(at.x, kSlotY, kGearTabMenuCursorZ));
    }
    if (withSound && slot != m_currentSlot) MenuSound::Play(m_sound, kSound_Select, MenuSound::kScene_Game);
    m_currentSlot = slot;
    ClearDetails();
    const int32 item = m_slotItems[slot];
    const char* nameKey = ItemDefines::Get(item).nameKey;
    if (item == 0 || !nameKey || (nameKey[0] == ' ' && nameKey[1] == '\0')) {
        m_pTitleText->SetText(" ");
        m_pDescText->SetText(" ");
        return;
    }
    SetItemTexts(item, m_pTitleText, m_pDescText, m_strings);
    AddExtras(item);
}

void GearTabMenu::AddExtras(int32 item) {
    const SaveData& save = SaveManager::GetSaveSlot();
    const f32 descY = m_pDescText->GetPosition().y;
    switch (item) {
        case kItem_FirstHeroWeapon:
            for (int32 b = 0; b < 3; ++b) {
                if (save.uPlayerUpgrades & (1u << uint32(b))) {
                    AddDetailIcon(kItem_WeaponUpgrade + b,
                                  tbVector3(f32(b) * 3.4f - 3.4f, descY - 3.9f + KanjiLift(), 0.0f));
                }
            }
            break;
        case kItem_HealthUpgrade:
            if (save.uPlayerType == uint32(kPlayerType_Devove) && save.GetMaxPotions() == uint32(kPotionsForBigBag)) {
                AddDetailIcon(kItem_PotionBagBig, tbVector3(0.0f, -2.4f, 0.0f));
            }
            break;
        case kItem_RelicTrade:
            for (int32 s = 1; s <= 8; ++s) {
                if (!((save.uSubWeaponCollected >> uint32(s)) & 1u)) continue;
                ItemIcon* icon = AddDetailIcon(SubWeaponUtil::GetSubWeaponItemType(s),
                                               tbVector3(f32(s) * 2.4f - 10.8f, -2.4f, 0.0f));
                if (icon && ((save.uSubWeaponTurnedIn >> uint32(s)) & 1u)) {
                    if (IconAnim* overlay = icon->CreateOverlay(m_renderPass)) {
                        overlay->SetLook("HUD/HUD.anb", -1);
                        overlay->PlayLook("devoveOverheatIcon", -1, 1.0f);
                    }
                }
            }
            break;
        case kItem_KingWeapon:
            // Every owned ability keeps its own place, so a missing one leaves a gap.
            for (int32 a = kItem_FirstCrown; a <= kItem_LastCrown; ++a) {
                if (ZovaDefines::IsAbilityOwned(a)) {
                    AddDetailIcon(a,
                                  tbVector3(f32(a - kItem_FirstCrown) * 3.2f - 4.9f, descY - 4.2f + KanjiLift(), 0.0f));
                }
            }
            break;
        case kItem_FancyCollection: {
            m_pTitleText->SetText(" ");
            m_pDescText->SetText(" ");
            int32 line = 0;
            for (const auto& c : kCosmetics) {
                if (!ZovaDefines::IsAbilityOwned(c.item)) continue;
                int32 shown = c.item;
                if (shown == kCosmetics[1].item && ZovaDefines::IsAbilityActive(kCosmeticAlt)) shown = kCosmeticAlt;
                if (!ZovaDefines::IsAbilityActive(shown)) shown = c.plain;
                const f32 y = 4.0f - 3.2f * f32(line) + KanjiLift();
                AddDetailIcon(shown, tbVector3(-9.4f, y, 0.0f));
                const char* key = ItemDefines::Get(shown).nameKey;
                const char* name = key && m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
                tbTextComponent* text = MakeText(m_renderPass, name ? name : (key ? key : " "), kWhite, true, 22.4f,
                                                 tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Top |
                                                     tbRenderObjectFont::kAlign_IgnoreBox);
                text->SetPosition(tbVector3(-8.2f, y + 0.3f, 0.0f));
                text->SetVisible(m_bShown);
                AddComponent(text, true);
                m_details.texts[line] = text;
                ++line;
            }
            break;
        }
        default: break;
    }
}

void GearTabMenu::RefreshSlots() {
    for (int32 i = 0; i < kSlots; ++i) {
        const int32 item = GetGearItem(i);
        if (!m_slotIcons[i] || m_slotIcons[i]->GetItemType() == item) continue;
        m_slotIcons[i]->SetItem(item, true);
        m_slotItems[i] = item;
        m_slotIcons[i]->SetVisible(true);
        ShowBloodSkull(m_slotIcons[i]);
        if (item == kBloodSkullItem) m_slotIcons[i]->SetPosition(tbVector3(12.8f, kSlotY, kSlotZ));
        if (i == m_currentSlot) Select(m_currentSlot, false);
    }
}

void GearTabMenu::Update(float dt) {
    if (m_bShown) {
        LevelState& level = g_sessionManager.GetLevelState();
        if (level.m_newItem) {
            level.m_newItem = false;
            Select(m_currentSlot, false);
        }
        RefreshSlots();
    }
    UpdateComponents(dt);
}

void GearTabMenu::SetVisible(bool visible) {
    m_bShown = visible;
    TabPageParts::SetVisible(*this, visible);
    if (visible) RefreshSlots();
}

void GearTabMenu::Show() {
    m_touchInput.SetEnabled(true);
    SetVisible(true);
    Select(m_currentSlot, false);
}

void GearTabMenu::Hide() {
    m_touchInput.SetEnabled(false);
    SetVisible(false);
}

void GearTabMenu::RefreshLanguage(bool isCurrent) {
    m_strings.RefreshLanguage(GearTabMenuLanguage());
    Select(m_currentSlot, false);
    if (!isCurrent) {
        m_details.Hide();
    }
}

void GearTabMenu::OnTouchArea(int32 slot) {
    if (tbGameFlow::IsChangingState()) return;
    Select(slot, true);
}
