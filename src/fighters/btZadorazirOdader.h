#pragma once

#include "anim/tbTween.h"
#include "fighters/BattleAIWallStop.h"
#include "fighters/btPlayer.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/WindSource.h"
#include "scene/tbActorRef.h"

/// The flying rapier fighter: a charged lunge that chains from its outro, a propeller fan whose
/// wind blows opponents away or sucks them in, and a diagonal dive kick that bounces him up when
/// it lands. Walking, jumping, the parry and being hit are the base's.
class BattleNavGraph;
class tbParticleEffectComponent;

class btZadorazirOdader final : public btPlayer {
public:
    enum : int32 {
        kStateLungeCharge = kStateFirstOwn,
        kStateLunge,
        kStateLungeOutro,
        kStateBlowStart,
        kStateBlowing,
        kStateBlowEnd,
        kStateDiveKick,
    };
    static constexpr int32 kCharacterId = 6;
    /// The overhead indicator's height, and its raise in the fairy form.
    static constexpr f32 kOverheadHeight = 5.0f, kFairyOverhead = 0.8f;
    static constexpr const char* kBundle = "battle/btZadorazirOdader.anb";
    static constexpr const char* kGleamBundle = "effects/gleamSparkle.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXZadorazirOdader.anb";
    static constexpr int32 kAttackRowCount = 5;
    /// The rows of his lunge: the plain strike and the charged one; and his dive kick's.
    static constexpr int32 kAIStrikeRow = 0, kAILungeRow = 1, kAIKickRow = 4;
    static constexpr f32 kChargeTime = 0.25f, kChargeHoldLimit = 1.2f;
    static constexpr f32 kChargedLungeSpeed = 70.0f, kLungeSpeed = 30.0f;
    static constexpr f32 kChargedLungeTime = 0.2166667f, kLungeTime = 0.1666667f;
    /// Where a lunge into a wall looks for room to step up over the ledge.
    static constexpr f32 kLungeStepAhead = 0.8f, kLungeStepUp = 1.6f;
    static constexpr int32 kMaxAirBlows = 3, kMaxChain = 2;
    static constexpr f32 kFanReach = 17.6f, kBlowLimit = 4.0f;
    static constexpr f32 kKickBounce = 37.0f, kKickLandCarry = 0.4f;
    /// Holding jump while falling hovers: the fall held at this speed, a held direction
    /// speeding the drift up to the top multiplier.
    static constexpr f32 kHoverFall = -3.0f, kHoverTopSpeed = 2.3f;
    /// The unlock entry a human flier earns by taking a full point of damage (statistic 2 of
    /// his round, kept in half points, rising by 2) in one flight, outside the fairy form and a
    /// lunge begun on the ground.
    static constexpr int32 kFlightDamageUnlock = 21;
    static constexpr int32 kFlightDamageRise = 2;
    /// How far below him the view's top is tested.
    static constexpr f32 kViewProbeBelow = 1.5f;
    /// The point below him lies above the camera's view.
    bool IsAboveCameraView() const;
    void RenewSparkles();
    /// Attack types a lunge's charge turns aside from the front.
    static constexpr uint32 kParriedHitFlags = 0x2;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btZadorazirOdader(tbEnv* env, const FighterDef& def);
    ~btZadorazirOdader() override;

    void Update(f32 dt) override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    void GetAIMoveDefaults(int32* a, int32* b, int32* c) const override;
    /// The gusts (rows 2 and 3) strike no blow, they only push: the brain blows them from the
    /// air, or at a foe in the air, whom a gust carries far (out over the void near an end). A
    /// lunge goes not across a wall that stopped his last one at the foe.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// A lunge on the ground whose run, reckoned from its speed and how it fades, passes over a
    /// fall that kills before a wall stops it (the charged one carries him about nine across,
    /// further than the brain's notes of lunges that struck someone have seen). The kick's row
    /// pressed on the ground winds up a lunge too, and is judged as one.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// A climb by his dive kick is judged by the kick's own line.
    bool IsAIClimbLost(int32 row, int32 direction) const override {
        return row == kAIKickRow && IsAIRowLost(row, direction);
    }
    /// Whether a dive kick started now in the air toward `direction` comes down on no ground: past
    /// an end, into a hazard, or against a face over a fall that kills.
    bool IsAIKickLost(int32 direction) const;
    /// The feet the lunge's look drops its body from, standing with them at `feet`.
    f32 GetAILookFallFeet(const BattleNavGraph& graph, f32 feet) const;
    /// Whether a lunge started now toward `direction` runs on over a fall that kills before a wall
    /// stops it: its run reckoned at the charged lunge's carry, the gaps it crosses at the plain
    /// one's unless it is `charged`.
    bool IsAILungeLost(int32 direction, bool charged) const;
    /// Whether the lunge, meeting a wall `run` on at `x`, comes to rest against it over a fall that
    /// kills (a drop from `fallFeet`) without stepping up onto it.
    bool IsAIWallStopOverFall(f32 x, f32 fallFeet, int32 direction, f32 run, bool charged) const;
    /// Whether the lunge, `run` on at `x` over a fall, crosses it to a ledge it steps up onto while
    /// still running (`charged`, at the charged lunge's carry).
    bool IsAILedgeAcrossGap(const BattleNavGraph& graph, f32 x, f32 feet, int32 direction, f32 run, bool charged) const;
    /// Whether a straight drop from (`x`, `feet`) in the air comes down on nothing at all.
    static bool IsAIOverTheVoid(const BattleNavGraph& graph, f32 x, f32 feet);
    /// How far a lunge carries him across on its own speed.
    static f32 GetAILungeCarry(bool charged);
    /// A lunge of the computer's that met a wall before it struck is noted.
    void NoteAIWallStop();
    /// Whether a charged lunge at `target` would be struck before it goes: a free flier close by.
    bool IsAIChargeOutpaced(const tbActor* target) const;
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnDamaged(const AttackData& hit) override;
    void UpdateControl(f32 dt) override;
    /// A landing gives back the air blows with the air jumps.
    void ResetAirActions() override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;
    /// His up-taunt loops after its intro, and its outro leads back to the idle.
    void UpdateIdlePose() override;

    bool IsLungeCharged() const { return !m_lungeUncharged; }
    int32 GetChainCount() const { return m_chainCount; }
    int32 GetAirBlowCount() const { return m_airBlowCount; }
    /// His round's damage statistic (half points) when he last stood on the ground.
    int32 GetFlightDamageMark() const { return m_flightDamageMark; }
    bool IsBlowingIn() const { return m_blowIn; }
    const WindSource& GetFanWind() const { return m_wind; }
    /// The sparkle on the blade that shows the charge is complete.
    tbAnimComponent* GetGleam() const { return m_gleam; }
    tbParticleEffectComponent* GetFanSparkles() const { return m_sparkles; }
    /// How often the sparkles were made anew.
    int32 GetSparkleRenewals() const { return m_sparkleRenewals; }
    /// The sparkle box's half sizes along and across a vertical fan, and how deep they start.
    static constexpr f32 kSparkleHalfLong = 1.2f, kSparkleHalfShort = 0.4f, kSparkleDepth = -1.1f;
    tbActor* GetParryEffect() const { return m_parryEffect.Get(); }
    /// The fan's wind box from the fan point `p`: `direction` 0 up, 1 right, 2 down, 3 left; `h`
    /// and `l` the sparkle box's half sizes, `reach` the wind's length beyond the point.
    static tbShape WindBox(const tbVector3& p, int32 direction, f32 reach, f32 h, f32 l);

    /// Knocked off with no air jump left: from about the ledge's height his air attack carries
    /// him onto it, where his recovery move would hang him under its lip; from higher up the
    /// recovery move stops the fall out there (drifted in first, it starts too low).
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override;
    /// Against a flier of his kind on the ground he times his lunges himself (the lunge duel).
    bool UpdateAICustomAttack(f32 dt) override;
    bool IsAIOwnMoveHeld() const override;
    /// No lunge is started at a foe reeling from a blow whose reel ends before the lunge's
    /// wind-up does, where the foe has been seen to parry: free first, it parries the lunge.
    bool AIQuery131(const BattleAIOpportunity& o) const override;

private:
    /// What the lunge duel makes of the target: nothing to say, a foe open to a lunge, a lunge
    /// wound up at the computer to wait for, or one to parry now.
    enum AIDuelRead : int32 { kAIDuel_None, kAIDuel_Open, kAIDuel_Wait, kAIDuel_Parry };
    static constexpr f32 kAIDuelParryPress = 0.05f;
    int32 ReadAIDuel(f32* across) const;
    /// Where the route's next jump lands on a hazard and the link after it leaves the hazard,
    /// his own jump and an air lunge at its top carry him over it instead: what lies behind a
    /// hazard that only a landing on it leads to is his to reach. Whether the vault pressed the
    /// buttons this frame.
    bool UpdateAIVault(f32 dt);
    /// His lunge goes the way he faces as its wind-up ends: one away from his foe that is lost to
    /// a fall while the other way is not is turned round.
    void KeepAILungeOffLostFall();
    /// A wind-up whose plain lunge is lost ahead, where the charged one crosses to the ledge
    /// beyond, holds the attack until it charges.
    void HoldAILungeChargeAcrossGap();
    /// Whether `foe` stands within the charged lunge's run and its height.
    bool IsAIFoeInLungeReach(const tbActor& foe) const;
    /// Whether `foe` is in the air over nothing at all.
    bool IsAIFoeOverTheVoid(const tbActor& foe) const;
    bool StartAIVault(f32 dt);
    void UpdateLungeCharge(f32 t, f32 dt);
    void UpdateLunge(f32 t, f32 dt);
    void UpdateLungeOutro(f32 t);
    void UpdateBlow(f32 t, f32 dt);
    void UpdateWind(f32 dt);
    void UpdateDiveKick(f32 t, f32 dt);
    void Bob(f32 amplitude, f32 offset);
    void StopWind();
    void UpdateHover(f32 dt);
    bool IsPlaying(const char* name) const;
    f32 VelocityY() const;
    void SetVelocityY(f32 y);

    WindSource m_wind;
    tbAnimComponent* m_gleam = nullptr;
    /// The fan's sparkles, made anew when a blow starts or turns; owned by the component list.
    tbParticleEffectComponent* m_sparkles = nullptr;
    f32 m_sparkleHalfX = kSparkleHalfLong, m_sparkleHalfY = kSparkleHalfShort;
    int32 m_sparkleRenewals = 0;
    tbActorRef m_parryEffect;
    bool m_parryEffectShown = false;
    tbTween m_windTween;
    tbTween m_kickTween;
    f32 m_lungeSpeed = 0.0f;
    f32 m_clock = 0.0f;
    int32 m_chainCount = 0;
    int32 m_airBlowCount = 0;
    int32 m_flightDamageMark = 0;
    bool m_lungeUncharged = true;
    bool m_lungeGround = false;
    /// The lunge under way struck someone.
    bool m_lungeStruck = false;
    bool m_kickLanded = false;
    bool m_blowIn = false;
    bool m_lastFacingLeft = false;
    /// The duel pressed the lunge now under way; the duel holds the stick.
    bool m_aiDuelLunge = false;
    bool m_aiDuelSteer = false;
    /// The wind-up under way is held on until its lunge charges.
    bool m_aiChargeHeld = false;
    /// The foe's present opening has been seen, and whether the duel strikes into it.
    bool m_aiDuelOpenSeen = false;
    bool m_aiDuelOpenTaken = false;
    /// The vault over a hazard: its step and how long it has run.
    enum AIVault : int32 { kAIVault_None, kAIVault_Rise, kAIVault_Lunge };
    int32 m_aiVault = kAIVault_None;
    f32 m_aiVaultTime = 0.0f;
    BattleAIWallStop m_aiWallStop;
};
