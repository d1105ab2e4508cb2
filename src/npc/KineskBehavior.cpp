#include "npc/KineskBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kKineskPlayerTypeKey = 1;
constexpr uint32 kKineskTeam = 18;
constexpr uint32 kKineskBodyMask = 33479;
constexpr uint32 kKineskDropCategory = 32;
constexpr f32 kKineskBodyHalf = 0.8f;
constexpr f32 kKineskSlideSpeed = 15.0f, kKineskSlideBrake = 25.0f;
constexpr f32 kKineskUpSpeed = 10.0f, kKineskStrongUpSpeed = 13.0f;
constexpr f32 kKineskPlainPower = 0.1f, kKineskSpecialPower = 1.5f;
constexpr f32 kKineskFallenSeconds = 2.0f;
constexpr f32 kKineskLegX = 8.0f, kKineskLegDrop = 3.2f;
constexpr f32 kKineskFirstLegSeconds = 2.0f, kKineskLegSeconds = 1.5f, kKineskLastLegSeconds = 0.5f;
constexpr f32 kKineskWingsSeconds = 0.8f;
constexpr f32 kKineskShakeScale = 0.08f;
constexpr f32 kKineskWindowSeconds = 0.7f;
constexpr int32 kKineskWindowTypeKey = 408;
bool s_kineskNoLedgeTold = false;

}  // namespace

KineskBehavior::KineskBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (!m_npc) return;
    m_npc->SetCullMode(2);
    m_home = m_npc->GetPosition();
    m_combat = new CombatCore(this);
    m_npc->AddComponent(m_combat, true);
    m_combat->Init(m_env, m_anim, 1.0f, 0, 0);
    m_combat->SetDefenseMask(kKineskTeam);
    m_combat->SetOwnerEntity(m_npc);
    auto* level = dynamic_cast<gkEnv*>(m_env);
    const tbSpawnManager* spawns = level ? level->GetSpawnManager() : nullptr;
    m_hasLedge = spawns && spawns->FindMarker("ledge");
    if (m_hasLedge) {
        m_ledge = spawns->GetMarkerPosition("ledge");
    } else {
        tbLogOnce(s_kineskNoLedgeTold,
                  "KineskBehavior: the level has no \"ledge\" marker; a knock is never carried to the edge\n");
    }
    m_body = dynamic_cast<tbPhysicsCharacterBox2D*>(m_npc->GetPhysics());
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env);
    if (!m_body && world) {
        const tbVector3 half(kKineskBodyHalf, kKineskBodyHalf, kKineskBodyHalf);
        m_body = tbPhysicsUtils::CreateCharacterBody(world, m_npc, tbCharacterBodyDef(m_home, half));
        if (m_body) {
            m_body->SetCollisionFilter(0, kKineskBodyMask);
            m_npc->AttachPhysicsComponent(m_body, true);
        }
    }
    if (m_body) m_body->SetGravityScale(0.0f);
    const tbSpawnPoint* point = m_npc->GetSpawnPoint();
    if (point && point->GetKeptValue(0) == kWingsTorn) {
        RemoveNPC(false);
        return;
    }
    m_state.SetState(kState_Idle);
}

KineskBehavior::~KineskBehavior() = default;

tbVector3 KineskBehavior::Position() const { return m_npc->GetPosition(); }

void KineskBehavior::MoveTo(const tbVector3& at) {
    m_npc->SetPosition(at);
    if (m_body) m_body->SetPosition(at);
}

void KineskBehavior::SetTalk(bool on) {
    if (m_npcComponent) m_npcComponent->m_interactEnabled = on;
}

void KineskBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void KineskBehavior::OnEvent(int32 code) {
    if (m_npc) m_npc->OnEvent(code);
}

uint32 KineskBehavior::GetHitFlags(const AttackData& attack) {
    // Only a player's attack: its attacker carries the players' type key.
    const tbActor* attacker = attack.GetAttacker();
    if (!m_canBeHit || !attacker) return 0;
    return attacker->GetTypeKey() == kKineskPlayerTypeKey ? kHitFlags : 0u;
}

void KineskBehavior::OnKilled(const AttackData& attack) {
    if (!m_takesKnock || !m_npc) return;
    m_knockDir = -1.0f;
    const bool fromOrigin = (attack.GetFlags() & kHitFlag_FromOrigin) != 0;
    if ((fromOrigin && attack.GetOrigin().x < Position().x) || (!fromOrigin && attack.GetKnockbackDir().x > 0.0f))
        m_knockDir = 1.0f;
    m_knockPower = kKineskPlainPower;
    if (attack.GetType() == kAttack_Special) {
        m_knockPower = kKineskSpecialPower;
        if (attack.GetFlags() & kHitFlag_WingTear) {
            m_state.SetState(kState_WingsHit);
            return;
        }
    }
    m_state.SetState(kState_Bashed);
}

bool KineskBehavior::OnGround() const {
    if (m_body) return m_body->IsOnGround();
    return Position().y <= m_home.y;
}

void KineskBehavior::StepBody(f32 dt) {
    const tbVector3 before = m_velocity;
    m_velocity += m_accel * dt;
    if (m_body) {
        m_body->SetVelocity((before + m_velocity) * 0.5f);
    } else {
        tbVector3 at = Position() + (before + m_velocity) * (0.5f * dt);
        if (at.y < m_home.y && m_velocity.y <= 0.0f) at.y = m_home.y;
        m_npc->SetPosition(at);
    }
}

void KineskBehavior::StartLeg() {
    const tbVector3 at = Position();
    m_npc->FlipFacing();
    m_tweenX.Start(2, kKineskLegSeconds);
    m_tweenY.Start(18, kKineskLegSeconds);
    m_from = at;
    m_to.y = at.y - kKineskLegDrop;
    m_to.x = m_from.x <= m_home.x ? m_home.x + kKineskLegX : m_home.x - kKineskLegX;
    if (m_to.y <= m_home.y) {
        m_tweenX.Start(0, kKineskLastLegSeconds);
        m_tweenY.Start(0, kKineskLastLegSeconds);
        m_to = m_home;
    }
    ++m_swoops;
}

void KineskBehavior::EnterBashed(int32 previous) {
    const f32 dir = m_knockDir, power = m_knockPower;
    m_velocity = tbVector3(dir * kKineskSlideSpeed * power, power > 1.0f ? kKineskStrongUpSpeed : kKineskUpSpeed, 0.0f);
    m_accel = tbVector3(-dir * kKineskSlideBrake * power, kGravity, 0.0f);
    if (m_body) m_body->SetCollisionFilter(0, kKineskBodyMask);
    m_reachesLedge = false;
    // Where the slide would stop: it spends its speed after t seconds.
    const f32 t = m_accel.x != 0.0f ? -m_velocity.x / m_accel.x : 0.0f;
    const f32 dx = m_velocity.x * t + 0.5f * m_accel.x * t * t;
    if (m_hasLedge && Position().x + dx <= m_ledge.x && previous != kState_Teeter) {
        m_reachesLedge = true;
        m_accel.x = 0.0f;
        const tbVector3 at = Position();
        m_velocity =
            tbPhysicsUtils::ComputeLaunchVelocity(at, tbVector3(m_ledge.x, at.y, at.z), kGravity, m_velocity.y, true);
    }
    if (m_anim) m_anim->PlaySequence("bashed", -1, 1.0f, true);
    SetTalk(false);
    m_takesKnock = false;
}

void KineskBehavior::EnterFlyBack() {
    m_swoops = 0;
    tbShape view;
    if (const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    m_from = tbVector3(view.GetMin().x - 3.2f, view.GetCenterRef().y, m_home.z);
    MoveTo(m_from);
    m_to = tbVector3(m_home.x + kKineskLegX, m_from.y - kKineskLegDrop, m_home.z);
    m_tweenX.Start(1, kKineskFirstLegSeconds);
    m_tweenY.Start(0, kKineskFirstLegSeconds);
    m_npc->FaceRight();
    if (m_anim) m_anim->PlaySequence("fly", -1, 1.0f, true);
    m_velocity = m_accel = tbVector3();
    if (m_body) m_body->SetVelocity(tbVector3());
    SetTalk(false);
    PlaySound(817);
    if ((g_saveSlot.uMapEncounterFlags & kMapEncounter_HatWindow) && m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        offset.z = 12.0f;
        m_anim->SetOffset(offset);
    }
}

void KineskBehavior::EnterWinglessFall() {
    if (m_anim) {
        m_anim->PlaySequence("fallNoWings", -1, 2.0f, true);
        tbVector3 offset = m_anim->GetOffset();
        offset.z = -0.5f;
        m_anim->SetOffset(offset);
    }
    if (m_knockDir > 0.0f)
        m_npc->FaceLeft();
    else
        m_npc->FaceRight();
    m_velocity = tbVector3(m_knockDir * 50.0f, 50.0f, 0.0f);
    m_accel = tbVector3();
    if (m_body) m_body->SetCollisionFilter(0, 0);
    if (m_env) m_env->AddActor(new AnimEffect(m_env, Position(), 36, false));
    if ((g_saveSlot.uHubFlags & kHub_WingGems) == 0) {
        RirozudoPickup::DropMoney(m_env, GemDropDef(Position() + tbVector3(0.0f, 2.4f, 0.0f), kTipAmount)
                                             .Side(m_npc->IsFacingLeft() ? -1.0f : 1.0f));
    }
    g_saveSlot.uHubFlags |= kHub_WingGems;
    if (tbSpawnPoint* point = m_npc->GetSpawnPoint()) point->SetKeptValue(0, kWingsTorn);
}

void KineskBehavior::OnEnterState() {
    if (!m_npc) return;
    const int32 previous = m_state.GetPreviousState();
    switch (m_state.GetState()) {
        case kState_Idle:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            SetTalk(true);
            m_canBeHit = m_takesKnock = true;
            SetKey("kinesk_01");
            break;
        case kState_Bashed: EnterBashed(previous); break;
        case kState_Teeter:
            if (m_anim) m_anim->PlaySequence("teeter", -1, 1.0f, true);
            m_canBeHit = m_takesKnock = true;
            SetTalk(true);
            SetKey("kinesk_edge_01");
            break;
        case kState_Fallen:
            SetTalk(false);
            m_canBeHit = m_takesKnock = false;
            break;
        case kState_FlyBack: EnterFlyBack(); break;
        case kState_Landed:
            if (m_anim) m_anim->PlaySequence("land", 1, 1.0f, true);
            m_npc->FaceRight();
            SetKey("kinesk_success_01");
            m_velocity = m_accel = tbVector3();
            if (m_body) m_body->SetVelocity(tbVector3());
            SetTalk(true);
            if (m_npcComponent) {
                m_npcComponent->m_faceOnTalk = false;
                if ((g_saveSlot.uHubFlags & kHub_LandingTip) == 0) m_npcComponent->m_tipAmount = kTipAmount;
            }
            g_saveSlot.uHubFlags |= kHub_LandingTip;
            m_canBeHit = m_takesKnock = true;
            break;
        case kState_WingsHit:
            if (m_anim) {
                m_anim->PlaySequence("fall", -1, 4.0f, true);
                m_animOffset = m_anim->GetOffset();
            }
            m_shake.SetMagnitude(40.0f);
            m_shake.SetDuration(0.6f);
            m_shake.m_shakeX = m_shake.m_shakeY = 1;
            if (m_knockDir > 0.0f)
                m_npc->FaceLeft();
            else
                m_npc->FaceRight();
            SetTalk(false);
            m_canBeHit = m_takesKnock = false;
            break;
        case kState_WinglessFall: EnterWinglessFall(); break;
        default: break;
    }
}

void KineskBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Bashed: {
            if (m_velocity.x * m_accel.x > 0.0f) {
                m_velocity.x = m_accel.x = 0.0f;
                m_knockPower = m_knockDir = 0.0f;
            }
            StepBody(dt);
            if (t > 0.0f && OnGround() && m_velocity.y <= 0.0f) {
                m_velocity.x = m_accel.x = 0.0f;
                m_knockPower = m_knockDir = 0.0f;
                m_state.SetState(m_reachesLedge ? kState_Teeter : kState_Idle);
                break;
            }
            tbShape view;
            const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
            if (camera) camera->GetViewBounds(view);
            tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env);
            const tbVector3 half =
                m_body ? m_body->GetHalfExtents() : tbVector3(kKineskBodyHalf, kKineskBodyHalf, 0.0f);
            const bool dropZone =
                world && world->QueryShape(tbShape(Position(), half.x, half.y, 2.0f), kKineskDropCategory, 0, false, 0);
            if (dropZone || (camera && Position().y <= view.GetMin().y)) m_state.SetState(kState_Fallen);
            break;
        }
        case kState_Teeter:
            if (m_body) m_body->SetVelocity(tbVector3());
            break;
        case kState_Fallen:
            StepBody(dt);
            if (m_state.PassedTime(0.2f)) {
                PlaySound(275);
                PlaySound(277);
                PlaySound(339);
            }
            if (t > kKineskFallenSeconds) m_state.SetState(kState_FlyBack);
            break;
        case kState_FlyBack: {
            if ((g_saveSlot.uMapEncounterFlags & kMapEncounter_HatWindow) && m_state.PassedTime(kKineskWindowSeconds)) {
                if (m_anim) {
                    tbVector3 offset = m_anim->GetOffset();
                    offset.z = 1.8f;
                    m_anim->SetOffset(offset);
                }
                // The hat shop's window breaks only where the hub placed it.
                if (m_env && m_env->FindActorByType(kKineskWindowTypeKey)) PlaySound(184);
            }
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            MoveTo(tbVector3(m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value,
                             m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, m_from.z));
            if (m_tweenX.IsDone()) {
                if (m_to == m_home) {
                    m_state.SetState(kState_Landed);
                    m_npc->FlipFacing();
                    ++m_swoops;
                } else {
                    PlaySound(163);
                    StartLeg();
                }
            }
            break;
        }
        case kState_Landed:
            if (m_body) m_body->SetVelocity(tbVector3());
            if (m_anim && m_anim->GetLoopsRemaining() == 0 && !m_anim->IsPlaying("idleHappy"))
                m_anim->PlaySequence("idleHappy", -1, 1.0f, true);
            break;
        case kState_WingsHit:
            m_shake.Update(dt);
            if (m_anim)
                m_anim->SetOffset(m_animOffset +
                                  tbVector3(m_shake.GetOffset().x, m_shake.GetOffset().y, 0.0f) * kKineskShakeScale);
            if (t > kKineskWingsSeconds) {
                if (m_anim) m_anim->SetOffset(m_animOffset);
                m_state.SetState(kState_WinglessFall);
            }
            break;
        case kState_WinglessFall: StepBody(dt); break;
        default: break;
    }
}
