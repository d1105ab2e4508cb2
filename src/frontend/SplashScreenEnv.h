#pragma once

#include "core/tbTypes.h"
#include "world/tbEnv.h"

class tbAnimComponent;

/// The first screen after boot: the pages of the splash layout over black with seven
/// sparkles, a jingle after 0.3 s, and after 4 s the campaign title (or the versus title).
/// It reads no input.
class SplashScreenEnv : public tbEnv {
public:
    static constexpr int32 kSparkleCount = 7;
    static constexpr const char* kLayout = "menus/splash.mnb";
    static constexpr const char* kSparkleBundle = "effects/pickupSparkle.anb";
    static constexpr f32 kJingleTime = 0.3f;
    static constexpr f32 kLeaveTime = 4.0f;
    static constexpr int32 kSound_Logo = 845;

    SplashScreenEnv();
    ~SplashScreenEnv() override;

    void Update(float dt) override;

    /// Where the splash screen leads: the versus title in the versus edition, for the versus
    /// demo and when the versus title came before; else the campaign title.
    static int32 GetNextState();

    f32 GetTime() const { return m_time; }
    bool HasPlayedJingle() const { return m_jinglePlayed; }
    tbAnimComponent* GetSparkle(int32 index) const { return m_sparkles[index]; }
    f32 GetSparkleTimer(int32 index) const { return m_sparkleTimers[index]; }

private:
    tbAnimComponent* m_sparkles[kSparkleCount] = {};
    f32 m_sparkleTimers[kSparkleCount] = {};
    f32 m_time = 0.0f;
    bool m_jinglePlayed = false;
};
