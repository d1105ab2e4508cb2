#include "game/CardLinks.h"

#include "cards/CardCollectionRules.h"
#include "cards/CardDataManager.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardGameEnv.h"
#include "cards/CardInitiation.h"
#include "cards/CardNotice.h"
#include "cards/CardShopMenu.h"
#include "cards/CardTabMenu.h"
#include "cards/VantrixMultiplayerMenu.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueHooks.h"
#include "framework/MenuWorld.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveData.h"
#include "framework/SaveHooks.h"
#include "framework/SaveManager.h"
#include "framework/gkLevelHooks.h"
#include "game/CardLevelLink.h"
#include "menus/CardMenuHooks.h"

namespace {

const char* CardBattleName(int32 index) {
    // A challenger's talk may be the first thing of the run to ask for a battle: a level entered
    // straight, with no card screen before it, has not loaded the card data yet.
    if (!g_cardData.IsLoaded()) g_cardData.LoadCardData();
    const CardBattleRecord* battle = g_cardData.IsLoaded() ? g_cardData.FindBattle(index) : nullptr;
    return battle ? battle->GetName() : nullptr;
}

int32 CardCollectionCount() { return int32(SaveManager::GetSaveSlot().CountCollectedCards()); }

void CheckGrantedCards() { CardCollectionRules::CheckFullCollection(SaveManager::GetSaveSlot()); }

void ShowCardNotice(int32 card, bool gained) { CardNotice::ShowCardNotice(card, gained); }

void PrepareKingCards() {
    g_cardData.LoadCardData();
    CardCollectionRules::GrantStarterDeck(SaveManager::GetSaveSlot());
}

ShopMenu* CreateCardShop(bool allStock) {
    CardShopMenu* shop = new CardShopMenu();
    shop->m_bAllStock = allStock;
    return shop;
}

void ReleaseCardData() { g_cardData.Release(); }

void DropAnimOverrides() { g_cardData.DropAnimOverrides(); }

int32 FindCard(const char* name) { return g_cardData.IsLoaded() && name ? g_cardData.FindCardIndex(name) : 0; }

bool IsUniqueCard(int32 card) {
    return g_cardData.IsLoaded() && card > 0 && card < g_cardData.GetCardCount() && g_cardData.GetCard(card).IsUnique();
}

int32 PickRandomCard(int32 group, bool preferNew) {
    return CardCollectionRules::PickRandomCard(SaveManager::GetSaveSlot(), group, preferNew);
}

int32 FindBattle(const char* name) { return g_cardData.IsLoaded() && name ? g_cardData.FindBattleIndex(name) : -1; }

bool IsBattleWon(const char* name) {
    const int32 index = g_cardData.IsLoaded() && name ? g_cardData.FindBattleIndex(name) : -1;
    return index >= 0 && index < 64 && (SaveManager::GetSaveSlot().rCardBattleWon & (uint64(1) << index)) != 0;
}

uint32 BattleSpeakerKey(int32 index) {
    const CardBattleRecord* battle = g_cardData.IsLoaded() ? g_cardData.FindBattle(index) : nullptr;
    return battle ? battle->speakerKey : 0u;
}

tbComponent* CreatePauseDeckEditor(int32 focusCardId) {
    g_cardData.LoadCardData();
    return new CardDeckManager(true, nullptr, focusCardId, false, false);
}

bool IsDeckEditorDone(const tbComponent* editor) {
    return !editor || static_cast<const CardDeckManager*>(editor)->m_done;
}

void SetDeckEditorCancel(tbComponent* editor, bool allow) {
    if (editor) static_cast<CardDeckManager*>(editor)->m_allowCancel = allow;
}

TabPage* CreateCardTab(tbRenderPass* pass, void* owner, tbComponent** component) {
    CardTabMenu* page = new CardTabMenu(pass, owner);
    *component = page;
    return page;
}

tbComponent* CreatePromptCard(int32 cardId, tbRenderPass* pass, const tbVector3& at, bool visible) {
    g_cardData.LoadCardData();
    if (!g_cardData.IsLoaded() || cardId >= g_cardData.GetCardCount()) return nullptr;
    CardGameCard* card = CardGameCard::Create(cardId, true);
    if (!card) return nullptr;
    card->SetRenderPass(pass);
    card->SetPosition(at.x, at.y, at.z);
    card->SetVisible(visible, false);
    return card;
}

void ShowPromptCard(tbComponent* card, bool visible) {
    if (card) static_cast<CardGameCard*>(card)->SetVisible(visible, false);
}

tbComponent* CreateMultiplayerMenu() { return new VantrixMultiplayerMenu(); }

void OpenMultiplayerMenu(tbComponent* menu) {
    if (menu) static_cast<VantrixMultiplayerMenu*>(menu)->Open();
}

bool IsMultiplayerMenuClosed(const tbComponent* menu) {
    return !menu || static_cast<const VantrixMultiplayerMenu*>(menu)->IsClosed();
}

}  // namespace

void CardLinks::Install() {
    static CardLevelLink s_level;
    CardMatchLevel::Install(&s_level);
    CardMenuHooks& menus = CardMenuHooks::Get();
    menus.createDeckEditor = &CreatePauseDeckEditor;
    menus.isDeckEditorDone = &IsDeckEditorDone;
    menus.setDeckEditorCancel = &SetDeckEditorCancel;
    menus.createCardTab = &CreateCardTab;
    menus.createCard = &CreatePromptCard;
    menus.createCardShop = &CreateCardShop;
    menus.showCard = &ShowPromptCard;
    DialogueHooks::Get().getCardBattleName = &CardBattleName;
    DialogueHooks::Get().createCardMatch = &CardInitiation::Create;
    gkLevelHooks& level = gkLevelHooks::Get();
    level.getCardCollectionCount = &CardCollectionCount;
    level.prepareKingCards = &PrepareKingCards;
    level.releaseCardData = &ReleaseCardData;
    SaveHooks::Get().onCardsGranted = &CheckGrantedCards;
    PlayerUtilHooks::Get().showCardNotice = &ShowCardNotice;
    CardDataHooks& cards = CardDataHooks::Get();
    cards.findCard = &FindCard;
    cards.isUniqueCard = &IsUniqueCard;
    cards.pickRandomCard = &PickRandomCard;
    cards.isBattleWon = &IsBattleWon;
    cards.findBattle = &FindBattle;
    cards.getBattleSpeakerKey = &BattleSpeakerKey;
    cards.dropAnimOverrides = &DropAnimOverrides;
    cards.loadCardData = [] { g_cardData.LoadCardData(); };
    cards.createMultiplayerMenu = &CreateMultiplayerMenu;
    cards.openMultiplayerMenu = &OpenMultiplayerMenu;
    cards.isMultiplayerMenuClosed = &IsMultiplayerMenuClosed;
    MenuWorld::AddScreenBuilder(&CardGameEnv::CreateForState);
}
