#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class tbPhysicsCharacterBox2D;

/// The winged hog on a ledge ("kinesk"). A hit slides it along the ground; the first hit that
/// would leave it short of the ledge carries it exactly to the edge, where it teeters; a hit while
/// it teeters, or one strong enough, sends it over. It falls out of view, flies back in a
/// descending zig-zag and lands on its spot, tipping 400 in gems the first time. The king's
/// special hit (attack 34 with hit flag 1024) tears its wings: it drops for good, and 400 in gems
/// burst out once.
class KineskBehavior : public ShipCrewBehavior, public CombatListener {
    TB_COMPONENT_TYPE(KineskBehavior)

public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Bashed = 1,
        kState_Teeter = 2,
        kState_Fallen = 3,
        kState_FlyBack = 4,
        kState_Landed = 5,
        kState_WingsHit = 6,
        kState_WinglessFall = 7,
    };
    static constexpr uint32 kHitFlags = 0x800041u;
    static constexpr int32 kAttack_Special = 34;
    /// The hit flags of a hit from the attacker's origin, and of the wing tear.
    static constexpr uint64 kHitFlag_FromOrigin = 2;
    static constexpr uint64 kHitFlag_WingTear = 1024;
    static constexpr uint32 kHub_LandingTip = 0x200000u;
    static constexpr uint32 kHub_WingGems = 0x400000u;
    static constexpr uint32 kMapEncounter_HatWindow = 0x800u;
    static constexpr uint32 kTipAmount = 400;
    /// The spawn point's value once the wings are torn: it stays away.
    static constexpr f32 kWingsTorn = 1.0f;
    static constexpr f32 kGravity = -64.0f;

    explicit KineskBehavior(const Context& context);
    ~KineskBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    /// Knocked by the hero: he slides back along the floor, or is thrown onto the ledge where
    /// the slide would reach it.
    void EnterBashed(int32 previous);
    /// Flies back in from beyond the left of the view toward his perch.
    void EnterFlyBack();
    /// His wings torn: he falls, drops his gems and keeps the torn wings on his spawn point.
    void EnterWinglessFall();
    void OnEvent(int32 code) override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    bool ReachesLedge() const { return m_reachesLedge; }
    bool HasLedge() const { return m_hasLedge; }
    const tbVector3& GetLedge() const { return m_ledge; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetTarget() const { return m_to; }
    int32 GetSwoops() const { return m_swoops; }
    CombatCore* GetCombat() const { return m_combat; }

private:
    void SetTalk(bool on);
    /// Integrates the slide: the body takes the velocity, which the acceleration changes.
    void StepBody(f32 dt);
    bool OnGround() const;
    void StartLeg();
    tbVector3 Position() const;
    void MoveTo(const tbVector3& at);

    CombatCore* m_combat = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    bool m_reachesLedge = false;
    bool m_canBeHit = false;
    bool m_takesKnock = false;
    bool m_hasLedge = false;
    f32 m_knockPower = 0.0f;
    f32 m_knockDir = 0.0f;
    tbVector3 m_ledge;
    int32 m_swoops = 0;
    tbTween m_tweenX;
    tbTween m_tweenY;
    tbVector3 m_from;
    tbVector3 m_to;
    tbVector3 m_animOffset;
    tbCameraShakeRandom m_shake;
    tbVector3 m_velocity;
    tbVector3 m_accel;
};
