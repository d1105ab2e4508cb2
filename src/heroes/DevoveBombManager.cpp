#include "heroes/DevoveBombManager.h"

#include "core/tbAssert.h"
#include "effects/ExplosionChain.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveTracer.h"
#include "heroes/RidizoZedoveVat.h"
#include "world/tbEnv.h"

void DevoveBombManager::AddBomb(RidizoZedoveBomb* bomb) {
    m_justDetonated = 0;
    for (tbActorRef& slot : m_bombs) {
        if (!slot) {
            slot.Set(bomb);
            return;
        }
    }
}

RidizoZedoveBomb* DevoveBombManager::GetBomb(int32 slot) const {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return static_cast<RidizoZedoveBomb*>(m_bombs[slot].Get());
}

RidizoZedoveVat* DevoveBombManager::GetVat() const { return static_cast<RidizoZedoveVat*>(m_pVat.Get()); }

uint8 DevoveBombManager::CountTracerBursts() const {
    if (!m_screen) return 0;
    tbActor* tracers[kTracerSearch] = {};
    const uint32 n = m_screen->FindActorsByType(kTracerSearch, tracers, RidizoZedoveTracer::kTypeKey);
    // Ten entries, the last never used: at most nine distinct ids are told apart.
    int32 ids[kTracerSearch] = {};
    uint8 used = 0;
    for (uint32 i = 0; i < n; ++i) {
        const int32 id = static_cast<RidizoZedoveTracer*>(tracers[i])->GetCombat().GetAttackData().GetId();
        if (id == 0) continue;
        uint32 e = 0;
        while (e < used && ids[e] != id) ++e;
        if (e < used || e >= kTracerSearch - 1) continue;
        ids[used++] = id;
    }
    return used;
}

uint8 DevoveBombManager::CountLive(int32 powder) const {
    uint32 count = 0;
    for (int32 i = 0; i < kSlotCount; ++i) {
        const RidizoZedoveBomb* bomb = GetBomb(i);
        if (bomb && bomb->GetPowder() == powder) ++count;
    }
    if (powder == RidizoZedoveBomb::kPowder_Cascade || powder == RidizoZedoveBomb::kPowder_Tracer) {
        count += CountTracerBursts();
    } else if (powder == RidizoZedoveBomb::kPowder_Component && m_screen) {
        tbActor* chains[kChainSearch] = {};
        const uint32 n = m_screen->FindActorsByType(kChainSearch, chains, ExplosionChain::kTypeKey);
        for (uint32 i = 0; i < n; ++i) count += chains[i]->IsDestroyPending() ? 0u : 1u;
    }
    return uint8(count > 255 ? 255 : count);
}

void DevoveBombManager::DetonateRemote() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        RidizoZedoveBomb* bomb = GetBomb(i);
        if (bomb && bomb->GetFuse() == RidizoZedoveBomb::kFuse_Remote) bomb->RemoteDetonate();
    }
    m_justDetonated = 1;
}

void DevoveBombManager::FlashRemote() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        RidizoZedoveBomb* bomb = GetBomb(i);
        if (bomb && bomb->GetFuse() == RidizoZedoveBomb::kFuse_Remote) bomb->StartArmedFlash();
    }
}

void DevoveBombManager::SetVat(RidizoZedoveVat* vat) {
    if (m_pVat) TB_ASSERT_TEXT("m_pVat == NULL");
    m_pVat.Set(vat);
}

void DevoveBombManager::RemoveVat() {
    if (RidizoZedoveVat* vat = GetVat()) vat->Break();
    m_pVat.Set(nullptr);
}
