#include "npc/CardHouseFollowerBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"
#include "world/tbEnv.h"

namespace {

using F = CardHouseFollowerBehavior;

constexpr f32 kFollowerSpeeds[4][2] = {{4.0f, 5.0f}, {4.5f, 6.0f}, {6.0f, 7.0f}, {7.0f, 8.0f}};
constexpr f32 kFollowerWalkRates[4] = {0.7f, 0.8f, 0.9f, 1.0f};
constexpr f32 kFollowerIdleTimes[4][2] = {{2.0f, 3.0f}, {1.5f, 2.5f}, {1.0f, 2.0f}, {0.5f, 0.8f}};
constexpr f32 kFollowerLayerDepth = 8.0f, kFollowerDepth = 14.0f, kFollowerRoosterDepth = 14.1f;
constexpr f32 kFollowerReach = 1.6f, kFollowerFaceMargin = 0.3f;
constexpr f32 kFollowerNearPlayer = 6.4f, kFollowerKingFar = 20.8f;
constexpr f32 kFollowerPartnerGap = 3.0f, kFollowerPartnerSpeed = 5.0f, kFollowerPartnerReach = 0.4f;
constexpr f32 kFollowerRoosterOffscreen = 2.4f;
/// With the king off the rail, an idle follower follows on only while he stands this far inside
/// its ends (no table, one table, two tables won).
constexpr f32 kFollowerRailMargins[3] = {1.6f, 4.8f, 8.0f};
/// A follow that ends this soon plays his idle pose again; a walk to a partner who is not idle
/// gives up after as long.
constexpr f32 kFollowerPoseWindow = 0.4f, kFollowerPartnerPatience = 0.4f;
constexpr f32 kFollowerPartnerWalkRate = 0.8f;
/// Seconds into the chat's line after which the king stepping behind ends it.
constexpr f32 kFollowerChatLineTime = 1.0f;
constexpr int32 kFollowerMaxNpcs = 32;
constexpr uint32 kFollowerPersistVisit = 1;

int32 FollowerRow(int32 tables) { return tables < 0 ? 0 : (tables > 3 ? 3 : tables); }

f32 FollowerNarrowing(int32 tables) {
    if (tables <= 0) return 0.0f;
    return tables == 2 ? 6.4f : 3.2f;
}

}  // namespace

int32 CardHouseFollowerBehavior::CountTablesWon() {
    int32 count = 0;
    const CardRequirement* list = CardHouse::GetRequirementsForLevel(&count);
    int32 met = 0;
    for (int32 i = 0; i < count; ++i) met += CardProgress::IsRequirementMet(list[i]) ? 1 : 0;
    return met;
}

f32 CardHouseFollowerBehavior::SpeedFor(int32 tables, bool partner) {
    return kFollowerSpeeds[FollowerRow(tables)][partner ? 1 : 0];
}

f32 CardHouseFollowerBehavior::WalkRateFor(int32 tables) { return kFollowerWalkRates[FollowerRow(tables)]; }

CardHouseFollowerBehavior::CardHouseFollowerBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Start);
    if (!m_npc) return;
    m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
    m_isPartner = m_npc->IsSpawnName("rooster") ? 0 : 1;
    if (m_anim) m_anim->GetRenderObject().m_drawDepth = kFollowerLayerDepth;
    SetAnimDepth(m_isPartner ? kFollowerDepth : kFollowerRoosterDepth);
    SetPalette(m_isPartner ? kPalette_Partner : kPalette_Rooster);
    SetTalkable(false);
    const tbSpawnPoint* point = m_npc->GetSpawnPoint();
    m_bottom = point && point->HasProperty("bottom");
    const tbVector3 here = m_npc->GetPosition();
    const struct {
        const char* name;
        tbVector3* out;
    } rails[] = {{"railLeft", &m_railLeft}, {"railRight", &m_railRight}, {"railOffscreen", &m_railOffscreen}};
    for (const auto& rail : rails) {
        const tbSpawnPoint* linked = FindLinkedSpawn(rail.name);
        *rail.out = linked ? linked->GetPosition() : here;
    }
    m_tablesWon = m_prevTablesWon = CountTablesWon();
    Update(0.0f);
}

CardHouseFollowerBehavior::~CardHouseFollowerBehavior() = default;

void CardHouseFollowerBehavior::RefreshNow() {
    if (!m_npc) return;
    m_npc->Update(0.0f);
    m_npc->Update(0.0f);
    m_state.Update(0.0f);
    m_state.Update(0.0f);
}

CardHouseFollowerBehavior* CardHouseFollowerBehavior::Partner() {
    if (!m_partnerLooked && m_env) {
        m_partnerLooked = true;
        tbActor* npcs[kFollowerMaxNpcs];
        const uint32 found = m_env->FindActorsByType(kFollowerMaxNpcs, npcs, NPCEntity::kTypeKey);
        for (uint32 i = 0; i < found; ++i) {
            if (npcs[i] != m_npc && npcs[i]->FindComponent<CardHouseFollowerBehavior>()) {
                m_partner.Set(npcs[i]);
                break;
            }
        }
    }
    tbActor* actor = m_partner.Get();
    return actor ? actor->FindComponent<CardHouseFollowerBehavior>() : nullptr;
}

tbActor* CardHouseFollowerBehavior::King() const {
    gkEnvPlayer* king = m_npc ? PlayerUtil::GetNearestActivePlayerX(m_npc->GetPosition().x) : nullptr;
    return king ? king->GetActor() : nullptr;
}

void CardHouseFollowerBehavior::DrawOffset() {
    const bool rooster = m_isPartner == 0;
    f32 x;
    if (m_tablesWon <= 0) {
        x = tbRandom::Range(2.4f, 4.8f) * (tbRandom::Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f);
    } else if (m_tablesWon == 2) {
        x = tbRandom::Range(2.0f, 3.2f) * (rooster ? 1.0f : -1.0f);
    } else if (m_tablesWon <= 3) {
        x = tbRandom::Range(2.0f, 3.2f) * (rooster ? -1.0f : 1.0f);
    } else {
        x = tbRandom::Range(2.4f, 4.8f);
    }
    m_offset = tbVector3(x, 0.0f, 0.0f);
}

tbVector3 CardHouseFollowerBehavior::FollowTarget() const {
    const tbActor* king = King();
    tbVector3 target = king ? king->GetPosition() : m_npc->GetPosition();
    const f32 narrow = FollowerNarrowing(m_tablesWon);
    const f32 left = m_railLeft.x + narrow, right = m_railRight.x - narrow;
    target.x = left <= right ? std::fmin(std::fmax(target.x, left), right) : 0.5f * (left + right);
    target.x += m_offset.x;
    target.x = std::fmin(std::fmax(target.x, m_railLeft.x), m_railRight.x);
    target.y = m_npc->GetPosition().y;
    target.z = m_npc->GetPosition().z;
    return target;
}

void CardHouseFollowerBehavior::Walk(f32 speed, f32 rate) {
    m_walkSpeed = m_npc->ApplyFacing(speed);
    if (!m_anim) return;
    if (!m_anim->IsPlaying("walk")) m_anim->PlaySequence("walk", -1, rate, true);
    m_anim->SetSpeed(rate);
}

void CardHouseFollowerBehavior::TurnToKing() {
    if (const tbActor* king = King()) m_npc->FaceTowardX(king->GetPosition().x);
}

void CardHouseFollowerBehavior::StartChat(CardHouseFollowerBehavior* other) {
    other->TurnToKing();
    m_chatting = true;
    m_chatPending = false;
    Play("cardHouse2", 1);
}

void CardHouseFollowerBehavior::EndChat(CardHouseFollowerBehavior* other) {
    other->TurnToKing();
    for (CardHouseFollowerBehavior* f : {this, other}) {
        f->Play("cardHouse1");
        f->m_chatting = false;
        f->m_chatPending = false;
    }
}

void CardHouseFollowerBehavior::PlayIdlePose() {
    CardHouseFollowerBehavior* other = Partner();
    if (m_tablesWon == 2) {
        Play("cardHouse1");
        if (other && other->GetState() == kState_Idle && !m_chatting) StartChat(other);
    } else if (m_tablesWon == 3) {
        Play("cardHouse1");
    } else if (m_isPartner) {
        Play("cardHouse3");
    } else {
        Play("leaning");
        m_faceZova = false;
    }
    if (m_isPartner) m_faceZova = false;
}

void CardHouseFollowerBehavior::Update(float dt) {
    if (!m_npc) return;
    m_tablesWon = CountTablesWon();
    if (m_tablesWon > 3 || (g_saveSlot.uDialogueFlags & kDialogue_CrewMetOutside) != 0) {
        if (tbSpawnPoint* point = m_npc->GetSpawnPoint()) point->SetPersistMode(kFollowerPersistVisit);
        m_npc->SetFlag(tbActor::kFlag_DestroyPending);
        return;
    }
    if (m_tablesWon < 1 && int32(m_bottom) == m_isPartner) m_state.SetState(kState_Hidden);
    if (m_tablesWon != m_prevTablesWon) {
        if (m_state.GetState() == kState_Hidden) {
            if (m_anim) m_anim->SetVisible(true);
            m_state.SetState(kState_Follow);
        } else {
            m_state.SetState(kState_Celebrate);
        }
    }
    m_prevTablesWon = m_tablesWon;
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
    m_npc->Translate(tbVector3(m_walkSpeed * dt, 0.0f, 0.0f));
}

void CardHouseFollowerBehavior::OnEnterState() {
    if (!m_npc) return;
    const int32 row = FollowerRow(m_tablesWon);
    switch (m_state.GetState()) {
        case kState_Start: m_state.SetState(m_tablesWon <= 0 ? kState_Idle : kState_RunIn); break;
        case kState_Idle: {
            m_chatPending = true;
            m_faceZova = true;
            m_chatting = false;
            Stop();
            PlayIdlePose();
            m_idleTime = tbRandom::Range(kFollowerIdleTimes[row][0], kFollowerIdleTimes[row][1]);
            TurnToKing();
            DrawOffset();
            if (m_tablesWon == 2 && !m_isPartner) {
                if (m_state.GetPreviousState() == kState_ToPartner) {
                    m_chatting = true;
                    m_chatPending = false;
                } else if (Partner()) {
                    m_state.SetState(kState_ToPartner);
                }
            }
            break;
        }
        case kState_Follow:
            DrawOffset();
            m_target = FollowTarget();
            if (std::fabs(m_target.x - m_npc->GetPosition().x) > kFollowerReach) {
                m_npc->FaceTowardX(m_target.x);
                Walk(SpeedFor(m_tablesWon, m_isPartner), WalkRateFor(m_tablesWon));
            }
            break;
        case kState_ToPartner:
            Play("scratchChin");
            if (m_anim) m_anim->SetSpeed(0.8f);
            break;
        case kState_Celebrate:
            Stop();
            if (m_tablesWon == 2 && !m_isPartner) {
                Play("scratchChin");
            } else {
                Play(m_isPartner ? "celebrate" : "wave", -1, m_isPartner ? 1.0f : 2.0f);
            }
            m_idleTime = tbRandom::Range(1.8f, 2.2f);
            break;
        case kState_Hidden:
            Stop();
            if (m_anim) m_anim->SetVisible(false);
            break;
        case kState_RunIn: {
            const tbVector3 at = m_npc->GetPosition();
            m_npc->SetPosition(
                tbVector3(m_railOffscreen.x + (m_isPartner ? 0.0f : kFollowerRoosterOffscreen), at.y, at.z));
            m_npc->FaceLeft();
            Walk(SpeedFor(m_tablesWon, m_isPartner), WalkRateFor(m_tablesWon));
            break;
        }
        default: break;
    }
}

void CardHouseFollowerBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const f32 x = m_npc->GetPosition().x;
    const tbActor* king = King();
    CardHouseFollowerBehavior* other = Partner();
    switch (m_state.GetState()) {
        case kState_Idle: UpdateIdle(dt, x, king, other); break;
        case kState_Follow: UpdateFollow(t, x); break;
        case kState_ToPartner: UpdateToPartner(t, x, other); break;
        case kState_Celebrate:
            m_idleTime -= dt;
            if (m_idleTime <= 0.0f) m_state.SetState(kState_Follow);
            break;
        case kState_RunIn:
            m_npc->FaceLeft();
            Walk(SpeedFor(m_tablesWon, m_isPartner), WalkRateFor(m_tablesWon));
            if (x < m_railRight.x - kFollowerReach) m_state.SetState(kState_Follow);
            break;
        default: break;
    }
}

void CardHouseFollowerBehavior::UpdateIdle(f32 dt, f32 x, const tbActor* king, CardHouseFollowerBehavior* other) {
    if (m_tablesWon == 2 && other && other->GetState() == kState_Idle && m_chatPending) StartChat(other);
    if (m_chatting && !m_isPartner && other) UpdateChat(x, king, other);
    if (king && m_faceZova && !m_chatting && std::fabs(king->GetPosition().x - x) > kFollowerFaceMargin)
        m_npc->FaceTowardX(king->GetPosition().x);
    if (m_anim && m_anim->GetLoopsRemaining() == 0) {
        m_chatting = false;
        Play(m_isPartner ? "cardHouse3" : "scratchChin");
    }
    if (m_chatting) {
        if (other && other->GetState() != kState_Idle) m_state.SetState(kState_Follow);
        return;
    }
    if (m_tablesWon == 1 && other && other->GetState() == kState_Idle &&
        std::fabs(other->m_target.x - m_target.x) < kFollowerPartnerGap) {
        m_state.SetState(kState_Follow);
        return;
    }
    m_idleTime -= dt;
    if (StaysIdle(x, king)) return;
    const f32 margin = kFollowerRailMargins[m_tablesWon <= 0 ? 0 : (m_tablesWon == 2 ? 2 : 1)];
    const f32 own = x - (m_tablesWon > 0 ? m_offset.x : 0.0f);
    const f32 kx = king ? king->GetPosition().x : x;
    if ((kx >= m_railLeft.x && kx <= m_railRight.x) || (own >= m_railLeft.x + margin && own <= m_railRight.x - margin))
        m_state.SetState(kState_Follow);
}

void CardHouseFollowerBehavior::UpdateChat(f32 x, const tbActor* king, CardHouseFollowerBehavior* other) {
    if (other->m_npc->IsFacingLeft() != m_npc->IsFacingLeft()) m_npc->FlipFacing();
    if (!IsPlaying("cardHouse2")) return;
    const bool kingBehind = king && !m_npc->IsFacingX(king->GetPosition().x);
    const bool seqOver = m_anim && m_anim->GetSequenceTime() > kFollowerChatLineTime;
    const bool partnerAway = !other->m_npc->IsFacingX(x);
    if ((seqOver && kingBehind) || other->m_npc->IsFacingLeft() != m_npc->IsFacingLeft() || partnerAway) EndChat(other);
}

bool CardHouseFollowerBehavior::StaysIdle(f32 x, const tbActor* king) const {
    bool stay = m_idleTime > 0.0f;
    for (int32 i = 0; !stay && i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        const tbActor* player = PlayerUtil::GetPlayerActiveEntity(i);
        if (player && std::fabs(player->GetPosition().x - x) <= kFollowerNearPlayer) stay = true;
    }
    if (king && std::fabs(king->GetPosition().x - x) > kFollowerKingFar) stay = false;
    return stay;
}

void CardHouseFollowerBehavior::UpdateFollow(f32 t, f32 x) {
    if (std::fabs(m_target.x - x) <= kFollowerReach) {
        Stop();
        if (t < kFollowerPoseWindow) Play(m_isPartner && m_tablesWon == 2 ? "cardHouse1" : "idle");
        m_state.SetState(kState_Idle);
    } else {
        m_npc->FaceTowardX(m_target.x);
        Walk(SpeedFor(m_tablesWon, m_isPartner), WalkRateFor(m_tablesWon));
    }
}

void CardHouseFollowerBehavior::UpdateToPartner(f32 t, f32 x, CardHouseFollowerBehavior* other) {
    if (other && other->GetState() == kState_Idle) {
        const f32 spot = other->m_npc->GetPosition().x + other->m_npc->ApplyFacing(kFollowerPartnerGap);
        if (std::fabs(spot - x) <= kFollowerPartnerReach) {
            Stop();
            const tbVector3 at = m_npc->GetPosition();
            m_npc->SetPosition(tbVector3(spot, at.y, at.z));
            // Facing the partner: toward the mirror image of the partner about the spot.
            m_npc->FaceTowardX(2.0f * spot - other->m_npc->GetPosition().x);
            m_state.SetState(kState_Idle);
        } else {
            m_npc->FaceTowardX(spot);
            Walk(kFollowerPartnerSpeed, kFollowerPartnerWalkRate);
        }
    } else if (t > kFollowerPartnerPatience) {
        Stop();
        Play("idle");
        m_state.SetState(kState_Follow);
    }
}
