#include "npc/PlayInstrumentBehavior.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kInstrumentGemAhead = 1.6f, kInstrumentGemScatter = 0.25f;
constexpr f32 kInstrumentGemSpeedMin = 4.0f, kInstrumentGemSpeedMax = 8.0f;
constexpr f32 kInstrumentGemRiseMin = 20.0f, kInstrumentGemRiseMax = 25.0f;

}  // namespace

void PlayInstrumentBehavior::ThrowGem() {
    NPCEntity* npc = GetNPC();
    const f32 side = npc->IsFacingLeft() ? -1.0f : 1.0f;
    const tbVector3 at =
        npc->GetPosition() +
        tbVector3(kInstrumentGemAhead * side + tbRandom::Range(-kInstrumentGemScatter, kInstrumentGemScatter),
                  tbRandom::Range(-kInstrumentGemScatter, kInstrumentGemScatter), 0.0f);
    auto* gem = new (std::nothrow) ItemPickup(m_context.env, nullptr, at, kGemItem);
    if (!gem) return;
    m_context.env->AddActor(gem);
    gem->Launch(tbVector3(tbRandom::Range(kInstrumentGemSpeedMin, kInstrumentGemSpeedMax) * side,
                          tbRandom::Range(kInstrumentGemRiseMin, kInstrumentGemRiseMax), 0.0f));
}

void PlayInstrumentBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    tbAnimComponent* anim = npc->GetAnim();
    if (!anim || npc->IsDestroyPending()) return;
    CountNoteCooldown(dt);
    if (npc->IsPlaying("timeOut")) {
        UpdateNotes(1, kNoteGap);
        if (IsSfxFrame()) {
            PlaySound(kBeatSound);
            if (tbGameCamera* camera = m_context.env->GetGameCamera()) camera->AddShake(kShake, kShakeTime);
            ThrowGem();
        }
    }
    gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(m_origin);
    const Player* hero = nearest ? dynamic_cast<const Player*>(nearest) : nullptr;
    if (hero && npc->IsPlaying("idle")) {
        const bool performing = hero->IsPerforming();
        if (std::fabs(m_origin.x - hero->GetPosition().x) <= kNearRange && performing) m_answerPending = 1;
        if (m_answerPending && !performing) {
            m_answerPending = 0;
            npc->PlaySequence("timeOut", 1, 1.0f, true);
        }
    }
    if (anim->GetLoopsRemaining() == 0) npc->PlaySequence("idle", -1);
}
