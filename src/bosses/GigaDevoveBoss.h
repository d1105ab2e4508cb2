#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The alchemist's giant form, whom the hesmalin's alchemist ending hands the fight to. That
/// fight is not built: the actor keeps where and how it was made and does nothing; the
/// first one says so in the log.
class GigaDevoveBoss final : public tbActor {
public:
    GigaDevoveBoss(tbEnv* env, const tbVector3& position, bool fromCheckpoint, f32 value);

    /// Makes it and hands it to the screen; null without a screen.
    static GigaDevoveBoss* Spawn(tbEnv* env, const tbVector3& position, bool fromCheckpoint, f32 value);

    bool IsFromCheckpoint() const { return m_fromCheckpoint; }
    f32 GetValue() const { return m_value; }

private:
    bool m_fromCheckpoint = false;
    f32 m_value = 0.0f;
};
