#include "framework/TiledRectAnim.h"

#include <cstdlib>
#include <cstring>

#include "anim/tbAnbFormat.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "framework/TiledRectStyles.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"
#include "scene/tbTransformComponent.h"

namespace {

constexpr int32 kFloatsPerTile = TiledRectAnim::kVerticesPerTile * TiledRectAnim::kFloatsPerVertex;
constexpr int32 kTypeHalfRowHidden = 13;
constexpr uint32 kTiledRectAnimFollowPosition = 1;

bool TiledRectAnimIsBundleAvailable(const char* path) {
    return tbAnbFormat::GetCache().Find(path) || tbFileReader::IsAvailable(path);
}

}  // namespace

TiledRectAnim::TiledRectAnim(int32 type, bool halfHeightRows) : m_type(type), m_halfHeightRows(halfHeightRows) {
    const TiledRectStyle& style = FindTiledRectStyle(type);
    m_bundlePath = style.bundle;
    m_fillPiece = style.fill;
    m_cornerPiece = style.corner;
    m_barPiece = style.bar;
    for (int32 i = 0; i < kCornerCount; ++i) m_cornerPieces[i] = style.corners[i];
    for (int32 i = 0; i < kEdgeCount; ++i) m_barPieces[i] = style.bars[i];
}

TiledRectAnim::~TiledRectAnim() {
    if (m_renderObject.IsLinked()) {
        if (m_renderPass) {
            m_renderPass->RemoveRenderObject(&m_renderObject);
        } else {
            m_renderObject.m_listNode.Unlink();
        }
    }
    Release();
}

tbMenuFrame* TiledRectAnim::Create(int32 style) { return new TiledRectAnim(style, false); }

void TiledRectAnim::Release() {
    std::free(m_tileOffsets);
    m_tileOffsets = nullptr;
    if (m_vertexBuffer) {
        if (tbRenderDevice::Exists()) {
            tbRenderDevice::GetInstance()->QueueFree(m_vertexBuffer);
        } else {
            delete m_vertexBuffer;
        }
    }
    m_vertexBuffer = nullptr;
    m_renderObject.m_vertexBuffer = nullptr;
    m_renderObject.m_texture = nullptr;
    m_renderObject.ReleaseResources();
}

// ---------------------------------------------------------------------------------------------
// Size and building

void TiledRectAnim::SetSize(int32 width, int32 height, int32 build) {
    Release();
    std::memset(m_hiddenRows, 0, sizeof(m_hiddenRows));
    if (width <= 0 || height <= 0) {
        m_width = m_height = 0;
        m_stepTimer = 0.0f;
        m_rowsShown = m_columnsShown = 0;
        m_revealMode = kReveal_None;
        m_fullyRevealed = false;
        return;
    }
    m_width = width;
    m_height = height;
    // An allocation failure leaves the offsets absent; the reveal then asks again.
    if (m_useTileOffsets) m_tileOffsets = static_cast<f32*>(std::calloc(size_t(GetTileCount()) * 3, sizeof(f32)));
    m_stepTimer = 0.0f;
    m_rowsShown = 0;
    m_columnsShown = 0;
    m_revealMode = kReveal_None;
    m_fullyRevealed = false;

    if (!m_renderPass) {
        if (m_renderObject.IsLinked()) m_renderObject.m_listNode.Unlink();
        m_renderPass = &passMenu;
    }
    if (!tbRenderDevice::Exists()) return;
    if (!TiledRectAnimIsBundleAvailable(m_bundlePath)) {
        // Reported once per name, however many frames use it.
        tbLogOnceKey(tbHash::HashString(m_bundlePath),
                     "TiledRectAnim: the tile bundle \"%s\" is not in the data; its frames stay empty\n", m_bundlePath);
        return;
    }
    if (!m_renderObject.SetAnimResource(m_bundlePath)) return;
    if (m_renderObject.m_bundle->GetBundle().GetU32(tbAnbFormat::kSingleTextureField) == 0) {
        TB_ASSERT_TEXT("m_singleTexture", "%s is not drawn from one texture", m_bundlePath);
        m_renderObject.ReleaseResources();
        return;
    }
    // The lookup's palette serves bundles without one of their own; otherwise none is used
    // until the owner sets one.
    m_renderObject.m_palette = m_usePaletteLookup ? m_renderObject.GetSharedPalette() : nullptr;
    m_renderObject.m_texture = m_renderObject.GetFrameTexture(m_renderObject.m_palette != nullptr);
    m_vertexBuffer = new tbVertexBuffer(tbVertexFormat::kFormat_PosTex, GetTileCount() * kVerticesPerTile,
                                        tbVertexBuffer::kUsage_Static);
    m_renderObject.m_vertexBuffer = m_vertexBuffer;
    if (build) BuildTiles();
}

f32* TiledRectAnim::Vertices() {
    return m_vertexBuffer ? static_cast<f32*>(m_vertexBuffer->GetWriteBuffer(0)) : nullptr;
}

void TiledRectAnim::Commit() {
    if (m_vertexBuffer) m_vertexBuffer->Commit();
}

const f32* TiledRectAnim::GetPieceVertices(const char* name, int32 frameIndex) const {
    const tbAnbFormat* bundle = m_renderObject.m_bundle;
    if (!bundle || !name) return nullptr;
    const tbSceneNode sequence = bundle->FindSequence(tbHash::HashString(name));
    if (!sequence.IsValid()) return nullptr;
    const int32 count = int32(sequence.GetU32(tbAnbFormat::kSequenceFrameCountField));
    if (frameIndex < 0 || frameIndex >= count) {
        TB_ASSERT_TEXT("index < GetSize()", "frame %i of %i in %s", frameIndex, count, name);
        return nullptr;
    }
    const uint32 frame = sequence.GetChild(uint32(frameIndex)).GetU32(tbAnbFormat::kEntryFrameField);
    return m_renderObject.GetFirstQuad(frame);
}

void TiledRectAnim::WriteTile(f32* vertices, const f32* source, int32 tile, const tbVector3& offset) const {
    WriteTileRotated(vertices, source, tile, offset, kRotate_None);
}

void TiledRectAnim::WriteTileRotated(f32* vertices, const f32* source, int32 tile, const tbVector3& offset,
                                     int32 rotation) const {
    f32* out = vertices + size_t(tile) * kFloatsPerTile;
    for (int32 k = 0; k < kVerticesPerTile; ++k) {
        const f32* in = source + k * kFloatsPerVertex;
        const f32 x = in[0], y = in[1];
        f32 rx = x, ry = y;
        switch (rotation) {
            case kRotate_Left:
                rx = -y;
                ry = x;
                break;
            case kRotate_Right:
                rx = y;
                ry = -x;
                break;
            case kRotate_Half:
                rx = -x;
                ry = -y;
                break;
            default: break;
        }
        f32* o = out + k * kFloatsPerVertex;
        o[0] = rx + offset.x;
        o[1] = ry + offset.y;
        o[2] = 0.0f;
        o[3] = in[3];
        o[4] = in[4];
    }
}

void TiledRectAnim::PlacePiece(f32* vertices, const char* piece, int32 tile, const tbVector3& offset, int32 rotation) {
    const f32* source = GetPieceVertices(piece, 0);
    if (!source) {
        // An empty tile: four vertices at one point draw nothing.
        std::memset(vertices + size_t(tile) * kFloatsPerTile, 0, sizeof(f32) * kFloatsPerTile);
        tbLogOnceKey(tbHash::HashString(m_bundlePath) ^ tbHash::HashString(piece),
                     "TiledRectAnim: \"%s\" has no piece \"%s\"; its tiles stay empty\n", m_bundlePath, piece);
        return;
    }
    WriteTileRotated(vertices, source, tile, offset, rotation);
}

void TiledRectAnim::BuildTiles() {
    f32* v = Vertices();
    if (!v) return;
    const int32 w = m_width, h = m_height;
    const bool oneColumn = w == 1;
    const tbVector3 right(kTileSize, 0.0f, 0.0f), down(0.0f, -kTileSize, 0.0f);
    auto anchor = [this](int32 c, int32 r) { return GetTileOffset(c, r); };

    if (m_fillPiece) {
        for (int32 r = 0; r < h; ++r) {
            for (int32 c = 0; c < w; ++c) PlacePiece(v, m_fillPiece, GetTileIndex(c, r), anchor(c, r), kRotate_None);
        }
    }
    // Corners, then edges: where cells coincide (a width or height of 1 or 2) the later wins.
    struct CornerStep {
        int32 corner, column, row, rotation;
        tbVector3 shift;
        int32 columnPiece;
    };
    const CornerStep corners[] = {
        {kCorner_TopLeft, 0, 0, kRotate_None, tbVector3(), kColumn_Top},
        {kCorner_TopRight, w - 1, 0, kRotate_Right, right, kColumn_Top},
        {kCorner_BottomRight, w - 1, h - 1, kRotate_Half, right + down, kColumn_Bottom},
        {kCorner_BottomLeft, 0, h - 1, kRotate_Left, down, kColumn_Bottom},
    };
    for (const CornerStep& s : corners) {
        const int32 tile = GetTileIndex(s.column, s.row);
        const tbVector3 at = anchor(s.column, s.row);
        if (oneColumn && m_columnPieces[s.columnPiece]) {
            PlacePiece(v, m_columnPieces[s.columnPiece], tile, at, kRotate_None);
        } else if (m_cornerPieces[s.corner]) {
            PlacePiece(v, m_cornerPieces[s.corner], tile, at, kRotate_None);
        } else if (m_cornerPiece) {
            PlacePiece(v, m_cornerPiece, tile, at + s.shift, s.rotation);
        }
    }
    struct EdgeStep {
        int32 edge;
        bool horizontal;
        int32 line;  ///< the row of a horizontal edge, the column of a vertical one
        int32 rotation;
        tbVector3 shift;
    };
    const EdgeStep edges[] = {
        {kEdge_Top, true, 0, kRotate_None, tbVector3()},
        {kEdge_Bottom, true, h - 1, kRotate_Half, right + down},
        {kEdge_Right, false, w - 1, kRotate_Right, right},
        {kEdge_Left, false, 0, kRotate_Left, down},
    };
    for (const EdgeStep& s : edges) {
        const char* overridePiece = m_barPieces[s.edge];
        const char* sidePiece = !s.horizontal && oneColumn ? m_columnPieces[kColumn_Side] : nullptr;
        if (!overridePiece && !m_barPiece && !sidePiece) continue;
        const int32 count = s.horizontal ? w - 2 : h - 2;
        for (int32 i = 1; i <= count; ++i) {
            const int32 c = s.horizontal ? i : s.line;
            const int32 r = s.horizontal ? s.line : i;
            const int32 tile = GetTileIndex(c, r);
            if (sidePiece) {
                PlacePiece(v, sidePiece, tile, anchor(c, r), kRotate_None);
            } else if (overridePiece) {
                PlacePiece(v, overridePiece, tile, anchor(c, r), kRotate_None);
            } else {
                PlacePiece(v, m_barPiece, tile, anchor(c, r) + s.shift, s.rotation);
            }
        }
    }
    // The tiles stand at their anchors again.
    if (m_tileOffsets) std::memset(m_tileOffsets, 0, sizeof(f32) * 3 * size_t(GetTileCount()));
    Commit();
    if (m_type == kTypeHalfRowHidden) SetRowVisible(1, false);
    for (int32 r = 0; r < m_height && r <= kMaxRow; ++r) {
        if (IsRowHidden(r)) SetRowVisible(r, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Placement

tbVector3 TiledRectAnim::GetTileOffset(int32 column, int32 row) const {
    const f32 h = m_halfHeightRows ? 0.5f : 1.0f;
    const f32 r = (m_halfRowStart >= 0 && row >= m_halfRowStart) ? f32(row) - 0.5f : f32(row);
    return tbVector3(f32(column) * kTileSize * m_scale, -r * kTileSize * m_scale * h * m_yScale, 0.0f);
}

tbVector3 TiledRectAnim::GetCenterOffset() const {
    // Both divisions truncate: an odd height sits half a tile low.
    f32 x = -f32(m_width / 2) * kTileSize;
    if (m_width % 2 != 0) x -= kTileSize * 0.5f;
    return tbVector3(x, f32(m_height / 2) * kTileSize, 0.0f);
}

void TiledRectAnim::SetPosition(f32 x, f32 y, f32 z) { m_position = tbVector3(x, y, z); }

void TiledRectAnim::SetCenteredPosition(f32 x, f32 y, f32 z) {
    const tbVector3 c = GetCenterOffset();
    SetPosition(c.x + x, c.y + y, c.z + z);
}

void TiledRectAnim::SetDepth(f32 depth) { m_renderObject.m_drawDepth = depth; }

f32 TiledRectAnim::GetDepth() const { return m_renderObject.m_drawDepth; }

void TiledRectAnim::SetFollowTransform(const tbTransformComponent* transform, uint32 flags) {
    m_follow = transform;
    m_followFlags = flags;
}

// ---------------------------------------------------------------------------------------------
// Visibility and drawing

bool TiledRectAnim::IsShown() const { return m_renderObject.IsLinked(); }

void TiledRectAnim::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    if (!visible && m_renderObject.IsLinked() && m_renderPass) m_renderPass->RemoveRenderObject(&m_renderObject);
}

void TiledRectAnim::SetRenderList(tbRenderPass* pass) {
    if (m_renderObject.IsLinked()) {
        if (m_renderPass) {
            m_renderPass->RemoveRenderObject(&m_renderObject);
        } else {
            m_renderObject.m_listNode.Unlink();
        }
    }
    m_renderPass = pass;
}

void TiledRectAnim::SetPalette(const tbTexture* palette) {
    m_renderObject.m_palette = palette;
    m_renderObject.m_texture = m_renderObject.GetFrameTexture(palette != nullptr);
}

void TiledRectAnim::SetPaletteRow(f32 row) { m_renderObject.m_paletteCyclePhase = row; }

void TiledRectAnim::ShowTile(f32* vertices, int32 tile, bool shown) {
    if (!vertices) return;
    f32* v = vertices + size_t(tile) * kFloatsPerTile;
    for (int32 k = 0; k < kVerticesPerTile; ++k) v[k * kFloatsPerVertex + 2] = shown ? 0.0f : kHiddenZ;
}

bool TiledRectAnim::IsRowHidden(int32 row) const {
    if (row < 0 || row > kMaxRow) return false;
    return (m_hiddenRows[row / 64] >> (row % 64)) & 1u;
}

void TiledRectAnim::SetRowVisible(int32 row, bool visible) {
    if (row < 0 || row > kMaxRow || row >= m_height) return;
    const uint64 bit = uint64(1) << (row % 64);
    if (visible) {
        m_hiddenRows[row / 64] &= ~bit;
    } else {
        m_hiddenRows[row / 64] |= bit;
    }
    f32* v = Vertices();
    if (!v) return;
    for (int32 c = 0; c < m_width; ++c) ShowTile(v, GetTileIndex(c, row), visible);
    Commit();
}

tbVector3 TiledRectAnim::GetTileDisplacement(int32 tile) const {
    if (!m_tileOffsets || tile < 0 || tile >= GetTileCount()) return tbVector3();
    const f32* o = m_tileOffsets + size_t(tile) * 3;
    return tbVector3(o[0], o[1], o[2]);
}

void TiledRectAnim::MoveTile(f32* vertices, int32 tile, f32 dx, f32 dy, f32 dz) {
    if (m_tileOffsets) {
        f32* o = m_tileOffsets + size_t(tile) * 3;
        o[0] += dx;
        o[1] += dy;
        o[2] += dz;
    }
    if (!vertices) return;
    f32* v = vertices + size_t(tile) * kFloatsPerTile;
    for (int32 k = 0; k < kVerticesPerTile; ++k) {
        v[k * kFloatsPerVertex + 0] += dx;
        v[k * kFloatsPerVertex + 1] += dy;
    }
}

void TiledRectAnim::DisplaceTile(f32* vertices, int32 tile, const tbVector3& target) {
    const tbVector3 current = GetTileDisplacement(tile);
    MoveTile(vertices, tile, target.x - current.x, target.y - current.y, target.z - current.z);
}

// ---------------------------------------------------------------------------------------------
// Reveal

void TiledRectAnim::StartGrowRows() {
    m_revealMode = kReveal_GrowRows;
    m_stepTimer = m_stepInterval;
    ApplyReveal();
}

void TiledRectAnim::StartShrinkRows() {
    m_revealMode = kReveal_ShrinkRows;
    m_stepTimer = m_stepInterval;
    ApplyReveal();
}

void TiledRectAnim::StartGrowColumns() {
    m_revealMode = kReveal_GrowColumns;
    m_stepTimer = m_stepInterval;
    ApplyReveal();
}

void TiledRectAnim::StartShrinkColumns() {
    m_revealMode = kReveal_ShrinkColumns;
    m_stepTimer = m_stepInterval;
    ApplyReveal();
}

bool TiledRectAnim::IsAnimating() const {
    switch (m_revealMode) {
        case kReveal_GrowRows: return m_rowsShown < m_height;
        case kReveal_ShrinkRows: return m_rowsShown > 0;
        case kReveal_GrowColumns: return m_columnsShown < m_width;
        case kReveal_ShrinkColumns: return m_columnsShown > 0;
        default: return false;
    }
}

void TiledRectAnim::ApplyReveal() {
    const int32 w = m_width, h = m_height;
    m_fullyRevealed = true;
    if (w <= 0 || h <= 0) return;
    // Without the displacement record every step would move the edges by the whole target
    // again; a frame that reveals keeps one whether or not its owner asked for it.
    if (!m_tileOffsets) m_tileOffsets = static_cast<f32*>(std::calloc(size_t(GetTileCount()) * 3, sizeof(f32)));
    f32* v = Vertices();
    const bool columns = m_revealMode == kReveal_GrowColumns || m_revealMode == kReveal_ShrinkColumns;
    if (!columns) {
        // Divisions truncate toward zero.
        const f32 edge = kTileSize * f32((m_rowsShown - h + 1) / 2);
        for (int32 r = 0; r < h; ++r) {
            const bool top = r == 0, bottom = r == h - 1;
            const bool revealed = top || bottom || std::abs(r - h / 2) <= m_rowsShown / 2;
            if (!revealed) m_fullyRevealed = false;
            // A row its owner hid stays hidden, and does not keep the frame from counting as open.
            const bool shown = revealed && !IsRowHidden(r);
            for (int32 c = 0; c < w; ++c) {
                const int32 tile = GetTileIndex(c, r);
                ShowTile(v, tile, shown);
                if (bottom) {
                    DisplaceTile(v, tile, tbVector3(0.0f, -edge, 0.0f));
                } else if (top) {
                    DisplaceTile(v, tile, tbVector3(0.0f, edge, 0.0f));
                }
            }
        }
    } else {
        const f32 edge = kTileSize * f32((m_columnsShown - w + 1) / 2);
        const int32 half = m_columnsShown / 2;
        const bool evenSymmetric = m_symmetricColumns && m_columnsShown % 2 == 0;
        for (int32 c = 0; c < w; ++c) {
            const bool left = c == 0, rightEdge = c == w - 1;
            bool shown = left || rightEdge || std::abs(c - w / 2) <= half;
            if (!left && !rightEdge && evenSymmetric && std::abs(c - (w + 1) / 2) > half) shown = false;
            if (!shown) m_fullyRevealed = false;
            for (int32 r = 0; r < h; ++r) {
                const int32 tile = GetTileIndex(c, r);
                ShowTile(v, tile, shown && !IsRowHidden(r));
                if (rightEdge) {
                    DisplaceTile(v, tile, tbVector3(m_symmetricColumns ? edge : -edge, 0.0f, 0.0f));
                } else if (left) {
                    DisplaceTile(v, tile, tbVector3(-edge, 0.0f, 0.0f));
                }
            }
        }
    }
    Commit();
}

void TiledRectAnim::StepReveal() {
    switch (m_revealMode) {
        case kReveal_GrowRows:
            if (m_rowsShown >= m_height) return;
            m_rowsShown = m_rowsShown + m_stepCount < m_height ? m_rowsShown + m_stepCount : m_height;
            break;
        case kReveal_ShrinkRows:
            if (m_rowsShown <= 0) return;
            m_rowsShown = m_rowsShown - m_stepCount > 0 ? m_rowsShown - m_stepCount : 0;
            break;
        case kReveal_GrowColumns:
            if (m_columnsShown >= m_width) return;
            m_columnsShown = m_columnsShown + m_stepCount < m_width ? m_columnsShown + m_stepCount : m_width;
            break;
        case kReveal_ShrinkColumns:
            if (m_columnsShown <= 0) return;
            m_columnsShown = m_columnsShown - m_stepCount > 0 ? m_columnsShown - m_stepCount : 0;
            break;
        default: return;
    }
    ApplyReveal();
}

void TiledRectAnim::Update(float dt) {
    // At most one step per update, whatever the step interval.
    if (m_revealMode != kReveal_None && m_stepTimer > 0.0f) {
        m_stepTimer -= dt;
        if (m_stepTimer <= 0.0f) {
            m_stepTimer = m_stepInterval;
            StepReveal();
        }
    }
    tbVector3 translation = m_position;
    if (m_follow && (m_followFlags & kTiledRectAnimFollowPosition)) translation += m_follow->GetPosition();
    m_renderObject.m_transform.m[3] = translation.x;
    m_renderObject.m_transform.m[7] = translation.y;
    m_renderObject.m_transform.m[11] = translation.z;

    if (m_visible && !m_renderObject.IsLinked() && m_renderPass) {
        m_renderPass->AddRenderObject(&m_renderObject);
    } else if (!m_visible && m_renderObject.IsLinked() && m_renderPass) {
        m_renderPass->RemoveRenderObject(&m_renderObject);
    }
}
