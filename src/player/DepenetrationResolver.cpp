#include "player/DepenetrationResolver.h"

#include <cmath>

#include "core/tbAssert.h"
#include "core/tbList.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/DepenetrationListener.h"

tbShape DepenetrationResolver::GetShape() const {
    TB_ASSERT(m_pPhysics);
    if (!m_pPhysics) return tbShape();
    const tbVector3 half = m_pPhysics->GetHalfExtents();
    return tbShape(m_pPhysics->GetPosition(), half.x, half.y, half.z);
}

void DepenetrationResolver::Update(float dt) {
    m_lastStep = dt;
    m_pushedRight = m_pushedLeft = 0;
    for (uint8& pushed : m_pushRecord) pushed = 0;
    f32 pushX = m_carryX;
    f32 pushY = m_carryY;
    if (!m_enabled || !m_pPhysics) return;

    const tbShape box = GetShape();
    const tbVector3 bodyPos = m_pPhysics->GetPosition();
    const tbVector3 boxMin = box.GetMin(), boxMax = box.GetMax();
    const uint32 mask = m_pPhysics->GetMaskBits();
    bool sidewaysMoves = true;
    for (tbListNode* node = DepenetrationListener::GetList().GetHead(); node; node = node->GetNext()) {
        const DepenetrationListener* l = node->Get<DepenetrationListener>();
        if ((mask & l->GetCategoryBits()) == 0) continue;
        const tbShape other = l->GetShape();
        if (!other.Overlaps(box)) continue;
        const tbVector3 centre = other.GetCenterRef();
        const tbVector3 otherMin = other.GetMin(), otherMax = other.GetMax();

        if (l->m_floor && centre.y < bodyPos.y) {
            if (m_floorBlocksSideways) sidewaysMoves = false;
            pushY = std::fmax(pushY, otherMax.y - boxMin.y + kClearance);
        }
        if (l->m_vertical) {
            const bool below = !l->m_neverDown && centre.y > bodyPos.y;
            if (l->m_alwaysDown || below) {
                pushY = std::fmin(pushY, otherMin.y - boxMax.y - kClearance);
            } else {
                pushY = std::fmax(pushY, otherMax.y - boxMin.y + kClearance);
            }
            continue;
        }
        bool right = centre.x > bodyPos.x;
        if (l->m_sideByHeight) right = centre.y > bodyPos.y;
        if (l->m_sideByHeightInverted) right = !(centre.y > bodyPos.y);
        if (l->m_alwaysRight) right = true;
        if (l->m_neverRight) right = false;
        if (!l->m_crushCounts) m_leftLatch = m_rightLatch = 0;
        f32 h = right ? otherMin.x - boxMax.x - kClearance : otherMax.x - boxMin.x + kClearance;
        if (l->m_pushLimit != 0.0f) h = std::fmin(h, l->m_pushLimit);
        pushX = right ? std::fmin(pushX, h) : std::fmax(pushX, h);
    }

    if (pushX == 0.0f) {
        m_carryX = 0.0f;
        m_leftLatch = m_rightLatch = 1;
    } else {
        ApplySideways(pushX, sidewaysMoves);
    }
    if (pushY == 0.0f) {
        m_carryY = 0.0f;
    } else {
        ApplyVertical(pushY);
    }

    m_pushRecord[kPush_Right] = m_pushedRight;
    m_pushRecord[kPush_Left] = m_pushedLeft;
    if (!m_rightLatch) m_pushedRight = 0;
    if (!m_leftLatch) m_pushedLeft = 0;
}

void DepenetrationResolver::ApplySideways(f32 x, bool mayMove) {
    const f32 limit = kPushSpeed * m_lastStep;
    m_carryX = 0.0f;
    if (mayMove && std::fabs(x) > limit) {
        const f32 cut = x < 0.0f ? -limit : limit;
        m_carryX = x - cut;
        x = cut;
    }
    if (!tbPhysicsCharacterBox2D::IsCharacter(m_pPhysics)) return;
    if (x < 0.0f) {
        m_pushedLeft = 1;
    } else {
        m_pushedRight = 1;
    }
    if (!mayMove || m_lastStep == 0.0f) return;
    tbPhysicsCharacterBox2D* character = static_cast<tbPhysicsCharacterBox2D*>(m_pPhysics);
    tbVector3 velocity = character->GetVelocity();
    if (velocity.x * x < 0.0f) {
        velocity.x = 0.0f;
        character->SetVelocity(velocity);
    }
    const tbVector3& movement = character->GetMovement();
    character->SetMovement(tbVector3(x / m_lastStep, movement.y, movement.z));
}

void DepenetrationResolver::ApplyVertical(f32 y) {
    const f32 limit = kPushSpeed * m_lastStep;
    m_carryY = 0.0f;
    if (std::fabs(y) > limit) {
        const f32 cut = y < 0.0f ? -limit : limit;
        m_carryY = y - cut;
        y = cut;
    }
    if (!tbPhysicsCharacterBox2D::IsCharacter(m_pPhysics)) return;
    m_pushRecord[y < 0.0f ? kPush_Down : kPush_Up] = 1;
    if (m_lastStep == 0.0f) return;
    tbPhysicsCharacterBox2D* character = static_cast<tbPhysicsCharacterBox2D*>(m_pPhysics);
    f32 move = y / m_lastStep;
    // Moving against the push, the body first stops, then moves out.
    const f32 vy = character->GetVelocity().y;
    if (vy * move < 0.0f) move -= vy;
    const tbVector3& movement = character->GetMovement();
    character->SetMovement(tbVector3(movement.x, move, movement.z));
}
