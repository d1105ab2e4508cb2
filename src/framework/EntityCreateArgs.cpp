#include "framework/EntityCreateArgs.h"

#include "core/tbAssert.h"

EntityCreateArgs::EntityCreateArgs(const EntityRequest& request, const EntityTypeRow& row)
    : m_request(request), m_row(row), m_count(0) {
    while (m_count < kMaxEntityArgs && row.args[m_count].kind != kEntityArg_None) ++m_count;
}

EntityArgKind EntityCreateArgs::GetKind(int32 index) const {
    return (index >= 0 && index < m_count) ? m_row.args[index].kind : kEntityArg_None;
}

int32 EntityCreateArgs::GetInt(int32 index) const {
    switch (GetKind(index)) {
        case kEntityArg_Int: return m_row.args[index].intValue;
        case kEntityArg_TypeId: return m_request.typeId;
        case kEntityArg_StoredValue: return m_request.storedValue;
        // -0.0 was placed facing right like 0.0.
        case kEntityArg_Mirrored: return m_request.extents.x < 0.0f ? 1 : 0;
        default:
            TB_ASSERT_TEXT("integer argument", "%s: argument %i is not an integer", m_row.className, index);
            return 0;
    }
}

f32 EntityCreateArgs::GetFloat(int32 index) const {
    switch (GetKind(index)) {
        case kEntityArg_Float: return m_row.args[index].floatValue;
        case kEntityArg_Rotation: return m_request.rotation;
        default:
            TB_ASSERT_TEXT("float argument", "%s: argument %i is not a float", m_row.className, index);
            return 0.0f;
    }
}

tbVector3 EntityCreateArgs::GetVector(int32 index) const {
    switch (GetKind(index)) {
        case kEntityArg_Position: return m_request.position;
        case kEntityArg_Extents: return m_request.extents;
        case kEntityArg_ZeroVector: return tbVector3();
        default:
            TB_ASSERT_TEXT("vector argument", "%s: argument %i is not a vector", m_row.className, index);
            return tbVector3();
    }
}
