#include "cutscenes/CinemaEventDevoveFlybyCinderCitadel.h"

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeLavaProjectile.h"
#include "bosses/SunfelRuzezeLavaStream.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "effects/DebrisEffect.h"
#include "enemies/SlimeClone.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsUtils.h"

namespace {

constexpr const char* kCcScene = "CinemaEventDevoveFlybyCinderCitadel";
constexpr f32 kCcMoleDepth = 2.0f;
constexpr f32 kCcShotIntroAt = 12.2f;
constexpr int32 kCcStreamFlag = 1, kCcStreamSegments = 1;
constexpr tbVector3 kCcStreamOffset(0.0f, 1.8f, 0.0f);
constexpr f32 kCcRumble = 2.0f, kCcRumbleTime = 8.0f;
constexpr f32 kCcBlast = 5.0f, kCcBlastTime = 0.5f;
constexpr f32 kCcCloneEvery = 0.8f;
constexpr f32 kCcShotEvery = 0.6f;
constexpr f32 kCcBrewSpeed = 0.5f;
constexpr f32 kCcDrinkAt = 2.0f;
constexpr f32 kCcLaughAt = 1.3f, kCcSurpriseAt = 0.3f;
constexpr tbVector3 kCcShotFrom(0.0f, 1.5f, 0.0f);
constexpr f32 kCcShotNear = 6.4f, kCcShotFar = 19.2f;
constexpr f32 kCcGravity = -64.0f;
constexpr f32 kCcShotUpLow = 25.0f, kCcShotUpHigh = 32.0f;
constexpr f32 kCcCloneSpread = 8.0f;
constexpr f32 kCcCloneHeight = 12.8f, kCcCloneJitter = 1.6f, kCcCloneJitterBase = 1.2f;

/// Told once per run, whichever scene of this class finds the member missing.
bool s_ccToldMole = false;

}  // namespace

CinemaEventDevoveFlybyCinderCitadel::CinemaEventDevoveFlybyCinderCitadel(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {}

void CinemaEventDevoveFlybyCinderCitadel::FindCast() {
    if (!m_mole.Get()) {
        tbActor* mole = CinemaCast::FindBySpawnName(m_env, "sunfel");
        if (tbAnimComponent* anim = CinemaCast::AnimOf(mole)) anim->SetOffset(tbVector3(0.0f, 0.0f, kCcMoleDepth));
        m_mole.Set(mole);
        if (!mole) CinemaCast::NoteMissing(s_ccToldMole, kCcScene, "sunfel");
    }
    if (!m_devove.Get()) m_devove.Set(CinemaCast::FindBySpawnName(m_env, "devove"));
    if (!m_vudi.Get()) m_vudi.Set(CinemaCast::FindBySpawnName(m_env, "vudi"));
}

void CinemaEventDevoveFlybyCinderCitadel::SpawnClones() {
    tbActor* mole = m_mole.Get();
    if (!mole || !m_env) return;
    for (int32 i = 0; i < kClonesPerRain; ++i) {
        f32 dx = tbRandom::Unit() * kCcCloneSpread;
        if (i >= 2) dx = -dx;
        const f32 dy = kCcCloneHeight + (tbRandom::Unit() * kCcCloneJitter - kCcCloneJitterBase);
        const tbVector3 p = mole->GetPosition() + tbVector3(dx, dy, 0.0f);
        m_env->AddActor(new SlimeClone(m_env, nullptr, p, tbVector3(dx > 0.0f ? 1.0f : -1.0f, 1.0f, 1.0f), true));
        DebrisEffect::SpawnPuffBurst(m_env, p);
        ++m_clones;
    }
}

void CinemaEventDevoveFlybyCinderCitadel::FireShots() {
    tbActor* mole = m_mole.Get();
    if (!mole || !m_env) return;
    const tbVector3 from = mole->GetPosition() + kCcShotFrom;
    const tbVector3 to = mole->GetPosition() + tbVector3(tbRandom::Range(kCcShotNear, kCcShotFar), 0.0f, 0.0f);
    const f32 up = tbRandom::Range(kCcShotUpLow, kCcShotUpHigh);
    const tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(from, to, kCcGravity, up, true);
    m_env->AddActor(new SunfelRuzezeLavaProjectile(m_env, from, v, false));
    m_env->AddActor(new SunfelRuzezeLavaProjectile(m_env, from, tbVector3(-v.x, v.y, v.z), false));
    m_shots += 2;
}

void CinemaEventDevoveFlybyCinderCitadel::Update(float dt) {
    AdvanceClock(dt);
    FindCast();
    tbActor* mole = m_mole.Get();
    tbActor* devove = m_devove.Get();
    tbActor* vudi = m_vudi.Get();
    switch (m_step) {
        case 0:
            if (m_time > kCcShotIntroAt && mole) {
                NextStep(1);
                CinemaCast::Play(mole, "lavaShotIntro", 1);
            }
            break;
        case 1:
            if (mole && CinemaCast::HasRunOut(mole)) {
                NextStep(2);
                auto* stream = new SunfelRuzezeLavaStream(m_env, kCcStreamFlag, kCcStreamSegments);
                m_env->AddActor(stream);
                m_lavaStream.Set(stream);
                CinemaCast::Play(mole, "lavaShotIdle", -1);
                stream->SetActive(true);
                stream->SetPosition(mole->GetPosition() + kCcStreamOffset);
                CinemaCast::Shake(m_env, kCcRumble, kCcRumbleTime);
                CinemaCast::Shake(m_env, kCcBlast, kCcBlastTime);
                m_cloneTimer = kCcCloneEvery;
                m_shotTimer = 0.0f;
                CinemaCast::Play(devove, "vatCreate", 1, kCcBrewSpeed);
            }
            break;
        case 2:
            if (devove && CinemaCast::HasRunOut(devove)) CinemaCast::Play(devove, "idle", -1);
            if (m_time > kCcDrinkAt) CinemaCast::Play(devove, "drinking", -1);
            if (m_time > kCcLaughAt) {
                CinemaCast::Play(vudi, "laugh", -1);
            } else if (m_time > kCcSurpriseAt) {
                CinemaCast::Play(vudi, "surprised", -1);
            }
            if (m_cloneTimer <= 0.0f) {
                m_cloneTimer = kCcCloneEvery;
                SpawnClones();
            } else {
                m_cloneTimer -= dt;
            }
            if (m_shotTimer <= 0.0f) {
                m_shotTimer = kCcShotEvery;
                FireShots();
            } else {
                m_shotTimer -= dt;
            }
            break;
        default: break;
    }
}
