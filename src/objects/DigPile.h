#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/DigObject.h"

class OxygenBubbleComponent;

/// A heap of dirt, a grave or a pile that blocks a passage. Each dig takes a health point,
/// shows the next "shrink" frame, throws dirt and pays a small portion; the last dig removes it
/// and pays the rest of its treasure or an item. Its health and the money paid live in its spawn
/// point, so a culled pile comes back at its stage and a dug-out one stays gone for the visit.
class DigPile : public DigObject {
public:
    static constexpr int32 kTypeKey = 13;
    static constexpr f32 kHealth = 5.0f;
    static constexpr f32 kDepth = 3.0f;
    static constexpr f32 kNoTreasureDepth = 1.7f;
    static constexpr f32 kShineWait = 4.0f;
    static constexpr uint32 kFixedMoney = 15;
    static constexpr f32 kLootLaunchX = 8.5f, kLootLaunchY = 28.0f;
    /// The kept value of a pile that was dug out.
    static constexpr f32 kDugOut = -1.0f;
    static constexpr int32 kStatPilesDug = 0;
    static constexpr int32 kBubblesPerDig = 2, kBubblesAtEnd = 4;
    static constexpr uint32 kAnswer_Bounce = 0x40001;
    static constexpr const char* kBundle = "objects/dirtPile.anb";
    static constexpr const char* kGraveBundle = "objects/grave.anb";
    static constexpr const char* kDigThroughBundle = "objects/digThroughPile.anb";
    enum Loot : uint32 {
        kLoot_Money = 0,
        kLoot_Carrot = 2,
        kLoot_Tonic = 65,
        kLoot_FirstCurio = 149,
        kLoot_LastCurio = 159
    };
    /// Session modifiers: no treasure anywhere, every pile under water, every portion one unit.
    enum SessionFlag : int32 { kFlag_WaterPiles = 154, kFlag_NoTreasure = 253, kFlag_FixedPortions = 266 };

    DigPile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~DigPile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    /// The health differs from the maximum.
    bool HasBeenDug() const;
    void DropMoneyPortion();
    void DropFixedMoney();

    /// The reaper's curio of that name (149 to 159), 0 when none is.
    static uint32 FindCurio(const char* name);

    bool IsGrave() const { return m_grave != 0; }
    bool IsDigThrough() const { return m_digThrough != 0; }
    bool IsMoleWater() const { return m_moleWater != 0; }
    uint32 GetLootItem() const { return m_lootItem; }
    OxygenBubbleComponent* GetBubbles() const { return m_bubbles; }

    // Read by the hub farmer.
    uint8 m_dugByBreaker = 0;
    uint8 m_hitByLine = 0;

private:
    void ReadProperties(tbSpawnPoint* point);
    void Dig();
    void DigOut(tbSpawnPoint* point, bool paying);
    void DropLoot();
    void UpdateShine(f32 dt);
    uint32 GemFlags() const { return m_inWater ? 1u : 0u; }
    bool HoldsTreasure() const;
    void Rumble(const AttackData& attack);
    /// What every hit sets: the dirt's direction and the reactions of the line, the reaper's
    /// slash and the king's spin landing.
    void ReactToHit(const AttackData& attack);
    /// The protection cut so that the dig comes at the next update, with one portion.
    void DigAtNextUpdate();

    uint8 m_grave = 0;
    uint8 m_digNow = 0;
    uint8 m_dropFixed = 0;
    uint8 m_digThrough = 0;
    uint8 m_noDigHits = 0;
    uint8 m_pendingPortions = 1;
    uint32 m_lootItem = kLoot_Money;
    uint8 m_moleWater = 0;
    OxygenBubbleComponent* m_bubbles = nullptr;
    /// In the screen's list of dig piles, which companions look through.
    tbListNode m_registryNode;
};
