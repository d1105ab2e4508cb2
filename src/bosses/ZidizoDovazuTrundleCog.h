#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// The pumbis knight's one-wheeled gear in the reaper's and king's campaigns. Tossed out folded
/// as a box, it lands and unfolds; the knight rides it, and its ratchet bar lifts him above it
/// (the bar strikes what it rises into and carries him on a body of its own). At the end of his
/// fight on foot it folds into his machine's wheel or is blown up. Hits never harm it: only the
/// knight changes its states.
class ZidizoDovazuTrundleCog final : public tbActor,
                                     public CombatListener,
                                     public tbCollisionListener,
                                     public tbStateListener {
public:
    static constexpr const char* kBundle = "enemies/zidizoDovazuTrundleCog.anb";
    enum State : int32 {
        kState_Box = 0,
        kState_Unfold = 1,
        kState_Idle = 2,
        kState_Ridden = 3,
        kState_Folding = 4,
        kState_Wheel = 5,
        kState_Struck = 6,
        kState_Destroyed = 7,
    };
    static constexpr int32 kMaxSegments = 7;
    static constexpr f32 kSegment = 1.6f;
    static const AttackDef kGearAttack;    // D
    static const AttackDef kBarAttack;     // E
    static const AttackDef kRidingAttack;  // F

    ZidizoDovazuTrundleCog(tbEnv* env, const tbVector3& position, f32 facing);
    ~ZidizoDovazuTrundleCog() override;

    /// The ratchet bar's segments shown for an extension height (none at 0 or below, at most
    /// seven).
    static int32 SegmentsFor(f32 height);

    /// The bar rises (or sinks) from where it stands to `target` over `seconds`.
    void SetRatchetExtension(f32 target, f32 seconds);
    /// Where the rider stands: above the gear by 2.0 and the bar, following the sprite's jitter.
    tbVector3 GetRiderPosition() const;

    // CombatListener: nothing strikes it.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbCollisionListener: its contacts need no answer of its own.
    void OnCollision(const tbCollisionContact& contact) override { (void)contact; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    f32 GetExtension() const { return m_extension; }
    int32 GetShownSegments() const { return m_shownSegments; }
    CombatCore& GetCombat() { return m_core; }
    CombatCore& GetBarCombat() { return m_barCore; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbPhysicsComponentBox2D* GetRiderBody() const { return m_rider; }

private:
    void UpdateRatchetBar(f32 dt);
    void Jitter(f32 t);
    void Poof();
    void ArmRidingAttack();
    void EnterUnfold();
    void EnterIdle(bool fromRidden);
    void EnterWheel();
    void EnterDestroyed();
    void Play(int32 event);
    void SetBodyFilter(uint32 category, uint32 mask);
    f32 FacingSign() const { return IsFacingLeft() ? -1.0f : 1.0f; }

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_core;
    CombatCore m_barCore;
    LightningFlashComponent m_lightning;
    tbCameraShakeRandom m_shake;
    tbTween m_ratchet;
    tbAnimComponent* m_gear = nullptr;
    tbAnimComponent* m_top = nullptr;
    tbAnimComponent* m_segments[kMaxSegments] = {};
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbPhysicsComponentBox2D* m_rider = nullptr;
    tbVector3 m_restOffset;
    tbVector3 m_riderHalf;
    f32 m_extension = 0.0f;
    int32 m_shownSegments = 0;
};
