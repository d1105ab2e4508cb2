#include "framework/gkEnvCollectables.h"

#include <cstring>

#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/HudHint.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvMoneyBag.h"
#include "framework/gkEnvNpc.h"
#include "framework/gkEnvPickup.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "scene/tbActor.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kFlag_NoTorches = 70;
/// The money-bag spawn records a removal looks at.
constexpr uint8 kMaxBagRecords = 24;
constexpr int32 kMaxFoundPickups = 256;
constexpr int32 kMaxNamedObjects = 32;
constexpr int32 kgkEnvCollectablesNpcType = 90;
/// The king hearts a healing row lays, and the bouncing gems a king's death scatters on a
/// completed save.
constexpr int32 kKingHeartType = 446;
constexpr int32 kBounceGemType = 441;
constexpr int32 kPickupState_Held = 26;
constexpr int32 kCardPromptCards = 148;
constexpr int32 kCardPrompt = 189;
constexpr f32 kCardPromptDelay = 0.033333335f;
constexpr uint32 kDialogue_CardPromptSeen = 0x20000000u;
constexpr const char* kCardsLeftHint = "card_hint_left_to_find";
constexpr int32 kGiftSound = 384;
constexpr int32 kItem_MealTicketA = 141;
constexpr int32 kItem_MealTicketB = 142;
constexpr int32 kItem_WithObject = 170;
constexpr uint64 kFirstHubMask = 0x800000ull;

}  // namespace

int32 gkEnvCollectables::GetCollectableLevelIndex() {
    const uint64 mask = gkEnv::GetCurrentLevelProgressMask();
    if (mask == 0) return -1;
    // The hubs (the village and the tower at 0x800000, the armorer at 0x1000000) number
    // nothing outside the king campaign.
    if (g_saveSlot.uPlayerType != kPlayerType_Zova && mask >= kFirstHubMask) return -1;
    return 63 - __builtin_clzll(mask);
}

bool gkEnvCollectables::IsTreasureHeld(const tbSpawnPoint& point) const {
    constexpr int32 kGroupCount = int32(sizeof(g_saveSlot.rRirozudoFlags) / sizeof(g_saveSlot.rRirozudoFlags[0]));
    const int32 id = point.GetPropertyInt("RIROZUDOID", -1);
    if (m_env.m_treasureGroup < 0 || m_env.m_treasureGroup >= kGroupCount) {
        tbLog("gkEnv: treasure group %d is not one of the slot's %d; treasure %d counts as not held\n",
              m_env.m_treasureGroup, kGroupCount, id);
        return false;
    }
    if (id < 0 || id >= 32) {
        tbLog("gkEnv: treasure id %d lies beyond the 32 of its group word; it counts as not held\n", id);
        return false;
    }
    return (g_saveSlot.rRirozudoFlags[m_env.m_treasureGroup] >> id) & 1u;
}

void gkEnvCollectables::AssignRirozudoIds() {
    const uint32 hero = g_saveSlot.uPlayerType;
    const bool king = hero == kPlayerType_Zova;
    const bool gamePlus = g_saveSlot.uGameCompleteCount > 0;
    const int32 levelIndex = GetCollectableLevelIndex();
    uint32 coinType = 0;
    const char* coinName = nullptr;
    switch (hero) {
        case kPlayerType_Devove:
            coinType = 196;
            coinName = "devoveCoin";
            break;
        case kPlayerType_Devedid:
            coinType = 242;
            coinName = "devedidSkull";
            break;
        case kPlayerType_Zova:
            coinType = 269;
            coinName = "crownCoin";
            break;
        default: break;
    }
    const int32 laurels = g_sessionManager.GetMuseumStage();
    auto held = [levelIndex](int32 number) {
        return levelIndex < SaveData::kStageCount && number >= 0 && number < 32 &&
               ((g_saveSlot.rStageCollectables[levelIndex] >> number) & 1u) != 0;
    };
    auto notGamePlus = [](const tbSpawnPoint* point) {
        return point->HasProperty("GAMEPLUS") && !point->GetPropertyBool("GAMEPLUS");
    };

    int32 running = 0;
    for (tbListNode* node = m_env.m_pSpawnManager->GetSpawnPoints().GetHead(); node; node = node->GetNext()) {
        tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        const uint32 type = point->GetType();
        if (type == 113 || type == 127 || type == 138) {
            point->SetPersistMode(gkEnv::kPersist_RoomRespawn);
        } else if (type == uint32(gkEnv::kTorchType)) {
            if (g_sessionManager.IsFlagSet(kFlag_NoTorches) || (gamePlus && notGamePlus(point))) {
                point->SetPersistMode(gkEnv::kPersist_Gone);
            }
        } else if (type == 174 && laurels != 1) {
            g_saveSlot.uGhostRoomsCleared = 0;
        } else if (type >= 201 && type <= 203 && laurels != 1) {
            point->SetKeptValue(1, 0.0f);
        } else {
            if (gamePlus && king && (type == 31 || type == 32) && notGamePlus(point)) {
                point->SetPersistMode(gkEnv::kPersist_Gone);
            }
            if (type == 137 && point->GetOwner() && point->HasProperty("RIROZUDOID") && IsTreasureHeld(*point)) {
                // Taken before: the treasure stays gone.
                point->SetPersistMode(gkEnv::kPersist_Gone);
                point->SetFlag(false);
            }
        }

        if (levelIndex >= 0) {
            if (coinType != 0 && type == coinType) {
                int32 number = running;
                if (king) {
                    const int32 order = point->GetPropertyInt("ORDER", 0);
                    if (order >= 1) number = order - 1;
                }
                point->SetKeptValue(0, f32(number));
                if (held(number)) point->SetKeptValue(1, 1.0f);
                ++running;
            } else if (type == 104 && coinName && point->HasProperty("FISH") &&
                       std::strcmp(point->GetProperty("FISH"), coinName) == 0) {
                point->SetKeptValue(0, f32(running));
                point->SetKeptValue(1, held(running) ? 1.0f : 0.0f);
                ++running;
            } else if (king && type == 20 && point->HasProperty("MERIT")) {
                ++running;
                if (held(running)) point->SetKeptValue(1, 1.0f);
            }
        }

        // What an owner gives out once it is opened is gone with it.
        if (tbSpawnPoint* owner = point->GetOwner(); owner && !point->GetFlag()) owner->SetReleasesContents(false);
    }
}

gkEnvPlayer* gkEnvCollectables::GetGiftReceiver() const {
    const gkEnv* screen = &m_env;
    if (gkWorld::Exists() && gkWorld::GetInstance()->GetEnv()) screen = gkWorld::GetInstance()->GetEnv();
    return screen->GetPlayer(0);
}

void gkEnvCollectables::UpdateGift(f32 dt) {
    if (m_giftTimer <= 0.0f) return;
    m_giftTimer -= dt;
    if (m_giftTimer <= 0.0f) GiveItem(m_giftItem, m_giftExtra, m_giftValue, 0.0f);
}

void gkEnvCollectables::GiveItem(int32 itemId, int32 extra, int32 value, f32 delay) {
    m_giftItem = itemId;
    m_giftExtra = extra;
    m_giftValue = value;
    m_giftTimer = delay > 0.0f ? delay : 0.0f;
    if (delay > 0.0f) return;

    gkEnvPlayer* player = GetGiftReceiver();
    if (!player) {
        tbLog("gkEnv: item %d has no first player to go to; the gift is dropped\n", itemId);
        return;
    }
    tbActor* body = player->GetActor();
    const bool ticket = itemId == kItem_MealTicketA || itemId == kItem_MealTicketB;
    tbVector3 offset;
    player->GetItemOffset(&offset);
    if (ticket) offset += tbVector3(body->IsFacingLeft() ? 0.8f : -0.8f, -0.4f, 0.0f);
    const tbVector3 at = body->GetPosition() + offset;
    tbActor* actor = EntityFactory::CreateItemPickup(&m_env, nullptr, itemId, at);
    gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actor);
    if (!pickup) {
        tbLog("gkEnv: no pickup of item %d could be made; the gift is dropped\n", itemId);
        delete actor;
        return;
    }
    pickup->SetValue(value);
    m_env.AddActor(actor);
    if (itemId == kItem_WithObject) pickup->SetExtra(extra);
    if (ticket) {
        if (body->IsFacingLeft()) actor->FlipFacing();
        if (extra >= 0 && extra < 32) {
            g_saveSlot.uMealTicketCollected |= 1u << extra;
        } else {
            tbLog("gkEnv: meal ticket %d lies beyond the 32 the slot records\n", extra);
        }
        pickup->SetHolder(player, at);
    } else {
        pickup->TryCollectBy(player);
    }
    player->PresentItem(itemId);
    tbSoundManager::GetInstance().PlayOnFirstScene(kGiftSound);
}

void gkEnvCollectables::CollectKingHearts() {
    gkEnvPlayer* player = m_env.m_activePlayers[0];
    if (!player) return;
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = m_env.FindActorsByType(kMaxFoundPickups, actors, kKingHeartType);
    for (uint32 i = 0; i < found; ++i) {
        if (gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actors[i])) pickup->OnTouchedBy(player, true);
    }
}

void gkEnvCollectables::CollectBounceGems(gkEnvPlayer* player) {
    if (!player || g_saveSlot.uPlayerType != kPlayerType_Zova || g_saveSlot.uGameCompleteCount == 0) return;
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = m_env.FindActorsByType(kMaxFoundPickups, actors, kBounceGemType);
    for (uint32 i = 0; i < found; ++i) {
        gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actors[i]);
        if (!pickup) continue;
        if (pickup->GetPickupState() == kPickupState_Held) {
            pickup->Detach();
        } else {
            pickup->OnTouchedBy(player, true);
        }
    }
}

void gkEnvCollectables::CollectMoneyBags(gkEnvPlayer* player) {
    if (!player) return;
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = m_env.FindActorsByType(kMaxFoundPickups, actors, gkEnv::kMoneyBagType);
    for (uint32 i = 0; i < found; ++i) {
        if (gkEnvPickup* pickup = dynamic_cast<gkEnvPickup*>(actors[i])) pickup->OnTouchedBy(player, true);
    }
}

void gkEnvCollectables::RemoveMoneyBags(int32 identifier, bool destroy) {
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = m_env.FindActorsByType(kMaxFoundPickups, actors, gkEnv::kMoneyBagType);
    for (uint32 i = 0; i < found; ++i) {
        gkEnvMoneyBag* bag = dynamic_cast<gkEnvMoneyBag*>(actors[i]);
        if (bag && (identifier < 0 || bag->GetIdentifier() == identifier)) bag->Vanish();
    }
    tbSpawnPoint* records[kMaxBagRecords] = {};
    const int32 count = m_env.m_pSpawnManager->FindSpawnPointsOfType(records, kMaxBagRecords, gkEnv::kMoneyBagType);
    for (int32 i = 0; i < count; ++i) {
        tbSpawnPoint* record = records[i];
        if (identifier >= 0 && int32(record->GetKeptValue(1)) != identifier) continue;
        if (record->IsSpawned()) continue;
        if (destroy) {
            tbSpawnManager::FreeSpawnPoint(record);
        } else {
            record->SetPersistMode(gkEnv::kPersist_Gone);
        }
    }
}

void gkEnvCollectables::FlagCollectables() {
    static constexpr int32 kTypes[] = {gkEnv::kMoneyBagType, 135, 137};
    tbActor* actors[kMaxFoundPickups];
    const uint32 found = m_env.FindActorsByTypes(kMaxFoundPickups, actors, kTypes, TB_ARRAY_SIZE(kTypes));
    // Flag bit 0: they leave the screen at the end of its update.
    for (uint32 i = 0; i < found; ++i) actors[i]->SetFlag(tbActor::kFlag_DestroyPending);
}

void gkEnvCollectables::UpdateCardCountPrompt() {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    const int32 cards = hooks.getCardCollectionCount ? hooks.getCardCollectionCount() : 0;
    if (g_saveSlot.uPlayerType != kPlayerType_Zova || (g_saveSlot.uDialogueFlags & kDialogue_CardPromptSeen) != 0 ||
        cards < kCardPromptCards || gkEnv::GetCurrentState() == GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA) {
        m_cardPromptPending = 0;
        return;
    }
    gkEnvHud* hud = m_env.m_hud[0];
    if ((hud && hud->HasPromptOpen()) || !DialogueManager::GetInstance().IsFinished()) {
        m_cardPromptPending = 1;
        return;
    }
    m_cardPromptPending = 0;
    if (hud) hud->ShowItemInfoPrompt(kCardPrompt, kCardPromptDelay);
}

void gkEnvCollectables::UpdateCardsLeftNotice() {
    if (!g_cardNoticePending) return;
    gkEnvHud* hud = m_env.m_hud[0];
    if ((hud && hud->HasPromptOpen()) || !DialogueManager::GetInstance().IsFinished()) return;
    g_cardNoticePending = false;
    const int32 left = g_saveSlot.CountCardsToFind();
    if (left <= 0) return;
    auto* hint = m_env.FindComponent<HudHint>();
    if (!hint) {
        hint = new HudHint();
        m_env.AddComponent(hint, true);
    }
    hint->ShowCount(kCardsLeftHint, left);
}

bool gkEnvCollectables::HasIntroPlayer() const {
    const tbPropertyList* properties =
        m_env.m_mode == gkEnv::kMode_Event ? m_env.GetLevel()->GetPropertyList() : nullptr;
    return properties && properties->Has("IntroPlayer");
}

tbActor* gkEnvCollectables::FindObjectByName(const char* name) {
    if (!name) return nullptr;
    tbActor* actors[kMaxNamedObjects];
    const uint32 found = m_env.FindActorsByType(kMaxNamedObjects, actors, kgkEnvCollectablesNpcType);
    for (uint32 i = 0; i < found; ++i) {
        const gkEnvNpc* npc = dynamic_cast<const gkEnvNpc*>(actors[i]);
        if (npc && npc->IsNamed(name)) return actors[i];
    }
    return nullptr;
}
