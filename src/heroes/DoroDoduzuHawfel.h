#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// The bird a fly decree calls for the king. It stands where it was called, never hit, until
/// it is dismissed or its ride ends; its flight, hover and ride come with the bird itself.
/// Entity type 420.
class DoroDoduzuHawfel : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 420;
    static constexpr const char* kBundle = "enemies/angleBouncer.anb";
    static constexpr int32 kPalette = 618;
    enum State : int32 { kState_Stand = 0, kState_Leave = 1, kState_Carry = 5, kState_RideOver = 6 };

    DoroDoduzuHawfel(tbEnv* env, tbActor* king, const tbVector3& position, int32 start, bool faceLeft);
    ~DoroDoduzuHawfel() override;

    /// Sent away: it leaves in a puff.
    void RequestLeave() { m_state.SetState(kState_Leave, true); }
    void Dismiss() { RequestLeave(); }
    /// Holds its rider (5) or ends the ride (6).
    void SetRideState(int32 state) { m_state.SetState(state, true); }

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override {}

    int32 GetState() const { return m_state.GetState(); }

private:
    tbStateComponent m_state;
    tbActorRef m_king;
    tbAnimComponent* m_anim = nullptr;
};
