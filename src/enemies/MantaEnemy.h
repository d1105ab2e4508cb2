#pragma once

#include "core/tbTypes.h"
#include "enemies/GlideEnemy.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// A manta gliding back and forth: it banks and turns where something blocks its way ahead,
/// or, with a "tileRange", once it is that far from home.
class MantaEnemy final : public GlideEnemy {
public:
    static constexpr int32 kTypeKey = 84;
    static constexpr const char* kBundle = "enemies/manta.anb";
    /// How far ahead of its body the manta looks for what blocks it, and what blocks it.
    static constexpr f32 kProbeAhead = 3.44f;
    static constexpr uint32 kProbeMask = 0x8005;

    MantaEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~MantaEnemy() override;

    f32 GetRange() const { return m_range; }

    void OnEnterState() override;
    void UpdateState() override;

private:
    bool ShouldStartTurn() override;
    void OnTurnStarted() override;
    bool CanFinishTurn() const override;
    void OnTurnFinished() override;

    f32 m_range = -1.0f;
};
