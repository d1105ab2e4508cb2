// The hat boss's fight: its start, the hat swaps with the six circling hats, the fancy phase
// (high jumps throwing crockery, cane bounces) and the military phase (sword runs, javelin
// volleys).
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/HatBoss.h"
#include "bosses/HatBossJavelin.h"
#include "bosses/HatBossSaucer.h"
#include "enemies/OrbitProjectile.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kHatFightAlchemist = 1;
constexpr int32 kHatFightMusic = 21;
constexpr int32 kHatFightSound_Summon = 230, kHatFightSound_SummonSwirl = 171, kHatFightSound_HatsDone = 199;
constexpr int32 kHatFightSound_Grab = 231, kHatFightSound_GrabDone = 232, kHatFightSound_Jump = 237;
constexpr int32 kHatFightSound_Saucer = 229, kHatFightSound_Throw = 233, kHatFightSound_Bounce = 238;
constexpr int32 kHatFightSound_BounceThud = 94, kHatFightSound_Slash = 236, kHatFightSound_Javelin = 135;
constexpr f32 kHatFightHatSpawnStep = 0.16666f;
constexpr f32 kHatFightSpin = 0.785398f;
constexpr f32 kHatFightOrbitSpeed = 6.1f, kHatFightOrbitSpeedUp = 16.0f;
constexpr f32 kHatFightJumpGravity = -28.8f;
constexpr f32 kHatFightJumpInset = 6.4f;
constexpr f32 kHatFightThrowHeights[3] = {3.68f, 8.48f, 12.8f};
constexpr f32 kHatFightBounceSpeed = 20.0f;
constexpr f32 kHatFightRunSpeed = 16.0f, kHatFightSlashSpeed = 12.0f, kHatFightSlashBrake = 28.0f;
constexpr f32 kHatFightRunReach = 3.2f;
constexpr f32 kHatFightJavelinUp = 37.0f;
constexpr f32 kHatFightRevealDrop = -6.4f;
constexpr f32 kHatFightPartnerStepTime = 0.25f, kHatFightPartnerNear = 6.4f, kHatFightPartnerStepBack = 2.4f;
constexpr f32 kHatFightPartnerStepSeconds = 0.4f;

}  // namespace

void HatBoss::EnterFight(int32 state) {
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kState_FightStart: EnterFightStart(); break;
        case kState_RemoveHat:
            FaceTarget(0.0f);
            Play(m_hatKind == kHat_Fancy ? "removeHatFancy" : "removeHatMilitary", 1);
            break;
        case kState_SummonHats: EnterSummonHats(previous); break;
        case kState_GrabHat:
            Play(m_hatKind == kHat_Fancy ? "summonHatsGrabFancy" : "summonHatsGrabMilitary", 1);
            Sound(kHatFightSound_Grab);
            break;
        case kState_FancyIdle:
            Play("fancyIdle", -1);
            SetTouch();
            SetVelocity(tbVector3());
            break;
        case kState_JumpRise: EnterJumpRise(previous); break;
        case kState_RiseThrow: EnterRiseThrow(); break;
        case kState_JumpFall:
            Play("fancyJumpFall", -1);
            if (previous != kState_FallThrow) {
                m_throwTimer = 0.2f;
                SetVelocity(tbVector3(ApplyFacing(1.5f), -8.0f, 0.0f));
                SetGravity(0.0f);
            }
            break;
        case kState_FallThrow: Play("fancyJumpFallThrow", 1); break;
        case kState_BounceContact:
            Play("fancyCaneBounceContact", -1);
            SetVelocity(tbVector3());
            Sound(kHatFightSound_Bounce);
            Sound(kHatFightSound_BounceThud);
            SetGravity(kGravity);
            break;
        case kState_BounceRise: EnterBounceRise(state, previous); break;
        case kState_BounceFall: Play("fancyCaneBounceFall", -1); break;
        case kState_BounceWall:
            Play("fancyCaneBounceWall", -1);
            SetVelocityY(0.0f);
            SetGravity(0.0f);
            TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
            Sound(kHatFightSound_Bounce);
            break;
        case kState_MilitaryIdle:
            Play("militaryIdle", -1);
            SetTouch();
            m_combat.SetAttackMask(5);
            break;
        case kState_MilitaryRun:
            FaceTarget(0.0f);
            SetVelocityX(ApplyFacing(kHatFightRunSpeed));
            Play("militaryRun", -1);
            if (previous != kState_MilitarySlash) m_volleySize = m_volleyLeft = (tbRandom::Next() & 1) ? 3 : 2;
            SetTouch();
            break;
        case kState_MilitarySlash:
            Play("militarySlash", 1);
            SetSlash();
            SetAttackBoxes(2);
            Sound(kHatFightSound_Slash);
            SetVelocityX(ApplyFacing(kHatFightSlashSpeed));
            SetAccelerationX(ApplyFacing(-kHatFightSlashBrake));
            break;
        case kState_JavelinThrow:
            FaceTarget(0.0f);
            Play("militaryJavelinThrow", 1, 1.0f, true);
            Sound(kHatFightSound_Javelin);
            if (previous != kState_JavelinThrow) m_volleySize = m_volleyLeft = (tbRandom::Next() & 1) ? 3 : 2;
            break;
        default: break;
    }
}

// The hats he summons alternate between the fancy and the military; summoned straight after his
// entrance, they start the fight's music.
void HatBoss::EnterSummonHats(int32 previous) {
    if (previous != kState_RemoveHat) Play("summonHats", -1);
    m_hatsDoneTimer = 0.0f;
    m_hatSpawnTimer = 0.0f;
    m_hatCount = 0;
    m_hatKind = 1 - (m_hatKind == kHat_Crown ? kHat_Military : m_hatKind);
    Sound(kHatFightSound_Summon);
    if (previous == kState_Intro || previous == kState_Drop || previous == kState_ReEntry) {
        PlayerUtil::SetInputEnabledAllActive(false);
        Music(kHatFightMusic);
    }
}

// A fresh jump leaps to the top corner of the room on the far side from the nearest hero.
void HatBoss::EnterJumpRise(int32 previous) {
    m_combat.SetAttackMask(1);
    Play("fancyJumpRise", -1);
    m_lastPosition = GetPosition();
    if (previous == kState_RiseThrow) return;
    m_cupThrows = 0;
    tbShape room;
    GetRoomBounds(&room, GetPosition());
    gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition());
    SetTarget(nearest);
    tbActor* hero = nearest ? nearest->GetActor() : nullptr;
    const bool leftOfHero = hero && GetPosition().x < hero->GetPosition().x;
    const f32 x = leftOfHero ? room.GetMin().x + kHatFightJumpInset : room.GetMax().x - kHatFightJumpInset;
    FaceTarget(0.0f);
    TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
    SetGravity(kHatFightJumpGravity);
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(
        GetPosition(), tbVector3(x, room.GetMax().y - kHatFightJumpInset, GetPosition().z), kHatFightJumpGravity, 0.0f,
        true));
    Sound(kHatFightSound_Jump);
}

// A saucer thrown at this throw's height and speed.
void HatBoss::EnterRiseThrow() {
    Play("fancyJumpRiseThrow", 1, 1.0f, true);
    const CupThrow cup = CupThrowFor(m_cupThrows);
    const f32 f = ApplyFacing(1.0f);
    const tbVector3 p = GetPosition();
    if (tbEnv* env = GetEnv()) {
        auto* saucer = new (std::nothrow) HatBossSaucer(env, tbVector3(p.x - 0.8f * f, p.y + cup.height, p.z),
                                                        tbVector3(-f * cup.speed, 0.0f, 0.0f), true);
        if (saucer) {
            saucer->Update(m_state.GetDeltaTime());
            env->AddActor(saucer);
        }
    }
    ++m_cupThrows;
    Sound(kHatFightSound_Saucer);
}

// Each bounce off his cane rises at a random height, turning to the target on some; while he is
// leaving, the bounce runs his defeat instead.
void HatBoss::EnterBounceRise(int32 state, int32 previous) {
    Play("fancyCaneBounceRise", -1);
    if (m_exitRight || m_layerRevealActive) {
        EnterDefeat(state);
    } else if (previous == kState_BounceContact) {
        if (BounceTurns(m_bouncesLeft)) FaceTarget(0.0f);
        SetVelocity(tbVector3(ApplyFacing(kHatFightBounceSpeed), tbRandom::Range(20.0f, 40.0f), 0.0f));
    }
    SetGravity(kGravity);
}

void HatBoss::EnterFightStart() {
    PlayerUtil::MarkIdlePlayersAllActive();
    PlayerUtil::ClearFlagsAllActive(0x451);
    PlayerUtil::SetInputEnabledAllActive(true);
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseBlocked(true);
    g_sessionManager.SetBossFightFlags(false, false);
    SetHealthMeterRate(1.0f);
    gkEnv* screen = GetScreen();
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    m_fightStarted = true;
    FaceTarget(0.0f);
    PlaceAt(m_homePosition);
    SetGravity(kGravity);
    m_combat.SetAttackEnabled(true);
    m_combat.SetDefenseMask(2);
    SetDepth(2.0f);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    GetRoomBounds(&m_arenaBounds, GetPosition());
    if (camera) {
        camera->SetBoundsOverride(m_arenaBounds);
        camera->SetUseBoundsOverride(true);
    }
    m_arenaCenter = m_arenaBounds.GetCenterRef();
    if (screen) {
        if (m_zovaCampaign) {
            screen->AddScreenWallsAt(4, 0.0f, 500.0f, 0.0f, 0x80001);
            screen->AddScreenWallsAt(8, 0.0f, 500.0f, 0.0f, 0x80001);
        } else {
            screen->AddScreenWallsAt(4, 0.0f, 0.0f, 0.0f, 0);
        }
    }
    if (m_pAnim) m_pAnim->LockFrames();
    m_attackStep = 0;
    m_attackRounds = (tbRandom::Next() & 1) ? 4 : 3;
    m_state.SetState(m_hatKind == kHat_Crown ? kState_CrownIdle : kState_MilitaryIdle);
    m_firstSummon = false;
    m_hatKind = kHat_Military;
    if (m_npc) m_npc->SetTalkEnabled(false);
}

void HatBoss::UpdateFancyIdle(f32 t, int32 previous) {
    FaceTarget(0.0f);
    if (t <= (previous == kState_GrabHat ? 0.2f : 0.3f)) return;
    if (IsKingHealthLow()) {
        m_state.SetState(kState_RemoveHat);
        return;
    }
    m_bouncesLeft = 4 + int32(tbRandom::Next() % 4);
    if (const int32 next = FancyPatternState(m_fancyPhaseCount, m_attackStep)) m_state.SetState(next);
    ++m_attackStep;
}

void HatBoss::UpdateFallThrow() {
    if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() == 1) {
        Sound(kHatFightSound_Throw);
        const f32 f = ApplyFacing(1.0f);
        const tbVector3 p = GetPosition();
        if (tbEnv* env = GetEnv()) {
            auto* cup =
                new (std::nothrow) HatBossSaucer(env, tbVector3(p.x - 0.8f * f, p.y + 0.8f, p.z),
                                                 tbVector3(-16.0f * f, tbRandom::Range(16.0f, 26.0f), 0.0f), false);
            if (cup) {
                cup->Update(m_state.GetDeltaTime());
                env->AddActor(cup);
            }
        }
    }
    if (AnimEnded()) m_state.SetState(kState_JumpFall);
    if (IsOnGround()) m_state.SetState(kState_FancyIdle);
}

void HatBoss::UpdateBounce(int32 state, f32 t) {
    if (m_exitRight || m_layerRevealActive) {
        UpdateDefeat(state);
        return;
    }
    if (state == kState_BounceContact) {
        if (t > 0.075f) m_state.SetState(--m_bouncesLeft <= 0 ? kState_FancyIdle : kState_BounceRise);
    } else if (state == kState_BounceRise) {
        if (TouchesWall()) m_state.SetState(kState_BounceWall);
        if (GetVelocity().y < 0.0f) m_state.SetState(kState_BounceFall);
    } else {
        if (TouchesWall()) m_state.SetState(kState_BounceWall);
        if (IsOnGround()) m_state.SetState(kState_BounceContact);
    }
}

void HatBoss::UpdateJavelinThrow() {
    if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() == 2) {
        Sound(kHatFightSound_Throw);
        const f32 f = ApplyFacing(1.0f);
        const tbVector3 p = GetPosition();
        auto* javelin = new (std::nothrow)
            HatBossJavelin(GetEnv(), tbVector3(p.x + 2.0f * f, p.y + 4.0f, p.z),
                           tbVector3(JavelinSpeed(m_volleySize, m_volleyLeft) * f, kHatFightJavelinUp, 0.0f));
        if (javelin) AddChild(javelin);
    }
    if (AnimEnded()) {
        if (--m_volleyLeft <= 0) {
            m_state.SetState(kState_MilitaryIdle);
        } else {
            m_state.SetState(kState_JavelinThrow, true);
        }
    }
}

void HatBoss::UpdateFight(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kState_RemoveHat:
            if (m_pAnim && m_pAnim->HasNode("hatgone")) m_state.SetState(kState_SummonHats);
            if (AnimEnded()) m_state.SetState(kState_SummonHats);
            break;
        case kState_SummonHats: UpdateSummon(); break;
        case kState_GrabHat: UpdateGrab(); break;
        case kState_FancyIdle: UpdateFancyIdle(t, previous); break;
        case kState_JumpRise: UpdateJumpRise(); break;
        case kState_RiseThrow:
            m_lastPosition = GetPosition();
            if (AnimEnded()) m_state.SetState(kState_JumpRise);
            break;
        case kState_JumpFall:
            m_throwTimer -= m_state.GetDeltaTime();
            if (m_throwTimer <= 0.0f) {
                m_state.SetState(kState_FallThrow);
                m_throwTimer = 0.05f;
            }
            if (IsOnGround()) m_state.SetState(kState_FancyIdle);
            break;
        case kState_FallThrow: UpdateFallThrow(); break;
        case kState_BounceContact:
        case kState_BounceRise:
        case kState_BounceFall: UpdateBounce(state, t); break;
        case kState_BounceWall:
            if (t > 0.11f) m_state.SetState(kState_BounceRise);
            break;
        case kState_MilitaryIdle: UpdateMilitaryIdle(); break;
        case kState_MilitaryRun:
            if (TouchesWall()) TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
            SetVelocityX(ApplyFacing(kHatFightRunSpeed));
            if (IsAnyPlayerNear(kHatFightRunReach)) m_state.SetState(kState_MilitarySlash);
            break;
        case kState_MilitarySlash:
            StopRule();
            if (t > 0.3f) SetAttackBoxes(1);
            if (AnimEnded()) m_state.SetState(--m_volleyLeft <= 0 ? kState_MilitaryIdle : kState_MilitaryRun);
            break;
        case kState_JavelinThrow: UpdateJavelinThrow(); break;
        default: break;
    }
}

void HatBoss::GatherPartnersBehindLead() {
    // Partners standing too close to him step in behind the lead hero, so that the first
    // summon's hats do not open the fight on top of them.
    gkEnvPlayer* lead = nullptr;
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count && !lead; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->GetActor() && player->GetPlayerIndex() == 0) lead = player;
    }
    if (!lead) return;
    const tbVector3 behind = lead->GetActor()->GetPosition() - tbVector3(kHatFightPartnerStepBack, 0.0f, 0.0f);
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || player == lead || !player->GetActor() || player->GetPlayerIndex() == 0) continue;
        const tbVector3& at = player->GetActor()->GetPosition();
        if (std::fabs(at.x - GetPosition().x) >= kHatFightPartnerNear) continue;
        player->MoveToPoint(tbVector3(behind.x, behind.y, at.z), kHatFightPartnerStepSeconds, false);
    }
}

void HatBoss::UpdateSummon() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 previous = m_state.GetPreviousState();
    if (m_state.PassedTime(0.3f)) Sound(kHatFightSound_SummonSwirl);
    if (previous == kState_RemoveHat && AnimEnded()) Play("summonHats", -1);
    if (m_firstSummon && !m_creditsFlag && m_state.PassedTime(kHatFightPartnerStepTime)) GatherPartnersBehindLead();
    if (m_hatCount < kHatSlots) {
        m_hatSpawnTimer -= dt;
        if (m_hatSpawnTimer > 0.0f) return;
        m_hatSpawnTimer = kHatFightHatSpawnStep;
        // On later summons the hats first show the hat being taken off.
        const bool military = (m_firstSummon && m_hatKind != kHat_Fancy) || (!m_firstSummon && m_hatKind == kHat_Fancy);
        tbEnv* env = GetEnv();
        auto* hat = env ? new (std::nothrow)
                              OrbitProjectile(env, GetPosition(), military ? kOrbitMilitaryHat : kOrbitFancyHat)
                        : nullptr;
        if (hat) {
            const tbVector3& p = GetPosition();
            hat->SetOrbitCenter(p.x, p.y, p.z);
            hat->SetSpin(IsFacingLeft() ? kHatFightSpin : -kHatFightSpin);
            hat->SetOrbitParam(kHatFightOrbitSpeed);
            env->AddActor(hat);
        }
        m_hats[m_hatCount].Set(hat);
        ++m_hatCount;
        return;
    }
    if (m_pAnim) m_pAnim->SetSpeed(2.0f);
    m_hatsDoneTimer += dt;
    for (int32 i = 0; i < kHatSlots; ++i) {
        if (OrbitProjectile* hat = GetHat(i))
            hat->SetOrbitParam(kHatFightOrbitSpeed + kHatFightOrbitSpeedUp * m_hatsDoneTimer);
    }
    if (m_hatsDoneTimer <= 1.0f) return;
    if (!m_creditsFlag) {
        Shake(7.0f, 0.3f);
        Sound(kHatFightSound_HatsDone);
    }
    ReleaseChildren();
    // The circling hats turn into the hat he is about to put on: the crown when the king's
    // fight has worn him down, else the other of his two hats (the first summon shows the
    // one he takes off).
    const bool crown = m_zovaCampaign && IsKingHealthLow() && m_fightStarted;
    const int32 kind = crown ? kOrbitCrown : m_hatKind != kHat_Fancy ? kOrbitMilitaryHat : kOrbitFancyHat;
    for (int32 i = 0; i < kHatSlots; ++i) {
        OrbitProjectile* hat = GetHat(i);
        if (!hat) continue;
        if (crown || !m_firstSummon) hat->SetKind(kind);
        m_hatAngles[i] = hat->GetOrbitAngle();
    }
    m_state.SetState(crown ? kState_CrownLeap : kState_GrabHat);
}

void HatBoss::GrabHats(bool* anyHeld) {
    *anyHeld = false;
    for (int32 i = 0; i < m_hatCount && i < kHatSlots; ++i) {
        OrbitProjectile* hat = GetHat(i);
        if (!hat) continue;
        *anyHeld = true;
        const f32 angle = hat->GetOrbitAngle();
        if (PassesHand(m_hatAngles[i], angle, IsFacingLeft())) {
            hat->SetFlag(kFlag_DestroyPending);
            m_hats[i].Set(nullptr);
        } else {
            m_hatAngles[i] = angle;
        }
    }
}

void HatBoss::UpdateGrab() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_firstSummon && !m_creditsFlag) {
        m_revealOffset = std::fmax(m_revealOffset - 20.0f * dt, kHatFightRevealDrop);
        SetHiddenLayerOffset();
    }
    if (m_state.PassedTime(1.1f)) Sound(kHatFightSound_GrabDone);
    bool anyHeld = false;
    GrabHats(&anyHeld);
    const bool early =
        GetCampaign() == kHatFightAlchemist && m_state.GetTimeInState() > 0.8f && m_hitThisFrame && !anyHeld;
    if (!AnimEnded() && !early) return;
    if (m_creditsFlag) {
        m_state.SetState(kState_CreditStand);
    } else if (m_firstSummon) {
        m_firstSummon = false;
        m_state.SetState(kState_FightReady);
    } else {
        m_attackStep = 0;
        m_attackRounds = (tbRandom::Next() & 1) ? 5 : 4;
        if (m_hatKind == kHat_Fancy) ++m_fancyPhaseCount;
        m_state.SetState(m_hatKind == kHat_Fancy ? kState_FancyIdle : kState_MilitaryIdle);
    }
}

void HatBoss::UpdateJumpRise() {
    const f32 y = GetPosition().y;
    for (f32 h : kHatFightThrowHeights) {
        const f32 height = m_arenaBounds.GetMin().y + h;
        if (m_lastPosition.y <= height && height <= y) {
            m_state.SetState(kState_RiseThrow);
            break;
        }
    }
    m_lastPosition = GetPosition();
    if (GetVelocity().y <= 0.0f) m_state.SetState(kState_JumpFall);
}

void HatBoss::UpdateMilitaryIdle() {
    FaceTarget(0.0f);
    if (IsKingHealthLow()) {
        m_state.SetState(kState_RemoveHat);
        return;
    }
    const int32 previous = m_state.GetPreviousState();
    const f32 wait = (previous == kState_MilitarySlash || previous == kState_GrabHat) ? 0.2f : 0.5f;
    if (m_state.GetTimeInState() <= wait) return;
    m_state.SetState(MilitaryAttack(m_attackRounds, m_attackStep));
    ++m_attackStep;
    if (m_attackStep > m_attackRounds) m_state.SetState(kState_RemoveHat);
}

void HatBoss::StopRule() {
    const f32 ax = GetAccelerationX(), vx = GetVelocity().x;
    if ((ax > 0.0f && vx >= 0.0f) || (ax < 0.0f && vx <= 0.0f)) {
        SetAccelerationX(0.0f);
        SetVelocityX(0.0f);
    }
}
