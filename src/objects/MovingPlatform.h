#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class EntitySplineComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// A solid platform that travels along its spawn point's path: a sprite from its bundle ("ANIM",
/// else the plain platform) and a moving body from the sprite's "world_collision" rectangle that
/// heroes and enemies stand on and are carried or pushed by. This is the ordinary platform only:
/// the ghost wall, the hazard colliders, the wrap collider and the lightning are not built (a
/// ghost-wall variant stands as an ordinary platform and says so once).
class MovingPlatform : public tbActor, public tbCollisionListener {
public:
    static constexpr const char* kBundle = "objects/movingPlatform.anb";
    static constexpr uint32 kCategory = kPhysCategory_Platform;
    static constexpr f32 kAnimDepth = 3.0f;
    /// The path's points are laid half a tile off the platform's centre.
    static constexpr f32 kHalfTile = 0.8f;

    /// (screen, spawn point, position, the spawn box's extents, its rotation, the variant: 0 the
    /// platform, 1 the ghost wall).
    MovingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                   f32 rotation, int32 variant);
    ~MovingPlatform() override;

    void Update(float dt) override;

    // tbCollisionListener: the ordinary platform does nothing with its contacts.
    void OnCollision(const tbCollisionContact& contact) override;

    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    EntitySplineComponent* GetPath() const { return m_pathMover; }
    int32 GetVariant() const { return m_variant; }

protected:
    EntitySplineComponent* m_pathMover = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    int32 m_variant = 0;
    f32 m_rotation = 0.0f;
};
