#include "objects/PotionPillar.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"

namespace {

constexpr uint32 kPotionPillarDefenseMask = 4;
constexpr uint32 kPotionPillarAttackMask = 0;
constexpr f32 kPotionPillarRiderSpeed = 0.65f;
/// Below this spin rate a rider finishes its turn.
constexpr f32 kPotionPillarSettleRate = 0.2f;
constexpr f32 kPotionPillarSeekStep = 1.0f / 60.0f;
constexpr f32 kPotionPillarSpinGain = 4.0f;

}  // namespace

PotionPillar::PotionPillar(tbEnv* env) : tbActor(env, nullptr), m_state(this) {
    SetCullMode(0);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    AddComponent(&m_state, false);
    for (int32 i = 0; i < kPieceCount; ++i) {
        tbAnimComponent* piece =
            LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, -kPieceHeight * f32(i), 0.0f));
        if (!piece) continue;
        piece->PlaySequence(i == 0 ? "Cap" : (i == 1 ? "shaftTop" : "shaft"), -1, 1.0f, false);
        piece->SetVisible(false);
        m_pieces[i] = piece;
    }
    m_combat->Init(env, m_pieces[0], 1.0f, kPotionPillarDefenseMask, kPotionPillarAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_state.SetState(kState_Moving);
    UpdatePillar();
}

PotionPillar::~PotionPillar() { RemoveComponent(&m_state); }

void PotionPillar::StartRise(uint32 curve, f32 seconds, f32 height) {
    m_from = GetPosition();
    m_to = m_from + tbVector3(0.0f, height, 0.0f);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(curve, seconds);
    m_state.SetState(kState_Moving, true);
}

void PotionPillar::SetHeroRider(Player* player) { m_heroRider.Set(player); }

void PotionPillar::SetNpcRider(tbActor* actor, tbAnimComponent* anim) {
    m_npcRider.Set(actor);
    m_npcAnim = actor ? anim : nullptr;
}

void PotionPillar::SetThirdRider(tbActor* actor, tbAnimComponent* anim, const char* sequence) {
    m_third.actor.Set(actor);
    m_third.anim = actor ? anim : nullptr;
    m_riderSequence = sequence;
}

void PotionPillar::SetFourthRider(tbActor* actor, tbAnimComponent* anim) {
    m_fourth.actor.Set(actor);
    m_fourth.anim = actor ? anim : nullptr;
}

void PotionPillar::SetFifthRider(tbActor* actor, tbAnimComponent* anim) {
    m_fifth.actor.Set(actor);
    m_fifth.anim = actor ? anim : nullptr;
}

void PotionPillar::ClearRiders() {
    m_heroRider.Set(nullptr);
    SetNpcRider(nullptr, nullptr);
    SetThirdRider(nullptr, nullptr, nullptr);
    SetFourthRider(nullptr, nullptr);
    SetFifthRider(nullptr, nullptr);
}

Player* PotionPillar::GetHeroRider() const { return static_cast<Player*>(m_heroRider.Get()); }

void PotionPillar::OnEnterState() {
    if (m_state.GetState() == kState_Moving) m_combat->SetAttackMask(kPotionPillarAttackMask);
}

void PotionPillar::UpdateState() {
    if (m_state.GetState() == kState_Moving) UpdatePillar();
}

void PotionPillar::SettleSpin(tbAnimComponent* anim, const char* spin) {
    if (!anim) return;
    anim->SetSpeed(kPotionPillarRiderSpeed * m_spin);
    if (m_spin > kPotionPillarSettleRate || !anim->IsPlaying(spin)) return;
    const int32 frame = anim->GetFrame();
    const int32 count = anim->GetFrameCount();
    if (frame > 0 && frame < count - 1) {
        // Back to the nearer end of the spin.
        anim->SetSpeed(frame < count / 2 ? -1.0f : 1.0f);
        m_turning = 1;
    } else {
        anim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void PotionPillar::CarryRider(tbActor* actor, tbAnimComponent* anim, f32 height, const char* spin) {
    const f32 top = GetPosition().y + height;
    if (!m_carrying && actor->GetPosition().y < top) m_carrying = 1;
    if (!m_carrying) return;
    const tbVector3 at = actor->GetPosition();
    actor->SetPosition(tbVector3(at.x, top, at.z));
    if (anim && spin && m_spin > kPotionPillarSettleRate && !anim->IsPlaying(spin))
        anim->PlaySequence(spin, -1, 1.0f, false);
    SettleSpin(anim, spin);
}

void PotionPillar::UpdatePillar() {
    m_turning = 0;
    const f32 lastY = GetPosition().y;
    if (!m_frozen) {
        m_tween.Update(GetDeltaTime());
    } else if (m_slideBack && m_tween.m_value < 1.0f) {
        const f32 value = std::min(std::max(m_tween.m_value - kSlideBackRate * GetDeltaTime(), 0.0f), 1.0f);
        m_tween.SeekToValue(value, kPotionPillarSeekStep, true);
        m_tween.m_progress = value;
    }
    SetPosition(m_from + (m_to - m_from) * m_tween.m_value);
    const f32 y = GetPosition().y;
    m_spin = std::min(std::fabs(y - lastY) * kPotionPillarSpinGain, 1.0f) * kMaxSpin;

    if (Player* hero = GetHeroRider()) {
        const f32 top = y + kHeroRiderHeight + m_riderLift;
        if (!m_carrying && hero->GetPosition().y < top) m_carrying = 1;
        if (m_carrying) {
            hero->ReturnToIdle(false);
            if (tbPhysicsComponentBox2D* body = hero->GetBody()) {
                body->SetCollisionFilter(0, 0);
                tbPhysicsUtils::SetBodyVelocity(body, tbVector3());
            }
            hero->GetFlags().ClearFlags(Player::kCondition_CatapultClear);
            const tbVector3 at = hero->GetPosition();
            hero->SetPosition(tbVector3(at.x, top, at.z), false);
            tbAnimComponent* anim = hero->GetAnim();
            if (anim && !anim->IsPlaying("tippingSpin") && m_spin > kPotionPillarSettleRate)
                hero->PlayAnim("tippingSpin", -1, 1.0f, 0);
            SettleSpin(anim, "tippingSpin");
        }
    }
    if (tbActor* npc = m_npcRider.Get()) CarryRider(npc, m_npcAnim, kNpcRiderHeight, "laughTurn");
    if (tbActor* third = m_third.actor.Get())
        CarryRider(third, m_third.anim, kNpcRiderHeight + m_riderLift, m_riderSequence);
    if (tbActor* fourth = m_fourth.actor.Get()) CarryRider(fourth, m_fourth.anim, kNpcRiderHeight, "turn");
    if (tbActor* fifth = m_fifth.actor.Get()) CarryRider(fifth, m_fifth.anim, kFifthRiderHeight, "turn");

    for (int32 i = 0; i < kPieceCount; ++i) {
        tbAnimComponent* piece = m_pieces[i];
        if (!piece) continue;
        piece->SetOffset(tbVector3(0.0f, -kPieceHeight * f32(i), m_pieceDepth - GetPosition().z));
        piece->SetVisible(true);
        piece->SetSpeed(m_spin);
    }
}
