#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The alchemist girl's potion: thrown from where her snap conjured it, it blinks a moment
/// before it turns solid, and bursts on what it touches by its power: glass alone (0), a series
/// of explosions (1) or a chain explosion (2). A melee blow strikes it back for the striker; a
/// block pops a strong potion up once and makes a weak one fizzle away.
class btVudiPotion : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 439;
    static constexpr const char* kBundle = "battle/btVudiPotion.anb";
    static constexpr int32 kPalettePower2 = 999, kPalettePower1 = 1000;
    static constexpr f32 kArmTime = 7.0f / 15.0f;
    static constexpr f32 kLifeTime = 2.5f;
    static constexpr f32 kThreatTime = 1.25f;
    static constexpr f32 kFizzleTime = 0.4f;
    static constexpr f32 kBlinkStep = 1.0f / 30.0f;
    static constexpr f32 kFallLimit = -30.0f;
    /// The hit flag a strong potion loses on its first block.
    static constexpr uint32 kSurvivesBlockFlag = 0x20;
    static constexpr uint32 kReflectedFlag = 0x80000;
    static constexpr uint32 kWorldMask = 0x82C7;
    static const AttackDef kAttack;

    /// How a potion leaves her hand.
    struct Def {
        tbVector3 position;
        tbVector3 velocity;
        tbActor* owner = nullptr;  ///< the girl who threw it, or null
        int32 ownerIndex = 0;      ///< her battle slot
        int32 power = 0;
        int32 palette = 0;  ///< hers, which a weak potion wears
    };

    btVudiPotion(tbEnv* env, const Def& def);
    ~btVudiPotion() override;

    void Update(float dt) override;
    /// Gone, and with `explode` its burst by power; nothing once it has burst.
    void Burst(bool explode);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    /// The palette a potion of `power` wears (the owner's for a weak one; -1 keeps its own).
    static int32 PaletteFor(int32 power, int32 ownerPalette);
    /// What an attack of `type` does to it: 0x41 a blow it takes, 0x101 a reflecting one, 0 none.
    static uint32 HitFlagsFor(int32 type);
    /// Whether a blow of `type` strikes it back (else it bursts).
    static bool Reflects(int32 type);
    /// The velocity a reflecting blow of `type` with knock-back `knockback` gives it.
    static tbVector3 ReflectVelocity(int32 type, const tbVector3& knockback);

    // The battle AI's threat tracker reads these.
    tbVector3 GetAcceleration() const;
    tbVector3 GetVelocity() const;
    f32 GetTimeLeft() const { return kThreatTime - m_age; }

    int32 GetPower() const { return m_power; }
    bool IsReflected() const { return m_reflected; }
    bool IsArmed() const { return m_armed; }
    bool IsFizzled() const { return m_fizzled; }
    f32 GetAge() const { return m_age; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    void Arm(f32 depth);
    void Blink(f32 dt);
    void SetGravity(f32 gravity);

    tbActorRef m_owner;
    tbAnimComponent* m_anim = nullptr;
    CombatCore m_core;
    tbSoundComponent m_sound;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_age = 0.0f;
    int32 m_power = 0;
    bool m_reflected = false;
    bool m_armed = false;
    bool m_fizzled = false;
    f32 m_blinkTimer = kBlinkStep;
};
