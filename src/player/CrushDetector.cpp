#include "player/CrushDetector.h"

#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/DepenetrationResolver.h"
#include "player/ScreenEdgePusher.h"
#include "player/ViewEdgeKeeper.h"

CrushDetector::CrushDetector(tbEnv*, tbPhysicsComponentBox2D* body) : m_body(body) {}

bool CrushDetector::ScrollPushesLeft() const { return m_autoScroll && m_autoScroll->IsPushingFromLeft(m_body); }

bool CrushDetector::ScrollPushesRight() const { return m_autoScroll && m_autoScroll->IsPushingFromRight(m_body); }

bool CrushDetector::IsBlockedLeft() const {
    return m_body->IsTouchingWallLeft() || ScrollPushesLeft() ||
           (m_depenetration && m_depenetration->WasPushedRight()) || (m_edgeHolder && m_edgeHolder->IsHoldingLeft());
}

bool CrushDetector::IsBlockedRight() const {
    return m_body->IsTouchingWallRight() || (m_depenetration && m_depenetration->WasPushedLeft()) ||
           ScrollPushesRight() || (m_edgeHolder && m_edgeHolder->IsHoldingRight());
}

bool CrushDetector::IsCrushed() const {
    if (!m_enabled || !m_body) return false;
    const bool scrollPush = ScrollPushesLeft() || ScrollPushesRight();
    if ((m_body->GetContactFlags() & kPushingCategory) == 0 && !m_forced) {
        const bool resolverPush = m_depenetration && m_depenetration->WasPushedSideways();
        if (!scrollPush && !resolverPush) return false;
    }
    if (m_body->IsTouchingCeiling() && (m_body->GetCeilingCategories() & kSoftCategory) == 0 && m_body->IsOnGround() &&
        (m_body->GetGroundCategories() & kSoftCategory) == 0) {
        return true;
    }
    if (!IsBlockedLeft() || !IsBlockedRight()) return false;
    if (!scrollPush || !tbPhysicsCharacterBox2D::IsCharacter(m_body)) return true;
    // The scroll may push the body into a wall it is walking away from; that is no squeeze.
    const f32 v = static_cast<const tbPhysicsCharacterBox2D*>(m_body)->GetVelocity().x;
    const f32 s = m_autoScroll->GetScrollSpeed();
    const f32 s2 = m_autoScroll->GetSecondSpeed();
    const bool fromLeft = ScrollPushesLeft() && !m_body->IsTouchingWallLeft();
    const bool fromRight = ScrollPushesRight() && !m_body->IsTouchingWallRight();
    if (fromLeft && s < 0.0f) return v < 0.0f;
    if (fromRight && s > 0.0f) return v > 0.0f;
    if (fromLeft && s > 0.0f && s2 < 0.0f) return v < 0.0f;
    if (fromRight && s < 0.0f && s2 > 0.0f) return v > 0.0f;
    return true;
}

bool CrushDetector::IsSqueezedSideways() const {
    if (!m_enabled || !m_body || !IsBlockedLeft() || !IsBlockedRight()) return false;
    return (m_body->GetContactFlags() & kPushingCategory) != 0 || ScrollPushesLeft() || ScrollPushesRight();
}
