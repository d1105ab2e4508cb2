#include "objects/LiftedTile.h"

#include <cstring>

#include "core/tbAssert.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

LiftedTile::~LiftedTile() {
    Hide();
    m_mesh.m_vertexBuffer = nullptr;
    delete m_buffer;
    m_buffer = nullptr;
}

bool LiftedTile::IsTileLayer(int32 index) const {
    if (!m_layers || index < 0 || uint32(index) >= m_layers->GetLayerCount()) return false;
    const tbLayerManager::LayerHeader* header = m_layers->GetLayerHeader(index);
    return header && !header->m_static && header->m_tileCount != 0;
}

bool LiftedTile::SetLayer(tbEnv* env, const char* name, const char* owner) {
    if (!name) name = kDefaultLayer;
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    m_layers = (layers && layers->IsSetup()) ? layers : nullptr;
    m_layerIndex = m_layers ? m_layers->GetLayerIndex(name) : -1;
    if (!IsTileLayer(m_layerIndex)) {
        // Level data naming a layer the level does not have (or one without tiles) would stop
        // the game in the layer manager's checks.
        tbLog("%s: no tile layer \"%s\" in this level; the object is removed\n", owner ? owner : "LiftedTile", name);
        m_layers = nullptr;
        m_layerIndex = -1;
        return false;
    }
    return true;
}

tbLayerManager* LiftedTile::GetLayers() const { return m_layerIndex >= 0 ? m_layers : nullptr; }

void LiftedTile::Restore(tbSpawnPoint* point, const tbVector3& at, bool useKeptLayer, bool forget) {
    if (!point || !GetLayers() || !(point->GetKeptValue(kKeptWord) > 0.0f)) return;
    int32 layer = m_layerIndex;
    if (useKeptLayer && point->GetKeptValue(kKeptLayer) > 0.0f) {
        const int32 kept = int32(point->GetKeptValue(kKeptLayer));
        if (IsTileLayer(kept)) layer = kept;
    }
    const uint16 word = uint16(uint32(point->GetKeptValue(kKeptWord)) & 0xFFFFu);
    m_layers->SetTile(layer, at.x, at.y, at.z, word, true);
    if (forget) point->SetKeptValue(kKeptWord, 0.0f);
}

bool LiftedTile::Lift(tbSpawnPoint* point, const tbVector3& at, bool keepLayer) {
    if (!GetLayers()) return false;
    uint16 word = 0;
    const tbTexture* texture = nullptr;
    const f32* uvs = m_layers->GetTileAtPoint(m_layerIndex, at.x, at.y, at.z, &word, &texture);
    if (!uvs || word == 0) return false;
    m_word = word;
    m_texture = texture;
    // The layer keeps (left, top) and (right, bottom) in that order.
    m_rect[0] = uvs[0];
    m_rect[1] = uvs[1];
    m_rect[2] = uvs[2];
    m_rect[3] = uvs[3];
    m_layers->SetTile(m_layerIndex, at.x, at.y, at.z, 0, true);
    if (point && !(point->GetKeptValue(kKeptWord) > 0.0f)) {
        point->SetKeptValue(kKeptWord, f32(word));
        if (keepLayer) point->SetKeptValue(kKeptLayer, f32(m_layerIndex));
    }
    return true;
}

void LiftedTile::BuildQuad(f32 half) {
    const f32 hx = IsFlippedX() ? -half : half;
    const f32 hy = IsFlippedY() ? -half : half;
    const f32 left = m_rect[0], top = m_rect[1], right = m_rect[2], bottom = m_rect[3];
    const Vertex quad[kVertexCount] = {{-hx, hy, 0.0f, left, top},
                                       {hx, hy, 0.0f, right, top},
                                       {-hx, -hy, 0.0f, left, bottom},
                                       {hx, -hy, 0.0f, right, bottom}};
    std::memcpy(m_vertices, quad, sizeof(quad));
    m_built = true;
    m_mesh.m_texture = m_texture;
    m_mesh.m_vertexCount = kVertexCount;
    // An indexed tile looks up the palette its layer draws with.
    if (m_texture && m_texture->GetFormat() == tbTexture::kFormat_Index8) RefreshPalette();
    if (!tbRenderDevice::Exists()) return;
    if (!m_buffer)
        m_buffer = new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, kVertexCount, tbVertexBuffer::kUsage_Static);
    std::memcpy(m_buffer->GetWriteBuffer(0), m_vertices, sizeof(m_vertices));
    m_buffer->SetVertexCount(kVertexCount);
    m_buffer->Commit();
    m_mesh.m_vertexBuffer = m_buffer;
}

void LiftedTile::RefreshPalette() {
    tbLayerManager* layers = GetLayers();
    if (layers && layers->HasLayerBatches(m_layerIndex)) m_mesh.m_palette = layers->GetLayerPalette(m_layerIndex);
}

void LiftedTile::Show(tbRenderPass* pass) { m_mesh.SetRenderPass(pass); }

void LiftedTile::Hide() { m_mesh.RemoveFromPass(); }
