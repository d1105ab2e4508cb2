// The giant mirror's eyes, pupil and mace blob, its queue of eye attacks and the two schedulers
// that feed it: a shuffled order with rests in the mirror form, a fixed step sequence in the
// monster form.
#include "fighters/GigaMirrorBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "fighters/GigaMirrorAttack.h"
#include "framework/ObjectUtil.h"
#include "math/tbRandom.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kMirrorOrder[4] = {GigaMirrorAttack::kKind_Lanterns, GigaMirrorAttack::kKind_FlashVolley,
                                   GigaMirrorAttack::kKind_Backward, GigaMirrorAttack::kKind_SmallVolley};
constexpr int32 kMonsterOrder[4] = {GigaMirrorAttack::kKind_Mace, GigaMirrorAttack::kKind_SpiralDown,
                                    GigaMirrorAttack::kKind_Fan, GigaMirrorAttack::kKind_SpiralUp};
/// The monster form's steps: an eye attack, a beam, an eye attack, a clone, thrown floor blocks.
enum GigaStep : int32 { kGigaStep_Attack = 0, kGigaStep_Beam = 1, kGigaStep_Clone = 2, kGigaStep_Floor = 3 };
constexpr int32 kGigaSteps[5] = {kGigaStep_Attack, kGigaStep_Beam, kGigaStep_Attack, kGigaStep_Clone, kGigaStep_Floor};
constexpr int32 kGigaMaceSound = 354;
constexpr f32 kGigaLookMargin = 3.2f, kGigaLookDeadZone = 0.1f, kGigaLookSpeed = 1.0f;

}  // namespace

void GigaMirrorBoss::QueueAttack(f32 startDelay, int32 kind) {
    auto* attack = new (std::nothrow) GigaMirrorAttack(this, startDelay, kind);
    if (attack) m_attackQueue.PushBack(&attack->node);
}

GigaMirrorAttack* GigaMirrorBoss::GetFirstAttack() const { return m_attackQueue.FrontItem<GigaMirrorAttack>(); }

void GigaMirrorBoss::ClearAttackQueue() {
    while (GigaMirrorAttack* attack = m_attackQueue.FrontItem<GigaMirrorAttack>()) {
        attack->node.Unlink();
        delete attack;
    }
}

int32 GigaMirrorBoss::NextAttackKind() {
    if (m_attackOrderNext >= m_attackOrderCount || m_attackOrderMonster != m_monsterForm) {
        const int32* order = m_monsterForm ? kMonsterOrder : kMirrorOrder;
        std::copy(order, order + 4, m_attackOrder);
        m_attackOrderCount = 4;
        m_attackOrderNext = 0;
        if (!m_monsterForm && m_attackOrderBuilt && !m_attackOrderMonster) ObjectUtil::ShuffleArray(4, m_attackOrder);
        m_attackOrderBuilt = !m_monsterForm;
        m_attackOrderMonster = m_monsterForm;
    }
    return m_attackOrder[m_attackOrderNext++];
}

void GigaMirrorBoss::EndAttack(GigaMirrorAttack* attack) {
    (void)attack;
    if (m_pupil && !m_pupil->IsPlaying("monsterIdlePupil")) PlayPupil("monsterIdlePupil");
    for (int32 eye = 0; eye < kEyeCount; ++eye) PlayEye(eye, m_eyeIsLarge[eye] ? "eyeLargeIdle" : "eyeSmallIdle");
}

void GigaMirrorBoss::UpdateEyes(f32 dt) {
    for (int32 eye = 0; eye < kEyeCount; ++eye) {
        tbAnimComponent* anim = m_eyes[eye];
        if (!anim) continue;
        anim->SetOffset(m_eyeOffsets[eye] + m_bodyShift);
        if (!m_monsterForm) continue;
        const char* idle = m_eyeIsLarge[eye] ? "eyeLargeIdle" : "eyeSmallIdle";
        const char* blink = m_eyeIsLarge[eye] ? "eyeLargeBlink" : "eyeSmallBlink";
        if (anim->IsPlaying(idle)) {
            m_eyeBlinkTime[eye] -= dt;
            if (m_eyeBlinkTime[eye] <= 0.0f) {
                anim->PlaySequence(blink, 1, 1.0f, true);
                m_eyeBlinkTime[eye] = tbRandom::RangeF(0.5f, 4.0f);
            }
        } else if (anim->IsPlaying(blink) && anim->GetLoopsRemaining() == 0) {
            anim->PlaySequence(idle, -1, 1.0f, true);
        }
    }
}

void GigaMirrorBoss::UpdatePupil(f32 dt) {
    if (m_state.GetState() == kState_Reveal || m_defeated) return;
    const tbVector3 target = GetTargetPosition();
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        tbShape view;
        camera->GetBoundsAtPoint(view, camera->GetPosition(), false);
        const tbVector3& c = view.GetCenterRef();
        const tbVector3& h = view.GetHalfExtentsRef();
        const f32 left = c.x - h.x + kGigaLookMargin, right = c.x + h.x - kGigaLookMargin;
        const f32 bottom = c.y - h.y + kGigaLookMargin, top = c.y + h.y - kGigaLookMargin;
        const f32 tx = right > left ? std::clamp((target.x - left) / (right - left), 0.0f, 1.0f) : 0.5f;
        const f32 ty = top > bottom ? std::clamp((target.y - bottom) / (top - bottom), 0.0f, 1.0f) : 0.5f;
        const f32 goal[2] = {2.0f * tx - 1.0f, 2.0f * ty - 1.0f};
        f32* look[2] = {&m_lookDir.x, &m_lookDir.y};
        for (int32 axis = 0; axis < 2; ++axis) {
            const f32 d = goal[axis] - *look[axis];
            if (std::fabs(d) < kGigaLookDeadZone) continue;
            const f32 step = std::min(std::fabs(d), kGigaLookSpeed * dt);
            *look[axis] += d > 0.0f ? step : -step;
        }
    }
    const tbVector3 throat = m_throat ? m_throat->GetOffset() : tbVector3();
    if (m_pupil) m_pupil->SetOffset(throat + tbVector3(1.2f * m_lookDir.x, 0.2f * m_lookDir.y, -0.05f));
}

void GigaMirrorBoss::UpdateMaceBlob() {
    if (!m_maceBlob) return;
    if (m_attackQueue.IsEmpty() && m_maceBlob->IsVisible() && !m_maceBlob->IsPlaying("maceBlobOutro"))
        m_maceBlob->PlaySequence("maceBlobOutro", 1, 1.0f, true);
    if (m_maceBlob->IsPlaying("maceBlobOutro") && m_maceBlob->GetLoopsRemaining() == 0) m_maceBlob->SetVisible(false);
}

void GigaMirrorBoss::UpdateAttackQueue(f32 dt) {
    const bool allowed = m_attackHoldTime <= 0.0f;
    tbListNode* node = m_attackQueue.GetHead();
    while (node) {
        tbListNode* next = node->GetNext();
        auto* attack = node->Get<GigaMirrorAttack>();
        bool ended = false;
        if (attack->timeLeft <= 0.0f) {
            if (allowed && attack->startDelay > 0.0f) {
                attack->startDelay -= dt;
                if (attack->startDelay <= 0.0f) StartQueuedAttack(attack);
            }
            ended = !allowed && attack->startDelay <= 0.0f;
        } else {
            if (attack->kind == GigaMirrorAttack::kKind_Mace && m_maceBlob) UpdateMaceBlob(*attack);
            attack->Update(dt);
            attack->timeLeft -= dt;
            ended = attack->timeLeft <= 0.0f || !allowed;
        }
        if (ended) {
            if (attack->kind == GigaMirrorAttack::kKind_Mace && m_maceBlob)
                m_maceBlob->PlaySequence("maceBlobOutro", 1, 1.0f, true);
            EndAttack(attack);
            attack->node.Unlink();
            delete attack;
        }
        node = next;
    }
}

// A mace attack starts with its sound and the blob's intro.
void GigaMirrorBoss::StartQueuedAttack(GigaMirrorAttack* attack) {
    attack->Start();
    if (attack->kind != GigaMirrorAttack::kKind_Mace) return;
    PlaySound(kGigaMaceSound);
    if (m_maceBlob) {
        m_maceBlob->PlaySequence("maceBlobIntro", 1, 1.0f, true);
        m_maceBlob->SetVisible(true);
    }
}

// The blob shoots with each of the mace's shots and idles between them.
void GigaMirrorBoss::UpdateMaceBlob(const GigaMirrorAttack& attack) {
    if (attack.fireTimer <= 0.0f) {
        if (tbEnv* env = GetEnv()) DebrisEffect::SpawnRipples(env, GetPosition().x, GetPosition().y, GetPosition().z);
        m_maceBlob->PlaySequence("maceBlobShoot", 1, 1.0f, true);
    }
    if ((m_maceBlob->IsPlaying("maceBlobShoot") || m_maceBlob->IsPlaying("maceBlobIntro")) &&
        m_maceBlob->GetLoopsRemaining() == 0)
        m_maceBlob->PlaySequence("maceBlobIdle", -1, 1.0f, true);
}

void GigaMirrorBoss::UpdateMirrorSchedule(f32 dt) {
    if (m_attackHoldTime > 0.0f) {
        m_attackHoldTime -= dt;
        // The hold ends early once the clone that raised it is gone.
        if (m_attackHoldTime <= 6.0f && !IsCloneAlive()) {
            m_attackHoldTime = 0.0f;
            if (m_attackRestTime > 0.2f) m_attackRestTime = 0.1f;
        }
        return;
    }
    if (!m_attackQueue.IsEmpty() || m_attackRestTime <= 0.0f) return;
    m_attackRestTime -= dt;
    if (m_attackRestTime > 0.0f) return;
    QueueAttack(GigaMirrorAttack::kQueueDelay, NextAttackKind());
    m_attackRestTime = RestFor(BattleSettings::GetOptions().storyDifficulty);
}

void GigaMirrorBoss::UpdateSequencer(f32 dt) {
    if (m_stepWait > 0.0f) {
        m_stepWait -= dt;
        return;
    }
    if (m_stepKind == kGigaStep_Attack && !m_attackQueue.IsEmpty()) return;
    m_stepTime -= dt;
    if (m_stepTime > 0.0f) return;
    if (m_stepIndex >= m_stepCount) {
        std::copy(kGigaSteps, kGigaSteps + 5, m_stepList);
        m_stepCount = 5;
        m_stepIndex = 0;
    }
    m_stepKind = m_stepList[m_stepIndex++];
    m_stepAttack = -1;
    m_stepWait = 0.0f;
    m_stepTime = 1.0f;
    switch (m_stepKind) {
        case kGigaStep_Attack:
            m_stepAttack = NextAttackKind();
            QueueAttack(GigaMirrorAttack::kQueueDelay, m_stepAttack);
            m_stepTime = 3.0f;
            break;
        case kGigaStep_Beam:
            m_beamTimer = 0.1f;
            m_stepWait = 1.0f;
            break;
        case kGigaStep_Clone:
            m_cloneTimer = 0.1f;
            m_stepWait = 2.0f;
            break;
        case kGigaStep_Floor:
            LaunchFloorBlocks();
            m_stepWait = 3.0f;
            m_stepTime = 8.0f;
            break;
        default: break;
    }
}
