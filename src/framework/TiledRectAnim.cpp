#include "framework/TiledRectAnim.h"

#include "math/tbShape.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"

namespace {
uint32 StyleColour(int32 style, bool border) {
    const uint32 shade = uint32(0x30 + (style * 0x25) % 0xA0);
    const uint32 c = border ? shade / 2 : shade;
    return 0xFF000000u | (c << 16) | (c << 8) | c;
}
}  // namespace

TiledRectAnim::TiledRectAnim(int32 style, int32 reserved) : m_style(style) { (void)reserved; }

TiledRectAnim::~TiledRectAnim() { delete m_shapeDraw; }

tbMenuFrame* TiledRectAnim::Create(int32 style) { return new TiledRectAnim(style, 0); }

void TiledRectAnim::SetSize(int32 widthTiles, int32 heightTiles, int32 mode) {
    (void)mode;
    m_width = widthTiles > 0 ? widthTiles : 0;
    m_height = heightTiles > 0 ? heightTiles : 0;
    m_tileData.assign(m_keepTileData ? size_t(m_width) * m_height * kWordsPerTile : 0, 0u);
    Rebuild();
}

void TiledRectAnim::Rebuild() {
    delete m_shapeDraw;
    m_shapeDraw = nullptr;
    const int32 tiles = m_width * m_height;
    if (tiles <= 0 || !tbRenderDevice::Exists()) return;
    m_shapeDraw = new tbShapeDraw(m_shown ? &passMenu : nullptr, 2 * tiles, 0);
    m_shapeDraw->SetPosition(tbVector3(m_position.x, m_position.y, m_position.z));
}

void TiledRectAnim::SetPosition(f32 x, f32 y, f32 z) {
    m_position = tbVector3(x, y, z);
    if (m_shapeDraw) m_shapeDraw->SetPosition(m_position);
}

void TiledRectAnim::SetDepth(f32 depth) { m_depth = depth; }

void TiledRectAnim::SetHidden(bool shown) {
    if (m_shown == shown) return;
    m_shown = shown;
    if (m_shapeDraw) m_shapeDraw->SetRenderPass(shown ? &passMenu : nullptr);
}

void TiledRectAnim::Update(float dt) {
    if (!m_shapeDraw || !m_shown) return;
    // The frame's top-left corner is its position; rows run downward.
    for (int32 row = 0; row < m_height; ++row) {
        for (int32 col = 0; col < m_width; ++col) {
            const bool border = row == 0 || col == 0 || row == m_height - 1 || col == m_width - 1;
            const tbVector3 centre((col + 0.5f) * kTileSize, -(row + 0.5f) * kTileSize, 0.0f);
            m_shapeDraw->AddRect(tbShape(centre, kTileSize * 0.5f, kTileSize * 0.5f, 0.0f), StyleColour(m_style, border),
                                 true);
        }
    }
    m_shapeDraw->Update(dt);
}
