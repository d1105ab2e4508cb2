#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "guests/PlayerBikeShadow.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BrakkleBikeFloor;
class tbAnimComponent;
class tbEnv;
class tbSoundComponent;
class tbSpawnPoint;

/// An object of the bike course: the dominoes, goal post and ramps the course script lays in
/// the lanes, and its two small enemies (a flying rat that drops a domino and a bouncing ball).
/// It waits, blinking, until the course has laid its count of floor pieces, then scrolls with
/// the course and strikes what it meets; what each kind does to a bike is the bike's own rule.
class BrakkleBikeObject : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 209;
    enum Kind : int32 {
        kKind_FloatingDomino = 0,
        kKind_ShortDomino = 1,
        kKind_TallDomino = 2,
        kKind_WideDomino = 3,
        kKind_GoalPost = 4,
        kKind_Ramp = 5,
        kKind_FloatingRamp = 6,
        kKind_DominoRat = 7,
        kKind_Bouncer = 8,
    };
    static constexpr int32 kKindCount = 9;
    enum State : int32 {
        kState_Waiting = 0,
        kState_Scrolling = 1,
        kState_Dropping = 2,
        kState_DominoRat = 3,
        kState_Bouncer = 4,
    };
    static constexpr const char* kBundle = "objects/speederBikeObjects.anb";
    static constexpr const char* kRatBundle = "enemies/flyingRatDominoDropper.anb";
    static constexpr const char* kBouncerBundle = "enemies/angleBouncer.anb";
    /// Sound events.
    static constexpr int32 kSound_Start = 245;
    static constexpr int32 kSound_DominoDrop = 460;
    static constexpr int32 kSound_Pop = 192;
    static constexpr int32 kSound_PopHit = 99;
    static constexpr f32 kBlinkTime = 0.1f;
    static constexpr f32 kDropGravity = -32.0f;
    /// The rat's domino is placed this much below the rat's own height.
    static constexpr f32 kRatDominoDrop = 1.7f;

    /// `paramA` is the count of floor pieces to wait for (kinds 7 and 8: the flight's seconds),
    /// `paramB` the drop height, a ramp's gap length or the bouncer's row time.
    BrakkleBikeObject(tbEnv* env, const tbVector3& position, int32 kind, f32 paramA, f32 paramB);
    /// A level-placed object: the spawn point's "KIND" (0 to 8; anything else is logged and made
    /// 0), "WAIT" its paramA (0) and "LENGTH" its paramB (0).
    BrakkleBikeObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents);
    ~BrakkleBikeObject() override;

    void Update(float dt) override;

    int32 GetKind() const { return m_kind; }
    bool IsRamp() const { return m_kind == kKind_Ramp || m_kind == kKind_FloatingRamp; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// True while it scrolls with the course (the riders ask it of the last ramp).
    bool IsScrolling() const { return m_state.GetState() == kState_Scrolling; }
    f32 GetWaitCount() const { return m_waitCount; }
    f32 GetParamB() const { return m_paramB; }
    /// The height band a rider must share with the object to meet it.
    f32 GetBandCentreOffset() const { return m_bandCentre; }
    f32 GetBandHalfHeight() const { return m_bandHalfHeight; }
    void SetBandHalfHeight(f32 half) { m_bandHalfHeight = half; }
    /// Set by a rider that passes under a floating object.
    bool IsPassedUnder() const { return m_passedUnder != 0; }
    void SetPassedUnder(bool on) { m_passedUnder = on ? 1 : 0; }
    /// A struck object no longer strikes; a struck goal post bursts.
    bool IsHit() const { return m_hit != 0; }
    void SetHit(bool on) { m_hit = on ? 1 : 0; }
    f32 GetLowerRow() const { return m_lowerRow; }
    f32 GetUpperRow() const { return m_upperRow; }
    f32 GetSpriteOffsetY() const;

    /// The attack every kind strikes with.
    static AttackDef MakeAttack();
    /// The band half-height of a kind.
    static f32 BandHalfHeightFor(int32 kind);

    // CombatListener
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;

private:
    void Setup(tbEnv* env, const tbVector3& position, int32 kind, f32 paramA, f32 paramB);
    void SetSpriteOffsetY(f32 y);
    void UpdateDepth();
    void UpdateGoalPost();
    void UpdateWaiting(f32 dt);
    void ScrollWithCourse(f32 dt);
    void UpdateRat(f32 dt);
    void UpdateBouncer(f32 dt);
    /// The bouncer's pop: sounds, a burst and its removal.
    void Pop();
    void StartRowTween(f32 toward);

    f32 m_bandCentre = 0.0f;
    f32 m_bandHalfHeight = 0.533333f;
    tbVector3 m_lerpStart;
    tbVector3 m_lerpEnd;
    tbVector3 m_spawnPosition;
    uint8 m_dropped = 0;
    tbActorRef m_takeOffPiece;
    f32 m_paramB = 0.0f;
    uint8 m_passedUnder = 0;
    f32 m_blinkTimer = 0.0f;
    f32 m_waitCount = 0.0f;
    int32 m_kind = kKind_FloatingDomino;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_secondAnim = nullptr;
    tbAnimComponent* m_thirdAnim = nullptr;
    f32 m_dropSpeed = 0.0f;
    f32 m_dropGravity = kDropGravity;
    f32 m_lowerRow = 0.0f;
    f32 m_upperRow = 0.0f;
    uint8 m_hit = 0;
    f32 m_rowStartY = 0.0f;
    f32 m_rowEndY = 0.0f;

    tbSoundComponent* m_sound = nullptr;
    PlayerBikeShadow m_shadow;
    CombatCore m_combat;
    tbStateComponent m_state;
    tbTween m_tween;
    tbTween m_rowTween;
};
