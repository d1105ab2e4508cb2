#pragma once

#include "anim/tbParticleEffectAnimRenderer.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "ui/tbMenuFrame.h"

class tbRenderPass;
class tbTexture;
class tbTransformComponent;
class tbVertexBuffer;

/// A framed rectangle (a nine-slice box) made of 1.6-unit tiles cut from an animation bundle:
/// a fill piece inside, corner pieces at the corners and bar pieces along the edges. Every
/// tile lives in one vertex buffer drawn with one texture in one call. It can open and close
/// row by row or column by column: the middle appears first while the edges slide outward.
///
/// It is the menu manager's tiled frame (`Create`) and the frame of prompts, menus, dialogue
/// boxes and pop-ups; its owner updates it as a component.
///
/// It answers to the menu frame's component type id (it is the game's only frame).
class TiledRectAnim : public tbMenuFrame {
public:
    static constexpr f32 kTileSize = 1.6f;
    static constexpr f32 kHiddenZ = -10000.0f;
    static constexpr int32 kVerticesPerTile = 4;
    static constexpr int32 kFloatsPerVertex = 5;
    static constexpr int32 kMaxRow = 255;

    enum RevealMode : int32 {
        kReveal_None = 0,
        kReveal_GrowRows = 1,
        kReveal_ShrinkRows = 2,
        kReveal_GrowColumns = 3,
        kReveal_ShrinkColumns = 4,
    };
    enum Corner : int32 { kCorner_TopLeft, kCorner_TopRight, kCorner_BottomLeft, kCorner_BottomRight, kCornerCount };
    enum Edge : int32 { kEdge_Left, kEdge_Right, kEdge_Top, kEdge_Bottom, kEdgeCount };
    enum ColumnPiece : int32 { kColumn_Top, kColumn_Side, kColumn_Bottom, kColumnPieceCount };
    /// The quarter turns of `WriteTileRotated`.
    enum Rotation : int32 { kRotate_None = 0, kRotate_Left = 1, kRotate_Right = 2, kRotate_Half = 3 };

    /// `type` picks the bundle and the pieces; `halfHeightRows` puts rows 0.8 units apart.
    explicit TiledRectAnim(int32 type, bool halfHeightRows = false);
    ~TiledRectAnim() override;

    void Update(float dt) override;

    /// Releases what the previous size loaded, then loads the bundle and makes a buffer of
    /// width x height tiles; `build` writes the tiles at once. A size of 0 or less keeps
    /// nothing.
    void SetSize(int32 width, int32 height, int32 build) override;
    void BuildTiles();

    void SetPosition(f32 x, f32 y, f32 z) override;
    const tbVector3& GetPosition() const { return m_position; }
    /// Where the rectangle must be placed for (0, 0) to be its centre.
    tbVector3 GetCenterOffset() const;
    void SetCenteredPosition(f32 x, f32 y, f32 z);
    /// The render object's depth bias.
    void SetDepth(f32 depth) override;
    f32 GetDepth() const;

    void SetVisible(bool visible);
    /// The menu frame's form of SetVisible.
    void SetHidden(bool shown) override { SetVisible(shown); }
    bool IsVisible() const { return m_visible; }
    /// The render object is in its pass (it joins it at the update after it is shown).
    bool IsShown() const;
    void SetRenderList(tbRenderPass* pass);
    tbRenderPass* GetRenderList() const { return m_renderPass; }
    void SetFollowTransform(const tbTransformComponent* transform, uint32 flags);
    void SetPalette(const tbTexture* palette);
    const tbTexture* GetPalette() const { return m_renderObject.m_palette; }
    void SetPaletteRow(f32 row);
    f32 GetPaletteRow() const { return m_renderObject.m_paletteCyclePhase; }
    /// Rows outside the rectangle are ignored. A hidden row stays hidden through the reveal
    /// and later builds until it is shown again or the size changes.
    void SetRowVisible(int32 row, bool visible);
    bool IsRowHidden(int32 row) const;

    /// Each starts its mode, arms the step timer and applies the reveal at once. The shown
    /// counts are kept: set them first to open a closed frame or close an open one.
    void StartGrowRows();
    void StartShrinkRows();
    void StartGrowColumns();
    void StartShrinkColumns();
    bool IsAnimating() const;
    /// Applies the current mode's visibility and edge displacement from the shown counts.
    void ApplyReveal();

    int32 GetTileIndex(int32 column, int32 row) const { return column + row * m_width; }
    /// The anchor of a tile relative to the rectangle's position.
    tbVector3 GetTileOffset(int32 column, int32 row) const;
    /// The four source vertices of frame `frameIndex` of the sequence `name`, or null when the
    /// bundle has no such sequence.
    const f32* GetPieceVertices(const char* name, int32 frameIndex) const;
    void WriteTile(f32* vertices, const f32* source, int32 tile, const tbVector3& offset) const;
    void WriteTileRotated(f32* vertices, const f32* source, int32 tile, const tbVector3& offset, int32 rotation) const;
    void MoveTile(f32* vertices, int32 tile, f32 dx, f32 dy, f32 dz);

    int32 GetType() const { return m_type; }
    int32 GetWidth() const { return m_width; }
    int32 GetHeight() const { return m_height; }
    int32 GetTileCount() const { return m_width * m_height; }
    /// The bundle the pieces are cut from in place of the type's own; it is loaded by the next
    /// SetSize.
    void SetBundlePath(const char* path) { m_bundlePath = path; }
    const char* GetBundlePath() const { return m_bundlePath; }
    /// The tiles' vertices (4 per tile, x y z u v each), or null before a size is loaded.
    const tbVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    /// A tile's reveal displacement, zero without tile offsets.
    tbVector3 GetTileDisplacement(int32 tile) const;
    bool HasTileOffsets() const { return m_tileOffsets != nullptr; }
    const tbParticleEffectAnimRenderer& GetRenderObject() const { return m_renderObject; }
    tbParticleEffectAnimRenderer& GetRenderObject() { return m_renderObject; }

    /// The menu manager's frame factory.
    static tbMenuFrame* Create(int32 style);

    // Pieces: null draws nothing there (the fill stays). Callers may set them after a
    // SetSize(..., false) and build themselves.
    const char* m_fillPiece = nullptr;
    const char* m_cornerPiece = nullptr;
    const char* m_cornerPieces[kCornerCount] = {};
    const char* m_barPiece = nullptr;
    const char* m_barPieces[kEdgeCount] = {};
    const char* m_columnPieces[kColumnPieceCount] = {};

    f32 m_scale = 1.0f;
    f32 m_yScale = 1.0f;
    int32 m_halfRowStart = -1;
    bool m_usePaletteLookup = false;

    int32 m_revealMode = kReveal_None;
    int32 m_rowsShown = 0;
    int32 m_columnsShown = 0;
    f32 m_stepTimer = 0.0f;
    f32 m_stepInterval = 1.0f / 30.0f;
    int32 m_stepCount = 1;
    bool m_symmetricColumns = false;
    /// Set by each reveal unless an interior tile stayed hidden.
    bool m_fullyRevealed = false;

private:
    void Release();
    void StepReveal();
    /// Writes one piece into a tile: unrotated when `rotation` is none; an empty tile when the
    /// piece is missing.
    void PlacePiece(f32* vertices, const char* piece, int32 tile, const tbVector3& offset, int32 rotation);
    void ShowTile(f32* vertices, int32 tile, bool shown);
    void DisplaceTile(f32* vertices, int32 tile, const tbVector3& target);
    void Commit();
    f32* Vertices();

    int32 m_type;
    bool m_halfHeightRows;
    const char* m_bundlePath = nullptr;
    int32 m_width = 0;
    int32 m_height = 0;
    f32* m_tileOffsets = nullptr;
    tbVertexBuffer* m_vertexBuffer = nullptr;
    tbVector3 m_position;
    const tbTransformComponent* m_follow = nullptr;
    uint32 m_followFlags = 0;
    bool m_visible = true;
    /// The rows SetRowVisible hid, a bit each.
    uint64 m_hiddenRows[(kMaxRow + 1) / 64] = {};
    tbRenderPass* m_renderPass = nullptr;
    tbParticleEffectAnimRenderer m_renderObject;
};
