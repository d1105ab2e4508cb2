#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "ui/tbMenuFrame.h"

class tbShapeDraw;

/// A menu frame made of 1.6-unit tiles in a style of the HUD tile set. Hidden until shown.
/// Until the HUD tile art is loaded by the game, each tile is drawn as a flat square in the
/// style's colour, the border tiles darker than the inner ones.
class TiledRectAnim : public tbMenuFrame {
public:
    static constexpr f32 kTileSize = 1.6f;
    static constexpr int32 kWordsPerTile = 3;

    TiledRectAnim(int32 style, int32 reserved);
    ~TiledRectAnim() override;

    void Update(float dt) override;
    void SetSize(int32 widthTiles, int32 heightTiles, int32 mode) override;
    void SetPosition(f32 x, f32 y, f32 z) override;
    void SetDepth(f32 depth) override;
    void SetHidden(bool shown) override;

    int32 GetStyle() const { return m_style; }
    int32 GetWidth() const { return m_width; }
    int32 GetHeight() const { return m_height; }
    bool IsShown() const { return m_shown; }
    const tbVector3& GetPosition() const { return m_position; }
    f32 GetDepth() const { return m_depth; }
    const std::vector<uint32>& GetTileData() const { return m_tileData; }

    /// The menu manager's frame factory.
    static tbMenuFrame* Create(int32 style);

private:
    void Rebuild();

    int32 m_style;
    int32 m_width = 0;
    int32 m_height = 0;
    tbVector3 m_position;
    f32 m_depth = 0.0f;
    bool m_shown = false;
    std::vector<uint32> m_tileData;
    tbShapeDraw* m_shapeDraw = nullptr;
};
