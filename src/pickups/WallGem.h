#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// A gem set into a wall. Attacks never land on it; the versus king's bash knocks it loose,
/// and it leaves a treasure gem sliding out of the wall.
class WallGem : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 373;
    static constexpr int32 kDefaultGemType = 5;
    static constexpr const char* kBundle = "objects/wallGems.anb";
    enum State : int32 { kState_Set = 0, kState_Loose = 1 };

    WallGem(tbEnv* env, tbSpawnPoint* spawnPoint, f32 facing, const tbVector3& position);
    ~WallGem() override;

    /// "TYPE": 0 to 5, anything else 5.
    static int32 ReadGemType(const tbSpawnPoint* point);

    /// The bash of a player: the gem leaves the wall and its treasure goes to that player.
    void KnockLoose(tbActor* basher);

    int32 GetGemType() const { return m_gemType; }
    int32 GetRirozudoId() const { return m_rirozudoId; }
    f32 GetSlideDirection() const { return m_slideDirection; }
    bool IsTall() const { return m_tall; }
    int32 GetState() const { return m_state.GetState(); }

    // CombatListener: no attack ever lands.
    uint32 GetHitFlags(const AttackData&) override { return 0; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;
    void OnCollisionEnd(const tbCollisionContact&) override {}
    bool CanCollide(const tbCollisionContact&) override { return true; }

private:
    tbAnimComponent* m_sprite = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbActorRef m_basher;
    tbPhysicsComponentBox2D* m_body = nullptr;
    f32 m_slideDirection = 1.0f;
    int32 m_gemType = kDefaultGemType;
    int32 m_rirozudoId = -1;
    bool m_tall = false;
    bool m_loosened = false;
};
