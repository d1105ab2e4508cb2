#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/AreaDisplacerList.h"
#include "scene/tbActor.h"

/// An invisible rectangle of the level that carries loose treasure one way (up unless "LEFT",
/// "RIGHT" or "DOWN" says otherwise) at 5 units a second. The treasure's own displacer
/// component does the pushing; the rectangle only registers while it exists.
class AreaDisplacer : public tbActor {
public:
    static constexpr int32 kTypeKey = 424;
    /// The spawn rectangle is in pixels, 10 to a unit, and gives the full size.
    static constexpr f32 kPixelsToHalfUnits = 0.05f;

    /// `size` is the spawn point's rectangle in pixels.
    AreaDisplacer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~AreaDisplacer() override;

    const AreaDisplacerList::Zone& GetZone() const { return m_zone; }

private:
    AreaDisplacerList::Zone m_zone;
};
