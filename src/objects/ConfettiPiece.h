#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbRenderPass;

/// A confetti piece: shot out, then fluttering down in swings from side to side while its
/// sprite turns, gone below the screen. The fairy's piece and the horns' piece differ only in
/// numbers, which each hands in as its tuning.
class ConfettiPiece : public tbActor, public CombatListener, public tbStateListener {
public:
    enum State : int32 { kState_Launch = 0, kState_Flutter = 1, kState_FlyToTarget = 2, kState_FlutterNear = 3 };

    static constexpr f32 kLaunchSpeed = 20.0f;
    static constexpr f32 kLaunchSpread = 10.0f;
    static constexpr f32 kLaunchTime = 0.6f;
    static constexpr f32 kFlyTime = 0.4f;
    static constexpr f32 kFirstSwingTime = 0.7f;
    static constexpr f32 kTurnTime = 0.2f;
    static constexpr f32 kSpriteDepth = -4.5f;
    /// A piece this far below the screen's bottom is gone.
    static constexpr f32 kBelowMargin = 2.0f;
    /// Attack type the pieces answer with the marked hit flags.
    static constexpr int32 kMarkedAttackType = 27;
    static constexpr uint32 kMarkedHitFlags = 0x40001;

    struct Tuning {
        f32 flutterWidth;  ///< x of the first swing of state 1
        f32 flutterDrop;   ///< y of the first swing of state 1
        f32 flutterFirstTime;
        f32 flutterSwingDrop;
        f32 flutterSwingTime;
        f32 nearSwingDrop;  ///< state 3 (fairy only)
        f32 nearSwingTime;
        bool targetFromCamera;  ///< the flutter target is relative to the camera
        AttackDef attack;
        uint32 attackMask;
        uint32 defenseMask;
    };

    /// Where a piece is shot from and to.
    struct Flight {
        tbVector3 position;
        tbVector3 target;
        bool side = false;  ///< true shoots it to the right
        f32 delay = 0.0f;   ///< lengthens its drift
        bool removeAfterLaunch = false;
    };

    ConfettiPiece(tbEnv* env, const Flight& flight, const Tuning& tuning);
    ~ConfettiPiece() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore* GetCombat() const { return m_combat; }
    int32 GetColor() const { return m_color; }
    bool GetSide() const { return m_side; }
    bool SwingsRightFirst() const { return m_swingRight; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetSwingFrom() const { return m_from; }
    const tbVector3& GetSwingTo() const { return m_to; }
    f32 GetDelay() const { return m_delay; }
    bool RemovesAfterLaunch() const { return m_removeAfterLaunch; }
    bool Attacks() const { return m_attacks; }
    void SetAttacks(bool attacks) { m_attacks = attacks; }
    /// The sprite frame the swing chose last (0 left, 1 turning, 2 right).
    int32 GetSpriteFrame() const { return m_frame; }

protected:
    /// Loads the bundle into the sprite and freezes one of the three colour sequences on it.
    void SetLook(const char* bundle, const char* const (&sequences)[3], tbRenderPass* pass);
    /// Whether entering this state sets up the attack.
    virtual bool AttacksIn(int32 state) const = 0;
    /// The screen's bottom below which pieces go.
    virtual f32 ScreenBottom() const;
    /// Told once the piece's strike is set up, before the core joins the piece.
    virtual void OnStrikeArmed(CombatCore& core) { (void)core; }

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbVector3 m_target;
    bool m_side;
    int32 m_color = 0;
    tbVector3 m_velocity;
    tbVector3 m_from;
    tbVector3 m_to;
    tbTween m_tween;
    bool m_swingRight = false;
    f32 m_delay;
    f32 m_swingTimer = 0.0f;
    bool m_removeAfterLaunch;
    bool m_attacks = true;

private:
    void SetUpAttack();
    void StartSwing(f32 seconds);
    void Swing(f32 dt, f32 drop, f32 seconds);
    void ShowFrame(int32 frame);

    Tuning m_tuning;
    int32 m_frame = 0;
};
