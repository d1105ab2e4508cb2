#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "ui/tbMenuFrame.h"

class tbRenderPass;
class tbShapeDraw;

/// A menu frame made of 1.6-unit tiles in a style of the HUD tile set. Hidden until shown.
/// Until the HUD tile art is loaded by the game, each tile is drawn as a flat square in the
/// style's colour, the border tiles darker than the inner ones.
///
/// A frame can open column by column: the columns appear from the centre while its edge
/// columns slide outward (or the reverse when it closes).
class TiledRectAnim : public tbMenuFrame {
public:
    static constexpr f32 kTileSize = 1.6f;
    static constexpr int32 kWordsPerTile = 3;

    enum RevealMode : int32 { kReveal_None = 0, kReveal_GrowColumns = 3, kReveal_ShrinkColumns = 4 };

    TiledRectAnim(int32 style, int32 reserved);
    ~TiledRectAnim() override;

    void Update(float dt) override;
    void SetSize(int32 widthTiles, int32 heightTiles, int32 mode) override;
    void SetPosition(f32 x, f32 y, f32 z) override;
    void SetDepth(f32 depth) override;
    void SetHidden(bool shown) override;
    /// The pass the frame draws in from now on; without one, SetSize takes the menu pass.
    void SetRenderList(tbRenderPass* pass);
    tbRenderPass* GetRenderList() const { return m_renderPass; }

    /// Columns appear from the shown count on, `m_stepCount` every `m_stepInterval`; the
    /// first step is taken at the next update. The shown count is not reset.
    void StartGrowColumns();
    void StartShrinkColumns();
    bool IsAnimating() const;
    /// Applies the shown count now (callers that set `m_columnsShown` themselves).
    void ApplyReveal();

    int32 GetStyle() const { return m_style; }
    int32 GetWidth() const { return m_width; }
    int32 GetHeight() const { return m_height; }
    bool IsShown() const { return m_shown; }
    const tbVector3& GetPosition() const { return m_position; }
    f32 GetDepth() const { return m_depth; }
    const std::vector<uint32>& GetTileData() const { return m_tileData; }
    /// Where column c is drawn, as a tile offset from its place, and whether it shows.
    bool GetColumnPlacement(int32 column, f32* offsetX) const;

    /// The menu manager's frame factory.
    static tbMenuFrame* Create(int32 style);

    int32 m_revealMode = kReveal_None;
    int32 m_columnsShown = 0;
    f32 m_stepTimer = 0.0f;
    f32 m_stepInterval = 1.0f / 30.0f;
    int32 m_stepCount = 1;
    bool m_symmetricColumns = false;
    /// Set by each reveal unless an interior column stayed hidden.
    bool m_fullyRevealed = false;

private:
    void Rebuild();
    void StepReveal();

    int32 m_style;
    int32 m_width = 0;
    int32 m_height = 0;
    tbVector3 m_position;
    f32 m_depth = 0.0f;
    bool m_shown = false;
    bool m_revealApplied = false;
    std::vector<uint32> m_tileData;
    tbRenderPass* m_renderPass = nullptr;
    tbShapeDraw* m_shapeDraw = nullptr;
};
