#include "bosses/LightningBall.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "enemies/OrbitProjectile.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kLightningBallBundle = "objects/lightningBall.anb";
constexpr const char* kLightningBallCharge = "magicCharge";
constexpr const char* kLightningBallBurst = "lightningBallExplosion";
constexpr f32 kLightningBallDepth = -5.0f;
constexpr f32 kLightningBallQuarterTurn = 1.5707964f;
enum LightningBallSound : int32 { kLightningBallSound_Burst = 802, kLightningBallSound_Crackle = 825 };

}  // namespace

LightningBall::LightningBall(tbEnv* env, const tbVector3& start, const tbVector3& end)
    : tbActor(env, nullptr), m_start(start), m_end(end) {
    m_sound = new (std::nothrow) tbSoundComponent();
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(m_start);
    m_pAnim = PickupUtil::AddSprite(this, kLightningBallBundle, tbVector3(0.0f, 0.0f, kLightningBallDepth));
    if (m_pAnim) m_pAnim->PlaySequence(kLightningBallCharge, -1, 1.0f);
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(kTweenCurve_InOutSine, kGlideTime);
    if (m_sound) AddComponent(m_sound, true);
}

LightningBall::~LightningBall() = default;

bool LightningBall::IsBursting() const { return m_pAnim && m_pAnim->IsPlaying(kLightningBallBurst); }

void LightningBall::Update(float dt) {
    if (m_pAnim) m_pAnim->SetVisible(!m_pAnim->IsVisible());
    m_moveTween.Update(dt);
    const f32 v = m_moveTween.m_value;
    const tbVector3 at = GetPosition();
    SetPosition(tbVector3(m_start.x + (m_end.x - m_start.x) * v, m_start.y + (m_end.y - m_start.y) * v, at.z));
    if (m_moveTween.IsDone() && !IsDestroyPending()) {
        if (!m_pAnim || m_pAnim->IsPlaying(kLightningBallCharge)) {
            if (m_pAnim) m_pAnim->PlaySequence(kLightningBallBurst, 1, 1.0f);
            PickupUtil::PlaySound(m_sound, kLightningBallSound_Burst, -1.0f);
            PickupUtil::PlaySound(m_sound, kLightningBallSound_Crackle, -1.0f);
        }
        if (!m_pAnim || (!m_pAnim->IsPlaying(kLightningBallCharge) && m_pAnim->GetLoopsRemaining() == 0)) {
            if (tbEnv* env = GetEnv()) {
                for (int32 i = 0; i < kOrbCount; ++i) {
                    auto* orb = new (std::nothrow) OrbitProjectile(env, m_end, OrbitProjectile::kKind_LightningBall);
                    if (!orb) continue;
                    orb->SetSpin(ApplyFacing(f32(i) * kLightningBallQuarterTurn));
                    orb->SetOrbitParam(kOrbSpin);
                    env->AddActor(orb);
                }
            }
            SetFlag(kFlag_DestroyPending);
        }
    }
    tbActor::Update(dt);
}
