#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSpawnPoint;

/// A cloud of floating upgrade markers in the tower hub: one per cleared stage whose meal
/// ticket is still to be collected, each bobbing on two slow tweens that start spread over a
/// grid of two or three columns. A marker hides once its ticket is collected.
class TowerHubTilmalUpgrades : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 304;
    static constexpr int32 kMaxIcons = 20;
    static constexpr const char* kBundle = "objects/willBoost.anb";
    static constexpr int32 kLatePalette = 480;
    /// Stage bits from this one on draw in the late palette.
    static constexpr int32 kLatePaletteBit = 6;

    struct Icon {
        tbAnimComponent* anim = nullptr;
        tbTween tweenA;
        tbTween tweenB;
        f32 wobbleA = 0.0f;
        f32 wobbleB = 0.0f;
        bool reverseA = false;
        bool reverseB = false;
        f32 amplitudeA = 1.76f;
        f32 amplitudeB = 1.2f;
        int32 index = 0;
        int32 stageEntry = 0;
    };

    TowerHubTilmalUpgrades(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~TowerHubTilmalUpgrades() override;

    void Update(float dt) override;
    void OnEnterState() override {}
    void UpdateState() override {}

    /// The stage of the meal-ticket entry is cleared: a completed campaign clears them all.
    static bool IsStageCleared(int32 entry);
    /// The ticket of the entry is not collected and its stage is cleared.
    static bool IsIconDue(int32 entry);

    int32 GetCount() const { return m_count; }
    const Icon& GetIcon(int32 i) const { return m_icons[i]; }
    /// The grid's columns: three from six icons on.
    int32 GetColumns() const { return m_count >= 6 ? 3 : 2; }

private:
    void RestartTween(tbTween& tween);

    tbStateComponent m_state;
    Icon m_icons[kMaxIcons];
    int32 m_count = 0;
};
