#pragma once

#include "core/tbTypes.h"
#include "enemies/MagicProjectile.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

/// The dirt spell: while the wizard charges it, a block of dirt forms above the nearest hero
/// and follows him; the cast lets it fall, and a charge cut short breaks it in the air.
class WizardDirt final : public MagicProjectile {
public:
    static constexpr tbVector3 kHalfSize{0.25f, 0.25f, 1.0f};
    /// The block hangs over the tile half a unit right of the hero, a quarter view above the centre.
    static constexpr f32 kAheadOfHero = 0.5f, kTile = 1.6f, kViewRise = 0.25f;

    WizardDirt(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    tbActor* GetBlock() const { return m_block.Get(); }

private:
    void HoldOverHero();

    tbActorRef m_block;
};
