#include "bosses/ZovaHawfelBlock.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelBoss.h"
#include "bosses/ZovaHawfelPalette.h"
#include "combat/AttackData.h"
#include "combat/CombatShape.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "world/tbEnv.h"

const AttackDef ZovaHawfelBlock::kBlockAttack = {4.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.1f, 0x2, nullptr, 0.0f};

namespace {

constexpr uint32 kZovaBlockCategory = 1, kZovaBlockMask = 1;
constexpr uint32 kZovaBlockLevelBit = 1;
constexpr f32 kZovaBlockDepth = 3.0f;
constexpr f32 kZovaBlockRumble = 20.0f, kZovaBlockRiseRumble = 5.0f, kZovaBlockRumbleTime = 1.0f;
constexpr f32 kZovaBlockJitter = 0.04f;
constexpr f32 kZovaBlockSideNormal = 0.1f, kZovaBlockWallNormal = 0.01f;
constexpr f32 kZovaBlockBoxDepth = 10.0f;
constexpr f32 kZovaBlockCycleSpan = 5.0f, kZovaBlockCycleRate = 0.8f;

/// A body's box as the crush test sees it: deep in z, so that depth never keeps two apart.
tbShape ZovaBlockBox(const tbPhysicsComponentBox2D* body) {
    tbVector3 half = body->GetHalfExtents();
    half.z = kZovaBlockBoxDepth;
    return tbShape(body->GetPosition(), half.x, half.y, half.z);
}

}  // namespace

ZovaHawfelBlock::ZovaHawfelBlock(tbEnv* env, const tbVector3& position, int32 index)
    : tbActor(env, nullptr), m_combat(this), m_state(this), m_lightningFlash(this) {
    AddComponent(&m_state, false);
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Hidden);
    const f32 d = index == 0 ? 1.0f : -1.0f;
    m_dir = tbVector3(d, 0.0f, 0.0f);
    m_turnDir = tbVector3(0.0f, d, 0.0f);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    SetPosition(position);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kZovaBlockDepth));
    if (m_anim) {
        m_anim->PlaySequence("idle", -1, 1.0f, false);
        m_anim->GetRenderObject().m_stencilMasked = 1;
    }
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    if (world && m_anim) {
        // It steps before the heroes (as the moving platforms do), so a hero it shoves moves in
        // the same step; stepping after them, it would sink a step's motion into him every frame
        // until it had passed through.
        m_physics = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision"));
    }
    if (m_physics) {
        m_physics->SetCollisionFilter(kZovaBlockCategory, kZovaBlockMask);
        // It shoves the heroes in its way (and passes into one already against a wall).
        m_physics->m_pusher = 1;
        m_physics->SetContactListener(this);
        m_physics->SetShouldCollide(&ZovaHawfelBlock::FilterContact);
        m_physics->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_physics, true);
    }
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kBlockAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    AddComponent(&m_combat, false);
    m_lightningFlash.SetTargets(this, m_anim);
    AddComponent(&m_lightningFlash, false);
    m_baseAnimOffset = m_anim ? m_anim->GetOffset() : tbVector3(0.0f, 0.0f, kZovaBlockDepth);
    SetTypeKey(kTypeKey);
}

ZovaHawfelBlock::~ZovaHawfelBlock() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void ZovaHawfelBlock::StartRun(f32 runTime, f32 speed) {
    m_runTime = runTime;
    m_speed = speed;
    // A restart from a run starts its speed ramp again.
    m_state.SetState(kState_WarmUp, true);
}

void ZovaHawfelBlock::Turn(tbVector3* dir, tbVector3* turnDir) {
    const tbVector3 oldDir = *dir, oldTurn = *turnDir;
    if (oldTurn.x != 0.0f) {
        *dir = tbVector3(oldTurn.x, 0.0f, oldDir.z);
        *turnDir = tbVector3(0.0f, -oldDir.y, oldTurn.z);
    } else {
        *dir = tbVector3(0.0f, oldTurn.y, oldDir.z);
        *turnDir = tbVector3(-oldDir.x, 0.0f, oldTurn.z);
    }
}

void ZovaHawfelBlock::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

Player* ZovaHawfelBlock::PlayerOf(const tbPhysicsComponentBox2D* body) {
    auto* owner = body ? reinterpret_cast<tbActor*>(body->GetUserIndex()) : nullptr;
    auto* player = owner ? dynamic_cast<Player*>(owner) : nullptr;
    if (!player) return nullptr;
    const int32 index = player->GetPlayerIndex();
    return (index >= 0 && index < kPlayers) ? player : nullptr;
}

void ZovaHawfelBlock::OnCollision(const tbCollisionContact& contact) {
    if (Player* player = PlayerOf(contact.other)) {
        const int32 index = player->GetPlayerIndex();
        m_touching[index].Set(player);
        m_touchNormal[index] = contact.normal;
    }
}

bool ZovaHawfelBlock::FilterContact(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other,
                                    const tbVector3& normal) {
    if (!(std::fabs(normal.x) > kZovaBlockSideNormal)) return true;
    const auto heldByWall = [&](const tbPhysicsComponentBox2D* body) {
        return (body->IsTouchingWallLeft() && normal.x < -kZovaBlockWallNormal) ||
               (body->IsTouchingWallRight() && normal.x > kZovaBlockWallNormal);
    };
    // Nor does it shove the king through a wall he hovers against.
    if (other && ZovaHawfelBoss::s_instance && other->GetOwner() == ZovaHawfelBoss::s_instance)
        return !heldByWall(other);
    Player* player = PlayerOf(other);
    auto* block = self ? dynamic_cast<ZovaHawfelBlock*>(self->GetOwner()) : nullptr;
    const tbPhysicsComponentBox2D* body = player ? player->GetBody() : nullptr;
    if (!block || !body) return true;
    if (!heldByWall(body)) return true;
    // The block passes into a hero already against a wall instead of pushing him through it.
    const int32 index = player->GetPlayerIndex();
    block->m_touching[index].Set(player);
    block->m_touchNormal[index] = normal * -1.0f;
    return false;
}

void ZovaHawfelBlock::OnEnterState() {
    if (m_anim) m_anim->SetVisible(true);
    if (m_physics) m_physics->SetCollisionFilter(kZovaBlockCategory, kZovaBlockMask);
    switch (m_state.GetState()) {
        case kState_WarmUp:
        case kState_WindDown:
            m_shake.SetMagnitude(kZovaBlockRumble);
            m_shake.SetDuration(kZovaBlockRumbleTime);
            return;
        case kState_Run: m_tween.Start(0, 1.0f); return;
        case kState_RiseIn:
            m_moveFrom = GetPosition();
            m_moveTo = m_moveFrom + m_turnDir * kRiseDistance;
            m_tween.Start(1, 1.0f);
            m_shake.SetMagnitude(kZovaBlockRiseRumble);
            m_shake.SetDuration(kZovaBlockRumbleTime);
            return;
        case kState_Hidden:
        case kState_Gone:
            if (m_anim) m_anim->SetVisible(false);
            if (m_physics) m_physics->SetCollisionFilter(0, 0);
            return;
        default: return;
    }
}

void ZovaHawfelBlock::Jitter(f32 dt) {
    m_shake.Update(dt);
    const tbVector3& o = m_shake.GetOffset();
    if (m_anim) m_anim->SetOffset(m_baseAnimOffset + tbVector3(o.x, o.y, 0.0f) * kZovaBlockJitter);
}

void ZovaHawfelBlock::RestoreOffset() {
    if (m_anim) m_anim->SetOffset(m_baseAnimOffset);
}

void ZovaHawfelBlock::RunStep(f32 dt) {
    m_tween.Update(dt);
    const f32 v = m_speed * m_tween.m_value;
    if (m_physics) {
        if (m_turnDir.x != 0.0f) {
            const bool floor = (m_physics->GetGroundCategories() & kZovaBlockLevelBit) != 0 && m_dir.y < 0.0f;
            const bool ceiling = (m_physics->GetCeilingCategories() & kZovaBlockLevelBit) != 0 && m_dir.y > 0.0f;
            if (floor || ceiling) Turn(&m_dir, &m_turnDir);
        } else {
            const bool right = (m_physics->GetRightWallCategories() & kZovaBlockLevelBit) != 0 && m_dir.x > 0.0f;
            const bool left = (m_physics->GetWallCategories(true) & kZovaBlockLevelBit) != 0 && m_dir.x < 0.0f;
            if (right || left) Turn(&m_dir, &m_turnDir);
        }
    }
    MoveByVelocity(m_dir * v);
}

void ZovaHawfelBlock::SlideStep(f32 dt) {
    const tbVector3 target = m_moveFrom + (m_moveTo - m_moveFrom) * m_tween.m_value;
    m_tween.Update(dt);
    if (dt != 0.0f) {
        MoveByVelocity((target - GetPosition()) * (1.0f / dt));
    } else {
        SetPosition(target);
    }
}

void ZovaHawfelBlock::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_WarmUp:
        case kState_WindDown:
            Jitter(dt);
            if (t > kRumbleTime) {
                RestoreOffset();
                m_state.SetState(m_state.GetState() == kState_WarmUp ? kState_Run : kState_Rest);
            }
            break;
        case kState_Run:
            RunStep(dt);
            if (t > m_runTime) m_state.SetState(kState_WindDown);
            break;
        case kState_RiseIn:
            Jitter(dt);
            SlideStep(dt);
            if (m_tween.m_progress >= 1.0f) {
                RestoreOffset();
                m_state.SetState(kState_Rest);
            }
            break;
        default: break;
    }
    UpdatePaletteCycle(dt);
    UpdateCrushing();
}

void ZovaHawfelBlock::UpdatePaletteCycle(f32 dt) {
    const int32 s = m_state.GetState();
    const bool moving = s == kState_WarmUp || s == kState_Run || s == kState_RiseIn;
    ZovaHawfelPalette::Cycle(m_anim, kPalette, moving, kZovaBlockCycleSpan, kZovaBlockCycleRate, dt);
}

void ZovaHawfelBlock::Crush(Player* player) {
    CombatCore& target = player->GetCombat();
    m_combat.SetAttackMask(1);
    if ((target.GetDefenseMask() & m_combat.GetAttackMask()) != 0) {
        AttackData attack(m_combat.GetAttackData());
        attack.SetOrigin(GetPosition());
        attack.SetSourceShape(m_combat.GetAttackShape());
        attack.SetTargetCore(&target);
        target.ReceiveHit(attack, 0);
    }
    m_combat.SetAttackMask(0);
}

void ZovaHawfelBlock::UpdateCrushing() {
    for (int32 i = 0; i < kPlayers; ++i) {
        auto* crushing = static_cast<Player*>(m_crushing[i].Get());
        if (crushing && m_physics && crushing->GetBody()) {
            const tbShape hero = ZovaBlockBox(crushing->GetBody()), own = ZovaBlockBox(m_physics);
            if (!CombatShape::BoxesOverlap(&hero, &own)) {
                m_crushing[i].Set(nullptr);
                crushing = nullptr;
            }
        }
        auto* touching = static_cast<Player*>(m_touching[i].Get());
        bool strike = crushing != nullptr;
        if (!strike && touching && touching->GetBody()) {
            const tbPhysicsComponentBox2D* body = touching->GetBody();
            const tbVector3& n = m_touchNormal[i];
            strike = (body->IsTouchingWallLeft() && n.x > kZovaBlockSideNormal) ||
                     (body->IsTouchingWallRight() && n.x < -kZovaBlockSideNormal) ||
                     (body->IsOnGround() && n.y > kZovaBlockSideNormal) ||
                     (body->IsTouchingCeiling() && n.y < -kZovaBlockSideNormal);
        }
        if (strike) {
            Crush(crushing ? crushing : touching);
            if (touching) m_crushing[i].Set(touching);
        }
        m_touching[i].Set(nullptr);
    }
}
