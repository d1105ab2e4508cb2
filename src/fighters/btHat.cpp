#include "fighters/btHat.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/OrbitProjectile.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/FighterDef.h"
#include "fighters/btHatJavelin.h"
#include "fighters/btHatTeaProjectile.h"
#include "fighters/btThrowStart.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kHatCup = {1.0f, 20.0f, {0.2f, 1.2f, 0.0f}, 0, 1, 1.0f / 12.0f, 1.0f, 0x2000};
const AttackDef kHatSaucer = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 1.0f / 12.0f, 1.0f, 0x2000};
const AttackDef kHatCane = {1.0f, 20.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 1.0f / 12.0f, 0.5f, 0x42};
const AttackDef kHatSlash = {1.0f, 24.0f, {0.45f, 1.3f, 0.0f}, 0, 1, 0.15f, 1.0f, 0};
const AttackDef kHatSlashAir = {1.0f, 24.0f, {0.5f, 1.1f, 0.0f}, 0, 1, 0.15f, 1.0f, 0x2};
const AttackDef kHatWallKick = {0.0f, 0.0f, {1.0f, 0.5f, 0.0f}, 0, 30, 0.0f, 1.0f, 0};
const AttackDef kHatOrbitAttack = {1.0f, 34.0f, {0.3f, 1.15f, 0.0f}, 0, 58, 0.5333333f, 1.0f, 0x2};
constexpr uint32 kHatOrbitAttackBits = 4;
constexpr int32 kHatChargeFlash = 2;
constexpr int32 kHatRowSwap = 5, kHatRowSlashJavelin = 11, kHatRowJavelinLaunch = 12;
constexpr f32 kHatJavelinHalfWidth = 0.45f, kHatJavelinHalfHeight = 1.9f;
constexpr uint8 kHatFlashEntry = 8;
constexpr f32 kHatOverheadHeight = 4.6f, kHatFairyOverhead = 0.2f;

/// The military form's movement values; the others keep the row's.
struct HatMilitaryTuning {
    f32 walkSpeed = 11.2f, walkAccel = 32.0f, walkDecel = 55.0f, skidDecel = 95.0f, skidTime = 0.15f;
    f32 jumpVel = 32.0f, jumpBreakVel = 20.0f, jumpHoldMin = 1.0f / 30.0f, jumpHoldMax = 0.2f;
};
constexpr int32 kHatSessionFastRun = 161;
constexpr f32 kHatFastRunFactor = 1.5f;
constexpr f32 kHatCupSpeedX = 8.0f, kHatCupSpeedY = 29.0f, kHatSaucerSpeed = 6.0f;
constexpr f32 kHatSwapSaucerTime = 0.25f, kHatSwapRise = 24.0f, kHatSwapJumpHold = 10.0f;
constexpr f32 kHatOrbitInterval = 1.0f / 12.0f, kHatOrbitSpin = 0.4712389f;
constexpr f32 kHatWallKickTime = 0.46666667f, kHatCaneBounce = 36.0f;
constexpr f32 kHatLineUpFrom = 0.1f, kHatLineUpTo = 1.0f;
constexpr f32 kHatAirTossFloor = -3.0f;
constexpr f32 kHatFriction = 39.0f;
constexpr int32 kHatExplosion = 1;
constexpr int32 kHatSoundEmpty = 433, kHatSoundCup = 554, kHatSoundSaucer = 550, kHatSoundDodge = 198,
                kHatSoundCane = 238, kHatSoundSlash = 427, kHatSoundJavelin = 135, kHatSoundSwapStart = 230,
                kHatSoundSwapGrab = 231, kHatSoundSaucerBurst = 200;
constexpr f32 kHatEmptyVolume = 0.5f;
constexpr int32 kHatOrbitFancy = 8, kHatOrbitMilitary = 9, kHatOrbitHelmet = 10;
constexpr int32 kHatSoundHelmet = 171, kHatSoundHelmetOn = 232;
constexpr int32 kHatFloatingGem = 302, kHatNoStopTarget = 423;

using HatParams = BattleAIAttackParameters;
using HatCurve = BattleAIScoreCurve;

HatParams HatMelee(f32 sizeX, f32 sizeY, f32 offsetY) { return HatParams::Melee(sizeX, sizeY, offsetY); }

HatParams HatProjectile(f32 sizeX, f32 offsetX, f32 offsetY, f32 speedX, f32 speedY, f32 time) {
    return HatParams::Projectile({sizeX, sizeX, offsetX, offsetY, speedX, speedY, time});
}

HatParams HatDrop(f32 sizeX, f32 sizeY, f32 offsetY) {
    HatParams p = HatMelee(sizeX, sizeY, offsetY);
    p.m_type = HatParams::kDropAttack;
    return p;
}

const HatParams kHatR1 = HatMelee(4.5f, 2.35f, 0.75f);
const HatParams kHatR2 = HatMelee(5.2f, 2.35f, 0.75f);

HatParams HatCupGrenade(f32 offsetX, f32 offsetY) {
    return HatParams::Grenade({0.5f, {8.0f, 29.0f, 0.0f}, {0.0f, -70.4f, 0.0f}, 1.15f, offsetX, offsetY});
}
HatParams HatJavelinGrenade(f32 sizeX, f32 vx, f32 vy, f32 time) {
    return HatParams::Grenade({sizeX, {vx, vy, 0.0f}, {0.0f, -64.0f, 0.0f}, time, 1.7f, 1.7f});
}

/// Knocked off with his feet more than this above the ledge's top, his recovery move goes at
/// once: started there it still rises onto the ledge, while from his float in it starts under it.
constexpr f32 kHatRecoverAtOnceAbove = 1.0f;

}  // namespace

const char* const btHat::kRemap[kRemapCount][2] = {
    {"fall", "militaryFall"},
    {"idle", "militaryIdle"},
    {"idleDown", "militaryIdleDown"},
    {"inchOut", "militaryInchOut"},
    {"runLoop", "militaryRun"},
    {"jumpIntro", "militaryJumpIntro"},
    {"jumpRise", "militaryJumpRise"},
    {"getHit", "militaryGetHit"},
    {"skid", "militarySkid"},
    {"parry", "militaryParry"},
    {"parryAir", "militaryParryAir"},
    {"parryAttackIntro", "militaryParryAttackIntro"},
    {"parryAttackIntroAir", "militaryParryAttackIntroAir"},
    {"parryRecover", "militaryParryRecover"},
    {"parryRecoverAir", "militaryParryRecoverAir"},
    {"stunned", "militaryStunned"},
};

const BattleAIAttackEntry btHat::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Cup Toss", {102})
        .Class(0)
        .Flags(0x10025)
        .Time(1.0f / 12.0f)
        .Records(HatMelee(2.4f, 0.8f, 0.45f), HatCupGrenade(1.5f, 0.65f), HatCupGrenade(1.5f, 0.65f))
        .Curve(HatCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(1, "Cup Toss Air", {103})
        .Class(0)
        .Flags(0x10023)
        .Time(1.0f / 12.0f)
        .Records(HatMelee(2.4f, 0.8f, 0.45f), HatCupGrenade(1.5f, 0.65f), HatCupGrenade(1.5f, 0.65f))
        .Curve(HatCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(2, "Cup Toss Dodge", {104, 103})
        .Class(10)
        .Flags(0x27)
        .Time(1.0f / 12.0f)
        .Records(HatMelee(2.6f, 0.8f, 0.65f), HatCupGrenade(-3.7f, 6.65f), HatCupGrenade(-3.7f, 6.65f))
        .Curve(HatCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(3, "Flying Saucer", {105})
        .Class(1)
        .Flags(0x7)
        .Time(1.0f / 6.0f)
        .Records(HatMelee(3.5f, 0.75f, 0.65f), HatProjectile(0.3f, 2.8f, 0.0f, 6.0f, 0.0f, 5.0f),
                 HatProjectile(0.3f, 2.8f, 0.0f, 6.0f, 0.0f, 5.0f))
        .Curve(HatCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(4, "Cane Hop", {106})
        .Class(3)
        .Flags(0x3)
        .Records(HatParams::None(), HatDrop(0.6f, 0.6f, -1.4f), HatDrop(2.6f, 5.6f, -3.5f))
        .Curve(HatCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(5, "Slash", {111})
        .Class(5)
        .Flags(0x105)
        .Records(HatParams::None(), HatParams::None(), HatParams::None())
        .Curve(HatCurve::Kind2(1.0f, 1.3f)),
    BattleAIAttackEntry::Row(6, "Slash", {107})
        .Class(0)
        .Flags(0x5)
        .Time(0.2f)
        .Records(kHatR1, kHatR1, kHatR2)
        .Curve(HatCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(7, "Sweeping Slash", {108})
        .Class(0)
        .Flags(0x3)
        .Time(0.2f)
        .Records(HatMelee(4.9f, 2.8f, 1.0f), HatMelee(4.5f, 2.8f, 1.0f), HatMelee(4.9f, 2.8f, 1.0f))
        .Curve(HatCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(8, "Javelin Lob", {109})
        .Class(1)
        .Flags(0x7)
        .Time(0.18333334f)
        .Records(HatMelee(3.8f, 1.9f, 1.9f), HatJavelinGrenade(0.2f, 12.25f, 25.0f, 2.0f),
                 HatJavelinGrenade(0.3f, 12.25f, 25.0f, 2.0f))
        .Curve(HatCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(9, "Javelin Lob", {109})
        .Class(13)
        .Flags(0x7)
        .Records(kHatR1, HatJavelinGrenade(0.2f, 16.75f, 29.5f, 2.0f), HatJavelinGrenade(0.2f, 16.75f, 29.5f, 2.0f))
        .Curve(HatCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(10, "Javelin Lob", {109})
        .Class(14)
        .Flags(0x7)
        .Records(kHatR1, HatJavelinGrenade(0.2f, 5.6f, 12.0f, 1.5f), HatJavelinGrenade(0.2f, 5.6f, 12.0f, 1.5f))
        .Curve(HatCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(11, "Slash Javelin", {107})
        .Class(0)
        .Flags(0x5)
        .Records(HatParams::None(), HatParams::None(), HatParams::None())
        .Curve(HatCurve::Kind2(1.0f, 1.3f)),
    BattleAIAttackEntry::Row(12, "Javelin Launch", {107})
        .Class(16)
        .Flags(0x1084)
        .Records(HatProjectile(0.3f, 0.0f, 8.0f, 22.0f, -22.0f, 2.0f),
                 HatProjectile(0.3f, 0.0f, 8.0f, 22.0f, -22.0f, 2.0f),
                 HatProjectile(0.3f, 0.0f, 8.0f, 22.0f, -22.0f, 2.0f))
        .Curve(HatCurve::Kind2(1.0f, 1.3f)),
};

btHat::btHat(tbEnv* env, const FighterDef& def)
    : btPlayer(env, def),
      // The row as the data gives it: the base already scaled its own copy for the fast-run
      // flag, which the form tuning applies once on whichever movement it picks.
      m_rowMovement(def.attributes.movement) {
    SetCharacterType(kCharacterId);
    SetInchOutAllowed(true);
    SetHasChargeAttack(true);
    SetChargeFlashPreset(kHatChargeFlash);
    SetArrowHeight(kHatOverheadHeight);
    SetOverheadBase(kHatFairyOverhead);
    if (PaletteFlashComponent* flash = GetPaletteFlash()) flash->SetEntryIndex(kHatFlashEntry);
    m_combat.SetAttackShapeCount(2);
    m_combat.SetDefenseShapeCount(2);
    m_jumpSoundId = kFancyJumpSound;
    m_jumpSoundVolume = 0.5f;
    if (IsComputerControlled()) m_aiStartMilitary = (tbRandom::Next() % 2) == 0;
    SetAttacks(kAttackRowCount, s_attackParameters);
    SetMovementConfigurations();
}

btHat::~btHat() { RemoveOrbitHats(); }

// --- Forms ----------------------------------------------------------------------------------------

void btHat::SetForm(int32 form) {
    m_form = form == kForm_Military ? kForm_Military : kForm_Fancy;
    ApplyFormTuning();
}

void btHat::ApplyFormTuning() {
    PlayerMovement move = GetMovement();
    if (m_form == kForm_Military) {
        const HatMilitaryTuning tuning;
        move.maxRunSpeed = tuning.walkSpeed;
        move.runAccel = tuning.walkAccel;
        move.runDecel = tuning.walkDecel;
        move.turnDecel = tuning.skidDecel;
        move.field4 = tuning.skidTime;
        move.jumpSpeed = tuning.jumpVel;
        move.maxRiseSpeed = tuning.jumpBreakVel;
        move.jumpMinHold = tuning.jumpHoldMin;
        move.jumpMaxHold = tuning.jumpHoldMax;
    } else {
        move = m_rowMovement;
    }
    if (g_sessionManager.IsFlagSet(kHatSessionFastRun)) move.maxRunSpeed *= kHatFastRunFactor;
    SetMovement(move);
    SetKnockbackScale(m_form == kForm_Military ? kMilitaryKnockback : kFancyKnockback);
    m_jumpSoundId = m_form == kForm_Military ? kMilitaryJumpSound : kFancyJumpSound;
    SetInchOutAllowed(true);
}

void btHat::RemapAnim() {
    if (IsFairyForm() || !m_anim) return;
    if (m_form == kForm_Military) {
        for (const auto& pair : kRemap) {
            if (m_anim->IsPlaying(pair[0]) && m_anim->HasSequence(pair[1])) {
                m_anim->SetSequenceByName(pair[1]);
                break;
            }
        }
    }
}

// The fancy form's extra movements: the dodge toss (104) and two cane hops (106). The military
// form has none of its own.
const BattleAIMovementConfig kFancyMovements[] = {
    {4, {4.48f, 4.4f, 0.0f}, 1, 104, -1, 0, 0, 0, {0, 32, 13, 2}},
    {6, {0.0f, 14.4f, 0.0f}, 1, 106, -1, 0, 0, 0, {0, 8192, 28, 2}},
    {5, {3.4f, 7.2f, 3.4f}, 1, 106, -1, 0, 0, 0, {2, 8200, 14, 0}},
};

void btHat::SetMovementConfigurations() {
    BattleAIBrain* brain = GetBrain();
    if (!brain) return;
    if (m_form == kForm_Fancy)
        brain->SetMovementConfigurations(int32(sizeof(kFancyMovements) / sizeof(kFancyMovements[0])), kFancyMovements);
    else
        brain->SetMovementConfigurations(0, nullptr);
}

int32 btHat::FormCode() const {
    const int32 s = m_state.GetState();
    if (s == kStateParry || s == kStateParryMiss || s == kStateParryCounter) return 2;
    return m_form == kForm_Fancy ? 1 : 0;
}

// --- Overrides ------------------------------------------------------------------------------------

void btHat::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    const bool exempt = HasActorFlag1();
    for (int32 group : {kGroup_Saucer, kGroup_TeaCup, kGroup_Javelin}) m_objectRefs.SetTimeScaleExempt(group, exempt);
}

void btHat::OnDownHeld(f32 time, bool up) {
    if (m_state.GetState() == kStateLineUpTaunt && m_anim &&
        (m_anim->IsPlaying("hatlessIdle") || m_anim->IsPlaying("summonHatsGrabMilitary") ||
         m_anim->IsPlaying("summonHatsGrabFancy")))
        return;
    const f32 held = std::max(time, GetDownPoseTime());
    if (held <= GetHoldThreshold() || IsFairyForm() || !m_anim) {
        btPlayer::OnDownHeld(time, up);
        return;
    }
    const bool military = m_form == kForm_Military;
    if (up) {
        if (m_tauntByte) return;
        m_tauntByte = true;
        m_anim->PlaySequence(military ? "militaryTauntUpIntro" : "tauntUp", military ? 1 : -1, 1.0f, false);
        return;
    }
    if (m_tauntByte) return;
    m_tauntByte = true;
    m_anim->PlaySequence(military ? "militaryTauntIntro" : "taunt", military ? 1 : -1, 1.0f, false);
    if (m_tauntSound != 0) PlaySound(m_tauntSound);
}

void btHat::UpdateTauntLoops() {
    if (!m_tauntByte || !m_anim || m_anim->GetLoopsRemaining() != 0) return;
    if (m_anim->IsPlaying("militaryTauntIntro")) m_anim->PlaySequence("militaryTaunt", -1, 1.0f, false);
    if (m_anim->IsPlaying("militaryTauntUpIntro")) m_anim->PlaySequence("militaryTauntUp", -1, 1.0f, false);
}

void btHat::ResetAirActions() {
    m_dodgeCount = 0;
    btPlayer::ResetAirActions();
}

void btHat::FighterHook121() { m_aiSwapTime = 2.0f + 28.0f * tbRandom::Range(0.0f, 1.0f); }

void btHat::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    // Only the eight battle slots have an entry; another index records nothing.
    if (index >= 0 && index < 8) m_victimForm[index] = FormCode() + 1;
    btPlayer::OnVictimHit(victim, hit);
}

void btHat::RecordDamageDealt(btPlayer* victim, const AttackData* hit) {
    if (hit) {
        m_formHitBits |= 1u << FormCode();
    } else {
        const int32 form = GetVictimForm(victim ? victim->GetPlayerIndex() : -1);
        if (form != 0) m_formHitBits |= 1u << (form - 1);
    }
    if ((m_formHitBits & 0x7u) == 0x7u && !IsComputerSlot()) BattleUnlocks::Grant(kUnlockEntry, true, m_playerIndex);
    btPlayer::RecordDamageDealt(victim, hit);
}

tbVector3 btHat::ContactResponse(const tbVector3& velocity, const tbVector3& normal) {
    if (normal.y > 0.3f) return tbVector3();
    tbVector3 out = velocity;
    if (std::fabs(normal.x) > 0.3f) out.x *= -0.4f;
    if (std::fabs(normal.y) > 0.3f) out.y = 0.0f;
    return out;
}

bool btHat::RequestAction(int32 kind) {
    const bool ground = IsOnGround();
    switch (kind) {
        case kAction_Attack:
            if (m_form == kForm_Military)
                RequestState(ground ? kState_Slash : kState_SlashAir, true);
            else if (IsFighterInputHeld0() && m_dodgeCount == 0)
                RequestState(kState_CupTossDodge, true);
            else
                RequestState(ground ? kState_CupToss : kState_CupTossAir, true);
            return true;
        case kAction_Special:
            if (m_form == kForm_Fancy)
                RequestState(kState_Saucer, true);
            else if (m_objectRefs.AreAllSet(kGroup_Javelin))
                RequestState(kStateStagger);
            else
                RequestState(kState_JavelinThrow, true);
            return true;
        case kAction_Down: {
            if (m_form == kForm_Military) return false;
            const bool swapping = m_state.GetState() == kState_HatSwap ||
                                  (m_state.IsStatePending() && m_state.GetPendingState() == kState_HatSwap);
            if (swapping) return false;
            RequestState(kState_CaneHop);
            return true;
        }
        case kAction_FullChargeRelease: RequestState(kState_HatSwap); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

bool btHat::CanBeHit(const AttackData& hit) { return m_state.GetState() != kState_CaneHop && btPlayer::CanBeHit(hit); }

uint32 btHat::GetHitFlags(const AttackData& hit) {
    // A scripted hit (the giant mirror's grab, a forced knock-out) still gets through.
    if (m_state.GetState() == kState_CaneHop && !m_forceHit) return 0;
    return btPlayer::GetHitFlags(hit);
}

void btHat::OnAttackLanded(CombatCore* target, uint32 flags) {
    // A stun about to start, or a hit by one of the core's extra shapes (a harmful body an item
    // gave the fighter), is no cane bounce.
    const bool plainHit =
        (m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState())) || m_combat.IsLandedByExtraShape();
    btPlayer::OnAttackLanded(target, flags);
    if (plainHit) return;
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if (GetHitStopTime() > 0.0f && !(owner && owner->GetTypeKey() == kHatFloatingGem)) return;
    const int32 s = m_state.GetState();
    const bool rising = s == kStateLaunchedUp && m_anim && m_anim->IsPlaying("fancyCaneBounceRise");
    if (s != kState_CaneHop && !rising) return;
    m_velocityFade.Reset();
    btPlayer::ResetAirActions();
    m_dodgeCount = 0;
    if (m_anim && !m_anim->IsPlaying("fancyCaneBounceContact")) {
        m_anim->PlaySequence("fancyCaneBounceContact", 1, 1.0f, false);
        PlaySound(kHatSoundCane);
    }
    m_flags.ClearFlags(0x30000);
    const bool quick = (flags & 0x2) && !(owner && owner->GetTypeKey() == kHatNoStopTarget);
    const f32 stop = quick ? 1.0f / 6.0f : m_combat.GetAttackData().GetInvulnerableTime();
    m_hitStopTime = stop;
    m_combat.StartHitStop(m_anim, stop, 1);
    if (m_anim) m_anim->SetFrameElapsed(stop);
}

// --- Throws -----------------------------------------------------------------------------------------

tbVector3 btHat::HandPoint() const {
    tbVector3 point = GetPosition();
    if (m_anim) {
        point += m_anim->GetOffset();
        if (m_anim->HasNode("projectile")) {
            const tbVector3 node = m_anim->GetNodePosition("projectile");
            point += tbVector3(node.x, node.y, 0.0f);
        }
    }
    point.z = 0.0f;
    return point;
}

tbVector3 btHat::ThrowPoint() const { return WrapAttackPoint(HandPoint()); }

tbVector3 btHat::CupStart() const {
    // The hand reaches past a wall he stands against: a cup begun there flew on through it.
    const tbVector3 hand = HandPoint();
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    const uint32 walls = btHatTeaProjectile::kBodyMask & ~kOneWayCategories;
    return WrapAttackPoint(
        btThrowStart::ShortOfWall(world, GetPosition().x, hand.y, hand, btHatTeaProjectile::kHalfSize, walls));
}

bool btHat::ThrowOnce(const char* node) {
    if (m_projectileThrown || !m_anim || !m_anim->HasNode(node)) return false;
    m_projectileThrown = true;
    return true;
}

void btHat::ThrowCup() {
    if (m_objectRefs.AreAllSet(kGroup_TeaCup)) {
        PlaySound(kHatSoundEmpty, kHatEmptyVolume);
        return;
    }
    PlaySound(kHatSoundCup);
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* cup = new btHatTeaProjectile(env, CupStart(), tbVector3(ApplyFacing(kHatCupSpeedX), kHatCupSpeedY, 0.0f));
    SetActorScreenWrapRecursive(cup, false);
    ModifyCombatCore(&cup->GetCombat(), true, false);
    env->AddActor(cup);
    m_objectRefs.Add(kGroup_TeaCup, cup);
}

void btHat::ThrowSaucer() {
    if (m_objectRefs.Count(kGroup_Saucer) > 1) {
        PlaySound(kHatSoundEmpty, kHatEmptyVolume);
        return;
    }
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = kTeaCupBundle;
    params.animName = "teaSaucer";
    params.attackMask = 4;
    params.size = tbVector3(0.8f, 0.5f, 0.0f);
    params.lifetime = 5.0f;
    params.flags = 0x800B;
    params.endFlags = 44;
    params.attack = kHatSaucer;
    auto* saucer = new Projectile(env, ThrowPoint(), tbVector3(ApplyFacing(kHatSaucerSpeed), 0.0f, 0.0f), params);
    if (IsFacingLeft()) saucer->FaceLeft();
    SetActorScreenWrapRecursive(saucer, false);
    ModifyCombatCore(&saucer->GetCombat(), true, false);
    env->AddActor(saucer);
    m_objectRefs.Add(kGroup_Saucer, saucer);
    PlaySound(kHatSoundSaucer);
}

tbVector3 btHat::JavelinVelocity(bool up, bool down) {
    if (up) return tbVector3(16.75f, 29.5f, 0.0f);
    if (down) return tbVector3(5.6f, 12.0f, 0.0f);
    return tbVector3(12.25f, 25.0f, 0.0f);
}

int32 btHat::JavelinPalette(int32 team, int32 paletteIndex, int32 attackPlayer) {
    if (paletteIndex >= 1175 && paletteIndex <= 1183) return 1030 + (paletteIndex - 1175) / 3;
    if (paletteIndex == 1123) {
        if (attackPlayer >= 0 && BattleSettings::IsPlayerActive(attackPlayer)) {
            const BattleSettings::Slot* slot = BattleSettings::GetSlot(attackPlayer);
            const int32 slotTeam = slot ? slot->team : -1;
            if (slotTeam == 0) return 1031;
            if (slotTeam == 1) return 1030;
            if (slotTeam == 2) return 1032;
        }
        return 1129;
    }
    switch (team) {
        case 0: return 1027;
        case 1: return 1026;
        case 2: return 1028;
        default: return 1029;
    }
}

void btHat::ThrowJavelin() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 velocity = JavelinVelocity(IsFighterInputHeld0(), IsFighterInputHeld1());
    velocity.x = ApplyFacing(velocity.x);
    auto* javelin = new btHatJavelin(env, ThrowPoint(), GetPosition(), velocity);
    SetActorScreenWrapRecursive(javelin, false);
    ModifyCombatCore(&javelin->GetCombat(), true, false);
    javelin->GetCombat().AddDefenseMask(4);
    javelin->SetOwner(this);
    const int32 palette = JavelinPalette(GetTeam(), GetPaletteIndex(), m_combat.GetAttackPlayerIndex());
    if (PaletteManager::Exists() && javelin->GetAnim())
        javelin->GetAnim()->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    // The throwing swing must not strike its own javelin.
    javelin->GetCombat().AddDamageTimeout(m_combat.GetAttackData().GetTimeoutEntry(), 1.0f);
    env->AddActor(javelin);
    m_objectRefs.Add(kGroup_Javelin, javelin);
    SetAIAttackHold(true);
}

// --- Hat swap ----------------------------------------------------------------------------------------

int32 btHat::CountOrbitHats() const {
    int32 count = 0;
    for (const tbActorRef& hat : m_orbitHats) count += hat.Get() ? 1 : 0;
    return count;
}

OrbitProjectile* btHat::GetOrbitHat(int32 i) const {
    return (i >= 0 && i < kOrbitHatCount) ? static_cast<OrbitProjectile*>(m_orbitHats[i].Get()) : nullptr;
}

void btHat::SpawnOrbitHat(int32 kind) {
    const int32 slot = m_orbitHatCount++;
    tbEnv* env = GetEnv();
    if (!env || slot >= kOrbitHatCount) return;
    auto* hat = new (std::nothrow) OrbitProjectile(env, GetPosition(), kind);
    if (!hat) return;
    hat->SetSpin(IsFacingLeft() ? -kHatOrbitSpin : kHatOrbitSpin);
    hat->SetOrbitParam(-10.0f * ApplyFacing(1.0f));
    hat->SetOrbitCenter(GetPosition().x, GetPosition().y, GetPosition().z);
    CombatCore& core = hat->GetCombat();
    core.SetAttack(kHatOrbitAttack);
    core.GetAttackData().SetAttacker(hat);
    core.SetAttackEnabled(false);
    if (hat->GetAnim() && PaletteManager::Exists())
        hat->GetAnim()->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(GetPaletteIndex(), true));
    // Released, the hat arms itself a moment after it appears instead of waiting half a second.
    hat->m_released = true;
    if (kind == kHatOrbitHelmet) {
        // The helmet's hats take the fighter's side before they add his attack set-up.
        ModifyCombatCore(&core, false, false);
        core.SetAttackEnabled(false);
        core.SetDefenseMask(GetTeamMask());
        core.AddAttackMask(kHatOrbitAttackBits);
    } else {
        core.AddAttackMask(kHatOrbitAttackBits);
        hat->SetCullMode(kCull_Never);
    }
    ModifyCombatCore(&core, true, false);
    core.GetAttackData().SetOrigin(GetPosition());
    SetActorScreenWrapRecursive(hat, false);
    if (IsFacingLeft()) hat->FaceLeft();
    env->AddActor(hat);
    // The six hats are one attack: a target struck by several of them in one window is hit once.
    if (slot == 0) {
        m_orbitAttackId = core.GetAttackData().GetId();
    } else {
        core.GetAttackData().SetId(m_orbitAttackId);
    }
    m_orbitHats[slot].Set(hat);
}

void btHat::RemoveOrbitHats() {
    // The references empty themselves when the screen deletes a hat, so a removed one is skipped.
    for (tbActorRef& hat : m_orbitHats) {
        if (tbActor* live = hat.Get()) live->SetFlag(kFlag_DestroyPending);
        hat.Set(nullptr);
    }
}

void btHat::ExplodeSaucers() {
    m_objectRefs.ForEach(kGroup_Saucer, [&](tbActor* saucer) {
        ExplosionPatternDef burst(GetEnv(), saucer->GetPosition(), kHatExplosion);
        burst.hitsEnemies = false;
        burst.playerIndex = m_playerIndex;
        Explosion::SpawnColumn(burst);
    });
    m_objectRefs.ClearAll(kGroup_Saucer);
}

void btHat::UpdateSwap(f32 dt) {
    m_releasedCharge = 0.0f;
    if (m_state.PassedTime(kHatSwapSaucerTime)) {
        ExplodeSaucers();
        if (m_swapHadProjectiles) PlaySound(kHatSoundSaucerBurst);
    }
    const bool grabbing =
        m_anim && (m_anim->IsPlaying("summonHatsGrabMilitary") || m_anim->IsPlaying("summonHatsGrabFancy"));
    if (!grabbing && m_orbitHatCount < kOrbitHatCount) {
        m_orbitSpawnTime -= dt;
        if (m_orbitSpawnTime <= 0.0f) {
            m_orbitSpawnTime = kHatOrbitInterval;
            SpawnOrbitHat(m_form == kForm_Fancy ? kHatOrbitFancy : kHatOrbitMilitary);
        }
    }
    CentreOrbitHats();
    if (!m_anim || m_anim->GetLoopsRemaining() != 0) return;
    if (grabbing) {
        if (IsOnGround()) {
            ResetAirActions();
            RequestState(kStateIdle);
        } else {
            if (m_body) SetVelocityY(kHatSwapRise);
            m_jumpHoldTime = kHatSwapJumpHold;
            RequestState(kStateJumpRise);
        }
        SetMovementConfigurations();
    } else if (m_anim->IsPlaying("summonHats")) {
        const bool toMilitary = m_form == kForm_Fancy;
        m_anim->PlaySequence(toMilitary ? "summonHatsGrabMilitary" : "summonHatsGrabFancy", 1, 1.0f, false);
        SetForm(toMilitary ? kForm_Military : kForm_Fancy);
        PlaySound(kHatSoundSwapGrab, 0.75f);
        RemoveOrbitHats();
    } else {
        m_anim->PlaySequence("summonHats", 1, 1.0f, false);
    }
}

void btHat::CentreOrbitHats() {
    for (tbActorRef& ref : m_orbitHats) {
        auto* hat = static_cast<OrbitProjectile*>(ref.Get());
        if (!hat) continue;
        hat->SetOrbitCenter(GetPosition().x, GetPosition().y, GetPosition().z);
        if (HasActorFlag1())
            hat->SetFlag(kFlag_UnscaledTime);
        else
            hat->ClearFlag(kFlag_UnscaledTime);
    }
}

void btHat::UpdateHelmet(f32 dt) {
    m_releasedCharge = 0.0f;
    if (m_state.PassedTime(0.2f)) PlaySound(kHatSoundHelmet);
    const bool grabbing = m_anim && m_anim->IsPlaying("summonHatsGrabHelmet");
    if (!grabbing && m_orbitHatCount < kOrbitHatCount) {
        m_orbitSpawnTime -= dt;
        if (m_orbitSpawnTime <= 0.0f) {
            m_orbitSpawnTime = kHatOrbitInterval;
            SpawnOrbitHat(kHatOrbitHelmet);
        }
    }
    CentreOrbitHats();
    if (!m_anim || m_anim->GetLoopsRemaining() != 0) return;
    if (grabbing) {
        m_anim->PlaySequence("zerodivozIdle", -1, 1.0f, false);
        RequestState(kPlayerState_ScriptHold);
    } else if (m_anim->IsPlaying("summonHats")) {
        m_anim->PlaySequence("summonHatsGrabHelmet", 1, 1.0f, false);
        PlaySound(kHatSoundHelmetOn);
        PlaySound(kHatSoundSwapGrab);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(7.0f, 0.3f);
        RemoveOrbitHats();
    } else {
        m_anim->PlaySequence("summonHats", 6, 1.0f, false);
    }
}

// --- States ----------------------------------------------------------------------------------------

void btHat::RefreshBuffers() {
    if (!m_anim || !m_anim->GetBoolNode("buffer", false)) return;
    if (m_attackBuf > 0 && !m_objectRefs.AreAllSet(kGroup_TeaCup)) m_attackBuf = kBufferFrames;
    if (m_itemBuf > 0) m_itemBuf = kBufferFrames;
    if (m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
}

void btHat::EndAttack() {
    if (m_anim && m_anim->GetLoopsRemaining() != 0) return;
    if (IsOnGround()) {
        m_flags.SetFlags(kAllow_Run);
        RequestState(kStateIdle);
    } else {
        EndMove();
    }
}

void btHat::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    const bool ground = IsOnGround();
    switch (state) {
        case kState_CupToss: EnterCupToss(previous, ground); break;
        case kState_CupTossAir: EnterCupTossAir(previous); break;
        case kState_CupTossDodge: EnterDodge(); break;
        case kState_Saucer: EnterSaucer(ground); break;
        case kState_CaneHop: EnterCaneHop(previous); break;
        case kState_Slash: EnterSlash(previous); break;
        case kState_SlashAir: EnterSlashAir(previous); break;
        case kState_JavelinThrow: EnterJavelinThrow(ground); break;
        case kState_JumpWindup:
            m_flags.SetFlagWord(0x4004C0);
            m_windupSpriteOffset = m_anim ? m_anim->GetOffset() : tbVector3();
            m_windupShakeTime = 0.0f;
            if (m_anim) m_anim->PlaySequence("jumpIntro", -1, 1.0f, false);
            m_windupDone = true;
            break;
        case kState_HatSwap: EnterSwap(ground); break;
        case kState_HelmetSummon: EnterHelmet(ground); break;
        case kState_ThrustReady:
        case kState_ThrustSeriesReady:
            if (m_anim) m_anim->PlaySequence("zerodivozThrustReady", -1, 1.0f, true);
            if (state == kState_ThrustSeriesReady && previous != kState_ThrustSeries) m_chainCount = 0;
            break;
        case kState_Thrust:
            if (m_anim) m_anim->PlaySequence("zerodivozThrust", -1, 1.0f, true);
            break;
        case kState_ThrustSeries:
            if (m_anim) m_anim->PlaySequence("zerodivozThrust", -1, 1.0f, true);
            ++m_chainCount;
            m_moveTween.m_begin = 0.0f;
            m_moveTween.m_change = 1.0f;
            m_moveTween.Start(16, 0.2f);
            break;
        case kStateJump: EnterJump(previous); break;
        case kStateStagger:
            if (m_anim) {
                const char* pose = m_form == kForm_Military ? "militaryJavelinThrow"
                                   : ground                 ? "fancyThrowSaucer"
                                                            : "fancyThrowSaucerAir";
                m_anim->PlaySequence(pose, 0, 0.0f, true);
            }
            btPlayer::OnEnterState();
            break;
        case kStateLaunchedUp:
            btPlayer::OnEnterState();
            if (IsFighterInputHeld1() && previous == kState_CaneHop && m_anim)
                m_anim->PlaySequence("fancyCaneBounceRise", -1, 1.0f, false);
            SetMovementConfigurations();
            if (m_form == kForm_Fancy && GetBrain()) GetBrain()->NotifyMove(5, 8, 0x2102);
            break;
        case kStateParryCounter:
            m_parryFlareShown = false;
            btPlayer::OnEnterState();
            break;
        default: btPlayer::OnEnterState(); break;
    }
    RemapAnim();
}

void btHat::EnterHelmet(bool ground) {
    const bool toMilitary = m_form == kForm_Fancy;
    if (m_anim) m_anim->PlaySequence(toMilitary ? "removeHatFancy" : "removeHatMilitary", 1, 1.0f, false);
    if (!toMilitary) {
        m_objectRefs.ForEach(kGroup_Javelin, [](tbActor* javelin) {
            if (auto* j = dynamic_cast<btHatJavelin*>(javelin)) j->SetLaunchFlag();
        });
    }
    SetForm(toMilitary ? kForm_Military : kForm_Fancy);
    m_flags.SetFlagWord(0x2C80080);
    m_orbitSpawnTime = 0.0f;
    m_orbitHatCount = 0;
    PlaySound(kHatSoundSwapStart);
    if (m_body) SetVelocity(tbVector3());
    m_speedX = 0.0f;
    if (!ground) SetBodyGravity(0.0f);
}

void btHat::EnterJump(int32 previous) {
    if (m_form == kForm_Military && !m_windupDone) {
        RequestState(kState_JumpWindup, true);
        return;
    }
    // A tap of attack during the wind-up must not become a charge of the jump.
    if (previous == kState_JumpWindup && m_chargeTime <= 1.0f / 12.0f) {
        m_chargeTime = 0.0f;
        m_releasedCharge = 0.0f;
    }
    btPlayer::OnEnterState();
}

void btHat::EnterCupToss(int32 previous, bool ground) {
    m_attackBuf = 0;
    TryTurnAround();
    m_flags.SetFlagWord(0x2C80080);
    if (m_anim) m_anim->PlaySequence(ground ? "fancyThrowCup" : "fancyThrowCupAir", 1, 1.0f, true);
    m_projectileThrown = false;
    SetupCombatCore(kHatCup, false);
    if (previous == kStateJump) m_flags.SetFlags(kJumpPhysics);
    if (previous == kState_CupToss && m_anim) m_anim->SetFrame(1);
}

void btHat::EnterCupTossAir(int32 previous) {
    m_attackBuf = 0;
    m_flags.SetFlagWord(0xC80080);
    SetupCombatCore(kHatCup, false);
    m_speedX = 0.0f;
    if (previous == kState_CupTossDodge) {
        if (m_anim) m_anim->PlaySequence("fancySeriesFall", -1, 1.0f, true);
    } else {
        if (m_anim) m_anim->PlaySequence("fancySeriesFallThrow", 1, 1.0f, true);
        m_projectileThrown = false;
        if (previous == kState_CupTossAir) {
            if (m_anim) m_anim->SetFrame(1);
        } else {
            TryTurnAround();
            if (m_body) SetVelocityY(12.0f);
        }
    }
}

void btHat::EnterDodge() {
    m_flags.SetFlagWord(0xC80080);
    if (m_anim) m_anim->PlaySequence("fancySeriesJumpBack", 1, 1.0f, true);
    m_projectileThrown = false;
    TryTurnAround();
    if (m_body) SetVelocityY(28.0f);
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(17, 0.3f);
    ++m_dodgeCount;
    m_speedX = 0.0f;
    PlaySound(kHatSoundDodge);
}

void btHat::EnterSaucer(bool ground) {
    TryTurnAround();
    if (m_anim) m_anim->PlaySequence(ground ? "fancyThrowSaucer" : "fancyThrowSaucerAir", 1, 1.0f, true);
    m_projectileThrown = false;
    SetupCombatCore(kHatCup, false);
    if (ground) {
        m_flags.SetFlagWord(0x480888);
    } else {
        SetBodyGravity(-48.0f);
        m_flags.SetFlagWord(0x490880);
    }
}

void btHat::EnterCaneHop(int32 previous) {
    TryTurnAround();
    m_flags.SetFlagWord(0x2C10490);
    if (m_anim) m_anim->PlaySequence("fancyCaneBounceFall", 1, 1.0f, true);
    SetupCombatCore(kHatCane, false);
    m_speedFactor = 1.0f;
    m_wallKickTime = 0.0f;
    if ((previous == kStateJump || previous == kStateRecoverBurst) && GetJumpHoldTime() > 0.0f)
        m_flags.SetFlags(kJumpPhysics);
}

void btHat::EnterSlash(int32 previous) {
    TryTurnAround();
    m_flags.SetFlagWord(0x2C80080);
    if (previous == kState_SlashAir && m_anim && m_anim->IsPlaying("militarySlashAir") &&
        m_anim->GetLoopsRemaining() != 0)
        m_anim->SetSequenceByName("militarySlash");
    else if (m_anim)
        m_anim->PlaySequence("militarySlash", 1, 1.0f, true);
    SetupCombatCore(kHatSlash, false);
    m_releasedCharge = 0.0f;
    m_attackBuf = 0;
}

void btHat::EnterSlashAir(int32 previous) {
    TryTurnAround();
    m_flags.SetFlagWord(0x2C90080);
    if (previous == kState_Slash && m_anim && m_anim->IsPlaying("militarySlash") && m_anim->GetLoopsRemaining() != 0)
        m_anim->SetSequenceByName("militarySlashAir");
    else if (m_anim)
        m_anim->PlaySequence("militarySlashAir", 1, 1.0f, true);
    SetupCombatCore(kHatSlashAir, false);
    m_releasedCharge = 0.0f;
    m_speedX = 0.0f;
    m_attackBuf = 0;
    if (previous == kStateJump) m_flags.SetFlags(kJumpPhysics);
}

void btHat::EnterJavelinThrow(bool ground) {
    TryTurnAround();
    if (m_anim) m_anim->PlaySequence(ground ? "militaryJavelinThrow" : "militaryJavelinThrowAir", 1, 1.0f, true);
    SetupCombatCore(kHatSaucer, false);
    m_projectileThrown = false;
    SetAIAttackHold(false);
    if (ground) {
        m_flags.SetFlagWord(0x2480888);
    } else {
        SetBodyGravity(-48.0f);
        m_flags.SetFlagWord(0x490880);
    }
}

void btHat::EnterSwap(bool ground) {
    if (m_anim) m_anim->PlaySequence(m_form == kForm_Military ? "removeHatMilitary" : "removeHatFancy", 1, 1.0f, false);
    m_swapHadProjectiles = m_objectRefs.IsAnySet(kGroup_Javelin) || m_objectRefs.IsAnySet(kGroup_Saucer);
    m_objectRefs.StopAll(kGroup_Saucer);
    m_objectRefs.ForEach(kGroup_Javelin, [](tbActor* javelin) {
        if (auto* j = dynamic_cast<btHatJavelin*>(javelin)) j->Break();
    });
    m_flags.SetFlagWord(0x2C80080);
    m_orbitSpawnTime = 0.0f;
    m_orbitHatCount = 0;
    PlaySound(kHatSoundSwapStart, 0.7f);
    if (m_body) SetVelocity(tbVector3());
    m_speedX = 0.0f;
    if (!ground) SetBodyGravity(0.0f);
}

void btHat::UpdateCupToss(f32 dt) {
    RefreshBuffers();
    const bool ground = IsOnGround();
    if (ground && m_body && GetBodyVelocity().y <= 0.0f) {
        if (m_body && !m_body->WasOnGround()) m_speedX = m_body->GetMovement().x;
        ApplyFriction(kHatFriction * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
        MatchAnimToGround("fancyThrowCup", "fancyThrowCupAir");
        if (m_anim && m_anim->GetBoolNode("cancel", false)) m_flags.SetFlags(0x419);
    } else {
        m_speedX = 0.0f;
        m_flags.ClearFlags(0x9);
        m_flags.SetFlags(kRunBySpeedRule);
        MatchAnimToGround("fancyThrowCup", "fancyThrowCupAir");
        if (m_anim && m_anim->GetBoolNode("cancel", false)) m_flags.SetFlags(0x430);
    }
    if (ThrowOnce("projectile")) ThrowCup();
    EndAttack();
}

void btHat::UpdateCupTossAir() {
    RefreshBuffers();
    m_flags.SetFlags(kRunBySpeedRule);
    if (m_anim && m_anim->GetLoopsRemaining() == 0 && !m_anim->IsPlaying("fancySeriesFall")) {
        m_anim->PlaySequence("fancySeriesFall", -1, 1.0f, false);
        m_projectileThrown = false;
    }
    if (m_anim && !m_anim->IsPlaying("fancySeriesFall") && ThrowOnce("projectile")) ThrowCup();
    if (m_anim && m_anim->GetBoolNode("cancel", false)) m_flags.SetFlags(0x410);
    if (m_anim && m_anim->IsPlaying("fancySeriesFall")) {
        m_flags.SetFlags(0x430);
        if (m_anim->GetSequenceTime() >= 0.5f) RequestState(kStateAir);
    }
    if (m_body && GetBodyVelocity().y < kHatAirTossFloor) SetVelocityY(kHatAirTossFloor);
    if (IsOnGround()) {
        ResetAirActions();
        RequestState(kStateIdle);
    }
}

void btHat::UpdateDodge(f32 dt) {
    if (m_state.GetTimeInState() <= 1.0f / 15.0f) {
        if (m_body) SetVelocityY(28.0f);
    } else {
        m_moveTween.Update(dt);
    }
    if (m_body) m_body->AddMovementX(ApplyFacing((1.0f - m_moveTween.m_value) * -28.0f));
    if (m_anim && m_anim->GetLoopsRemaining() == 0) {
        if (m_anim->IsPlaying("fancySeriesJumpBack")) {
            m_anim->PlaySequence("fancySeriesJumpBackThrow", 1, 1.0f, false);
            m_projectileThrown = false;
            ThrowCup();
            m_projectileThrown = true;
        } else {
            RequestState(kState_CupTossAir);
        }
    }
    if (m_body && GetBodyVelocity().y < kHatAirTossFloor) SetVelocityY(kHatAirTossFloor);
}

void btHat::UpdateSaucer(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (t <= 0.2f) {
        m_parrySlideFactor = 1.0f - std::min(1.0f, t / (1.0f / 6.0f));
        if (m_body) SetVelocityY(0.0f);
    }
    if (IsOnGround()) {
        ResetAirActions();
        if (m_body && !m_body->WasOnGround()) m_speedX = m_body->GetMovement().x;
        ApplyFriction(kHatFriction * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
    } else {
        m_speedX = 0.0f;
    }
    MatchAnimToGround("fancyThrowSaucer", "fancyThrowSaucerAir");
    if (ThrowOnce("projectile")) {
        ApplyGravity();
        ThrowSaucer();
        if (!IsOnGround()) {
            m_parrySlideFactor = 0.7f;
            if (m_body) SetVelocityY(8.0f);
        }
    }
    EndAttack();
}

void btHat::SpawnWallKickSpark() {
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = "effects/flipSpak.anb";
    params.animName = "wallKickOut";
    params.attackMask = 12;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.lifetime = 1.0f / 3.0f;
    params.flags = 14;
    params.attack = kHatWallKick;
    auto* spark = new Projectile(env, GetPosition() + tbVector3(ApplyFacing(-0.6f), -1.4f, 0.0f), tbVector3(), params);
    if (HasActorFlag1()) spark->SetFlag(kFlag_UnscaledTime);
    if (IsFacingLeft()) spark->FaceLeft();
    env->AddActor(spark);
}

void btHat::UpdateCaneHop(f32 dt) {
    if (GetHitStopTime() > 0.0f || !m_anim || !m_body) return;
    if (m_speedFactor > 1.0f && m_wallKickTime <= 0.0f) m_speedFactor = std::max(1.0f, m_speedFactor - 1.5f * dt);
    if (m_wallKickTime > 0.0f) {
        m_body->AddMovementX(ApplyFacing(9.75f + 12.0f * m_wallKickTime / kHatWallKickTime));
        m_wallKickTime -= dt;
        m_flags.ClearFlags(kRunBySpeedRule);
    }
    const f32 vy = GetBodyVelocity().y;
    SetFallingByte(vy <= 0.0f);
    if (vy <= 0.0f) m_flags.ClearFlags(kJumpPhysics);
    if (m_anim->IsPlaying("fancyCaneBounceWall")) {
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
        m_speedFactor = 0.0f;
        if (m_anim->GetLoopsRemaining() == 0) {
            m_anim->PlaySequence("fancyCaneBounceRise", 1, 1.0f, false);
            ApplyGravity();
            SetVelocityY(kHatCaneBounce);
            m_wallKickTime = kHatWallKickTime;
        }
    } else if (m_anim->IsPlaying("fancyCaneBounceContact")) {
        if (m_anim->GetLoopsRemaining() == 0) {
            m_anim->PlaySequence("fancyCaneBounceRise", 1, 1.0f, false);
            ApplyGravity();
            SetVelocityY(kHatCaneBounce);
            m_speedFactor = 2.0f;
        }
    } else if (IsOnGround() && vy <= 0.0f) {
        ResetAirActions();
        m_anim->PlaySequence("fancyCaneBounceContact", 1, 1.0f, false);
        m_flags.ClearFlags(0x10410);
        PlaySound(kHatSoundCane);
        m_wallKickTime = 0.0f;
    } else if (m_wallKickTime <= 0.0f && m_jumpBuf > 0 && m_body->IsBlockedHorizontally(ApplyFacing(1.0f))) {
        m_jumpBuf = 0;
        m_anim->PlaySequence("fancyCaneBounceWall", 1, 1.0f, false);
        m_flags.ClearFlags(0x10410);
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
        m_speedFactor = 0.0f;
        FlipFacing();
        PlaySound(kHatSoundCane);
        SpawnWallKickSpark();
    } else {
        if (m_wallKickTime <= 0.0f) m_flags.SetFlags(0x10410);
        m_anim->PlaySequence(vy > -10.0f ? "fancyCaneBounceRise" : "fancyCaneBounceFall", -1, 1.0f, false);
        if (!IsFighterInputHeld1() && m_wallKickTime <= 0.3f) EndMove();
    }
}

void btHat::UpdateState() {
    if (IsDestroyPending()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    if (m_aiSwapTime > 0.0f) m_aiSwapTime -= dt;
    UpdateTauntLoops();
    const bool ground = IsOnGround();
    switch (state) {
        case kState_CupToss: UpdateCupToss(dt); break;
        case kState_CupTossAir: UpdateCupTossAir(); break;
        case kState_CupTossDodge: UpdateDodge(dt); break;
        case kState_Saucer: UpdateSaucer(dt); break;
        case kState_CaneHop: UpdateCaneHop(dt); break;
        case kState_Slash: UpdateSlash(dt, t, ground); break;
        case kState_SlashAir: UpdateSlashAir(t, ground); break;
        case kState_JavelinThrow: UpdateJavelinThrow(dt, t, ground); break;
        case kState_JumpWindup: UpdateWindup(dt, t); break;
        case kState_HatSwap: UpdateSwap(dt); break;
        case kState_HelmetSummon: UpdateHelmet(dt); break;
        case kState_ThrustReady:
            if (t > 1.0f / 3.0f) RequestState(kState_Thrust);
            break;
        case kState_Thrust:
            if (t <= 1.0f / 6.0f && m_body) m_body->AddMovementX(ApplyFacing(10.0f));
            if (t >= 0.31666666f) {
                if (m_anim) m_anim->PlaySequence("zerodivozIdle", -1, 1.0f, false);
                RequestState(kPlayerState_ScriptHold);
            }
            break;
        case kState_ThrustSeriesReady:
            if (t >= 0.2f) RequestState(kState_ThrustSeries);
            break;
        case kState_ThrustSeries: UpdateThrustSeries(dt, t); break;
        case kStateRun:
            if (m_anim && m_anim->GetLoopsRemaining() == 0 && m_anim->IsPlaying("militaryInchOut")) {
                m_anim->PlaySequence("militaryRun", -1, 1.0f, true);
                m_flags.SetFlags(0x2000000);
            }
            btPlayer::UpdateState();
            break;
        case kStateLineUpTaunt: UpdateLineUpTaunt(t); break;
        case kStateParryCounter:
            btPlayer::UpdateState();
            ShowParryFlare();
            break;
        default: btPlayer::UpdateState(); break;
    }
    RemapAnim();
}

void btHat::UpdateSlash(f32 dt, f32 t, bool ground) {
    if (m_state.PassedTime(1.0f / 15.0f)) PlaySound(kHatSoundSlash, 0.9f);
    if (ground) {
        if (m_anim && m_anim->GetBoolNode("cancel", false)) m_flags.SetFlags(kAllow_Special);
        ApplyFriction(19.5f * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (!m_anim || m_anim->GetLoopsRemaining() == 0) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
    } else {
        RequestState(t <= 2.0f / 15.0f ? int32(kState_SlashAir) : int32(kStateAir));
    }
}

void btHat::UpdateSlashAir(f32 t, bool ground) {
    if (m_state.PassedTime(0.1f)) PlaySound(kHatSoundSlash, 0.9f);
    if (m_anim && !m_anim->IsPlaying("militarySlashAirLand") && t >= 0.25f && t <= 0.3f) {
        m_parrySlideFactor = 0.8f;
        if (m_body && GetBodyVelocity().y < 18.0f) SetVelocityY(18.0f);
    }
    if (!m_anim || m_anim->GetLoopsRemaining() == 0)
        RequestState(kStateAir);
    else if (ground && m_body && GetBodyVelocity().y <= 0.0f && t <= 2.0f / 15.0f)
        RequestState(kState_Slash);
}

void btHat::UpdateJavelinThrow(f32 dt, f32 t, bool ground) {
    if (t <= 0.31666666f) {
        m_parrySlideFactor = 1.0f - std::min(1.0f, t / 0.2f);
        if (m_body) SetVelocityY(0.0f);
    } else {
        m_parrySlideFactor = 1.0f;
        ApplyGravity();
    }
    if (ThrowOnce("projectile")) {
        ApplyGravity();
        ThrowJavelin();
        PlaySound(kHatSoundJavelin, 0.9f);
    }
    MatchAnimToGround("militaryJavelinThrow", "militaryJavelinThrowAir");
    if (ground) {
        if (m_body && !m_body->WasOnGround()) m_speedX = m_body->GetMovement().x;
        ApplyFriction(kHatFriction * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (!m_anim || m_anim->GetLoopsRemaining() == 0) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
    } else {
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
        if (!m_anim || m_anim->GetLoopsRemaining() == 0) RequestState(kStateAir);
    }
}

void btHat::UpdateWindup(f32 dt, f32 t) {
    if (m_attackBuf > 0) m_attackBuf = kBufferFrames;
    m_windupShakeTime += dt;
    if (m_anim) {
        // A sideways jitter of the sprite while the military jump winds up.
        const f32 shake = std::sin(m_windupShakeTime * 90.0f) * 0.5f * 40.0f * 0.1f;
        m_anim->SetOffset(m_windupSpriteOffset + tbVector3(0.04f * shake, 0.0f, 0.0f));
    }
    if (t >= kWindupTime) RequestState(kStateJump);
}

void btHat::UpdateThrustSeries(f32 dt, f32 t) {
    m_moveTween.Update(dt);
    if (m_body) m_body->AddMovementX((1.0f - m_moveTween.m_value) * 21.0f);
    if (t > (m_chainCount > 2 ? 0.46666667f : 0.3f)) {
        if (m_chainCount > 2) {
            if (m_anim) m_anim->PlaySequence("zerodivozIdle", -1, 1.0f, false);
            RequestState(kPlayerState_ScriptHold);
        } else {
            RequestState(kState_ThrustSeriesReady);
        }
    }
}

void btHat::UpdateLineUpTaunt(f32 t) {
    if (t >= kHatLineUpFrom && t <= kHatLineUpTo) {
        if (GetChargeTime() > 0.0f && !IsFighterAttackPressed())
            m_form = kForm_Military;
        else if (m_aiStartMilitary)
            m_form = kForm_Military;
    }
    if (m_state.PassedTime(kHatLineUpTo) && m_anim) {
        m_anim->PlaySequence(m_form == kForm_Military ? "summonHatsGrabMilitary" : "summonHatsGrabFancy", 1, 0.5f,
                             false);
        m_anim->SetFrame(2);
    }
    if (m_anim && m_anim->GetLoopsRemaining() == 0 &&
        (m_anim->IsPlaying("summonHatsGrabMilitary") || m_anim->IsPlaying("summonHatsGrabFancy")))
        m_anim->PlaySequence("idle", -1, 1.0f, false);
    btPlayer::UpdateState();
}

void btHat::ShowParryFlare() {
    if (m_parryFlareShown || !IsPlayingParryAttack()) return;
    m_parryFlareShown = true;
    m_parryFlare.Set(SpawnParryFlare("battle/parryVFXHatRuzeze.anb", 1.5f));
}

void btHat::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kState_CupToss:
        case kState_CupTossDodge:
        case kState_Saucer:
        case kState_Slash:
        case kState_SlashAir:
        case kState_JavelinThrow:
        case kState_ThrustReady:
        case kState_Thrust:
        case kState_ThrustSeriesReady:
        case kState_ThrustSeries: break;
        case kState_CupTossAir: m_parrySlideFactor = 1.0f; break;
        case kState_CaneHop:
            ApplyGravity();
            m_speedFactor = 0.0f;
            SetFallingByte(true);
            break;
        case kState_JumpWindup:
            if (next != kStateJump) m_windupDone = false;
            if (m_anim) m_anim->SetOffset(m_windupSpriteOffset);
            break;
        case kState_HelmetSummon: break;
        case kState_HatSwap:
            m_objectRefs.ForEach(kGroup_Saucer, [&](tbActor* saucer) {
                if (tbEnv* env = GetEnv()) {
                    auto* poof = new AnimEffect(env, saucer->GetPosition(), 0, false);
                    poof->SetFlag(kFlag_UnscaledTime);
                    env->AddActor(poof);
                }
            });
            m_objectRefs.ClearAll(kGroup_Saucer);
            ApplyGravity();
            RemoveOrbitHats();
            break;
        case kStateJump:
            if (next != kState_JumpWindup) m_windupDone = false;
            btPlayer::OnExitState();
            break;
        default: btPlayer::OnExitState(); break;
    }
}

// --- The battle AI ---------------------------------------------------------------------------------

int32 btHat::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    if (m_state.GetState() == kState_CaneHop && m_state.GetTimeInState() < kCaneHopGuardTime) return 5;
    const bool military = m_form == kForm_Military;
    const bool ground = IsOnGround();
    const bool canJump = m_flags.HasAnyFlag(kAllow_Jump);
    switch (row) {
        case 0:
            if (military) return 5;
            return ground ? btPlayer::GetMoveBlockReason(row, opportunity) : GetBlockReasonOr(row, opportunity, 4);
        case 1:
            if (military) return 5;
            if (m_objectRefs.AreAllSet(kGroup_TeaCup)) return 1;
            if (ground && canJump) return GetBlockReasonOr(row, opportunity, 2);
            return btPlayer::GetMoveBlockReason(row, opportunity);
        case 2:
            if (military || m_dodgeCount != 0) return 5;
            return btPlayer::GetMoveBlockReason(row, opportunity);
        case 3:
            if (military) return 5;
            if (m_objectRefs.AreAllSet(kGroup_Saucer)) return GetBlockReasonOr(row, opportunity, 1);
            return btPlayer::GetMoveBlockReason(row, opportunity);
        case 4: return military ? 5 : btPlayer::GetMoveBlockReason(row, opportunity);
        case 6:
        case 11:
            if (row == 11 && !m_objectRefs.IsAnySet(kGroup_Javelin)) return 5;
            if (!military) return 5;
            return ground ? btPlayer::GetMoveBlockReason(row, opportunity) : 4;
        case 7:
            if (!military) return 5;
            if (!ground) return btPlayer::GetMoveBlockReason(row, opportunity);
            return canJump ? GetBlockReasonOr(row, opportunity, 2) : 5;
        case 8:
        case 9:
        case 10:
            if (!military) return 5;
            if (m_objectRefs.AreAllSet(kGroup_Javelin)) return GetBlockReasonOr(row, opportunity, 1);
            return btPlayer::GetMoveBlockReason(row, opportunity);
        case 12: return 5;
        default: return btPlayer::GetMoveBlockReason(row, opportunity);
    }
}

bool btHat::IsAIAttackStateActive(int32 row) const {
    return !(row == 1 && m_state.GetState() == kState_CupTossAir && m_state.GetTimeInState() > 0.5f);
}

bool btHat::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    (void)seconds;
    if (row != 2) return true;
    return m_state.GetState() == kState_CupTossDodge && m_state.GetTimeInState() >= 1.0f / 6.0f;
}

bool btHat::AIQuery131(const BattleAIOpportunity& o) const {
    if (o.row == 4) m_aiHopTime = 2.0f + 2.0f * tbRandom::Range(0.0f, 1.0f);
    if (o.row == 5) m_aiSwapTime = 10.0f + 30.0f * tbRandom::Range(0.0f, 1.0f);
    return true;
}

f32 btHat::AIQuery133(const BattleAIOpportunity& o) const {
    const int32 reason = GetMoveBlockReason(o.row, &o);
    const f32 skill = GetBrain() ? GetBrain()->GetSkill() : 1.0f;
    if (!BattleAIAttacks::IsReasonGo(reason, skill)) return 0.0f;
    if (o.row == kHatRowSlashJavelin) return const_cast<btHat*>(this)->TryJavelinLaunch() ? 1.0f : 0.0f;
    // The military form's swap back is due at once against a teacup tosser.
    if (o.row == kHatRowSwap && m_form == kForm_Military && IsAITossingFoe(o.target)) return 1.0f;
    return m_aiSwapTime <= 0.0f ? 1.0f : 0.0f;
}

bool btHat::TryJavelinLaunch() {
    // Slashing a stuck javelin sends it at the nearest opponent: worth it when the launch, seen
    // from the javelin, can hit the target.
    BattleAIAttacks& chooser = GetAttacks();
    if (!chooser.IsRowSelectable(kHatRowJavelinLaunch)) return false;
    const tbVector3 reachCentre = GetPosition() + tbVector3(0.0f, kHatR2.m_offsetY, 0.0f);
    for (int32 i = 0; i < FighterData::GetCapacity(kGroup_Javelin); ++i) {
        auto* javelin = static_cast<btHatJavelin*>(m_objectRefs.Get(kGroup_Javelin, i));
        if (!javelin || javelin->GetState() != btHatJavelin::kState_Stuck) continue;
        const tbVector3 at = javelin->GetPosition();
        if (std::fabs(at.x - reachCentre.x) > kHatJavelinHalfWidth + kHatR2.m_sizeX ||
            std::fabs(at.y - reachCentre.y) > kHatJavelinHalfHeight + kHatR2.m_sizeY)
            continue;
        const tbVector3 stood = GetPosition();
        FaceTowardX(at.x);
        SetPosition(at);
        const bool hits = chooser.CanHit(kHatRowJavelinLaunch);
        SetPosition(stood);
        if (hits) {
            chooser.QueueRow(kHatRowJavelinLaunch, IsFacingLeft() ? -1 : 1);
            return true;
        }
    }
    return false;
}

int32 btHat::AIQuery135(const BattleAIOpportunity& o) const {
    if (o.row == kHatRowSlashJavelin) {
        BattleAIAttacks& chooser = const_cast<btHat*>(this)->GetAttacks();
        chooser.SetDirectionValue(f32(chooser.GetQueuedDirection()));
        return 1;
    }
    return GetMoveBlockReason(o.row, &o) == 0 ? 1 : 0;
}

bool btHat::CanAIThrow() const {
    int32 group = -1;
    switch (m_state.GetState()) {
        case kState_CupToss:
        case kState_CupTossAir:
        case kState_CupTossDodge: group = kGroup_TeaCup; break;
        case kState_Saucer: group = kGroup_Saucer; break;
        case kState_JavelinThrow: group = kGroup_Javelin; break;
        default:
            // Free, the fancy form's quick move is the toss.
            return m_form == kForm_Military || !m_objectRefs.AreAllSet(kGroup_TeaCup);
    }
    // A thing already out flies on its own and is read as itself.
    return !m_projectileThrown && !m_objectRefs.AreAllSet(group);
}

bool btHat::AIQuery138(const BattleAIOpportunity& o) const {
    if (o.row != 4) return true;
    if (m_state.GetState() != kState_CaneHop) return true;
    m_aiHopTime -= m_state.GetDeltaTime();
    return m_aiHopTime > 0.0f;
}

int32 btHat::GetAIOffStagePress(const tbVector3& toLedge) const {
    if (GetAIHopBack(toLedge)) return kAIOffStage_DriftOnly;
    if (GetAISwipeBack(toLedge)) return kAIOffStage_DriftOnly;
    return toLedge.y < -kHatRecoverAtOnceAbove ? kAIOffStage_Recovery : kAIOffStage_None;
}
