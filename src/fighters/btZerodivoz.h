#pragma once

#include "anim/tbTween.h"
#include "fighters/BattleAIWallStop.h"
#include "fighters/btPlayer.h"
#include "math/tbVector3.h"

/// The shield-and-thrust knight: holding attack raises his shield (a stance on the ground, an
/// upward block with up held), releasing it thrusts once or, fully charged, in a steered flurry;
/// his down thrust bounces off what it strikes, his own anchors among them; his special tosses
/// an anchor in an arc, one at a time. A blow his shield stops becomes a parry he can riposte from.
class btZerodivoz final : public btPlayer {
public:
    enum : int32 {
        kStateThrustReady = kStateFirstOwn,
        kStateThrust = 103,
        kStateDownThrust = 104,
        kStateAnchorToss = 105,
        kStateEmptyThrow = 106,
        kStateShield = 107,
        kStateBlockUp = 108,
        kStateRecoil = 109,
        kStateShieldParry = 110,
    };
    static constexpr int32 kCharacterId = 18;
    static constexpr f32 kOverheadHeight = 3.6f;
    static constexpr const char* kBundle = "battle/btZerodivoz.anb";
    static constexpr const char* kAnchorBundle = "battle/anchorProjectile.anb";
    static constexpr const char* kDragonAnchorBundle = "battle/anchorProjectileDrg.anb";
    static constexpr int32 kAnchorGroup = 1;
    static constexpr int32 kAttackRowCount = 4;
    static constexpr int32 kTossRow = 2;
    /// The rows of his thrust and of his flurry of strikes.
    static constexpr int32 kAIThrustRow = 0, kAIStrikesRow = 1;
    static constexpr int32 kDragonCostume = 8;
    static constexpr f32 kAnchorFallCap = -34.0f, kAnchorGravityScale = 2.5f;
    static constexpr f32 kRecoilHop = 18.0f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btZerodivoz(tbEnv* env, const FighterDef& def);

    void PostUpdate(f32 dt) override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    /// The flurry of strikes is not started where its whole carry passes over a fall that kills,
    /// nor either row where the plain thrust's lunge does (`IsAIThrustLungeLost`).
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether the plain thrust pressed now lunges off an end into a fall that kills: along the
    /// ground from where he stands, or begun in the air from where he comes down, the way he
    /// faces or toward `direction` (either way in a recovery window, whose burst turns him to
    /// the stick held); pressed under a blow, from where its flight takes him.
    bool IsAIThrustLungeLost(int32 direction) const;
    bool HasActiveEffect(int32 key) const override { return (void)key, m_anchorBounce; }
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void OnInvulnerabilityHit(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void ProcessInput(f32 dt) override;
    void OnLand() override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Where his shield is when a hit comes.
    struct ShieldPose {
        int32 state = 0;
        bool shieldAnim = false;  ///< a fall or rise pose that carries the shield
        bool facingLeft = false;
    };
    /// The hit as his shield meets it.
    struct ShieldHit {
        int32 type = 0;
        uint32 flags = 0;
        tbVector3 origin;  ///< relative to him
        f32 knockX = 0.0f;
    };
    /// The shield's hit flags; 0 leaves it to the base.
    static uint32 ShieldHitFlags(const ShieldPose& pose, const ShieldHit& hit);
    /// The block's push: its speed and deceleration, negative when the attacker stands right.
    static void BlockPush(uint32 hitFlags, const tbVector3& origin, f32 knockX, f32* speed, f32* deceleration);
    /// The travel vectors the battle AI reads for him.
    static void GetTravelVectors(tbVector3* up, tbVector3* down);

    int32 CountAnchors() const { return m_objectRefs.CountLive(kAnchorGroup); }
    bool IsFlurry() const { return m_flurry; }
    bool HasAnchorBounce() const { return m_anchorBounce; }
    int32 GetThrustCount() const { return m_thrustCount; }
    f32 GetBlockUpTime() const { return m_blockUpTime; }

    /// Knocked off with no air jump left: his recovery move stops the fall out there; drifted in first, it starts too low.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override { return (void)toLedge, kAIOffStage_Recovery; }
    /// With an anchor out his special is the empty throw, a stagger that stills him across in the
    /// air and slides him on along a corner he lands on, not the toss his way back is.
    bool CanAIRecover() const override { return CountAnchors() == 0; }
    /// His thrusts carry him on: one that a wall stopped before it struck is not started again at
    /// the same foe across that wall for a while.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    bool UpdateAICustomAttack(f32 dt) override;

private:
    /// Whether the plain thrust lunges off an end into a fall that kills from `x`: along the
    /// ground, or, not on it, from where he comes down there.
    bool IsAIThrustLungeLostFrom(f32 x, f32 feet, bool ground, int32 direction) const;
    /// Whether a thrust pressed under a blow lunges him so from anywhere along the blow's
    /// flight that is left, where it comes out.
    bool IsAIHurtLungeLost(f32 feet, int32 direction) const;
    bool ShieldCondition() const;
    void EnterThrustReady(int32 previous);
    void UpdateThrustReady(f32 dt);
    void EnterThrust();
    void UpdateThrust(f32 dt, f32 t);
    void EnterAnchorToss(int32 previous);
    void UpdateAnchorToss(f32 t);
    void EnterBlockUp();
    void UpdateBlockUp(f32 dt);
    void EnterShieldParry();
    void UpdateShieldParry(f32 dt, f32 t);
    void UpdateFlurry(f32 t, f32 dt);
    void UpdateStance(f32 dt);
    void ThrowAnchor();
    void UpdateShieldAnims();
    /// A computer's thrust whose carry a wall stops before it struck is noted.
    void NoteAIWallStop();

    int32 m_thrustCount = 0;
    f32 m_lastInput = 0.0f;
    f32 m_inputHoldTime = 0.0f;
    bool m_flurry = false;
    bool m_anchorThrown = false;
    bool m_startedOnGround = false;
    tbVector3 m_aim;
    tbVector3 m_strike;
    f32 m_blockUpTime = 0.0f;
    bool m_anchorBounce = false;
    /// The thrust under way struck someone.
    bool m_thrustStruck = false;
    tbTween m_moveTween;
    BattleAIWallStop m_aiWallStop;
};
