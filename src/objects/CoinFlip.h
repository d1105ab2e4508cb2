#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// A small prop a scene or a hero tosses into the world: a coin, a fishing bomb, a money sack
/// or a key, by its kind. It flies off with the velocity it is given and falls, and is gone
/// once it drops out of the view; it does not yet bounce or lie on the ground.
class CoinFlip : public tbActor {
public:
    static constexpr int32 kTypeKey = 443;
    enum Kind : int32 {
        kKind_Coin = 0,
        kKind_Bomb = 1,
        kKind_Sack = 2,
        kKind_DelayedCoin = 3,
        kKind_Key = 4,
        kKind_HeroCoin = 5,
        kKind_SoundCoin = 6,
        kKindCount = 7,
    };
    static constexpr f32 kGravity = 40.0f;
    /// A prop that never leaves the view still goes after this long.
    static constexpr f32 kLifetime = 6.0f;

    /// Kinds outside 0..6 look like a plain coin.
    CoinFlip(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind);

    void Update(float dt) override;

    int32 GetKind() const { return m_kind; }
    /// The prop waits this long, unseen and still, before it flies.
    void SetStartDelay(f32 seconds) { m_startDelay = seconds; }
    f32 GetStartDelay() const { return m_startDelay; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_velocity;
    int32 m_kind = kKind_Coin;
    f32 m_age = 0.0f;
    f32 m_startDelay = 0.0f;
};
