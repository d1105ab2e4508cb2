#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// A sign hanging in front of a shop: it swings when struck or tapped and drops a gem for each
/// of its first five hits, the fifth a larger one. On the king's airship it can be the witch's
/// bell instead, which rings and drops nothing.
class ShopSign final : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 191;
    enum State : int32 { kState_Idle = 0, kState_Hit = 1 };
    enum Variant : int32 { kVariant_Plain = 0, kVariant_Fancy = 1, kVariant_WitchBell = 2 };
    static constexpr int32 kGemCount = 5;
    static constexpr int32 kItem_Gem = 4, kItem_LargeGem = 5;
    static constexpr uint32 kHitAnswer = 69;
    /// The attack that only ever passes the sign by.
    static constexpr int32 kAttack_Passing = 46;
    /// The strike whose hit also throws a spark.
    static constexpr int32 kAttack_Spark = 5;
    static constexpr uint32 kEncounter_AirshipSigns = 0x800;
    static constexpr uint32 kEncounter_HambeskGone = 0x1000;
    /// Half extents of the box a touch must land in.
    static constexpr f32 kTouchHalf = 3.2f;

    ShopSign(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction);
    ~ShopSign() override;
    ShopSign(const ShopSign&) = delete;
    ShopSign& operator=(const ShopSign&) = delete;

    /// The variant a sign gets in game state `state`; with `removed` set it must not appear.
    static int32 ChooseVariant(int32 state, bool witch, uint32 encounterFlags, bool* removed);
    /// The answer to an attack of `type` in game state `state`.
    static uint32 HitFlagsFor(int32 type, int32 state);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override { NullifyHitDamage(attack); }
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetVariant() const { return m_variant; }
    int32 GetGemsLeft() const { return m_gemsLeft; }
    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore* GetCombat() const { return m_combat; }

private:
    bool IsTapped() const;
    void DropGem();

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    uint8 m_sparkHit = 0;
    f32 m_knockbackX = 0.0f;
    uint8 m_gemsLeft = kGemCount;
    int32 m_variant = kVariant_Plain;
};
