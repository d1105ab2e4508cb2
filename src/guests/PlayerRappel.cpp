#include "guests/PlayerRappel.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDefs.h"
#include "core/tbAssert.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleBike.h"
#include "guests/PlayerBike.h"
#include "guests/PlayerRappelRope.h"
#include "guests/VehicleHandOver.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kFlags_Rappel = 0x1430010;
constexpr uint32 kPlayerRappelFlags_Hurt = 0x400000;
constexpr uint32 kFlags_Slash = 0xC00000;
constexpr uint32 kFlags_Ball = 0x480000;
constexpr uint32 kPlayerRappelCond_Attack = 0x10;
constexpr uint32 kCond_Swing = 0x10000;
constexpr uint32 kCond_Climb = 0x20000;
constexpr uint32 kPlayerRappelCond_NoTurn = 0x80000;
constexpr uint32 kCond_Recoil = 0x800000;
constexpr uint32 kCond_Charge = 0x1000000;
constexpr uint32 kHit_Flip = 0x2;
constexpr uint32 kHit_Strong = 0x20000;

constexpr int32 kPlayerRappelSession_ShortBlink = 104;
constexpr int32 kPlayerRappelSession_LongBlink = 105;

constexpr int32 kSound_BallHit = 601;
constexpr int32 kPlayerRappelSound_Slash = 312;
constexpr int32 kPlayerRappelSound_Charge = 607;
constexpr int32 kPlayerRappelSound_Bounce = 351;
constexpr int32 kSound_DeathA = 116;
constexpr int32 kSound_DeathB = 117;
constexpr int32 kPlayerRappelSound_Whoosh = 339;
constexpr int32 kPlayerRappelSound_Land = 216;

constexpr f32 kHurtGravity = -64.0f;
constexpr f32 kHurtBlink = 1.9666667f;
constexpr f32 kHurtTime = 0.5f;
constexpr f32 kStaggerTime = 0.1333333f;
constexpr f32 kSlashBrake = 40.0f;
/// The slash's blade strikes from this frame on.
constexpr int32 kSlashStrikeFrame = 2;
/// The updates in the onto-bike state before the rappel is dropped.
constexpr int32 kOntoBikeUpdates = 2;
constexpr f32 kBallGravity = 40.0f;
constexpr f32 kBallRiseTime = 0.3f;
constexpr f32 kBallEnd = 0.6f;
constexpr f32 kBallGrace = 0.25f;
constexpr f32 kBallShakeTime = 0.3f;
constexpr f32 kHitPause = 0.13f;
constexpr f32 kPlayerRappelRecoilSpeed = 20.0f;
constexpr f32 kPlayerRappelRecoilTime = 0.1666667f;
constexpr f32 kPlayerRappelRecoilBrake = 120.0f;
constexpr f32 kDeathBelowView = 2.4f;
constexpr f32 kDeathMinTime = 0.35f;
constexpr f32 kPlayerRappelTopMargin = 1.6f;
constexpr f32 kWallStopSpeed = -8.0f;
constexpr f32 kFallRise = 25.0f;
constexpr f32 kPlayerRappelFallGravity = -80.0f;
constexpr f32 kFallDrift = 10.0f;
constexpr f32 kFallCapScale = 1.5f;
constexpr f32 kFallWhooshTime = 0.4f;
constexpr f32 kChasmLayerDrop = 30.4f;
constexpr f32 kLandAbove = 1.6f;
constexpr f32 kPlayerRappelLandShake = 10.0f;
constexpr f32 kPlayerRappelLandShakeTime = 1.0f;
constexpr uint32 kDropCurve = 1;
constexpr const char* kChasmLayer = "Chasm_MG1";

constexpr AttackDef kSlashAttack = {1.0f,    8.0f, {1.0f, 2.75f, 0.0f}, 0, AttackDefs::kType_Default, 0.0f, 0.25f, 0,
                                    nullptr, 0.0f};
constexpr AttackDef kPlayerRappelBallAttack = {
    2.0f, 20.0f, {1.0f, 1.5f, 0.0f}, 0, AttackDefs::kType_Default, 0.0f, 0.25f, 0, nullptr, 0.0f};

const char* RappelBundle(int32 playerIndex) {
    const char* path = BodySwap::GetVariantPath(PlayerRappel::kGuestRecord, playerIndex);
    return path ? path : PlayerRappel::kGuestBundle;
}

}  // namespace

PlayerRappel::PlayerRappel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                           int32 playerIndex)
    : Player(env, spawnPoint, position, 1.0f, RappelBundle(playerIndex), 0, kVehicleMovement, playerIndex) {
    (void)scale;
    m_groundRecordMode = 2;
    m_characterId = 0;
    m_noDeathDrop = true;
    m_isVehicle = true;
    if (m_anim) {
        const int32 palette = HeroTypeDefs::GetPaletteIndex(0, uint32(m_armor), m_playerIndex, true, -1);
        m_flash = new PaletteFlashComponent(m_anim, palette, palette, 4);
        AddComponent(m_flash, true);
        m_anim->SetVisible(true);
    }
    ApplyEquipment();
    RequestState(kState_Start);
    m_rope = new (std::nothrow) PlayerRappelRope(env, this, m_anim, "rope");
    if (m_rope) AddChild(m_rope);
    AddComponent(&m_shadow, false);
    m_shadow.Init(this, m_anim, kShadowOffset);
    m_shadow.SetVisible(true);
    m_speedX = 0.0f;
    if (m_body) {
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
    }
    m_startPos = GetPosition();
    ResetMaxFallSpeed();
}

PlayerRappel::~PlayerRappel() { RemoveComponent(&m_shadow); }

PlayerBike* PlayerRappel::GetBike() const { return static_cast<PlayerBike*>(m_bike.Get()); }

void PlayerRappel::ApplyEquipment() { VehicleHandOver::ApplyVehicleEquipment(this, m_flash); }

void PlayerRappel::ProcessInput(f32 dt) {
    // The rope reads its buttons in its own movement step.
    (void)dt;
}

bool PlayerRappel::FindRopePointAt(f32 y, tbVector3* point) const {
    if (!m_rope) return false;
    *point = m_rope->GetPointBelowTop(m_rope->GetTop().y - y);
    return true;
}

bool PlayerRappel::TouchesWall() const { return m_body && m_body->IsTouchingAnyWall(); }

// --- Combat -------------------------------------------------------------------------------------

uint32 PlayerRappel::ComputeHitFlags(const AttackData& attack) {
    if (attack.IsFromPlayer()) {
        const f32 dir = attack.GetKnockbackDir().x;
        const f32 ox = attack.GetOrigin().x, x = GetPosition().x;
        if ((dir > 0.0f && ox > x) || (dir < 0.0f && ox < x)) return 0;
    }
    return Player::ComputeHitFlags(attack);
}

void PlayerRappel::OnDamaged(const AttackData& attack) {
    if (!attack.IsFromPlayer()) {
        Player::OnDamaged(attack);
        return;
    }
    tbVector3 v = GetHurtKnockVelocity();
    const bool flip = attack.HasFlags(kHit_Flip);
    const bool originLeft = attack.GetOrigin().x < GetPosition().x;
    if ((flip && originLeft) || (!flip && attack.GetKnockbackDir().x > 0.0f)) v.x = -v.x;
    const bool strong = attack.HasFlags(kHit_Strong);
    v.x *= strong ? 5.0f : 1.5f;
    const f32 spriteY = GetPosition().y + (m_anim ? m_anim->GetOffset().y : 0.0f);
    v.y *= attack.GetOrigin().y > spriteY ? -0.1f : 0.75f;
    if (strong) v.y *= 2.5f;
    m_flags.ClearFlags(kCondition_ForcedStateMask);
    m_invulnTime = 1.0f / 60.0f;
    m_staggerTime = -1.0f;
    SetVelocity(v);
    RequestState(kPlayerState_Stagger, true);
}

void PlayerRappel::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target, (void)flags;
    if (m_state.GetState() == kState_WreckingBall) {
        PlaySound(kSound_BallHit);
        if (GetScreen()) GetScreen()->SetFreezeTimer(kHitPause);
    }
    m_slashLanded = 1;
    if (m_flags.HasAnyFlag(kCond_Recoil)) m_speedX = 0.0f;
    const f32 back = IsFacingRight() ? -1.0f : 1.0f;
    m_knockback.Start(kPlayerRappelRecoilSpeed * back, kPlayerRappelRecoilTime, kPlayerRappelRecoilBrake * back);
}

// --- States -------------------------------------------------------------------------------------

void PlayerRappel::ClampToCamera() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !m_body) return;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 halfView = view.GetHalfExtentsRef().y;
    const f32 cameraY = camera->GetPosition().y;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbShape body = GetBodyShape();
    const f32 top = cameraY + halfView - kPlayerRappelTopMargin, bottom = cameraY - halfView;
    tbVector3 p = GetPosition();
    if (body.GetMax().y > top) {
        p.y -= body.GetMax().y - top;
        SetPosition(p, false);
        if (m_stopOnWall) {
            tbVector3 v = GetBodyVelocity();
            v.y = kWallStopSpeed;
            SetVelocity(v);
        }
    } else if (body.GetMin().y < bottom) {
        p.y += bottom - body.GetMin().y;
        SetPosition(p, false);
    }
    (void)half;
}

void PlayerRappel::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    m_chargeTime = m_pulseTime = 0.0f;
    m_combat.GetAttackData().SetFlags(0);
    m_stopOnWall = 1;
    switch (state) {
        case kPlayerState_Hurt:
        case kPlayerState_Stagger: EnterRopeHurt(state, from); return;
        case kPlayerState_DeathFall: EnterRopeDeathFall(); return;
        case kPlayerState_DeathDown: Player::OnEnterState(); return;
        case kPlayerState_Respawn: RespawnHandOver(); return;
        case kState_Rappel:
            Player::OnEnterState();
            m_flags.SetFlagWord(kFlags_Rappel);
            PlayAnim("rappel", -1, 1.0f, 1);
            return;
        case kState_Slash:
            Player::OnEnterState();
            m_slashLanded = 0;
            PlayAnim("slash", 1, 1.0f, 1);
            m_flags.SetFlagWord(kFlags_Slash);
            ResetAttackMask();
            SetupCombatCore(kSlashAttack, false);
            PlaySound(kPlayerRappelSound_Slash);
            return;
        case kState_WreckingBall: EnterWreckingBall(); return;
        case kState_FinalFall: EnterFinalFall(); return;
        case kState_OntoBike: EnterOntoBike(); return;
        case kState_Start:
            Player::OnEnterState();
            if (m_anim) {
                PlayAnim("rappel", -1, 0.0f, 1);
                m_anim->SetFrame(0);
            }
            SetPosition(m_startPos + tbVector3(0.0f, kStartDrop, 0.0f), false);
            m_dropTween.Start(kDropCurve, kStartDropTime);
            return;
        default: Player::OnEnterState(); return;
    }
}

void PlayerRappel::EnterRopeHurt(int32 state, int32 from) {
    m_enteredFromState = from;
    m_flags.SetFlagWord(kPlayerRappelFlags_Hurt);
    if (from != kPlayerState_HurtJolt) PlayHurtFeedback(state == kPlayerState_Hurt, false);
    if (state == kPlayerState_Hurt) {
        m_invulnBlinkTime = kHurtBlink;
        if (g_sessionManager.IsFlagSet(kPlayerRappelSession_ShortBlink)) m_invulnBlinkTime = 0.8f;
        if (g_sessionManager.IsFlagSet(kPlayerRappelSession_LongBlink)) m_invulnBlinkTime = 3.0f;
        m_blinkPhase = 1.0f / 30.0f;
    }
    SetBodyGravity(kHurtGravity);
    PlayAnim("getHit", 1, 1.0f, 1);
    m_knockback.Start(0.0f, 0.0f, 0.0f);
}

// The hero falls from the rope away from the camera's centre, through everything.
void PlayerRappel::EnterRopeDeathFall() {
    Player::OnEnterState();
    SetBodyGravity(kHurtGravity);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool rightOfCentre = camera && GetPosition().x > camera->GetPosition().x;
    if (rightOfCentre == IsFacingRight()) FlipFacing();
    SetVelocity(tbVector3(rightOfCentre ? 10.0f : -10.0f, 20.0f, 0.0f));
    if (m_body) m_body->SetCollisionFilter(0, 0);
    PlayAnim("death", 1, 1.0f, 1);
    if (m_rope) m_rope->RequestRopeState(PlayerRappelRope::kState_Retract);
    PlaySound(kSound_DeathA);
    PlaySound(kSound_DeathB);
}

void PlayerRappel::EnterWreckingBall() {
    Player::OnEnterState();
    PlayAnim("wreckingBall", -1, 1.0f, 1);
    m_flags.SetFlagWord(kFlags_Ball);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) FaceTowardX(camera->GetPosition().x);
    SetupCombatCore(kPlayerRappelBallAttack, false);
    m_speedX = IsFacingRight() ? kBallSpeed : -kBallSpeed;
    tbVector3 v = GetBodyVelocity();
    v.y = 5.0f;
    SetVelocity(v);
    SetBodyGravity(kBallGravity);
    m_stopOnWall = 0;
}

// The last fall arcs the hero down to the mark, where the bike takes over (outside the challenges).
void PlayerRappel::EnterFinalFall() {
    Player::OnEnterState();
    m_flags.SetFlagWord(0);
    if (!IsFacingRight()) FlipFacing();
    PlayAnim("death", 1, 1.0f, 1);
    if (m_rope) m_rope->RequestRopeState(PlayerRappelRope::kState_Hidden);
    const tbVector3 p = GetPosition();
    const tbVector3 arc = tbPhysicsUtils::ComputeArcVelocity(p, m_fallTarget, kPlayerRappelFallGravity);
    SetVelocity(tbVector3(arc.x, kFallRise, 0.0f));
    SetBodyGravity(kPlayerRappelFallGravity);
    m_speedX = 0.0f;
    if (m_body) m_body->SetCollisionFilter(0, 0);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    m_cameraHoldPoint = tbVector3(p.x, camera ? camera->GetPosition().y : p.y, p.z);
    m_maxFallSpeed *= kFallCapScale;
    PlaySound(kSound_DeathA);
    PlaySound(kSound_DeathB);
    if (GetScreen() && GetScreen()->IsModeChallenge()) return;
    Deactivate();
    PlayerBike* bike = PlayerBike::Create(GetEnv(), nullptr, m_playerIndex, this);
    if (!bike) return;
    m_bike.Set(bike);
    VehicleHandOver::Succeed(this, bike);
    if (!BrakkleBike::GetInstance()) BrakkleBike::Create(GetEnv());
}

// The hero lands on the bike that takes over, hidden while the bike starts.
void PlayerRappel::EnterOntoBike() {
    Player::OnEnterState();
    m_flags.SetFlagWord(0);
    if (!IsFacingRight()) FlipFacing();
    if (m_anim) {
        const char* bundle = BodySwap::GetVariantPath(PlayerBike::kGuestRecord, m_playerIndex);
        if (bundle) m_anim->SetAnimResource(bundle);
        PlayAnim("idle", -1, 1.0f, 1);
        m_anim->SetVisible(false);
    }
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
        camera->AddShake(kPlayerRappelLandShake, kPlayerRappelLandShakeTime);
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    if (PlayerBike* bike = GetBike()) {
        bike->RequestPlayerState(PlayerBike::kState_Start);
        SetPosition(bike->GetPosition(), false);
    }
    PlaySound(kPlayerRappelSound_Land);
    m_ontoBikeUpdates = 0;
}

void PlayerRappel::RespawnHandOver() {
    SetRespawnPoint(GetPosition());
    const gkEnv* screen = GetScreen();
    const gkEnvPlayer* partner = (screen && m_playerIndex <= 1) ? screen->GetPlayer(1 - m_playerIndex) : nullptr;
    const Player* other =
        partner ? dynamic_cast<const Player*>(const_cast<gkEnvPlayer*>(partner)->GetActor()) : nullptr;
    const int32 mode = (other && other != this) ? VehicleHandOver::GroundRecordMode(*other) : 0;
    if (mode == 1) {
        Deactivate();
        PlayerBike* bike = PlayerBike::Create(GetEnv(), nullptr, m_playerIndex, this);
        if (!bike) return;
        m_bike.Set(bike);
        bike->RequestPlayerState(kPlayerState_Respawn);
        VehicleHandOver::Succeed(this, bike);
        return;
    }
    if (mode != 0) {
        Player::OnEnterState();
        PlayAnim("rappel", -1, 1.0f, 1);
        if (m_rope) m_rope->Reset();
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
        return;
    }
    Deactivate();
    VehicleHandOver::ToFirstHero(this, GetPosition(), kPlayerState_Respawn, true);
}

void PlayerRappel::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (state) {
        case kPlayerState_Hurt:
        case kPlayerState_Stagger:
            ClampToCamera();
            if (t >= (state == kPlayerState_Hurt ? kHurtTime : kStaggerTime)) {
                m_speedX = GetBodyVelocity().x;
                RequestState(kState_Rappel);
            }
            break;
        case kPlayerState_DeathFall:
            if (camera && camera->IsBelowView(GetPosition().y, kDeathBelowView, 1.0f, false) && t >= kDeathMinTime) {
                RequestState(kPlayerState_DeathDown);
            }
            break;
        case kPlayerState_DeathDown: RequestState(kPlayerState_Dead); break;
        case kPlayerState_Respawn:
            if (!IsActive()) break;
            Player::UpdateState();
            SetVelocity(tbVector3());
            ClampToCamera();
            if (!m_state.IsStatePending()) RequestState(kState_Rappel);
            break;
        case kState_Rappel: ClampToCamera(); break;
        case kState_Slash: UpdateSlash(); break;
        case kState_WreckingBall: UpdateWreckingBall(t); break;
        case kState_FinalFall: UpdateFinalFall(t, dt, camera); break;
        case kState_OntoBike:
            if (++m_ontoBikeUpdates >= kOntoBikeUpdates && !IsDestroyPending()) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Start: {
            m_dropTween.Update(dt);
            const f32 y = m_startPos.y + (1.0f - m_dropTween.m_value) * kStartDrop;
            SetPosition(tbVector3(GetPosition().x, y, GetPosition().z), false);
            if (m_dropTween.IsDone()) RequestState(kState_Rappel);
            break;
        }
        default: Player::UpdateState(); break;
    }
    UpdateMovement(dt);
}

void PlayerRappel::UpdateSlash() {
    ClampToCamera();
    // A slash that has struck lets the swing go on; one that has not also brakes sideways.
    const bool landed = m_anim && m_anim->GetFrame() >= kSlashStrikeFrame && m_slashLanded;
    if (landed) {
        m_flags.SetFlags(kCond_Swing);
    } else {
        SlowDown(kSlashBrake, 0.0f);
    }
    SlowDown(0.0f, kSlashBrake);
    if (m_anim && m_anim->HasFinished("slash")) RequestState(kState_Rappel);
}

void PlayerRappel::UpdateWreckingBall(f32 t) {
    m_chargeTime = 0.0f;
    m_charged = 0;
    ClampToCamera();
    if (t > kBallRiseTime && TouchesWall()) {
        PlaySound(kPlayerRappelSound_Bounce);
        SetBodyGravity(0.0f);
        m_speedX *= kBallBounceX;
        tbVector3 v = GetBodyVelocity();
        v.y *= kBallBounceY;
        SetVelocity(v);
        if (tbGameCamera* shaking = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
            shaking->AddShake(kBallShake, kBallShakeTime);
    }
    if (t <= kBallRiseTime) SetBodyGravity(kBallGravity);
    if (t >= kBallEnd) {
        ExtendInvulnerability(kBallGrace);
        RequestState(kState_Rappel);
    }
}

void PlayerRappel::UpdateFinalFall(f32 t, f32 dt, const tbGameCamera* camera) {
    const f32 before = t - dt;
    if (before < kFallWhooshTime && t >= kFallWhooshTime) PlaySound(kPlayerRappelSound_Whoosh);
    tbVector3 v = GetBodyVelocity();
    if (camera && v.y > 0.0f) m_cameraHoldPoint.y = camera->GetPosition().y;
    // The throw slows against its drift and never turns back with it.
    const f32 drift = m_fallTarget.x > GetPosition().x ? -kFallDrift : kFallDrift;
    v.x += drift * dt;
    if (v.x != 0.0f && (v.x > 0.0f) == (drift > 0.0f)) v.x = 0.0f;
    if (m_body) SetVelocity(v);
    if (camera && camera->GetPosition().y < m_fallTarget.y + kChasmLayerDrop) {
        if (tbLayerManager* layers = GetEnv()->GetLayerManager(0)) {
            const int32 index = layers->GetLayerIndex(kChasmLayer);
            if (index >= 0) layers->SetLayerVisible(index, false);
        }
        m_shadow.SetVisible(false);
    }
    if (GetPosition().y < m_fallTarget.y + kLandAbove) RequestState(kState_OntoBike);
}

void PlayerRappel::OnExitState() {
    ResetAttackMask();
    if (m_state.GetPreviousState() != kPlayerState_Hurt) Player::OnExitState();
}

void PlayerRappel::UpdateMovement(f32 dt) {
    m_attackBuffer = IsAttackPressed() ? PlayerBike::kPressFrames : (m_attackBuffer > 0 ? m_attackBuffer - 1 : 0);
    if (m_flags.HasAnyFlag(kPlayerRappelCond_Attack) && m_attackBuffer > 0) {
        RequestState(m_charged ? kState_WreckingBall : kState_Slash);
        m_attackBuffer = 0;
    }
    if (!m_body) return;
    // Pushing on a wall or holding still charges the swing.
    if (m_flags.HasAnyFlag(kCond_Charge)) {
        const bool still = std::fabs(GetPosition().x - m_stopX) < kStopTolerance;
        m_chargeTime = (TouchesWall() || still) ? m_chargeTime + dt : 0.0f;
    }
    m_charged = m_chargeTime > kChargeTime ? 1 : 0;
    if (m_anim) {
        if (!m_charged) {
            if (m_anim->IsPlaying("wreckingBallIntro")) PlayAnim("rappel", -1, 1.0f, 1);
            m_pulseTime = 0.0f;
        } else {
            m_pulseTime -= dt;
            if (m_pulseTime <= 0.0f) {
                m_pulseTime = kPulseTime;
                if (m_anim->IsPlaying("rappel")) {
                    PlayAnim("wreckingBallIntro", -1, 1.0f, 1);
                    PlaySound(kPlayerRappelSound_Charge);
                } else {
                    PlayAnim("rappel", -1, 1.0f, 1);
                }
            }
        }
    }
    if (m_stopOnWall && TouchesWall()) {
        m_speedX = 0.0f;
        m_stopX = GetPosition().x;
    }
    if (m_flags.HasAnyFlag(kCond_Swing)) {
        const bool noTurn = m_flags.HasAnyFlag(kPlayerRappelCond_NoTurn);
        if (IsHoldingLeft()) {
            if (!noTurn && IsFacingRight()) FlipFacing();
            AccelerateX(-kSwingAccel, kSwingMax, true);
        } else if (IsHoldingRight()) {
            if (!noTurn && !IsFacingRight()) FlipFacing();
            AccelerateX(kSwingAccel, kSwingMax, true);
        } else {
            SlowDown(kSwingBrake, 0.0f);
        }
        m_body->AddMovementX(m_speedX);
        if (m_speedX == 0.0f && m_chargeTime == 0.0f) m_stopX = GetPosition().x;
    }
    if (m_flags.HasAnyFlag(kCond_Climb) && m_anim) {
        const bool rappelling = m_anim->IsPlaying("rappel");
        if (IsHoldingUp()) {
            AccelerateX(kClimbAccel, kClimbMax, false);
            if (rappelling) m_anim->SetSpeed(2.0f);
        } else if (IsHoldingDown()) {
            AccelerateX(-kClimbAccel, kDescendMax, false);
            if (rappelling) m_anim->SetSpeed(0.0f);
        } else {
            SlowDown(0.0f, kClimbBrake);
            if (rappelling) m_anim->SetSpeed(1.0f);
        }
    }
    if (m_anim && m_anim->IsPlaying("wreckingBallIntro")) {
        if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
            FaceTowardX(camera->GetPosition().x);
    }
}
