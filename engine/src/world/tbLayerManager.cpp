#include "world/tbLayerManager.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "core/tbMemory.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerFormat.h"

constexpr int32 tbLayerManager::kMaxVerts[tbLayerManager::kVertBufferCount];

namespace {

constexpr int32 kVertexFormat = 0;  // x, y, z, u, v
constexpr uint32 kBatchKindBlend = 0;
constexpr uint32 kBatchKindOpaque = 2;
/// World units of the file's tile size unit (it stores tenths).
constexpr f32 kTileSizeUnit = 0.1f;

struct Vertex {
    f32 x, y, z, u, v;
};

int32 FloorToInt(f32 v) { return (int32)std::floor(v); }

/// Non-negative remainder, so cells left of or above a room wrap into it instead of turning
/// into huge unsigned values.
int32 Wrap(int32 v, int32 n) {
    const int32 r = v % n;
    return r < 0 ? r + n : r;
}

/// A quad corner on the layer's plane.
inline Vertex TileCorner(f32 x, f32 y, f32 u, f32 v) { return Vertex{x, y, 0.0f, u, v}; }

/// A tile code (the stored tile value less one): its uv entry, the batch of its texture, its
/// flips and whether it is drawn without blending.
constexpr uint32 kTileCode_UvMask = 0xFFFu;
constexpr uint32 kTileCode_BatchShift = 12;
constexpr uint32 kTileCode_FlipX = 0x2000u, kTileCode_FlipY = 0x4000u, kTileCode_Opaque = 0x8000u;

uint32 TileCodeBatch(uint32 code) { return (code >> kTileCode_BatchShift) & 1u; }

/// A tile's centre and its half width either way.
struct TilePlace {
    f32 x, y, half;
};

/// Writes a tile's quad, flipped as its code says; `uv` holds its two uv pairs. A callback given
/// bends the corners.
void WriteTileQuad(Vertex* out, const TilePlace& place, uint32 code, const f32* uv,
                   tbLayerState::VertexCallback callback) {
    const f32 x = place.x, y = place.y, half = place.half;
    const f32 fx = (code & kTileCode_FlipX) ? -1.0f : 1.0f;
    const f32 fy = (code & kTileCode_FlipY) ? -1.0f : 1.0f;
    const f32 u0 = uv[0], v0 = uv[1];
    const f32 u1 = uv[2], v1 = uv[3];
    const f32 hx = half * fx;
    const f32 hy = half * fy;
    Vertex quad[4] = {TileCorner(x - hx, y + hy, u0, v0), TileCorner(x + hx, y + hy, u1, v0),
                      TileCorner(x - hx, y - hy, u0, v1), TileCorner(x + hx, y - hy, u1, v1)};
    if (callback) {
        for (Vertex& q : quad) callback(q.x, q.y, q.z);
    }
    std::memcpy(out, quad, sizeof(quad));
}

}  // namespace

/// Where a layer's rebuild writes: each dynamic buffer's vertices, how far each is filled, and
/// whether each has drawn only opaque tiles so far.
struct tbLayerManager::RoomSink {
    void* out[kVertBufferCount];  ///< vertices as the tile quads lay them out
    int32* vertIndex;
    bool* opaque;
};

tbLayerManager::tbLayerManager() : m_passKind12(&passWorld), m_passKind0(&passWorldBlend) {
    std::memset(m_modeName, 0, sizeof(m_modeName));
    std::memset(m_modeFilters, 0, sizeof(m_modeFilters));
    m_buildOrigin = tbVector3(kNoBuildOrigin, kNoBuildOrigin, 0.0f);
}

tbLayerManager::~tbLayerManager() { Unload(); }

void tbLayerManager::SetMode(const char* name) {
    std::strncpy(m_modeName, name ? name : "", kModeNameLength - 1);
    m_modeName[kModeNameLength - 1] = 0;
}

void tbLayerManager::AddModeFilter(const char* name) {
    if (!(m_modeFilterCount < kMaxModeFilters)) {
        TB_ASSERT_TEXT("m_modeFilterCount < kMaxModeFilters", "mode filter %s", name ? name : "");
        return;
    }
    std::strncpy(m_modeFilters[m_modeFilterCount], name ? name : "", kModeNameLength - 1);
    m_modeFilters[m_modeFilterCount][kModeNameLength - 1] = 0;
    ++m_modeFilterCount;
}

void tbLayerManager::SetRenderPasses(tbRenderPass* passKind12, tbRenderPass* passKind0) {
    m_passKind12 = passKind12;
    m_passKind0 = passKind0;
}

void tbLayerManager::Unload() {
    if (m_setup && tbRenderDevice::Exists()) {
        tbRenderDevice* device = tbRenderDevice::GetInstance();
        // The frame being built may still draw with these; the device frees them after it.
        for (tbTexture* t : m_textures) device->QueueFree(t);
        for (tbVertexBuffer* b : m_staticBuffers) device->QueueFree(b);
        for (tbVertexBuffer*& b : m_dynamicBuffers) {
            device->QueueFree(b);
            b = nullptr;
        }
    }
    for (tbLayerBatch* batch : m_batchObjects) delete batch;
    m_batchObjects.clear();
    m_textures.clear();
    m_staticBuffers.clear();
    m_defaultPalettes.clear();
    m_uvs.clear();
    m_batchUvBase.clear();
    m_batchRecords.clear();
    m_layerVertexOrderIndex.clear();
    m_rooms.clear();
    m_tiles.clear();
    m_imageRecords.clear();
    m_headers.clear();
    m_states.clear();
    m_layers = m_images = m_batches = 0;
    m_roomCount = m_tileCount = m_uvVerticesCount = 0;
    m_setup = false;
}

bool tbLayerManager::Load(const char* path) {
    Unload();
    m_rebuildRequested = 0;
    m_perLayerRebuildTest = 0;
    m_camera = nullptr;
    m_clipXMin = m_clipXMax = 0.0f;
    m_ignoreZoom = 0;
    m_shakeFactorMode = 1;
    m_activeModeFilter = -1;
    m_rebuildCount = 0;
    tbLayerFormat* file = tbLayerFormat::GetCache().Acquire(path, nullptr);
    if (!file) return false;

    ReadLayerHeaders(*file);
    ReadImageAndBatchRecords(*file);
    ReadRoomsTilesAndUvs(*file);
    CreateTextures(*file);
    CreateBatches(*file);

    m_buildOrigin = tbVector3(kNoBuildOrigin, kNoBuildOrigin, 0.0f);
    tbLayerFormat::GetCache().Release(file);
    m_setup = true;
    for (uint32 i = 0; i < m_layers; ++i) {
        if (m_headers[i].m_initialPaletteSwap != 0) SetLayerPaletteSwap(int32(i), m_headers[i].m_initialPaletteSwap);
    }
    return true;
}

void tbLayerManager::ReadLayerHeaders(const tbLayerFormat& file) {
    m_layers = file.GetCount(tbLayerFormat::kArray_Layers);
    m_images = file.GetCount(tbLayerFormat::kArray_Images);
    m_batches = file.GetCount(tbLayerFormat::kArray_Batches);
    m_tileSize = (f32)file.GetU32(tbLayerFormat::kHeaderTileSize) * kTileSizeUnit;
    m_roomW = file.GetU32(tbLayerFormat::kHeaderRoomWidth);
    m_roomH = file.GetU32(tbLayerFormat::kHeaderRoomHeight);
    m_tileCount = file.GetCount(tbLayerFormat::kArray_Tiles);
    const uint32 storedRooms = file.GetCount(tbLayerFormat::kArray_Rooms);
    m_roomCount = storedRooms == 0 ? 1 : storedRooms;

    m_headers.resize(m_layers);
    for (uint32 i = 0; i < m_layers; ++i) {
        const uint8* h = file.GetElement(tbLayerFormat::kArray_Layers, tbLayerFormat::kLayerHeaderSize, i);
        LayerHeader& out = m_headers[i];
        std::memcpy(out.m_name, h, 32);
        out.m_name[31] = 0;
        static_assert(sizeof(LayerHeader) == 32 + 20 * 4, "layer header fields mirror the file");
        std::memcpy(&out.m_nameHash, h + 32, 20 * 4);
    }
    m_states.assign(m_layers, tbLayerState());
}

void tbLayerManager::ReadImageAndBatchRecords(const tbLayerFormat& file) {
    m_imageRecords.resize(m_images);
    for (uint32 i = 0; i < m_images; ++i) {
        const uint8* r = file.GetElement(tbLayerFormat::kArray_Images, tbLayerFormat::kImageSize, i);
        ImageRecord& out = m_imageRecords[i];
        out.m_compressed = tbBytes::ReadU32(r + tbLayerFormat::kImageCompressed);
        out.m_width = tbBytes::ReadU32(r + tbLayerFormat::kImageWidth);
        out.m_height = tbBytes::ReadU32(r + tbLayerFormat::kImageHeight);
        std::memcpy(&out.m_cycleLength, r + tbLayerFormat::kImageCycleLength, sizeof(out.m_cycleLength));
        out.m_sequenceLength = tbBytes::ReadU32(r + tbLayerFormat::kImageSequenceLength);
        std::memcpy(out.m_palettes, r + tbLayerFormat::kImagePalettes, sizeof(out.m_palettes));
    }
    m_batchRecords.resize(m_batches);
    for (uint32 i = 0; i < m_batches; ++i) {
        std::memcpy(&m_batchRecords[i], file.GetElement(tbLayerFormat::kArray_Batches, tbLayerFormat::kBatchSize, i),
                    sizeof(BatchRecord));
    }
}

void tbLayerManager::ReadRoomsTilesAndUvs(const tbLayerFormat& file) {
    m_layerVertexOrderIndex.resize(m_layers);
    for (uint32 i = 0; i < m_layers; ++i) m_layerVertexOrderIndex[i] = i;
    m_rooms.assign(m_roomCount, 0);
    const uint32 storedRooms = file.GetCount(tbLayerFormat::kArray_Rooms);
    for (uint32 i = 0; i < storedRooms; ++i)
        m_rooms[i] = tbBytes::ReadU32(file.GetElement(tbLayerFormat::kArray_Rooms, tbLayerFormat::kRoomSize, i));
    m_tiles.resize(m_tileCount);
    if (m_tileCount)
        std::memcpy(m_tiles.data(), file.GetElement(tbLayerFormat::kArray_Tiles, tbLayerFormat::kTileSize, 0),
                    m_tileCount * tbLayerFormat::kTileSize);
    m_uvVerticesCount = file.GetCount(tbLayerFormat::kArray_Uvs);
    m_uvs.resize(m_uvVerticesCount * 2u);
    if (m_uvVerticesCount)
        std::memcpy(m_uvs.data(), file.GetElement(tbLayerFormat::kArray_Uvs, tbLayerFormat::kUvSize, 0),
                    m_uvVerticesCount * tbLayerFormat::kUvSize);
}

void tbLayerManager::CreateBatches(const tbLayerFormat& file) {
    for (uint32 v = 0; v < kVertBufferCount; ++v) {
        m_dynamicBuffers[v] = new tbVertexBuffer();
        m_dynamicBuffers[v]->Init(kVertexFormat, kMaxVerts[v], GL_DYNAMIC_DRAW);
    }
    m_staticBuffers.assign(m_batches, nullptr);
    m_batchObjects.resize(m_batches);
    m_batchUvBase.assign(m_batches, 0);
    for (uint32 i = 0; i < m_batches; ++i) m_batchObjects[i] = new tbLayerBatch();
    ApplyModeFilters();
    SetupBatches(file);
}

void tbLayerManager::CreateTextures(const tbLayerFormat& file) {
    m_textures.resize(m_images);
    m_defaultPalettes.assign(m_images, nullptr);
    for (uint32 i = 0; i < m_images; ++i) m_textures[i] = new tbTexture();
    // Palettes are direct-colour images; they are made first so that the indexed images
    // can be converted against them whatever their order in the file.
    for (uint32 pass = 0; pass < 2; ++pass) {
        for (uint32 i = 0; i < m_images; ++i) {
            const ImageRecord& image = m_imageRecords[i];
            const bool indexed = image.m_palettes[0] >= 0;
            if (indexed != (pass == 1)) continue;
            if (image.m_cycleLength > 0.0f) m_textures[i]->SetPaletteLength(image.m_cycleLength);
            std::vector<uint8> unpacked;
            const uint8* pixels = file.GetImagePixels(i, &unpacked);
            if (!pixels) continue;
            const tbTexture* palette = indexed ? m_textures[uint32(image.m_palettes[0])] : nullptr;
            m_textures[i]->CreateFromPixels(pixels, int32(image.m_width), int32(image.m_height),
                                            indexed ? tbTexture::kFormat_Index8 : tbTexture::kFormat_RGBA8888, palette,
                                            0);
            if (indexed) m_defaultPalettes[i] = palette;
        }
    }
}

void tbLayerManager::ApplyModeFilters() {
    if (m_modeName[0] == 0) return;
    m_activeModeFilter = -1;
    for (uint32 f = 0; f < m_modeFilterCount; ++f) {
        if (std::strcmp(m_modeFilters[f], m_modeName) == 0) {
            m_activeModeFilter = int32(f);
            break;
        }
    }
    if (m_activeModeFilter < 0) return;
    for (uint32 i = 0; i < m_layers; ++i) {
        uint32 enabled = 1;
        for (uint32 f = 0; f < m_modeFilterCount; ++f) {
            if (int32(f) == m_activeModeFilter || m_modeFilters[f][0] == 0) continue;
            if (std::strstr(m_headers[i].m_name, m_modeFilters[f])) enabled = 0;
        }
        m_states[i].m_modeEnabled = enabled;
    }
}

void tbLayerManager::SetupBatches(const tbLayerFormat& file) {
    tbShader* program = tbShader::GetAnimShader(false, false, false, false, false);
    for (uint32 i = 0; i < m_layers; ++i) {
        const LayerHeader& h = m_headers[i];
        for (uint32 j = 0; j < h.m_batchCount; ++j) {
            const uint32 b = h.m_batchStartIndex + j;
            const BatchRecord& record = m_batchRecords[b];
            tbLayerBatch* batch = m_batchObjects[b];
            batch->m_vertexBuffer = m_dynamicBuffers[j];
            batch->m_name = h.m_name;
            batch->m_program = program;
            batch->m_texture = m_textures[record.m_imageIndex];
            batch->m_imageIndex = record.m_imageIndex;
            batch->m_palette = m_defaultPalettes[record.m_imageIndex];
            batch->m_sequence = FindSequence(record.m_imageIndex, &batch->m_sequenceCount);
            batch->m_modeEnabled = m_states[i].m_modeEnabled;
            batch->m_firstVertex = 0;
            batch->m_vertexCount = 0;
            m_batchUvBase[b] = record.m_uvBase;
            tbRenderPass* pass = record.m_kind == kBatchKindBlend ? m_passKind0 : m_passKind12;
            if (batch->m_listNode.GetList() != NULL)
                TB_ASSERT_TEXT("renderObject->m_listNode.m_list == NULL");
            else if (pass)
                pass->AddRenderObject(batch);
            if (record.m_kind == kBatchKindOpaque) batch->m_opaque = 1;
            if (h.m_static && m_states[i].m_modeEnabled && record.m_vertexCount > 0) {
                tbVertexBuffer* buffer = new tbVertexBuffer();
                buffer->Init(kVertexFormat, int32(record.m_vertexCount), GL_STATIC_DRAW);
                void* dst = buffer->GetWriteBuffer(0);
                std::memcpy(dst,
                            file.GetElement(tbLayerFormat::kArray_StaticVertices, tbLayerFormat::kStaticVertexSize,
                                            record.m_firstVertex),
                            record.m_vertexCount * tbLayerFormat::kStaticVertexSize);
                buffer->Commit();
                m_staticBuffers[b] = buffer;
                batch->m_vertexBuffer = buffer;
                batch->m_firstVertex = 0;
                batch->m_vertexCount = int32(record.m_vertexCount);
            }
        }
    }
}

const tbTexture* const* tbLayerManager::FindSequence(uint32 image, uint32* count) const {
    *count = 0;
    const uint32 length = m_imageRecords[image].m_sequenceLength;
    if (length == 0) return nullptr;
    bool usable = length < m_images - image;
    for (uint32 f = 1; usable && f <= length; ++f) usable = m_imageRecords[image + f].m_palettes[0] < 0;
    if (!usable) {
        tbLog("Layer image %u: its animated sequence of %u frames names missing or indexed images; not played\n", image,
              length);
        return nullptr;
    }
    *count = length;
    return m_textures.data() + image + 1;
}

bool tbLayerManager::CheckIndex(int32 index) const {
    if (!(index >= 0 && index < (s32)m_layers)) {
        TB_ASSERT_TEXT("index >= 0 && index < (s32)m_layers", "layer %i of %u", index, m_layers);
        return false;
    }
    if (!m_setup) {
        TB_ASSERT_TEXT("m_setup", "layer manager used before Load");
        return false;
    }
    return true;
}

int32 tbLayerManager::GetLayerIndex(const char* name) const { return FindLayerByHash(tbHash::HashString(name)); }

int32 tbLayerManager::FindLayerByHash(uint32 hash) const {
    for (uint32 i = 0; i < m_layers; ++i) {
        if (m_headers[i].m_nameHash == hash) return int32(i);
    }
    return -1;
}

const tbLayerManager::LayerHeader* tbLayerManager::GetLayerHeader(int32 index) const {
    return CheckIndex(index) ? &m_headers[uint32(index)] : nullptr;
}

#define TB_FOR_LAYER_BATCHES(index, batch)                                                                        \
    for (uint32 b_ = m_headers[uint32(index)].m_batchStartIndex, e_ = b_ + m_headers[uint32(index)].m_batchCount; \
         b_ < e_; ++b_)                                                                                           \
        if (tbLayerBatch* batch = m_batchObjects[b_])

void tbLayerManager::SetLayerVisible(int32 index, bool visible) {
    if (!CheckIndex(index)) return;
    m_states[uint32(index)].m_visible = visible ? 1 : 0;
    TB_FOR_LAYER_BATCHES(index, batch) batch->m_visible = visible ? 1 : 0;
}

void tbLayerManager::SetLayerCamera(int32 index, uint32 cameraIndex) {
    if (!CheckIndex(index)) return;
    m_states[uint32(index)].m_cameraIndex = cameraIndex;
    TB_FOR_LAYER_BATCHES(index, batch) batch->m_cameraIndex = uint8(cameraIndex);
}

void tbLayerManager::SetLayerTint(int32 index, uint32 colour) {
    if (!CheckIndex(index)) return;
    m_states[uint32(index)].m_tint = colour;
    TB_FOR_LAYER_BATCHES(index, batch) batch->m_tint = colour;
}

void tbLayerManager::SetLayerAddColor(int32 index, uint32 colour) {
    if (!CheckIndex(index)) return;
    m_states[uint32(index)].m_addColor = colour;
    TB_FOR_LAYER_BATCHES(index, batch) batch->m_addColor = colour;
}

void tbLayerManager::SetLayerPalette(int32 index, const tbTexture* palette) {
    if (!CheckIndex(index)) return;
    TB_FOR_LAYER_BATCHES(index, batch) batch->m_palette = palette;
}

void tbLayerManager::SetLayerPaletteSwap(int32 index, uint32 swap) {
    if (!CheckIndex(index)) return;
    if (swap >= tbLayerFormat::kPaletteSlots) {
        TB_ASSERT_TEXT("paletteSwapIndex < s32(m_images)", "palette swap %u", swap);
        return;
    }
    m_states[uint32(index)].m_paletteSwap = swap;
    TB_FOR_LAYER_BATCHES(index, batch) {
        if (swap == 0) {
            batch->m_animFrame = -1;
            batch->m_palette = m_defaultPalettes[batch->m_imageIndex];
            continue;
        }
        const int32 slot = m_imageRecords[batch->m_imageIndex].m_palettes[swap];
        if (!(slot >= 0 && slot < s32(m_images))) {
            TB_ASSERT_TEXT("paletteSwapIndex < s32(m_images)", "palette slot %i of %u", slot, m_images);
            continue;
        }
        batch->m_palette = m_textures[uint32(slot)];
    }
}

void tbLayerManager::SetLayerBuildEnabled(int32 index, bool enabled) {
    if (CheckIndex(index)) m_states[uint32(index)].m_buildEnabled = enabled ? 1 : 0;
}

void tbLayerManager::SetLayerBatchFlag(int32 index, bool on) {
    if (!CheckIndex(index) || (m_states[uint32(index)].m_batchFlag != 0) == on) return;
    m_states[uint32(index)].m_batchFlag = on ? 1 : 0;
    m_rebuildRequested = 1;
}

void tbLayerManager::SetLayerVertexCallback(int32 index, tbLayerState::VertexCallback fn) {
    if (CheckIndex(index)) m_states[uint32(index)].m_vertexCallback = fn;
}

void tbLayerManager::SetLayerClipY(int32 index, f32 minimum, f32 maximum) {
    if (!CheckIndex(index)) return;
    m_states[uint32(index)].m_clipYMin = minimum;
    m_states[uint32(index)].m_clipYMax = maximum;
}

f32 tbLayerManager::GetLayerClipYMin(int32 index) const {
    return index >= 0 && uint32(index) < m_states.size() ? m_states[uint32(index)].m_clipYMin : 0.0f;
}

f32 tbLayerManager::GetLayerClipYMax(int32 index) const {
    return index >= 0 && uint32(index) < m_states.size() ? m_states[uint32(index)].m_clipYMax : 0.0f;
}

const tbVector3& tbLayerManager::SetLayerOffset(int32 index, f32 x, f32 y, f32 z) {
    static tbVector3 s_none;
    if (!CheckIndex(index)) return s_none;
    m_states[uint32(index)].m_offset = tbVector3(x, y, z);
    return m_states[uint32(index)].m_offset;
}

tbVector3 tbLayerManager::GetLayerOffset(int32 index) const {
    return CheckIndex(index) ? m_states[uint32(index)].m_offset : tbVector3();
}

tbVector3 tbLayerManager::GetLayerPosition(int32 index) const {
    return CheckIndex(index) ? m_states[uint32(index)].m_position : tbVector3();
}

uint32 tbLayerManager::GetLayerTint(int32 index) const {
    return CheckIndex(index) ? m_states[uint32(index)].m_tint : 0;
}

uint32 tbLayerManager::GetLayerAddColor(int32 index) const {
    return CheckIndex(index) ? m_states[uint32(index)].m_addColor : 0;
}

bool tbLayerManager::HasLayerPaletteSwap(int32 index, uint32 swap) const {
    if (!CheckIndex(index) || swap >= tbLayerFormat::kPaletteSlots) return false;
    if (swap == 0) return true;
    TB_FOR_LAYER_BATCHES(index, batch) {
        const int32 slot = m_imageRecords[batch->m_imageIndex].m_palettes[swap];
        if (!(slot >= 0 && slot < s32(m_images))) return false;
    }
    return true;
}

uint32 tbLayerManager::GetLayerPaletteSwap(int32 index) const {
    return CheckIndex(index) ? m_states[uint32(index)].m_paletteSwap : 0;
}

bool tbLayerManager::IsLayerVisible(int32 index) const {
    return CheckIndex(index) && m_states[uint32(index)].m_visible == 1;
}

bool tbLayerManager::IsLayerModeEnabled(int32 index) const {
    return CheckIndex(index) && m_states[uint32(index)].m_modeEnabled == 1;
}

void tbLayerManager::SetLayerDepth(int32 index, f32 depth) {
    if (CheckIndex(index)) m_headers[uint32(index)].m_depth = depth;
}

f32 tbLayerManager::GetLayerDepth(int32 index) const {
    return CheckIndex(index) ? m_headers[uint32(index)].m_depth : 0.0f;
}

void tbLayerManager::SetLayerBatchValue(int32 index, f32 value) {
    if (CheckIndex(index)) m_headers[uint32(index)].m_renderFactor = value;
}

f32 tbLayerManager::GetLayerBatchValue(int32 index) const {
    return CheckIndex(index) ? m_headers[uint32(index)].m_renderFactor : 0.0f;
}

tbVector3 tbLayerManager::GetLayerParallax(int32 index) const {
    if (!CheckIndex(index)) return tbVector3();
    return tbVector3(m_headers[uint32(index)].m_parallaxX, m_headers[uint32(index)].m_parallaxY, 0.0f);
}

bool tbLayerManager::HasLayerBatches(int32 index) const {
    return index >= 0 && index < (s32)m_layers && m_headers[uint32(index)].m_batchCount != 0 &&
           m_headers[uint32(index)].m_batchStartIndex < m_batches;
}

tbLayerBatch* tbLayerManager::GetLayerFirstBatch(int32 index) const {
    if (!HasLayerBatches(index)) {
        TB_ASSERT_TEXT("index >= 0 && index < (s32)m_layers && GetLayerHeader(index)->m_batchStartIndex < m_batches",
                       "layer %i", index);
        return nullptr;
    }
    return m_batchObjects[m_headers[uint32(index)].m_batchStartIndex];
}

const tbTexture* tbLayerManager::GetLayerPalette(int32 index) const {
    const tbLayerBatch* batch = GetLayerFirstBatch(index);
    return batch ? batch->m_palette : nullptr;
}

const tbTexture* tbLayerManager::GetLayerDefaultPalette(int32 index) const {
    const tbLayerBatch* batch = GetLayerFirstBatch(index);
    return batch ? m_defaultPalettes[batch->m_imageIndex] : nullptr;
}

bool tbLayerManager::IsDynamic(uint32 layer) const {
    const LayerHeader& h = m_headers[layer];
    return !h.m_static && h.m_tileCount != 0 && m_states[layer].m_modeEnabled == 1;
}

tbVector3 tbLayerManager::GetViewCentre() const {
    tbVector3 centre;
    m_camera->GetViewCentre(&centre);
    return centre - m_camera->GetShakeOffset();
}

void tbLayerManager::ComputeLayerPosition(uint32 layer, const tbVector3& view) {
    const LayerHeader& h = m_headers[layer];
    tbLayerState& s = m_states[layer];
    const tbVector3& shake = m_camera->GetShakeOffset();
    tbVector3 b;
    if (m_shakeFactorMode == 1) {
        const f32 k = (1.0f - h.m_parallaxX) * 0.0005f;
        b = tbVector3(view.x + k * shake.x, view.y + k * shake.y, 0.0f);
    } else {
        b = tbVector3(view.x + h.m_shakeFactorX * shake.x, view.y + h.m_shakeFactorY * shake.y, 0.0f);
    }
    const f32 zoom = m_camera->GetZoom();
    s.m_scaleX = m_ignoreZoom ? 1.0f : (zoom - 1.0f) * h.m_parallaxX + 1.0f;
    s.m_scaleY = m_ignoreZoom ? 1.0f : (zoom - 1.0f) * h.m_parallaxY + 1.0f;
    s.m_scaleZ = 1.0f;
    if (h.m_fixedPosition) {
        // Fixed layers stay where the data put them; the depth stays in z like every layer.
        s.m_position = tbVector3(0.0f, 0.0f, h.m_depth);
        return;
    }
    s.m_position.x = b.x + s.m_scaleX * ((s.m_offset.x + b.x * h.m_parallaxX) - b.x);
    s.m_position.y = b.y + s.m_scaleY * ((s.m_offset.y + b.y * h.m_parallaxY) - b.y);
    s.m_position.z = h.m_depth;
}

void tbLayerManager::Update(f32 dt) {
    if (!m_camera || !m_setup) return;
    const tbVector3 view = GetViewCentre();
    for (uint32 i = 0; i < m_layers; ++i) ComputeLayerPosition(i, view);
    const f32 tx = (f32)m_roomW * m_tileSize * 0.75f;
    const f32 ty = (f32)m_roomH * m_tileSize * 0.4f;
    const tbVector3 d = view - m_buildOrigin;
    // Only the layers built about the camera need building again as it travels.
    bool anyFollows = false;
    for (uint32 i = 0; i < m_layers && !anyFollows; ++i) anyFollows = IsDynamic(i) && !m_states[i].m_batchFlag;
    bool rebuild = false;
    if (!m_autoRebuildOff && anyFollows) {
        if (!m_perLayerRebuildTest) {
            rebuild = std::fabs(d.x) > tx || std::fabs(d.y) > ty;
        } else {
            for (uint32 i = 0; i < m_layers && !rebuild; ++i) {
                if (!IsDynamic(i) || m_states[i].m_batchFlag) continue;
                const LayerHeader& h = m_headers[i];
                const tbLayerState& s = m_states[i];
                auto f = [&](f32 p, f32 offset, f32 parallax, f32 scale) {
                    return p + scale * ((offset + p * parallax) - p);
                };
                const f32 dx = f(view.x, s.m_offset.x, h.m_parallaxX, s.m_scaleX) -
                               f(m_buildOrigin.x, s.m_offset.x, h.m_parallaxX, s.m_scaleX);
                const f32 dy = f(view.y, s.m_offset.y, h.m_parallaxY, s.m_scaleY) -
                               f(m_buildOrigin.y, s.m_offset.y, h.m_parallaxY, s.m_scaleY);
                if ((dx != 0.0f || dy != 0.0f) && (std::fabs(dx - d.x) > tx || std::fabs(dy - d.y) > ty))
                    rebuild = true;
            }
        }
    }
    if (m_rebuildRequested || rebuild) {
        RebuildAll();
        m_rebuildRequested = 0;
    } else if (!m_autoRebuildOff) {
        for (uint32 i = 0; i < m_layers; ++i) {
            if (!IsDynamic(i) || m_states[i].m_batchFlag) continue;
            const tbVector3 delta = m_states[i].m_offset - m_states[i].m_offsetAtBuild;
            if ((delta.x != 0.0f || delta.y != 0.0f) &&
                (std::fabs(delta.x - d.x) > tx || std::fabs(delta.y - d.y) > ty)) {
                RebuildAll();
                break;
            }
        }
    }
    for (uint32 i = 0; i < m_layers; ++i) {
        const LayerHeader& h = m_headers[i];
        const tbLayerState& s = m_states[i];
        TB_FOR_LAYER_BATCHES(i, batch) {
            batch->m_renderFactor = h.m_renderFactor;
            batch->m_cycleTime += h.m_paletteCycleSpeed * dt;
            batch->m_cycleStart = h.m_paletteCycleStart;
            tbMatrix4::Identity(&batch->m_transform);
            batch->m_transform.m[0] = s.m_scaleX;
            batch->m_transform.m[5] = s.m_scaleY;
            batch->m_transform.m[3] = s.m_position.x;
            batch->m_transform.m[7] = s.m_position.y;
            batch->m_transform.m[11] = s.m_position.z;
        }
    }
}

void tbLayerManager::BeginRebuild(int32 vertIndex[kVertBufferCount], bool opaque[kVertBufferCount]) {
    for (uint32 v = 0; v < kVertBufferCount; ++v) {
        vertIndex[v] = 0;
        opaque[v] = true;
    }
    m_droppedQuads = 0;
    ++m_rebuildCount;
}

void tbLayerManager::FinishRebuild(const int32 vertIndex[kVertBufferCount]) {
    for (uint32 v = 0; v < kVertBufferCount; ++v) {
        if (!(vertIndex[v] <= kMaxVerts[v])) TB_ASSERT_TEXT("vertIndex[v] < kMaxVerts[v]", "%i", vertIndex[v]);
        m_dynamicBuffers[v]->SetVertexCount(vertIndex[v]);
        m_dynamicBuffers[v]->Commit();
    }
    if (m_droppedQuads) tbLog("Layer rebuild: %u tiles did not fit into the vertex buffers\n", m_droppedQuads);
}

void tbLayerManager::BuildFromOrder(uint32 first, bool clipSelectFull, int32 vertStart[kVertBufferCount],
                                    int32 vertIndex[kVertBufferCount], bool opaque[kVertBufferCount]) {
    std::vector<int32> batchBase(m_layers, -1);
    int32 running = 0;
    for (uint32 i = 0; i < m_layers; ++i) {
        if (IsDynamic(i)) batchBase[i] = running;
        running += int32(m_headers[i].m_batchCount);
    }
    for (uint32 pos = first; pos < m_layers; ++pos) {
        const uint32 layer = m_layerVertexOrderIndex[pos];
        tbLayerState& s = m_states[layer];
        if (!IsDynamic(layer)) {
            s.m_offsetAtBuild = s.m_offset;
            continue;
        }
        if (!s.m_buildEnabled) {
            s.m_offsetAtBuild = s.m_offset;
            TB_FOR_LAYER_BATCHES(layer, batch) batch->m_vertexCount = 0;
            continue;
        }
        const bool clipY = s.m_clipYMin != 0.0f || s.m_clipYMax != 0.0f;
        const bool clipped =
            clipSelectFull ? (clipY || s.m_vertexCallback || m_clipXMin != 0.0f || m_clipXMax != 0.0f) : clipY;
        BuildLayer(layer, batchBase[layer], clipped, vertStart, vertIndex, opaque);
        const LayerHeader& h = m_headers[layer];
        for (uint32 j = 0; j < h.m_batchCount && j < kVertBufferCount; ++j) {
            tbLayerBatch* batch = m_batchObjects[h.m_batchStartIndex + j];
            batch->m_firstVertex = vertStart[j];
            batch->m_vertexCount = vertIndex[j] - vertStart[j];
            batch->m_opaque = opaque[j] ? 1 : 0;
        }
    }
}

void tbLayerManager::RebuildAll() {
    if (!m_setup || !m_camera) return;
    m_buildOrigin = GetViewCentre();
    if (!(m_layers < 256)) TB_ASSERT_TEXT("m_layers < 256", "%u layers", m_layers);
    int32 vertStart[kVertBufferCount] = {0, 0};
    int32 vertIndex[kVertBufferCount];
    bool opaque[kVertBufferCount];
    BeginRebuild(vertIndex, opaque);
    BuildFromOrder(0, true, vertStart, vertIndex, opaque);
    FinishRebuild(vertIndex);
}

void tbLayerManager::RebuildFrom(uint32 n) {
    if (!m_setup || !m_camera) return;
    int32 vertStart[kVertBufferCount] = {0, 0};
    int32 vertIndex[kVertBufferCount];
    bool opaque[kVertBufferCount];
    BeginRebuild(vertIndex, opaque);
    for (uint32 i = 0; i < n; ++i) {
        if (!(i < m_layers)) {
            TB_ASSERT_TEXT("i < m_layers", "rebuild from %u of %u", n, m_layers);
            break;
        }
        const uint32 layer = m_layerVertexOrderIndex[i];
        if (!IsDynamic(layer)) continue;
        const LayerHeader& h = m_headers[layer];
        if (!(h.m_batchCount <= kVertBufferCount)) TB_ASSERT_TEXT("batchCount <= TB_ARRAY_SIZE(vertStart)");
        for (uint32 j = 0; j < h.m_batchCount && j < kVertBufferCount; ++j) {
            const tbLayerBatch* batch = m_batchObjects[h.m_batchStartIndex + j];
            const int32 end = batch->m_firstVertex + batch->m_vertexCount;
            if (vertStart[j] < end) vertStart[j] = end;
            if (vertIndex[j] < end) vertIndex[j] = end;
        }
    }
    BuildFromOrder(n < m_layers ? n : m_layers, false, vertStart, vertIndex, opaque);
    FinishRebuild(vertIndex);
}

void tbLayerManager::BuildLayer(uint32 layer, int32 batchBase, bool clipped, int32 vertStart[kVertBufferCount],
                                int32 vertIndex[kVertBufferCount], bool opaque[kVertBufferCount]) {
    ComputeLayerPosition(layer, GetViewCentre());
    const LayerHeader& h = m_headers[layer];
    tbLayerState& s = m_states[layer];
    s.m_offsetAtBuild = s.m_offset;
    for (uint32 v = 0; v < kVertBufferCount; ++v) vertStart[v] = vertIndex[v];

    const f32 ts = m_tileSize;
    const f32 rw = (f32)m_roomW * ts;
    const f32 rh = (f32)m_roomH * ts;
    const f32 vw = m_camera->GetViewWidth();
    const f32 vh = m_camera->GetViewHeight();
    const f32 px = m_buildOrigin.x - h.m_originX - s.m_position.x;
    const f32 py = m_buildOrigin.y - h.m_originY - s.m_position.y;
    // Only the rooms within a view's size of the build origin, unless the layer is built whole.
    const bool whole = s.m_batchFlag != 0;
    const int32 c0 = whole ? 0 : (int32)((px - vw) / rw);
    const int32 c1 = whole ? (int32)h.m_roomsAcross : (int32)((px + vw) / rw) + 1;
    const int32 r0 = whole ? 0 : (int32)(-(py + vh) / rh);
    const int32 r1 = whole ? (int32)h.m_roomsDown : 1 - (int32)((py - vh) / rh);

    RoomSink sink;
    for (uint32 v = 0; v < kVertBufferCount; ++v) {
        sink.out[v] = m_dynamicBuffers[v]->GetWriteBuffer(0);
    }
    sink.vertIndex = vertIndex;
    sink.opaque = opaque;
    for (int32 r = r0 < 0 ? 0 : r0; r < r1 && r < (int32)h.m_roomsDown; ++r) {
        for (int32 c = c0 < 0 ? 0 : c0; c < c1 && c < (int32)h.m_roomsAcross; ++c) {
            BuildRoom(layer, r, c, batchBase, clipped, sink);
        }
    }
}

void tbLayerManager::BuildRoom(uint32 layer, int32 r, int32 c, int32 batchBase, bool clipped, RoomSink& sink) {
    int32* vertIndex = sink.vertIndex;
    const LayerHeader& h = m_headers[layer];
    const tbLayerState& s = m_states[layer];
    const uint32 room = uint32(r) * h.m_roomsAcross + uint32(c);
    const uint32 entry = m_rooms[h.m_firstRoom + room];
    if (entry == 0) return;
    const f32 ts = m_tileSize;
    const f32 rw = (f32)m_roomW * ts;
    const f32 rh = (f32)m_roomH * ts;
    const f32 half = kTileScale * 0.5f * ts;
    const uint16* tiles = &m_tiles[entry];
    for (uint32 j = 0; j < m_roomH; ++j) {
        const f32 y = h.m_originY - (f32)r * rh - (f32)j * ts;
        if (clipped && !((s.m_clipYMin == 0.0f || s.m_clipYMin <= y) && (s.m_clipYMax == 0.0f || y <= s.m_clipYMax)))
            continue;
        for (uint32 i = 0; i < m_roomW; ++i) {
            const uint16 t = tiles[j * m_roomW + i];
            if (t == 0) continue;
            const f32 x = h.m_originX + (f32)c * rw + (f32)i * ts;
            if (clipped) {
                const f32 wx = s.m_position.x + x;
                if (!((m_clipXMin == 0.0f || m_clipXMin <= wx) && (m_clipXMax == 0.0f || wx <= m_clipXMax))) continue;
            }
            const uint32 code = t - 1u;
            const uint32 b = TileCodeBatch(code);
            if (vertIndex[b] + 4 > kMaxVerts[b]) {
                // The buffer is full: the rest of this rebuild's tiles for it are dropped
                // instead of written past its end.
                ++m_droppedQuads;
                continue;
            }
            if (!(code & kTileCode_Opaque)) sink.opaque[b] = false;
            const uint32 uv = m_batchUvBase[uint32(batchBase) + b] + 2u * (code & kTileCode_UvMask);
            WriteTileQuad(static_cast<Vertex*>(sink.out[b]) + vertIndex[b], TilePlace{x, y, half}, code, &m_uvs[uv * 2],
                          clipped ? s.m_vertexCallback : nullptr);
            vertIndex[b] += 4;
        }
    }
}

uint16* tbLayerManager::FindTile(int32 index, f32 x, f32 y) {
    if (!CheckIndex(index)) return nullptr;
    const LayerHeader& h = m_headers[uint32(index)];
    if (h.m_static || h.m_tileCount == 0) {
        TB_ASSERT_TEXT(
            "index < (s32)m_layers && !GetLayerHeader(index)->m_static && GetLayerHeader(index)->m_tileCount != 0",
            "layer %i has no tiles", index);
        return nullptr;
    }
    const tbLayerState& s = m_states[uint32(index)];
    const f32 ts = m_tileSize;
    const f32 rw = (f32)m_roomW * ts;
    const f32 rh = (f32)m_roomH * ts;
    const f32 qx = x - h.m_originX - s.m_position.x;
    const f32 qy = y - h.m_originY - s.m_position.y;
    int32 column, row;
    if (m_centredTileLookup) {
        column = FloorToInt((qx + 0.5f * ts) / rw);
        row = FloorToInt(-(qy - 0.5f * ts) / rh);
    } else {
        column = FloorToInt(qx / rw + 0.05f);
        row = FloorToInt(0.05f - qy / rh);
    }
    if (column < 0 || column >= (int32)h.m_roomsAcross || row < 0 || row >= (int32)h.m_roomsDown) return nullptr;
    const uint32 entry = m_rooms[h.m_firstRoom + uint32(row) * h.m_roomsAcross + uint32(column)];
    if (entry == 0) return nullptr;
    const int32 tx = Wrap(FloorToInt(qx / ts + 0.5f), (int32)m_roomW);
    const int32 ty = Wrap(FloorToInt(-qy / ts + 0.5f), (int32)m_roomH);
    return &m_tiles[entry + uint32(ty) * m_roomW + uint32(tx)];
}

const f32* tbLayerManager::GetTileAtPoint(int32 index, f32 x, f32 y, f32 z, uint16* outValue,
                                          const tbTexture** outTexture) {
    (void)z;
    const uint16* tile = FindTile(index, x, y);
    const uint16 value = tile ? *tile : 0;
    if (outValue) *outValue = value;
    if (value == 0) {
        if (outTexture) *outTexture = nullptr;
        return nullptr;
    }
    // Decoded exactly as the build decodes it: the stored value is one more than the code.
    const LayerHeader& h = m_headers[uint32(index)];
    const uint32 v = value - 1u;
    const uint32 b = h.m_batchStartIndex + TileCodeBatch(v);
    if (outTexture) *outTexture = m_batchObjects[b]->GetCurrentTexture();
    return &m_uvs[(m_batchUvBase[b] + 2u * (v & kTileCode_UvMask)) * 2u];
}

uint16 tbLayerManager::SetTile(int32 index, f32 x, f32 y, f32 z, uint16 value, bool requestRebuild) {
    (void)z;
    uint16* tile = FindTile(index, x, y);
    if (!tile) return 0;
    const LayerHeader& h = m_headers[uint32(index)];
    if (value != 0) {
        // A new value must name uv entries and a batch the layer has, as the file's own do.
        const uint32 v = value - 1u;
        const uint32 j = TileCodeBatch(v);
        if (j >= h.m_batchCount ||
            m_batchUvBase[h.m_batchStartIndex + j] + 2u * (v & kTileCode_UvMask) + 1u >= m_uvVerticesCount) {
            TB_ASSERT_TEXT("tileIndex < (s32)m_uvVerticesCount", "tile value %04x", value);
            return *tile;
        }
    }
    if (requestRebuild) m_rebuildRequested = 1;
    const uint16 old = *tile;
    *tile = value;
    return old;
}

int32 tbLayerManager::GetLayerAtDrawPosition(int32 position) const {
    if (position < 0 || uint32(position) >= m_layerVertexOrderIndex.size()) return -1;
    return int32(m_layerVertexOrderIndex[uint32(position)]);
}

void tbLayerManager::SwapLayerVertexOrder(int32 position, int32 layerIndex) {
    if (!(position >= 0 && position < (s32)m_layers && !m_layerVertexOrderIndex.empty())) {
        TB_ASSERT_TEXT("indexOld >= 0 && indexOld < (s32)m_layers && m_layerVertexOrderIndex", "%i", position);
        return;
    }
    for (uint32 i = 0; i < m_layers; ++i) {
        if (m_layerVertexOrderIndex[i] == uint32(layerIndex)) {
            const uint32 other = m_layerVertexOrderIndex[uint32(position)];
            m_layerVertexOrderIndex[uint32(position)] = uint32(layerIndex);
            m_layerVertexOrderIndex[i] = other;
            return;
        }
    }
}
