#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbSoundComponent;

/// A decor tile that reacts when struck: it loops "idle" and plays "hit" once for every attack
/// that reaches its anim's defence boxes, then goes back to idle. It never takes damage and
/// never blocks anything.
class HitAnimTile : public AnimTile, public tbStateListener, public CombatListener {
public:
    enum State : int32 { kState_Idle = 0, kState_Hit = 1 };
    /// Every attack, of whatever type, lands: it is told it struck and bounces.
    static constexpr uint32 kHitAnswer = 0x40041;
    static constexpr f32 kHealth = 1.0f;
    /// Struck by the attacks whose mask shares this bit; it attacks nothing.
    static constexpr uint32 kDefenseMask = 4;

    HitAnimTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                int32 layerIndex);
    ~HitAnimTile() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    /// The tile's copy of the attack does no damage, so no hit ever wears the tile out.
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
};
