#include "cutscenes/DevedidSceneVillageOfDeath.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "enemies/GhostEncroacher.h"
#include "enemies/SuperSkeleton.h"
#include "framework/ObjectUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "physics/tbActorComponent.h"

namespace {

using Village = DevedidSceneVillageOfDeath;

/// The company: skeletons 0 to 5 at the low marker, zombies 6 and 7 at the high one.
struct VillageWalkerRow {
    const char* bundle;
    bool high;
    f32 x;
    bool darkPalette;
};
constexpr const char* kVillageSkeleton = "enemies/skeleton.anb";
constexpr const char* kVillageZombie = "enemies/zombie.anb";
constexpr VillageWalkerRow kVillageWalkers[] = {
    {kVillageSkeleton, false, 0.0f * 1.6f - 0.2f + 0.0f * 0.8f, false},
    {kVillageSkeleton, false, 1.0f * 1.6f - 0.2f + 1.0f * 0.8f, false},
    {kVillageSkeleton, false, 2.0f * 1.6f - 0.2f + 2.0f * 0.8f, true},
    {kVillageSkeleton, false, 11.5199995f, true},
    {kVillageSkeleton, false, 4.0f * 1.6f - 0.2f + 0.0f * 0.8f, false},
    {kVillageSkeleton, false, 5.0f * 1.6f - 0.2f + 1.0f * 0.8f, false},
    {kVillageZombie, true, 0.0f, false},
    {kVillageZombie, true, 3.52f, false},
};
static_assert(TB_ARRAY_SIZE(kVillageWalkers) == Village::kWalkerCount, "a row per walker");
constexpr int32 kVillageDarkPalette = 49;

/// The march on the village: where each walker heads (x offset) and how fast.
struct VillageMarchRow {
    const char* sequence;
    f32 dx, factor;
};
constexpr VillageMarchRow kVillageMarch[] = {
    {"walk", -35.2f, 1.1f},           {"walk", -33.600002f, 1.0f}, {"walk", -33.600002f, 1.0f},
    {"headlessWalk", -34.88f, 0.96f}, {"walk", -33.600002f, 1.0f}, {"walk", -33.600002f, 1.0f},
    {"walk", -11.2f, 0.5f},           {"walk", -11.2f, 0.4f},
};
static_assert(TB_ARRAY_SIZE(kVillageMarch) == Village::kWalkerCount, "a row per walker");
constexpr int32 kVillageHeadless = 3;
constexpr f32 kVillageHeadlessBack = 33.600002f, kVillageCollideSpeed = 1.5f, kVillageAttackSpeed = 1.5f;

/// The march's chain: in each update only the first crossing of these fires.
constexpr f32 kVillageGiantAt = 0.5f, kVillageMarchAt = 1.3666667f, kVillageGhostAt[] = {1.5f, 1.55f, 1.8f};
constexpr f32 kVillageFleeAt = 5.0f;
constexpr f32 kVillageArrivedFrom = 1.5f;
constexpr f32 kVillageRubbleAt[] = {4.4666667f, 5.0f, 5.5f};

/// The flight of the villagers: at 0.25 s all but the third, at 1.1 s the third.
constexpr f32 kVillageFleeFactors[] = {1.3f, 1.25f, 2.4f, 1.2f, 1.1f, 0.72f};
static_assert(TB_ARRAY_SIZE(kVillageFleeFactors) == Village::kVillagerCount, "a factor per villager");
constexpr int32 kVillageLateVillager = 2;
constexpr f32 kVillageFleeDx = -73.6f, kVillageFleeFirstAt = 0.25f, kVillageFleeLateAt = 1.1f;
constexpr f32 kVillageChaseAt = 3.65f;
constexpr int32 kVillageNpcSearch = 6;

constexpr f32 kVillagePlaceAt = 0.05f, kVillageChaseStep = 3.2f, kVillageChaseDx = -17.6f;
constexpr f32 kVillagePoofAt[] = {0.98333335f, 1.4666667f};
constexpr tbVector3 kVillagePoofLow(0.0f, 0.6f, 0.0f), kVillagePoofHigh(0.0f, 2.2f, 0.0f);
constexpr int32 kVillagePoofEffect = 0;
constexpr f32 kVillageGiantAgainAt = 2.0f;
constexpr tbVector3 kVillageGiantChase(4.8f, 4.8f, 0.0f);
constexpr f32 kVillageRearAt = 2.25f, kVillageRearDx = -12.8f, kVillageAllAt = 3.0f, kVillageAllDx = -14.400001f;
constexpr f32 kVillageRearFactor = 0.6f;
constexpr f32 kVillageCoupleTurnAt = 2.3333333f, kVillageBrideStopsAt = 3.0833333f, kVillageGroomReactsAt = 3.2333333f;
constexpr f32 kVillageBrideWalkSpeed = 1.5f, kVillageLaughAt = 3.6f;

bool s_villageToldGiant = false;
bool s_villageToldGhosts = false;

}  // namespace

DevedidSceneVillageOfDeath::DevedidSceneVillageOfDeath(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    m_stateMachine.SetState(kState_March);
}

void DevedidSceneVillageOfDeath::FindCouple() {
    const bool wed = (g_saveSlot.uDialogueFlags & kWeddingFlag) != 0;
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
    for (uint32 i = 0; i < n; ++i) {
        NPCEntity* npc = npcs[i];
        if (!m_groomSet && npc->IsNamed("groom")) {
            m_groomSet = true;
            m_groom.Set(npc);
            if (wed) {
                CinemaCast::Play(npc, "dance2", -1);
                npc->FaceLeft();
            } else {
                CinemaCast::Play(npc, "idleSkull", -1);
                CinemaCast::Nudge(npc, tbVector3(-kGroomStep, 0.0f, 0.0f));
            }
            CinemaCast::Nudge(npc, tbVector3(0.0f, 0.0f, kCoupleBack));
            DevedidSceneCast::SetDepthBias(npc, kCoupleBack);
        } else if (!m_brideSet && npc != m_groom.Get() && npc->IsNamed("bride")) {
            // A bride the reaper never wed is taken away; the search is done with her either way.
            m_brideSet = true;
            if (!wed) {
                npc->SetFlag(tbActor::kFlag_DestroyPending);
                continue;
            }
            m_bride.Set(npc);
            CinemaCast::Play(npc, "dance1", -1);
            CinemaCast::Nudge(npc, tbVector3(0.0f, 0.0f, kCoupleBack));
            DevedidSceneCast::SetDepthBias(npc, kCoupleBack);
        }
    }
}

void DevedidSceneVillageOfDeath::SpawnCompany() {
    const tbVector3 low = CinemaCast::GetMarker(m_env, "enemies_low");
    const tbVector3 high = CinemaCast::GetMarker(m_env, "enemies_high");
    for (int32 i = 0; i < kWalkerCount; ++i) {
        const VillageWalkerRow& row = kVillageWalkers[i];
        const tbVector3& marker = row.high ? high : low;
        tbActorComponent* walker =
            ObjectUtil::SpawnSimpleActor(m_env, tbVector3(marker.x + row.x, marker.y, marker.z), row.bundle);
        m_walkers[i] = walker;
        m_walkerActors[i].Set(walker ? walker->GetActor() : nullptr);
        if (walker && walker->GetAnim() && row.darkPalette)
            walker->GetAnim()->SetOverridePalette(CinemaCast::Palette(kVillageDarkPalette));
    }
}

void DevedidSceneVillageOfDeath::Walk(int32 i, const char* sequence, f32 dx, f32 factor) {
    tbActorComponent* walker = GetWalker(i);
    if (!walker || !m_walkerActors[i].Get()) return;
    CinemaCast::Play(walker->GetAnim(), sequence, -1);
    const tbVector3 p = walker->GetActor()->GetPosition();
    walker->MoveTo(p.x + dx, p.y, p.z);
    walker->SetVelocityScale(factor);
}

void DevedidSceneVillageOfDeath::Poof(int32 i) {
    tbActorComponent* walker = GetWalker(i);
    if (!walker || !m_walkerActors[i].Get() || !m_env) return;
    if (walker->GetAnim()) walker->GetAnim()->SetVisible(false);
    const tbVector3 p = walker->GetActor()->GetPosition();
    for (const tbVector3& offset : {kVillagePoofLow, kVillagePoofHigh})
        m_env->AddActor(new AnimEffect(m_env, p + offset, kVillagePoofEffect, false));
}

void DevedidSceneVillageOfDeath::GiantAct() {
    if (auto* giant = dynamic_cast<SuperSkeleton*>(m_giant.Get())) giant->StartCreditsJump();
}

void DevedidSceneVillageOfDeath::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_March: {
            m_giant.Set(CinemaCast::FindByType(m_env, SuperSkeleton::kTypeKey));
            if (tbActor* giant = m_giant.Get()) {
                giant->SetCullMode(tbActor::kCull_Never);
            } else {
                CinemaCast::NoteMissing(s_villageToldGiant, "DevedidSceneVillageOfDeath", "giant skeleton");
            }
            SpawnCompany();
            tbActor* ghosts[kGhostCount];
            const uint32 n = m_env ? m_env->FindActorsByType(kGhostCount, ghosts, GhostEncroacher::kTypeKey) : 0;
            for (uint32 i = 0; i < n; ++i) m_ghosts[i].Set(ghosts[i]);
            m_ghostCount = int32(n);
            if (m_ghostCount < kGhostCount)
                CinemaCast::NoteMissing(s_villageToldGhosts, "DevedidSceneVillageOfDeath", "three ghosts");
            break;
        }
        case kState_Flee: {
            NPCEntity* npcs[kVillageNpcSearch];
            const uint32 n = CinemaCast::FindNpcs(m_env, npcs, kVillageNpcSearch);
            for (int32 v = 0; v < kVillagerCount; ++v) {
                char name[8];
                std::snprintf(name, sizeof(name), "npc%d", v);
                for (uint32 i = 0; i < n; ++i) {
                    if (!npcs[i]->IsNamed(name)) continue;
                    m_villagers[v] = CinemaCast::AddMover(npcs[i]);
                    m_villagerActors[v].Set(npcs[i]);
                    break;
                }
            }
            break;
        }
        default: break;
    }
}

void DevedidSceneVillageOfDeath::March(f32 t) {
    const auto passed = [this](f32 at) { return m_stateMachine.PassedTime(at); };
    if (passed(kVillageGiantAt)) {
        m_marchStep = 1;
        GiantAct();
    } else if (passed(kVillageMarchAt)) {
        m_marchStep = 2;
        for (int32 i = 0; i < kWalkerCount; ++i)
            Walk(i, kVillageMarch[i].sequence, kVillageMarch[i].dx, kVillageMarch[i].factor);
    } else if (passed(kVillageGhostAt[0]) || passed(kVillageGhostAt[1]) || passed(kVillageGhostAt[2])) {
        const int32 ghost = passed(kVillageGhostAt[0]) ? 0 : (passed(kVillageGhostAt[1]) ? 1 : 2);
        m_marchStep = 3 + ghost;
        if (auto* g = static_cast<GhostEncroacher*>(m_ghosts[ghost].Get())) g->Appear();
    } else if (passed(kVillageFleeAt)) {
        m_marchStep = 6;
        m_stateMachine.SetState(kState_Flee);
    }

    if (t >= kVillageArrivedFrom) {
        for (int32 i = 0; i < kWalkerCount; ++i) {
            tbActorComponent* walker = GetWalker(i);
            if (!walker || !m_walkerActors[i].Get() || !walker->IsStopped()) continue;
            tbAnimComponent* anim = walker->GetAnim();
            if (i == kVillageHeadless) {
                if (anim && anim->IsPlaying("headlessWallCollide") && CinemaCast::HasRunOut(anim)) {
                    Walk(i, "headlessWalk", kVillageHeadlessBack, walker->GetVelocityScale());
                } else {
                    CinemaCast::Play(anim, "headlessWallCollide", 1, kVillageCollideSpeed);
                }
            } else {
                CinemaCast::Play(anim, i == 0 ? "attack" : "idle", -1, i == 0 ? kVillageAttackSpeed : 1.0f);
            }
        }
    }
    for (const f32 at : kVillageRubbleAt) {
        if (passed(at) && m_env) {
            DebrisEffect::SpawnRubble(m_env, CinemaCast::GetMarker(m_env, "house_wall"), 1.0f);
        }
    }
}

void DevedidSceneVillageOfDeath::Chase(f32 t) {
    const auto passed = [this](f32 at) { return m_stateMachine.PassedTime(at); };
    if (passed(kVillagePlaceAt)) {
        const tbVector3 chase = CinemaCast::GetMarker(m_env, "enemies_chase");
        for (int32 i = 0; i < kWalkerCount; ++i) {
            if (!GetWalker(i) || !m_walkerActors[i].Get()) continue;
            tbVector3 at = chase + tbVector3(f32(i) * kVillageChaseStep, 0.0f, 0.0f);
            if (i == 0) at.x -= 0.1f;
            if (i == 2) at.x += 3.5200002f;
            m_walkerActors[i].Get()->SetPosition(at);
        }
        Walk(0, "walk", kVillageChaseDx, 1.2f);
        Walk(1, "walk", kVillageChaseDx, 0.9f);
        Walk(2, "walk", kVillageChaseDx, 0.9f);
    } else if (t > kVillageArrivedFrom) {
        if (GetWalker(1) && m_walkerActors[1].Get() && GetWalker(1)->IsStopped())
            CinemaCast::Play(GetWalker(1)->GetAnim(), "attack", 1);
        if (GetWalker(2) && m_walkerActors[2].Get() && GetWalker(2)->IsStopped())
            CinemaCast::Play(GetWalker(2)->GetAnim(), "idle", -1);
    }
    for (int32 i = 0; i < 2; ++i) {
        if (passed(kVillagePoofAt[i])) Poof(i);
    }
    if (passed(kVillageGiantAgainAt)) {
        if (tbActor* giant = m_giant.Get())
            giant->SetPosition(CinemaCast::GetMarker(m_env, "enemies_chase") + kVillageGiantChase);
        GiantAct();
    }
    if (passed(kVillageRearAt)) {
        for (int32 i = 3; i < kWalkerCount; ++i) Walk(i, "walk", kVillageRearDx, kVillageRearFactor);
    }
    if (passed(kVillageAllAt)) {
        for (int32 i = 2; i < kWalkerCount; ++i) Walk(i, "walk", kVillageAllDx, kVillageRearFactor);
    }
    tbActor* groom = m_groom.Get();
    tbActor* bride = m_bride.Get();
    if (passed(kVillageCoupleTurnAt)) {
        if (groom) groom->FaceRight();
        CinemaCast::Play(groom, "idle", -1);
        CinemaCast::Play(bride, "walk", -1, kVillageBrideWalkSpeed);
    }
    if (passed(kVillageBrideStopsAt) && bride) {
        bride->FaceRight();
        CinemaCast::Play(bride, "idle", -1);
    }
    if (passed(kVillageGroomReactsAt) && groom) {
        groom->FaceRight();
        CinemaCast::Play(groom, (g_saveSlot.uDialogueFlags & kWeddingFlag) ? "HeadShake" : "excited", -1);
    }
    if (passed(kVillageLaughAt)) CinemaCast::Play(m_giant.Get(), "laugh", -1);
}

void DevedidSceneVillageOfDeath::UpdateState() {
    if (!m_groomSet || !m_brideSet) FindCouple();
    const f32 t = m_stateMachine.GetTimeInState();
    switch (m_stateMachine.GetState()) {
        case kState_March: March(t); break;
        case kState_Flee:
            if (m_stateMachine.PassedTime(kVillageFleeFirstAt) || m_stateMachine.PassedTime(kVillageFleeLateAt)) {
                const bool late = m_stateMachine.PassedTime(kVillageFleeLateAt);
                for (int32 v = 0; v < kVillagerCount; ++v) {
                    if ((v == kVillageLateVillager) != late || !m_villagers[v] || !m_villagerActors[v].Get()) continue;
                    const tbVector3 p = m_villagerActors[v].Get()->GetPosition();
                    m_villagers[v]->MoveTo(p.x + kVillageFleeDx, p.y, p.z);
                    m_villagers[v]->SetVelocityScale(kVillageFleeFactors[v]);
                }
            }
            if (t > kVillageChaseAt) m_stateMachine.SetState(kState_Chase);
            break;
        case kState_Chase: Chase(t); break;
        default: break;
    }
}
