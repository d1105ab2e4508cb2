#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

struct tbProperty;

/// A named position of a level that game code looks up (entry points, camera marks).
struct tbSpawnMarker {
    uint32 m_propertyCount = 0;
    const tbProperty* m_properties = nullptr;
    uint32 m_nameHash = 0;
    tbVector3 m_position;
    tbVector3 m_parameters;
};
