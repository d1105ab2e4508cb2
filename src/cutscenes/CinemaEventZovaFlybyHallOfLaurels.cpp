#include "cutscenes/CinemaEventZovaFlybyHallOfLaurels.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "npc/NPCBigGhostBehavior.h"
#include "npc/NPCGhostBehavior.h"
#include "npc/NPCEntity.h"
#include "physics/tbActorComponent.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kZhlScene = "CinemaEventZovaFlybyHallOfLaurels";
constexpr const char* kZhlDarkLayers[] = {"PF", "PF_BG"};
constexpr const char* kZhlBackdrop = "BG";
constexpr const char* kZhlTrapDoor = "trapDoor";
constexpr uint32 kZhlDarkSwap = 1;
constexpr uint32 kZhlTrapCurve = 40;
constexpr f32 kZhlTrapTime = 1.5f, kZhlTrapShake = 3.0f, kZhlTrapShakeTime = 1.5f;
constexpr uint32 kZhlRunnerSearch = 25;
constexpr f32 kZhlRunnerFactors[CinemaEventZovaFlybyHallOfLaurels::kRunnerCount] = {1.2f, 0.9f, 1.8f, 0.8f, 1.5f};
constexpr f32 kZhlRunnerDash = 51.2f;
constexpr f32 kZhlGhostDepth = -0.5f;
constexpr f32 kZhlSetUpAt = 1.0f / 30.0f, kZhlStep0Time = 7.0f;
constexpr f32 kZhlDuelistFlyAt = 5.0f, kZhlDuelistFactor = 0.75f, kZhlDuelistIdleFrom = 6.0f;
constexpr tbVector3 kZhlDuelistFlight(25.6f, 25.6f, 25.6f);
constexpr f32 kZhlRunnersAt = 2.0f, kZhlRunnerTurnAt = 2.9f, kZhlRunnerOnAt = 3.75f, kZhlRunnerOn = 16.0f;
constexpr f32 kZhlDriftTime = 4.0f;
struct ZhlGlideRow {
    f32 at;
    tbVector3 offset;
};
constexpr ZhlGlideRow kZhlDrifts[CinemaEventZovaFlybyHallOfLaurels::kGhostCount] = {
    {2.8f, {33.6f, -6.4f, 0.0f}}, {3.5f, {33.6f, -3.2f, 0.0f}}, {2.4f, {33.6f, -1.6f, 0.0f}}};
constexpr ZhlGlideRow kZhlChases[CinemaEventZovaFlybyHallOfLaurels::kGhostCount] = {
    {0.2f, {0.0f, 0.0f, 0.0f}}, {0.75f, {0.0f, -0.8f, 0.0f}}, {0.6f, {0.0f, 1.6f, 0.0f}}};
constexpr f32 kZhlChaseTime = 2.2f;
constexpr f32 kZhlStep1Time = 4.0f, kZhlBigGhostAt = 0.1f, kZhlBigGhostTime = 1.5f;
constexpr tbVector3 kZhlBigGhostDrift(14.4f, -1.6f, 0.0f);
constexpr f32 kZhlStep2Time = 3.0f, kZhlLightsAt = 0.1f;
constexpr f32 kZhlDuelistChaseAt = 0.6f, kZhlDuelistChaseFactor = 1.2f, kZhlDuelistWalkSpeed = 1.5f;
constexpr f32 kZhlRunnerFleeAt = 1.4f, kZhlRunnerFlee = 20.8f, kZhlTrapAt = 2.2f;

bool s_zhlToldSwap[3] = {};

}  // namespace

CinemaEventZovaFlybyHallOfLaurels::CinemaEventZovaFlybyHallOfLaurels(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {
    m_trapDoorLayer = CinemaCast::FindLayer(env, kZhlTrapDoor);
}

void CinemaEventZovaFlybyHallOfLaurels::SetDark(bool on) {
    m_dark = on;
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    if (!layers || !layers->IsSetup()) return;
    int32 told = 0;
    for (const char* name : kZhlDarkLayers) {
        const int32 layer = layers->GetLayerIndex(name);
        // A layer drawn without a dark palette keeps its colours: the swap would assert.
        if (layer >= 0 && layers->HasLayerPaletteSwap(layer, kZhlDarkSwap)) {
            layers->SetLayerPaletteSwap(layer, on ? kZhlDarkSwap : 0);
        } else {
            CinemaCast::NoteMissing(s_zhlToldSwap[told], kZhlScene, name);
        }
        ++told;
    }
    const int32 backdrop = layers->GetLayerIndex(kZhlBackdrop);
    if (backdrop < 0) {
        CinemaCast::NoteMissing(s_zhlToldSwap[told], kZhlScene, kZhlBackdrop);
        return;
    }
    if (on) {
        if (const tbTexture* dark = CinemaCast::Palette(kDarkPalette)) layers->SetLayerPalette(backdrop, dark);
    } else {
        layers->SetLayerPaletteSwap(backdrop, 0);
    }
}

void CinemaEventZovaFlybyHallOfLaurels::OpenTrapDoor() {
    m_trapDoorOpen = true;
    m_trapDoorTween.Start(kZhlTrapCurve, kZhlTrapTime);
    CinemaCast::Shake(m_env, kZhlTrapShake, kZhlTrapShakeTime);
}

void CinemaEventZovaFlybyHallOfLaurels::StartRunners() {
    NPCEntity* npcs[kZhlRunnerSearch];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, kZhlRunnerSearch);
    for (int32 i = 0; i < kRunnerCount; ++i) {
        char name[8];
        std::snprintf(name, sizeof(name), "npc%d", int(i));
        for (uint32 k = 0; k < n; ++k) {
            if (!npcs[k]->IsNamed(name)) continue;
            tbActorComponent* mover = CinemaCast::AddMover(npcs[k]);
            mover->SetVelocityScale(kZhlRunnerFactors[i]);
            if (i == 0) {
                m_runner0.Set(npcs[k]);
                m_runner0Mover = mover;
            } else {
                const tbVector3 to = npcs[k]->GetPosition() + tbVector3(kZhlRunnerDash, 0.0f, 0.0f);
                mover->MoveTo(to.x, to.y, to.z);
            }
        }
    }
}

void CinemaEventZovaFlybyHallOfLaurels::SetUpHall() {
    SetDark(true);
    if (NPCEntity* big = CinemaCast::FindNpc(m_env, "bigGhost")) {
        m_bigGhost.Set(big);
        m_bigGhostGlide = new NPCBigGhostBehavior(big, &big->GetTransform(), CinemaCast::AnimOf(big), m_env);
        big->AddComponent(m_bigGhostGlide, true);
    }
    for (int32 i = 0; i < kGhostCount; ++i) {
        char name[8];
        std::snprintf(name, sizeof(name), "ghost%d", int(i));
        NPCEntity* ghost = CinemaCast::FindNpc(m_env, name);
        if (!ghost) continue;
        m_ghosts[i].Set(ghost);
        if (tbAnimComponent* anim = CinemaCast::AnimOf(ghost)) {
            anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kZhlGhostDepth));
        }
        m_ghostGlides[i] = new NPCGhostBehavior(ghost, &ghost->GetTransform(), CinemaCast::AnimOf(ghost));
        ghost->AddComponent(m_ghostGlides[i], true);
    }
    if (NPCEntity* duelist = CinemaCast::FindNpc(m_env, "duelist")) {
        m_duelist.Set(duelist);
        m_duelistMover = CinemaCast::AddMover(duelist);
        if (tbAnimComponent* anim = CinemaCast::AnimOf(duelist)) {
            anim->SetVisible(ZovaDefines::IsConditionMet(kDuelistRow));
        }
    }
}

void CinemaEventZovaFlybyHallOfLaurels::Glide(int32 ghost, const tbVector3& to, f32 seconds, bool eased) {
    if (NPCGhostBehavior* glide = GetGhostGlide(ghost)) glide->GlideTo(to, seconds, eased);
}

void CinemaEventZovaFlybyHallOfLaurels::DuelistIdleOnArrival() {
    tbActorComponent* mover = DuelistMover();
    if (mover && mover->IsStopped()) CinemaCast::Play(m_duelist.Get(), "idle", -1);
}

void CinemaEventZovaFlybyHallOfLaurels::UpdateKing(f32 dt) {
    if (m_trapDoorOpen) {
        m_trapDoorTween.Update(dt);
        CinemaCast::SetLayerOffset(m_env, m_trapDoorLayer,
                                   tbVector3(0.0f, -kTrapDoorDrop * m_trapDoorTween.m_value, 0.0f));
    }
    switch (m_step) {
        case 0: {
            if (m_time > kZhlStep0Time) {
                NextStep(1);
                break;
            }
            if (PassedTime(kZhlSetUpAt)) SetUpHall();
            if (PassedTime(kZhlDuelistFlyAt) && DuelistMover()) {
                const tbVector3 to = m_duelist.Get()->GetPosition() + kZhlDuelistFlight;
                DuelistMover()->SetVelocityScale(kZhlDuelistFactor);
                DuelistMover()->MoveTo(to.x, to.y, to.z);
            }
            if (m_time > kZhlDuelistIdleFrom) DuelistIdleOnArrival();
            for (int32 i = 0; i < kGhostCount; ++i) {
                if (PassedTime(kZhlDrifts[i].at) && m_ghosts[i].Get())
                    Glide(i, m_ghosts[i].Get()->GetPosition() + kZhlDrifts[i].offset, kZhlDriftTime, true);
            }
            if (PassedTime(kZhlRunnersAt)) StartRunners();
            if (tbActorComponent* runner = RunnerMover()) {
                tbActor* npc0 = m_runner0.Get();
                if (PassedTime(kZhlRunnerOnAt)) {
                    const tbVector3 to = npc0->GetPosition() + tbVector3(kZhlRunnerOn, 0.0f, 0.0f);
                    runner->MoveTo(to.x, to.y, to.z);
                }
                if (PassedTime(kZhlRunnerTurnAt)) npc0->FaceLeft();
            }
            break;
        }
        case 1:
            if (PassedTime(kZhlStep1Time)) {
                NextStep(2);
                break;
            }
            if (PassedTime(kZhlBigGhostAt) && m_bigGhost.Get() && m_bigGhostGlide) {
                m_bigGhostGlide->MoveTo(m_bigGhost.Get()->GetPosition() + kZhlBigGhostDrift, kZhlBigGhostTime, true);
            }
            DuelistIdleOnArrival();
            break;
        case 2:
            if (PassedTime(kZhlStep2Time)) {
                NextStep(3);
                break;
            }
            if (PassedTime(kZhlLightsAt)) {
                SetDark(false);
                if (tbActor* duelist = m_duelist.Get()) duelist->FaceLeft();
                for (const tbActorRef& ghost : m_ghosts) {
                    if (ghost.Get()) ghost.Get()->FaceLeft();
                }
            }
            break;
        case 3: {
            tbActor* npc0 = m_runner0.Get();
            if (!npc0) break;
            for (int32 i = 0; i < kGhostCount; ++i) {
                if (!PassedTime(kZhlChases[i].at) || !m_ghosts[i].Get()) continue;
                m_ghosts[i].Get()->FaceRight();
                Glide(i, npc0->GetPosition() + kZhlChases[i].offset, kZhlChaseTime, false);
            }
            if (PassedTime(kZhlDuelistChaseAt) && DuelistMover()) {
                tbActor* duelist = m_duelist.Get();
                DuelistMover()->SetVelocityScale(kZhlDuelistChaseFactor);
                const tbVector3 to = npc0->GetPosition();
                DuelistMover()->MoveTo(to.x, to.y, to.z);
                CinemaCast::Play(duelist, "walk", -1, kZhlDuelistWalkSpeed);
                duelist->FaceRight();
            }
            if (PassedTime(kZhlRunnerFleeAt) && RunnerMover()) {
                const tbVector3 to = npc0->GetPosition() - tbVector3(kZhlRunnerFlee, 0.0f, 0.0f);
                RunnerMover()->MoveTo(to.x, to.y, to.z);
                npc0->FaceLeft();
            }
            if (PassedTime(kZhlTrapAt)) OpenTrapDoor();
            break;
        }
        default: break;
    }
}
