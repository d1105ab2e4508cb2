#include "objects/TileBlock.h"

#include <cmath>
#include <cstring>

#include "core/tbAssert.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kTileBlockCullMode = 1;
constexpr uint32 kTileBlockMask = kPhysCategory_Level;
constexpr f32 kTileBlockHalfTile = 0.8f;

}  // namespace

void TileBlock::WriteQuad(Vertex* out, const tbVector3& centre, const f32* uv, uint32 code, bool mirrored) {
    const bool flipX = ((code & kFlipX) != 0) != mirrored;
    const bool flipY = (code & kFlipY) != 0;
    const f32 hx = flipX ? -kTileBlockHalfTile : kTileBlockHalfTile;
    const f32 hy = flipY ? -kTileBlockHalfTile : kTileBlockHalfTile;
    const f32 left = uv[0], top = uv[1], right = uv[2], bottom = uv[3];
    out[0] = {centre.x - hx, centre.y + hy, centre.z, left, top};
    out[1] = {centre.x + hx, centre.y + hy, centre.z, right, top};
    out[2] = {centre.x - hx, centre.y - hy, centre.z, left, bottom};
    out[3] = {centre.x + hx, centre.y - hy, centre.z, right, bottom};
}

TileBlock::TileBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kTileBlockCullMode);
    m_halfExtents = tbVector3(std::fabs(size.x) * 0.1f * 0.5f, std::fabs(size.y) * 0.1f * 0.5f, 0.0f);
    const bool noClimb = spawnPoint && spawnPoint->HasProperty("noclimb");
    SetPosition(position);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(world, this,
                                               tbBoxBodyDef(position, m_halfExtents)
                                                   .Filter(noClimb ? kNoClimbCategory : kCategory, kTileBlockMask)
                                                   .Static());
    }
    SetPosition(position);
    if (m_body) {
        AttachPhysicsComponent(m_body, true);
        m_body->SetUnitMass();
    }

    const int32 columns = int32(std::lround(std::fabs(size.x) * 0.1f / kTileSize));
    const int32 rows = int32(std::lround(std::fabs(size.y) * 0.1f / kTileSize));
    const char* name = spawnPoint ? spawnPoint->GetProperty("LAYER") : nullptr;
    if (!name || !*name) name = "PF";
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 layer = layers ? layers->GetLayerIndex(name) : -1;
    if (layer < 0 || !layers->HasLayerBatches(layer)) {
        tbLog("TileBlock: no tile layer \"%s\"; the block stands undrawn\n", name);
        return;
    }
    if (const tbLayerBatch* batch = layers->GetLayerFirstBatch(layer)) m_texture = batch->m_texture;
    const bool mirrored = size.x < 0.0f;
    const f32 left = position.x - m_halfExtents.x, bottom = position.y - m_halfExtents.y;
    m_vertices.reserve(size_t(columns * rows * 4));
    for (int32 c = 0; c < columns; ++c) {
        for (int32 r = 0; r < rows; ++r) {
            const tbVector3 at(left + kTileSize * f32(c) + kTileBlockHalfTile,
                               bottom + kTileSize * f32(r) + kTileBlockHalfTile, 0.0f);
            uint16 word = 0;
            const tbTexture* texture = nullptr;
            const f32* uv = layers->GetTileAtPoint(layer, at.x, at.y, at.z, &word, &texture);
            if (!uv) continue;
            // A mirrored block lays its columns from the right.
            const f32 x = mirrored ? left + f32(columns - c) * kTileSize - kTileBlockHalfTile : at.x;
            Vertex quad[4];
            const uint32 code = word ? uint32(word) - 1u : 0u;
            WriteQuad(quad, tbVector3(x, at.y, 0.0f) - position, uv, code, mirrored);
            m_vertices.insert(m_vertices.end(), quad, quad + 4);
        }
    }
    if (m_vertices.empty()) {
        tbLog("TileBlock: layer \"%s\" has no tile in the block's rectangle; the block stands undrawn\n", name);
        return;
    }
    m_vertexReady = 1;
    m_mesh.m_texture = m_texture;
    m_mesh.m_vertexCount = int32(m_vertices.size());
    m_mesh.SetPosition(GetPosition());
    if (tbRenderDevice::Exists()) {
        m_buffer =
            new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, int32(m_vertices.size()), tbVertexBuffer::kUsage_Static);
        std::memcpy(m_buffer->GetWriteBuffer(0), m_vertices.data(), m_vertices.size() * sizeof(Vertex));
        m_buffer->SetVertexCount(int32(m_vertices.size()));
        m_buffer->Commit();
        m_mesh.m_vertexBuffer = m_buffer;
    }
    m_mesh.SetRenderPass(&passWorld);
}

TileBlock::~TileBlock() {
    m_mesh.RemoveFromPass();
    delete m_buffer;
}

void TileBlock::Update(float dt) {
    tbActor::Update(dt);
    m_mesh.SetPosition(GetPosition());
}
