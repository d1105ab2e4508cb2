#include "cutscenes/CinemaEventDevoveFlybyGearworkSpire.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/PotionPillar.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kGsScene = "CinemaEventDevoveFlybyGearworkSpire";
constexpr f32 kGsHeights[CinemaEventDevoveFlybyGearworkSpire::kPillarCount] = {1.0f, -1.0f, -2.0f, 0.0f, 1.0f, -3.0f};
constexpr f32 kGsPillarLeftMargin = 2.4f;
constexpr f32 kGsPillarGap = 8.0f;
constexpr f32 kGsPillarAbove = 3.2f;
constexpr uint32 kGsCurve = 1;
constexpr f32 kGsHangTime = 0.1f;
constexpr f32 kGsDropAt = 11.0f;
constexpr f32 kGsDropTime = 1.5f;
constexpr f32 kGsDropLine = -16.8f;
constexpr f32 kGsDropShake = 10.0f, kGsDropShakeTime = 0.5f;
constexpr f32 kGsDropRumble = 2.0f, kGsDropRumbleTime = 1.25f;
constexpr f32 kGsJumpBackSpeed = -12.0f, kGsJumpBackUp = 13.0f;
constexpr f32 kGsGravity = -64.0f;
constexpr f32 kGsBoardAt = 11.5f;
constexpr f32 kGsBoardSpeed = 8.0f;
constexpr f32 kGsRiseAt = 13.0f;
constexpr int32 kGsVudiPillar = 2, kGsDevovePillar = 4;
constexpr f32 kGsRiseHeight = 23.2f;
constexpr f32 kGsRiseTime = 1.5f;
constexpr f32 kGsRiseShake = 10.0f, kGsRiseShakeTime = 0.5f;
constexpr f32 kGsRiseRumble = 2.0f, kGsRiseRumbleTime = 3.0f;
constexpr f32 kGsRunSpeedBase = 1.0f;
constexpr f32 kGsRunTimerBase = 0.1f, kGsRunTimerSpread = 0.1f;
constexpr f32 kGsRunVelocityBase = 4.0f, kGsRunVelocitySpread = 8.0f;

/// Told once per run, whichever scene of this class finds the member missing.
bool s_gsToldPumbis = false;
bool s_gsToldRiders = false;

}  // namespace

CinemaEventDevoveFlybyGearworkSpire::CinemaEventDevoveFlybyGearworkSpire(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {}

PotionPillar* CinemaEventDevoveFlybyGearworkSpire::GetPillar(int32 i) const {
    return (i >= 0 && i < kPillarCount) ? static_cast<PotionPillar*>(m_pillars[i].Get()) : nullptr;
}

void CinemaEventDevoveFlybyGearworkSpire::SetUp() {
    tbActor* pumbis = CinemaCast::FindBySpawnName(m_env, "pumbis");
    m_pumbis.Set(pumbis);
    if (!pumbis) {
        // The pillars hang over the pumbis: without him nothing is set up, and the lookup waits.
        CinemaCast::NoteMissing(s_gsToldPumbis, kGsScene, "pumbis");
        return;
    }
    m_setUp = 1;
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    const f32 w = camera ? camera->GetViewWidth() : 0.0f;
    const f32 h = camera ? camera->GetViewHeight() : 0.0f;
    const tbVector3 at = pumbis->GetPosition();
    for (int32 i = 0; i < kPillarCount; ++i) {
        auto* pillar = new PotionPillar(m_env);
        pillar->SetPosition(tbVector3(at.x - (w * 0.5f + kGsPillarLeftMargin) + kGsPillarGap * f32(i),
                                      at.y + h * 0.5f + kGsPillarAbove, 0.0f));
        m_heights[i] = kGsHeights[i];
        pillar->StartRise(kGsCurve, kGsHangTime, m_heights[i]);
        pillar->SetCullMode(tbActor::kCull_Never);
        m_env->AddActor(pillar);
        m_pillars[i].Set(pillar);
    }
}

void CinemaEventDevoveFlybyGearworkSpire::MovePumbis(f32 dt) {
    tbActor* pumbis = m_pumbis.Get();
    if (!pumbis) return;
    m_velocity += m_acceleration * (dt * 0.5f);
    pumbis->SetPosition(pumbis->GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * (dt * 0.5f);
    const f32 ground = CinemaCast::GetSpawnPosition(pumbis).y;
    if (m_velocity.y < 0.0f && ground >= pumbis->GetPosition().y) {
        pumbis->SetPosition(tbVector3(pumbis->GetPosition().x, ground, pumbis->GetPosition().z));
        m_velocity = tbVector3();
        m_acceleration = tbVector3();
        CinemaCast::Play(pumbis, "move", -1);
    }
}

void CinemaEventDevoveFlybyGearworkSpire::RiseAll(f32 seconds, const f32* heights) {
    for (int32 i = 0; i < kPillarCount; ++i) {
        if (PotionPillar* pillar = GetPillar(i))
            pillar->StartRise(kGsCurve, seconds < 0.0f ? kGsRiseTime + tbRandom::Unit() : seconds, heights[i]);
    }
}

void CinemaEventDevoveFlybyGearworkSpire::Run(f32 dt) {
    tbActor* pumbis = m_pumbis.Get();
    if (!m_running || !pumbis) return;
    m_runTimer -= dt;
    if (m_runTimer > 0.0f) return;
    CinemaCast::Play(pumbis, "run", -1, kGsRunSpeedBase + tbRandom::Unit());
    m_runTimer = kGsRunTimerBase + kGsRunTimerSpread * tbRandom::Unit();
    pumbis->FlipFacing();
    m_velocity.x = pumbis->ApplyFacing(kGsRunVelocityBase + kGsRunVelocitySpread * tbRandom::Unit());
}

void CinemaEventDevoveFlybyGearworkSpire::Update(float dt) {
    m_time += dt;
    if (m_pumbis.Get()) {
        MovePumbis(dt);
    } else if (!m_setUp) {
        SetUp();
    }
    if (!m_devove.Get()) m_devove.Set(CinemaCast::FindBySpawnName(m_env, "devove"));
    if (!m_vudi.Get()) m_vudi.Set(CinemaCast::FindBySpawnName(m_env, "vudi"));
    tbActor* pumbis = m_pumbis.Get();
    tbActor* devove = m_devove.Get();
    tbActor* vudi = m_vudi.Get();
    if (!pumbis) return;
    switch (m_step) {
        case 0:
            if (m_time > kGsDropAt) {
                f32 drop[kPillarCount];
                for (int32 i = 0; i < kPillarCount; ++i) drop[i] = -m_heights[i] + kGsDropLine;
                RiseAll(kGsDropTime, drop);
                CinemaCast::Shake(m_env, kGsDropShake, kGsDropShakeTime);
                CinemaCast::Shake(m_env, kGsDropRumble, kGsDropRumbleTime);
                m_step = 1;
                CinemaCast::Play(pumbis, "surpriseJumpBack", -1);
                m_velocity.x = pumbis->ApplyFacing(kGsJumpBackSpeed);
                m_velocity.y = kGsJumpBackUp;
                m_acceleration.y = kGsGravity;
            }
            break;
        case 1:
            if (m_time > kGsBoardAt) {
                m_step = 2;
                CinemaCast::Play(vudi, "walk", -1);
                CinemaCast::Play(devove, "runLoop", -1);
            }
            break;
        case 2: {
            PotionPillar* devovePillar = GetPillar(kGsDevovePillar);
            PotionPillar* vudiPillar = GetPillar(kGsVudiPillar);
            if (devove && devovePillar) {
                if (devovePillar->GetPosition().x < devove->GetPosition().x) {
                    CinemaCast::Nudge(devove, tbVector3(-kGsBoardSpeed * dt, 0.0f, 0.0f));
                } else {
                    CinemaCast::Play(devove, "idle", -1);
                }
            }
            if (vudi && vudiPillar) {
                if (vudiPillar->GetPosition().x > vudi->GetPosition().x) {
                    CinemaCast::Nudge(vudi, tbVector3(kGsBoardSpeed * dt, 0.0f, 0.0f));
                } else {
                    CinemaCast::Play(vudi, "idle", -1);
                }
            }
            if (m_time > kGsRiseAt) {
                m_step = 3;
                if (!devove || !vudi) CinemaCast::NoteMissing(s_gsToldRiders, kGsScene, "devove or vudi");
                if (vudiPillar) {
                    vudiPillar->SetThirdRider(vudi, CinemaCast::AnimOf(vudi), "laughTurn");
                    vudiPillar->SetRiderLift(0.0f);
                }
                if (devovePillar) {
                    devovePillar->SetThirdRider(devove, CinemaCast::AnimOf(devove), "tippingSpin");
                    devovePillar->SetRiderLift(0.0f);
                }
                f32 rise[kPillarCount];
                for (f32& r : rise) r = kGsRiseHeight;
                RiseAll(-1.0f, rise);
                CinemaCast::Shake(m_env, kGsRiseShake, kGsRiseShakeTime);
                CinemaCast::Shake(m_env, kGsRiseRumble, kGsRiseRumbleTime);
                m_running = 1;
                m_runTimer = 0.0f;
            }
            break;
        }
        default: break;
    }
    Run(dt);
}
