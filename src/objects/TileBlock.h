#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "render/tbTexturedMesh.h"
#include "scene/tbActor.h"

class tbPhysicsComponentBox2D;
class tbVertexBuffer;

/// A rectangle of the level's own tiles made into a solid actor: it copies what a tile layer
/// ("LAYER", default "PF") shows inside the spawn rectangle into quads of its own and draws them
/// with the layer's texture, so that it looks like the level and can still move or go away.
/// Entity type 314.
class TileBlock : public tbActor {
public:
    static constexpr int32 kTypeKey = 314;
    static constexpr uint32 kCategory = kPhysCategory_Platform;
    static constexpr uint32 kNoClimbCategory = kPhysCategory_Platform | kPhysCategory_NoClimb;
    static constexpr uint32 kFlipX = 0x2000;
    static constexpr uint32 kFlipY = 0x4000;
    static constexpr f32 kTileSize = 1.6f;
    struct Vertex {
        f32 x, y, z, u, v;
    };

    /// (screen, spawn point, position, the spawn box's size in level pixels; a negative width
    /// mirrors the block).
    TileBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~TileBlock() override;

    void Update(float dt) override;

    /// One tile's quad centred on `centre`, with the texture rectangle (u0, v0, u1, v1) and the
    /// tile code's mirror bits, mirrored once more with `mirrored`; in the quad index order.
    static void WriteQuad(Vertex* out, const tbVector3& centre, const f32* uv, uint32 code, bool mirrored);

    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    const tbVector3& GetHalfExtents() const { return m_halfExtents; }
    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    int32 GetQuadCount() const { return int32(m_vertices.size() / 4); }
    /// The block draws its tiles (a layer with tiles, and at least one in the rectangle).
    bool IsDrawn() const { return m_mesh.IsLinked() && m_vertexReady; }

private:
    tbVector3 m_halfExtents;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbTexturedMesh m_mesh;
    uint8 m_vertexReady = 0;
    const tbTexture* m_texture = nullptr;
    std::vector<Vertex> m_vertices;
    tbVertexBuffer* m_buffer = nullptr;
};
