#pragma once

#include "fighters/BattleAICounterRun.h"
#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class btReriruVovadeDizadi;
class BattleAINavigator;

/// The shield fighter: while he holds his big shield his attack throws it (it flies out and comes
/// back) and the shield blocks hits; while it is away the attack is a punch and every pose takes
/// its shield-less variant. His special is a shoulder bash, forward or with up held upward,
/// each once per trip through the air.
class btReriruVovade final : public btPlayer {
public:
    enum : int32 {
        kStateToss = kStateFirstOwn,
        kStateTossAir,
        kStateBashIntro,
        kStateBash,
        kStateBashRebound,
        kStatePunch,
        kStatePunchAir,
    };
    static constexpr int32 kCharacterId = 4;
    /// How high his overhead markers sit.
    static constexpr f32 kOverheadHeight = 4.6f;
    static constexpr const char* kBundle = "battle/btReriruVovade.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXReriruVovade.anb";
    static constexpr int32 kAttackRowCount = 6;
    static constexpr int32 kVariantCount = 25;
    /// The pose pairs: with the shield, and without it.
    static const char* const kVariants[kVariantCount][2];
    static constexpr f32 kGravity = -72.0f;
    static constexpr f32 kThrowSpeed = 42.0f;
    static constexpr f32 kFlickerTime = 0.16666667f;
    static constexpr f32 kBashIntroTime = 0.15f, kBashIntroTimeNoShield = 0.05f;
    static constexpr f32 kForwardBashSpeed = 35.0f, kUpwardBashSpeed = 28.0f, kUpwardBashGravity = -60.0f;
    static constexpr f32 kBashRecoverAt = 0.36666667f, kBashEnd = 0.46666667f;
    static constexpr uint32 kShieldDefence = 4;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btReriruVovade(tbEnv* env, const FighterDef& def);
    ~btReriruVovade() override;

    /// The throw directions, normalised once: down-forward and up-forward, facing right.
    static const tbVector3& GetDownThrow();
    static const tbVector3& GetUpThrow();
    /// Whether the shield-less pose is wanted: the shield is away, or a flicker runs and the
    /// frame count (`flickerClock` x 60) mod 6 is below 3.
    static bool WantsShieldless(bool shieldAway, f32 flickerTime, f32 flickerClock);

    void OnWrapped(const tbVector3& offset) override;
    void PostUpdate(f32 dt) override;
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void ResetAirActions() override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    /// His punches and close tosses trade with a foe walking in: at levels 5 and 6 he swings
    /// as his row first reaches.
    bool IsAIArrivalStriker(int32 level) const override;
    bool IsAIParryStillStuck() const override;
    bool IsAIParryTurnedToFoe() const override;
    /// His own plan against another shield fighter (btReriruVovadeAI.cpp): a thrown shield
    /// parried as it arrives, and a toss or punch begun before the foe's next toss can be.
    bool UpdateAICustomAttack(f32 dt) override;
    bool IsAIOwnMoveHeld() const override;
    /// His rushes only where their wind-up is not struck: up at a foe above him, across at one
    /// not close by, either at a reeling foe; from level 8 no toss into a foe's toss under way.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// His tosses and his punch in the air brake his drift to nothing: over a fall that kills
    /// they are lost, and so is a punch whose push ends over one, or a rush that does.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether his air punch, pushing him on the way he faces (or `direction`), farther behind a
    /// body it strikes, ends him over a fall that kills.
    bool IsAIPunchAirLost(const BattleAINavigator& navigator, f32 feet, int32 direction) const;
    /// Whether his rush pressed now, the way he faces or toward `direction`, ends over a fall that
    /// kills: it flies level over anything and drops him at its end.
    bool IsAIRushLost(const BattleAINavigator& navigator, int32 direction) const;
    /// Whether an air toss or punch pressed now, holding him where he is with his drift gone,
    /// breaks a route's jump or drop across the void (on its take-off too): the steer on toward
    /// its landing from there comes down over the fall.
    bool IsAIHoldFlightLost() const;
    /// A foe's air toss from above him, not thrown down, threatens nothing. From level 8 a foe's
    /// shield flying out is read along its braking flight, and one flying home threatens him only
    /// where its flight home, turning toward its thrower, meets him before the thrower catches it.
    f32 GetAIThreatImpact(const tbActor* object, f32 impact) const override;
    void OnDamaged(const AttackData& hit) override;
    void OnInvulnerabilityHit(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    btReriruVovadeDizadi* GetShield() const;
    bool IsShieldAway() const { return m_shield.Get() != nullptr; }
    int32 GetForwardBashes() const { return m_forwardBashes; }
    int32 GetUpwardBashes() const { return m_upwardBashes; }
    bool IsShieldlessBash() const { return m_shieldlessBash; }
    bool IsBashUpward() const { return m_bashUp; }
    f32 GetFlickerTime() const { return m_flickerTime; }
    bool IsBlocked() const { return m_blocked; }
    bool IsProjectileBlocked() const { return m_projectileBlocked; }
    tbActor* GetParryEffect() const { return m_parryEffect.Get(); }

private:
    void EnterToss(bool air);
    void EnterBashIntro();
    void EnterBash();
    void EnterPunch(bool air);
    /// The nearest opposing shield fighter, or null.
    const btReriruVovade* AINearestShieldFoe() const;
    /// Whether the computer parries that foe's shield, flying in at him, now.
    bool AIParriesThrownShield(const btReriruVovade* foe) const;
    /// Whether the computer strikes that foe now, before its next toss.
    bool AIStrikesBeforeToss(const btReriruVovade* foe) const;
    /// Whether that opportunity is a toss of his at a shield fighter already winding up its own.
    bool AITossesIntoToss(const BattleAIOpportunity& o, int32 level) const;
    bool IsAIFree() const;
    /// Whether the computer, in the air, on a ledge or on his respawn point over that foe punching
    /// on the ground, is above the punches' reach.
    bool AIAboveFoesPunch(const btReriruVovade* foe) const;
    /// Whether that object is a foe's air toss from above him whose shield passes over his head.
    bool IsAITossOverHead(const tbActor* object) const;
    /// Counts his counters that harmed nobody since the last one, and after a run of them starts
    /// the jump that breaks it; true while that jump is his to press.
    bool UpdateAICounterRun(const btReriruVovade* foe, f32 dt);
    /// Presses his own parry, with a tap that turns him to `foe` where he faces away.
    void PressAIParryFacing(const tbActor* foe);
    /// Whether the computer stands free on the ground near his target on its respawn point, where
    /// he waits for it to come out (level 9).
    bool IsAIByFoesRespawn() const;
    /// The surface of the brain's graph he stands on, or -1 in the air or off the graph.
    int32 AIStandingSurface() const;
    /// Whether he stands on a surface he cannot drop through.
    bool IsAIOnSolidGround() const;
    /// Whether the computer stands on solid ground over a free foe at the foot of his drop.
    bool IsAIOverFoeBelow() const;
    /// Times his wait there; true while he still waits.
    bool UpdateAIHoldOverFoe(f32 dt);
    /// Whether the foe he waits over has left the ground, up at him, and he can parry it.
    bool IsAIFoeJumpingAtHold() const;
    /// Presses the jump out over a foe below once the wait over it has run out (level 9).
    bool StartAIJumpOverHeldFoe();
    /// Whether the computer tosses his shield down at that foe below him now, from the solid end
    /// his drop to it leaves from (level 9).
    bool AITossesDownAtFoe(const btReriruVovade* foe) const;
    /// Whether the end of the solid ground he stands on toward that foe drops onto the foe's own
    /// surface.
    bool IsAIOverFoesDrop(const btPlayer* foe) const;
    /// Whether that foe's shield, flying home, meets him within the brain's horizon.
    bool MeetsAIHomingShield(const btReriruVovadeDizadi& shield) const;
    /// When a foe's shield flying out, braking all the way, reaches him, from the straight
    /// reading's `impact`; -1 where it stops short of him.
    f32 AIBrakedShieldImpact(const btReriruVovadeDizadi& shield, f32 impact) const;

    void UpdateShieldLink();
    void ApplyVariants();
    void UpdateToss(f32 t, f32 dt);
    void UpdateBash(f32 t, f32 dt);
    void UpdateRebound(f32 t);
    void UpdatePunch(f32 t, f32 dt);
    void TossShield();
    void GroundExit();
    void ClampCarry(f32 limit);
    /// A toss's or punch's carry as it starts: held to the ground's limit, or in the air risen by
    /// `rise` with the body's own drift, held to the air's.
    void StartCarry(bool air, f32 rise);
    void Spark(f32 ahead, int32 kind);
    void ShowParryEffect();
    void SetBodyGravityOnly(f32 g);

    tbActorRef m_shield;
    tbActorRef m_markedVictims[8];
    tbActorRef m_parryEffect;
    bool m_tossed = false;
    bool m_bashUp = false;
    int32 m_forwardBashes = 0, m_upwardBashes = 0;
    bool m_shieldlessBash = false;
    f32 m_bashDirection = 0.0f;
    f32 m_flickerTime = 0.0f;
    f32 m_flickerClock = 0.0f;
    bool m_blocked = false;
    bool m_projectileBlocked = false;
    bool m_parryEffectShown = false;
    int32 m_lastFrame = -1;
    /// How much longer the computer's own press is his to finish.
    f32 m_aiPressHold = 0.0f;
    /// The last thrown shield the computer parried: each is parried once.
    tbActorRef m_aiParriedShield;
    /// His health and the foe's at his last first strike.
    f32 m_aiStrikeHealths[2] = {-1.0f, -1.0f};
    /// His counters in a row that harmed neither him nor the foe, their healths at the last, the
    /// state he was in at the last look, and how much longer the jump out of the run is pressed
    /// and toward which side.
    BattleAICounterRun m_aiCounterRun;
    int32 m_aiSeenState = -1;
    f32 m_aiBreakHold = 0.0f;
    int32 m_aiBreakSide = 0;
    /// How long he has stood over a foe below him.
    f32 m_aiOverFoeHeld = 0.0f;
};
