#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class EnemyTotem;
class WindReceiver;
class gkEnvPlayer;

/// One owl block of a totem stack. Stacked it rides its slot and turns hits aside; as the face
/// it can be hurt from the side it faces or from above; knocked out it slides off and then
/// hops about as a small enemy of its own.
class EnemyTotemPiece final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 346;
    enum : int32 {
        kState_PieceHop = EnemyEntity::kState_FirstOwn,
        kState_PieceStacked,
        kState_PieceFace,
        kState_PieceShift,
        kState_PieceJiggle,
        kState_PieceKnockback,
    };
    static constexpr uint32 kHit_TurnedAside = 0x800042, kHit_Hurt = 0x800041, kHit_Loose = 0x41;
    static constexpr f32 kKnockStrength = 1.3f, kStrongKnockStrength = 1.75f;
    static constexpr f32 kKnockSpeed = 15.0f, kKnockBrake = 25.0f;

    EnemyTotemPiece(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyTotem* stack);
    ~EnemyTotemPiece() override;

    void OnDestroy() override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData&) override {}
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void SetSlot(f32 x, f32 y, f32 z);
    void MoveToSlot(const tbVector3& slot, const tbVector3& stackMovement);
    /// Out of the stack: neither stacked as the face nor moving between slots.
    bool IsDislodged() const;
    /// A block of this block's stack turned the player's attack aside within the last 0.2 s.
    bool HasRecentlyBlocked(const gkEnvPlayer* player) const;

    /// Runs the pending state change now (a frame of no time).
    void ApplyStateNow();
    /// The block dies of a hazard (its stack was crushed or it was taken out for good).
    void KillNow();

    EnemyTotem* GetStack() const;
    bool IsFace() const { return m_isFace; }
    void SetFace(bool face) { m_isFace = face; }
    f32 GetFallbackX() const { return m_fallbackX; }
    void SetFallbackX(f32 x) { m_fallbackX = x; }
    const tbVector3& GetSlot() const { return m_slot; }
    f32 GetKnockStrength() const { return m_knockStrength; }
    f32 GetKnockDir() const { return m_knockDir; }
    void SetKnock(f32 strength, f32 direction) {
        m_knockStrength = strength;
        m_knockDir = direction;
    }
    bool IsCountedOff() const { return m_countedOff; }

private:
    bool IsStackedState() const;
    void Sway();
    void SetSpriteZ(f32 z);

    tbActorRef m_stackRef;
    f32 m_fallbackX = 0.0f;
    bool m_firstKnock = true;
    tbVector3 m_slot;
    bool m_isFace = false;
    f32 m_knockStrength = kKnockStrength;
    f32 m_knockDir = 0.0f;
    tbTween m_slotTween;
    tbVector3 m_slotTo;
    tbVector3 m_slotFrom;
    tbCameraShakeRandom m_jiggle;
    tbVector3 m_animOffset;
    f32 m_swayPhase = 1.0f;
    f32 m_swaySpeed = 1.0f;
    bool m_countedOff = false;
    bool m_countPending = true;
    int32 m_lastFrame = -1;
    WindReceiver* m_wind = nullptr;
};
