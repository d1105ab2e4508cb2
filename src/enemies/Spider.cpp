#include "enemies/Spider.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "enemies/SpiderProj.h"
#include "enemies/WalkerTurnRule.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kSpiderSpriteDepth = 2.0f;
constexpr uint32 kSpiderPriority = 0;
constexpr f32 kSpiderHealth = 2.0f;
constexpr f32 kSpiderWalkSpeed = 3.0f;
constexpr f32 kSpiderWalkGravity = -48.0f;
/// The walkers' shared turn: the ground probe 0.6 down a unit ahead, the room's bounds two
/// units ahead; a wide-gap spider also looks 3 units ahead before it turns at a drop.
constexpr WalkerTurnRule kSpiderTurn = {0.6f, 1.0f, 2.0f, 0.0f};
constexpr f32 kWideGapProbe = 3.0f;
constexpr int32 kForwardDripFrame = 1, kBackwardDripFrame = 3;
constexpr f32 kForwardDripFactor = 5.0f;
enum SpiderSound : int32 { kSpiderSound_Throw = 197 };  // "EFFECT_ENEMY_BLOB_THROW"

}  // namespace

bool Spider::DripFor(int32 frame, f32 dripSpeed, f32 dripRise, tbVector3* offset, tbVector3* velocity) {
    if (frame == kForwardDripFrame) {
        *offset = tbVector3(0.15f, 0.8f, 0.0f);
        *velocity = tbVector3(kForwardDripFactor * dripSpeed, dripRise, 0.0f);
        return true;
    }
    if (frame == kBackwardDripFrame) {
        *offset = tbVector3(-0.6f, 0.85f, 0.0f);
        *velocity = tbVector3(-dripSpeed, dripRise, 0.0f);
        return true;
    }
    return false;
}

Spider::Spider(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    if (spawnPoint) {
        m_dripRise = spawnPoint->GetPropertyFloat("VEL_Y", m_dripRise);
        m_dripSpeed = spawnPoint->GetPropertyFloat("SPEED", m_dripSpeed);
        m_checkEdgeWidth = spawnPoint->HasProperty("CHECK_EDGE_WIDTH") ? 1 : 0;
    }
    SetPalette(kPalette);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kSpiderSpriteDepth));
    anim->PlaySequence("walk", -1, 1.0f);
    if (PaletteManager::Exists()) anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    MakeCharacter(position, nullptr, 1.0f, kSpiderPriority, 0);
    m_combat.Init(env, anim, kSpiderHealth, 2, 1);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    InitPhysics();
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(kState_Walk);
}

Spider::~Spider() = default;

bool Spider::IsTurnDue() const {
    if (IsLeavingCameraBounds(ApplyFacing(kSpiderTurn.boundStep))) return true;
    if (!TestCollisionAhead(kSpiderTurn.ledgeDepth, kSpiderTurn.ledgeAhead)) return false;
    return !m_checkEdgeWidth || TestCollisionAhead(kSpiderTurn.ledgeDepth, kWideGapProbe);
}

void Spider::Spill(int32 frame) {
    tbVector3 offset, velocity;
    if (!DripFor(frame, m_dripSpeed, m_dripRise, &offset, &velocity)) return;
    offset.x = ApplyFacing(offset.x);
    velocity.x = ApplyFacing(velocity.x);
    tbEnv* env = GetEnv();
    if (!env) return;
    SpiderProj* drip = new (std::nothrow) SpiderProj(env, GetPosition() + offset, velocity);
    if (!drip) return;
    env->AddActor(drip);
    ++m_dripsSpilled;
    if (IsOnScreen(0.0f)) PlaySound(kSpiderSound_Throw);
}

void Spider::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Walk:
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
                body->m_acceleration = tbVector3(kSpiderWalkGravity, kSpiderWalkGravity, kSpiderWalkGravity);
            }
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Spider::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Walk:
            if (IsOnGround() && IsTurnDue()) FlipFacing();
            if (m_pAnim->HasFrameChanged()) Spill(m_pAnim->GetFrame());
            SetVelocityX(ApplyFacing(kSpiderWalkSpeed));
            if (IsTouchingWallAhead()) FlipFacing();
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
