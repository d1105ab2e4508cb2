#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The arc tosser's bomb: it flies its arc and explodes on the first thing it touches or
/// strikes; a batting blow sends it back with a harmful edge. A fused bomb (the credits
/// version's) vanishes quietly once its fuse runs out.
class ArcTosserBomb final : public tbActor, public CombatListener {
public:
    static constexpr int32 kExplosionType = 7;
    static constexpr f32 kFuseTime = 0.75f;
    static constexpr f32 kBatSpeed = 34.0f;
    static constexpr f32 kGravity = -70.4f;
    static constexpr int32 kBattingType = 5;
    static constexpr uint32 kBatAnswer = 0x102;
    static constexpr uint32 kBattedFlag = 0x80000;
    static const AttackDef kBombAttack;

    ArcTosserBomb(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool flag);
    ~ArcTosserBomb() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    void SetVelocity(f32 x, f32 y, f32 z);
    void StartFuse() { m_fuseTime = 0.0f; }
    void Explode(bool withAttack);

    f32 GetFuseTime() const { return m_fuseTime; }
    bool IsBatted() const { return m_batted; }
    tbVector3 GetVelocity() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    CombatCore& GetCombat() { return m_combat; }
    const WindReceiver& GetWind() const { return m_wind; }

private:
    WindReceiver m_wind;
    tbAnimComponent* m_pAnim = nullptr;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    f32 m_fuseTime = -1.0f;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    bool m_batted = false;
};
