#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"

class HookLinkComponent;
class tbComponent;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;
struct tbCollisionContact;

/// A fishing spot over a pit: a small sparkling box that tells a passing hook or fishing bomb
/// which catch lies here. It only exists while the current hero can fish. Its spawn point keeps
/// whether it is stocked (its flag) and whether a hook reached it (user value B: 0 never, 1
/// once, 2 again). Entity type 104.
class FishingPoint : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 104;
    /// The alchemist's bombs: a fishing bomb passing a stocked spot fishes there.
    static constexpr int32 kBombTypeKey = 195;
    static constexpr uint32 kHookCategory = 0x2000;
    static constexpr f32 kSparkleInterval = 2.0f;
    static constexpr uint8 kSparkleCount = 5;
    /// The index of the spawn point's kept value that records a hook's visits.
    static constexpr uint32 kReachedValue = 1;

    /// (screen, spawn point, position).
    FishingPoint(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~FishingPoint() override;

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;

    bool IsStocked() const;

    tbPhysicsComponentBox2D* GetBox() const { return m_box; }
    HookLinkComponent* GetHookLink() const { return m_hookLink; }
    f32 GetSparkleTimer() const { return m_sparkleTimer; }

private:
    tbPhysicsComponentBox2D* m_box = nullptr;
    HookLinkComponent* m_hookLink = nullptr;
    tbComponent* m_sparkle = nullptr;
    f32 m_sparkleTimer = kSparkleInterval;
};
