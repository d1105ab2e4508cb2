#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundComponent.h"

class tbActor;
class tbAnimComponent;

/// Plays the sound event a sprite's frame names ("sfxEvent") when the sprite reaches that frame,
/// so that footsteps and claps follow the animation without code of their own. A frame that
/// also carries "onScreen" sounds only while its owner is in the camera's view.
class SfxEmitterComponent final : public tbComponent {
    TB_COMPONENT_TYPE(SfxEmitterComponent)

public:
    SfxEmitterComponent(tbActor* owner, tbAnimComponent* anim);
    ~SfxEmitterComponent() override;

    void Update(float dt) override;

    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    tbActor* m_owner = nullptr;
    tbAnimComponent* m_anim = nullptr;
    const void* m_lastFrame = nullptr;
    tbSoundComponent m_sound;
};
