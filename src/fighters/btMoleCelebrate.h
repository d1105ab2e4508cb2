#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbAnimComponent;

/// The moles that pop up round the claw fighter when it celebrates on the tally: hidden until the
/// followed sprite starts its "celebrateIntro", then they play their own intro once and their
/// "celebrate" for good, standing just in front of the sprite with its scale. They own their
/// sprite; the followed one is not theirs and must outlive them.
class btMoleCelebrate : public tbComponent {
public:
    static constexpr const char* kBundle = "battle/btSunfelRuzezeMoles.anb";
    /// How far in front of the followed sprite the moles stand.
    static constexpr f32 kDepthAhead = 0.1f;

    explicit btMoleCelebrate(tbAnimComponent* followed);
    ~btMoleCelebrate() override;

    void Update(float dt) override;

    /// The factory the tally screen calls through its hook.
    static tbComponent* Create(tbAnimComponent* followed);

    tbAnimComponent* GetMoles() const { return m_moles; }
    const tbAnimComponent* GetFollowed() const { return m_followed; }

private:
    void Follow();

    tbAnimComponent* m_followed = nullptr;
    tbAnimComponent* m_moles = nullptr;
};
