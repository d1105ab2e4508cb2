#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DaveravEruzar.h"
#include "objects/LanternFlameManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

// The curios that hold a pose of their own: the death touch's charge and lunge, the healing
// skull's drain and toss, and the soul lantern's raised flame catcher.

const AttackDef DaveravEruzar::kDeathTouchAttack = {5.0f, 50.0f, {1.0f, 0.0f, 0.0f}, 0, 31, 0.0f, 2.0f, 0x2c00u};

namespace {

constexpr int32 kHeldCurio_DeathTouch = 15, kHeldCurio_Skull = 16, kHeldCurio_Lantern = 17;
constexpr uint32 kHeldPoseWord_Charge = 0x2400080u, kHeldPoseWord_Hold = 0x400080u;
constexpr uint32 kHeldAirTossFlags = 0x90000u;
constexpr uint32 kHeldTouchAttackFlags = 16u;
constexpr f32 kHeldHeavyStep = 14.0f;
/// The soul lantern's flames, plain and upgraded.
constexpr int32 kLanternFlamePalette = 423, kLanternFlamePaletteUpgraded = 424;

constexpr const char* kDeathTouchBundle = "playerDevedid/deathTouch.anb";
constexpr const char* kDeathTouchAuraBundle = "playerDevedid/deathTouchAura.anb";
constexpr const char* kDeathTouchAuraCostumeBundle = "playerDevedid/deathTouchAuraJS.anb";
constexpr f32 kTouchChargeTime = 0.36666667f, kTouchFastChargeTime = 0.09166667f;
constexpr int32 kTouchSession_Fast = 181;
constexpr f32 kTouchLungeSpeed = 28.0f, kTouchFastLungeExtra = 40.0f;
constexpr f32 kTouchProbeAhead = 0.3f, kTouchProbeUp = 0.3f;
constexpr uint32 kTouchProbeMask = 0x8287u;
constexpr f32 kTouchHeldTimer = 0.2f;
constexpr uint32 kTouchTweenCurve = 17;
constexpr f32 kTouchTweenTime = 0.3f;
constexpr int32 kTouchSound_Charge = 786, kTouchSound_ChargeB = 457, kTouchSound_Lunge = 787, kTouchSound_LungeB = 222;
constexpr int32 kTouchSound_Wave = 100, kTouchSound_WaveHit = 780;
constexpr uint32 kTouchWaveFlags = 22u;
constexpr f32 kTouchWaveLife = 0.23333333f, kTouchWaveSpeed = 20.0f;
const tbVector3 kTouchWaveOffset(3.7f, -1.0f, 0.0f);

constexpr const char* kSkullBundle = "playerDevedid/healingSkull.anb";
constexpr f32 kSkullSuckTime = 0.56666666f, kSkullHealTime = 0.6333333f, kSkullTossTime = 0.93333334f;
constexpr int32 kSkullHeal = 4, kSkullHealUpgraded = 6, kSkullHealBonus = 10;
constexpr int32 kSkullSession_Bonus = 178;
constexpr int32 kSkullSound_Pose = 109, kSkullSound_Heal = 284;
const tbVector3 kSkullDropOffset(0.8f, 1.6f, 0.0f);

constexpr const char* kLanternBundle = "playerDevedid/soulLantern.anb";
constexpr f32 kLanternCatchTime = 0.083333336f, kLanternPoseTime = 0.8f;
constexpr f32 kLanternAngle = 1.5707964f;
constexpr int32 kLanternSound_Pose = 775;

const tbTexture* HeldCurioPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// Plays `next` (endless, or `loops` times) on `anim` once `from` has run out.
void ContinueHeldSequence(tbAnimComponent* anim, const char* from, const char* next, int32 loops = -1) {
    if (anim && anim->HasFinished(from)) anim->PlaySequence(next, loops, 1.0f, true);
}

}  // namespace

bool DaveravEruzar::IsHeldCurioState(int32 state) {
    return state == kCurioState_DeathTouch || state == kCurioState_Skull || state == kCurioState_Lantern;
}

f32 DaveravEruzar::DeathTouchChargeTime() {
    return g_sessionManager.IsFlagSet(kTouchSession_Fast) ? kTouchFastChargeTime : kTouchChargeTime;
}

int32 DaveravEruzar::SkullHealAmount() {
    int32 heal = CurioUpgrade(kHeldCurio_Skull) ? kSkullHealUpgraded : kSkullHeal;
    if (g_sessionManager.IsFlagSet(kSkullSession_Bonus)) heal += kSkullHealBonus;
    return heal;
}

void DaveravEruzar::ShowPoseCopy(const char* bundle, int32 palette, const char* sequence, int32 loops) {
    m_poseCopyHidePending = false;
    if (!m_poseCopy) return;
    m_poseCopy->SetAnimResource(bundle);
    m_poseCopy->SetOverridePalette(HeldCurioPalette(palette));
    m_poseCopy->PlaySequence(sequence, loops, 1.0f, true);
    m_poseCopy->SetVisible(true);
}

void DaveravEruzar::EnterHeldCurio(int32 state) {
    const bool ground = IsOnGroundNow();
    if (!m_heavyThrow) {
        if (state != kCurioState_Skull) TurnToHeld();
        ClearAirMomentum();
    }
    ResetAttackMask();
    m_lungeBlock = false;
    m_curioReleased = false;
    SetVelocity(tbVector3());
    if (m_body) m_body->ClearMovement();
    SetBodyGravity(0.0f);
    g_saveSlot.rStats[CurioOfState(state) + 1] += GetCurioUseCost(CurioOfState(state));
    switch (state) {
        case kCurioState_DeathTouch: {
            m_flags.SetFlagWord(kHeldPoseWord_Charge);
            PlayAnim("deathTouchCharge", -1, 1.0f, 1);
            SetupCombatCore(kDeathTouchAttack, false);
            if (m_anim) m_anim->Update(0.0f);
            const int32 palette = GetCurioPalette15();
            ShowPoseCopy(kDeathTouchBundle, palette, "chargeClaw", -1);
            PlaySound(kTouchSound_Charge);
            PlaySound(kTouchSound_ChargeB);
            if (m_curioAnim) {
                const bool costume = BodySwap::GetVariantSetting(kBodySwapCharacter, m_playerIndex) == 2;
                m_curioAnim->SetAnimResource(costume ? kDeathTouchAuraCostumeBundle : kDeathTouchAuraBundle);
                m_curioAnim->SetOverridePalette(HeldCurioPalette(palette));
                m_curioAnim->PlaySequence("chargeEffect", -1, 1.0f, true);
                m_curioAnim->SetVisible(CurioUpgrade(kHeldCurio_DeathTouch) != 0);
            }
            m_combat.AddAttackMask(kHeldTouchAttackFlags);
            break;
        }
        case kCurioState_Skull:
            m_speedX = 0.0f;
            m_flags.SetFlagWord(kHeldPoseWord_Hold);
            PlayAnim(ground ? "useItem" : "useItemAir", 1, 1.0f, 1);
            PlaySound(kSkullSound_Pose);
            ShowPoseCopy(kSkullBundle, GetCurioPalette16(), "intro", 1);
            m_skullHealed = false;
            m_ordinaryState = false;
            SpendMagicForRelic(kHeldCurio_Skull);
            break;
        case kCurioState_Lantern: {
            m_speedX = 0.0f;
            m_flags.SetFlagWord(kHeldPoseWord_Hold);
            m_ordinaryState = false;
            PlayAnim(ground ? "useItem" : "useItemAir", 1, 1.0f, 1);
            PlaySound(kLanternSound_Pose);
            const bool upgraded = CurioUpgrade(kHeldCurio_Lantern) != 0;
            ShowPoseCopy(kLanternBundle, GetCurioPalette17(), upgraded ? "level2Intro" : "level1Intro", 1);
            m_lanternAngle = kLanternAngle * Facing();
            m_lanternSide = Facing();
            break;
        }
        default: break;
    }
}

void DaveravEruzar::UpdateHeldCurio(int32 state, f32 dt) {
    if (m_heavyThrow && (state != kCurioState_DeathTouch || m_state.GetTimeInState() < DeathTouchChargeTime())) {
        SetPosition(GetPosition() + tbVector3(kHeldHeavyStep, 0.0f, 0.0f));
    }
    switch (state) {
        case kCurioState_DeathTouch: UpdateDeathTouch(dt); break;
        case kCurioState_Skull: UpdateHealingSkull(); break;
        case kCurioState_Lantern: UpdateSoulLantern(); break;
        default: break;
    }
}

void DaveravEruzar::UpdateDeathTouch(f32 dt) {
    const f32 f = Facing();
    const f32 charge = DeathTouchChargeTime();
    const f32 time = m_state.GetTimeInState();
    const bool upgraded = CurioUpgrade(kHeldCurio_DeathTouch) != 0;
    if (time < charge) {
        if (!m_heavyThrow) ApplyFriction(m_move.runDecel / 18.0f * 60.0f * dt);
        if (upgraded) m_invulnBlinkTime = std::max(m_invulnBlinkTime, kTouchHeldTimer);
    }
    if (m_state.PassedTime(charge)) {
        PlaySound(kTouchSound_Lunge);
        PlaySound(kTouchSound_LungeB);
        PlayAnim("deathTouch", 1, 1.0f, 1);
        if (m_anim) m_anim->Update(dt);
        if (m_poseCopy) m_poseCopy->PlaySequence("attackClaw", 1, 1.0f, true);
        if (m_curioAnim) {
            m_curioAnim->SetAnimResource(kDeathTouchBundle);
            m_curioAnim->PlaySequence("attackEffect", 1, 1.0f, true);
            m_curioAnim->SetVisible(true);
        }
        m_pushTween.Start(kTouchTweenCurve, kTouchTweenTime);
        SpendMagicForRelic(kHeldCurio_DeathTouch);
        SetVelocity(tbVector3(GetBodyVelocity().x, 0.0f, 0.0f));
        SetBodyGravity(0.0f);
    }
    if (time >= charge && !m_knockback.IsRunning() && !m_lungeBlock) {
        bool free = true;
        if (IsOnGroundNow() && m_body) {
            tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
            const tbVector3 half = m_body->GetHalfExtents();
            const tbVector3 at = GetPosition() + tbVector3(kTouchProbeAhead * f, kTouchProbeUp, 0.0f);
            free = !world || !world->QueryShape(tbShape(at, half.x, half.y, 0.5f), kTouchProbeMask, 0, false, 0);
        }
        if (free) {
            f32 move = (1.0f - m_pushTween.m_value) * kTouchLungeSpeed * f;
            if (m_heavyThrow) move += kHeldHeavyStep;
            if (g_sessionManager.IsFlagSet(kTouchSession_Fast)) move += kTouchFastLungeExtra * f;
            if (m_body) m_body->AddMovementX(move);
        }
        if (m_pushTween.m_value >= 0.5f) ApplyGravity();
        if (m_curioAnim) m_curioAnim->ToggleVisible();
        m_pushTween.Update(dt);
    }
    // The upgraded touch sends its claw wave once, on the aura's release frame.
    if (upgraded && !m_curioReleased && m_curioAnim && m_curioAnim->IsPlaying("attackEffect") &&
        m_curioAnim->GetBoolNode("projectile", false)) {
        m_curioReleased = true;
        PlaySound(kTouchSound_Wave);
        ProjectileParams params;
        params.anbPath = kDeathTouchBundle;
        params.animName = "projectile";
        params.flags = kTouchWaveFlags;
        params.hitSound = kTouchSound_WaveHit;
        params.palette = GetCurioPalette15();
        params.attack = kDeathTouchAttack;
        params.lifetime = kTouchWaveLife;
        params.size = tbVector3(0.8f, 1.2f, 0.5f);
        tbVector3 velocity(kTouchWaveSpeed * Facing(), 0.0f, 0.0f);
        if (m_heavyThrow) velocity.x += kHeldHeavyStep;
        const tbVector3 centre = m_anim ? m_anim->GetOffset() : tbVector3();
        const tbVector3 at =
            GetPosition() + centre + tbVector3(kTouchWaveOffset.x * Facing(), kTouchWaveOffset.y, 0.0f);
        if (Projectile* wave = SpawnOwnProjectile(params, at, velocity)) {
            wave->GetCombat().SetAttackMask(m_combat.GetAttackMask());
            ModifyCombatCore(&wave->GetCombat(), true, false);
            wave->GetCombat().GetAttackData().SetAttacker(this);
        }
    }
    if (m_curioAnim && (m_curioAnim->HasFinished("attackEffect"))) m_curioAnim->SetVisible(false);
    UpdatePoseTint();
    if (m_anim && m_anim->HasFinished("deathTouch")) {
        if (IsOnGroundNow()) {
            OnTouchGround();
            RequestState(kPlayerState_Idle);
        } else {
            RequestState(kPlayerState_Fall);
        }
    }
}

void DaveravEruzar::UpdateHealingSkull() {
    const bool ground = IsOnGroundNow();
    if (m_state.PassedTime(kSkullSuckTime) && m_poseCopy) m_poseCopy->PlaySequence("suck", 1, 1.0f, true);
    if (m_state.PassedTime(kSkullHealTime)) {
        PlaySound(kSkullSound_Heal);
        Heal(SkullHealAmount());
        m_skullHealed = true;
    }
    ContinueHeldSequence(m_poseCopy, "intro", "held");
    ContinueHeldSequence(m_poseCopy, "suck", "huskHeld", 1);
    ContinueHeldSequence(m_anim, "useItem", "useItemHeld");
    ContinueHeldSequence(m_anim, "useItemAir", "useItemHeldAir");
    if (m_anim && (m_anim->HasFinished("tossSkull") || m_anim->HasFinished("tossSkullAir"))) {
        if (ground) {
            RequestState(kPlayerState_Idle);
        } else {
            m_airCurio = true;
            RequestState(kPlayerState_Fall);
        }
        return;
    }
    const bool air = m_anim && m_anim->IsPlaying("useItemHeldAir");
    const bool held = air || (m_anim && m_anim->IsPlaying("useItemHeld"));
    if (!held || m_state.GetTimeInState() < kSkullTossTime || m_curioReleased) return;
    ApplyGravity();
    m_ordinaryState = true;
    if (!ground && !m_heavyThrow) m_flags.SetFlags(kHeldAirTossFlags);
    m_curioReleased = true;
    PlayAnim(air ? "tossSkullAir" : "tossSkull", 1, 1.0f, 1);
    if (m_anim) m_anim->Update(0.0f);
    if (tbEnv* env = GetEnv()) {
        const tbVector3 at =
            GetPosition() + (m_anim ? m_anim->GetNodePosition("skull_point") + m_anim->GetOffset() : tbVector3());
        DebrisEffect::SpawnHealingSkull(env, at, -Facing(), Facing(), HeldCurioPalette(GetCurioPalette16()), false);
    }
    if (m_poseCopy) m_poseCopy->SetVisible(false);
}

void DaveravEruzar::UpdateSoulLantern() {
    ContinueHeldSequence(m_poseCopy, "level1Intro", "level1Held");
    ContinueHeldSequence(m_poseCopy, "level2Intro", "level2Held");
    if (m_state.PassedTime(kLanternCatchTime)) {
        SpendMagicForRelic(kHeldCurio_Lantern);
        if (m_lanternFlames && !m_lanternFlames->IsHolding()) {
            const int32 level = CurioUpgrade(kHeldCurio_Lantern);
            m_lanternFlames->Start(Facing(), level, level ? kLanternFlamePaletteUpgraded : kLanternFlamePalette);
        }
    }
    UpdatePoseTint();
    ContinueHeldSequence(m_anim, "useItem", "useItemHeld", 2);
    ContinueHeldSequence(m_anim, "useItemAir", "useItemHeldAir", 2);
    if (m_state.GetTimeInState() >= kLanternPoseTime) {
        RequestState(IsOnGroundNow() ? kPlayerState_Idle : kPlayerState_Fall);
    }
}

void DaveravEruzar::ExitHeldCurio(int32 left) {
    ApplyGravity();
    m_ordinaryState = true;
    if (left == kCurioState_DeathTouch) StopSound(kTouchSound_Charge, true);
    if (left != kCurioState_Skull) return;
    if (!m_curioReleased) {
        // A skull the pose let go of early still falls: full before it healed, a husk after.
        if (tbEnv* env = GetEnv()) {
            const tbVector3 at = GetPosition() + tbVector3(kSkullDropOffset.x * Facing(), kSkullDropOffset.y, 0.0f);
            DebrisEffect::SpawnHealingSkull(env, at, Facing(), Facing(), HeldCurioPalette(GetCurioPalette16()),
                                            !m_skullHealed);
        }
        m_curioReleased = true;
    }
    if (m_poseCopy) m_poseCopy->SetVisible(false);
}
