#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class CombatCore;
class LightningFlashComponent;
class tbAnimComponent;
class tbSoundComponent;

/// What the heaps a hero digs share: a sprite whose "shrink" frames show how far it was dug, a
/// combat core whose lost health is the stage and whose protection time after a hit is the dig
/// timer, the dirt's direction from the last hit, the water test and the money paid so far.
class DigObject : public tbActor, public CombatListener {
public:
    /// The defence bit dig attacks strike.
    static constexpr uint32 kDefenseMask = 16;
    static constexpr uint32 kWaterCategory = kPhysCategory_Water;
    /// The hit flags of attacks that may dig; the second also breaks a pile at once.
    static constexpr uint32 kHitFlag_Digs = 0x80;
    static constexpr uint32 kHitFlag_Breaks = 0x800;
    static constexpr uint32 kHitFlag_Rumble = 0x1000000;
    /// The protection time other attacks than the dig slash are cut to: the pile reacts at the
    /// next update.
    static constexpr f32 kQuickDig = 1.0f / 60.0f;
    static constexpr const char* kShrink = "shrink";
    /// The attack types dig objects tell apart.
    enum AttackKind : int32 {
        kAttack_Item = 1,
        kAttack_Thrown = 2,
        kAttack_DigSlash = 3,
        kAttack_Thrust = 4,
        kAttack_Swing = 5,
        kAttack_Explosion = 7,
        kAttack_Line = 17,
        kAttack_Bomb = 19,
        kAttack_Wave = 20,
        kAttack_ReaperSlash = 26,
        kAttack_DashSlash = 27,
        kAttack_BlinkSlash = 28,
        kAttack_DeathTouch = 31,
        kAttack_LanternFlame = 32,
        kAttack_SpinLanding = 33,
        kAttack_ShoulderBash = 34,
        kAttack_Roll = 35,
        kAttack_SpinningDrop = 40,
        kAttack_CapeShot = 43,
    };
    enum Sound : int32 { kSound_Dig = 314, kSound_DugOut = 115 };
    /// Dirt thrown at each dig: four pieces at 19 to 21 units a second, in front.
    static constexpr int32 kDirtCount = 4;
    static constexpr f32 kDirtSpeedMin = 19.0f, kDirtSpeedMax = 21.0f;

    DigObject(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~DigObject() override;

    /// Health points lost, at most one less than the maximum: the "shrink" frame shown.
    int32 GetStage() const;
    f32 GetHealth() const;
    bool IsInWater() const { return m_inWater != 0; }
    uint32 GetMoneyDropped() const { return m_moneyDropped; }
    f32 GetHitDirX() const { return m_hitDirX; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }

protected:
    /// The sprite at the local offset, the combat core of that health, the sound component and,
    /// with `lightning`, the flash of lightning weather.
    void SetupDig(tbEnv* env, const char* bundle, const tbVector3& offset, f32 health, bool lightning);
    /// Whether a box of that half size at the position lies in water.
    bool IsWaterAt(f32 halfSize) const;
    /// The dig timer runs out in this frame.
    bool IsDigDue(f32 dt) const;
    /// Loops "shrink" still (restarting the idle timer when it was not shown) at the stage.
    void ShowStageFrame();
    /// A running protection time is cut so that the dig comes at the next update.
    void CutProtection();
    void PlaySound(int32 event);
    /// Adds the amount to the money paid and drops it as gems at the point, spread by the last
    /// hit's direction.
    void DropDigMoney(uint32 amount, const tbVector3& at, uint32 gemFlags);

    tbAnimComponent* m_pAnim = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent* m_lightning = nullptr;
    f32 m_hitDirX = 0.0f;
    uint8 m_inWater = 0;
    uint8 m_recheckWater = 0;
    /// Time since the resting anim last changed (the pile's shine, the mound's time-out).
    f32 m_idleTimer = 0.0f;
    uint32 m_moneyDropped = 0;
};
