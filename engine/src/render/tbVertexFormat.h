#pragma once

#include "core/tbTypes.h"

/// The engine's two vertex layouts. Attribute i of a format goes to vertex attribute
/// location i; the shaders bind their attribute names to those locations.
namespace tbVertexFormat {

enum AttributeType {
    kAttrib_Float1 = 0,
    kAttrib_Float2 = 1,
    kAttrib_Float3 = 2,
    kAttrib_Float4 = 3,
    kAttrib_UByte4Norm = 4,
    kAttrib_End = 6,
};

enum Format { kFormat_PosTex = 0, kFormat_PosColor = 1, kFormat_Count = 2, kFormat_None = 3 };

struct AttributeTypeInfo {
    int32 components;
    uint32 glType;
    bool normalised;
};

struct Attribute {
    int32 offset;
    int32 type;
};

struct FormatInfo {
    int32 stride;
    Attribute attributes[3];  ///< ends with kAttrib_End
};

/// Component count, GL type and normalisation by attribute type (entry 5 unused).
const AttributeTypeInfo& GetAttributeType(int32 type);
/// The layout of a vertex format, 0 to kFormat_Count - 1 (asserted).
const FormatInfo& GetFormat(int32 format);

}  // namespace tbVertexFormat
