#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "world/tbCameraShakeRandom.h"

class tbPhysicsComponentBox2D;

/// A hawfel ("barHawfel", "airshipHawfel"): a bird that flies diagonally at a steady speed and
/// bounces off walls, ceilings, floors and, once it has been on the screen, the screen's edges.
/// While it talks it hangs in the air, trembling, and faces the hero.
class HawfelBehavior : public NPCBehavior {
public:
    static constexpr f32 kSpeed = 9.0f;
    static constexpr f32 kDrawDepth = 2.8f;
    static constexpr f32 kEdgeMargin = -1.0f;
    static constexpr f32 kTremble = 20.0f, kTrembleScale = 0.1f;
    static constexpr f32 kPaletteCycle = 0.8f;

    explicit HawfelBehavior(const Context& context);

    void Update(float dt) override;

    const tbVector3& GetDirection() const { return m_direction; }
    bool HasBeenOnScreen() const { return m_onScreen; }
    /// How far the sprite's colours have cycled.
    f32 GetPaletteOffset() const { return m_paletteOffset; }

private:
    void Bounce(tbPhysicsComponentBox2D* body);
    /// The flight's direction as a fresh start gives it: across in the facing, downward.
    void ResetDirection();

    bool m_onScreen = false;
    bool m_bodyFetched = false;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbVector3 m_direction;
    bool m_wasTalking = false;
    tbVector3 m_savedOffset;
    tbCameraShakeRandom m_shake;
    f32 m_paletteOffset = 0.0f;
};
