// The alchemist boss's clones in the reaper and king campaigns: the clone timer, the gather
// before a shared teleport, the clones that arrive with him, the bomb carrier's burning fuse,
// their waits and their defeats.
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/RidizoZedoveBossBomb.h"
#include "bosses/RidizoZedoveCane.h"
#include "effects/Explosion.h"
#include "effects/ParticlePresets.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kDevoveCloneSound_Die = 301, kDevoveCloneSound_CarrierDie = 837, kDevoveCloneSound_Teleport = 297,
                kDevoveCloneSound_Land = 200;
constexpr int32 kDevoveCloneFlashPalette = 29;
constexpr f32 kDevoveCloneDeathTime = 1.0f / 6.0f;
constexpr f32 kDevoveGatherMost = 5.0f;
constexpr int32 kDevoveCloneMostFound = 50;
constexpr int32 kDevoveCarrierSound_Hop = 198;
constexpr int32 kDevoveCarrierSound_Booms[] = {128, 558, 560};
/// The six bursts of a carrier's bomb going off, about the carrier.
constexpr f32 kDevoveCarrierBurstX[] = {-5.76f, -1.92f, 1.92f};
constexpr f32 kDevoveCarrierBurstY[] = {-0.8f, 0.8f};
constexpr f32 kDevoveCarrierSweatAt = 1.0f;
constexpr f32 kDevoveCarrierSweatDepth = 15.0f;

}  // namespace

// --- The bomb carrier ------------------------------------------------------------------------------

f32 RidizoZedoveBoss::CarrierFuseSpeed(f32 left, f32 start) { return left > 0.3f * start ? 2.0f : 4.0f; }

void RidizoZedoveBoss::MakeCarrierParts() {
    tbEnv* env = GetEnv();
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3(0.0f, 0.0f, 2.3f);
    m_heldBomb = LevelObjectUtil::AddSprite(this, kCarrierBombBundle, offset - tbVector3(0.0f, 0.0f, 0.1f));
    if (m_heldBomb) {
        m_heldBomb->PlaySequence("holdBomb", -1, 1.0f, true);
        m_heldBomb->SetVisible(false);
    }
    for (int32 i = 0; i < 2 && env; ++i) {
        const f32 side = i == 0 ? 1.0f : -1.0f;
        m_sweat[i] = ParticlePresets::Sweat(env, side, kDevoveCarrierSweatDepth);
        if (!m_sweat[i]) continue;
        m_sweat[i]->SetEmitting(false);
        m_sweat[i]->SetEffectOffset(tbVector3(0.5f * side, 2.5f, 0.0f));
        AddComponent(m_sweat[i], true);
    }
}

bool RidizoZedoveBoss::IsSweating() const { return m_sweat[0] && m_sweat[0]->IsEmitting(); }

void RidizoZedoveBoss::SetSweat(bool on) {
    for (tbParticleEffectComponent* sweat : m_sweat) {
        if (sweat) sweat->SetEmitting(on);
    }
}

void RidizoZedoveBoss::PoseBomb(const char* name) {
    Play(name, -1);
    if (!m_heldBomb) return;
    m_heldBomb->PlaySequence(name, -1, CarrierFuseSpeed(m_fuse, m_fuseStart), false);
    m_heldBomb->SetVisible(true);
}

void RidizoZedoveBoss::PoseHoldBomb() { PoseBomb("holdBomb"); }
void RidizoZedoveBoss::PoseJumpRiseBomb() { PoseBomb("jumpRiseBomb"); }
void RidizoZedoveBoss::PoseJumpFallBomb() { PoseBomb("jumpFallBomb"); }

void RidizoZedoveBoss::UpdateHeldBomb(f32 dt) {
    if (!IsCarrier() || m_fuse <= 0.0f || !m_pAnim || !m_pAnim->IsVisible()) return;
    const f32 speed = CarrierFuseSpeed(m_fuse, m_fuseStart);
    if (m_heldBomb) {
        // The bomb's own held pose swaps on the carrier's second frame of holding it.
        if (m_bombSwap && m_pAnim->IsPlaying("holdBomb"))
            m_heldBomb->PlaySequence(m_pAnim->GetFrame() == 1 ? "holdBomb2" : "holdBomb", -1, speed, false);
        m_heldBomb->SetSpeed(speed);
    }
    m_pAnim->SetSpeed(speed);
    m_fuse -= dt;
    if (m_fuse <= kDevoveCarrierSweatAt) SetSweat(true);
    if (m_fuse > 0.0f) return;
    if (IsOnGround()) {
        m_fuse = 0.0f;
        SetSweat(false);
        // Spent on the ground it goes off in his hands.
        m_blewUp = true;
        m_state.SetState(kState_CarrierFall);
    } else {
        // It goes off once he lands.
        m_fuse = 0.01f;
    }
}

void RidizoZedoveBoss::BlowUpCarrier() {
    tbEnv* env = GetEnv();
    for (int32 sound : kDevoveCarrierSound_Booms) Sound(sound);
    for (f32 x : kDevoveCarrierBurstX) {
        for (f32 y : kDevoveCarrierBurstY) {
            auto* burst = env ? new (std::nothrow)
                                    Explosion(env, ExplosionDef(GetPosition() + tbVector3(x, y, 0.0f), 0))
                              : nullptr;
            if (burst) env->AddActor(burst);
        }
    }
}

bool RidizoZedoveBoss::IsCloneState(int32 state) {
    return state == kState_CloneWait || state == kState_CarrierFall || state == kState_CloneDefeat ||
           state == kState_CloneExit;
}

int32 RidizoZedoveBoss::NextCloneVariant(int32 cloneCounter, bool carrierExists, bool king) {
    return (cloneCounter % 2 == 1 && !carrierExists && king) ? kVariant_BombCarrier : kVariant_Clone;
}

void RidizoZedoveBoss::ScheduleCloneTimer(f32 x) {
    if (x < m_cloneTimer || m_cloneTimer <= 0.0f) {
        m_cloneTimerStart = m_cloneTimer;
        m_cloneTimer = x;
    }
}

void RidizoZedoveBoss::AltCampaignTick(f32 dt) {
    CountBosses();
    if (m_reflectWindow > 0.0f) m_reflectWindow -= dt;
    const bool teleporting = GetState() == kState_Gather || GetState() == kState_Vanish || GetState() == kState_Arrive;
    if (IsClone()) {
        RidizoZedoveBoss* main = s_devoveBoss;
        if (main && m_reflectWindow <= 0.0f && main->m_reflectWindow > 0.0f) m_reflectWindow = main->m_reflectWindow;
        m_cloneTimer = 0.0f;
        // Clones vanish together with him.
        if (main && !teleporting && (main->GetState() == kState_Gather || main->m_teleportRequest)) {
            m_teleportRequest = true;
        }
        return;
    }
    if (m_cloneTimer > 0.0f && m_bossCount < m_maxBosses && !m_teleportRequest && !teleporting) {
        m_cloneTimer -= dt;
        if (m_cloneTimer < 0.0f) {
            m_cloneTimer = 0.0f;
            m_teleportRequest = true;
        }
    }
    if (m_maxBosses == 3) {
        ScheduleCloneTimer(m_bossCount >= 3 ? 8.0f : 6.0f);
    } else if (m_maxBosses == 2) {
        ScheduleCloneTimer(7.0f);
    }
}

void RidizoZedoveBoss::UpdateGather() {
    tbEnv* env = GetEnv();
    tbActor* found[kDevoveCloneMostFound];
    const uint32 count = env ? env->FindActorsByType(kDevoveCloneMostFound, found, kTypeKey) : 0u;
    m_bossCount = count < 1u ? 1 : int32(count);
    bool othersBusy = false;
    for (uint32 i = 0; i < count; ++i) {
        auto* other = dynamic_cast<RidizoZedoveBoss*>(found[i]);
        if (!other || other == this || other->m_defeated || other->HasFlag(kFlag_DestroyPending)) continue;
        if (other->GetState() != kState_Gather && other->GetState() != kState_Vanish) othersBusy = true;
    }
    if (!othersBusy || m_bossCount < 2 || m_state.GetTimeInState() > kDevoveGatherMost) m_state.SetState(kState_Vanish);
}

RidizoZedoveBoss* RidizoZedoveBoss::SpawnClone(int32 index) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    bool carrier = false;
    tbActor* found[kDevoveCloneMostFound];
    const uint32 count = env->FindActorsByType(kDevoveCloneMostFound, found, kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        const auto* other = dynamic_cast<const RidizoZedoveBoss*>(found[i]);
        carrier = carrier || (other && other->m_variant == kVariant_BombCarrier);
    }
    const int32 variant = NextCloneVariant(m_cloneCounter, carrier, IsKing());
    auto* clone = new (std::nothrow) RidizoZedoveBoss(env, nullptr, GetPosition(), variant);
    if (!clone) return nullptr;
    clone->m_cloneIndex = index;
    clone->m_fightActive = true;
    clone->m_partnerPending = false;
    clone->m_state.SetState(kState_Arrive);
    // It arrives within this frame, in step with him.
    clone->Update(0.0f);
    clone->m_state.SetTimeInState(-m_state.GetDeltaTime());
    env->AddActor(clone);
    CountBosses();
    ++m_cloneCounter;
    return clone;
}

void RidizoZedoveBoss::SpawnClones() {
    if (IsClone() || !IsAltCampaign() || m_bossCount >= m_maxBosses) return;
    m_cloneTimer = m_cloneTimerStart;
    if (!SpawnClone(1)) return;
    if (m_twoClones && m_bossCount < m_maxBosses) SpawnClone(2);
    m_twoClones = false;
}

void RidizoZedoveBoss::DefeatClones() {
    tbEnv* env = GetEnv();
    if (!env || IsClone() || !IsAltCampaign()) return;
    tbActor* found[kDevoveCloneMostFound];
    const uint32 count = env->FindActorsByType(kDevoveCloneMostFound, found, kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        auto* other = dynamic_cast<RidizoZedoveBoss*>(found[i]);
        if (!other || other == this || other->m_defeated) continue;
        other->m_state.SetState(other->m_variant == kVariant_BombCarrier ? kState_CarrierFall : kState_CloneDefeat);
    }
}

void RidizoZedoveBoss::FollowMainBoss(bool counts) {
    const RidizoZedoveBoss* main = s_devoveBoss;
    if (!IsClone() || !main) return;
    if (counts) {
        m_actionCount = main->m_actionCount;
        m_jumpCount = main->m_jumpCount + uint32(m_cloneIndex);
    } else {
        m_hopsLeft = main->m_hopsLeft;
        m_hopsPlanned = main->m_hopsPlanned;
    }
}

void RidizoZedoveBoss::FlingAwayFromCamera(f32 speed) {
    // Like the main boss, a clone falls away from the middle of the view, facing back at it.
    if (GetCameraPosition().x < GetPosition().x) {
        FaceLeft();
        SetVelocityX(speed);
    } else {
        FaceRight();
        SetVelocityX(-speed);
    }
}

bool RidizoZedoveBoss::IsFarBelowView() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return true;
    tbShape view;
    camera->GetBoundsAtPoint(view, GetCameraPosition(), false);
    return GetPosition().y < view.GetMin().y - 8.0f;
}

void RidizoZedoveBoss::EnterCloneState(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_CloneWait: FollowMainBoss(false); break;
        case kState_CarrierFall:
            // Blown up by its spent fuse it is thrown off the view; struck down it first hangs.
            if (m_heldBomb) m_heldBomb->SetVisible(false);
            m_bombSwap = false;
            m_fuse = m_fuseStart = 0.0f;
            SetSweat(false);
            if (m_blewUp) BlowUpCarrier();
            LevelObjectUtil::ShakeCamera(GetEnv(), 8.0f, 0.3f);
            Play("death", -1, 1.0f, true);
            if (m_pAnim) m_pAnim->SetSpeed(1.0f);
            if (m_blewUp) {
                SetVelocityX(IsFacingLeft() ? 12.0f : -12.0f);
            } else {
                FlingAwayFromCamera(12.0f);
            }
            SetVelocityY(32.0f);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            m_combat.SetDead(true);
            SetMasks(0, 0);
            m_defeated = true;
            Sound(kDevoveCloneSound_CarrierDie);
            ApplyPlayerHealth(false);
            if (m_blewUp) break;
            StartHurtFlash(0.0001f);
            if (screen) screen->SetDeathTimeFactor(kDevoveCloneDeathTime);
            break;
        case kState_CloneDefeat: {
            Play("death", -1);
            m_combat.SetDead(true);
            m_combat.SetAttackMask(0);
            m_defeated = true;
            if (m_variant == kVariant_BombCarrier) {
                if (m_heldBomb) m_heldBomb->SetVisible(false);
                Sound(kDevoveCloneSound_CarrierDie);
                StartHurtFlash(0.1f);
                break;
            }
            if (screen) screen->SetDeathTimeFactor(kDevoveCloneDeathTime);
            FlingAwayFromCamera(0.0f);
            if (s_devoveBoss) s_devoveBoss->m_cloneTimer = s_devoveBoss->m_cloneTimerStart;
            Sound(kDevoveCloneSound_Die);
            StartHurtFlash(0.0001f, kDevoveCloneFlashPalette);
            tbEnv* env = GetEnv();
            if (!env) break;
            const tbVector3 at = GetPosition();
            const f32 away = IsFacingLeft() ? 20.0f : -20.0f;
            auto* cane = new (std::nothrow)
                RidizoZedoveCane(env, nullptr, tbVector3(at.x, at.y, 0.0f), tbVector3(away * 0.8f, 27.0f * 1.1f, 0.0f));
            if (cane) env->AddActor(cane);
            tbActor* bombs[kDevoveCloneMostFound];
            const uint32 count = env->FindActorsByType(kDevoveCloneMostFound, bombs, RidizoZedoveBossBomb::kTypeKey);
            for (uint32 i = 0; i < count; ++i) {
                auto* bomb = dynamic_cast<RidizoZedoveBossBomb*>(bombs[i]);
                if (bomb && bomb->GetOwner() == this) bomb->ForceExplode();
            }
            break;
        }
        case kState_CloneExit:
            if (m_pAnim) m_pAnim->SetOffset(m_animRest);
            SetVelocityY(27.0f);
            SetGravity(kGravityStand);
            FlingAwayFromCamera(13.0f);
            break;
        default: break;
    }
}

void RidizoZedoveBoss::UpdateCloneState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_CloneWait: {
            FollowMainBoss(false);
            const RidizoZedoveBoss* main = s_devoveBoss;
            if (main && main->GetState() == kState_Gather) {
                m_state.SetState(kState_Gather);
                break;
            }
            if (m_hopsLeft > 0 || CountBosses() < 2) m_state.SetState(kState_HopUp);
            break;
        }
        case kState_CarrierFall: {
            if (m_state.PassedTime(0.5f)) {
                if (m_blewUp) {
                    SetVelocityX(IsFacingLeft() ? 12.0f : -12.0f);
                } else {
                    FlingAwayFromCamera(12.0f);
                }
                SetVelocityY(32.0f);
            } else if (t < 0.5f && !m_blewUp) {
                // It hangs a moment, shaking, before it drops.
                SetVelocity(tbVector3());
                StartHurtFlash(0.0001f);
                StunJitter();
            }
            if (t > 2.0f && IsFarBelowView()) SetFlag(kFlag_DestroyPending);
            break;
        }
        case kState_CloneDefeat:
            m_defeated = true;
            StartHurtFlash(m_variant == kVariant_BombCarrier ? 0.1f : 0.0001f);
            SetVelocity(tbVector3());
            StunJitter();
            if (t > 0.5f) m_state.SetState(kState_CloneExit);
            break;
        case kState_CloneExit: {
            // One flung past the room's floor never lands: it goes once out of sight.
            if (IsFarBelowView()) {
                SetFlag(kFlag_DestroyPending);
                break;
            }
            const bool shown = m_pAnim && m_pAnim->IsVisible();
            if (GetVelocity().y <= 0.0f && IsOnGround()) {
                if (shown && GetVelocity().x != 0.0f) {
                    Sound(kDevoveCloneSound_Land);
                    Sound(kDevoveCloneSound_Teleport);
                    ShowVanish(m_vanishFx, GetPosition() + tbVector3(0.0f, -2.0f, 0.0f));
                    m_pAnim->SetVisible(false);
                }
                SetVelocity(tbVector3());
                if (!shown && (!m_vanishFx || !m_vanishFx->IsVisible())) SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        default: break;
    }
}
