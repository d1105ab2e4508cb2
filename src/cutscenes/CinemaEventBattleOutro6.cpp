#include "cutscenes/CinemaEventBattleOutro6.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbSplineComponent.h"
#include "bosses/ZadorazirOdaderCloud.h"
#include "cutscenes/CinemaCast.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kOutro6Pumbis = "zidizoDovazu";
constexpr const char* kOutro6Meanie = "meanie";
constexpr const char* kOutro6StoolLayer = "STOOL";
constexpr int32 kOutro6DirtPalette = 145;
constexpr f32 kOutro6DirtSide = 1.6f;
constexpr int32 kOutro6RevLoops = 68;
constexpr f32 kOutro6BobPhase = 0.62831855f;
constexpr f32 kOutro6BobHeight = 0.4f;
constexpr f32 kOutro6MinRev = 1.0f / 6.0f;
constexpr tbVector3 kOutro6LeavesOffset = {-16.0f, 0.0f, -1.1f};
constexpr tbVector3 kOutro6LeavesVelocity = {24.0f, 0.0f, 0.0f};
constexpr tbVector3 kOutro6BoxHalf = {0.8f, 0.8f, 0.8f};
constexpr uint32 kOutro6BoxMask = 33479;
constexpr f32 kOutro6FlyUp = 38.4f;
constexpr f32 kOutro6DollySpeed = 6.0f;
constexpr int32 kOutro6SearchCount = 30;

}  // namespace

CinemaEventBattleOutro6::CinemaEventBattleOutro6(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro6::~CinemaEventBattleOutro6() = default;

int32 CinemaEventBattleOutro6::CloudsOfDraw(uint32 draw) { return int32(draw % 3u); }

NPCEntity* CinemaEventBattleOutro6::Pumbis() const { return static_cast<NPCEntity*>(m_pumbis.Get()); }

NPCEntity* CinemaEventBattleOutro6::Meanie() const { return static_cast<NPCEntity*>(m_meanie.Get()); }

void CinemaEventBattleOutro6::SprayDirt(Player* fighter) const {
    if (!fighter) return;
    const tbVector3 at = fighter->GetPosition();
    DebrisEffect::SpawnDirtSpray(m_env, at + tbVector3(kOutro6DirtSide, 0, 0), 1.0f, kOutro6DirtPalette);
    DebrisEffect::SpawnDirtSpray(m_env, at - tbVector3(kOutro6DirtSide, 0, 0), -1.0f, kOutro6DirtPalette);
}

void CinemaEventBattleOutro6::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0: {
            Play(fighter, "repairSit", kEndless);
            m_pumbis.Set(FindNPC(kOutro6Pumbis));
            if (fighter && !m_leaves) {
                m_leaves = ParticlePresets::Leaves(m_env, 0.0f, 10.0f, true);
                if (m_leaves) {
                    m_leaves->SetOffset(kOutro6LeavesOffset);
                    m_leaves->SetEmitting(false);
                    m_leaves->SetFollowTarget(&fighter->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
                    fighter->AddComponent(m_leaves, true);
                }
            }
            m_bobAngle = 0.0f;
            m_meanie.Set(FindNPC(kOutro6Meanie));
            if (NPCEntity* meanie = Meanie()) {
                if (tbAnimComponent* anim = meanie->GetAnim()) anim->GetRenderObject().m_depthOffset = 2.8f;
            }
            m_stoolLayer = CinemaCast::FindLayer(m_env, kOutro6StoolLayer);
            break;
        }
        case 1:
            if (GetDolly()) GetDolly()->SetPaused(true);
            break;
        case 2:
            Play(fighter, "repairStand", kOnce);
            if (NPCEntity* pumbis = Pumbis()) {
                if (pumbis->GetAnim()) pumbis->GetAnim()->PlaySequence("surpriseIdle", kEndless);
            }
            m_revInterval = 1.6f;
            m_revTimer = 3.8f;
            m_stool.Start(16, 5.0f);
            break;
        case 3:
            m_revTimer = 0.0f;
            Play(fighter, "repairFly", kEndless);
            if (tbSplineComponent* dolly = GetDolly()) {
                dolly->SetPaused(false);
                dolly->SetSpeedOverride(kOutro6DollySpeed);
            }
            Shake(2.5f, 3.0f);
            m_bobAngle = 0.0f;
            break;
        default: break;
    }
}

void CinemaEventBattleOutro6::UpdateStool(Player* fighter) {
    m_stool.Update(Dt());
    const f32 v = m_stool.m_value;
    const f32 dt = Dt();
    NPCEntity* pumbis = Pumbis();
    tbAnimComponent* pumbisAnim = pumbis ? pumbis->GetAnim() : nullptr;
    tbPhysicsComponentBox2D* body = pumbis ? pumbis->FindComponent<tbPhysicsComponentBox2D>() : nullptr;
    if (pumbisAnim) {
        if (At(5.5f)) pumbisAnim->PlaySequence("wobble", kEndless);
        if (At(6.75f)) {
            pumbisAnim->PlaySequence("trip", kEndless);
            if (!body) {
                body = tbPhysicsUtils::CreateBoxBody(
                    m_env->GetPhysicsWorld(), pumbis,
                    tbBoxBodyDef(pumbis->GetPosition(), kOutro6BoxHalf).Gravity(1.2f).Filter(0, kOutro6BoxMask));
                if (body) {
                    pumbis->AddComponent(body, true);
                    body->SetVelocityY(5.0f);
                }
            }
            tbVector3 offset = pumbisAnim->GetOffset();
            offset.y = -kOutro6BoxHalf.y;
            pumbisAnim->SetOffset(offset);
        }
        if (pumbisAnim->IsPlaying("trip") && body && body->IsOnGround()) pumbisAnim->PlaySequence("tripLand", kEndless);
        if (At(8.0f)) {
            pumbisAnim->PlaySequence("tripGetUp", 2);
            if (body) body->SetVelocityX(0.0f);
        } else if (HasFinished(pumbisAnim, "tripGetUp")) {
            pumbisAnim->PlaySequence("taunt", kEndless);
        }
        if (!pumbisAnim->IsPlaying("taunt") && !pumbisAnim->IsPlaying("tripGetUp")) {
            if (body)
                body->SetVelocityX(v * 11.0f);
            else
                pumbis->SetPosition(pumbis->GetPosition() + tbVector3(v * 11.0f * dt, 0.0f, 0.0f));
        }
    }
    if (m_stoolLayer >= 0) {
        tbLayerManager* layers = m_env->GetLayerManager(0);
        tbVector3 offset = layers->GetLayerOffset(m_stoolLayer);
        if (v >= 0.4f) {
            offset.x += 0.4f * v;
            offset.y += 0.08f;
        } else {
            offset.x += v * (v >= 0.2f ? 0.35f : 0.2f);
        }
        layers->SetLayerOffset(m_stoolLayer, offset.x, offset.y, offset.z);
    }
    NPCEntity* npcs[kOutro6SearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, kOutro6SearchCount);
    for (uint32 i = 0; i < n; ++i) {
        NPCEntity* npc = npcs[i];
        if (npc == pumbis) continue;
        const f32 direction = fighter && fighter->GetPosition().x > npc->GetPosition().x ? -1.0f : 1.0f;
        if (v > 0.25f) {
            if (tbAnimComponent* anim = npc->GetAnim()) {
                anim->GetRenderObject().m_depthOffset = -0.5f;
                const char* blown = npc->IsNamed("haft")      ? "skid"
                                    : npc->IsNamed("meanie")  ? "swoopDown"
                                    : npc->IsNamed("meanie2") ? "walk"
                                                              : nullptr;
                if (blown) anim->PlaySequence(blown, kEndless, 2.0f);
            }
        }
        npc->SetPosition(npc->GetPosition() + tbVector3(direction * v * 9.0f, v > 0.5f ? 1.5f : 0.0f, 0.0f) * dt);
    }
}

void CinemaEventBattleOutro6::UpdateFlight(Player* fighter) {
    if (!fighter) return;
    const f32 dt = Dt();
    if (IsDollyAtEnd()) {
        m_bobAngle += 1.2f * dt;
        fighter->SetPosition(fighter->GetPosition() + tbVector3(0.0f, 0.02f * std::sin(m_bobAngle), 0.0f));
        m_revTimer -= dt;
        if (m_revTimer <= 0.0f) {
            m_revTimer = tbRandom::Range(0.025f, 0.07f);
            const int32 clouds = CloudsOfDraw(tbRandom::Next());
            tbGameCamera* camera = m_env->GetGameCamera();
            for (int32 i = 0; i < clouds && camera; ++i) {
                const tbShape& bounds = camera->GetBoundsOverride();
                const f32 x = tbRandom::Range(bounds.GetMin().x, bounds.GetMax().x);
                const f32 top = camera->GetPosition().y + camera->GetViewHeight() * 0.5f;
                const f32 y = top + 9.6f - tbRandom::Range(1.6f, 6.4f);
                AddEffect(new (std::nothrow) ZadorazirOdaderCloud(m_env, tbVector3(x, y, 0.0f)));
                ++m_clouds;
            }
        }
    } else {
        fighter->SetPosition(fighter->GetPosition() + tbVector3(0.0f, kOutro6FlyUp * dt, 0.0f));
        if (tbPhysicsComponentBox2D* body = fighter->GetBody()) {
            tbVector3 move = body->GetMovement();
            move.y = 0.0f;
            body->SetMovement(move);
        }
    }
}

void CinemaEventBattleOutro6::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    m_bobAngle += Dt();
    if (NPCEntity* meanie = Meanie()) {
        if (tbAnimComponent* meanieAnim = meanie->GetAnim()) {
            tbVector3 offset = meanieAnim->GetOffset();
            offset.y = kOutro6BobHeight * std::sin(m_bobAngle + kOutro6BobPhase);
            meanieAnim->SetOffset(offset);
        }
    }
    switch (State()) {
        case 0: After(4.0f, 1); break;
        case 1: After(8.0f, 2); break;
        case 2:
            if (HasFinished(anim, "repairStand")) {
                Play(fighter, "repairRevUp", kOutro6RevLoops);
                SprayDirt(fighter);
            } else if (HasFinished(anim, "repairRevUp")) {
                Play(fighter, "repairLaunchIntro", kOnce);
                if (m_leaves) m_leaves->SetEmitting(false);
            }
            if (m_revTimer > 0.0f) {
                if (T() > 5.0f) UpdateStool(fighter);
                m_revTimer -= Dt();
                if (m_revTimer <= 0.0f && anim && anim->IsPlaying("repairRevUp")) {
                    m_revInterval = m_revInterval - 0.3f < kOutro6MinRev ? kOutro6MinRev : m_revInterval - 0.3f;
                    m_revTimer = m_revInterval;
                    SprayDirt(fighter);
                    anim->SetSpeed(anim->GetSpeed() + 0.2f);
                }
            }
            if (At(4.0f) && m_leaves) {
                m_leaves->SetEmitting(true);
                ParticlePresets::SetVelocity(m_leaves, kOutro6LeavesVelocity, 1, 42.0f);
            }
            After(13.0f, 3);
            break;
        case 3: UpdateFlight(fighter); break;
        default: break;
    }
}
