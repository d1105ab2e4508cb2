#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Builds layer files (".ltb"): tile layers cut into rooms, static layers, batches, images
/// (plain or compressed), their palettes and animated texture sequences.
class tbLayerWriter {
public:
    struct Image {
        uint32 width = 0;
        uint32 height = 0;
        std::vector<uint32> pixels;  ///< RGBA words, red lowest
        bool compress = false;
        f32 cycleLength = 0.0f;
        /// How many of the images added right after this one are its animated texture
        /// sequence: direct-colour frames its batches show in turn on its palette's cycle.
        uint32 sequenceFrames = 0;
        /// Slot 0 the image's own palette image (-1 none), 1..12 its swaps.
        int32 palettes[13] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    };
    struct Batch {
        uint32 kind = 1;
        uint32 image = 0;
        uint32 vertexCount = 0;
        uint32 firstVertex = 0;
        uint32 uvBase = 0;
    };
    struct Layer {
        std::string name;
        f32 depth = 0.0f;
        f32 renderFactor = 1.0f;
        f32 parallaxX = 0.0f;
        f32 parallaxY = 0.0f;
        f32 shakeFactorX = 0.0f;
        f32 shakeFactorY = 0.0f;
        f32 cycleSpeed = 0.0f;
        f32 cycleStart = 1.0f;
        uint32 initialPaletteSwap = 0;
        uint32 fixedPosition = 0;
        std::vector<Batch> batches;
        bool isStatic = false;
        /// Static layers: vertices (x, y, z, u, v); batches take runs of them in order.
        std::vector<f32> staticVertices;
        uint32 roomsAcross = 0;
        uint32 roomsDown = 0;
        /// Row-major rooms of W x H tile values each; an empty room has no tiles.
        std::vector<std::vector<uint16>> rooms;
        f32 originX = 0.0f;
        f32 originY = 0.0f;
        /// The layer's tiles are this many to a side of the file's tile: each of its rooms is
        /// this many times as many tiles across and down, and its origin is on its own first
        /// tile's middle. The file is written at the finest tile of its layers; each tile of a
        /// coarser layer becomes a square of tiles of its value there, drawn where it was.
        uint32 divisions = 1;
    };

    tbLayerWriter(uint32 tileSizePixels, uint32 roomWidthTiles, uint32 roomHeightTiles);

    uint32 AddImage(const Image& image);
    /// Uv pairs (u0, v0, u1, v1 per tile number); returns the uv base for batches.
    uint32 AddUvs(const std::vector<f32>& uvs);
    void AddLayer(const Layer& layer);

    std::vector<uint8> Build(std::string* error) const;
    bool WriteFile(const std::string& path, std::string* error) const;

private:
    uint32 m_tileSize;
    uint32 m_roomW;
    uint32 m_roomH;
    std::vector<Image> m_images;
    std::vector<f32> m_uvs;
    std::vector<Layer> m_layers;
};
