#include "enemies/MawlemMage.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "enemies/OrbitProjectile.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kMawlemMageHalfSize{0.8f, 1.4f, 1.0f};
constexpr f32 kMawlemMageBodyDrop = 1.6f;
constexpr f32 kMawlemMageHealth = 4.0f;
constexpr uint32 kMawlemMageDefenseMask = 2, kMawlemMageAttackMask = 1;
constexpr uint32 kMawlemMageFlags = 0xC2;
constexpr f32 kOrbRaise = 0.5f, kAimRaise = 0.2f;
constexpr f32 kOrbitParam = 3.0f, kCastOrbitParam = -7.0f;
constexpr f32 kHoverBob = 0.25f, kSwimBob = 0.5f;
constexpr f32 kSwimReach = 14.4f, kSwimLook = 11.2f;
constexpr f32 kCastRise = 4.5f, kReturnSpeed = 4.0f, kReturnSway = 0.8f, kReturnSnap = 0.05f;
enum MawlemMageSound : int32 {
    kMawlemMageSound_Reappear = 399,
    kMawlemMageSound_Spawn = 226,
    kMawlemMageSound_SpinUp = 228,
    kMawlemMageSound_Fire = 227
};

}  // namespace

MawlemMage::MawlemMage(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    (void)scale;
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_state.SetState(kMawlemState_Hover);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        const tbVector3 low(position.x, position.y - kMawlemMageBodyDrop, position.z);
        m_pBody = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(low, kMawlemMageHalfSize));
        if (m_pBody) {
            m_pBody->SetUnitMass();
            m_pBody->SetGravityScale(0.0f);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, -0.5f));
    if (PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPaletteIndex, true));
    anim->PlaySequence("idle", -1, 1.0f, true);
    m_combat.Init(env, anim, kMawlemMageHealth, kMawlemMageDefenseMask, kMawlemMageAttackMask);
    SetTouchAttack(true);
    m_home = position;
    m_baseX = position.x;
    m_baseY = position.y;
    FaceTarget(0.0f);
    AddEnemyFlags(kMawlemMageFlags);
    InitPhysics();
}

MawlemMage::~MawlemMage() {
    for (tbActorRef& orb : m_orbs) orb.Set(nullptr);
}

OrbitProjectile* MawlemMage::GetOrb(int32 index) const {
    return index >= 0 && index < kOrbCount ? static_cast<OrbitProjectile*>(m_orbs[index].Get()) : nullptr;
}

int32 MawlemMage::CountOrbs() const {
    int32 n = 0;
    for (const tbActorRef& orb : m_orbs) n += orb.Get() ? 1 : 0;
    return n;
}

void MawlemMage::OnDamaged(const AttackData& attack) { EnemyEntity::OnDamaged(attack); }

void MawlemMage::SetVelocityXY(f32 x, f32 y) {
    if (m_pBody) m_pBody->SetLinearVelocity(tbVector3(x, y, 0.0f));
}

void MawlemMage::SetVerticalVelocity(f32 y) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetLinearVelocity();
    v.y = y;
    m_pBody->SetLinearVelocity(v);
}

void MawlemMage::UpdateOrbs() {
    if (m_combat.IsDead()) return;
    tbVector3 c = GetPosition();
    if (m_state.GetState() == kMawlemState_Hover) c.y = m_baseY;
    c.y += kOrbRaise;
    if (m_orbTimer > 0.0f) {
        m_orbTimer -= m_state.GetDeltaTime();
        if (m_orbTimer <= 0.0f && m_orbCount < kOrbCount) {
            tbActorRef& slot = m_orbs[m_orbCount];
            if (!slot.Get()) {
                if (m_orbCount == 0) PlaySound(kMawlemMageSound_Reappear);
                auto* orb = new OrbitProjectile(GetEnv(), c, 0);
                orb->SetOrbitParam(kOrbitParam);
                slot.Set(orb);
                GetEnv()->AddActor(orb);
                PlaySound(kMawlemMageSound_Spawn);
            }
            ++m_orbCount;
            m_orbTimer = m_orbCount == kOrbCount ? -1.0f : kOrbInterval;
        }
    }
    for (tbActorRef& ref : m_orbs) {
        if (auto* orb = static_cast<OrbitProjectile*>(ref.Get())) orb->SetOrbitCenter(c.x, c.y, c.z);
    }
}

void MawlemMage::FireOrb(int32 index) {
    OrbitProjectile* orb = GetOrb(index);
    if (!orb) return;
    tbVector3 d = GetTargetPosition() + tbVector3(0.0f, kAimRaise, 0.0f) - orb->GetPosition();
    d.z = 0.0f;
    const f32 length = d.Length();
    d = length > 0.0f ? d * (1.0f / length) : tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f);
    orb->Launch(kOrbSpeed * d.x, kOrbSpeed * d.y, 0.0f);
    if (d.y > 0.0f) orb->FlipVertical();
    m_orbs[index].Set(nullptr);
}

void MawlemMage::ChooseFromHover() {
    const bool behindEdge = IsPastScreenEdge(ApplyFacing(-1.0f), 0.0f);
    if (m_state.GetTimeInState() < kHoverPeriod && !behindEdge) return;
    if (m_orbCount > 4 && m_swimCount != 0 && !behindEdge) {
        if (CountOrbs() > 0) {
            m_state.SetState(kMawlemState_Cast);
            return;
        }
        m_orbCount = 0;
    }
    m_state.SetState(kMawlemState_Swim);
}

void MawlemMage::StartSwim() {
    const f32 x = GetPosition().x;
    m_swimTarget = GetTarget() ? GetTargetPosition().x : x;
    const f32 distance = std::fabs(x - m_swimTarget);
    f32 sign;
    if (distance <= kSwimReach) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const bool roomRight = camera && camera->IsRightOfView(x + kSwimLook, 0.0f, 1.0f, false);
        sign = (roomRight && m_swimTarget <= x) ? -1.0f : 1.0f;
    } else {
        sign = m_swimTarget < x ? -1.0f : 1.0f;
    }
    SetVelocityXY(kSwimSpeed * sign, 0.0f);
    FaceDirection(sign);
}

void MawlemMage::OnEnterState() {
    switch (m_state.GetState()) {
        case kMawlemState_Hover:
            FaceTarget(0.0f);
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            SetVelocityXY(0.0f, 0.0f);
            m_baseY = GetPosition().y;
            break;
        case kMawlemState_Swim:
            if (m_swimCount < 255) ++m_swimCount;
            m_pAnim->PlaySequence("swim", -1, 1.0f);
            StartSwim();
            break;
        case kMawlemState_Cast:
            m_swimCount = 0;
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_baseX = GetPosition().x;
            PlaySound(kMawlemMageSound_SpinUp);
            SetVerticalVelocity((tbRandom::Next() % 2) == 0 ? -kCastRise : kCastRise);
            FaceTarget(0.0f);
            for (tbActorRef& ref : m_orbs) {
                if (auto* orb = static_cast<OrbitProjectile*>(ref.Get()))
                    orb->SetOrbitParam(ApplyFacing(kCastOrbitParam));
            }
            break;
        case kMawlemState_Return: m_baseX = GetPosition().x; break;
        case kState_Death:
            m_combat.SetDead(true);
            for (int32 i = 0; i < kOrbCount; ++i) FireOrb(i);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void MawlemMage::UpdateState() {
    UpdateOrbs();
    const f32 t = m_state.GetTimeInState();
    const f32 bodyX = m_pBody ? m_pBody->GetPosition().x : GetPosition().x;
    const f32 z = GetPosition().z;
    switch (m_state.GetState()) {
        case kMawlemState_Hover:
            if (m_orbCount == 0 && m_orbTimer <= 0.0f && m_swimCount > 1) {
                m_swimCount = 0;
                m_orbTimer = kFirstOrbDelay;
            }
            FaceTarget(0.0f);
            SetPosition(tbVector3(bodyX, m_baseY + kHoverBob * std::sin(kTwoPi * t / kHoverPeriod), z));
            ChooseFromHover();
            break;
        case kMawlemState_Swim:
            SetPosition(tbVector3(bodyX, m_baseY + kSwimBob * std::sin(-kTwoPi * t / kSwimTime), z));
            if (t >= kSwimTime) m_state.SetState(kMawlemState_Hover);
            break;
        case kMawlemState_Cast:
            if (t > kCastHold) {
                SetVerticalVelocity(0.0f);
                for (int32 i = 0; i < kOrbCount; ++i) {
                    OrbitProjectile* orb = GetOrb(i);
                    if (!orb) continue;
                    const f32 angle = std::remainder(orb->GetOrbitAngle(), kTwoPi);
                    if (std::fabs(angle) <= kCastWindow) {
                        FireOrb(i);
                        PlaySound(kMawlemMageSound_Fire);
                        break;
                    }
                }
            }
            if (t > kCastTime) m_state.SetState(kMawlemState_Return);
            break;
        case kMawlemState_Return: {
            const f32 y = GetPosition().y;
            SetVerticalVelocity(y > m_home.y ? -kReturnSpeed : kReturnSpeed);
            const f32 x = m_baseX + kReturnSway * std::sin(-kPi * t / kSwimTime);
            if (std::fabs(y - m_home.y) <= kReturnSnap) {
                SetPosition(tbVector3(x, m_home.y, z));
                SetVerticalVelocity(0.0f);
                m_state.SetState(kMawlemState_Hover);
            } else {
                SetPosition(tbVector3(x, y, z));
            }
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
}
