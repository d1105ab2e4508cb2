#include "npc/PlayInstrumentBattleBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCEntity.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBattleMusicianShake = 5.0f, kBattleMusicianShakeTime = 0.4f;

}  // namespace

PlayInstrumentBattleBehavior::PlayInstrumentBattleBehavior(const Context& context) : MusicianBehavior(context) {
    m_idleTimer = kFirstWait + tbRandom::Float(kFirstWaitSpread);
    NPCEntity* npc = GetNPC();
    npc->SetTypeKey(kTypeKey);
    SetDepth(kIdleDepth);
    for (int32 side = 0; side < 2; ++side) {
        WindSource& wind = m_wind[side];
        wind.SetActive(false);
        wind.m_strength = kWindStrength;
        wind.m_maxSpeed = kWindRange;
        wind.m_direction = tbVector3(side == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        npc->AddComponent(&wind, false);
    }
    // The versus stages have their musician only by the stage's option; no match sets it yet.
    const gkEnv* screen = dynamic_cast<gkEnv*>(context.env);
    if (screen && screen->IsModeBattle()) npc->Destroy();
}

PlayInstrumentBattleBehavior::~PlayInstrumentBattleBehavior() {
    SetWindActive(false);
    NPCEntity* npc = GetNPC();
    for (WindSource& wind : m_wind) npc->RemoveComponent(&wind);
}

void PlayInstrumentBattleBehavior::SetDepth(f32 z) {
    if (tbAnimComponent* anim = GetNPC()->GetAnim()) {
        tbVector3 offset = anim->GetOffset();
        offset.z = z;
        anim->SetOffset(offset);
    }
}

void PlayInstrumentBattleBehavior::SetWindActive(bool on) {
    for (WindSource& wind : m_wind) {
        if (wind.IsActive() != on) wind.SetActive(on);
    }
}

void PlayInstrumentBattleBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    tbAnimComponent* anim = npc->GetAnim();
    if (!anim || npc->IsDestroyPending()) return;
    CountNoteCooldown(dt);
    if (npc->IsPlaying("timeOut")) {
        SetDepth(kPlayingDepth);
        UpdateNotes(1, kNoteGap);
        const tbVector3 centre = npc->GetPosition() + tbVector3(0.0f, kWindRaise, 0.0f);
        for (int32 side = 0; side < 2; ++side) {
            const f32 shift = side == 0 ? -kWindHalfWidth : kWindHalfWidth;
            m_wind[side].SetArea(tbShape(centre + tbVector3(shift, 0.0f, 0.0f), kWindHalfWidth, kWindHalfHeight, 1.0f));
        }
        SetWindActive(anim->GetPlayTime() >= kWindAfter);
        if (IsSfxFrame()) {
            DebrisEffect::SpawnSoundPulses(m_context.env, npc->GetPosition());
            PlaySound(kBeatSound);
            if (tbGameCamera* camera = m_context.env->GetGameCamera())
                camera->AddShake(kBattleMusicianShake, kBattleMusicianShakeTime);
        }
    } else {
        SetWindActive(false);
    }
    gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(m_origin);
    if (nearest && npc->IsPlaying("idle")) {
        if (std::fabs(m_origin.x - nearest->GetActor()->GetPosition().x) <= kNearRange && m_idleTimer > 0.0f)
            m_idleTimer -= dt;
        if (m_idleTimer <= 0.0f) {
            m_idleTimer = kFirstWait + f32(tbRandom::Next()) / 2147483647.0f * kNextWaitSpread;
            PlaySound(kStartSound);
            npc->PlaySequence("timeOut", 1, 1.0f, true);
        }
    }
    if (anim->GetLoopsRemaining() == 0) {
        SetDepth(kIdleDepth);
        SetWindActive(false);
        npc->PlaySequence("idle", -1);
    }
}
