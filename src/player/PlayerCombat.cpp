// The player's combat reactions: which hits land, what damage does, protection and blinking, hazards
// and pits, and how a death begins and what it costs.
#include "player/Player.h"

#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "effects/DebrisEffect.h"
#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/CrushDetector.h"
#include "player/OxygenBubbleComponent.h"
#include "player/PhasedAttacker.h"
#include "player/PlayerRules.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kCombatFrame = 1.0f / 60.0f;

// Fixture categories of the level's reactions.
constexpr uint32 kHazardShield = 0x7;  // categories 1, 2 and 4 cover a hazard

// Entity types the reactions single out.
constexpr int32 kEntity_MovingLadder = 324;
constexpr int32 kEntity_PhasedAttacker = 209;

// Effects.
constexpr int32 kDebris_Ice = 31;
constexpr f32 kIcePieceWeight = 0.2f;
constexpr f32 kIcePieceLife = 0.6f + 1.0f / 12.0f;
/// The sprite plays slowed for a moment after the ice lets go.
constexpr f32 kIceSlowTime = 0.5f;
constexpr f32 kIceSlowRate = 0.5f;
constexpr int32 kHurtBubbles = 3;

// Sound events.
constexpr int32 kPlayerCombatSound_Death = 307;
constexpr int32 kSound_PitLight1 = 339;
constexpr int32 kSound_PitLight2 = 157;
constexpr int32 kSound_Recoil = 311;

// Session flags.
constexpr int32 kFlag_NoPlayerDamage = 72;
constexpr int32 kFlag_OneHitKills = 74;
constexpr int32 kFlag_LoseAll = 101;
constexpr int32 kFlag_LoseHalf = 102;
constexpr int32 kFlag_PitSave = 170;
constexpr int32 kFlag_NoGrab = 169;

}  // namespace

// --- Combat reactions ------------------------------------------------------------------------------

uint32 Player::ComputeHitFlags(const AttackData& attack) {
    if (attack.GetType() == 4) return attack.IsFromPlayer() ? 65u : 33u;
    return 1u;
}

uint32 Player::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    // Those phases of that attacker reach the player through every guard below.
    if (PlayerSpawnType(attack.GetAttacker()) == kEntity_PhasedAttacker) {
        if (const PhasedAttacker* phased = dynamic_cast<const PhasedAttacker*>(attack.GetAttacker())) {
            const int32 phase = phased->GetAttackPhase();
            if (phase >= 4 && phase <= 6) return ComputeHitFlags(attack);
        }
    }
    // No hit lands on an untouchable or immune player, nor during a kill but for its death states.
    if (m_untouchable || ((m_hitImmune || m_cutsceneFlag) && !m_killInProgress)) return 0;
    if (m_killInProgress) {
        return (state == kPlayerState_DeathFall || state == kPlayerState_DeathDown || state == kPlayerState_DeathCrush)
                   ? 0u
                   : 1u;
    }
    if (!m_hasControl) return 0;
    if (attack.HasFlags(0x8) && !IsInDeathState()) return IsOnGround() ? 1u : 0u;
    if (m_screen && m_screen->GetFreezeTimer() > 0.0f) return 0;
    if (state == kPlayerState_Grabbed && !attack.HasFlags(4096)) return 0;
    if (m_hitStopTime > 0.0f || m_hitStopTotal > 0.0f) return 0;
    if (attack.GetType() == 9 && std::fabs(attack.GetOrigin().y - GetPosition().y) < 0.75f &&
        !(m_crushDetector && m_crushDetector->IsSqueezedSideways())) {
        return 0;
    }
    if ((m_invulnBlinkTime > 0.0f || m_invulnTime > 0.0f) && !m_ignoreInvulnerability) {
        if (attack.GetType() == 4 && attack.IsFromPlayer()) return 64;
        if (attack.GetType() != 15) return 0;
    }
    if (m_flags.HasAnyFlag(kPlayerCond_NoHit)) return 0;
    if (attack.GetType() == 17 && (state == kPlayerState_Carried || state == kPlayerState_Ladder)) return 0;
    if (attack.IsFromPlayer() && !(m_screen && m_screen->IsModePassBy())) {
        if (attack.HasFlags(0x4000000)) return 0;
        const Player* other = dynamic_cast<const Player*>(attack.GetAttacker());
        if (other && IsOnLadder() && other->IsOnLadder() && m_ladder && m_ladder == other->m_ladder) return 0;
    }
    return ComputeHitFlags(attack);
}

void Player::PrepareHit(AttackData& attack) {
    const bool versus = m_battleMode != 0 || (m_screen && m_screen->IsModeBattle());
    const bool battleground = m_screen && m_screen->IsModePassBy();
    if (attack.IsFromPlayer() && !versus && !battleground && !(attack.GetType() == 7 && !attack.HasFlags(0x2000000))) {
        attack.SetDamage(0.0f);
    }
    if (g_sessionManager.IsFlagSet(kFlag_NoPlayerDamage) && !m_killInProgress) attack.SetDamage(0.0f);
    if (g_sessionManager.IsFlagSet(kFlag_OneHitKills)) attack.SetDamage(m_combat.GetHealth());
    if (m_hardMode) {
        if (GetHeroRow().Has(kHeroTrait_PlusDamageScale) && m_damageTakenFactor > 10.0f) {
            const f32 damage = attack.GetDamage();
            if (damage == 1.0f)
                attack.SetDamage(20.0f);
            else if (damage >= 2.0f)
                attack.SetDamage(damage * 15.0f);
        } else {
            attack.SetDamage(attack.GetDamage() * m_damageTakenFactor);
        }
    }
    if (attack.GetDamage() > 0.0f) m_lastDamageKind = attack.GetType();
}

void Player::OnDamaged(const AttackData& attack) {
    if (m_protectTime > 0.0f) {
        m_invulnBlinkTime = m_protectBlinkShort ? 1.9667f : 2.0f;
        return;
    }
    OnInvulnerableEnd();
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    const int32 type = attack.GetType();
    const tbVector3 dir = attack.GetKnockbackDir();
    tbVector3 v(m_hurtKnockVelocity.x * facing, m_hurtKnockVelocity.y, m_hurtKnockVelocity.z);
    if (type == 22 || type == 23 || type == 24 || type == 37) {
        const bool right = attack.HasFlags(0x2) ? GetPosition().x > attack.GetOrigin().x : dir.x > 0.0f;
        v.x = right ? -m_hurtKnockVelocity.x : m_hurtKnockVelocity.x;
        if (type == 22) v = tbVector3(v.x * 2.5f * 1.25f, v.y * 1.65f * 1.25f, v.z * 1.25f);
        if (type == 23) v = tbVector3(v.x * 2.5f, v.y * 1.65f, v.z);
        if (type == 24) v = tbVector3(v.x * 3.5f, v.y * (dir.y <= 1.5f ? 1.25f : dir.y), v.z);
        if (type == 37) v.x *= 2.5f;
    }
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    m_flags.ClearFlags(kPlayerCond_HurtClear);
    if (m_move.jumpMaxHold <= m_jumpHoldTime + m_state.GetDeltaTime()) m_flags.ClearFlags(kPlayerCond_RiseControl);
    const bool versusHit = m_screen && m_screen->IsModePassBy();
    if (type == 21) {
        RequestState(kPlayerState_HurtLaunched, true);
    } else if (type == 22) {
        RequestState(kPlayerState_HurtJolt, true);
    } else if (type == 25) {
        m_invulnTime = 1.0f;
        RequestState(kPlayerState_Buried, true);
    } else if (attack.HasFlags(0x40)) {
        tbVector3 slam = dir * attack.GetForce();
        if (dir.x <= 0.0f) slam.x = std::fabs(slam.x) * (GetPosition().x >= attack.GetOrigin().x ? 1.0f : -1.0f);
        tbPhysicsUtils::SetBodyVelocity(m_body, slam);
        RequestState(kPlayerState_HurtSlam, true);
    } else if (attack.HasFlags(0x8)) {
        RequestState(kPlayerState_Stunned, true);
    } else if (!attack.IsFromPlayer() || versusHit || (type == 7 && !attack.HasFlags(0x2000000))) {
        m_invulnBlinkTime = kCombatFrame;
        RequestState(kPlayerState_Hurt, true);
    } else {
        m_staggerTime = -1.0f;
        f32 d = dir.x;
        if (attack.HasFlags(0x2)) d = std::fabs(dir.x) * (GetPosition().x >= attack.GetOrigin().x ? 1.0f : -1.0f);
        const bool excepted =
            type == 2 || type == 10 || attack.HasFlags(0x2000000) || (type == 1 && attack.HasFlags(0x200000));
        tbActor* attacker = attack.GetAttacker();
        if (!excepted && type == 17 && PlayerSpawnType(attacker) == 189) {
            m_carrier.Set(attacker);
            RequestState(kPlayerState_Carried, true);
        } else if (!excepted && type != 17) {
            if (type == 19 || type == 20) {
                m_knockback.Start(dir.x * 15.0f, 1.0f / 6.0f, 200.0f);
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(d * 7.0f, 0.0f, 0.0f));
                m_staggerTime = 0.1333f;
            } else if (dir.y >= -0.5f) {
                const f32 force = attack.GetForce();
                if (force == 35.0f) {
                    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(d * 7.0f, BodyVY(), 0.0f));
                } else if (force < 40.0f) {
                    m_knockback.Start(dir.x * 15.0f, 1.0f / 6.0f, 200.0f);
                    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(d * 7.0f, 0.0f, 0.0f));
                    m_staggerTime = 0.1333f;
                } else {
                    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(d * 14.0f, BodyVY(), 0.0f));
                }
            } else {
                ResetJumpHoldTime();
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(0.0f, -10.0f, 0.0f));
                m_staggerTime = 0.2f;
            }
            RequestState(kPlayerState_Stagger, true);
        } else {
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(0.0f, 15.0f, 0.0f));
            m_staggerTime = 0.3667f;
            RequestState(kPlayerState_Stagger, true);
        }
    }
    m_hurtLaunchVelocity = tbPhysicsUtils::GetBodyVelocity(m_body);
}

void Player::OnKilled(const AttackData&) {
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(-12.0f * facing, 30.0f, 0.0f));
    m_flags.ClearFlags(0x80020C7Fu);
    RequestState(kPlayerState_DeathFall, true);
    m_protectTime = 0.0f;
    // Dead is entered frames after Kill has restored its flag: the death remembers it came by script.
    m_killedByScript = m_killInProgress;
}

void Player::OnAttackLanded(CombatCore*, uint32 flags) {
    if (!m_flags.HasAnyFlag(kPlayerCond_Recoil) || flags == 0) return;
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    if (m_moveFlags & 0x4u) {
        m_speedX = 0.0f;
        m_knockback.Start(-20.0f * facing, 1.0f / 6.0f, 0.0f);
    }
    if (flags & 0x8u) {
        PlaySound(kSound_Recoil);
        m_knockback.Start(-30.0f * facing, 1.0f / 6.0f, -200.0f * facing);
    } else if (flags & 0x4u) {
        m_knockback.Start(-20.0f * facing, 1.0f / 6.0f, -120.0f * facing);
    }
}

void Player::OnInvulnerableStart() {
    if (m_freezeActive || m_freezeCount >= 3) return;
    ++m_freezeCount;
    m_freezeActive = true;
    m_freezeGravity = tbPhysicsCharacterBox2D::IsCharacter(m_body)
                          ? static_cast<tbPhysicsCharacterBox2D*>(m_body)->m_acceleration.y
                          : m_gravity;
    m_freezeVelocity = tbPhysicsUtils::GetBodyVelocity(m_body);
    m_freezeFlags = m_flags.GetFlagWord() & 0x80018C7Fu;
    m_flags.ClearFlags(0x80018C7Fu);
    SetBodyGravity(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
}

void Player::OnInvulnerableEnd() {
    if (!m_freezeActive) return;
    m_freezeActive = false;
    m_freezeCount = 0;
    SetBodyGravity(m_freezeGravity);
    tbPhysicsUtils::SetBodyVelocity(m_body, m_freezeVelocity);
    m_flags.SetFlags(m_freezeFlags);
    if (m_combat.GetHitStopKind() != CombatCore::kHitStop_KeepAnimation) return;
    // The ice the freeze held the player in breaks off in three pieces.
    if (tbEnv* env = GetEnv()) {
        const f32 spriteY = m_anim ? m_anim->GetOffset().y : 0.0f;
        const tbVector3 first = GetPosition() + tbVector3(0.0f, spriteY - 4.0f + 1.6f, 0.0f);
        const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
        const tbVector3 pieces[] = {first, first + tbVector3(1.0f * facing, -0.1f - 0.6f, 0.0f),
                                    first + tbVector3(-0.3f * facing, -0.6f - 1.2f, 0.0f)};
        DebrisEffect::PieceDef ice;
        ice.weight = kIcePieceWeight;
        ice.animRate = -1.0f;
        ice.frameTime = kCombatFrame;
        for (int32 i = 0; i < 3; ++i) {
            // Each piece lingers four frames longer than the one before.
            ice.life = f32(i * 4 + 8) * kCombatFrame + kIcePieceLife;
            DebrisEffect::SpawnPiece(env, pieces[i], kDebris_Ice, ice);
        }
    }
    m_animSlowTime = kIceSlowTime;
    if (m_anim) m_anim->SetSpeed(kIceSlowRate);
    SetVisible(true);
    SetVelocityY(0.0f);
}

void Player::EndInvulnerability() {
    if (m_invulnBlinkTime > 0.0f && m_anim) m_anim->SetVisible(true);
    m_invulnBlinkTime = m_invulnTime = 0.0f;
    OnInvulnerabilityEnd(true);
}

void Player::PlayHurtFeedback(bool countHit, bool heavy) {
    if (countHit) g_sessionManager.GetPlayerRecord(0).m_conditions[9] = true;
    PlaySound(heavy && m_battleMode != 0 ? kPlayerSound_Land : kPlayerSound_Hurt);
    if (m_oxygen && m_oxygen->IsEnabled()) m_oxygen->SpawnBubbles(kHurtBubbles);
}

bool Player::IsGrabbable() const {
    if (m_screen && m_screen->GetFreezeTimer() > 0.0f) return false;
    return !m_combat.IsDead() && !m_flags.HasAnyFlag(kPlayerCond_NoHit) && m_invulnBlinkTime <= 0.0f &&
           m_invulnTime <= 0.0f && !g_sessionManager.IsFlagSet(kFlag_NoGrab);
}

bool Player::TouchesHazard(uint32 category) const {
    if (!m_body) return false;
    const uint32 ground = m_body->GetGroundCategories();
    if ((ground & category) && (!(ground & kHazardShield) || ((ground & 0x4000u) && (ground & 4u)))) return true;
    const uint32 sides[] = {m_body->GetWallCategories(true), m_body->GetWallCategories(false),
                            m_body->GetCeilingCategories()};
    for (uint32 side : sides) {
        if ((side & category) && !(side & kHazardShield)) return true;
    }
    return false;
}

bool Player::IsLadderHazardAt() const {
    if (!m_body || !m_ladder || !m_ladderHasEntity || !IsOnLadder() ||
        PlayerSpawnType(m_ladderEntity.Get()) != kEntity_MovingLadder)
        return false;
    tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld();
    if (!world) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbShape box(GetPosition() + tbVector3(0.0f, half.y, 0.0f), half.x, half.y, half.z);
    return world->QueryShape(box, kPlayerFixture_Hazard, 0, false, 0);
}

void Player::UpdateHazards() {
    if (!m_body) return;
    // A moving ladder carries its climber past spikes that its body never reports touching.
    const bool ladderHazard = IsLadderHazardAt();
    if (ladderHazard) m_hazardSides |= kPlayerSide_Right;
    // Spikes.
    const bool hurtPending = m_state.IsStatePending() && m_state.GetPendingState() == kPlayerState_Hurt;
    const bool grabbable = IsGrabbable();
    if ((TouchesHazard(kPlayerFixture_Hazard) || ladderHazard) && grabbable && !hurtPending) {
        const uint32 ground = m_body->GetGroundCategories();
        tbVector3 dir;
        uint32 side = 0;
        if (ladderHazard) {
            dir.x = -1.0f, side = kPlayerSide_Right;
        } else if (ground & kPlayerFixture_Hazard) {
            dir.y = 1.0f, side = kPlayerSide_Down;
        } else if (m_body->GetCeilingCategories() & kPlayerFixture_Hazard) {
            dir.y = -1.0f, side = kPlayerSide_Up;
        } else if (m_body->GetWallCategories(false) & kPlayerFixture_Hazard) {
            dir.x = -1.0f, side = kPlayerSide_Right;
        } else {
            dir.x = 1.0f, side = kPlayerSide_Left;
        }
        if (!m_spikeSides || (m_hazardSides & side)) {
            m_flags.ClearFlags(kPlayerCond_HurtClear);
            if (m_spikesKill || m_combat.GetHealth() <= 0.0f) {
                RequestState(kPlayerState_DeathLaunched);
            } else {
                m_hurtLaunchVelocity = dir;
                HitBySpikes(dir.x != 0.0f ? int32(dir.x) : int32(dir.y));
            }
        }
    }
    // Not to be hurt now: the spikes still push the climber off the ladder.
    if (ladderHazard && (!grabbable || hurtPending)) {
        const f32 ladderVX = m_ladder ? m_ladder->GetLinearVelocity().x : 0.0f;
        const f32 sx = ladderVX > 0.0f ? 1.0f : (ladderVX < 0.0f ? -1.0f : (IsFacingRight() ? -1.0f : 1.0f));
        m_hurtLaunchVelocity =
            tbVector3(std::fabs(m_hurtKnockVelocity.x) * sx, m_hurtKnockVelocity.y, m_hurtKnockVelocity.z);
        tbPhysicsUtils::SetBodyVelocity(m_body, m_hurtLaunchVelocity);
        RequestState(kPlayerState_Hurt);
    }
    m_hazardSides = 0;
    // The pit.
    const tbPhysicsComponentBox2D* body = m_extraBody ? m_extraBody : m_body;
    if ((body->GetContactFlags() & kPlayerFixture_DeathZone) && m_pitDeathEnabled &&
        m_state.GetState() != kPlayerState_Suspended && !(m_screen && m_screen->GetFreezeTimer() > 0.0f)) {
        FallOutOfLevel(false);
    }
}

void Player::FallOutOfLevel(bool force) {
    if (m_sceneHold && !force) return;
    const int32 state = m_state.GetState();
    if (!force && ((state >= 27 && state <= 29) || state == 24 || state == 25 || state == 47 || state == 87 ||
                   state == 37 || IsInScriptedState() || IsDying())) {
        return;
    }
    if (m_fallOutRecovery) {
        RecoverFromFallOut();
        return;
    }
    if ((m_quickDeath || !g_sessionManager.IsFlagSet(kFlag_PitSave)) && !TrySurvivePit()) RespawnAboveCamera();
}

void Player::RecoverFromFallOut() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 half = m_body ? m_body->GetHalfExtents().y : 0.0f;
    StopBody();
    SetPosition(tbVector3(GetPosition().x, view.GetMin().y + half + kFallOutRecoveryRise, GetPosition().z), false);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(0.0f, kFallOutRecoveryLaunch, 0.0f));
    ResetAirActions();
}

void Player::RespawnAboveCamera() {
    m_flags.ClearFlags(0x80000CFFu);
    if (m_pitRescue && m_combat.GetHealth() > 8.0f) {
        StopBody();
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const f32 y = camera ? camera->GetPosition().y : GetPosition().y;
        SetPosition(tbVector3(GetPosition().x, y + 19.2f, GetPosition().z), false);
        RequestState(kPlayerState_PitRescue);
    } else {
        RequestState(kPlayerState_DeathPit);
    }
}

void Player::Kill() {
    m_killInProgress = true;
    AttackDef def;
    def.m_damage = 100000.0f;
    AttackData attack(def);
    m_combat.ReceiveHit(attack, 0);
    m_killInProgress = false;
}

void Player::Kill(const char* event) {
    if (!event || !g_currentEnv) return;
    const int32 count = g_currentEnv->GetActiveCount();
    const auto killEntry = [](int32 entry) {
        gkEnvPlayer* player = g_currentEnv->GetActivePlayer(entry);
        if (player) static_cast<Player*>(player)->Kill();
    };
    if (std::string(event) == "all") {
        for (int32 i = 0; i < count; ++i) killEntry(i);
        return;
    }
    if (event[0] >= '0' && event[0] <= '3' && event[1] == '\0') {
        const int32 number = event[0] - '0';
        if (number < count) killEntry(number);
    }
}

void Player::BeginDeath(bool dropNow) {
    const int32 state = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    const bool counted = !(m_quickDeath && state == kPlayerState_DeathPit);
    if (!((from >= 20 && from <= 23) || (from >= 27 && from <= 29))) m_respawnPoint = GetPosition();
    const bool frozen = m_screen && m_screen->GetFreezeTimer() > 0.0f;
    if (IsFatalHazardStateId(state) && from != state && !frozen) {
        if (state == kPlayerState_DeathPit && m_quickDeath) {
            PlaySound(kSound_PitLight1);
            PlaySound(kSound_PitLight2);
        } else {
            PlaySound(kPlayerCombatSound_Death);
        }
    }
    if (IsDeathStateId(from)) return;
    if (state == kPlayerState_DeathPit) ++m_pitDeathCount;
    if (counted) {
        m_combat.SetHealth(0.0f);
        ++m_deathCount;
    }
    if (!g_currentEnv || g_currentEnv->GetActiveCount() < 2) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(false);
    } else {
        Deactivate();
    }
    if (!frozen) DropOnDeath(dropNow);
    // The controller's light fades from its colour into the death colour.
    if (counted && m_controller && !IsComputerControlled()) {
        m_lightActive = true;
        m_deathFade = 0.0f;
        m_deathLightColor = ControllerLight::GetDefaultColor();
    }
}

int32 Player::ComputeDeathLoss(int32 money) const {
    if (m_reducedDeathLoss) return money / 8;
    if (g_sessionManager.IsFlagSet(kFlag_LoseAll)) return money;
    if (g_sessionManager.IsFlagSet(kFlag_LoseHalf)) return money / 2;
    return money / 4;
}

void Player::DropOnDeath(bool moveUp) {
    if (m_noDeathDrop) return;
    m_deathMarker = false;
    if (m_playerIndex != 0) m_resources.TakeMoney(GetSharedMoney());
    const int32 loss = ComputeDeathLoss(m_resources.GetMoney());
    m_lastDeathLoss = loss;
    // The loss waits in money bags (and, for the king, death gems) that the pickups leave; with
    // no pickups installed nothing is spent, so no money is lost for good.
    if (auto hook = gkLevelHooks::Get().dropDeathLoss) {
        hook(this, loss, moveUp);
    } else {
        tbLog("Player %d: death drop of %d money kept: no money bags are installed\n", m_playerIndex, loss);
    }
}

void Player::SetupCombatCore(const AttackDef& attackDef, bool keepId) {
    const int32 id = m_combat.GetAttackData().GetId();
    m_combat.SetAttack(attackDef);
    m_combat.SetAttackPlayerIndex(m_playerIndex);
    if (m_strongAttack && m_combat.GetAttackData().GetDamage() < 50.0f) m_combat.GetAttackData().SetDamage(50.0f);
    (void)id;
    (void)keepId;
}
