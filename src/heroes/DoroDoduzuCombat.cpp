#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/FlyingRatPropellor.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuFollower.h"
#include "heroes/DoroDoduzuHawfel.h"
#include "heroes/HealingTearsManager.h"
#include "objects/LanternFlameManager.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kKingCompletedHit = 2.0f;
constexpr uint32 kKingGoldDropCap = 10000;
constexpr int32 kKingSound_GoldDrop = 733;
constexpr int32 kKingSound_Parry = 311;
constexpr int32 kKingSound_ThirdParry = 775;
constexpr int32 kKingSound_Jolt = 325;
constexpr int32 kKingSound_Bounce = 739;
constexpr int32 kKingSound_Rat = 204;
constexpr uint32 kKingForcedFlags = 0x80000C7Fu;
constexpr int32 kKingSumoRatType = 327;
constexpr int32 kKingSumoShove = 37;
constexpr f32 kKingSumoShoveFactor = 35.0f;
constexpr f32 kKingSlashHoldTimeout = 0.7f;
constexpr int32 kKingSound_TopHit = 329;
constexpr f32 kKingTopHitTimeout = 0.06666667f;
/// The super spin's launches off a struck target: for hit flag 0x40, for 0x2 or 0x20, for 0x10.
constexpr f32 kKingTopLaunch[3] = {13.200001f, 9.900001f, 5.5f};
constexpr f32 kKingSlashStopTimeout = 0.23333334f;

/// The struck target cannot be struck by that attack again for `seconds`.
void HoldTargetFor(CombatCore* target, const AttackData& attack, f32 seconds) {
    AttackData::TimeoutEntry entry = attack.GetTimeoutEntry();
    entry.m_seconds = seconds;
    target->AddDamageTimeout(entry, 0.0f);
}

bool KingCapeCounterPlays(const tbAnimComponent* anim) {
    return anim &&
           (anim->IsPlaying("capeCounter") || anim->IsPlaying("capeCounterIntro") || anim->IsPlaying("capeRoll"));
}

}  // namespace

// --- Incoming hits ----------------------------------------------------------------------------------------

f32 DoroDoduzu::GetDamageTimeout(uint32 flags, const AttackData& attack) {
    (void)flags;
    (void)attack;
    return m_state.GetState() == kState_CapeCounter && KingCapeCounterPlays(m_anim) ? 0.75f : 0.0f;
}

void DoroDoduzu::PrepareHit(AttackData& attack) {
    Player::PrepareHit(attack);
    f32 damage = attack.GetDamage();
    // The king's health counts in pairs: every hit costs an even amount.
    if (damage > 0.0f) damage = 2.0f * std::floor(damage / 2.0f + 0.5f);
    if (m_state.GetState() == kState_Bubble) damage = 0.0f;
    if (IsCompletedSlot() && damage > 0.0f) damage = kKingCompletedHit;
    attack.SetDamage(damage);
}

void DoroDoduzu::DropGold() {
    const uint32 held = g_saveSlot.uPlayerMoney;
    const uint32 amount = held < kKingGoldDropCap ? held : kKingGoldDropCap;
    if (amount == 0 || !m_screen) return;
    PlaySound(kKingSound_GoldDrop);
    RirozudoPickup::DropMoney(m_screen, GemDropDef(GetPosition(), amount).Side(-1.0f));
    DebrisEffect::SpawnBurst(m_screen, GetPosition() + tbVector3(0.0f, 0.4f, 0.0f));
    SpendMoney(int32(amount), false);
}

void DoroDoduzu::OnDamaged(const AttackData& attack) {
    ResetMoveTimers();
    if (m_state.GetState() == kState_Bubble && attack.GetDamage() <= 0.0f) {
        if (!(m_anim && m_anim->IsPlaying("bubbleIntro"))) {
            if (m_body) SetVelocityY(14.0f);
            RequestState(kPlayerState_Fall);
        }
    }
    if (IsCompletedSlot() && g_saveSlot.uPlayerMoney > 0 && (!attack.HasFlags(8) || attack.GetDamage() > 0.0f)) {
        DropGold();
    }
    Player::OnDamaged(attack);
}

void DoroDoduzu::OnKilled(const AttackData& attack) {
    ResetMoveTimers();
    Player::OnKilled(attack);
}

void DoroDoduzu::OnInvulnerableEnd() {
    // Read before the base lets the freeze go: the ice that held him breaks and he drops out.
    const bool frozen = m_freezeActive && m_combat.GetHitStopKind() == CombatCore::kHitStop_KeepAnimation;
    Player::OnInvulnerableEnd();
    if (!frozen) return;
    m_flags.ClearFlags(0x80000c7fu);
    RequestState(kState_ScriptedDrop, true);
}

void DoroDoduzu::OnInvulnerabilityHit(const AttackData& attack) {
    if (m_state.GetState() == kState_CapeCounter && KingCapeCounterPlays(m_anim)) {
        ParryHit(attack);
        return;
    }
    Player::OnInvulnerabilityHit(attack);
}

void DoroDoduzu::HitBySpikes(int32 direction) {
    if (m_state.GetState() == kState_Bubble && m_body) {
        const tbVector3 v = GetBodyVelocity();
        SetVelocity(tbVector3(-v.x, v.y, v.z));
        m_invulnTime = 2.0f;
        return;
    }
    m_spikeSide = tbVector3(0.0f, direction < 0 ? -1.0f : 1.0f, 0.0f);
    Player::HitBySpikes(direction);
}

void DoroDoduzu::Jolt(f32 speedY, f32 seconds) {
    const int32 s = m_state.GetState();
    if (IsDeathStateId(s) || s == 49 || s == kState_SinkingSpin || s == kState_SpecialBounce || s == 51 || s == 50) {
        return;
    }
    Player::Jolt(speedY, seconds);
    ClearComboValues();
    m_bounceKind = kBounceKind_Jolt;
    const bool spinning =
        s == kState_SuperSpin && m_anim && (m_anim->IsPlaying("superSpin") || m_anim->IsPlaying("superSpinIntro"));
    if (spinning) {
        RequestState(kState_SuperSpin);
    } else {
        RequestState(kState_SpinBounce, true);
    }
    m_flags.ClearFlags(0x80010C7Fu);
    PlaySound(kKingSound_Jolt);
}

void DoroDoduzu::ApplyImpulse(f32 x, f32 y, f32 z) {
    Player::ApplyImpulse(x, y, z);
    if (y == 0.0f) return;
    m_bounceKind = kBounceKind_Impulse;
    RequestState(m_state.GetState() == kState_SuperSpin ? kState_SuperSpin : kState_SpinBounce,
                 m_state.GetState() != kState_SuperSpin);
    m_flags.ClearFlags(8);
    ClearComboValues();
}

// --- Landed attacks ---------------------------------------------------------------------------------------

void DoroDoduzu::OnAttackLanded(CombatCore* target, uint32 flags) {
    const int32 s = m_state.GetState();
    if (m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState())) return;
    tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    const int32 ownerType = owner ? owner->GetTypeKey() : -1;
    if (s == kState_SamuraiSlash && target) {
        SlashThrough(target, ownerType, flags);
        return;
    }
    if (s == kState_SpinSlash && m_anim && m_anim->IsPlaying("spinSlashFall") && (flags & 0x80u) && (flags & 0x70u)) {
        m_diveBounce = true;
    }
    if ((s == kState_SpinBounce || s == kState_SpecialBounce || s == 4 || s == 6) && owner &&
        LandOnStruck(s, target, owner, ownerType, flags))
        return;
    const bool bounceHit =
        s == kState_SpinBounce || s == kState_SuperSpin || ((s == 4 || s == 6) && IsSpinAttackPlaying());
    bool bounced = false;
    if (bounceHit && (flags & 0x40400u) == 0) {
        if (m_bounceCooldown <= 0.0f && target && (target->GetDefenseMask() & 2u) && (flags & 1u)) {
            ++m_bounceCount;
            m_bounceCooldown = 0.06666667f;
        }
        m_flags.ClearFlags(0x20000u);
        if (s != kState_SpinBounce && s != kState_SuperSpin) RequestState(kState_SpinBounce, true);
        if (s == kState_SuperSpin && target) {
            PlaySound(kKingSound_TopHit);
            HoldTargetFor(target, m_combat.GetAttackData(), kKingTopHitTimeout);
        }
        if (s == kState_SuperSpin && (flags & 0x72u)) {
            bounced = true;
            GlideTopOff(flags);
        } else if (flags & 0x72u) {
            bounced = true;
            BounceSpinOff(s, flags);
        }
    }
    // A falling spin that meets a soft target sinks into it, bounced off it or not.
    if (TrySinkInto(target)) {
        Player::OnAttackLanded(target, flags);
        return;
    }
    Player::OnAttackLanded(target, flags);
    // The hammer's blow stands its ground: a struck target does not push him back.
    if (s == kState_HeartHammer && (flags & 0x200u) && !m_pushing) m_knockback.SetSpeed(0.0f);
    if (s == kState_Roll && !bounced) {
        OnRollLanded(target, flags);
        return;
    }
    if (s < kState_Bash || s > kState_BashSkid || (flags & 0x40400u) || bounced) return;
    if ((flags & 0x80u) && !(flags & 0x70u)) return;
    ReboundFromBash(target, flags);
}

// The slash cuts through what it strikes, held a moment on each; rebound targets stop it.
void DoroDoduzu::SlashThrough(CombatCore* target, int32 ownerType, uint32 flags) {
    if (ownerType == 43 || ownerType == 44) {
        m_hitPending = false;
        RequestState(kState_BashRebound);
        HoldTargetFor(target, m_combat.GetAttackData(), kKingSlashStopTimeout);
    } else if (ownerType == 87 || ownerType == 345 || ownerType == 346) {
        if (!m_hitPending && !(flags & 1u)) {
            RequestState(kState_BashKnockBounce);
            HoldTargetFor(target, m_combat.GetAttackData(), kKingSlashStopTimeout);
        }
    } else if (ownerType != 305) {
        HoldTargetFor(target, m_combat.GetAttackData(), kKingSlashHoldTimeout);
        m_hitPending = true;
    }
    Player::OnAttackLanded(target, flags);
}

// Bouncing on what he struck may land him on it, or board its skiff: true when it did.
bool DoroDoduzu::LandOnStruck(int32 s, CombatCore* target, tbActor* owner, int32 ownerType, uint32 flags) {
    LandingQuery query;
    query.state = s;
    query.type = ownerType;
    query.flags = flags;
    query.rise = m_body ? GetBodyVelocity().y : 0.0f;
    query.falling = query.rise <= 0.0f;
    query.defense = target->GetDefenseMask();
    query.health = target->GetHealth();
    // No rule says which platters carry a rider, so none does.
    query.rider = false;
    query.heightAboveTop = GetPosition().y - (owner->GetPosition().y + 0.6f);
    const int32 landing = LandingStateFor(query);
    if (landing == kState_SkiffWait || landing == kState_SkiffRide) {
        Player::OnAttackLanded(target, flags);
        m_flags.ClearFlags(kKingForcedFlags);
        BoardSkiff(owner);
        return true;
    }
    if (landing != 0 && (landing < 144 || landing > 145)) {
        m_watchedTarget.Set(owner);
        Player::OnAttackLanded(target, flags);
        m_flags.ClearFlags(kKingForcedFlags);
        RequestState(landing, true);
        return true;
    }
    return false;
}

// The top glides off what it strikes by its own launch values, lower than the spin's.
void DoroDoduzu::GlideTopOff(uint32 flags) {
    PlaySound(kKingSound_Bounce);
    f32 launch = kKingTopLaunch[1];
    if (flags & 0x40u) {
        launch = kKingTopLaunch[0];
    } else if (flags & 0x10u) {
        launch = kKingTopLaunch[2];
    }
    launch = ScaleLaunchForHopUpgrades(launch);
    if (launch > m_glideLaunch || m_bounceFresh == 0) m_glideLaunch = launch;
    m_glideTimer = 0.0f;
    m_glideHover = 0.0f;
    m_bounceFresh = 2;
}

void DoroDoduzu::BounceSpinOff(int32 s, uint32 flags) {
    PlaySound(kKingSound_Bounce);
    m_bounceKind = kBounceKind_SpinOff;
    f32 launch = m_bounceHeights[1];
    if (flags & 0x40u) {
        launch = m_bounceHeights[0];
    } else if (flags & 0x10u) {
        launch = m_bounceHeights[2];
    }
    if (!(m_bounceFresh != 0 && m_launchSpeed >= launch)) {
        m_launchSpeed = ScaleLaunchForHopUpgrades(launch);
    }
    m_bounceFresh = 2;
    m_airBash = 0.0f;
    if (s == kState_SpinBounce) {
        // A bounce within the spin restarts its glide and its spin.
        StartGlide(m_launchSpeed, 0.0f);
        PlayAnim(PickSpinAttackAnim(), -1, IsSlidingFast() ? 1.5f : 1.0f, 1);
    }
}

void DoroDoduzu::ReboundFromBash(CombatCore* target, uint32 flags) {
    m_hitByte = true;
    // The sumo rat's shoulder shoves back: its knockback carries the king off the rebound.
    tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if (struck && struck->GetTypeKey() == kKingSumoRatType && target->GetAttackShape() &&
        target->GetAttackData().GetType() == kKingSumoShove) {
        m_ratKnockback = kKingSumoShoveFactor * target->GetAttackData().GetKnockbackDir().x;
    }
    ClearContactFlags();
    m_flags.ClearFlags(kKingForcedFlags);
    RequestState((flags & 0x800000u) ? kState_BashKnockBounce : kState_BashRebound, true);
}

// --- Contacts ---------------------------------------------------------------------------------------------

void DoroDoduzu::OnCollision(const tbCollisionContact& contact) {
    if (std::fabs(contact.normal.x) > 0.5f && contact.other) {
        if (contact.normal.x > 0.0f) {
            m_wallRight = true;
        } else {
            m_wallLeft = true;
        }
    }
    Player::OnCollision(contact);
}

bool DoroDoduzu::CanCollide(const tbCollisionContact& contact) {
    auto* other = contact.other ? reinterpret_cast<tbActor*>(contact.other->GetUserIndex()) : nullptr;
    if (other && other->GetTypeKey() == 61 && std::fabs(contact.normal.x) > 0.3f) {
        if (m_state.GetState() == kState_Bubble) {
            m_invulnTime = 2.0f;
            m_flags.ClearFlags(kKingForcedFlags);
            RequestState(kPlayerState_Stagger, true);
            return false;
        }
        const f32 need = IsCompletedSlot() ? 4.0f : 8.0f;
        m_spikeSide = tbVector3(contact.normal.x > 0.0f ? 1.0f : -1.0f, 1.0f, 0.0f);
        RequestState(m_combat.GetHealth() > need ? int32(kPlayerState_SpikeHit) : int32(kPlayerState_DeathLaunched),
                     true);
        return false;
    }
    return true;
}

bool DoroDoduzu::TrySurvivePit() {
    if (RatSaveRefused(m_armor, m_combat.GetHealth(), IsCompletedSlot(), m_state.GetState())) return false;
    m_flags.ClearFlags(kKingForcedFlags);
    RequestState(kState_RatSave, true);
    return true;
}

void DoroDoduzu::ClearContactFlags() {
    if (HasBashMomentum()) {
        ResetBashMomentum();
        if (!m_flags.HasAnyFlag(0x8000u)) m_flags.SetFlags(0x10000u);
    }
    const int32 s = m_state.GetState();
    if (s == kState_SamuraiSlash || s == kState_Bubble || s == kState_BirdRide) {
        RequestState(IsOnGroundNow() ? kPlayerState_Idle : kPlayerState_Fall);
    }
    Player::ClearContactFlags();
}

// --- Spawners ---------------------------------------------------------------------------------------------

void DoroDoduzu::SpawnFlyingRat() {
    if (!m_screen) return;
    PlaySound(kKingSound_Rat);
    tbVector3 at = GetPosition();
    if (m_anim) at += m_anim->GetNodePosition("rat_point");
    auto* rat = new (std::nothrow) FlyingRatPropellor(m_screen, nullptr, at, !IsFacingRight());
    if (!rat) return;
    rat->AddComponent(new LightningFlashComponent(rat), true);
    m_screen->AddActor(rat);
}

void DoroDoduzu::SpawnSpinProjectiles() {
    static bool s_told = false;
    tbLogOnce(s_told, "DoroDoduzu: the spin attack's shots come with the spin moves; none were fired\n");
}

void DoroDoduzu::SpawnBlockBreakBurst() {
    if (m_landingCounter <= 0) return;
    static bool s_told = false;
    tbLogOnce(s_told, "DoroDoduzu: the block-breaking burst comes with the spin landings; none was made\n");
}

void DoroDoduzu::ReleaseCompanions() {
    if (auto* follower = dynamic_cast<DoroDoduzuFollower*>(m_liftedFollower.Get())) follower->RequestVanish();
    if (auto* bird = dynamic_cast<DoroDoduzuHawfel*>(m_birdMount.Get())) bird->Dismiss();
    m_liftedFollower.Set(nullptr);
    m_birdMount.Set(nullptr);
    m_companionParked = false;
}

RatRopeBalloon* DoroDoduzu::GetRopeBalloon() const { return dynamic_cast<RatRopeBalloon*>(m_balloonHold.Get()); }

bool DoroDoduzu::HasActiveCompanion() const {
    const tbActor* companion = m_liftedFollower.Get();
    return companion && !companion->IsDestroyPending();
}

void DoroDoduzu::SetCompanion(tbActor* companion) {
    m_liftedFollower.Set(companion);
    m_companionParked = false;
}

void DoroDoduzu::ParkCompanion() {
    if (m_liftedFollower.Get()) m_companionParked = true;
}

bool DoroDoduzu::TryStartSamuraiSlash(int32 direction) const {
    if (direction == 0 || !IsOnGroundNow()) return false;
    const int32 s = m_state.GetState();
    return s == kPlayerState_Idle || s == kPlayerState_Run;
}
