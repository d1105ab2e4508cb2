#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A small hopping frog that thinks at short random intervals, then hops toward the nearest
/// hero, hops away from one that comes close, or charges up with a flickering glow and leaps at
/// the hero. A hit knocks it back in a short arc; placed with "SLEEP" it sleeps until hit.
class AmphibianEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 131;
    static constexpr const char* kBundle = "enemies/amphibian.anb";
    static constexpr uint16 kPaletteIndex = 72;
    enum : int32 {
        kAmphibian_Idle = 1,
        kAmphibian_Hop = EnemyEntity::kState_FirstOwn,
        kAmphibian_HopAway,
        kAmphibian_ShockLeap,
        kAmphibian_ShockCharge,
        kAmphibian_KnockBack,
        kAmphibian_Sleep,
    };
    /// The jump animations, each plain and glowing.
    enum JumpAnim : int32 { kAnim_Rise, kAnim_RiseToFall, kAnim_Fall, kAnim_Land, kAnimCount };
    static const char* const kJumpAnims[kAnimCount][2];
    static constexpr f32 kThinkMin = 0.26667f, kThinkSpread = 0.63333f;
    static constexpr f32 kChargeSpeed = 12.0f;
    static constexpr f32 kHopUpSpeed = 28.0f;

    AmphibianEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~AmphibianEnemy() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Called every frame while idle; true when it chose (its think time had run out).
    bool ChooseNextAction();
    /// The glow flicker of the charge and the leap.
    void UpdateGlow();

    f32 GetThinkTimer() const { return m_thinkTimer; }
    void SetThinkTimer(f32 seconds) { m_thinkTimer = seconds; }
    bool IsLit() const { return m_lit; }
    const LightningFlashComponent& GetLightningFlash() const { return m_lightningFlash; }

private:
    void StartHop();
    void UpdateHop();
    void PlayJump(int32 anim, int32 loops);
    bool IsJumpPlaying(int32 anim) const;
    bool HasJumpFinished(int32 anim) const;

    f32 m_thinkTimer = 0.0f;
    bool m_lit = false;
    LightningFlashComponent m_lightningFlash;
};
