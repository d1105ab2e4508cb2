#include "cutscenes/CinemaEventFlybyAlchemyLab.h"

#include "anim/tbAnimComponent.h"
#include "bosses/PotionMasterBottle.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"

namespace {

constexpr const char* kLabNames[CinemaEventFlybyAlchemyLab::kSlotCount] = {"magicGal", "devove", "potionMaster",
                                                                           "fiposk", "clone"};
/// Each timed member's first act comes this long after the cast is complete and on screen.
constexpr f32 kLabFirstActs[CinemaEventFlybyAlchemyLab::kTimedSlots] = {4.0f, 2.2f, 0.4f, 2.5f};
/// A timer that has fired waits this long: for ever, in a flyby.
constexpr f32 kLabParked = 10000.0f;
constexpr int32 kLabCaneSound = 298;
constexpr int32 kLabTransformSound = 353;
constexpr f32 kLabChargeTime = 1.5f;
constexpr int32 kLabChargeSound = 355;
constexpr f32 kLabBottlesAt = 0.1333334f;
constexpr f32 kLabBottleShake = 5.0f, kLabBottleShakeTime = 0.75f;
constexpr tbVector3 kLabBottleDrop(0.0f, -3.2f, 0.0f);
constexpr f32 kLabBottleSpeedX = 4.0f, kLabBottleSpeedY = 28.0f;
constexpr f32 kLabFlickerAt = 1.0f;
constexpr int32 kLabFlickerSound = 356;
constexpr f32 kLabFlicker = 0.13333334f;
constexpr f32 kLabCloneAt = 2.0f;
constexpr f32 kLabFlipTime = 0.4f;

}  // namespace

CinemaEventFlybyAlchemyLab::CinemaEventFlybyAlchemyLab(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller), m_flipTimer(kLabFlipTime) {
    for (int32 i = 0; i < kTimedSlots; ++i) m_timers[i] = kLabFirstActs[i];
}

bool CinemaEventFlybyAlchemyLab::FindCast() {
    CinemaCast::NpcSlot slots[kSlotCount];
    for (int32 i = 0; i < kSlotCount; ++i) slots[i] = {kLabNames[i], &m_cast[i]};
    m_castCount += CinemaCast::FillSlots(m_env, slots, kSlotCount);
    for (tbActorRef& member : m_cast) {
        if (member.Get()) member->SetCullMode(tbActor::kCull_Never);
    }
    if (tbAnimComponent* clone = CinemaCast::AnimOf(m_cast[kSlot_Clone].Get())) clone->SetVisible(false);
    m_castComplete = m_cast[kSlot_Devove].Get() && m_castCount >= kSlotCount;
    return m_castComplete != 0;
}

void CinemaEventFlybyAlchemyLab::RunTimers(f32 dt) {
    for (int32 i = 0; i < kTimedSlots; ++i) {
        m_timers[i] -= dt;
        if (m_timers[i] > 0.0f) continue;
        m_timers[i] = kLabParked;
        tbActor* member = m_cast[i].Get();
        switch (i) {
            case kSlot_Fiposk: CinemaCast::Play(member, "eat", -1); break;
            case kSlot_MagicGal: CinemaCast::Play(member, "bow", 1); break;
            case kSlot_Devove:
                CinemaCast::Play(member, "caneAttack", 1);
                CinemaCast::PlaySound(kLabCaneSound);
                break;
            case kSlot_PotionMaster:
                CinemaCast::Play(member, "transform", 1);
                CinemaCast::PlaySound(kLabTransformSound);
                m_transformStep = 1;
                RestartClock();
                break;
            default: break;
        }
    }
    if (CinemaCast::HasRunOut(m_cast[kSlot_Devove].Get())) CinemaCast::Play(m_cast[kSlot_Devove].Get(), "idle", -1);
    tbActor* master = m_cast[kSlot_PotionMaster].Get();
    if (master && CinemaCast::HasRunOut(master)) CinemaCast::Play(master, "transformHold", -1);
}

void CinemaEventFlybyAlchemyLab::LaunchBottles() {
    tbActor* master = m_cast[kSlot_PotionMaster].Get();
    tbAnimComponent* anim = CinemaCast::AnimOf(master);
    if (!master || !m_env) return;
    CinemaCast::Shake(m_env, kLabBottleShake, kLabBottleShakeTime);
    const tbVector3 from =
        master->GetPosition() + kLabBottleDrop + (anim ? anim->GetNodePosition("potion_point") : tbVector3());
    for (const f32 side : {-1.0f, 1.0f}) {
        auto* bottle = new PotionMasterBottle(m_env, nullptr, from, false);
        bottle->SetVelocity(side * kLabBottleSpeedX, kLabBottleSpeedY, 0.0f);
        m_env->AddActor(bottle);
        ++m_bottles;
    }
}

void CinemaEventFlybyAlchemyLab::Transform(f32 dt) {
    tbActor* master = m_cast[kSlot_PotionMaster].Get();
    tbAnimComponent* masterAnim = CinemaCast::AnimOf(master);
    tbAnimComponent* cloneAnim = CinemaCast::AnimOf(m_cast[kSlot_Clone].Get());
    switch (m_transformStep) {
        case 1:
            if (m_time > kLabChargeTime) {
                CinemaCast::PlaySound(kLabChargeSound);
                RestartClock();
                m_transformStep = 2;
            }
            break;
        case 2:
            if (!CinemaCast::IsPlaying(master, "transformHold")) {
                RestartClock();
                break;
            }
            if (masterAnim) masterAnim->SetAngle(m_time);
            if (cloneAnim) cloneAnim->SetAngle(m_time);
            if (PassedTime(kLabBottlesAt)) LaunchBottles();
            if (PassedTime(kLabFlickerAt)) CinemaCast::PlaySound(kLabFlickerSound);
            if (m_time > kLabFlickerAt) {
                m_blinkTimer -= dt;
                if (m_blinkTimer <= 0.0f) {
                    m_blinkTimer = kLabFlicker;
                    const bool shown = masterAnim && masterAnim->IsVisible();
                    if (masterAnim) masterAnim->SetVisible(!shown);
                    if (cloneAnim) cloneAnim->SetVisible(shown);
                }
            }
            if (m_time > kLabCloneAt) {
                if (masterAnim) {
                    masterAnim->SetAngle(0.0f);
                    masterAnim->SetVisible(false);
                }
                if (cloneAnim) {
                    cloneAnim->SetAngle(0.0f);
                    cloneAnim->SetVisible(true);
                    cloneAnim->PlaySequence("bow", 1, 1.0f, true);
                }
                m_transformStep = 3;
            }
            break;
        case 3:
            m_flipTimer -= dt;
            if (m_flipTimer <= 0.0f) {
                if (tbActor* devove = m_cast[kSlot_Devove].Get()) devove->FlipFacing();
                m_flipTimer = kLabFlipTime;
            }
            break;
        default: break;
    }
}

void CinemaEventFlybyAlchemyLab::Update(float dt) {
    AdvanceClock(dt);
    if (!m_castComplete && !FindCast()) return;
    tbActor* devove = m_cast[kSlot_Devove].Get();
    if (!devove || !CinemaCast::IsOnScreen(m_env, devove->GetPosition())) return;
    RunTimers(dt);
    Transform(dt);
}
