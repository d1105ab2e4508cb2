#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbTexture;

/// The pad a teleporting hero stands on as he appears: an animation at a place, in the hero's
/// palette, that a hero may stop in time. Its owner closes it when he no longer stands on it.
class TeleportPlatform : public tbActor {
public:
    static constexpr const char* kSequence = "teleportPlatform";

    /// `scale` flips the art with its sign; `bundle` the art the owner gives (none: nothing drawn).
    TeleportPlatform(tbEnv* env, const tbVector3& position, const tbVector3& scale, int32 playerIndex,
                     const char* bundle);

    void SetPalette(const tbTexture* palette);
    int32 GetPlayerIndex() const { return m_playerIndex; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    void Close() { Destroy(); }

private:
    tbAnimComponent* m_anim = nullptr;
    int32 m_playerIndex;
};
