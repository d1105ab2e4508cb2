#include "effects/SmokeExplosion.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/EffectHooks.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kSmokeExplosionBundle = "playerDevove/smokeBombPoof.anb";
constexpr const char* kIntro = "intro";
constexpr const char* kSmokeExplosionIdle = "idle";
constexpr const char* kOutro = "outro";
constexpr uint32 kSmokeExplosionFollowPosition = 1;
constexpr f32 kSmokeExplosionLower = 0.8f;
constexpr f32 kSmokeExplosionAnimZ = 3.2f;
constexpr f32 kStationaryZ = 4.0f;
constexpr f32 kStationarySpeed = 1.5f;
constexpr f32 kStationaryOutroSpeed = 1.25f;
constexpr f32 kStationaryTurn = 1.0f / 15.0f;
constexpr int32 kSound = 577;
constexpr int32 kSmokeExplosionSoundScene = 0;

}  // namespace

SmokeExplosion::SmokeExplosion(tbEnv* env, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, nullptr), m_area(position, kHalfSize, kHalfSize, 0.0f) {
    if (direction.x < 0.0f)
        FaceLeft();
    else
        FaceRight();
    SetPosition(position - tbVector3(0.0f, kSmokeExplosionLower, 0.0f));
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, kSmokeExplosionBundle);
    m_anim->SetFollowTarget(&GetTransform(), kSmokeExplosionFollowPosition);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kSmokeExplosionAnimZ));
    AddComponent(m_anim, true);
    Play(kIntro, 1, 1.0f);
    SetCullMode(kCull_OnAreaChange);
}

void SmokeExplosion::Play(const char* sequence, int32 loops, f32 speed) {
    if (m_anim->HasSequence(sequence))
        m_anim->PlaySequence(sequence, loops, speed, true);
    else
        m_anim->SetLoopCount(0);
}

bool SmokeExplosion::HasRunOut(const char* sequence) const {
    return m_anim->GetLoopsRemaining() == 0 && (m_anim->IsPlaying(sequence) || !m_anim->HasSequence(sequence));
}

void SmokeExplosion::Update(float dt) {
    if (m_stationary) {
        tbActor::Update(dt);
        m_time += dt;
        if (m_time > kStationaryTurn) {
            const tbVector3 offset = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(offset.x, offset.y, kStationaryZ));
            m_anim->SetSpeed(kStationarySpeed);
        }
        if (m_anim->GetLoopsRemaining() != 0) return;
        if (m_anim->IsPlaying(kOutro) || !m_anim->HasSequence(kOutro))
            SetFlag(kFlag_DestroyPending);
        else
            Play(kOutro, 1, kStationaryOutroSpeed);
        return;
    }
    MoveByVelocity(MakeFacingVector(kDriftSpeed, 0.0f));
    m_area.SetCenter(GetPosition());
    tbActor::Update(dt);
    m_time += dt;
    if (m_time >= kSoundTime && !m_soundPlayed) {
        m_soundPlayed = true;
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised() && sound.GetSceneCount() > kSmokeExplosionSoundScene) {
            sound.Play(kSound, sound.GetScene(kSmokeExplosionSoundScene));
        }
    }
    if (m_time >= kLifetime) {
        if (m_anim->IsPlaying(kOutro) || !m_anim->HasSequence(kOutro)) {
            if (m_anim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
        } else {
            Play(kOutro, 1, 1.0f);
        }
        return;
    }
    if (m_anim->IsPlaying(kIntro) && m_anim->GetLoopsRemaining() == 0) Play(kSmokeExplosionIdle, -1, 1.0f);
    EffectHooks& hooks = EffectHooks::Get();
    if (!hooks.refreshSmokeCover) {
        static bool s_told = false;
        tbLogOnce(s_told, "SmokeExplosion: no smoke cover is installed; the cloud hides nobody\n");
        return;
    }
    if (hooks.refreshSmokeCover(GetEnv(), m_area.GetCenterRef(), tbVector3(kHalfSize, kHalfSize, 0.0f))) ++m_covers;
}
