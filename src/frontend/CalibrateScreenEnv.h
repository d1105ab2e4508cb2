#pragma once

#include "core/tbTypes.h"
#include "world/tbEnv.h"

class CalibrateScreenPrompt;
class tbMenuManager;

/// The calibration state's screen: the screen-size prompt on its own, then, once it is
/// confirmed and at least 3 s have passed, the splash screen (the demo selection in demo mode).
class CalibrateScreenEnv : public tbEnv {
public:
    static constexpr f32 kMinimumTime = 3.0f;
    static constexpr int32 kSound_Music = 36;

    CalibrateScreenEnv();
    ~CalibrateScreenEnv() override;

    void Update(float dt) override;

    f32 GetClock() const { return m_clock; }
    CalibrateScreenPrompt* GetPrompt() const { return m_pPrompt; }

private:
    f32 m_clock = 0.0f;
    tbMenuManager* m_pMenu = nullptr;
    CalibrateScreenPrompt* m_pPrompt = nullptr;
};
