#include "menus/RelicUpgradeMenu.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/HeroTypeDefs.h"
#include "framework/ItemDefines.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "menus/BlinkingCursor.h"
#include "menus/ConfirmPrompt.h"
#include "menus/IconAnim.h"
#include "menus/MenuLayout.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kLevelKeys[RelicUpgradeMenu::kMaxEntries] = {
    "relic_ddvk_sickle_desc_lvl%i",  "relic_ddvk_wheel_desc_lvl%i",   "relic_ddvk_claw_desc_lvl%i",
    "relic_ddvk_healing_desc_lvl%i", "relic_ddvk_lantern_desc_lvl%i", "relic_ddvk_mirror_desc_lvl%i",
    "relic_ddvk_rebound_desc_lvl%i", "relic_ddvk_feather_desc_lvl%i", "relic_ddvk_blink_desc_lvl%i",
    "relic_ddvk_time_desc_lvl%i",    "relic_ddvk_skeleton_desc_lvl%i"};
constexpr uint32 kRelicUpgradeMenuAlign = 0x51;
constexpr uint32 kRelicUpgradeMenuSpeakerAlign = 84;
constexpr int32 kCaltropsSlot = 24;
constexpr int32 kRelicUpgradeMenuPlaceholderItem = 149;
constexpr int32 kRelicUpgradeMenuPlaceholderPrice = 9999;
constexpr int32 kRelicUpgradeMenuFlag_CurioPortrait = 258;
constexpr int32 kRelicUpgradeMenuStat_MoneySpent = 3;
constexpr const char* kRelicUpgradeMenuNoFunds = "shop_nofunds";
constexpr f32 kInputGuard = 0.1f;
constexpr f32 kRelicUpgradeMenuMessageGuard = 0.2f;
constexpr int32 kSound_Paid = 383;
constexpr int32 kSound_Presented = 384;

tbTextComponent* RelicUpgradeMenuMakeText(const char* text, uint32 align, f32 box, uint32 lines, const tbVector3& at) {
    tbTextComponent* component = new tbTextComponent();
    component->Init(tbTextDef(&passMenu, ShopWindowMenu::kFont)
                        .Content(text ? text : " ")
                        .Colour(kWhite)
                        .Box(true, box, 0.0f)
                        .Align(align)
                        .VisibleLines(lines));
    component->SetSpacing(0.2f);
    component->SetPosition(at);
    component->SetVisible(true);
    return component;
}

tbAnimComponent* MakeArrow(const char* sequence, f32 speed, const tbVector3& at) {
    tbAnimComponent* arrow = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(arrow, "menus/cursors.anb")) arrow->PlaySequence(sequence, -1, speed);
    arrow->SetPosition(at);
    arrow->SetVisible(true);
    return arrow;
}

}  // namespace

RelicUpgradeMenu::RelicUpgradeMenu() {
    m_state.SetState(kState_Closed);
    if (!IsTextDisplayState() && gkWorld::Exists()) m_pWorld = gkWorld::GetInstance();
}

RelicUpgradeMenu::~RelicUpgradeMenu() {
    if (m_pWorld && gkWorld::Exists()) m_pWorld->ReleasePause(this);
    DeleteWindowItems();
}

const char* RelicUpgradeMenu::GetLevelKey(int32 slot) {
    return slot >= kFirstCurioSlot && slot <= kLastCurioSlot ? kLevelKeys[slot - kFirstCurioSlot] : nullptr;
}

void RelicUpgradeMenu::SetForcedItem(int32 itemType, int32 price) {
    (void)price;
    m_forcedItem = itemType;
}

void RelicUpgradeMenu::Open() {
    if (m_state.GetState() > kState_Closed) return;
    if (m_pWorld) m_pWorld->SetPauseState(kPauseState, this);
    m_state.SetState(kState_Opening);
}

int32 RelicUpgradeMenu::SelectedItemType() const {
    tbMenuAction* action =
        m_pMenuManager && m_selectedItemId ? m_pMenuManager->FindActionById(m_selectedItemId) : nullptr;
    return action ? int32(action->m_data) : 0;
}

void RelicUpgradeMenu::SetupDisplay() {
    if (!m_pMenuManager) return;
    const f32 y0 = ScreenOffsetY();
    const int32 language = Language();
    const uint32 hero = g_saveSlot.uPlayerType;
    MenuLayout::LoadPage(m_pMenuManager, "selection");
    if (!m_pTopBar) {
        m_pTopBar = new TiledRectAnim(12);
        m_pTopBar->SetSize(21, 2, true);
        m_pTopBar->SetPosition(-16.8f, y0 + 2.3f, 1.0f);
        m_pTopBar->SetRenderList(&passMenu);
        m_pTopBar->SetRowVisible(1, false);
        AddComponent(m_pTopBar, true);
    }
    LayoutTexts(language);
    if (!m_pMessageArrow) {
        m_pMessageArrow = MakeArrow("arrow_right", 0.0f, tbVector3(18.4f, 2.0f, -12.0f));
        m_pMessageArrow->SetFrame(0);
        m_pMessageArrow->SetAngle(-3.14159265f * 0.5f);
        m_pMessageArrow->SetVisible(false);
        AddComponent(m_pMessageArrow, true);
    }
    MakePortrait(y0, hero);
    MakeMoneyDisplay(y0, language, hero);
    MakeSpeakerLine(y0, language, hero);
    if (!m_pCursor) {
        m_pCursor = new BlinkingCursor(&passMenu, "menus/store.anb", "cursorLarge", 158);
        AddComponent(m_pCursor, true);
        m_pMenuManager->SetListener(m_pCursor);
    }
    if (!m_pArrows[0]) {
        m_pArrows[0] = MakeArrow("arrow_left", 1.0f, tbVector3(-11.2f, y0 + 6.6f, 2.0f));
        m_pArrows[1] = MakeArrow("arrow_right", 1.0f, tbVector3(-2.0f, y0 + 6.6f, 2.0f));
        AddComponent(m_pArrows[0], true);
        AddComponent(m_pArrows[1], true);
    }

    CollectEntries();
    const uint32 first = AddEntryItems();
    MakePreview(y0);
    if (m_entryCount <= 1) {
        m_pArrows[0]->SetVisible(false);
        m_pArrows[1]->SetVisible(false);
    }
    m_bSkipMoveSound = true;
    if (first) m_pMenuManager->SetSelection(first, true, false);
    if (m_pWorld && g_currentEnv && g_currentEnv->GetPlayer(0)) {
        const int32 money = ShopMenu::GetMoney();
        m_pMoneyText->SetTextF("%u",
                               uint32(money > ShopMenu::kMoneyCap ? ShopMenu::kMoneyCap : (money < 0 ? 0 : money)));
    }
}

void RelicUpgradeMenu::LayoutTexts(int32 language) {
    f32 dx = 0.0f;
    f32 w = 19.04f;
    if (language == 4) {
        dx = -0.6f, w = 20.0f;
    } else if (language == 8) {
        dx = -0.2f, w = 19.2f;
    }
    const bool chinese = language == 10 || language == 11;
    const auto shift = [](tbTextComponent* text, f32 x, f32 y) {
        text->SetOffset(text->GetOffset() + tbVector3(x, y, 0.0f));
    };
    if ((m_pTitle = LayoutText("item_title"))) {
        shift(m_pTitle, dx, language >= 9 && language <= 11 ? 0.5f : 0.0f);
        m_pTitle->SetBox(true, 19.04f, 0.0f, nullptr);
        m_pTitle->SetSpacing(0.2f);
        m_pTitle->SetAlignFlags(kRelicUpgradeMenuAlign);
    }
    if ((m_pDescription = LayoutText("item_description"))) {
        m_pDescription->SetBox(true, w, 0.0f, nullptr);
        m_pDescription->SetSpacing(chinese ? -0.1f : (language == 9 ? 0.1f : 0.2f));
        shift(m_pDescription, dx, chinese ? 0.4f : (language == 9 ? 0.2f : 0.0f));
        m_pDescription->SetAlignFlags(kRelicUpgradeMenuAlign);
    }
    if ((m_pMessage = LayoutText("message"))) {
        shift(m_pMessage, dx, language == 9 ? 0.2f : 0.0f);
        m_pMessage->SetBox(true, 14.0f, 0.0f, nullptr);
        m_pMessage->SetSpacing(0.2f);
        m_pMessage->SetAlignFlags(kRelicUpgradeMenuAlign);
        m_pMessage->SetVisible(false);
    }
    if ((m_pUpgradeDescription = LayoutText("upgrade_description"))) {
        shift(m_pUpgradeDescription, dx, (chinese || language == 9) ? 0.2f : 0.0f);
        m_pUpgradeDescription->SetBox(true, w, 0.0f, nullptr);
        m_pUpgradeDescription->SetSpacing(chinese ? -0.1f : 0.2f);
        m_pUpgradeDescription->SetAlignFlags(kRelicUpgradeMenuAlign);
        m_pUpgradeDescription->SetText(" ");
    }
    if ((m_pUpgradeLabel = LayoutText("upgrade_label"))) {
        shift(m_pUpgradeLabel, dx, language == 9 ? 0.6f : (chinese ? 0.5f : 0.0f));
        if (chinese) m_pUpgradeLabel->SetSpacing(-0.1f);
    }
}

void RelicUpgradeMenu::MakePortrait(f32 y0, uint32 hero) {
    if (!m_pPortrait) {
        const char* path = DialogueManager::GetInstance().GetHeroPortrait(false, true, -1);
        m_pPortrait = new tbAnimComponent(&passMenu);
        if (path && MenuAnim::Load(m_pPortrait, path)) m_pPortrait->PlaySequence(DialogueManager::kPortraitSequence);
        const bool plainKing =
            g_sessionManager.IsFlagSet(kRelicUpgradeMenuFlag_CurioPortrait) && hero == kPlayerType_Zova;
        if (!plainKing && HeroTypeDefs::HasArmorPalette(hero, g_saveSlot.uPlayerArmor)) {
            MenuAnim::SetPalette(m_pPortrait,
                                 HeroTypeDefs::GetPaletteIndex(hero, g_saveSlot.uPlayerArmor, 0, false, -1));
        }
        m_pPortrait->SetPosition(tbVector3(-16.0f, y0 + 5.5f, 2.0f));
        m_pPortrait->SetVisible(true);
        AddComponent(m_pPortrait, true);
    }
}

void RelicUpgradeMenu::MakeMoneyDisplay(f32 y0, int32 language, uint32 hero) {
    if (!m_pMoneyText) {
        m_pMoneyText = RelicUpgradeMenuMakeText("0", kRelicUpgradeMenuAlign, 12.0f, 1,
                                                tbVector3(-17.8f, y0 + 8.8f + (language == 5 ? 0.2f : 0.0f), 2.0f));
        AddComponent(m_pMoneyText, true);
    }
    if (!m_pMoneyIcon) {
        m_pMoneyIcon = new IconAnim(&passMenu);
        m_pMoneyIcon->SetLook(HeroTypeDefs::GetHudAnim(hero), -1);
        m_pMoneyIcon->PlayLook(HeroTypeDefs::GetMoneyIcon(hero), -1, 1.0f);
        m_pMoneyIcon->SetPosition(tbVector3(-18.2f, y0 + 8.0f, 2.0f));
        AddComponent(m_pMoneyIcon, true);
    }
}

void RelicUpgradeMenu::MakeSpeakerLine(f32 y0, int32 language, uint32 hero) {
    if (!m_pSpeakerLine) {
        f32 x = -16.0f;
        f32 box = 8.0f;
        uint32 align = kRelicUpgradeMenuSpeakerAlign;
        const char* line = DialogueManager::GetInstance().GetLineForHero(-1);
        if (hero == kPlayerType_Devedid && language == 7) {
            x = -19.6f, box = 7.9f, align = 81;
            line = m_pMenuManager->GetText("ddvk_shop_trunc");
            m_pSpeakerMask = new tbShapeDraw(&passMenu, 4, 0);
            m_pSpeakerMask->SetPosition(tbVector3(0.0f, 0.0f, 2.1f));
            AddComponent(m_pSpeakerMask, true);
        }
        m_pSpeakerLine = RelicUpgradeMenuMakeText(line, align, box, 2, tbVector3(x, y0 + 11.0f, 2.0f));
        AddComponent(m_pSpeakerLine, true);
    }
}

void RelicUpgradeMenu::CollectEntries() {
    // The row: every owned curio not yet upgraded, or the one forced in.
    const int32 forcedSlot = m_forcedItem ? SubWeaponUtil::GetSubWeaponIndex(m_forcedItem) : -1;
    m_entryCount = 0;
    for (int32 slot = kFirstCurioSlot; slot <= kLastCurioSlot; ++slot) {
        const bool owned = (g_saveSlot.uSubWeaponCollected & (uint64(1) << slot)) != 0;
        if ((owned && slot != kCaltropsSlot && g_saveSlot.rSubWeaponUpgradeLevel[slot] == 0) || slot == forcedSlot) {
            m_entryItems[m_entryCount++] = SubWeaponUtil::GetSubWeaponItemType(slot);
        }
    }
}

uint32 RelicUpgradeMenu::AddEntryItems() {
    const int32 n = m_entryCount;
    uint32 first = 0;
    for (int32 k = 0; k < n; ++k) {
        char name[tbMenuItem::kNameLength];
        std::snprintf(name, sizeof(name), "item_%i%i", k, 0);
        tbMenuItem* item = new tbMenuItem();
        item->SetName(name);
        item->SetId(item->GetNameHash());
        tbMenuAction* action = new tbMenuAction(m_pMenuManager, item->GetId());
        action->m_data = uint32(m_entryItems[k]);
        if (n > 1) {
            char left[tbMenuItem::kNameLength];
            char right[tbMenuItem::kNameLength];
            std::snprintf(left, sizeof(left), "item_%i%i", (k + n - 1) % n, 0);
            std::snprintf(right, sizeof(right), "item_%i%i", (k + 1) % n, 0);
            action->SetTarget(kMenuInput_Left, tbHash::HashString(left));
            action->SetTarget(kMenuInput_Right, tbHash::HashString(right));
        }
        item->AddComponent(action, true);
        m_pMenuManager->AddItem(item);
        if (k == 0 || (IsTextDisplayState() && m_entryItems[k] == m_forcedItem)) first = item->GetId();
    }
    return first;
}

void RelicUpgradeMenu::MakePreview(f32 y0) {
    m_pPreviewEntry = new ShopMenuItem(tbVector3(-6.4f, y0 + 9.2f, 2.0f), kRelicUpgradeMenuPlaceholderItem,
                                       kRelicUpgradeMenuPlaceholderPrice);
    m_pMenuManager->AddItem(m_pPreviewEntry);
    m_pCursor->MoveTo(m_pPreviewEntry->GetPosition() - tbVector3(0.0f, 0.4f, 0.0f), true);
    m_pPicture = new IconAnim(&passMenu);
    m_pPicture->SetPosition(tbVector3(-6.4f, y0 + 9.2f - 4.2f, 2.0f));
    m_pPicture->SetVisible(false);
    AddComponent(m_pPicture, true);
    m_pCurioFrame = new IconAnim(&passMenu);
    m_pCurioFrame->SetLook(IconAnim::kCurioBundle, -1);
    m_pCurioFrame->PlayLook(IconAnim::kCurioFrame, -1, 1.0f);
    m_pCurioFrame->SetPosition(m_pPicture->GetPosition());
    m_pCurioFrame->SetVisible(true);
    AddComponent(m_pCurioFrame, true);
}

void RelicUpgradeMenu::OnSelectionChanged(uint32 id) {
    m_selectedItemId = id;
    if (!m_pMenuManager || !m_pMenuManager->FindItemById(id)) return;
    if (m_bSkipMoveSound) {
        m_bSkipMoveSound = false;
    } else {
        PlaySound(kSound_Move);
    }
    tbMenuAction* action = m_pMenuManager->FindActionById(id);
    const int32 item = action ? int32(action->m_data) : 0;
    if (item == 0) return;
    const int32 slot = SubWeaponUtil::GetSubWeaponIndex(item);
    const ItemDefinition& row = ItemDefines::Get(item);
    const auto text = [this](const char* key) {
        const char* found = key ? m_pMenuManager->GetText(key) : nullptr;
        return found ? found : (key ? key : " ");
    };
    if (m_pTitle) m_pTitle->SetText(text(row.nameKey));
    if (m_pDescription) {
        const bool alt = slot == kLastCurioSlot && !SaveData::UsesRelicInputForCampaign();
        m_pDescription->SetText(text(alt ? "relic_ddvk_skeleton_desc_lvl1_alt" : row.descriptionKey));
    }
    if (m_pUpgradeDescription) {
        if (const char* format = GetLevelKey(slot)) {
            char key[64];
            std::snprintf(key, sizeof(key), format, 2);
            m_pUpgradeDescription->SetText(text(key));
        } else {
            m_pUpgradeDescription->SetText(" ");
        }
        m_pUpgradeDescription->Update(0.0f);
    }
    m_currentItemId = id;
    if (m_pPreviewEntry) {
        m_pPreviewEntry->SetItem(item, SubWeaponUtil::GetSubWeaponUpgradePrice(slot));
        m_pPreviewEntry->SetVisible(true, true, true);
    }
    if (m_pPicture) {
        m_pPicture->SetLook(row.iconAnim, row.animPalette);
        m_pPicture->PlayLook(row.sequence, -1, 1.0f);
        m_pPicture->SetLookFrame(1);
        m_pPicture->SetSpeed(0.0f);
        m_pPicture->SetVisible(true);
    }
}

bool RelicUpgradeMenu::CanChangeSelection(uint32, uint32) { return m_state.GetState() == kState_Browsing; }

void RelicUpgradeMenu::OnSelectAction(uint32) {
    if (m_state.GetState() != kState_Browsing || m_state.GetTimeInState() < kInputGuard) return;
    // Nothing listed, or no world to pay in: the upgrade is not offered.
    if (SelectedItemType() == 0 || !m_pWorld) return;
    PlaySound(kSound_Choose);
    m_state.SetState(kState_Confirming);
}

void RelicUpgradeMenu::OnSecondaryAction(uint32) {
    const int32 state = m_state.GetState();
    if (m_state.GetTimeInState() <= kInputGuard) return;
    if (state == kState_Browsing) {
        m_state.SetState(kState_Closing);
    } else if (state == kState_Message) {
        m_state.SetState(kState_Browsing);
    }
}

void RelicUpgradeMenu::Buy() {
    SaveData& slot = g_saveSlot;
    const int32 price = m_pPreviewEntry ? m_pPreviewEntry->GetPrice() : 0;
    const int32 item = SelectedItemType();
    if (!m_pPreviewEntry || item == 0) {
        m_state.SetState(kState_Browsing);
        return;
    }
    if (int64(slot.uPlayerMoney) < int64(price)) {
        if (m_pMessage) {
            // An owner that names no refusal gets the shops' own, not a blank window.
            const char* key = m_noFundsKey ? m_noFundsKey : kRelicUpgradeMenuNoFunds;
            const char* text = m_pMenuManager ? m_pMenuManager->GetText(key) : nullptr;
            m_pMessage->SetText(text ? text : key);
        }
        m_state.SetState(kState_Message);
        return;
    }
    PlaySound(kSound_Paid);
    const uint32 paid = uint32(price > 0 ? price : 0);
    slot.uMoneySpent += paid;
    slot.rStats[kRelicUpgradeMenuStat_MoneySpent] += paid;
    ShopMenu::SpendMoney(price);
    slot.UpgradeRelic(SubWeaponUtil::GetSubWeaponIndex(item));
    g_sessionManager.GetLevelState().m_newItem = true;
    if (SaveManager::Exists()) SaveManager::GetInstance()->Save(true);
    if (const auto check = gkMenuPlayerHooks::Get().checkCompletionAchievements) check();
    // The hero holds the upgraded curio up: its pickup is made at his hands and taken at once,
    // with the presenting pose and its sound.
    if (g_currentEnv && g_currentEnv->GetPlayer(0)) {
        g_currentEnv->GiveItem(item, 0, 0, 0.0f);
    } else {
        PlaySound(kSound_Presented);
    }
    if (gkEnvHud* hud = g_currentEnv ? g_currentEnv->GetHud(0) : nullptr) hud->ShowItemInfoPrompt(item, 1.0f);
    m_state.SetState(kState_Closing);
}

void RelicUpgradeMenu::DestroyDisplay() {
    for (tbMenuItem* window : m_windowItems) {
        if (window && m_pMenuManager) m_pMenuManager->RemoveItem(window);
    }
    RemoveOwned(m_pTopBar);
    RemoveOwned(m_pMenuManager);
    RemoveOwned(m_pPortrait);
    RemoveOwned(m_pMoneyText);
    RemoveOwned(m_pMoneyIcon);
    RemoveOwned(m_pSpeakerLine);
    RemoveOwned(m_pSpeakerMask);
    RemoveOwned(m_pCursor);
    RemoveOwned(m_pPicture);
    RemoveOwned(m_pMessageArrow);
    RemoveOwned(m_pCurioFrame);
    RemoveOwned(m_pArrows[0]);
    RemoveOwned(m_pArrows[1]);
    RemoveOwned(m_pConfirm);
    m_pPreviewEntry = nullptr;
    m_pTitle = m_pDescription = m_pUpgradeDescription = m_pUpgradeLabel = m_pMessage = nullptr;
}

void RelicUpgradeMenu::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    const auto showTexts = [this](bool visible) {
        if (m_pCursor) m_pCursor->SetVisible(visible);
        for (tbTextComponent* text : {m_pTitle, m_pDescription, m_pUpgradeDescription, m_pUpgradeLabel}) {
            if (text) text->SetVisible(visible);
        }
    };
    switch (state) {
        case kState_Opening:
            m_bSkipMoveSound = true;
            PlaySound(kSound_Opening);
            OpenWindows("RelicUpgradeMenu", kLayout);
            if (m_pWorld) m_pWorld->SetShopOpen(true);
            break;
        case kState_Browsing:
            if (previous == kState_Opening) {
                SetupDisplay();
                if (m_windowFrames[3]) m_windowFrames[3]->SetVisible(true);
            }
            if (m_selectedItemId && m_pMenuManager) {
                m_bSkipMoveSound = true;
                m_pMenuManager->SetSelection(m_selectedItemId, true, false);
            }
            showTexts(true);
            break;
        case kState_Confirming:
            showTexts(false);
            m_bSkipMoveSound = true;
            if (!m_pConfirm) {
                m_pConfirm = new ConfirmPrompt(9.5f, 7.8f, 0.0f);
                AddComponent(m_pConfirm, true);
            }
            break;
        case kState_Message:
            if (m_pMessage) m_pMessage->SetVisible(true);
            if (m_pMessageArrow) m_pMessageArrow->SetVisible(true);
            break;
        case kState_Closing:
            PlaySound(kSound_Closing);
            DestroyDisplay();
            m_selectedItemId = 0;
            ShrinkWindows();
            break;
        default: break;
    }
}

void RelicUpgradeMenu::UpdateState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Opening:
            if (m_windowFrames[0] && m_windowFrames[0]->IsAnimating()) break;
            PlaySound(kSound_Opened);
            m_state.SetState(kState_Browsing);
            break;
        case kState_Confirming:
            if (!m_pConfirm || !m_pConfirm->HasAnswer()) break;
            if (!m_pConfirm->IsYes()) {
                m_state.SetState(kState_Browsing);
                break;
            }
            Buy();
            break;
        case kState_Message: {
            if (m_pMessageArrow) m_pMessageArrow->SetVisible(int32(m_state.GetTimeInState() * 60.0f) % 80 < 40);
            if (m_state.GetTimeInState() < kRelicUpgradeMenuMessageGuard) break;
            const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
            for (const char* action : {"buttonA", "buttonB", "buttonC", "start", "selectMenu", "cancelMenu"}) {
                if (controller && controller->ActionPressed(action) != 0.0f) {
                    m_state.SetState(kState_Browsing);
                    break;
                }
            }
            break;
        }
        case kState_Closing:
            for (tbMenuItem* window : m_windowItems) {
                if (window) window->UpdateComponents(m_state.GetDeltaTime());
            }
            if (m_windowFrames[0] && m_windowFrames[0]->IsAnimating()) break;
            if (m_pWorld) m_pWorld->ClosePause();
            m_state.SetState(kState_Closed);
            break;
        default: break;
    }
}

void RelicUpgradeMenu::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kState_Confirming) {
        RemoveOwned(m_pConfirm);
    } else if (left == kState_Message) {
        if (m_pMessageArrow) m_pMessageArrow->SetVisible(false);
        if (m_pMessage) m_pMessage->SetVisible(false);
    } else if (left == kState_Closing) {
        DeleteWindowItems();
        if (m_pWorld) m_pWorld->SetShopOpen(false);
    }
}

void RelicUpgradeMenu::Update(float dt) {
    if (m_pSpeakerMask && m_pSpeakerLine) {
        const tbVector3 at = m_pSpeakerLine->GetPosition() + tbVector3(3.6f, -0.6f, 0.0f);
        m_pSpeakerMask->AddRect(tbShape(at, 3.9f, 0.7f, 0.0f), kBlack, true);
    }
    UpdateComponents(dt);
}
