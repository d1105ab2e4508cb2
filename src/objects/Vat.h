#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class VatLid;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A bubbling vat that, on a cycle of the screen clock, shakes as a warning and then blasts its
/// lid into the air; the lid falls back, lands and the cycle starts again. Entity type 101.
class Vat : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 101;
    static constexpr const char* kBundle = "objects/vat.anb";
    enum State : int32 { kState_Quiet = 0, kState_Warning = 1, kState_Blast = 2 };
    enum Sound : int32 { kSound_Blast = 145, kSound_Tell = 146 };
    static constexpr f32 kDefaultTimeOn = 1.2f;
    static constexpr f32 kDefaultTimeOff = 2.0f;
    static constexpr f32 kDefaultShakeTime = 0.75f;
    /// The spiked lid settles this far above the vat's place.
    static constexpr f32 kRimHeight = 1.4520264f;
    static constexpr f32 kBattleRimDrop = 0.15f;

    Vat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Vat() override;

    /// Where the cycle stands: the warning starts the shake, whose first frame may be late.
    void UpdateTiming();

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener: the vat is never hit.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void PrepareHit(AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    VatLid* GetLid() const { return m_lid; }
    f32 GetCycle() const { return m_timeOff + m_timeOn + m_shakeTime; }
    f32 GetTimeOn() const { return m_timeOn; }
    f32 GetTimeOff() const { return m_timeOff; }
    f32 GetShakeTime() const { return m_shakeTime; }
    /// The height on which a spiked lid comes to rest.
    f32 GetRimTop() const;
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    bool IsBattle() const;

    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbCameraShakeRandom m_shake;
    tbVector3 m_artOffset;
    tbVector3 m_fixedPosition;
    VatLid* m_lid = nullptr;
    f32 m_timeOff = kDefaultTimeOff;
    f32 m_timeOn = kDefaultTimeOn;
    f32 m_shakeTime = kDefaultShakeTime;
    f32 m_timeOffset = 0.0f;
    f32 m_shakeSkip = 0.0f;
    uint8 m_inShake = 0;
    uint8 m_shakeIfOn = 0;
};
