#pragma once

#include "anim/tbTween.h"
#include "fighters/btPlayer.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class btRirozudoAnchor;
class tbAnimComponent;

/// The heavy diver: his gun fires an anchor on a chain (forward, or straight up with up held)
/// that sticks in walls and ceilings and drags him to it, fires a diamond in a floating bubble,
/// and he ground-slams with a shower of coins. Walking, jumping, the parry and being hit are the
/// base's.
class btRirozudoRuzeze final : public btPlayer {
public:
    enum : int32 {
        kStateAnchorFire = kStateFirstOwn,
        kStateWithdraw = 103,
        kStateAnchorPull = 104,
        kStatePullThrough = 105,
        kStatePullJump = 106,
        kStateBubbleShot = 107,
        kStateGroundSlam = 108,
    };
    static constexpr int32 kCharacterId = 8;
    static constexpr f32 kOverheadHeight = 5.8f;
    static constexpr const char* kBundle = "battle/btRirozudoRuzeze.anb";
    static constexpr const char* kGunBundle = "battle/wokenk.anb";
    static constexpr const char* kCoinBundle = "battle/btRirozudoRuzezeCoinShot.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXRirozudoRuzeze.anb";
    /// His arrays of object references: the bubble, the anchor and the two coins the AI watches.
    static constexpr int32 kBubbleGroup = FighterData::kGroup_FirstShots;
    static constexpr int32 kAnchorGroup = FighterData::kGroup_AnchorAndOrb;
    static constexpr int32 kCoinGroup = FighterData::kGroup_FireShot;
    static constexpr int32 kAttackRowCount = 9;
    /// The anchor's rows: thrown ahead, and thrown with a bubble out (at a target the bubble
    /// caught, at one near the bubble).
    static constexpr int32 kRowAnchor = 2, kRowAnchorCaught = 5, kRowAnchorNearBubble = 6;
    static constexpr int32 kRowAnchorUp = 3, kRowShot = 0, kRowSlam = 4;
    /// A target this near his bubble is worth the anchor.
    static constexpr f32 kAnchorBubbleNear = 4.0f;
    static constexpr int32 kChainLinks = 36;
    static constexpr f32 kAnchorOutSpeed = 34.0f, kAnchorReelSpeed = 52.0f, kPullSpeed = 41.0f;
    /// Every hold starts a cooldown of the anchor gun; the third pull in a row ending in the air
    /// starts a longer one.
    static constexpr f32 kHoldCooldown = 1.25f, kAirPullCooldown = 1.45f;
    static constexpr int32 kAirPullLimit = 3;
    static constexpr f32 kCoinDelay = 0.13333334f;
    static constexpr f32 kSideMomentumFade = 20.0f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btRirozudoRuzeze(tbEnv* env, const FighterDef& def);
    ~btRirozudoRuzeze() override;

    f32 PreUpdate(f32 dt) override;
    void PostUpdate(f32 dt) override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    /// The computer's wish for the anchor thrown with a bubble of his out: row 5 pulls in a
    /// target his bubble caught or throws through the bubble at the target, row 6 goes after a
    /// target near the bubble; both only where the anchor's own reach takes in the target.
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    /// The anchor thrown up is refused at a free foe close above him (see its limits), and the
    /// slam on a route's jump up from beneath the surface a still foe stands on.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// The shot fired point blank at a foe standing still beside him (see its limits).
    int32 AIQuery135(const BattleAIOpportunity& o) const override;
    /// Knocked off well above the ledge's top: his recovery move at once, which rises onto the
    /// ledge from there (drifted in first it starts against the arena's side and holds him
    /// under the lip); from lower he drifts in and presses it near the ledge. Within a blow's
    /// recovery window, where his slam is the way back, nothing: he presses it himself.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override;
    /// Off the arena with his anchor out, the brain's own plan: the special held on.
    bool UpdateAICustomAttack(f32 dt) override;
    /// Not just off a lip at its top's height, where the stick's drift alone lands him and the
    /// recovery anchor would hang him there and drop him (see its limits).
    bool CanAIRecover() const override;
    /// Knocked off with `toLedge` from his feet to the point inside the ledge: the frame of the
    /// flight (the brain's count of frames in the air) on which his way back, the slam rather
    /// than the anchor, is pressed; 0 where it is the anchor (see its limits).
    int32 GetAISlamBackFrame(const tbVector3& toLedge) const;
    /// The slam is lost where its plunge would come down a fall that kills (see
    /// `IsAISlamPlungeLost`) or, his anchor out, where the pull it becomes would, an anchor fired in the air on a route's flight across the void.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether the slam pressed now toward `direction` (0: either way) plunges down a fall that
    /// kills: its rise drifts him on with the stick held, up to a wall, and it then drops him
    /// straight from wherever that leaves him.
    bool IsAISlamPlungeLost(int32 direction) const;
    /// Whether the special held now, his anchor out, pulls him after it and throws him on past
    /// it over a fall that kills: the brain's slam pressed then is that pull, not the slam.
    bool IsAIAnchorPullLost() const;
    /// Whether a drift from where he is, `way` (-1 or 1) up to `reach` or a wall, leaves him
    /// over a fall that kills anywhere on it.
    bool IsAIDriftLost(f32 way, f32 reach) const;
    /// Whether the anchor fired now, in the air, breaks a route's jump or drop across the void
    /// (its hold stops the drift that carries him over).
    bool IsAIAnchorFlightLost() const;
    void OnDamaged(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnWrapped(const tbVector3& offset) override;
    void OffsetStoredPositions(const tbVector3& offset) override;
    void StopKnockback() override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Whether the special cooldown's flash shows in the frame with `timeLeft` seconds left: it
    /// blinks faster as the cooldown runs out.
    static bool IsCooldownFlashFrame(f32 timeLeft);
    /// A pull ended in the air: the third in a row starts the long cooldown.
    void CountAirPull();
    /// The bubble has dropped or burst: it is no longer his live bubble.
    void ReleaseBubble(tbActor* bubble);
    /// The coins of one half of the shower: 0 and 1 first, 2 and 3 after kCoinDelay.
    void SpawnCoins(bool second);
    /// The start and end of coin `i`'s rise, relative to the fighter facing right.
    static tbVector3 CoinStart(int32 i);
    static tbVector3 CoinEnd(int32 i);

    btRirozudoAnchor* GetAnchor() const;
    tbActor* GetBubble() const { return m_objectRefs.Get(kBubbleGroup, 0); }
    int32 CountCoins() const { return m_objectRefs.CountLive(kCoinGroup); }
    int32 GetCoinsSpawned() const { return m_coinsSpawned; }
    f32 GetSpecialCooldown() const { return m_specialCooldown; }
    void SetSpecialCooldown(f32 seconds) { m_specialCooldown = seconds; }
    int32 GetPullCount() const { return m_pullCount; }
    f32 GetSideMomentum() const { return m_sideMomentum; }
    void SetSideMomentum(f32 speed) { m_sideMomentum = speed; }
    const tbVector3& GetThrowDirection() const { return m_throwDirection; }
    int32 GetGunPose() const { return m_gunPose; }
    bool IsShotUp() const { return m_shotUp; }
    bool IsSlamHit() const { return m_slamHit; }
    tbAnimComponent* GetGunAnim() const { return m_gunAnim; }
    const tbActor* GetBubbleVictim(int32 index) const {
        return (index >= 0 && index < 8) ? m_bubbleVictims[index].Get() : nullptr;
    }

private:
    /// Whether he flies a route's jump with his feet too far under the top of the surface that
    /// `o`'s foe stands still on, from beneath it, for the slam's lift to bring him onto it.
    bool IsAISlamUnderFoe(const BattleAIOpportunity& o) const;
    /// Off the arena on a flight whose way back is the slam: presses it, stick toward the ledge,
    /// and true while it holds the buttons itself.
    bool UpdateAISlamBack();
    void EnterAnchorFire();
    void EnterGroundSlam();
    void UpdateAnchorFire(f32 t, f32 dt);
    void UpdatePull(f32 t, f32 dt);
    void AwaitAnchorHold(btRirozudoAnchor* anchor, f32 t, bool special);
    bool PullTowardAnchor(btRirozudoAnchor* anchor, f32 dt, bool special);
    bool ClimbPastStep();
    /// Stops the pull: the anchor reels back and the move ends.
    void GiveUpPull(btRirozudoAnchor* anchor);
    void UpdatePullThrough(f32 t, f32 dt);
    void UpdateBubbleShot(f32 t, f32 dt);
    void UpdateGroundSlam(f32 t, f32 dt);
    void UpdateSideMomentum(f32 dt);
    void UpdateCooldownBlink(f32 dt);
    void FireAnchor();
    void FireBubble();
    void DestroyAnchor();
    void FinishPull();
    void PlayGunPose();
    void LandSlam();
    void ShowGun(bool shown);
    tbVector3 GunPoint() const;
    bool IsMarkedBubble(const AttackData* hit) const;

    tbVector3 m_throwDirection{1.0f, 0.0f, 0.0f};
    int32 m_gunPose = 0;
    int32 m_airPose = 0;
    tbActorRef m_anchor;
    tbVector3 m_pullStart;
    int32 m_shotCount = 0;
    f32 m_sideMomentum = 0.0f;
    f32 m_specialCooldown = 0.0f;
    f32 m_coinTimer = 0.0f;
    int32 m_coinAttackId = 0;
    int32 m_coinsSpawned = 0;
    int32 m_pullCount = 0;
    bool m_slamLanded = false, m_slamFloat = false, m_slamHit = false;
    bool m_shotUp = false;
    bool m_wrappedInThrow = false;
    bool m_atWrapEdge = false;
    bool m_pulling = false;
    /// Off the arena this flight: whether the slam is his way back (judged once, as he leaves).
    bool m_aiSlamBack = false, m_aiSlamJudged = false;
    int32 m_aiSlamDir = 0, m_aiSlamFrame = 0;
    bool m_gunShown = false;
    bool m_parryEffectShown = false;
    f32 m_pullTime = 0.0f;
    tbTween m_tween;
    tbAnimComponent* m_gunAnim = nullptr;
    tbActorRef m_bubbleVictims[8];
    tbActorRef m_parryEffect;
};
