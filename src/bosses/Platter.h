#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class AttackData;
class EntityCreateArgs;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A covered serving dish: struck, its lid lifts or flies off and its loot comes out (food, a
/// bomb, a health upgrade, or a score bonus in the versus target mode). The king can unscrew
/// the lid instead: the loot comes out at once and the lid turns off over a second. Levels
/// name the loot with "LOOTDROP"; bosses, the cook and the versus stages build it with a kind.
/// Entity type 14.
class Platter final : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 14;
    enum Kind : int32 {
        kKind_Apple = 0,
        kKind_Carrot = 1,
        kKind_Chicken = 2,
        kKind_Bomb = 3,
        kKind_ChickenMagic = 4,
        kKind_ChickenPotion = 5,
        kKind_Random = 6,
        kKind_HealthUpgrade = 7,
        kKind_ChickenFlying = 8,
        kKind_TargetBonus = 9,
        kKindCount = 10,
        /// What the battle manager answers when no loot is in play.
        kKind_None = 23,
    };
    /// The type key the dropped health upgrade carries, which the cook counts.
    static constexpr int32 kLootTypeKey = 135;
    static constexpr f32 kHalfWidth = 1.2f, kHalfHeight = 0.6f;
    static constexpr uint32 kDefenseMask = 20;
    static constexpr f32 kUnscrewSeconds = 1.0f;
    static constexpr f32 kLaunchSpeedY = 16.0f;
    /// How long a launched item cannot be taken.
    static constexpr f32 kItemRest = 0.73333335f;
    static constexpr int32 kTargetBonus = 50;
    static constexpr int32 kSound_Open = 283;
    /// The session flag under which "RANDOM" is always an apple.
    static constexpr int32 kAppleOnlyFlag = 266;

    /// One item of a drop: its id and x speed.
    struct ItemDrop {
        int32 item;
        f32 speedX;
    };
    /// The items a kind drops (up to four), with and without `m_double`, in the campaign given
    /// (1 the alchemist's). Bombs, random and the target bonus have no items here.
    static int32 GetItemDrops(int32 kind, bool doubled, int32 campaign, ItemDrop out[4]);

    Platter(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind, int32 variant);
    ~Platter() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    /// The king set the platter down: it opens.
    void Open();
    /// The king lifts the lid.
    void SetLidOffsetY(f32 y);
    /// Hands the loot out, once per platter; with debris the dish's pieces fly too.
    void DropLoot(bool debris);

    /// The factory's creator: (screen, spawn point, position, kind, variant).
    static tbActor* Create(const EntityCreateArgs& args);
    /// The "LOOTDROP" name of a kind; null for a kind without one.
    static const char* GetLootName(int32 kind);
    /// The kind of a "LOOTDROP" name; -1 for an unknown one.
    static int32 FindLoot(const char* name);
    /// The cook's meal: a health-upgrade platter (the variant, no spawn point) added to the screen.
    static tbActor* MakeMeal(tbEnv* env, const tbVector3& position);

    int32 GetKind() const { return m_loot; }
    bool IsVariant() const { return m_variant != 0; }
    /// The platter serves two players (the round table sets it in co-op).
    bool IsDouble() const { return m_double != 0; }
    void SetDouble(bool on) { m_double = on ? 1 : 0; }
    bool IsOpened() const { return m_opened != 0; }
    bool IsUnscrewing() const { return m_unscrewing != 0; }
    bool HasDropped() const { return m_dropped != 0; }
    int32 GetAttackerIndex() const { return m_attackerIndex; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetLid() const { return m_lid; }
    tbAnimComponent* GetPlate() const { return m_plate; }
    f32 GetLidSpin() const { return m_lidSpin; }

private:
    bool IsKingAttack(const AttackData& attack) const;
    bool IsPlayerAttack(const AttackData& attack) const;
    void SpawnItem(int32 item, f32 speedX, const tbVector3& at, bool hold);
    void GiveTargetBonus(const tbVector3& at);

    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_lid = nullptr;
    tbAnimComponent* m_plate = nullptr;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent m_flash;
    int32 m_loot = kKind_Chicken;
    uint8 m_variant = 0;
    uint8 m_double = 0;
    uint8 m_opened = 0;
    uint8 m_struckByType20 = 0;
    uint8 m_unscrewing = 0;
    f32 m_knockSpeed = 0.0f;
    int32 m_attackerIndex = -1;
    uint8 m_dropped = 0;
    f32 m_unscrewTime = 0.0f;
    f32 m_lastInvulnerable = 0.0f;
    f32 m_lidSpin = 0.0f;
};
