#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "framework/gkEnvMoneyBag.h"
#include "math/tbVector3.h"
#include "pickups/Pickup.h"

class CombatCore;
class gkEnvPlayer;

/// The bag of money a hero leaves where it died. A player who touches it or strikes it takes
/// the money back as a refund of the loss; a bag the level still holds is kept by the level's
/// restart record, and in co-op an unclaimed bag that goes leaves a spawn point behind.
class MoneyBagPickup : public Pickup, public CombatListener, public gkEnvMoneyBag {
public:
    static constexpr int32 kTypeKey = 89;
    enum State : int32 { kState_ReturnFromAbove = 36, kState_Burst = 37 };
    enum Size : int32 { kSize_Small = 0, kSize_Medium = 1, kSize_Large = 2 };
    static constexpr f32 kRestDepth = -4.75f;
    static constexpr f32 kSoloCollectDelay = 5.0f;
    static constexpr int32 kCollectSound = 287;
    static constexpr int32 kPalette_Solo = 143;

    struct Def {
        uint32 amount = 0;
        int32 recordTag = 0;
        int32 dropKind = 0;
        int32 heroType = 0;
        int32 playerIndex = 0;
    };
    MoneyBagPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    ~MoneyBagPickup() override;

    struct DropDef {
        uint32 amount = 0;
        bool launchHigh = false;
        bool ignoreCelebration = false;
        int32 heroType = 0;
        int32 playerIndex = 0;
    };
    /// Splits the amount into one to three bags that spring up drifting; the last bag made, or
    /// null for an amount of 0.
    static MoneyBagPickup* Drop(tbEnv* env, const tbVector3& position, const DropDef& def);
    /// The amount of each bag `Drop` makes, in order; returns how many (at most 3).
    static int32 SplitAmount(uint32 amount, bool coop, uint32 out[3]);
    static int32 GetBagSize(uint32 amount);
    static const char* GetBagSequence(uint32 amount);
    static int32 GetBagPalette(int32 playerIndex, bool battle);
    /// Leaves a player's death loss at the point where it died: the framework's hook, run by
    /// the player's death drop.
    static void DropDeathLossHook(gkEnvPlayer* player, int32 loss, bool moveUp);

    void SetPlayerIndex(int32 index);
    bool IsDeathDrop() const { return m_dropKind == 1; }
    uint32 GetAmount() const { return m_amount; }
    int32 GetRecordTag() const { return m_recordTag; }
    int32 GetPlayerIndexOfBag() const { return m_playerIndex; }
    int32 GetSize() const { return m_bagSize; }
    void SetFloatAway(bool on) { m_floatAway = on; }
    void SetIgnoreCelebration(bool on) { m_ignoreCelebration = on; }
    bool IsSolidWhenOnScreen() const { return m_solidWhenOnScreen; }
    CombatCore* GetCombat() const { return m_combat; }
    /// The bag bursts unless it is being collected.
    void Burst();

    // tbActor.
    void Update(float dt) override;
    void OnDestroy() override;

    // Pickup.
    bool ApplyTo(Player* collector) override;
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void OnKilled(const AttackData& attack) override;
    bool CanBeHit(const AttackData&) override { return true; }

    // gkEnvPickup (through both the pickup base and the bag interface).
    tbActor* GetActor() override { return this; }
    void OnTouchedBy(gkEnvPlayer* player, bool forced) override { Pickup::OnTouchedBy(player, forced); }
    void TryCollectBy(gkEnvPlayer* player) override { Pickup::TryCollectBy(player, false); }
    void SetHolder(gkEnvPlayer* player, const tbVector3& point) override { Pickup::SetHolder(player, point); }
    void Detach() override { Pickup::Detach(); }
    int32 GetPickupState() const override { return GetState(); }
    void SetValue(int32 value) override { (void)value; }
    void SetExtra(int32 extra) override { (void)extra; }

    // gkEnvMoneyBag: the record tag is the identifier, the owner's index is kept beside the value.
    int32 GetIdentifier() const override { return m_recordTag; }
    bool BelongsTo(const tbActor* object) const override;
    int32 GetValue() const override { return int32(m_amount > 0x7fffffffu ? 0x7fffffffu : m_amount); }
    int32 GetKind() const override { return m_playerIndex; }
    bool IsTaken() const override;
    bool IsOnGround() const override;
    void Vanish() override { Burst(); }

private:
    void UpdateDrifting(f32 dt);
    /// On a scrolling versus stage a bag left at the trailing edge is pushed back into view.
    void PushFromTrailingEdge();
    void UpdateFloatAway(f32 dt);
    bool TakeByCelebration();

    bool m_floatAway = false;
    bool m_ignoreCelebration = false;
    CombatCore* m_combat = nullptr;
    int32 m_bagSize = kSize_Small;
    uint32 m_amount = 0;
    int32 m_recordTag = 0;
    int32 m_dropKind = 0;
    tbTween m_fallTween;
    tbVector3 m_fallFrom;
    tbVector3 m_fallTo;
    int32 m_playerIndex = -1;
    f32 m_battleBrake = 0.0f;
    f32 m_battleDriftSign = 0.0f;
    bool m_solidWhenOnScreen = false;
};
