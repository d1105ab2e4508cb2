#pragma once

#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// An invisible, immovable box that stops the heroes alone: its body is in a category only the
/// hero's mask names, so the bosses that share its room and their boomerangs pass through it.
/// Entity type 149.
class PlayerBlocker final : public tbActor {
public:
    static constexpr int32 kTypeKey = 149;
    static constexpr uint32 kCategory = 32;
    /// The box sits this far below the spawn position.
    static constexpr f32 kDrop = 1.6f;

    /// `size` is the spawn point's, in tenths of a world unit; its signs do not matter.
    PlayerBlocker(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~PlayerBlocker() override;

    /// The half extents of the box a spawn size gives.
    static tbVector3 HalfExtentsFor(const tbVector3& size);

    const tbShape& GetShape() const { return m_shape; }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }

private:
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbShape m_shape;
};
