#include "cutscenes/CinemaEventBattleOutro16.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/BallBumper.h"
#include "objects/BallToy.h"
#include "objects/PotionPillar.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kOutro16MostBumpers = 4;
constexpr uint32 kOutro16FollowAll = 15;
constexpr const char* kOutro16TableBundle = "NPCs/devoveVudiBattle.anb";
constexpr const char* kOutro16OverlayBundle = "NPCs/devoveVudi.anb";
constexpr f32 kOutro16TableDepth = 1.9f;
constexpr f32 kOutro16OverlayDepth = 0.9f;
constexpr f32 kOutro16DoorRise = 4.8f;
constexpr f32 kOutro16BallTimers[] = {2.2f, 2.2333333f, 2.0666666f};
constexpr f32 kOutro16LaterBallTimer = 2.0f;
constexpr f32 kOutro16Snaps[] = {0.5f, 6.25f, 9.0f};
constexpr tbVector3 kOutro16Bat = {14.0f, 14.0f, 0.0f};
constexpr tbVector3 kOutro16Sidle = {-2.0f, 0.0f, 0.0f};
constexpr int32 kOutro16Gems = 6;
constexpr int32 kOutro16TakenState = 27;
constexpr f32 kOutro16NeverCollect = 1000.0f;
constexpr f32 kOutro16PillarHeights[] = {4.8f, 6.4f, 8.8f, 3.2f, 4.8f, 4.8f};
constexpr int32 kOutro16MoneyPoof = 3;
constexpr f32 kOutro16Pi = 3.1415927f;

int32 Outro16GemKind(int32 i) { return (i == 2 || i == 5) ? 4 : (i == 4 ? 3 : 1); }

tbAnimComponent* Outro16Anim(NPCEntity* npc) { return npc ? npc->GetAnim() : nullptr; }

void Outro16CopyOffsets(tbAnimComponent* to, const tbAnimComponent* from, f32 depth) {
    if (!to) return;
    if (from) to->SetOffset(from->GetOffset());
    to->GetRenderObject().m_depthOffset = depth;
}

}  // namespace

CinemaEventBattleOutro16::CinemaEventBattleOutro16(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    g_sessionManager.SetBumperGameRunning(true);
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro16::~CinemaEventBattleOutro16() { g_sessionManager.SetBumperGameRunning(false); }

NPCEntity* CinemaEventBattleOutro16::Vudi() const { return static_cast<NPCEntity*>(m_vudi.Get()); }

NPCEntity* CinemaEventBattleOutro16::Guard() const { return static_cast<NPCEntity*>(m_guard.Get()); }

PotionPillar* CinemaEventBattleOutro16::GetPillar(int32 i) const {
    return i >= 0 && i < kPillarCount ? static_cast<PotionPillar*>(m_pillars[i].Get()) : nullptr;
}

void CinemaEventBattleOutro16::SetDoor(f32 y) const {
    if (m_doorLayer < 0) return;
    tbLayerManager* layers = m_env->GetLayerManager(0);
    const tbVector3 offset = layers->GetLayerOffset(m_doorLayer);
    layers->SetLayerOffset(m_doorLayer, offset.x, y, offset.z);
}

void CinemaEventBattleOutro16::Update(float dt) {
    if (!m_bottleAnim) return;
    tbVector3 offset = m_bottleAnim->GetOffset();
    if (m_bottleAnim->IsVisible() && m_bottleAnim->IsPlaying("idle") && State() <= 3) {
        if (State() == 3 && std::fabs(offset.y) <= 0.1f) {
            offset.y = 0.0f;
        } else {
            m_bobPhase += dt;
            offset.y = 0.4f * std::sin(kOutro16Pi * m_bobPhase);
        }
    } else {
        offset.y = 0.0f;
    }
    m_bottleAnim->SetOffset(offset);
}

void CinemaEventBattleOutro16::EnterSetUp(NPCEntity* vudi, tbAnimComponent* vudiAnim, Player* fighter) {
    if (vudiAnim && AnimOf(fighter))
        vudiAnim->GetRenderObject().m_palette = AnimOf(fighter)->GetRenderObject().m_palette;
    m_guard.Set(FindNPC("guard"));
    tbActor* bumpers[kOutro16MostBumpers];
    const uint32 n = m_env ? m_env->FindActorsByType(kOutro16MostBumpers, bumpers, BallBumper::kTypeKey) : 0;
    for (uint32 i = 0; i < n; ++i) {
        if (auto* bumper = dynamic_cast<BallBumper*>(bumpers[i])) {
            bumper->ResetToHome();
            bumper->SetCullMode(tbActor::kCull_Never);
        }
    }
    m_doorLayer = CinemaCast::FindLayer(m_env, "PF_DOOR");
    if (vudi && !m_table) {
        m_table = new (std::nothrow) tbAnimComponent(&passWorld);
        m_overlay = new (std::nothrow) tbAnimComponent(&passWorld);
        if (m_table) {
            CinemaCast::LoadBundle(m_table, kOutro16TableBundle, nullptr);
            m_table->SetFollowTarget(&vudi->GetTransform(), kOutro16FollowAll);
            Outro16CopyOffsets(m_table, vudiAnim, kOutro16TableDepth);
            m_table->SetVisible(false);
            m_table->PlaySequence("table", kEndless);
            vudi->AddComponent(m_table, true);
        }
        if (m_overlay) {
            CinemaCast::LoadBundle(m_overlay, kOutro16OverlayBundle, nullptr);
            m_overlay->SetFollowTarget(&vudi->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
            Outro16CopyOffsets(m_overlay, vudiAnim, kOutro16OverlayDepth);
            m_overlay->SetVisible(false);
            vudi->AddComponent(m_overlay, true);
        }
    }
    m_bottle.Set(FindNPC("bottle"));
    m_bottleAnim = Outro16Anim(static_cast<NPCEntity*>(m_bottle.Get()));
    if (m_bottleAnim) m_bottleAnim->SetVisible(false);
}

void CinemaEventBattleOutro16::EnterCelebrate(NPCEntity* vudi, tbAnimComponent* vudiAnim) {
    if (vudiAnim) vudiAnim->PlaySequence("tableWrite", kOnce);
    if (NPCEntity* guard = Guard()) {
        if (tbAnimComponent* anim = guard->GetAnim()) {
            CinemaCast::LoadBundle(anim, "NPCs/guard.anb", nullptr);
            anim->PlaySequence("celebrate", kEndless);
        }
        if (vudi) guard->FaceActor(*vudi);
    }
    g_sessionManager.SetBumperGameRunning(false);
    m_door.Start(40, 0.5f);
}

void CinemaEventBattleOutro16::EnterPillarsRise(NPCEntity* vudi, tbAnimComponent* vudiAnim) {
    const tbVector3 base = vudi ? vudi->GetPosition() : tbVector3();
    const tbVector3 offset = vudiAnim ? vudiAnim->GetOffset() : tbVector3();
    const tbVector3 at(base.x + offset.x, base.y + offset.y, 0.0f);
    if (m_table) {
        m_table->SetFollowTarget(nullptr, 0);
        m_table->SetPosition(tbVector3(at.x, at.y, kOutro16TableDepth));
    }
    if (m_overlay) {
        m_overlay->SetFollowTarget(nullptr, 0);
        m_overlay->SetPosition(tbVector3(at.x, at.y, kOutro16OverlayDepth));
    }
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    for (int32 i = 0; i < kPillarCount && camera; ++i) {
        auto* pillar = new (std::nothrow) PotionPillar(m_env);
        if (!pillar) continue;
        const tbVector3 c = camera->GetPosition();
        pillar->SetPosition(
            tbVector3(c.x + 11.2f - (camera->GetViewWidth() * 0.5f + 2.4f) + 8.0f * f32(i), c.y - 2.4f, 0.0f));
        pillar->StartRise(1, 1.5f + 0.5f * tbRandom::UnitF(), kOutro16PillarHeights[i]);
        m_env->AddActor(pillar);
        m_pillars[i].Set(pillar);
        Shake(2.0f, 1.0f);
    }
    if (PotionPillar* first = GetPillar(0)) {
        if (vudi) {
            first->SetThirdRider(vudi, vudiAnim, "laughTurn");
            first->SetRiderLift(0.0f);
            tbVector3 p = vudi->GetPosition();
            p.x = first->GetPosition().x;
            vudi->SetPosition(p);
        }
    }
}

void CinemaEventBattleOutro16::EnterPillarsLift() {
    for (int32 i = 0; i < kPillarCount; ++i) {
        if (PotionPillar* pillar = GetPillar(i)) pillar->StartRise(1, 2.5f, -16.0f);
    }
    auto* bottle = static_cast<NPCEntity*>(m_bottle.Get());
    if (PotionPillar* second = GetPillar(1)) {
        if (bottle) {
            second->SetThirdRider(bottle, m_bottleAnim, "spin");
            tbVector3 p = bottle->GetPosition();
            p.x = second->GetPosition().x;
            bottle->SetPosition(p);
        }
    }
}

void CinemaEventBattleOutro16::OnEnterState() {
    if (!Vudi()) m_vudi.Set(FindNPC("vudi"));
    NPCEntity* vudi = Vudi();
    tbAnimComponent* vudiAnim = Outro16Anim(vudi);
    Player* fighter = GetFighter();
    switch (State()) {
        case 0: EnterSetUp(vudi, vudiAnim, fighter); break;
        case 1: EnterCelebrate(vudi, vudiAnim); break;
        case 2:
            if (vudiAnim) vudiAnim->PlaySequence("getUp", kOnce);
            if (m_table) m_table->SetVisible(true);
            break;
        case 3: EnterPillarsRise(vudi, vudiAnim); break;
        case 4: EnterPillarsLift(); break;
        default: break;
    }
}

void CinemaEventBattleOutro16::UpdateTable() {
    NPCEntity* vudi = Vudi();
    tbAnimComponent* vudiAnim = Outro16Anim(vudi);
    NPCEntity* guard = Guard();
    tbAnimComponent* guardAnim = Outro16Anim(guard);
    const f32 t = T();
    for (f32 snap : kOutro16Snaps) {
        if (!At(snap) || !vudi) continue;
        if (vudiAnim) vudiAnim->PlaySequence("tableSnap", kOnce);
        const tbVector3 at = vudi->GetPosition() + tbVector3(m_balls % 2 == 0 ? 15.2f : 9.6f, 8.0f, 0.0f);
        auto* ball = new (std::nothrow) BallToy(m_env, nullptr, at, nullptr, false, false);
        if (ball) {
            ball->Hold();
            m_env->AddActor(ball);
            m_heldBall.Set(ball);
        }
        m_ballTimer =
            m_balls < int32(TB_ARRAY_SIZE(kOutro16BallTimers)) ? kOutro16BallTimers[m_balls] : kOutro16LaterBallTimer;
        ++m_balls;
    }
    if (guard && guardAnim) {
        const bool firstSidle = t > 0.7f && t < 2.2f;
        const bool secondSidle = t > 6.75f && t < 7.2f;
        if (firstSidle || secondSidle) {
            if (secondSidle) guard->FaceLeft();
            guardAnim->PlaySequence("sidle", kEndless, -1.0f);
            guard->SetPosition(guard->GetPosition() + guard->ApplyFacingToVector(kOutro16Sidle) * Dt());
        } else if (At(9.5f)) {
            guard->FaceRight();
        } else if (guardAnim->IsPlaying("sidle")) {
            guardAnim->PlaySequence("idle", kEndless);
        }
        if (m_ballTimer > 0.0f) {
            m_ballTimer -= Dt();
            if (m_ballTimer <= 0.0f) guardAnim->PlaySequence("jumpAttackRise", kOnce);
        }
        if (NoLoopsLeft(guardAnim)) {
            if (guardAnim->IsPlaying("jumpAttackRise")) {
                guardAnim->PlaySequence("jumpAttackSwing", kOnce);
                if (auto* ball = static_cast<BallToy*>(m_heldBall.Get()))
                    ball->SetVelocity(guard->ApplyFacingToVector(kOutro16Bat));
                m_heldBall.Set(nullptr);
            } else if (guardAnim->IsPlaying("jumpAttackSwing")) {
                guardAnim->PlaySequence("idle", kEndless);
            }
        }
    }
    if (vudiAnim && NoLoopsLeft(vudiAnim)) vudiAnim->PlaySequence("tableIdle", kEndless);
    if (At(14.0f)) Request(1);
}

void CinemaEventBattleOutro16::UpdateGems() {
    NPCEntity* vudi = Vudi();
    tbAnimComponent* vudiAnim = Outro16Anim(vudi);
    NPCEntity* guard = Guard();
    tbAnimComponent* guardAnim = Outro16Anim(guard);
    const f32 t = T();
    if (HasFinished(vudiAnim, "tableWrite")) vudiAnim->PlaySequence("tableIdle", kEndless);
    if (At(2.5f) && vudi) {
        for (int32 i = 0; i < kOutro16Gems; ++i) {
            const tbVector3 at = vudi->GetPosition() +
                                 vudi->ApplyFacingToVector(tbVector3(0.8f, 1.92f + tbRandom::Range(-0.4f, 0.4f), 0));
            auto* gem = new (std::nothrow) RirozudoPickup(m_env, nullptr, at, Outro16GemKind(i));
            if (!gem) continue;
            gem->Launch(tbVector3(13.0f + 0.8f * f32(i), 16.0f + 1.4f * f32(i % 2), 0.0f));
            gem->SetCollectDelay(kOutro16NeverCollect);
            gem->SetTimed(false);
            m_env->AddActor(gem);
            m_pickups[i].Set(gem);
        }
    }
    if (At(3.5f) && guardAnim) guardAnim->PlaySequence("idle", kEndless);
    if (At(4.0f) && guard) {
        if (guardAnim) guardAnim->PlaySequence("walk", kEndless);
        guard->StartWalk(tbVector3(-1.0f, 0.0f, 0.0f), 2.0f);
    }
    if (t > 4.0f && t < 6.0f) {
        m_door.Update(Dt());
        SetDoor(kOutro16DoorRise * m_door.m_value);
    }
    if (t >= 4.0f && guard) {
        for (tbActorRef& ref : m_pickups) {
            auto* gem = static_cast<RirozudoPickup*>(ref.Get());
            if (!gem || gem->GetPosition().x < guard->GetPosition().x - 0.4f) continue;
            gem->GetStateComponent().SetState(kOutro16TakenState);
            ref.Set(nullptr);
        }
    }
    if (At(4.8f) && guard) {
        if (guardAnim) guardAnim->PlaySequence("walk", kEndless);
        guard->StartWalk(tbVector3(1.0f, 0.0f, 0.0f), 2.0f);
    }
    if (At(6.8f)) {
        if (vudiAnim) vudiAnim->PlaySequence("tableButtonPress", kOnce);
        m_door.Start(40, 0.5f);
        m_doorShaken = false;
    }
    if (t > 8.7f) {
        m_door.Update(Dt());
        SetDoor(kOutro16DoorRise - kOutro16DoorRise * m_door.m_value);
        if (m_door.IsDone() && !m_doorShaken) {
            Shake(5.0f, 0.25f);
            m_doorShaken = true;
        }
    }
    if (At(11.0f) && m_bottleAnim) {
        if (vudiAnim) vudiAnim->PlaySequence("tableSnap", kOnce);
        m_bottleAnim->SetVisible(true);
        m_bottleAnim->PlaySequence("spin", kOnce, 2.0f);
        const tbVector3 at = m_bottleAnim->GetPosition();
        AddEffect(new (std::nothrow) AnimEffect(m_env, at, kOutro16MoneyPoof, false));
        AddEffect(new (std::nothrow) AnimEffect(m_env, at + tbVector3(0.0f, 1.6f, 0.0f), kOutro16MoneyPoof, false));
    }
    if (m_bottleAnim && m_bottleAnim->IsVisible() && NoLoopsLeft(m_bottleAnim))
        m_bottleAnim->PlaySequence("idle", kEndless);
    if (At(11.5f) && m_bottleAnim)
        DebrisEffect::SpawnRingBurst(m_env, m_bottleAnim->GetPosition() + tbVector3(0.0f, 0.6f, 0.0f));
    if (t >= 11.6f) Request(2);
}

void CinemaEventBattleOutro16::UpdateLever() {
    tbAnimComponent* vudiAnim = Outro16Anim(Vudi());
    if (vudiAnim && NoLoopsLeft(vudiAnim)) {
        if (vudiAnim->IsPlaying("getUp")) {
            vudiAnim->PlaySequence("idleWindy", kEndless);
        } else if (vudiAnim->IsPlaying("pullLever")) {
            if (m_overlay) m_overlay->SetVisible(true);
            vudiAnim->PlaySequence("laugh", kEndless);
        }
    }
    if (At(3.0f) && m_overlay) {
        m_overlay->SetVisible(true);
        m_overlay->PlaySequence("leverFlip", kOnce, 1.0f, true);
    }
    if (At(4.0f)) {
        if (m_overlay) m_overlay->SetVisible(false);
        if (vudiAnim) vudiAnim->PlaySequence("pullLever", kOnce);
    }
    After(6.0f, 3);
}

void CinemaEventBattleOutro16::UpdateState() {
    switch (State()) {
        case 0: UpdateTable(); break;
        case 1: UpdateGems(); break;
        case 2: UpdateLever(); break;
        case 3: {
            bool moving = false;
            for (int32 i = 0; i < kPillarCount; ++i) moving = moving || (GetPillar(i) && !GetPillar(i)->HasArrived());
            if (T() > 2.6f && !moving) Request(4);
            break;
        }
        case 4: After(2.5f, 5); break;
        default: break;
    }
}
