#pragma once

#include "core/tbTypes.h"
#include "framework/EntityTypeTable.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// What a spawn asks for: the screen that will own the object, where it comes from, and the
/// spawn point's placed values.
struct EntityRequest {
    tbEnv* env = nullptr;
    /// Null for objects made at run time.
    tbSpawnPoint* point = nullptr;
    int32 typeId = 0;
    tbVector3 position;
    /// The placed size; a negative x means the object was placed mirrored.
    tbVector3 extents;
    f32 rotation = 0.0f;
    int32 storedValue = 0;
};

/// The constructor arguments a creator gets: its type row's list, resolved against the
/// request. Creators read the values by their place in the row's list.
class EntityCreateArgs {
public:
    EntityCreateArgs(const EntityRequest& request, const EntityTypeRow& row);

    const EntityRequest& GetRequest() const { return m_request; }
    tbEnv* GetEnv() const { return m_request.env; }
    tbSpawnPoint* GetSpawnPoint() const { return m_request.point; }
    const char* GetClassName() const { return m_row.className; }

    int32 GetCount() const { return m_count; }
    /// kEntityArg_None past the end of the list.
    EntityArgKind GetKind(int32 index) const;
    /// Integer arguments: constants, the type id, the stored value and the mirrored flag.
    int32 GetInt(int32 index) const;
    /// Float constants and the rotation.
    f32 GetFloat(int32 index) const;
    /// The position, the extents and the zero vector.
    tbVector3 GetVector(int32 index) const;

private:
    const EntityRequest& m_request;
    const EntityTypeRow& m_row;
    int32 m_count;
};
