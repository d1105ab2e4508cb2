#pragma once

#include "anim/tbAnimComponent.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"

class tbAnimFrameSet;
class tbRenderPass;
class tbVertexBuffer;

/// A sprite that shows a moving window onto a large frame: only the part of the frame inside
/// the frame's "preview" rectangle is drawn, and the window drifts slowly across the frame in
/// a random direction, bouncing off its edges (the arena preview pictures of the menus).
class AnimScrollComponent : public tbAnimComponent {
    TB_COMPONENT_TYPE(AnimScrollComponent)

public:
    static constexpr f32 kSpeed = 3.0f;
    static constexpr f32 kStartDelay = 0.8f;

    explicit AnimScrollComponent(tbRenderPass* pass);
    ~AnimScrollComponent() override;

    /// Shows one still frame of the sequence with the window at its "preview" node.
    void Start(const char* sequence);
    void Update(float dt) override;

    /// Rounds x and y to the nearest screen pixel; a zero scale means the screen's pixels per
    /// world unit.
    static tbVector3 SnapToPixel(const tbVector3& v, const tbVector3& scale = tbVector3());

    const tbShape& GetWindow() const { return m_window; }
    const tbVector3& GetScrollPosition() const { return m_scroll; }
    void SetScrollPosition(const tbVector3& at) { m_scroll = at; }
    const tbVector3& GetDirection() const { return m_direction; }
    void SetDirection(const tbVector3& direction) { m_direction = direction; }
    f32 GetStartDelay() const { return m_startDelay; }
    bool HasWindow() const { return m_hasWindow; }
    /// The clipped copy of the frame's quads and how many of its vertices are drawn.
    const tbVertexBuffer* GetPrivateBuffer() const { return m_buffer; }
    int32 GetKeptVertexCount() const { return m_keptVertices; }

private:
    void Bounce();
    /// Points the sprite at the private buffer, rebuilding it when the frame or the window moved.
    void Clip(const tbVector3& snapped);
    void FreeBuffer();

    tbShape m_window;
    tbVector3 m_scroll;
    tbVector3 m_direction;
    f32 m_speed = 0.0f;
    f32 m_startDelay = 0.0f;
    f32 m_frameWidth = 0.0f;
    f32 m_frameHeight = 0.0f;
    tbVertexBuffer* m_buffer = nullptr;
    const tbAnimFrameSet* m_builtFrom = nullptr;
    tbVector3 m_lastSnapped;
    int32 m_keptVertices = 0;
    bool m_hasWindow = false;
};
