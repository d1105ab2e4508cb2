#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class AttackData;
class EntityCreateArgs;

/// A platter of food on a table. Its kind indexes the loot it holds; a player's hit breaks it
/// open (its combat core is then dead) and it leaves. The health-upgrade meal the cook serves
/// drops its item where the platter stood; the chickens' loot is not handed out yet.
/// Entity type 14.
class Platter final : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 14;
    enum Kind : int32 { kKind_Chicken = 2, kKind_ChickenMagic = 4, kKind_ChickenPotion = 5, kKind_HealthUpgrade = 7 };
    /// The type key the dropped meal's item pickup carries, which the cook counts.
    static constexpr int32 kLootTypeKey = 135;
    static constexpr f32 kHalfWidth = 1.2f, kHalfHeight = 0.6f;
    /// The players' attacks strike what has this defence bit.
    static constexpr uint32 kDefenseMask = 0x2;

    Platter(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind, int32 flag);
    ~Platter() override;

    void Update(float dt) override;

    // CombatListener.
    void OnKilled(const AttackData& attack) override;

    /// The factory's creator: (screen, spawn point, position, kind, flag).
    static tbActor* Create(const EntityCreateArgs& args);
    /// The loot name of a kind; null for a kind without one.
    static const char* GetLootName(int32 kind);
    /// The cook's meal: a health-upgrade platter (flag 1, no spawn point) added to the screen.
    static tbActor* MakeMeal(tbEnv* env, const tbVector3& position);

    int32 GetKind() const { return m_kind; }
    int32 GetFlag() const { return m_flag; }
    /// The platter serves two players.
    bool IsCoop() const { return m_coop != 0; }
    void SetCoop(bool coop) { m_coop = coop ? 1 : 0; }
    CombatCore& GetCombat() { return m_combat; }

private:
    CombatCore m_combat;
    int32 m_kind = kKind_Chicken;
    int32 m_flag = 0;
    uint8 m_coop = 0;
};
