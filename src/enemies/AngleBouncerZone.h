#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "scene/tbActor.h"

/// A rectangle angle bouncers keep to: inside a plain zone they bounce off its edges as off the
/// screen's; a destroy zone ("DESTROY") deletes a bouncer once the bouncer lies wholly inside.
/// Zones link themselves in their screen's list, which the bouncers walk.
class AngleBouncerZone : public tbActor {
public:
    /// `area` is the zone's rectangle (a spawn point's rectangle, for zones built from one).
    AngleBouncerZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbShape& area);
    ~AngleBouncerZone() override;

    const tbShape& GetArea() const { return m_area; }
    bool IsDestroyZone() const { return m_destroy; }

private:
    tbShape m_area;
    bool m_destroy = false;
    tbListNode m_registryNode;
};
