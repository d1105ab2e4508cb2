#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsComponentBox2D;

/// One air bubble breathed out under water: it rises with a sideways wobble and pops on solid
/// ground, on leaving its last water, when it was made out of water, or after nine seconds.
class OxygenBubble : public tbActor, public tbCollisionListener {
public:
    static constexpr const char* kBundle = "effects/oxyBubble.anb";
    static constexpr f32 kLife = 9.0f;

    /// A burst bubble rises faster and starts its wobble at a random phase.
    OxygenBubble(tbEnv* env, const tbVector3& position, bool burst);

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;
    void OnCollisionEnd(const tbCollisionContact& contact) override;

    /// The sprite's follow offset z.
    void SetDepth(f32 z);
    /// Loads the bundle and plays the sequence endless from its start, standing still.
    void SetAnim(const char* anbPath, const char* sequence);

    bool IsBurst() const { return m_burst != 0; }
    f32 GetLife() const { return m_life; }
    int32 GetWaterContacts() const { return m_waterContacts; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    /// How many bubbles were ever made, for tests of what releases them.
    static uint32 GetSpawnCount() { return s_spawnCount; }

    /// Pop when no water was touched in the first two updates.
    uint8 m_popOutsideWater = 1;

private:
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    f32 m_life = kLife;
    uint8 m_waterContacts = 0;
    uint8 m_burst = 0;
    uint8 m_phase = 0;
    int32 m_checkFrames = 2;

    static uint32 s_spawnCount;
};
