#include "heroes/DoroDoduzuHawfel.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "effects/AnimEffect.h"
#include "effects/BounceDriftComponent.h"
#include "effects/SpakEffect.h"
#include "framework/PaletteManager.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/OxygenBubbleComponent.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const AttackDef kHawfelMountAttack = {1.0f,    35.0f, {1.0f, 1.0f, 0.0f}, 0, 41, 0.05f, 1.0f / 3.0f, 0x2000,
                                      nullptr, 0.0f};
constexpr f32 kHawfelMountDepth = 1.1f, kHawfelMountFlyInDepth = -1.0f;
constexpr f32 kHawfelMountFlyInSpeed = 8.0f, kHawfelMountFlyInTime = 1.25f;
constexpr f32 kHawfelMountDriftSpeed = 3.0f, kHawfelMountDriftHalf = 0.4f;
constexpr f32 kHawfelMountAttackScale = 1.2f;
constexpr uint32 kHawfelMountCategory = 0x400, kHawfelMountMask = 0x82C7;
constexpr int32 kHawfelMountPuff = 0, kHawfelMountSparkRow = 1;
constexpr int32 kHawfelMountSound_Arrive = 205, kHawfelMountSound_Ride = 370, kHawfelMountSound_Expire = 147,
                kHawfelMountSound_Vanish = 99;

}  // namespace

DoroDoduzuHawfel::DoroDoduzuHawfel(tbEnv* env, DoroDoduzu* hero, const tbVector3& position, bool faceLeft)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_lightningFlash(this) {
    m_hero.Set(hero);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_state.SetState(kState_FlyIn);
    SetPosition(tbVector3(position.x, position.y, 0.0f));

    m_sweat = new (std::nothrow) OxygenBubbleComponent(this);
    if (m_sweat) {
        m_sweat->SetAnim("effects/sweat.anb", "sweat");
        m_sweat->m_waterCheck = 1;
        AddComponent(m_sweat, true);
    }

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kHawfelMountDepth));
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetVisible(false);
    if (PaletteManager::Exists()) {
        if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPalette, true))
            m_anim->SetOverridePalette(palette);
    }
    m_anim->PlaySequence("idle", -1, 1.0f, true);
    AddComponent(m_anim, true);

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_physics = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(GetPosition(), m_anim, "world_collision"));
        if (m_physics) {
            m_physics->SetTargetTransform(&GetTransform());
            // It touches nothing until it is released from its flight in.
            m_physics->SetCollisionFilter(0, 0);
            m_physics->m_pushable = 1;
            AttachPhysicsComponent(m_physics, true);
        }
    }

    m_lightningFlash.SetTargets(this, m_anim);
    AddComponent(&m_lightningFlash, false);

    m_combat.Init(env, m_anim, 100.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kHawfelMountAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kHawfelMountAttackScale);
    AddComponent(&m_combat, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);

    FloorMirrorReflection::AddIfMirrored(this, m_anim, kBundle, kMirrorPalette);
    if (faceLeft) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_drift = new (std::nothrow) BounceDriftComponent(m_anim, kHawfelMountDriftSpeed, kHawfelMountDriftHalf);
    if (m_drift) {
        m_drift->SetActive(false, false);
        AddComponent(m_drift, true);
    }
}

DoroDoduzuHawfel::~DoroDoduzuHawfel() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

uint32 DoroDoduzuHawfel::GetHitFlags(const AttackData& /*attack*/) { return 0; }

bool DoroDoduzuHawfel::IsInCatchWindow(const tbVector3& bird, const tbVector3& hero, f32 riseY) {
    return riseY <= kCatchRise && std::fabs(bird.x - hero.x) <= kCatchSide &&
           std::fabs(bird.y + kCatchLift - hero.y) <= kCatchAbove;
}

DoroDoduzu* DoroDoduzuHawfel::Hero() const { return static_cast<DoroDoduzu*>(m_hero.Get()); }

void DoroDoduzuHawfel::SetBodyVelocity(const tbVector3& v) {
    if (m_physics) m_physics->SetVelocity(v);
}

void DoroDoduzuHawfel::Puff() {
    if (tbEnv* env = GetEnv()) {
        if (auto* puff = new (std::nothrow) AnimEffect(env, GetPosition(), kHawfelMountPuff, false))
            env->AddActor(puff);
    }
}

void DoroDoduzuHawfel::Release() {
    if (m_anim) m_anim->SetOffset(tbVector3(0.0f, 0.0f, kHawfelMountDepth));
    if (m_physics) m_physics->SetCollisionFilter(kHawfelMountCategory, kHawfelMountMask);
}

void DoroDoduzuHawfel::FollowHero(bool withVelocity) {
    DoroDoduzu* hero = Hero();
    if (!hero) return;
    const tbVector3 o = hero->GetSpriteOffset();
    const tbVector3 at(hero->GetPosition().x + o.x, hero->GetPosition().y + o.y, GetPosition().z);
    SetPosition(at);
    if (m_physics) m_physics->SetPosition(at);
    if (!withVelocity) return;
    const tbVector3 v = hero->GetBodyVelocity();
    SetBodyVelocity(v);
    if (v.x != 0.0f) m_driftDir.x = v.x < 0.0f ? -1.0f : 1.0f;
    if (v.y != 0.0f) m_driftDir.y = v.y < 0.0f ? -1.0f : 1.0f;
}

void DoroDoduzuHawfel::Blink(int32 period) {
    if (m_anim) m_anim->SetVisible(m_state.GetUpdateCount() % period < period / 2);
}

void DoroDoduzuHawfel::Update(f32 dt) {
    m_lifeTime += dt;
    const int32 s = m_state.GetState();
    if (s != kState_Expire && s != kState_Vanish) {
        if (m_lifeTime >= kLifeTime) {
            m_state.SetState(kState_Expire);
        } else if (m_lifeTime >= kBlinkFrom) {
            Blink(12);
        }
    }
    if (m_sweat && m_anim) m_sweat->SetEnabled(m_anim->IsVisible());
    tbActor::Update(dt);
}

void DoroDoduzuHawfel::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_FlyIn: {
            // From behind and below the hero.
            if (DoroDoduzu* hero = Hero()) {
                tbVector3 at = hero->GetPosition() + hero->ApplyFacingToVector(tbVector3(-6.4f, -6.4f, 0.0f));
                at.y -= 0.8f;
                at.z = 0.0f;
                SetPosition(at);
                if (m_physics) m_physics->SetPosition(at);
            }
            Puff();
            if (m_anim) {
                m_anim->PlaySequence("idle", -1, 1.0f, false);
                m_anim->SetVisible(true);
                tbVector3 o = m_anim->GetOffset();
                o.z = kHawfelMountFlyInDepth;
                m_anim->SetOffset(o);
            }
            LevelObjectUtil::PlaySound(m_sound, kHawfelMountSound_Arrive);
            return;
        }
        case kState_Dismissed:
            Puff();
            if (m_anim) m_anim->SetVisible(false);
            SetFlag(kFlag_DestroyPending);
            return;
        case kState_Hover:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
            if (m_drift) {
                m_drift->SetActive(true, true);
                if (std::fabs(m_driftDir.x) == 1.0f && std::fabs(m_driftDir.y) == 1.0f)
                    m_drift->SetDirection(m_driftDir);
            }
            SetBodyVelocity(tbVector3());
            return;
        case kState_Ridden: {
            if (tbEnv* env = GetEnv()) {
                const tbVector3 at =
                    GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3()) + tbVector3(0.0f, 0.4f, 0.0f);
                const f32 facing = ApplyFacing(1.0f);
                if (auto* spark = new (std::nothrow) SpakEffect(env, at, facing, kHawfelMountSparkRow, 0.0f)) {
                    if (tbAnimComponent* look = spark->GetAnim()) look->SetSpeed(2.0f);
                    env->AddActor(spark);
                }
            }
            LevelObjectUtil::PlaySound(m_sound, kHawfelMountSound_Ride);
            if (m_anim) m_anim->SetVisible(true);
            // From its first ride on it strikes what it touches.
            m_combat.SetAttackMask(4);
            return;
        }
        case kState_Expire:
            SetBodyVelocity(tbVector3());
            m_combat.SetAttackEnabled(false);
            LevelObjectUtil::PlaySound(m_sound, kHawfelMountSound_Expire);
            return;
        case kState_Vanish:
            Puff();
            LevelObjectUtil::PlaySound(m_sound, kHawfelMountSound_Vanish);
            return;
        default: return;
    }
}

void DoroDoduzuHawfel::UpdateState() {
    if (m_anim) m_anim->GetRenderObject().m_paletteCyclePhase -= 0.8f * m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    DoroDoduzu* hero = Hero();
    const bool heroRides = hero && hero->IsRidingHawfel();
    switch (m_state.GetState()) {
        case kState_FlyIn:
            SetBodyVelocity(tbVector3(ApplyFacing(kHawfelMountFlyInSpeed), kHawfelMountFlyInSpeed, 0.0f));
            if (heroRides) {
                Release();
                m_state.SetState(kState_Ridden);
            }
            if (t >= kHawfelMountFlyInTime) {
                Release();
                m_state.SetState(kState_Hover);
            }
            break;
        case kState_Hover: {
            if (hero && t > 0.1f && IsInCatchWindow(GetPosition(), hero->GetPosition(), hero->GetBodyVelocity().y) &&
                hero->CanMountHawfel()) {
                hero->MountHawfel(this);
                m_state.SetState(kState_Ridden);
                break;
            }
            if (m_lifeTime < kBlinkFrom && t > 2.5f) Blink(t < 3.5f ? 12 : 4);
            if (t >= kHoverLife) m_state.SetState(kState_Expire);
            break;
        }
        case kState_Ridden:
            if (!heroRides) {
                m_state.SetState(kState_Hover);
                break;
            }
            FaceDirection(hero->ApplyFacing(1.0f));
            FollowHero(true);
            break;
        case kState_Expire:
            if (m_anim) {
                tbVector3 o = m_anim->GetOffset();
                o.x = tbRandom::Range(-0.2f, 0.2f);
                o.y = tbRandom::Range(-0.2f, 0.2f);
                m_anim->SetOffset(o);
                m_anim->SetVisible(!m_anim->IsVisible());
            }
            if (heroRides) FollowHero(false);
            if (t >= 1.0f) m_state.SetState(kState_Vanish);
            break;
        case kState_Vanish: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void DoroDoduzuHawfel::OnExitState() {
    if (m_state.GetState() == kState_Hover && m_drift) m_drift->SetActive(false, true);
}
