#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// The flying carpet the crowned hat boss calls: it enters from one edge of the view and
/// unrolls across the arena in tiles, then lies there; each landing of the boss raises two
/// billows on it that roll outward. The carpet itself cannot be hit.
class HatBossCarpet final : public tbActor, public CombatListener, public tbStateListener {
public:
    enum State : int32 { kState_Unrolling = 0, kState_Laid = 1 };
    static constexpr const char* kBundle = "enemies/hatRuzezeCarpet.anb";
    static constexpr int32 kTileCount = 28;
    static constexpr int32 kBillowType = 403, kMaxBillows = 6;
    static constexpr f32 kTile = 1.6f, kSpeed = 13.0f, kUnrollTime = 3.5f;
    /// A tile shows once the head has come this close.
    static constexpr f32 kTileReach = 1.65f;
    static constexpr f32 kBillowSpread = 4.4f, kBillowSpeed = 19.0f, kBillowDrop = 1.0f;
    static const AttackDef kCarpetAttack;

    HatBossCarpet(tbEnv* env, tbActor* owner, const tbVector3& start, const tbVector3& direction);
    ~HatBossCarpet() override;

    /// Shows or hides the head and all the tiles, unrolled or not.
    void SetVisible(bool visible);
    /// Every billow on the screen goes.
    void RemoveBillows();
    /// Two billows, 8.8 apart about `position`, rolling outward.
    void SpawnBillows(const tbVector3& position);

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 0; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetHead() const { return m_headAnim; }
    tbAnimComponent* GetTile(int32 i) const { return (i >= 0 && i < kTileCount) ? m_tiles[i] : nullptr; }
    int32 CountVisibleTiles() const;

private:
    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_headAnim = nullptr;
    tbActorRef m_owner;
    tbAnimComponent* m_tiles[kTileCount] = {};
    bool m_tileShown[kTileCount] = {};
};
