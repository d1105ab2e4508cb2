#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"

class tbPhysicsCharacterBox2D;

/// The potion master's spinning bottle, also thrown by the alchemy lab's fly-by scene. It flies
/// under gravity, pushed by wind, and shatters on its first contact into a small explosion or a
/// poison burst. A batted bottle pops up (unlit) or flies back at the enemies (lit); the reaper's
/// slash and fire light a short fuse; a water belt shatters it, and in the reaper's and the
/// king's campaigns a lit one broken there sends two water cascades along the floor.
class PotionMasterBottle final : public EnemyShot {
public:
    static constexpr int32 kTypeKey = 295;
    static constexpr const char* kBundle = "enemies/potionsMaster.anb";
    static constexpr const char* kEndingBundle = "enemies/potionsMasterEnding.anb";
    static constexpr const char* kSequence = "bottleRotate";
    /// The ending fly-by past the alchemy lab.
    static constexpr int32 kEndingFlybyState = 313;
    static constexpr uint16 kPalette = 55, kLitPalette = 9;
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kLitBatSpeedY = 36.0f, kUnlitBatSpeedY = 34.0f, kFuseSpeedY = 38.0f;
    static constexpr f32 kSlashFuse = 0.2f, kFireFuse = 0.1333f;
    /// Explosion kinds: the small blast and the poison burst.
    static constexpr int32 kExplosion_Small = 1, kExplosion_Poison = 3;
    static const AttackDef kAttack;

    PotionMasterBottle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool lit);
    ~PotionMasterBottle() override;

    void Update(float dt) override;

    /// Writes the body's velocity as it stands; the throwers call it right after building.
    void SetVelocity(f32 x, f32 y, f32 z);
    /// Bursts into its explosion, once; `allowCascade` lets a lit bottle in the reaper's and the
    /// king's campaigns send its water cascades (a water belt's break).
    void Shatter(bool attacks, bool allowCascade);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    /// The explosion kind a bottle bursts into, by its light and the campaign.
    static int32 ExplosionType(bool lit, bool altCampaign);

    bool IsLit() const { return m_lit; }
    bool WasStruck() const { return m_struck; }
    f32 GetFuse() const { return m_fuse; }
    tbVector3 GetVelocity() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    const WindReceiver& GetWind() const { return m_wind; }

private:
    WindReceiver m_wind;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    bool m_lit = false;
    bool m_struck = false;
    f32 m_fuse = 0.0f;
};
