#include "objects/GoalMarker.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/GoalMarkerSwitch.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kSoundIgnite = 150;
constexpr int32 kGoalMarkerHeroTypeKey = 1;
constexpr int32 kAttackDownThrust = 4, kAttackSpinningDrop = 40;

tbAnimComponent* AddAnim(tbActor* actor, const char* bundle, const char* sequence, int32 loops, const tbVector3& offset,
                         uint32 follow) {
    auto* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(bundle);
    anim->PlaySequence(sequence, loops, 1.0f, true);
    anim->SetOffset(offset);
    anim->SetFollowTarget(&actor->GetTransform(), follow);
    actor->AddComponent(anim, true);
    return anim;
}

}  // namespace

GoalMarker::GoalMarker(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    m_coop = PlayerUtil::IsCoop() ? 1 : 0;
    const char* bundle = m_coop ? kCoopBundle : kBundle;
    constexpr uint32 kFollow =
        tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
    m_pBase = AddAnim(this, bundle, "base", 1, tbVector3(), kFollow);

    // The post stands on its position: its body's centre is half the collision box above it.
    tbVector3 half(0.0f, 0.0f, 0.5f);
    tbAnimComponent::RectNodeFields rect;
    if (tbAnimComponent::ReadRectNode(m_pBase->GetNodeProperty("world_collision"), &rect)) {
        half = tbVector3(rect.extentX * kPixelsToUnits, rect.extentY * kPixelsToUnits, 0.5f);
        if (half.x < 0.0f) half.x = -half.x;
        if (half.y < 0.0f) half.y = -half.y;
    } else {
        tbLog("GoalMarker: \"%s\" has no \"world_collision\" rectangle\n", bundle);
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
        world && half.x > 0.0f && half.y > 0.0f) {
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(position, half).PlaceBody());
    }
    if (m_body) {
        AttachPhysicsComponent(m_body, true);
        m_body->SetCollisionFilter(0, 0);
    } else {
        SetPosition(position + tbVector3(0.0f, half.y, 0.0f));
    }
    m_pBase->SetOffset(tbVector3(0.0f, -half.y, kBaseDepth));
    m_pFlames[0] = AddAnim(this, bundle, "fireIdle", -1, tbVector3(0.0f, -half.y, kFlameDepth), kFollow);
    m_pFlames[0]->SetVisible(false);
    if (m_coop) {
        m_pFlames[1] = AddAnim(this, bundle, "fireIdle", -1, tbVector3(kSecondFlameX, -half.y, kFlameDepth),
                               tbTransformFollowerComponent::kFollow_Position);
        m_pFlames[1]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        m_pFlames[1]->SetVisible(false);
    }

    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pBase, kHealth, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);

    if (m_coop && env) {
        for (int32 i = 0; i < kFlameCount; ++i) {
            const tbVector3 at = position + tbVector3(kSwitchSpacing * f32(i), -kSwitchBelow, 0.0f);
            auto* button = new GoalMarkerSwitch(env, at, 0.0f);
            button->SetCullMode(tbActor::kCull_Never);
            env->AddActor(button);
            m_switches[i].Set(button);
        }
    }
}

GoalMarker::~GoalMarker() = default;

tbAnimComponent* GoalMarker::GetFlame(int32 index) const {
    return (index >= 0 && index < kFlameCount) ? m_pFlames[index] : nullptr;
}

GoalMarkerSwitch* GoalMarker::GetSwitch(int32 index) const {
    return (index >= 0 && index < kFlameCount) ? static_cast<GoalMarkerSwitch*>(m_switches[index].Get()) : nullptr;
}

int32 GoalMarker::CountLit() const {
    int32 count = 0;
    for (uint8 lit : m_lit) count += lit ? 1 : 0;
    return count;
}

uint32 GoalMarker::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return (type == kAttackDownThrust || type == kAttackSpinningDrop) ? kStrikeAnswer : 0u;
}

f32 GoalMarker::GetDamageTimeout(uint32 flags, const AttackData& attack) {
    (void)flags;
    (void)attack;
    return 0.0f;
}

void GoalMarker::OnDamaged(const AttackData& attack) {
    if (m_coop || m_done) return;
    tbActor* attacker = attack.GetAttacker();
    if (!attacker || attacker->GetTypeKey() != kGoalMarkerHeroTypeKey) return;
    if (gkEnvPlayer* hero = LevelObjectUtil::FindPlayerOf(attacker)) Ignite(hero->GetPlayerIndex(), hero);
}

void GoalMarker::Ignite(int32 playerIndex, gkEnvPlayer* hero) {
    if (playerIndex >= 0 && playerIndex < kMaxLit) m_lit[playerIndex] = 1;
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    gkEnvChallenge* challenge = (screen && screen->IsModeChallenge()) ? screen->GetChallengeManager() : nullptr;
    if (challenge) {
        // A player index without a flame lights nothing to see; its lit byte still counts.
        if (tbAnimComponent* flame = GetFlame(playerIndex)) {
            flame->SetVisible(true);
            flame->PlaySequence("fireIgnite", 1, 1.0f, true);
        }
        LevelObjectUtil::PlaySound(m_sound, kSoundIgnite);
        if (CountLit() >= screen->GetPlayerCount()) {
            challenge->ShowClear();
            m_done = 1;
        }
    }
    if (hero) {
        hero->SetInputEnabled(false);
        hero->SetDisplacerEnabled(false);
        hero->StartFalling();
    }
}

bool GoalMarker::IsFlameIdleDue(const tbAnimComponent* flame) const {
    return flame && !flame->IsPlaying("fireIdle") && flame->GetLoopsRemaining() == 0;
}

void GoalMarker::Update(float dt) {
    if (m_done) {
        for (tbAnimComponent* flame : m_pFlames) {
            if (IsFlameIdleDue(flame)) flame->PlaySequence("fireIdle", -1, 1.0f, true);
        }
    } else if (m_coop) {
        for (int32 i = 0; i < kFlameCount; ++i) {
            const GoalMarkerSwitch* button = GetSwitch(i);
            const bool down = button && button->IsDown();
            tbAnimComponent* flame = m_pFlames[i];
            if (down && !m_lit[i]) {
                Ignite(i, nullptr);
            } else if (down) {
                if (IsFlameIdleDue(flame)) flame->PlaySequence("fireIdle", -1, 1.0f, true);
            } else if (m_lit[i]) {
                m_lit[i] = 0;
                if (flame) {
                    flame->SetVisible(false);
                    flame->PlaySequence("fireIdle", 1, 1.0f, true);
                }
            }
        }
    } else {
        const tbVector3 at = GetPosition();
        const tbShape reach(at + tbVector3(kReachX, kReachY, 0.0f), kReachHalfX, kReachHalfY, kReachHalfZ);
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* hero = PlayerUtil::GetPlayerActive(i);
            const int32 index = hero ? hero->GetPlayerIndex() : -1;
            if (index < 0 || index >= kMaxLit || m_lit[index] || hero->IsInDeathState()) continue;
            if (reach.ContainsPoint(hero->GetActor()->GetPosition())) Ignite(index, hero);
        }
    }
    tbActor::Update(dt);
}
