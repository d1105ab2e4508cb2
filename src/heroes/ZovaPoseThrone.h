#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The throne that rises under the king when he holds down long enough: it stays while he
/// sits, blinks out 1.0 s after he has stood up, or tumbles and breaks in two puffs when its
/// owner knocks it over.
class ZovaPoseThrone : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "playerZova/throneChair.anb";
    enum State : int32 {
        kState_Risen = 0,
        kState_Vacated = 1,
        kState_Tumbling = 2,
        kState_Landed = 3,
        kState_Vanishing = 4,
    };
    static constexpr f32 kVacantTime = 1.0f;
    static constexpr f32 kBlinkTime = 0.2f;

    /// `direction` below 0 faces it left; a palette of 0 or less keeps the bundle's own.
    ZovaPoseThrone(tbEnv* env, tbActor* owner, const tbVector3& position, f32 direction, int32 palette);
    ~ZovaPoseThrone() override;

    /// Its owner knocks it over: it tumbles with that velocity until it lands.
    void Tumble(const tbVector3& velocity);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    const tbAnimComponent* OwnerAnim() const;
    /// The owner's main anim depth; false without an owner.
    bool OwnerDepth(f32* out) const;

    tbStateComponent m_state;
    tbActorRef m_owner;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    LightningFlashComponent m_lightning;
};
