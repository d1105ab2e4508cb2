#pragma once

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
class tbTransformComponent;

/// The line of lightning bolts the climbing host drags behind it. The host decides when the
/// line has caught a hero; the line only shoots out from its owner, draws as many bolts as it
/// reaches, throws sparks while it stands and pulls back in. Its combat core has no shapes: the
/// line takes part in the screen's combat as an owner but strikes nobody by itself.
class ClimbGameKillLine final : public tbActor, public tbStateListener, public CombatListener {
public:
    enum State : int32 { kState_Idle = 0, kState_Strike = 1, kState_Retract = 2 };
    static constexpr int32 kBoltCount = 40;
    static constexpr f32 kBoltStep = 1.6f;
    static constexpr f32 kSpeed = 34.0f;
    /// The line shoots out and pulls back for this long.
    static constexpr f32 kTravelTime = 0.9f;
    static constexpr const char* kBundle = "enemies/radarLightningBolt.anb";

    /// `owner` must outlive the line (the line is the owner's child).
    ClimbGameKillLine(tbEnv* env, const tbTransformComponent* owner, const tbVector3& baseOffset,
                      const tbVector3& direction);
    ~ClimbGameKillLine() override;
    ClimbGameKillLine(const ClimbGameKillLine&) = delete;
    ClimbGameKillLine& operator=(const ClimbGameKillLine&) = delete;

    void OnEnterState() override;
    void UpdateState() override;

    /// Follows the owner, counts the bolts the line reaches and turns it round with its owner.
    void UpdateLayout();
    /// How far the line reaches from its base, in units.
    f32 GetReach() const { return m_reach; }
    int32 CountBoltsVisible() const;
    tbAnimComponent* GetBolt(int32 i) const { return i >= 0 && i < kBoltCount ? m_bolts[i] : nullptr; }
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetBaseOffset() const { return m_baseOffset; }
    CombatCore& GetCombat() { return m_core; }

private:
    void LayBolts();
    void ThrowSparks();
    bool OwnerFacesLeft() const;

    tbStateComponent m_state;
    CombatCore m_core;
    tbSoundComponent m_sound;
    const tbTransformComponent* m_owner;
    tbVector3 m_baseOffset;
    tbVector3 m_direction;
    tbVector3 m_travelled;
    tbAnimComponent* m_bolts[kBoltCount] = {};
    f32 m_sparkTimer = 0.0f;
    f32 m_reach = 0.0f;
    /// Which way the bolts were last laid out (1 right, -1 left).
    f32 m_laidFacing = 0.0f;
};
