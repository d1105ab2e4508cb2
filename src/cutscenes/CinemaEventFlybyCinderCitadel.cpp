#include "cutscenes/CinemaEventFlybyCinderCitadel.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"

namespace {

constexpr uint32 kCitadelLadderCurve = 37;
constexpr f32 kCitadelLadderTime = 2.0f;
constexpr tbVector3 kCitadelLadderDrop(0.0f, -19.2f, 0.0f);
constexpr const char* kCitadelLadderLayer = "LADDER";
constexpr f32 kCitadelLadderSoundAt = 0.95f;
constexpr int32 kCitadelLadderSound = 114;
constexpr uint32 kCitadelAttackMask = 4;
constexpr int32 kCitadelAttackType = 4;
constexpr f32 kCitadelAttackDamage = 1.0f;
constexpr uint32 kCitadelHopCurve = 1;
constexpr f32 kCitadelFirstHopTime = 0.5f;
constexpr f32 kCitadelHopTime = 0.42f;
constexpr f32 kCitadelHop = 2.4f;
/// The hop after the fifth counted one goes this much further, and is the last.
constexpr f32 kCitadelLongHop = 3.2f;
constexpr int32 kCitadelLongHopAfter = 4;
constexpr int32 kCitadelLastHopAfter = 5;
/// The crowd sets off as this hop starts.
constexpr int32 kCitadelCrowdSetsOffAt = 2;
/// The hop lands on this frame of his hop sequence.
constexpr int32 kCitadelHopFrame = 1;
constexpr f32 kCitadelHopShake = 2.0f, kCitadelHopShakeTime = 0.2f;
constexpr f32 kCitadelLeapAt = 0.7f;
constexpr f32 kCitadelLeapSpeed = 20.0f;
constexpr f32 kCitadelGravity = -64.0f;
constexpr int32 kCitadelDropSound = 262;
constexpr f32 kCitadelDropShake = 7.0f, kCitadelDropShakeTime = 0.5f;
constexpr f32 kCitadelCheerAt = 1.0f;
/// A cheering walker stops this far right of the knight.
constexpr f32 kCitadelCheerStop = 3.2f;

}  // namespace

CinemaEventFlybyCinderCitadel::CinemaEventFlybyCinderCitadel(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller), m_ladderEnd(kCitadelLadderDrop) {
    for (int32 i = 0; i < kMaxCrowd; ++i) {
        m_crowdTimers[i] = 1.0f + tbRandom::Unit();
        m_crowdSpeeds[i] = 5.0f + 3.0f * tbRandom::Unit();
    }
    m_ladderTween.Start(kCitadelLadderCurve, kCitadelLadderTime);
    m_ladderLayer = CinemaCast::FindLayer(env, kCitadelLadderLayer);
}

void CinemaEventFlybyCinderCitadel::FindCast() {
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
    for (uint32 i = 0; i < n; ++i) {
        NPCEntity* npc = npcs[i];
        if (!m_sfk.Get() && npc->IsNamed("sfk")) {
            m_sfk.Set(npc);
            continue;
        }
        const bool celebrator = npc->IsNamed("celebrate");
        if (!celebrator && !npc->IsNamed("adventurer")) continue;
        bool known = false;
        for (int32 c = 0; c < m_crowdCount; ++c) known = known || m_crowd[c].Get() == npc;
        if (known || m_crowdCount >= kMaxCrowd) continue;
        m_celebrators[m_crowdCount] = celebrator ? 1 : 0;
        m_crowd[m_crowdCount++].Set(npc);
    }
}

void CinemaEventFlybyCinderCitadel::SetUp() {
    m_combatSet = 1;
    NPCEntity* sfk = CinemaCast::AsNpc(m_sfk);
    auto* combat = new CombatCore(nullptr);
    sfk->AddComponent(combat, true);
    combat->Init(m_env, sfk->GetAnim(), 1.0f, 0, 0);
    combat->SetAttackMask(kCitadelAttackMask);
    AttackDef attack;
    attack.m_type = kCitadelAttackType;
    attack.m_damage = kCitadelAttackDamage;
    combat->SetAttack(attack);
    m_hopTween.Start(kCitadelHopCurve, kCitadelFirstHopTime);
    m_hopStart = sfk->GetPosition();
    m_hopTarget = m_hopStart + tbVector3(kCitadelHop, 0.0f, 0.0f);
    m_hopCount = 0;
}

void CinemaEventFlybyCinderCitadel::MoveCrowd(f32 dt) {
    const tbActor* sfk = m_sfk.Get();
    for (int32 i = 0; i < m_crowdCount; ++i) {
        NPCEntity* member = CinemaCast::AsNpc(m_crowd[i]);
        if (!member) continue;
        switch (m_crowdStates[i]) {
            case kCrowd_Still: break;
            case kCrowd_Walk:
                CinemaCast::Play(member, "walk", -1);
                CinemaCast::Nudge(member, tbVector3(m_crowdSpeeds[i] * dt, 0.0f, 0.0f));
                m_crowdTimers[i] -= dt;
                if (m_crowdTimers[i] <= 0.0f) {
                    m_crowdStates[i] = kCrowd_Idle;
                    m_crowdTimers[i] = tbRandom::Range(1.0f, 2.0f);
                }
                break;
            case kCrowd_Idle:
                CinemaCast::Play(member, "idle", -1);
                m_crowdTimers[i] -= dt;
                if (m_crowdTimers[i] <= 0.0f) {
                    m_crowdStates[i] = kCrowd_Walk;
                    m_crowdTimers[i] = tbRandom::Range(0.5f, 1.5f);
                    m_crowdSpeeds[i] = tbRandom::Range(5.0f, 8.0f);
                }
                break;
            default:
                if (m_celebrators[i]) {
                    CinemaCast::Play(member, "celebrate", -1);
                } else if (sfk && member->GetPosition().x < sfk->GetPosition().x + kCitadelCheerStop) {
                    CinemaCast::Play(member, "walk", -1);
                    CinemaCast::Nudge(member, tbVector3(m_crowdSpeeds[i] * dt, 0.0f, 0.0f));
                } else {
                    member->FaceLeft();
                    CinemaCast::Play(member, "idle", -1);
                    m_crowdSpeeds[i] = 0.0f;
                }
                break;
        }
    }
}

void CinemaEventFlybyCinderCitadel::Hop(f32 dt) {
    tbActor* sfk = m_sfk.Get();
    tbAnimComponent* anim = CinemaCast::AnimOf(sfk);
    m_hopTween.Update(dt);
    sfk->SetPosition(m_hopStart + (m_hopTarget - m_hopStart) * m_hopTween.m_value);
    if (m_hopCount > kCitadelLastHopAfter && CinemaCast::HasRunOut(sfk)) {
        m_hopStep = 1;
        RestartClock();
        return;
    }
    if (!m_hopTween.IsDone() || !CinemaCast::ReachedFrame(sfk, kCitadelHopFrame)) return;
    m_hopStart = sfk->GetPosition();
    m_hopTarget = m_hopStart + tbVector3(kCitadelHop, 0.0f, 0.0f);
    if (m_hopCount > kCitadelLongHopAfter) {
        m_hopTarget.x += kCitadelLongHop;
        if (anim) anim->SetLoopCount(1);
    }
    if (m_hopCount == kCitadelCrowdSetsOffAt) {
        for (int32 i = 0; i < m_crowdCount; ++i) m_crowdStates[i] = kCrowd_Walk;
    }
    m_hopTween.Start(kCitadelHopCurve, kCitadelHopTime);
    ++m_hopCount;
    CinemaCast::Shake(m_env, kCitadelHopShake, kCitadelHopShakeTime);
}

void CinemaEventFlybyCinderCitadel::Update(float dt) {
    AdvanceClock(dt);
    if (!m_sfk.Get()) {
        if (!m_combatSet) FindCast();
        return;
    }
    if (!m_combatSet) {
        SetUp();
        return;
    }
    tbActor* sfk = m_sfk.Get();
    if (!CinemaCast::IsOnScreen(m_env, sfk->GetPosition())) return;
    CinemaCast::Integrate(sfk, m_velocity, m_acceleration, dt);
    if (m_ladderMoving) {
        const f32 before = m_ladderTween.m_value;
        m_ladderTween.Update(dt);
        if (before < kCitadelLadderSoundAt && m_ladderTween.m_value >= kCitadelLadderSoundAt)
            CinemaCast::PlaySound(kCitadelLadderSound);
        CinemaCast::SetLayerOffset(m_env, m_ladderLayer,
                                   m_ladderStart + (m_ladderEnd - m_ladderStart) * m_ladderTween.m_value);
    }
    MoveCrowd(dt);
    switch (m_hopStep) {
        case 0: Hop(dt); break;
        case 1:
            if (m_time > kCitadelLeapAt) {
                CinemaCast::Play(sfk, "jumpRise", -1);
                m_velocity.y = kCitadelLeapSpeed;
                m_acceleration.y = kCitadelGravity;
                m_hopStep = 2;
            }
            break;
        case 2:
            if (m_velocity.y <= 0.0f) {
                CinemaCast::Play(sfk, "blockDrop", -1);
                m_hopStep = 3;
            }
            break;
        case 3:
            if (sfk->GetPosition().y <= m_hopTarget.y) {
                m_velocity = m_acceleration = tbVector3();
                sfk->SetPosition(m_hopTarget);
                m_hopStep = 4;
            }
            break;
        case 4:
            CinemaCast::PlaySound(kCitadelDropSound);
            CinemaCast::Shake(m_env, kCitadelDropShake, kCitadelDropShakeTime);
            RestartClock();
            m_ladderMoving = 1;
            m_hopStep = 5;
            break;
        case 5:
            if (m_time > kCitadelCheerAt) {
                CinemaCast::Play(sfk, "idle", -1);
                for (int32 i = 0; i < m_crowdCount; ++i) m_crowdStates[i] = kCrowd_Cheer;
                m_hopStep = 6;
            }
            break;
        case 6: sfk->FaceLeft(); break;
        default: break;
    }
}
