#include "render/tbVertexFormat.h"

#include <GLES2/gl2.h>

#include "core/tbAssert.h"

namespace tbVertexFormat {

namespace {

constexpr AttributeTypeInfo kAttributeTypes[] = {
    {1, GL_FLOAT, false}, {2, GL_FLOAT, false},        {3, GL_FLOAT, false},
    {4, GL_FLOAT, false}, {4, GL_UNSIGNED_BYTE, true}, {0, 0, false},
};

constexpr FormatInfo kFormats[kFormat_Count] = {
    {20, {{0, kAttrib_Float3}, {12, kAttrib_Float2}, {0, kAttrib_End}}},
    {16, {{0, kAttrib_Float3}, {12, kAttrib_UByte4Norm}, {0, kAttrib_End}}},
};

}  // namespace

const AttributeTypeInfo& GetAttributeType(int32 type) {
    TB_ASSERT(type >= 0 && type < (int32)TB_ARRAY_SIZE(kAttributeTypes));
    return kAttributeTypes[type];
}

const FormatInfo& GetFormat(int32 format) {
    TB_ASSERT(format >= 0 && format < kFormat_Count);
    return kFormats[format];
}

}  // namespace tbVertexFormat
