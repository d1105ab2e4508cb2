#include "player/CameraEdgeBlockComponent.h"

#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

void CameraEdgeBlockComponent::Update(float /*dt*/) {
    m_blockedLeft = 0;
    m_blockedRight = 0;
    if (!m_enabled || !m_body || !tbPhysicsCharacterBox2D::IsCharacter(m_body)) return;
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (!camera) return;

    auto* character = static_cast<tbPhysicsCharacterBox2D*>(m_body);
    const f32 cameraX = camera->GetPosition().x;
    const f32 halfView = camera->GetViewWidth() * 0.5f;
    const f32 leftLimit = cameraX - halfView - kEdgeMargin;
    const f32 rightLimit = cameraX + halfView + kEdgeMargin;
    const f32 nextX = character->GetPosition().x + character->GetStepDisplacement().x;
    const f32 halfWidth = character->GetHalfExtents().x;
    const tbShape& bounds = camera->GetBoundsOverride();

    if (nextX - halfWidth <= leftLimit) {
        if (m_respectBoundsOverride && nextX < bounds.GetMin().x) return;
        tbVector3 movement = character->GetMovement();
        if (movement.x < 0.0f) character->SetMovement(tbVector3(0.0f, movement.y, movement.z));
        tbVector3 velocity = character->GetVelocity();
        if (velocity.x < 0.0f) character->SetVelocity(tbVector3(0.0f, velocity.y, velocity.z));
        m_blockedLeft = 1;
    } else if (nextX + halfWidth >= rightLimit) {
        if (m_respectBoundsOverride && nextX > bounds.GetMax().x) return;
        tbVector3 movement = character->GetMovement();
        if (movement.x > 0.0f) character->SetMovement(tbVector3(0.0f, movement.y, movement.z));
        tbVector3 velocity = character->GetVelocity();
        if (velocity.x > 0.0f) character->SetVelocity(tbVector3(0.0f, velocity.y, velocity.z));
        m_blockedRight = 1;
    }
}
