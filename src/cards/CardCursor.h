#pragma once

#include "core/tbTypes.h"
#include "math/tbBezierCurve.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbAnimComponent;
class tbRenderPass;
class tbTexture;

/// The pointer with which the player picks cells and cards: it glides to a new target along a
/// short curve, idles with a small two-step wobble, and can switch to a glowing look.
class CardCursor : public tbComponentContainer, public tbComponent {
    TB_COMPONENT_TYPE(CardCursor)

public:
    enum Mode : int32 { kMode_Plain = 0, kMode_Glow = 1 };
    static constexpr f32 kMoveTime = 0.1f;
    /// A target this far above or below the screen's middle is a parked cursor: moves jump.
    static constexpr f32 kJumpHeight = 40.0f;

    CardCursor(const char* bundle, const char* sequence, tbRenderPass* pass = nullptr);

    void Update(float dt) override;

    void SetMode(int32 mode);
    int32 GetMode() const { return m_mode; }
    void SetRenderPass(tbRenderPass* pass);
    void SetPalette(const tbTexture* palette);
    void SetDrawPosition(const tbVector3& position);
    void SetTarget(const tbVector3& position);
    void MoveTo(const tbVector3& position, bool instant);
    void Offset(const tbVector3& delta);
    void SetDepth(f32 z);
    tbVector3 UpdateMove(f32 dt);
    void Animate(f32 dt);

    bool IsMoving() const { return m_moveProgress >= 0.0f; }
    const tbVector3& GetDrawPosition() const { return m_drawPosition; }
    const tbVector3& GetTarget() const { return m_path.m_points[3]; }
    tbAnimComponent* GetSprite() const { return m_pSprite; }
    /// The look it was created with.
    const char* GetBundle() const { return m_bundle; }
    const char* GetSequence() const { return m_sequence; }

private:
    tbBezierCurve m_path;
    f32 m_moveProgress = -1.0f;
    tbVector3 m_drawPosition;
    f32 m_clock = 0.0f;
    tbAnimComponent* m_pSprite;
    const char* m_bundle;
    const char* m_sequence;
    int32 m_mode = kMode_Plain;
};
