#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbActorComponent;
class tbPhysicsCharacterBox2D;

/// The vevavuzu king of the credits ("vevavuzuCreditsZVK"): after a wait he rises from the pond
/// to its "water_land" marker with a splash and a shower of treasure, blinks, and sinks again.
class VevavuzuCreditsZVKBehavior : public NPCBehavior, public tbStateListener {
    TB_COMPONENT_TYPE(VevavuzuCreditsZVKBehavior)

public:
    enum State : int32 { kState_Wait = 0, kState_Rise = 1, kState_Splash = 2, kState_Blink = 3, kState_Sink = 4 };
    static constexpr f32 kWaitSeconds = 10.466666f;
    static constexpr int32 kSplashCount = 7;
    static constexpr int32 kPickupCount = 18;
    static constexpr int32 kPickupKind = 1;

    explicit VevavuzuCreditsZVKBehavior(const Context& context);
    ~VevavuzuCreditsZVKBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetTarget() const { return m_to; }
    int32 GetPickupsThrown() const { return m_pickupsThrown; }
    int32 GetSplashesMade() const { return m_splashesMade; }

private:
    void ThrowPickups();
    void StartTween(uint32 curve, const tbVector3& to);

    tbActorComponent* m_mover = nullptr;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbVector3 m_from, m_to;
    tbTween m_tween;
    /// The seconds into the rise at which each splash burst is due; negative once made.
    f32 m_splashDue[kSplashCount] = {};
    int32 m_pickupsThrown = 0;
    int32 m_splashesMade = 0;
};
