#include "world/tbSpawnManager.h"

#include <cmath>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "render/tbRenderDevice.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbSpawnRecord.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

uint32 tbSpawnManager::s_numSpawnPoints = 0;
uint64 tbSpawnManager::s_freeBits[kMaxSpawnPoints / kBitsPerWord];
tbSpawnPoint tbSpawnManager::s_points[kMaxSpawnPoints];

namespace {

constexpr uint32 kWordCount = tbSpawnManager::kMaxSpawnPoints / tbSpawnManager::kBitsPerWord;

int LowestSetBit(uint64 word) { return __builtin_ctzll(word); }

}  // namespace

tbSpawnManager::tbSpawnManager(tbEnv* env) : m_env(env) {
    TB_ASSERT(s_numSpawnPoints == 0);
    ResetSpawnPool();
    int32 w = tbRenderDevice::kBaseWidth, h = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    m_spawnMargins = tbVector3(0.1f * (f32)(w / 2) + 2.0f, 0.1f * (f32)(h / 2) + 4.0f, 0.0f);
    m_keepMargins = tbVector3(0.1f * (f32)(w / 2) + 7.0f, 0.1f * (f32)(h / 2) + 8.0f, 0.0f);
    std::memset(m_layerOffsets, 0, sizeof(m_layerOffsets));
}

tbSpawnManager::~tbSpawnManager() {
    while (tbListNode* node = m_points.GetHead()) FreeSpawnPoint(node->Get<tbSpawnPoint>());
    TB_ASSERT(s_numSpawnPoints == 0);
    FreeMarkers();
}

void tbSpawnManager::FreeMarkers() {
    delete[] m_markers;
    m_markers = nullptr;
    m_markerCount = 0;
}

void tbSpawnManager::ResetSpawnPool() {
    for (uint64& word : s_freeBits) word = ~uint64(0);
    s_numSpawnPoints = 0;
}

tbSpawnPoint* tbSpawnManager::AllocateSpawnPoint(tbEnv* env, const tbSpawnPointDef& def) {
    if (!(s_numSpawnPoints < kMaxSpawnPoints)) {
        TB_ASSERT_TEXT("s_numSpawnPoints < kMaxSpawnPoints", "spawn pool of %u is full", kMaxSpawnPoints);
        return nullptr;
    }
    uint32 idx = ~0u;
    for (uint32 word = 0; word < kWordCount; ++word) {
        if (s_freeBits[word] == 0) continue;
        const int bit = LowestSetBit(s_freeBits[word]);
        s_freeBits[word] &= ~(uint64(1) << bit);
        idx = word * kBitsPerWord + uint32(bit);
        break;
    }
    if (idx == ~0u) {
        TB_ASSERT_TEXT("idx != ureg(-1)", "no free spawn slot");
        return nullptr;
    }
    ++s_numSpawnPoints;
    tbSpawnPoint* point = &s_points[idx];
    point->GetNode().Unlink();
    tbSpawnPointDef made = def;
    made.creation.z = 1.0f;
    point->Init(env, made);
    return point;
}

tbSpawnPoint* tbSpawnManager::AddSpawnPoint(const tbSpawnPointDef& def) {
    tbSpawnPoint* point = AllocateSpawnPoint(m_env, def);
    if (point) m_points.PushBack(&point->GetNode());
    return point;
}

void tbSpawnManager::FreeSpawnPoint(tbSpawnPoint* point) {
    if (!point) return;
    TB_ASSERT(s_numSpawnPoints);
    const uint32 idx = uint32(point - s_points);
    if (idx >= kMaxSpawnPoints || s_numSpawnPoints == 0) return;
    point->GetNode().Unlink();
    // An actor that outlives its point forgets it instead of pointing into a free slot.
    if (tbActor* actor = point->GetSpawnedActor()) {
        if (actor->GetSpawnPoint() == point) actor->ClearSpawnPoint();
        point->SetSpawnedActor(nullptr);
    }
    s_freeBits[idx / kBitsPerWord] |= uint64(1) << (idx % kBitsPerWord);
    --s_numSpawnPoints;
}

void tbSpawnManager::Setup(const tbLevel& level) {
    FreeMarkers();
    const uint32 spawnCount = level.GetSpawnPointCount();
    const uint32 markerCount = level.GetMarkerCount();
    const tbPagedVector<tbSpawnRecord*>& records = level.GetSpawnRecords();
    if (markerCount) {
        m_markers = new tbSpawnMarker[markerCount];
        m_markerCount = markerCount;
        for (uint32 i = 0; i < markerCount; ++i) {
            const tbSpawnRecord* r = *records.Get(spawnCount + i);
            tbSpawnMarker& m = m_markers[i];
            m.m_propertyCount = r->m_propertyCount;
            m.m_properties = r->m_properties;
            m.m_nameHash = r->m_nameHash;
            m.m_position = (r->m_flags & tbSpawnRecord::kFlag_YIsDepth) ? tbVector3(r->m_x, 0.0f, r->m_y)
                                                                        : tbVector3(r->m_x, r->m_y, 0.0f);
            m.m_parameters = tbVector3(r->m_param0, r->m_param1, 1.0f);
        }
    }
    std::vector<tbSpawnPoint*> made(spawnCount, nullptr);
    for (uint32 i = 0; i < spawnCount; ++i) {
        const tbSpawnRecord* r = *records.Get(i);
        if (!r->IsInVariant(m_variant)) continue;
        const tbVector3 position = (r->m_flags & tbSpawnRecord::kFlag_YIsDepth) ? tbVector3(r->m_x, 0.0f, r->m_y)
                                                                                : tbVector3(r->m_x, r->m_y, 0.0f);
        made[i] = AddSpawnPoint(tbSpawnPointDef(r->m_type)
                                    .At(position)
                                    .Creation(tbVector3(r->m_param0, r->m_param1, 1.0f), r->m_param2)
                                    .Layer(r->m_layerIndex)
                                    .Persist(r->m_spawnMode)
                                    .Properties(r->m_properties, r->m_propertyCount)
                                    .Name(r->m_nameHash));
    }
    for (uint32 i = 0; i < spawnCount; ++i) {
        const uint32 link = (*records.Get(i))->m_ownerLink;
        // A link outside the level's spawn points names nothing.
        if (link == 0 || link > spawnCount || !made[i] || !made[link - 1]) continue;
        made[i]->SetOwner(made[link - 1]);
        made[link - 1]->SetHasDependants(true);
    }
}

const tbSpawnMarker* tbSpawnManager::FindMarker(const char* name) const {
    const uint32 hash = tbHash::HashString(name);
    for (uint32 i = 0; i < m_markerCount; ++i) {
        if (m_markers[i].m_nameHash == hash) return &m_markers[i];
    }
    return nullptr;
}

const tbSpawnMarker* tbSpawnManager::GetMarker(uint32 index) const {
    return index < m_markerCount ? &m_markers[index] : nullptr;
}

tbVector3 tbSpawnManager::GetMarkerPosition(const char* name) const {
    const tbSpawnMarker* m = FindMarker(name);
    return m ? m->m_position : tbVector3();
}

tbSpawnPoint* tbSpawnManager::FindSpawnPoint(const char* name) const {
    const uint32 hash = tbHash::HashString(name);
    for (tbListNode* node = m_points.GetHead(); node; node = node->GetNext()) {
        if (node->Get<tbSpawnPoint>()->GetNameHash() == hash) return node->Get<tbSpawnPoint>();
    }
    return nullptr;
}

bool tbSpawnManager::IsInSpawnArea(const tbSpawnPoint* point) const {
    return point && m_spawnBox.ContainsPoint(point->GetPosition());
}

uint32 tbSpawnManager::CountSpawnPointsOfType(uint32 type) const {
    uint32 count = 0;
    for (tbListNode* node = m_points.GetHead(); node; node = node->GetNext()) {
        const tbSpawnPoint* p = node->Get<tbSpawnPoint>();
        if (p->GetType() == type && !p->IsRemoved()) ++count;
    }
    return count;
}

uint8 tbSpawnManager::FindSpawnPointsOfType(tbSpawnPoint** out, uint8 count, uint32 type) const {
    uint8 found = 0;
    for (tbListNode* node = m_points.GetHead(); node && found < count; node = node->GetNext()) {
        tbSpawnPoint* p = node->Get<tbSpawnPoint>();
        if (p->GetType() == type) out[found++] = p;
    }
    return found;
}

uint32 tbSpawnManager::CountSpawnPointsInBox(uint32 type, const tbShape& box, FilterFn filter) const {
    uint32 count = 0;
    for (tbListNode* node = m_points.GetHead(); node; node = node->GetNext()) {
        const tbSpawnPoint* p = node->Get<tbSpawnPoint>();
        if (p->GetType() != type || p->IsRemoved() || !box.ContainsPoint(p->GetPosition())) continue;
        if (filter && filter(p)) continue;
        ++count;
    }
    return count;
}

void tbSpawnManager::ReadLayerOffsets(uint32& count) {
    count = 1;
    m_layerOffsets[0][0] = m_layerOffsets[0][1] = 0.0f;
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    if (!layers || !layers->IsSetup()) return;
    const uint32 numLayers = layers->GetLayerCount();
    if (!(numLayers < kMaxLayers)) TB_ASSERT_TEXT("numLayers < kMaxLayers", "%u layers", numLayers);
    count = numLayers < kMaxLayers ? numLayers : kMaxLayers;
    if (count == 0) count = 1;
    for (uint32 i = 1; i < count; ++i) {
        const tbVector3 offset = layers->GetLayerOffset(int32(i));
        m_layerOffsets[i][0] = offset.x;
        m_layerOffsets[i][1] = offset.y;
    }
}

bool tbSpawnManager::IsInside(tbSpawnPoint& point, const tbShape& box) {
    tbSpawnState& s = point.GetStateRecord();
    const uint32 layer = s.m_layerIndex < m_layerCount ? s.m_layerIndex : 0;
    s.m_worldX = s.m_x + m_layerOffsets[layer][0];
    s.m_worldY = s.m_y + m_layerOffsets[layer][1];
    const tbVector3& c = box.GetCenterRef();
    const tbVector3& h = box.GetHalfExtentsRef();
    return std::fabs(s.m_worldX - c.x) <= s.m_extentX + h.x && std::fabs(s.m_worldY - c.y) <= s.m_extentY + h.y;
}

void tbSpawnManager::SetBoxes(const tbShape& room, const tbVector3& centre) {
    const tbVector3 spawnHalf = m_baseExtents + m_spawnMargins;
    m_spawnBox = tbShape(centre + m_activationOffset, spawnHalf.x, spawnHalf.y, spawnHalf.z);
    m_keepBox = tbShape(centre, m_keepMargins.x, m_keepMargins.y, m_keepMargins.z);
    m_roomBox = tbShape(room.GetCenterRef(), room.GetHalfExtentsRef().x + kRoomMargin,
                        room.GetHalfExtentsRef().y + kRoomMargin, room.GetHalfExtentsRef().z);
}

void tbSpawnManager::Update(float) {
    if (!m_enabled || !m_env) return;
    tbGameCamera* camera = m_env->GetGameCamera();
    if (!camera) return;
    ReadLayerOffsets(m_layerCount);
    tbVector3 centre;
    camera->GetViewCentre(&centre);
    SetBoxes(camera->GetBoundsOverride(), centre);

    for (uint32 word = 0; word < kWordCount; ++word) {
        uint64 used = ~s_freeBits[word];
        while (used) {
            const int bit = LowestSetBit(used);
            used &= used - 1;
            tbSpawnPoint& point = s_points[word * kBitsPerWord + uint32(bit)];
            // The pool is shared; only this manager's points are its business.
            if (point.GetNode().GetList() != &m_points) continue;
            UpdatePoint(point);
        }
    }
}

bool tbSpawnManager::IsDueToSpawn(tbSpawnPoint& point) {
    switch (point.GetPersistMode()) {
        case 3: return true;
        case 4:
        case 11:
        case 12: return IsInside(point, m_roomBox);
        case 9: return point.GetOwner() && point.GetOwner()->IsRemoved();
        case 10: return point.GetOwner() && point.GetOwner()->IsSpawned();
        case 13: return false;
        default: return IsInside(point, m_roomBox) && IsInside(point, m_spawnBox);
    }
}

void tbSpawnManager::SpawnRoomAt(const tbShape& room, const tbVector3& viewCentre) {
    if (!m_env) return;
    ReadLayerOffsets(m_layerCount);
    SetBoxes(room, viewCentre);
    // Contents released by a removed container come with the regular activation, which also
    // rewrites their persist mode; contents shown with their container follow it here.
    for (const uint32 pass : {0u, 1u}) {
        tbListIterator it(m_points);
        while (tbSpawnPoint* point = it.NextItem<tbSpawnPoint>()) {
            const uint32 mode = point->GetPersistMode();
            if (mode == 9 || (mode == 10) != (pass == 1)) continue;
            if (point->GetState() == tbSpawnPoint::kState_Waiting && IsDueToSpawn(*point)) Spawn(*point, true);
        }
    }
}

void tbSpawnManager::UpdatePoint(tbSpawnPoint& point) {
    const uint32 mode = point.GetPersistMode();
    switch (point.GetState()) {
        case tbSpawnPoint::kState_Waiting: {
            if (!IsDueToSpawn(point)) return;
            tbSpawnPoint* owner = point.GetOwner();
            Spawn(point, false);
            if (mode == 9 && owner && owner->ReleasesContents()) {
                point.SetOwner(nullptr);
                point.SetPersistMode(1);
                if (const char* kind = point.GetProperty("CONTENTSSPAWNTYPE")) {
                    if (std::strcmp(kind, "INFINITE") == 0) point.SetPersistMode(0);
                    if (std::strcmp(kind, "SINGLE") == 0) point.SetPersistMode(2);
                }
            }
            return;
        }
        case tbSpawnPoint::kState_Culled: {
            bool rearm;
            switch (mode) {
                case 4:
                case 5:
                case 7:
                case 10:
                case 12: rearm = true; break;
                case 9: rearm = m_rearmContentsOnCull != 0; break;
                case 0:
                case 1:
                case 6:
                case 8:
                case 11: rearm = !IsInside(point, m_keepBox) || !IsInside(point, m_roomBox); break;
                default: rearm = false; break;
            }
            if (rearm) point.SetState(tbSpawnPoint::kState_Waiting);
            return;
        }
        case tbSpawnPoint::kState_Removed: {
            bool rearm;
            switch (mode) {
                case 4:
                case 5:
                case 10: rearm = true; break;
                case 0:
                case 7:
                case 12: rearm = !IsInside(point, m_keepBox) || !IsInside(point, m_roomBox); break;
                default: rearm = false; break;
            }
            if (rearm) point.SetState(tbSpawnPoint::kState_Waiting);
            return;
        }
        default: return;
    }
}

tbActor* tbSpawnManager::Spawn(tbSpawnPoint& point, bool updateNow) {
    tbEnv* env = point.GetEnv();
    return point.Spawn(env ? env->GetRootActor() : nullptr, updateNow);
}

void tbSpawnManager::SpawnInAreas(const tbShape& area1, const tbShape& area2) {
    ReadLayerOffsets(m_layerCount);
    tbListIterator it(m_points);
    while (tbSpawnPoint* point = it.NextItem<tbSpawnPoint>()) {
        if (point->GetState() != tbSpawnPoint::kState_Waiting) continue;
        const uint32 mode = point->GetPersistMode();
        if (((mode == 5 || mode == 6) && IsInside(*point, area1)) ||
            ((mode == 7 || mode == 8) && IsInside(*point, area2)))
            Spawn(*point, true);
    }
}
