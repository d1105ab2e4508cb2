#include "cutscenes/AirshipCrewMember.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "objects/AnimTile.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kAirshipCrewLayer = "Airship";
constexpr const char* kAirshipCrewPainter = "NPCs/painter.anb";
constexpr const char* kAirshipCrewAltLook = "animResource2";
bool s_airshipCrewToldLayer = false;

}  // namespace

AirshipCrewMember::AirshipCrewMember(NPCEntity* npc, tbAnimComponent* anim, gkEnv* env, int32 row, int32 order)
    : m_npc(npc), m_anim(anim), m_env(env), m_state(this), m_row(row), m_order(order) {
    m_state.SetState(kState_Idle);
    if (!ZovaDefines::GetCrewRow(row).IsMet(0) && m_npc) {
        // An absent member shows its stand-in's look, or is not there at all.
        const tbSpawnPoint* point = m_npc->GetSpawnPoint();
        const char* look = point ? point->GetProperty(kAirshipCrewAltLook) : nullptr;
        const bool painterPaid = look && std::strcmp(look, kAirshipCrewPainter) == 0 &&
                                 g_saveSlot.uBrakklePayout >= uint32(kPainterPayoutLimit);
        if (!look || !look[0] || painterPaid) {
            m_npc->SetFlag(tbActor::kFlag_DestroyPending);
        } else if (m_anim) {
            m_anim->SetAnimResource(look);
            if (m_anim->HasSequence("idle")) m_anim->PlaySequence("idle", -1, 1.0f, true);
        }
    }
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    m_layer = layers ? layers->GetLayerIndex(kAirshipCrewLayer) : -1;
    if (m_layer < 0) {
        tbLogOnce(s_airshipCrewToldLayer,
                  "AirshipCrewMember: the level has no \"%s\" layer; the crew rides at no offset\n", kAirshipCrewLayer);
    }
    m_offset = m_npc ? m_npc->GetPosition() : tbVector3();
}

AirshipCrewMember::~AirshipCrewMember() = default;

void AirshipCrewMember::Update(float dt) { m_state.Update(dt); }

void AirshipCrewMember::Play(const char* sequence, int32 loops) {
    if (m_anim && m_anim->HasSequence(sequence)) m_anim->PlaySequence(sequence, loops, 1.0f, true);
}

tbVector3 AirshipCrewMember::LayerOffset() const {
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    return (layers && m_layer >= 0) ? layers->GetLayerOffset(m_layer) : tbVector3();
}

void AirshipCrewMember::FindWheel() {
    if (m_wheel || !m_env) return;
    tbActor* found = nullptr;
    if (m_env->FindActorsByType(1, &found, kWheelTypeKey) > 0) m_wheel = found;
}

void AirshipCrewMember::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            if (m_state.GetPreviousState() > kState_Idle) Play("idle", -1);
            break;
        case kState_Wave: Play("wave", -1); break;
        case kState_Cheer:
            if (m_anim && m_anim->HasSequence("celebrate")) {
                Play("celebrate", -1);
            } else if (m_anim && m_anim->HasSequence("cheerIntro")) {
                Play("cheerIntro", 1);
            } else if (m_anim && m_anim->HasSequence("cheer")) {
                Play("cheer", -1);
            } else {
                Play("wave", -1);
            }
            break;
        case kState_RunToWheel:
            Play("run", -1);
            if (m_npc) m_npc->FaceLeft();
            break;
        case kState_Steering: {
            Play("steering", -1);
            FindWheel();
            auto* wheel = dynamic_cast<AnimTile*>(m_wheel);
            tbAnimComponent* wheelAnim = wheel ? wheel->GetAnim() : nullptr;
            if (wheelAnim && wheelAnim->HasSequence("steering")) wheelAnim->PlaySequence("steering", -1, 1.0f, true);
            break;
        }
        default: break;
    }
    if (m_anim) m_anim->Update(0.0f);
}

void AirshipCrewMember::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    FindWheel();
    switch (m_state.GetState()) {
        case kState_Cheer:
            if (m_anim && m_anim->IsPlaying("cheerIntro") && m_anim->HasFinished("cheerIntro")) Play("cheer", -1);
            break;
        case kState_WalkOff:
            if (t > kWalkUntil) {
                if (m_npc && !m_npc->IsFacingRight()) {
                    m_npc->FaceRight();
                    Play("idle", -1);
                }
            } else if (t > kWalkFrom) {
                if (m_anim && !m_anim->IsPlaying("walk")) Play("walk", -1);
                if (m_npc) m_npc->FaceLeft();
                m_offset.x -= kWalkSpeed * dt;
            }
            break;
        case kState_RunToWheel: {
            m_offset.x -= kRunSpeed * dt;
            // Without a wheel the member keeps running.
            if (!m_wheel) break;
            const f32 stop = m_wheel->GetPosition().x - kWheelGap;
            const tbVector3 layer = LayerOffset();
            if (stop >= layer.x + m_offset.x) {
                if (m_npc) m_npc->FaceRight();
                m_offset.x = stop - layer.x;
                m_state.SetState(kState_Steering);
            }
            break;
        }
        default: break;
    }
    if (m_npc) m_npc->SetPosition(LayerOffset() + m_offset);
    if (m_anim) m_anim->Update(0.0f);
}
