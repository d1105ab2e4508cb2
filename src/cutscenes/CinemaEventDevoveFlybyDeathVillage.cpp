#include "cutscenes/CinemaEventDevoveFlybyDeathVillage.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "objects/Chest.h"

namespace {

constexpr f32 kDdvDiveAt = 7.0f;
constexpr uint32 kDdvDiveCurveX = 0, kDdvDiveCurveY = 4;
constexpr f32 kDdvDiveTime = 1.25f;
constexpr tbVector3 kDdvChestOffset(0.0f, -0.4f, 0.0f);
constexpr f32 kDdvDiveDepth = -4.5f;
constexpr int32 kDdvRummageFrame = 20;
constexpr f32 kDdvRummageShake = 2.0f, kDdvRummageShakeTime = 0.2f;
constexpr tbVector3 kDdvLiftStart(1.2f, 0.0f, 0.0f);
constexpr tbVector3 kDdvLiftEnd(8.0f, 0.8f, 0.0f);
constexpr uint32 kDdvLiftCurve = 2;
constexpr f32 kDdvLiftTime = 1.5f;
constexpr f32 kDdvCarryFor = 2.0f;
constexpr f32 kDdvAttackFor = 0.75f;
constexpr f32 kDdvSummonFor = 2.0f;
constexpr tbVector3 kDdvLeaveOffset(-20.8f, 10.0f, 0.0f);
constexpr uint32 kDdvLeaveCurve = 0;
constexpr f32 kDdvLeaveTimeX = 1.0f, kDdvLeaveTimeY = 0.8f;

/// Told once per run, whichever scene of this class finds the member missing.
bool s_ddvToldChest = false;
bool s_ddvToldDevedid = false;

}  // namespace

CinemaEventDevoveFlybyDeathVillage::CinemaEventDevoveFlybyDeathVillage(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {}

void CinemaEventDevoveFlybyDeathVillage::FindCast() {
    if (!m_chest.Get()) {
        tbActor* chest = CinemaCast::FindBySpawnName(m_env, "chest");
        if (auto* found = dynamic_cast<Chest*>(chest)) {
            found->SetCullMode(tbActor::kCull_Never);
            found->SetOpenFacing();
            m_chest.Set(found);
        } else {
            CinemaCast::NoteMissing(s_ddvToldChest, "CinemaEventDevoveFlybyDeathVillage", "chest");
        }
    }
    if (m_devedid.Get()) return;
    m_devedid.Set(CinemaCast::FindBySpawnName(m_env, "devedid"));
    if (!m_devedid.Get()) CinemaCast::NoteMissing(s_ddvToldDevedid, "CinemaEventDevoveFlybyDeathVillage", "devedid");
}

void CinemaEventDevoveFlybyDeathVillage::Glide() {
    tbActor* devedid = m_devedid.Get();
    if (!devedid) return;
    devedid->SetPosition(tbVector3(m_moveStart.x + (m_moveEnd.x - m_moveStart.x) * m_tweenX.m_value,
                                   m_moveStart.y + (m_moveEnd.y - m_moveStart.y) * m_tweenY.m_value, 0.0f));
}

void CinemaEventDevoveFlybyDeathVillage::Advance(int32 step) {
    if (step == 6) {
        m_step = step;
    } else {
        NextStep(step);
    }
}

void CinemaEventDevoveFlybyDeathVillage::Update(float dt) {
    AdvanceClock(dt);
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    FindCast();
    tbActor* devedid = m_devedid.Get();
    tbActor* chest = m_chest.Get();
    // Every step moves the devedid relative to the chest or to himself: without both he waits.
    if (!devedid || !chest) return;
    tbAnimComponent* anim = CinemaCast::AnimOf(devedid);
    switch (m_step) {
        case 0:
            if (m_time > kDdvDiveAt) {
                Advance(1);
                m_tweenX.Start(kDdvDiveCurveX, kDdvDiveTime);
                m_tweenY.Start(kDdvDiveCurveY, kDdvDiveTime);
                m_moveStart = devedid->GetPosition();
                m_moveEnd = chest->GetPosition() + kDdvChestOffset;
                CinemaCast::Play(anim, "attackMove", -1);
                if (anim) anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kDdvDiveDepth));
            }
            break;
        case 1:
            Glide();
            if (m_tweenX.m_progress == 1.0f) {
                Advance(2);
                CinemaCast::Play(anim, "searchChest", 1);
            }
            break;
        case 2:
            if (CinemaCast::ReachedFrame(devedid, kDdvRummageFrame)) {
                CinemaCast::Shake(m_env, kDdvRummageShake, kDdvRummageShakeTime);
                ++m_shakes;
            }
            if (CinemaCast::HasRunOut(anim)) {
                Advance(3);
                CinemaCast::Play(anim, "flyBackwardChestLift", -1);
                const tbVector3 at = devedid->GetPosition();
                m_moveStart = at + kDdvLiftStart;
                m_moveEnd = at + kDdvLiftEnd;
                devedid->SetPosition(m_moveStart);
                m_tweenX.Start(kDdvLiftCurve, kDdvLiftTime);
                m_tweenY.Start(kDdvLiftCurve, kDdvLiftTime);
                static_cast<Chest*>(chest)->RequestState(Chest::kState_Lift);
            }
            break;
        case 3:
            Glide();
            if (m_time > kDdvCarryFor) {
                Advance(4);
                CinemaCast::Play(anim, "attack", 1);
                devedid->SetPosition(m_moveEnd);
            }
            break;
        case 4:
            if (m_time > kDdvAttackFor) {
                Advance(5);
                CinemaCast::Play(anim, "summonIntro", 1);
                devedid->SetPosition(m_moveEnd);
            }
            break;
        case 5:
            if (CinemaCast::HasRunOut(anim)) CinemaCast::Play(anim, "summonClosed", -1);
            if (m_time > kDdvSummonFor) {
                Advance(6);
                m_moveStart = devedid->GetPosition();
                m_moveEnd = chest->GetPosition() + kDdvLeaveOffset;
                m_tweenX.Start(kDdvLeaveCurve, kDdvLeaveTimeX);
                m_tweenY.Start(kDdvLeaveCurve, kDdvLeaveTimeY);
                CinemaCast::Play(anim, "attackMove", -1);
            }
            break;
        case 6: Glide(); break;
        default: break;
    }
}
