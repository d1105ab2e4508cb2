#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class LightningFlashComponent;
class MovingRoomRiderComponent;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// A floor tile that a hero or a barrel robot sets off by landing on it: every electric tile of
/// the screen then charges together, fires a bolt up and a bolt down and cools down. Entity
/// type 383.
class ElectricTile : public tbActor, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 383;
    static constexpr const char* kBundle = "objects/electricTile.anb";
    enum State : int32 { kState_Idle = 0, kState_Charging = 1, kState_Firing = 2, kState_Cooling = 3 };
    static constexpr f32 kChargeTime = 0.4667f;
    static constexpr f32 kFireTime = 0.2f;
    static constexpr f32 kCoolTime = 0.4667f;
    static constexpr f32 kBoltSpeed = 32.0f;
    static constexpr f32 kBoltLifetime = 1.0f;
    static constexpr f32 kBoltDrop = 0.2f;
    /// The bolt meets the tiles' own bodies after this long, once it has left its tile.
    static constexpr f32 kBoltArmDelay = 1.0f / 15.0f;
    static constexpr uint32 kBoltMask = kPhysCategory_Level | kPhysCategory_Block;
    static constexpr uint32 kBoltArmedMask = kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block;
    /// Most tiles a spread reaches.
    static constexpr uint32 kMaxSpread = 128;
    enum Sound : int32 { kSound_Charge = 455, kSound_Fire = 452 };

    /// `angle` is the spawn point's rotation in radians.
    ElectricTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle);
    ~ElectricTile() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// Idle with nothing pending: starts this tile and every other idle tile of the screen.
    void Activate();
    /// The boxes overlap with a positive area whose centre lies within 0.2 of `own`'s centre.
    static bool IsCentredOn(const tbPhysicsComponentBox2D* own, const tbPhysicsComponentBox2D* other);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }

private:
    bool IsIdle() const { return m_state.GetState() == kState_Idle && !m_state.IsStatePending(); }
    void FireBolts();

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    MovingRoomRiderComponent* m_follow = nullptr;
    LightningFlashComponent* m_flash = nullptr;
};
