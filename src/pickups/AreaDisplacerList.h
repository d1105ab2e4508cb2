#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"

/// Every pushing area of the running level, in one list that exists while any area does: the
/// first area creates it, the last one to go deletes it.
class AreaDisplacerList {
public:
    /// One pushing rectangle, kept by its owner and linked here while it is registered.
    struct Zone {
        Zone() : node(this) {}
        Zone(const Zone&) = delete;
        Zone& operator=(const Zone&) = delete;

        tbShape area;
        tbVector3 direction{0.0f, 1.0f, 0.0f};
        f32 pushSpeed = 5.0f;
        tbListNode node;
    };

    /// The list, null while no area is registered.
    static AreaDisplacerList* Get() { return s_singleton; }
    /// Registers the zone, creating the list when it is missing.
    static void Add(Zone* zone);
    /// Unregisters the zone; the list goes with its last zone.
    static void Remove(Zone* zone);

    const tbList& GetZones() const { return m_zones; }
    int32 GetCount() const;

private:
    AreaDisplacerList();
    ~AreaDisplacerList();
    AreaDisplacerList(const AreaDisplacerList&) = delete;
    AreaDisplacerList& operator=(const AreaDisplacerList&) = delete;

    tbList m_zones;

    static AreaDisplacerList* s_singleton;
};
