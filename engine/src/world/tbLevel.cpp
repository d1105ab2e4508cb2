#include "world/tbLevel.h"

#include <cmath>
#include <cstring>

#include "anim/tbSplineFormat.h"
#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "core/tbMemory.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsBodyDef.h"
#include "physics/tbPhysicsBoxDef.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsShape.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnRecord.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevelFormat.h"

namespace {

constexpr f32 kPixelToUnit = 0.1f;
constexpr f32 kHalfPixelToUnit = 0.05f;
constexpr uint32 kRecordsPerPage = 64;
constexpr int32 kScreenWidthPixels = 400;
constexpr int32 kScreenHeightPixels = 240;
constexpr int32 kScreenSnapPixels = 8;
/// A variant entry's flags: shown in every variant, or in variant n (1 to 4) by bit n + 1.
constexpr uint32 kVariantLayer_Always = 0x2;
constexpr uint32 kVariantLayer_FirstBit = 0x4;
constexpr uint8 kVariantLayer_Last = 4;

bool VariantLayerShown(uint32 flags, uint8 variant) {
    if (flags & kVariantLayer_Always) return true;
    return variant >= 1 && variant <= kVariantLayer_Last && (flags & (kVariantLayer_FirstBit << (variant - 1))) != 0;
}

using Shape = tbLevelFormat::ShapeField;
using Spawn = tbLevelFormat::SpawnField;
using Layer = tbLevelFormat::LayerField;

struct ShapeBox {
    tbVector3 centre;
    tbVector3 half;
};

ShapeBox ShapeToBox(const uint8* shape) {
    const f32 x = (f32)(int32)tbBytes::ReadU32(shape + Shape::kX);
    const f32 y = (f32)(int32)tbBytes::ReadU32(shape + Shape::kY);
    const f32 w = (f32)(int32)tbBytes::ReadU32(shape + Shape::kWidth);
    const f32 h = (f32)(int32)tbBytes::ReadU32(shape + Shape::kHeight);
    ShapeBox box;
    box.centre = tbVector3(kPixelToUnit * x + kHalfPixelToUnit * w, -(kPixelToUnit * y + kHalfPixelToUnit * h), 0.0f);
    box.half = tbVector3(kHalfPixelToUnit * w, kHalfPixelToUnit * h, 0.0f);
    return box;
}

void FreeRecord(tbSpawnRecord*& record) {
    if (!record) return;
    tbMemory::Free(record->m_properties);
    delete record;
    record = nullptr;
}

}  // namespace

bool tbSpawnRecord::IsInVariant(uint8 variant) const {
    for (uint32 v = 1; v <= 4; ++v) {
        if ((m_flags & (0x2u << v)) && variant != v) return false;
    }
    return true;
}

tbLevel::tbLevel(tbEnv* env) : m_env(env), m_records(kRecordsPerPage) {
    std::memset(m_bodyCount, 0, sizeof(m_bodyCount));
    std::memset(m_layerNameHash, 0, sizeof(m_layerNameHash));
    std::memset(m_layerCategory, 0, sizeof(m_layerCategory));
    std::memset(m_pCollisionBodies, 0, sizeof(m_pCollisionBodies));
}

tbLevel::~tbLevel() { Clear(); }

void tbLevel::Clear() {
    // Bodies are components of the level; delete them before their arrays.
    while (tbListNode* node = m_components.GetHead()) {
        tbComponent* c = node->Get<tbComponent>();
        node->Unlink();
        delete c;
    }
    for (uint32 i = 0; i < kCollisionTypeCount; ++i) {
        delete[] m_pCollisionBodies[i];
        m_pCollisionBodies[i] = nullptr;
        m_bodyCount[i] = 0;
        m_layerNameHash[i] = 0;
        m_layerCategory[i] = 0;
    }
    m_collisionLayerCount = 0;
    m_pCurrentBody = nullptr;
    m_lastBody = nullptr;
    m_lastBodyIsCharacter = 0;
    m_records.Clear(FreeRecord);
    m_spawnPointCount = 0;
    m_markerCount = 0;
    delete m_properties;
    m_properties = nullptr;
    tbMemory::Free(m_stringPool);
    m_stringPool = nullptr;
    m_splines.clear();
    m_splineBlock.clear();
    m_variantLayers.clear();
    if (m_file) {
        tbLevelFormat::GetCache().Release(m_file);
        m_file = nullptr;
    }
}

bool tbLevel::IsActiveInVariant(uint32 layerFlags) const {
    for (uint32 v = 1; v <= 4; ++v) {
        if ((layerFlags & (0x8u << v)) && m_variant != v) return false;
    }
    return true;
}

bool tbLevel::Load(const char* path, tbPhysicsWorldComponent* physicsWorld) {
    Clear();
    m_pPhysicsWorld = physicsWorld;
    m_file = tbLevelFormat::GetCache().Acquire(path, nullptr);
    if (!m_file) return false;
    const tbLevelFormat& file = *m_file;

    const uint32 poolSize = file.GetU32(tbLevelFormat::kStringPoolSize);
    if (poolSize != 0) {
        m_stringPool = static_cast<char*>(tbMemory::Alloc(poolSize));
        std::memcpy(m_stringPool, file.GetPoolText(0), poolSize);
    }
    const uint32 propertyCount = file.GetU32(tbLevelFormat::kPropertyCount);
    if (propertyCount != 0) {
        std::vector<tbProperty> entries(propertyCount);
        for (uint32 i = 0; i < propertyCount; ++i) {
            const uint8* e = file.GetEntry(tbLevelFormat::kPropertyTable, tbLevelFormat::kPropertySize, i);
            entries[i].m_nameHash = tbBytes::ReadU32(e + tbLevelFormat::PropertyField::kName);
            entries[i].m_text = m_stringPool + tbBytes::ReadU32(e + tbLevelFormat::PropertyField::kText);
        }
        m_properties = new tbPropertyList(entries.data(), propertyCount);
    }
    LoadRecords(file);

    const uint32 variantCount = file.GetU32(tbLevelFormat::kVariantCount);
    for (uint32 i = 0; i < variantCount; ++i) {
        const uint8* e = file.GetEntry(tbLevelFormat::kVariantTable, tbLevelFormat::kVariantEntrySize, i);
        const uint32 flags = tbBytes::ReadU32(e + tbLevelFormat::VariantField::kFlags);
        if (VariantLayerShown(flags, m_variant))
            m_variantLayers.push_back(tbBytes::ReadU32(e + tbLevelFormat::VariantField::kName));
    }

    LoadCollisionLayers(file);
    const bool splinesOk = LoadSplines(file);

    tbLevelFormat::GetCache().Release(m_file);
    m_file = nullptr;
    return splinesOk;
}

void tbLevel::LoadRecords(const tbLevelFormat& file) {
    m_spawnPointCount = file.GetU32(tbLevelFormat::kSpawnPointCount);
    m_markerCount = file.GetU32(tbLevelFormat::kMarkerCount);
    const uint32 total = m_spawnPointCount + m_markerCount;
    for (uint32 i = 0; i < total; ++i) {
        const uint8* e = file.GetEntry(tbLevelFormat::kSpawnTable, tbLevelFormat::kSpawnRecordSize, i);
        tbSpawnRecord* record = new tbSpawnRecord();
        record->m_nameHash = tbBytes::ReadU32(e + Spawn::kName);
        f32 v[5];
        std::memcpy(v, e + Spawn::kX, sizeof(v));
        record->m_x = v[0] * 0.1f;
        record->m_y = v[1] * -0.1f;
        record->m_param0 = v[2];
        record->m_param1 = v[3];
        record->m_param2 = v[4];
        record->m_type = tbBytes::ReadU16(e + Spawn::kType);
        record->m_spawnMode = tbBytes::ReadU16(e + Spawn::kMode);
        record->m_ownerLink = tbBytes::ReadU16(e + Spawn::kOwnerLink);
        record->m_layerIndex = e[Spawn::kLayer];
        record->m_flags = e[Spawn::kFlags];
        record->m_propertyCount = tbBytes::ReadU32(e + Spawn::kPropertyCount);
        if (record->m_propertyCount != 0) {
            const uint32 first = tbBytes::ReadU32(e + Spawn::kFirstProperty);
            record->m_properties =
                static_cast<tbProperty*>(tbMemory::Alloc(sizeof(tbProperty) * record->m_propertyCount));
            for (uint32 p = 0; p < record->m_propertyCount; ++p) {
                const uint8* prop =
                    file.GetEntry(tbLevelFormat::kPropertyTable, tbLevelFormat::kPropertySize, first + p);
                record->m_properties[p].m_nameHash = tbBytes::ReadU32(prop + tbLevelFormat::PropertyField::kName);
                record->m_properties[p].m_text =
                    m_stringPool + tbBytes::ReadU32(prop + tbLevelFormat::PropertyField::kText);
            }
        }
        m_records.PushBack(record);
    }
}

void tbLevel::LoadCollisionLayers(const tbLevelFormat& file) {
    const uint32 layerCount = file.GetU32(tbLevelFormat::kCollisionLayerCount);
    for (uint32 i = 0; i < layerCount; ++i) {
        const uint8* layer = file.GetEntry(tbLevelFormat::kCollisionLayerTable, tbLevelFormat::kCollisionLayerSize, i);
        const uint32 nameHash = tbBytes::ReadU32(layer + Layer::kName);
        const uint32 category = tbBytes::ReadU32(layer + Layer::kCategory);
        const uint32 flags = tbBytes::ReadU32(layer + Layer::kFlags);
        const uint32 shapeCount = tbBytes::ReadU32(layer + Layer::kShapeCount);
        const uint32 firstShape = tbBytes::ReadU32(layer + Layer::kFirstShape);
        const bool character = (flags & (kLayer_Character | kLayer_Bodies)) == (kLayer_Character | kLayer_Bodies);
        const uint32 extra = character ? kCharacterCategory : 0;
        const bool active = IsActiveInVariant(flags);

        if ((flags & kLayer_Bodies) && shapeCount != 0) {
            if (m_collisionLayerCount >= kCollisionTypeCount) {
                TB_ASSERT_TEXT("m_collisionLayerCount < kCollisionTypeCount", "level layer %u", i);
                // Layers past the table are dropped, never written past it.
                continue;
            }
            if (m_pCollisionBodies[m_collisionLayerCount] != nullptr) {
                TB_ASSERT_TEXT("m_pCollisionBodies[ m_collisionLayerCount ] == NULL", "level layer %u", i);
                continue;
            }
            const uint32 slot = m_collisionLayerCount;
            m_layerNameHash[slot] = nameHash;
            m_layerCategory[slot] = category | extra;
            m_pCollisionBodies[slot] = new tbPhysicsComponentBox2D*[shapeCount]();
            m_bodyCount[slot] = 0;
            if (active) {
                const uint32 bodyCategory = (flags & kLayer_NoCategory) ? 0 : (category | extra);
                for (uint32 s = 0; s < shapeCount; ++s) {
                    BuildBody(file.GetEntry(tbLevelFormat::kShapeTable, tbLevelFormat::kShapeSize, firstShape + s),
                              bodyCategory);
                    if (m_lastBody) m_pCollisionBodies[slot][m_bodyCount[slot]++] = m_lastBody;
                }
            }
            ++m_collisionLayerCount;
        }
        if (active && (flags & kLayer_Rooms)) {
            for (uint32 s = 0; s < shapeCount; ++s) {
                AddRoom(file.GetEntry(tbLevelFormat::kShapeTable, tbLevelFormat::kShapeSize, firstShape + s),
                        (flags & kLayer_NoCategory) != 0);
            }
        }
    }
}

bool tbLevel::LoadSplines(const tbLevelFormat& file) {
    const uint32 n = file.GetU32(tbLevelFormat::kSplineTableCount);
    if (n == 0) return true;
    const uint32 first = file.GetSplineOffset(0);
    const uint32 end = file.GetSplineOffset(n - 1);
    m_splineBlock.assign(file.GetData() + first, file.GetData() + end);
    bool ok = true;
    for (uint32 i = 0; i + 1 < n; ++i) {
        const uint32 start = file.GetSplineOffset(i) - first;
        const uint32 size = file.GetSplineOffset(i + 1) - first - start;
        uint8* record = m_splineBlock.data() + start;
        if (size == 0 || !tbSplineFormat::FixUp(record, size)) {
            tbLog("Level spline %u is damaged and left out\n", i);
            ok = false;
            continue;
        }
        m_splines.push_back(tbSplineFormat::FromRecord(record));
    }
    return ok;
}

void tbLevel::BeginBody(const tbVector3& centre) {
    TB_ASSERT(m_pCurrentBody == NULL);
    TB_ASSERT(m_pPhysicsWorld != NULL);
    if (m_pCurrentBody || !m_pPhysicsWorld) return;
    m_pCurrentBody = new tbPhysicsComponentBox2D(m_pPhysicsWorld, nullptr);
    tbPhysicsBodyDef def;
    def.type = tbPhysicsBodyDef::kStatic;
    def.position = centre;
    m_pCurrentBody->CreateBody(def);
}

void tbLevel::EndBody() {
    m_lastBody = m_pCurrentBody;
    m_lastBodyIsCharacter = 0;
    if (m_pCurrentBody) AddComponent(m_pCurrentBody, true);
    m_pCurrentBody = nullptr;
}

void tbLevel::BuildBody(const uint8* shape, uint32 category) {
    const ShapeBox box = ShapeToBox(shape);
    m_lastBody = nullptr;
    if (category & kCharacterCategory) {
        if (!m_pPhysicsWorld) {
            TB_ASSERT(m_pPhysicsWorld != NULL);
            return;
        }
        tbPhysicsCharacterBox2D* character =
            tbPhysicsUtils::CreateCharacterBody(m_pPhysicsWorld, nullptr, tbCharacterBodyDef(box.centre, box.half));
        if (!character) return;
        character->m_pusher = 1;
        // Moved only by whoever owns the layer, never by the character pass.
        character->RemoveFromManager();
        character->SetCollisionFilter(category, 0);
        character->Update(0.0f);
        AddComponent(character, true);
        m_lastBody = character;
        m_lastBodyIsCharacter = 1;
        return;
    }
    BeginBody(box.centre);
    if (!m_pCurrentBody) return;
    m_pCurrentBody->AddBoxShape(tbPhysicsBoxDef(box.half).Friction(1.0f).Filter(category, 0));
    const uint32 flags = tbBytes::ReadU32(shape + Shape::kFlags);
    if (flags != 0) m_pCurrentBody->SetCollisionFlags(((flags >> 1) & 0xF) << 11, 0);
    m_pCurrentBody->Update(0.0f);
    EndBody();
}

void tbLevel::AddRoom(const uint8* shape, bool flag) {
    ShapeBox box = ShapeToBox(shape);
    const int32 w = (int32)tbBytes::ReadU32(shape + Shape::kWidth);
    const int32 h = (int32)tbBytes::ReadU32(shape + Shape::kHeight);
    if (std::abs(w - kScreenWidthPixels) <= kScreenSnapPixels) box.half.x = 20.0f;
    if (std::abs(h - kScreenHeightPixels) <= kScreenSnapPixels) box.half.y = 12.0f;
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (!camera) return;
    camera->AddRoomBounds(tbShape(box.centre, box.half.x, box.half.y, box.half.z),
                          tbBytes::ReadU32(shape + Shape::kValue), flag);
}

tbPhysicsComponentBox2D* tbLevel::AddCollisionShape(tbPhysicsShape* outShape, const tbShape& desc, uint32 category) {
    BeginBody(desc.GetCenterRef());
    if (!m_pCurrentBody) return nullptr;
    m_pCurrentBody->AddBoxShape(
        tbPhysicsBoxDef(desc.GetHalfExtentsRef()).Friction(1.0f).Filter(category ? category : 0x10001u, 0), outShape);
    m_pCurrentBody->Update(0.0f);
    tbPhysicsComponentBox2D* body = m_pCurrentBody;
    EndBody();
    return body;
}

int32 tbLevel::FindLayerIndex(uint32 nameHash) const {
    for (uint32 i = 0; i < m_collisionLayerCount; ++i) {
        if (m_layerNameHash[i] == nameHash) return int32(i);
    }
    return -1;
}

int32 tbLevel::FindLayerIndex(const char* name) const { return FindLayerIndex(tbHash::HashString(name)); }

tbPhysicsComponentBox2D** tbLevel::GetLayerBodies(int32 index) const {
    TB_ASSERT(index >= 0);
    if (index < 0 || index >= int32(kCollisionTypeCount)) return nullptr;
    return m_pCollisionBodies[index];
}

uint32 tbLevel::GetLayerBodyCount(int32 index) const {
    TB_ASSERT(index >= 0);
    if (index < 0 || index >= int32(kCollisionTypeCount)) return 0;
    return m_bodyCount[index];
}

uint32 tbLevel::GetLayerCategory(int32 index) const {
    if (index < 0 || index >= int32(kCollisionTypeCount)) return 0;
    return m_layerCategory[index];
}

const tbSplineFormat* tbLevel::FindSpline(const char* name) const {
    if (!name) return nullptr;
    for (const tbSplineFormat* spline : m_splines) {
        if (std::strcmp(spline->GetName(), name) == 0) return spline;
    }
    return nullptr;
}

const char* tbLevel::GetMusic() const { return m_properties ? m_properties->GetString("Music") : nullptr; }

const char* tbLevel::GetMusicTheme() const { return m_properties ? m_properties->GetString("MusicTheme") : nullptr; }
