#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbSpawnPoint;

/// A box of a level where the player is never put back after a fall or a death: the player's
/// ground record asks whether its body touches any zone. Entity type 317.
class NoRespawnZone : public tbActor {
public:
    static constexpr int32 kTypeKey = 317;

    /// `size` is the spawn rectangle in pixels.
    NoRespawnZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~NoRespawnZone() override;

    /// The box touches some zone; an edge shared counts. False while there is no zone.
    static bool Overlaps(const tbShape& box);
    /// The zone list lives from the first zone to the last one's going.
    static bool HasZoneList() { return s_singleton != nullptr; }

    const tbShape& GetBox() const { return m_box; }

private:
    static tbList* s_singleton;

    tbListNode m_listNode;
    tbShape m_box;
};
