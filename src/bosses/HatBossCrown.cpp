// The hat boss's crown phase in the king campaign: the leap to the arena's middle and the
// crowning on his stone, then the sword: runs, slashes, jumps with shockwaves, wall-to-wall
// dashes, the horse charge and, once he is worn down, the flying carpet.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/HatBoss.h"
#include "bosses/HatBossCarpet.h"
#include "bosses/HatBossHorse.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "enemies/OrbitProjectile.h"
#include "enemies/Projectile.h"
#include "enemies/ProjectileTweenComponent.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kCrownLeapGravity = -67.2f, kCrownLeapUp = 36.0f;
constexpr f32 kCrownRise = 1.3f;
constexpr f32 kCrownRunSpeed = 11.75f;
constexpr f32 kCrownJumpUp = 42.0f, kCrownJumpSpeed = 17.0f, kCrownJumpAfterHorse = 10.0f;
constexpr f32 kCrownDashX = 44.0f, kCrownDashY = 11.0f;
constexpr f32 kCrownDropGravity = -134.4f, kCrownDropUp = 40.0f;
constexpr f32 kCrownHorseSpeed = 26.0f, kCrownHorseTop = 26.5f, kCrownHorseBrake = 41.0f, kCrownHorseTurn = 9.0f;
/// Rising slower than this, a jump shows its fall pose.
constexpr f32 kCrownFallPoseSpeed = 2.0f;
/// He leaves the view this long before the horse brings him back.
constexpr f32 kCrownLeapOffTime = 1.4f;
/// The slash's closing sound comes at this time; a slash out of a run brakes at this rate.
constexpr f32 kCrownSlashEndSoundAt = 0.216667f, kCrownSlashBrake = -24.0f;
/// He clings to a wall this long; he dashes on only while he is no higher than this over the view's middle.
constexpr f32 kCrownClingTime = 0.266667f, kCrownClingTop = 1.6f;
/// The dash draws him to the front; falling from the wall he goes back to his usual depth.
constexpr f32 kCrownDropFallDepth = 2.0f;
/// The carpet's whoosh and the dash that follows its call, with the wall bounces that dash gets.
constexpr f32 kCrownCarpetWhooshAt = 0.4f, kCrownCarpetCallTime = 1.35f;
constexpr int32 kCrownCarpetBounces = 1;
constexpr f32 kCrownShockReach = 4.8f, kCrownShockTime = 0.25f, kCrownShockLife = 0.283333f;
constexpr int32 kCrownSound_Jump = 237, kCrownSound_Land = 246, kCrownSound_LandHeavy = 182;
constexpr int32 kCrownSound_Crowned = 697, kCrownSound_Stomp = 772, kCrownSound_Slash = 327, kCrownSound_SlashEnd = 328;
constexpr int32 kCrownSound_Dash = 820, kCrownSound_Horse = 696, kCrownSound_HorseTurn = 241;
constexpr int32 kCrownSound_Carpet = 247, kCrownSound_CarpetWhoosh = 334, kCrownSound_CarpetHum = 588;
constexpr int32 kCrownSound_Billow = 142;
constexpr uint32 kCrownFilterCategory = 16, kCrownFilterMask = 0x82C7;
constexpr f32 kCrownTwoPi = 6.2831853f;
constexpr int32 kCrownTintLines = 8;
constexpr f32 kCrownTintDepth = 10.0f, kCrownTintMargin = 1.6f;
constexpr uint32 kCrownTintColour = 0xFF000000u;
constexpr f32 kCrownSparkLow = -2.4f, kCrownSparkHigh = 12.8f, kCrownSparkWidth = 2.4f, kCrownSparkNarrowing = 1.3f;
const tbVector3 kCrownStoneOffset(0.0f, -1.4f, 0.0f);

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

f32 HatBoss::DropLandingX(uint32 bits, f32 targetX, f32 bossX, f32 facing, const tbShape& bounds) {
    const f32 centreX = bounds.GetCenterRef().x, minX = bounds.GetMin().x, maxX = bounds.GetMax().x;
    f32 preferred = targetX, fallback = centreX;
    switch (bits & 3u) {
        case 0: fallback = centreX + 6.4f * facing; break;
        case 1: preferred = targetX <= bossX ? targetX + 6.4f : targetX - 6.4f; break;
        case 2: fallback = centreX - 6.4f * facing; break;
        default: preferred = targetX < bossX ? targetX - 6.4f : targetX + 6.4f; return preferred;
    }
    const f32 distance = std::fabs(preferred - bossX);
    return (preferred > minX && preferred < maxX && distance > 1.6f && distance < 32.0f) ? preferred : fallback;
}

f32 HatBoss::GallopPause(uint32 step) {
    static constexpr f32 kPauses[3] = {0.233333f, 0.15f, 0.05f};
    return kPauses[step % 3];
}

// --- Helpers -------------------------------------------------------------------------------------

HatBossHorse* HatBoss::GetHorse() const { return static_cast<HatBossHorse*>(m_horse.Get()); }

HatBossCarpet* HatBoss::GetCarpet() const { return static_cast<HatBossCarpet*>(m_carpet.Get()); }

bool HatBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

tbShape HatBoss::ViewBounds() const {
    tbShape view(GetPosition(), 16.0f, 9.0f, 1.0f);
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    return view;
}

void HatBoss::SpawnShockwaves() {
    tbEnv* env = GetEnv();
    if (m_carpet.Get() || !env) return;
    ProjectileParams params;
    params.anbPath = "effects/spinAttackProjectile.anb";
    params.animName = "projectile";
    params.attackMask = 5;
    params.collisionCategory = 0;
    params.collisionMask = 5;
    params.size = tbVector3(0.3f, 0.3f, 0.0f);
    params.lifetime = kCrownShockLife;
    params.flags = 12;
    params.attack = kShockwaveAttack;
    params.attack.m_pAttacker = this;
    const tbVector3 anim = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    const tbVector3 at = GetPosition() + tbVector3(anim.x, anim.y + 0.01f, 0.0f);
    // One attack id for both: a hero struck by one wave is not struck again by the other.
    const int32 id = m_combat.GetAttackData().GetId();
    for (int32 i = 0; i < 2; ++i) {
        const f32 d = i == 0 ? 1.0f : -1.0f;
        auto* wave = new (std::nothrow) Projectile(env, at, tbVector3(), params);
        if (!wave) continue;
        if (tbAnimComponent* waveAnim = wave->GetAnim()) {
            tbVector3 o = waveAnim->GetOffset();
            o.y = -0.3f;
            waveAnim->SetOffset(o);
        }
        if (i == 1) wave->FaceLeft();
        wave->SetAttackId(id);
        env->AddActor(wave);
        if (tbPhysicsComponentBox2D* body = wave->GetPhysics()) {
            // The tween takes the way to go, not the point to reach: each wave slides 4.8 along the floor.
            auto* tween = new (std::nothrow)
                ProjectileTweenComponent(body, 21, kCrownShockTime, kCrownShockReach * d, 0.0f, 0.0f);
            if (tween) wave->AddComponent(tween, true);
        }
    }
}

void HatBoss::SpawnCarpetBillows() {
    HatBossCarpet* carpet = GetCarpet();
    if (!carpet) return;
    Sound(kCrownSound_Billow);
    carpet->SpawnBillows(GetPosition());
}

void HatBoss::LandCrownJump() {
    Sound(kCrownSound_Stomp);
    SpawnCarpetBillows();
    SpawnShockwaves();
    SetVelocity(tbVector3());
    Play("crownJumpLand", 1);
    Shake(5.0f, 0.4f);
}

void HatBoss::EndHorseCharge(int32 next) {
    // The horse is read only through its watched reference: a removed horse is never touched.
    if (HatBossHorse* horse = GetHorse()) horse->Dismount();
    m_horse.Set(nullptr);
    m_combat.SetAttackEnabled(false);
    m_afterHorse = true;
    m_state.SetState(next);
}

// --- States --------------------------------------------------------------------------------------

void HatBoss::EnterCrown(int32 state) {
    const int32 previous = m_state.GetPreviousState();
    tbEnv* env = GetEnv();
    const tbShape view = ViewBounds();
    const f32 f = ApplyFacing(1.0f);
    if (state != kState_CrownJumpIn && state != kState_CrownJumpBack) m_afterHorse = previous == kState_HorseCharge;
    switch (state) {
        case kState_CrownLeap: EnterCrownLeap(); break;
        case kState_CrownSummon: EnterCrownSummon(); break;
        case kState_CrownIdle:
            Play("crownIdle", -1);
            m_hatKind = kHat_Crown;
            break;
        case kState_CrownRun:
            Play("crownRun", -1);
            SetVelocityX(ApplyFacing(kCrownRunSpeed));
            SetTouch();
            m_runHits = 0;
            break;
        case kState_CrownJumpIn:
        case kState_CrownJumpBack: EnterCrownJump(state, previous, view); break;
        case kState_CrownLeapOff: EnterCrownLeapOff(view); break;
        case kState_CrownSlash: EnterCrownSlash(previous); break;
        case kState_SwordDash:
            Play("crownJumpSword", -1);
            SetDepth(-0.5f);
            if (previous != kState_WallCling) FaceTarget(1.6f);
            // A dash starts away from the target, and after a cling away from the wall.
            TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
            Sound(kCrownSound_Dash);
            break;
        case kState_WallCling:
            Play("crownJumpWall", -1);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            Sound(kCrownSound_Dash);
            break;
        case kState_DropJump: EnterDropJump(env); break;
        case kState_HorseCharge: EnterHorseCharge(env, f); break;
        case kState_CarpetCall: EnterCarpetCall(env, view); break;
        default: break;
    }
}

void HatBoss::EnterCrownLeap() {
    Play("jumpRise", -1);
    m_combat.SetAttackEnabled(false);
    SetGravity(kCrownLeapGravity);
    const tbVector3 camera = GetCameraPosition();
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), tbVector3(camera.x, GetPosition().y, 0.0f),
                                                      kCrownLeapGravity, kCrownLeapUp, true));
    m_hatKind = kHat_Crown;
    m_attackStep = 0;
    Sound(kCrownSound_Jump);
    SetAttackBoxes(1);
    ReleaseChildren();
}

void HatBoss::EnterCrownSummon() {
    if (!m_screenTint) {
        m_screenTint = new (std::nothrow) tbShapeDraw(&passWorld, 0, kCrownTintLines);
        if (m_screenTint) {
            m_screenTint->SetPosition(tbVector3(0.0f, 0.0f, kCrownTintDepth));
            AddComponent(m_screenTint, true);
        }
    }
    m_haloSparkTimer = 0.0f;
    Play("crownSummonIntro", 1);
    m_hopFrom = GetPosition();
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(40, 0.3f);
    SetGravity(0.0f);
    m_bouncesLeft = 0;
    if (!m_stoneAnim) {
        const tbVector3 offset = (m_pAnim ? m_pAnim->GetOffset() : tbVector3()) + kCrownStoneOffset;
        m_stoneAnim =
            LevelObjectUtil::AddSprite(this, "enemies/hatRuzezeStone.anb", tbVector3(offset.x, offset.y, 2.01f));
        if (m_stoneAnim) m_stoneAnim->PlaySequence("idle", -1, 1.0f, false);
    }
    if (!m_haloAnim) {
        const tbVector3 offset = (m_pAnim ? m_pAnim->GetOffset() : tbVector3()) + tbVector3(-0.2f, 0.0f, 4.0f);
        m_haloAnim = LevelObjectUtil::AddSprite(this, "enemies/hatRuzezeHalo.anb", offset);
        if (m_haloAnim) m_haloAnim->SetVisible(false);
    }
    SetProgress(7.0f);
}

void HatBoss::EnterCrownJump(int32 state, const int32 previous, const tbShape& view) {
    Sound(kCrownSound_Jump);
    Play("crownJumpRise", -1);
    SetVelocityY(kCrownJumpUp);
    SetGravity(kGravity);
    m_afterHorse = previous == kState_HorseCharge;
    if (m_afterHorse && !IsOnScreen(0.0f)) {
        tbVector3 p = GetPosition();
        p.x = std::fmax(view.GetMin().x - 2.4f, std::fmin(p.x, view.GetMax().x + 2.4f));
        PlaceAt(p);
    }
    if (state == kState_CrownJumpIn) {
        FaceScreenCenter();
    } else if (m_afterHorse) {
        FaceAwayFromScreenCenter();
    } else {
        FaceTarget(0.0f);
    }
}

void HatBoss::EnterCrownLeapOff(const tbShape& view) {
    Play("crownJumpRise", -1);
    FaceAwayFromScreenCenter();
    m_hopFrom = GetPosition();
    gkEnv* screen = GetScreen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    m_hopTo = spawns ? spawns->GetMarkerPosition("hat_5") : GetPosition();
    m_hopTo.y -= (m_pAnim ? m_pAnim->GetOffset().y : 0.0f) - 0.3f;
    m_hopTo.x = IsFacingLeft() ? view.GetMin().x - 4.8f : view.GetMax().x + 4.8f;
    Sound(kCrownSound_Jump);
    SetGravity(kGravity);
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_hopTo, kGravity, kCrownDropUp, true));
    SetFilter(0, 0);
}

void HatBoss::EnterCrownSlash(const int32 previous) {
    Play("crownSlash", 1);
    SetVelocityX(0.0f);
    {
        AttackDef attack = kCrownSlash;
        attack.m_pAttacker = this;
        m_combat.SetAttack(attack);
    }
    SetAttackBoxes(2);
    Sound(kCrownSound_Slash);
    if (previous == kState_CrownRun) {
        SetVelocityX(ApplyFacing(kCrownRunSpeed));
    } else {
        FaceTarget(0.8f);
        SetVelocityX(0.0f);
    }
}

void HatBoss::EnterDropJump(tbEnv* env) {
    Play("crownJumpRise", -1);
    TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
    Sound(kCrownSound_Jump);
    gkEnv* screen = GetScreen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    m_hopTo = spawns ? spawns->GetMarkerPosition("hat_5") : GetPosition();
    m_hopTo.y -= m_pAnim ? m_pAnim->GetOffset().y : 0.0f;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbShape bounds = camera ? camera->GetBoundsOverride() : m_arenaBounds;
    m_hopTo.x = DropLandingX(m_crownJumpCount, GetTargetPosition().x, GetPosition().x, ApplyFacing(1.0f), bounds);
    SetGravity(kCrownDropGravity);
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_hopTo, kCrownDropGravity, kCrownDropUp, false));
    SetDepth(-0.5f);
    ++m_crownJumpCount;
}

void HatBoss::EnterHorseCharge(tbEnv* env, const f32 f) {
    Play("horseMove", -1);
    if (!m_horse.Get() && env) {
        const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
        auto* horse = new (std::nothrow) HatBossHorse(env, this, GetPosition() + offset, tbVector3(f, 0.0f, 0.0f));
        if (horse) {
            if (tbAnimComponent* anim = horse->GetAnim()) anim->SetOffset(offset + tbVector3(0.0f, 0.0f, 0.1f));
            env->AddActor(horse);
            m_horse.Set(horse);
        }
    }
    SetVelocity(tbVector3(ApplyFacing(kCrownHorseSpeed), 0.0f, 0.0f));
    SetGravity(0.0f);
    m_horseTimer = 0.0f;
    m_horseStep = 0;
    m_hopFrom = GetPosition();
    Sound(kCrownSound_Horse);
    if (HatBossHorse* horse = GetHorse()) {
        if (tbAnimComponent* anim = horse->GetAnim()) anim->PlaySequence("horseMove", -1, 1.0f, false);
    }
}

void HatBoss::EnterCarpetCall(tbEnv* env, const tbShape& view) {
    FaceScreenCenter();
    Play("crownDeclare", 1);
    if (env) DebrisEffect::SpawnBurst(env, GetPosition());
    gkEnv* screen = GetScreen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    tbVector3 start = spawns ? spawns->GetMarkerPosition("hat_5") : GetPosition();
    const bool fromLeft = GetCameraPosition().x >= GetPosition().x;
    start.x = fromLeft ? view.GetMin().x - 1.6f : view.GetMax().x + 1.6f;
    if (env && !m_carpet.Get()) {
        auto* carpet =
            new (std::nothrow) HatBossCarpet(env, this, start, tbVector3(fromLeft ? 1.0f : -1.0f, 0.0f, 0.0f));
        if (carpet) {
            env->AddActor(carpet);
            m_carpet.Set(carpet);
        }
    }
    Sound(kCrownSound_Carpet);
    Sound(kCrownSound_CarpetWhoosh);
    PlaySoundPitched(kCrownSound_CarpetHum, -1.0f, 0.1f);
}

void HatBoss::UpdateCrown(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_CrownLeap: UpdateCrownLeap(t); break;
        case kState_CrownSummon: UpdateCrownSummon(); break;
        case kState_CrownIdle: UpdateCrownIdle(); break;
        case kState_CrownRun: UpdateCrownRun(); break;
        case kState_CrownJumpIn:
        case kState_CrownJumpBack: UpdateCrownJump(state); break;
        case kState_CrownLeapOff:
            if ((Playing("crownJumpRise") || Playing("crownJumpFall")) && GetVelocity().y <= kCrownFallPoseSpeed) {
                Play("crownJumpFall", -1);
            }
            if (t > kCrownLeapOffTime) {
                PlaceAt(m_hopTo);
                FaceScreenCenter();
                m_state.SetState(kState_HorseCharge);
            }
            break;
        case kState_CrownSlash: UpdateCrownSlash(); break;
        case kState_SwordDash: {
            SetVelocity(tbVector3(ApplyFacing(kCrownDashX), kCrownDashY, 0.0f));
            const tbPhysicsCharacterBox2D* body = GetCharacter();
            if (body && body->IsTouchingWall(IsFacingLeft())) m_state.SetState(kState_WallCling);
            break;
        }
        case kState_WallCling: UpdateWallCling(t); break;
        case kState_DropJump: UpdateDropJump(); break;
        case kState_HorseCharge: UpdateHorseCharge(); break;
        case kState_CarpetCall:
            if (m_state.PassedTime(kCrownCarpetWhooshAt)) Sound(kCrownSound_CarpetWhoosh);
            if (t > kCrownCarpetCallTime) {
                m_bouncesLeft = kCrownCarpetBounces;
                m_state.SetState(kState_SwordDash);
            }
            break;
        default: break;
    }
}

void HatBoss::UpdateCrownLeap(f32 t) {
    for (int32 i = 0; i < kHatSlots; ++i) {
        if (OrbitProjectile* hat = GetHat(i)) {
            const tbVector3& p = GetPosition();
            hat->SetOrbitCenter(p.x, p.y, p.z);
        }
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f && t > 0.0f) {
        const tbPhysicsCharacterBox2D* body = GetCharacter();
        if (!body || !body->WasOnGround()) {
            Sound(kCrownSound_Land);
            Play("jumpLand", 1);
            SetVelocity(tbVector3());
            FaceRight();
            m_state.SetState(kState_CrownSummon);
        }
    }
}

void HatBoss::UpdateCrownSlash() {
    if (m_state.PassedTime(kCrownSlashEndSoundAt)) Sound(kCrownSound_SlashEnd);
    if (m_state.GetPreviousState() == kState_CrownRun && m_pAnim && m_pAnim->GetBoolNode("motion", false) &&
        GetVelocity().x != 0.0f) {
        SetAccelerationX(ApplyFacing(kCrownSlashBrake));
    }
    StopRule();
    if (AnimEnded()) {
        if (m_combat.HasAttackLanded() && IsFacingTarget()) TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
        m_state.SetState(kState_CrownRun);
    }
}

void HatBoss::UpdateWallCling(f32 t) {
    if (t < kCrownClingTime) return;
    // He bounces on from wall to wall while bounces are left and the dash has not carried him
    // high over the view's middle.
    if (m_bouncesLeft > 0 && GetPosition().y <= GetCameraPosition().y + kCrownClingTop) {
        --m_bouncesLeft;
        m_state.SetState(kState_SwordDash);
    } else {
        m_state.SetState(kState_DropJump);
    }
}

void HatBoss::UpdateDropJump() {
    if (Playing("crownJumpRise") || Playing("crownJumpFall")) {
        if (GetVelocity().y <= kCrownFallPoseSpeed) {
            SetDepth(kCrownDropFallDepth);
            Play("crownJumpFall", -1);
        }
    } else if (Playing("crownJumpLand") && AnimEnded()) {
        m_state.SetState(kState_CrownIdle);
    }
    if (IsOnGround() && !Playing("crownJumpLand") && GetVelocity().y <= 0.0f) {
        LandCrownJump();
        FaceTarget(0.0f);
    }
}

void HatBoss::UpdateCrownSummon() {
    const f32 dt = m_state.GetDeltaTime();
    const bool haloShown = m_haloAnim && m_haloAnim->IsVisible();
    if (m_screenTint && haloShown) {
        // The view is framed in black while the halo shines.
        const tbShape view = ViewBounds();
        const tbVector3 camera = GetCameraPosition();
        const tbShape frame(tbVector3(camera.x, camera.y, 0.0f), view.GetHalfExtentsRef().x + kCrownTintMargin,
                            view.GetHalfExtentsRef().y + kCrownTintMargin, 0.0f);
        m_screenTint->AddRect(frame, kCrownTintColour, false);
    }
    if (haloShown && m_haloAnim->IsPlaying("idle")) {
        if (m_haloSparkTimer <= 0.0f) {
            const f32 dy = tbRandom::Range(kCrownSparkLow, kCrownSparkHigh);
            const f32 w =
                dy > 0.0f ? kCrownSparkWidth - (dy / kCrownSparkHigh) * kCrownSparkNarrowing : kCrownSparkWidth;
            const tbVector3& p = GetPosition();
            DebrisEffect::SpawnHaloSpark(GetEnv(), tbVector3(p.x + tbRandom::Range(-w, w), p.y + dy, p.z));
            m_haloSparkTimer = 1.0f / 60.0f;
        } else {
            m_haloSparkTimer -= dt;
        }
    }
    if (Playing("crownSummonIntro") && m_pAnim) {
        if (m_pAnim->HasNode("rise")) {
            m_tween.Update(dt);
            PlaceAt(m_hopFrom + tbVector3(0.0f, kCrownRise * m_tween.m_value, 0.0f));
            if (m_tween.IsDone()) {
                bool anyHeld = false;
                GrabHats(&anyHeld);
            } else {
                for (int32 i = 0; i < kHatSlots; ++i) {
                    if (OrbitProjectile* hat = GetHat(i)) {
                        const tbVector3& p = GetPosition();
                        hat->SetOrbitCenter(p.x, p.y, p.z);
                    }
                }
            }
        }
        if (m_pAnim->HasNode("halo") && m_haloAnim && !m_haloAnim->IsVisible()) {
            m_haloAnim->SetVisible(true);
            m_haloAnim->PlaySequence("intro", 1, 1.0f, false);
        }
    }
    if (Playing("crownSummonBrandish") && m_pAnim) {
        if (m_pAnim->HasNode("lower")) {
            m_tween.Update(dt);
            PlaceAt(m_hopFrom + tbVector3(0.0f, kCrownRise * (1.0f - m_tween.m_value), 0.0f));
        }
        if (m_pAnim->HasNode("noHalo") && m_haloAnim && !m_haloAnim->IsPlaying("outro")) {
            m_haloAnim->PlaySequence("outro", 1, 1.0f, false);
            SetAttackBoxes(1);
        }
    }
    if (m_haloAnim && m_haloAnim->GetLoopsRemaining() == 0) {
        if (m_haloAnim->IsPlaying("intro")) {
            m_haloAnim->PlaySequence("idle", -1, 1.0f, false);
            SetAttackBoxes(2);
        } else if (m_haloAnim->IsPlaying("outro")) {
            m_haloAnim->SetVisible(false);
        }
    }
    if (!AnimEnded()) return;
    if (Playing("crownSummonIntro")) {
        Sound(kCrownSound_Land);
        Sound(kCrownSound_LandHeavy);
        Sound(kCrownSound_Crowned);
        m_combat.SetAttackEnabled(true);
        Play("crownSummonSwordIdle", 3);
        m_combat.RefillHealth();
        // The hats the hand missed go with the crowning.
        RemoveHats();
        m_hatCount = 0;
    } else if (Playing("crownSummonSwordIdle")) {
        FaceTarget(0.0f);
        Play("crownSummonBrandish", 1);
        m_tween.m_begin = 0.0f;
        m_tween.m_change = 1.0f;
        m_tween.Start(40, 0.8f);
    } else {
        SetGravity(kGravity);
        m_state.SetState(kState_CrownIdle);
    }
}

void HatBoss::UpdateCrownIdle() {
    const int32 previous = m_state.GetPreviousState();
    const bool afterJump =
        previous == kState_CrownJumpIn || previous == kState_CrownJumpBack || previous == kState_DropJump;
    const bool wornDown = !m_carpet.Get() && m_combat.GetHealth() <= kCarpetHealth;
    f32 wait = 0.5f;
    if (previous == kState_CrownSummon) {
        wait = 0.666667f;
    } else if (wornDown) {
        wait = 0.333333f;
    } else if (m_attackStep == 5) {
        wait = 0.566667f;
    } else if (afterJump) {
        wait = 0.133333f;
    }
    if (m_state.GetTimeInState() < wait) return;
    if (wornDown) {
        m_state.SetState(kState_CarpetCall);
    } else if (m_attackStep == 5) {
        m_state.SetState(kState_CrownLeapOff);
        m_attackStep = 0;
    } else if (afterJump && IsTargetInRangeX(8.96f, false) && !IsTargetInRangeX(4.0f, false) &&
               (m_attackStep == 0 || m_attackStep == 2)) {
        ++m_attackStep;
        m_state.SetState(kState_CrownSlash);
    } else {
        m_state.SetState(kState_CrownRun);
    }
}

void HatBoss::UpdateCrownRun() {
    const f32 t = m_state.GetTimeInState();
    if (TouchesWall() || (!IsFacingTarget() && !IsTargetInRangeX(19.52f, false))) {
        TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
    }
    SetVelocityX(ApplyFacing(kCrownRunSpeed));
    if (m_attackStep == 0 || m_attackStep == 2) {
        if (t > 0.0833333f && IsFacingTarget() && IsTargetInRangeX(9.28f, false)) {
            if (!IsTargetInRangeX(4.48f, false)) {
                m_state.SetState(kState_CrownSlash);
            } else if (t >= 0.6f) {
                m_state.SetState(IsTargetInRangeY(3.2f) ? kState_CrownJumpIn : kState_CrownJumpBack);
            }
        }
    } else if (m_attackStep == 5) {
        m_state.SetState(kState_CrownLeapOff);
    } else if (std::fabs(GetPosition().x - GetCameraPosition().x) <= 14.72f && t >= 1.16667f) {
        const bool keepRunning = IsFacingTarget() && IsTargetInRangeX(6.4f, false) && t < 3.0f && m_runHits <= 2;
        if (!keepRunning) {
            m_bouncesLeft = DashClings(m_crownJumpCount);
            m_state.SetState(kState_SwordDash);
        }
    }
    const int32 pending = m_state.GetPendingState();
    if (m_state.IsStatePending() && pending != kState_CrownJumpIn && pending != kState_CrownJumpBack) {
        m_attackStep = m_attackStep >= 5 ? 0 : m_attackStep + 1;
    }
}

void HatBoss::UpdateCrownJump(int32 state) {
    const f32 t = m_state.GetTimeInState();
    if (m_afterHorse && m_state.PassedTime(0.25f)) {
        const tbPhysicsCharacterBox2D* body = GetCharacter();
        if (body && body->GetMaskBits() == 0) SetFilter(kCrownFilterCategory, kCrownFilterMask);
    }
    if (!Playing("crownJumpLand")) {
        if (GetVelocity().y <= kCrownFallPoseSpeed && !Playing("crownJumpFall")) Play("crownJumpFall", 1);
        f32 w = kCrownJumpSpeed;
        if (m_afterHorse) {
            w = kCrownJumpAfterHorse;
            if (t < 0.05f) SetVelocityY(kCrownJumpUp);
            if (m_state.PassedTime(1.0f / 6.0f)) m_combat.SetAttackEnabled(true);
        }
        f32 vx = state == kState_CrownJumpIn ? ApplyFacing(w) : -ApplyFacing(w);
        if (IsPastScreenEdge(vx > 0.0f ? 1.0f : -1.0f, 0.4f)) vx = 0.0f;
        SetVelocityX(vx);
        if (IsOnGround() && GetVelocity().y <= 0.0f && t > 0.05f) LandCrownJump();
    }
    if (Playing("crownJumpLand") && AnimEnded()) m_state.SetState(kState_CrownIdle);
}

void HatBoss::UpdateHorseCharge() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    HatBossHorse* horse = GetHorse();
    auto playBoth = [&](const char* name, int32 loops) {
        Play(name, loops);
        if (horse && horse->GetAnim()) horse->GetAnim()->PlaySequence(name, loops, 1.0f, false);
    };
    if (AnimEnded()) {
        if (Playing("horseTurn")) {
            m_horseTimer = 0.0f;
            TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
            Sound(kCrownSound_HorseTurn);
        }
        playBoth("horseMove", -1);
    }
    tbVector3 p = GetPosition();
    p.y = m_hopFrom.y + 0.25f * std::sin(kCrownTwoPi * t);
    PlaceAt(p);
    m_combat.SetAttackEnabled(!(horse && horse->IsHurtFlashing()));
    if (Playing("horseMove") && (!IsFacingTarget() || m_horseTimer > 0.0f)) {
        m_horseTimer += dt;
        if (m_horseTimer >= GallopPause(m_horseStep)) {
            ++m_horseStep;
            SetAccelerationX(ApplyFacing(-kCrownHorseBrake));
            playBoth("horseIdle", -1);
        }
    }
    const f32 ax = GetAccelerationX();
    if (ax != 0.0f) {
        const f32 vx = std::fmax(-kCrownHorseTop, std::fmin(GetVelocity().x, kCrownHorseTop));
        SetVelocityX(vx);
        const bool against = (ax > 0.0f) == IsFacingLeft();
        if (against && std::fabs(vx) <= kCrownHorseTurn && !Playing("horseTurn")) {
            SpawnCarpetBillows();
            playBoth("horseTurn", 1);
        }
    }
    if (t >= kHorseChargeMin && IsFacingTarget() && std::fabs(GetVelocity().x) >= kCrownHorseSpeed &&
        IsOnScreen(0.8f)) {
        EndHorseCharge(kState_CrownJumpIn);
    } else if (!horse || horse->IsDead()) {
        EndHorseCharge(kState_CrownJumpBack);
    }
}
