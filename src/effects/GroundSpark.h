#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// A small spark that shoots along the ground with a weak attack; it vanishes when it leaves
/// the ground, meets a wall, strikes something or is struck by an attack of type 6, and at once
/// when it was made inside solid ground.
class GroundSpark : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 187;
    static constexpr f32 kSpeed = 19.0f;
    static const AttackDef kAttack;

    GroundSpark(tbEnv* env, const tbVector3& position, f32 facing, int32 attackId, uint32 attackMask,
                int32 playerIndex);
    ~GroundSpark() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    CombatCore& GetCombat() { return m_core; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    bool IsEmbedCheckPending() const { return m_embedCheck; }
    int32 GetState() const { return m_state.GetState(); }

private:
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CombatCore m_core;
    tbSoundComponent m_sound;
    bool m_embedCheck = true;
};
