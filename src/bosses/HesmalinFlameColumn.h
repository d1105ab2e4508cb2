#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// A column of purple fire that the hesmalin raises out of the floor: after its delay the base
/// bursts open, sixteen stacked flames rise over a second (each shown once it clears the ground
/// line), the base flickers in step with her, and on request the flames dissipate and the
/// column removes itself. The screen owns it.
class HesmalinFlameColumn final : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "effects/gigaRirirFlameCover.anb";
    static constexpr int32 kFlameCount = 16;
    static constexpr f32 kFlameSpacing = 1.6f;
    static constexpr f32 kRiseTime = 1.0f;
    static constexpr f32 kShowAbove = -0.24f;

    enum State : int32 { kState_Waiting = 0, kState_Burning = 1, kState_Dissipating = 2 };

    HesmalinFlameColumn(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~HesmalinFlameColumn() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// How long the column waits before it bursts open; set by its creator.
    void SetDelay(f32 seconds) { m_delay = seconds; }
    f32 GetDelay() const { return m_delay; }
    void RequestState(int32 state) { m_states.SetState(state); }
    int32 GetState() const { return m_states.GetState(); }
    tbAnimComponent* GetFlame(int32 i) const { return m_flames[i]; }
    tbAnimComponent* GetBottom() const { return m_bottom; }
    /// Flame 0's offset from the actor.
    const tbVector3& GetOffset() const { return m_offset; }
    bool IsBurning() const { return m_burning; }

private:
    tbAnimComponent* MakeAnim(const char* sequence, int32 loops, const tbVector3& offset);

    tbAnimComponent* m_flames[kFlameCount] = {};
    tbAnimComponent* m_bottom = nullptr;
    tbTween m_rise;
    tbVector3 m_riseFrom, m_riseTo, m_offset;
    int32 m_flameCount = kFlameCount;
    tbStateComponent m_states;
    bool m_burning = false;
    f32 m_delay = 0.0f;
};
