#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
class tbRenderPass;

/// A scroll bar: a column (or row) of background segments and a slider showing a scroll
/// fraction. Its anims follow the actor's transform.
class MenuVScrollBar : public tbActor {
public:
    enum Orientation : int32 { kVertical, kHorizontal };
    static constexpr const char* kBundle = "menus/cursors.anb";
    static constexpr f32 kSegmentSpacing = 1.6f;

    /// `length` segments (truncated).
    MenuVScrollBar(tbEnv* env, tbRenderPass* pass, f32 length, Orientation orientation = kVertical);
    ~MenuVScrollBar() override = default;

    /// Vertical bar: 0 puts the slider at the top (y 1.5), 1 a bar's length lower.
    void SetScrollFraction(f32 fraction);
    /// Horizontal bar: 0 puts the slider at x -0.1, 1 a bar's length to the right.
    void SetScrollFractionH(f32 fraction);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    f32 GetFraction() const { return m_fraction; }
    int32 GetSegmentCount() const { return m_segmentCount; }
    tbAnimComponent* GetSlider() const { return m_slider; }
    tbAnimComponent* GetSegment(int32 i) const { return m_backs[size_t(i)]; }

private:
    tbAnimComponent* MakeAnim(tbRenderPass* pass, const char* sequence, const tbVector3& offset, bool turned);

    tbAnimComponent* m_slider = nullptr;
    std::vector<tbAnimComponent*> m_backs;
    int32 m_segmentCount;
    f32 m_fraction = 0.0f;
    bool m_visible = true;
};
