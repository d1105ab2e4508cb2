#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// The bottle the alchemist loses when he is hurt while drinking: it flies up and forward under
/// a gravity of its own and shatters into glass on whatever it touches first.
class DevovePotionDrop : public tbActor {
public:
    static constexpr const char* kBundle = "objects/droppedDevoveBottle.anb";
    static constexpr f32 kSpeedX = 5.0f;
    static constexpr f32 kSpeedY = 22.0f;
    static constexpr f32 kGravityY = -64.0f;
    static constexpr int32 kShardPalette = 137;
    static constexpr int32 kSound_Shatter = 172;

    /// `direction` is the hero's facing: +1 right, -1 left.
    DevovePotionDrop(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 direction);
    ~DevovePotionDrop() override;

    void Update(float dt) override;
    /// Glass shards and the breaking sound; the bottle leaves at the end of the frame.
    void Shatter();

    bool IsShattered() const { return m_shattered; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    bool m_shattered = false;
};
