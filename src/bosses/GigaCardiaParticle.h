#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbSpawnPoint;

/// A particle of the card sorceress's transformation: it flies from her hand, outward and away,
/// or onto a cell of her giant form, where it puffs into reveal smoke, idles and goes.
class GigaCardiaParticle final : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "NPCs/cardiaEsper.anb";
    static constexpr const char* kSmokeBundle = "effects/gigaCardiaRevealSmoke.anb";
    enum State : int32 { kState_Fly = 0, kState_Smoke = 1, kState_Outro = 2 };
    /// How far an outward particle flies along its direction.
    static constexpr f32 kReach = 34.0f;

    /// `target` is the zero vector for an outward particle.
    GigaCardiaParticle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction,
                       const tbVector3& target);
    ~GigaCardiaParticle() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetEnd() const { return m_end; }
    bool HasTarget() const { return m_hasTarget; }

private:
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbTween m_x, m_y;
    tbVector3 m_start, m_end;
    bool m_hasTarget = false;
    f32 m_idleTime = 0.0f;
};
