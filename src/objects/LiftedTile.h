#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "render/tbTexturedMesh.h"

class tbEnv;
class tbLayerManager;
class tbRenderPass;
class tbSpawnPoint;
class tbTexture;
class tbVertexBuffer;

/// One tile taken out of a tile layer by the level object that stands in its place: the object
/// lifts the tile (its cell becomes empty), remembers its word in its spawn point so that a
/// rebuilt object puts it back before lifting it again, and draws the same tile itself as a
/// square that it moves, hides and throws about. Shared by the tile blocks.
class LiftedTile {
public:
    static constexpr const char* kDefaultLayer = "PF";
    /// The tile word's mirror bits, read as the layer build reads them.
    static constexpr uint32 kFlipX = 0x2000;
    static constexpr uint32 kFlipY = 0x4000;
    static constexpr int32 kVertexCount = 4;
    /// The spawn point's kept values: the word of the lifted tile, and the layer it came from.
    static constexpr uint32 kKeptWord = 0;
    static constexpr uint32 kKeptLayer = 1;

    /// What the quad is drawn from, in the quad index order: top-left, top-right, bottom-left,
    /// bottom-right.
    struct Vertex {
        f32 x, y, z, u, v;
    };

    LiftedTile() = default;
    ~LiftedTile();
    LiftedTile(const LiftedTile&) = delete;
    LiftedTile& operator=(const LiftedTile&) = delete;

    /// Takes the named tile layer of the screen (the default layer for a null name). False,
    /// with a log line naming the owner, when the screen has no layers or the layer is missing
    /// or holds no tiles: the owner then removes itself.
    bool SetLayer(tbEnv* env, const char* name, const char* owner);
    int32 GetLayerIndex() const { return m_layerIndex; }
    /// The layers while a layer is set, else null.
    tbLayerManager* GetLayers() const;

    /// A word a former object of the spawn point lifted goes back into the layer at the point.
    /// With `useKeptLayer` the kept layer index names the layer (when it is one that holds
    /// tiles; else this tile's layer); with `forget` the kept word becomes 0 afterwards.
    void Restore(tbSpawnPoint* point, const tbVector3& at, bool useKeptLayer, bool forget);
    /// Reads the tile at the point (its texture rectangle, mirror bits and texture) and empties
    /// its cell; a spawn point without a kept word keeps this one (and, with `keepLayer`, the
    /// layer index). False when the cell is empty or there is no layer.
    bool Lift(tbSpawnPoint* point, const tbVector3& at, bool keepLayer);

    /// The square of half size `half` (mirrored as the tile was), at z 0, with the tile's
    /// texture rectangle; its vertex buffer once a render device exists.
    void BuildQuad(f32 half);
    bool IsBuilt() const { return m_built; }
    const Vertex* GetVertices() const { return m_vertices; }

    /// The layer's current palette goes to the quad (the palette the layer draws with now).
    void RefreshPalette();
    /// Links the quad into the pass or takes it out.
    void Show(tbRenderPass* pass);
    void Hide();
    bool IsShown() const { return m_mesh.IsLinked(); }
    void SetDrawPosition(const tbVector3& position) { m_mesh.SetPosition(position); }
    tbTexturedMesh& GetMesh() { return m_mesh; }
    const tbTexturedMesh& GetMesh() const { return m_mesh; }

    uint16 GetWord() const { return m_word; }
    bool IsFlippedX() const { return (Code() & kFlipX) != 0; }
    bool IsFlippedY() const { return (Code() & kFlipY) != 0; }
    /// Left, top, right and bottom texture coordinates.
    const f32* GetTextureRect() const { return m_rect; }

private:
    /// The layer build reads the mirror bits of the stored word less one.
    uint32 Code() const { return m_word ? uint32(m_word) - 1u : 0u; }
    bool IsTileLayer(int32 index) const;

    tbLayerManager* m_layers = nullptr;
    int32 m_layerIndex = -1;
    uint16 m_word = 0;
    f32 m_rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const tbTexture* m_texture = nullptr;
    bool m_built = false;
    Vertex m_vertices[kVertexCount] = {};
    tbVertexBuffer* m_buffer = nullptr;
    tbTexturedMesh m_mesh;
};
