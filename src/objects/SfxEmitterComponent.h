#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundComponent.h"

class tbActor;
class tbAnimComponent;

/// Plays the sound event a sprite's frame asks for when the sprite reaches that frame, so that
/// footsteps and claps follow the animation without code of their own. The frame's point node
/// "sfxEvent" carries the event number as its value (our bundles keep no texts on frames); a
/// frame that also has the node "onScreen" sounds only while its owner is in the camera's view
/// with its sprite shown.
class SfxEmitterComponent final : public tbComponent {
    TB_COMPONENT_TYPE(SfxEmitterComponent)

public:
    static constexpr const char* kEventNode = "sfxEvent";
    static constexpr const char* kOnScreenNode = "onScreen";

    SfxEmitterComponent(tbActor* owner, tbAnimComponent* anim);
    ~SfxEmitterComponent() override;

    void Update(float dt) override;

    void SetVolume(f32 volume) { m_volume = volume; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// The event last played, -1 before any.
    int32 GetLastEvent() const { return m_lastEvent; }

private:
    f32 m_volume = 1.0f;
    tbAnimComponent* m_anim = nullptr;
    tbActor* m_owner = nullptr;
    int32 m_lastEvent = -1;
    tbSoundComponent m_sound;
};
