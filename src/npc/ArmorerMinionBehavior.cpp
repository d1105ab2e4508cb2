#include "npc/ArmorerMinionBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kMinionStartBeyond = 5.0f, kMinionStartSpread = 4.0f;
constexpr f32 kMinionRunBeyond = 1.0f, kMinionRunSpread = 7.0f;
constexpr f32 kMinionRunSpeed = 15.0f, kMinionRunSpeedSpread = 5.0f;
constexpr f32 kMinionRunRate = 2.0f, kMinionRunRateSpread = 1.0f;
constexpr f32 kMinionShake = 3.0f, kMinionShakeTime = 0.5f;

}  // namespace

ArmorerMinionBehavior::ArmorerMinionBehavior(const Context& context) : NPCBehavior(context) {
    NPCEntity* npc = GetNPC();
    m_homeSpot = npc->GetPosition();
    const gkEnv* screen = dynamic_cast<const gkEnv*>(context.env);
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbVector3 marker = spawns ? spawns->GetMarkerPosition("marker_lr") : tbVector3();
    m_runStart = marker + tbVector3(kMinionStartBeyond + tbRandom::Float(kMinionStartSpread), 0.0f, 0.0f);
    tbSpawnPoint* point = context.spawnPoint;
    m_facesLeft = point && point->GetCreationVector().x < 0.0f ? 1 : 0;
    if (point && point->GetKeptValue(0) == kCalled) {
        StartRun();
        m_runPending = 1;
    }
}

void ArmorerMinionBehavior::HoldBody() {
    if (tbPhysicsComponentBox2D* body = GetNPC()->GetPhysics()) {
        body->SetGravityScale(0.0f);
        body->SetLinearVelocity(tbVector3());
    }
}

void ArmorerMinionBehavior::StartRun() {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    component->m_interactEnabled = false;
    m_savedWanderRange = npc->GetWanderRange();
    npc->FaceLeft();
    m_running = 1;
    m_homeSpot = npc->GetPosition();
    m_runStart.x += kMinionRunBeyond + tbRandom::Float(kMinionRunSpread);
    npc->PlaySequence("walk", -1, kMinionRunRate + tbRandom::Float(kMinionRunRateSpread));
    m_velocity = tbVector3(-(kMinionRunSpeed + tbRandom::Float(kMinionRunSpeedSpread)), 0.0f, 0.0f);
    HoldBody();
    npc->SetCullMode(tbActor::kCull_Never);
    if (tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr)
        camera->AddShake(kMinionShake, kMinionShakeTime);
    npc->SetWalkSpeed(0.0f);
    npc->SetWanderTimer(0.0f);
    npc->SetPosition(m_runStart);
}

void ArmorerMinionBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    if (!npc || npc->IsDestroyPending()) return;
    tbSpawnPoint* point = m_context.spawnPoint;
    if (!m_firstUpdateDone) {
        m_firstUpdateDone = 1;
        if (point && point->GetKeptValue(0) == kCalled) {
            point->SetKeptValue(0, 0.0f);
        } else if (!(g_saveSlot.uDialogueFlags & kMet)) {
            if (point) point->SetPersistMode(kGonePersistMode);
            npc->Destroy();
            return;
        }
    }
    if (!m_running) return;
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity = m_velocity + half;
    npc->SetPosition(npc->GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + half;
    if (tbAnimComponent* anim = npc->GetAnim()) anim->SetVisible(true);
    npc->FaceLeft();
    HoldBody();
    if (m_homeSpot.x < npc->GetPosition().x) return;
    npc->SetCullMode(tbActor::kCull_OutsideActive);
    npc->SetPosition(tbVector3(m_homeSpot.x, m_homeSpot.y, npc->GetPosition().z));
    if (m_facesLeft) {
        npc->FaceLeft();
    } else {
        npc->FaceRight();
    }
    npc->SetWalkSpeed(1.0f);
    npc->SetWanderTimer(f32(tbRandom::Next() % 31 + 138) / 60.0f);
    m_running = 0;
    npc->PlaySequence("idle", -1);
    GetNPCComponent()->m_interactEnabled = true;
    npc->SetWanderRange(m_savedWanderRange);
    if (npc->IsWalking()) npc->PlaySequence("walk", -1, 1.0f, true);
}
