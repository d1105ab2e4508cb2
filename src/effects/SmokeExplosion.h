#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;

/// The alchemist's smoke bomb cloud: it drifts for 4.5 s, sounds after 2.75 s and, while the
/// alchemist stands in it, keeps refreshing his smoke cover. The versus fighter's cloud stays
/// where it is and only plays out its animation.
class SmokeExplosion : public tbActor {
public:
    static constexpr f32 kLifetime = 4.5f;
    static constexpr f32 kSoundTime = 2.75f;
    static constexpr f32 kDriftSpeed = 1.5f;
    static constexpr f32 kHalfSize = 3.2f;

    SmokeExplosion(tbEnv* env, const tbVector3& position, const tbVector3& direction);

    void Update(float dt) override;

    /// Written by the versus fighter after construction.
    bool m_stationary = false;

    const tbShape& GetArea() const { return m_area; }
    f32 GetTime() const { return m_time; }
    bool HasPlayedSound() const { return m_soundPlayed; }
    /// How many updates found the alchemist inside the cloud.
    int32 GetCoverCount() const { return m_covers; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void Play(const char* sequence, int32 loops, f32 speed);
    bool HasRunOut(const char* sequence) const;

    tbShape m_area;
    f32 m_time = 0.0f;
    tbAnimComponent* m_anim = nullptr;
    bool m_soundPlayed = false;
    int32 m_covers = 0;
};
