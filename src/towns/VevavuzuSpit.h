#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbParticleEffectComponent;
class tbSoundComponent;

/// A drop of ichor. The pond king spits targeted drops in an arc at the hero, who receives the
/// drop's ichor when it arrives; decorative drops (no delivery) only show the pour; free drops,
/// thrown by the king hero's moves, simply fall until they are culled. The drop turns and tilts
/// along its path.
class VevavuzuSpit final : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "NPCs/ichorDrop.anb";
    static constexpr f32 kGravity = -64.0f;
    /// A targeted drop arrives once its squared distance to the target (z ignored) is below.
    static constexpr f32 kArriveDistanceSq = 0.5f;
    static constexpr f32 kMinLift = 40.0f;
    static constexpr int32 kSound_Arrive = 440;
    static constexpr int32 kIchor_Pandemonium = 30;

    enum State : int32 { kState_Flying = 0, kState_Arrived = 1 };

    /// A free drop at `velocity`; kind 1 is the health drop's look, which also makes it no
    /// free drop.
    VevavuzuSpit(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 depth, int32 kind);
    /// A targeted drop from `from` onto `to`, rising at least at 40 + `extraLift`.
    VevavuzuSpit(tbEnv* env, const tbVector3& from, const tbVector3& to, int32 ichorType, int32 pourFlag,
                 f32 extraLift);
    ~VevavuzuSpit() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The palette of a targeted drop of that ichor.
    static int32 PaletteForIchor(int32 ichorType);

    void SetNoDelivery(bool on) { m_noDelivery = on; }
    bool IsNoDelivery() const { return m_noDelivery; }
    bool IsFree() const { return m_isFree; }
    int32 GetIchorType() const { return m_ichorType; }
    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetTarget() const { return m_target; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbParticleEffectComponent* GetParticles() const { return m_particles; }

private:
    void Build(int32 palette);

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_anim = nullptr;
    int32 m_ichorType = 0;
    int32 m_pourFlag = 0;
    bool m_isFree = false;
    bool m_noDelivery = false;
    tbVector3 m_target;
    tbVector3 m_velocity;
    tbVector3 m_acceleration{0.0f, kGravity, 0.0f};
    tbParticleEffectComponent* m_particles = nullptr;
};
