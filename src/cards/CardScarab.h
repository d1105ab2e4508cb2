#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class CardGameManager;

/// The scarab that leaps from the cheat card's place onto a card of the other hand while
/// "bumkelTransmute" takes effect. It reports its landing, on which the card transforms, and
/// stays hidden until the cheat card states end.
class CardScarab : public tbActor, public tbStateListener {
public:
    struct Launch {
        tbEnv* screen;
        CardGameManager* manager;
        tbVector3 start;
        tbVector3 target;
    };
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kMinUpSpeed = 15.0f;
    /// The scarab aims this far below the card's centre, and its poof stands this far above it.
    static constexpr f32 kTargetDrop = 0.8f;

    explicit CardScarab(const Launch& launch);
    ~CardScarab() override;

    void Update(float dt) override;

    /// Whether a step from x0 to x1 (at a vertical speed vy) lands on a target at tx: the
    /// scarab falls and passes the target's x in either direction. A leap straight down lands
    /// once it reaches the target's height.
    static bool SeesLanding(f32 x0, f32 x1, f32 y1, f32 vy, f32 tx, f32 ty);

    bool HasLanded() const { return m_landed; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetTarget() const { return m_target; }
    tbAnimComponent* GetSprite() const { return m_sprite; }

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override {}
    void OnExitState() override {}

private:
    CardGameManager* m_manager;
    tbVector3 m_velocity;
    tbVector3 m_gravity;
    tbVector3 m_target;
    bool m_landed = false;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbAnimComponent* m_sprite = nullptr;
};
