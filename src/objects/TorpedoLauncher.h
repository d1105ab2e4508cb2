#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"
#include "anim/tbTween.h"

class CombatCore;
class EntitySplineComponent;
class Torpedo;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A tube that holds one torpedo, fires it on a timer on the screen clock (or when struck) and
/// reloads after a while. It may travel a path, its torpedo riding along. Entity type 111.
class TorpedoLauncher : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 111;
    static constexpr const char* kBundle = "objects/torpedo.anb";
    enum State : int32 { kState_Loaded = 0, kState_Firing = 1, kState_Empty = 2, kState_Reloading = 3 };
    enum Sound : int32 { kSound_Reload = 260 };
    /// A new torpedo slides in from this far behind the mouth over the reload.
    static constexpr f32 kReloadDistance = 3.0f;
    static constexpr f32 kReloadTime = 0.5f;
    static constexpr f32 kReloadSoundTime = 0.25f;
    /// The tube stands this far back from its spawn point along the heading.
    static constexpr f32 kSetBack = 1.6f;

    /// `heading` points where the tube fires before the rotation (radians) turns it.
    TorpedoLauncher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& heading,
                    f32 rotation);
    ~TorpedoLauncher() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener: struck, it fires; it takes no damage.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    Torpedo* GetTorpedo() const;
    const tbVector3& GetLoadPosition() const { return m_loadPosition; }
    f32 GetTimeOn() const { return m_timeOn; }
    f32 GetTimeOff() const { return m_timeOff; }
    f32 GetTimeOffset() const { return m_timeOffset; }
    bool FiresOnHit() const { return m_fireOnHit != 0; }
    f32 GetAngle() const { return m_angle; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void Load();
    void LetGo();

    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbCameraShakeRandom m_shake;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    EntitySplineComponent* m_path = nullptr;
    tbActorRef m_torpedo;
    tbVector3 m_loadPosition;
    tbVector3 m_reloadFrom;
    tbVector3 m_lastPosition;
    tbTween m_reload;
    f32 m_timeOff = 0.0f;
    f32 m_timeOn = 0.0f;
    f32 m_timeOffset = 0.0f;
    uint8 m_fireOnHit = 1;
    f32 m_shakeTime = 0.0f;
    uint8 m_loaded = 0;
    tbVector3 m_heading;
    f32 m_rotation = 0.0f;
    f32 m_angle = 0.0f;
};
