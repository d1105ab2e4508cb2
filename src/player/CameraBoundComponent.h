#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbActor;
class tbEnv;
struct tbVector3;

/// Makes an actor drift with a moving anchor (the scrolling parts of the guest chasm levels) and
/// counts it in with the chasm's rappel section while it is still on its way into view.
class CameraBoundComponent : public tbComponent {
    TB_COMPONENT_TYPE(CameraBoundComponent)

public:
    /// The rappel section's count of bound objects; the section's manager installs itself here
    /// while it runs, and without one nothing is counted.
    class Counter {
    public:
        virtual void AddBoundObject() = 0;
        virtual void RemoveBoundObject() = 0;
        virtual int32 GetBoundCount() const = 0;

    protected:
        ~Counter() = default;
    };
    static void SetCounter(Counter* counter) { s_counter = counter; }
    static Counter* GetCounter() { return s_counter; }

    /// How far inside a view edge the actor is let go.
    static constexpr f32 kReleaseMargin = -5.6f;

    /// The anchor is the displacement its moving object made this frame (null: none).
    CameraBoundComponent(tbEnv* env, tbActor* owner, const tbVector3* anchor);
    ~CameraBoundComponent() override;

    void Update(float dt) override;

    void Activate();
    void Deactivate();
    bool IsRegistered() const { return m_registered != 0; }
    void SetFollow(bool on) { m_follow = on ? 1 : 0; }
    void SetReleaseNearEdges(bool on) { m_releaseNearEdges = on ? 1 : 0; }

private:
    static Counter* s_counter;

    const tbVector3* m_anchor;
    tbActor* m_owner;
    tbEnv* m_env;
    uint8 m_follow = 1;
    uint8 m_registered = 0;
    uint8 m_releaseNearEdges = 1;
};
