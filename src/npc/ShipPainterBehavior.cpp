#include "npc/ShipPainterBehavior.h"

#include <bitset>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipPainting.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kPainterLines[] = {"painter_01", "painter_06",       "painter_09",        "painter_12",
                                         "painter_14", "painter_rev_01_1", "painter_rev_01_1_1"};
constexpr f32 kPainterHullDrop = 1.6f;
constexpr f32 kPainterHullZ = 5.0f;
constexpr uint32 kPainterHullCategory = 3;

f32 PainterValue(const NPCEntity* npc, uint32 index) {
    const tbSpawnPoint* point = npc ? npc->GetSpawnPoint() : nullptr;
    return point ? point->GetKeptValue(index) : 0.0f;
}

void PainterSetValue(NPCEntity* npc, uint32 index, f32 value) {
    if (tbSpawnPoint* point = npc ? npc->GetSpawnPoint() : nullptr) point->SetKeptValue(index, value);
}

}  // namespace

ShipPainterBehavior::ShipPainterBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (m_npc) m_npc->SetCullMode(2);
    if (m_anim) m_anim->SetVisible(false);
    f32 first = PainterValue(m_npc, 0);
    const int32 state = InitialState(&first, g_saveSlot.uHubFlags, g_saveSlot.uBrakklePayout);
    PainterSetValue(m_npc, 0, first);
    m_state.SetState(state);
    m_upgradeSeen = (g_saveSlot.uPlayerUpgrades & kUpgradeLine) != 0;
    m_knownHubFlags = g_saveSlot.uHubFlags;
}

ShipPainterBehavior::~ShipPainterBehavior() = default;

int32 ShipPainterBehavior::PaintLevel(uint32 hubFlags) { return int32(std::bitset<32>(hubFlags & kPaintBits).count()); }

int32 ShipPainterBehavior::InitialState(f32* firstValue, uint32 hubFlags, uint32 reverts) {
    if (*firstValue == -1.0f) return kState_Celebrate;
    if (hubFlags & (kRepaintPending | kRevertBits)) *firstValue = -2.0f;
    if (*firstValue == -2.0f || *firstValue >= 1.0f) return kState_PaintedHull;
    if (reverts >= kMaxReverts) return kState_Gone;
    return kState_Easel;
}

int32 ShipPainterBehavior::LineCase(uint32 hubFlags, uint32 upgrades, f32 secondValue, bool* revisionLine) {
    *revisionLine = false;
    if ((hubFlags & kRevisionStarted) && !(hubFlags & kRevisionAcknowledged)) {
        *revisionLine = true;
        return 6;
    }
    if (hubFlags & kRevisionStarted) return 5;
    const int32 lineCase = PaintLevel(hubFlags) + ((upgrades & kUpgradeLine) ? 1 : 0);
    return lineCase == 4 && secondValue != 1.0f ? 5 : lineCase;
}

const char* ShipPainterBehavior::GetLine(int32 lineCase) {
    return lineCase >= 0 && lineCase < int32(TB_ARRAY_SIZE(kPainterLines)) ? kPainterLines[lineCase] : nullptr;
}

void ShipPainterBehavior::ChooseLine() {
    bool revision = false;
    const int32 lineCase =
        LineCase(g_saveSlot.uHubFlags, g_saveSlot.uPlayerUpgrades, PainterValue(m_npc, 1), &revision);
    if (revision) m_revisionLine = true;
    SetKey(GetLine(lineCase));
    if (lineCase == 3 && m_anim) m_anim->PlaySequence("celebrate", -1, 2.0f, true);
    if (lineCase >= 5) g_saveSlot.uHubFlags |= kRevisionStarted;
}

void ShipPainterBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void ShipPainterBehavior::OnEnterState() {
    if (!m_painting && m_env)
        m_painting = dynamic_cast<AirshipPainting*>(m_env->FindActorByType(AirshipPainting::kTypeKey));
    if (m_anim) m_anim->SetVisible(true);
    switch (m_state.GetState()) {
        case kState_Easel:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            ChooseLine();
            break;
        case kState_PaintedHull: EnterPaintedHull(); break;
        case kState_Celebrate:
            if (m_anim) m_anim->PlaySequence("celebrate", -1, 1.0f, true);
            PainterSetValue(m_npc, 0, -1.0f);
            if ((g_saveSlot.uHubFlags & kRevertBits) == 0 && m_painting) m_painting->SetOverride(0);
            SetKey("painter_celebrate");
            break;
        case kState_Gone:
            if (m_anim) m_anim->SetVisible(false);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            break;
        default: break;
    }
}

void ShipPainterBehavior::EnterPaintedHull() {
    if (!m_npc) return;
    m_npc->FaceRight();
    if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
    tbVector3 p = m_painting ? m_painting->GetPosition() : m_npc->GetPosition();
    SaveData& slot = g_saveSlot;
    const f32 first = PainterValue(m_npc, 0);
    const int32 level = first >= 1.0f ? int32(first) : PaintLevel(slot.uHubFlags);
    if (level >= 1 && level <= 3 && m_anim) {
        char name[16];
        std::snprintf(name, sizeof(name), "paintState%i", level);
        m_anim->PlaySequence(name, -1, 1.0f, true);
        if (level == 1) m_anim->GetRenderObject().m_drawDepth = 5.0f;
        p.y -= kPainterHullDrop;
    }
    m_npc->SetPosition(p);
    slot.uHubFlags &= ~kRepaintPending;
    if (slot.uHubFlags & kRevertBits) {
        PainterSetValue(m_npc, 0, f32(level));
        if (m_painting) m_painting->SetOverride(level);
        if (slot.uBrakklePayout >= kMaxReverts) {
            if (m_painting) m_painting->SetPlain();
        } else {
            slot.uHubFlags |= kPaintBits;
            if (slot.uHubFlags & (1u << 11)) slot.uHubFlags &= ~((1u << 7) | (1u << 8));
            if (slot.uHubFlags & (1u << 12)) slot.uHubFlags &= ~(1u << 8);
        }
        slot.uHubFlags &= ~kRevertBits;
    } else if (m_painting) {
        m_painting->SetOverride(0);
    }
    if (m_anim) {
        m_anim->Update(0.0f);
        tbVector3 offset = m_anim->GetOffset();
        offset.z = kPainterHullZ;
        m_anim->SetOffset(offset);
    }
    if (level == 3) AddHullBodies();
}

void ShipPainterBehavior::AddHullBodies() {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env);
    if (!world || !m_anim || !m_npc) return;
    for (int32 i = 1; i <= 3; ++i) {
        char name[24];
        std::snprintf(name, sizeof(name), "world_collision%i", i);
        if (!m_anim->HasNode(name)) continue;
        const tbVector3 size = m_anim->GetRectNodeSize(name) * 0.1f;
        const tbVector3 centre = m_anim->GetRectNodePosition(name) * 0.1f;
        const tbVector3 half(size.x * 0.1f, size.y * 0.1f, 0.5f);
        tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterBody(
            world, m_npc, tbCharacterBodyDef(m_anim->GetPosition() + centre, half).PlaceBody());
        if (!body) continue;
        body->SetCollisionFilter(kPainterHullCategory, 0);
        m_npc->AddComponent(body, true);
    }
}

void ShipPainterBehavior::UpdateState() {
    SaveData& slot = g_saveSlot;
    if (TalkEnded() && m_revisionLine) {
        if (slot.uHubFlags & kRevisionStarted) slot.uHubFlags |= kRevisionAcknowledged;
        g_saveManager.Save(true);
        m_revisionLine = false;
    }
    if (m_state.GetState() == kState_Easel) {
        if (!m_upgradeSeen && (slot.uPlayerUpgrades & kUpgradeLine)) {
            PainterSetValue(m_npc, 1, 1.0f);
            SetKey("painter_14");
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            m_upgradeSeen = true;
        }
        if ((slot.uHubFlags ^ m_knownHubFlags) & (kPaintBits | kRevertBits)) {
            if ((slot.uHubFlags & kRevertBits) == 0) slot.uHubFlags |= kRepaintPending;
            m_revisionLine = true;
            m_state.SetState(kState_Celebrate);
        }
    }
    m_knownHubFlags = slot.uHubFlags;
}
