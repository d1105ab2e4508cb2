// The NPC component's part that acts on the dialogue's trigger words: fees, rewards, lines
// chosen from the save slot, puzzle and card checks and animation cues.

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueTriggers.h"
#include "framework/NPCEventListener.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "math/tbRandom.h"
#include "npc/ArenaGuardBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCTriggerTables.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"

using namespace NPCTriggerTables;

namespace {

constexpr int32 kTrigPaySound = 383;
constexpr int32 kTrigRewardSound = 287;
constexpr int32 kTrigPresentSound = 384;
constexpr uint32 kTrigMuseumOpenBit = 0x800u;
constexpr uint32 kTrigCatapultBit = 0x800000u;
constexpr uint32 kTrigStuffedBit = 0x400u;
constexpr uint32 kTrigPandemoniumBit = 0x10000000u;
constexpr uint32 kTrigArenaEnabledBit = 0x80u;
constexpr int32 kTrigAlchemist = kPlayerType_Devove;
constexpr int32 kTrigKing = kPlayerType_Zova;
constexpr int32 kTrigGuestBikeState = 145;
constexpr int32 kTrigFadeOut = kTransition_BoxOpen, kTrigFadeIn = kTransition_BoxClose;
constexpr int32 kTrigCardItem = 170;
constexpr int32 kTrigGauntletItem = 19;
constexpr int32 kTrigPlainArmorItem = 12;
constexpr int32 kTrigPoseItem = 217;
constexpr uint32 kTrigPoseUpgrade = 0x10u;
constexpr uint32 kTrigPoseSeenBit = 0x800u;
constexpr int32 kTrigPoseAchievement = 97;
constexpr int32 kTrigRetryStat = 6;
constexpr uint32 kTrigBrakkleFee = 200, kTrigPotionGameFee = 100;
constexpr int32 kTrigHatTipMoney = 1000;
/// The progress bits of the king slain and of the shoresman's friend alive.
constexpr int32 kTrigProgressBit_ZovaSlain = 1, kTrigProgressBit_TKAlive = 4;
/// The armour the fancy talk asks for, and the plain armour the gauntlets' return leaves.
constexpr int32 kTrigFancyArmor = 5, kTrigPlainArmor = 1;
/// The armour bit of the gauntlets once collected.
constexpr uint32 kTrigGauntletArmorBit = 0x80u;
/// Random lines are numbered from 1; the banter, revision and advice sets have five.
constexpr int32 kTrigFirstRandomLine = 1, kTrigRandomLines = 5;
constexpr int32 kTrigZidevLines = 4, kTrigZidevTipLines = 5;
/// Meal tickets from this bit on are the late ones the will does not wait for.
constexpr int32 kTrigFirstLateTicketBit = 6;
/// Collectables turned in above this many are paid in full already.
constexpr uint32 kTrigMeritPaidOut = 134;
constexpr uint32 kTrigMeritAll = 135;
constexpr int32 kTrigMeritPerTen = 900;
constexpr int32 kTrigChaliceBit = 11, kTrigChaliceBit2 = 12;

bool TrigBit(uint64 word, int32 bit) { return (word >> bit) & 1u; }

bool TrigAlchemist() { return g_saveSlot.uPlayerType == uint32(kTrigAlchemist); }

/// The chalice is owned: its bit, and outside the alchemist's campaign the second one too.
bool TrigHasChalice() {
    return TrigBit(g_saveSlot.uSubWeaponCollected, kTrigChaliceBit) &&
           (TrigAlchemist() || TrigBit(g_saveSlot.uSubWeaponCollected, kTrigChaliceBit2));
}

/// Without the card game no battle is found, so none reads as won.
bool TrigBattleWon(const char* name) {
    const int32 battle = DialogueTriggers::FindCardBattle(name);
    return battle >= 0 && battle < 64 && TrigBit(g_saveSlot.rCardBattleWon, battle);
}

int32 TrigPuzzleProgress(int32 puzzle) {
    int32 won = 0;
    while (won < 3 && TrigBattleWon(kPuzzles[puzzle].battles[won])) ++won;
    return won;
}

bool TrigStageReached(int32 stage) {
    const uint64 mask = gkEnv::GetLevelProgressMask(stage);
    return g_saveSlot.uGameCompleteCount > 0 || (mask != 0 && g_saveSlot.HasProgressFlags(mask));
}

bool TrigTicketCollected(const MealTicket& ticket) { return TrigBit(g_saveSlot.uMealTicketCollected, ticket.bit); }

/// One of the early meal tickets is still to be collected.
bool TrigEarlyTicketMissing() {
    for (const MealTicket& ticket : kMealTickets) {
        if (ticket.bit < kTrigFirstLateTicketBit && !TrigTicketCollected(ticket)) return true;
    }
    return false;
}

/// The pass master's opening line by the test files found.
const char* TrigPassmasterOpenLine(int32 testFiles) {
    if (testFiles <= SessionManager::kTestFiles_FirstNewer) return "SPArena_Passmaster_10";
    return testFiles == SessionManager::kTestFiles_FirstMissing ? "SPArena_Passmaster_28" : "SPArena_Passmaster_16";
}

Player* TrigMainPlayer(const tbActor* owner) {
    gkEnv* screen = owner ? dynamic_cast<gkEnv*>(owner->GetEnv()) : nullptr;
    gkEnvPlayer* main = screen ? screen->GetPlayer(0) : nullptr;
    return main ? dynamic_cast<Player*>(main) : nullptr;
}

/// The line for the highest-numbered bit not heard yet, a random one when all are heard; its
/// bit is set.
const char* TrigNextLumbenLine(uint32& heard, const char* const* lines, int32 count) {
    int32 pick = -1;
    for (int32 i = count - 1; i >= 0 && pick < 0; --i) {
        if (!TrigBit(heard, i)) pick = i;
    }
    if (pick < 0) pick = int32(tbRandom::Next() % uint32(count));
    heard |= 1u << pick;
    return lines[pick];
}

void TrigLogAbsent(bool& told, const char* what) { tbLogOnce(told, "NPCComponent: %s\n", what); }

}  // namespace

// --- Helpers -----------------------------------------------------------------------------------

void NPCComponent::SayRandom(const char* format, int32 first, int32 count) {
    char key[DialogueManager::kKeyBufferSize];
    std::snprintf(key, sizeof(key), format, first + int32(tbRandom::Next() % uint32(count)));
    // The dialogue manager copies the key it starts from.
    Say(key);
}

void NPCComponent::EndDialogue() { DialogueManager::GetInstance().CloseNow(); }

void NPCComponent::PlaySound(int32 event) {
    // A screen without sound (tools, tests) plays nothing.
    if (tbSoundManager::GetInstance().GetSceneCount() <= 0) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, 0);
    handle.Release();
}

void NPCComponent::PlaySequence(const char* name) {
    if (m_anim && name) m_anim->PlaySequence(name, -1, 1.0f, false);
}

bool NPCComponent::Charge(uint32 amount) {
    Player* main = TrigMainPlayer(m_owner);
    if (!main || main->GetMoney() < int32(amount)) return false;
    PlaySound(kTrigPaySound);
    g_saveSlot.uMoneySpent += amount;
    main->SpendMoney(int32(amount), true);
    return true;
}

tbActor* NPCComponent::FindSpawnNamed(const char* name) const {
    tbEnv* env = m_owner ? m_owner->GetEnv() : nullptr;
    return env ? env->FindActorBySpawnName(name) : nullptr;
}

void NPCComponent::GivePresent(int32 item, int32 card) {
    Player* main = TrigMainPlayer(m_owner);
    tbEnv* env = m_owner ? m_owner->GetEnv() : nullptr;
    if (!main || !env) return;
    auto* pickup =
        new (std::nothrow) ItemPickup(env, nullptr, main->GetPosition() + main->GetThrowVelocity(false), item);
    if (!pickup) return;
    if (card > 0) pickup->SetCardIndex(card);
    env->AddActor(pickup);
    pickup->TryCollectBy(main, true);
    main->PresentItem(item);
    PlaySound(kTrigPresentSound);
}

// --- Trigger words -----------------------------------------------------------------------------

void NPCComponent::OnTriggerBegin(const char* text) {
    if (m_listener) m_listener->OnEvent(kEvent_TriggerBegin);
    SaveData& slot = g_saveSlot;
    Player* main = TrigMainPlayer(m_owner);
    tbSpawnPoint* point = m_owner ? m_owner->GetSpawnPoint() : nullptr;
    DialogueManager& dialogue = DialogueManager::GetInstance();

    const Trigger trigger = FindBeginTrigger(text);
    if (SayBeginLine(trigger, slot, main)) return;
    switch (trigger) {
        case kTrigger_OpenMuseum: BeginOpenMuseum(slot); break;
        case kTrigger_BrakklePay:
            m_encounterPaid = false;
            if (Charge(kTrigBrakkleFee))
                m_encounterPaid = true;
            else
                Say("ZaresGrubbel_05");
            break;
        case kTrigger_FixCatapult: BeginFixCatapult(slot); break;
        case kTrigger_DoeStory: BeginDoeStory(slot, point); break;
        case kTrigger_TilmalStock: BeginTilmalStock(); break;
        case kTrigger_HasCurio: BeginHasCurio(slot); break;
        case kTrigger_ResearchCoin:
        case kTrigger_ResearchCoinZidev: BeginResearchCoin(slot, trigger == kTrigger_ResearchCoin); break;
        case kTrigger_PotionGame:
            if (!Charge(kTrigPotionGameFee)) Say("NPC_clergy_06");
            break;
        case kTrigger_Anim1:
        case kTrigger_Anim2: BeginAnim(text, point); break;
        case kTrigger_AnimIdle:
        case kTrigger_Idle: PlaySequence("idle"); break;
        case kTrigger_Hunch: PlaySequence("idleHunch"); break;
        case kTrigger_CardiaInit: BeginCardiaInit(slot); break;
        case kTrigger_FancyPayOff: BeginFancyPayOff(slot, main, point); break;
        case kTrigger_Chalice:
            if (TrigHasChalice()) {
                Say("NPC_vevavuzuGuy2_01");
                m_shopAvailable = false;
            }
            break;
        case kTrigger_HatTip:
            if (main) main->AddMoney(kTrigHatTipMoney, true);
            PlaySound(kTrigRewardSound);
            break;
        case kTrigger_FaceRooster:
        case kTrigger_FaceBard:
            if (tbActor* target = FindSpawnNamed(std::strcmp(text, "faceRooster") == 0 ? "rooster" : "bard")) {
                m_talkTarget = target;
                PlayerUtil::FaceAllActiveToward(target);
            }
            break;
        case kTrigger_Pandemonium:
            if (TrigAlchemist()) slot.uDialogueFlags |= kTrigPandemoniumBit;
            break;
        case kTrigger_Pay: BeginPay(slot, dialogue); break;
        case kTrigger_MeritPay:
            if (slot.uCoinCollectablesTurnedIn <= kTrigMeritPaidOut) PayCoinReward();
            break;
        case kTrigger_TilmalLocations: BeginTilmalLocations(); break;
        default: break;
    }
}

// The trigger words that only choose a line to say (or end the talk) by what the save holds.
// Answers false for the others.
bool NPCComponent::SayBeginLine(int32 trigger, SaveData& slot, Player* main) {
    switch (trigger) {
        case kTrigger_MuseumOpened:
            if (slot.uDialogueFlags & kTrigMuseumOpenBit)
                Say(slot.AreFirstGhostRoomsCleared() ? "NPC_museumGuard_09" : "NPC_museumGuard_03");
            return true;
        case kTrigger_TilmalWill:
            if (!TrigEarlyTicketMissing()) EndDialogue();
            return true;
        case kTrigger_Stuffed:
            if (!(slot.uDialogueFlags & kTrigStuffedBit)) Say("NPC_vevavuzuZovaShip_02");
            return true;
        case kTrigger_ZovaSlain:
            if (TrigBit(slot.uProgressFlags, kTrigProgressBit_ZovaSlain)) Say("NPC_zova_03");
            return true;
        case kTrigger_MissDefeatCheck:
            if (TrigBattleWon("tilmal")) Say("NPC_tilmal_02_replay");
            return true;
        case kTrigger_BoyDefeatCheck:
            if (TrigBattleWon("boy")) Say("NPC_playKid_01_fastest");
            return true;
        case kTrigger_Banter: SayRandom("banterFalkes_0%i", kTrigFirstRandomLine, kTrigRandomLines); return true;
        case kTrigger_SPOpen: Say(TrigPassmasterOpenLine(g_sessionManager.CheckTestFiles())); return true;
        case kTrigger_SPRecord:
            if (g_sessionManager.CheckTestFiles() != SessionManager::kTestFiles_FirstMissing)
                Say("SPArena_Passmaster_02-2");
            return true;
        case kTrigger_FancyArmor:
            if (main && main->GetArmor() != kTrigFancyArmor) EndDialogue();
            return true;
        case kTrigger_What: Say(TrigNextLumbenLine(slot.uLumbenLinesHeard, kWhatLines, kWhatLineCount)); return true;
        case kTrigger_Why: Say(TrigNextLumbenLine(slot.uLumbenLinesHeard2, kWhyLines, kWhyLineCount)); return true;
        case kTrigger_TKAlive:
            if (TrigBit(slot.uProgressFlags, kTrigProgressBit_TKAlive)) Say("NPC_shoresman_09");
            return true;
        case kTrigger_Revision: SayRandom("painter_rev_01_%i", kTrigFirstRandomLine, kTrigRandomLines); return true;
        case kTrigger_LumbenPuzzle:
        case kTrigger_HontatPuzzle:
        case kTrigger_TogetherPuzzle: {
            const int32 puzzle = trigger - kTrigger_LumbenPuzzle;
            const int32 won = TrigPuzzleProgress(puzzle);
            if (won > 0) Say(kPuzzles[puzzle].lines[won - 1]);
            return true;
        }
        case kTrigger_UpgradeShop:
            if (ZovaDefines::OwnsAllAbilities()) Say("NPC_upgradeGuyOut_01");
            return true;
        case kTrigger_CardAdvice:
            SayRandom("NPC_bard_greet_adv_0%i", kTrigFirstRandomLine, kTrigRandomLines);
            return true;
        default: return false;
    }
}

void NPCComponent::BeginOpenMuseum(SaveData& slot) {
    if (!TrigAlchemist()) {
        if (slot.uDialogueFlags & kTrigMuseumOpenBit) return;
        if (Charge(5000))
            slot.uDialogueFlags |= kTrigMuseumOpenBit;
        else
            Say("NPC_museumGuard_04");
    } else if (!Charge(500)) {
        Say("HallOfLaurels_12");
    } else {
        g_sessionManager.SetMuseumStage(4);
        if (slot.rStats[kTrigRetryStat] != 0) Say("HallOfLaurels_Retry");
    }
}

void NPCComponent::BeginFixCatapult(SaveData& slot) {
    if (slot.uCoinCollectables >= 50) {
        slot.uCoinCollectables -= 50;
        PlaySound(kTrigPaySound);
        slot.uDialogueFlags |= kTrigCatapultBit;
    } else {
        Say("CatapultTrickNotEnough_01");
    }
}

void NPCComponent::BeginDoeStory(SaveData& slot, tbSpawnPoint* point) {
    if (point && point->GetKeptValue(0) == 1.0f) {
        Say("airshipHelmsman_story_notnow");
        return;
    }
    for (int32 story = 1; story <= 7; ++story) {
        if (TrigBit(slot.uHubFlags, 22 + story)) continue;
        char key[40];
        std::snprintf(key, sizeof(key), "airshipHelmsman_story_%i_01", story);
        Say(key);
        return;
    }
}

void NPCComponent::BeginTilmalStock() {
    bool missing = false, obtainable = false;
    for (const MealTicket& ticket : kMealTickets) {
        if (TrigTicketCollected(ticket)) continue;
        missing = true;
        obtainable |= TrigStageReached(ticket.stage);
    }
    if (!missing)
        Say("banterTilmalShopDone_01");
    else if (!obtainable)
        Say("banterTilmalNoShop_01");
}

void NPCComponent::BeginHasCurio(SaveData& slot) {
    bool upgradable = false, missing = false;
    for (int32 item = 13; item <= 23; ++item) {
        const int32 relic = SubWeaponUtil::GetSubWeaponIndex(item);
        const bool owned = relic >= 0 && slot.IsSubWeaponCollected(relic);
        if (owned && relic < 37 && slot.rSubWeaponUpgradeLevel[relic] == 0) upgradable = true;
        if (!owned) missing = true;
    }
    if (upgradable)
        Say("curioUpgrade_01");
    else if (missing)
        Say("curioUpgrade_out_01");
}

void NPCComponent::BeginResearchCoin(SaveData& slot, bool vudiShop) {
    const uint32 price = uint32(std::max(0, g_sessionManager.GetLevelState().m_moneyBagWord));
    if (slot.uCoinCollectables >= price) {
        slot.uCoinCollectables -= price;
        PlaySound(kTrigPaySound);
    } else {
        Say(vudiShop ? "VudiShop_Coins_Upgrade_Coin" : "ZidevShop_Coins_Upgrade_Coin");
    }
}

void NPCComponent::BeginAnim(const char* text, tbSpawnPoint* point) {
    static bool s_noAnim = false;
    const char* name = point ? point->GetProperty(std::strcmp(text, "TriggerAnim1") == 0 ? "anim1" : "anim2") : nullptr;
    if (name)
        PlaySequence(name);
    else
        tbLogOnce(s_noAnim, "NPCComponent: \"%s\" names no animation on this NPC; it keeps its own\n", text);
}

void NPCComponent::BeginCardiaInit(SaveData& slot) {
    if (!(slot.uTowerFlags & 0x10u)) {
        slot.uTowerFlags |= 0x10u;
        return;
    }
    const bool cardia = TrigBattleWon("cardia1");
    Say(cardia ? "airshipCards_wait_01" : "airshipCards_02");
}

void NPCComponent::BeginFancyPayOff(SaveData& slot, Player* main, tbSpawnPoint* point) {
    const int32 index = point ? point->GetPropertyInt("fancyPayOffIndex", 0) : 0;
    if (!main || main->GetMoney() < 1000) {
        if (const char* shortLine = point ? point->GetProperty("payOffShortDialog") : nullptr) Say(shortLine);
        return;
    }
    const uint32 mask = (index >= 1 && index <= 3) ? (0x10u << (index - 1)) : 0u;
    if ((slot.uDialogueFlags & mask) == mask) return;
    Charge(1000);
    slot.uDialogueFlags |= mask;
}

void NPCComponent::BeginPay(SaveData& slot, DialogueManager& dialogue) {
    if (!dialogue.HasEntry("TriggerPay")) return;
    EndDialogue();
    if (slot.uPlayerMoney >= 5000 && Charge(5000))
        Say("barkeep_pay_01");
    else
        Say("barkeep_short_01");
}

void NPCComponent::BeginTilmalLocations() {
    uint32 mask = 0;
    for (const MealTicket& ticket : kMealTickets) {
        if (TrigTicketCollected(ticket)) continue;
        if (TrigStageReached(ticket.stage)) return;
        if (ticket.bit >= 6 && ticket.bit <= 8) mask |= 1u << (8 - ticket.bit);
    }
    if (mask == 0) return;
    char key[48];
    std::snprintf(key, sizeof(key), "banterTilmalLocation_02_%s%s%s", (mask & 1u) ? "a" : "", (mask & 2u) ? "b" : "",
                  (mask & 4u) ? "c" : "");
    Say(key);
}

void NPCComponent::OnTriggerEnd(const char* text) {
    if (m_listener) m_listener->OnEvent(kEvent_TriggerEnd);
    SaveData& slot = g_saveSlot;
    Player* main = TrigMainPlayer(m_owner);
    DialogueManager& dialogue = DialogueManager::GetInstance();

    const Trigger trigger = FindEndTrigger(text);
    switch (trigger) {
        case kTrigger_ChaliceShop:
            if (TrigHasChalice()) {
                EndDialogue();
                m_shopAvailable = false;
            }
            break;
        case kTrigger_BrakklePayEnd:
            if (m_encounterPaid) {
                tbGameFlow::ChangeState(kTrigGuestBikeState, kTrigFadeIn, kTrigFadeOut);
                g_sessionManager.SetEncounterPaid(true);
            }
            m_encounterPaid = false;
            break;
        case kTrigger_LumbenPuzzleNext:
        case kTrigger_HontatPuzzleNext:
        case kTrigger_TogetherPuzzleNext: {
            const int32 puzzle = trigger - kTrigger_LumbenPuzzleNext;
            const int32 won = TrigPuzzleProgress(puzzle);
            if (won == 1 || won == 2) Say(kPuzzles[puzzle].lines[won - 1]);
            break;
        }
        case kTrigger_ZidevCurse:
        case kTrigger_ZidevHateTip:
        case kTrigger_ZidevTip: EndZidevLine(trigger, dialogue); break;
        case kTrigger_ZovaPose: EndZovaPose(slot); break;
        case kTrigger_SPArenaEnd:
        case kTrigger_SPBattle:
        case kTrigger_SPView: EndArenaGate(trigger, dialogue); break;
        case kTrigger_GuardTip:
            if (m_tipAmount != 0) {
                DropTip(-1.0f);
                // Passers-by have no spawn point to remember the tip in.
                if (tbSpawnPoint* point = m_owner ? m_owner->GetSpawnPoint() : nullptr) point->SetFlag(false);
            }
            break;
        case kTrigger_GiveCard: EndGiveCard(text + std::strlen("TriggerGiveCard_"), slot); break;
        case kTrigger_CardiaTrophy: Say(TrigBattleWon("cardia1") ? "airshipCards_wait_01" : "airshipCards_02"); break;
        case kTrigger_SPEnabled:
            slot.uDialogueFlags |= kTrigArenaEnabledBit;
            Say("SPArena_Passmaster_20");
            dialogue.ClearCurrentEntry();
            break;
        case kTrigger_ZareGauntlets:
            if (!(slot.uArmorCollected & kTrigGauntletArmorBit)) g_sessionManager.GetLevelState().m_gauntletFlag = true;
            GivePresent(kTrigGauntletItem, 0);
            break;
        case kTrigger_ZareGauntletsOff:
            if (main) main->SetArmor(kTrigPlainArmor);
            GivePresent(kTrigPlainArmorItem, 0);
            break;
        default: break;
    }
}

// After the song scroll exchange: a random line of the curse, the romance or the tip.
void NPCComponent::EndZidevLine(int32 trigger, DialogueManager& dialogue) {
    const char* format = trigger == kTrigger_ZidevCurse     ? "songScrollsZidev_postExchange_devove%i"
                         : trigger == kTrigger_ZidevHateTip ? "songScrollsZidev_postExchange_devove_romance_%i"
                                                            : "songScrollsZidev_postExchangeTip_%i";
    const int32 count = trigger == kTrigger_ZidevTip ? kTrigZidevTipLines : kTrigZidevLines;
    char key[DialogueManager::kKeyBufferSize];
    std::snprintf(key, sizeof(key), format, 1 + int32(tbRandom::Next() % uint32(count)));
    dialogue.ShowDialogue(key, true, false);
    m_dialogueEndHandled = false;
}

// The king's idle pose: given (with its prompt and feat) the first time, the pose played always.
void NPCComponent::EndZovaPose(SaveData& slot) {
    if (!(slot.uPlayerUpgrades & kTrigPoseUpgrade)) {
        slot.uPlayerUpgrades |= kTrigPoseSeenBit;
        gkEnv* screen = m_owner ? dynamic_cast<gkEnv*>(m_owner->GetEnv()) : nullptr;
        if (gkEnvHud* hud = screen ? screen->GetHud(0) : nullptr) hud->ShowItemInfoPrompt(kTrigPoseItem, 0.0f);
        PlayerUtil::AddUpgradesAll(kTrigPoseUpgrade, kTrigKing, true);
        slot.uPlayerUpgradesActive |= kTrigPoseUpgrade;
        if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kTrigPoseAchievement, 0.0f, false);
    }
    g_sessionManager.GetLevelState().m_poseFlag = true;
    ItemPickup::CheckFullUpgrades(false);
    g_saveManager.Save(true);
    PlayerUtil::SetAllActiveIdle(true);
}

void NPCComponent::EndArenaGate(int32 trigger, DialogueManager& dialogue) {
    static bool s_noArena = false;
    const int32 mode = trigger == kTrigger_SPArenaEnd ? ArenaGuardBehavior::kGate_Arena
                       : trigger == kTrigger_SPBattle ? ArenaGuardBehavior::kGate_Battle
                                                      : ArenaGuardBehavior::kGate_View;
    if (auto* guard = m_owner ? m_owner->FindComponent<ArenaGuardBehavior>() : nullptr) {
        guard->SetGateMode(mode);
    } else {
        TrigLogAbsent(s_noArena, "an arena trigger came from an NPC who is no arena gate guard; no gate opens");
    }
    dialogue.ClearCurrentEntry();
}

// A card the talk gives by its name; a unique card the slot already holds is not given twice.
void NPCComponent::EndGiveCard(const char* name, const SaveData& slot) {
    static bool s_noCard = false;
    const CardDataHooks& cards = CardDataHooks::Get();
    const int32 card = cards.findCard ? cards.findCard(name) : 0;
    if (card <= 0) {
        tbLogOnce(s_noCard, "NPCComponent: the card data has no card \"%s\"; none is given\n", name);
        return;
    }
    if (cards.isUniqueCard && cards.isUniqueCard(card) && slot.HasCard(uint32(card))) return;
    GivePresent(kTrigCardItem, card);
}

void NPCComponent::PayCoinReward() {
    SaveData& slot = g_saveSlot;
    uint32 count = 0;
    for (uint32 word : slot.rStageCollectables) count += uint32(__builtin_popcount(word));
    const uint32 tens = count / 10;
    const uint32 paid = slot.uCoinCollectablesTurnedIn / 10;
    if (tens <= paid && count < kTrigMeritAll) return;
    int32 amount = (int32(tens) - int32(paid)) * kTrigMeritPerTen;
    if (count >= kTrigMeritAll)
        amount += kTrigMeritPerTen;
    else
        slot.uCoinCollectablesTurnedIn = tens * 10;
    // More turned in than found (an edited or older slot) owes nothing rather than a debt.
    if (amount <= 0) return;
    if (Player* main = TrigMainPlayer(m_owner)) main->AddMoney(amount, true);
    PlaySound(kTrigRewardSound);
}
