#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// The reaper hero's thrown sickle: it flies straight out, slows, turns and comes back like a
/// boomerang; the thrower catches it within reach. A plain sickle drops at the first wall or
/// blocking hit; an upgraded one cuts through. A dropped sickle blinks and vanishes.
class ThrowingSickle : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 259;
    static constexpr const char* kBundle = "playerDevedid/throwingScythe.anb";
    static constexpr const char* kBattleBundle = "battle/btDaveravEruzarThrowingScythe.anb";
    enum State : int32 { kState_Fly = 0, kState_Drop = 1 };
    struct Flight {
        f32 launchSpeed, deceleration, speedLimit, flightTime;
    };
    static constexpr Flight kFlight = {32.0f, 75.0f, 32.0f, 1.55f};
    static constexpr Flight kBattleFlight = {27.0f, 62.0f, 27.0f, 1.6f};
    static constexpr f32 kTurnFrom = 0.13333334f;
    static constexpr f32 kCatchDistance = 1.8f;
    static constexpr f32 kDropTime = 2.5f, kBattleDropTime = 0.5f;

    struct Def {
        tbVector3 position;
        tbVector3 direction;
        tbActor* owner = nullptr;
        bool upgraded = false;
        f32 extraSpeedX = 0.0f;
        bool battle = false;
    };
    /// `owner` is watched: once it is gone the sickle flies its time out and drops.
    ThrowingSickle(tbEnv* env, const Def& def);
    ~ThrowingSickle() override;

    /// The palette manager's index for the sickle's picture.
    void SetPaletteIndex(int32 index);
    tbVector3 GetVelocityX() const;
    /// How long the sickle stays a threat, for the versus opponents.
    f32 GetTimeLeft() const;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbActor* GetOwner() const { return m_owner.Get(); }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }

private:
    const Flight& FlightOf() const { return m_battle ? kBattleFlight : kFlight; }
    void UpdateFly(f32 dt);

    tbActorRef m_owner;
    bool m_upgraded = false;
    f32 m_extraSpeedX = 0.0f;
    bool m_battle = false;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
};
