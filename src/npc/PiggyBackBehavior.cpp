#include "npc/PiggyBackBehavior.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"

namespace {

constexpr f32 kPiggyBackOnTop = -0.3f;
constexpr f32 kPiggyBackBodyDepth = 0.5f;
constexpr int32 kPiggyBackLatchFighter = 7, kPiggyBackLatchState = 105;
constexpr int32 kPiggyBackSpinFighter = 10, kPiggyBackSpinState = 114;
constexpr int32 kPiggyBackRestoreBattle = 4, kPiggyBackRestore = 2;
constexpr int32 kPiggyBackHold = 10;

}  // namespace

PiggyBackBehavior::PiggyBackBehavior(const Context& context) : NPCBehavior(context) {
    NPCEntity* npc = GetNPC();
    tbAnimComponent* anim = npc->GetAnim();
    tbVector3 half(0.5f, 0.5f, kPiggyBackBodyDepth);
    if (anim) {
        const tbVector3 node = anim->GetRectNodePosition("world_collision");
        m_nodeOffset = tbVector3(node.x, node.y, 0.0f);
        const tbVector3 size = anim->GetRectNodeSize("world_collision");
        half = tbVector3(size.x, size.y, kPiggyBackBodyDepth);
    }
    m_lastTarget = Target();
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(context.env);
    if (world)
        m_platformBody =
            tbPhysicsUtils::CreateCharacterBody(world, nullptr, tbCharacterBodyDef(m_lastTarget, half).Priority(1));
    if (!m_platformBody) {
        tbLog("PiggyBackBehavior: no physics on the screen; the NPC carries nobody\n");
        return;
    }
    m_platformBody->SetCollisionFilter(kBodyCategory, 0);
    m_platformBody->SetContactListener(this);
    npc->AddComponent(m_platformBody, true);
    const gkEnv* screen = dynamic_cast<const gkEnv*>(context.env);
    if (screen && screen->IsModeBattle()) {
        m_battle = 1;
        m_platformBody->AddCollisionFlags(0, uint32(kBattleFlags));
    }
}

PiggyBackBehavior::~PiggyBackBehavior() {
    if (m_platformBody) m_platformBody->SetContactListener(nullptr);
}

tbVector3 PiggyBackBehavior::Target() const {
    const NPCEntity* npc = GetNPC();
    const tbAnimComponent* anim = npc->GetAnim();
    return npc->GetPosition() + m_nodeOffset + (anim ? anim->GetOffset() : tbVector3());
}

bool PiggyBackBehavior::IsPlayerInGrabState(const Player& player) {
    const int32 state = player.GetState().GetState();
    return state == kGrabState || state == kGrabbedState;
}

bool PiggyBackBehavior::IsFighterLatched(const Player& player) {
    return player.GetCharacterType() == kPiggyBackLatchFighter && player.GetState().GetState() == kPiggyBackLatchState;
}

void PiggyBackBehavior::OnCollision(const tbCollisionContact& contact) {
    if (!contact.other || contact.normal.y >= kPiggyBackOnTop) return;
    auto* owner = reinterpret_cast<tbActor*>(contact.other->GetUserIndex());
    if (!owner) return;
    if (owner->GetTypeKey() == kCarriedTypeKey) {
        m_touched = 1;
        return;
    }
    auto* character = dynamic_cast<tbPhysicsCharacterBox2D*>(contact.other);
    auto* player = owner->GetTypeKey() == kPlayerTypeKey ? dynamic_cast<Player*>(owner) : nullptr;
    if (!character || !player || character->GetStepDisplacement().y > 0.0f || IsPlayerInGrabState(*player)) return;
    const int32 id = player->GetCharacterType();
    if (id == kPiggyBackSpinFighter && player->GetState().GetState() == kPiggyBackSpinState) return;
    if (IsFighterLatched(*player)) m_holdFrames = kPiggyBackHold;
    const bool flagged = ((contact.other->GetCollisionFlags() >> 32) & 0x100u) != 0;
    if (!flagged || (contact.other->WasOnGround() && contact.other->IsOnGround() && m_ridden)) {
        m_touched = 1;
        const int32 index = player->GetPlayerIndex();
        if (index >= 0 && index < kMaxRiders) m_riders[index] = player;
    }
}

void PiggyBackBehavior::SetDepth(f32 z) {
    if (tbAnimComponent* anim = GetNPC()->GetAnim()) {
        tbVector3 offset = anim->GetOffset();
        offset.z = z;
        anim->SetOffset(offset);
    }
}

void PiggyBackBehavior::MoveBody(f32 dt) {
    if (!m_platformBody) return;
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    if (anim && anim->HasFrameChanged()) {
        const tbVector3 node = anim->GetRectNodePosition("world_collision");
        m_nodeOffset = tbVector3(node.x, node.y, 0.0f);
    }
    const tbVector3 target = Target();
    if (dt == 0.0f) {
        m_platformBody->SetPosition(m_platformBody->GetPosition() + (target - m_lastTarget));
    } else {
        m_platformBody->AddMovement((target - m_lastTarget) * (1.0f / dt));
    }
    m_lastTarget = target;
}

void PiggyBackBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    if (!npc || npc->IsDestroyPending()) return;
    bool pressed = m_platformBody && m_platformBody->IsTouchingCeiling();
    if (m_battle) {
        pressed = m_touched != 0;
        for (Player* rider : m_riders) {
            if (rider && IsFighterLatched(*rider)) m_holdFrames = kPiggyBackHold;
        }
    }
    m_touched = 0;
    if (pressed || m_holdFrames > 0) {
        if (!m_ridden) {
            npc->PlaySequence("standOn", -1);
            npc->SetIdleWalkAnims("standOn", "standOn");
            npc->SetWalkSpeed(kRiddenWalkSpeed);
            m_ridden = 1;
            SetDepth(kRiddenDepth);
            m_restoreFrames = 0;
        }
    } else if (m_ridden) {
        m_ridden = 0;
        m_restoreFrames = m_battle ? kPiggyBackRestoreBattle : kPiggyBackRestore;
    }
    if (m_holdFrames > 0) --m_holdFrames;
    if (m_restoreFrames > 0 && --m_restoreFrames == 0) {
        npc->SetIdleWalkAnims("idle", "walk");
        npc->SetWalkSpeed(1.0f);
        npc->PlaySequence(npc->IsWalking() ? "walk" : "idle", -1);
        SetDepth(kFreeDepth);
    }
    MoveBody(dt);
    for (Player*& rider : m_riders) rider = nullptr;
}
