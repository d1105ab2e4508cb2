#pragma once

#include <vector>

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// The anchor head the rirozudo boss shoots on its chain: it flies out along one axis, sticks
/// where it meets a wall, floor or ceiling (or leaves the view), then holds while its owner pulls
/// itself after it or is reeled back. The links between the owner's hand and the head show as
/// far as the chain reaches. The owner drives it and removes it.
class RirozudoRuzezeAnchor final : public EnemyShot, public tbStateListener {
public:
    enum State : int32 { kState_Flying = 0, kState_Stuck = 1, kState_Pulling = 2, kState_Reeling = 3, kState_Done = 4 };
    static const AttackDef kAnchorAttack;
    static constexpr f32 kLinkSpacing = 1.6f;
    static constexpr f32 kLeftChainShortening = 4.8f;
    static constexpr f32 kDefaultSpeed = 34.0f;
    /// The head counts as home this far behind the hand.
    static constexpr f32 kHomeMargin = 2.0f;
    /// What the head sticks to.
    static constexpr uint32 kStickCategories = 0x285;
    static constexpr f32 kViewMargin = -3.2f;

    /// `owner` is the actor whose hand the chain starts at; `baseOffset` is from its position to
    /// the hand; `direction` is (+-1, 0, 0), (0, 1, 0) or (0, -1, 0); `bundle` the head's look.
    RirozudoRuzezeAnchor(tbEnv* env, tbActor* owner, const tbVector3& baseOffset, const tbVector3& direction,
                         int32 linkCount, const char* bundle);
    ~RirozudoRuzezeAnchor() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// Places the base at the owner's hand, the head at the reach and shows the links it spans.
    void UpdateChain();
    void SetBaseOffset(const tbVector3& offset) { m_baseOffset = offset; }
    /// A positive speed replaces the reel speed.
    void ReelIn(f32 speed);
    void StartPull() { m_state.SetState(kState_Pulling); }
    bool IsPulling() const { return m_state.GetState() == kState_Pulling; }
    bool IsDone() const { return m_state.GetState() == kState_Done; }
    f32 GetStuckTime() const { return m_state.GetState() == kState_Stuck ? m_state.GetTimeInState() : 0.0f; }

    /// How many links a chain of `length` shows out of `linkCount`.
    static int32 LinksShown(f32 length, int32 linkCount);
    /// The shot's turn: 0 forward, +-pi/2 up or down by the owner's facing.
    static f32 ShotAngle(const tbVector3& direction, bool ownerFacesLeft);
    /// True once the reach has gone home past the base against the direction.
    static bool IsReachHome(const tbVector3& direction, const tbVector3& reach);

    void SetFlightSpeed(f32 speed) { m_flightSpeed = speed; }
    void SetImpactEffects(bool on) { m_impactEffects = on; }
    void SetImpactShake(bool on) { m_impactShake = on; }
    void SetKnockbackAlongDirection(bool on) { m_knockbackAlong = on; }
    void SetOffScreenStop(bool on) { m_offScreenStop = on; }
    void SetSandPuff(bool on) { m_sandPuff = on; }

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetReach() const { return m_reach; }
    const tbVector3& GetBase() const { return m_base; }
    const tbVector3& GetBaseOffset() const { return m_baseOffset; }
    const tbVector3& GetDirection() const { return m_direction; }
    f32 GetReelSpeed() const { return m_reelSpeed; }
    f32 GetFlightSpeed() const { return m_flightSpeed; }
    int32 GetLinkCount() const { return int32(m_links.size()); }
    tbAnimComponent* GetLink(int32 i) const { return m_links[size_t(i)]; }
    const tbVector3& GetHalfSize() const { return m_half; }

private:
    bool IsVertical() const { return m_direction.y != 0.0f; }
    bool HitsSolid(const tbVector3& at) const;
    bool IsOutOfView() const;
    void SetKnockbackAlong(f32 sign);
    void ImpactEffects();

    tbActorRef m_owner;
    tbStateComponent m_state;
    std::vector<tbAnimComponent*> m_links;
    tbVector3 m_baseOffset;
    tbVector3 m_direction;
    tbVector3 m_reach;
    tbVector3 m_base;
    tbVector3 m_half;
    f32 m_flightSpeed = kDefaultSpeed;
    f32 m_reelSpeed = kDefaultSpeed;
    f32 m_frameTime = 0.0f;
    bool m_impactEffects = true;
    bool m_impactShake = true;
    bool m_knockbackAlong = false;
    bool m_offScreenStop = true;
    bool m_sandPuff = false;
};
