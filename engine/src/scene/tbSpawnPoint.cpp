#include "scene/tbSpawnPoint.h"

#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "math/tbShape.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "scene/tbPropertyList.h"

tbSpawnPoint::tbSpawnPoint() : m_node(this) {}

void tbSpawnPoint::Init(tbEnv* env, const tbSpawnPointDef& def) {
    m_state = tbSpawnState();
    m_state.m_persistMode = def.mode;
    m_state.m_layerIndex = def.layer;
    m_state.m_x = def.position.x;
    m_state.m_y = def.position.y;
    m_actor = nullptr;
    m_creation = def.creation;
    m_creationFloat = def.creationFloat;
    m_type = def.type;
    m_env = env;
    m_owner = nullptr;
    m_nameHash = def.nameHash;
    m_properties = def.properties;
    m_propertyCount = def.propertyCount;
    m_hasDependants = 0;
    m_gameFlag = 1;
    m_releasesContents = 0;
    m_insertAtFront = 1;
    m_kept[0] = m_kept[1] = 0.0f;
    SetExtents(GetPropertyFloat("spawnExtentX", 0.0f) * kExtentScale,
               GetPropertyFloat("spawnExtentY", 0.0f) * kExtentScale);
    if (!m_hasExtents) m_state.m_y += kPointLift;
    m_state.m_worldX = m_state.m_x;
    m_state.m_worldY = m_state.m_y;
}

void tbSpawnPoint::MarkRemoved() {
    m_state.m_state = kState_Removed;
    m_actor = nullptr;
}

tbVector3 tbSpawnPoint::GetPosition() const {
    return tbVector3(m_state.m_x, m_hasExtents ? m_state.m_y : m_state.m_y - kPointLift, 0.0f);
}

void tbSpawnPoint::SetPosition(const tbVector3& p) {
    m_state.m_x = p.x;
    m_state.m_y = m_hasExtents ? p.y : p.y + kPointLift;
}

tbShape tbSpawnPoint::IsRectCheck() const {
    if (!m_hasExtents) TB_ASSERT_TEXT("IsRectCheck()", "spawn point %08x has no extents", m_nameHash);
    return tbShape(tbVector3(m_state.m_worldX, m_state.m_worldY, 0.0f), m_state.m_extentX, m_state.m_extentY, 0.0f);
}

tbActor* tbSpawnPoint::Spawn(tbActor* screenRoot, bool updateNow) {
    m_state.m_state = kState_Spawned;
    tbEntitySpawn spawn;
    spawn.env = m_env;
    spawn.point = this;
    spawn.type = m_type;
    spawn.position = GetPosition();
    spawn.creation = m_creation;
    spawn.creationFloat = m_creationFloat;
    spawn.layerIndex = m_state.m_layerIndex;
    tbActor* actor = tbEntityFactory::Create(spawn);
    if (!actor) return nullptr;
    if (actor->GetTypeKey() == 0) actor->SetTypeKey(int32(m_type));
    if (updateNow) actor->Update(0.0f);
    const uint32 mode = m_state.m_persistMode;
    if (mode == 10 && m_owner && m_owner->GetSpawnedActor()) {
        m_owner->GetSpawnedActor()->AddChild(actor);
    } else if (screenRoot) {
        const bool frontMode = mode == 4 || mode == 5 || mode == 6 || mode == 7 || mode == 11 || mode == 12;
        if (m_insertAtFront && frontMode) {
            screenRoot->InsertChildFront(actor);
        } else {
            screenRoot->AddChild(actor);
        }
    }
    // An actor that let go of its point while it was being built (one that removes itself at
    // once, or one that marks its point removed for good, as a bomb lit from the start does)
    // deletes itself without telling the point, so the point must not keep it.
    const bool letGo =
        actor->GetSpawnPoint() != this && (actor->IsDestroyPending() || m_state.m_state == kState_Removed);
    m_actor = letGo ? nullptr : actor;
    return actor;
}

const tbProperty* tbSpawnPoint::FindProperty(uint32 hash) const {
    if (m_propertyCount == 0) return nullptr;
    return tbPropertyList::Find(m_properties, m_propertyCount, hash);
}

const char* tbSpawnPoint::GetProperty(const char* name) const {
    if (m_propertyCount == 0) return nullptr;
    const tbProperty* p = FindProperty(tbHash::HashString(name));
    return p ? p->m_text : nullptr;
}

bool tbSpawnPoint::GetPropertyBool(const char* name) const {
    const char* text = GetProperty(name);
    return text && std::strcmp(text, "TRUE") == 0;
}

bool tbSpawnPoint::HasProperty(const char* name) const { return GetProperty(name) != nullptr; }

bool tbSpawnPoint::HasPropertyHash(uint32 hash) const {
    const tbProperty* p = FindProperty(hash);
    return p && p->m_text;
}

int32 tbSpawnPoint::GetPropertyInt(const char* name, int32 defaultValue) const {
    const char* text = GetProperty(name);
    return text ? std::atoi(text) : defaultValue;
}

f32 tbSpawnPoint::GetPropertyFloat(const char* name, f32 defaultValue) const {
    const char* text = GetProperty(name);
    return text ? (f32)std::atof(text) : defaultValue;
}
