#include "heroes/DoroDoduzuBombRat.h"

#include <algorithm>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzuBombRatOrb.h"
#include "math/tbShape.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/GhostlyGas.h"
#include "objects/LevelObjectUtil.h"
#include "objects/SpinPad.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/WaterListener.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kBombRatCategory = 0x40000u;
constexpr uint32 kBombRatMask = 0x82C7u;
constexpr uint32 kBombRatLevelMask = 0x8285u;
constexpr uint32 kBombRatSensorMask = 0x20u;
constexpr uint32 kBombRatCollisionFlags = 0x10000000u;
constexpr uint32 kBombRatPriority = 5;
constexpr uint32 kBombRatDefense = 4u;
constexpr uint32 kBombRatLaunchMask = 2u;
const tbVector3 kBombRatHalf(DoroDoduzuBombRat::kHalfSize, DoroDoduzuBombRat::kHalfSize, 1.0f);
const tbVector3 kBombRatAnimOffset(0.0f, -0.6f, 0.7f);
constexpr f32 kBombRatBlinkDepth = -0.75f;
constexpr int32 kBombRatMirrorPalette = 683;
constexpr f32 kBombRatViewMargin = 2.4f;
constexpr f32 kBombRatSeenDrop = 4.8f;
constexpr f32 kBombRatSeenAge = 5.0f;
constexpr f32 kBombRatBattleMargin = 5.0f;
constexpr f32 kBombRatProbeAhead = 0.6f, kBombRatProbeBelow = 0.4f, kBombRatProbeLength = 0.3f;
constexpr f32 kBombRatOrbLostTime = 3.0f;
constexpr f32 kBombRatDefeatTime = 0.8f, kBombRatRecallTime = 0.4f;
constexpr f32 kBombRatSpringFactor = 0.85f, kBombRatSpringRise = 22.0f;
constexpr int32 kBombRatSound_Hop = 303, kBombRatSound_Sprung = 325, kBombRatSound_Lost = 204;
constexpr f32 kBombRatSprungVolume = 0.8f;
constexpr int32 kSpinPadType = SpinPad::kTypeKey;
constexpr int32 kIgnoredGuardType = 305, kIgnoredType = 365, kWallBoundType = 281;
constexpr uint32 kHit_NoCount = 0x400u;

AttackDef MakeBombRatAttack() {
    AttackDef a;
    a.m_damage = 0.0f;
    a.m_force = 0.0f;
    a.m_subKind = 0;
    a.m_type = 2;
    a.m_invulnerableTime = 0.0f;
    a.m_damageTimeout = 1.0f;
    a.m_flags = 0x20u;
    return a;
}

tbActor* ContactOwner(const tbPhysicsComponentBox2D* body) {
    return body ? reinterpret_cast<tbActor*>(body->GetUserIndex()) : nullptr;
}

}  // namespace

const AttackDef DoroDoduzuBombRat::kAttack = MakeBombRatAttack();

DoroDoduzuBombRat::DoroDoduzuBombRat(tbEnv* env, const Def& def)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_lightning(this), m_flags(def.flags | 6u),
      m_playerIndex(def.playerIndex), m_battle(def.battle) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    if (def.facing < 0.0f) FaceDirection(-1.0f);
    const tbVector3 start = def.position - tbVector3(0.0f, kHalfSize, 0.0f);
    SetPosition(start);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(def.battle ? kBattleBundle : kBundle);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(kBombRatAnimOffset);
    m_anim->PlaySequence("move", -1, 1.0f, true);
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_body = LevelObjectUtil::AttachCharacter(this, start, kBombRatHalf, kBombRatPriority);
    if (m_body) {
        m_body->SetCollisionFilter(kBombRatCategory, kBombRatMask);
        m_body->SetCollisionFlags(kBombRatCollisionFlags, 0);
        m_body->SetContactListener(this);
        m_body->SetUserIndex(reinterpret_cast<intptr_t>(this));
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_sensor =
            tbPhysicsUtils::CreateBoxComponent(start, kBombRatHalf, world, reinterpret_cast<intptr_t>(this), false);
        if (m_sensor) {
            m_sensor->SetCollisionFilter(0, kBombRatSensorMask);
            m_sensor->SetContactListener(this);
            AddComponent(m_sensor, true);
        }
    }
    m_combat.Init(env, m_anim, 1.0f, kBombRatDefense, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackPlayerIndex(def.playerIndex);
    AddComponent(&m_combat, false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        m_water =
            new WaterListener(screen, this, m_body, tbVector3(0.54f, 0.54f, 0.0f), WaterListener::kOption_Splashes);
        AddComponent(m_water, true);
    }
    FloorMirrorReflection::AddIfMirrored(this, m_anim, kBundle, kBombRatMirrorPalette);
    m_state.SetState(kState_Launched);
    // Thrown into a wall it tries the thrower's side; a second wall bursts it at once.
    if (BoxBlocked(start)) {
        const tbVector3 back = def.fallback + tbVector3(-0.3f * Facing(), 0.0f, 0.0f);
        SetPosition(back);
        if (BoxBlocked(back)) m_state.SetState(kState_Burst, true);
    }
}

DoroDoduzuBombRat::~DoroDoduzuBombRat() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

bool DoroDoduzuBombRat::BoxBlocked(const tbVector3& centre) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(centre, kHalfSize, kHalfSize, 1.0f), kBombRatLevelMask, 0, false, 0);
}

void DoroDoduzuBombRat::Update(float dt) {
    tbActor::Update(dt);
    if (m_sensor) m_sensor->SetPosition(GetPosition());
}

tbVector3 DoroDoduzuBombRat::GetHopVelocity() const { return tbVector3(Facing() * 9.0f, kHopRise, 0.0f); }

tbVector3 DoroDoduzuBombRat::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

tbVector3 DoroDoduzuBombRat::GetGravity() const { return m_body ? m_body->m_acceleration : tbVector3(); }

void DoroDoduzuBombRat::SetPaletteIndex(int32 index) {
    if (!PaletteManager::Exists()) return;
    if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(index, true))
        m_anim->GetRenderObject().m_palette = palette;
}

bool DoroDoduzuBombRat::TryTurn() {
    if (m_state.GetState() != kState_Walk) return false;
    m_state.SetState(kState_TurnHop);
    return true;
}

void DoroDoduzuBombRat::Recall() {
    const int32 s = m_state.GetState();
    if (s == kState_OrbLost || s == kState_Burst || s == kState_Defeated) return;
    m_state.SetState(kState_Recalled);
}

void DoroDoduzuBombRat::Detonate() {
    const int32 s = m_state.GetState();
    if (s == kState_OrbLost || s == kState_Burst || s == kState_Defeated) return;
    m_state.SetState(kState_Burst, true);
}

bool DoroDoduzuBombRat::IsGrounded() const { return m_body && m_body->IsOnGround(); }

void DoroDoduzuBombRat::SetBodyVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void DoroDoduzuBombRat::CapFall() {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    const f32 cap = m_water && m_water->IsInWater() ? kWaterFallCap : kFallCap;
    if (v.y < -cap) v.y = -cap;
    m_body->SetVelocity(v);
}

void DoroDoduzuBombRat::ZeroBlockedSpeed() {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    if ((v.x < 0.0f && m_body->IsTouchingWallLeft()) || (v.x > 0.0f && m_body->IsTouchingWallRight())) v.x = 0.0f;
    m_body->SetVelocity(v);
}

void DoroDoduzuBombRat::TurnAbout() { FaceDirection(-Facing()); }

void DoroDoduzuBombRat::UpdateDespawn() {
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 low = view.GetMin() - tbVector3(kBombRatViewMargin, kBombRatViewMargin, 0.0f);
    const tbVector3 high = view.GetMax() + tbVector3(kBombRatViewMargin, kBombRatViewMargin, 0.0f);
    const tbVector3 p = GetPosition();
    const bool rising = GetVelocity().y > 0.0f;
    if ((p.y < high.y - kBombRatSeenDrop && !rising) || m_age > kBombRatSeenAge) m_seen = true;
    if (m_seen && (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y)) Destroy();
}

void DoroDoduzuBombRat::OnEnterState() {
    const int32 s = m_state.GetState();
    switch (s) {
        case kState_Launched:
            m_anim->PlaySequence("jump", -1, 1.0f, false);
            SetBodyVelocity(m_launch);
            m_combat.SetAttackMask(m_battle ? m_flags : kBombRatLaunchMask);
            break;
        case kState_Walk:
            m_anim->PlaySequence("move", -1, 1.0f, false);
            m_combat.SetAttackMask(m_flags);
            break;
        case kState_Hop:
        case kState_TurnHop:
            m_anim->PlaySequence("jump", -1, 1.0f, false);
            LevelObjectUtil::PlaySound(m_sound, kBombRatSound_Hop);
            if (s == kState_TurnHop) {
                TurnAbout();
                m_hop = tbVector3(0.0f, kTurnHopRise, 0.0f);
            } else {
                m_hop = tbVector3(Facing() * (m_battle ? kBattleWalkSpeed : kWalkSpeed), kHopRise, 0.0f);
            }
            SetBodyVelocity(m_hop);
            m_combat.SetAttackMask(kBombRatLaunchMask);
            break;
        case kState_Fall: m_anim->PlaySequence("jump", -1, 1.0f, false); break;
        case kState_Sprung:
            SetBodyVelocity(m_launch);
            m_anim->PlaySequence("jump", -1, 1.0f, false);
            LevelObjectUtil::PlaySound(m_sound, kBombRatSound_Sprung, kBombRatSprungVolume);
            break;
        case kState_OrbLost:
        case kState_Burst: EnterOrbless(s); break;
        case kState_Defeated: EnterBlink(-64.0f, 26.0f); break;
        case kState_Recalled: EnterBlink(-96.0f, 12.0f); break;
        default: break;
    }
}

void DoroDoduzuBombRat::EnterBlink(f32 gravity, f32 rise) {
    LevelObjectUtil::PlaySound(m_sound, kBombRatSound_Lost);
    if (m_body) {
        m_body->m_acceleration.y = gravity;
        m_body->SetVelocity(tbVector3(0.0f, rise, 0.0f));
        m_body->SetCollisionFilter(0, 0);
    }
    m_anim->PlaySequence("jump", -1, 1.0f, false);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kBombRatBlinkDepth;
    m_anim->SetOffset(offset);
    m_turnCooldown = 0.0f;
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    m_orbDropped = true;
    if (m_water) m_water->SetSplashes(false);
}

void DoroDoduzuBombRat::EnterOrbless(int32 s) {
    m_anim->PlaySequence("jumpNoOrb", -1, 1.0f, false);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kBombRatBlinkDepth;
    m_anim->SetOffset(offset);
    m_turnCooldown = 0.0f;
    m_combat.SetAttackEnabled(false);
    if (m_body) m_body->SetCollisionFilter(0, 0);
    if (!m_orbDropped) {
        LevelObjectUtil::PlaySound(m_sound, kBombRatSound_Lost);
        m_orbDropped = true;
        const tbVector3 at = GetPosition() + tbVector3(0.2f * Facing(), 0.4f, 0.0f);
        if (s == kState_Burst || BoxBlocked(at)) {
            Burst();
        } else {
            DropOrb(at);
        }
    }
    m_combat.SetDefenseMask(0);
    if (m_water) m_water->SetSplashes(false);
}

void DoroDoduzuBombRat::Burst() {
    ++m_bursts;
    const f32 ahead = m_battle ? 0.5f : 0.6f;
    DoroDoduzuBombRatOrb::BlastDef blast = DoroDoduzuBombRatOrb::MakeBlast(
        GetPosition() + tbVector3(ahead * Facing(), 0.4f, 0.0f), Facing(), m_playerIndex, m_battle, m_combat);
    blast.unscaledTime = HasFlag(kFlag_UnscaledTime);
    DoroDoduzuBombRatOrb::Explode(GetEnv(), m_sound, blast);
    SetBodyVelocity(tbVector3(-9.0f * Facing(), 21.0f, 0.0f));
}

void DoroDoduzuBombRat::DropOrb(const tbVector3& at) {
    tbEnv* env = GetEnv();
    auto* orb = env ? new (std::nothrow) DoroDoduzuBombRatOrb(env, at, m_playerIndex, m_battle) : nullptr;
    if (orb) {
        orb->Launch(tbVector3(24.0f * Facing(), 15.0f, 0.0f));
        if (m_battle) {
            orb->GetAnim()->GetRenderObject().m_palette = m_anim->GetRenderObject().m_palette;
            orb->GetCombat().SetMasks(m_combat.GetDefenseMask(), m_combat.GetAttackMask());
            AttackDef attack = kAttack;
            attack.m_flags |= uint64(8) << 32;
            attack.m_pAttacker = orb;
            orb->GetCombat().SetAttack(attack);
            orb->GetCombat().SetAttackPlayerIndex(m_playerIndex);
        }
        env->AddActor(orb);
    }
    SetBodyVelocity(tbVector3(8.0f * Facing(), 8.0f, 0.0f));
}

void DoroDoduzuBombRat::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    m_age += dt;
    UpdateDespawn();
    if (m_turnCooldown > 0.0f) m_turnCooldown = std::max(0.0f, m_turnCooldown - dt);
    switch (m_state.GetState()) {
        case kState_Launched:
            if (GetVelocity().y <= 0.0f) ZeroBlockedSpeed();
            CapFall();
            if (IsGrounded()) m_state.SetState(kState_Walk);
            break;
        case kState_Walk: UpdateWalk(t); break;
        case kState_Hop:
        case kState_TurnHop: UpdateHop(t); break;
        case kState_Fall:
            ZeroBlockedSpeed();
            CapFall();
            if (IsGrounded()) m_state.SetState(kState_Walk);
            break;
        case kState_Sprung:
            if (m_body && ((m_body->IsOnGround() && GetVelocity().y <= 0.0f) || m_body->IsTouchingAnyWall()))
                m_state.SetState(kState_Burst);
            break;
        case kState_OrbLost:
            if (t >= kBombRatOrbLostTime) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Defeated:
        case kState_Recalled:
            m_anim->ToggleVisible();
            if (t >= (m_state.GetState() == kState_Defeated ? kBombRatDefeatTime : kBombRatRecallTime))
                SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void DoroDoduzuBombRat::UpdateWalk(f32 t) {
    (void)t;
    if (m_age > (m_battle ? kBattleWalkLife : kWalkLife)) {
        SetBodyVelocity(tbVector3(12.0f * Facing(), 20.0f, 0.0f));
        m_combat.SetDead(true);
        m_state.SetState(kState_Burst, true);
        return;
    }
    if (m_battle && !LevelObjectUtil::IsOnScreen(this, kBombRatBattleMargin)) SetFlag(kFlag_DestroyPending);
    if (!IsGrounded()) {
        m_state.SetState(kState_Fall);
        return;
    }
    if (m_body && ((!IsFacingRight() && m_body->IsTouchingWallLeft() && m_turnCooldown <= 0.0f) ||
                   (IsFacingRight() && m_body->IsTouchingWallRight()))) {
        TurnAbout();
        m_turnCooldown = kTurnCooldown;
    }
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (world && m_body) {
        const tbVector3 from = GetPosition() + tbVector3(kBombRatProbeAhead * Facing(), -kBombRatProbeBelow, 0.0f);
        if (!world->RayCastHit(from, from - tbVector3(0.0f, kBombRatProbeLength, 0.0f), m_body->GetMaskBits())) {
            m_state.SetState(kState_Hop);
            return;
        }
    }
    tbVector3 v = GetVelocity();
    v.x = Facing() * (m_battle ? kBattleWalkSpeed : kWalkSpeed);
    SetBodyVelocity(v);
}

void DoroDoduzuBombRat::UpdateHop(f32 t) {
    if (t >= 1.0f / 60.0f) m_combat.SetAttackMask(m_flags);
    CapFall();
    if (IsGrounded() && t > 0.0f && GetVelocity().y <= 0.0f) {
        m_state.SetState(kState_Walk);
        m_combat.SetAttackEnabled(true);
    }
}

uint32 DoroDoduzuBombRat::HitFlagsFor(int32 type, int32 attackerIndex, int32 ownIndex, bool battle, bool fromRat,
                                      uint32 defenseMask) {
    if (fromRat) return 0;
    if (type == 2 && attackerIndex == ownIndex) return 0;
    if (attackerIndex >= 0 && attackerIndex != ownIndex && type >= 0 && type < 32 && (defenseMask & (1u << type)))
        return 0;
    if (type == 28) return 1;
    if (type == 46 || type == 47 || type == 57 || type == 7) return 0;
    if ((type == 4 || type == 40) && !battle) return 0;
    if (battle && type == 50 && attackerIndex == ownIndex) return 0;
    return 65;
}

uint32 DoroDoduzuBombRat::GetHitFlags(const AttackData& attack) {
    const tbActor* attacker = attack.GetAttacker();
    return HitFlagsFor(attack.GetType(), attack.GetPlayerIndex(), m_playerIndex, m_battle,
                       attacker && attacker != this && attacker->GetTypeKey() == kTypeKey, m_combat.GetDefenseMask());
}

void DoroDoduzuBombRat::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void DoroDoduzuBombRat::OnKilled(const AttackData& attack) {
    m_combat.SetDead(true);
    if (m_battle && attack.GetPlayerIndex() != m_playerIndex) {
        m_state.SetState(kState_Defeated, true);
        return;
    }
    const int32 type = attack.GetType();
    const tbVector3 knock = attack.GetKnockbackDir();
    tbVector3 v;
    switch (type) {
        case 5:
        case 26:
        case 27:
        case 32:
        case 35:
        case 43:
        case 34:
            if (knock.x != 0.0f) FaceDirection(knock.x);
            v = (type == 34 || type == 35) ? tbVector3(22.0f, 22.0f, 0.0f) : tbVector3(8.0f, 20.0f, 0.0f);
            break;
        case 4: v = tbVector3(0.0f, 15.0f, 0.0f); break;
        default: {
            FaceDirection(1.0f);
            const tbActor* attacker = attack.GetAttacker();
            if ((attack.HasFlags(2) && attacker && attacker->GetPosition().x > GetPosition().x) || knock.x < 0.0f)
                FaceDirection(-1.0f);
            v = tbVector3(12.0f, 22.0f, 0.0f);
            break;
        }
    }
    v.x *= Facing();
    SetBodyVelocity(v);
    m_state.SetState(kState_OrbLost, true);
}

void DoroDoduzuBombRat::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (flags & kHit_NoCount) return;
    tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if (struck) {
        const int32 key = struck->GetTypeKey();
        if (key == kIgnoredType) return;
        if (key == kIgnoredGuardType) {
            const auto* gas = dynamic_cast<const GhostlyGas*>(struck);
            if (gas && gas->GetState() != 0) return;
        }
        if (key == kWallBoundType) {
            const bool braced = m_body && (m_body->IsTouchingAnyWall() || m_body->IsOnGround()) && m_blockContact;
            if (!braced || m_state.GetState() == kState_Launched) return;
            TurnAbout();
        }
    }
    m_combat.SetDead(true);
    m_state.SetState(kState_Burst);
}

void DoroDoduzuBombRat::OnBattleOver() {
    if (!m_battle || m_state.GetState() >= kState_OrbLost) return;
    m_state.SetState(kState_Defeated, true);
    SetFlag(kFlag_UnscaledTime);
}

void DoroDoduzuBombRat::OnCollision(const tbCollisionContact& contact) {
    const uint32 category = contact.otherShape.GetCategoryBits();
    if (contact.self == m_body) m_blockContact = (category & kPhysCategory_Block) != 0;
    if ((category & kPhysCategory_Spring) && contact.normal.y > 0.5f && contact.self == m_body) {
        if (auto* pad = dynamic_cast<SpinPad*>(ContactOwner(contact.other))) {
            if (m_body) {
                tbVector3 v = m_body->GetVelocity();
                v.y = kBombRatSpringRise;
                m_body->SetVelocity(v);
            }
            m_launch = tbVector3(Facing() * kWalkSpeed, pad->GetBounceSpeed() * kBombRatSpringFactor, 0.0f);
            m_state.SetState(kState_Sprung, true);
            return;
        }
    }
    if (category & kPhysCategory_Kill) m_state.SetState(kState_Burst);
}
