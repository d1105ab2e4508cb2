// The king boss's fighting states: the idle choice from his shuffled bag, the hop pairs, the
// coronation leap and slam (with the breaking floor's ripple), the proclamation of six horns,
// the samurai dash and its slash, and the reworked fight's recovery from a pit.
#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DoroDoduzuBoss.h"
#include "bosses/DoroDoduzuBossCard.h"
#include "bosses/DoroDoduzuBossSounds.h"
#include "bosses/DoroDoduzuGround.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/FlyingRatPropellor.h"
#include "framework/SaveRecord.h"
#include "heroes/FairyFollower.h"
#include "math/tbRandom.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "render/tbShapeDraw.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

using DoroBoss = DoroDoduzuBoss;
using namespace DoroDoduzuBossSounds;

namespace {

constexpr uint32 kKingAttacksReducedFlashing = 1;
constexpr f32 kKingAttacksEdge = 5.0f;
constexpr f32 kKingAttacksLeapSpeed = 35.0f;
constexpr f32 kKingAttacksPitWalk = 8.0f;
constexpr f32 kKingAttacksDashInset = 4.0f, kKingAttacksDashWall = 3.36f;
constexpr f32 kKingAttacksLiftTop = 5.6f;
/// The lift out of a pit runs at this many seconds a unit, never shorter than the shortest.
constexpr f32 kKingAttacksLiftShortest = 0.4f, kKingAttacksLiftSecondsPerUnit = 0.0625f;
/// The hop's push ahead and its rise, the high one of a pair or the low one.
constexpr f32 kKingAttacksHopAhead = 14.0f, kKingAttacksHopHigh = 35.0f, kKingAttacksHopLow = 25.0f;
constexpr f32 kKingAttacksCoronationWalk = 4.0f;
constexpr uint32 kKingAttacksMostFairies = 8;
/// One samurai dash in this many is followed by another.
constexpr uint32 kKingAttacksSamuraiRepeatOdds = 3;
constexpr f32 kKingAttacksPocketAim = 3.2f;
constexpr f32 kKingAttacksHoverPush = 20.0f, kKingAttacksHoverSpeed = 12.0f;
constexpr f32 kKingAttacksFlashTime = 0.05f;
constexpr uint32 kKingAttacksWhite = 0xffffffffu;

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

void DoroDoduzuBoss::ShufflePattern(int32 pattern[3]) {
    pattern[0] = kCode_Coronation;
    pattern[1] = kCode_Samurai;
    pattern[2] = kCode_Proclamation;
    for (int32 pass = 0; pass < 6; ++pass) {
        const uint32 a = tbRandom::Next() % 3u;
        const uint32 b = tbRandom::Next() % 3u;
        if (a != b) std::swap(pattern[a], pattern[b]);
    }
}

int32 DoroDoduzuBoss::ChooseFromIdle(Decision& d) {
    if (d.repeatSamurai) return kState_SamuraiIntro;
    const int32 code = d.pattern[d.index];
    if (d.hopCount <= 1 && (d.hopCount == 0 || code != kCode_Coronation)) {
        ++d.hopCount;
        d.hopPair[0] = d.hopPair[1] = false;
        return kState_HopRise;
    }
    d.hopCount = 0;
    int32 next = kState_HopRise;
    switch (code) {
        case kCode_Samurai: next = kState_SamuraiIntro; break;
        case kCode_Proclamation: next = kState_ProclamationIntro; break;
        default:
            // This hop pair ends in the coronation.
            d.hopPair[0] = false;
            d.hopPair[1] = true;
            break;
    }
    if (++d.index >= 3) {
        d.index = 0;
        ShufflePattern(d.pattern);
    }
    return next;
}

int32 DoroDoduzuBoss::AfterHopLanding(Decision& d) {
    if (d.hopPair[0]) return d.hopPair[1] ? kState_CoronationLeap : kState_Idle;
    d.hopPair[0] = true;
    return kState_HopRise;
}

f32 DoroDoduzuBoss::IdleWait(bool reworked, bool longWait) {
    if (reworked) return longWait ? 0.5f : 0.25f;
    return longWait ? 2.0f : 0.5f;
}

f32 DoroDoduzuBoss::LandingX(f32 targetX, bool right, f32 draw, f32 redraw, f32 viewLeft, f32 viewRight) {
    f32 x = right ? targetX + 2.0f + draw : targetX - 2.0f - draw;
    if (x < viewLeft + kKingAttacksEdge) {
        x = targetX + 2.0f + redraw;
    } else if (x > viewRight - kKingAttacksEdge) {
        x = targetX - 2.0f - redraw;
    }
    return x;
}

int32 DoroDoduzuBoss::RippleGroupSize(f32 healthFraction) {
    if (healthFraction <= 0.15f) return 2;
    if (healthFraction <= 0.35f) return 3;
    if (healthFraction < 0.7f) return 4;
    return 6;
}

f32 DoroDoduzuBoss::DashTime(f32 dx, f32 viewHalfWidth) {
    const f32 sweep = 2.0f * (viewHalfWidth - kKingAttacksDashInset);
    return sweep > 0.0f ? std::fabs(dx) / sweep * 0.5f : 0.0f;
}

int32 DoroDoduzuBoss::HornCardMode(int32 proclamationCount, uint32 ratsOnScreen) {
    return ((proclamationCount & 1) != 0 && ratsOnScreen < 9u) ? DoroDoduzuConfettiHorn::kMode_FlyingRats
                                                               : DoroDoduzuConfettiHorn::kMode_Cards;
}

DoroDoduzuBoss::HornPlace DoroDoduzuBoss::PlaceHorn(int32 horn, f32 cameraX, f32 cameraY, f32 viewHalfWidth, f32 z) {
    const bool left = horn < 3;
    const int32 k = left ? horn : horn - 3;
    const f32 x = left ? cameraX - (viewHalfWidth - 1.0f) : cameraX + (viewHalfWidth - 1.0f);
    HornPlace place;
    place.position = tbVector3(x, cameraY + 2.0f + 1.1f * f32(k), z + 0.1f * f32(k));
    place.left = left;
    place.order = uint32(3 - k);
    place.delay = 0.1f * f32(3 - k);
    place.drawDepth = -1.0f - 2.0f * f32(2 - k);
    return place;
}

// --- Entries -------------------------------------------------------------------------------------

void DoroDoduzuBoss::EnterAttack(int32 state) {
    switch (state) {
        case kState_HopRise:
        case kState_HopFall:
        case kState_HopLand: EnterHop(state); break;
        case kState_CoronationLeap: EnterCoronationLeap(); break;
        case kState_CoronationHang: SetVelocity(tbVector3()); break;
        case kState_CoronationDescend:
            Play("coronation_descend", -1);
            SetVelocityY(-kKingAttacksLeapSpeed);
            SetGravity(kGravity);
            break;
        case kState_Slam: EnterSlam(); break;
        case kState_CoronationWalk: EnterCoronationWalk(); break;
        case kState_CoronationHit:
            Play("coronation_hit", 1);
            SetVelocityX(0.0f);
            SetAttack(kStrikeAttack, kStrikeAttack.m_damage);
            Sound(kSound_Swipe);
            break;
        case kState_ProclamationIntro: Play("proclamationIntro", 1); break;
        case kState_Proclamation: EnterProclamation(); break;
        case kState_ProclamationOutro: Play("proclamationOutro", 1); break;
        case kState_SamuraiIntro:
            Play("samuraiIntro", 1);
            m_slashLanded = false;
            Sound(kSound_Pose);
            break;
        case kState_SamuraiPose: Play("samuraiIntroLoop", -1); break;
        case kState_SamuraiDash: EnterSamuraiDash(); break;
        case kState_SamuraiEnd: EnterSamuraiEnd(); break;
        case kState_PitLift: EnterPitLift(); break;
        case kState_CardPockets: EnterCardPockets(); break;
        case kState_RatThrow: EnterRatThrow(); break;
        default: break;
    }
}

void DoroDoduzuBoss::EnterHop(const int32 state) {
    switch (state) {
        case kState_HopRise:
            Play("jumpRise", -1);
            SetVelocity(tbVector3(ApplyFacing(kKingAttacksHopAhead),
                                  m_decision.hopPair[0] ? kKingAttacksHopHigh : kKingAttacksHopLow, 0.0f));
            Sound(kSound_Jump);
            SetGravity(kJumpGravity);
            break;
        case kState_HopFall:
            if (m_reworked && IsOnGround()) {
                m_state.SetState(kState_Idle);
                break;
            }
            Play("fall", -1);
            if (m_reworked) SetGravity(kGravity);
            break;
        default:
            SetVelocityX(0.0f);
            if (m_reworked) SetGravity(kGravity);
            Play("idle", -1);
            Sound(kSound_JumpOff);
            break;
    }
}

void DoroDoduzuBoss::EnterCoronationWalk() {
    FaceTarget(0.0f);
    Play("coronation_walk", -1);
    SetVelocityX(ApplyFacing(kKingAttacksCoronationWalk));
    // The king's fairy struts beside him.
    tbActor* fairies[kKingAttacksMostFairies] = {};
    const uint32 n =
        GetEnv() ? GetEnv()->FindActorsByType(kKingAttacksMostFairies, fairies, FairyFollower::kTypeKey) : 0;
    for (uint32 i = 0; i < n; ++i) {
        auto* fairy = dynamic_cast<FairyFollower*>(fairies[i]);
        if (fairy && fairy->GetKind() == FairyFollower::kKind_Zova)
            fairy->GetStateMachine().SetState(FairyFollower::kFairyState_Strut);
    }
}

// A samurai dash that was a repeat is never repeated again; otherwise one in a few is.
void DoroDoduzuBoss::EnterSamuraiEnd() {
    if (m_reworked) {
        SetVelocityY(0.0f);
        SetGravity(0.0f);
    }
    Play("proclamationOutro", 1);
    if (m_decision.repeatSamurai) {
        m_decision.repeatSamurai = false;
    } else {
        m_decision.repeatSamurai = tbRandom::Next() % kKingAttacksSamuraiRepeatOdds == 0;
    }
}

void DoroDoduzuBoss::EnterPitLift() {
    Play("jumpLift", -1);
    Sound(kSound_WindowSlide);
    const tbVector3 p = GetPosition();
    const tbVector3 to(p.x, m_arena.GetMax().y - kKingAttacksLiftTop, p.z);
    StartPath(p, to, kTweenCurve_OutQuad,
              std::fmax(kKingAttacksLiftShortest, std::fabs(to.y - p.y) * kKingAttacksLiftSecondsPerUnit));
    SetVelocityY(0.0f);
    SetGravity(0.0f);
}

void DoroDoduzuBoss::EnterCoronationLeap() {
    FaceTarget(0.0f);
    Play("coronation_intro", 1);
    const tbVector3 p = GetPosition();
    Sound(kSound_Jump);
    if (m_reworked) SetAttack(kStrikeAttack, kStrikeAttack.m_damage);
    const f32 targetX = GetTargetPosition().x;
    const bool right = (tbRandom::Next() & 1u) != 0;
    const f32 draw = tbRandom::Range(0.0f, 5.0f);
    const f32 left = CameraPosition().x - ViewHalfWidth(), rightEdge = CameraPosition().x + ViewHalfWidth();
    f32 x = right ? targetX + 2.0f + draw : targetX - 2.0f - draw;
    // The redraw is only made when the first point lies too near an edge.
    if (x < left + kKingAttacksEdge || x > rightEdge - kKingAttacksEdge)
        x = LandingX(targetX, right, draw, tbRandom::Range(0.0f, 5.0f), left, rightEdge);
    StartPath(p, tbVector3(x, p.y, p.z), kTweenCurve_OutCubic, 1.5f);
    m_leapLaunched = false;
    SetGravity(kGravity);
}

void DoroDoduzuBoss::EnterSlam() {
    Play("coronation_getup", 1);
    if (m_reworked) SetGravity(kGravity);
    Shake(7.0f, 0.8f);
    Sound(kSound_Land);
    QuakePlayers();
    if (!m_reworked) return;
    Sound(kSound_ScreenShake);
    RaiseAttackDamage(2.0f);
    RippleGround();
}

void DoroDoduzuBoss::RippleGround() {
    if (m_groundCount == 0) return;
    int32 centre = 0;
    f32 best = 1e30f;
    for (int32 i = 0; i < m_groundCount; ++i) {
        const DoroDoduzuGround* piece = GetGroundPiece(i);
        if (!piece) continue;
        const f32 d = std::fabs(piece->GetPosition().x - GetPosition().x);
        if (d < best) {
            best = d;
            centre = i;
        }
    }
    const int32 size = RippleGroupSize(HealthFraction());
    for (int32 start = 0; start < m_groundCount; start += size) {
        const int32 hole = start + int32(tbRandom::Next() % uint32(size));
        for (int32 j = start; j < start + size && j < m_groundCount; ++j) {
            if (DoroDoduzuGround* piece = GetGroundPiece(j))
                piece->StartRipple(0.1f * f32(std::abs(centre - j)), j == hole);
        }
    }
}

void DoroDoduzuBoss::EnterProclamation() {
    Play("proclamationIdle", -1);
    const tbVector3 camera = CameraPosition();
    const f32 halfW = ViewHalfWidth();
    Sound(kSound_Pose);
    tbEnv* env = GetEnv();
    const int32 mode = m_reworked ? HornCardMode(m_proclamations, env ? env->CountActorsByType(kFlyingRatType) : 0u)
                                  : DoroDoduzuConfettiHorn::kMode_Confetti;
    for (int32 h = 0; h < kHornCount && env; ++h) {
        const HornPlace place = PlaceHorn(h, camera.x, camera.y, halfW, GetPosition().z);
        auto* horn =
            new (std::nothrow) DoroDoduzuConfettiHorn(env, place.position, place.left, place.order, place.delay);
        if (!horn) continue;
        if (horn->GetAnim()) horn->GetAnim()->GetRenderObject().m_drawDepth = place.drawDepth;
        horn->SetMode(mode);
        env->AddActor(horn);
        m_horns[h].Set(horn);
    }
    ++m_proclamations;
}

void DoroDoduzuBoss::EnterSamuraiDash() {
    Play("samuraiDash", -1);
    m_slashStarted = false;
    Sound(kSound_Dash);
    const tbVector3 p = GetPosition();
    const f32 inset = ViewHalfWidth() - kKingAttacksDashInset;
    const tbVector3 end(CameraPosition().x + ApplyFacing(inset), p.y, p.z);
    StartPath(p, end, kTweenCurve_OutQuad, DashTime(end.x - p.x, ViewHalfWidth()));
    if (m_flashDraw) m_flashDraw->SetPosition(tbVector3());
    m_slashFlash = 0.0f;
    m_slashFlashFrames = 0;
    if (m_reworked) {
        SetVelocityY(0.0f);
        SetGravity(0.0f);
    }
}

void DoroDoduzuBoss::EnterCardPockets() {
    SetVelocityY(0.0f);
    SetGravity(0.0f);
    m_hoverBase = GetPosition();
    m_wobbleFrom = 0.0f;
    m_wobbleTo = tbRandom::Range(-0.4f, 0.4f);
    m_wobble.Start(kTweenCurve_InOutQuad, tbRandom::Range(0.2f, 0.3f));
    m_wobbleValue = 0.0f;
    AimPockets();
    m_reaimTimer = 0.1f;
    m_cardTimer = tbRandom::Range(0.4f, 0.5f);
    m_cardHits = 0;
    m_turnTimer = 0.0f;
    m_turnSoundTimer = 0.0f;
}

void DoroDoduzuBoss::AimPockets() {
    m_aim = GetTargetPosition() +
            tbVector3(IsTargetFacingRight() ? kKingAttacksPocketAim : -kKingAttacksPocketAim, 0.0f, 0.0f);
}

void DoroDoduzuBoss::EnterRatThrow() {
    Play("coronation_intro", 1, 0.5f);
    SetVelocityY(5.0f);
    SetGravity(-12.8f);
    FaceTarget(0.0f);
    RaiseAttackDamage(2.0f);
    Sound(kSound_RatDie);
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 at = GetPosition();
    if (m_pAnim && m_pAnim->HasNode("rat_point")) at += m_pAnim->GetNodePosition("rat_point") - m_pAnim->GetOffset();
    auto* rat = new (std::nothrow) FlyingRatPropellor(env, nullptr, at, IsFacingLeft());
    if (rat) {
        // It flies off on its own and is gone after its life; the arena's cull must not take it first.
        rat->SetCullMode(kCull_Never);
        if (auto* flash = new (std::nothrow) LightningFlashComponent(rat)) {
            flash->SetTargets(rat, rat->GetAnim());
            rat->AddComponent(flash, true);
        }
        env->AddActor(rat);
        m_rat.Set(rat);
    }
    DebrisEffect::SpawnBurst(env, at, 1.0f, 2.0f);
}

// --- Updates -------------------------------------------------------------------------------------

void DoroDoduzuBoss::MoveOverPit() {
    if (IsTouchingWallAhead()) FlipFacing();
    SetVelocityX(ApplyFacing(kKingAttacksPitWalk));
}

void DoroDoduzuBoss::UpdateIdle(const f32 t) {
    FaceTarget(0.0f);
    const f32 x = GetPosition().x, camX = CameraPosition().x, halfW = ViewHalfWidth();
    if (x < camX - halfW + kKingAttacksEdge) {
        FaceRight();
    } else if (x > camX + halfW - kKingAttacksEdge) {
        FaceLeft();
    }
    if (t < IdleWait(m_reworked, m_longWait)) return;
    m_longWait = false;
    m_state.SetState(ChooseFromIdle(m_decision));
}

void DoroDoduzuBoss::UpdateCoronationLeap(const f32 dt) {
    const int32 frame = m_pAnim ? m_pAnim->GetFrame() : 1;
    if (!m_leapLaunched && frame >= 1) {
        m_leapLaunched = true;
        SetVelocityY(kKingAttacksLeapSpeed);
    }
    if (frame > 0 || !m_pAnim) {
        m_path.Update(dt);
        const tbVector3 p = GetPosition();
        const tbVector3 to(PathPoint().x, p.y, p.z);
        if (m_reworked) {
            SetVelocityX(dt > 0.0f ? (to.x - p.x) / dt : 0.0f);
        } else {
            MoveBodyTo(to, dt, true);
        }
    }
    if (m_leapLaunched && GetVelocity().y < 0.0f) m_state.SetState(kState_CoronationHang);
}

void DoroDoduzuBoss::UpdateCoronationHang() {
    SetVelocity(tbVector3());
    if (m_reworked && IsOverPit()) {
        MoveOverPit();
        return;
    }
    if (AnimEnded()) m_state.SetState(kState_CoronationDescend);
}

void DoroDoduzuBoss::UpdateSamuraiEnd() {
    if (!AnimEnded()) return;
    if (!m_reworked || IsOnGround()) {
        m_state.SetState(kState_Idle);
    } else {
        SetGravity(kGravity);
        SetVelocityY(-0.1f);
        m_afterTurnState = kState_HopFall;
        m_state.SetState(kState_Turn);
    }
}

void DoroDoduzuBoss::UpdateRatThrow(const f32 t) {
    if (IsOverPit()) {
        MoveOverPit();
    } else if (!AnimEnded()) {
        SetVelocityX(0.0f);
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = 0.0f;
    } else if (m_pAnim && !m_pAnim->IsPlaying("coronation_descend")) {
        Play("coronation_descend", -1);
        SetVelocityY(-kKingAttacksLeapSpeed);
        SetGravity(kGravity);
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f && t > 0.1f) m_state.SetState(kState_Slam);
}

void DoroDoduzuBoss::UpdateAttack(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Idle: UpdateIdle(t); break;
        case kState_HopRise:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_HopFall);
            break;
        case kState_HopFall:
            if (IsOnGround()) m_state.SetState(kState_HopLand);
            break;
        case kState_HopLand:
            if (t >= (m_reworked ? 0.025f : 0.05f)) m_state.SetState(AfterHopLanding(m_decision));
            break;
        case kState_CoronationLeap: UpdateCoronationLeap(dt); break;
        case kState_CoronationHang: UpdateCoronationHang(); break;
        case kState_CoronationDescend:
            if (IsOnGround()) m_state.SetState(kState_Slam);
            break;
        case kState_Slam:
            if (AnimEnded() && t > 0.8f) m_state.SetState(m_reworked ? kState_Idle : kState_CoronationWalk);
            break;
        case kState_CoronationWalk:
            SetVelocityX(ApplyFacing(4.0f));
            if (IsAnyPlayerNear(4.0f)) m_state.SetState(kState_CoronationHit);
            break;
        case kState_CoronationHit:
        case kState_ProclamationOutro:
            if (AnimEnded()) m_state.SetState(kState_Idle);
            break;
        case kState_ProclamationIntro:
            if (AnimEnded()) m_state.SetState(kState_Proclamation);
            break;
        case kState_Proclamation:
            if (t > (m_reworked ? 3.0f : 5.0f)) m_state.SetState(kState_ProclamationOutro);
            break;
        case kState_SamuraiIntro:
            if (AnimEnded()) m_state.SetState(kState_SamuraiPose);
            break;
        case kState_SamuraiPose:
            if (t > 0.5f) m_state.SetState(kState_SamuraiDash);
            break;
        case kState_SamuraiDash: UpdateSamuraiDash(dt); break;
        case kState_SamuraiEnd: UpdateSamuraiEnd(); break;
        case kState_PitLift:
            m_path.Update(dt);
            MoveBodyTo(PathPoint(), dt, false);
            if (m_path.IsDone()) m_state.SetState(kState_CardPockets);
            break;
        case kState_CardPockets: UpdateCardPockets(dt); break;
        case kState_RatThrow: UpdateRatThrow(t); break;
        default: break;
    }
}

void DoroDoduzuBoss::UpdateSlashFlash(f32 dt) {
    if (m_slashFlash <= 0.0f) return;
    const bool reduced = (g_saveRecord.uScreenEffectType & kKingAttacksReducedFlashing) != 0;
    if (!reduced && m_flashDraw) {
        const tbVector3 c = CameraPosition();
        m_flashDraw->AddRect(tbShape(tbVector3(c.x, c.y, -10.0f), ViewHalfWidth(), ViewHalfHeight(), 0.0f),
                             kKingAttacksWhite, true);
        ++m_slashFlashFrames;
    }
    m_slashFlash -= dt;
}

void DoroDoduzuBoss::UpdateSamuraiDash(f32 dt) {
    if (m_slashLanded && !m_slashStarted) {
        m_slashStarted = true;
        m_slashFlash = kKingAttacksFlashTime;
        Play("samuraiSlash", 1);
    }
    UpdateSlashFlash(dt);
    if (m_slashStarted && m_pAnim && m_pAnim->IsPlaying("samuraiSlash") && AnimEnded()) Play("samuraiSlashLoop", 1);
    m_path.Update(dt);
    const tbVector3 p = GetPosition();
    const tbVector3 to(PathPoint().x, p.y, p.z);
    if (m_reworked) {
        const f32 lo = m_arena.GetMin().x + kKingAttacksDashWall, hi = m_arena.GetMax().x - kKingAttacksDashWall;
        if (IsTouchingWallAhead() && p.x > lo && p.x < hi) {
            // A raised floor piece in the way: he hops over it.
            if (m_pBody) m_pBody->ClearMovement();
            SetVelocity(tbVector3(ApplyFacing(5.0f), 50.0f, 0.0f));
        } else {
            MoveBodyTo(to, dt, false);
        }
    } else {
        MoveBodyTo(to, dt, true);
    }
    if (m_path.IsDone()) m_state.SetState(kState_SamuraiEnd);
}

void DoroDoduzuBoss::ThrowPocketCards() {
    tbEnv* env = GetEnv();
    if (!env) return;
    Sound(kSound_CardDrop);
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    const char* nodes[2] = {"pocket_left", "pocket_right"};
    for (int32 i = 0; i < 2; ++i) {
        tbVector3 at = GetPosition();
        if (m_pAnim && m_pAnim->HasNode(nodes[i])) at = GetPosition() + m_pAnim->GetNodePosition(nodes[i]) + offset;
        auto* card = new (std::nothrow) DoroDoduzuBossCard(env, at, at, i == 0, 0.0f, false);
        if (!card) continue;
        const f32 vx = i == 0 ? -5.0f : 5.0f;
        card->Throw(IsFacingLeft() ? -vx : vx, 4.0f, 0.0f);
        env->AddActor(card);
    }
}

void DoroDoduzuBoss::UpdateCardPockets(f32 dt) {
    m_cardTimer -= dt;
    if (m_cardTimer <= 0.0f) {
        m_cardTimer = tbRandom::Range(1.1f, 1.2f);
        ThrowPocketCards();
    }
    m_reaimTimer -= dt;
    if (m_reaimTimer <= 0.0f) {
        AimPockets();
        m_reaimTimer = tbRandom::Range(0.3f, 0.4f);
    }
    const bool wasLeft = IsFacingLeft();
    FaceTowardX(m_aim.x);
    if (m_turnTimer > 0.0f) m_turnTimer -= dt;
    if (IsFacingLeft() != wasLeft && m_turnTimer <= 0.0f) {
        m_turnTimer = 0.1f;
        m_turnSoundTimer = 0.6f;
        m_turnSoundLeft = IsFacingLeft();
    }
    if (m_turnSoundTimer > 0.0f) {
        m_turnSoundTimer -= dt;
        // Only a turn he keeps to is heard.
        if (m_turnSoundTimer <= 0.0f && IsFacingLeft() == m_turnSoundLeft) Sound(kSound_PropRatTurn);
    }
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        body->m_acceleration.x = ApplyFacing(kKingAttacksHoverPush);
        tbVector3 v = body->GetVelocity();
        v.x = std::clamp(v.x, -kKingAttacksHoverSpeed, kKingAttacksHoverSpeed);
        body->SetVelocity(v);
    }
    UpdateWobble();
    const tbVector3 p = GetPosition();
    SetVelocityY(dt > 0.0f ? (m_hoverBase.y + m_wobbleValue - p.y) / dt : 0.0f);
    if (m_state.GetTimeInState() >= 6.0f || m_cardHits > 2) m_state.SetState(kState_RatThrow);
}
