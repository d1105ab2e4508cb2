#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"

class tbPhysicsComponentBox2D;

/// A body of water in the level: the collision bodies of its collision layers (category 0x100)
/// and the displacement they made in the layer's last update, which swimmers add to their own
/// motion. Every layer is linked into one program-wide list for its lifetime. Water does not
/// move along a path yet: a layer keeps the bodies and the displacement it is given, and the
/// first one made says so once in the log.
class WaterLayer {
public:
    static constexpr uint32 kWaterCategory = kPhysCategory_Water;
    /// A layer names up to six collision layers of the level.
    static constexpr int32 kMaxCollisionLayers = 6;

    WaterLayer();
    ~WaterLayer();
    WaterLayer(const WaterLayer&) = delete;
    WaterLayer& operator=(const WaterLayer&) = delete;

    /// Every live layer, oldest first (made on first use).
    static std::vector<WaterLayer*>& GetList();
    /// The layer one of whose collision layers holds `body`; null when none.
    static WaterLayer* FindByBody(const tbPhysicsComponentBox2D* body);

    void AddBody(tbPhysicsComponentBox2D* body);
    void RemoveBody(const tbPhysicsComponentBox2D* body);
    bool HoldsBody(const tbPhysicsComponentBox2D* body) const;

    /// How far the water moved in the layer's last update.
    const tbVector3& GetDisplacement() const { return m_displacement; }
    void SetDisplacement(const tbVector3& displacement) { m_displacement = displacement; }

private:
    std::vector<tbPhysicsComponentBox2D*> m_bodies;
    tbVector3 m_displacement;
};
