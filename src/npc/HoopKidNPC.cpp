#include "npc/HoopKidNPC.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "npc/HoopObject.h"
#include "npc/NPCComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kHoopKidSpriteDepth = 1.95f;

}  // namespace

HoopKidNPC::HoopKidNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                       int32 spawnValue)
    : NPCEntity(env, spawnPoint, position, scale, spawnValue) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    if (IsDestroyPending()) return;
    if (tbAnimComponent* anim = GetAnim()) {
        const tbVector3 offset = anim->GetOffset();
        anim->SetOffset(tbVector3(offset.x, offset.y, kHoopKidSpriteDepth));
    }
    PlaySequence("walk", -1);
    // The kid stands on its feet; the hoop's place is its centre, so it starts resting on the
    // kid's floor rather than sunk into it.
    const tbVector3 at =
        GetPosition() + MakeFacingVector(kHoopOffset, 0.0f) + tbVector3(0.0f, HoopObject::kHalfSize, 0.0f);
    auto* hoop = new (std::nothrow) HoopObject(env, GetSpawnPoint(), at, IsFacingLeft());
    if (!hoop || !env) {
        delete hoop;
        return;
    }
    env->AddActor(hoop);
    m_hoop.Set(hoop);
}

HoopObject* HoopKidNPC::GetHoop() const { return static_cast<HoopObject*>(m_hoop.Get()); }

bool HoopKidNPC::IsNamed(const char* name) const { return name && std::strcmp(name, kName) == 0; }

void HoopKidNPC::SetAnimRate(f32 rate) {
    if (tbAnimComponent* anim = GetAnim()) anim->SetSpeed(rate);
}

void HoopKidNPC::Update(float dt) {
    m_sinceKick += dt;
    m_turnTimer += dt;
    if (m_giveUpTime <= 0.0f) {
        Play(dt, GetHoop());
    } else {
        GiveUp(dt);
    }
    NPCEntity::Update(dt);
}

void HoopKidNPC::Play(f32 dt, HoopObject* hoop) {
    NPCComponent& talk = GetNPCComponent();
    if (hoop && hoop->IsGone()) {
        // The line the kid says about its lost hoop replaces whatever it said before, once.
        talk.SetDialogueKey(kGiveUpDialogue);
        talk.m_dialogCount = 0;
        talk.SetTalkRequested(true);
        m_giveUpTime = dt;
        SetAnimRate(1.0f);
        return;
    }
    if (!hoop || talk.IsTalking()) return;
    const tbVector3 at = GetPosition();
    const tbVector3 toy = hoop->GetPosition();
    const f32 dx = std::fabs(toy.x - at.x);
    const f32 dy = std::fabs(toy.y - at.y);
    if (m_sinceKick >= kKickWait && dx < kKickReachX && dy < kKickReachY) {
        m_running = 0;
        SetAnimRate(1.0f);
        m_sinceKick = 0.0f;
        f32 direction = 1.0f;
        if (m_turnTimer >= kTurnBackTime) {
            direction = -1.0f;
            m_turnTimer = 0.0f;
        }
        hoop->Kick(ApplyFacing(direction));
        ++m_kicks;
    } else if (dx > kTurnX) {
        FaceTowardX(toy.x);
    }
    if (!m_running && dx > kRunX) {
        m_running = 1;
        SetAnimRate(kRunRate);
    }
    if (dt != 0.0f) MoveByVelocity(MakeFacingVector(m_running ? kRunSpeed : kWalkSpeed, 0.0f));
}

void HoopKidNPC::GiveUp(f32 dt) {
    const f32 t = m_giveUpTime + dt;
    m_giveUpTime = t;
    HoopObject* hoop = GetHoop();
    if (!hoop) return;
    if (t <= kGiveUpWalk) {
        FaceTowardX(hoop->GetPosition().x);
        if (dt != 0.0f) MoveByVelocity(MakeFacingVector(kWalkSpeed * (1.0f - t / kGiveUpSlowing), 0.0f));
        return;
    }
    m_hoop.Set(nullptr);
    PlaySequence("idle", -1);
}
