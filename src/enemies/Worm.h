#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/WormPiece.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class EntitySplineComponent;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbSplineFormat;

/// A hazard of square pieces lying on a level path, which heroes stand on and are carried by.
/// A track worm covers its whole path; struck from above (with "SPIN") or touched by the
/// king's bash, its head withdraws along its pieces toward the root, waits and comes back,
/// the pieces it passes vanishing and returning. A travelling worm ("LENGTH") is a fixed
/// number of pieces crawling the path back and forth behind its head, which with "DARK"
/// leaves a trail of fire. It cannot be killed.
class Worm final : public tbActor, public tbStateListener, public tbCollisionListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 353;
    static constexpr const char* kBundle = "objects/splineWorm.anb";
    static constexpr int32 kMaxPieceCount = 64;
    static constexpr int32 kScrollFrames = 16;
    static constexpr f32 kPieceSize = 1.6f;
    enum : int32 {
        kWormState_Rest = 0,
        kWormState_Antic,
        kWormState_Retract,
        kWormState_Hold,
        kWormState_Return,
        kWormState_Settle,
    };
    static constexpr uint16 kPaletteFire = 570, kPaletteTravel = 569;
    static constexpr f32 kAntic = 0.2f, kAnticTravel = 0.5f, kHold = 1.5f, kReturnVel = 8.0f, kRetractTime = 1.0f;
    static constexpr f32 kDistance = 6.4f, kSpeed = 6.0f, kSettleTime = 0.2f;
    static constexpr int32 kDefaultFireCount = 8;

    /// The run of a travelling worm along a path of `pathLength` with `pieces` pieces.
    struct Travel {
        f32 time = 0.0f;
        f32 wait = 0.0f;
        f32 addedWait = 0.0f;
        f32 speed = 0.0f;
        /// Path length over the time it spends moving; 0 when it never moves.
        f32 effectiveSpeed = 0.0f;
    };
    /// `time` and `wait` below 0 mean absent; a speed or time of 0 or less keeps the default.
    static Travel TravelTiming(f32 pathLength, int32 pieces, f32 time, f32 wait, f32 speed);
    /// The body-scroll frame of a head at `distance` along the path, from the first frame.
    static int32 ScrollFrame(f32 distance, int32 firstFrame);
    /// The look of a corner turning from `direction` into `next`: its sequence and rotation;
    /// null for no corner.
    static const char* CornerLook(int32 direction, int32 next, f32* rotation);
    /// How far along the path piece `index` of `count` lies behind a travelling head at `head`
    /// (`reverse` -1 when the run goes back toward the path's start): the middle pieces keep to
    /// the whole tiles their scrolling body shows, the head and the tail follow the head exactly.
    static f32 TravelDistance(f32 head, int32 index, int32 count, f32 reverse, f32 length);
    /// The tail's contact filter: rounding a corner, a contact from above where the tail
    /// overlaps the corner before it is dropped, so that what rides it does not catch on the seam.
    static bool CanPassBody(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3& normal);

    Worm(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation);
    ~Worm() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;
    void OnCollision(const tbCollisionContact& contact) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    /// Starts the worm: its head withdraws (again, when `withdrawing`), or holds when it has
    /// withdrawn all the way; with `propagate`, the worms of its path or its trigger group too.
    void Trigger(bool withdrawing, bool propagate);
    /// Moves a track worm's head by `speed` x dt along its pieces (toward the root when the
    /// speed is positive); true when it reached either end.
    bool MoveHead(f32 speed);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetPieceCount() const { return m_pieceCount; }
    const WormPiece& GetPiece(int32 index) const { return m_pieces[index]; }
    int32 GetHeadPiece() const { return m_pieces[0].standOn; }
    int32 GetScrollFrame() const { return m_frame; }
    bool IsTravelling() const { return m_travelling; }
    bool IsTail() const { return m_tail; }
    bool IsWaitingForPlayer() const { return m_waitForPlayer && !m_released; }
    const Travel& GetTravel() const { return m_travel; }
    /// A travelling worm's run along its path; null on a track.
    EntitySplineComponent* GetMover() const { return m_mover; }
    /// How far along its path a travelling worm's head is.
    f32 GetHeadDistance() const { return m_headDistance; }
    f32 GetFireLifetime() const { return m_fireLifetime; }
    int32 GetFireCount() const { return m_fireCount; }
    tbAnimComponent* GetSprite(int32 index) const { return m_pieces[index].sprite; }
    const tbTween& GetRetractTween() const { return m_retract; }
    Worm* GetPartner() const { return m_partner; }
    /// The screen's delta time a frame of the worm took (0 while a versus round waits).
    void SetDelta(f32 dt) { m_dt = dt; }

private:
    bool Build(tbSpawnPoint* point, f32 rotation);
    void ReadKeys(tbSpawnPoint* point);
    void LayTrack(f32 rotation);
    void LayTravelling();
    bool AddPiece(const tbVector3& position, int32 direction, int32 next, bool head, bool tail);
    void SetPieceLook(WormPiece& piece, bool head, bool tail);
    void SetHeadSequence(const char* sequence);
    void HidePiece(WormPiece& piece, bool hidden);
    void FreezeDefence(bool frozen);
    void PlaceSprites();
    void UpdateTravel(f32 dt);
    void UpdateFire(bool waiting);
    /// Moves a head or tail character toward `target` in the next physics step; places any
    /// other body there at once.
    void DriveBody(WormPiece& piece, const tbVector3& target, f32 dt);
    /// Gives the middle pieces the surface step of the last head step, along each piece.
    void RefreshSteps();
    bool TailCornerOverlaps() const;
    void LinkPartner();
    void CarryRider(const tbCollisionContact& contact, int32 piece);
    void PlayWormSound(int32 event);
    tbVector3 HeadPoint() const;
    f32 StepLength(int32 piece) const;
    int32 LastReachable() const;
    bool AtHoldEnd() const;
    f32 HeadSpeedSign() const { return m_tail ? -1.0f : 1.0f; }

    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_template = nullptr;
    const tbSplineFormat* m_spline = nullptr;
    EntitySplineComponent* m_mover = nullptr;
    WormPiece m_pieces[kMaxPieceCount];
    int32 m_pieceCount = 0;
    tbCameraShakeRandom m_jitterSource;
    tbTween m_retract;
    tbVector3 m_headOffset;
    f32 m_headSpeed = 0.0f, m_lastHeadStep = 0.0f;
    f32 m_antic = kAntic, m_hold = kHold, m_returnVel = kReturnVel, m_retractTime = kRetractTime;
    f32 m_distance = kDistance;
    int32 m_startOffset = 0, m_endOffset = 0, m_id = -1, m_firstFrame = 0, m_frame = 0;
    int32 m_fireCount = 0, m_length = 0;
    f32 m_fireLifetime = 0.0f;
    Travel m_travel;
    f32 m_headDistance = 0.0f;
    /// The path value the mover reported last frame, and whether it had moved then.
    f32 m_lastMoverValue = -1.0f;
    bool m_moverMoved = false;
    bool m_tail = false, m_spin = false, m_waitForPlayer = false, m_travelling = false, m_partnerLinked = false;
    bool m_touchTrigger = true, m_jitter = true, m_released = false, m_headMoved = false;
    bool m_versusWait = false, m_firstUpdate = true, m_built = false;
    f32 m_versusTimer = 0.0f;
    const char* m_partnerName = nullptr;
    Worm* m_partner = nullptr;
    int32 m_afterSettle = kWormState_Rest, m_previousState = -1;
    int32 m_pendingHide = -1, m_pendingShow = -1;
    tbVector3 m_lastFire;
    bool m_hasLastFire = false;
    f32 m_dt = 0.0f;
    uint16 m_palette = 0;
    static constexpr int32 kMaxRiders = 8;
    tbPhysicsComponentBox2D* m_carried[kMaxRiders] = {};
    int32 m_carriedCount = 0;
};
