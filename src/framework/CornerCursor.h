#pragma once

#include "core/tbTypes.h"
#include "framework/MenuCursor.h"
#include "math/tbVector3.h"

class tbAnimComponent;
class tbMenuItem;
class tbRenderPass;
class tbTextComponent;

/// The menu cursor of four animated corner brackets round the selected entry, pulsed
/// outward for 49 frames of every 100. A menu manager moves it as its listener; owners can
/// also aim it at an item, a text or an anim themselves.
class CornerCursor : public MenuCursor {
    TB_COMPONENT_TYPE(CornerCursor)

public:
    enum Style : int32 { kStyle_Default = 0, kStyle_Zova = 1, kStyle_BlackAndWhite = 2 };
    enum Corner : int32 { kCorner_LowerLeft, kCorner_LowerRight, kCorner_UpperLeft, kCorner_UpperRight, kCornerCount };
    static constexpr int32 kPalette_Default = 158;
    static constexpr int32 kPalette_Red = 159;
    static constexpr int32 kPalette_Green = 160;

    explicit CornerCursor(int32 style = kStyle_Default);
    ~CornerCursor() override;

    void Update(float dt) override;

    /// Rebuilds the four corner anims in the style's bundle.
    void SetStyle(int32 style);
    int32 GetStyle() const { return m_style; }

    void MoveToItem(tbMenuItem* item);
    /// `line` -1 brackets the whole text.
    void MoveToText(tbTextComponent* text, int32 line);
    void MoveToAnim(tbAnimComponent* anim);
    void SetHalfSize(const tbVector3& halfSize) { m_halfSize = halfSize; }
    const tbVector3& GetHalfSize() const { return m_halfSize; }
    void SetRenderPass(tbRenderPass* pass);
    void SetPaletteDefault();
    void SetPaletteRed();
    void SetPaletteGreen();

    // The menu manager's listener.
    void SetVisible(bool visible) override;
    using MenuCursor::SetOffset;
    void SetOffset(f32 x, f32 y, f32 z) override;
    void Snap() override;
    void OnSelectionChanged(tbMenuItem* item, bool silent) override;

    bool IsVisible() const { return m_visible; }
    bool IsPulseOn() const { return m_pulse; }
    tbAnimComponent* GetCorner(int32 corner) const { return m_corners[corner]; }

    tbVector3 m_halfSize{1.0f, 1.0f, 1.0f};
    f32 m_scale = 1.0f;
    f32 m_minHalfSize = 0.5f;
    tbVector3 m_defaultHalfSize{1.0f, 1.0f, 1.0f};
    tbVector3 m_padding;
    tbVector3 m_offset;
    tbVector3 m_styleOffset;
    f32 m_time = 0.0f;
    bool m_timeRunning = true;
    bool m_noPulse = false;
    bool m_useTargetOffset = true;
    bool m_addTargetPosition = false;
    bool m_multiLineText = false;

private:
    void DeleteCorners();
    void SetPalette(int32 index);

    int32 m_style = kStyle_Default;
    tbAnimComponent* m_corners[kCornerCount] = {};
    tbRenderPass* m_renderPass = nullptr;
    tbVector3 m_spread{1.0f, 1.0f, 1.0f};
    tbVector3 m_cornerExtra[kCornerCount];
    bool m_visible = true;
    bool m_pulse = false;
};
