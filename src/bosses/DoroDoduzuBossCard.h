#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbSoundComponent;

/// A playing card of the king's fight. A horn's card pops out, drifts down onto its placed
/// point, blinks an arrow and shoots off the way the arrow shows (a decoy pops out and is gone);
/// a card the king throws from his pockets flies in an arc and falls off the screen. Any hit
/// takes it away in a poof without hurting it.
class DoroDoduzuBossCard final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr const char* kBundle = "enemies/doroDoduzuTrumpetCards.anb";
    static const AttackDef kCardAttack;
    enum State : int32 { kState_PopOut = 0, kState_Placed = 1, kState_Arrow = 2, kState_Shoot = 3, kState_Thrown = 4 };
    enum Arrow : int32 { kArrow_Down = 0, kArrow_Left = 1, kArrow_Right = 2, kArrow_Up = 3 };
    static constexpr f32 kPopTime = 0.6f, kPlacedTime = 2.0f, kArrowTime = 1.0f, kBlinkStep = 0.1f;
    static constexpr f32 kShootSpeed = 25.0f, kHarmlessTime = 0.25f;

    /// `side` pops it out to the right; a `decoy` vanishes once it has popped out.
    DoroDoduzuBossCard(tbEnv* env, const tbVector3& position, const tbVector3& placed, bool side, f32 delay,
                       bool decoy);
    ~DoroDoduzuBossCard() override;

    /// The time a card of `delay` pops out, and stays placed before its arrow shows.
    static f32 PopTime(f32 delay) { return kPopTime + delay; }
    static f32 PlacedTime(f32 delay) { return kPlacedTime - delay; }
    /// The flight direction an arrow points.
    static tbVector3 ArrowDirection(int32 arrow);
    static const char* ArrowSequence(int32 arrow);

    /// A horn's card (the horns' card maker): a decoy draws with `depthBias`.
    static tbActor* MakeForHorn(tbEnv* env, const DoroDoduzuConfettiHorn::CardDef& def);

    /// Sets off in an arc (the king's pocket throw).
    void Throw(f32 vx, f32 vy, f32 vz);
    void PlayArrow();
    tbVector3 GetArrowDirection() const { return ArrowDirection(m_arrow); }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetSprite() const { return m_anim; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetPlaced() const { return m_placed; }
    int32 GetArrow() const { return m_arrow; }
    void SetArrow(int32 arrow) { m_arrow = arrow; }
    bool IsDecoy() const { return m_decoy; }
    bool IsBlinkOn() const { return m_blink; }
    f32 GetDelay() const { return m_delay; }

private:
    void ArmCore(uint32 attackFlags);
    void Remove();
    void Step(f32 dt, bool verlet);

    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_acceleration, m_velocity, m_placed;
    f32 m_delay = 0.0f;
    f32 m_blinkTimer = 0.0f;
    int32 m_arrow = kArrow_Down;
    bool m_side = false;
    bool m_parity = false;
    bool m_decoy = false;
    bool m_blink = false;
    bool m_coreAdded = false;
    /// Kept for a spin the art may ask for; no state drives it.
    tbTween m_tween;
};
