// The giant acolyte: construction, movement, the phases and the attack cycles of his fight.
#include "bosses/GigaRirirBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaRirirProj.h"
#include "bosses/GigaRirirRailProj.h"
#include "bosses/HesmalinBoss.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/SpakEffect.h"
#include "framework/BodySwap.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/GrindRail.h"
#include "player/Player.h"
#include "player/RailListener.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

GigaRirirBoss* GigaRirirBoss::s_instance = nullptr;

namespace {

using GR = GigaRirirBoss;

const BossEntity::DefTable kGigaRirirDefs = {
    {GR::kHealth, GR::kCoopHealth, GR::kPalette, 1},
    {GR::kHealth, GR::kCoopHealth, GR::kPalette, 1},
    {GR::kHealth, GR::kCoopHealth, GR::kPalette, 1},
    {GR::kHealth, GR::kCoopHealth, GR::kPalette, 1},
};
const AttackDef kGigaRirirBodyAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

const tbVector3 kGigaRirirBodyOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kGigaRirirRedemptionOffset(3.2f, -3.2f, -8.0f);
constexpr f32 kGigaRirirLower = 3.2f;
constexpr f32 kGigaRirirFrameTime = 1.0f / 12.0f;
constexpr f32 kGigaRirirBob = 0.4f, kGigaRirirBobTime = 2.0f, kGigaRirirGlideTime = 3.0f;
constexpr f32 kGigaRirirJitterScale = 0.04f;
constexpr uint32 kGigaRirirCurve_InQuad = 0, kGigaRirirCurve_OutQuad = 1, kGigaRirirCurve_InOutQuad = 2,
                 kGigaRirirCurve_InOutSine = 18, kGigaRirirCurve_Linear = 40;
constexpr f32 kGigaRirirRoomHalfX = 20.0f, kGigaRirirRoomHalfY = 12.0f;
constexpr f32 kGigaRirirLanternGravity = -80.0f, kGigaRirirLanternMinUp = 35.0f, kGigaRirirLanternMaxUp = 40.0f;
constexpr f32 kGigaRirirLanternLead = 1.1f, kGigaRirirLanternGap = 0.6f;
constexpr f32 kGigaRirirChestGap = 1.2f, kGigaRirirChestSpread = 1.6f;
constexpr f32 kGigaRirirFingerGap = 0.08f;
constexpr f32 kGigaRirirStepAside = 4.8f;
constexpr f32 kGigaRirirRoomHalfZ = 1.0f;
constexpr f32 kGigaRirirFriction = 1.0f;
constexpr uint32 kGigaRirirDefenseMask = 2, kGigaRirirAttackMask = 1;
constexpr uint8 kGigaRirirDefenseShapes = 3;
/// His first glide takes this long; he decides this soon after his intro; the course speeds up over this time.
constexpr f32 kGigaRirirFirstMoveTime = 4.0f, kGigaRirirFirstDecisionDelay = 1.0f, kGigaRirirCourseSpeedUpTime = 4.0f;
/// A retry starts the course at this speed, reached over this time.
constexpr f32 kGigaRirirRetrySpeed = -20.0f, kGigaRirirRetrySpeedUpTime = 1.25f;
/// The redemption flames show the frame his counter names, one of this many at the body's frame rate.
constexpr int32 kGigaRirirFrameCycle = 3;
/// The health meter comes in this far into the intro at this rate; the fight starts at its end.
constexpr f32 kGigaRirirMeterAt = 0.5f, kGigaRirirMeterRate = 0.4f, kGigaRirirIntroTime = 2.4f;
/// A charge aims this far past the view's left edge.
constexpr f32 kGigaRirirChargePast = 16.0f;
constexpr f32 kGigaRirirHurryShare = 0.2f;
constexpr f32 kGigaRirirChestAnticTime = 0.5f, kGigaRirirChestRecoverTime = 0.5f;
constexpr f32 kGigaRirirFingerPointTime = 1.5f, kGigaRirirFingerPauseTime = 0.8f, kGigaRirirFingerRecoverTime = 0.3f;

enum GigaRirirSound : int32 {
    kGigaRirirSound_Bullet = 213,
    kGigaRirirSound_Lantern = 214,
    kGigaRirirSound_Rush = 217,
    kGigaRirirSound_Swell = 220,
    kGigaRirirSound_Finger = 222,
    kGigaRirirSound_Flame = 223,
    kGigaRirirSound_Phase = 224,
    kGigaRirirSound_FingerIdle = 186,
    kGigaRirirSound_Intro = 435,
};
constexpr int32 kGigaRirirMusic = 754;
constexpr int32 kGigaRirirPaletteSteps[] = {491, 492, 493, 494};

// The attack cycle of each phase, by step index.
constexpr GR::Step kGigaRirirMissing = {GR::kStep_Missing, 1.0f, false, -1, false, false};
const GR::Step kGigaRirirCycles[GR::kPhaseCount][GR::kCycleSteps] = {
    {
        {GR::kStep_Restart, 4.0f, false, 3, true, false},
        {GR::kStep_Restart, 2.0f, false, -1, true, false},
        {GR::kState_LanternIntro, 2.0f, false, 4, true, false},
        {GR::kState_LanternIntro, 1.0f, false, -1, false, false},
        {GR::kStep_Restart, 0.2f, false, -1, false, false},
        {GR::kState_ChargeWindUp, 0.0f, true, -1, false, false},
        kGigaRirirMissing,
    },
    {
        {GR::kState_ChargeWindUp, 0.0f, false, -1, false, false},
        {GR::kStep_Restart, 0.5f, false, -1, false, false},
        {GR::kState_ChestAntic, 4.0f, false, -1, false, false},
        {GR::kState_ChestAntic, 4.0f, true, -1, false, false},
        kGigaRirirMissing,
        kGigaRirirMissing,
        kGigaRirirMissing,
    },
    {
        {GR::kState_ChestAntic, 2.0f, false, -1, false, false},
        {GR::kState_LanternIntro, 2.0f, false, -1, false, false},
        {GR::kState_ChestAntic, 2.0f, false, -1, false, false},
        {GR::kState_ChargeWindUp, 1.0f, true, -1, false, false},
        kGigaRirirMissing,
        kGigaRirirMissing,
        kGigaRirirMissing,
    },
    {
        {GR::kState_FingerPoint, 2.0f, false, -1, false, false},
        {GR::kState_LanternIntro, 2.0f, false, -1, false, false},
        {GR::kState_FingerPoint, 2.0f, true, -1, false, false},
        kGigaRirirMissing,
        {GR::kStep_None, 0.0f, false, 0, true, false},
        {GR::kState_FingerPoint, 2.0f, true, 0, false, false},
        kGigaRirirMissing,
    },
    {
        {GR::kState_ChestAntic, 2.0f, false, -1, false, false},
        {GR::kState_FingerPoint, 2.0f, false, -1, false, false},
        {GR::kState_ChestAntic, 2.0f, false, -1, false, false},
        {GR::kState_LanternIntro, 2.0f, false, -1, false, false},
        {GR::kState_FingerPoint, 2.0f, false, -1, false, false},
        {GR::kState_ChargeWindUp, 2.0f, true, -1, false, false},
        {GR::kState_ChargeWindUp, 0.0f, true, 7, false, true},
    },
};
/// The pattern bounds each phase starts with, and the step phases 3 and 4 begin at.
constexpr int32 kGigaRirirPhaseBounds[GR::kPhaseCount] = {0, 1, 2, 6, 8};
constexpr int32 kGigaRirirPhaseFirstStep[GR::kPhaseCount] = {0, 0, 0, 4, 6};
constexpr f32 kGigaRirirThresholds[GR::kPhaseCount - 1] = {0.9f, 0.7f, 0.5f, 0.3f};

bool GigaRirirFightStarted() { return GR::s_instance && GR::s_instance->IsFightStarted(); }
void GigaRirirPieceShown(GrindRail* piece, bool hasPath) {
    if (GR::s_instance) GR::s_instance->OnRailPieceShown(piece, hasPath);
}
const GrindRail::CourseHooks kGigaRirirCourseHooks = {&GigaRirirFightStarted, &GigaRirirPieceShown};
void GigaRirirCarried(bool carried) {
    if (GR::s_instance) GR::s_instance->SetHeld(carried);
}

tbAnimComponent* GigaRirirSprite(tbActor* actor, const char* bundle, const char* sequence, const tbVector3& offset) {
    tbAnimComponent* anim = PickupUtil::AddSprite(actor, bundle, offset);
    if (!anim) return nullptr;
    anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetVisible(false);
    return anim;
}

}  // namespace

void GigaRirirBoss::StartUnitTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

// --- Rules ---------------------------------------------------------------------------------------

const GigaRirirBoss::Step& GigaRirirBoss::CycleStep(int32 phase, int32 index) {
    if (phase < 0 || phase >= kPhaseCount || index < 0 || index >= kCycleSteps) return kGigaRirirMissing;
    return kGigaRirirCycles[phase][index];
}

int32 GigaRirirBoss::PhaseFor(f32 fraction, int32 phase) {
    for (int32 p = kPhaseCount - 1; p >= 1; --p) {
        if (fraction < kGigaRirirThresholds[p - 1]) return p;
    }
    return phase;
}

f32 GigaRirirBoss::DeathShakeMagnitude(f32 factor, f32 clock) {
    return std::clamp(3.0f + 2.25f * factor * clock, 1.0f, 12.0f);
}

int32 GigaRirirBoss::PhasePatternBounds(int32 phase) {
    return (phase >= 0 && phase < kPhaseCount) ? kGigaRirirPhaseBounds[phase] : 0;
}

// --- Construction --------------------------------------------------------------------------------

GigaRirirBoss::GigaRirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool skipIntro)
    : BossEntity(env, spawnPoint, position, kGigaRirirDefs), m_skipIntro(skipIntro) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = false;
    SetPosition(position);
    MakeBodyAndSprites(env);
    InitCombat(env);
    SetUpCourseBounds(env, skipIntro);

    FaceLeft();
    m_home = m_anchor = m_moveStart = m_moveTarget = GetPosition();
    m_moveDuration = kGigaRirirFirstMoveTime;
    if (m_pAnim) m_bodyBaseOffset = m_pAnim->GetOffset();
    ApplyDifficulty();
    gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge()) PlayerUtil::SetInputEnabledAllActive(false);

    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    if (!s_instance) s_instance = this;
    GrindRail::SetCourseHooks(&kGigaRirirCourseHooks);
    DaveravEruzar::SetCarryHook(&GigaRirirCarried);
    m_lanes[0].Init(this, screen, 0, &m_lanes[1]);
    m_lanes[1].Init(this, screen, 1, &m_lanes[0]);
    m_decisionDelay = kGigaRirirFirstDecisionDelay;
    m_courseStopped = 0;
    StartUnitTween(m_speedTween, kGigaRirirCurve_Linear, kGigaRirirCourseSpeedUpTime);
    m_spawnCursor = m_spawnCount = m_patternIndex = 0;
    m_patternMin = m_patternMax = 0;
}

void GigaRirirBoss::MakeBodyAndSprites(tbEnv* env) {
    const char* bundle = BodySwap::GetVariantPath(kBundleRecord, 0);
    if (!bundle) bundle = GigaRirirProj::kBundle;
    MakeSprite(bundle, kGigaRirirBodyOffset);
    if (m_pAnim) {
        m_pAnim->PlaySequence("idle", -1, 1.0f, true);
        m_pAnim->SetVisible(false);
    }
    if (m_pAnim && m_pAnim->HasNode("world_collision")) {
        tbVector3 half;
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(
            PickupUtil::GetPhysicsWorld(env), this,
            tbAnimShapeBodyDef(GetPosition(), m_pAnim, "world_collision").HalfExtentsOut(&half));
        if (m_pBody) {
            m_pBody->SetFriction(kGigaRirirFriction);
            m_pBody->SetCollisionFilter(0, 0);
            AddComponent(m_pBody, true);
        }
    }
    m_passedOut = GigaRirirSprite(this, "NPCs/ririrPassedOut.anb", "passedOutFall", kGigaRirirBodyOffset);
    m_redemption = GigaRirirSprite(this, "effects/redemptionFlames.anb", "ririr",
                                   kGigaRirirBodyOffset + kGigaRirirRedemptionOffset);
    m_chestAntic = GigaRirirSprite(this, bundle, "chestBulletAntic", kGigaRirirBodyOffset);
    m_lanternEffect = GigaRirirSprite(this, bundle, "lanternShootEffect", kGigaRirirBodyOffset);
    // He fills the right of the view, where the boss's health stands: his sprites keep off what
    // the HUD has drawn.
    for (tbAnimComponent* anim : {m_pAnim, m_passedOut, m_redemption, m_chestAntic, m_lanternEffect}) {
        if (anim) anim->GetRenderObject().m_stencilMasked = 1;
    }
}

void GigaRirirBoss::InitCombat(tbEnv* env) {
    m_combat.Init(env, m_pAnim, PlayerUtil::IsCoop() ? kCoopHealth : kHealth, kGigaRirirDefenseMask,
                  kGigaRirirAttackMask);
    // Until his first charge a touch costs what any enemy's does; the charge sets his own
    // heavier blow, which he keeps from then on.
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    m_combat.SetDefenseShapeCount(kGigaRirirDefenseShapes);
    AddBodyKnockback(env);
    m_jitter.m_shakeX = m_jitter.m_shakeY = 1;
    m_jitter.SetDuration(0.0f);
    m_jitter.SetMagnitude(0.0f);
}

void GigaRirirBoss::SetUpCourseBounds(tbEnv* env, bool skipIntro) {
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    tbShape bounds(GetPosition(), kGigaRirirRoomHalfX, kGigaRirirRoomHalfY, kGigaRirirRoomHalfZ);
    // From a checkpoint the screen has already moved the camera's bounds down to the course.
    if (camera && (skipIntro || camera->FindRoomAtPoint(GetPosition())))
        camera->GetBoundsAtPoint(bounds, GetPosition(), !skipIntro);
    m_state.SetState(kState_LongIntro);
    if (skipIntro) {
        m_state.SetState(kState_Intro);
        m_startSpeed = m_targetSpeed = kGigaRirirRetrySpeed;
        StartUnitTween(m_speedTween, kGigaRirirCurve_OutQuad, kGigaRirirRetrySpeedUpTime);
        if (camera) {
            camera->SetBoundsOverride(bounds);
            camera->SetUseBoundsOverride(true);
        }
        SetUpSecondCamera();
        // The retry starts on the course at full speed: every layer is built whole at once, so
        // the racing view never waits on a rebuild.
        if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr) {
            for (int32 i = 0; i < int32(layers->GetLayerCount()); ++i) layers->SetLayerBatchFlag(i, true);
        }
    } else {
        bounds.SetCenter(bounds.GetCenterRef() - tbVector3(0.0f, kCourseDrop, 0.0f));
    }
    m_courseBounds = m_initialBounds = bounds;
}

GigaRirirBoss::~GigaRirirBoss() {
    RemoveComponent(&m_deathFlash);
    if (s_instance == this) {
        s_instance = nullptr;
        GrindRail::SetCourseHooks(nullptr);
        DaveravEruzar::SetCarryHook(nullptr);
    }
}

GigaRirirBoss* GigaRirirBoss::CreateOn(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position,
                                       const tbVector3& anchor, bool skipIntro) {
    if (!env) return nullptr;
    if (s_instance) {
        tbLog("GigaRirirBoss: a giant acolyte lives already; no second one is made\n");
        return nullptr;
    }
    const tbVector3 at(position.x, position.y - kGigaRirirLower, position.z);
    auto* boss = new (std::nothrow) GigaRirirBoss(env, spawnRecord, at, skipIntro);
    if (!boss) return nullptr;
    env->AddActor(boss);
    const bool none = anchor.x == 0.0f && anchor.y == 0.0f && anchor.z == 0.0f;
    boss->m_anchor = none ? position : anchor;
    return boss;
}

GigaRirirBoss* GigaRirirBoss::Create(tbSpawnPoint* spawnRecord, const tbVector3& position, const tbVector3& anchor,
                                     bool skipIntro) {
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    return CreateOn(env, spawnRecord, position, anchor, skipIntro);
}

void GigaRirirBoss::OffsetStoredPositions(const tbVector3& offset) {
    m_moveStart += offset;
    m_moveTarget += offset;
    m_home += offset;
    m_anchor += offset;
    m_courseBounds.SetCenter(m_courseBounds.GetCenterRef() + offset);
    m_initialBounds.SetCenter(m_initialBounds.GetCenterRef() + offset);
}

void GigaRirirBoss::SetUpSecondCamera() {
    // The world's second camera starts anew where the main one stands.
    if (gkWorld::Exists() && gkWorld::GetInstance()->GetCamera()) gkWorld::GetInstance()->CreateCopyCamera();
}

void GigaRirirBoss::FollowSecondCameraDown() {
    // Falling after the players, the second camera keeps its x and takes the main camera's height.
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    tbGameCamera* second = world ? world->GetCopyCamera() : nullptr;
    const tbGameCamera* main = world ? world->GetCamera() : nullptr;
    if (!second || !main) return;
    tbVector3 at = second->GetPosition();
    at.y = main->GetPosition().y;
    second->SetPosition(at);
    tbVector3 desired = second->GetDesiredPosition();
    desired.y = main->GetDesiredPosition().y;
    second->SetDesiredPosition(desired);
}

// --- Helpers -------------------------------------------------------------------------------------

tbVector3 GigaRirirBoss::CameraPosition() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera ? camera->GetPosition() : m_courseBounds.GetCenterRef();
}

f32 GigaRirirBoss::ViewHalfWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return kGigaRirirRoomHalfX;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().x;
}

f32 GigaRirirBoss::ViewHalfHeight() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return kGigaRirirRoomHalfY;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().y;
}

tbVector3 GigaRirirBoss::TargetPosition() const {
    // Without a player to aim at he aims at the view's centre, not at the world's origin.
    gkEnvPlayer* player = const_cast<GigaRirirBoss*>(this)->GetTarget();
    tbActor* actor = player ? player->GetActor() : nullptr;
    return actor ? actor->GetPosition() : CameraPosition();
}

tbVector3 GigaRirirBoss::BodyNode(const char* name, f32* angle) const {
    if (!m_pAnim || !m_pAnim->HasNode(name)) return tbVector3();
    f32 value = 0.0f;
    const tbVector3 p = m_pAnim->GetNodePositionAndValue(name, &value);
    if (angle) *angle = value;
    return p;
}

tbVector3 GigaRirirBoss::LaneNextPoint(int32 lane) const { return m_lanes[lane == 0 ? 0 : 1].NextPoint(); }

void GigaRirirBoss::PlayBody(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

void GigaRirirBoss::TakeControl(bool take) { PlayerUtil::SetInputEnabledAllActive(!take); }

uint32 GigaRirirBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead) return 0;
    return EnemyEntity::GetHitFlags(attack);
}

void GigaRirirBoss::OnDamaged(const AttackData& attack) {
    CheckPhase();
    m_hurry = 1;
    EnemyEntity::OnDamaged(attack);
}

// --- Movement ------------------------------------------------------------------------------------

void GigaRirirBoss::StartMoveTween(tbTween& tween) {
    const bool scripted = m_motionMode == kMotion_Scripted;
    const uint32 curve = scripted && m_moveDuration < 1.0f ? kGigaRirirCurve_Linear : kGigaRirirCurve_InOutSine;
    StartUnitTween(tween, curve, scripted ? m_moveDuration : kGigaRirirGlideTime);
}

void GigaRirirBoss::ChooseNextX() {
    m_moveStart.x = GetPosition().x;
    if (m_motionMode == kMotion_Hover) m_moveTarget.x = GetPosition().x;
    StartMoveTween(m_tweenX);
}

void GigaRirirBoss::ChooseNextY() {
    m_moveStart.y = GetPosition().y;
    if (m_motionMode == kMotion_Scripted) {
        StartMoveTween(m_tweenY);
        return;
    }
    m_moveTarget.y = m_home.y + (m_bob ? kGigaRirirBob : -kGigaRirirBob);
    m_moveTarget.x = m_home.x;
    StartUnitTween(m_tweenY, kGigaRirirCurve_InOutSine, kGigaRirirBobTime);
    m_bob = m_bob ? 0 : 1;
}

void GigaRirirBoss::UpdateMotion(f32 dt) {
    switch (m_state.GetState()) {
        case kState_LongIntro:
        case kState_ChargeWindUp:
        case kState_Charge:
        case kState_OffScreen:
        case kState_Return:
        case kState_FingerPoint:
        case kState_FingerBurst:
        case kState_FingerPause:
        case kState_PhaseChange:
        case 34: break;
        default: m_motionMode = kMotion_Hover; break;
    }
    if (m_retarget || m_motionMode != m_previousMotionMode) {
        m_bob = 0;
        ChooseNextX();
        ChooseNextY();
        m_retarget = 0;
    }
    if (m_motionMode == kMotion_Hover) {
        if (m_tweenX.m_progress == 1.0f) ChooseNextX();
        if (m_tweenY.m_progress == 1.0f) ChooseNextY();
    }
    tbVector3 p = GetPosition();
    p.x = m_moveStart.x + (m_moveTarget.x - m_moveStart.x) * m_tweenX.m_value;
    p.y = m_moveStart.y + (m_moveTarget.y - m_moveStart.y) * m_tweenY.m_value;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPosition(p);
    m_previousMotionMode = m_motionMode;
}

void GigaRirirBoss::StartJitter(f32 magnitude, f32 seconds) {
    m_jitter.SetMagnitude(magnitude);
    m_jitter.SetDuration(seconds);
}

void GigaRirirBoss::UpdateJitter(f32 dt) {
    m_jitter.Update(dt);
    if (!m_pAnim) return;
    const tbVector3 o = m_jitter.GetOffset();
    m_pAnim->SetOffset(m_bodyBaseOffset + tbVector3(o.x * kGigaRirirJitterScale, o.y * kGigaRirirJitterScale, 0.0f));
}

void GigaRirirBoss::FollowTargetHeight(f32 dt) {
    const tbVector3 cam = CameraPosition();
    const f32 halfH = ViewHalfHeight();
    f32 wanted = TargetPosition().y + 9.6f;
    wanted = std::min(wanted, LaneNextPoint(m_targetLane).y + 8.0f);
    wanted = std::min(wanted, cam.y + halfH - 4.8f);
    wanted = std::max(wanted, cam.y - halfH + 12.8f);
    f32 speed = (wanted - m_moveTarget.y) * 0.025f * 60.0f;
    speed = std::clamp(speed, -10.0f, 10.0f);
    m_hoverVelocity.y -= (m_hoverVelocity.y - speed) * 0.1f * 60.0f * dt;
    m_hoverVelocity.x -= m_hoverVelocity.x * 0.1f * 60.0f * dt;
    m_moveTarget.y += m_hoverVelocity.y * dt;
    m_moveTarget.x = m_home.x;
}

void GigaRirirBoss::FollowChargeHeight(f32 dt) {
    const f32 lane = LaneNextPoint(m_targetLane).y;
    f32 wanted = TargetPosition().y - 4.0f;
    wanted = std::min(wanted, lane - 1.6f);
    wanted = std::max(wanted, lane - 12.0f);
    const f32 speed = (wanted - m_moveTarget.y) * 1.5f;
    m_hoverVelocity.y -= (m_hoverVelocity.y - speed) * 6.0f * dt;
    m_moveTarget.y += m_hoverVelocity.y * dt;
}

// --- Phases and decisions ------------------------------------------------------------------------

void GigaRirirBoss::CheckPhase() {
    const f32 full = GetBossHealth();
    const f32 fraction = full > 0.0f ? m_combat.GetHealth() / full : 0.0f;
    const int32 phase = PhaseFor(fraction, m_phase);
    if (phase == m_phase) return;
    m_phase = phase;
    m_startSpeed = m_courseSpeed;
    // The catch-up of the course sets its own target again on the next frame.
    m_targetSpeed -= 14.0f;
    StartUnitTween(m_speedTween, kGigaRirirCurve_OutQuad, 2.5f);
    m_speedRetarget = 1;
    m_patternMin = m_patternMax = PhasePatternBounds(phase);
    PreparePattern(phase == 1 || phase == 4 ? 5 : 0);
    m_decisionDelay = 0.0f;
    m_state.SetState(kState_PhaseChange);
}

void GigaRirirBoss::Decide() {
    const Step& step = CycleStep(m_phase, m_stepIndex);
    m_decisionDelay = step.delay;
    if (step.bounds >= 0) m_patternMin = m_patternMax = step.bounds;
    if (step.prepare) PreparePattern(-1);
    if (step.longWait) m_longWait = 1;
    if (step.state == kStep_Restart) {
        m_state.SetState(kState_Decide, true);
    } else if (step.state > 0) {
        m_state.SetState(step.state);
    }
    m_previousStepIndex = m_stepIndex;
    m_stepIndex = step.restartCycle ? 0 : m_stepIndex + 1;
}

// --- Attacks -------------------------------------------------------------------------------------

void GigaRirirBoss::FireLantern() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(2.0f, 0.15f);
    PlaySound(kGigaRirirSound_Lantern);
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    const tbVector3 node = BodyNode("head_left");
    const tbVector3 from(GetPosition().x + offset.x + node.x, GetPosition().y + offset.y + node.y, 0.0f);
    tbVector3 aim = TargetPosition();
    aim.x -= m_courseSpeed * kGigaRirirLanternLead;
    if (m_shotsRemaining % 2 == 0) aim.x -= (-0.2f * tbRandom::UnitF() - 0.3f) * m_courseSpeed;
    tbVector3 v =
        tbPhysicsUtils::ComputeLaunchVelocity(from, aim, kGigaRirirLanternGravity, kGigaRirirLanternMinUp, true);
    v.y = std::min(v.y, kGigaRirirLanternMaxUp);
    if (tbEnv* env = GetEnv()) {
        if (auto* lantern = new (std::nothrow) GigaRirirProj(env, from, v, GigaRirirProj::kKind_Lantern)) {
            lantern->SetGravity(tbVector3(0.0f, kGigaRirirLanternGravity, 0.0f));
            env->AddActor(lantern);
        }
    }
    if (m_lanternEffect) {
        m_lanternEffect->PlaySequence("lanternShootEffect", 1, 1.0f, true);
        m_lanternEffect->SetVisible(true);
    }
    --m_shotsRemaining;
    m_shotTimer = kGigaRirirLanternGap;
    if (m_shotsRemaining <= 0) m_state.SetState(kState_LanternOutro);
}

void GigaRirirBoss::FireChestBullets() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(2.0f, 0.15f);
    const f32 speed = 10.0f - 0.25f * m_courseSpeed;
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    const tbVector3 target = TargetPosition();
    const struct {
        const char* node;
        f32 lift;
    } guns[2] = {{"chest_left", kGigaRirirChestSpread}, {"chest_right", -kGigaRirirChestSpread}};
    tbEnv* env = GetEnv();
    for (const auto& gun : guns) {
        tbVector3 from = GetPosition() + offset + BodyNode(gun.node);
        from.z = GetPosition().z;
        const tbVector3 aim(target.x, target.y - 3.2f + gun.lift, target.z);
        const f32 angle = std::atan2(aim.x - from.x, aim.y - from.y);
        const tbVector3 v(speed * std::sin(angle), speed * std::cos(angle), 0.0f);
        PlaySound(kGigaRirirSound_Bullet);
        if (!env) continue;
        if (auto* bullet = new (std::nothrow) GigaRirirProj(env, from, v, GigaRirirProj::kKind_Bullet))
            env->AddActor(bullet);
    }
    --m_shotsRemaining;
    m_shotTimer = kGigaRirirChestGap;
    if (m_shotsRemaining <= 0) m_state.SetState(kState_ChestRecover);
}

void GigaRirirBoss::FireFingerFlame() {
    f32 a = 0.0f;
    const tbVector3 node = BodyNode("proj", &a);
    // A frame without its flame point fires nothing.
    if (node.x == 0.0f && node.y == 0.0f && node.z == 0.0f) return;
    tbVector3 direction(std::sin(-a), std::cos(-a), 0.0f);
    if (IsFacingLeft()) direction.x = -direction.x;
    PlaySound(kGigaRirirSound_Flame);
    const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
    tbVector3 from = GetPosition() + offset + node;
    from.z = 0.0f;
    const tbVector3 v = (direction * (8.0f * 1.5f) + tbVector3(-m_courseSpeed * 0.15f, 0.0f, 0.0f)) * 1.5f;
    if (tbEnv* env = GetEnv()) {
        if (auto* flame = new (std::nothrow) GigaRirirRailProj(env, from, v, direction * 8.0f)) env->AddActor(flame);
    }
}

// --- States --------------------------------------------------------------------------------------

void GigaRirirBoss::EnterIntroCommon() {
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    PlayerUtil::EnableRailsForReaperAllActive();
    TakeControl(true);
    if (gkEnv* screen = GetScreen()) {
        screen->RemoveScreenWalls(4);
        screen->RemoveScreenWalls(8);
    }
}

void GigaRirirBoss::KeepRidersInView() {
    // Once the view travels, a rider it leaves behind would start a room change that holds
    // every actor: the side walls stand with the view from the scroll's start, and no room
    // change is made while the course runs.
    if (gkEnv* screen = GetScreen()) screen->SetRoomTransitionsEnabled(false);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbShape view(camera->GetPosition(), ViewHalfWidth(), ViewHalfHeight(), 1.0f);
    BuildWalls(4u, 0.0f, 500.0f, 0.0f, &view);
    BuildWalls(8u, 0.0f, 500.0f, 0.0f, &view);
}

void GigaRirirBoss::OnEnterState() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_state.GetState()) {
        case kState_Decide:
            if (m_phase == 3 && m_previousStepIndex >= 4) {
                m_patternMin = m_patternMax = 6;
                PreparePattern(-1);
            }
            break;
        case kState_LongIntro: EnterLongIntro(); break;
        case kState_Intro: EnterIntro(camera); break;
        case kState_FightStart: EnterFightStart(camera); break;
        case kState_ChargeWindUp: EnterChargeWindUp(); break;
        case kState_Charge: EnterCharge(); break;
        case kState_Return: {
            AttackDef body = kGigaRirirBodyAttack;
            body.m_pAttacker = this;
            m_combat.SetAttack(body);
            PlayBody("idle", -1);
            m_retarget = 1;
            m_moveDuration = 1.35f;
            break;
        }
        case kState_LanternIntro:
            m_shotsRemaining = 2 + int32(tbRandom::Next() & 1u);
            m_shotTimer = 0.0f;
            PlayBody("lanternShootIntro", 1);
            PlaySoundPitched(kGigaRirirSound_Swell, -1.0f, -0.05f);
            break;
        case kState_LanternShots: PlayBody("lanternShootIdle", -1); break;
        case kState_LanternOutro: PlayBody("lanternShootOutro", 1); break;
        case kState_ChestAntic:
            if (m_chestAntic) m_chestAntic->SetVisible(true);
            m_shotsRemaining = 2 + int32(tbRandom::Next() & 1u);
            m_shotTimer = 0.0f;
            break;
        case kState_ChestVolleys:
            if (m_chestAntic) m_chestAntic->SetVisible(true);
            break;
        case kState_FingerPoint: EnterFingerPoint(); break;
        case kState_FingerBurst:
            PlayBody("fingerPointIdle", -1);
            m_shotTimer = 0.0f;
            PlaySound(kGigaRirirSound_FingerIdle);
            break;
        case kState_PhaseChange: EnterPhaseChange(); break;
        default:
            if (IsOutroState(m_state.GetState())) {
                EnterOutro(m_state.GetState());
            } else {
                EnemyEntity::OnEnterState();
            }
            break;
    }
}

void GigaRirirBoss::EnterLongIntro() {
    SetPalette(kGigaRirirPaletteSteps[0]);
    if (m_pAnim) m_pAnim->SetVisible(true);
    PlayBody("idle", -1);
    EnterIntroCommon();
    StartJitter(40.0f, 4.5f);
    m_moveDuration = 4.25f;
    m_motionMode = kMotion_Scripted;
    m_retarget = 1;
    m_moveStart = GetPosition();
    m_moveTarget = m_home = m_anchor;
}

void GigaRirirBoss::EnterIntro(tbGameCamera* camera) {
    SetPalette(kPalette);
    if (m_pAnim) m_pAnim->SetVisible(true);
    PlayBody("idle", -1);
    if (m_sound) m_sound->StopAll(false);
    PlaySound(kGigaRirirSound_Intro);
    EnterIntroCommon();
    if (gkWorld::Exists() && !gkWorld::GetInstance()->IsMusicPlaying(kGigaRirirMusic))
        gkWorld::GetInstance()->PlayMusic(kGigaRirirMusic);
    m_home = m_anchor;
    m_retarget = 1;
    if (camera) {
        camera->SetBoundsOverride(m_courseBounds);
        camera->SetUseBoundsOverride(true);
    }
    KeepRidersInView();
}

void GigaRirirBoss::EnterFightStart(tbGameCamera* camera) {
    SetPalette(kPalette);
    if (m_pAnim) m_pAnim->SetVisible(true);
    m_home = m_anchor;
    g_sessionManager.SetBossFightFlags(false, false);
    g_sessionManager.GetLevelState().m_bossReward = 0;
    TakeControl(false);
    PlayerUtil::AddMaskBitsAllActive(0x20);
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    PlayerUtil::SetNoDeathDropAll(true);
    SetHealthMeterRate(1.0f);
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, 3.0f);
    if (camera) {
        const tbShape box(camera->GetPosition(), ViewHalfWidth(), ViewHalfHeight(), 1.0f);
        camera->SetBoundsOverride(box);
        camera->SetUseBoundsOverride(true);
        m_courseBounds = box;
    }
    if (gkEnv* screen = GetScreen()) {
        screen->RemoveScreenWalls(4);
        screen->RemoveScreenWalls(8);
    }
    BuildWalls(4u, 0.0f, 500.0f, 0.0f);
    BuildWalls(8u, 0.0f, 500.0f, 0.0f);
    BuildWalls(1u, -0.5f, 0.0f, 0.0f);
    m_combat.SetMasks(2, 1);
    m_state.SetState(m_phase > 0 ? kState_PhaseChange : kState_Decide);
    {
        // A retry opens at the course: the hand-over starts him again from here.
        CheckpointRecord record;
        record.m_position = m_initialBounds.GetCenterRef() + tbVector3(-12.8f, kCourseDrop, 0.0f);
        record.m_levelId = tbGameFlow::GetState();
        record.m_order = -2;
        record.m_word = -3;
        record.m_valid = true;
        g_sessionManager.SetCheckpoint(record);
    }
    m_fightStarted = 1;
}

void GigaRirirBoss::EnterChargeWindUp() {
    PlayBody("idle", -1);
    StartJitter(40.0f, 1.5f);
    m_moveDuration = 1.5f;
    m_motionMode = kMotion_Scripted;
    m_retarget = 1;
    m_moveTarget =
        tbVector3(GetPosition().x + kGigaRirirStepAside, TargetPosition().y - kGigaRirirStepAside, GetPosition().z);
    m_hoverVelocity = tbVector3();
    PlaySound(kGigaRirirSound_Swell);
}

void GigaRirirBoss::EnterCharge() {
    PlayBody("idleForward", -1, 2.0f, true);
    {
        AttackDef body = kGigaRirirBodyAttack;
        body.m_pAttacker = this;
        m_combat.SetAttack(body);
    }
    m_retarget = 1;
    m_motionMode = kMotion_Scripted;
    m_moveTarget = tbVector3(CameraPosition().x - ViewHalfWidth() - 1.6f, GetPosition().y, GetPosition().z);
    m_moveDuration = 1.7f;
    PlaySound(kGigaRirirSound_Rush);
    m_hurry = 0;
}

void GigaRirirBoss::EnterFingerPoint() {
    PlayBody("fingerPoint", 1);
    m_motionMode = kMotion_Scripted;
    m_retarget = 1;
    m_moveDuration = 1.5f;
    m_moveTarget =
        tbVector3(GetPosition().x + kGigaRirirStepAside, TargetPosition().y - kGigaRirirStepAside, GetPosition().z);
    m_hoverVelocity = tbVector3();
    m_shotsRemaining = m_firstFinger ? 1 : 2;
    m_firstFinger = 0;
    PlaySound(kGigaRirirSound_Finger);
}

void GigaRirirBoss::EnterPhaseChange() {
    PlayBody("idle", -1, 2.0f, true);
    StartJitter(40.0f, 1.5f);
    m_moveDuration = 1.5f;
    m_motionMode = kMotion_Scripted;
    m_retarget = 1;
    m_moveStart = GetPosition();
    m_moveTarget = tbVector3(m_home.x + 9.6f, m_home.y, GetPosition().z);
    PlaySound(kGigaRirirSound_Rush);
    PlaySound(kGigaRirirSound_Phase);
}

void GigaRirirBoss::OnExitState() {
    switch (m_state.GetState()) {
        case kState_ChargeWindUp:
        case kState_PhaseChange:
            if (m_pAnim) m_pAnim->SetOffset(m_bodyBaseOffset);
            if (m_state.GetState() == kState_PhaseChange) FaceLeft();
            break;
        case kState_ChestAntic:
        case kState_ChestVolleys:
        case kState_ChestRecover:
            if (m_chestAntic) m_chestAntic->SetVisible(false);
            break;
        case kState_LongIntro:
        case kState_Intro:
        case kState_FightStart:
        case kState_Charge:
        case kState_OffScreen:
        case kState_Return:
        case kState_LanternIntro:
        case kState_LanternShots:
        case kState_LanternOutro:
        case kState_FingerPoint:
        case kState_FingerBurst:
        case kState_FingerPause:
        case kState_FingerRecover:
        case kState_Death:
            if (m_pAnim) m_pAnim->SetOffset(m_bodyBaseOffset);
            break;
        case kState_Decide: break;
        default:
            if (!IsOutroState(m_state.GetState())) EnemyEntity::OnExitState();
            break;
    }
}

void GigaRirirBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (m_lanternEffect && m_lanternEffect->GetLoopsRemaining() == 0) m_lanternEffect->SetVisible(false);
    m_frameTimer += dt;
    if (m_frameTimer >= kGigaRirirFrameTime) {
        m_frameTimer = 0.0f;
        m_frameCounter = (m_frameCounter + 1) % kGigaRirirFrameCycle;
    }
    UpdateCourse(dt);
    UpdateTargetLane();
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Decide:
            UpdateMotion(dt);
            if (t > m_decisionDelay) Decide();
            break;
        case kState_LongIntro: UpdateLongIntro(t, dt); break;
        case kState_Intro:
            TakeControl(true);
            UpdateMotion(dt);
            if (m_state.PassedTime(kGigaRirirMeterAt)) BindHealthMeter(kGigaRirirMeterRate);
            if (t > kGigaRirirIntroTime) m_state.SetState(kState_FightStart);
            break;
        case kState_ChargeWindUp:
        case kState_Charge: UpdateChargeStates(state, dt); break;
        case kState_OffScreen: UpdateOffScreen(t, dt); break;
        case kState_Return: UpdateReturn(dt); break;
        case kState_LanternIntro:
        case kState_LanternShots:
        case kState_LanternOutro: UpdateLanternStates(state, dt); break;
        case kState_ChestAntic:
        case kState_ChestVolleys:
        case kState_ChestRecover: UpdateChestStates(state, t, dt); break;
        case kState_FingerPoint:
        case kState_FingerPause:
        case kState_FingerRecover: UpdateFingerStates(state, t, dt); break;
        case kState_FingerBurst: UpdateFingerBurst(t, dt); break;
        case kState_PhaseChange: UpdatePhaseChange(dt); break;
        case kState_FightStart: break;
        default:
            if (IsOutroState(state)) {
                UpdateOutro(state, t, dt);
            } else {
                EnemyEntity::UpdateState();
            }
            break;
    }
    UpdateHeld();
}

void GigaRirirBoss::UpdateChargeStates(int32 state, f32 dt) {
    if (state == kState_ChargeWindUp) {
        FollowChargeHeight(dt);
        UpdateMotion(dt);
        UpdateJitter(dt);
        if (m_jitter.GetTimeLeft() <= 0.0f && m_tweenX.IsDone()) m_state.SetState(kState_Charge);
        return;
    }
    m_moveTarget.x = CameraPosition().x - ViewHalfWidth() - kGigaRirirChargePast;
    UpdateMotion(dt);
    // A hurried charge runs its glide a fifth faster.
    if (m_hurry) UpdateMotion(kGigaRirirHurryShare * dt);
    if (m_tweenX.IsDone()) m_state.SetState(kState_OffScreen);
}

void GigaRirirBoss::UpdateLanternStates(int32 state, f32 dt) {
    UpdateMotion(dt);
    switch (state) {
        case kState_LanternIntro:
            if (AnimEnded()) m_state.SetState(kState_LanternShots);
            break;
        case kState_LanternShots:
            m_shotTimer -= dt;
            if (m_shotTimer <= 0.0f) FireLantern();
            break;
        default:
            if (AnimEnded()) m_state.SetState(kState_Decide);
            break;
    }
}

void GigaRirirBoss::UpdateChestStates(int32 state, f32 t, f32 dt) {
    UpdateMotion(dt);
    switch (state) {
        case kState_ChestAntic:
            if (t > kGigaRirirChestAnticTime) m_state.SetState(kState_ChestVolleys);
            break;
        case kState_ChestVolleys:
            m_shotTimer -= dt;
            if (m_shotTimer <= 0.0f) FireChestBullets();
            break;
        default:
            if (t > kGigaRirirChestRecoverTime) m_state.SetState(kState_Decide);
            break;
    }
}

void GigaRirirBoss::UpdateFingerStates(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_FingerPoint:
            FollowTargetHeight(dt);
            UpdateMotion(dt);
            if (m_pAnim && m_pAnim->IsPlaying("fingerPoint") && AnimEnded()) PlayBody("fingerPointIdle", -1);
            if (t > kGigaRirirFingerPointTime) m_state.SetState(kState_FingerBurst);
            break;
        case kState_FingerPause:
            FollowTargetHeight(dt);
            UpdateMotion(dt);
            if (t > kGigaRirirFingerPauseTime) m_state.SetState(kState_FingerBurst);
            break;
        default:
            UpdateMotion(dt);
            if (t > kGigaRirirFingerRecoverTime) m_state.SetState(kState_Decide);
            break;
    }
}

void GigaRirirBoss::UpdateLongIntro(f32 t, f32 dt) {
    int32 palette = kPalette;
    for (int32 i = 0; i < 4; ++i) {
        if (t >= 0.15f * f32(i)) palette = kGigaRirirPaletteSteps[i];
    }
    if (t >= 0.6f) palette = kPalette;
    if (palette != GetShownPalette()) SetPalette(uint16(palette));
    PlayerUtil::EnableRailsForReaperAllActive();
    TakeControl(true);
    UpdateJitter(dt);
    if (t > 0.3f) UpdateMotion(dt);
    if (m_state.PassedTime(4.75f)) {
        m_startSpeed = -18.0f;
        m_targetSpeed = -28.0f;
        StartUnitTween(m_speedTween, kGigaRirirCurve_InOutQuad, 0.7f);
        SetUpSecondCamera();
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            camera->SetBoundsOverride(m_courseBounds);
            camera->SetUseBoundsOverride(true);
        }
    }
    if (m_state.PassedTime(5.5f)) {
        m_startSpeed = m_courseSpeed;
        m_targetSpeed = -18.0f;
        StartUnitTween(m_speedTween, kGigaRirirCurve_InOutQuad, 1.0f);
        m_state.SetState(kState_Intro);
    }
}

void GigaRirirBoss::UpdateOffScreen(f32 t, f32 dt) {
    UpdateMotion(dt);
    if (t > (m_longWait ? 5.0f : 1.25f)) {
        m_longWait = 0;
        m_state.SetState(kState_Return);
    }
}

void GigaRirirBoss::UpdateReturn(f32 dt) {
    m_moveStart = tbVector3(m_home.x + 16.0f, m_home.y, GetPosition().z);
    m_moveTarget = m_home;
    UpdateMotion(dt);
    if (m_tweenX.IsDone()) {
        m_state.SetState(kState_Decide);
        CheckPhase();
    }
}

void GigaRirirBoss::UpdateFingerBurst(f32 t, f32 dt) {
    FollowTargetHeight(dt);
    UpdateMotion(dt);
    m_shotTimer -= dt;
    if (m_shotTimer <= 0.0f) {
        m_shotTimer = kGigaRirirFingerGap;
        FireFingerFlame();
    }
    if (t > 0.2f) {
        --m_shotsRemaining;
        m_state.SetState(m_shotsRemaining <= 0 ? kState_FingerRecover : kState_FingerPause, true);
    }
}

void GigaRirirBoss::UpdatePhaseChange(f32 dt) {
    m_moveTarget = tbVector3(m_home.x + 9.6f, m_home.y, GetPosition().z);
    UpdateMotion(dt);
    UpdateJitter(dt);
    if (m_jitter.GetTimeLeft() <= 0.0f && m_tweenX.IsDone()) {
        m_decisionDelay = 0.0f;
        m_previousStepIndex = 0;
        m_stepIndex = kGigaRirirPhaseFirstStep[m_phase];
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
        m_state.SetState(kState_Decide);
    }
}

// --- The course ----------------------------------------------------------------------------------

void GigaRirirBoss::UpdateTargetLane() {
    gkEnvPlayer* player = GetTarget();
    tbActor* actor = player ? player->GetActor() : nullptr;
    auto* rider = dynamic_cast<Player*>(actor);
    const GrindRail* rail = rider ? rider->GetRailListener().GetRail() : nullptr;
    if (rail && rail->GetLaneId() >= 0) m_targetLane = rail->GetLaneId();
}

void GigaRirirBoss::OnRailPieceShown(GrindRail* piece, bool hasPath) {
    tbEnv* env = GetEnv();
    if (!piece || !hasPath || !env) return;
    const tbVector3 cam = CameraPosition();
    const f32 x = cam.x + ViewHalfWidth() + 0.8f;
    const f32 y = piece->GetEndPoint().y - 0.2f;
    if (auto* top = new (std::nothrow) SpakEffect(env, tbVector3(x, y, -5.0f), -1.0f, 14, 0.0f)) env->AddActor(top);
    if (auto* bottom = new (std::nothrow) SpakEffect(env, tbVector3(x, y, -4.9f), -1.0f, 15, 0.0f))
        env->AddActor(bottom);
}
