#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"

class Player;
class ZovaHeart;
class tbEnv;

/// The king's healing tears: once started, it lays a row of hearts in an arc above him, keeps
/// the row moving with him and then sends the hearts to him one by one. A heart once sent is
/// never laid again for the life of the manager.
class HealingTearsManager : public tbComponent {
    TB_COMPONENT_TYPE(HealingTearsManager)

public:
    static constexpr int32 kSlotCount = 5;
    static constexpr f32 kLayStep = 1.0f / 15.0f;
    static constexpr f32 kSendAt = 0.85f;
    static constexpr f32 kReadyAt = 0.65f;
    static constexpr f32 kAfterSend = 0.5f;
    enum Phase : int32 { kPhase_Idle = 0, kPhase_Laying = 1, kPhase_Sending = 2 };

    HealingTearsManager(tbEnv* env, Player* owner);
    ~HealingTearsManager() override;

    void Update(float dt) override;

    void Start();
    void Stop();
    bool IsActive() const { return m_phase == kPhase_Laying || m_phase == kPhase_Sending; }
    tbVector3 GetAnchor() const;
    void FollowOwner();

    /// Where slot i of a row of n hearts rests, from the anchor.
    static tbVector3 GetRestPoint(const tbVector3& anchor, int32 slot, int32 count);

    int32 GetPhase() const { return m_phase; }
    int32 GetMaxCount() const { return m_maxCount; }
    int32 GetSpawnedCount() const { return m_spawned; }
    int32 GetCollectedCount() const { return m_collected; }
    ZovaHeart* GetHeart(int32 slot) const;

private:
    ZovaHeart* FirstHeld(int32* slot) const;

    tbEnv* m_env;
    Player* m_owner;
    tbVector3 m_anchorOffset;
    f32 m_throwFactor = 1.0f;
    f32 m_timer = 0.0f;
    int32 m_collected = 0;
    int32 m_spawned = 0;
    int32 m_maxCount = kSlotCount;
    int32 m_phase = kPhase_Idle;
    tbVector3 m_lastAnchor;
    tbActorRef m_hearts[kSlotCount];
};
