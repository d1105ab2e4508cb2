#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The radar boss of the reaper's tower hub. His fight is not built: the actor stands where the
/// mirror brings him and does nothing else; the first one says so in the log. The mirror's
/// call-backs of his fight (`MirrorNPC::LockTalk`, `MirrorNPC::ResumeAfterFight`) wait for it.
class RadarBoss final : public tbActor {
public:
    static constexpr int32 kTypeKey = 153;
    static constexpr const char* kBustInMarker = "radar_bust_in";

    RadarBoss(tbEnv* env, const tbVector3& position);

    /// Makes the boss in the running level at `position`, or at the level marker
    /// "radar_bust_in" for the zero vector; null without a level.
    static RadarBoss* Spawn(const tbVector3& position);
};
