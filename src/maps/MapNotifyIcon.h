#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;

/// A small icon above the markers: a passer-by notice that bobs now and then, or the battle
/// sign that jiggles until the map closes.
class MapNotifyIcon : public tbActor, public tbStateListener {
public:
    enum Kind : int32 { kKind_PassBy = 0, kKind_Battle = 1 };
    enum State : int32 { kState_Rest = 0, kState_Bob = 1, kState_Jiggle = 2 };
    static constexpr f32 kRestTime = 3.0f;
    static constexpr f32 kBobTime = 1.2f;
    static constexpr f32 kJiggle = 0.2f;
    static constexpr f32 kDepth = 5.0f;
    static constexpr const char* kBundle = "menus/levelMap.anb";

    MapNotifyIcon(tbEnv* env, const tbVector3& position, int32 kind);
    ~MapNotifyIcon() override;

    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_anim; }

    void OnEnterState() override;
    void UpdateState() override;

private:
    tbVector3 m_rest;
    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
};
