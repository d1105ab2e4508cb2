#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// A lightning beam standing on the ground at its position. Its strike is not built: the
/// beam keeps its place, counts its creation and leaves after its first update; the first one
/// says so in the log.
class LightningBeam final : public tbActor {
public:
    LightningBeam(tbEnv* env, const tbVector3& position);

    void Update(float dt) override;

    /// Beams made since the program started, and the place of the last one.
    static int32 GetCreatedCount() { return s_created; }
    static const tbVector3& GetLastPosition() { return s_last; }

private:
    static int32 s_created;
    static tbVector3 s_last;
};
