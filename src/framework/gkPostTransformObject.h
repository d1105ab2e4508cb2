#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class gkEnv;
class tbActor;

/// An object that the gameplay screen calls once more each frame after the camera and the
/// layers have moved, so that whatever it places follows them exactly. An object unregisters
/// itself when it is destroyed.
class gkPostTransformObject {
public:
    explicit gkPostTransformObject(tbActor* owner);
    virtual ~gkPostTransformObject();
    gkPostTransformObject(const gkPostTransformObject&) = delete;
    gkPostTransformObject& operator=(const gkPostTransformObject&) = delete;

    virtual void PostTransformUpdate(f32 dt) = 0;

    /// The screen it is registered with, null while unregistered.
    gkEnv* GetRegisteredEnv() const { return m_env; }
    tbActor* GetOwnerActor() const { return m_owner; }

private:
    friend class gkEnv;
    tbListNode m_node;
    gkEnv* m_env = nullptr;
    tbActor* m_owner;
};
