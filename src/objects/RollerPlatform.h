#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class TiledRectAnimSeq;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// A fixed block of roller bands: whatever stands on it or touches it is pushed at a constant
/// speed ("PUSH_SPEED", -3.6 when missing or zero). Entity type 138.
class RollerPlatform : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 138;
    static constexpr const char* kBundle = "objects/roller.anb";
    static constexpr f32 kDefaultPushSpeed = -3.6f;
    /// Bodies that are not characters are thrown at this share of the push speed.
    static constexpr f32 kLooseBodyFactor = 0.633334f;
    static constexpr uint32 kCategory = kPhysCategory_Platform | kPhysCategory_SoftCeiling;
    /// Reports contacts with sensors (bit 3) and pushers (bit 4).
    static constexpr uint32 kCollisionFlags = 0x18;

    /// (screen, spawn point, position, the spawn box's size in level pixels).
    RollerPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~RollerPlatform() override = default;

    void Update(float dt) override;
    /// Character contacts go to PushCharacter; other bodies are thrown.
    void OnCollision(const tbCollisionContact& contact) override;
    /// The band's push on a character touching the roller; false when the contact is left to
    /// the physics (a character below the roller or moving up through it).
    bool PushCharacter(const tbPhysicsComponentBox2D* roller, tbPhysicsCharacterBox2D* character,
                       const tbVector3& normal);

    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    TiledRectAnimSeq* GetTiles() const { return m_tiles; }
    const tbVector3& GetPushVelocity() const { return m_pushVelocity; }
    const tbVector3& GetPushStep() const { return m_pushStep; }
    const tbShape& GetBox() const { return m_box; }

private:
    tbShape m_box;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    TiledRectAnimSeq* m_tiles = nullptr;
    tbVector3 m_pushVelocity;
    tbVector3 m_pushStep;
};
