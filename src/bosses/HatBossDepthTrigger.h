#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbSpawnPoint;

/// The hat shop's doorway in the alchemist's campaign (entity type 198): the heroes standing
/// left of it are drawn in front of the shop's back layer and cannot use entrances until it
/// goes, when they get their depths back.
class HatBossDepthTrigger final : public tbActor {
public:
    static constexpr int32 kTypeKey = 198;
    static constexpr const char* kLayer = "PF_BG1";
    static constexpr f32 kDepthAbove = 5.0f, kBatchAbove = 2.0f;

    HatBossDepthTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~HatBossDepthTrigger() override;

private:
    f32 m_savedDepth = 1.0f;
    f32 m_savedSecondDepth = 0.0f;
};
