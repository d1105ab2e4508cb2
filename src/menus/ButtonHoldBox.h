#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "ui/tbMenuItem.h"

class tbRenderPass;
class tbShapeDraw;

/// The hold-to-confirm bar of a menu: a white outline, a black bar and the bar filled from
/// the left by how far the hold has come (0 to 1).
class ButtonHoldBox : public tbMenuItem {
public:
    static constexpr uint32 kDefaultFill = 0xFFFCC038u;
    static constexpr f32 kOutlineWidth = 11.4f;
    static constexpr f32 kOutlineHeight = 2.6f;
    static constexpr f32 kBarWidth = 11.2f;
    static constexpr f32 kBarHeight = 2.4f;

    /// A null pass draws in the menu pass.
    explicit ButtonHoldBox(tbRenderPass* pass = nullptr);
    ~ButtonHoldBox() override;

    void SetPosition(const tbVector3& position);
    const tbVector3& GetPosition() const { return m_position; }
    /// Clamped to 0..1.
    void SetAmount(f32 amount);
    f32 GetAmount() const { return m_amount; }
    void SetFillColour(uint32 colour);
    uint32 GetFillColour() const { return m_fillColour; }
    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    /// The filled part's width in world units.
    f32 GetFillWidth() const;

private:
    /// Hands the drawers this state's shapes; they draw them every frame until the next change.
    void Redraw();

    tbVector3 m_position;
    uint32 m_fillColour = kDefaultFill;
    f32 m_amount = 0.0f;
    bool m_shown = true;
    tbShapeDraw* m_outline = nullptr;
    tbShapeDraw* m_bar = nullptr;
    tbShapeDraw* m_fill = nullptr;
};
