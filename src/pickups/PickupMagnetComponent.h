#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;
class tbEnv;

/// Pulls nearby collectables to its hero while its timer runs: every plain pickup, money bag
/// and gem within range is sent flying to the owner, each caught once. The hero decides when
/// it runs by setting the timer.
class PickupMagnetComponent : public tbComponent {
public:
    static constexpr f32 kDefaultRange = 11.2f;
    static constexpr f32 kStreakTime = 0.05f;
    static constexpr int32 kStreakPalette = 261;
    static constexpr uint32 kMaxPerType = 64;

    PickupMagnetComponent(tbEnv* env, tbActor* owner);

    void Update(float dt) override;

    void SetTimer(f32 seconds) { m_timer = seconds; }
    void ClearTimer() { m_timer = 0.0f; }
    bool IsActive() const { return m_timer > 0.0f; }
    void SetRange(f32 radius) { m_range = radius; }
    f32 GetRange() const { return m_range; }
    f32 GetTimer() const { return m_timer; }
    /// Hands every attracted pickup to that player at once with its current velocity.
    void GiveAttracted(int32 playerIndex);

    bool m_showStreak = false;
    bool m_skipPlainPickups = false;

    /// Streak sparks made so far (their drawing belongs to the debris effects).
    int32 GetStreakSparkCount() const { return m_streakSparks; }
    const tbVector3& GetLastStreakSpread() const { return m_lastSpread; }

private:
    void Spark();

    f32 m_timer = 0.0f;
    tbEnv* m_env;
    tbActor* m_owner;
    f32 m_range = kDefaultRange;
    f32 m_streakTimer = 0.0f;
    tbVector3 m_streakFrom;
    int32 m_streakSparks = 0;
    tbVector3 m_lastSpread;
};
