#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class CountdownTimerComponent;
class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// A lever: a strike starts the level's countdown for "TIME_ON" seconds (a strike while it runs
/// starts it over), and the lever shows on while it runs. Without a countdown on the screen it
/// does nothing.
class SwitchObject : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 26;
    enum State : int32 { kState_Off = 0, kState_On = 1 };
    static constexpr const char* kBundle = "objects/switch.anb";
    static constexpr f32 kAnimDepth = 3.0f;
    static constexpr f32 kDefaultTimeOn = 5.0f;
    static constexpr int32 kSoundStart = 133;

    SwitchObject(tbEnv* env, tbSpawnPoint* point, const tbVector3& position);
    ~SwitchObject() override;

    void OnEnterState() override;
    void UpdateState() override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    f32 GetTimeOn() const { return m_timeOn; }
    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    /// The screen's countdown, or null (logged once per lever).
    static CountdownTimerComponent* FindCountdown(tbEnv* env);

private:
    bool IsRunning() const;
    void PlayState(const char* idle, const char* change);

    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    CountdownTimerComponent* m_pCountdown = nullptr;
    f32 m_timeOn = kDefaultTimeOn;
};
