#pragma once

#include "core/tbTypes.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbComponent.h"

class DepenetrationResolver;
class ScreenEdgePusher;
class ViewEdgeKeeper;
class tbEnv;
class tbPhysicsComponentBox2D;

/// Tells its owner whether its body is being squeezed: pinned between floor and ceiling, or
/// blocked on both sides while something pushes it. The owner sets the optional pushers.
class CrushDetector : public tbComponent {
public:
    /// A contact category that counts as a pusher by itself.
    static constexpr uint32 kPushingCategory = kPhysCategory_MovingLayer;
    /// Ceilings and floors of this category never crush (one-way and soft solids).
    static constexpr uint32 kSoftCategory = kPhysCategory_SoftCeiling;

    /// The screen is not kept.
    CrushDetector(tbEnv* screen, tbPhysicsComponentBox2D* body);

    void Update(float) override {}

    bool IsCrushed() const;
    bool IsSqueezedSideways() const;

    // Set by the owners directly.
    bool m_enabled = true;
    tbPhysicsComponentBox2D* m_body;
    /// An auto-scrolling screen whose edges push the body.
    ScreenEdgePusher* m_autoScroll = nullptr;
    /// A keeper that holds the body inside the camera view.
    ViewEdgeKeeper* m_edgeHolder = nullptr;
    DepenetrationResolver* m_depenetration = nullptr;
    /// Test even without a pushing contact.
    bool m_forced = false;

private:
    bool IsBlockedLeft() const;
    bool IsBlockedRight() const;
    bool ScrollPushesLeft() const;
    bool ScrollPushesRight() const;
};
