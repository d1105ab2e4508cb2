#include "npc/EdgeFarmerBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerFlags.h"
#include "player/Player.h"

EdgeFarmerBehavior::EdgeFarmerBehavior(const Context& context) : NPCBehavior(context) {}

void EdgeFarmerBehavior::StartPraise(const char* key, f32 speed, bool slash, uint32 paidBit) {
    SetKey(key);
    if (m_context.npc) m_context.npc->PlaySequence("praiseIntro", 1, speed, true);
    m_praising = true;
    m_praiseSlash = slash;
    if (!TowerFlags::Has(paidBit) && m_context.component) m_context.component->m_tipAmount = kPraiseTip;
}

void EdgeFarmerBehavior::Update(float dt) {
    NPCEntity* npc = m_context.npc;
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!npc || !component || !anim) return;
    Player* hero = GetMainPlayer();
    const bool praisePlaying = npc->IsPlaying("praiseIdle") || npc->IsPlaying("praiseIntro");
    if (m_praising || component->m_talking) {
        if (anim->GetLoopsRemaining() == 0) {
            if (npc->IsPlaying("praiseIntro")) {
                npc->PlaySequence("praiseIdle", -1);
            } else if (npc->IsPlaying("praiseOutro")) {
                m_praising = false;
                npc->PlaySequence("idle", -1);
            }
        }
        if (praisePlaying && hero) npc->FaceTowardX(hero->GetPosition().x);
        if (component->m_talking) {
            m_wasTalking = true;
        } else if (m_wasTalking) {
            m_wasTalking = false;
            if (npc->IsPlaying("praiseIdle") || npc->IsPlaying("praiseIntro")) {
                TowerFlags::Set(m_praiseSlash ? TowerFlags::kTower_FarmerSlash : TowerFlags::kTower_FarmerPose);
                npc->PlaySequence("praiseOutro", 1);
            }
        }
        return;
    }
    const bool near = hero && std::fabs(hero->GetPosition().x - npc->GetPosition().x) < kNearX;
    const tbAnimComponent* heroAnim = hero ? hero->GetAnim() : nullptr;
    if (near && heroAnim && heroAnim->IsPlaying(kHeroPoseSequence)) {
        m_poseTime += dt;
        npc->FaceTowardX(hero->GetPosition().x);
    } else {
        m_poseTime = 0.0f;
    }
    if (near && hero->GetPlayerState() == kHeroState_RailSlash) {
        m_slashTime += dt;
        npc->FaceTowardX(hero->GetPosition().x);
    } else {
        m_slashTime = 0.0f;
    }
    if (m_slashTime > kSlashSeconds) {
        StartPraise("EdgeFarmer_03", kSlashPraiseSpeed, true, TowerFlags::kTower_FarmerSlash);
    } else if (m_slashTime > 0.0f && !npc->IsPlaying("watching")) {
        npc->PlaySequence("watching", -1);
    }
    if (m_poseTime > kPoseSeconds) {
        StartPraise("EdgeFarmer_02", 1.0f, false, TowerFlags::kTower_FarmerPose);
    } else if (m_poseTime > 0.0f && !npc->IsPlaying("watching")) {
        npc->PlaySequence("watching", -1);
    }
    if (m_poseTime <= 0.0f && m_slashTime <= 0.0f && !npc->IsPlaying("idle")) npc->PlaySequence("idle", -1);
    m_wasTalking = false;
}
