#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class Player;
class tbAnimComponent;

/// A column of village tiles that rises out of (or sinks into) the ground in scripted scenes
/// and carries whoever stands on it. Scripts place it, name its riders and start its move;
/// while it moves fast its riders spin, and when it slows down they finish their turn and stand
/// idle. It is never culled and never placed by level data.
class PotionPillar : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr const char* kBundle = "levels/tilesets/only_village/animatedTiles/transitionPillar.anb";
    static constexpr int32 kPieceCount = 20;
    /// The height of one piece of the column.
    static constexpr f32 kPieceHeight = 1.592f;
    static constexpr f32 kDefaultPieceDepth = 3.0f;
    /// How far above the pillar's y each rider stands.
    static constexpr f32 kHeroRiderHeight = 3.04f;
    static constexpr f32 kNpcRiderHeight = 1.6f;
    static constexpr f32 kFifthRiderHeight = 3.52f;
    /// The spin rate of the riders at full speed.
    static constexpr f32 kMaxSpin = 5.0f;
    /// A held pillar with its slide-back on loses this much of its rise per second.
    static constexpr f32 kSlideBackRate = 0.1f;
    enum State : int32 { kState_Moving = 0 };

    explicit PotionPillar(tbEnv* env);
    ~PotionPillar() override;

    /// From the current position to `height` above it (below for a negative height) over
    /// `seconds` on the easing curve; re-enters the moving state when it is in it already.
    void StartRise(uint32 curve, f32 seconds, f32 height);
    void SetPieceDepth(f32 z) { m_pieceDepth = z; }

    // The riders, caught once the pillar's top reaches them.
    void SetHeroRider(Player* player);
    /// An NPC rider is placed by its actor and plays its spin on `anim` (the host lends her own).
    void SetNpcRider(tbActor* actor, tbAnimComponent* anim);
    /// The third rider plays `sequence` while carried and stands `lift` higher.
    void SetThirdRider(tbActor* actor, tbAnimComponent* anim, const char* sequence);
    void SetFourthRider(tbActor* actor, tbAnimComponent* anim);
    void SetFifthRider(tbActor* actor, tbAnimComponent* anim);
    void ClearRiders();
    Player* GetHeroRider() const;
    tbActor* GetNpcRider() const { return m_npcRider.Get(); }
    void SetRiderLift(f32 lift) { m_riderLift = lift; }

    /// Carries the riders at once, without waiting for the top to reach them.
    void SetCarrying(bool on) { m_carrying = on ? 1 : 0; }
    bool IsCarrying() const { return m_carrying != 0; }
    /// While frozen the move does not advance on its own; with the slide-back too it sinks back.
    void SetFrozen(bool on) { m_frozen = on ? 1 : 0; }
    bool IsFrozen() const { return m_frozen != 0; }
    void SetSlideBack(bool on) { m_slideBack = on ? 1 : 0; }

    /// The move has run its whole time.
    bool HasArrived() const { return m_tween.IsDone(); }
    /// How far along its move the pillar stands, 0 to 1.
    f32 GetRiseValue() const { return m_tween.m_value; }
    /// A rider finished its turn in the last update.
    bool IsTurning() const { return m_turning != 0; }
    f32 GetSpinRate() const { return m_spin; }
    tbAnimComponent* GetPiece(int32 i) const { return (i >= 0 && i < kPieceCount) ? m_pieces[i] : nullptr; }
    const tbVector3& GetFrom() const { return m_from; }
    const tbVector3& GetTo() const { return m_to; }
    int32 GetState() const { return m_state.GetState(); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    struct Rider {
        tbActorRef actor;
        tbAnimComponent* anim = nullptr;
    };
    void UpdatePillar();
    /// Places a carried rider and turns its spin into idle once the pillar slows down.
    void CarryRider(tbActor* actor, tbAnimComponent* anim, f32 height, const char* spin);
    void SettleSpin(tbAnimComponent* anim, const char* spin);

    uint8 m_turning = 0;
    uint8 m_slideBack = 0;
    const char* m_riderSequence = nullptr;
    f32 m_riderLift = 0.0f;
    uint8 m_frozen = 0;
    tbActorRef m_heroRider;
    tbActorRef m_npcRider;
    tbAnimComponent* m_npcAnim = nullptr;
    Rider m_third;
    Rider m_fourth;
    Rider m_fifth;
    uint8 m_carrying = 0;
    tbVector3 m_from;
    tbVector3 m_to;
    tbTween m_tween;
    CombatCore* m_combat = nullptr;
    f32 m_pieceDepth = kDefaultPieceDepth;
    tbStateComponent m_state;
    tbAnimComponent* m_pieces[kPieceCount] = {};
    f32 m_spin = 0.0f;
};
