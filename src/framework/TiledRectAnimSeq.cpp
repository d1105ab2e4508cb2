#include "framework/TiledRectAnimSeq.h"

#include "anim/tbAnimComponent.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"

TiledRectAnimSeq::TiledRectAnimSeq() : m_renderPass(&passMenu) {}

TiledRectAnimSeq::~TiledRectAnimSeq() { Clear(); }

tbAnimComponent* TiledRectAnimSeq::GetTile(int32 index) const {
    return (m_tiles && index >= 0 && index < m_tileCount) ? m_tiles[index] : nullptr;
}

tbAnimComponent* TiledRectAnimSeq::GetTile(int32 column, int32 row) const {
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) return nullptr;
    return GetTile(column + row * m_columns);
}

void TiledRectAnimSeq::Clear() {
    for (int32 i = 0; i < m_tileCount; ++i) delete m_tiles[i];
    delete[] m_tiles;
    m_tiles = nullptr;
    m_tileCount = 0;
    m_columns = m_rows = 0;
}

void TiledRectAnimSeq::PlacePiece(int32 column, int32 row, const char* own, const char* fallback, f32 turn,
                                  const tbVector3& shift) {
    tbAnimComponent* tile = GetTile(column, row);
    if (!tile) return;
    const tbVector3 cell = m_position + tbVector3(kTileSize * f32(column), -kTileSize * f32(row), 0.0f);
    if (own) {
        tile->PlaySequence(own, -1, 1.0f, false);
        tile->SetAngle(0.0f);
        tile->SetPosition(cell);
    } else if (fallback) {
        tile->PlaySequence(fallback, -1, 1.0f, false);
        tile->SetAngle(turn);
        tile->SetPosition(cell + shift);
    }
}

void TiledRectAnimSeq::Build(int32 columns, int32 rows, bool stencilMasked) {
    Clear();
    if (columns <= 0 || rows <= 0) return;
    m_columns = columns;
    m_rows = rows;
    m_tileCount = columns * rows;
    m_tiles = new tbAnimComponent*[size_t(m_tileCount)];

    const char* topLeft = m_topLeftAnim;
    const char* topRight = m_topRightAnim;
    const char* bottomLeft = m_bottomLeftAnim;
    const char* bottomRight = m_bottomRightAnim;
    const char* left = m_leftAnim;
    const char* right = m_rightAnim;
    const char* center = m_centerAnim;
    // One column: the left and right pieces of a row are one tile, so a strip shows a top
    // cap, middle tiles and a bottom cap.
    if (columns == 1) {
        if (m_columnMiddleAnim) left = right = center = m_columnMiddleAnim;
        if (m_columnTopAnim) topLeft = topRight = m_columnTopAnim;
        if (m_columnBottomAnim) bottomLeft = bottomRight = m_columnBottomAnim;
    }

    for (int32 r = 0; r < rows; ++r) {
        for (int32 c = 0; c < columns; ++c) {
            auto* tile = new tbAnimComponent(m_renderPass);
            m_tiles[c + r * columns] = tile;
            tile->SetAnimResource(m_anbPath);
            const bool interior = c != 0 && c != columns - 1 && r != 0 && r != rows - 1;
            if (interior && center) tile->PlaySequence(center, -1, 1.0f, false);
            tile->SetPosition(m_position + tbVector3(kTileSize * f32(c), -kTileSize * f32(r), 0.0f));
            tile->Update(0.0f);
            tile->GetRenderObject().m_stencilMasked = stencilMasked ? 1 : 0;
        }
    }

    const int32 lastC = columns - 1, lastR = rows - 1;
    // The shifts keep a turned tile inside its own cell: a tile turns about its top-left corner.
    PlacePiece(0, 0, topLeft, m_cornerAnim, 0.0f, tbVector3());
    PlacePiece(lastC, 0, topRight, m_cornerAnim, -kHalfPi, tbVector3(kTileSize, 0.0f, 0.0f));
    PlacePiece(lastC, lastR, bottomRight, m_cornerAnim, kPi, tbVector3(kTileSize, -kTileSize, 0.0f));
    PlacePiece(0, lastR, bottomLeft, m_cornerAnim, kHalfPi, tbVector3(0.0f, -kTileSize, 0.0f));
    for (int32 c = 1; c < lastC; ++c) PlacePiece(c, 0, m_topAnim, m_barAnim, 0.0f, tbVector3());
    for (int32 c = 1; c < lastC; ++c)
        PlacePiece(c, lastR, m_bottomAnim, m_barAnim, kPi, tbVector3(kTileSize, -kTileSize, 0.0f));
    for (int32 r = 1; r < lastR; ++r)
        PlacePiece(lastC, r, right, m_barAnim, -kHalfPi, tbVector3(kTileSize, 0.0f, 0.0f));
    for (int32 r = 1; r < lastR; ++r) PlacePiece(0, r, left, m_barAnim, kHalfPi, tbVector3(0.0f, -kTileSize, 0.0f));

    for (int32 i = 0; i < m_tileCount; ++i) m_tiles[i]->SetAngle(m_tiles[i]->GetAngle() + m_rotation);
}

void TiledRectAnimSeq::Update(float dt) {
    for (int32 i = 0; i < m_tileCount; ++i) m_tiles[i]->Update(dt);
}

void TiledRectAnimSeq::SetVisible(bool visible) {
    for (int32 i = 0; i < m_tileCount; ++i) m_tiles[i]->SetVisible(visible);
}

void TiledRectAnimSeq::SetPosition(f32 x, f32 y, f32 z) {
    const tbVector3 next(x, y, z);
    const tbVector3 delta = next - m_position;
    m_position = next;
    for (int32 i = 0; i < m_tileCount; ++i) {
        tbAnimComponent* tile = m_tiles[i];
        if (tile->GetFollowTarget()) {
            tile->SetOffset(tile->GetOffset() + delta);
        } else {
            tile->SetPosition(tile->GetPosition() + delta);
        }
        tile->Update(0.0f);
    }
}

void TiledRectAnimSeq::SetScale(f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < m_tileCount; ++i) m_tiles[i]->SetScale(tbVector3(x, y, z));
}

void TiledRectAnimSeq::MultiplyScale(f32 x, f32 y, f32 z) {
    for (int32 i = 0; i < m_tileCount; ++i) {
        const tbVector3& s = m_tiles[i]->GetScale();
        m_tiles[i]->SetScale(tbVector3(s.x * x, s.y * y, s.z * z));
    }
}

void TiledRectAnimSeq::SetRotation(f32 angle) {
    for (int32 i = 0; i < m_tileCount; ++i) m_tiles[i]->SetAngle(angle);
}

void TiledRectAnimSeq::AttachTo(const tbTransformComponent* parent, int32 followFlags) {
    m_parent = parent;
    for (int32 i = 0; i < m_tileCount; ++i) {
        tbAnimComponent* tile = m_tiles[i];
        if (parent) tile->SetOffset(tile->GetPosition());
        tile->SetFollowTarget(parent, uint32(followFlags));
    }
}

void TiledRectAnimSeq::SetRenderPass(tbRenderPass* pass) {
    m_renderPass = pass;
    for (int32 i = 0; i < m_tileCount; ++i) m_tiles[i]->SetRenderPass(pass);
}
