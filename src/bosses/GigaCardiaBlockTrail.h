#pragma once

#include "core/tbTypes.h"
#include "heroes/DoroDoduzuBlockTrail.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbSpawnPoint;

/// One sparkle of the trail the king hero leaves on the space blocks: it opens, loops while he
/// stays on its spot, and plays its outro and goes when its owner asks (state 2).
class GigaCardiaBlockTrail final : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "effects/space.anb";
    enum State : int32 { kState_Intro = 0, kState_Idle = 1, kState_Outro = 2 };
    /// Seconds of movement after which a walker leaves a new sparkle.
    static constexpr f32 kEvery = 0.1f;

    /// The king hero's side, run each frame he stands on a space block or still keeps a
    /// sparkle: while on the blocks he keeps a sparkle at his feet, and once he has been away
    /// from its spot for more than `kEvery` seconds it plays out and a new one opens where he
    /// is; off the blocks his last sparkle plays out and is forgotten.
    using Walker = DoroDoduzuBlockTrail;
    static void UpdateWalker(tbEnv* env, Walker& walker, bool onSpaceBlock, const tbVector3& feet, f32 dt);
    static GigaCardiaBlockTrail* Current(const Walker& walker) {
        return static_cast<GigaCardiaBlockTrail*>(walker.trail.Get());
    }

    GigaCardiaBlockTrail(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GigaCardiaBlockTrail() override;

    void End() { m_state.SetState(kState_Outro); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_pAnim; }

private:
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
};
