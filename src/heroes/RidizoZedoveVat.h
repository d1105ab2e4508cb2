#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// The heavy vat the alchemist conjures: it forms in the air, hangs for a moment, shakes,
/// drops, and shatters in an explosion when it lands, leaves the view or is struck.
class RidizoZedoveVat : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 234;
    static constexpr const char* kBundle = "objects/devoveBlock.anb";
    enum State : int32 {
        kState_Idle = 0,
        kState_Break = 1,
        kState_Shake = 2,
        kState_Fall = 3,
        kState_DropAway = 4,
        kState_Form = 5
    };
    static constexpr f32 kHalfExtent = 1.5995f;
    static constexpr f32 kSpriteDepth = -0.6f;
    static constexpr f32 kSpawnShiftX = -0.8f;
    static constexpr int32 kExplosionType = 14;

    RidizoZedoveVat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 playerIndex);
    ~RidizoZedoveVat() override;

    /// Breaks unless it is already breaking or dropping away.
    void Break();
    /// Falls through the level and is gone.
    void DropAway() { m_state.SetState(kState_DropAway); }

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetHalfExtents() const { return m_half; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void OnDamaged(const AttackData&) override { m_state.SetState(kState_Break); }
    void OnKilled(const AttackData&) override { m_state.SetState(kState_Break); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    bool IsBelowView() const;

    f32 m_spriteDepth = kSpriteDepth;
    tbVector3 m_shakeOrigin;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    tbVector3 m_spawnPosition;
    tbVector3 m_half;
};
