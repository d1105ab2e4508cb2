#include "cutscenes/DevedidSceneArmory.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/HesmalinNPC.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kArmorySkyLayers[] = {"PF", "PF_BGClose", "CLOSE HOUSES", "MG1 CLOSETREES", "MG2", "MG3", "BG"};
constexpr f32 kArmorySkyFrom = 8.25f, kArmorySkyStep = 0.4f;
constexpr uint32 kArmorySkySteps = 5;
constexpr f32 kArmoryShotAt = 8.0f, kArmoryLaughAt = 12.0f;
constexpr f32 kArmoryShakesAt[] = {7.0f, 9.0f, 11.5f};
constexpr f32 kArmoryShake = 12.0f, kArmoryShakeFor = 0.5f, kArmoryBurstShakeFor = 1.0f;
constexpr f32 kArmoryStartShake = 2.0f, kArmoryStartShakeFor = 3.0f;
constexpr f32 kArmoryWalkSpeed = 2.0f;
constexpr f32 kArmoryWindowPace = 8.0f, kArmoryWindowRun = 20.0f;
constexpr f32 kArmoryWindowTurnLow = 0.05f, kArmoryWindowTurnHigh = 0.2f;
constexpr f32 kArmoryStreetPace = 5.0f, kArmoryStreetRun = 15.0f, kArmoryStreetSprite = 3.0f;
constexpr f32 kArmoryStreetTurnLow = 0.05f, kArmoryStreetTurnHigh = 0.8f;

bool s_armoryToldWindows = false;
bool s_armoryToldStreet = false;
bool s_armoryToldHesmalin = false;

}  // namespace

DevedidSceneArmory::DevedidSceneArmory(gkEnv* env, CameraController* controller) : CinemaEvent(env, controller) {
    bool found = false;
    const tbVector3 at = CinemaCast::GetMarker(m_env, "hesmalin_spawn", &found);
    if (m_env && found) {
        auto* hesmalin = new HesmalinNPC(m_env, at, 0);
        hesmalin->FaceLeft();
        m_env->AddActor(hesmalin);
        m_hesmalin.Set(hesmalin);
    } else {
        CinemaCast::NoteMissing(s_armoryToldHesmalin, "DevedidSceneArmory", "hesmalin_spawn");
    }
    m_stateMachine.SetState(0);
}

void DevedidSceneArmory::Count() {
    m_windowCount = 0;
    m_streetCount = 0;
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
    for (uint32 i = 0; i < n; ++i) {
        NPCEntity* npc = npcs[i];
        Person* person = nullptr;
        if (npc->IsNamed("windowFreak")) {
            if (m_windowCount < kMaxNPC) {
                person = &m_windows[m_windowCount++];
            } else {
                tbLogOnce(s_armoryToldWindows, "DevedidSceneArmory: more than %d window people; the rest stay\n",
                          kMaxNPC);
            }
        } else if (npc->IsNamed("panic")) {
            if (m_streetCount < kMaxNPC) {
                person = &m_street[m_streetCount++];
            } else {
                tbLogOnce(s_armoryToldStreet, "DevedidSceneArmory: more than %d street people; the rest stay\n",
                          kMaxNPC);
            }
        }
        if (!person) continue;
        *person = Person();
        person->person.Set(npc);
        person->home = npc->GetPosition();
        npc->SetCullMode(tbActor::kCull_Never);
    }
}

void DevedidSceneArmory::UpdateWindows(f32 dt) {
    if (m_phase == kPhase_Still) return;
    for (int32 i = 0; i < m_windowCount; ++i) {
        Person& p = m_windows[i];
        tbActor* person = p.person.Get();
        if (!person) continue;
        CinemaCast::Play(person, "walk", -1, kArmoryWalkSpeed);
        if (m_phase == kPhase_Flee) {
            person->FaceRight();
            CinemaCast::Nudge(person, tbVector3(kArmoryWindowRun * dt, 0.0f, 0.0f));
            continue;
        }
        CinemaCast::Nudge(person, tbVector3(person->ApplyFacing(kArmoryWindowPace * dt), 0.0f, 0.0f));
        p.timer -= dt;
        if (std::abs(person->GetPosition().x - p.home.x) > kWindowRange || p.timer <= 0.0f) {
            person->FlipFacing();
            p.timer = tbRandom::Range(kArmoryWindowTurnLow, kArmoryWindowTurnHigh);
        }
    }
}

void DevedidSceneArmory::UpdateStreet(f32 dt) {
    for (int32 i = 0; i < m_streetCount; ++i) {
        Person& p = m_street[i];
        tbActor* person = p.person.Get();
        if (!person) continue;
        CinemaCast::Play(person, "walk", -1, kArmoryWalkSpeed);
        if (p.mode == kMode_Fleeing) {
            if (tbAnimComponent* anim = CinemaCast::AnimOf(person)) anim->SetSpeed(kArmoryStreetSprite);
            person->FaceRight();
            CinemaCast::Nudge(person, tbVector3(kArmoryStreetRun * dt, 0.0f, 0.0f));
            continue;
        }
        CinemaCast::Nudge(person, tbVector3(person->ApplyFacing(kArmoryStreetPace * dt), 0.0f, 0.0f));
        p.timer -= dt;
        if (std::abs(person->GetPosition().x - p.home.x) > kStreetRange || p.timer <= 0.0f) {
            person->FlipFacing();
            p.timer = tbRandom::Range(kArmoryStreetTurnLow, kArmoryStreetTurnHigh);
        }
        // The time seen adds up over every look the camera gets, not only one long one.
        if (CinemaCast::IsOnScreen(m_env, person->GetPosition())) {
            p.seen += dt;
            if (p.seen >= kSeenFor) p.mode = kMode_Fleeing;
        }
    }
}

void DevedidSceneArmory::Update(float dt) {
    AdvanceClock(dt);
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    for (uint32 i = 0; i < kArmorySkySteps; ++i) {
        if (!PassedTime(kArmorySkyFrom + kArmorySkyStep * f32(i)) || !layers) continue;
        for (const char* name : kArmorySkyLayers) {
            const int32 layer = CinemaCast::FindLayer(m_env, name);
            // A layer drawn without that swap keeps the colours it has.
            if (layer >= 0 && (i == 0 || layers->HasLayerPaletteSwap(layer, i))) layers->SetLayerPaletteSwap(layer, i);
        }
    }
    if (auto* hesmalin = static_cast<HesmalinNPC*>(m_hesmalin.Get())) {
        if (PassedTime(kArmoryShotAt)) hesmalin->RequestState(HesmalinNPC::kState_ShotIntro);
        if (PassedTime(kArmoryLaughAt)) hesmalin->RequestState(HesmalinNPC::kState_Laugh);
    }
    UpdateWindows(dt);
    UpdateStreet(dt);
    for (const f32 at : kArmoryShakesAt) {
        if (PassedTime(at)) CinemaCast::Shake(m_env, kArmoryShake, kArmoryShakeFor);
    }
}

void DevedidSceneArmory::OnEnterState() {
    if (m_stateMachine.GetState() == 1) CinemaCast::Shake(m_env, kArmoryStartShake, kArmoryStartShakeFor);
}

void DevedidSceneArmory::UpdateState() {
    switch (m_stateMachine.GetState()) {
        case 0:
            // The search stops once either kind has come, so the street people keep the time
            // they have been seen even in a village without window people.
            if (m_windowCount == 0 && m_streetCount == 0) Count();
            if (m_stateMachine.PassedTime(kCountFor)) m_stateMachine.SetState(1);
            break;
        case 1:
            if (m_stateMachine.PassedTime(kFreakAt)) m_phase = kPhase_Freak;
            if (m_stateMachine.PassedTime(kWindowsBurstAt)) {
                CinemaCast::Shake(m_env, kArmoryShake, kArmoryBurstShakeFor);
                const int32 windows = CinemaCast::FindLayer(m_env, "windows");
                if (windows >= 0) m_env->GetLayerManager(0)->SetLayerVisible(windows, false);
            }
            if (m_stateMachine.PassedTime(kFleeAt)) m_phase = kPhase_Flee;
            break;
        default: break;
    }
}
