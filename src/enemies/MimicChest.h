#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;

/// A treasure chest standing in the level that is really a fox. The first blow bursts the
/// chest open: its two halves jiggle, fly apart and fall out of view, and the fox hops about
/// in long random jumps aimed so that it does not land in a pit. Each later blow shakes a
/// quarter of its money loose; killed, it drops the rest and its loot. A sleeping one stands
/// open already and waits for a hero to come near.
class MimicChest final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 256;
    static constexpr const char* kBundle = "enemies/mimicChest.anb";
    enum : int32 {
        kMimicState_Idle = 1,
        kMimicState_Jump = EnemyEntity::kState_FirstOwn,
        kMimicState_Knocked,
        kMimicState_Hidden,
        kMimicState_Burst,
        kMimicState_Sleeping,
    };
    static constexpr uint16 kPalette = 454;
    static constexpr f32 kHealth = 4.0f, kTouchDamage = 4.0f;
    static constexpr f32 kJumpHeight = 6.0f, kWaitTime = 0.5f;
    /// Money and loot drop this far above the fox.
    static constexpr f32 kDropLift = 0.8f;
    /// The loot ids the keys give.
    static constexpr int32 kLoot_Song = 31, kLoot_Meal = 32;
    /// Song numbers a scroll can carry.
    static constexpr int32 kSongCount = 64;

    MimicChest(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~MimicChest() override;

    void Update(float dt) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Re-aims the current jump so that the fox lands on ground: it keeps the jump when ground
    /// lies under its whole path ahead, aims at the first ground past a pit, or turns back at
    /// a wall there or (with "ABORT") when no ground lies beyond the pit.
    void AvoidPits();
    /// The ground below a probe column `side` ahead (toward the left with `towardLeft`) reaching
    /// `length` down from the jump height above the fox; false when the column meets nothing.
    bool ProbeGround(tbVector3* out, f32 length, f32 side, bool towardLeft) const;
    /// The jump speed of `pattern` 0 to 3 from the draws (uniform ones in [0, 1] and one whole
    /// draw), before the facing's sign; `wallBump` is the king's jump off a wall.
    static tbVector3 JumpSpeed(int32 pattern, uint32 draw, f32 u0, f32 u1, bool wallBump);
    /// The loot a "LOOTDROP" name gives; `current` when the name is not an item.
    static int32 LootByName(const char* name, int32 current);

    int32 GetMoney() const { return m_money; }
    int32 GetLoot() const { return m_loot; }
    int32 GetSong() const { return m_song; }
    bool AreHalvesFlying() const { return m_halvesFlying; }
    bool IsAvoidingPits() const { return m_avoidPits; }
    tbAnimComponent* GetHalf(int32 index) const { return m_halves[index]; }
    f32 GetHurtDirection() const { return m_hurtDirection; }

private:
    void ReadKeys(tbSpawnPoint* point);
    void StartJump();
    void TurnBack();
    void DropSomeMoney(f32 side);
    void ShowHalves(bool visible);
    void UpdateHalves(f32 dt);
    void UpdateBurst(f32 t, f32 dt);
    /// The halves shake on the fox until they fly off.
    void JiggleHalves(f32 dt);
    void LaunchHalves();
    void UpdateJump(f32 t, f32 dt);
    /// The fall pose once he sinks or bumps a ceiling, looped once its first run ends.
    void ShowFall(const tbVector3& v, bool ceiling);
    void PlayMimicSound(int32 event) { PlaySound(event); }
    bool IsKingCampaign() const;

    f32 m_idleTime = 0.0f;
    tbAnimComponent* m_halves[2] = {};
    tbCameraShakeRandom m_jiggle[2];
    tbVector3 m_halfOffset[2];
    tbVector3 m_halfVelocity[2];
    LightningFlashComponent m_foxFlash;
    LightningFlashComponent m_halfFlash[2];
    bool m_wallBump = false, m_halvesFlying = false, m_avoidPits = true, m_abort = false;
    bool m_halvesLaunched = false, m_fallShown = false, m_fallLooped = false;
    f32 m_hurtDirection = 1.0f;
    int32 m_loot = 0, m_song = 0, m_money = 0, m_treasureId = -1;
    f32 m_waitTime = kWaitTime, m_rangeX = 0.0f, m_rangeY = 0.0f;
    f32 m_jumpHeight = kJumpHeight;
};
