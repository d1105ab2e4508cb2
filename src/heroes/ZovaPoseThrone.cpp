#include "heroes/ZovaPoseThrone.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnvPlayer.h"
#include "objects/FloorMirrorReflection.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kThroneMask = 33479u;
constexpr uint32 kThronePriority = 5;
const tbVector3 kThroneFallbackHalf(1.0f, 1.2f, 1.0f);
constexpr f32 kThroneSpawnGravity = -96.0f, kThroneGravity = -64.0f;
constexpr f32 kThroneDepthAbove = 0.2f;
constexpr int32 kThroneMirrorPalette = 539;
constexpr int32 kThronePoof = 0;
constexpr f32 kThronePoofRise = 1.6f;
constexpr f32 kThronePoofStep = 1.0f / 60.0f;

}  // namespace

ZovaPoseThrone::ZovaPoseThrone(tbEnv* env, tbActor* owner, const tbVector3& position, f32 direction, int32 palette)
    : tbActor(env, nullptr), m_state(this), m_lightning(this) {
    AddComponent(&m_state, false);
    m_owner.Set(owner);
    SetPosition(position);
    SetCullMode(kCull_Never);
    if (direction < 0.0f) FaceDirection(-1.0f);
    const tbTexture* texture =
        palette > 0 && PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr;
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle, texture);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    f32 depth = 0.0f;
    OwnerDepth(&depth);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, depth + kThroneDepthAbove));
    m_anim->PlaySequence("rise", 1, 1.0f, true);
    AddComponent(m_anim, true);
    m_body = LevelObjectUtil::AttachCharacterFromAnim(this, m_anim, "world_collision", position, kThroneFallbackHalf,
                                                      kThronePriority);
    if (m_body) {
        m_body->SetCollisionFilter(0, kThroneMask);
        m_body->m_acceleration = tbVector3(0.0f, kThroneSpawnGravity, 0.0f);
    }
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    FloorMirrorReflection::AddIfMirrored(this, m_anim, kBundle, kThroneMirrorPalette);
    m_state.SetState(kState_Risen);
}

ZovaPoseThrone::~ZovaPoseThrone() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_state);
}

bool ZovaPoseThrone::OwnerDepth(f32* out) const {
    const tbAnimComponent* anim = OwnerAnim();
    if (!anim) return false;
    *out = anim->GetOffset().z;
    return true;
}

const tbAnimComponent* ZovaPoseThrone::OwnerAnim() const {
    const auto* owner = dynamic_cast<const gkEnvPlayer*>(m_owner.Get());
    return owner ? owner->GetAnim() : nullptr;
}

void ZovaPoseThrone::Tumble(const tbVector3& velocity) {
    m_state.SetState(kState_Tumbling);
    if (m_body) m_body->SetVelocity(velocity);
}

void ZovaPoseThrone::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Risen:
        case kState_Vacated:
        case kState_Tumbling:
            if (m_body) m_body->m_acceleration.y = kThroneGravity;
            break;
        case kState_Landed:
            if (m_body) m_body->m_acceleration.y = 0.0f;
            if (tbEnv* env = GetEnv()) {
                for (const f32 rise : {0.0f, kThronePoofRise}) {
                    auto* poof = new (std::nothrow)
                        AnimEffect(env, GetPosition() + tbVector3(0.0f, rise, 0.0f), kThronePoof, false);
                    if (!poof) continue;
                    poof->Update(kThronePoofStep);
                    env->AddActor(poof);
                }
            }
            SetFlag(kFlag_DestroyPending);
            break;
        case kState_Vanishing: SetCullMode(kCull_OutsideActive); break;
        default: break;
    }
}

void ZovaPoseThrone::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Risen: {
            const tbAnimComponent* anim = OwnerAnim();
            const bool seated = anim && (anim->IsPlaying("throneIdle") || anim->IsPlaying("throneRise"));
            if (LevelObjectUtil::IsSequenceDone(m_anim, "rise") && !seated) m_state.SetState(kState_Vacated);
            break;
        }
        case kState_Vacated: {
            f32 depth = 0.0f;
            if (OwnerDepth(&depth)) {
                tbVector3 offset = m_anim->GetOffset();
                offset.z = depth + kThroneDepthAbove;
                m_anim->SetOffset(offset);
            } else {
                SetCullMode(kCull_OutsideActive);
            }
            if (t >= kVacantTime) m_state.SetState(kState_Vanishing);
            break;
        }
        case kState_Tumbling: {
            if (!m_body) {
                m_state.SetState(kState_Landed);
                break;
            }
            tbVector3 v = m_body->GetVelocity();
            if ((m_body->IsTouchingWallLeft() && v.x < 0.0f) || (m_body->IsTouchingWallRight() && v.x > 0.0f))
                v.x = -v.x;
            if (m_body->IsTouchingCeiling() && v.y > 0.0f) v.y = -v.y;
            m_body->SetVelocity(v);
            if (m_body->IsOnGround() && v.y <= 0.0f) m_state.SetState(kState_Landed);
            break;
        }
        case kState_Vanishing:
            m_anim->ToggleVisible();
            if (t >= kBlinkTime) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
