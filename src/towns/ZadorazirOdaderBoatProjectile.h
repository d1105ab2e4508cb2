#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// A shot of the airship. It leaves the cannon rising, waits out its drop time unseen, then shows
/// again above its landing point and falls: as a big cannon-ball of its own, or by handing over
/// to a level cannon-ball or a falling bomb. A hero's slash cuts the big ball in two.
class ZadorazirOdaderBoatProjectile : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 280;
    enum Kind : int32 { kKind_Bomb = 0, kKind_Cannonball = 1 };
    enum State : int32 { kState_Rise = 0, kState_Fall = 1, kState_Cut = 2 };
    static constexpr uint32 kShotHitFlag = 0x10;

    struct Params {
        tbVector3 start;
        int32 kind = kKind_Cannonball;
        tbVector3 riseVelocity;
        tbVector3 fallVelocity;
        tbVector3 landing;
        f32 dropTime = 1.0f;
        /// Zero when the landing point is fixed; else the landing x follows the nearest hero.
        tbVector3 reference;
    };

    ZadorazirOdaderBoatProjectile(tbEnv* env, const Params& params);
    ~ZadorazirOdaderBoatProjectile() override;

    /// The cut of a slash by its knock-back: 0 level, 1 along the rising diagonal, 2 the other.
    static int32 CutKindFor(const tbVector3& knockback);
    /// The hit answer of an attack type (and, for the slashes, the cut it makes).
    static uint32 HitFlagsFor(int32 attackType);

    /// A level boat's shots hand over to a level cannon-ball instead of falling themselves.
    void SetBig(bool big) { m_big = big; }
    bool IsBig() const { return m_big; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetCutKind() const { return m_cutKind; }
    const Params& GetParams() const { return m_params; }
    CombatCore& GetCombat() { return m_combat; }
    /// The drift across that the wind has given the falling shot (the fan blows sideways).
    f32 GetWindDrift() const { return m_windDrift; }
    static constexpr f32 kMostWindDrift = 20.0f;

    // tbActor.
    void Update(float dt) override;
    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateRise(const f32 dt, const f32 t);
    void UpdateFall(const f32 dt);
    void OnExitState() override {}

private:
    void EnterFall();
    void SwapSprite(const char* bundle, const tbVector3& offset);
    void UpdateCut(f32 dt);

    Params m_params;
    bool m_big = true;
    tbStateComponent m_state;
    CombatCore m_combat;
    WindReceiver m_wind;
    f32 m_windDrift = 0.0f;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_cutPart = nullptr;
    f32 m_lastPlayerX = 0.0f;
    bool m_lastPlayerKnown = false;
    int32 m_cutKind = 0;
    f32 m_blinkTimer = 0.0f;
};
