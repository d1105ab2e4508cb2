#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbSpawnPoint;

/// A small shadow child. A level may place one standing idle; the reaper campaign's scenes throw
/// them into the air (`Hop`), from where they fall through the level and go once they are below
/// the view, or leap to a destination and vanish there in a sparkle.
class ShadowKid : public tbActor {
public:
    static constexpr int32 kTypeKey = 248;
    static constexpr const char* kBundle = "NPCs/shadowKid.anb";
    static constexpr f32 kGravity = -64.0f;
    /// The sideways part of a launch toward a destination stays within this.
    static constexpr f32 kMaxLaunchX = 30.0f;
    /// A falling kid this close to its destination (squared distance) vanishes.
    static constexpr f32 kArriveDistanceSq = 6.4f;
    /// A kid without destination goes this far below the view.
    static constexpr f32 kBelowViewMargin = 3.0f;
    /// A thrown kid goes after this long, wherever it is.
    static constexpr f32 kMaxFlightSeconds = 8.0f;
    enum State : int32 { kState_Jump = 15, kState_Fall = 16, kState_Idle = 17, kState_Hop = 19 };

    /// `spawnPoint` may be null; a positive x of `direction` turns the kid left.
    ShadowKid(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction);
    ~ShadowKid() override;

    void Update(float dt) override;

    /// Throws the kid up by (8 + 4u) x `scale` and up to 8 sideways toward its facing; with a
    /// destination the throw is a launch that lands there instead.
    void Hop(f32 scale);
    /// Where the kid leaps to; it turns toward its x, and a kid in the air leaps there at once.
    void SetDestination(const tbVector3& destination);
    bool HasDestination() const { return m_hasDestination; }
    const tbVector3& GetDestination() const { return m_destination; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    int32 GetState() const { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }

    /// Factor on its run and jump speeds; this form of the kid neither runs nor jumps again.
    f32 m_speedScale = 1.0f;

private:
    void Launch(f32 upSpeed);
    void Vanish();

    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_velocity;
    tbVector3 m_destination;
    bool m_hasDestination = false;
    int32 m_state = kState_Idle;
    f32 m_flightTime = 0.0f;
};
