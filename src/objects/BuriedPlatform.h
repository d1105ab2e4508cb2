#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "objects/PlatformWobble.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A platform buried in the ground that a hero landing on it wakes: it shakes, rises faster and
/// faster up to its speed cap carrying whoever stands on it, and once it nears the top of the
/// view or meets a solid above it blinks away. Entity type 80.
class BuriedPlatform : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 80;
    static constexpr const char* kBundle = "objects/buriedPlatform.anb";
    enum State : int32 { kState_Buried = 0, kState_Shaking = 1, kState_Rising = 2, kState_Vanishing = 3 };

    static constexpr f32 kDefaultShakeTime = 0.3f;
    static constexpr f32 kDefaultAccelY = 30.0f;
    static constexpr f32 kDefaultVelCap = 20.0f;
    static constexpr f32 kShakeMagnitude = 20.0f;
    /// In co-op the shake lasts this many times longer and the rise and its cap are scaled.
    static constexpr f32 kCoopShakeFactor = 4.0f;
    static constexpr f32 kCoopRiseFactor = 0.75f;
    static constexpr f32 kTopMargin = -4.0f;
    static constexpr f32 kSinkSpeed = -1.0f;
    static constexpr f32 kBlinkInterval = 0.05f;
    static constexpr f32 kFirstBlink = 0.016f;
    static constexpr f32 kVanishTime = 1.5f;
    /// Heroes wake it; level solids and these stop its rise.
    static constexpr uint32 kWakeCategories = kPhysCategory_Player;
    static constexpr uint32 kStopCategories = kPhysCategory_Level | kPhysCategory_Hazard;
    static constexpr int32 kEffect_Rise = 2;
    enum Sound : int32 { kSound_Stop = 142, kSound_Rise = 143 };

    BuriedPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BuriedPlatform() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener: it is never hit and deals no harm when struck.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    f32 GetShakeTime() const { return m_shakeTime; }
    f32 GetAccelY() const { return m_accelY; }
    f32 GetVelCap() const { return m_velCap; }

private:
    f32 RiseFactor() const;

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_shakeTime = kDefaultShakeTime;
    f32 m_accelY = kDefaultAccelY;
    f32 m_velCap = kDefaultVelCap;
    PlatformWobble m_wobble;
    f32 m_blinkTimer = kFirstBlink;
};
