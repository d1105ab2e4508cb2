#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/Caltrops.h"
#include "heroes/DaveravEruzar.h"
#include "heroes/FighterData.h"
#include "heroes/ReboundStone.h"
#include "heroes/ScytheWheel.h"
#include "heroes/ThrowingSickle.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kCurio_Sickle = 13, kCurio_Wheel = 14, kCurio_Stone = 19, kCurio_Caltrops = 24;
constexpr int32 kCurioSession_FastSickle = 179, kCurioSession_FastWheel = 180;
constexpr f32 kCurioFastRate = 2.0f;
const tbVector3 kSickleReleaseOffset(0.0f, -0.8f, 0.0f);
constexpr f32 kSickleHeavyExtra = 12.0f, kSickleFastExtra = 10.0f;
const tbVector3 kWheelReleaseOffset(-0.6f, -0.4f, 0.0f);
constexpr f32 kWheelThrowX = 20.0f, kWheelThrowY = -20.0f, kWheelHeavyExtra = 14.0f;
constexpr uint32 kWheelPoseWord = 0x2400080u, kWheelAirReleaseFlags = 0x90000u;
constexpr int32 kCurioWheelPalette = 443, kCurioWheelPalette_Upgraded = 444;
constexpr int32 kWheelSound_Intro = 315;
const tbVector3 kStoneReleaseOffset(0.2f, -0.6f, 0.0f);
constexpr f32 kStoneHeavyExtra = 7.0f;
constexpr int32 kStoneSound_Pose = 109;
const tbVector3 kCaltropsReleaseOffset(0.0f, -0.2f, 0.0f);
constexpr f32 kCaltropsThrowX = 11.5f, kCaltropsThrowY = 19.0f, kCaltropsHeavyExtra = 14.0f;
constexpr int32 kCaltropsSound_Pose = 789;

}  // namespace

bool DaveravEruzar::IsThrownCurioState(int32 state) {
    return state == kCurioState_Sickle || state == kCurioState_Wheel || state == kCurioState_Stone ||
           state == kCurioState_Caltrops;
}

int32 DaveravEruzar::CurioUpgrade(int32 type) { return std::min<int32>(g_saveSlot.rSubWeaponUpgradeLevel[type], 1); }

void DaveravEruzar::EnterThrownCurio(int32 state) {
    const int32 curio = CurioOfState(state);
    m_curioReleased = false;
    // The statistic counts the use at once; the darkness is spent only when the object leaves.
    g_saveSlot.rStats[curio + 1] += GetCurioUseCost(curio);
    const bool ground = IsOnGroundNow();
    if (state == kCurioState_Wheel) {
        if (!m_heavyThrow) {
            TurnToHeld();
            ClearAirMomentum();
        }
        if (!ground) {
            SetVelocity(tbVector3());
            if (m_body) m_body->ClearMovement();
        }
        m_flags.SetFlagWord(kWheelPoseWord);
        const f32 rate = g_sessionManager.IsFlagSet(kCurioSession_FastWheel) ? kCurioFastRate : 1.0f;
        PlayAnim(ground ? "scytheWheelIntro" : "scytheWheelIntroAir", 1, rate, 1);
        if (m_poseCopy) {
            m_poseCopy->SetAnimResource(ScytheWheel::kBundle);
            if (PaletteManager::Exists()) {
                m_poseCopy->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(
                    CurioUpgrade(kCurio_Wheel) ? kCurioWheelPalette_Upgraded : kCurioWheelPalette, true));
            }
            m_poseCopy->PlaySequence("intro", -1, 1.0f, true);
            m_poseCopy->SetVisible(true);
        }
        m_poseCopyHidePending = false;
        PlaySound(kWheelSound_Intro);
        return;
    }
    SetFreeMoveFlags();
    const f32 rate =
        state == kCurioState_Sickle && g_sessionManager.IsFlagSet(kCurioSession_FastSickle) ? kCurioFastRate : 1.0f;
    PlayAnim(ground ? "useItem" : "useItemAir", 1, rate, 1);
    if (state == kCurioState_Stone) PlaySound(kStoneSound_Pose);
    if (state == kCurioState_Caltrops) PlaySound(kCaltropsSound_Pose);
}

void DaveravEruzar::UpdateThrownCurio(int32 state, f32 dt) {
    tbEnv* env = GetEnv();
    const f32 f = Facing();
    if (state == kCurioState_Wheel && m_heavyThrow)
        SetPosition(GetPosition() + tbVector3(kWheelHeavyExtra, 0.0f, 0.0f));
    const int32 next = m_anim ? m_anim->PeekFrameAfter(dt) : -1;
    const bool release = m_anim && !m_curioReleased && m_anim->GetBoolNode("projectile", false, next);
    if (release && env) {
        m_curioReleased = true;
        const tbVector3 point = GetPosition() + m_anim->GetNodePosition("projectile_point", next);
        switch (state) {
            case kCurioState_Sickle: {
                f32 extra = m_heavyThrow ? kSickleHeavyExtra : 0.0f;
                if (g_sessionManager.IsFlagSet(kCurioSession_FastSickle)) extra += f * kSickleFastExtra;
                ThrowingSickle::Def def;
                def.position = point + kSickleReleaseOffset;
                def.direction = tbVector3(f, 0.0f, 0.0f);
                def.owner = this;
                def.upgraded = CurioUpgrade(kCurio_Sickle) != 0;
                def.extraSpeedX = extra;
                auto* sickle = new ThrowingSickle(env, def);
                ModifyCombatCore(&sickle->GetCombat(), true, false);
                m_fighter.Register(FighterData::kGroup_Sickle, sickle);
                env->AddActor(sickle);
                SpendMagicForRelic(kCurio_Sickle);
                break;
            }
            case kCurioState_Wheel: {
                tbVector3 velocity(f * kWheelThrowX, kWheelThrowY, 0.0f);
                if (m_heavyThrow) velocity.x += kWheelHeavyExtra;
                const tbVector3 at = point + tbVector3(f * kWheelReleaseOffset.x, kWheelReleaseOffset.y, 0.0f);
                auto* wheel = new ScytheWheel(env, at, GetPosition(), velocity, CurioUpgrade(kCurio_Wheel) != 0,
                                              GetPlayerIndex());
                ModifyCombatCore(&wheel->GetCombat(), true, false);
                if (m_heavyThrow) wheel->DisableCollision();
                m_fighter.Register(FighterData::kGroup_Wheel, wheel);
                env->AddActor(wheel);
                ApplyGravity();
                SpendMagicForRelic(kCurio_Wheel);
                if (m_poseCopy) m_poseCopy->SetVisible(false);
                if (!m_heavyThrow && m_anim->IsPlaying("scytheWheelIntroAir")) m_flags.SetFlags(kWheelAirReleaseFlags);
                break;
            }
            case kCurioState_Stone: {
                SpendMagicForRelic(kCurio_Stone);
                auto* stone =
                    new ReboundStone(env, point + kStoneReleaseOffset, GetPosition(), tbVector3(f, 0.0f, 0.0f),
                                     CurioUpgrade(kCurio_Stone), m_heavyThrow ? kStoneHeavyExtra : 0.0f);
                ModifyCombatCore(&stone->GetCombat(), true, false);
                m_fighter.Register(FighterData::kGroup_Stone, stone);
                env->AddActor(stone);
                break;
            }
            case kCurioState_Caltrops: {
                SpendMagicForRelic(kCurio_Caltrops);
                tbVector3 velocity(f * kCaltropsThrowX, kCaltropsThrowY, 0.0f);
                if (m_heavyThrow) velocity.x += f * kCaltropsHeavyExtra;
                auto* caltrop = new Caltrops(env, point + kCaltropsReleaseOffset, GetPosition(), velocity, this,
                                             uint32(CurioUpgrade(kCurio_Caltrops)));
                ModifyCombatCore(&caltrop->GetCombat(), true, false);
                m_fighter.Register(FighterData::kGroup_Caltrops, caltrop);
                env->AddActor(caltrop);
                break;
            }
            default: break;
        }
    }
    const bool finished =
        m_anim && (m_anim->HasFinished("useItem") || m_anim->HasFinished("useItemAir") ||
                   m_anim->HasFinished("scytheWheelIntro") || m_anim->HasFinished("scytheWheelIntroAir"));
    if (state != kCurioState_Wheel) {
        UpdateItemUseMotion(dt, finished);
        return;
    }
    UpdatePoseTint();
    if (!finished) return;
    if (IsOnGroundNow()) {
        OnLand();
    } else {
        RequestState(kPlayerState_Fall);
    }
}
