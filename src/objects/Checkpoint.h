#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CombatCore;
class tbAnimComponent;
class tbEnv;
class tbSoundComponent;
class tbSpawnPoint;

/// The logic of a checkpoint: lit by a hero walking into it or striking it, it makes itself the
/// session's respawn point; struck until broken, it hands the respawn point back to the best
/// checkpoint still lit or to the level's player start. Its lit and broken states live in its
/// spawn point (kept value 0 the health, negative once broken; kept value 1 is 1.0 while lit),
/// so that they survive culling and a restart. The visible torch is CheckpointTorch.
class Checkpoint : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 25;
    static constexpr int32 kPlayerStartType = 1;
    /// The respawn search looks at this many torches and player starts.
    static constexpr int32 kMaxListed = 10;
    static constexpr f32 kDefaultHealth = 2.0f;
    static constexpr int32 kGemCount = 6;
    static constexpr const char* kBundle = "objects/checkpoint.anb";

    /// Session flag under which the first torch can never break.
    static constexpr int32 kTimedRunFlag = 266;
    /// Session flag of the demo, whose torches never break.
    static constexpr int32 kDemoFlag = 233;

    struct GemRow {
        const char* ignite;
        const char* idle;
        int32 treasure;
        /// What one gem of this kind is worth.
        int32 gemValue;
    };
    /// The row of a gem kind 0 to 5; kinds outside that read as 0.
    static const GemRow& GetGem(int32 gem);

    Checkpoint(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Checkpoint() override;

    void Update(float dt) override;
    /// Lights the checkpoint and makes it the respawn point.
    virtual void Activate();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    bool CanBeHit(const AttackData&) override { return true; }

    bool IsIntact() const;
    /// Breaks the checkpoint at once unless it is unbreakable.
    void Shatter();
    /// The whole health points lost, at most one less than the maximum: the cracks frame.
    int32 GetCrackStage() const;

    bool IsLit() const { return m_lit != 0; }
    bool IsUnbreakable() const { return m_unbreakable != 0; }
    int32 GetOrder() const { return m_order; }
    f32 GetHitCooldown() const { return m_hitCooldown; }
    CombatCore& GetCombat() const { return *m_combat; }

    /// The offset of a hero's respawn point from its torch.
    static const tbVector3& GetRespawnOffset();
    /// Recomputes the session's respawn point from the level's checkpoint spawn points: the lit,
    /// unbroken one of highest order, else the first player start, else no respawn point.
    static void UpdateRespawnPoint();
    /// Fills entry `index` of the session's checkpoint summary from a torch's spawn point: its
    /// "VALUE" and "ORDER", and whether it is broken, unbreakable and lit. Only sets; the caller
    /// clears the table. An index outside the summary is logged and writes nothing.
    static void WriteSummary(const tbSpawnPoint* spawnPoint, int32 index);
    /// The sequence the death tally shows for a summary entry.
    static const char* GetSequenceName(int32 gem, bool unbreakable, bool broken, bool lit);
    static const char* GetAnimPath() { return kBundle; }

protected:
    uint8 m_lit = 0;
    uint8 m_unbreakable = 0;
    int32 m_order = 0;
    f32 m_hitCooldown = 0.0f;
    tbAnimComponent* m_torchAnim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    tbVector3 m_triggerOffset;
};
