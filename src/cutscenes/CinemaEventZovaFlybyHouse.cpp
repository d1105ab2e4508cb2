#include "cutscenes/CinemaEventZovaFlybyHouse.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "objects/AnimTile.h"
#include "scene/tbActor.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kZhoPortraitLayer = "FamilyPortrait";
constexpr int32 kZhoPortraitItem = 223;
constexpr int32 kZhoHorseRow = 10, kZhoHedgeRow = 13, kZhoRobotRow = 12;
constexpr int32 kZhoRobotPalette = 581;
constexpr uint32 kZhoTileSearch = 128;
constexpr uint32 kZhoEaseCurve = 40, kZhoHopCurve = 18;
constexpr f32 kZhoGatherTime = 5.0f, kZhoHopTime = 1.25f, kZhoHopDrop = 3.2f;
constexpr f32 kZhoBardWalk = 22.4f, kZhoBardTime = 2.7f;
constexpr tbVector3 kZhoScrollHop(16.0f, 1.6f, 0.0f);
constexpr f32 kZhoScrollTime = 2.5f, kZhoHopStepTime = 3.5f;
constexpr f32 kZhoRoosterWalk = -19.2f, kZhoRoosterTime = 4.0f, kZhoNurseWalk = -36.8f, kZhoNurseTime = 7.0f;
constexpr f32 kZhoRoosterStop = 4.0f, kZhoWalkOverTime = 9.0f, kZhoSelmikStep = 2.0f;
constexpr f32 kZhoRobotWake = 0.4f, kZhoRobotRise = 1.9f;
constexpr f32 kZhoRobotWalkSpeed = 12.0f, kZhoRobotTurnAt = 0.3f;
constexpr f32 kZhoRobotCheerWalk = 10.0f, kZhoRobotCheerAt = 0.5f, kZhoRobotTurnSpeed = 0.5f, kZhoWalkAnim = 2.0f;

constexpr const char* kZhoSlotNames[CinemaEventZovaFlybyHouse::kSlotCount] = {
    "scroll", "bard", "mom", "nurse", "rooster", "selmik", "horse", "hedge", "magic", "robot"};

/// A crew tile's idle, its cheer, and the crew row that fills its hammock (-1: not a hammock).
struct ZhoCrewRow {
    const char* idle;
    const char* cheer;
    int32 row;
};
constexpr ZhoCrewRow kZhoCrew[] = {{"acolyteIdle", "acolyteCheer", 14},
                                   {"helmsmanIdle", "helmsmanCheer", -1},
                                   {"shoresmanIdle", "shoresmanCheer", 11},
                                   {"pelmekIdle", "pelmekCheer", 8},
                                   {"wiltopIdle", "wiltopCheer", -1}};
constexpr const char* kZhoSpareIdle = "wiltopIdle";
constexpr const char* kZhoEmptyHammock = "emptyHammock";

void ZhoSetVisible(tbActor* actor, bool visible) {
    if (tbAnimComponent* anim = CinemaCast::AnimOf(actor)) anim->SetVisible(visible);
}

}  // namespace

constexpr int32 CinemaEventZovaFlybyHouse::kSpareRowOrder[];

int32 CinemaEventZovaFlybyHouse::ChooseSpareRow() {
    for (const int32 row : kSpareRowOrder) {
        if (!ZovaDefines::IsConditionMet(row)) return row;
    }
    return -1;
}

CinemaEventZovaFlybyHouse::CinemaEventZovaFlybyHouse(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {
    if (!IsKingCampaign()) return;
    const int32 portrait = CinemaCast::FindLayer(env, kZhoPortraitLayer);
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (layers && portrait >= 0) layers->SetLayerVisible(portrait, ZovaDefines::IsAbilityOwned(kZhoPortraitItem));
}

CinemaEventZovaFlybyHouse::~CinemaEventZovaFlybyHouse() = default;

void CinemaEventZovaFlybyHouse::FindCast() {
    CinemaCast::NpcSlot slots[kSlotCount];
    for (int32 i = 0; i < kSlotCount; ++i) slots[i] = {kZhoSlotNames[i], &m_slots[i]};
    CinemaCast::FillSlots(m_env, slots, kSlotCount);
    if (!m_slots[kSlot_Scroll].Get()) return;
    m_castFound = true;
    NextStep(1);
    ZhoSetVisible(m_slots[kSlot_Horse].Get(), ZovaDefines::IsConditionMet(kZhoHorseRow));
    ZhoSetVisible(m_slots[kSlot_Hedge].Get(), ZovaDefines::IsConditionMet(kZhoHedgeRow));
    if (ZovaDefines::IsConditionMet(kZhoRobotRow)) {
        tbAnimComponent* anim = CinemaCast::AnimOf(m_slots[kSlot_Robot].Get());
        if (anim) anim->GetRenderObject().m_palette = CinemaCast::Palette(kZhoRobotPalette);
    }
    for (int32 i = 0; i < kSlotCount; ++i) {
        tbActor* npc = m_slots[i].Get();
        if (!npc) continue;
        m_start[i] = m_target[i] = npc->GetPosition();
        m_tweens[i].Start(kZhoEaseCurve, kZhoGatherTime);
    }
}

void CinemaEventZovaFlybyHouse::SetHammocks() {
    if (!m_env) return;
    const int32 spare = ChooseSpareRow();
    tbActor* tiles[kZhoTileSearch];
    const uint32 n = m_env->FindActorsByType(kZhoTileSearch, tiles, kTileTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* tile = dynamic_cast<AnimTile*>(tiles[i]);
        tbAnimComponent* anim = tile ? tile->GetAnim() : nullptr;
        if (!anim) continue;
        for (const ZhoCrewRow& crew : kZhoCrew) {
            if (crew.row < 0 || !anim->IsPlaying(crew.idle)) continue;
            anim->SetVisible(true);
            if (!ZovaDefines::IsConditionMet(crew.row))
                anim->PlaySequence(crew.row == spare ? kZhoSpareIdle : kZhoEmptyHammock, -1, 1.0f, true);
            break;
        }
    }
}

void CinemaEventZovaFlybyHouse::CheerCrew() {
    if (!m_env) return;
    tbActor* tiles[kZhoTileSearch];
    const uint32 n = m_env->FindActorsByType(kZhoTileSearch, tiles, kTileTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* tile = dynamic_cast<AnimTile*>(tiles[i]);
        tbAnimComponent* anim = tile ? tile->GetAnim() : nullptr;
        if (!anim) continue;
        for (const ZhoCrewRow& crew : kZhoCrew) {
            if (!anim->IsPlaying(crew.idle)) continue;
            anim->PlaySequence(crew.cheer, -1, 1.0f, true);
            break;
        }
    }
}

void CinemaEventZovaFlybyHouse::Place(int32 slot) {
    tbActor* npc = m_slots[slot].Get();
    if (!npc) return;
    const f32 v = m_tweens[slot].m_value;
    npc->SetPosition(m_start[slot] + (m_target[slot] - m_start[slot]) * v);
}

void CinemaEventZovaFlybyHouse::UpdateRobot(f32 dt) {
    tbActor* robot = m_slots[kSlot_Robot].Get();
    if (!robot) return;
    if (m_step == 6) {
        if (CinemaCast::HasRunOut(robot)) CinemaCast::Play(robot, "walk", -1, kZhoWalkAnim, true);
        CinemaCast::Nudge(robot, tbVector3(robot->ApplyFacing(kZhoRobotWalkSpeed * dt), 0.0f, 0.0f));
        if (m_time > kZhoRobotTurnAt) {
            CinemaCast::Play(robot, "turn", 1, 1.0f, true);
            NextStep(7);
        }
        return;
    }
    const bool cheerIntro = CinemaCast::IsPlaying(robot, "cheerIntro");
    if (cheerIntro) {
        if (CinemaCast::HasRunOut(robot)) CinemaCast::Play(robot, "cheer", -1, 1.0f, true);
    } else if (!CinemaCast::IsPlaying(robot, "cheer")) {
        if (CinemaCast::IsPlaying(robot, "walk")) {
            CinemaCast::Nudge(robot, tbVector3(robot->ApplyFacing(kZhoRobotCheerWalk * dt), 0.0f, 0.0f));
            if (m_time > kZhoRobotCheerAt) {
                if (robot->IsFacingRight()) {
                    CinemaCast::Play(robot, "cheerIntro", 1, 1.0f, true);
                } else {
                    CinemaCast::Play(robot, "turn", 1, kZhoRobotTurnSpeed, true);
                    RestartClock();
                }
            }
        } else if (CinemaCast::HasRunOut(robot)) {
            robot->FlipFacing();
            CinemaCast::Play(robot, "walk", -1, kZhoWalkAnim, true);
        }
    }
}

void CinemaEventZovaFlybyHouse::UpdateKing(f32 dt) {
    tbActor* scroll = m_slots[kSlot_Scroll].Get();
    switch (m_step) {
        case 0:
            SetHammocks();
            if (!m_castFound) FindCast();
            break;
        case 1:
            m_target[kSlot_Bard].x += kZhoBardWalk;
            m_target[kSlot_Scroll] += kZhoScrollHop;
            m_start[kSlot_Scroll].y -= kZhoScrollHop.y;
            m_tweens[kSlot_Bard].Start(kZhoEaseCurve, kZhoBardTime);
            m_tweens[kSlot_Scroll].Start(kZhoEaseCurve, kZhoScrollTime);
            m_hop.Start(kZhoHopCurve, kZhoHopTime);
            NextStep(2);
            break;
        case 2:
            m_tweens[kSlot_Bard].Update(dt);
            m_tweens[kSlot_Scroll].Update(dt);
            m_hop.Update(dt);
            Place(kSlot_Bard);
            if (scroll) {
                const tbVector3& s = m_start[kSlot_Scroll];
                const tbVector3& t = m_target[kSlot_Scroll];
                scroll->SetPosition(tbVector3(s.x + (t.x - s.x) * m_tweens[kSlot_Scroll].m_value,
                                              s.y + (t.y - s.y) * m_hop.m_value, s.z));
            }
            if (m_hop.IsDone()) {
                m_start[kSlot_Scroll].y = m_target[kSlot_Scroll].y;
                m_target[kSlot_Scroll].y -= kZhoHopDrop;
                m_hop.Start(kZhoHopCurve, kZhoHopTime);
            }
            if (m_time > kZhoHopStepTime) m_step = 3;
            break;
        case 3:
            m_target[kSlot_Rooster].x += kZhoRoosterWalk;
            m_target[kSlot_Nurse].x += kZhoNurseWalk;
            m_tweens[kSlot_Rooster].Start(kZhoEaseCurve, kZhoRoosterTime);
            m_tweens[kSlot_Nurse].Start(kZhoEaseCurve, kZhoNurseTime);
            NextStep(4);
            break;
        case 4: {
            tbActor* rooster = m_slots[kSlot_Rooster].Get();
            tbAnimComponent* roosterAnim = CinemaCast::AnimOf(rooster);
            if (m_time < kZhoRoosterStop && roosterAnim && roosterAnim->GetFrame() != 0) {
                m_tweens[kSlot_Rooster].Update(dt);
                Place(kSlot_Rooster);
            }
            if (m_time > kZhoRoosterStop) CinemaCast::Play(rooster, "injuredThink", -1);
            m_tweens[kSlot_Nurse].Update(dt);
            Place(kSlot_Nurse);
            if (m_time > kZhoWalkOverTime) {
                if (tbActor* selmik = m_slots[kSlot_Selmik].Get()) {
                    CinemaCast::Play(selmik, "sweat", 1, 1.0f, true);
                    selmik->FlipFacing();
                    CinemaCast::Nudge(selmik, tbVector3(-kZhoSelmikStep, 0.0f, 0.0f));
                }
                NextStep(5);
            }
            break;
        }
        case 5:
            if (m_time > kZhoRobotWake) {
                if (tbActor* robot = m_slots[kSlot_Robot].Get()) {
                    CinemaCast::Nudge(robot, tbVector3(0.0f, kZhoRobotRise, 0.0f));
                    CinemaCast::Play(robot, "turnOn", 1, 1.0f, true);
                }
                NextStep(6);
            }
            break;
        case 6: UpdateRobot(dt); break;
        case 7:
            UpdateRobot(dt);
            CinemaCast::Play(m_slots[kSlot_Selmik].Get(), "wave", -1);
            CinemaCast::Play(m_slots[kSlot_Hedge].Get(), "surprised", -1);
            CinemaCast::Play(m_slots[kSlot_Horse].Get(), "injuredIdleCheer", -1);
            CheerCrew();
            break;
        default: break;
    }
}
