#include "game/CardLinks.h"

#include "cards/CardCollectionRules.h"
#include "cards/CardDataManager.h"
#include "cards/CardNotice.h"
#include "framework/DialogueHooks.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveData.h"
#include "framework/SaveHooks.h"
#include "framework/SaveManager.h"
#include "framework/gkLevelHooks.h"

namespace {

const char* CardBattleName(int32 index) {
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

void ReleaseCardData() { g_cardData.Release(); }

}  // namespace

void CardLinks::Install() {
    DialogueHooks::Get().getCardBattleName = &CardBattleName;
    gkLevelHooks& level = gkLevelHooks::Get();
    level.getCardCollectionCount = &CardCollectionCount;
    level.prepareKingCards = &PrepareKingCards;
    level.releaseCardData = &ReleaseCardData;
    SaveHooks::Get().onCardsGranted = &CheckGrantedCards;
    PlayerUtilHooks::Get().showCardNotice = &ShowCardNotice;
}
