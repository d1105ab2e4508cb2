#include "heroes/HealingTearsManager.h"

#include <new>

#include "framework/ObjectUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "pickups/ZovaHeart.h"
#include "player/Player.h"
#include "world/tbEnv.h"

HealingTearsManager::HealingTearsManager(tbEnv* env, Player* owner) : m_env(env), m_owner(owner) {
    m_maxCount = SaveManager::GetSaveSlot().uGameCompleteCount > 0 ? kSlotCount - 1 : kSlotCount;
    m_lastAnchor = GetAnchor();
}

HealingTearsManager::~HealingTearsManager() {
    for (tbActorRef& heart : m_hearts) heart.Set(nullptr);
}

tbVector3 HealingTearsManager::GetAnchor() const {
    return (m_owner ? m_owner->GetPosition() : tbVector3()) + m_anchorOffset;
}

tbVector3 HealingTearsManager::GetRestPoint(const tbVector3& anchor, int32 slot, int32 count) {
    f32 x = anchor.x - f32(count) * 0.5f * 2.4f + f32(slot) * 1.2f + 3.6f;
    if (count == 4) x -= 0.8f;
    f32 y = anchor.y;
    if (slot == 0) {
        y -= 0.4f;
        x += 0.1f;
    } else if (slot == count - 1) {
        y -= 0.4f;
        x -= 0.1f;
    }
    return tbVector3(x, y + 2.8f, anchor.z);
}

ZovaHeart* HealingTearsManager::GetHeart(int32 slot) const {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return static_cast<ZovaHeart*>(m_hearts[slot].Get());
}

ZovaHeart* HealingTearsManager::FirstHeld(int32* slot) const {
    for (int32 i = 0; i < m_maxCount; ++i) {
        if (ZovaHeart* heart = GetHeart(i)) {
            *slot = i;
            return heart;
        }
    }
    return nullptr;
}

void HealingTearsManager::Start() {
    if (m_phase != kPhase_Idle) return;
    m_phase = kPhase_Laying;
    m_spawned = 0;
    m_timer = 0.0f;
}

void HealingTearsManager::Stop() {
    if (m_phase == kPhase_Idle) return;
    for (tbActorRef& ref : m_hearts) {
        if (auto* heart = static_cast<ZovaHeart*>(ref.Get())) heart->Dismiss();
        ref.Set(nullptr);
    }
    m_timer = 0.0f;
    m_spawned = 0;
    m_phase = kPhase_Idle;
}

void HealingTearsManager::FollowOwner() {
    const tbVector3 anchor = GetAnchor();
    if (anchor.x != m_lastAnchor.x || anchor.y != m_lastAnchor.y || anchor.z != m_lastAnchor.z) {
        const tbVector3 delta = anchor - m_lastAnchor;
        for (int32 i = 0; i < m_maxCount; ++i) {
            if (ZovaHeart* heart = GetHeart(i)) heart->MoveBy(delta);
        }
    }
    m_lastAnchor = anchor;
}

void HealingTearsManager::Update(float dt) {
    if (m_phase == kPhase_Laying) {
        FollowOwner();
        m_timer -= dt;
        if (m_timer > 0.0f) return;
        const int32 i = m_spawned;
        const tbVector3 anchor = GetAnchor();
        if (m_collected <= i && m_env) {
            auto* heart = new (std::nothrow)
                ZovaHeart(m_env, nullptr, anchor, m_throwFactor, m_owner ? m_owner->GetPlayerIndex() : 0);
            if (heart) {
                m_hearts[i].Set(heart);
                heart->LayAt(GetRestPoint(anchor, i, m_maxCount));
                SetActorVisibleRecursive(heart, false);
                m_env->AddActor(heart);
            }
        }
        ++m_spawned;
        m_timer = kLayStep;
        if (m_spawned >= m_maxCount) {
            m_timer = 0.0f;
            m_phase = kPhase_Sending;
        }
        return;
    }
    if (m_phase != kPhase_Sending) return;
    m_timer += dt;
    FollowOwner();
    int32 slot = 0;
    ZovaHeart* heart = FirstHeld(&slot);
    if (!heart) return;
    if (m_timer >= kSendAt) {
        m_timer = kAfterSend;
        heart->FlyTo(GetAnchor());
        m_hearts[slot].Set(nullptr);
        m_collected = slot + 1;
    } else if (m_timer >= kReadyAt) {
        heart->GetReady();
    }
}
