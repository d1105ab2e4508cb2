#include "cutscenes/CinemaEventFlybyGearworkSpire.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"

namespace {

using Spire = CinemaEventFlybyGearworkSpire;

constexpr const char* kSpireNames[Spire::kSlotCount] = {"boy", "girl", "armorer", "gorvin", "pumbis", "pumbisBot"};
constexpr f32 kSpireBoyDepth = 1.6f, kSpireGirlDepth = 1.7f;
constexpr f32 kSpireArmorerAct = 2.0f, kSpireGorvinAct = 3.0f;
constexpr f32 kSpireParked = 100000.0f;
/// The pumbis lands this far below where it stood.
constexpr f32 kSpireLandingDrop = 0.8f;
constexpr f32 kSpirePumbisDepth = 1.5f, kSpirePumbisDrawDepth = 5.0f;
constexpr f32 kSpireRobotDepth = 1.3f;
constexpr f32 kSpireBoltSpeed = 2.0f;
constexpr f32 kSpireBoyBolt = 8.0f, kSpireGirlBolt = 5.0f;
constexpr f32 kSpireKidRunSpeed = 4.0f;
constexpr f32 kSpireFrightAt = 9.0f;
constexpr f32 kSpireFrightSpeedX = 12.0f, kSpireFrightSpeedY = 13.0f;
constexpr f32 kSpireGravity = -64.0f;
constexpr tbVector3 kSpireRobotHop(1.5f, 8.0f, 0.0f);
constexpr int32 kSpireFrightSound = 413;
constexpr f32 kSpireBoltAt = 1.0f, kSpireChaseAt = 2.4f;
constexpr f32 kSpireRobotSlow = 4.0f, kSpireRobotFast = 8.0f;
constexpr f32 kSpirePumbisRun = 8.0f;
constexpr f32 kSpireTripAt = 1.5f;
constexpr int32 kSpireTripSound = 414;
constexpr f32 kSpireTripSpeed = 4.0f;
constexpr f32 kSpireFallAt = 0.4f;
constexpr int32 kSpireFallSound = 415;

}  // namespace

CinemaEventFlybyGearworkSpire::CinemaEventFlybyGearworkSpire(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    m_timers[kSlot_Armorer] = kSpireArmorerAct;
    m_timers[kSlot_Gorvin] = kSpireGorvinAct;
}

const tbVector3& CinemaEventFlybyGearworkSpire::GetVelocity(int32 slot) const {
    return m_velocities[(slot >= 0 && slot < kSlotCount) ? slot : 0];
}

bool CinemaEventFlybyGearworkSpire::FindCast() {
    CinemaCast::NpcSlot slots[kSlotCount];
    for (int32 i = 0; i < kSlotCount; ++i) slots[i] = {kSpireNames[i], &m_cast[i]};
    m_castCount += CinemaCast::FillSlots(m_env, slots, kSlotCount);
    for (int32 i = 0; i < kSlotCount; ++i) {
        tbActor* member = m_cast[i].Get();
        if (!member) continue;
        member->SetCullMode(tbActor::kCull_Never);
        tbAnimComponent* anim = CinemaCast::AnimOf(member);
        if (!anim) continue;
        const tbVector3 o = anim->GetOffset();
        if (i == kSlot_Boy) anim->SetOffset(tbVector3(o.x, o.y, kSpireBoyDepth));
        if (i == kSlot_Girl) anim->SetOffset(tbVector3(o.x, o.y, kSpireGirlDepth));
        if (i == kSlot_Robot) anim->SetVisible(false);
    }
    return m_cast[kSlot_Pumbis].Get() && m_castCount >= kSlotCount;
}

void CinemaEventFlybyGearworkSpire::SetUp() {
    m_setUp = 1;
    tbActor* pumbis = m_cast[kSlot_Pumbis].Get();
    tbActor* robot = m_cast[kSlot_Robot].Get();
    m_landing = pumbis->GetPosition() - tbVector3(0.0f, kSpireLandingDrop, 0.0f);
    if (robot) m_robotStart = robot->GetPosition();
    if (tbAnimComponent* anim = CinemaCast::AnimOf(pumbis)) {
        const tbVector3 o = anim->GetOffset();
        anim->SetOffset(tbVector3(o.x, o.y, kSpirePumbisDepth));
        anim->GetRenderObject().m_drawDepth = kSpirePumbisDrawDepth;
    }
    if (tbAnimComponent* anim = CinemaCast::AnimOf(robot)) {
        const tbVector3 o = anim->GetOffset();
        anim->SetOffset(tbVector3(o.x, o.y, kSpireRobotDepth));
        anim->SetVisible(false);
    }
    if (robot) robot->FlipFacing();
}

void CinemaEventFlybyGearworkSpire::MoveKids(f32 dt) {
    for (const Slot slot : {kSlot_Boy, kSlot_Girl}) {
        tbActor* kid = m_cast[slot].Get();
        if (!kid) continue;
        if (m_kidsBolt) {
            if (tbAnimComponent* anim = CinemaCast::AnimOf(kid)) anim->SetSpeed(kSpireBoltSpeed);
            kid->FaceRight();
            m_velocities[slot].x = slot == kSlot_Boy ? kSpireBoyBolt : kSpireGirlBolt;
        } else if (m_kidsRun) {
            m_timers[slot] -= dt;
            if (m_timers[slot] > 0.0f) continue;
            CinemaCast::Play(kid, "walk", -1, kSpireKidRunSpeed);
            m_timers[slot] = tbRandom::Range(0.1f, 0.2f);
            kid->FlipFacing();
            m_velocities[slot].x = kid->ApplyFacing(tbRandom::Range(2.0f, 5.0f));
        }
    }
}

void CinemaEventFlybyGearworkSpire::Chase() {
    tbActor* robot = m_cast[kSlot_Robot].Get();
    if (!robot) return;
    tbVector3& v = m_velocities[kSlot_Robot];
    if (robot->GetPosition().y <= m_robotStart.y) {
        const tbVector3 p = robot->GetPosition();
        robot->SetPosition(tbVector3(p.x, m_robotStart.y, p.z));
        v.y = 0.0f;
        m_accelerations[kSlot_Robot].y = 0.0f;
    }
    if (v.x > kRobotTopSpeed) v.x = kRobotTopSpeed;
}

void CinemaEventFlybyGearworkSpire::Update(float dt) {
    AdvanceClock(dt);
    if (!m_setUp) {
        if (FindCast()) SetUp();
        return;
    }
    tbActor* pumbis = m_cast[kSlot_Pumbis].Get();
    if (!pumbis || !CinemaCast::IsOnScreen(m_env, pumbis->GetPosition())) return;
    tbActor* robot = m_cast[kSlot_Robot].Get();

    UpdateIdlers(dt);
    MoveKids(dt);
    for (int32 i = 0; i < kSlotCount; ++i)
        CinemaCast::Integrate(m_cast[i].Get(), m_velocities[i], m_accelerations[i], dt);
    Chase();

    tbVector3& pv = m_velocities[kSlot_Pumbis];
    tbVector3& pa = m_accelerations[kSlot_Pumbis];
    switch (m_subStep) {
        case kStep_Waiting:
            if (m_time > kSpireFrightAt) LeapInFright(pumbis, robot);
            break;
        case kStep_Leaping:
            if (pumbis->GetPosition().y <= m_landing.y) LandFromFright(pumbis, robot);
            break;
        case kStep_Landed:
            if (m_time > kSpireBoltAt && !m_kidsBolt) {
                m_kidsBolt = 1;
                m_accelerations[kSlot_Robot].x = kSpireRobotSlow;
            }
            if (m_time > kSpireChaseAt) {
                m_accelerations[kSlot_Robot].x = kSpireRobotFast;
                pv.x = kSpirePumbisRun;
                CinemaCast::Play(pumbis, "run", -1);
                RestartClock();
                m_subStep = kStep_Running;
            }
            break;
        case kStep_Running:
            if (m_time > kSpireTripAt) {
                RestartClock();
                m_subStep = kStep_Tripping;
                CinemaCast::Play(pumbis, "trip", -1);
                CinemaCast::PlaySound(kSpireTripSound);
                pv = tbVector3(kSpireTripSpeed, 0.0f, 0.0f);
                pa.y = 0.0f;
            }
            break;
        case kStep_Tripping:
            if (m_time > kSpireFallAt) {
                RestartClock();
                m_subStep = kStep_Fallen;
                pv = pa = tbVector3();
                CinemaCast::Play(pumbis, "tripLand", -1);
                CinemaCast::PlaySound(kSpireFallSound);
            }
            break;
        default: break;
    }
}

void CinemaEventFlybyGearworkSpire::UpdateIdlers(f32 dt) {
    // The armorer and the digger each act once, at their own time, then stand idle.
    for (const Slot slot : {kSlot_Armorer, kSlot_Gorvin}) {
        tbActor* member = m_cast[slot].Get();
        m_timers[slot] -= dt;
        if (m_timers[slot] <= 0.0f) {
            m_timers[slot] = kSpireParked;
            CinemaCast::Play(member, slot == kSlot_Armorer ? "timeOut" : "wipeSweat", 1);
        }
        if (member && CinemaCast::HasRunOut(member)) CinemaCast::Play(member, "idle", -1);
    }
}

void CinemaEventFlybyGearworkSpire::LeapInFright(tbActor* pumbis, tbActor* robot) {
    tbVector3& pv = m_velocities[kSlot_Pumbis];
    tbVector3& pa = m_accelerations[kSlot_Pumbis];
    CinemaCast::Play(pumbis, "surpriseJumpBack", -1);
    const f32 away = pumbis->ApplyFacing(kSpireFrightSpeedX);
    pumbis->FlipFacing();
    if (tbAnimComponent* anim = CinemaCast::AnimOf(pumbis)) anim->GetRenderObject().m_drawDepth = 0.0f;
    pv = tbVector3(away, kSpireFrightSpeedY, 0.0f);
    pa.y = kSpireGravity;
    m_velocities[kSlot_Robot] = kSpireRobotHop;
    m_accelerations[kSlot_Robot].y = kSpireGravity;
    CinemaCast::PlaySound(kSpireFrightSound);
    if (tbAnimComponent* anim = CinemaCast::AnimOf(robot)) anim->SetVisible(true);
    m_subStep = kStep_Leaping;
}

void CinemaEventFlybyGearworkSpire::LandFromFright(tbActor* pumbis, tbActor* robot) {
    const tbVector3 p = pumbis->GetPosition();
    pumbis->SetPosition(tbVector3(p.x, m_landing.y, p.z));
    CinemaCast::Play(pumbis, "surpriseIdle", -1);
    m_velocities[kSlot_Pumbis] = m_accelerations[kSlot_Pumbis] = tbVector3();
    m_subStep = kStep_Landed;
    RestartClock();
    m_kidsRun = 1;
    CinemaCast::Play(robot, "move", -1);
    m_accelerations[kSlot_Robot].x = 0.0f;
}
