#include "cards/CardTabMenu.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameCard.h"
#include "framework/CornerCursor.h"
#include "framework/GearItems.h"
#include "framework/ItemDefines.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkWorld.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/TabPageParts.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kTabInventoryBundle = "menus/inventoryZova.anb";
constexpr const char* kTabCheaterBundle = "cards/cardCheater.anb";
constexpr f32 kTabItemZ = -5.0f;
constexpr f32 kTabRowY = -8.8f;
constexpr f32 kTabCursorZ = -10.0f;
constexpr uint32 kTabWhite = 0xFFFFFFFFu;

/// A cheat card, the item type of its frame and its picture.
struct CheatFrameRow {
    int32 card;
    int32 item;
    const char* picture;
};
constexpr CheatFrameRow kCheatFrames[] = {{CardGameCard::kId_CheatHand, 180, "oneTurnHand"},
                                          {CardGameCard::kId_CheatGems, 181, "allGemsFlip"},
                                          {CardGameCard::kId_CheatTransmute, 182, "bumkelTransmute"}};

/// The languages whose title and description stand higher.
bool TabTextsLift() {
    switch (tbPlatform::GetInstance().GetLanguage()) {
        case kLanguage_ChineseSimplified:
        case kLanguage_ChineseTraditional:
        case kLanguage_JapaneseKanji:
        case kLanguage_Spanish:
        case kLanguage_Korean:
        case kLanguage_French: return true;
        default: return false;
    }
}

bool HasName(int32 type) {
    const char* key = ItemDefines::Get(type).nameKey;
    return key && key[0] && !(key[0] == ' ' && key[1] == '\0');
}

}  // namespace

int32 CardTabMenu::CheatItemFor(int32 cheatCard) {
    for (const CheatFrameRow& row : kCheatFrames) {
        if (row.card == cheatCard) return row.item;
    }
    return kEmptyCheatItem;
}

bool CardTabMenu::CanRequestDeckEditor() {
    if (tbGameFlow::GetState() == kSecondScreenState) return false;
    if (!gkWorld::Exists()) return false;
    const gkWorld* world = gkWorld::GetInstance();
    if (!world->IsPauseAllowed() || !world->IsMenuGateOpen()) return false;
    if (tbGameFlow::IsChangingState() || tbGameFlow::HasTransition()) return false;
    const int32 pause = world->GetPauseState();
    return pause == 0 || pause == 2;
}

CardTabMenu::CardTabMenu(tbRenderPass* pass, void* owner) : m_touch(this), m_renderPass(pass), m_owner(owner) {
    AddComponent(&m_sound, false);
    AddComponent(&m_touch, false);
    m_strings.Load(TabPageParts::kStrings, tbPlatform::GetInstance().GetLanguage());
    Build();
}

CardTabMenu::~CardTabMenu() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_touch);
    m_strings.Release();
}

int32 CardTabMenu::GetItemType(int32 i) const {
    return i >= 0 && i < kItems && m_items[i] ? m_items[i]->GetItemType() : 0;
}

void CardTabMenu::Build() {
    // Frames.
    TiledRectAnim* top = TabPageParts::MakePanel(m_renderPass, "cornerIn", "barThin2", 19, 5);
    top->SetPosition(-15.2f, 8.8f, 10.0f);
    AddComponent(top, true);
    TiledRectAnim* bottom = TabPageParts::MakePanel(m_renderPass, "cornerOut", "barThin", 17, 8);
    bottom->SetPosition(-13.6f, 0.8f, 10.0f);
    AddComponent(bottom, true);
    // Texts.
    m_title = TabPageParts::MakeText(m_renderPass, " ", kTitleColour, true, 20.0f, tbRenderObjectFont::kAlign_Centre);
    AddComponent(m_title, true);
    m_description = TabPageParts::MakeText(m_renderPass, " ", kTabWhite, true, 24.0f, tbRenderObjectFont::kAlign_Left);
    m_description->SetSpacing(0.2f);
    AddComponent(m_description, true);
    // Cursor.
    m_cursor = new CornerCursor(CornerCursor::kStyle_Zova);
    m_cursor->SetRenderPass(m_renderPass);
    m_cursor->SetVisible(false);
    AddComponent(m_cursor, true);
    // Items.
    for (int32 i = 0; i < kItems; ++i) {
        const tbVector3 at =
            i == 0 ? tbVector3(-6.4f, -2.8f, kTabItemZ) : tbVector3(4.8f * f32(i) - 14.4f, kTabRowY, kTabItemZ);
        const int32 type = i == 0 ? kDeckItem : kEmptyCheatItem;
        m_items[i] = new ItemIcon(m_renderPass, at, false, type);
        AddComponent(m_items[i], true);
        if (IconAnim* picture = m_items[i]->GetPicture()) {
            picture->SetLook(kTabInventoryBundle, -1);
            picture->PlayLook(i == 0 ? "deckEdit_touch" : "cheaterFrame", -1, 1.0f);
            if (i > 0) picture->SetLookFrame(1);
        }
        m_touch.AddRegion(i, tbVector3(at.x, at.y, 0.0f), tbVector3(2.2f, 2.2f, 0.0f));
    }
    RefreshCheatFrames();
    // Glossary.
    m_glossary = MenuAnim::Make(m_renderPass, kTabInventoryBundle, "glossary", tbVector3(8.8f, -4.8f, -10.0f));
    AddComponent(m_glossary, true);
    // Closed, on the first item, with no texts.
    Layout();
    SelectItem(0, false);
    m_title->SetText(" ");
    m_description->SetText(" ");
    SetOpen(false);
}

void CardTabMenu::Layout() {
    const f32 lift = TabTextsLift() ? 0.4f : 0.0f;
    if (m_title) m_title->SetPosition(tbVector3(0.0f, 6.4f + lift, 0.0f));
    if (m_description) m_description->SetPosition(tbVector3(0.0f, 4.8f + lift, -4.0f));
}

void CardTabMenu::ShowCheatPicture(int32 k, int32 type) {
    ItemIcon* icon = m_items[k];
    if (!icon) return;
    icon->SetItem(type, true);
    if (IconAnim* picture = icon->GetPicture()) {
        picture->SetLook(kTabInventoryBundle, -1);
        picture->PlayLook("cheaterFrame", 1, 1.0f);
        picture->SetLookFrame(type == kEmptyCheatItem ? 1 : 0);
    }
    icon->RemoveOverlay();
    if (type == kEmptyCheatItem) return;
    for (const CheatFrameRow& row : kCheatFrames) {
        if (row.item != type) continue;
        if (IconAnim* overlay = icon->CreateOverlay(m_renderPass)) {
            overlay->SetLook(kTabCheaterBundle, -1);
            overlay->PlayLook(row.picture, -1, 1.0f);
        }
    }
}

void CardTabMenu::RefreshCheatFrames() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    for (int32 k = 1; k < kItems; ++k) {
        const int32 type = CheatItemFor(slot.rCardsCheat[k - 1]);
        if (!m_items[k] || m_items[k]->GetItemType() == type) continue;
        ShowCheatPicture(k, type);
        m_items[k]->SetVisible(m_open);
        if (k == m_selected) SelectItem(m_shown, false);
    }
}

void CardTabMenu::SetOpen(bool open) {
    m_open = open;
    TabPageParts::SetVisible(*this, open);
    if (m_cursor) m_cursor->SetVisible(open && m_selected > 0);
    if (open) RefreshCheatFrames();
}

void CardTabMenu::OnOpen() {
    m_touch.SetEnabled(true);
    SetOpen(true);
    RefreshCheatFrames();
    SelectItem(m_shown, false);
}

void CardTabMenu::OnClose() {
    m_touch.SetEnabled(false);
    SetOpen(false);
}

void CardTabMenu::Refresh() {
    Layout();
    SelectItem(m_shown, false);
}

void CardTabMenu::OnItemChosen(int32 index) {
    if (tbGameFlow::GetState() != kSecondScreenState && gkWorld::Exists()) {
        const int32 pause = gkWorld::GetInstance()->GetPauseState();
        if (pause == 7 || pause == 9) return;
    }
    if (!tbGameFlow::IsChangingState()) SelectItem(index, true);
}

void CardTabMenu::SelectItem(int32 index, bool withSound) {
    if (index < 0 || index >= kItems) return;
    // The cursor moves to the item (none over the deck editor's item).
    m_selected = index;
    if (ItemIcon* icon = m_items[index]) {
        if (m_cursor) {
            m_cursor->SetVisible(m_open && index > 0);
            const tbVector3 at = icon->GetPosition();
            m_cursor->SetPosition(tbVector3(at.x, kTabRowY, kTabCursorZ));
        }
    }
    // The deck editor's item asks for the editor, or refuses with a sound when it cannot open.
    if (withSound && index == 0) {
        if (CanRequestDeckEditor()) {
            CardDeckManager::s_deckEditRequested = true;
        } else if (!m_sound.IsPlaying(kSound_Refused)) {
            MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Game);
        }
    } else if (withSound && index != m_shown) {
        MenuSound::Play(m_sound, kSound_Select, MenuSound::kScene_Game);
    }
    // The item's name and description, blank where it has none.
    m_shown = index;
    const int32 type = GetItemType(index);
    if (index > 0 && HasName(type)) {
        SetItemTexts(type, m_title, m_description, m_strings);
    } else {
        m_title->SetText(" ");
        m_description->SetText(" ");
    }
}

void CardTabMenu::Update(float dt) {
    LevelState& level = g_sessionManager.GetLevelState();
    if (m_open && level.m_byte1) {
        level.m_byte1 = 0;
        RefreshCheatFrames();
        SelectItem(m_shown, false);
    }
    UpdateComponents(dt);
}
