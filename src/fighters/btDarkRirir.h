#pragma once

#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class BattleAINavigator;

class btDarkRirirBoomerang;

/// The dark boomerang knight: a boomerang thrown on the ground, in the air or spiked from the
/// ground, a pulse that sets off a boomerang stuck in the level, a sword slash, a dive kick with
/// its slide, bounce and rising rebound, a teleport that ends in a flame, and a wall grab.
class btDarkRirir final : public btPlayer {
public:
    enum : int32 {
        kState_ThrowGround = kStateFirstOwn,
        kState_ThrowAir,
        kState_Pulse,
        kState_RecallStagger,
        kState_Slash,
        kState_SlashAir,
        kState_DiveKick,
        kState_KickLand,
        kState_Bounce,
        kState_Teleport,
        kState_TeleportFlame,
        kState_Rebound,
        kState_Flip,
        kState_WallGrab,
    };
    static constexpr int32 kCharacterId = 17;
    static constexpr const char* kBundle = "battle/btDarkRirir.anb";
    static constexpr int32 kMaxTeleports = 3;
    static constexpr int32 kMaxWallGrabs = 3;
    static constexpr f32 kGravity = -72.0f;
    static constexpr f32 kThrowSpeed = 36.0f;
    static constexpr f32 kWallGrabBlinkTime = 0.46666667f;
    static constexpr f32 kLaunchGuardTime = 0.13333334f;
    static constexpr uint32 kWallGrabAllowed = 0x80000000u;
    static constexpr int32 kUnlockEntry = 32;
    static constexpr int32 kUnlockHits = 3;
    static constexpr int32 kAttackRowCount = 7;
    /// The slash's row.
    static constexpr int32 kAISlashRow = 0;
    /// The dive kick's row.
    static constexpr int32 kAIDiveRow = 1;
    /// The ground throw's row: pressed in the air with his boomerang still flying, it recalls the
    /// boomerang and staggers him.
    static constexpr int32 kAIThrowRow = 3;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btDarkRirir(tbEnv* env, const FighterDef& def);
    ~btDarkRirir() override;

    void OnWrapped(const tbVector3& offset) override;
    void PostUpdate(f32 dt) override;
    void UpdateControl(f32 dt) override;
    void UpdateMovementPhysics(f32 dt) override;
    void ResetAirActions() override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool RequestAction(int32 kind) override;
    void FighterHook121() override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    /// The dive kick is not started in the air where it would come down on nothing (or on a
    /// hazard), nor the throw's row where it would recall the boomerang into a lost stagger, nor
    /// the slash in the air where it drops him into a kill before it ends.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether the slash pressed now in the air, which holds his air jump off for its time while
    /// the stick held drifts him, falls into a kill before it ends.
    bool IsAISlashAirLost() const;
    /// Whether the throw's row pressed now recalls his flying boomerang in the air, and the
    /// stagger that holds his stick meanwhile drops him where a fall is lost.
    bool IsAIRecallStaggerLost() const;
    /// Whether the throw's row pressed now in the air with his boomerang stuck, which pulses it
    /// and holds his fall while the stick held drifts him, leaves him where a fall is lost.
    bool IsAIPulseAirLost() const;
    /// Lets go of the special his brain holds where it would recall the boomerang into such a
    /// stagger, or pulse it in the air into such a drift: a row begun while the boomerang was
    /// stuck presses it again once it is free.
    void KeepAIRecallOffLostFall();
    /// Whether the dive kick pressed now in the air toward `way` (+1 right, -1 left) is lost where
    /// the fall without it, drifting that way, is not.
    bool IsAIAirDiveLost(f32 way) const;
    /// Lets go of the dive his brain's way back presses in the air (its first answer off the
    /// arena) where `IsAIAirDiveLost` says so, before the dive or a burst starts.
    void KeepAIWayBackDiveOffLostFall();
    /// Whether a body beside him, on the ground or in the air, would push his parry and its miss,
    /// which stand him where he is, on over a fall that is lost on his other side.
    bool IsAIParryPushedOff() const;
    /// Lets go of the parry his brain presses where `IsAIParryPushedOff` says so, before it starts.
    void KeepAIParryOffPush();
    /// The dive row's turn, read by `IsAIDiveTurnLost`.
    bool IsAIRowTurnLost(int32 row, f32 way) const override { return row == kAIDiveRow && IsAIDiveTurnLost(way); }
    /// Whether, on the ground or in the jump the dive row starts with, the dive the other way from
    /// `way` (+1 right, -1 left), which a stick held that way would turn him to, is lost.
    bool IsAIDiveTurnLost(f32 way) const;
    /// In the air, the dive kick flies wide of a target its hop and slope pass by.
    bool IsAIRowWide(int32 row, int32 direction) const override;
    /// Whether the dive kick, begun with his middle at `x` and his feet at `feet` toward `way`
    /// (+1 right, -1 left), hops back and dives on along its slope without coming down on ground.
    static bool IsAIDiveLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 way);
    /// How a dive flies for `IsAIDiveLost`: its slope's speed across, the height over which it
    /// passes through one-way tops (the boomerang fighter's body lets them by until it is back
    /// down near where it began), whether coming down on a hazard counts as lost, and how far
    /// the landing slides him on the way it dived (the boomerang fighter's stops dead), and
    /// whether a wall the hop back runs into stops the hop, rise and all.
    struct AIDiveFlight {
        f32 diveAcross;
        f32 passAbove;
        bool hazardLost;
        f32 landSlide = 0.0f;
        bool hopStopsAtWall = false;
    };
    /// The same for a dive flown as `flight` says.
    static bool IsAIDiveLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 way, const AIDiveFlight& flight);
    /// Whether the landing of a dive flown as `flight` says, come down with his middle at `x` on a
    /// top at `ground`, slides him on over a fall that is lost.
    static bool IsAIDiveSlideLost(const BattleAINavigator& navigator, f32 x, f32 ground, f32 way,
                                  const AIDiveFlight& flight);
    /// Whether the dive kick, begun with his middle at `from` toward `way`, flies wide of a foe
    /// whose middle stays at `foe`.
    static bool IsAIDiveWide(const tbVector3& from, int32 way, const tbVector3& foe);
    void OnEnterState() override;
    void UpdateState() override;
    void EnterThrowGround();
    void EnterThrowAir(bool ground);
    void EnterDiveKick();
    void EnterKickLand();
    void EnterTeleport();
    void EnterTeleportFlame();
    void EnterRebound();
    void EnterWallGrab();
    void UpdatePulse(const f32 dt, const f32 t, const bool ground);
    void UpdateSlash(const f32 dt, const bool ground);
    void UpdateDiveKick(const f32 dt, const f32 t, const bool ground);
    void UpdateKickLand(const f32 dt, const f32 t, const bool ground);
    void UpdateBounce(const f32 dt, const f32 t, const bool ground);
    void UpdateTeleport(const f32 dt, const f32 t);
    void UpdateRebound(const f32 dt, const f32 t);
    void UpdateWallGrab(const f32 dt, const f32 t);
    void UpdateKStateAir(const f32 t, const int32 state);
    void OnExitState() override;

    // The battle AI's questions.
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    void GetAIMoveDefaults(int32* a, int32* b, int32* c) const override;
    void AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const override;
    /// The pulse strikes nowhere by its own records: it is worth a wish once his boomerang is
    /// stuck and the target stands in the line of one of its beams.
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) override;

    /// A damage report toward the knight's unlock: from the third that counts, a person's slot
    /// earns it.
    void CountQualifyingHit(const btPlayer* target, const AttackData* hit);
    /// The flame palette at `seconds` into the flame; -1 once the fighter's own comes back.
    static int32 FlamePalette(f32 seconds, int32 basePalette);

    btDarkRirirBoomerang* GetBoomerang() const;
    int32 GetTeleportCount() const { return m_teleportCount; }
    int32 GetWallGrabCount() const { return m_wallGrabCount; }
    f32 GetWallGrabBlink() const { return m_wallGrabBlink; }
    tbActor* GetParryFlare() const { return m_parryFlare.Get(); }
    AnimTrailComponent* GetDiveTrail() const { return m_diveTrail; }
    static constexpr const char* kParryBundle = "battle/parryVFXDarkRirir.anb";
    int32 GetQualifyingHits() const { return m_qualifyingHits; }
    int32 GetQueuedState() const { return m_queuedState; }
    const btPlayer* GetHitMark(int32 index) const;
    bool IsTeleportHidden() const { return m_teleportHidden; }
    f32 GetFlameTime() const { return m_flameTime; }
    void SetBufferTime(f32 seconds) { m_bufferTime = seconds; }

    /// Knocked off with no air jump left: the down air attack holds the fighter up while it
    /// drifts back; its recovery move carries it across under the ledge without rising.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override {
        return (void)toLedge, kAIOffStage_DownAttackOnly;
    }

private:
    void ThrowBoomerang();
    void UpdateThrow();
    void UpdatePalette(f32 dt);
    void TryWallGrab();
    bool HasGroundBelow() const;
    void EndAttackState(int32 next);
    void ShowDiveTrail(bool on);
    bool IsThrowState(int32 s) const { return s == kState_ThrowGround || s == kState_ThrowAir; }

    tbActorRef m_boomerang;
    f32 m_flameTime = -1.0f;
    tbVector3 m_teleportDirection;
    int32 m_qualifyingHits = 0;
    int32 m_teleportCount = 0;
    bool m_queuedValid = false;
    bool m_teleportBlocked = false;
    bool m_teleportHidden = false;
    bool m_spike = false;
    int32 m_queuedState = -1;
    const btPlayer* m_hitMarks[8] = {};
    f32 m_bufferTime = 0.0f;
    int32 m_wallGrabCount = 0;
    f32 m_wallGrabBlink = 0.0f;
    /// The parry counter's flare is shown once per counter.
    bool m_parryFlareShown = false;
    tbActorRef m_parryFlare;
    f32 m_aiTeleportWait = 0.0f;
    tbVector3 m_tweenStart;
    tbVector3 m_tweenEnd;
    tbTween m_moveTween;
    bool m_flippedOnHit = false;
    /// The dive kick's two ghost copies; owned by the fighter's component list.
    AnimTrailComponent* m_diveTrail = nullptr;
};
