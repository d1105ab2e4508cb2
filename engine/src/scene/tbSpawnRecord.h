#pragma once

#include "core/tbTypes.h"

struct tbProperty;

/// One spawn point or marker of a level, in world units, with its own copy of its
/// properties.
struct tbSpawnRecord {
    enum : uint8 {
        kFlag_YIsDepth = 0x1,
        kFlag_Variant1 = 0x4,
        kFlag_Variant2 = 0x8,
        kFlag_Variant3 = 0x10,
        kFlag_Variant4 = 0x20,
        kFlag_VariantMask = 0x3C,
    };

    uint32 m_nameHash = 0;
    f32 m_x = 0.0f;
    f32 m_y = 0.0f;
    f32 m_param0 = 0.0f;
    f32 m_param1 = 0.0f;
    f32 m_param2 = 0.0f;
    uint16 m_type = 0;
    uint16 m_spawnMode = 0;
    /// 1-based index of the owner record, 0 for none.
    uint16 m_ownerLink = 0;
    uint8 m_layerIndex = 0;
    uint8 m_flags = 0;
    uint32 m_propertyCount = 0;
    tbProperty* m_properties = nullptr;

    /// The record exists in this variant: every variant bit that is set must name it.
    bool IsInVariant(uint8 variant) const;
};
