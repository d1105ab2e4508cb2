#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// The enemy airship drawn behind the play area that drops cannon-balls and bombs on it. A level
/// places it (it patrols with the heroes, steered by fire markers when it has them, and drops
/// volleys where they are); the wamsel boss builds his own without a spawn point and summons,
/// commands and sends it away; the sky galleon's ending flyby lets it cross the screen. It has no
/// combat core and cannot be hit.
class ZadorazirOdaderBoat : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 279;
    static constexpr int32 kMaxMarkers = 10;
    static constexpr int32 kMuzzles = 4;

    enum State : int32 {
        kState_Hidden = 0,
        kState_FlyIn = 1,
        kState_Hover = 2,
        kState_Leave = 3,
        kState_Volley = 4,
        kState_Patrol = 5,
        kState_Approach = 6,
        kState_PatrolVolley = 7,
        kState_SkyHover = 8,
        kState_SkyVolley = 9,
        kState_Ending = 11,
    };

    /// What the boat reads of the boss that owns it.
    class Owner {
    public:
        virtual bool BoatOwnerInSkyPhase() const = 0;
        virtual f32 BoatOwnerHealthFraction() const = 0;
        /// The boss has used a two-pass summon (his barrage is armed).
        virtual bool BoatOwnerUsedTwoPassSummon() const = 0;
        /// The reaper's and king's harder fight.
        virtual bool BoatOwnerAltCampaign() const = 0;
        /// The x of one of the six sky columns the boat hovers over in the sky fight.
        virtual f32 BoatOwnerSkyColumnX(int32 column) const = 0;

    protected:
        ~Owner() = default;
    };

    /// One fire marker: its rectangle, the x offset of its fire point and the ship's height.
    struct Marker {
        tbShape rect;
        f32 offsetX = 0.0f;
        f32 shipY = 0.0f;
    };

    /// One shot of a volley: where it lands (x), its drop time and its reference point.
    struct ShotPlan {
        f32 landX = 0.0f;
        f32 dropTime = 0.0f;
        bool followHero = false;
    };

    ZadorazirOdaderBoat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool paletteFlag);
    ~ZadorazirOdaderBoat() override;
    ZadorazirOdaderBoat(const ZadorazirOdaderBoat&) = delete;
    ZadorazirOdaderBoat& operator=(const ZadorazirOdaderBoat&) = delete;

    /// The last boat made that still lives, for the airship's crew.
    static ZadorazirOdaderBoat* s_instance;

    /// Where shot `index` of a volley lands and when it drops, by pattern: `bossAlt` is the
    /// reaper's and king's boss boat, `levelBoat` a level's, `markers` a boat steered by markers.
    struct VolleyInput {
        int32 pattern = 0;
        int32 subPattern = 0;
        bool skyVolley = false;
        bool levelBoat = false;
        bool markers = false;
        bool bossAlt = false;
        bool side = false;
        bool barrageLow = false;
        f32 homeX = 0.0f;
        f32 chaseX = 0.0f;
        f32 shotDropTime = 1.5f;
    };
    static ShotPlan PlanShot(const VolleyInput& in, int32 index);
    /// One frame of the hovering bob the boat and the wamsel share: a sine ease over 1.4 s,
    /// restarted and flipped at each end; the offset (-0.4 to 0.4) it gives.
    static f32 StepBob(tbTween& tween, bool& flip, f32 dt);
    static constexpr int32 kSkyColumns = 6;

    // Commands of the boss.
    void Summon(bool force);
    void CommandFire(bool on, f32 delay);
    void Leave();
    void SetFollowPattern();
    void SetPattern(int32 pattern) { m_pattern = pattern; }
    void SetSide(bool mirrored) { m_side = mirrored; }
    void SetSlowFlyIn(bool slow) { m_slowFlyIn = slow; }
    void SetKeepAfterLeaving(bool keep) { m_keepAfterLeaving = keep; }
    void SetHome(const tbVector3& home) { m_home = home; }
    void SetOwner(Owner* owner) { m_owner = owner; }
    /// The ending flyby's hold: while set, the hidden boat waits.
    void SetHoldHidden(bool hold) { m_holdHidden = hold; }

    bool IsActive() const { return m_active; }
    bool IsFireOn() const { return m_fireOn; }
    int32 GetPattern() const { return m_pattern; }
    int32 GetSubPattern() const { return m_subPattern; }
    int32 GetVolleys() const { return m_volleys; }
    int32 GetShotCount() const { return m_shotCount; }
    int32 GetMarkerCount() const { return m_markerCount; }
    const Marker& GetMarker(int32 i) const { return m_markers[i]; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetChasePoint() const { return m_chasePoint; }
    bool FollowsFireMarkers() const { return m_followMarkers; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }

    // tbActor.
    void Update(float dt) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// Where the airship's crew sees it, kept with its position.
    tbVector3 m_position;
    /// Raised once its boarding began.
    uint8 m_boardingBegan = 0;
    /// Raised when its crew jumps across.
    uint8 m_jumpSignal = 0;

private:
    void ReadMarkers(tbSpawnPoint* spawnPoint);
    void Bob(f32 dt);
    void Steer(f32 dt, f32 limit);
    void StartMove(const tbVector3& to, f32 seconds);
    bool StepMove(f32 dt);
    void UpdateVolley();
    void FireShot();
    void UpdatePatrol();
    void UpdateSkyHover();
    void PlaceAtHome();

    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    Owner* m_owner = nullptr;
    tbTween m_moveTween, m_bobTween;
    f32 m_bobOffset = 0.0f;
    bool m_bobFlip = false;
    tbVector3 m_home, m_moveStart, m_moveEnd, m_velocity, m_chasePoint;
    int32 m_trackedPlayer = -1;
    f32 m_trackWeight = 0.0f;

    f32 m_maxSpeed = 12.0f, m_offsetY = 0.0f, m_offsetZ = 4.0f;
    int32 m_shotCount = kMuzzles;
    f32 m_shotVelY = -40.0f, m_shotDropTime = 1.5f, m_velX = 0.0f;
    bool m_followMarkers = false;
    f32 m_timeMin = 4.0f, m_timeMax = 6.0f, m_wait = 0.0f;
    Marker m_markers[kMaxMarkers];
    int32 m_markerCount = 0;
    f32 m_currentShipY = 0.0f;
    bool m_ready = false;
    bool m_levelBoat = false;

    bool m_active = false, m_fireOn = false;
    f32 m_fireDelay = 2.0f;
    int32 m_volleys = 0, m_pattern = 1, m_subPattern = 0;
    bool m_side = false, m_slowFlyIn = false, m_keepAfterLeaving = false, m_firstSummon = true;
    int32 m_shotIndex = 0;
    int32 m_lastFrame = -1;
    f32 m_waitTime = 0.0f;
    int32 m_shotCounter = 0;
    bool m_paletteFlag = false, m_holdHidden = false;
    bool m_chaseHeld = false;
};
