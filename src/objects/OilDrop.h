#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// A burning drop poured by a drop cauldron: it falls straight down at a fixed speed, hurts
/// what it touches and splashes where it lands. Only cauldrons make drops. Entity type 455.
class OilDrop : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 455;
    static constexpr const char* kBundle = "objects/cauldron.anb";
    enum State : int32 { kState_Falling = 0, kState_Landed = 1 };
    enum Sound : int32 { kSound_Pour = 281, kSound_Land = 282 };
    static constexpr f32 kFallSpeed = 24.0f;
    /// Drops that must stop on bodies of this category (besides the level) get it added.
    static constexpr uint32 kMaskBit32 = 32;

    OilDrop(tbEnv* env, const tbVector3& position);
    ~OilDrop() override;

    void AddMaskBit32();

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    void OnAttackRegistered(CombatCore* other, uint32 flags) override;

    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    /// Landing sounds asked for since the program started: drops landing on one frame share one.
    static int32 GetLandingSoundCount() { return s_landingSounds; }

private:
    void PlayOnce(int32 event);

    tbPhysicsComponentBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;

    static int32 s_landingSounds;
    static f32 s_lastLandingClock;
    static const void* s_lastLandingScreen;
};
