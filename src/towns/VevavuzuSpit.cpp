#include "towns/VevavuzuSpit.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "effects/ParticlePresets.h"
#include "effects/SparkleEffect.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kVevavuzuSpitOffset(0.0f, 0.0f, 0.8f);
const tbVector3 kReceivedOffset(0.25f, -0.25f, -5.1f);
constexpr f32 kFreeDepthLift = 0.9f;
constexpr f32 kSpitHalfPi = 1.5707964f;
constexpr f32 kSpitStraightSpeed = 1.0f, kSpitSideSpeed = 0.01f;
/// The pour pose starts with force at this time of the flight and is asked for again later.
constexpr f32 kPourPoseTime = 0.8f, kPourPoseAgainTime = 1.0f;
/// The shared palette cycle of a screen's free drops falls by this much a second.
constexpr f32 kCycleRate = -0.6f;
constexpr f32 kArriveShake = 16.0f, kArriveShakeTime = 0.4f;
constexpr int32 kPalette_Free = 75, kPalette_Health = 134;

struct IchorPalette {
    int32 ichor;
    int32 palette;
};
constexpr IchorPalette kIchorPalettes[] = {{25, 140}, {26, 142}, {27, 141}, {28, 139},
                                           {29, 138}, {30, 236}, {50, 135}, {51, 136}};

Player* PrimaryPlayer(tbEnv* env) {
    gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    gkEnvPlayer* player = screen ? screen->GetPlayer(0) : nullptr;
    return player ? dynamic_cast<Player*>(player) : nullptr;
}

}  // namespace

int32 VevavuzuSpit::PaletteForIchor(int32 ichorType) {
    for (const IchorPalette& row : kIchorPalettes) {
        if (row.ichor == ichorType) return row.palette;
    }
    return kPalette_Health;
}

VevavuzuSpit::VevavuzuSpit(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 depth, int32 kind)
    : tbActor(env, nullptr), m_state(this) {
    m_isFree = kind != 1;
    m_velocity = velocity;
    SetCullMode(kCull_OutsideActive);
    SetPosition(position);
    Build(kind == 1 ? kPalette_Health : kPalette_Free);
    m_anim->GetRenderObject().m_drawDepth = depth;
    if (depth != 0.0f) m_anim->SetOffset(kVevavuzuSpitOffset + tbVector3(0.0f, 0.0f, depth * kFreeDepthLift));
}

VevavuzuSpit::VevavuzuSpit(tbEnv* env, const tbVector3& from, const tbVector3& to, int32 ichorType, int32 pourFlag,
                           f32 extraLift)
    : tbActor(env, nullptr), m_state(this) {
    m_ichorType = ichorType;
    m_pourFlag = pourFlag;
    m_target = to;
    SetCullMode(kCull_Never);
    SetPosition(from);
    m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(from, to, kGravity, extraLift + kMinLift, true);
    Build(PaletteForIchor(ichorType));
}

void VevavuzuSpit::Build(int32 palette) {
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_anim = PickupUtil::AddSprite(this, kBundle, kVevavuzuSpitOffset);
    m_anim->PlaySequence("ichorAngle", -1, 1.0f, true);
    if (PaletteManager::Exists()) m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    m_state.SetState(kState_Flying);
}

VevavuzuSpit::~VevavuzuSpit() {
    // The particles follow the hero's transform: they let go of it before they go.
    if (m_particles) m_particles->SetFollowTarget(nullptr, 0);
    RemoveComponent(&m_state);
}

void VevavuzuSpit::Update(float dt) {
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    if (m_isFree) {
        gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
        look.m_paletteCyclePhase = screen ? screen->GetTime() * kCycleRate : 0.0f;
    }
    FaceRight();
    m_acceleration.y = kGravity;
    if (m_velocity.x != 0.0f) FaceDirection(-m_velocity.x);
    if (std::fabs(m_velocity.y) < kSpitStraightSpeed) {
        m_anim->SetAngle(0.0f);
        m_anim->PlaySequence("ichorStraight", -1, 1.0f, false);
        if (m_velocity.x > kSpitSideSpeed) {
            FaceLeft();
        } else {
            FaceRight();
        }
    } else if (m_velocity.y <= -kSpitStraightSpeed) {
        m_anim->SetAngle(0.0f);
        m_anim->PlaySequence("ichorAngle", -1, 1.0f, false);
    } else {
        m_anim->PlaySequence("ichorAngle", -1, 1.0f, false);
        m_anim->SetAngle(m_velocity.x > kSpitSideSpeed ? kSpitHalfPi : -kSpitHalfPi);
    }
    m_velocity += m_acceleration * (dt * 0.5f);
    m_velocity.z = 0.0f;
    tbVector3 p = GetPosition() + m_velocity * dt;
    p.z = 0.0f;
    SetPosition(p);
    m_velocity += m_acceleration * (dt * 0.5f);
    tbActor::Update(dt);
}

void VevavuzuSpit::OnEnterState() {
    if (m_state.GetState() == kState_Flying) {
        m_anim->SetVisible(true);
        m_anim->PlaySequence("ichorAngle", -1, 1.0f, true);
        return;
    }
    // The state component enters its "no state yet" before the first state.
    if (m_state.GetState() != kState_Arrived) return;
    Player* player = PrimaryPlayer(GetEnv());
    if (!player || m_noDelivery) {
        Destroy();
        return;
    }
    PickupUtil::PlaySound(m_sound, kSound_Arrive);
    player->ReceiveIchor(m_ichorType);
    if (g_saveSlot.uPlayerType != kPlayerType_Devove) {
        Destroy();
        return;
    }
    // The alchemist's drop stays until its glow about the hero has faded.
    const tbVector3 p = GetPosition();
    player->AddComponent(new SparkleEffect(GetEnv(), p, 15, tbVector3(1.0f, 1.0f, 0.0f), -1.0f), true);
    if (tbGameCamera* camera = GetEnv()->GetGameCamera()) camera->AddShake(kArriveShake, kArriveShakeTime);
    m_particles = ParticlePresets::IchorReceived(GetEnv());
    if (m_particles) {
        m_particles->SetOffset(kReceivedOffset);
        m_particles->SetFollowTarget(&player->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        m_particles->SetEmitting(true);
        AddComponent(m_particles, true);
    }
    m_anim->SetVisible(false);
    if (!m_particles) Destroy();
}

void VevavuzuSpit::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_state.GetState() == kState_Arrived) {
        if (m_particles && m_particles->IsFinished()) Destroy();
        return;
    }
    if (m_pourFlag == 1 && !m_noDelivery) {
        if (m_state.PassedTime(kPourPoseTime)) {
            if (Player* player = PrimaryPlayer(GetEnv())) {
                player->StartPourPose(true);
                player->ReturnToIdle(false);
            }
        }
        if (m_state.PassedTime(kPourPoseAgainTime)) {
            if (Player* player = PrimaryPlayer(GetEnv())) player->StartPourPose(false);
        }
    }
    if (!m_isFree) {
        tbVector3 d = GetPosition() - m_target;
        d.z = 0.0f;
        if (d.LengthSquared() < kArriveDistanceSq) m_state.SetState(kState_Arrived);
    }
    if (m_ichorType == kIchor_Pandemonium) m_anim->GetRenderObject().m_paletteCyclePhase += dt;
}
