#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "world/tbLayerState.h"

class tbGameCamera;
class tbLayerBatch;
class tbLayerFormat;
class tbRenderPass;
class tbTexture;
class tbVertexBuffer;

/// The scenery of a screen from one layer file: named tile layers cut into rooms, static
/// layers, their images and palettes. Places every layer relative to the camera each frame,
/// rebuilds the tile vertices of the rooms around the camera when it has moved far enough, and
/// answers the game's questions and commands about layers and tiles.
class tbLayerManager {
public:
    static constexpr uint32 kMaxModeFilters = 10;
    static constexpr uint32 kModeNameLength = 32;
    static constexpr uint32 kVertBufferCount = 2;
    static constexpr int32 kMaxVerts[kVertBufferCount] = {30720, 14336};
    static constexpr f32 kTileScale = 1.001f;
    static constexpr f32 kNoBuildOrigin = -10000.0f;

    /// A layer header as stored, in host form.
    struct LayerHeader {
        char m_name[32];
        uint32 m_nameHash;
        f32 m_depth;
        f32 m_renderFactor;
        f32 m_parallaxX;
        f32 m_parallaxY;
        f32 m_shakeFactorX;
        f32 m_shakeFactorY;
        f32 m_paletteCycleSpeed;
        f32 m_paletteCycleStart;
        uint32 m_initialPaletteSwap;
        uint32 m_fixedPosition;
        uint32 m_batchCount;
        uint32 m_batchStartIndex;
        uint32 m_static;
        uint32 m_tileCount;
        uint32 m_roomsAcross;
        uint32 m_roomsDown;
        uint32 m_firstRoom;
        f32 m_originX;
        f32 m_originY;
    };
    struct BatchRecord {
        uint32 m_kind;
        uint32 m_imageIndex;
        uint32 m_vertexCount;
        uint32 m_firstVertex;
        uint32 m_uvBase;
    };
    struct ImageRecord {
        uint32 m_compressed;
        uint32 m_width;
        uint32 m_height;
        f32 m_cycleLength;
        /// Images after this one that are its animated texture sequence (pre-coloured frames
        /// played on its palette's cycle clock); 0 for none.
        uint32 m_sequenceLength;
        int32 m_palettes[13];
    };

    /// Empty and not set up until Load.
    tbLayerManager();
    /// Unloads.
    ~tbLayerManager();
    tbLayerManager(const tbLayerManager&) = delete;
    tbLayerManager& operator=(const tbLayerManager&) = delete;

    /// False when the file is missing or damaged; the manager is then empty (not set up).
    bool Load(const char* path);
    /// Frees the layers, batches, images and buffers (GPU objects after the frame); Load may run again.
    void Unload();
    /// The game mode whose filter Load applies: layers whose names hold another listed filter's text
    /// are skipped. Set before Load, with the filters.
    void SetMode(const char* name);
    /// Lists a mode name for SetMode (kMaxModeFilters at most, asserted).
    void AddModeFilter(const char* name);
    /// The passes the opaque and the blended batches go to at Load (the world passes by default).
    void SetRenderPasses(tbRenderPass* passKind12, tbRenderPass* passKind0);
    /// The camera the layers are placed against (not owned); nothing updates without one.
    void SetCamera(tbGameCamera* camera) { m_camera = camera; }
    tbGameCamera* GetCamera() const { return m_camera; }
    /// On: GetTileAtPoint finds the room whose tile centres surround the point instead of its edges.
    void SetCentredTileLookup(bool on) { m_centredTileLookup = on ? 1 : 0; }
    /// 1 (the default): every layer takes the camera's shake weighted by its parallax; otherwise by
    /// the shake factors in its header.
    void SetShakeFactorMode(uint8 mode) { m_shakeFactorMode = mode; }
    /// On: the layers keep scale 1 whatever the camera's zoom.
    void SetIgnoreZoom(bool on) { m_ignoreZoom = on ? 1 : 0; }
    /// Off: the camera's travel never rebuilds the tiles (only RequestRebuild and RebuildAll do).
    void SetAutomaticRebuildOff(bool off) { m_autoRebuildOff = off ? 1 : 0; }
    /// Whether the travel test runs per layer, with its parallax and offset, instead of on the camera.
    void SetPerLayerRebuildTest(bool on) { m_perLayerRebuildTest = on ? 1 : 0; }
    /// Leaves out of every rebuild the tiles outside [minimum, maximum] in x (0 for an open side).
    void SetClipX(f32 minimum, f32 maximum) {
        m_clipXMin = minimum;
        m_clipXMax = maximum;
    }
    /// Whether a Load succeeded.
    bool IsSetup() const { return m_setup; }

    uint32 GetLayerCount() const { return m_layers; }
    uint32 GetBatchCount() const { return m_batches; }
    uint32 GetImageCount() const { return m_images; }
    /// The layer of that name (or name hash), or -1. The per-layer calls below assert on an index
    /// outside the list or before Load, and then do nothing or answer 0.
    int32 GetLayerIndex(const char* name) const;
    int32 FindLayerByHash(uint32 hash) const;
    const LayerHeader* GetLayerHeader(int32 index) const;
    /// A tile's side in world units; a room is GetRoomWidth x GetRoomHeight tiles.
    f32 GetTileSize() const { return m_tileSize; }
    uint32 GetRoomWidth() const { return m_roomW; }
    uint32 GetRoomHeight() const { return m_roomH; }

    /// Shows or hides the layer's batches.
    void SetLayerVisible(int32 index, bool visible);
    /// Which of the pass's cameras draws the layer.
    void SetLayerCamera(int32 index, uint32 cameraIndex);
    /// Colour multiplier (SetLayerAddColor: colour added) of the layer's batches, as tbColor words.
    void SetLayerTint(int32 index, uint32 colour);
    void SetLayerAddColor(int32 index, uint32 colour);
    void SetLayerPalette(int32 index, const tbTexture* palette);
    /// Draws the layer with palette slot swap of its images (0: their own palettes).
    void SetLayerPaletteSwap(int32 index, uint32 swap);
    /// Every batch of the layer has a palette for the swap (swap 0, its own, always).
    bool HasLayerPaletteSwap(int32 index, uint32 swap) const;
    /// Off: rebuilds leave the layer's tiles out.
    void SetLayerBuildEnabled(int32 index, bool enabled);
    /// A byte kept per layer for the game's own use.
    void SetLayerFlag(int32 index, uint8 flag) {
        if (CheckIndex(index)) m_states[uint32(index)].m_flag = flag;
    }
    uint8 GetLayerFlag(int32 index) const { return CheckIndex(index) ? m_states[uint32(index)].m_flag : 0; }
    /// With the batch flag a layer is built whole, all its rooms in one batch, and the camera's
    /// travel never rebuilds it: a camera that jumps or races along the layer finds it drawn.
    /// A change rebuilds the layers on the next update.
    void SetLayerBatchFlag(int32 index, bool on);
    bool GetLayerBatchFlag(int32 index) const { return CheckIndex(index) && m_states[uint32(index)].m_batchFlag; }
    /// Scales the palette cycle speed in the layer's header (reduced water motion).
    void ScaleLayerCycleSpeed(int32 index, f32 factor) {
        if (CheckIndex(index)) m_headers[uint32(index)].m_paletteCycleSpeed *= factor;
    }
    /// Sets the palette cycle speed in the layer's header: how fast its animated colours run.
    void SetLayerCycleSpeed(int32 index, f32 speed) {
        if (CheckIndex(index)) m_headers[uint32(index)].m_paletteCycleSpeed = speed;
    }
    f32 GetLayerCycleSpeed(int32 index) const {
        return CheckIndex(index) ? m_headers[uint32(index)].m_paletteCycleSpeed : 0.0f;
    }
    /// Called on the layer's tile vertices while they are built (takes effect at the next rebuild).
    void SetLayerVertexCallback(int32 index, tbLayerState::VertexCallback fn);
    /// Limits the layer's built tiles vertically, in world units (0 for an open side).
    void SetLayerClipY(int32 index, f32 minimum, f32 maximum);
    /// The layer's vertical clip (0 for an open side); 0 for a layer outside the list.
    f32 GetLayerClipYMin(int32 index) const;
    f32 GetLayerClipYMax(int32 index) const;
    /// Shifts the layer from its parallax place, in world units; returns the stored offset.
    const tbVector3& SetLayerOffset(int32 index, f32 x, f32 y, f32 z);
    tbVector3 GetLayerOffset(int32 index) const;
    /// Where the last update placed the layer.
    tbVector3 GetLayerPosition(int32 index) const;
    uint32 GetLayerTint(int32 index) const;
    uint32 GetLayerAddColor(int32 index) const;
    uint32 GetLayerPaletteSwap(int32 index) const;
    bool IsLayerVisible(int32 index) const;
    /// Whether the mode filters let the layer show.
    bool IsLayerModeEnabled(int32 index) const;
    void SetLayerDepth(int32 index, f32 depth);
    f32 GetLayerDepth(int32 index) const;
    /// The render factor in the layer's header, handed to its batches.
    void SetLayerBatchValue(int32 index, f32 value);
    f32 GetLayerBatchValue(int32 index) const;
    tbVector3 GetLayerParallax(int32 index) const;
    bool HasLayerBatches(int32 index) const;
    const tbTexture* GetLayerPalette(int32 index) const;
    const tbTexture* GetLayerDefaultPalette(int32 index) const;
    tbLayerBatch* GetLayerFirstBatch(int32 index) const;
    tbLayerBatch* GetBatch(uint32 index) const { return index < m_batches ? m_batchObjects[index] : nullptr; }
    const tbTexture* GetTexture(uint32 image) const { return image < m_images ? m_textures[image] : nullptr; }
    tbVertexBuffer* GetDynamicBuffer(uint32 v) const { return v < kVertBufferCount ? m_dynamicBuffers[v] : nullptr; }

    /// Null for no tile; otherwise the tile's first uv entry (u0, v0, then u1, v1).
    const f32* GetTileAtPoint(int32 index, f32 x, f32 y, f32 z, uint16* outValue, const tbTexture** outTexture);
    /// The old value (0 when the point has no room).
    uint16 SetTile(int32 index, f32 x, f32 y, f32 z, uint16 value, bool requestRebuild);
    /// Moves layerIndex to draw-order position, swapping with the layer there.
    void SwapLayerVertexOrder(int32 position, int32 layerIndex);
    /// The layer drawn at `position` of the draw order, -1 outside it.
    int32 GetLayerAtDrawPosition(int32 position) const;
    /// Places every layer against the camera and rebuilds the tiles when asked or when the camera has
    /// travelled far enough from the last build.
    void Update(f32 dt);
    /// Rebuilds every layer's tiles around the camera now.
    void RebuildAll();
    /// The next update rebuilds every layer (after a change of vertex callbacks, say).
    void RequestRebuild() { m_rebuildRequested = 1; }
    bool IsRebuildRequested() const { return m_rebuildRequested != 0; }
    /// Rebuilds the layers from that draw-order position on, keeping those before it.
    void RebuildFrom(uint32 orderPosition);
    /// Rebuilds since Load, for tests and measurements.
    uint32 GetRebuildCount() const { return m_rebuildCount; }
    /// The view centre the last rebuild was made around.
    const tbVector3& GetBuildOrigin() const { return m_buildOrigin; }
    /// Tiles that did not fit into a dynamic buffer in the last rebuild.
    uint32 GetDroppedQuads() const { return m_droppedQuads; }

private:
    bool CheckIndex(int32 index) const;
    bool IsDynamic(uint32 layer) const;
    void ComputeLayerPosition(uint32 layer, const tbVector3& viewCentre);
    tbVector3 GetViewCentre() const;
    /// The counts, the room size and the layer headers of a checked file.
    void ReadLayerHeaders(const tbLayerFormat& file);
    void ReadImageAndBatchRecords(const tbLayerFormat& file);
    void ReadRoomsTilesAndUvs(const tbLayerFormat& file);
    void CreateTextures(const tbLayerFormat& file);
    /// The vertex buffers and a batch object for each of the file's batches, set up.
    void CreateBatches(const tbLayerFormat& file);
    void SetupBatches(const tbLayerFormat& file);
    void ApplyModeFilters();
    /// The frames of image i's animated texture sequence, or null (logged) when its record
    /// names frames that do not exist or are not direct-colour images.
    const tbTexture* const* FindSequence(uint32 image, uint32* count) const;
    /// The tile cell of a point, or false when it lies outside every room of the layer.
    uint16* FindTile(int32 index, f32 x, f32 y);
    void BuildLayer(uint32 layer, int32 batchBase, bool clipped, int32 vertStart[kVertBufferCount],
                    int32 vertIndex[kVertBufferCount], bool opaque[kVertBufferCount]);
    struct RoomSink;
    /// One room's tiles of a layer into the rebuild's buffers.
    void BuildRoom(uint32 layer, int32 r, int32 c, int32 batchBase, bool clipped, RoomSink& sink);
    void BeginRebuild(int32 vertIndex[kVertBufferCount], bool opaque[kVertBufferCount]);
    void FinishRebuild(const int32 vertIndex[kVertBufferCount]);
    void BuildFromOrder(uint32 first, bool clipSelectFull, int32 vertStart[kVertBufferCount],
                        int32 vertIndex[kVertBufferCount], bool opaque[kVertBufferCount]);

    uint8 m_centredTileLookup = 0;
    uint8 m_shakeFactorMode = 1;
    char m_modeName[kModeNameLength];
    int32 m_activeModeFilter = -1;
    char m_modeFilters[kMaxModeFilters][kModeNameLength];
    uint32 m_modeFilterCount = 0;
    tbGameCamera* m_camera = nullptr;
    bool m_setup = false;
    uint32 m_layers = 0;
    uint32 m_images = 0;
    uint32 m_batches = 0;
    uint32 m_ignoreZoom = 0;
    f32 m_tileSize = 0.0f;
    uint32 m_roomW = 0;
    uint32 m_roomH = 0;
    std::vector<const tbTexture*> m_defaultPalettes;
    std::vector<tbTexture*> m_textures;
    std::vector<f32> m_uvs;
    uint32 m_uvVerticesCount = 0;
    std::vector<tbVertexBuffer*> m_staticBuffers;
    std::vector<tbLayerBatch*> m_batchObjects;
    std::vector<uint32> m_batchUvBase;
    std::vector<BatchRecord> m_batchRecords;
    tbVertexBuffer* m_dynamicBuffers[kVertBufferCount] = {nullptr, nullptr};
    tbVector3 m_buildOrigin;
    std::vector<uint32> m_layerVertexOrderIndex;
    uint32 m_roomCount = 0;
    uint32 m_tileCount = 0;
    std::vector<uint32> m_rooms;
    std::vector<uint16> m_tiles;
    std::vector<ImageRecord> m_imageRecords;
    std::vector<LayerHeader> m_headers;
    std::vector<tbLayerState> m_states;
    uint8 m_rebuildRequested = 0;
    uint8 m_autoRebuildOff = 0;
    uint8 m_perLayerRebuildTest = 0;
    f32 m_clipXMin = 0.0f;
    f32 m_clipXMax = 0.0f;
    tbRenderPass* m_passKind12;
    tbRenderPass* m_passKind0;
    uint32 m_rebuildCount = 0;
    uint32 m_droppedQuads = 0;
};
