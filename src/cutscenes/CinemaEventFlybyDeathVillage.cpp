#include "cutscenes/CinemaEventFlybyDeathVillage.h"

#include <cmath>

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "npc/NPCEntity.h"
#include "objects/BallToy.h"

namespace {

constexpr const char* kDvHeroName = "gk";
constexpr uint32 kDvAttackMask = 2;
constexpr int32 kDvAttackType = 5;
constexpr f32 kDvAttackDamage = 1.0f;
constexpr f32 kDvAttackTimeout = 0.4f;
constexpr uint32 kDvPassCurve = 4;
constexpr f32 kDvFirstPassTime = 0.9f;
constexpr f32 kDvPassTime = 0.9333f;
constexpr f32 kDvPassLength = 19.2f;
/// Until then he bobs over his first target's height.
constexpr f32 kDvHoverUntil = 9.0f;
constexpr f32 kDvHoverHeight = 0.8f;
constexpr f32 kDvHoverPeriod = 3.0f;
constexpr f32 kDvBallAt = 8.2f;
constexpr tbVector3 kDvBallOffset(-17.6f, -1.5f, 0.0f);
constexpr tbVector3 kDvBallVelocity(2.5f, 18.0f, 0.0f);
constexpr int32 kDvSummonLoops = 4;
constexpr f32 kDvCrowdAt = 13.5f;

struct DvCrowdReaction {
    const char* name;
    const char* sequence;
};
constexpr DvCrowdReaction kDvCrowdReactions[] = {{"vudi", "write"}, {"ss", "laugh"}, {"gs", "jazzHands"}};

}  // namespace

CinemaEventFlybyDeathVillage::CinemaEventFlybyDeathVillage(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {}

void CinemaEventFlybyDeathVillage::SetUp() {
    m_combatSet = 1;
    NPCEntity* hero = CinemaCast::AsNpc(m_hero);
    m_combat = new CombatCore(nullptr);
    hero->AddComponent(m_combat, true);
    hero->SetCullMode(tbActor::kCull_Never);
    m_combat->Init(m_env, hero->GetAnim(), 1.0f, 0, 0);
    m_combat->SetAttackMask(kDvAttackMask);
    AttackDef attack;
    attack.m_type = kDvAttackType;
    attack.m_damage = kDvAttackDamage;
    attack.m_damageTimeout = kDvAttackTimeout;
    m_combat->SetAttack(attack);
    m_tween.Start(kDvPassCurve, kDvFirstPassTime);
    m_moveStart = hero->GetPosition();
    m_moveTarget = m_moveStart - tbVector3(kDvPassLength, 0.0f, 0.0f);
}

void CinemaEventFlybyDeathVillage::MakePass(f32 dt) {
    tbActor* hero = m_hero.Get();
    if (CinemaCast::IsPlaying(hero, "summonClosed")) return;
    if (CinemaCast::IsPlaying(hero, "summonIntro")) {
        if (CinemaCast::HasRunOut(hero)) CinemaCast::Play(hero, "summonClosed", -1);
        return;
    }
    if (CinemaCast::IsPlaying(hero, "attack")) {
        if (!CinemaCast::HasRunOut(hero)) return;
        if (m_passes < kPasses) {
            CinemaCast::Play(hero, "attackMove", -1);
            m_moveStart = hero->GetPosition();
            const f32 side = (m_passes % 2 == 0) ? -1.0f : 1.0f;
            m_moveTarget = m_moveStart + tbVector3(side * kDvPassLength, 0.0f, 0.0f);
            m_tween.Start(kDvPassCurve, kDvPassTime);
        } else {
            CinemaCast::Play(hero, "summonIntro", kDvSummonLoops);
        }
        return;
    }
    // A pass is under way. After the last one there is none to finish.
    if (m_passes >= kPasses) return;
    m_tween.Update(dt);
    hero->SetPosition(m_moveStart + (m_moveTarget - m_moveStart) * m_tween.m_value);
    if (!m_tween.IsDone()) return;
    ++m_passes;
    if (m_passes > 2 && m_combat) m_combat->SetAttackEnabled(false);
    CinemaCast::Play(hero, "attack", 1);
    hero->FlipFacing();
}

void CinemaEventFlybyDeathVillage::Update(float dt) {
    AdvanceClock(dt);
    if (!m_hero.Get()) {
        if (!m_combatSet) m_hero.Set(CinemaCast::FindNpc(m_env, kDvHeroName));
        return;
    }
    if (!m_combatSet) {
        SetUp();
        return;
    }
    tbActor* hero = m_hero.Get();
    if (m_time <= kDvHoverUntil) {
        const tbVector3 p = hero->GetPosition();
        const f32 y = m_moveTarget.y + kDvHoverHeight * std::sin(m_time / kDvHoverPeriod * kPi * 4.0f);
        hero->SetPosition(tbVector3(p.x, y, p.z));
        m_moveStart = hero->GetPosition();
    }
    if (m_time > kDvBallAt && !m_ballSpawned && m_env) {
        m_ballSpawned = 1;
        auto* ball = new BallToy(m_env, nullptr, m_moveStart + kDvBallOffset, nullptr, false, false);
        ball->SetCullMode(tbActor::kCull_Never);
        ball->SetVelocity(kDvBallVelocity);
        m_env->AddActor(ball);
    }
    if (m_time > kDvHoverUntil) MakePass(dt);
    if (m_time > kDvCrowdAt && !m_crowdReacted) {
        m_crowdReacted = 1;
        for (const DvCrowdReaction& r : kDvCrowdReactions)
            CinemaCast::Play(CinemaCast::FindNpc(m_env, r.name), r.sequence, -1);
    }
}
