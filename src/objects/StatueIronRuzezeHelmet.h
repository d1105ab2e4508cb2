#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// The statue's helmet: struck off the shoulders it spins away, bounces twice (off walls, the
/// ceiling and the edges of a camera-bounded room) and rests; struck hard on the ground it is
/// destroyed and drops the statue's treasure. The reriru-vovade helmet ("dizadiK") takes no
/// damage and shatters on the first landing after its fourth knock.
class StatueIronRuzezeHelmet : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr const char* kVovadeBundle = "objects/reriruVovadeHelmet.anb";
    enum State : int32 { kState_OnStatue = 0, kState_Resting = 1, kState_Flying = 2, kState_Destroyed = 3 };
    static constexpr int32 kVovadeHits = 4;
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kKnockX = 8.0f, kKnockY = 24.0f, kVovadeStabKnockY = 18.0f;
    static constexpr int32 kSound_Knock = 93, kSound_Rest = 94, kSound_Shatter = 165;

    StatueIronRuzezeHelmet(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~StatueIronRuzezeHelmet() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetVovadeHits() const { return m_dizadiHits; }
    int32 GetBounces() const { return m_bounces; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void UpdateFlight();
    void Shatter();

    tbSpawnPoint* m_point = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_prevVel;
    int32 m_dizadiHits = -1;
    uint8 m_bounces = 0;
    f32 m_artDepth = 0.0f;
};
