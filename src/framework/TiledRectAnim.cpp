#include "framework/TiledRectAnim.h"

#include <cstdlib>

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
    m_stepTimer = 0.0f;
    m_columnsShown = 0;
    m_revealMode = kReveal_None;
    m_fullyRevealed = false;
    m_revealApplied = false;
    if (!m_renderPass) m_renderPass = &passMenu;
    Rebuild();
}

void TiledRectAnim::Rebuild() {
    delete m_shapeDraw;
    m_shapeDraw = nullptr;
    const int32 tiles = m_width * m_height;
    if (tiles <= 0 || !tbRenderDevice::Exists()) return;
    m_shapeDraw = new tbShapeDraw(m_shown ? m_renderPass : nullptr, 2 * tiles, 0);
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
    if (m_shapeDraw) m_shapeDraw->SetRenderPass(shown ? m_renderPass : nullptr);
}

void TiledRectAnim::SetRenderList(tbRenderPass* pass) {
    m_renderPass = pass;
    if (m_shapeDraw && m_shown) m_shapeDraw->SetRenderPass(pass);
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
        case kReveal_GrowColumns:
            return m_columnsShown < m_width;
        case kReveal_ShrinkColumns:
            return m_columnsShown > 0;
        default:
            return false;
    }
}

void TiledRectAnim::ApplyReveal() {
    m_revealApplied = true;
    m_fullyRevealed = true;
    f32 offset = 0.0f;
    for (int32 c = 1; c + 1 < m_width; ++c) {
        if (!GetColumnPlacement(c, &offset)) m_fullyRevealed = false;
    }
}

bool TiledRectAnim::GetColumnPlacement(int32 column, f32* offsetX) const {
    *offsetX = 0.0f;
    if (!m_revealApplied) return true;
    // Divisions truncate toward zero: a closed frame starts its edges near the centre.
    const int32 k = (m_columnsShown - m_width + 1) / 2;
    if (column == m_width - 1) {
        *offsetX = (m_symmetricColumns ? 1.0f : -1.0f) * kTileSize * f32(k);
        return true;
    }
    if (column == 0) {
        *offsetX = -kTileSize * f32(k);
        return true;
    }
    const int32 half = m_columnsShown / 2;
    if (std::abs(column - m_width / 2) > half) return false;
    if (m_symmetricColumns && m_columnsShown % 2 == 0 && std::abs(column - (m_width + 1) / 2) > half) return false;
    return true;
}

void TiledRectAnim::StepReveal() {
    if (m_revealMode == kReveal_GrowColumns && m_columnsShown < m_width) {
        m_columnsShown += m_stepCount;
        if (m_columnsShown > m_width) m_columnsShown = m_width;
    } else if (m_revealMode == kReveal_ShrinkColumns && m_columnsShown > 0) {
        m_columnsShown -= m_stepCount;
        if (m_columnsShown < 0) m_columnsShown = 0;
    }
    ApplyReveal();
}

void TiledRectAnim::Update(float dt) {
    // At most one reveal step per update, whatever the step interval.
    if (m_revealMode != kReveal_None && m_stepTimer > 0.0f) {
        m_stepTimer -= dt;
        if (m_stepTimer <= 0.0f) {
            m_stepTimer = m_stepInterval;
            StepReveal();
        }
    }
    if (!m_shapeDraw || !m_shown) return;
    // The frame's top-left corner is its position; rows run downward.
    for (int32 col = 0; col < m_width; ++col) {
        f32 offset = 0.0f;
        if (!GetColumnPlacement(col, &offset)) continue;
        for (int32 row = 0; row < m_height; ++row) {
            const bool border = row == 0 || col == 0 || row == m_height - 1 || col == m_width - 1;
            const tbVector3 centre((col + 0.5f) * kTileSize + offset, -(row + 0.5f) * kTileSize, 0.0f);
            m_shapeDraw->AddRect(tbShape(centre, kTileSize * 0.5f, kTileSize * 0.5f, 0.0f), StyleColour(m_style, border),
                                 true);
        }
    }
    m_shapeDraw->Update(dt);
}
