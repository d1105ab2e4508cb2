// The fighter's side of a hit: which hits count and how much they take under the versus rules,
// the knock-back and hurt state a hit becomes, landed attacks, clashes and parried hits, and
// who a knock-out is credited to.
#include "fighters/btPlayer.h"

#include <algorithm>

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "fighters/BattleAIBrain.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/Bomb.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/CrushDetector.h"
#include "pickups/RirozudoPickup.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "fighters/GigaMirrorBoss.h"
#include "versus/BattleUnlocks.h"
#include "versus/BattleHudPlate.h"
#include "world/tbGameCamera.h"

int32 btPlayer::s_effectSerial = 0;

namespace {

// Session modifiers the versus rules test.
constexpr int32 kSession_IgnoreImmunity = 107;
constexpr int32 kSession_HeavyDamage = 73;
constexpr int32 kSession_WildKnockback = 173;
constexpr int32 kSession_Giant = 185;
constexpr int32 kSession_DropAllGems = 251;
constexpr int32 kSession_GuardedHitsOnly = 252;

constexpr int32 kCombatGiantMirrorState = 371;
constexpr int32 kEdgeThrowState = 369;
constexpr int32 kBattleKind_Practice = 1;
constexpr int32 kBattleMode_Practice = 3;
constexpr int32 kBattleState_FinalBlow = 6;

// Save statistics of the versus fighters and the unlocks they lead to.
constexpr int32 kStat_KnockOuts = 1;
constexpr int32 kStat_Crushes = 2;
constexpr uint32 kKnockOutUnlockCount = 100;
constexpr int32 kKnockOutUnlock = 52;
constexpr uint32 kCrushUnlockCount = 50;
constexpr int32 kCrushUnlock = 48;
constexpr uint32 kCrushContact = 0x420;

// Attack types, sub-kinds and hit-flag bits of the versus rules.
constexpr int32 kHitType_Scripted = 4;
constexpr int32 kHitType_LowSweep = 9;
constexpr int32 kHitType_Throw = 28;
constexpr int32 kHitType_Fairy = 47;
constexpr int32 kHitType_Grab = 51;
constexpr int32 kHitType_Heavy = 44;
constexpr int32 kHitType_Slam = 45;
constexpr int32 kHitType_Launch7 = 7;
constexpr int32 kHitType_Launch55 = 55;
constexpr int32 kHitType_Uppercut19 = 19;
constexpr int32 kHitType_Uppercut20 = 20;
constexpr int32 kSubKind_Boosted = 11;
constexpr int32 kSubKind_GroundOnly = 12;
constexpr uint32 kHighStun = 0x2;
constexpr uint32 kHighGuarded = 0x8;
constexpr uint32 kHighCounted = 0x10;
constexpr uint32 kLowParryable = 0x400;
constexpr uint32 kLowAwayFromOrigin = 0x2;
constexpr uint32 kLowRecoilFar = 0x8;
constexpr uint32 kLowDownOnly = 0x8;
constexpr uint32 kLowNoHitStop = 0x20 | 0x40 | 0x8000;
constexpr uint32 kLowHeavyLanding = 0x4000;
constexpr uint32 kParryHitFlags = 0x4002;
constexpr uint32 kGrabHitFlags = 0x41;
constexpr uint32 kProtectedPermission = 0x1000;
constexpr uint32 kHurtClearedPermissions = 0x80020c7f;
constexpr uint32 kRecoilPermission = 0x800000;
constexpr uint32 kDefence_Throwable = 4;

// Entity types a landed attack tells apart.
constexpr int32 kEntity_Fighter = 1;
constexpr int32 kEntity_FloatingGem = 302;
constexpr int32 kEntity_Shield = 423;
constexpr int32 kEntity_BattleTarget = 425;
constexpr int32 kEntity_FairyBall = 453;
constexpr int32 kBounceTypes[] = {3, 4, 66, 67, 362};

// Sounds and effects.
constexpr int32 kSound_Parried = 310;
constexpr int32 kSound_Clash = 381;
constexpr int32 kSound_BoostedHit[] = {422, 453};
constexpr int32 kSound_TargetPush = 325;
constexpr int32 kEffect_ClashSpark = 17;

/// The palette a hit of a sub-kind flashes at the start of the knock-back.
struct HitFlashRow {
    int32 subKind;
    int32 palette;
};
constexpr HitFlashRow kHitFlashes[] = {{7, 999}, {16, 620}, {17, 35}, {18, 1420}, {19, 147}};
constexpr int32 kKnockOutFlash7 = 283;
constexpr int32 kSubKind_DeepFlash = 19;

/// Knock-back rows: the hit-stun a player's hit of a type sets instead of the force's.
struct StunByType {
    int32 type;
    f32 seconds;
};
constexpr StunByType kStunByType[] = {{2, 0.5333f}, {kHitType_Heavy, 0.6667f}, {60, 0.7f}};

constexpr f32 kCreditTime = 6.0f;
constexpr f32 kVelocityClamp = 52.0f;
constexpr f32 kForceCap = 64.0f;
constexpr f32 kGemValue = 50.0f;
constexpr f32 kGemRaise = 0.8f;
constexpr f32 kViewShrink = 1.6f;

bool FighterHasEntityType(const tbActor* actor, int32 type) { return actor && actor->GetTypeKey() == type; }

f32 FighterSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

f32 FighterClamp(f32 v, f32 limit) { return v > limit ? limit : (v < -limit ? -limit : v); }

}  // namespace

// --- Finding the other fighters -----------------------------------------------------------------

btPlayer* btPlayer::FindFighter(int32 index) const {
    // An index from a hit's data is only trusted inside the slots.
    if (index < 0 || index >= kPlayerMax || !m_screen) return nullptr;
    gkEnvPlayer* entry = m_screen->GetPlayer(index);
    return entry ? dynamic_cast<btPlayer*>(entry->GetActor()) : nullptr;
}

bool btPlayer::IsGiantMode() const { return m_giant || g_sessionManager.IsFlagSet(kSession_Giant); }

bool btPlayer::IsProtected() const {
    return m_invulnTime > 0.0f || m_protectTime > 0.0f || m_flags.HasAnyFlag(kProtectedPermission);
}

bool btPlayer::IsSameTeamHit(const AttackData& hit) const {
    const uint32 team = m_teamMask & kCombatMask_Teams;
    const AttackShape* shape = hit.GetSourceShape();
    const CombatCore* owner = shape ? shape->GetOwner() : nullptr;
    if (team == 0 || !owner) return false;
    return (owner->GetDefenseMask() & kCombatMask_Teams) == team;
}

bool btPlayer::IsNullifiedBySession(const AttackData& hit) const {
    if (!g_sessionManager.IsFlagSet(kSession_GuardedHitsOnly) || !hit.IsFromPlayer()) return false;
    const int32 type = hit.GetType();
    if (type == 53 || type == kHitType_Grab || type == kHitType_Launch7 || type == kHitType_Launch55)
        return hit.HasFlags(0, kHighGuarded);
    return !hit.HasFlags(0, kHighCounted) || hit.HasFlags(0, kHighGuarded);
}

// --- The filter, the damage rule and the direction test -----------------------------------------

uint32 btPlayer::ComputeHitFlags(const AttackData& hit) {
    if (hit.GetType() == kHitType_Scripted) return kGrabHitFlags;
    const bool special =
        hit.HasFlags(kLowDownOnly) || hit.HasFlags(0, kHighStun) || hit.GetSubKind() == kSubKind_GroundOnly;
    if (special && !IsInDeathState()) {
        return (IsOnGround() || hit.HasFlags(0, kHighStun) || hit.GetSubKind() == kSubKind_GroundOnly) ? 1u : 0u;
    }
    return 1u;
}

uint32 btPlayer::GetHitFlags(const AttackData& hit) {
    const int32 state = m_state.GetState();
    const int32 type = hit.GetType();
    if (m_hitImmune && !g_sessionManager.IsFlagSet(kSession_IgnoreImmunity) && !m_forceHit) return 0;
    // The giant mirror fight keeps its human fighters out of reach while the boss holds the arena.
    if (tbGameFlow::GetState() == kCombatGiantMirrorState && IsGiantMirrorPresent() && !m_forceHit && !m_computer)
        return 0;
    if ((state == kStateBubbleTrapped || state == kStateTransform) && !m_forceHit) return 0;
    // A fighter the giant mirror made is hurt by the players only, and never by the one the
    // mirror holds.
    if (m_transforming && !m_forceHit) {
        const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance();
        if (!hit.IsFromPlayer() ||
            (boss && boss->GetHeldPlayer() >= 0 && boss->GetHeldPlayer() == hit.GetPlayerIndex()))
            return 0;
    }
    if (m_forceHit && state != kStateKOLaunch && state != kStateKOGround && state != kStateKOPinched) return 1;
    if (!IsInputEnabled()) return 0;
    if (m_stunAirTime > 0.0f && m_combat.GetHitStopKind() == CombatCore::kHitStop_KeepAnimation) return 0;
    if (type == kHitType_Throw) {
        const AttackShape* shape = hit.GetSourceShape();
        const CombatCore* owner = shape ? shape->GetOwner() : nullptr;
        if (owner && (owner->GetDefenseMask() & kDefence_Throwable) && IsSameTeamHit(hit)) return 0;
        if (!IsInDeathState()) return 1;
    }
    if (type == kHitType_Fairy && !m_fairyForm) return 0;
    if (m_fairyForm && state == kStateFairyDash && m_combat.GetAttackMask() != 0 &&
        FighterHasEntityType(hit.GetSourceShape() && hit.GetSourceShape()->GetOwner()
                                 ? hit.GetSourceShape()->GetOwner()->GetOwnerEntity()
                                 : nullptr,
                             kEntity_FairyBall))
        return 0;
    if (type == kHitType_LowSweep && std::fabs(GetPosition().y - hit.GetOrigin().y) < 0.75f &&
        !(m_crushDetector && m_crushDetector->IsSqueezedSideways()))
        return 0;
    if (state == kStateParry && !hit.HasFlags(kLowParryable)) return kParryHitFlags;
    if (type == kHitType_Grab && state != kStateRespawn && !IsInDeathState() && !(m_staggerTime > 0.0f))
        return kGrabHitFlags;
    if (state == kStateStunned && (m_stunImmune[0] || m_stunImmune[1])) return 0;
    if (hit.HasFlags(0, kHighStun) && IsActive() && !IsInDeathState()) return 1;
    if (IsProtected()) return 0;
    return ComputeHitFlags(hit);
}

void btPlayer::PrepareHit(AttackData& hit) {
    f32 d = hit.GetDamage();
    const btPlayer* owner = FindFighter(hit.GetPlayerIndex());
    const int32 type = hit.GetType();
    if (d > 0.0f && d < 50.0f) {
        d = 2.0f;
        if (owner && owner->m_damageBoostTime > 0.0f) {
            d = 4.0f;
            hit.SetSubKind(kSubKind_Boosted);
        }
    }
    if (type == 54 || type == kHitType_Launch55 || type == 52) d = 4.0f;
    if (d > 0.0f && g_sessionManager.IsFlagSet(kSession_HeavyDamage)) d = 8.0f;
    if (owner && owner->IsGiantMode()) d *= 2.0f;
    if (IsGiantMode()) d *= 0.5f;
    if (hit.IsFromPlayer() && (m_invulnTime > 0.0f || m_protectTime > 0.0f)) d = 0.0f;
    if (IsNullifiedBySession(hit)) d = 0.0f;
    if (BattleSettings::GetBattleMode() == kBattleMode_Practice && BattleSettings::GetPracticeOptions().infiniteHealth)
        d = 0.1f;
    hit.SetDamage(d);
    Player::PrepareHit(hit);
}

bool btPlayer::CanBeHit(const AttackData& hit) {
    if (m_fairyForm) return hit.GetType() == kHitType_Fairy && m_state.GetState() == kStateFairyDash;
    if (hit.GetType() == kHitType_Fairy) return false;
    const AttackData& own = m_combat.GetAttackData();
    if (FighterSign(hit.GetKnockbackDir().x) != FighterSign(own.GetKnockbackDir().x)) return true;
    return hit.HasFlags(kLowAwayFromOrigin) || own.HasFlags(kLowAwayFromOrigin);
}

void btPlayer::OnInvulnerableStart() {
    if (!m_invulnerableFlag && m_anim) m_savedSpriteOffset = m_anim->GetOffset();
    m_invulnerableFlag = true;
}

void btPlayer::OnInvulnerableEnd() { m_invulnerableFlag = false; }

void btPlayer::StopKnockback() {
    m_knockbackMomentum = 0.0f;
    if (m_velocityFade.GetFadeX() > 0.0f && m_body) SetVelocityX(0.0f);
    m_knockback.Start(0.0f, 0.0f, 0.0f);
    m_velocityFade.Reset();
}

f32 btPlayer::GetHoldThreshold() const {
    const BattleManager* battle = GetBattle();
    if (battle && battle->GetBattleState() == kBattleState_FinalBlow) return 0.1333333f;
    return m_computer ? 0.4f : 0.5333334f;
}

bool btPlayer::IsUnhurt() const {
    const int32 state = m_state.GetState();
    return state != kStateHurt && state != kStateHurtHeavy && state != kStateKOGround;
}

// --- Knock-out records --------------------------------------------------------------------------

void btPlayer::AddEffectRecord(int32 key, uint8 kind, bool secondKind, bool active) {
    if (m_effectCount == kEffectEntryMax) {
        // The oldest record has the least time left; it makes room.
        for (int32 i = 1; i < m_effectCount; ++i) m_effectEntries[i - 1] = m_effectEntries[i];
        --m_effectCount;
    }
    EffectEntry& entry = m_effectEntries[m_effectCount++];
    entry = EffectEntry();
    entry.key = key;
    entry.kind = kind;
    entry.secondKind = secondKind;
    entry.active = active;
}

void btPlayer::UpdateEffectRecords(f32 step) {
    int32 kept = 0;
    for (int32 i = 0; i < m_effectCount; ++i) {
        EffectEntry entry = m_effectEntries[i];
        entry.timeLeft -= step;
        if (entry.timeLeft <= 0.0f) continue;
        m_effectEntries[kept++] = entry;
    }
    m_effectCount = kept;
}

bool btPlayer::HasActiveEffect(int32 key) const {
    for (int32 i = 0; i < m_effectCount; ++i) {
        const EffectEntry& e = m_effectEntries[i];
        if (e.active && e.kind == 0 && e.key == key) return true;
    }
    return false;
}

bool btPlayer::WasRecordedAbout(bool kind1, bool kind2, f32 seconds) const {
    const f32 t = kEffectRecordTime - seconds;
    for (int32 i = 0; i < m_effectCount; ++i) {
        const EffectEntry& e = m_effectEntries[i];
        if (!e.active || std::fabs(e.timeLeft - t) > 0.5f) continue;
        if (kind1 || kind2) {
            if (e.kind == 1 && ((kind1 && !e.secondKind) || (kind2 && e.secondKind))) return true;
        } else if (e.kind == 0) {
            return true;
        }
    }
    return false;
}

int32 btPlayer::GetEffectValue(const tbActor* source) const {
    for (int32 i = 0; i < m_collectedCount; ++i) {
        if (source && m_collectedMoney[i].source.Get() == source) return m_collectedMoney[i].serial;
    }
    return 0;
}

void btPlayer::UpdateLatestCollected() {
    int32 latest = -1;
    for (int32 i = 0; i < m_collectedCount; ++i) {
        if (latest < 0 || m_collectedMoney[i].clock > m_collectedMoney[latest].clock) latest = i;
    }
    m_latestCollected = latest < 0 ? 0 : m_collectedMoney[latest].serial;
}

gkEnvPlayer::MatchCounters btPlayer::GetMatchCounters() const {
    MatchCounters counters;
    counters.knockOuts = m_koCount;
    counters.damageTaken = m_damageTaken;
    counters.foodEaten = m_foodEaten;
    counters.itemsTaken = m_itemsUsed;
    counters.lastDamageKind = GetLastDamageKind();
    return counters;
}

void btPlayer::RecordDamageDealt(btPlayer* victim, const AttackData* hit) {
    if (hit) m_damageDealt += hit->GetDamageDealt();
    ++m_koCount;
    m_timeSinceKo = 0.0f;
    if (BattleSettings::GetBattleMode() == 1) ShowLives(3.0f);
    if (!m_computer && BattleSettings::GetMode() != kBattleKind_Practice) {
        uint32& knockOuts = SaveManager::GetSaveData().rBattleStats[kStat_KnockOuts];
        ++knockOuts;
        if (knockOuts >= kKnockOutUnlockCount) BattleUnlocks::Grant(kKnockOutUnlock, true, m_playerIndex);
    }
    const int32 serial = NextEffectSerial();
    AddEffectRecord(serial, 0, false, IsEffectRecordActive(victim, hit));
    if (victim) {
        victim->m_killerSerial = serial;
        victim->m_killer = m_playerIndex;
    }
}

// --- Knock-out helpers --------------------------------------------------------------------------

void btPlayer::SetLastAttacker(int32 index, const AttackData* hit) {
    if (btPlayer* attacker = FindFighter(index)) {
        attacker->OnVictimHit(this, hit);
        m_lastAttacker = m_koCreditPlayer = index;
        m_koCreditTime = kCreditTime;
        return;
    }
    m_lastAttacker = m_koCreditPlayer = -1;
    m_koCreditTime = 0.0f;
}

void btPlayer::KillOutright() {
    const bool was = m_forceHit;
    m_forceHit = true;
    AttackDef def;
    def.m_damage = 100000.0f;
    AttackData hit(def);
    m_combat.ReceiveHit(hit, 0);
    m_forceHit = was;
    if (m_state.IsStatePending() && IsDeathStateId(m_state.GetPendingState())) {
        m_overheadTime = 0.0f;
        m_livesShowTime = 0.0f;
        RequestState(kStateKOSwallowed, true);
    }
}

// --- Gems and the held bomb ---------------------------------------------------------------------

int32 btPlayer::GemDropCountFor(int32 gems, bool all) {
    if (gems <= 0) return 0;
    if (all) return gems;
    if (gems <= 5) return 1;
    if (gems <= 15) return 2;
    if (gems <= 25) return 3;
    return 4;
}

int32 btPlayer::GetTeamGems() const {
    const BattleManager* battle = GetBattle();
    return battle ? battle->GetScore(BattleSettings::GetTeamOrSlot(m_playerIndex)) : 0;
}

int32 btPlayer::GetGemDropCount() const {
    const BattleManager* battle = GetBattle();
    if (!battle || !battle->IsMatchRunning()) return 0;
    return GemDropCountFor(GetTeamGems(), g_sessionManager.IsFlagSet(kSession_DropAllGems));
}

void btPlayer::ThrowGem(const tbVector3& from, const tbVector3& velocity) {
    tbEnv* env = GetEnv();
    if (!env) return;
    RirozudoPickup* gem = RirozudoPickup::DropMoney(
        env, GemDropDef(from, uint32(kGemValue)).Side(1.0f).Velocity(velocity).Player(m_playerIndex));
    if (gem) OnDeathDrop(gem);
}

void btPlayer::DropOnDeath(bool moveUp) {
    if (m_gemsDropped || m_transforming) return;
    m_gemsDropped = true;
    const int32 n = GetGemDropCount();
    const int32 state = m_state.GetState();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 x = GetPosition().x;
    const bool outside = camera && (camera->IsRightOfView(x, -kViewShrink, 1.0f, false) ||
                                    camera->IsLeftOfView(x, -kViewShrink, 1.0f, false));
    const bool edgeThrow =
        state == kStateKOCarried || (tbGameFlow::GetState() == kEdgeThrowState &&
                                     (state == kStateKOBlastOff || state == kStateKOPinched || outside));
    const tbVector3 from = GetPosition() + tbVector3(0.0f, kGemRaise, 0.0f);
    const f32 centreX = camera ? camera->GetPosition().x : x;
    if (edgeThrow) {
        for (int32 i = 0; i < n; ++i) {
            const f32 toward = centreX < x ? -1.0f : 1.0f;
            tbVector3 at = from;
            const tbVector3 moved = at + tbVector3(toward * kViewShrink, 0.0f, 0.0f);
            if (OverlapsLevel(moved, 0.4f, 0.4f, 0.4f)) at = moved;
            ThrowGem(
                at, tbVector3(toward * (20.0f + f32(tbRandom::Next() % 7)), 12.0f + tbRandom::Range(0.0f, 4.0f), 0.0f));
        }
    } else if (state == kStateKOBlastOff) {
        Player::DropOnDeath(moveUp);
        return;
    } else {
        const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
        for (int32 i = 0; i < n; ++i) {
            f32 side = (i % 2 == 0) ? facing : -facing;
            if (outside) side = centreX < x ? -1.0f : 1.0f;
            ThrowGem(from, tbVector3(side * (1.5f + f32(tbRandom::Next() % 7)), tbRandom::Range(19.0f, 22.1f), 0.0f));
        }
    }
    if (n > 0) SpendMoney(n);
}

void btPlayer::DropHeldBomb() {
    Bomb* bomb = dynamic_cast<Bomb*>(m_heldBomb.Get());
    if (!bomb) return;
    if (tbPhysicsCharacterBox2D* body = bomb->GetBody()) body->m_acceleration = tbVector3(0.0f, Player::kGravity, 0.0f);
    const f32 feet = GetPosition().y - (m_body ? m_body->GetHalfExtents().y : 0.0f);
    bomb->SetPosition(tbVector3(GetPosition().x, feet + kGemRaise, GetPosition().z));
    bomb->GetCombat().SetDefenseMask(kDefence_Throwable);
    bomb->SetVelocity(tbVector3(-8.0f * (IsFacingRight() ? 1.0f : -1.0f), 10.0f, 0.0f));
    m_heldBomb.Set(nullptr);
}

// --- Respawn ------------------------------------------------------------------------------------

void btPlayer::Respawn() {
    SetMagic(GetMaxMagic());
    m_combat.RefillHealth();
    tbVector3 point = GetPosition();
    f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    if (BattleManager* battle = GetBattle()) {
        if (battle->PickRespawnPoint(m_playerIndex, &point, &facing, true) && m_body)
            point.y += m_body->GetHalfExtents().y;
    }
    SetRespawnPoint(point);
    Activate();
    SetPosition(point, true);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && ((camera->GetPosition().x > point.x) != IsFacingRight())) FlipFacing();
    m_gemsDropped = false;
    m_koCreditByte = true;
    RequestState(kStateRespawn, true);
    if (m_brain) m_brain->Reset();
}

void btPlayer::RecordKoContacts() {
    m_koContactFlags = 0;
    if (!m_body) return;
    if (m_body->IsTouchingCeiling()) m_koContactFlags |= kKoContact_Ceiling;
    if (m_body->IsTouchingWallLeft()) m_koContactFlags |= kKoContact_WallLeft;
    if (m_body->IsTouchingWallRight()) m_koContactFlags |= kKoContact_WallRight;
}

f32 btPlayer::GetRespawnTimeLeft() const {
    const BattleManager* battle = GetBattle();
    if (BattleSettings::GetBattleMode() == kBattleMode_Practice || !battle) return 0.0f;
    if (m_deadTime <= 0.0f || !IsDead()) return 0.0f;
    if (battle->IsOutOfLives(m_playerIndex, GetDeathCount())) return 0.0f;
    if (battle->IsSlotInactive(m_playerIndex) || battle->GetBattleState() >= kBattleState_FinalBlow) return 0.0f;
    const f32 delay = battle->HasResult() ? 1.0f : m_respawnDelay;
    return delay - m_deadTime;
}

void btPlayer::RespawnAboveCamera() {
    Player::RespawnAboveCamera();
    btPlayer* credited = m_koCreditByte ? FindFighter(m_koCreditPlayer) : nullptr;
    if (credited) {
        credited->RecordDamageDealt(this, nullptr);
        const bool crushed = (m_body && (m_body->GetContactFlags() & kCrushContact)) ||
                             (m_extraBody && (m_extraBody->GetContactFlags() & kCrushContact));
        if (!credited->m_computer && BattleSettings::GetMode() != kBattleKind_Practice && crushed) {
            uint32& crushes = SaveManager::GetSaveData().rBattleStats[kStat_Crushes];
            ++crushes;
            if (crushes >= kCrushUnlockCount) BattleUnlocks::Grant(kCrushUnlock, true, credited->m_playerIndex);
        }
    } else {
        m_killerSerial = 0;
        m_killer = -1;
    }
    m_koCreditByte = false;
    ShowLives(3.0f);
    m_koCreditTime = 0.0f;
    m_lastAttacker = m_koCreditPlayer = -1;
}

// --- The hit reaction ---------------------------------------------------------------------------

void btPlayer::SetSpritePalette(int32 index) {
    if (!m_anim || !PaletteManager::Exists()) return;
    if (const tbTexture* palette = PaletteManager::GetInstance()->GetPalette(index, true))
        m_anim->GetRenderObject().m_palette = palette;
}

void btPlayer::SetFlashColour(uint32 colour) {
    if (m_anim) m_anim->GetRenderObject().m_addColour = colour == kFlashNone ? 0u : colour;
}

void btPlayer::StartHitFreeze(const AttackData& hit, int32 mode) {
    const f32 freeze = hit.GetInvulnerableTime();
    if (freeze > 0.0f &&
        (hit.IsFromPlayer() || hit.GetType() == kHitType_Launch7 || hit.GetType() == kHitType_Launch55)) {
        StartHitStop(freeze);
        if (m_anim) m_combat.StartHitStop(m_anim, freeze, mode);
    } else if (freeze <= 0.0f && m_hitStopTime > 0.0f) {
        EndInvulnerability();
        if (m_anim) m_anim->SetOffset(m_savedSpriteOffset);
        m_hitStopTime = m_hitStopTotal = 0.0f;
    }
}

void btPlayer::ApplyKnockback(const AttackData& hit, bool fatal) {
    m_hitStunTime = -1.0f;
    const f32 force = hit.GetForce();
    const tbVector3 knock = hit.GetKnockbackDir();
    if (IsSpecialStateId(m_state.GetState())) {
        const AttackShape* shape = hit.GetSourceShape();
        const tbShape* box = shape ? shape->GetBox(0) : nullptr;
        tbVector3 dir = box ? GetPosition() - box->GetCenterRef() : tbVector3(0.0f, 1.0f, 0.0f);
        if (knock.y < 0.0f) dir.y -= 0.25f;
        if (std::fabs(knock.x) > 0.25f) dir.x += 0.5f * FighterSign(knock.x);
        dir.z = 0.0f;
        const f32 len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (len > 0.0f) dir = dir * (1.0f / len);
        const f32 m = force * 0.9f;
        m_speedX = m * dir.x;
        SetVelocityY(dir.y * m * (g_sessionManager.IsFlagSet(kSession_WildKnockback) ? 3.0f : 1.0f));
        m_hitStunTime = 0.4f;
        return;
    }
    tbVector3 k = knock;
    const f32 originX = hit.GetOrigin().x;
    if (hit.HasFlags(kLowAwayFromOrigin)) k.x = originX > GetPosition().x ? -std::fabs(k.x) : std::fabs(k.x);
    const int32 type = hit.GetType();
    const f32 L = (type == kHitType_Heavy || hit.HasFlags(kLowRecoilFar)) ? 1.0f : m_knockbackScale;
    f32 t = L * force;
    if (k.y <= -0.5f) {
        if (IsOnGround() && k.x == 0.0f) {
            const f32 s = originX < GetPosition().x ? -1.0f : 1.0f;
            const f32 F = force + (force >= 34.0f ? 5.0f : 0.0f);
            m_knockback.Start(-F * s, 0.2f, -150.0f * s);
        }
        m_hitStunTime = 0.8667f;
    } else {
        m_hitStunTime = force >= 50.0f ? 1.0f : (force < 34.0f ? 0.7f : 0.8667f);
    }
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    if (type == kHitType_Launch7) {
        v = tbVector3(24.0f * 0.4f * FighterSign(k.x), 25.0f, 0.0f);
        m_hitStunTime = 0.5333f;
    } else if (type == kHitType_Launch55) {
        v = tbVector3(34.0f * 0.4f * FighterSign(k.x), 32.0f, 0.0f);
        m_hitStunTime = 0.7f;
    } else if (hit.IsFromPlayer()) {
        if (type == kHitType_Uppercut20 || type == kHitType_Uppercut19) {
            v = tbVector3(2.4f * FighterSign(k.x), 33.0f, 0.0f);
            m_hitStunTime = 0.7f;
        } else {
            for (const StunByType& row : kStunByType) {
                if (row.type == type) m_hitStunTime = row.seconds;
            }
            if (t > kForceCap) t = kForceCap;
            v = tbVector3(FighterClamp(k.x * t, kVelocityClamp), FighterClamp(k.y * t, kVelocityClamp), 0.0f);
        }
        if (const btPlayer* attacker = FindFighter(hit.GetPlayerIndex())) {
            if (g_sessionManager.IsFlagSet(kSession_WildKnockback)) {
                m_hitStunTime += 0.5f;
                v.x *= 2.5f;
                if (std::fabs(v.x) < 25.0f) v.x = 25.0f * FighterSign(v.x);
                v.y *= 1.25f;
                m_wildKnockTime = 0.3f;
            } else if ((attacker->m_damageBoostTime > 0.0f || attacker->m_strongKnockback) && type != kHitType_Heavy) {
                m_hitStunTime += 1.0f / 3.0f;
                v.x *= 1.75f;
                v.y *= 1.25f;
                for (int32 sound : kSound_BoostedHit) PlaySound(sound);
            }
        }
    } else {
        const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
        v = tbVector3(L * m_hurtKnockVelocity.x * facing, L * m_hurtKnockVelocity.y, 0.0f);
        m_hitStunTime = 0.5333f;
    }
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    if (!fatal) {
        m_launchFlag = true;
        m_recoveryWindow = m_hitStunTime + 0.6667f;
    }
}

void btPlayer::OnDamaged(const AttackData& hit) {
    // A target match gives a fighter's own hurt no meaning (its score counts broken targets), so
    // its manager is not told of the hit.
    if (m_combat.GetHealth() <= 0.0f && m_state.IsStatePending() && m_state.GetPendingState() == kStateKOLaunch) return;
    if (hit.IsFromPlayer()) ++m_hitsTaken;
    if (hit.GetDamageDealt() > 0.0f) m_damageTaken += hit.GetDamageDealt();
    if (m_combat.IsInvulnerable() && m_combat.GetHitStopKind() == kHitStopMode_Clash)
        m_knockback.Start(0.0f, 0.0f, 0.0f);
    const int32 type = hit.GetType();
    if (hit.GetDamageDealt() > 0.0f) {
        if (BattleManager* battle = GetBattle()) {
            if (BattleHudPlate* hud = battle->GetHud(m_playerIndex)) hud->OnHit();
        }
        SetOverheadTime(2.0f);
        ShowHealth(kHealthShowTime);
        if (m_combat.GetHealth() == 2.0f) m_lowHealthFlashTime = 0.6f;
        m_controllerBlueTime = 0.6f;
    } else if (type != kHitType_Heavy && !hit.HasFlags(0, kHighStun) && !hit.HasFlags(0, kHighGuarded)) {
        m_plainHurt = true;
    }
    NudgeDepth(0.2f);
    m_hitFlashPalette = 0;
    if (hit.GetDamage() > 0.0f) {
        for (const HitFlashRow& row : kHitFlashes) {
            if (row.subKind == hit.GetSubKind()) m_hitFlashPalette = row.palette;
        }
        if (hit.GetSubKind() == kSubKind_DeepFlash) NudgeDepth(-0.25f);
    }
    StartHitFreeze(hit, CombatCore::kHitStop_Lengthen);

    int32 next = kStateHurt;
    m_debrisFlag = false;
    if (type == kHitType_Heavy || type == kHitType_Slam) next = kStateHurtHeavy;
    if (IsNullifiedBySession(hit)) {
        next = kStateHurtHeavy;
        m_debrisFlag = m_stunGuard > 0;
    } else if (hit.HasFlags(0, kHighStun)) {
        next = kStateStunned;
        m_stunVariant = true;
    } else if (hit.HasFlags(0, kHighGuarded)) {
        if (m_state.GetState() == kStateStunned || m_stunGuard > 0) {
            next = kStateHurtHeavy;
            m_debrisFlag = true;
        } else {
            next = kStateStunned;
        }
    }
    if (IsSpecialStateId(m_state.GetState())) {
        if (next != kStateHurtHeavy) {
            m_launchFlag = true;
            m_recoveryWindow = 1.5f;
        }
        next = kStateFairyHurt;
    }
    if (m_state.GetState() == kStateRecoverBurst) ++m_recoverBursts;
    m_flags.ClearFlags(kHurtClearedPermissions);
    m_jumpHoldTime = 0.0f;
    ApplyKnockback(hit, false);
    RequestState(next, true);
    if (m_brain) m_brain->OnHurt(next);
    if (m_debrisFlag && m_hitStunTime > 0.0f) {
        m_hitStunTime = 0.3f;
        if (tbEnv* env = GetEnv()) DebrisEffect::SpawnBurst(env, GetPosition());
    }
    // The credit.
    btPlayer* attacker = FindFighter(hit.GetPlayerIndex());
    if (hit.GetDamage() > 0.0f && attacker) attacker->m_damageDealt += hit.GetDamageDealt();
    if (!attacker) {
        // No player, or an index outside the slots: nobody gets the credit.
        m_koCreditTime = 0.0f;
        m_lastAttacker = m_koCreditPlayer = -1;
        return;
    }
    SetLastAttacker(hit.GetPlayerIndex(), &hit);
}

void btPlayer::OnKilled(const AttackData& hit) {
    if (m_anim) m_anim->SetVisible(true);
    StartHitFreeze(hit, kHitStopMode_KnockOut);
    if (hit.IsFromPlayer()) ++m_hitsTaken;
    if (hit.GetDamageDealt() > 0.0f) m_damageTaken += hit.GetDamageDealt();
    m_knockback.Start(0.0f, 0.0f, 0.0f);
    m_flags.ClearFlags(kHurtClearedPermissions);
    m_jumpHoldTime = 0.0f;
    ApplyKnockback(hit, true);
    RecordKoContacts();
    RequestState(kStateKOLaunch, true);
    m_displacer.SetEnabled(false);
    NudgeDepth(0.4f);
    m_hitFlashPalette = 0;
    if (hit.GetDamage() > 0.0f) {
        for (const HitFlashRow& row : kHitFlashes) {
            if (row.subKind == hit.GetSubKind()) m_hitFlashPalette = row.palette;
        }
        if (hit.GetSubKind() == kHitFlashes[0].subKind) m_hitFlashPalette = kKnockOutFlash7;
    }
    m_plainHurt = false;
    if (BattleManager* battle = GetBattle()) {
        if (BattleHudPlate* hud = battle->GetHud(m_playerIndex)) hud->OnHit();
    }
    if (m_state.GetState() == kStateRecoverBurst) ++m_recoverBursts;
    // The credit: the hit's owner, else the player who hit the fighter last, else nobody.
    btPlayer* owner = FindFighter(hit.GetPlayerIndex());
    btPlayer* credited = m_koCreditByte ? FindFighter(m_koCreditPlayer) : nullptr;
    if (!m_koCreditByte || IsExitingStage()) {
        m_killerSerial = 0;
        m_killer = -1;
    } else if (owner) {
        owner->RecordDamageDealt(this, &hit);
    } else if (credited) {
        credited->RecordDamageDealt(this, nullptr);
    } else {
        m_killerSerial = 0;
        m_killer = -1;
    }
    m_koCreditByte = false;
    ShowLives(3.0f);
    m_koCreditTime = 0.0f;
    m_lastAttacker = m_koCreditPlayer = -1;
}

void btPlayer::OnAttackLanded(CombatCore* target, uint32 flags) {
    NudgeDepth(-0.2f);
    if (m_combat.IsLandedByExtraShape() && m_invulnerableBlinkTime > 0.0f) return;
    tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    const int32 ownerType = owner ? owner->GetTypeKey() : 0;
    if (ownerType == kEntity_FloatingGem) {
        m_gemTimers[0] = 2.0f;
        if (target->GetHealth() <= 1.0f) m_gemTimers[1] = 2.0f;
    }
    if (m_fairyForm && owner) {
        if (m_bounceTimer <= 0.0f) {
            m_bounceTimer = 0.1f;
            tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
            bool plain = false;
            for (int32 type : kBounceTypes) plain = plain || type == ownerType;
            if (plain) {
                // The dash keeps a direction, not a point: a bounce turns it round.
                m_fairyDashEnd.y = -m_fairyDashEnd.y;
                v = tbVector3(-v.x, v.y * -0.75f, 0.0f);
            } else {
                m_fairyDashEnd = m_fairyDashEnd * -1.0f;
                const tbVector3 at = owner->GetPosition();
                m_velocityFade.SetY(GetPosition().y < at.y ? -15.0f : 15.0f, 0.3f);
                m_velocityFade.SetX(GetPosition().x < at.x ? -15.0f : 15.0f, 0.3f);
                v = v * -0.75f;
            }
            tbPhysicsUtils::SetBodyVelocity(m_body, v);
            m_combat.SetAttackEnabled(false);
        }
        return;
    }
    if (m_combat.GetAttackData().GetType() == kHitType_Heavy) ++m_heavyLanded;
    if (flags & kLowHeavyLanding) {
        if (m_anim) m_combat.StartHitStop(m_anim, 1.0f / 3.0f, kHitStopMode_Parry);
        StartHitStop(1.0f / 3.0f);
    } else if (ownerType == kEntity_Fighter || ownerType == kEntity_Shield) {
        const bool skip =
            (flags & kLowNoHitStop) || (m_hitStopTime > 0.0f && m_combat.GetHitStopKind() == kHitStopMode_Parry);
        if (!skip) {
            const f32 time = ((flags & kHitFlag_Protection) && ownerType != kEntity_Shield)
                                 ? 1.0f / 6.0f
                                 : m_combat.GetAttackData().GetInvulnerableTime();
            if (time <= 0.0f && m_hitStopTime > 0.0f && m_anim) m_anim->SetOffset(m_savedSpriteOffset);
            if (time > 0.0f) {
                StartHitStop(time);
                if (m_anim) m_combat.StartHitStop(m_anim, time, CombatCore::kHitStop_Weak);
            }
        }
    } else if (ownerType == kEntity_BattleTarget) {
        // Targets carry no kind of their own, so every one pushes back like a plain target.
        flags |= kHitFlag_Recoil;
    } else if (ownerType == kEntity_FloatingGem) {
        if (m_anim) m_combat.StartHitStop(m_anim, 1.0f / 12.0f, CombatCore::kHitStop_Weak);
    }
    if (!m_flags.HasAnyFlag(kRecoilPermission) || flags == 0) return;
    f32 d = IsFacingRight() ? 1.0f : -1.0f;
    if ((flags & kLowAwayFromOrigin) && owner) d = GetPosition().x > owner->GetPosition().x ? -1.0f : 1.0f;
    if (flags & kHitFlag_RecoilFar) {
        m_knockback.Start(-30.0f * d * m_knockbackScale, 0.2f, -200.0f * d);
    } else if (flags & kHitFlag_Recoil) {
        m_knockback.Start(-15.0f * d * m_knockbackScale * 0.7f, 0.13333f, -120.0f * d);
    }
}

void btPlayer::OnInvulnerabilityHit(const AttackData&) {
    if (m_state.GetState() != kStateParry) return;
    if (!(m_parryResult & 1)) {
        PlaySound(kSound_Parried);
        if (m_anim) m_savedSpriteOffset = m_anim->GetOffset();
        StartHitStop(kParryFreeze);
        if (m_anim) m_combat.StartHitStop(m_anim, kParryFreeze, kHitStopMode_Parry);
        m_parryResult |= 1;
    } else if (const f32 beyond = m_combat.GetInvulnerableTime() - std::max(GetHitStopTime(), 0.0f); beyond > 0.0f) {
        // A later hit of the same parry only puts the stance back. The protection it brought
        // runs down to what the parry's own freeze has left: the parry waits out its
        // protection, so every shot of a stream would otherwise hold the fighter in it,
        // unhurt and unable to act, for as long as the shots kept coming.
        m_combat.UpdateInvulnerability(beyond);
    }
    if (!m_anim) return;
    if (m_anim->IsPlaying("parryRecoverAir")) m_anim->PlaySequence("parryAir", -1, 1.0f, false);
    if (m_anim->IsPlaying("parryRecover")) m_anim->PlaySequence("parry", -1, 1.0f, false);
}

void btPlayer::OnAttackClash(CombatCore* other, uint32 flags) {
    (void)flags;
    tbActor* owner = other ? other->GetOwnerEntity() : nullptr;
    if (!owner) return;
    if (m_anim) m_savedSpriteOffset = m_anim->GetOffset();
    StartHitStop(kClashFreeze);
    if (m_anim) m_combat.StartHitStop(m_anim, kClashFreeze, kHitStopMode_Clash);
    const tbVector3 own = GetPosition(), theirs = owner->GetPosition();
    tbVector3 spark = (own + theirs) * 0.5f + tbVector3(0.0f, 0.2f, 0.0f);
    f32 w = own.x < theirs.x ? -1.0f : 1.0f;
    if (std::fabs(own.x - theirs.x) > 10.0f) {
        // One of the two stands across the screen wrap: the spark shows at this fighter.
        spark.x = own.x;
        w = -w;
    }
    if (tbEnv* env = GetEnv()) {
        auto* effect = new AnimEffect(env, spark, kEffect_ClashSpark, IsFacingLeft());
        SetActorScreenWrapRecursive(effect, false);
        SetEntityPausedRecursive(effect, true);
        effect->SetDepth(-1.0f);
        env->AddActor(effect);
    }
    PlaySound(kSound_Clash);
    btPlayer* rival = dynamic_cast<btPlayer*>(owner);
    if (rival && rival->m_invulnerableBlinkTime > 0.0f && rival->m_bodyAttackShape) {
        AttackData::TimeoutEntry entry = rival->m_bodyAttackShape->GetAttackData().GetTimeoutEntry();
        entry.m_seconds = 0.0f;
        m_combat.AddDamageTimeout(entry, 0.3f);
    }
    if (IsSpecialStateId(m_state.GetState())) {
        tbVector3 a = own, b = theirs;
        if (rival) {
            tbVector3 mine, yours;
            GetFairyDashDirection(&mine);
            rival->GetFairyDashDirection(&yours);
            a = a - mine * 0.2f;
            b = b - yours * 0.2f;
        }
        tbVector3 v = a - b;
        v.z = 0.0f;
        const f32 len = std::sqrt(v.x * v.x + v.y * v.y);
        if (len > 0.0f) v = v * (1.0f / len);
        m_speedX = v.x * 14.0f;
        SetVelocityY(v.y * 14.0f);
        m_hitStunTime = 0.4f;
        return;
    }
    m_knockback.Start(w * m_clashRecoilSpeed * m_knockbackScale, 1.0f / 6.0f, w * 120.0f);
}
