#include "cutscenes/CinemaEventFlybyStart.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/ChestMerchant.h"
#include "world/tbCameraShakeRandom.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kStartShake = 0.8f;
constexpr uint32 kStartFirstSwap = 4;
constexpr uint32 kStartShakeCurve = 40;
constexpr f32 kStartShakeTime = 7.0f;
constexpr f32 kStartShakeRestartTime = 4.0f;
constexpr uint32 kStartCastleCurve = 16;
constexpr f32 kStartCastleTime = 6.0f;
constexpr f32 kStartCastleSink = 19.2f;
constexpr f32 kStartCastleJitter = 0.3f;
constexpr const char* kStartCastleLayer = "CASTLE";
/// The villagers start this far left of the controller, give or take a little.
constexpr f32 kStartVillagersLeft = 20.0f;
/// While the ground shakes the quake grows from 1 to 4.
constexpr f32 kStartQuakeFrom = 1.5f, kStartQuakeTo = 11.0f;
constexpr f32 kStartQuakeBase = 1.0f, kStartQuakeGrowth = 3.0f;
constexpr f32 kStartMerchantAt = 9.5f;
constexpr const char* kStartMerchantMarker = "wiltop";
constexpr f32 kStartMerchantLeft = 0.6f;
constexpr f32 kStartRumbleAt = 11.0f;
constexpr int32 kStartRumbleSound = 839;
constexpr f32 kStartRumbleVolume = 0.3f;
constexpr f32 kStartCastleFrom = 11.0f;
constexpr f32 kStartShakeRestartUntil = 11.5f;
constexpr f32 kStartCalmFrom = 12.0f;
constexpr f32 kStartCalmShake = 4.0f;
constexpr f32 kStartPaletteStepTime = 1.0f;
constexpr f32 kStartCelebrateAt = 12.0f;
constexpr f32 kStartBowAt = 18.2f;

struct StartVillagerRun {
    const char* name;
    f32 delayBase, delaySpread;
    f32 speedBase, speedSpread;
};
constexpr StartVillagerRun kStartVillagerRuns[] = {{"run", 0.5f, 1.5f, 6.0f, 6.0f}, {"runOff", 0.1f, 0.8f, 8.0f, 2.0f}};

}  // namespace

CinemaEventFlybyStart::CinemaEventFlybyStart(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller), m_controller(controller) {
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) m_shake = camera->AddShake(kStartShake, -1.0f);
    SetPaletteSwap(kStartFirstSwap);
    m_shakeTween.Start(kStartShakeCurve, kStartShakeTime);
    m_castleTween.Start(kStartCastleCurve, kStartCastleTime);
}

NPCEntity* CinemaEventFlybyStart::GetVillager(int32 i) const {
    return (i >= 0 && i < m_villagerCount) ? CinemaCast::AsNpc(m_villagers[i]) : nullptr;
}

ChestMerchant* CinemaEventFlybyStart::GetMerchant() const { return static_cast<ChestMerchant*>(m_merchant.Get()); }

void CinemaEventFlybyStart::SetPaletteSwap(uint32 swap) {
    m_paletteSwap = swap;
    CinemaCast::SetAllLayersPaletteSwap(m_env, swap);
}

void CinemaEventFlybyStart::FindVillagers() {
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
    const f32 controllerX = m_controller ? m_controller->GetPosition().x : 0.0f;
    for (uint32 i = 0; i < n && m_villagerCount < kMaxVillagers; ++i) {
        NPCEntity* npc = npcs[i];
        bool known = false;
        for (int32 v = 0; v < m_villagerCount; ++v) known = known || m_villagers[v].Get() == npc;
        const StartVillagerRun* run = nullptr;
        for (const StartVillagerRun& r : kStartVillagerRuns) {
            if (!run && npc->IsNamed(r.name)) run = &r;
        }
        if (known || !run) continue;
        const int32 v = m_villagerCount++;
        m_villagers[v].Set(npc);
        m_homes[v] = npc->GetPosition();
        m_delays[v] = run->delayBase + run->delaySpread * tbRandom::Unit();
        m_velocities[v] = tbVector3(run->speedBase + run->speedSpread * tbRandom::Unit(), 0.0f, 0.0f);
        CinemaCast::Play(npc, "walk", -1);
        m_facedLeft[v] = npc->IsFacingLeft() ? 1 : 0;
        m_states[v] = 0;
        const tbVector3 p = npc->GetPosition();
        npc->SetPosition(tbVector3(controllerX - kStartVillagersLeft - (3.0f * tbRandom::Unit() - 4.0f), p.y, p.z));
    }
}

void CinemaEventFlybyStart::MoveVillagers(f32 dt) {
    if (m_time > kStartQuakeFrom && m_time < kStartQuakeTo) {
        m_shakeTween.Update(dt);
        if (m_shake) m_shake->SetMagnitude(kStartQuakeBase + kStartQuakeGrowth * m_shakeTween.m_value);
    }
    for (int32 v = 0; v < m_villagerCount; ++v) {
        NPCEntity* npc = CinemaCast::AsNpc(m_villagers[v]);
        if (!npc) continue;
        if (m_states[v] == 0) {
            m_delays[v] -= dt;
            if (m_delays[v] > 0.0f) continue;
            npc->SetPosition(npc->GetPosition() + m_velocities[v] * dt);
            npc->FaceDirection(m_velocities[v].x);
            if (npc->GetPosition().x >= m_homes[v].x) {
                m_states[v] = 1;
                CinemaCast::Play(npc, "idle", -1);
            }
        } else {
            npc->SetPosition(m_homes[v]);
            if (m_facedLeft[v])
                npc->FaceLeft();
            else
                npc->FaceRight();
        }
    }
}

void CinemaEventFlybyStart::Update(float dt) {
    AdvanceClock(dt);
    const f32 t = m_time, t0 = m_prevTime;
    if (m_villagerCount == 0) FindVillagers();
    if (m_villagerCount > 0) MoveVillagers(dt);

    if (t > kStartMerchantAt && !m_merchantMade && m_env) {
        m_merchantMade = 1;
        bool found = false;
        const tbVector3 top = CinemaCast::GetMarker(m_env, kStartMerchantMarker, &found);
        static bool s_told = false;
        if (!found) CinemaCast::NoteMissing(s_told, "CinemaEventFlybyStart", kStartMerchantMarker);
        auto* merchant =
            new ChestMerchant(m_env, nullptr, top - tbVector3(kStartMerchantLeft, 0.0f, 0.0f), false, true);
        merchant->FaceLeft();
        m_env->AddActor(merchant);
        m_merchant.Set(merchant);
    }
    if (t0 <= kStartRumbleAt && kStartRumbleAt < t) CinemaCast::PlaySound(kStartRumbleSound, kStartRumbleVolume);

    if (t > kStartCastleFrom) {
        if (t < kStartShakeRestartUntil) m_shakeTween.Start(kStartShakeCurve, kStartShakeRestartTime);
        m_castleTween.Update(dt);
        const f32 k = (tbRandom::Next() & 1u) ? 2.0f : 1.0f;
        const f32 x = m_castleOffset.x > 0.0f ? kStartCastleJitter * k : -kStartCastleJitter * k;
        m_castleOffset = tbVector3(x, -kStartCastleSink * m_castleTween.m_value, 0.0f);
        CinemaCast::SetLayerOffset(m_env, CinemaCast::FindLayer(m_env, kStartCastleLayer), m_castleOffset);
    }
    if (t > kStartCalmFrom) {
        m_shakeTween.Update(dt);
        if (m_shake) m_shake->SetMagnitude(kStartCalmShake * (1.0f - m_shakeTween.m_value));
        m_paletteTimer -= dt;
        if (m_paletteTimer <= 0.0f && m_paletteSteps < kPaletteSteps) {
            m_paletteTimer = kStartPaletteStepTime;
            SetPaletteSwap(kStartFirstSwap - uint32(m_paletteSteps));
            ++m_paletteSteps;
        }
    }
    if (t > kStartCelebrateAt && !m_celebrated) {
        m_celebrated = 1;
        NPCEntity* npcs[CinemaCast::kSearchCount];
        const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
        for (uint32 i = 0; i < n; ++i) npcs[i]->OnEvent(NPCEntity::kEvent_Celebrate);
    }
    if (t > kStartBowAt && !m_merchantBowed && GetMerchant()) {
        m_merchantBowed = 1;
        GetMerchant()->Bow();
    }
}
