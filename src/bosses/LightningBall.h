#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbSoundComponent;

/// A charge of magic that glides, flickering, from its start to its end point, bursts there and
/// leaves four lightning balls circling the end point. It does no harm itself. Type key 320.
class LightningBall final : public tbActor {
public:
    static constexpr int32 kTypeKey = 320;
    static constexpr int32 kOrbCount = 4;
    static constexpr f32 kGlideTime = 0.9f;
    /// The circling balls' turn, radians a second.
    static constexpr f32 kOrbSpin = -2.25f;

    LightningBall(tbEnv* env, const tbVector3& start, const tbVector3& end);
    ~LightningBall() override;

    void Update(float dt) override;

    const tbVector3& GetStart() const { return m_start; }
    const tbVector3& GetTarget() const { return m_end; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    bool IsBursting() const;

private:
    tbAnimComponent* m_pAnim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbTween m_moveTween;
    tbVector3 m_start;
    tbVector3 m_end;
};
