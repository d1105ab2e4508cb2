#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A torpedo from a launcher: it wobbles, then speeds along its heading up to its top speed,
/// hurts what it touches and blows up in two blasts at a wall or when shot after its first
/// half second.
class Torpedo : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr const char* kBundle = "objects/torpedo.anb";
    enum State : int32 {
        kState_Loaded = 0,
        kState_Wobble = 1,
        kState_Flying = 2,
        kState_Hit = 3,
        kState_Exploding = 4
    };
    enum Sound : int32 { kSound_Fly = 261, kSound_Explode = 128 };
    static constexpr f32 kDefaultMaxVel = 25.0f;
    static constexpr f32 kAcceleration = 20.0f;
    /// Hits in the first part of the flight pass: a torpedo cannot be shot down at its tube.
    static constexpr f32 kShotProofTime = 0.5f;
    /// Walls count only after the torpedo has left its tube.
    static constexpr f32 kArmTime = 0.48f;
    static constexpr f32 kLookAhead = 3.2f;
    static constexpr f32 kBlastSpacing = 1.55f;

    /// The direction a heading points at with the rotation: the rotation, a half turn more for
    /// a heading to the left, and a whole turn more for one downwards.
    static f32 HeadingAngle(const tbVector3& heading, f32 rotation);

    Torpedo(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& heading, f32 rotation);
    ~Torpedo() override;

    /// Lets the torpedo go: it wobbles that long first (none: it flies at once).
    void Launch(f32 wobbleTime);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    f32 GetAngle() const { return m_angle; }
    f32 GetMaxVel() const { return m_maxVel; }
    bool IsUnderwater() const { return m_underwater != 0; }
    tbVector3 GetVelocity() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetArt() const { return m_art; }
    tbAnimComponent* GetExhaust() const { return m_exhaust; }

private:
    tbVector3 Direction() const;
    bool MeetsWall() const;
    bool HasRoomAhead() const;

    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbAnimComponent* m_art = nullptr;
    tbAnimComponent* m_exhaust = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbCameraShakeRandom m_shake;
    f32 m_wobbleTime = 0.0f;
    f32 m_maxVel = kDefaultMaxVel;
    f32 m_angle = 0.0f;
    uint8 m_underwater = 0;
    tbVector3 m_artRest;
};
