#include <cstring>
#include <strings.h>

#include "anim/tbAnimComponent.h"
#include "core/tbList.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbActorComponent.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipCrewTable.h"
#include "towns/AirshipHubScene.h"

#include "framework/PaletteManager.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kCrewNpcTypeKey = 90;
constexpr int32 kBannerTypeKey = 386;
constexpr f32 kCrewPlaceOffset = 3.2f;
constexpr f32 kCrewDepth = 1.8f;
constexpr f32 kBehindDoorDepth = 10.5f;
constexpr f32 kWalkOffDistance = 1000.0f;
constexpr uint32 kBrakkleAway = 3;
/// The members a visitor may stand in for, in the order the visitors take them.
constexpr int32 kStandInRows[] = {9, 10, 12, 13, 14};

void TurnPlayersToward(f32 x) {
    gkEnv* env = g_currentEnv;
    if (!env) return;
    for (int32 i = 0; i < env->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = env->GetActivePlayer(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        if (x < actor->GetPosition().x)
            actor->FaceLeft();
        else
            actor->FaceRight();
    }
}

RatRopeBalloon* RopeOf(const tbActorRef& ref) { return static_cast<RatRopeBalloon*>(ref.Get()); }

/// The first component of that class on the actor (the crew's and NPCs' anim and walker).
template <typename T>
T* CrewComponentOf(tbActor* actor) {
    if (!actor) return nullptr;
    for (const tbListNode* n = actor->GetComponentList().GetHead(); n; n = n->GetNext()) {
        if (T* c = dynamic_cast<T*>(n->Get<tbComponent>())) return c;
    }
    return nullptr;
}

}  // namespace

tbAnimComponent* AirshipHubScene::AnimOf(tbActor* actor) { return CrewComponentOf<tbAnimComponent>(actor); }

tbActorComponent* AirshipHubScene::MoverOf(tbActor* actor) { return CrewComponentOf<tbActorComponent>(actor); }

tbActor* AirshipHubScene::FindNpc(const char* name) const {
    tbEnv* env = GetEnv();
    if (!env || !name) return nullptr;
    tbActor* npcs[64];
    const uint32 count = env->FindActorsByType(64, npcs, kCrewNpcTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        const tbSpawnPoint* spawn = npcs[i]->GetSpawnPoint();
        const char* own = spawn ? spawn->GetProperty("npcName") : nullptr;
        if (own && strcasecmp(own, name) == 0) return npcs[i];
    }
    return nullptr;
}

void AirshipHubScene::PlaceCrew() {
    if (m_crewPlaced) return;
    m_crewPlaced = 1;
    const tbVector3 table = Marker("table_center");
    bool placed[kCrewCount] = {};
    bool standInUsed[kCrewCount] = {};
    for (int32 n = 0; n < kCrewCount; ++n) {
        const AirshipCrewTable::Row* row = AirshipCrewTable::GetRow(n);
        tbVector3 at;
        f32 extraDepth = 0.0f;
        if (AirshipCrewTable::IsPresent(n)) at = Marker(row->marker);
        if (n >= AirshipCrewTable::kFirstVisitor) {
            if (n == AirshipCrewTable::kFirstVisitor && g_saveSlot.uBrakklePayout >= kBrakkleAway) continue;
            int32 standIn = -1;
            for (int32 candidate : kStandInRows) {
                if (!placed[candidate] && !standInUsed[candidate]) {
                    standIn = candidate;
                    break;
                }
            }
            if (standIn >= 0) {
                standInUsed[standIn] = true;
                at = Marker(AirshipCrewTable::GetRow(standIn)->marker);
            } else {
                extraDepth = n == AirshipCrewTable::kRowCount - 1 ? 0.15f : 0.1f;
            }
        }
        const bool arrivesByRope = (n == AirshipCrewTable::kRow_Vuvavaruv && m_hubEvent == 6) ||
                                   (n == AirshipCrewTable::kRow_Acolyte && m_hubEvent == 7) ||
                                   (n == AirshipCrewTable::kRow_Hawfel && m_hubEvent == 10);
        if ((at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) || arrivesByRope) {
            m_crew[n].Set(nullptr);
            m_crewAnim[n] = nullptr;
            continue;
        }
        tbAnimComponent* anim = nullptr;
        tbActorComponent* mover = nullptr;
        tbActor* actor = SpawnDeckActor(tbVector3(at.x - kCrewPlaceOffset, at.y, at.z), row->bundle,
                                        kCrewDepth + extraDepth, &anim, &mover);
        if (!actor) continue;
        if (row->palette >= 0 && PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(row->palette, true));
        actor->SetCullMode(kCull_OnAreaChange);
        mover->SetSpeed(tbRandom::Range(6.0f, 10.0f));
        if (table.x < actor->GetPosition().x)
            actor->FaceLeft();
        else
            actor->FaceRight();
        anim->PlaySequence("idle", -1, 1.0f, false);
        m_crew[n].Set(actor);
        m_crewAnim[n] = anim;
        placed[n] = true;
    }
    m_mom.Assign(m_crew[AirshipCrewTable::kRow_Mom]);
    m_vuvavaruv.Assign(m_crew[AirshipCrewTable::kRow_Vuvavaruv]);
    m_advisor.Assign(m_crew[AirshipCrewTable::kRow_Advisor]);
}

void AirshipHubScene::UpdateCrew() {
    gkEnv* env = dynamic_cast<gkEnv*>(GetEnv());
    tbSpawnManager* spawns = env ? env->GetSpawnManager() : nullptr;
    const bool hasDoor = spawns && spawns->FindMarker("exit_door");
    const tbVector3 door = hasDoor ? spawns->GetMarkerPosition("exit_door") : tbVector3();
    for (int32 n = 0; n < kCrewCount; ++n) {
        tbActor* actor = m_crew[n].Get();
        tbAnimComponent* anim = actor ? m_crewAnim[n] : nullptr;
        if (!anim) continue;
        if (anim->HasFinished("cheerIntro")) anim->PlaySequence("cheer", -1, 1.0f, false);
        if (n == AirshipCrewTable::kRow_Mom)
            m_mom.Set(actor);
        else if (n == AirshipCrewTable::kRow_Vuvavaruv)
            m_vuvavaruv.Set(actor);
        else if (n == AirshipCrewTable::kRow_Advisor)
            m_advisor.Set(actor);
        else if (hasDoor && door.x >= actor->GetPosition().x) {
            tbVector3 offset = anim->GetOffset();
            offset.z = kBehindDoorDepth;
            anim->SetOffset(offset);
        }
    }
}

void AirshipHubScene::CrewCelebrate() {
    for (int32 n = 0; n < kCrewCount; ++n) {
        tbAnimComponent* anim = m_crew[n] ? m_crewAnim[n] : nullptr;
        if (!anim) continue;
        if (!anim->HasSequence("cheerIntro") || anim->IsPlaying("cheer")) {
            for (const char* name : {"cheer", "wave", "celebrate"}) {
                if (anim->HasSequence(name)) {
                    anim->PlaySequence(name, -1, 1.0f, false);
                    break;
                }
            }
        } else {
            anim->PlaySequence("cheerIntro", 1, 1.0f, false);
        }
    }
}

void AirshipHubScene::CrewIdle() {
    for (int32 n = 0; n < kCrewCount; ++n) {
        tbAnimComponent* anim = m_crew[n] ? m_crewAnim[n] : nullptr;
        if (anim && anim->HasSequence("idle")) anim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void AirshipHubScene::CrewWalkOff() {
    if (m_walkedOff) return;
    m_walkedOff = 1;
    for (int32 n = 0; n < kCrewCount; ++n) {
        tbActor* actor = m_crew[n].Get();
        if (!actor) continue;
        tbActorComponent* mover = CrewComponentOf<tbActorComponent>(actor);
        const tbVector3 p = actor->GetPosition();
        const f32 away = actor->IsFacingLeft() ? kWalkOffDistance : -kWalkOffDistance;
        if (away < 0.0f)
            actor->FaceLeft();
        else
            actor->FaceRight();
        if (mover) {
            mover->PlayAnim("walk", -1, 1.0f);
            mover->MoveTo(p.x + away, p.y, p.z);
        }
        actor->SetCullMode(kCull_OutsideActive);
    }
}

void AirshipHubScene::SwapCrewForNPCs() {
    struct DeckNpc {
        tbActorRef* deck;
        const char* name;
        const char* meetSequence;
    };
    const DeckNpc deckNpcs[] = {{&m_bardDeck, "bard", "idleThoughtful"}, {&m_roosterDeck, "rooster", "warRoom1"}};
    for (const DeckNpc& entry : deckNpcs) {
        tbActor* deck = entry.deck->Get();
        if (!deck) continue;
        tbActor* npc = FindNpc(entry.name);
        if (!npc) continue;
        SetActorVisibleRecursive(npc, false);
        tbActorComponent* mover = CrewComponentOf<tbActorComponent>(deck);
        const f32 vx = mover ? mover->GetVelocity().x : 0.0f;
        const f32 nx = npc->GetPosition().x, dx = deck->GetPosition().x;
        const bool met = (vx < 0.0f && nx >= dx) || (vx > 0.0f && nx <= dx);
        if (!met) continue;
        tbAnimComponent* deckAnim = AnimOf(deck);
        if (deckAnim && deckAnim->IsVisible() && m_hubEvent == 13) {
            if (tbAnimComponent* npcAnim = AnimOf(npc)) npcAnim->PlaySequence(entry.meetSequence, -1, 1.0f, false);
        }
        if (deckAnim) deckAnim->SetVisible(false);
        SetActorVisibleRecursive(npc, true);
    }
    tbActorRef* refs[3] = {&m_mom, &m_vuvavaruv, &m_advisor};
    const char* names[3] = {"mom", "vuvavaruv", "advisor"};
    for (int32 i = 0; i < 3; ++i) {
        tbActor* deck = refs[i]->Get();
        if (!deck && !m_swapPending[i]) continue;
        tbActor* npc = FindNpc(names[i]);
        if (!npc) continue;
        if (!m_swapPending[i]) {
            m_swapPending[i] = 1;
            SetActorVisibleRecursive(npc, false);
        }
        tbAnimComponent* deckAnim = AnimOf(deck);
        const bool met = !deck || npc->GetPosition().x >= deck->GetPosition().x || (deckAnim && !deckAnim->IsVisible());
        if (!met) continue;
        if (deckAnim) deckAnim->SetVisible(false);
        SetActorVisibleRecursive(npc, true);
        m_swapPending[i] = 0;
    }
}

void AirshipHubScene::FaceSpeaker() {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const char* entry = dialogue.GetCurrentEntry();
    if (dialogue.IsFinished() || !entry) return;
    auto faceActor = [&](const char* name) -> tbActor* {
        tbActor* actor = GetEnv() ? GetEnv()->FindActorBySpawnName(name) : nullptr;
        if (!actor) return nullptr;
        dialogue.ClearCurrentEntry();
        TurnPlayersToward(actor->GetPosition().x);
        return actor;
    };
    if (std::strcmp(entry, "faceVuvavaruv") == 0) {
        if (tbActor* deck = m_vuvavaruv.Get()) {
            dialogue.ClearCurrentEntry();
            TurnPlayersToward(deck->GetPosition().x);
        }
    } else if (std::strcmp(entry, "roosterZova") == 0) {
        if (faceActor("rooster")) {
            if (tbActor* npc = FindNpc("rooster")) npc->FaceRight();
        }
    } else if (std::strcmp(entry, "faceRooster") == 0) {
        faceActor("rooster");
    } else if (std::strcmp(entry, "faceRoosterScratch") == 0) {
        if (faceActor("rooster")) {
            if (tbAnimComponent* anim = AnimOf(FindNpc("rooster"))) anim->PlaySequence("scratchChin", -1, 1.0f, false);
        }
    } else if (std::strcmp(entry, "faceVevavuzu") == 0) {
        TurnPlayersToward(-1.0e9f);
    } else if (std::strcmp(entry, "faceBard") == 0) {
        faceActor("bard");
    }
}

// --- Rope passengers ---------------------------------------------------------------------------

void AirshipHubScene::ReleaseRopePassenger(int32 index) {
    if (!m_shipRope && GetEnv()) m_shipRope.Set(GetEnv()->FindActorBySpawnName("ship_rope"));
    RatRopeBalloon* rope = RopeOf(m_shipRope);
    if (!rope) return;
    const int32 count = rope->GetRiderCount();
    auto release = [&](int32 i) {
        if (i < 0 || i >= count) return;
        RopeRider& rider = rope->GetRider(i);
        if (!rider.keepFacing && rider.anim) rider.anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        rider.state = RopeRider::kLeaving;
    };
    if (index >= 0) {
        release(index);
        return;
    }
    for (int32 i = 1; i < count; ++i) release(i);
    release(0);
}

int32 AirshipHubScene::FindRopePassenger(const char* animPath) const {
    RatRopeBalloon* rope = RopeOf(m_shipRope);
    if (!rope || !animPath) return -1;
    for (int32 i = 0; i < rope->GetRiderCount(); ++i) {
        const tbAnimComponent* anim = rope->GetRider(i).anim;
        const char* path = anim ? anim->GetPath() : nullptr;
        if (path && std::strcmp(path, animPath) == 0) return i;
    }
    return -1;
}

void AirshipHubScene::FaceRopePassengersLeft() {
    RatRopeBalloon* rope = RopeOf(m_shipRope);
    if (!rope) return;
    for (int32 i = 0; i < rope->GetRiderCount(); ++i) {
        if (tbAnimComponent* anim = rope->GetRider(i).anim) anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    }
}

void AirshipHubScene::SetBannerState(int32 index, bool win) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* banners[32];
    const uint32 count = env->FindActorsByType(32, banners, kBannerTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        const tbSpawnPoint* spawn = banners[i]->GetSpawnPoint();
        if (!spawn || spawn->GetPropertyInt("INDEX", -1) != index) continue;
        if (tbStateComponent* state = CrewComponentOf<tbStateComponent>(banners[i])) state->SetState(win ? 4 : 2);
        return;
    }
}
