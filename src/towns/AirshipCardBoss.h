#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// The beaten card-house champions on the airship's deck: each frame it shows the pose of the
/// champions beaten so far, or hides.
class AirshipCardBoss : public AnimTile {
public:
    static constexpr int32 kTypeKey = 417;
    /// From the spawn's "animSequence": "vudiIdle" 1, "dogsIdle" 2, "zavodo" 3, anything else -1.
    enum Kind : int32 { kKind_None = -1, kKind_Vudi = 1, kKind_Dogs = 2, kKind_Zavodo = 3 };

    AirshipCardBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                    int32 layerIndex);
    ~AirshipCardBoss() override;

    void Update(float dt) override;

    /// The sequence a kind shows with those houses beaten; null: hidden.
    static const char* ChooseLook(int32 kind, bool secondBeaten, bool thirdBeaten, bool fourthBeaten);
    int32 GetKind() const { return m_kind; }

private:
    void ApplyLook();

    int32 m_kind = kKind_None;
};
