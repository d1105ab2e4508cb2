#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class LightningFlashComponent;
class WaterListener;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// A lump of dirt stuck in the ground or a wall, glinting with the gold inside. The first hit
/// knocks it loose: it flies off the way it faces, slowing, lands and lies there; the second
/// hit (or one strong enough) breaks it into debris and money. A water clod spurts instead of
/// glinting and holds no money.
class DigClod : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 112;
    enum State : int32 {
        kState_Stuck = 0,
        kState_KnockedLoose = 1,
        kState_Flying = 2,
        kState_Broken = 3,
        kState_BrokenUp = 4,
    };
    enum Kind : int32 { kKind_Gold = 0, kKind_Water = 1, kKind_Launched = 2 };
    static constexpr f32 kHealth = 2.0f;
    static constexpr uint32 kDefenseMask = 4;
    /// Money is kept in 16 bits: a larger "MONEYDROP" pays the most that fits.
    static constexpr int32 kMaxMoney = 65535;
    static constexpr f32 kLaunchX = 12.0f, kLaunchY = 23.0f;
    static constexpr f32 kBashFar = 1.5f, kBashHigh = 0.8f;
    static constexpr f32 kGlintTime = 4.0f;
    static constexpr f32 kSlowdownTime = 7.0f / 6.0f;
    static constexpr f32 kHitCooldown = 1.0f / 12.0f;
    static constexpr f32 kMinWaterFall = -10.0f;
    static constexpr f32 kBrokenUpSpeed = 30.0f;
    static constexpr uint32 kFlyingMask = kPhysMask_Walls;
    static constexpr f32 kFlyingGravity = 2.0f;
    static constexpr const char* kBundle = "objects/digClod.anb";
    static constexpr const char* kWaterBundle = "objects/digClodNoGold.anb";
    enum Sound : int32 { kSound_Land = 164, kSound_Break = 165 };
    /// The attack hit flags the clod tests, and its answers.
    static constexpr uint32 kHitFlag_Light = 0x1, kHitFlag_Blast = 0x2, kHitFlag_Rapid = 0x2000000;
    static constexpr uint32 kHitFlag_Rumble = 0x1000000;
    static constexpr uint32 kAnswer_Hit = 0x41, kAnswer_DashSlash = 0x40001;

    /// Only the sign of `scale`'s x is used: negative faces it left.
    DigClod(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~DigClod() override;

    /// Sends the clod flying with a velocity of its own (x turned to its facing).
    void Launch(const tbVector3& velocity);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// "MONEYDROP" as the clod keeps it: clamped to 0 to 65535.
    static uint32 ReadMoney(const tbSpawnPoint* point);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetKind() const { return m_kind; }
    uint32 GetMoney() const { return m_money; }
    const tbVector3& GetLaunch() const { return m_launch; }
    bool HasLanded() const { return m_landed != 0; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pPhysics; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void SetBodyVelocity(f32 x, f32 y);
    void Break(bool upward);
    bool IsInWater() const;

    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pPhysics = nullptr;
    WaterListener* m_pWater = nullptr;
    CombatCore* m_combat = nullptr;
    LightningFlashComponent* m_lightning = nullptr;
    tbTween m_slowdown;
    uint8 m_landed = 0;
    tbSoundComponent* m_sound = nullptr;
    uint32 m_money = 0;
    tbVector3 m_launch{kLaunchX, kLaunchY, 0.0f};
    f32 m_hitCooldown = 0.0f;
    int32 m_kind = kKind_Gold;
};
