#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A crab that walks along floors, walls and ceilings inside the camera's bounds, wrapping
/// round outer corners and climbing at inner ones. Losing its surface it drops as a shell and
/// revives. Killed, it leaves an empty shell that certain blows kick: the kicked shell flies
/// and bounces round the screen as an attack of its own, then rests again. A steel crab is
/// hurt by hardly anything.
class HermitCrabEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 108;
    static constexpr const char* kBundle = "enemies/hermitCrab.anb";
    static constexpr uint16 kSteelPaletteIndex = 126;
    enum : int32 {
        kCrabState_Flipped = EnemyEntity::kState_Stunned,
        kCrabState_Walk = EnemyEntity::kState_FirstOwn,
        kCrabState_Fall,
        kCrabState_Recover,
        kCrabState_Shell,
        kCrabState_Kicked,
    };
    static constexpr f32 kDefaultSpeed = 2.75f;
    static constexpr f32 kKickSpeed = 32.0f;
    static const AttackDef kShellAttack;

    HermitCrabEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, f32 angle);

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsSteel() const { return m_steel; }
    f32 GetSpeed() const { return m_speed; }
    /// The surface it walks on: the sprite's rotation in radians (0 upright).
    f32 GetAngle() const;
    const tbVector3& GetShellDirection() const { return m_shellDir; }

private:
    tbVector3 Down() const;
    tbVector3 Forward() const;
    tbVector3 Half() const;
    bool OverlapsLevel(const tbVector3& centre, const tbVector3& half) const;
    void Walk();
    void Turn(f32 turn);
    void UpdateKicked();
    void ShellSetUp();
    void Kick(const AttackData& attack);
    void Defeat();

    tbVector3 m_shellDir;
    f32 m_spinTimer = 0.0f;
    f32 m_spinPeriod = 0.0f;
    tbTween m_shellTween;
    bool m_steel = false;
    f32 m_speed = kDefaultSpeed;
};
