#include "cutscenes/CinemaEventFlybyBrassNarwhal.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "objects/CoinFlip.h"
#include "render/tbRenderPass.h"

namespace {

constexpr const char* kNarwhalExclamationBundle = "objects/fishingRod.anb";
constexpr tbVector3 kNarwhalExclamationOffset(0.0f, 4.8f, 0.9f);
constexpr uint32 kNarwhalExclamationFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr tbVector3 kNarwhalTossOffset(1.6f, 4.8f, 0.0f);
constexpr f32 kNarwhalTossRise = 10.5f;

// The alchemist's visit.
constexpr f32 kNarwhalStrollFrom = 2.0f, kNarwhalStrollUntil = 4.0f;
constexpr f32 kNarwhalStrollSpeed = 10.0f;
constexpr f32 kNarwhalPauseTime = 1.0f, kNarwhalLaughTime = 2.0f, kNarwhalBackTime = 1.0f, kNarwhalTimeOutAt = 0.5f;
constexpr f32 kNarwhalBagWalk = 2.0f;
constexpr f32 kNarwhalRunAt = 11.0f;
constexpr f32 kNarwhalRunSpeed = 2.5f;
constexpr f32 kNarwhalBombAt = 12.25f;
constexpr f32 kNarwhalBombSpeed = 22.0f;
constexpr f32 kNarwhalStartledAt = 15.0f;
constexpr f32 kNarwhalShakeAt = 15.5f;
constexpr f32 kNarwhalShake = 5.0f, kNarwhalShakeTime = 0.75f;

// Any other hero's.
constexpr f32 kNarwhalHeftAt = 8.0f;
constexpr f32 kNarwhalBagLeave = 1.5f;
constexpr f32 kNarwhalFishLeaveAt = 11.0f;
constexpr f32 kNarwhalCoinAt = 12.25f;
constexpr f32 kNarwhalCoinSpeed = 16.0f;

const tbVector3 kNarwhalLeft(-1.0f, 0.0f, 0.0f);

}  // namespace

CinemaEventFlybyBrassNarwhal::CinemaEventFlybyBrassNarwhal(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller), m_alchemist(g_saveSlot.uPlayerType == kPlayerType_Devove ? 1 : 0) {}

void CinemaEventFlybyBrassNarwhal::FindCast() {
    const CinemaCast::NpcSlot slots[] = {
        {"bag", &m_bag}, {"fish", &m_fish}, {"vudi", &m_vudi}, {"rirozudo", &m_treasure}, {"devove", &m_devove}};
    CinemaCast::FillSlots(m_env, slots, int32(TB_ARRAY_SIZE(slots)));
    // The alchemist is the one who fishes.
    if (!m_fish.Get() && m_devove.Get()) m_fish.Assign(m_devove);
    if (NPCEntity* treasure = CinemaCast::AsNpc(m_treasure); treasure && !m_exclamation) {
        m_exclamation = new tbAnimComponent(&passWorld);
        CinemaCast::LoadBundle(m_exclamation, kNarwhalExclamationBundle);
        m_exclamation->PlaySequence("exclamation", -1, 1.0f, false);
        m_exclamation->SetOffset(kNarwhalExclamationOffset);
        m_exclamation->SetVisible(false);
        m_exclamation->SetFollowTarget(&treasure->GetTransform(), kNarwhalExclamationFollow);
        treasure->AddComponent(m_exclamation, true);
    }
    m_castFound = m_bag.Get() && m_fish.Get();
}

void CinemaEventFlybyBrassNarwhal::Toss(int32 kind, f32 speedX) {
    m_tossedKind = kind;
    tbActor* fish = m_fish.Get();
    if (!fish || !m_env) return;
    m_env->AddActor(
        new CoinFlip(m_env, fish->GetPosition() + kNarwhalTossOffset, tbVector3(speedX, kNarwhalTossRise, 0.0f), kind));
}

void CinemaEventFlybyBrassNarwhal::Update(float dt) {
    m_time += dt;
    m_sceneTime += dt;
    if (!m_castFound) {
        FindCast();
        return;
    }
    if (m_alchemist)
        UpdateAlchemist(dt);
    else
        UpdateOther();
}

void CinemaEventFlybyBrassNarwhal::UpdateAlchemist(f32 dt) {
    NPCEntity* bag = CinemaCast::AsNpc(m_bag);
    NPCEntity* devove = CinemaCast::AsNpc(m_devove);
    tbActor* vudi = m_vudi.Get();
    switch (m_step) {
        case 0:
            if (m_time >= kNarwhalStrollFrom) {
                CinemaCast::Play(vudi, "walk", -1);
                CinemaCast::Nudge(vudi, tbVector3(kNarwhalStrollSpeed * dt, 0.0f, 0.0f));
                CinemaCast::Play(bag, "heftWaiting", -1);
            }
            if (m_time >= kNarwhalStrollUntil) NextStep(1);
            break;
        case 1:
            CinemaCast::Play(vudi, "idle", -1);
            if (m_time >= kNarwhalPauseTime) NextStep(2);
            break;
        case 2:
            CinemaCast::Play(vudi, "laugh", -1);
            if (m_time >= kNarwhalLaughTime) NextStep(3);
            break;
        case 3:
            if (vudi) vudi->FaceLeft();
            CinemaCast::Play(vudi, "walk", -1);
            CinemaCast::Nudge(vudi, tbVector3(-kNarwhalStrollSpeed * dt, 0.0f, 0.0f));
            if (m_time >= kNarwhalBackTime) NextStep(4);
            break;
        case 4:
            if (m_time >= kNarwhalTimeOutAt) {
                NextStep(5);
                CinemaCast::Play(devove, "timeOut", 1);
                if (bag) bag->SetIdleWalkAnims("idle", "walkBag");
                CinemaCast::Play(bag, "heft", 1);
            }
            break;
        case 5:
            if (CinemaCast::HasRunOut(bag)) {
                NextStep(6);
                if (bag) bag->StartWalk(kNarwhalLeft, kNarwhalBagWalk);
            }
            break;
        case 6:
            if (m_sceneTime > kNarwhalRunAt) {
                if (devove) {
                    devove->SetIdleWalkAnims("idle", "runLoop");
                    devove->StartWalk(kNarwhalLeft, kNarwhalRunSpeed);
                }
                NextStep(7);
            }
            break;
        case 7:
            if (m_sceneTime > kNarwhalBombAt) {
                Toss(CoinFlip::kKind_Bomb, kNarwhalBombSpeed);
                m_step = 8;
            }
            break;
        case 8:
            if (m_sceneTime > kNarwhalStartledAt) {
                if (m_exclamation && m_treasure.Get()) m_exclamation->SetVisible(true);
                NextStep(9);
            }
            break;
        case 9:
            if (m_time > kNarwhalShakeAt) {
                CinemaCast::Shake(m_env, kNarwhalShake, kNarwhalShakeTime);
                m_step = 10;
            }
            break;
        default: break;
    }
}

void CinemaEventFlybyBrassNarwhal::UpdateOther() {
    NPCEntity* bag = CinemaCast::AsNpc(m_bag);
    NPCEntity* fish = CinemaCast::AsNpc(m_fish);
    switch (m_step) {
        case 0:
            if (m_time >= kNarwhalHeftAt) {
                m_step = 1;
                CinemaCast::Play(bag, "heft", 1);
            }
            break;
        case 1:
            if (CinemaCast::HasRunOut(bag)) {
                if (bag) bag->StartWalk(kNarwhalLeft, kNarwhalBagLeave);
                m_step = 2;
            }
            break;
        case 2:
            if (m_time >= kNarwhalFishLeaveAt) {
                if (fish) fish->StartWalk(kNarwhalLeft, kNarwhalRunSpeed);
                m_step = 3;
            }
            break;
        case 3:
            if (m_time >= kNarwhalCoinAt) {
                Toss(CoinFlip::kKind_Coin, kNarwhalCoinSpeed);
                m_step = 4;
            }
            break;
        default: break;
    }
}
