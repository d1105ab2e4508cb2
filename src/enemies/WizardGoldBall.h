#pragma once

#include "core/tbTypes.h"
#include "enemies/MagicProjectile.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

/// The gold spell: a glittering ball that strikes no one and that nothing strikes; it flies to
/// the level's decor and turns the first tile it reaches to gold.
class WizardGoldBall final : public MagicProjectile {
public:
    static constexpr tbVector3 kHalfSize{0.25f, 0.25f, 1.0f};
    /// The entity type of the level's decor tiles.
    static constexpr int32 kDecorType = 46;
    static constexpr int32 kMaxTiles = 128;
    static constexpr f32 kGildRange = 1.6f;

    WizardGoldBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// The tile it gilded (null before, or once the tile is gone).
    tbActor* GetGildedTile() const { return m_tile.Get(); }

private:
    /// Starts gilding the first plain tile within range; false when there is none.
    bool GildNearbyTile();

    tbActorRef m_tile;
    int32 m_look = 0;
};
