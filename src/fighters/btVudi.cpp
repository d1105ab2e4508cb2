#include "fighters/btVudi.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "effects/ExplosionChain.h"
#include "enemies/Projectile.h"
#include "enemies/ProjectileTweenComponent.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/PotionHazardTag.h"
#include "fighters/btVudiPotion.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kVudiBook = {1.0f, 20.0f, {0.4f, 1.45f, 0.0f}, 0, 1, 1.0f / 12.0f, 0.3f, 0x20000000};
const AttackDef kVudiBookAir = {1.0f, 20.0f, {0.6f, -0.6f, 0.0f}, 0, 1, 1.0f / 12.0f, 0.3f, 0x20000000};

constexpr uint32 kVudiBookWord = 0xC80080, kVudiSnapWord = 0x480080, kVudiBurstWord = 0x400080;
constexpr uint32 kVudiBurstOpen = 0x410, kVudiTurnLock = 0x80000, kVudiHeldBit = 0x20000000;
constexpr f32 kVudiFriction = 39.0f, kVudiBookSound = 1.0f / 30.0f, kVudiFullMotionGrowth = 8.75f;
constexpr f32 kVudiBookHopScale = 0.5f, kVudiBookHopCost = 6.0f;
constexpr f32 kVudiSnapAirGravity = -52.0f, kVudiSnapChainRise = 5.0f, kVudiSnapLandRise = 11.0f;
constexpr f32 kVudiSnapLandScale = 0.3f, kVudiSnapAirHold = 1.0f / 12.0f, kVudiSnapSlowTime = 0.2333333f;
constexpr f32 kVudiSnapSlowRamp = 0.2f, kVudiChargeSoundAt = 1.0f / 6.0f, kVudiSparkleStep = 1.0f / 15.0f;
constexpr f32 kVudiSparkleDepth = 0.8f;
constexpr f32 kVudiBurstWindUp = 1.0f / 30.0f, kVudiBurstOpenAt = 1.0f / 6.0f;
constexpr f32 kVudiBombRaise = 2.4f, kVudiBombPhase = 0.34f, kVudiBombFuse = 0.8f;
constexpr f32 kVudiParryDepth = -1.0f;
constexpr f32 kVudiLongTravelSq = 125.44f;
/// Off the arena her air attack brings her back with her feet no more than this below the
/// ledge's top (level with the floor's end they sit just above it) and rising no faster than
/// this: lower, the attack's lift leaves her under the lip, and flung upward it holds her out.
constexpr f32 kVudiAttackBackBelow = 0.5f, kVudiAttackBackRise = 1.0f;
/// The jump out of her snap off the arena is held this long: held briefly, it barely rises.
constexpr f32 kVudiSnapJumpHold = 0.2f;
constexpr int32 kVudiBurstExplosion = 9, kVudiPotionEffect = 3;
constexpr int32 kVudiSoundBook = 682, kVudiSoundPower2 = 555, kVudiSoundPower1 = 564, kVudiSoundThrow = 279;
constexpr int32 kVudiSoundCharge = 563, kVudiSoundSnapEnd = 786, kVudiSoundBurst = 200;
constexpr uint32 kVudiCurveCircOut = 21;
constexpr f32 kVudiBookTweenTime = 0.2333333f;

using VudiParams = BattleAIAttackParameters;
using VudiCurve = BattleAIScoreCurve;

const tbVector3 kVudiThrowGravity(0.0f, -64.0f, 0.0f);

VudiParams VudiCustom() {
    VudiParams p;
    p.m_type = VudiParams::kNoAttack;
    return p;
}

VudiParams VudiMelee(f32 w, f32 h, f32 y, int32 first = -1, int32 second = -1) {
    VudiParams p = VudiParams::Melee(w, h, y);
    p.m_followRow = first;
    p.m_otherFollowRow = second;
    return p;
}

VudiParams VudiShot(f32 vy) {
    VudiParams p;
    p.m_type = VudiParams::kProjectileAttack;
    p.m_sizeX = p.m_sizeY = 1.0f;
    p.m_speedY = vy;
    p.m_time = 0.25f;
    return p;
}

// The flights of a potion her book strikes back: the ground swing's and the air swing's.
const VudiParams kHazardFlights[2] = {VudiParams::Grenade({0.6f, {20.0f, 14.0f, 0.0f}, kVudiThrowGravity, 1.0f}),
                                      VudiParams::Grenade({0.6f, {19.25f, -11.0f, 0.0f}, kVudiThrowGravity, 1.0f})};
// The book's reach for the hazard test, ground and air: its length ahead, its half height and
// the height of its middle (raised a little over the swing's own).
constexpr f32 kHazardBookReach[2] = {5.8f, 5.3f}, kHazardBookHalfHeight[2] = {1.1f, 2.1f};
constexpr f32 kHazardBookRise = 0.5f + 0.4f, kHazardPotionHalf = 0.8f;
// How long after the brain's press the book strikes.
constexpr f32 kHazardSwingLead = 0.1f, kHazardPotionGravity = -64.0f;
// The struck potion's glass (half its striking box) and the step its arc is followed at.
constexpr f32 kHazardPotionGlass = 0.4f, kHazardFlightStep = 1.0f / 60.0f;
// What a landing stands on, and how near the feet count as down already.
constexpr uint32 kHazardLevelMask = 0x82C7;
constexpr f32 kHazardLandingSlack = 0.3f;

// The computer travels by bomb burst: up and forward, and straight up.
const BattleAIMovementConfig kVudiMovements[] = {
    {4, {0.0f, 6.4f, 0.8f}, 1, 2, -1, 0x1D00, 3, 1024, {0, 2, 0, 0}},
    {5, {0.0f, 6.4f, 0.0f}, 1, 2, -1, 0x1D01, 3, 1024, {0, 2, 0, 0}},
};

}  // namespace

const BattleAIAttackEntry btVudi::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Slash", {kStateBook})
        .Class(0)
        .Flags(5)
        .Time(1.0f / 12.0f)
        .Records(VudiMelee(5.8f, 1.1f, 0.5f), VudiMelee(5.8f, 1.1f, 0.5f), VudiMelee(6.1f, 1.1f, 0.5f))
        .Curve(VudiCurve::Kind1(0.7f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Slash Air", {kStateBook})
        .Class(0)
        .Flags(3)
        .Time(1.0f / 12.0f)
        .Records(VudiMelee(5.3f, 2.1f, -0.4f), VudiMelee(5.3f, 2.1f, 0.5f), VudiMelee(5.3f, 2.0f, 0.5f))
        .Curve(VudiCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(2, "Burst", {kStateBurstWindUp})
        .Class(5)
        .Flags(7)
        .Records(VudiCustom(), VudiParams::Grenade({0.6f, {}, kVudiThrowGravity, 0.6f}, 8),
                 VudiParams::Grenade({0.6f, {}, kVudiThrowGravity, 0.6f}, 8))
        .Curve(VudiCurve::Kind3(0.7f, 1.5f)),
    BattleAIAttackEntry::Row(3, "Potion", {kStateSnap})
        .Class(1)
        .Flags(0x10007)
        .Records(VudiCustom(), VudiParams::Grenade({0.6f, {}, kVudiThrowGravity, 1.25f, 4.0f, 5.2f}),
                 VudiParams::Grenade({1.0f, {}, kVudiThrowGravity, 1.25f, 5.0f, 5.2f}))
        .Curve(VudiCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(4, "Potion 2", {kStateSnap})
        .Class(1)
        .Flags(0x30007)
        .Records(VudiCustom(), VudiParams::Grenade({0.6f, {}, kVudiThrowGravity, 1.25f, 8.8f, 5.2f}),
                 VudiParams::Grenade({1.3f, {}, kVudiThrowGravity, 1.25f, 8.8f, 5.2f}))
        .Curve(VudiCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(5, "Potion 3", {kStateSnap})
        .Class(1)
        .Flags(0x30007)
        .Records(VudiCustom(), VudiParams::Grenade({0.6f, {}, kVudiThrowGravity, 1.25f, 13.6f, 5.2f}),
                 VudiParams::Grenade({1.3f, {}, kVudiThrowGravity, 1.25f, 13.0f, 5.2f}))
        .Curve(VudiCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(6, "Potion Sub-Hazard", {kStateSnap})
        .Class(1)
        .Flags(0x10007)
        .Records(VudiCustom(), VudiParams::Grenade({0.6f, {}, kVudiThrowGravity, 1.25f, 4.0f, 5.2f}, 9),
                 VudiParams::Grenade({1.5f, {}, kVudiThrowGravity, 1.25f, 5.5f, 5.2f}, 9))
        .Curve(VudiCurve::Kind4(1.0f, 3.5f)),
    BattleAIAttackEntry::Row(7, "Potion Hazard", {kStateSnap})
        .Class(1)
        .Flags(0x10007)
        .Records(VudiCustom(), VudiParams::Grenade({0.6f, {}, kVudiThrowGravity, 1.25f, 4.0f, 5.2f}, 10),
                 VudiParams::Grenade({1.9f, {}, kVudiThrowGravity, 1.25f, 5.5f, 5.2f}, 10))
        .Curve(VudiCurve::Kind4(1.0f, 3.5f)),
    BattleAIAttackEntry::Row(8, "Potion", {kStateSnap})
        .Class(1)
        .Flags(7)
        .Records(VudiCustom(), VudiMelee(2.4f, 1.2f, 0.0f), VudiMelee(2.4f, 1.2f, 0.0f))
        .Curve(VudiCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(9, "Mid Explode", {kStateBook})
        .Class(0)
        .Flags(3)
        .Records(VudiCustom(), VudiMelee(2.4f, 1.6f, 0.8f), VudiMelee(2.4f, 1.6f, 0.8f))
        .Curve(VudiCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(10, "Slash Air", {kStateBook})
        .Class(0)
        .Flags(3)
        .Records(VudiCustom(), VudiMelee(6.8f, 2.0f, 1.0f, 11, 12), VudiMelee(6.8f, 2.0f, 1.0f, 11, 12))
        .Curve(VudiCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(11, "Slash Air", {kStateBook})
        .Class(0)
        .Flags(3)
        .Records(VudiCustom(), VudiShot(27.0f), VudiShot(27.0f))
        .Curve(VudiCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(12, "Slash Air", {kStateBook})
        .Class(0)
        .Flags(3)
        .Records(VudiCustom(), VudiShot(-27.0f), VudiShot(-27.0f))
        .Curve(VudiCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(13, "Slash Potion", {kStateBook})
        .Class(0)
        .Flags(7)
        .Records(VudiCustom(), VudiCustom(), VudiCustom())
        .Curve(VudiCurve::Kind1(1.0f, 2.0f)),
    // The hazard rows strike where the struck potion flies, not where she is: the hazard test
    // alone says when they go, so the brain reads them as moves that strike nowhere.
    BattleAIAttackEntry::Row(14, "Potion Hazard", {kStateBook})
        .Class(0)
        .Flags(7)
        .Records(VudiCustom(), VudiCustom(), VudiCustom())
        .Curve(VudiCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(15, "Potion Hazard", {kStateBook})
        .Class(0)
        .Flags(7)
        .Records(VudiCustom(), VudiCustom(), VudiCustom())
        .Curve(VudiCurve::Kind3(1.0f, 1.5f)),
};

btVudi::btVudi(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetArrowHeight(4.8f);
    SetChargeFlashPreset(8);
    m_landSound = kLandSound;
    m_sparkleAnim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (m_sparkleAnim) {
        tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
        offset.z = kVudiSparkleDepth;
        m_sparkleAnim->SetOffset(offset);
        AnimEffect::LoadBundle(m_sparkleAnim, kSparkleBundle);
        if (PaletteManager::Exists())
            m_sparkleAnim->GetRenderObject().m_palette =
                PaletteManager::GetInstance()->GetPalette(GetPaletteIndex(), true);
        if (m_sparkleAnim->HasSequence("sparkle")) m_sparkleAnim->PlaySequence("sparkle", -1, 1.0f, true);
        m_sparkleAnim->SetVisible(false);
        AddComponent(m_sparkleAnim, true);
    }
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kVudiMovements) / sizeof(kVudiMovements[0])), kVudiMovements);
}

btVudi::~btVudi() {
    for (tbActorRef& victim : m_hazardVictims) victim.Set(nullptr);
    m_parryEffect.Set(nullptr);
}

void btVudi::Play(const char* name, int32 loops, bool restart) {
    if (m_anim) m_anim->PlaySequence(name, loops, 1.0f, restart);
}

void btVudi::SwitchTo(const char* name) {
    if (m_anim && m_anim->HasSequence(name)) m_anim->SetSequenceByName(name);
}

bool btVudi::HasBool(const char* name) const { return m_anim && m_anim->HasBoolNode(name); }

void btVudi::ClearAnimX() {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.x = 0.0f;
    m_anim->SetOffset(offset);
}

void btVudi::RearmBuffers(bool attack, bool jump) {
    if (attack && m_attackBuf > 0) m_attackBuf = kBufferFrames;
    if (jump && m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
    if (m_itemBuf > 0) m_itemBuf = kBufferFrames;
}

// --- Rules ----------------------------------------------------------------------------------------

int32 btVudi::PowerForCharge(f32 charge) {
    if (charge >= kPower2Charge) return 2;
    return charge >= kPower1Charge ? 1 : 0;
}

bool btVudi::IsOwnHazard(const AttackData* hit) {
    const tbActor* source = hit ? hit->GetAttacker() : nullptr;
    if (!source) return false;
    if (source->GetTypeKey() == btVudiPotion::kTypeKey) {
        const auto* potion = dynamic_cast<const btVudiPotion*>(source);
        return potion && potion->GetPower() == 2 && potion->IsReflected();
    }
    if (source->GetTypeKey() == ExplosionChain::kTypeKey || source->GetTypeKey() == ExplosionChain::kProjectileTypeKey)
        return source->FindComponent<PotionHazardTag>() != nullptr;
    return false;
}

void btVudi::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    if (victim) {
        const int32 index = victim->GetPlayerIndex();
        if (index >= 0 && index < 8) m_hazardVictims[index].Set(IsOwnHazard(hit) ? victim : nullptr);
    }
    btPlayer::OnVictimHit(victim, hit);
}

bool btVudi::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    if (!hit && victim) {
        const int32 index = victim->GetPlayerIndex();
        if (index >= 0 && index < 8 && m_hazardVictims[index].Get()) return true;
    }
    return IsOwnHazard(hit) || btPlayer::IsEffectRecordActive(victim, hit);
}

tbVector3 btVudi::GetSnapTargetPoint() const { return SnapPointAt(IsFacingLeft() ? -1.0f : 1.0f, m_snapCount); }

tbVector3 btVudi::GetSnapPointToward(f32 side) const {
    // A snap begun from another state starts its chain again, conjuring at the first step.
    return SnapPointAt(side, m_state.GetState() == kStateSnap ? m_snapCount : 0);
}

tbVector3 btVudi::SnapPointAt(f32 side, int32 chained) const {
    const tbVector3 start = GetPosition() + tbVector3(side * (kSnapAhead + kSnapStep * f32(chained)), 0.0f, 0.0f);
    tbVector3 point = start + tbVector3(0.0f, kSnapRise, 0.0f);
    const f32 cap = GetViewTopLimit() + kSnapTopMargin;
    if (point.y > cap) point.y = cap;
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr) {
        const tbRayCastResult ray = world->RayCast(start, point, 0x1);
        if (ray.m_hit) point.y = start.y + ray.m_fraction * (point.y - start.y);
    }
    return point;
}

void btVudi::ThrowPotion(f32 charge) {
    const int32 power = PowerForCharge(charge);
    if (m_throwDirection == 0.0f) {
        if (IsFighterInputHeld2()) {
            m_throwDirection = -1.0f;
        } else if (IsFighterInputHeld3()) {
            m_throwDirection = 1.0f;
        }
    }
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 target = GetSnapTargetPoint();
    btVudiPotion::Def def;
    def.position = WrapAttackPoint(target);
    def.velocity = tbVector3(kThrowSpeedX * m_throwDirection, kThrowSpeedY, 0.0f);
    def.owner = this;
    def.ownerIndex = m_playerIndex;
    def.power = power;
    def.palette = GetPaletteIndex();
    auto* potion = new (std::nothrow) btVudiPotion(env, def);
    if (potion) {
        ModifyCombatCore(&potion->GetCombat(), true, false);
        if (HasActorFlag1()) potion->SetFlag(kFlag_UnscaledTime);
        env->AddActor(potion);
        m_objectRefs.Register(kPotionGroup, potion);
    }
    if (auto* puff = new (std::nothrow) AnimEffect(env, target, kVudiPotionEffect, false)) {
        SetActorScreenWrapRecursive(puff, false);
        if (HasActorFlag1()) puff->SetFlag(kFlag_UnscaledTime);
        env->AddActor(puff);
    }
    if (power == 2) PlaySound(kVudiSoundPower2);
    if (power == 1) PlaySound(kVudiSoundPower1);
    PlaySound(kVudiSoundThrow, 0.5f);
}

// --- Overrides ------------------------------------------------------------------------------------

void btVudi::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_aiSinceCounter = m_state.GetState() == kStateParryCounter ? 0.0f : m_aiSinceCounter + dt;
    const bool hidden = HasActorFlag1();
    for (int32 group : {kBookGroup, kBombGroup, kPotionGroup}) m_objectRefs.SetHiddenAll(group, hidden);
}

void btVudi::ResetAirActions() {
    m_airSnapCount = 0;
    btPlayer::ResetAirActions();
}

bool btVudi::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack: RequestState(kStateBook, true); return true;
        case kAction_Special:
            // A fourth snap chain in one airtime is ignored.
            if (!IsOnGround() && m_airSnapCount >= kMaxAirSnapChains && m_state.GetState() != kStateSnap) return false;
            RequestState(kStateSnap, true);
            return true;
        case kAction_FullChargeRelease: RequestState(kStateBurstWindUp, true); return true;
        case kAction_Parry:
            // Out of reach in her stand-off, a parry's counter would only carry her into the swings.
            if (ReadsVirtualPad() && (m_standOff.IsActive() || IsAICounterRunLong())) return false;
            return btPlayer::RequestAction(kind);
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btVudi::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const int32 state = m_state.GetState();
    switch (row) {
        case 0:
            return IsOnGround() ? btPlayer::GetMoveBlockReason(row, opportunity)
                                : GetBlockReasonOr(row, opportunity, 4);
        case 1:
            return (IsOnGround() && m_flags.HasAnyFlag(kAllow_Jump)) ? GetBlockReasonOr(row, opportunity, 2)
                                                                     : btPlayer::GetMoveBlockReason(row, opportunity);
        case 3:
        case 6:
        case 7:
            if (state == kStateSnap || (!IsOnGround() && m_airSnapCount >= kMaxAirSnapChains)) return 5;
            return btPlayer::GetMoveBlockReason(row, opportunity);
        case 4: return (state == kStateSnap && m_snapCount == 1) ? btPlayer::GetMoveBlockReason(row, opportunity) : 5;
        case 5: return (state == kStateSnap && m_snapCount == 2) ? btPlayer::GetMoveBlockReason(row, opportunity) : 5;
        case 2:
        case 13: return btPlayer::GetMoveBlockReason(row, opportunity);
        case kHazardGroundRow:
        case kHazardAirRow: {
            // Open only while the hazard test finds a shot for this row.
            const tbActor* target =
                opportunity && opportunity->target ? opportunity->target : (m_brain ? m_brain->GetTarget() : nullptr);
            int32 found = -1, direction = 0;
            if (!FindHazardShot(target, &found, &direction) || found != row) return 5;
            return btPlayer::GetMoveBlockReason(row, opportunity);
        }
        default: return 5;
    }
}

bool btVudi::IsLandingSoon(f32 seconds) const {
    // Coming down onto the ground within `seconds`: the swing that strikes is then the ground
    // one, which sends the potion up, not the air one that sends it down.
    const f32 vy = GetBodyVelocity().y;
    if (vy > 0.0f || !m_body) return false;
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world) return false;
    const tbVector3 from = GetPosition();
    const f32 drop = m_body->GetHalfExtents().y + kHazardLandingSlack - vy * seconds;
    return world->RayCastHit(from, from - tbVector3(0.0f, drop, 0.0f), kHazardLevelMask);
}

bool btVudi::HazardFlightMeets(const BattleAIAttackParameters& flight, const tbVector3& from, f32 side,
                               const tbActor* target) {
    // The chooser's flight is a few straight pieces between sampled points, which cut under the
    // arc's fall: a potion sent over a standing opponent's head looked like a hit. The arc
    // itself, a frame at a time, says whether the struck potion's glass meets the body.
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(target, &centre, &half);
    const f32 vx = side * flight.m_velocity.x, vy = flight.m_velocity.y, gravity = flight.m_gravity.y,
              time = flight.m_time;
    for (f32 t = 0.0f; t <= time; t += kHazardFlightStep) {
        const f32 x = from.x + vx * t, y = from.y + vy * t + 0.5f * gravity * t * t;
        if (std::fabs(x - centre.x) <= half.x + kHazardPotionGlass &&
            std::fabs(y - centre.y) <= half.y + kHazardPotionGlass)
            return true;
    }
    return false;
}

bool btVudi::FindHazardShot(const tbActor* target, int32* row, int32* direction) const {
    // Only a free swing goes in time: none in the middle of a move of hers.
    if (!target || m_state.GetState() >= kStateFirstOwn || IsInDeathState()) return false;
    const int32 pass = IsOnGround() ? 0 : 1;
    const tbVector3 at = GetPosition();
    if (pass == 1 && IsLandingSoon(kHazardSwingLead)) return false;
    bool found = false;
    m_objectRefs.ForEach(kPotionGroup, [&](tbActor* object) {
        const auto* potion = dynamic_cast<const btVudiPotion*>(object);
        if (found || !potion || potion->IsDestroyPending() || potion->IsReflected()) return;
        // Where the potion will be when the swing strikes, on the side she faces (the swing
        // starts at once: there is no time to turn round first).
        const f32 t = kHazardSwingLead;
        const tbVector3 v = potion->GetVelocity();
        const tbVector3 p =
            potion->GetPosition() + tbVector3(v.x * t, v.y * t + 0.5f * kHazardPotionGravity * t * t, 0.0f);
        const f32 side = IsFacingLeft() ? -1.0f : 1.0f;
        const f32 reach = kHazardBookReach[pass];
        const f32 ahead = (p.x - at.x) * side;
        if (ahead < 0.0f || ahead > reach + kHazardPotionHalf) return;
        if (std::fabs(p.y - (at.y + kHazardBookRise)) > kHazardBookHalfHeight[pass] + kHazardPotionHalf) return;
        if (!BattleAIAttacks::PredictFlight(kHazardFlights[pass], p, side, target, nullptr)) return;
        if (!HazardFlightMeets(kHazardFlights[pass], p, side, target)) return;
        found = true;
        *row = pass == 0 ? kHazardGroundRow : kHazardAirRow;
        *direction = side < 0.0f ? -1 : 1;
    });
    return found;
}

f32 btVudi::AIQuery133(const BattleAIOpportunity& o) const {
    if (o.row != kHazardGroundRow && o.row != kHazardAirRow) return btPlayer::AIQuery133(o);
    int32 row = -1, direction = 0;
    if (!FindHazardShot(o.target, &row, &direction) || row != o.row) return 0.0f;
    // The swing goes the way she faces, whichever side the target is on.
    auto& attacks = const_cast<BattleAIAttacks&>(GetAttacks());
    attacks.SetCurrentWord(1);
    attacks.SetDirectionValue(f32(direction));
    return 1.0f;
}

void btVudi::BeginAIAttack(int32 row) {
    if (row != kHazardGroundRow && row != kHazardAirRow) return;
    // The swing keeps her facing: a direction still held from the approach would turn her away
    // from the potion as the swing starts.
    m_aiInput.Release(IsFacingLeft() ? BattleAICommandInput::kButton_Right : BattleAICommandInput::kButton_Left);
}

bool btVudi::UpdateAICustomAttack(f32 dt) {
    BattleAIBrain* brain = GetBrain();
    if (brain) UpdateAIQuiet(dt);
    if (brain && UpdateAISnapOffStage()) return true;
    if (brain && m_highShot.Update(this, brain, m_standOff.GetSwingShare(), dt)) return true;
    if (brain && m_descent.Update(this, brain, m_standOff.GetSwingShare(), dt)) return true;
    if (brain && UpdateAIMeetWallReel()) return true;
    return brain && m_standOff.Update(this, brain, dt);
}

bool btVudi::GetAIWaitPoint(tbVector3* point) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    return m_standOff.GetWaitPoint(brain, point) ||
           VudiHighShot::FindTierEndWait(this, brain, m_standOff.GetSwingShare(), point);
}

bool btVudi::IsAIWaitHeld() const { return m_standOff.IsWaitHeld(); }

bool btVudi::AIQuery131(const BattleAIOpportunity& o) const {
    // Her way back from off the arena is never held back.
    if (o.moveKind == BattleAIOpportunity::kMove_Recover) return true;
    if (IsAISnapIntoPages(o) || IsAISnapAtCoveredFoe(o) || IsAISnapStruckBack(o) || IsAISnapInPageReach(o) ||
        IsAIBurstAtSwinger(o) || IsAIStepInHeld() || IsAISwingRunShort(o) || IsAIRowAfterCounter(o))
        return false;
    if (GetBrain() &&
        m_standOff.HoldsRowsForFlyIn(this, GetBrain(), dynamic_cast<const btPlayer*>(GetBrain()->GetTarget())))
        return false;
    // On her way out of a walled-in floor a swinger comes back over, nothing holds her there. Her
    // wait under a swinger's tier holds nothing back: her snap from there is what strikes it.
    tbVector3 wait;
    if (GetBrain() && m_standOff.GetWaitPoint(GetBrain(), &wait)) return false;
    return !GetBrain() || !m_descent.IsOverSwinger(this, GetBrain(), m_standOff.GetSwingShare());
}

bool btVudi::IsAIStepInHeld() const {
    // The step's swing is pressed where its walk meets the opponent's spent swing. A row the
    // brain started on the way (the opponent, still in the window after her blow, read as one to
    // punish) stopped the step short of its own swing, and her run slid her on through the row's
    // move into the opponent's next swing.
    const BattleAIBrain* brain = GetBrain();
    return brain && brain->GetLevel() >= kAIStepInHeldLevel && m_standOff.IsSteppingIn();
}

bool btVudi::IsAISwingRunShort(const BattleAIOpportunity& o) const {
    // Against a tapper of her kind on the colosseum's floor the brain's swings pressed on the run
    // from 6.7 to 6.9 across (most of them taking the end of the tapper's swing for an opening)
    // were struck first almost every time: her page comes out a few frames after the press, where
    // her slide has carried her by then, a hair short of the tapper, and the slide carries her on
    // inside the reach of its next page, which starts as hers does. The stand-off's step in presses
    // her swing at its swing point instead, timed to the tapper's spent swing, and lands first.
    const BattleAIBrain* brain = GetBrain();
    // With the window after a blow open a press turns into a burst that carries her on in before
    // the swing: those swings, from up to 6.9 across, struck first.
    if (!brain || brain->GetLevel() < kAIRunInLevel || !IsOnGround() || m_state.GetState() != kStateRun ||
        GetRecoveryWindow() > 0.0f)
        return false;
    if (o.row < 0 || o.row >= kAttackRowCount || o.row == kHazardGroundRow || o.row == kHazardAirRow ||
        s_attackParameters[o.row].m_states[0] != kStateBook)
        return false;
    const auto* foe = dynamic_cast<const btVudi*>(brain->GetTarget());
    if (VudiPotionStandOff::IsAway(foe) || m_standOff.GetSwingShare() < VudiPotionStandOff::kSwingShare ||
        !foe->IsOnGround())
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    const f32 side = d.x < 0.0f ? -1.0f : 1.0f;
    if (std::fabs(d.y) > VudiPotionStandOff::kLevelSlack || GetHorizontalSpeed() * side <= VudiPotionStandOff::kStill)
        return false;
    return std::fabs(d.x) > VudiPotionStandOff::kSwingAt;
}

bool btVudi::IsSnapRow(int32 row) {
    return row >= 0 && row < kAttackRowCount && s_attackParameters[row].m_states[0] == kStateSnap;
}

bool btVudi::IsAISnapIntoPages(const BattleAIOpportunity& o) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || IsOnGround() || brain->GetLevel() >= VudiDescent::kFirstLevel) return false;
    if (!IsSnapRow(o.row)) return false;
    const auto* foe = dynamic_cast<const btVudi*>(brain->GetTarget());
    if (!foe || VudiPotionStandOff::IsAway(foe) || m_standOff.GetSwingShare() < VudiPotionStandOff::kSwingShare)
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return std::fabs(d.x) <= kAISnapKeepOff && std::fabs(d.y) <= VudiPotionStandOff::kHoldAbove;
}

bool btVudi::IsAISnapAtCoveredFoe(const BattleAIOpportunity& o) const {
    // Her potions are conjured 6 over her and fall from there, so over a foe under a one-way
    // platform they come down on the platform. On the plains the brain chained snaps from the step
    // at a swinger under the left platform, none of them reaching it, drifting on toward it in the
    // air with each until she landed inside its pages' reach and its page struck her in her
    // parry's counter. Her stand-off throws nothing at such a foe either: it holds her off it.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAICoveredFoeLevel) return false;
    if (!IsSnapRow(o.row)) return false;
    const auto* foe = dynamic_cast<const btVudi*>(brain->GetTarget());
    // Only within the stand-off's reach of one seen swinging on and on: held from a match's first
    // frame, from far across, the brain travelled her away toward the stand of a snap it then
    // never started.
    if (!foe || VudiPotionStandOff::IsAway(foe) || m_standOff.GetSwingShare() < VudiPotionStandOff::kSwingShare ||
        std::fabs(foe->GetPosition().x - GetPosition().x) > VudiPotionStandOff::kFar)
        return false;
    return foe->IsOnGround() && !VudiPotionStandOff::DropClear(this, foe);
}

bool btVudi::IsAISnapStruckBack(const BattleAIOpportunity& o) const {
    // A swing of her kind strikes a potion back along its knockback, fast and armed, at whoever
    // stands in front. Thrown by the brain from under a tier (the lab's block, the side ledge's
    // end) or from its level a few across, the potion was conjured in front of a swinger at the
    // height of its pages: a quarter of such snaps came back at her, and from 1.5 to 6 in front
    // of it, low, hardly one struck it. Conjured on its body, or 3 over its middle, it strikes.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAIStruckBackLevel) return false;
    if (!IsSnapRow(o.row)) return false;
    const auto* foe = dynamic_cast<const btVudi*>(brain->GetTarget());
    if (!foe || VudiPotionStandOff::IsAway(foe) || m_standOff.GetSwingShare() < VudiPotionStandOff::kSwingShare)
        return false;
    const tbVector3 at = foe->GetPosition();
    const f32 side = at.x < GetPosition().x ? -1.0f : 1.0f;
    const tbVector3 potion = GetSnapPointToward(side);
    const f32 ahead = (at.x - potion.x) * side, up = potion.y - at.y;
    return ahead >= kAIStruckBackNear && ahead <= kAIStruckBackFar && up < VudiHighShot::kOverSwings &&
           up > -kAIStruckBackBelow;
}

bool btVudi::IsAISnapInPageReach(const BattleAIOpportunity& o) const {
    // A snap holds her still for most of a second, and a foe of her kind within its page's reach
    // walks in and strikes her with the page before the potion is out: between two computers that
    // was the commonest first blow, at every level alike, so a quicker brain gained nothing by its
    // speed. At the top level she snaps from outside that reach and meets a nearer foe with her
    // book or her parry. A swinger's reach is the stand-off's to keep: held off a tapper's as well,
    // she lost matches on the alchemy lab that her snaps there had won. Two such brains, neither
    // starting a row the other answers first, may find nothing else to start: after a quiet
    // while the snap goes again. Until the stand-off has watched a foe for its share's time it
    // cannot tell a swinger from one that is not, and the rule waits.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAISnapInReachLevel || m_aiQuiet >= kAISnapQuietLimit ||
        m_aiWatched < VudiPotionStandOff::kShareTime)
        return false;
    if (!IsSnapRow(o.row)) return false;
    const auto* foe = dynamic_cast<const btVudi*>(brain->GetTarget());
    if (!foe || VudiPotionStandOff::IsAway(foe) || m_standOff.GetSwingShare() >= VudiPotionStandOff::kSwingShare)
        return false;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return std::fabs(d.x) <= VudiPotionStandOff::kTooNear && std::fabs(d.y) <= VudiPotionStandOff::kHoldAbove;
}

bool btVudi::IsAIBurstAtSwinger(const BattleAIOpportunity& o) const {
    // Her burst's charge holds her in one place for most of a second, and a swinger of her kind
    // beside her swings on through it: on the lab her combo flung the tapper against the left
    // wall, the brain charged the burst as she came down beside it, and the blast went off into
    // its get-up, the next page striking her as she rose. Of 110 such bursts in 300 matches two
    // struck it and 32 were struck.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kAIBurstAtSwingerLevel || o.row < 0 || o.row >= kAttackRowCount ||
        s_attackParameters[o.row].m_states[0] != kStateBurstWindUp)
        return false;
    const btVudi* foe = GetAISwinger();
    return foe && IsReeling(foe) && std::fabs(foe->GetPosition().x - GetPosition().x) <= VudiPotionStandOff::kTooNear;
}

bool btVudi::AIQuery138(const BattleAIOpportunity& o) const { return AIQuery131(o); }

f32 btVudi::GetAIFoeHealth() const {
    const auto* foe = GetBrain() ? dynamic_cast<const btPlayer*>(GetBrain()->GetTarget()) : nullptr;
    return foe ? foe->GetCombat().GetHealth() : 0.0f;
}

void btVudi::UpdateAIQuiet(f32 dt) {
    const f32 mine = GetCombat().GetHealth(), theirs = GetAIFoeHealth();
    m_aiWatched += dt;
    m_aiQuiet = mine == m_aiQuietMine && theirs == m_aiQuietTheirs ? m_aiQuiet + dt : 0.0f;
    m_aiQuietMine = mine;
    m_aiQuietTheirs = theirs;
}

void btVudi::CountAICounter() {
    if (GetBrain()) m_aiCounterRun.Note(GetCombat().GetHealth(), GetAIFoeHealth());
}

bool btVudi::IsAICounterRunLong() const {
    // Up close under a tapper of her kind her counter knocks it up unharmed, it comes down
    // swinging and she parries again: the match ran out that way, nobody hurt for five minutes.
    // After a run of such counters she lets a swing come, and whoever strikes breaks the run.
    return m_aiCounterRun.IsLong(GetCombat().GetHealth(), GetAIFoeHealth());
}

bool btVudi::UpdateAISnapOffStage() {
    // Her recovery move is the snap: with the special held on, its charge hangs her under the
    // lip until she falls. Off the arena she lets go at once and jumps out of the snap as soon
    // as it may be cancelled, which lifts her onto the ledge.
    if (m_state.GetState() != kStateSnap || IsOnGround() ||
        GetBrain()->GetOpportunity().moveKind != BattleAIOpportunity::kMove_Recover)
        return false;
    using B = BattleAICommandInput;
    BattleAICommandInput& pad = GetAIInput();
    pad.Release(B::kButton_Item);
    pad.Release(B::kButton_Up);
    if (m_flags.HasAnyFlag(kAllow_Jump) && !pad.IsDown(B::kButton_Jump)) pad.Press(B::kButton_Jump, kVudiSnapJumpHold);
    return true;
}

bool btVudi::IsAIAttackStateActive(int32 row) const {
    return !((row == 3 || row == 4 || row == 5) && m_flags.HasAnyFlag(kAllow_Jump));
}

bool btVudi::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    (void)seconds;
    if (row == 1) return Playing("bookAttackAir");
    if (row == 0) return !Playing("bookAttackAir");
    return true;
}

int32 btVudi::GetAIOffStagePress(const tbVector3& toLedge) const {
    const bool level = toLedge.y <= kVudiAttackBackBelow && VelocityY() <= kVudiAttackBackRise;
    return level ? kAIOffStage_AttackOnly : kAIOffStage_RecoveryNow;
}

void btVudi::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    *count = 0;
    const tbVector3 d = to - from;
    const f32 skill = GetBrain() ? GetBrain()->Blend(0.0f) : 0.0f;
    const bool burstFirst =
        d.x * d.x + d.y * d.y + d.z * d.z > kVudiLongTravelSq && tbRandom::UnitF() < 0.4f + 0.5f * skill;
    const bool walk = IsAIWalkChoice(from, to);
    int32 list[kMaxMovementChoices] = {};
    int32 n = 0;
    if (burstFirst) {
        list[n++] = 4;
        list[n++] = 5;
    }
    list[n++] = walk ? 1 : 2;
    list[n++] = walk ? 2 : 1;
    if (!burstFirst) {
        list[n++] = 4;
        list[n++] = 5;
    }
    for (int32 code : {6, 3, 7, 10}) list[n++] = code;
    for (int32 i = 0; i < n && *count < kMaxMovementChoices; ++i) codes[(*count)++] = list[i];
}

// --- States ---------------------------------------------------------------------------------------

void btVudi::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    switch (state) {
        case kStateAir:
            if (m_burstSpeed != 0.0f) {
                m_flags.ClearFlags(kRunBySpeedRule);
                m_flags.SetFlags(kVudiTurnLock);
            }
            return;
        case kStateParryCounter:
            m_parryEffectShown = false;
            CountAICounter();
            return;
        case kStateKOLaunch:
        case kStateKOAir:
            // Knocked out, she drops her book.
            if (!IsTransforming() && GetEnv())
                DebrisEffect::SpawnThrownBook(GetEnv(), GetPosition() + MakeFacingVector(1.4f, -0.2f),
                                              ApplyFacing(-1.0f), GetPaletteIndex(), HasActorFlag1());
            return;
        case kStateBook:
            TryTurnAround();
            m_flags.SetFlagWord(kVudiBookWord);
            m_bookProjectileCount = 0;
            m_bookHopDone = false;
            if (IsOnGround()) {
                Play("bookAttack", 1, true);
                SetupCombatCore(kVudiBook, false);
            } else {
                Play("bookAttackAir", 1, true);
                SetupCombatCore(kVudiBookAir, false);
                if (m_burstSpeed == 0.0f) m_flags.SetFlags(kRunBySpeedRule);
            }
            return;
        case kStateSnap: EnterSnap(previous); return;
        case kStateBurstWindUp:
            m_burstFromGround = IsOnGround();
            m_flags.SetFlagWord(kVudiBurstWord);
            Play("bombBurstSide", 1, true);
            SetBodyGravity(0.0f);
            SetVelocity(tbVector3());
            m_knockbackMomentum = 0.0f;
            PlaySound(kVudiSoundBurst);
            SpawnBurstObjects();
            return;
        case kStateBurst:
            m_flags.SetFlagWord(kVudiBurstWord);
            if (IsFighterInputHeld3() || IsFighterInputHeld2()) {
                const f32 way = IsFighterInputHeld3() ? 1.0f : -1.0f;
                FaceDirection(way);
                Play("bombBurstSide", 1);
                m_burstSpeed = kBurstSideSpeed;
                m_burstDirection = way;
            } else {
                Play("bombBurstUp", 1);
                m_burstDirection = 0.0f;
            }
            SetVelocityY(kBurstRise);
            return;
        default: return;
    }
}

void btVudi::EnterSnap(int32 previous) {
    const bool ground = IsOnGround();
    m_flags.SetFlagWord(kVudiSnapWord);
    m_snapCharge = 0.0f;
    m_sparkleTimer = -1.0f / 60.0f;
    m_chargeReleased = false;
    m_sparkleCount = 0;
    if (previous == kStateSnap) {
        Play(ground ? "snap" : "snapAir", 1, true);
        ThrowPotion(m_snapCharge);
        ++m_snapCount;
        if (!ground) SetVelocityY(kVudiSnapChainRise);
    } else {
        m_throwDirection = 0.0f;
        if (!ground) ++m_airSnapCount;
        TryTurnAround();
        if (m_burstSpeed == 0.0f) TryTurnAround();
        m_snapCount = 0;
        Play(ground ? "snapIntro" : "snapAirIntro", 1, true);
        if (!ground) {
            SetBodyGravity(kVudiSnapAirGravity);
            if (m_speedX != 0.0f) {
                m_burstSpeed *= 0.5f;
            } else {
                m_flags.SetFlags(kRunBySpeedRule);
            }
        }
    }
    SetupCombatCore(kVudiBook, false);
    if (m_snapCount < kMaxSnaps) ShowSparkle(true);
}

void btVudi::ShowSparkle(bool restart) {
    if (!m_sparkleAnim) return;
    if (restart && m_sparkleAnim->HasSequence("sparkle")) m_sparkleAnim->PlaySequence("sparkle", -1, 1.0f, true);
    m_sparkleAnim->SetPosition(GetSnapTargetPoint());
    m_sparkleAnim->SetVisible(true);
}

void btVudi::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateBook: UpdateBook(t, dt); return;
        case kStateSnap: UpdateSnap(t, dt); return;
        case kStateBurstWindUp:
            if (t >= kVudiBurstWindUp) RequestState(kStateBurst);
            return;
        case kStateBurst: UpdateBurst(t, dt); return;
        case kStateAir:
            if (m_state.GetPreviousState() == kStateBurst && m_burstSpeed > 0.0f) {
                m_flags.SetFlags(kVudiTurnLock);
                m_flags.ClearFlags(kRunBySpeedRule);
                m_burstSpeed -= kFallDecay * dt;
                if (m_body && m_body->IsTouchingWall(IsFacingLeft())) m_burstSpeed = 0.0f;
                if (m_burstSpeed <= m_move.maxRunSpeed) {
                    m_flags.ClearFlags(kVudiTurnLock);
                    m_flags.SetFlags(kRunBySpeedRule);
                    m_burstSpeed = 0.0f;
                }
                if (m_body) m_body->AddMovementX(ApplyFacing(m_burstSpeed));
            }
            btPlayer::UpdateState();
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            ShowParryFlareOnce(&m_parryEffectShown, &m_parryEffect, kParryBundle, kVudiParryDepth);
            return;
        case kStateIdle:
            if (Playing("writeIntro") && AnimEnded()) Play("writeLoop", -1);
            if (Playing("writeOutro") && AnimEnded()) Play("idle", -1);
            btPlayer::UpdateState();
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btVudi::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateBook:
            m_burstSpeed = 0.0f;
            SetSpeedFactor(1.0f);
            m_burstDirection = 0.0f;
            break;
        case kStateSnap:
            m_burstSpeed = 0.0f;
            SetSpeedFactor(1.0f);
            ClearAnimX();
            if (next != kStateSnap) {
                ApplyGravity();
                if (m_sparkleAnim) m_sparkleAnim->SetVisible(false);
            }
            m_sound.Stop(kVudiSoundSnapEnd, true);
            break;
        case kStateBurstWindUp:
            if (!m_flags.HasAnyFlag(kVudiHeldBit)) ApplyGravity();
            break;
        case kStateBurst:
        case kStateAir:
            if (next != kStateBook && next != kStateSnap && next != kStateAir) m_burstSpeed = 0.0f;
            break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btVudi::UpdateBook(f32 t, f32 dt) {
    if (t >= kVudiBookSound && t - dt < kVudiBookSound) PlaySound(kVudiSoundBook, 0.75f);
    if (HasBool("projectile") && m_bookProjectileCount == 0) {
        SpawnBookProjectile(Playing("bookAttackAir"));
        m_bookProjectileCount = 1;
    }
    if (IsOnGround()) {
        m_burstSpeed = 0.0f;
        if (Playing("bookAttackAir") && VelocityY() <= 0.0f) {
            if (m_bookProjectileCount < 1) {
                SwitchTo("bookAttack");
            } else {
                Play("bookAttackLand", 1);
            }
            ResetAirActions();
        }
        ApplyFriction(kVudiFriction * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (HasBool("cancel")) m_flags.SetFlags(kAllow_Jump);
        if (HasBool("buffer")) RearmBuffers(true, true);
        if (AnimEnded()) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
        return;
    }
    if (HasBool("full_motion") && m_speedFactor <= 1.0f) {
        const f32 grown = (m_speedFactor == 0.0f ? 1.0f : m_speedFactor) + kVudiFullMotionGrowth * dt;
        SetSpeedFactor(grown < 1.0f ? grown : 1.0f);
    }
    if (HasBool("buffer")) RearmBuffers(true, false);
    if (!HasBool("motion")) {
        if (m_body) m_body->AddMovementX(m_burstDirection * m_burstSpeed);
    } else if (!m_bookHopDone) {
        m_bookHopDone = true;
        SetVelocityY(kBookHop);
        SetSpeedFactor(kVudiBookHopScale);
        m_flags.SetFlags(kRunBySpeedRule);
        if (m_burstSpeed > kVudiBookHopCost) m_burstSpeed -= kVudiBookHopCost;
    }
    m_burstSpeed = m_burstSpeed - kBurstDecay * dt > 0.0f ? m_burstSpeed - kBurstDecay * dt : 0.0f;
    if (Playing("bookAttack")) RequestState(kStateAir);
    m_flags.ClearFlags(kAllow_Jump);
    m_speedX = 0.0f;
    if (AnimEnded()) RequestState(m_flags.HasAnyFlag(kJumpPhysics) && VelocityY() > 0.0f ? kStateJumpRise : kStateAir);
}

void btVudi::UpdateSnap(f32 t, f32 dt) {
    m_burstSpeed = m_burstSpeed - kBurstDecay * dt > 0.0f ? m_burstSpeed - kBurstDecay * dt : 0.0f;
    if (m_snapCount < kMaxSnaps && m_snapCharge < kPower1Charge) {
        if (m_sparkleAnim && m_sparkleAnim->IsVisible()) m_sparkleAnim->SetPosition(GetSnapTargetPoint());
        if (HasBool("buffer")) RearmBuffers(false, false);
        if (HasBool("cancel")) m_flags.SetFlags(kAllow_Special | kAllow_Jump);
    }
    const bool firstSnap = m_state.GetPreviousState() != kStateSnap;
    if (!IsOnGround()) {
        if (firstSnap && t < kVudiSnapSlowTime) {
            const f32 k = 1.0f - (t / kVudiSnapSlowRamp < 1.0f ? t / kVudiSnapSlowRamp : 1.0f);
            SetSpeedFactor(k);
        }
        if (Playing("snapAirIntro")) {
            if (t > kVudiSnapAirHold) SetVelocityY(0.0f);
            if (m_burstSpeed != 0.0f && m_body) m_body->AddMovementX(m_burstDirection * m_burstSpeed);
        }
        if (Playing("snapIntro")) SwitchTo("snapAirIntro");
        if (Playing("snap")) SwitchTo("snapAir");
    } else {
        ResetAirActions();
        ApplyFriction(kVudiFriction * dt);
        if (Playing("snapAirIntro")) {
            SwitchTo("snapIntro");
            m_flags.ClearFlags(kRunBySpeedRule);
        }
        if (Playing("snapAir")) {
            SwitchTo("snap");
            if (m_burstSpeed != 0.0f) {
                if (VelocityY() < kVudiSnapLandRise) SetVelocityY(kVudiSnapLandRise);
                m_burstSpeed = 0.0f;
                m_flags.SetFlags(kRunBySpeedRule);
                SetSpeedFactor(kVudiSnapLandScale);
            }
        }
    }
    if (!IsFighterItemHeld() || m_chargeReleased) {
        if (m_state.GetUpdateCount() > 1) m_chargeReleased = true;
    } else {
        m_snapCharge += dt;
    }
    if (Playing("snapOutroAir")) RearmBuffers(true, false);
    if (firstSnap && t >= kVudiChargeSoundAt && t - dt < kVudiChargeSoundAt) PlaySound(kVudiSoundCharge);
    if (!AnimEnded()) return;
    const bool intro = Playing("snapIntro"), airIntro = Playing("snapAirIntro");
    if ((intro || airIntro) && IsFighterItemHeld() && !m_chargeReleased && t < kPower2Charge) {
        SpawnChargeSparkle(dt);
        return;
    }
    if (intro || airIntro) {
        const bool big = airIntro && m_snapCharge >= kPower2Charge;
        Play(intro ? "snap" : (big ? "snapAirBig" : "snapAir"), 1);
        ThrowPotion(m_snapCharge);
        ++m_snapCount;
        if (m_sparkleAnim) {
            if (m_sparkleAnim->HasSequence("sparkle")) m_sparkleAnim->PlaySequence("sparkle", 1, 1.0f, true);
            if (m_snapCharge >= kPower1Charge) m_sparkleAnim->SetVisible(false);
        }
        ClearAnimX();
        if (airIntro) SetVelocityY(big ? m_move.jumpSpeed : kVudiSnapChainRise);
        if (m_snapCharge < kPower2Charge) m_sound.Stop(kVudiSoundCharge, true);
        return;
    }
    if (Playing("snapAirBig")) {
        RequestState(kStateJumpRise);
        return;
    }
    RequestState(IsOnGround() ? kStateIdle : kStateAir);
}

void btVudi::SpawnChargeSparkle(f32 dt) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(GetPaletteIndex(), true) : nullptr;
    m_sparkleTimer += dt;
    if (m_sparkleTimer >= kVudiSparkleStep && m_sparkleAnim) {
        m_sparkleTimer = 0.0f;
        static const f32 kOffsets[4][2] = {{-1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}};
        const f32* o = kOffsets[m_sparkleCount & 3];
        const tbVector3 at = m_sparkleAnim->GetPosition() + tbVector3(ApplyFacing(o[0]), o[1], 0.0f);
        if (auto* sparkle = new (std::nothrow) AnimEffect(env, at, kSparkleBundle, "sparkle", 0, false)) {
            if (tbAnimComponent* look = sparkle->GetAnim()) look->GetRenderObject().m_palette = palette;
            if (HasActorFlag1()) sparkle->SetFlag(kFlag_UnscaledTime);
            env->AddActor(sparkle);
        }
        ++m_sparkleCount;
    }
    if ((m_state.GetUpdateCount() & 7) == 0) {
        const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
        const tbVector3 at = GetPosition() + tbVector3(offset.x, offset.y, 0.0f) +
                             MakeFacingVector(tbRandom::Range(-0.4f, 0.4f) - 1.8f, 3.4f);
        DebrisEffect::SpawnSparkle(env, at, palette);
    }
}

void btVudi::UpdateBurst(f32 t, f32 dt) {
    (void)dt;
    if (m_body) m_body->AddMovementX(ApplyFacing(m_burstSpeed));
    if (t > kVudiBurstOpenAt) m_flags.SetFlags(kVudiBurstOpen);
    const f32 vy = VelocityY();
    if (vy <= 0.0f && Playing("bombBurstUp")) m_flags.SetFlags(kRunBySpeedRule);
    if (vy <= kBurstFallSpeed) {
        RequestState(kStateAir);
        return;
    }
    if (vy <= 0.0f && IsOnGround()) {
        ResetAirActions();
        const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
        if ((right && IsFacingLeft()) || (left && IsFacingRight())) {
            RequestState(kStateSkid);
        } else {
            RequestState(left || right ? kStateRun : kStateIdle);
        }
    }
}

void btVudi::SpawnBookProjectile(bool air) {
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = air ? "bookAttackAirVFX" : "bookAttackVFX";
    params.palette = GetPaletteIndex();
    params.attackMask = 4;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.flags = 0x4004;
    params.attack = air ? kVudiBookAir : kVudiBook;
    const tbVector3 node = m_anim->GetNodePosition("proj_point");
    const tbVector3 offset = m_anim->GetOffset();
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(node.x + offset.x, node.y + offset.y, 0.0f));
    auto* page = new (std::nothrow) Projectile(env, at, tbVector3(), params);
    if (!page) return;
    ModifyCombatCore(&page->GetCombat(), true, false);
    page->GetCombat().GetAttackData().SetId(m_combat.GetAttackData().GetTimeoutEntry().m_id);
    if (IsFacingLeft()) page->FaceLeft();
    m_objectRefs.Register(kBookGroup, page);
    SetActorScreenWrapRecursive(page, false);
    env->AddActor(page);
    if (tbPhysicsComponentBox2D* body = page->GetPhysics())
        page->AddComponent(new ProjectileTweenComponent(body, kVudiCurveCircOut, kVudiBookTweenTime,
                                                        ApplyFacing(air ? 0.7f : 1.5f), air ? -1.5f : 0.0f, 0.0f),
                           true);
}

void btVudi::SpawnBurstObjects() {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (auto* blast = new (std::nothrow) Explosion(
            env,
            ExplosionDef(GetPosition() + tbVector3(0.0f, 0.3f, 1.0f), kVudiBurstExplosion).Player(m_playerIndex))) {
        if (HasActorFlag1()) blast->SetFlag(kFlag_UnscaledTime);
        env->AddActor(blast);
    }
    const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(offset.x, offset.y + kVudiBombRaise, 0.0f));
    auto* bomb = new (std::nothrow) RidizoZedoveBomb(
        env, {at, tbVector3(), m_playerIndex},
        {RidizoZedoveBomb::kCasing_Bounce, RidizoZedoveBomb::kFuse_Quick, RidizoZedoveBomb::kPowder_Black}, true);
    if (!bomb) return;
    bomb->SetOwner(this);
    SetActorScreenWrapRecursive(bomb, false);
    env->AddActor(bomb);
    bomb->Dress(kBombBundle, "orbit", offset.z);
    if (tbAnimComponent* look = bomb->GetAnim()) {
        if (PaletteManager::Exists())
            look->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(GetPaletteIndex(), true);
        look->GetRenderObject().m_paletteCyclePhase = kVudiBombPhase;
    }
    bomb->GetCombat().SetAttackMask(m_combat.GetAttackMask());
    bomb->GetCombat().SetDefenseMask(m_combat.GetDefenseMask());
    if (tbPhysicsCharacterBox2D* body = bomb->GetBody()) {
        body->m_acceleration = tbVector3();
        body->SetCollisionFilter(0, 0);
    }
    if (HasActorFlag1()) bomb->SetFlag(kFlag_UnscaledTime);
    bomb->SetFuseTime(kVudiBombFuse);
    m_objectRefs.Register(kBombGroup, bomb);
}
