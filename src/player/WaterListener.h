#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundComponent.h"

class OxygenBubbleComponent;
class gkEnv;
class tbActor;
class tbPhysicsComponentBox2D;

/// A sensor box that follows its owner's body and counts the water fixtures it touches: the
/// owner is in water while any is touched. Entering and leaving water plays splashes, and an
/// optional bubble emitter runs while under water.
class WaterListener : public tbComponent, public tbCollisionListener {
public:
    static constexpr uint32 kWaterMask = kPhysCategory_Water;
    static constexpr uint32 kExtraMask = kPhysCategory_Kill;
    static constexpr int32 kEntrySound = 437;
    static constexpr int32 kExitSound = 438;
    static constexpr f32 kSplashVolume = 0.5f;
    /// Splash sounds stay silent while the listener is younger than this.
    static constexpr f32 kQuietAge = 0.1f;
    static constexpr f32 kDefaultExitDelay = 0.1f;
    static constexpr int32 kSplashEffect = 1;
    static constexpr int32 kSplashEffectKind1 = 13;
    static constexpr f32 kEntrySplashDepth = -1.0f;

    /// What a listener does besides telling when its owner is in water, as bits.
    enum Option : uint32 {
        kOption_None = 0,
        kOption_Bubbles = 1,        ///< oxygen bubbles rise from the owner under water
        kOption_Splashes = 2,       ///< a splash where the owner falls in and rises out
        kOption_ExtraCategory = 4,  ///< the sensor also touches category 0x20
    };

    /// The sensor is made at the tracked body's position (zero without one) in the screen's
    /// physics world; `options` are Option bits.
    WaterListener(gkEnv* env, tbActor* owner, tbPhysicsComponentBox2D* trackedBody, const tbVector3& halfSize,
                  uint32 options);
    ~WaterListener() override;

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;
    void OnCollisionEnd(const tbCollisionContact& contact) override;

    bool IsInWater() const { return m_waterContacts != 0; }
    /// Owners that splash only in some states switch the splashes on and off.
    void SetSplashes(bool on) { m_splashes = on ? 1 : 0; }
    bool HasSplashes() const { return m_splashes != 0; }
    int32 GetWaterContacts() const { return m_waterContacts; }
    void SpawnBubbles(int32 count);
    tbPhysicsComponentBox2D* GetSensor() const { return m_sensor; }
    OxygenBubbleComponent* GetBubbles() const { return m_bubbles; }

    // Set by the owners directly.
    /// An entry splash even when the owner is not a falling character.
    uint8 m_forceEntrySplash = 0;
    /// The exit splash may play its sound.
    uint8 m_exitSound = 1;
    /// 1 uses splash effect 13, anything else effect 1.
    int32 m_kind = 0;
    /// Seconds during which exit splashes are suppressed after construction.
    f32 m_exitDelay = kDefaultExitDelay;

private:
    void Splash(const tbCollisionContact& contact, bool entry);

    gkEnv* m_env;
    tbPhysicsComponentBox2D* m_trackedBody;
    tbPhysicsComponentBox2D* m_sensor = nullptr;
    uint8 m_waterContacts = 0;
    uint8 m_splashes;
    OxygenBubbleComponent* m_bubbles = nullptr;
    tbSoundComponent m_sound;
    f32 m_age = 0.0f;
};
