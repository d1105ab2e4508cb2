#pragma once

#include "app/tbGameFlowTransition.h"
#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"

class tbShapeDraw;

/// The engine's transition: a kind (0 to 29) picks one of fourteen patterns and whether it
/// covers (forward) or uncovers (reversed), over a duration followed by a hold. Each update
/// queues the pattern's filled rectangles into a shape drawer in passTransition.
class tbGameFlowTransitionFade : public tbGameFlowTransition {
public:
    static constexpr int32 kKindCount = 30;
    static constexpr int32 kClockwiseWipeWidth = 26;
    static constexpr int32 kClockwiseWipeHeight = 16;
    static constexpr int32 kGridCells = kClockwiseWipeWidth * kClockwiseWipeHeight;
    static constexpr int32 kBlindStripes = 33;
    static constexpr int32 kRandomBlindEntries = 34;
    static constexpr f32 kStep = 1.6f;
    static constexpr uint32 kDefaultColor = 0xFF000000u;

    /// One filled rectangle of the pattern, in world units.
    struct Rect {
        f32 x0, y0, x1, y1, z;
        uint32 colour;
    };

    /// A pattern of kind (a tbTransitionKind) over duration seconds, then hold seconds; builds at once.
    tbGameFlowTransitionFade(int32 kind, float duration, float hold);
    ~tbGameFlowTransitionFade() override;

    /// Makes the drawer (room for the kind's rectangles) and the random table afresh. Without
    /// a render device there is no drawer and nothing is drawn; the timing still runs.
    void Build();
    /// Draws the pattern d units nearer the eye.
    void SetDepthOffset(float d);

    /// Advances the clock and queues this frame's rectangles.
    void Update(float dt) override;
    bool IsDone() const override { return m_elapsed > m_duration + m_hold; }
    bool IsHolding() const override { return m_elapsed > m_duration; }
    void SetHold(float hold) override { m_hold = hold; }
    float GetHold() const override { return m_hold; }
    float GetElapsed() const override { return m_elapsed; }

    /// elapsed / (duration + hold), clamped to [0, 1].
    float GetProgress() const;
    /// The pattern's position in [0, 1], running backward for uncovering kinds.
    float GetPatternTime() const;
    /// True for the uncovering kinds, whose pattern runs backward.
    bool IsReversed() const;
    int32 GetKind() const { return m_kind; }
    float GetDuration() const { return m_duration; }
    /// The pattern's colour (black by default).
    void SetColor(uint32 colour) { m_color = colour; }
    /// Kinds 18 and 19 draw 66 stripes; call Build() after setting it.
    void SetDoubled(bool doubled) { m_doubled = doubled; }
    const tbShapeDraw* GetShapeDraw() const { return m_shapeDraw; }
    /// The per-stripe or per-cell offsets Build drew for the random kinds; null for the others.
    const f32* GetRandomTable() const { return m_randomTable; }

    /// The default duration of a kind: 0.1 s for kinds 0 to 2, 0.75 s otherwise.
    static float DefaultDuration(int32 kind);
    /// Rectangles the kind may draw at most (the drawer holds two triangles for each).
    static int32 RectCapacity(int32 kind, bool doubled);

    /// The rectangles of the current pattern time into out (at most max); returns the count.
    int32 CollectRects(Rect* out, int32 max) const;

private:
    void FreeResources();
    /// The half screen in world units, from the device's game resolution.
    void GetHalfSize(f32* w, f32* h) const;
    bool SweepCovers(f32 px, f32 py, f32 t, f32 w, f32 h) const;
    /// Collects rectangles up to the caller's capacity.
    struct RectSink;
    /// The box, sides and bars kinds: bands growing in from two or four edges.
    void AddEdgeBands(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const;
    void AddWipe(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const;
    void AddCurtain(RectSink& sink, f32 w, f32 h, f32 t) const;
    void AddBlinds(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const;
    void AddRandomBlinds(RectSink& sink, f32 w, f32 h, uint32 solid) const;
    void AddCellWipe(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const;
    void AddFlashBars(RectSink& sink, f32 w, f32 h, f32 t) const;

    void* m_spare = nullptr;
    tbShapeDraw* m_shapeDraw = nullptr;
    int32 m_kind;
    float m_elapsed = 0.0f;
    float m_duration;
    uint32 m_color = kDefaultColor;
    float m_hold;
    f32* m_randomTable = nullptr;
    bool m_doubled = false;
    Rect* m_rects = nullptr;
    int32 m_rectCapacity = 0;
};
