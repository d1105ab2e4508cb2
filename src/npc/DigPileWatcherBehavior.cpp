#include "npc/DigPileWatcherBehavior.h"

#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "npc/NPCEntity.h"
#include "objects/DigPile.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kDigPileWatcherSour = "NPC_hedgeFarmer_04";
constexpr const char* kDigPileWatcherPleased = "NPC_hedgeFarmer_03";

}  // namespace

void DigPileWatcherBehavior::Settle(const char* key, bool pleased, f32 outcome) {
    SetKey(key);
    if (pleased) {
        GetNPC()->PlaySequence("celebrate", -1, kCelebrateSpeed, false);
    } else {
        GetNPC()->PlaySequence("watching", -1, 1.0f, false);
    }
    m_settled = 1;
    if (outcome != 0.0f && m_context.spawnPoint) m_context.spawnPoint->SetKeptValue(1, outcome);
}

void DigPileWatcherBehavior::WatchPiles() {
    NPCEntity* npc = GetNPC();
    gkEnv* screen = GetScreen();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawns && spawns->CountSpawnPointsOfType(uint32(m_pileType)) > 0) {
        tbActor* found[kMaxPiles] = {};
        const uint32 count = m_context.env->FindActorsByType(kMaxPiles, found, DigPile::kTypeKey);
        for (uint32 i = 0; i < count; ++i) {
            auto* pile = dynamic_cast<DigPile*>(found[i]);
            if (!pile) continue;
            if (pile->m_dugByBreaker) {
                Settle(kDigPileWatcherSour, false, kOutcome_Broken);
            } else if (pile->m_hitByLine) {
                Settle(kDigPileWatcherPleased, true, kOutcome_Fished);
            } else if (pile->HasBeenDug() && npc->IsPlaying("idle")) {
                npc->PlaySequence("watching", -1, 1.0f, false);
                break;
            }
        }
        return;
    }
    SetKey(m_context.spawnPoint ? m_context.spawnPoint->GetProperty("dialogEvent") : nullptr);
    npc->PlaySequence("celebrate", -1, 1.0f, false);
    m_settled = 1;
}

void DigPileWatcherBehavior::Update(float dt) {
    (void)dt;
    NPCEntity* npc = GetNPC();
    if (!m_settled) {
        const f32 outcome = m_context.spawnPoint ? m_context.spawnPoint->GetKeptValue(1) : 0.0f;
        if (outcome == kOutcome_Broken) {
            Settle(kDigPileWatcherSour, false, 0.0f);
        } else if (outcome == kOutcome_Fished) {
            Settle(kDigPileWatcherPleased, true, 0.0f);
        } else {
            WatchPiles();
        }
    }
    gkEnvPlayer* first = PlayerUtil::GetPlayerCount() > 0 ? PlayerUtil::GetPlayer(0) : nullptr;
    if (first && npc->IsPlaying("watching")) npc->FaceTowardX(first->GetActor()->GetPosition().x);
}
