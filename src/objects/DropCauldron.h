#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// A hanging cauldron that tips and pours a stream of oil or magma drops on a cycle of the
/// screen clock, so that cauldrons of equal settings pour together; between pours it idles,
/// optionally flashing a warning at regular times. Entity type 27.
class DropCauldron : public tbActor {
public:
    static constexpr int32 kTypeKey = 27;
    static constexpr const char* kBundle = "objects/cauldron.anb";
    /// The default cycle: idle 13/6 s, then pour 0.5 s.
    static constexpr f32 kDefaultIdle = 13.0f / 6.0f;
    static constexpr f32 kDefaultPour = 0.5f;
    static constexpr f32 kDropInterval = 1.0f / 15.0f;
    /// A warning shows in the first tenth of a second of its period.
    static constexpr f32 kWarningWindow = 0.1f;

    DropCauldron(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    void Update(float dt) override;

    /// Seconds until a custom cycle pours; 0 while it pours and for the default cycle.
    f32 GetTimeToPour() const;
    /// Where the cycle stands at that clock: from the idle time on it pours.
    f32 CycleTime(f32 clock) const;
    /// Both times were given (or completed from one) and make a cycle of some length.
    bool IsCustomCycle() const;
    bool IsPouring() const { return m_pouring != 0; }
    f32 GetTimeOn() const { return m_timeOn; }
    f32 GetTimeOff() const { return m_timeOff; }
    bool IsMagma() const { return m_lavaDeath != 0; }
    /// The drops poured so far and the warnings shown.
    int32 GetDropCount() const { return m_drops; }
    int32 GetWarningCount() const { return m_warnings; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }

private:
    void Pour(f32 clock, f32 dt);
    void Drop();

    f32 m_offset = 0.0f;
    tbAnimComponent* m_pAnim = nullptr;
    f32 m_timeOn = -1.0f;
    f32 m_timeOff = -1.0f;
    f32 m_warnEvery = 0.0f;
    int32 m_lastWarning = 0;
    uint8 m_lavaDeath = 0;
    uint8 m_pouring = 0;
    int32 m_drops = 0;
    int32 m_warnings = 0;
};
