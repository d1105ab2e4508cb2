#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbEnv;

/// The "effects/warpTransition.anb" streak that travels from a start point to its hero over a
/// given time and bursts at both ends; the hero waits on it in its warp states. It holds its hero
/// by a reference and ends when the hero goes; once finished it removes itself.
class PlayerWarp : public tbActor {
public:
    enum Mode : int32 { kMode_Travel = 0, kMode_Arrive = 1, kMode_BurstOnly = 2 };
    static constexpr const char* kBundle = "effects/warpTransition.anb";
    static constexpr int32 kBurstEffect = 21;

    /// `target` the fixed end point; the zero vector ends the warp at the hero.
    PlayerWarp(tbEnv* env, const tbVector3& start, tbActor* hero, f32 duration, const tbVector3& target, int32 mode);
    ~PlayerWarp() override;

    void Update(float dt) override;

    bool IsFinished() const { return m_time > m_duration + kLinger; }
    bool IsDone() const { return m_done; }
    bool IsSpriteVisible() const;
    tbAnimComponent* GetSprite() const { return m_sprite; }
    int32 GetMode() const { return m_mode; }
    /// The sequence the streak plays for the angle from `start` to `to`, and whether it is mirrored.
    static const char* SequenceFor(const tbVector3& start, const tbVector3& to, bool* mirrored);

private:
    static constexpr f32 kLinger = 1.0f;
    void Burst();

    int32 m_mode;
    tbVector3 m_target;
    tbActorRef m_hero;
    f32 m_duration;
    tbVector3 m_start;
    f32 m_time = 0.0f;
    tbAnimComponent* m_sprite = nullptr;
    bool m_done = false;
};
