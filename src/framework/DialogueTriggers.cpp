#include "framework/DialogueTriggers.h"

#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/DialogueCardMatch.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/NPCEventListener.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TextSplice.h"
#include "sound/tbSoundManager.h"

namespace {

constexpr const char* kCardPrefix = "TriggerCard_";
constexpr int32 kCardPrefixLength = 12;
constexpr const char* kEndDemoPrefix = "TriggerEndDemo";
constexpr int32 kDialogueTriggersDemoModeFlag = 233;
constexpr int32 kMaxCardBattles = 64;
constexpr uint32 kRevisionBits[4][2] = {{0, 0}, {0x1000u, 0x2000u}, {0x800u, 0x2000u}, {0x800u, 0x1000u}};
constexpr uint32 kCurioBits[3] = {0x1u, 0x2u, 0x4u};
constexpr uint32 kArmorBits[3] = {0x10u, 0x20u, 0x40u};

void PlayPaymentSound() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= 0) return;
    sound.Play(DialogueTriggers::kPaymentSound, sound.GetScene(0));
}

void SetFirstClearBit(uint32& word, const uint32 (&bits)[3]) {
    for (uint32 bit : bits) {
        if (!(word & bit)) {
            word |= bit;
            return;
        }
    }
}

/// Starts a refusal and lets it take its first frame at once.
void Refuse(DialogueManager& manager, const char* key) {
    manager.ShowDialogue(key, true, false);
    manager.Update(0.0f);
}

void Pay(uint32 price) {
    g_saveSlot.uMoneySpent += price;
    PlayPaymentSound();
    DialogueTriggers::SpendMoney(price);
}

void Donate(DialogueManager& manager, uint32 price, const uint32 (&bits)[3]) {
    if (DialogueTriggers::GetMoney() < price) {
        Refuse(manager, "curioUpgrade_jar_needmore");
        return;
    }
    PlayPaymentSound();
    g_saveSlot.uMoneySpent += price;
    DialogueTriggers::SpendMoney(price);
    SetFirstClearBit(g_saveSlot.uDonation, bits);
}

}  // namespace

uint32 DialogueTriggers::GetMoney() {
    const DialogueHooks& hooks = DialogueHooks::Get();
    return hooks.getMoney ? hooks.getMoney() : g_saveSlot.uPlayerMoney;
}

void DialogueTriggers::SpendMoney(uint32 amount) {
    const DialogueHooks& hooks = DialogueHooks::Get();
    if (hooks.spendMoney) {
        hooks.spendMoney(amount);
        return;
    }
    g_saveSlot.uPlayerMoney = g_saveSlot.uPlayerMoney > amount ? g_saveSlot.uPlayerMoney - amount : 0;
}

uint32 DialogueTriggers::GetRevisionBit(int32 paintingsOwned, bool second) {
    if (paintingsOwned < 0 || paintingsOwned > 3) return 0;
    return kRevisionBits[paintingsOwned][second ? 1 : 0];
}

int32 DialogueTriggers::FindCardBattle(const char* name) {
    const DialogueHooks& hooks = DialogueHooks::Get();
    if (!hooks.getCardBattleName || !name) return -1;
    for (int32 i = 0; i < kMaxCardBattles; ++i) {
        const char* battle = hooks.getCardBattleName(i);
        if (!battle) break;
        if (std::strcmp(battle, name) == 0) return i;
    }
    return -1;
}

void DialogueTriggers::HandleLineTrigger(DialogueManager& manager, const char* trigger) {
    if (!trigger) return;
    NPCEventListener* listener = manager.GetTriggerListener();
    if (listener) listener->OnEvent(NPCEventListener::kEvent_LineTrigger);
    if (tbGameFlow::GetState() == GAMESTATE_TEXT_DISPLAY) return;

    uint32& flags = g_saveSlot.uHubFlags;
    if (std::strcmp(trigger, "TriggerPainter") == 0) {
        uint32 price = kPaintingPrices[0];
        for (int32 i = 0; i < 3; ++i) {
            if (!(flags & kPaintingBits[i])) {
                price = kPaintingPrices[i];
                break;
            }
        }
        if (GetMoney() < price) {
            Refuse(manager, "painter_nocash");
            return;
        }
        SetFirstClearBit(flags, kPaintingBits);
        Pay(price);
        return;
    }
    const bool first = std::strcmp(trigger, "TriggerPainterRev1") == 0;
    if (first || std::strcmp(trigger, "TriggerPainterRev2") == 0) {
        if (GetMoney() < kRevisionPrice) {
            Refuse(manager, "painter_nocash");
            return;
        }
        const int32 owned = __builtin_popcount(flags & (kPaintingBits[0] | kPaintingBits[1] | kPaintingBits[2]));
        g_saveSlot.uBrakklePayout += 1;
        const uint32 bit = GetRevisionBit(owned, !first);
        if (g_saveSlot.uBrakklePayout >= 3) Refuse(manager, "painter_rev_fedup");
        flags |= bit;
        Pay(kRevisionPrice);
    }
}

void DialogueTriggers::HandleEndTrigger(DialogueManager& manager, const char* trigger) {
    if (!trigger) return;
    NPCEventListener* listener = manager.GetTriggerListener();
    if (listener) listener->OnEvent(NPCEventListener::kEvent_EndTrigger);

    if (std::strcmp(trigger, "TriggerCurioDonate") == 0) {
        Donate(manager, kCurioPrice, kCurioBits);
    } else if (std::strcmp(trigger, "TriggerArmorDonate") == 0) {
        Donate(manager, kArmorPrice, kArmorBits);
    }

    if (std::strncmp(trigger, kCardPrefix, kCardPrefixLength) == 0) {
        if (tbGameFlow::GetState() == GAMESTATE_TEXT_DISPLAY) return;
        char word[kCardTriggerSize];
        if (TextSplice::Copy(word, sizeof(word), trigger) < int32(std::strlen(trigger))) {
            tbLog("DialogueTriggers: a card trigger of more than %d bytes is cut\n", kCardTriggerSize - 1);
        }
        const char* battleName = word + kCardPrefixLength;
        const int32 battle = FindCardBattle(battleName);
        if (battle < 0) {
            tbLog("DialogueTriggers: the card data has no battle \"%s\"; no match starts\n", battleName);
            return;
        }
        const DialogueHooks& hooks = DialogueHooks::Get();
        DialogueCardMatch* match = hooks.createCardMatch ? hooks.createCardMatch(battle, battleName) : nullptr;
        if (!match) {
            tbLog("DialogueTriggers: no card match could be made for \"%s\"\n", battleName);
            return;
        }
        manager.SetCardMatch(match);
        match->Update(0.0f);
        match->Start();
    } else if (g_sessionManager.IsFlagSet(kDialogueTriggersDemoModeFlag) &&
               std::strncmp(trigger, kEndDemoPrefix, 14) == 0) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_DEMOEND, kTransition_SidesOpen, kTransition_SidesClose, -1.0f, -1.0f,
                                0.0f);
    }
}
