#include "fighters/btRidizoZedove.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/AnimEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "effects/Explosion.h"
#include "effects/SmokeExplosion.h"
#include "effects/SpakEffect.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIScoreCurve.h"
#include "framework/ObjectUtil.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/KnockbackComponent.h"
#include "render/tbRenderPass.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kAlchemistBurst = {1.0f, 20.0f, {0.5f, 1.4f, 0.0f}, 0, btRidizoZedove::kBurstType,
                                   0.0f, 0.25f, uint64(0x20) << 32};
const AttackDef kAlchemistStaff = {1.0f, 34.0f, {0.1f, 0.9f, 0.0f}, 0, 1, 0.0f, 3.0f, 0x20000};

constexpr uint32 kAlchemistChargePermissions = 0x400080, kAlchemistJetPermissions = 0x20400480;
constexpr uint32 kAlchemistThrowPermissions = 0x2C00084, kAlchemistThrowAirPermissions = 0x20C00080;
constexpr uint32 kAlchemistStaffPermissions = 0xC00080, kAlchemistStaffFallPermissions = 0x4000C0;
constexpr uint32 kAlchemistFallJetPermissions = 0x404104F0;
constexpr uint32 kAlchemistAltThrowFlag = 0x100000, kAlchemistOriginHit = 2;
constexpr f32 kAlchemistChargeTime = 0.05f, kAlchemistJetTime = 0.15f, kAlchemistJetEnd = btRidizoZedove::kBurstJetTime;
constexpr int32 kAlchemistJet2Frame = 7;
constexpr int32 kAlchemistJetPalette = 237;
/// The smoke-bomb counter's colours: a flash, a fade, then his own again.
constexpr int32 kAlchemistParryFlashPalette = 8, kAlchemistParryFadePalette = 7;
constexpr f32 kAlchemistParryFlashPaletteAt = 0.21666667f, kAlchemistParryFadePaletteAt = 1.0f,
              kAlchemistParryOwnPaletteAt = 2.0f;
constexpr f32 kAlchemistThrowFriction = 23.0f, kAlchemistAirThrowBrake = 20.8f;
constexpr f32 kAlchemistAirCarry = 0.7f, kAlchemistAirCarryLater = 0.6f;
constexpr f32 kAlchemistThrowHop = 8.0f, kAlchemistThrowHopLow = 5.0f, kAlchemistThrowGravity = -40.0f;
constexpr f32 kAlchemistBombFuse = 0.43333334f;
constexpr uint32 kAlchemistBombMask = 0x82C5;
constexpr f32 kAlchemistStaffFallEndStopped = 0.23333333f;
constexpr f32 kAlchemistSparkStep = 1.0f / 60.0f;
constexpr int32 kAlchemistSparkKinds[2] = {5, 6};
constexpr int32 kAlchemistSparkPlainAfter = 15;
constexpr f32 kAlchemistJumpGravityTime = 0.5f, kAlchemistJumpGravity = -96.0f, kAlchemistJumpAttackAt = 0.13333334f;
constexpr f32 kAlchemistFastJet = 8.0f, kAlchemistHalfJet = 10.0f;
constexpr f32 kAlchemistTargetBounce = 29.0f, kAlchemistTargetNear = 0.8f;
constexpr f32 kAlchemistSmokeDepth = 0.998f;
constexpr f32 kAlchemistSmokeBlastHeight = 1.8f, kAlchemistSmokeBlastDepth = 0.9f;
constexpr f32 kAlchemistSmokePuffAt = 0.23333333f, kAlchemistSmokePuffRadius = 1.6f, kAlchemistSmokePuffHeight = 1.2f;
constexpr int32 kAlchemistSmokePuffs = 8;
constexpr f32 kAlchemistOverlayHideCounter = 0.1f, kAlchemistOverlayHideMiss = 0.25f;
constexpr int32 kAlchemistSoundThrow = 302, kAlchemistSoundCharge = 557, kAlchemistSoundStaff = 585,
                kAlchemistSoundBounce = 310;
constexpr int32 kAlchemistBurstExplosion = 9, kAlchemistBounceSpark = 1;
/// The charge's harmless blast stands a unit in front of him in depth.
constexpr tbVector3 kAlchemistBurstBlastOffset = {0.0f, 0.0f, 1.0f};
/// The collision flags his body takes for the staff, as the low and high words.
constexpr uint32 kAlchemistStaffCollisionLow = 0x1000000u, kAlchemistStaffCollisionHigh = 8u;
constexpr int32 kAlchemistTargetType = 425;
constexpr f32 kAlchemistPi = 3.1415927f;

using AlchemistParams = BattleAIAttackParameters;
using AlchemistCurve = BattleAIScoreCurve;

AlchemistParams AlchemistBomb(f32 vy) {
    return AlchemistParams::Projectile({0.5f, 0.5f, 1.6f, 0.2f, btRidizoZedove::kBombSpeed, vy, kAlchemistBombFuse});
}

AlchemistParams AlchemistBurstMelee() {
    AlchemistParams record = AlchemistParams::Melee(2.0f, 2.0f, 0.0f);
    record.m_word = 2;
    return record;
}

AlchemistParams AlchemistBurstArc() {
    AlchemistParams record;
    AlchemistParams::MakeMeleeGrenade(&record,
                                      {1.5f, {20.0f, 29.0f, 0.0f}, {0.0f, -92.0f, 0.0f}, 2.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
    return record;
}

AlchemistParams AlchemistBurstSpin() {
    AlchemistParams record = AlchemistParams::Melee(1.5f, 1.5f, -5.5f);
    record.m_type = AlchemistParams::kSpinAttack;
    record.m_speedX = 5.0f;
    record.m_speedY = 12.0f;
    return record;
}

AlchemistParams AlchemistStaffDash(f32 speed) {
    const f32 length = std::sqrt(0.025f * 0.025f + 1.0f);
    AlchemistParams record = AlchemistParams::Dash(1.1f, 2.1f, speed, tbVector3(0.025f / length, 1.0f / length, 0.0f));
    record.m_offsetX = 1.0f;
    record.m_offsetY = 0.7f;
    return record;
}

BattleAIAttackEntry AlchemistAIRow(BattleAIAttackEntry row, int32 fourth) {
    row.m_ints[0] = 1;
    row.m_ints[2] = -1;
    if (fourth) row.m_ints[1] = fourth;
    return row;
}

const BattleAIMovementConfig kAlchemistMovements[] = {
    {4, {6.49f, 5.24f, 6.49f}, 0, btRidizoZedove::kStateBurstCharge, -1, 0x1301, 0, 0, {}},
    {5, {1.15f, 6.2f, 0.0f}, 0, btRidizoZedove::kStateStaff, -1, 0x1302, 0, 0, {}},
    {5, {0.95f, 5.24f, 0.95f}, 0, btRidizoZedove::kStateBurstCharge, -1, 0x1300, 0, 0, {}},
    {5, {9.6f, 3.2f, 0.0f}, 0, btPlayer::kStateJump, -1, 0x1303, 0, 0, {}},
    {4, {12.8f, 3.2f, 12.8f}, 0, btRidizoZedove::kStateBurstCharge, -1, 0x1304, 0, 0, {}},
};

}  // namespace

const BattleAIAttackEntry btRidizoZedove::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Bomb Ground", {kStateThrow})
        .Class(0)
        .Flags(0xD)
        .Time(0.15f)
        .Records(AlchemistParams::Melee(3.6f, 0.6f, 0.2f), AlchemistBomb(0.0f), AlchemistBomb(0.0f))
        .Curve(AlchemistCurve::Kind1(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(1, "Bomb Air", {kStateThrowAir})
        .Class(0)
        .Flags(0x2000B)
        .Time(0.13333334f)
        .Records(AlchemistParams::Melee(3.6f, 1.0f, -0.2f), AlchemistBomb(-kBombSpeed), AlchemistBomb(-kBombSpeed))
        .Curve(AlchemistCurve::Kind1(1.0f, 2.0f)),
    AlchemistAIRow(BattleAIAttackEntry::Row(2, "Burst", {kStateBurstCharge, kStateBurstJet, kStateAir})
                       .Class(5)
                       .Flags(0x7)
                       .Time(0.2f)
                       .Records(AlchemistBurstMelee(), AlchemistBurstArc(), AlchemistBurstArc())
                       .Curve(AlchemistCurve::Kind3(1.0f, 1.5f)),
                   0),
    AlchemistAIRow(BattleAIAttackEntry::Row(3, "Burst", {kStateBurstCharge, kStateBurstJet, kStateAir})
                       .Class(5)
                       .Flags(0x7)
                       .Time(0.2f)
                       .Records(AlchemistBurstMelee(), AlchemistBurstSpin(), AlchemistBurstSpin())
                       .Curve(AlchemistCurve::Kind3(1.0f, 1.5f)),
                   2),
    AlchemistAIRow(
        BattleAIAttackEntry::Row(4, "Staff", {kStateStaff})
            .Class(1)
            .Flags(0x7)
            .Time(0.083333336f)
            .Records(AlchemistParams::Melee(3.0f, 2.4f, 0.7f), AlchemistStaffDash(8.2f), AlchemistStaffDash(7.8f))
            .Curve(AlchemistCurve::Kind1(1.0f, 1.0f)),
        1),
};

btRidizoZedove::btRidizoZedove(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetChargeFlashPreset(kChargeFlash);
    SetArrowHeight(kOverheadHeight);
    ApplyGravity();
    m_jet = JetMotion(
        this, tbPhysicsCharacterBox2D::IsCharacter(m_body) ? static_cast<tbPhysicsCharacterBox2D*>(m_body) : nullptr,
        &m_flags, true, kJetMaximum);
    m_smoke = new (std::nothrow) tbAnimComponent(&passWorld);
    if (m_smoke) {
        AnimEffect::LoadBundle(m_smoke, kSmokeBundle);
        m_smoke->SetFollowTarget(&GetTransform(), 5);
        if (m_anim) {
            tbVector3 offset = m_anim->GetOffset();
            offset.z = kAlchemistSmokeDepth;
            m_smoke->SetOffset(offset);
        }
        m_smoke->SetVisible(false);
        AddComponent(m_smoke, true);
    }
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kAlchemistMovements) / sizeof(kAlchemistMovements[0])),
                                         kAlchemistMovements);
}

btRidizoZedove::~btRidizoZedove() {
    for (tbActorRef& ref : m_markedVictims) ref.Set(nullptr);
    m_smokeBlast.Set(nullptr);
}

bool btRidizoZedove::IsJetting() const {
    const int32 s = m_state.GetState();
    return s == kStateBurstJet || (s == kStateAir && IsAnimPlaying("burstJet2"));
}

void btRidizoZedove::ShowSmoke(bool on) {
    if (m_smoke) m_smoke->SetVisible(on && IsVisible());
}

// --- Overrides ------------------------------------------------------------------------------------

int32 btRidizoZedove::ParryPaletteAt(f32 seconds, int32 own) {
    if (seconds >= kAlchemistParryOwnPaletteAt) return own;
    if (seconds >= kAlchemistParryFadePaletteAt) return kAlchemistParryFadePalette;
    if (seconds >= kAlchemistParryFlashPaletteAt) return kAlchemistParryFlashPalette;
    return -1;
}

void btRidizoZedove::UpdateControl(f32 dt) {
    if (m_flashPending) {
        if (GetPaletteFlashTime() <= 0.0f && (!m_paletteFlash || m_paletteFlash->IsIdle()))
            SetSpritePalette(m_paletteIndex);
        m_flashPending = false;
        if (m_paletteFlash && m_paletteFlash->IsPlaying(kChargeFlash)) m_paletteFlash->StopFlash(kChargeFlash, true);
    }
    btPlayer::UpdateControl(dt);
}

void btRidizoZedove::PostUpdate(f32 dt) {
    if (m_smoke && m_anim) {
        tbVector3 offset = m_smoke->GetOffset();
        offset.z = m_anim->GetOffset().z - 0.002f;
        m_smoke->SetOffset(offset);
    }
    btPlayer::PostUpdate(dt);
    if (m_body) m_lastMovement = m_body->GetMovement();
    m_objectRefs.SetHiddenAll(kBombGroup, !IsVisible());
}

void btRidizoZedove::ResetAirActions() {
    m_airThrows = 0;
    m_staffUses = 0;
    btPlayer::ResetAirActions();
}

void btRidizoZedove::OnLand() {
    m_airThrows = 0;
    btPlayer::OnLand();
    const f32 jet = std::fabs(m_jet.GetSpeed());
    const f32 walk = GetMovement().maxRunSpeed;
    if (!m_flags.HasAnyFlag(JetMotion::kFlag_Jet) || !(jet >= kAlchemistFastJet || jet > walk)) return;
    // A fast jet runs on along the ground.
    const f32 moving = m_body ? m_body->GetMovement().x : 0.0f;
    if (moving == 0.0f) return;
    const f32 speed = jet < kAlchemistHalfJet ? walk * 0.5f : walk;
    m_speedX = moving > 0.0f ? speed : -speed;
    if ((moving > 0.0f) == IsFacingRight()) {
        RequestState(kStateRun);
    } else {
        FlipFacing();
        RequestState(kStateSkid);
    }
}

void btRidizoZedove::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    if (index >= 0 && index < 8) m_markedVictims[index].Set(hit && hit->GetType() == kBurstType ? victim : nullptr);
    btPlayer::OnVictimHit(victim, hit);
}

bool btRidizoZedove::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    if (hit) return hit->GetType() == kBurstType;
    if (!victim) return false;
    const int32 index = victim->GetPlayerIndex();
    return index >= 0 && index < 8 && m_markedVictims[index].Get() == victim;
}

void btRidizoZedove::RecordDamageDealt(btPlayer* victim, const AttackData* hit) {
    if (IsEffectRecordActive(victim, hit)) ++m_burstTally;
    if (m_burstTally > 1 && !IsComputerSlot()) BattleUnlocks::Grant(kBurstUnlockEntry, true, m_playerIndex);
    btPlayer::RecordDamageDealt(victim, hit);
}

bool btRidizoZedove::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack:
            if (IsOnGround()) {
                RequestState(kStateThrow, true);
            } else if (m_flags.HasAnyFlag(kAlchemistAltThrowFlag)) {
                RequestState(kStateThrowAirAlt, true);
            } else {
                // A fourth throw in one trip through the air is not made.
                if (m_airThrows >= kMaxThrows) return false;
                RequestState(kStateThrowAir, true);
            }
            return true;
        case kAction_Special:
            if (m_staffUses >= kMaxStaffUses || IsAIStaffStartLost()) return false;
            RequestState(kStateStaff, true);
            return true;
        case kAction_FullChargeRelease: RequestState(kStateBurstCharge); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

bool btRidizoZedove::IsCooldownOver() const {
    const int32 s = m_state.GetState();
    return s != kStateThrow && s != kStateThrowAir && btPlayer::IsCooldownOver();
}

void btRidizoZedove::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    *count = 0;
    auto add = [&](int32 code) {
        if (*count < kMaxMovementChoices) codes[(*count)++] = code;
    };
    const tbVector3 d = to - from;
    bool jetFirst = false;
    if (d.x * d.x + d.y * d.y + d.z * d.z > kAIFarSq) {
        const f32 skill = m_brain ? m_brain->GetSkill() : 0.0f;
        jetFirst = f32(tbRandom::Next() % 10000u) / 10000.0f < 0.4f + 0.5f * skill;
    }
    if (jetFirst) {
        add(4);
        add(5);
    }
    const bool walk = IsAIWalkChoice(from, to);
    add(walk ? 1 : 2);
    add(walk ? 2 : 1);
    if (!jetFirst) {
        add(4);
        add(5);
    }
    for (int32 code : {6, 3, 7, 10}) add(code);
}

int32 btRidizoZedove::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    switch (row) {
        case 0:
            if (!IsOnGround()) return 4;
            break;
        case 1:
            if (IsOnGround()) return m_flags.HasAnyFlag(kAllow_Jump) ? GetBlockReasonOr(row, opportunity, 2) : 5;
            if (m_airThrows >= kMaxThrows) return 5;
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

void btRidizoZedove::GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
    *a = int32(m_releasedCharge);
    *b = int32(m_chargeTime);
    *c = 5;
}

bool btRidizoZedove::IsAIAttackStateActive(int32 row) const {
    if ((row == 2 || row == 3) && m_state.GetState() == kStateAir) return IsAnimPlaying("burstJet2");
    return true;
}

bool btRidizoZedove::CanBeHit(const AttackData& hit) {
    // On the jet only another burst reaches him.
    if (IsJetting() && hit.GetType() != kBurstType) return false;
    return btPlayer::CanBeHit(hit);
}

void btRidizoZedove::OnAttackRegistered(CombatCore* other, uint32 flags) {
    btPlayer::OnAttackRegistered(other, flags);
    if (!m_knockback.IsRunning() || m_knockback.GetSpeed() == 0.0f || !IsJetting()) return;
    const f32 share = kClashJetShare * std::fabs(m_jet.GetSpeed());
    m_jet.SetSpeed(m_knockback.GetSpeed() < 0.0f ? -share : share);
    if (GetBodyVY() <= kClashLiftBelow) SetVelocityY(kClashLift);
}

void btRidizoZedove::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    const bool jetting = IsJetting();
    if (stunPending || (m_combat.IsDead() && !jetting)) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    if (jetting && GetHitStopTime() <= 0.0f && (flags & 2) && !(flags & 0x4000)) {
        m_jet.SetSpeed(m_jet.GetSpeed() * kBurstReverse);
        SetVelocityY(kBurstBounce);
        if (tbEnv* env = GetEnv()) {
            auto* spark = new (std::nothrow) SpakEffect(env, GetPosition() + tbVector3(0.0f, -1.5f, 0.0f),
                                                        ApplyFacing(1.0f), kAlchemistBounceSpark, 0.0f);
            if (spark) env->AddActor(spark);
        }
        PlaySound(kAlchemistSoundBounce);
    }
    btPlayer::OnAttackLanded(target, flags);
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if (!(flags & 0x80000) || !owner || owner->GetTypeKey() != kAlchemistTargetType) return;
    if (jetting) {
        SetVelocityY(kAlchemistTargetBounce);
        const f32 dx = GetPosition().x - owner->GetPosition().x;
        if (std::fabs(dx) < kAlchemistTargetNear)
            m_jet.SetSpeed(-m_jet.GetSpeed());
        else
            m_jet.SetSpeed(dx > 0.0f ? std::fabs(m_jet.GetSpeed()) : -std::fabs(m_jet.GetSpeed()));
    } else if (m_state.GetState() == kStateStaff) {
        FlipFacing();
        m_staffStop = true;
    }
}

// --- Moves ------------------------------------------------------------------------------------------

void btRidizoZedove::ThrowBomb(bool air) {
    m_bombThrown = true;
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    const tbVector3 node = m_anim->GetNodePosition("throw");
    const tbVector3 offset = m_anim->GetOffset();
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(offset.x + node.x, offset.y + node.y, 0.0f));
    const tbVector3 velocity(ApplyFacing(kBombSpeed), air ? -kBombSpeed : 0.0f, 0.0f);
    auto* bomb = new (std::nothrow) RidizoZedoveBomb(
        env, {at, velocity, m_playerIndex},
        {RidizoZedoveBomb::kCasing_Float, RidizoZedoveBomb::kFuse_Quick, RidizoZedoveBomb::kPowder_Black}, air);
    if (!bomb) return;
    bomb->SetOwner(this);
    SetActorScreenWrapRecursive(bomb, false);
    env->AddActor(bomb);
    bomb->Dress(kBombBundle, "float", offset.z);
    bomb->GetCombat().SetAttackMask(m_combat.GetAttackMask());
    bomb->GetCombat().SetDefenseMask(m_combat.GetDefenseMask());
    if (tbPhysicsCharacterBox2D* body = bomb->GetBody()) {
        body->m_acceleration = tbVector3();
        body->SetCollisionFilter(body->GetCategoryBits(), kAlchemistBombMask);
    }
    bomb->SetFuseTime(kAlchemistBombFuse);
    m_objectRefs.Add(kBombGroup, bomb);
}

void btRidizoZedove::EnterBurstJet() {
    m_flags.SetFlagWord(kAlchemistJetPermissions);
    StopKnockback();
    if (m_anim) m_anim->PlaySequence("burstJet", 1, 1.0f, true);
    SetupCombatCore(kAlchemistBurst, false);
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    if (left || right) {
        const f32 x = right ? 1.0f : -1.0f;
        FaceDirection(x);
        m_jet.SetDirection(x);
    } else {
        // Straight up: the blast pushes away from where it went off.
        m_combat.GetAttackData().SetFlags(m_combat.GetAttackData().GetFlags() | kAlchemistOriginHit);
        m_jet.SetSpeed(0.0f);
    }
    SetVelocityY(kBurstRise);
}

void btRidizoZedove::UpdateBurstJet(f32 t, f32 dt) {
    if (t >= kAlchemistJetTime && m_anim && !m_anim->IsPlaying("burstJet2")) {
        if (m_anim->HasSequence("burstJet2")) {
            m_anim->PlaySequence("burstJet2", -1, 1.0f, true);
            m_anim->SetFrame(kAlchemistJet2Frame);
        }
        ResetAttackMask();
        m_combat.SetAttackEnabled(true);
        SetSpritePalette(kAlchemistJetPalette);
    }
    m_jet.SetHeld(IsFighterInputHeld2(), IsFighterInputHeld3());
    m_jet.Update(true, false, dt);
    if (m_body) m_body->AddMovementX(m_jet.GetSpeed());
    if (IsOnGround() && t > kAlchemistJetTime) {
        OnLand();
        return;
    }
    if (t >= kAlchemistJetEnd) {
        m_flags.SetFlags(kAllow_Attack);
        if (!m_state.IsStatePending()) RequestState(kStateAir);
    }
}

void btRidizoZedove::UpdateThrow(bool air, f32 t, f32 dt) {
    (void)t;
    const int32 made = air ? m_airThrows : m_groundThrows;
    if (m_anim && m_anim->GetBoolNode("cancel", false) && made < kMaxThrows) m_flags.SetFlags(kAllow_Attack);
    if (!m_bombThrown && m_anim && m_anim->HasNode("throw") && m_anim->GetFrame() != m_lastThrowFrame) {
        ThrowBomb(air);
        if (air) {
            SetVelocityY(m_anim->GetPlayTime() > 1.0f ? kAlchemistThrowHopLow : kAlchemistThrowHop);
            SetBodyGravity(kAlchemistThrowGravity);
        }
    }
    if (m_anim) m_lastThrowFrame = m_anim->GetFrame();
    if (air) {
        if (m_bombThrown) DecelerateX(kAlchemistAirThrowBrake * dt);
        if (m_body) m_body->AddMovementX(m_speedX);
    } else if (IsOnGround()) {
        ApplyFriction(kAlchemistThrowFriction * dt);
    }
    if (m_anim && m_anim->GetBoolNode("buffer", false) && m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
    if (!AnimEnded()) return;
    if (air) {
        m_jet.SetSpeed(m_speedX);
        RequestState(kStateAir);
    } else {
        RequestState(kStateIdle);
    }
}

void btRidizoZedove::StaffSpark() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const int32 k = m_sparkCount % 4;
    const bool first = (m_sparkCount % 8) < 4;
    const f32 zig = first ? 2.4f - k * 0.8f : k * 0.8f;
    const f32 y = 2.2f + k * 0.3f + (m_rise.m_value > 0.5f ? 0.8f : 0.0f);
    const int32 kind = m_sparkCount >= kAlchemistSparkPlainAfter ? kAlchemistSparkKinds[1]
                                                                 : kAlchemistSparkKinds[tbRandom::Next() % 2];
    auto* spark = new (std::nothrow)
        SpakEffect(env, GetPosition() + tbVector3(ApplyFacing(0.2f + zig), y, 0.0f), ApplyFacing(1.0f), kind, 0.0f);
    ++m_sparkCount;
    if (!spark) return;
    if (!IsVisible() && spark->GetAnim()) spark->GetAnim()->SetVisible(false);
    env->AddActor(spark);
}

void btRidizoZedove::UpdateStaff(f32 t, f32 dt) {
    (void)t;
    if (!m_rising && IsAnimPlaying("staffOfSurgingIntro") && AnimEnded()) {
        if (m_anim) m_anim->PlaySequence("staffOfSurgingRise", 1, 1.0f, true);
        m_rise.Start(kTweenCurve_Linear, kStaffRiseTime);
        m_rising = true;
        if (m_body) m_body->ClearCollisionFlags(0x1000000u, 8);
    }
    if (m_rising && IsAnimPlaying("staffOfSurgingRise")) {
        m_rise.Update(dt);
        if (!m_rise.IsDone() && !m_staffStop && m_body) m_body->AddMovementX(ApplyFacing(kStaffPush));
        SetVelocityY((1.0f - m_rise.m_value) * kStaffRise);
        if (m_rise.m_value < 0.8f) {
            m_sparkTimer -= dt;
            while (m_sparkTimer <= 0.0f) {
                StaffSpark();
                m_sparkTimer += kAlchemistSparkStep;
            }
        }
        if (AnimEnded()) {
            m_flags.SetFlagWord(kAlchemistStaffFallPermissions);
            SetBodyGravity(m_gravity * kStaffFallGravity);
            SetVelocityY(kStaffFallSpeed);
            if (m_anim) m_anim->PlaySequence("staffOfSurgingFall", -1, 1.0f, true);
        }
        return;
    }
    if (IsAnimPlaying("staffOfSurgingFall")) {
        if (!m_staffStop && m_body) m_body->AddMovementX(ApplyFacing(kStaffPush));
        if (m_itemBuf == 1) m_itemBuf = 2;
        if (IsOnGround()) {
            OnLand();
        } else if (m_anim->GetPlayTime() >= (m_staffStop ? kAlchemistStaffFallEndStopped : kStaffFallEnd)) {
            RequestState(kStateAir);
        }
    }
}

// --- States -----------------------------------------------------------------------------------------

void btRidizoZedove::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    if (state == kStateJump) {
        m_airThrows = 0;
        const bool along =
            (m_jet.GetSpeed() > 0.0f && IsFighterInputHeld3()) || (m_jet.GetSpeed() < 0.0f && IsFighterInputHeld2());
        if (!along) m_jet.SetSpeed(0.0f);
    }
    btPlayer::OnEnterState();
    switch (state) {
        case kStateAir: EnterAirFromJet(); break;
        case kStateJump: m_flags.SetFlags(JetMotion::kFlag_Jet); break;
        case kStateParry:
            if (m_anim) m_anim->PlaySequence(IsOnGround() ? "parry" : "parryAir", -1, 1.0f, true);
            m_smokeUpdates = 0;
            break;
        case kStateParryCounter: EnterSmokeCounter(); break;
        case kStateBurstCharge: EnterBurstCharge(); break;
        case kStateBurstJet: EnterBurstJet(); break;
        case kStateThrow: EnterThrow(); break;
        case kStateThrowAir:
        case kStateThrowAirAlt: EnterThrowAir(previous); break;
        case kStateStaff: EnterStaff(); break;
        default: break;
    }
}

// Falling out of the burst's second jet keeps its permissions and its attack; a moving jet
// keeps steering him in the air.
void btRidizoZedove::EnterAirFromJet() {
    if (IsAnimPlaying("burstJet2")) {
        m_flags.SetFlagWord(kAlchemistFallJetPermissions);
        ApplyGravity();
        m_combat.SetAttackEnabled(true);
    }
    if (m_jet.IsMoving()) {
        m_flags.ClearFlags(JetMotion::kFlag_RunControl);
        m_flags.SetFlags(JetMotion::kFlag_Jet);
    }
}

void btRidizoZedove::EnterSmokeCounter() {
    ShowSmoke(true);
    // The intro plays once: the counter's blow and its smoke bomb come when it ends.
    if (m_anim) m_anim->PlaySequence(IsOnGround() ? "parryAttackIntro" : "parryAttackIntroAir", 1, 1.0f, true);
    m_bombThrown = false;
    m_smokePuffs = false;
    m_smokeBlast.Set(nullptr);
}

// He hangs still while the jet charges, with a harmless blast at his feet.
void btRidizoZedove::EnterBurstCharge() {
    m_flags.SetFlagWord(kAlchemistChargePermissions);
    if (m_anim) m_anim->PlaySequence("burstJet", 1, 1.0f, true);
    SetBodyGravity(0.0f);
    SetVelocity(tbVector3());
    m_jet.Restart();
    PlaySound(kAlchemistSoundCharge);
    if (tbEnv* env = GetEnv()) {
        auto* blast = new (std::nothrow)
            Explosion(env, ExplosionDef(GetPosition() + kAlchemistBurstBlastOffset, kAlchemistBurstExplosion)
                               .Attack(false)
                               .Player(m_playerIndex));
        if (blast) env->AddActor(blast);
    }
}

// The last of his standing throws in a row plays the throw's end.
void btRidizoZedove::EnterThrow() {
    TryTurnAround();
    m_flags.SetFlagWord(kAlchemistThrowPermissions);
    ++m_groundThrows;
    if (m_anim)
        m_anim->PlaySequence(m_groundThrows >= kMaxThrows ? "throwStandingEnd" : "throwStanding", 1, 1.0f, true);
    PlaySound(kAlchemistSoundThrow);
    m_bombThrown = false;
    m_lastThrowFrame = -1;
}

// An air throw carries part of his drift (less after the first); the first of a jump stops his
// fall for the throw.
void btRidizoZedove::EnterThrowAir(int32 previous) {
    TryTurnAround();
    m_flags.SetFlagWord(kAlchemistThrowAirPermissions);
    if (m_anim) m_anim->PlaySequence("throwAir", 1, 1.0f, true);
    PlaySound(kAlchemistSoundThrow);
    m_bombThrown = false;
    m_lastThrowFrame = -1;
    m_speedX = m_lastMovement.x * (m_airThrows > 0 ? kAlchemistAirCarryLater : kAlchemistAirCarry);
    if (previous != kStateThrowAir && m_airThrows == 0) {
        SetVelocityY(0.0f);
        SetBodyGravity(0.0f);
    }
    ++m_airThrows;
}

// The staff holds him still in the air, armed, its sparks counted from the start.
void btRidizoZedove::EnterStaff() {
    TryTurnAround();
    m_flags.SetFlagWord(kAlchemistStaffPermissions);
    if (m_anim) m_anim->PlaySequence("staffOfSurgingIntro", 1, 1.0f, true);
    m_speedX = 0.0f;
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    if (m_body) m_body->AddCollisionFlags(kAlchemistStaffCollisionLow, kAlchemistStaffCollisionHigh);
    StopKnockback();
    PlaySound(kAlchemistSoundStaff);
    SetupCombatCore(kAlchemistStaff, false);
    m_combat.SetAttackEnabled(true);
    ResetAttackMask();
    ++m_staffUses;
    m_sparkTimer = 0.0f;
    m_sparkCount = 0;
    m_staffStop = false;
    m_rising = false;
}

void btRidizoZedove::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateAir:
            m_jet.SetHeld(IsFighterInputHeld2(), IsFighterInputHeld3());
            m_jet.Update(false, true, dt);
            if (t > kThrowResetFall) m_airThrows = 0;
            btPlayer::UpdateState();
            return;
        case kStateJump:
            UpdateJetJump(t, dt);
            btPlayer::UpdateState();
            return;
        case kStateParry:
            btPlayer::UpdateState();
            if (++m_smokeUpdates > 1) ShowSmoke(true);
            return;
        case kStateParryMiss:
            btPlayer::UpdateState();
            if (t >= kAlchemistOverlayHideMiss) ShowSmoke(false);
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            UpdateSmokeCounter(t);
            return;
        case kStateBurstCharge:
            if (t >= kAlchemistChargeTime) RequestState(kStateBurstJet);
            return;
        case kStateBurstJet: UpdateBurstJet(t, dt); return;
        case kStateThrow: UpdateThrow(false, t, dt); return;
        case kStateThrowAir:
        case kStateThrowAirAlt: UpdateThrow(true, t, dt); return;
        case kStateStaff: UpdateStaff(t, dt); return;
        default: btPlayer::UpdateState(); return;
    }
}

// A jump with the jet moving steers on until a wall stops the jet, its gravity coming back
// over the jump's first moments.
void btRidizoZedove::UpdateJetJump(f32 t, f32 dt) {
    if (m_airJumpCount == 0 && t >= kAlchemistJumpAttackAt) m_flags.SetFlags(kAllow_Attack);
    if (!m_jet.IsMoving()) return;
    if (m_body && m_body->IsTouchingWall(m_jet.GetSpeed() < 0.0f)) {
        m_jet.SetSpeed(0.0f);
        m_flags.SetFlags(JetMotion::kFlag_RunControl);
    } else {
        m_flags.ClearFlags(JetMotion::kFlag_RunControl);
        m_jet.SetHeld(IsFighterInputHeld2(), IsFighterInputHeld3());
        m_jet.Update(false, true, dt);
    }
    SetBodyGravity(m_state.GetProgress(kAlchemistJumpGravityTime) * kAlchemistJumpGravity);
}

// The smoke counter: its smoke clears, its colours take over from the charge flash, its smoke
// bomb goes off as the blow comes, and a ring of puffs follows.
void btRidizoZedove::UpdateSmokeCounter(f32 t) {
    if (t >= kAlchemistOverlayHideCounter) ShowSmoke(false);
    if (GetPaletteFlashTime() <= 0.0f) {
        const int32 palette = ParryPaletteAt(t, m_paletteIndex);
        if (palette >= 0) SetSpritePalette(palette);
        // The counter's own colours take over from the charge flash.
        if (palette >= 0 && palette != m_paletteIndex && m_paletteFlash) m_paletteFlash->StopFlash(kChargeFlash, true);
    }
    if (!m_smokeBlast.Get() && !m_bombThrown && IsPlayingParryAttack()) {
        m_bombThrown = true;
        if (tbEnv* env = GetEnv()) {
            auto* smoke = new (std::nothrow) SmokeExplosion(
                env, GetPosition() + tbVector3(0.0f, kAlchemistSmokeBlastHeight, kAlchemistSmokeBlastDepth),
                tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f));
            if (smoke) {
                env->AddActor(smoke);
                m_smokeBlast.Set(smoke);
            }
        }
    }
    if (!m_smokePuffs && t >= kAlchemistSmokePuffAt) {
        m_smokePuffs = true;
        RingSmokePuffs();
    }
}

void btRidizoZedove::RingSmokePuffs() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 centre = GetPosition() + tbVector3(0.0f, kAlchemistSmokePuffHeight, 0.0f);
    for (int32 i = 0; i < kAlchemistSmokePuffs; ++i) {
        const f32 a = 2.0f * kAlchemistPi * f32(i) / f32(kAlchemistSmokePuffs);
        const tbVector3 at = centre + tbVector3(std::cos(a), std::sin(a), 0.0f) * kAlchemistSmokePuffRadius;
        auto* puff = new (std::nothrow)
            AnimEffect(env, at, i % 2 ? "effects/smokePoof.anb" : "effects/smokePoofVertical.anb", "Default", 0, false);
        if (!puff) continue;
        if (!IsVisible() && puff->GetAnim()) puff->GetAnim()->SetVisible(false);
        env->AddActor(puff);
    }
}

void btRidizoZedove::OnExitState() {
    const int32 state = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    if (!m_flags.HasAnyFlag(JetMotion::kFlag_Jet)) m_jet.SetSpeed(0.0f);
    switch (state) {
        case kStateAir:
        case kStateBurstJet:
            if (next != kStateAir && IsAnimPlaying("burstJet2")) {
                ResetAttackMask();
                m_flashPending = true;
            }
            if (state == kStateBurstJet && next != kStateAir) ApplyGravity();
            break;
        case kStateBurstCharge:
            if (!m_flags.HasAnyFlag(JetMotion::kFlag_Jet)) ApplyGravity();
            break;
        case kStateThrow:
            if (next != kStateThrow) m_groundThrows = 0;
            break;
        case kStateThrowAir:
        case kStateThrowAirAlt: ApplyGravity(); break;
        case kStateStaff:
            m_combat.SetAttackEnabled(true);
            if (m_body) m_body->ClearCollisionFlags(0x1000000u, 8);
            ApplyGravity();
            break;
        case kStateParry:
            if (next != kStateParryMiss && next != kStateParryCounter) ShowSmoke(false);
            break;
        case kStateParryMiss: ShowSmoke(false); break;
        case kStateParryCounter:
            ShowSmoke(false);
            m_flashPending = true;
            break;
        default: break;
    }
    btPlayer::OnExitState();
}
