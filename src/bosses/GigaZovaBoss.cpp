// The giant king: construction, his parts, the face and the hit rules.
#include "bosses/GigaZovaBoss.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaZovaHand.h"
#include "bosses/GigaZovaProj.h"
#include "bosses/ZovaHawfelLaser.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/StarField.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

using GZ = GigaZovaBoss;

namespace {

const AttackDef kGigaZovaContactAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

const tbVector3 kGigaZovaHeadOffset(0.0f, 0.0f, 3.0f);
const tbVector3 kGigaZovaFaceInFront(0.0f, 0.0f, -0.02f);
const tbVector3 kGigaZovaBodyOffset(0.0f, -3.2f, 3.8f);
const tbVector3 kGigaZovaRingOffset(0.0f, -3.2f, 3.9f);
constexpr f32 kGigaZovaBodyDepth = 4.0f, kGigaZovaRingDepth = 8.0f, kGigaZovaLaserDepth = -1.5f;
constexpr f32 kGigaZovaLaserZ = 0.9f;
const tbVector3 kGigaZovaEyeCentre(0.0f, 2.88f, 0.0f);
constexpr f32 kGigaZovaLookRange = 3.2f;
constexpr f32 kGigaZovaEdge = 9.6f;
constexpr int32 kGigaZovaDefenceBoxes = 3;
constexpr uint32 kGigaZovaDefenseMask = 2, kGigaZovaAttackMask = 1;
/// Without a camera his arena is a plain view-sized room around him.
constexpr f32 kGigaZovaStandInHalfX = 16.0f, kGigaZovaStandInHalfY = 9.0f, kGigaZovaStandInHalfZ = 1.0f;
/// Where a hand rests, from the arena's middle (the left hand on the right of it, as he faces the heroes).
constexpr f32 kGigaZovaHandHomeX = 9.6f, kGigaZovaHandHomeY = -3.9f;
/// The hit flash is one quad.
constexpr int32 kGigaZovaFlashTriangles = 2;

// Attack types and attacker type keys the rules compare.
enum GigaZovaAttackType : int32 {
    kGigaZovaAttack_Strike = 2,
    kGigaZovaAttack_Stomp = 4,
    kGigaZovaAttack_Blocked = 33,
    kGigaZovaAttack_EyePoke = 34,
    kGigaZovaAttack_EyePokeAlt = 35,
    kGigaZovaAttack_Pierce = 40,
};
constexpr int32 kGigaZovaAttackerIgnored = 356, kGigaZovaAttackerPiercing = 358;
constexpr uint32 kGigaZovaFlagGuardBreak = 0x1000;
constexpr uint32 kGigaZovaFlagDizadi = 0x2000000;
// Bit 34 of the 64-bit word: the high word's bit 2.
constexpr uint32 kGigaZovaFlagEyePokeHigh = 0x4;

constexpr f32 kGigaZovaLethalDamage = 100.0f;
constexpr f32 kGigaZovaBrokenMinDamage = 2.0f;
constexpr f32 kGigaZovaRecoilDamage = 3.0f;
constexpr f32 kGigaZovaPokeEyeTime = 52.0f / 60.0f;
constexpr f32 kGigaZovaPokeCountdown = 1.1f;
constexpr f32 kGigaZovaHeadShakeTime = 34.0f / 60.0f, kGigaZovaHeadShake = 3.75f;
constexpr f32 kGigaZovaRollTime = 0.8f;

enum GigaZovaSound : int32 {
    kGigaZovaSound_Laugh = 680,
    kGigaZovaSound_Recoil = 89,
    kGigaZovaSound_Debris = 172,
    kGigaZovaSound_Ting = 554
};
constexpr f32 kGigaZovaRecoilPitch = -0.15f;
constexpr f32 kGigaZovaRecoilStep = 3.6f, kGigaZovaRecoilRise = 1.28f;
// From this far into the recoil he sinks back at a steady rate.
constexpr f32 kGigaZovaRecoilHold = 0.4f, kGigaZovaRecoilFall = 8.0f;
constexpr f32 kGigaZovaFarTravel = 6.4f, kGigaZovaHopTravel = 8.0f, kGigaZovaHopHeight = 1.6f;
constexpr f32 kGigaZovaStepX = 10.4f, kGigaZovaFistsY = -3.2f, kGigaZovaCatchY = 1.6f, kGigaZovaMiddleY = 3.2f;
constexpr uint32 kGigaZovaCurve_SineOut = 17, kGigaZovaCurve_BackOut = 33, kGigaZovaCurve_BackInOut = 34,
                 kGigaZovaCurve_Linear = 40;
constexpr f32 kGigaZovaLandingShake = 5.0f, kGigaZovaLandingShakeTime = 0.3f;

bool GigaZovaIsPoke(int32 type) { return type == kGigaZovaAttack_EyePoke || type == kGigaZovaAttack_EyePokeAlt; }

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

int32 GigaZovaBoss::EyeFrameFor(const tbVector3& d) {
    if (d.x > 0.85f) return 7;
    if (d.x < -0.85f) return 3;
    if (d.y > 0.0f) return d.x > 0.6f ? 8 : (d.x < -0.6f ? 2 : 1);
    return d.x > 0.6f ? 6 : (d.x < -0.6f ? 4 : 5);
}

f32 GigaZovaBoss::VolleyShotTime(int32 n, bool enraged) {
    const f32 spacing = enraged ? 1.8f * f32(n) : (n <= 0 ? 0.0f : (n == 1 ? 1.4f : 2.8f));
    return spacing + 16.0f / 60.0f;
}

bool GigaZovaBoss::EyeClockRunsIn(int32 state, bool eyesBroken) {
    if (state == kState_Idle) return !eyesBroken;
    return (state >= 44 && state <= 48) || state == kState_SpecialSpit || state == kState_Breathe;
}

GigaZovaBoss::TravelTweens GigaZovaBoss::PlanTravel(int32 next, int32 previous, f32 dx) {
    const bool far = std::fabs(dx) >= kGigaZovaFarTravel;
    switch (next) {
        case kState_SpecialSink:
        case kState_HandStepFists:
            return far ? TravelTweens{kGigaZovaCurve_Linear, 32.0f / 60.0f, kGigaZovaCurve_BackInOut, 0.8f}
                       : TravelTweens{kGigaZovaCurve_SineOut, 28.0f / 60.0f, kGigaZovaCurve_BackOut, 28.0f / 60.0f};
        case kState_HandStepCatch:
            return previous == kState_HandStepCatch
                       ? TravelTweens{kGigaZovaCurve_SineOut, 40.0f / 60.0f, kGigaZovaCurve_SineOut, 40.0f / 60.0f}
                       : TravelTweens{kGigaZovaCurve_SineOut, 28.0f / 60.0f, kGigaZovaCurve_BackOut, 28.0f / 60.0f};
        case kState_SpecialSpit:
        case kState_SpecialBubbles: return {kGigaZovaCurve_SineOut, 0.9f, kGigaZovaCurve_SineOut, 0.9f};
        default:
            return far ? TravelTweens{kGigaZovaCurve_Linear, 80.0f / 60.0f, kGigaZovaCurve_BackInOut, 80.0f / 60.0f}
                       : TravelTweens{kGigaZovaCurve_SineOut, 38.0f / 60.0f, kGigaZovaCurve_BackOut, 38.0f / 60.0f};
    }
}

int32 GigaZovaBoss::ChooseAttack(int32 nextHandStep, int32 handStepsSinceSpecial, int32 specialIndex,
                                 uint32 blocksLeft) {
    if (handStepsSinceSpecial == 0) return nextHandStep;
    if (blocksLeft < kFewBlocks) return kState_SpecialBubbles;
    static const int32 kSpecials[3] = {kState_SpecialSpit, kState_SpecialSink, kState_SpecialBubbles};
    return kSpecials[((specialIndex % 3) + 3) % 3];
}

// --- Construction --------------------------------------------------------------------------------

GigaZovaBoss::GigaZovaBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : EnemyEntity(env, spawnPoint, position) {
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    SetPosition(camera ? camera->GetPosition() + tbVector3(0.0f, kCameraRise, 0.0f) : position);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = false;
    m_state.SetState(kState_IntroRise);

    if (camera) {
        camera->GetBoundsAtPoint(m_arenaShape, GetPosition(), false);
    } else {
        m_arenaShape = tbShape(GetPosition(), kGigaZovaStandInHalfX, kGigaZovaStandInHalfY, kGigaZovaStandInHalfZ);
    }
    m_arenaCentre = m_arenaShape.GetCenterRef();

    EnemyEntity::SetPalette(kPalette);
    MakeParts();
    if (env) HangHands(env);
    SetPartsVisible(false, false);
    for (tbCameraShakeRandom* shake : {&m_headShake, &m_bodyShake}) {
        shake->m_shakeX = shake->m_shakeY = 1;
        shake->SetDuration(0.0f);
        shake->SetMagnitude(0.0f);
    }
    m_headOffset0 = m_pAnim->GetOffset();
    m_bodyOffset0 = m_pBodyAnim->GetOffset();

    InitCombat(env);
    SetEnemyFlags(kEnemyFlags);
    FaceRight();
    ApplyDifficulty();

    if (env) {
        m_pFlashDraw = new tbShapeDraw(&passWorld, kGigaZovaFlashTriangles, 0);
        AddComponent(m_pFlashDraw, true);
        m_pStarField = new StarField(env);
        AddComponent(m_pStarField, true);
    }

    gkEnv* screen = GetScreen();
    const bool begun = spawnPoint && spawnPoint->GetKeptValue(0) > kFightBegunValue;
    if ((screen && screen->IsModeChallenge()) || begun) {
        PlayerUtil::SetInputEnabledAllActive(false);
        m_state.SetState(kState_IntroSkipped);
    }
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
}

void GigaZovaBoss::MakeParts() {
    // The parts in the order they draw: head, eyes, lasers, mouth, body and ring.
    MakeSprite(kBundle, kGigaZovaHeadOffset);
    m_pAnim->PlaySequence("head", -1, 1.0f);
    const tbVector3 face = kGigaZovaHeadOffset + kGigaZovaFaceInFront;
    m_pEyeRightAnim = PickupUtil::AddSprite(this, kBundle, face);
    m_pEyeRightAnim->PlaySequence("eyeRight", -1, 0.0f);
    m_pEyeLeftAnim = PickupUtil::AddSprite(this, kBundle, face);
    m_pEyeLeftAnim->PlaySequence("eyeLeft", -1, 0.0f);
    for (tbAnimComponent** laser : {&m_pLaserRightAnim, &m_pLaserLeftAnim}) {
        *laser = PickupUtil::AddSprite(this, kBundle, tbVector3());
        (*laser)->SetFollowTarget(nullptr, 0);
        (*laser)->PlaySequence("laserReady", 1, 0.0f);
        (*laser)->GetRenderObject().m_drawDepth = kGigaZovaLaserDepth;
        (*laser)->SetVisible(false);
    }
    m_pMouthAnim = PickupUtil::AddSprite(this, kBundle, face);
    m_pMouthAnim->PlaySequence("mouthOpenHold", -1, 1.0f);
    m_pBodyAnim = PickupUtil::AddSprite(this, kBundle, kGigaZovaBodyOffset);
    m_pBodyAnim->PlaySequence("body", -1, 1.0f);
    m_pBodyAnim->GetRenderObject().m_drawDepth = kGigaZovaBodyDepth;
    m_pRingAnim = PickupUtil::AddSprite(this, kBundle, kGigaZovaRingOffset);
    m_pRingAnim->PlaySequence("ring", -1, 1.0f);
    m_pRingAnim->GetRenderObject().m_drawDepth = kGigaZovaRingDepth;
    if (!m_pBodyAnim->HasNode("arm_left") || !m_pBodyAnim->HasNode("arm_right")) {
        static bool s_noArms = false;
        tbLogOnce(s_noArms,
                  "GigaZovaBoss: the body has no \"arm_left\" or \"arm_right\" point; the arms hang from its centre\n");
    }
}

void GigaZovaBoss::HangHands(tbEnv* env) {
    // The hands hang from the body's arm points, on either side of the arena's middle.
    for (bool left : {true, false}) {
        const tbVector3 home =
            m_arenaCentre + tbVector3(left ? kGigaZovaHandHomeX : -kGigaZovaHandHomeX, kGigaZovaHandHomeY, 0.0f);
        const tbVector3 anchor =
            GetPosition() + m_pBodyAnim->GetOffset() + m_pBodyAnim->GetNodePosition(left ? "arm_left" : "arm_right");
        auto* hand = new GigaZovaHand(env, this, tbVector3(home.x, home.y, m_arenaCentre.z), anchor, left);
        env->AddActor(hand);
        (left ? m_handLeft : m_handRight).Set(hand);
    }
}

void GigaZovaBoss::InitCombat(tbEnv* env) {
    m_combat.Init(env, m_pAnim, PlayerUtil::IsCoop() ? kCoopHealth : kHealth, kGigaZovaDefenseMask,
                  kGigaZovaAttackMask);
    SetTouchAttack(false);
    AttackDef contact = kGigaZovaContactAttack;
    contact.m_pAttacker = this;
    m_combat.SetAttack(contact);
    m_combat.SetDefenseShapeCount(kGigaZovaDefenceBoxes);
}

GigaZovaBoss::~GigaZovaBoss() {
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
}

// --- Frame ---------------------------------------------------------------------------------------

void GigaZovaBoss::Update(float dt) {
    m_frameTime = dt;
    EnemyEntity::Update(dt);
    UpdateFace();
}

void GigaZovaBoss::OnEnterState() {
    m_hitsInState = 0;
    m_eyeVolleys = 0;
    const int32 state = m_state.GetState();
    if (state == kState_Idle) {
        EnterIdle();
        return;
    }
    if (state == kState_Travel) {
        EnterTravel();
        return;
    }
    if (state == kState_Recoil) {
        EnterRecoil();
        return;
    }
    if (state == kState_Laugh || state == kState_IntroLaugh) {
        EnterLaugh();
        return;
    }
    if (state == kState_HandStepFists || state == kState_HandStepCatch || state == kState_HandStepHold ||
        state == kState_HandStepSlam) {
        EnterHandStep(state);
        return;
    }
    if (state >= kState_SpecialSpit && state <= kState_SpecialFish) {
        EnterSpecial(state);
        return;
    }
    if (state == kState_Flight || state == kState_Swoop || state == kState_Desperation || state == kState_Breathe) {
        EnterFlight(state);
        return;
    }
    if (state < kState_Idle || state > kState_Last || (state >= 2 && state <= 15 && state != kState_Death)) {
        EnemyEntity::OnEnterState();
        return;
    }
    EnterScene(state);
}

void GigaZovaBoss::UpdateBlockClearing(f32 dt) {
    if (m_blockMarkTime <= 0.0f || m_state.GetState() == kState_FinalDefeat) return;
    m_blockMarkTime -= dt;
    if (m_blockMarkTime > 0.0f || !GetEnv()) return;
    tbActor* blocks[kMaxBlocks];
    const uint32 found = GetEnv()->FindActorsByType(kMaxBlocks, blocks, kBlockType);
    for (uint32 i = 0; i < found; ++i) {
        if (blocks[i]->GetPosition().y > m_arenaCentre.y) blocks[i]->SetFlag(kFlag_DestroyPending);
    }
}

uint32 GigaZovaBoss::FlightLightColour(f32 clock) {
    const int32 f = int32(clock * 60.0f) % 120;
    return f < 40 ? 0xFF007800u : (f >= 80 ? 0xFF00B8FCu : 0xFFFFC432u);
}

void GigaZovaBoss::UpdateControllerLight(f32 dt) {
    if (!m_pStarField || m_pStarField->GetStateComponent().GetState() != StarField::kState_Shown) return;
    const bool scrolling = (m_pStarField->m_mode & 0x2u) != 0;
    m_lightClock += scrolling ? m_pStarField->m_speed * dt * 0.06f : dt * 2.75f;
    ControllerLight::SetColorAll(FlightLightColour(m_lightClock), 5);
}

void GigaZovaBoss::UpdateState() {
    const f32 dt = m_frameTime;
    UpdateBlockClearing(dt);
    if (m_dizadiTime > 0.0f) m_dizadiTime -= dt;
    if (m_eyeHitTime > 0.0f) m_eyeHitTime -= dt;
    if (m_eyeRollTime > 0.0f) m_eyeRollTime -= dt;
    UpdateControllerLight(dt);
    const int32 state = m_state.GetState();
    const bool flightClock = state == kState_Flight && m_tweenX.IsDone();
    if (EyeClockRunsIn(state, m_eyesBroken) || flightClock) UpdateEyeAttack(dt);
    if (!m_combat.IsDead()) {
        UpdatePartShake(m_headShake, m_pAnim, m_headRest, m_headOffset0, dt);
        UpdatePartShake(m_bodyShake, m_pBodyAnim, m_bodyRest, m_bodyOffset0, dt);
    }
    // Every hero down: he laughs at them, once per time they are all down.
    if (!m_combat.IsDead() && !m_eyesBroken && m_state.GetPreviousState() != kState_Laugh && state != kState_Laugh &&
        PlayerUtil::AreAllActivePlayersDying()) {
        m_state.SetState(kState_Laugh);
    }
    if (state < kState_Idle || state > kState_Last || (state >= 2 && state <= 15 && state != kState_Death)) {
        EnemyEntity::UpdateState();
        return;
    }
    if (state == kState_Idle) {
        UpdateIdle();
        return;
    }
    if (state == kState_Travel) {
        UpdateTravel();
        return;
    }
    if (state == kState_Recoil) {
        UpdateRecoil(m_state.GetTimeInState());
        return;
    }
    if (state == kState_Laugh || state == kState_IntroLaugh) {
        UpdateLaugh();
        return;
    }
    const f32 t = m_state.GetTimeInState();
    if (state == kState_HandStepFists || state == kState_HandStepCatch || state == kState_HandStepHold ||
        state == kState_HandStepSlam) {
        UpdateHandStep(state, t);
        return;
    }
    if (state >= kState_SpecialSpit && state <= kState_SpecialFish) {
        UpdateSpecial(state, t);
        return;
    }
    if (state == kState_Flight || state == kState_Swoop || state == kState_Desperation || state == kState_Breathe) {
        UpdateFlight(state, t);
        return;
    }
    UpdateScene(state, t);
}

uint32 GigaZovaBoss::CountBlocks() const {
    tbActor* blocks[kMaxBlocks];
    return GetEnv() ? GetEnv()->FindActorsByType(kMaxBlocks, blocks, kBlockType) : 0;
}

void GigaZovaBoss::EnterIdle() {
    AttackDef contact = kGigaZovaContactAttack;
    contact.m_pAttacker = this;
    m_combat.SetAttack(contact);
    m_retreating = false;
    m_slamCount = 0;
    if (GetPosition().y > m_arenaCentre.y) {
        for (bool left : {true, false}) {
            if (GigaZovaHand* hand = GetHand(left)) hand->GetStateComponent().SetState(GigaZovaHand::kState_Float);
        }
    }
}

void GigaZovaBoss::UpdateIdle() {
    const f32 t = m_state.GetTimeInState();
    const int32 previous = m_state.GetPreviousState();
    if (m_pMouthAnim && m_pMouthAnim->GetLoopsRemaining() == 0) m_pMouthAnim->SetVisible(false);
    if (m_enraged) {
        if (t >= 0.5f && (IsHandRidden() || (m_eyesBroken && m_hitsInState > 0))) {
            m_nextState = kState_Flight;
            m_state.SetState(kState_Flight);
        }
        return;
    }
    f32 wait = 5.0f;
    bool ready = true;
    if (previous == kState_FightStart) {
        ready = m_eyeAttackClock > 3.5f && m_eyeVolleys >= 2;
    } else {
        m_eyeAttackCountdown = m_eyesBroken ? 3.0f : 0.85f;
        wait = previous == kState_Recoil ? 0.2f : 1.0f;
    }
    if (t < wait || !ready) return;
    const int32 next = ChooseAttack(m_nextHandStep, m_handStepsSinceSpecial, m_specialIndex, CountBlocks());
    if (m_handStepsSinceSpecial != 0) {
        m_specialIndex = (m_specialIndex + 1) % 3;
        m_handStepsSinceSpecial = 0;
    }
    m_moveFrom = m_moveTo = GetPosition();
    m_sideFlag = GetTargetPosition().x > GetPosition().x;
    switch (next) {
        case kState_HandStepFists:
        case kState_HandStepCatch:
            m_moveTo.x = m_arenaCentre.x + (m_sideFlag ? -kGigaZovaStepX : kGigaZovaStepX);
            m_moveTo.y = m_arenaCentre.y + (next == kState_HandStepFists ? kGigaZovaFistsY : kGigaZovaCatchY);
            break;
        case kState_HandStepHold:
        case kState_HandStepSlam:
        case kState_SpecialSpit:
        case kState_SpecialSink:
        case kState_SpecialBubbles:
            m_moveTo = m_arenaCentre + tbVector3(0.0f, kGigaZovaMiddleY, 0.0f);
            m_moveTo.z = m_moveFrom.z;
            break;
        default: break;
    }
    m_eyeAttackCountdown = 0.8f;
    m_nextState = next;
    const bool moves = m_moveTo.x != m_moveFrom.x || m_moveTo.y != m_moveFrom.y;
    m_state.SetState(moves ? kState_Travel : next);
}

void GigaZovaBoss::EnterTravel() {
    if (!(m_state.GetPreviousState() == kState_HandStepCatch && m_nextState == kState_HandStepCatch)) {
        m_damageTaken = 0.0f;
    }
    for (bool left : {true, false}) {
        if (GigaZovaHand* hand = GetHand(left)) hand->SetBlockBreaking(false);
    }
    const f32 dx = m_moveFrom.x - m_moveTo.x;
    m_tweenX.m_begin = m_tweenY.m_begin = 0.0f;
    m_tweenX.m_change = m_tweenY.m_change = 1.0f;
    if (dx == 0.0f) {
        m_tweenX.Start(kGigaZovaCurve_Linear, 0.0f);
        m_tweenX.Step();
        m_tweenY.Start(kGigaZovaCurve_BackInOut, 80.0f / 60.0f);
        if (m_moveTo.y > m_moveFrom.y) SendHandsHome(tbVector3(6.4f, -8.0f, 0.0f), GigaZovaHand::kState_Rest, false);
    } else {
        const TravelTweens plan = PlanTravel(m_nextState, m_state.GetPreviousState(), dx);
        m_tweenX.Start(plan.curveX, plan.secondsX);
        m_tweenY.Start(plan.curveY, plan.secondsY);
    }
    m_landings = 0;
}

void GigaZovaBoss::UpdateTravel() {
    m_tweenX.Update(m_frameTime);
    m_tweenY.Update(m_frameTime);
    tbVector3 at = GetPosition();
    at.x = m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_tweenX.m_value;
    at.y = m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_tweenY.m_value;
    // A long level travel hops.
    if (m_moveTo.y == m_moveFrom.y && std::fabs(m_moveTo.x - m_moveFrom.x) > kGigaZovaHopTravel) {
        at.y += std::sin(kPi * m_tweenY.m_value) * kGigaZovaHopHeight;
    }
    SetPositionWithHands(at);
    if (m_state.PassedTime(5.0f / 60.0f)) PlaceHandsForAttack();
    if (m_nextState != kState_SpecialSpit) LandingShake();
    if (m_tweenX.IsDone() && m_tweenY.IsDone()) m_state.SetState(m_nextState);
}

void GigaZovaBoss::EnterRecoil() {
    m_tweenX.m_begin = m_tweenY.m_begin = 0.0f;
    m_tweenX.m_change = m_tweenY.m_change = 1.0f;
    m_tweenX.Start(kTweenCurve_OutBack, 1.0f / 3.0f);
    m_tweenY.Start(kTweenCurve_OutSine, 13.0f / 60.0f);
    m_moveFrom = GetPosition();
    m_moveTo = m_moveFrom + tbVector3(m_recoil.x * kGigaZovaRecoilStep, kGigaZovaRecoilRise, 0.0f);
    if (m_pMouthAnim) {
        m_pMouthAnim->PlaySequence("mouthOpen", 1, 2.5f, true);
        m_pMouthAnim->SetFrame(1);
        m_pMouthAnim->SetVisible(true);
    }
    m_damageTaken = 0.0f;
    m_landings = 0;
    // Ends a running volley: no further shot of it leaves.
    m_shotsFired = 100;
    m_eyeAttackCountdown = 1.0f;
    m_eyeAttackClock = m_prevEyeAttackClock = 100.0f;
    m_holdTime = 0.0f;
    const f32 side = m_recoil.x;
    const f32 raise = GetPosition().y < m_arenaCentre.y - 1.6f ? 14.4f : 0.0f;
    for (bool left : {true, false}) {
        GigaZovaHand* hand = GetHand(left);
        if (!hand) continue;
        hand->SetBlockBreaking(false);
        f32 drop = -8.0f;
        if ((left && side == -1.0f) || (!left && side == 1.0f)) drop = -4.8f;
        drop += raise;
        const tbVector3 to(m_moveTo.x + (left ? 8.0f : -8.0f), std::fmin(m_moveTo.y + drop, m_arenaCentre.y + 9.6f),
                           m_moveTo.z);
        hand->MoveTo(to, 0.2f, GigaZovaHand::kState_Shudder, false, kGigaZovaCurve_Linear);
    }
    PlaySoundPitched(kGigaZovaSound_Recoil, -1.0f, kGigaZovaRecoilPitch);
    if (m_pAnim) {
        tbVector3 head = m_pAnim->GetOffset();
        head.x = m_headOffset0.x;
        head.y = m_headOffset0.y;
        m_pAnim->SetOffset(head);
    }
}

void GigaZovaBoss::EnterLaugh() {
    PlaySound(kGigaZovaSound_Laugh);
    PlaySound(kGigaZovaSound_Laugh);
    if (m_pMouthAnim) m_pMouthAnim->SetVisible(true);
    m_headRest = m_headOffset0;
    m_bodyRest = m_bodyOffset0;
}

void GigaZovaBoss::UpdateLaugh() {
    const f32 t = m_state.GetTimeInState();
    if (m_pMouthAnim) {
        if (m_state.PassedTime(5.0f / 60.0f)) {
            m_pMouthAnim->SetVisible(true);
            m_pMouthAnim->PlaySequence("mouthLaugh", 4, 1.0f, true);
        }
        if (m_state.PassedTime(2.4f)) m_pMouthAnim->PlaySequence("mouthClose", 1, 1.0f, true);
        if (m_pMouthAnim->GetLoopsRemaining() == 0) {
            if (m_pMouthAnim->IsPlaying("mouthLaugh")) {
                m_pMouthAnim->PlaySequence("mouthLaughEnd", 1, 1.0f, true);
            } else if (m_pMouthAnim->IsPlaying("mouthClose")) {
                m_pMouthAnim->SetVisible(false);
            }
        }
    }
    if (!m_pAnim || !m_pBodyAnim) return;
    tbVector3 head = m_pAnim->GetOffset(), body = m_pBodyAnim->GetOffset();
    if (t >= 0.1f && t <= 2.1f) {
        const f32 u = t - 0.1f;
        const f32 p = m_state.GetProgress(1.9f, 1.6f);
        head = m_headRest;
        head.y += std::sin(-1.4f * kPi * u / 0.4f) / 6.0f + 0.4f * p;
        body = m_bodyRest;
        body.y += std::sin(2.0f * kPi * u / 0.6f) * 0.2333333f + 0.4f * p;
    }
    if (t >= 2.4f) {
        ApproachValue(head.y, 0.8f * m_frameTime, m_headRest.y);
        ApproachValue(body.y, 0.8f * m_frameTime, m_bodyRest.y);
    }
    if (t >= 2.75f) {
        head = m_headRest;
        body = m_bodyRest;
        m_state.SetState(m_state.GetState() == kState_Laugh ? kState_Idle : kState_IntroSkipped);
    }
    m_pAnim->SetOffset(head);
    m_pBodyAnim->SetOffset(body);
}

void GigaZovaBoss::LandingShake() {
    if (m_landings != 0) return;
    const f32 y = GetPosition().y;
    const bool rising = m_moveTo.y > m_moveFrom.y;
    const bool landed = rising ? y >= m_moveTo.y : y <= m_moveTo.y;
    if (!landed || (m_moveTo.y == m_moveFrom.y)) return;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->AddShake(kGigaZovaLandingShake, kGigaZovaLandingShakeTime);
    }
    ++m_landings;
}

void GigaZovaBoss::UpdateRecoil(f32 t) {
    const f32 dt = m_frameTime;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    tbVector3 at = GetPosition();
    if (t < kGigaZovaRecoilHold) {
        at.x = m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_tweenX.m_value;
        at.y = m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_tweenY.m_value;
    } else {
        at.x = m_moveTo.x;
        at.y = std::fmax(at.y - kGigaZovaRecoilFall * dt, m_moveFrom.y);
    }
    SetPositionWithHands(at);
    LandingShake();
    if (m_state.PassedTime(29.0f / 60.0f)) {
        SendHandsMirrored(tbVector3(GetPosition().x, m_arenaCentre.y, m_arenaCentre.z), tbVector3(9.6f, -4.8f, 0.0f),
                          GigaZovaHand::kState_Float, false);
    }
    const f32 before = t - dt;
    if (m_pMouthAnim) {
        if (before < 0.5f && t >= 0.5f) m_pMouthAnim->PlaySequence("mouthClose", 1, 1.5f, true);
        if (t > 0.5f && m_pMouthAnim->IsPlaying("mouthClose") && m_pMouthAnim->GetLoopsRemaining() == 0) {
            m_pMouthAnim->SetVisible(false);
        }
    }
    m_eyeAttackCountdown = 2.0f;
    if (t >= 44.0f / 60.0f) {
        if (!m_enraged && m_combat.GetHealth() < kGigaZovaRecoilDamage) {
            m_state.SetState(kState_Desperation);
        } else {
            if (m_pMouthAnim) m_pMouthAnim->SetVisible(false);
            m_state.SetState(kState_Idle);
        }
    }
}

void GigaZovaBoss::UpdatePartShake(tbCameraShakeRandom& shake, tbAnimComponent* part, const tbVector3& rest,
                                   const tbVector3& home, f32 dt) {
    if (!part || shake.GetTimeLeft() <= 0.0f) return;
    shake.Update(dt);
    tbVector3 offset = part->GetOffset();
    if (shake.GetTimeLeft() > 0.0f) {
        offset.x = rest.x + shake.GetOffset().x;
        offset.y = rest.y + shake.GetOffset().y;
    } else {
        offset = home;
    }
    part->SetOffset(offset);
}

void GigaZovaBoss::Aim() {
    const tbVector3 target = GetTargetPosition();
    m_aimLeftEye = target.x > GetPosition().x;
    tbVector3 d = target - GetEyePoint(m_aimLeftEye, false);
    d.z = 0.0f;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    m_aimDir = length > 0.0f ? d * (1.0f / length) : tbVector3(m_aimLeftEye ? 1.0f : -1.0f, 0.0f, 0.0f);
}

void GigaZovaBoss::FireVolleyShot() {
    tbVector3 at = GetEyePoint(m_aimLeftEye, true) + m_aimDir * 0.2f;
    GetEnv()->AddActor(new GigaZovaProj(GetEnv(), at, m_aimDir, m_shotsFired));
    ++m_shotsFired;
}

void GigaZovaBoss::UpdateEyeAttack(f32 dt) {
    if (m_headShake.GetTimeLeft() <= 0.0f) m_eyeAttackCountdown -= dt;
    // A player who stays on a fallen hand in phase 2 is fetched by the sideways lasers.
    GigaZovaHand* left = GetHand(true);
    if (m_eyesBroken && IsHandRidden() && left && left->GetState() == GigaZovaHand::kState_Orbit) {
        m_standTime += dt;
    } else {
        m_standTime = 0.0f;
    }
    if (m_eyesBroken && m_combat.GetHealth() <= 8.0f && m_standTime >= 12.0f && m_eyeAttackMode != 2) {
        const tbVector3 target = GetTargetPosition();
        if (GetPosition().y < target.y && GetPosition().x < target.x && target.x - GetPosition().x >= 3.8f) {
            m_eyeAttackCountdown = 0.0f;
            m_forceLaserMode = true;
        } else {
            m_eyeAttackCountdown = 0.2f;
        }
    }
    if (m_eyeAttackCountdown <= 0.0f) {
        ++m_eyeVolleys;
        ++m_eyeAttackMode;
        if (m_eyesBroken || m_eyeAttackMode >= 5) m_eyeAttackMode = 1;
        if (m_enraged && m_eyeAttackMode == 4) m_eyeAttackMode = 5;
        if (m_forceLaserMode) m_eyeAttackMode = 2;
        m_forceLaserMode = false;
        m_eyeAttackClock = 0.0f;
        m_eyeAttackCountdown = 4.25f;
        if (m_eyeAttackMode == 1 || m_eyeAttackMode == 3) {
            Aim();
            m_shotsFired = 0;
            ReadyLaser(m_aimLeftEye, 1);
            m_eyeAttackCountdown += 2.15f;
        }
    }
    m_prevEyeAttackClock = m_eyeAttackClock;
    m_eyeAttackClock += dt;
    if (m_eyeAttackMode == 1 || m_eyeAttackMode == 3) {
        const int32 shots = VolleyShots(m_enraged);
        const int32 n = m_shotsFired;
        if (n >= 1 && n < shots && AttackClockPassed(VolleyShotTime(n, m_enraged) - 1.0f / 60.0f)) {
            Aim();
            ReadyLaser(m_aimLeftEye, 1);
        }
        if (n < shots && AttackClockPassed(VolleyShotTime(n, m_enraged))) {
            Aim();
            FireVolleyShot();
        }
    } else if (m_eyeAttackMode == 2 || m_eyeAttackMode == 4) {
        if (AttackClockPassed(25.0f / 60.0f)) ReadyBothLasers();
        if (AttackClockPassed(0.9f)) FireBeams();
    }
}

void GigaZovaBoss::OnExitState() {
    const int32 state = m_state.GetState();
    if (state == kState_Recoil || state == kState_SpecialSpit || state == kState_SpecialFish ||
        state == kState_Desperation) {
        if (m_pMouthAnim) m_pMouthAnim->SetVisible(false);
    }
}

// --- Face ----------------------------------------------------------------------------------------

bool GigaZovaBoss::EyesLook() const {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    if (state == kState_HeadBreak && m_combat.IsDead()) return false;
    if (state == kState_SpecialSpit && t < 3.0f) return false;
    if (state == kState_SpecialBubbles || state == kState_BodySinks) return false;
    if (state == kState_SpecialFish && t < 1.5f) return false;
    return true;
}

void GigaZovaBoss::UpdateEyes() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    if (m_eyeHitTime > 0.0f) {
        m_pEyeLeftAnim->PlaySequence(m_eyesBroken ? "eyeLeftBrokenHit" : "eyeLeftHit", -1, 1.0f);
        m_pEyeRightAnim->PlaySequence(m_eyesBroken ? "eyeRightBrokenHit" : "eyeRightHit", -1, 1.0f);
        return;
    }
    if (m_eyeRollTime > 0.0f) {
        if (!m_eyesBroken && state == kState_SpecialSink) {
            m_pEyeLeftAnim->PlaySequence("eyeLeftRoll", -1, 1.0f);
            m_pEyeRightAnim->PlaySequence("eyeRightRoll", -1, -1.0f);
            return;
        }
        if (m_eyesBroken && state == kState_FinalDefeat) {
            if (!m_pEyeLeftAnim->IsPlaying("eyeLeftBrokenRoll")) {
                m_pEyeLeftAnim->PlaySequence("eyeLeftBrokenRoll", -1, -1.0f);
                m_pEyeLeftAnim->SetFrame(6);
            }
            if (!m_pEyeRightAnim->IsPlaying("eyeRightBrokenRoll")) {
                m_pEyeRightAnim->PlaySequence("eyeRightBrokenRoll", -1, 1.2f);
                m_pEyeRightAnim->SetFrame(2);
            }
            if (t > 1.1f) m_pEyeLeftAnim->SetSpeed(-(1.0f + 1.5f * std::fmin((t - 1.1f) / 4.0f, 1.0f)));
            if (t > 1.0f) m_pEyeRightAnim->SetSpeed(1.0f + std::fmin((t - 1.0f) / 3.0f, 1.0f));
            return;
        }
        m_eyeRollTime = 0.0f;
    }
    m_pEyeLeftAnim->PlaySequence(m_eyesBroken ? "eyeLeftBroken" : "eyeLeft", -1, 0.0f);
    m_pEyeRightAnim->PlaySequence(m_eyesBroken ? "eyeRightBroken" : "eyeRight", -1, 0.0f);
    int32 left = 0, right = 0;
    const tbVector3 centre = GetPosition() + kGigaZovaEyeCentre;
    const tbVector3 toTarget = GetTargetPosition() - centre;
    const f32 distance = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y);
    if (state == kState_Desperation && t >= 0.5f && t <= 3.5f) {
        left = right = 5;
    } else if ((m_eyeAttackMode == 2 || m_eyeAttackMode == 4) && m_eyeAttackClock <= 1.5f) {
        left = m_eyeAttackMode == 2 ? 7 : 5;
        right = m_eyeAttackMode == 2 ? 3 : 5;
    } else if (distance > kGigaZovaLookRange && EyesLook()) {
        left = right = EyeFrameFor(tbVector3(toTarget.x / distance, toTarget.y / distance, 0.0f));
    }
    m_eyeFrameLeft = left;
    m_eyeFrameRight = right;
    m_pEyeLeftAnim->SetFrame(left);
    m_pEyeRightAnim->SetFrame(right);
}

void GigaZovaBoss::UpdateFace() {
    if (!m_pAnim) return;
    UpdateEyes();
    const tbVector3 head = m_pAnim->GetOffset();
    for (tbAnimComponent* part : {m_pEyeLeftAnim, m_pEyeRightAnim, m_pMouthAnim}) {
        tbVector3 offset = part->GetOffset();
        offset.x = head.x;
        offset.y = head.y;
        part->SetOffset(offset);
        part->SetOverridePalette(m_pAnim->GetOverridePalette());
        part->SetFlashValue(m_pAnim->GetFlashValue());
        part->SetFollowTarget(&GetTransform(), part->GetFollowFlags());
    }
    if (m_eyesBroken) m_pMouthAnim->SetVisible(false);
    for (bool left : {true, false}) {
        tbAnimComponent* laser = GetLaser(left);
        tbAnimComponent* eye = GetEye(left);
        tbVector3 at = GetPosition() + eye->GetOffset() + eye->GetNodePosition("emissionPoint");
        at.z = kGigaZovaLaserZ;
        laser->SetPosition(at);
        if (laser->GetLoopsRemaining() == 0) laser->SetVisible(false);
    }
}

tbVector3 GigaZovaBoss::GetEyePoint(bool left, bool emission) const {
    if (!m_pAnim) return GetPosition();
    if (emission) {
        const tbAnimComponent* eye = GetEye(left);
        return GetPosition() + eye->GetOffset() + eye->GetNodePosition("emissionPoint");
    }
    return GetPosition() + m_pAnim->GetOffset() + m_pAnim->GetNodePosition(left ? "eye_left" : "eye_right");
}

void GigaZovaBoss::SetPartsVisible(bool face, bool body) {
    for (tbAnimComponent* part : {m_pAnim, m_pEyeLeftAnim, m_pEyeRightAnim}) {
        if (part) part->SetVisible(face);
    }
    for (tbAnimComponent* part : {m_pBodyAnim, m_pRingAnim}) {
        if (part) part->SetVisible(body);
    }
    for (bool left : {true, false}) {
        if (GigaZovaHand* hand = GetHand(left)) hand->SetAllVisible(body);
    }
    if (m_pMouthAnim) m_pMouthAnim->SetVisible(face && m_state.GetState() == kState_SpecialSpit);
}

void GigaZovaBoss::SetPalette(int32 index) {
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    const tbTexture* palette = palettes ? palettes->GetPalette(index, true) : nullptr;
    for (tbAnimComponent* part : {m_pAnim, m_pEyeLeftAnim, m_pEyeRightAnim, m_pBodyAnim}) {
        if (part) part->SetOverridePalette(palette);
    }
    for (bool left : {true, false}) {
        if (GigaZovaHand* hand = GetHand(left)) hand->SetPalette(palette);
    }
}

void GigaZovaBoss::SetPaletteBlend(f32 amount) {
    for (tbAnimComponent* part : {m_pAnim, m_pEyeLeftAnim, m_pEyeRightAnim, m_pBodyAnim}) {
        if (part) part->SetFlashValue(amount);
    }
    for (bool left : {true, false}) {
        if (GigaZovaHand* hand = GetHand(left)) hand->SetPaletteBlend(amount);
    }
}

GigaZovaHand* GigaZovaBoss::GetHand(bool left) const {
    if (m_handsForgotten[left ? 0 : 1]) return nullptr;
    tbActor* hand = left ? m_handLeft.Get() : m_handRight.Get();
    return hand && !hand->IsDestroyPending() ? static_cast<GigaZovaHand*>(hand) : nullptr;
}

bool GigaZovaBoss::IsHandRidden() const {
    for (bool left : {true, false}) {
        if (GigaZovaHand* hand = GetHand(left)) {
            if (hand->IsRidden()) return true;
        }
    }
    return false;
}

void GigaZovaBoss::MoveWithHands(const tbVector3& velocity) {
    MoveByVelocity(velocity);
    for (bool left : {true, false}) {
        if (GigaZovaHand* hand = GetHand(left)) hand->ShiftShoulder(velocity);
    }
}

void GigaZovaBoss::SetPositionWithHands(const tbVector3& position) {
    SetPosition(position);
    if (!m_pBodyAnim) return;
    for (bool left : {true, false}) {
        GigaZovaHand* hand = GetHand(left);
        if (!hand) continue;
        tbVector3 shoulder = position + m_pBodyAnim->GetNodePosition(left ? "arm_left" : "arm_right");
        shoulder.y += m_pBodyAnim->GetOffset().y;
        hand->SetShoulder(shoulder);
    }
}

void GigaZovaBoss::PlaceHandsMirrored(const tbVector3& offset) {
    for (bool left : {true, false}) {
        GigaZovaHand* hand = GetHand(left);
        if (!hand) continue;
        const tbVector3 at = m_arenaCentre + tbVector3(left ? offset.x : -offset.x, offset.y, offset.z);
        hand->SetPosition(at);
        hand->SetBase(at);
    }
}

void GigaZovaBoss::SendHandsMirrored(const tbVector3& base, const tbVector3& offset, int32 next, bool flag) {
    if (GigaZovaHand* hand = GetHand(true)) hand->MoveToAtSpeed(base + offset, next, flag);
    if (GigaZovaHand* hand = GetHand(false))
        hand->MoveToAtSpeed(base + tbVector3(-offset.x, offset.y, 0.0f), next, flag);
}

void GigaZovaBoss::MoveHandsMirroredFrom(const tbVector3& base, const tbVector3& offset, f32 seconds, int32 next,
                                         bool flag) {
    if (GigaZovaHand* hand = GetHand(true)) hand->MoveTo(base + offset, seconds, next, flag, kGigaZovaCurve_Linear);
    if (GigaZovaHand* hand = GetHand(false)) {
        hand->MoveTo(base + tbVector3(-offset.x, offset.y, offset.z), seconds, next, flag, kGigaZovaCurve_Linear);
    }
}

void GigaZovaBoss::ReadyLaser(bool left, int32 loops) {
    tbAnimComponent* laser = GetLaser(left);
    if (!laser) return;
    laser->PlaySequence("laserReady", loops, 1.0f, true);
    laser->SetVisible(true);
}

void GigaZovaBoss::ReadyBothLasers() {
    ReadyLaser(true, 1);
    ReadyLaser(false, 1);
}

// --- Combat --------------------------------------------------------------------------------------

uint32 GigaZovaBoss::GetHitFlags(const AttackData& attack) { return HitFlagsFor(attack, m_combat.GetLastHitSlot()); }

uint32 GigaZovaBoss::HitFlagsFor(const AttackData& attack, int32 box) {
    const int32 type = attack.GetType();
    const tbVector3& knock = attack.GetKnockbackDir();
    const tbActor* attacker = attack.GetAttacker();
    const int32 attackerType = attacker ? attacker->GetTypeKey() : -1;
    if (attack.GetDamage() > kGigaZovaLethalDamage) return kHit_Lethal;
    if (!m_eyesBroken && type == kGigaZovaAttack_EyePoke && std::fabs(knock.x) < 1.0f && knock.y != 0.0f) {
        return kHit_None;
    }
    if (attackerType == kGigaZovaAttackerIgnored) return kHit_None;
    if (type == kGigaZovaAttack_Blocked) return kHit_Blocked;
    if (box == 2) {
        if (GigaZovaIsPoke(type)) return kHit_Armoured;
        if (type == kGigaZovaAttack_Stomp) return kHit_None;
    }
    if (m_state.GetState() == kState_HeadBreak) {
        if (type == kGigaZovaAttack_Stomp) return kHit_Broken;
        if (box != 0) return kHit_Blocked;
        return GigaZovaIsPoke(type) ? kHit_Blocked : kHit_None;
    }
    if (!m_eyesBroken) {
        if (attack.HasFlags(kGigaZovaFlagGuardBreak)) return kHit_Blocked;
        if (m_dizadiTime > 0.0f) return kHit_None;
        if (type == kGigaZovaAttack_Stomp) return kHit_None;
        if (type == kGigaZovaAttack_Pierce && (box == 0 || box == 1)) return kHit_Blocked;
        if ((box == 0 && knock.x < 0.0f) || (box == 1 && knock.x > 0.0f) || box == 2) {
            return type == kGigaZovaAttack_Strike ? kHit_Blocked : kHit_None;
        }
        if (m_combat.IsDead()) return kHit_Blocked;
        uint32 flags = EnemyEntity::GetHitFlags(attack);
        if (attackerType == kGigaZovaAttackerPiercing) flags |= 0x2;
        return flags;
    }
    if (m_combat.IsDead()) return kHit_None;
    if (box != 0) return type == kGigaZovaAttack_Stomp ? kHit_Broken : kHit_Blocked;
    if (type == kGigaZovaAttack_Stomp) return EnemyEntity::GetHitFlags(attack);
    return GigaZovaIsPoke(type) ? kHit_Blocked : kHit_None;
}

void GigaZovaBoss::PrepareHit(AttackData& attack) {
    EnemyEntity::PrepareHit(attack);
    const f32 damage = attack.GetDamage();
    if (m_state.GetState() == kState_HeadBreak) {
        attack.SetDamage(0.0f);
    } else if (m_eyesBroken) {
        if (damage < kGigaZovaBrokenMinDamage) attack.SetDamage(kGigaZovaBrokenMinDamage);
    } else if (damage > 1.0f && damage < 10.0f) {
        attack.SetDamage(1.0f);
    }
}

f32 GigaZovaBoss::RecoilSideFor(const AttackData& attack) const {
    const f32 kx = attack.GetKnockbackDir().x;
    f32 side;
    if (kx != 0.0f) {
        side = kx > 0.0f ? 1.0f : -1.0f;
    } else {
        // A blow with no sideways push drives the king away from the attacker, towards the
        // arena's middle.
        const tbActor* attacker = attack.GetAttacker();
        side = attacker && attacker->GetPosition().x > m_arenaCentre.x ? -1.0f : 1.0f;
    }
    const f32 x = GetPosition().x;
    if ((side > 0.0f && x > m_arenaCentre.x + kGigaZovaEdge) || (side < 0.0f && x < m_arenaCentre.x - kGigaZovaEdge)) {
        side = 0.0f;
    }
    return side;
}

void GigaZovaBoss::OnDamaged(const AttackData& attack) {
    ++m_hitsInState;
    if (attack.HasFlags(kGigaZovaFlagDizadi)) m_dizadiTime = 1.0f;
    const int32 type = attack.GetType();
    const f32 damage = attack.GetDamage();
    if (GigaZovaIsPoke(type)) {
        m_headShake.SetDuration(kGigaZovaHeadShakeTime);
        m_headShake.SetMagnitude(kGigaZovaHeadShake);
        m_headRest = m_headOffset0;
    }
    if (m_eyesBroken) {
        DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + tbVector3(0.0f, 3.0f, 0.0f));
        PlaySound(kGigaZovaSound_Debris);
    } else {
        m_damageTaken += damage;
        const f32 health = m_combat.GetHealth();
        const bool enough = m_damageTaken >= kGigaZovaRecoilDamage && m_state.GetState() != kState_HandStepHold;
        const bool lastStand = !m_enraged && health < kGigaZovaRecoilDamage && health + damage >= kGigaZovaRecoilDamage;
        if (enough || lastStand) {
            m_recoil = tbVector3(RecoilSideFor(attack), 0.0f, 0.0f);
            m_state.SetState(kState_Recoil);
        }
    }
    EnemyEntity::OnDamaged(attack);
    m_eyeHitTime = GigaZovaIsPoke(type) ? kGigaZovaPokeEyeTime : GetHurtFlashTime();
    if (type == kGigaZovaAttack_EyePoke && attack.HasFlags(0, kGigaZovaFlagEyePokeHigh) &&
        m_eyeAttackCountdown > kGigaZovaPokeCountdown) {
        m_eyeAttackCountdown = kGigaZovaPokeCountdown;
    }
}

void GigaZovaBoss::OnInvulnerabilityHit(const AttackData& attack) {
    if (attack.GetType() != kGigaZovaAttack_Strike || !attack.HasFlags(kGigaZovaFlagGuardBreak)) return;
    PlaySound(kGigaZovaSound_Ting);
    if (m_state.GetState() != kState_SpecialSink) return;
    m_eyeRollTime = kGigaZovaRollTime;
    tbVector3 away = GetPosition() - attack.GetOrigin();
    away.z = 0.0f;
    const f32 length = std::sqrt(away.x * away.x + away.y * away.y);
    m_recoil = length > 0.0f ? away * (1.0f / length) : tbVector3();
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_recoil.x, m_recoil.y, m_pAnim->GetOffset().z));
}

void GigaZovaBoss::OnKilled(const AttackData& attack) {
    (void)attack;
    if (!m_eyesBroken) {
        m_combat.SetDead(true);
        m_state.SetState(kState_FirstDefeat);
    } else {
        m_state.SetState(kState_FinalDefeat);
    }
}
