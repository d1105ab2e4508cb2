#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A plank of the airship deck in the wamsel's arena. It is solid ground until a shot of the
/// airship strikes it, or the deck breaks apart under the reaper's and king's fight; then it
/// shows the broken plank, lets everything through and stays broken.
class ZadorazirOdaderFloor : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 281;
    enum State : int32 { kState_Whole = 0, kState_Broken = 1 };

    ZadorazirOdaderFloor(tbEnv* env, const tbVector3& position);
    ~ZadorazirOdaderFloor() override;

    int32 GetState() const { return m_state.GetState(); }
    bool IsSolid() const;
    CombatCore& GetCombat() { return m_combat; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    /// A shot that empties the plank's one point of health breaks it all the same.
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbSoundComponent* m_sound = nullptr;
};
