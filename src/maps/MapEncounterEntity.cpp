#include "maps/MapEncounterEntity.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "effects/AnimEffect.h"
#include "framework/SaveManager.h"
#include "maps/LevelMapEnv.h"
#include "maps/LevelMapZova.h"
#include "maps/LevelMapTables.h"
#include "maps/MapNode.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"

namespace {

constexpr uint32 kMidBlockAvoider = 1024;
const tbVector3 kPuffOffset(0.0f, 0.8f, 0.0f);

}  // namespace

MapEncounterEntity::MapEncounterEntity(tbEnv* env, const char* animFile, const char* animName, int32 typeIndex,
                                       bool stationary)
    : MapEntity(env, animFile, animName, -1, -1), m_typeIndex(typeIndex), m_stationary(stationary ? 1 : 0),
      m_listNode(this) {
    m_revealEntry.SetKey(MapRevealEntry::kKey_Encounter);
}

MapEncounterEntity::~MapEncounterEntity() { m_listNode.Unlink(); }

void MapEncounterEntity::Alert() {
    if (!m_stationary) m_state.SetState(kState_Hop);
}

void MapEncounterEntity::StartSteps() {
    if (m_stationary) return;
    m_steps = (tbRandom::Next() & 1u) ? 3 : 2;
    m_state.SetState(kState_NextStep);
}

bool MapEncounterEntity::IsRevealing() const {
    if (m_state.GetState() == kState_Defeated) return false;
    return MapEntity::IsRevealing();
}

void MapEncounterEntity::OnEnterState() {
    const int32 s = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    switch (s) {
        case kState_Idle:
            MapEntity::OnEnterState();
            m_anim->SetSpeed(1.0f);
            m_pacing = (from == kState_Walk || from == kState_NextStep || m_stationary) ? 1 : 0;
            return;
        case kState_Walk:
            m_anim->SetSpeed(2.0f);
            SetAnimOffset(0.0f, 0.0f);
            return;
        case kState_NextStep: NextStep(); return;
        case kState_Clash: PlaySound(kSound_Clash); break;
        case kState_BlinkIn: PlaySound(m_stationary ? kSound_AppearStationary : kSound_Appear); break;
        case kState_Hop: m_anim->SetSpeed(4.0f); break;
        default: break;
    }
    MapEntity::OnEnterState();
}

void MapEncounterEntity::NextStep() {
    if (m_steps > 0) --m_steps;
    if (LevelMapZova* king = dynamic_cast<LevelMapZova*>(GetEnv())) {
        MapNode* node = king->FindNearestNode(GetPosition(), kNodeReach);
        MapNode* next = node ? king->PickEncounterStep(node, 0) : nullptr;
        if (!next) {
            m_state.SetState(kState_Idle);
            return;
        }
        node->SetEncounterBlocked(false);
        next->SetEncounterBlocked(true);
        const tbVector3 to = next->GetPosition();
        WalkTo(to.x + kNodeLead, to.y, GetPosition().z);
        return;
    }
    LevelMapEnv* screen = dynamic_cast<LevelMapEnv*>(GetEnv());
    MapNode* node = screen ? screen->FindNearestNode(GetPosition(), kNodeReach) : nullptr;
    uint32 avoid = 0;
    if (screen) {
        const MapEncounterTypeRow* row = screen->GetEncounterType(m_typeIndex);
        if (row && row->bit == kMidBlockAvoider && g_saveSlot.fPlayTime < kQuietMidBlockTime)
            avoid = LevelMapTables::NameHash("midBlock");
    }
    MapNode* next = (screen && node) ? screen->PickEncounterStep(node, avoid) : nullptr;
    if (!next) {
        m_state.SetState(kState_Idle);
        return;
    }
    node->SetEncounterBlocked(false);
    next->SetEncounterBlocked(true);
    const tbVector3 to = next->GetPosition();
    WalkTo(to.x + kNodeLead, to.y, GetPosition().z);
}

void MapEncounterEntity::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Idle: {
            if (!m_pacing) return;
            tbVector3 offset = m_anim->GetOffset();
            offset.x += IsFacingLeft() ? -dt : dt;
            if (offset.x < -kPaceReach || offset.x > kPaceReach) {
                offset.x = offset.x < 0.0f ? -kPaceReach : kPaceReach;
                if (offset.x < 0.0f)
                    FaceRight();
                else
                    FaceLeft();
                m_anim->Restart(-1, m_anim->GetSpeed());
            }
            m_anim->SetOffset(offset);
            return;
        }
        case kState_Walk:
            if (StepWalk(kWalkSpeedX, kWalkSpeedY)) m_state.SetState(m_steps > 0 ? kState_NextStep : kState_Idle);
            return;
        case kState_NextStep: return;
        case kState_Clash:
            FaceRight();
            SetAnimOffset(std::fmin(-0.5f * std::sin(4.0f * kPi * t) - 0.4f, -0.25f), 0.0f);
            return;
        case kState_Defeated:
            SetAnimOffset(tbRandom::Range(-kShakeReach, kShakeReach), 0.0f);
            if (m_state.PassedTime(kDefeatTime)) {
                PlaySound(kSound_Defeated);
                if (AnimEffect* puff = new (std::nothrow) AnimEffect(GetEnv(), GetPosition() + kPuffOffset, 0, false)) {
                    puff->SetDepth(m_anim->GetRenderObject().m_drawDepth);
                    GetEnv()->AddActor(puff);
                }
                // Leaving unlinks it from the screen's encounter list and its entry from the queue.
                m_listNode.Unlink();
                m_revealEntry.GetNode().Unlink();
                SetFlag(kFlag_DestroyPending);
            }
            return;
        default: MapEntity::UpdateState(); return;
    }
}
