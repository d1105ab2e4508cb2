#pragma once

#include "framework/gkEnvPickup.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// A collectable that only records the touches it gets: how many, by whom, and whether the last
/// one was forced. Every other pickup request is ignored.
class TouchRecordingPickup : public tbActor, public gkEnvPickup {
public:
    TouchRecordingPickup(tbEnv* env, int32 key, const tbVector3& at = tbVector3()) : tbActor(env, nullptr) {
        SetTypeKey(key);
        SetPosition(at);
    }
    tbActor* GetActor() override { return this; }
    void OnTouchedBy(gkEnvPlayer* player, bool forced) override {
        ++touches;
        toucher = player;
        wasForced = forced;
    }
    void TryCollectBy(gkEnvPlayer*) override {}
    void SetHolder(gkEnvPlayer*, const tbVector3&) override {}
    void Detach() override {}
    int32 GetPickupState() const override { return 0; }
    void SetValue(int32) override {}
    void SetExtra(int32) override {}

    int32 touches = 0;
    gkEnvPlayer* toucher = nullptr;
    bool wasForced = false;
};
