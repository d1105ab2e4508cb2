#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/LightningArea.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkLevelHooks.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerRules.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kSharedSound_DeathFall = 805;
constexpr int32 kSharedSound_Intro = 393;
constexpr int32 kSharedSound_IntroSpin = 198;
constexpr int32 kSharedIntroStage = 22;
constexpr int32 kSharedHub = 117;
constexpr int32 kSharedFlag_NoLocketRest = 233;
/// The tower's first arrival from the plains (its intro not yet seen), or the developer's
/// intro selector: he wakes at his locket in the arrival rest the hub's intro waits for.
constexpr int32 kSharedPlains = 13;
constexpr uint64 kSharedTowerIntroSeen = 0x800000;
constexpr int32 kSharedDevSelect_TowerIntro = 102;
constexpr int32 kSharedFlashPreset_Stance = 15;
/// The flag words the hurt teleport, the jump-in intro and the blink stance start with.
constexpr uint32 kSharedFlags_HurtTeleport = 0x400080u, kSharedFlags_JumpIn = 0x3000u, kSharedFlags_Stance = 0x480880u;
/// The body variant whose death fall is silent.
constexpr int32 kSharedQuietDeathVariant = 2;
/// Spawns at these checkpoint kinds never rest him in the hub's locket; his join record's word
/// holds this when a new armour asks for his special entrance into the reloaded level.
constexpr int32 kSharedNoRestCheckpointA = -2, kSharedNoRestCheckpointB = -4;
constexpr int32 kSharedSpecialEntrance = 1;
/// Resting in the locket he hangs this far from his spawn.
const tbVector3 kSharedLocketSeat(-1.3f, 4.8f, 0.0f);
constexpr uint32 kSharedCond_Attack = 0x10u;
constexpr uint32 kSharedCond_Fall = 0x80000000u;
constexpr uint32 kSharedCategory_Grind = 0x80u;
constexpr uint32 kSharedCategory_Breakable = 0x8000u;
constexpr int32 kSharedType_SoftDirt = 162;
constexpr int32 kSharedType_NoSparkA = 281;
constexpr int32 kSharedType_NoSparkB = 314;
constexpr int32 kSharedType_NoSparkC = 365;
constexpr int32 kSharedSparkFlags = 14;
constexpr f32 kSharedSparkLife = 0.26666668f;

int32 SharedGroundType(const tbActor* actor) {
    if (!actor) return 0;
    const int32 spawned = PlayerSpawnType(actor);
    return spawned != 0 ? spawned : actor->GetTypeKey();
}

/// The intro sequences of his campaign, plain or in the fancy armour.
const char* IntroIdleAnim(bool fancy) { return fancy ? "introIdleFancy" : "introIdle"; }
const char* IntroAnim(bool fancy) { return fancy ? "introFancy" : "intro"; }

}  // namespace

// --- The shared states he adds to ------------------------------------------------------------------------

bool DaveravEruzar::EnterShared(int32 s) {
    const int32 game = tbGameFlow::GetState();
    switch (s) {
        case kPlayerState_Hurt:
            m_grindValue = 0.0f;
            Player::OnEnterState();
            return true;
        case kPlayerState_SpikeHit:
            if (m_armor == kArmour_Rescue) {
                // The rescuing armour turns a spike hit into the hurt teleport.
                m_flags.SetFlagWord(kSharedFlags_HurtTeleport);
                RequestState(kState_HurtTeleport, true);
                return true;
            }
            return false;
        case kPlayerState_DeathFall:
        case kPlayerState_DeathLaunched:
            Player::OnEnterState();
            if (BodySwap::GetVariantSetting(kBodySwapCharacter, m_playerIndex) != kSharedQuietDeathVariant) {
                PlaySound(kSharedSound_DeathFall);
            }
            return true;
        case kPlayerState_Ladder:
            Player::OnEnterState();
            ClearAirMomentum();
            m_climbJump = false;
            return true;
        case kPlayerState_SpringJump:
            Player::OnEnterState();
            m_carriedSpeed = 0.0f;
            m_climbJump = false;
            return true;
        case kPlayerState_Spawn:
            Player::OnEnterState();
            RestInHubLocket(game);
            return true;
        case kPlayerState_EnterOffscreen:
            Player::OnEnterState();
            SetPosition(m_levelStartPos, false);
            if (m_body) m_body->SetPosition(m_levelStartPos);
            SetVisible(false);
            if (game == kSharedIntroStage && m_screen) m_screen->SetIntroFlag(true);
            return true;
        case kPlayerState_EnterJumpIn:
            Player::OnEnterState();
            m_flags.SetFlagWord(kSharedFlags_JumpIn);
            m_introOver = false;
            if (game != kSharedIntroStage) {
                PlayAnim(IntroIdleAnim(m_armor == kArmour_Fancy), -1, 1.0f, 1);
            } else if (m_screen) {
                m_screen->SetIntroFlag(true);
            }
            return true;
        case kPlayerState_Celebrate:
            Player::OnEnterState();
            DropCompanion();
            m_grindValue = 0.0f;
            m_trickBits = 0;
            ClearAirMomentum();
            if (IsHoldingFlame()) ThrowLanternFlame();
            PlayAnim("idle", -1, 1.0f, 1);
            return true;
        case kPlayerState_Shaken: EnterBlinkStance(); return true;
        default: return false;
    }
}

void DaveravEruzar::RestInHubLocket(int32 game) {
    const int32 kind = g_sessionManager.GetCheckpoint().m_word;
    if (kind == kSharedNoRestCheckpointA || kind == kSharedNoRestCheckpointB || game != kSharedHub) return;
    JoinRecord& join = g_sessionManager.GetJoinRecord(m_playerIndex);
    // The hub reloaded from itself rests him only for his special entrance.
    if (tbGameFlow::GetPreviousState() == kSharedHub && join.m_word2 != kSharedSpecialEntrance) return;
    if (!g_sessionManager.IsFlagSet(kSharedFlag_NoLocketRest)) {
        FaceLeft();
        SetPosition(GetPosition() + kSharedLocketSeat, false);
        if (m_body) m_body->SetPosition(GetPosition());
        SetBodyGravity(0.0f);
        const bool arrival =
            (!(g_saveSlot.uProgressFlags & kSharedTowerIntroSeen) && tbGameFlow::GetPreviousState() == kSharedPlains) ||
            g_sessionManager.GetDevSceneSelector() == kSharedDevSelect_TowerIntro;
        RequestState(arrival ? kState_LocketLast : kState_LocketRest, true);
    }
    join.m_word2 = 0;
}

void DaveravEruzar::EnterBlinkStance() {
    // Some NPCs put him in the blink stance: his answer to an attack press then.
    m_flags.SetFlagWord(kSharedFlags_Stance);
    m_speedX = 0.0f;
    m_jumpHoldTime = 0.0f;
    m_spriteOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    PlayAnim("blinkSlashIntro", 1, 1.0f, 1);
    SetFreeMoveFlags();
    if (m_paletteFlash) m_paletteFlash->PlayPreset(kSharedFlashPreset_Stance, true, -1.0f);
    if (IsHoldingFlame()) ThrowLanternFlame();
}

bool DaveravEruzar::UpdateShared(int32 s, f32 dt) {
    switch (s) {
        case kPlayerState_DeathFall:
        case kPlayerState_DeathLaunched:
            Player::UpdateState();
            UpdateDeathFall();
            return true;
        case kPlayerState_SpringJump:
            Player::UpdateState();
            if (m_body && GetBodyVelocity().y <= 6.0f) m_flags.SetFlags(kSharedCond_Fall);
            return true;
        case kPlayerState_EnterOffscreen:
            m_attackHeldTime = 0.0f;
            Player::UpdateState();
            return true;
        case kPlayerState_EnterJumpIn: UpdateIntro(dt); return true;
        case kPlayerState_Celebrate:
            Player::UpdateState();
            UpdateCelebrate();
            return true;
        case kPlayerState_Shaken: UpdateItemUseMotion(dt, false); return true;
        case kPlayerState_Suspended:
            ClearAirMomentum();
            m_flags.SetFlags(kSharedCond_Attack);
            PlayAirAnim(1);
            Player::UpdateState();
            return true;
        default: return false;
    }
}

bool DaveravEruzar::ExitShared(int32 left, int32 next) {
    const int32 game = tbGameFlow::GetState();
    switch (left) {
        case kPlayerState_Ladder:
            if (next != kPlayerState_Fall) {
                m_regrabLockout = 0.0f;
            } else {
                m_regrabLockout = (IsHoldingRight() || IsFacingRight()) ? 1.0f : -1.0f;
            }
            Player::OnExitState();
            return true;
        case kPlayerState_EnterOffscreen:
            if (next == kPlayerState_EnterJumpIn) return true;
            SetVisible(true);
            Player::OnExitState();
            if (game == kSharedIntroStage && m_screen) m_screen->SetIntroFlag(false);
            return true;
        case kPlayerState_EnterJumpIn:
            if (next == kPlayerState_EnterJumpIn) return true;
            if (game == kSharedIntroStage && m_screen) m_screen->SetIntroFlag(false);
            SetVisible(true);
            Player::OnExitState();
            return true;
        case kPlayerState_Shaken:
            if (m_paletteFlash) m_paletteFlash->StopFlash(kSharedFlashPreset_Stance, false);
            Player::OnExitState();
            return true;
        default: return false;
    }
}

void DaveravEruzar::UpdateDeathFall() {
    if (!m_anim || !m_anim->IsPlaying("getHit") || !m_body || GetBodyVelocity().y > 2.0f) return;
    if (BodySwap::GetVariantSetting(kBodySwapCharacter, m_playerIndex) == 2) return;
    tbEnv* env = GetEnv();
    if (env) {
        const char* bundle = BodySwap::GetVariantPath(kBodySwapRecord, m_playerIndex);
        auto* cloak = new (std::nothrow) AnimEffect(env, GetPosition() + m_anim->GetOffset(), bundle ? bundle : kBundle,
                                                    "deathCloak", 0, !IsFacingRight());
        if (cloak) env->AddActor(cloak);
    }
    PlayAnim("deathFall", 1, 1.0f, 1);
    m_anim->Update(0.0f);
}

// --- The level intro ---------------------------------------------------------------------------------------

void DaveravEruzar::EndIntro(const char* anim) {
    if (m_introOver) return;
    m_introOver = true;
    if (m_screen) {
        m_screen->SetIntroFlag(false);
        if (gkEnvBanner* banner = m_screen->GetIntroBanner()) banner->Release();
    }
    HideStandHint();
    if (anim) PlayAnim(anim, 1, 1.0f, 1);
}

void DaveravEruzar::HideStandHint() {
    if (m_standHint) m_standHint->SetVisible(false);
}

void DaveravEruzar::ShowStandHint() {
    // Seated, the reaper waits for a key with no end; the hint over him names the two that stand him up.
    if (m_playerIndex != 0) return;
    if (m_standHint) {
        m_standHint->SetVisible(true);
        return;
    }
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (!hooks.createPlayerBanner) return;
    m_standHint = hooks.createPlayerBanner(kStandHintKey, -1, &GetTransform());
    if (!m_standHint) return;
    m_standHint->SetOffset(kStandHintAhead, kStandHintRise, 0.0f);
    AddComponent(m_standHint, true);
}

void DaveravEruzar::UpdateIntro(f32 dt) {
    m_attackHeldTime = 0.0f;
    const f32 t = m_state.GetTimeInState();
    const bool fancy = m_armor == kArmour_Fancy;
    const bool pressed = IsAttackPressed() || IsJumpPressed();
    if (tbGameFlow::GetState() != kSharedIntroStage) {
        if (t < 0.8f && m_state.GetUpdateCount() % 20 == 0 && LightningArea::HasAreaList()) {
            for (LightningArea* area = LightningArea::GetFirst(); area; area = LightningArea::GetNext(area)) {
                area->GetStateComponent().SetState(LightningArea::kState_Strike);
            }
        }
        if (m_state.PassedTime(0.7f)) {
            SetVisible(true);
            m_flags.ClearFlags(0x1000u);
        }
        // At 0.8 s the level's intro objects would wake; no level object is one, so the
        // lightning areas above are all the intro wakes.
        const bool idling =
            m_anim && (m_anim->IsPlaying(IntroIdleAnim(fancy)) || !m_anim->HasSequence(IntroIdleAnim(fancy)));
        const bool challenge = m_screen && m_screen->IsModeChallenge();
        if (t > kStandHintDelay && idling && !m_introOver && !challenge) ShowStandHint();
        if (t > 1.4f && idling && !m_introOver && (pressed || (challenge && t > 2.5f))) {
            EndIntro(IntroAnim(fancy));
            if (!IsSoundPlaying(kSharedSound_Intro)) PlaySound(kSharedSound_Intro);
        }
    } else if (!m_introOver) {
        if (pressed && !m_visible) {
            EndIntro(nullptr);
            PlayAnim("spin", -1, 1.0f, 1);
            SetVisible(true);
            PlaySound(kSharedSound_IntroSpin);
            SetPosition(GetPosition() + tbVector3(0.0f, 0.8f, 0.0f), false);
            if (m_body) m_body->SetPosition(GetPosition());
            m_introTween.m_begin = 0.0f;
            m_introTween.m_change = 1.0f;
            m_introTween.Start(17, 0.4f);
        }
    } else if (m_anim && m_anim->IsPlaying("spin")) {
        if (m_body) {
            m_body->AddMovementX(4.0f * Facing() / (dt > 0.0f ? dt : 1.0f / 60.0f) * (1.0f / 60.0f));
            m_introTween.Update(dt);
            if (!m_introTween.IsDone()) {
                SetVelocityY((1.0f - m_introTween.m_value) * 32.0f + 0.8f);
            } else if (IsOnGroundNow()) {
                PlaySound(m_landSound);
                PlaySound(kSharedSound_Intro);
                PlayAnim("intro", 1, 1.0f, 1);
            }
        }
    }
    const bool ended =
        m_introOver && m_anim && !m_anim->IsPlaying("spin") && (AnimEnded() || !m_anim->HasSequence(IntroAnim(fancy)));
    if (ended || (m_introOver && !m_anim)) RequestState(kPlayerState_Idle);
}

// --- Celebration -------------------------------------------------------------------------------------------

void DaveravEruzar::UpdateCelebrate() {
    if (!m_anim) return;
    const bool stage22 = tbGameFlow::GetState() == kSharedIntroStage;
    if (m_state.PassedTime(stage22 ? 0.75f : 1.5f)) PlayAnim("celebrateIntro", 1, 1.0f, 1);
    if (!AnimEnded()) return;
    if (m_anim->IsPlaying("celebrateIntro")) {
        if (stage22) {
            PlayAnim("celebrateOutro", 1, 1.0f, 1);
        } else {
            PlayAnim("celebrate", 3, 1.0f, 1);
        }
    } else if (m_anim->IsPlaying("celebrate")) {
        PlayAnim("celebrateOutro", 1, 1.0f, 1);
    } else if (m_anim->IsPlaying("celebrateOutro")) {
        PlayAnim("celebrateOutroHold", -1, 1.0f, 1);
    }
}

// --- Pits, grabs and sparks --------------------------------------------------------------------------------

bool DaveravEruzar::TryPitRescue() {
    if (m_state.GetState() == kState_HurtTeleport) return true;
    if (m_combat.GetHealth() <= 0.0f || m_armor != kArmour_Rescue) return false;
    m_rescueFound = false;
    FindHurtTeleportTarget(true);
    m_flags.ClearFlags(kPlayerCond_HurtClear);
    RequestState(kState_HurtTeleport, true);
    return true;
}

bool DaveravEruzar::IsGrabbable() const {
    if (m_armor == kArmour_Grind) {
        const int32 s = m_state.GetState();
        const bool grinding =
            s == kState_GroundGrind || (m_state.IsStatePending() && m_state.GetPendingState() == kState_GroundGrind);
        const bool downInAir =
            IsHoldingDown() && (s == kPlayerState_Fall || s == kPlayerState_Jump || s == kState_AirSlash);
        const bool downOnGrind =
            IsHoldingDown() && m_body && (m_body->GetGroundCategories() & kSharedCategory_Grind) != 0;
        const bool contactGrind = m_body && (m_body->GetContactFlags() & kSharedCategory_Grind) != 0;
        if ((grinding || downInAir || downOnGrind) && !contactGrind) return false;
    }
    return Player::IsGrabbable();
}

void DaveravEruzar::SpawnImpactSpark() {
    if (m_bounceRequest || !m_body) return;
    const int32 under = SharedGroundType(GetContactEntity());
    if ((m_body->GetGroundCategories() & kSharedCategory_Breakable) != 0 && under != kSharedType_NoSparkA &&
        under != kSharedType_NoSparkB && under != kSharedType_NoSparkC) {
        SpawnLandingSpark(tbVector3(), tbVector3());
        return;
    }
    if (under == kSharedType_SoftDirt) {
        SpawnLandingSpark(tbVector3(), tbVector3());
        return;
    }
    if ((m_groundCategories & kSharedCategory_Breakable) != 0 && under != kSharedType_NoSparkB &&
        under != kSharedType_NoSparkC) {
        SpawnLandingSpark(tbVector3(), tbVector3());
    }
}

void DaveravEruzar::SpawnLandingSpark(const tbVector3& offset, const tbVector3& scale) {
    ProjectileParams params;
    params.anbPath = kDownThrustBundle;
    params.animName = "blockBreak";
    params.flags = kSharedSparkFlags;
    params.lifetime = kSharedSparkLife;
    params.size = tbVector3(0.4f, 0.4f, 0.5f);
    params.attack = kWallKickAttack;
    const tbVector3 at = GetPosition() + tbVector3(0.0f, -2.3f, 0.0f) + offset;
    const bool unscaled = scale.x == 0.0f && scale.y == 0.0f;
    const tbVector3 sparkScale = unscaled ? tbVector3(1.0f, 1.0f, 1.0f) : tbVector3(scale.x, scale.y, 1.0f);
    if (!SpawnOwnProjectile(params, at, tbVector3(), &sparkScale)) return;
    ++m_landingSparks;
}
