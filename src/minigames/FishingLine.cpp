#include "minigames/FishingLine.h"

#include <cmath>

#include "core/tbAssert.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "math/tbRandom.h"
#include "minigames/FishingDefines.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLineParts.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {
constexpr f32 kFishingLineFrame = 1.0f / 60.0f;
constexpr f32 kFishingLineHookHalf = 0.2f;
constexpr uint32 kFishingLinePriority = 5;
constexpr uint32 kFishingLineCollisionFlags = 0x44;
/// What the hook can land on besides the level ground, whose touch runs the ground timer.
constexpr uint32 kFishingLineLandMask = FishingLine::kHookMask & ~0x1u;
constexpr f32 kFishingLineShowRod = 0.0833334f;
constexpr f32 kFishingLineCast = 0.5f, kFishingLineCastFast = 0.1f;
constexpr f32 kFishingLineDropRamp = 0.4f, kFishingLineDropStart = 24.0f, kFishingLineDropGain = 12.0f;
constexpr f32 kFishingLineSideMargin = 1.0f, kFishingLineBelowView = 4.0f;
constexpr f32 kFishingLineGroundRest = 0.2f;
constexpr f32 kFishingLineLandedPause = 0.6f, kFishingLineLandedPauseFast = 0.1f;
constexpr f32 kFishingLineLandShake = 2.0f, kFishingLineLandShakeTime = 0.2f, kFishingLineLandShakeTimeFast = 0.1f;
constexpr f32 kFishingLineReelSpeed = 20.0f;
constexpr f32 kFishingLineLetGo = -0.4f;
constexpr f32 kFishingLineFastWait = 0.2f;
constexpr uint32 kFishingLineReelAttackBit = 0x10;
constexpr uint32 kFishingLineReelHitFlag = 0x800;
constexpr uint32 kFishingLineKillFlag = 0x200;
constexpr int32 kFishingLineSubWeapon = 9;
/// The hook sits this far below its body's centre; the line's pieces end there.
constexpr f32 kFishingLineHookTop = 0.8f;
constexpr f32 kFishingLineExclamationHeight = 2.4f, kFishingLineExclamationJitter = 0.2f;
constexpr int32 kFishingLineSound_Cast = 333, kFishingLineSound_Land = 373, kFishingLineSound_Bite = 326,
                kFishingLineSound_Reel = 320;
constexpr int32 kFishingLineSoundScene = 0;
}  // namespace

FishingLine::FishingLine(tbEnv* env, tbActor* hero, tbAnimComponent* heroSprite, const tbVector3& originOffset,
                         uint32 heroAttackMask, int32 player)
    : tbActor(env, nullptr), m_state(this), m_heroSprite(heroSprite), m_originOffset(originOffset),
      m_attackMask(heroAttackMask | 6u), m_player(player) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_hero.Set(hero);
    m_originOffset.x = std::fabs(m_originOffset.x);
    if (hero && hero->IsFacingLeft()) {
        m_originOffset.x = -m_originOffset.x;
        m_facingLeft = true;
        FlipFacing();
    }
    const tbVector3 heroAt = hero ? hero->GetPosition() : tbVector3();
    SetPosition(GetTip());
    const FishingHooks& hooks = FishingHooks::Get();
    if (hooks.makeLineParts) m_parts = hooks.makeLineParts(this, heroSprite, m_attackMask, player);
    const f32 rodHalf = m_parts ? m_parts->GetHookHalfSize() : 0.0f;
    const f32 half = rodHalf > 0.0f ? rodHalf : kFishingLineHookHalf;
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (world) {
        m_hookBody = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(heroAt, tbVector3(half, half, 0.5f)).Priority(kFishingLinePriority).PlaceBody());
    }
    if (m_hookBody) {
        m_hookBody->m_acceleration = tbVector3();
        m_hookBody->SetCollisionFilter(0, kHookMask);
        m_hookBody->SetCollisionFlags(kFishingLineCollisionFlags, 0);
        m_hookBody->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        AttachPhysicsComponent(m_hookBody, true);
        if (!m_hookBody->IsInManager()) m_hookBody->AddToManager();
    }
    AddComponent(&m_sound, false);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Casting, true);
    UpdateLine();
}

FishingLine::~FishingLine() = default;

void FishingLine::Update(float dt) { tbActor::Update(dt); }

bool FishingLine::Fast() const { return g_sessionManager.IsFlagSet(kSession_FastLine); }

tbVector3 FishingLine::GetTip() const {
    const tbActor* hero = Hero();
    const tbVector3 heroAt = hero ? hero->GetPosition() : tbVector3();
    return heroAt + m_originOffset - tbVector3(0.0f, kTipDrop, 0.0f);
}

void FishingLine::PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= kFishingLineSoundScene) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, kFishingLineSoundScene);
    handle.Release();
}

void FishingLine::UpdateLine() {
    if (m_parts) m_parts->CopyColour();
    if (!m_hookBody) return;
    const int32 state = GetState();
    const tbVector3 target = GetTip() + tbVector3(0.0f, m_lineLength, 0.0f);
    const tbVector3 body = m_hookBody->GetPosition();
    tbVector3 d = target - body;
    if (state == kState_Waiting) d.y = 0.0f;
    if (state == kState_Reeling && d.y < 0.0f) d.y = 0.0f;
    m_hookBody->SetVelocity(d * (1.0f / kFishingLineFrame));
    if (state >= kState_FlyingOut && state <= kState_Waiting &&
        ((d.x > 0.0f && m_hookBody->IsTouchingWallRight()) || (d.x < 0.0f && m_hookBody->IsTouchingWallLeft()))) {
        m_state.SetState(kState_Reeling);
    }
    if (m_parts) m_parts->PlaceSegments(GetTip());
    if (m_hookBody->IsOnGround()) m_lineLength -= target.y - body.y;
    const tbActor* hero = Hero();
    if (hero && hero->IsFacingLeft() != m_facingLeft) {
        m_originOffset.x = -m_originOffset.x;
        m_facingLeft = !m_facingLeft;
        FlipFacing();
    }
}

int32 FishingLine::RandomCatchKind(uint32 draw) {
    static constexpr int32 kKinds[11] = {9, 9, 0, 0, 0, 0, 1, 1, 1, 9, 2};
    return kKinds[uint8(draw % 11u)];
}

bool FishingLine::OverLavaPool() const { return FishingDefines::IsOverLavaPool(GetEnv(), GetPosition()); }

void FishingLine::ChooseCatch() {
    const bool sure = g_sessionManager.IsFlagSet(kSession_SureCatch);
    if (m_spot && m_spot->GetFlag()) {
        m_catchKind = FishingDefines::GetCatchKind(m_spot);
    } else {
        m_catchKind = RandomCatchKind(tbRandom::Next());
        if (sure) m_catchKind = 0;
        if (OverLavaPool()) m_catchKind = FishingDefines::kCatch_Lava;
    }
    const FishCatchDef* def = FishingDefines::GetCatchDef(m_catchKind);
    if (!def) {
        m_waitTimer = 0.0f;
        return;
    }
    m_waitTimer = sure ? def->waitMin : def->waitMin + tbRandom::UnitF() * (def->waitMax - def->waitMin);
    if (Fast()) m_waitTimer *= kFishingLineFastWait;
}

void FishingLine::TryHook() {
    if (GetState() != kState_Waiting) return;
    if (IsBiting()) m_hooked = true;
    m_state.SetState(kState_Reeling);
}

void FishingLine::Retract() {
    // Once reeling, a second pull would make the catch twice.
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : GetState();
    if (state == kState_Reeling || state == kState_Done) return;
    m_state.SetState(kState_Reeling);
}

void FishingLine::OnEnterState() {
    const bool fast = Fast();
    switch (GetState()) {
        case kState_FlyingOut:
            m_groundTimer = 0.0f;
            PlaySound(kFishingLineSound_Cast);
            if (m_hookBody) m_hookBody->AddCategoryBits(kHookCategory);
            break;
        case kState_Landed:
            PlaySound(kFishingLineSound_Land);
            if (GetEnv() && GetEnv()->GetGameCamera()) {
                GetEnv()->GetGameCamera()->AddShake(kFishingLineLandShake,
                                                    fast ? kFishingLineLandShakeTimeFast : kFishingLineLandShakeTime);
            }
            break;
        case kState_Waiting:
            ChooseCatch();
            m_hooked = false;
            m_biteTimer = 0.0f;
            // A spot naming no catch has no bite to wait for: the line comes back empty.
            if (!FishingDefines::GetCatchDef(m_catchKind)) {
                tbLog("FishingLine: the fishing spot names no catch; the line comes back empty\n");
                m_state.SetState(kState_Reeling);
            }
            break;
        case kState_Reeling:
            m_attackMask |= kFishingLineReelAttackBit;
            if (m_parts) {
                m_parts->SetAttackMask(m_attackMask);
                m_parts->AddHitFlags(kFishingLineReelHitFlag);
                m_parts->ReelSegments();
            }
            if (m_hookBody) {
                m_hookBody->SetMaskBits(0);
                m_hookBody->SetVelocity(tbVector3());
            }
            if (m_state.GetPreviousState() != kState_Landed) PlaySound(kFishingLineSound_Reel);
            if (m_hooked && m_hookBody) {
                f32 facing = GetFacing();
                FishingDefines::CatchDef def;
                def.position = m_hookBody->GetPosition();
                def.origin = tbVector3();
                def.facing = &facing;
                def.hook = m_hookBody;
                def.kind = m_catchKind;
                def.owner = m_player;
                FishingDefines::SpawnCatch(GetEnv(), m_spot, def);
            }
            break;
        case kState_Done:
            m_spot = nullptr;
            if (m_hookBody) m_hookBody->RemoveCategoryBits(kHookCategory);
            m_sound.StopAll(false);
            break;
        default: break;
    }
}

void FishingLine::UpdateState() {
    const int32 state = GetState();
    if (state == kState_Done) return;
    UpdateLine();
    if (m_state.IsStatePending()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const bool fast = Fast();
    const f32 speed = fast ? 2.0f : 1.0f;
    switch (state) {
        case kState_Casting:
            if (m_state.PassedTime(kFishingLineShowRod)) {
                m_attackOn = true;
                if (m_parts) {
                    m_parts->ShowRod();
                    m_parts->SetAttackOn(true);
                }
            }
            if (t >= (fast ? kFishingLineCastFast : kFishingLineCast)) m_state.SetState(kState_FlyingOut);
            break;
        case kState_FlyingOut: {
            UpdateSegments();
            const f32 p = m_state.GetProgress(kFishingLineDropRamp);
            m_lineLength -= (p * kFishingLineDropGain + kFishingLineDropStart) * dt * speed;
            const bool ground = m_hookBody && m_hookBody->IsOnGround();
            m_groundTimer = ground ? m_groundTimer + dt : 0.0f;
            const tbVector3 at = m_hookBody ? m_hookBody->GetPosition() : GetPosition();
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && (camera->IsRightOfView(at.x, -kFishingLineSideMargin, 1.0f, false) ||
                           camera->IsLeftOfView(at.x, -kFishingLineSideMargin, 1.0f, false))) {
                m_state.SetState(kState_Reeling);
            } else if (camera && camera->IsBelowView(at.y, kFishingLineBelowView, 1.0f, false)) {
                m_state.SetState(kState_Waiting);
            } else if (m_hookBody && (m_hookBody->GetAnyContactCategories() & kFishingLineLandMask)) {
                m_lineLength = at.y - GetTip().y;
                m_sound.Stop(kFishingLineSound_Cast, false);
                m_state.SetState(kState_Landed);
            } else if (m_groundTimer >= kFishingLineGroundRest) {
                m_state.SetState(kState_Reeling);
            }
            break;
        }
        case kState_Landed:
            UpdateSegments();
            if (t >= (fast ? kFishingLineLandedPauseFast : kFishingLineLandedPause)) m_state.SetState(kState_Reeling);
            break;
        case kState_Waiting:
            UpdateSegments();
            if (m_waitTimer > 0.0f) {
                m_waitTimer -= dt;
                if (m_waitTimer <= 0.0f) {
                    const FishCatchDef* def = FishingDefines::GetCatchDef(m_catchKind);
                    m_biteTimer = def ? tbRandom::RangeF(def->biteMin, def->biteMax) : 0.0f;
                    if (m_parts) m_parts->ShowExclamation(true);
                    PlaySound(kFishingLineSound_Bite);
                }
            } else if (m_biteTimer > 0.0f) {
                m_biteTimer -= dt;
                if (m_parts) {
                    m_parts->SetExclamationHeight(
                        kFishingLineExclamationHeight +
                        tbRandom::RangeF(-kFishingLineExclamationJitter, kFishingLineExclamationJitter));
                }
            }
            if (m_waitTimer <= 0.0f && m_biteTimer <= 0.0f) m_state.SetState(kState_Reeling);
            break;
        case kState_Reeling:
            m_lineLength += kFishingLineReelSpeed * dt * speed;
            if (m_parts && m_hookBody) m_parts->HideSegmentsBelow(m_hookBody->GetPosition().y + kFishingLineHookTop);
            if (m_lineLength >= kFishingLineLetGo && m_hookBody) m_hookBody->RemoveCategoryBits(kHookCategory);
            if (m_lineLength >= 0.0f) {
                m_attackMask &= ~kFishingLineReelAttackBit;
                if (m_parts) m_parts->SetAttackMask(m_attackMask);
                m_state.SetState(kState_Done);
            }
            break;
        default: break;
    }
}

void FishingLine::OnExitState() {
    if (m_parts) m_parts->ShowExclamation(false);
}

void FishingLine::UpdateSegments() {
    if (m_parts && m_hookBody) m_parts->UpdateSegments(m_hookBody->GetPosition().y + kFishingLineHookTop);
}

void FishingLine::OnAttackLanded(uint32 hitFlags, bool passes) {
    if (hitFlags & kFishingLineKillFlag) SubWeaponUtil::MarkSubWeaponKill(kFishingLineSubWeapon);
    // A flying hook that strikes something comes back, unless the struck thing lets it pass.
    if (GetState() == kState_FlyingOut && hitFlags != 0 && !passes) Retract();
}
