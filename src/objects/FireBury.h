#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/DigObject.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// The fire pit of a camp-fire scene: it burns at night, is hidden in between, and by day lies
/// as a mound of ashes a hero digs five times like a dig pile, for a portion at each dig and a
/// final treasure that also grants an achievement. The scene that owns it sets its state.
class FireBury : public DigObject, public tbStateListener {
public:
    enum State : int32 { kState_Night = 0, kState_Hidden = 1, kState_Day = 2 };
    static constexpr f32 kHealth = 5.0f;
    static constexpr f32 kDepth = 1.8f;
    /// The pit lies this far from the place the scene gives.
    static constexpr tbVector3 kShift{-5.5f, 1.61f, 0.0f};
    /// The dirt and the money come out beside the pit.
    static constexpr tbVector3 kSprayShift{2.0f, 0.0f, 0.0f};
    /// Updates in the day state before digging may start.
    static constexpr int32 kDaySettleUpdates = 70;
    static constexpr int32 kDigAchievement = 44;
    static constexpr int32 kBuriedStages = 5;
    static constexpr const char* kBundle = "objects/campFire.anb";

    FireBury(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~FireBury() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// A portion of 5 to 11 at the point.
    void DropMoneyPortion(const tbVector3& at);
    /// The state the scene asks for takes effect at the next update.
    void RequestState(int32 state) { m_state.SetState(state); }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetDigCount() const { return m_digCount; }
    bool IsDugByBreaker() const { return m_dugByBreaker != 0; }

private:
    void Dig();

    int32 m_digCount = 0;
    tbStateComponent m_state;
    uint8 m_dugByBreaker = 0;
    uint8 m_digNow = 0;
};
