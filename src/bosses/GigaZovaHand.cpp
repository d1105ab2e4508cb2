// The giant king's hands: their floats, travels, slams, fire sweeps, hunts and bounces, and the
// arm laid between the king's shoulder and the hand.
#include "bosses/GigaZovaHand.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaZovaBoss.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BreakBlock.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef GigaZovaHand::kAttack = {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 2.0f, 0, nullptr, 0.0f};

namespace {

constexpr const char* kGigaZovaHandBundle = "enemies/gigaZova.anb";
const tbVector3 kGigaZovaHandHalf(2.4f, 0.8f, 1.0f);
constexpr f32 kGigaZovaHandSpriteBaseY = -0.8f;
constexpr f32 kGigaZovaHandArmDepth[GigaZovaHand::kArmPieces] = {3.7f, 3.0f, 1.1f};
constexpr f32 kGigaZovaHandK = 1.6f / 6.2831855f;
constexpr uint32 kGigaZovaHandCategory = 4, kGigaZovaHandMask = 1;
constexpr uint32 kGigaZovaHandPlayerCategory = 8;
constexpr uint32 kGigaZovaHandLevelCategory = 1;
constexpr int32 kGigaZovaHandPlayerType = 1, kGigaZovaHandMoneyBagType = 89;
constexpr int32 kGigaZovaHandKingCharacter = 3;
constexpr int32 kGigaZovaHandKingState = 129, kGigaZovaHandPassState = 130;
constexpr uint32 kGigaZovaHandMostBlocks = 42, kGigaZovaHandMostTrailBlocks = 64;
constexpr f32 kGigaZovaHandGravity = -96.0f, kGigaZovaHandBounceUp = 42.0f;
/// The blink's period while the hand blinks, and while it blinks out before it goes.
constexpr f32 kGigaZovaHandBlink = 1.0f / 60.0f, kGigaZovaHandBlinkOut = 0.05f, kGigaZovaHandBlinkOutTime = 1.5f;
constexpr f32 kGigaZovaHandFireCycleRate = 0.5f;
/// The hand charges once the player is within this of it across.
constexpr f32 kGigaZovaHandTrackReach = 1.8f;
/// The jitter's strength while charging, after a slam and in the shudder.
constexpr f32 kGigaZovaHandChargeJitter = 0.04f, kGigaZovaHandLiftJitter = 0.08f, kGigaZovaHandShudderJitter = 1.0f;
/// The lift starts after this wait and ends at this second.
constexpr f32 kGigaZovaHandLiftWait = 0.2333f, kGigaZovaHandLiftTime = 1.1667f;
/// The floats' sways and the bobs (only their y) about the start, in units of kGigaZovaHandK.
constexpr GigaZovaHand::Sway kGigaZovaHandFloat = {2.0f, 1.5f, 1.0f, 4.0f};
constexpr GigaZovaHand::Sway kGigaZovaHandWideFloat = {16.0f, 1.25f, 3.0f, 4.0f};
constexpr GigaZovaHand::Sway kGigaZovaHandCentreFloat = {12.0f, 1.25f, 2.0f, 2.0f};
constexpr GigaZovaHand::Sway kGigaZovaHandBob = {0.0f, 0.0f, 14.5f, 3.5f};
constexpr GigaZovaHand::Sway kGigaZovaHandSlowBob = {0.0f, 0.0f, 15.0f, 2.0f};

/// The hunt. Ridden, the hand rises from below the centre and settles back over this time.
constexpr f32 kGigaZovaHandRideSettleTime = 0.5667f, kGigaZovaHandRideLow = 1.6f, kGigaZovaHandRideRise = 5.0f;
/// A rider still stands on it within these of its top; once off, the hunt waits this long.
constexpr f32 kGigaZovaHandRiderAbove = 1.6f, kGigaZovaHandRiderReach = 4.0f, kGigaZovaHandRideLetGo = 0.4f;
/// Its post beside the boss out of his hunting states: how far out, how near counts as there, the
/// wait before it moves back, that move's time, and the hunt timer kept from before.
constexpr f32 kGigaZovaHandPostOut = 12.8f, kGigaZovaHandPostReach = 1.6f, kGigaZovaHandPostWait = 1.0f;
constexpr f32 kGigaZovaHandPostMoveTime = 0.2f, kGigaZovaHandPostHuntTimer = 1.8f;
/// The aim keeps this gap from the boss and this reach from the centre; the hunt flies this high.
constexpr f32 kGigaZovaHandAimBossGap = 6.08f, kGigaZovaHandAimReach = 16.32f, kGigaZovaHandHuntHeight = 8.0f;
/// The sweep's speed and turn lock, its lane's inner and outer ends from the centre, the shorter
/// lock of a turn at a lane's end, and the overshoot of the aim that turns it at the aim speed.
constexpr f32 kGigaZovaHandSweepSpeed = 10.0f, kGigaZovaHandSweepTurnLock = 0.8667f;
constexpr f32 kGigaZovaHandLaneInner = 3.84f, kGigaZovaHandLaneOuter = 17.44f, kGigaZovaHandLaneTurnLock = 0.6333f;
constexpr f32 kGigaZovaHandAimSlack = 2.2f, kGigaZovaHandAimSpeed = 9.75f;
/// The charge: the reach over a player near the centre or far out, a player out this far counts
/// as passed, and the hunt's shortest and longest times before the charge's wind-up.
constexpr f32 kGigaZovaHandNearReach = 1.4f, kGigaZovaHandFarReach = 2.0f, kGigaZovaHandFarOut = 17.6f;
constexpr f32 kGigaZovaHandPassingOut = 16.0f;
constexpr f32 kGigaZovaHandHuntShortest = 1.6f, kGigaZovaHandHuntLongest = 4.0f, kGigaZovaHandHuntChargeTime = 0.6333f;

enum GigaZovaHandSound : int32 {
    kGigaZovaHandSound_Burst = 423,
    kGigaZovaHandSound_Charge = 146,
    kGigaZovaHandSound_Slam = 245,
    kGigaZovaHandSound_Land = 178,
    kGigaZovaHandSound_FireLoop = 118,
    kGigaZovaHandSound_FireEnd = 119,
    kGigaZovaHandSound_FireLand = 201,
    kGigaZovaHandSound_Bounce = 772,
    kGigaZovaHandSound_Dive = 107,
    kGigaZovaHandSound_End = 128,
};

f32 GigaZovaHandRandom(f32 lo, f32 hi) { return lo + (hi - lo) * tbRandom::Unit(); }

tbActor* GigaZovaHandOwnerOf(tbPhysicsComponentBox2D* body) {
    return body ? dynamic_cast<tbActor*>(body->GetOwner()) : nullptr;
}

}  // namespace

f32 GigaZovaHand::RoundToTile(f32 x) {
    const f32 n = x / kTile;
    return (n < 0.0f ? -std::floor(-n + 0.5f) : std::floor(n + 0.5f)) * kTile;
}

void GigaZovaHand::ShatterBlock(tbActor* block) {
    if (!block) return;
    if (auto* breakable = dynamic_cast<BreakBlock*>(block)) {
        breakable->Shatter(false);
    } else {
        block->SetFlag(kFlag_DestroyPending);
    }
}

void GigaZovaHand::PickBlocksToShatter(const f32* xs, int32 count, f32 outward, bool* shatter) {
    int32 spared = -1;
    if (count >= 4) {
        spared = 0;
        for (int32 i = 1; i < count; ++i) {
            if ((xs[i] - xs[spared]) * outward > 0.0f) spared = i;
        }
    }
    for (int32 i = 0; i < count; ++i) shatter[i] = i != spared;
}

// --- Construction --------------------------------------------------------------------------------

GigaZovaHand::GigaZovaHand(tbEnv* env, GigaZovaBoss* boss, const tbVector3& position, const tbVector3& shoulder,
                           bool isLeft)
    : tbActor(env, nullptr), m_boss(boss), m_state(this), m_combat(this), m_shoulder(shoulder), m_isLeft(isLeft) {
    SetCullMode(kCull_Never);
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Rest);
    m_pFront = PickupUtil::AddSprite(this, kGigaZovaHandBundle, tbVector3(0.0f, 0.0f, -1.0f));
    m_pFront->PlaySequence("handFront", -1, 1.0f);
    m_pBack = PickupUtil::AddSprite(this, kGigaZovaHandBundle, tbVector3(0.0f, 0.0f, 2.2f));
    m_pBack->PlaySequence("handBack", -1, 1.0f);
    m_pBack->GetRenderObject().m_drawDepth = 1.0f;
    for (int32 i = 0; i < kArmPieces; ++i) {
        m_pArm[i] = PickupUtil::AddSprite(this, kGigaZovaHandBundle, tbVector3());
        m_pArm[i]->SetFollowTarget(nullptr, 0);
        m_pArm[i]->PlaySequence("armPiece", -1, 1.0f);
        m_pArm[i]->GetRenderObject().m_drawDepth = kGigaZovaHandArmDepth[i];
        m_pArm[i]->SetPosition(tbVector3(position.x, position.y, 2.6f - 0.1f * f32(i)));
        m_pArm[i]->SetVisible(false);
    }
    m_jitter.m_shakeX = m_jitter.m_shakeY = 1;
    for (tbCameraShakeRandom& jitter : m_armJitter) {
        jitter.m_shakeX = jitter.m_shakeY = 1;
        jitter.SetDuration(0.0f);
        jitter.SetMagnitude(0.0f);
    }
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kGigaZovaHandHalf).PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(kGigaZovaHandCategory, kGigaZovaHandMask);
        // Players ride it: it carries and lifts whoever stands on it.
        m_pBody->m_pusher = 1;
        m_pBody->SetContactListener(this);
        m_pBody->SetShouldCollide(&GigaZovaHand::ShouldCollide);
        m_pBody->SetUserIndex(reinterpret_cast<intptr_t>(this));
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("GigaZovaHand: no physics world; the hand has no body\n");
    }
    SetPosition(position);
    SetSpriteOffset(tbVector3());
    if (!isLeft) {
        FaceLeft();
        for (tbAnimComponent* piece : m_pArm) {
            tbVector3 scale = piece->GetScale();
            scale.x = -std::fabs(scale.x);
            piece->SetScale(scale);
        }
    }
    m_combat.Init(env, m_pFront, 1.0f, 4, 0);
    AttackDef attack = kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetFollowFacing(false);
    m_combat.SetAttackMask(1);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    SetAttackOn(false);
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    m_arenaCentre = camera ? camera->GetPosition() : position;
    m_spriteRest = m_pFront->GetOffset();
    AddComponent(&m_sound, false);
}

GigaZovaHand::~GigaZovaHand() {
    m_sound.Stop(kGigaZovaHandSound_FireLoop, true);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

// --- Filters and contacts ------------------------------------------------------------------------

bool GigaZovaHand::ShouldCollide(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3&) {
    tbActor* owner = GigaZovaHandOwnerOf(other);
    if (!owner) return true;
    if (owner->GetTypeKey() == kGigaZovaHandMoneyBagType) return false;
    if (owner->GetTypeKey() != kGigaZovaHandPlayerType) return true;
    const auto* player = dynamic_cast<const gkEnvPlayer*>(owner);
    if (!player) return true;
    const int32 state = player->GetPlayerState();
    if (player->GetCharacterType() == kGigaZovaHandKingCharacter && state == kGigaZovaHandKingState) return false;
    if (state == kGigaZovaHandPassState) return false;
    auto* hand = self ? reinterpret_cast<GigaZovaHand*>(self->GetUserIndex()) : nullptr;
    if (!hand) return true;
    const int32 own = hand->GetState();
    const bool plunging =
        own == kState_Slam || own == kState_Lift || own == kState_FireSweep || own == kState_ThrownBounce;
    const f32 dy = hand->m_pBody ? hand->m_pBody->GetStepDisplacement().y : 0.0f;
    return !(plunging && dy <= 0.0f);
}

void GigaZovaHand::OnCollision(const tbCollisionContact& contact) {
    if (!contact.other) return;
    uint32 category = 0, mask = 0;
    contact.other->GetCollisionFilter(category, mask);
    if ((category & kGigaZovaHandPlayerCategory) != 0 && contact.normal.y < -0.5f) m_topTouched = true;
    if (m_blockBreaking) {
        tbActor* owner = GigaZovaHandOwnerOf(contact.other);
        if (owner && owner->GetTypeKey() == kBlockType) {
            ShatterBlock(owner);
            m_blockBroken = true;
        }
    }
}

void GigaZovaHand::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

// --- Orders --------------------------------------------------------------------------------------

void GigaZovaHand::MoveTo(const tbVector3& to, f32 seconds, int32 next, bool burning, uint32 curve) {
    // The point may be one of the hand's own (its start point): copy it before they change.
    const tbVector3 target = to;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(curve, seconds);
    m_start = Here();
    m_target = target;
    m_nextState = next;
    m_burningMove = burning;
    m_splitMove = false;
    m_state.SetState(kState_Move, true);
}

void GigaZovaHand::MoveToSplit(const tbVector3& to, int32 next, bool burning, const SplitCurves& def) {
    MoveTo(to, def.secondsX, next, burning, def.curveX);
    m_tween2.m_begin = 0.0f;
    m_tween2.m_change = 1.0f;
    m_tween2.Start(def.curveY, def.secondsY);
    m_splitMove = true;
}

void GigaZovaHand::MoveToAtSpeed(const tbVector3& to, int32 next, bool burning) {
    const tbVector3 target = to;
    m_tween.m_progress = m_tween2.m_progress = 1.0f;
    m_start = Here();
    m_target = target;
    m_nextState = next;
    m_burningMove = burning;
    m_splitMove = false;
    m_state.SetState(kState_Move, true);
}

void GigaZovaHand::ShiftBy(const tbVector3& velocity) {
    MoveByVelocity(velocity);
    const f32 dt = GetDeltaTime();
    m_start += velocity * dt;
    m_target += velocity * dt;
}

void GigaZovaHand::ShiftShoulder(const tbVector3& velocity) { m_shoulder += velocity * GetDeltaTime(); }

void GigaZovaHand::SetBase(const tbVector3& point) { m_start = m_target = point; }

void GigaZovaHand::SetAllVisible(bool visible) {
    SetHandVisible(visible);
    for (tbAnimComponent* piece : m_pArm) piece->SetVisible(visible && m_armShown);
}

void GigaZovaHand::SetArmVisible(bool visible) {
    m_armShown = visible;
    for (tbAnimComponent* piece : m_pArm) piece->SetVisible(visible);
}

void GigaZovaHand::SetPalette(const tbTexture* palette) {
    for (tbAnimComponent* part : {m_pFront, m_pBack, m_pArm[0], m_pArm[1], m_pArm[2]})
        part->SetOverridePalette(palette);
}

void GigaZovaHand::SetPaletteBlend(f32 amount) {
    for (tbAnimComponent* part : {m_pFront, m_pBack, m_pArm[0], m_pArm[1], m_pArm[2]}) part->SetFlashValue(amount);
}

void GigaZovaHand::StartSlam(f32 chargeTime) {
    if (chargeTime == 0.0f) {
        m_state.SetState(kState_Slam, true);
        return;
    }
    if (chargeTime > 0.0f) m_chargeTime = chargeTime;
    m_state.SetState(kState_Charge, true);
}

void GigaZovaHand::StartFireSweep(f32 chargeTime) {
    m_chargeTime = chargeTime;
    m_state.SetState(kState_FireCharge);
}

bool GigaZovaHand::IsSlamming(bool includeLift) const {
    const int32 state = GetState();
    return state == kState_Slam || (includeLift && state == kState_Lift);
}

bool GigaZovaHand::IsBurning() const {
    return (m_pBack->IsPlaying("handBackFire") || m_pBack->IsPlaying("handBackFireIntro")) &&
           m_combat.GetAttackMask() != 0;
}

void GigaZovaHand::Flare() {
    m_flare.m_begin = 0.0f;
    m_flare.m_change = 1.0f;
    m_flare.Start(kTweenCurve_Linear, 0.25f);
    m_pBack->PlaySequence("handBackFireFlare", 1, 1.0f, true);
    m_jitter.SetMagnitude(3.0f);
    m_jitter.SetDuration(0.2f);
}

void GigaZovaHand::SetSolid(bool solid) {
    if (m_pBody) m_pBody->SetCollisionFilter(solid ? kGigaZovaHandCategory : 0, solid ? kGigaZovaHandMask : 0);
}

void GigaZovaHand::SetFrontInFront(bool inFront) {
    tbVector3 offset = m_pFront->GetOffset();
    offset.z = inFront ? 1.5f : -1.0f;
    m_pFront->SetOffset(offset);
}

// --- Helpers -------------------------------------------------------------------------------------

GigaZovaBoss* GigaZovaHand::Boss() const { return static_cast<GigaZovaBoss*>(m_boss.Get()); }

tbVector3 GigaZovaHand::BossPosition() const { return Boss() ? Boss()->GetPosition() : m_arenaCentre; }

int32 GigaZovaHand::BossState() const { return Boss() ? Boss()->GetState() : -1; }

f32 GigaZovaHand::BossHealth() const { return Boss() ? Boss()->GetCombat().GetHealth() : 0.0f; }

f32 GigaZovaHand::FloorLine() const {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera ? camera->GetBoundsOverride().GetMin().y : m_arenaCentre.y - 12.0f;
}

tbVector3 GigaZovaHand::Here() const { return m_steered ? m_steerPoint : GetPosition(); }

void GigaZovaHand::SteerTo(const tbVector3& p) {
    // The body gets there in the next physics step; what starts from the hand's position until
    // then starts from there.
    m_steered = true;
    m_steerPoint = p;
    const f32 dt = GetDeltaTime();
    if (dt == 0.0f) {
        SetPosition(p);
        return;
    }
    MoveByVelocity((p - GetPosition()) * (1.0f / dt));
}

void GigaZovaHand::MoveWith(const tbVector3& velocity) { MoveByVelocity(velocity); }

void GigaZovaHand::SetVelocity(const tbVector3& v) {
    if (m_pBody) m_pBody->SetVelocity(v);
}

void GigaZovaHand::SetVelocityY(f32 vy) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    v.y = vy;
    m_pBody->SetVelocity(v);
}

void GigaZovaHand::SetGravity(f32 g) {
    if (m_pBody) m_pBody->m_acceleration = tbVector3(0.0f, g, 0.0f);
}

void GigaZovaHand::SetSpriteOffset(const tbVector3& v) {
    for (tbAnimComponent* sprite : {m_pFront, m_pBack}) {
        tbVector3 offset = sprite->GetOffset();
        offset.x = v.x;
        offset.y = v.y + kGigaZovaHandSpriteBaseY;
        sprite->SetOffset(offset);
    }
}

void GigaZovaHand::ResetSpriteOffset() {
    for (tbAnimComponent* sprite : {m_pFront, m_pBack}) {
        tbVector3 offset = sprite->GetOffset();
        offset.x = m_spriteRest.x;
        offset.y = m_spriteRest.y;
        sprite->SetOffset(offset);
    }
}

void GigaZovaHand::SetHandVisible(bool visible) {
    m_pFront->SetVisible(visible);
    m_pBack->SetVisible(visible);
}

void GigaZovaHand::JitterAt(f32 f) {
    m_jitter.Update(m_frameTime);
    SetSpriteOffset(tbVector3(m_jitter.GetOffset().x * f, m_jitter.GetOffset().y * f, 0.0f));
}

void GigaZovaHand::PlayBack(const char* sequence, int32 loops) { m_pBack->PlaySequence(sequence, loops, 1.0f, true); }

void GigaZovaHand::SetAttackOn(bool on) { m_combat.SetAttackEnabled(on); }

void GigaZovaHand::FireSpriteRule() {
    if (m_state.GetTimeInState() <= m_chargeTime - 0.5f) return;
    if (m_pBack->IsPlaying("handBackFireIntro") && m_pBack->GetLoopsRemaining() == 0) {
        PlayBack("handBackFire", -1);
    } else if (m_pBack->IsPlaying("handBack")) {
        PlayBack("handBackFireIntro", 1);
    }
}

bool GigaZovaHand::HasLanded() const {
    return m_pBody && m_pBody->IsOnGround() && (m_pBody->GetGroundCategories() & kGigaZovaHandLevelCategory) != 0;
}

void GigaZovaHand::LiftRiders() {
    if (!m_ridden || !m_pBody || m_pBody->IsOnGround()) return;
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    const tbVector3 at = GetPosition();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = PlayerUtil::GetPlayerActiveEntity(i);
        if (!player || !actor) continue;
        const tbVector3 p = actor->GetPosition();
        // Standing on the hand: on its top, within its width.
        if (std::fabs(p.x - at.x) <= kGigaZovaHandHalf.x + 0.4f && p.y >= at.y &&
            p.y <= at.y + kGigaZovaHandHalf.y + 2.0f) {
            actor->MoveByVelocity(tbVector3(0.0f, 1.0f, 0.0f));
        }
    }
}

void GigaZovaHand::SpawnBlast(const tbVector3& at, f32 depth) {
    if (!GetEnv()) return;
    auto* blast = new Explosion(GetEnv(), ExplosionDef(at, 0).Attack(false));
    blast->SetDepthBias(depth);
    GetEnv()->AddActor(blast);
}

void GigaZovaHand::SpawnFireImpact() {
    if (!GetEnv()) return;
    const tbVector3 at = GetPosition() + tbVector3(0.0f, m_pFront->GetOffset().y, 0.0f);
    auto* impact = new AnimEffect(GetEnv(), at, kGigaZovaHandBundle, "handFireImpact", 0, m_isLeft);
    impact->SetDepth(-1.0f);
    GetEnv()->AddActor(impact);
}

void GigaZovaHand::ShatterBlocksBelow() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* blocks[kGigaZovaHandMostBlocks];
    const uint32 found = env->FindActorsByType(kGigaZovaHandMostBlocks, blocks, kBlockType);
    const tbVector3 at = GetPosition();
    tbActor* picked[4] = {};
    f32 xs[4] = {};
    int32 count = 0;
    for (int32 pass = 0; pass < 2 && count == 0; ++pass) {
        const f32 probe = RoundToTile(pass == 0 ? at.x + 0.2f * Outward() : at.x);
        for (uint32 i = 0; i < found && count < 4; ++i) {
            const tbVector3 b = blocks[i]->GetPosition();
            if (std::fabs(at.y - b.y) <= 2.0f && std::fabs(probe - b.x) < 3.2f) {
                picked[count] = blocks[i];
                xs[count] = b.x;
                ++count;
            }
        }
    }
    bool shatter[4] = {};
    PickBlocksToShatter(xs, count, Outward(), shatter);
    for (int32 i = 0; i < count; ++i) {
        if (!shatter[i]) continue;
        ShatterBlock(picked[i]);
    }
}

// --- Frame ---------------------------------------------------------------------------------------

void GigaZovaHand::Update(float dt) {
    m_frameTime = dt;
    // What touched the top in the last physics step counts for this frame.
    m_ridden = m_topTouched;
    m_topTouched = false;
    m_steered = false;
    tbActor::Update(dt);
}

void GigaZovaHand::UpdateArmBreak() {
    if (m_armBreakTimer <= 0.0f) return;
    m_armBreakTimer -= m_frameTime;
    if (m_armBreakTimer > 0.0f) return;
    m_armBreakTimer = 0.15f;
    for (int32 i = kArmPieces - 1; i >= 0; --i) {
        if (!m_pArm[i]->IsVisible()) continue;
        m_pArm[i]->SetVisible(false);
        SpawnBlast(m_pArm[i]->GetPosition(), m_pArm[i]->GetRenderObject().m_drawDepth);
        PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_Burst);
        break;
    }
}

void GigaZovaHand::PlaceArm() {
    const tbVector3 bossCentre = BossPosition() + tbVector3(0.0f, 0.4f, 0.0f);
    const tbShape bossBox(bossCentre, 3.3f, 4.9f, 1.0f);
    bool overlapped = false;
    const tbVector3 o = m_shoulder + tbVector3(0.0f, 0.8f, 0.0f);
    for (int32 i = 0; i < kArmPieces; ++i) {
        tbVector3 h = GetPosition();
        if (i == 1) h.x += 1.6f * Outward();
        if (i == 2) h.x += 1.28f * Outward();
        tbVector3 p = o + (h - o) * (f32(i + 1) * 0.25f);
        if (m_armJitter[i].GetTimeLeft() > 0.0f) {
            m_armJitter[i].Update(m_frameTime);
            p += m_armJitter[i].GetOffset();
        }
        tbVector3 at = m_pArm[i]->GetPosition();
        at.x = p.x;
        at.y = p.y;
        m_pArm[i]->SetPosition(at);
        const bool overlaps =
            std::fabs(p.x - bossCentre.x) < 1.6f + 3.3f && std::fabs(p.y - bossCentre.y) < 1.6f + 4.9f;
        (void)bossBox;
        overlapped = overlapped || overlaps;
        m_pArm[i]->GetRenderObject().m_drawDepth = overlapped ? 0.0f : kGigaZovaHandArmDepth[i];
    }
}

void GigaZovaHand::UpdateState() {
    const f32 dt = m_frameTime;
    const f32 t = m_state.GetTimeInState();
    UpdateLooks(dt);
    PlayerUtil::GetNearestActivePlayerPositionX(&m_player, GetPosition().x);
    if (m_blinking) BlinkEvery(kGigaZovaHandBlink, dt);

    const f32 s = Outward();
    switch (GetState()) {
        case kState_Float: SwayAbout(s, kGigaZovaHandFloat, t); break;
        case kState_FirePose:
            if (m_pBack->GetLoopsRemaining() == 0) PlayBack("handBackFire", -1);
            break;
        case kState_WideFloat:
        case kState_WideFloatToo: SwayAbout(s, kGigaZovaHandWideFloat, t); break;
        case kState_Bob: BobAbout(s, kGigaZovaHandBob, t); break;
        case kState_SlowBob: BobAbout(s, kGigaZovaHandSlowBob, t); break;
        case kState_Orbit: UpdateOrbit(t); break;
        // The centre float sways toward the arena's middle, whichever side the hand is on.
        case kState_CentreFloat:
            SwayAbout(GetPosition().x > m_arenaCentre.x ? 1.0f : -1.0f, kGigaZovaHandCentreFloat, t);
            break;
        case kState_BlinkOut:
            BlinkEvery(kGigaZovaHandBlinkOut, dt);
            if (t >= kGigaZovaHandBlinkOutTime) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Move: UpdateMove(t); break;
        case kState_Track:
            if (std::fabs(m_player.x - GetPosition().x) <= kGigaZovaHandTrackReach) {
                m_impactPending = true;
                m_timer += dt;
                m_state.SetState(kState_Charge);
            }
            break;
        case kState_Charge:
        case kState_FireCharge: UpdateCharge(); break;
        case kState_Slam: UpdateSlam(t); break;
        case kState_Lift: UpdateLift(dt, t); break;
        case kState_Shudder:
            JitterAt(kGigaZovaHandShudderJitter);
            if (m_jitter.GetTimeLeft() <= 0.0f) {
                ResetSpriteOffset();
                m_state.SetState(kState_Rest);
            }
            break;
        case kState_FireSweep: UpdateFireSweep(t); break;
        case kState_Hunt: UpdateHunt(); break;
        case kState_Lurk: UpdateLurk(); break;
        case kState_Bounce: UpdateBounce(t, false); break;
        case kState_ThrownBounce: UpdateBounce(t, true); break;
        case kState_Entrance: UpdateEntrance(t); break;
        case kState_Explode: UpdateExplode(t); break;
        default: break;
    }
    PlaceArm();
}

// The fire's palette cycles with the screen's clock; a flare shakes the sprite while it lasts.
void GigaZovaHand::UpdateLooks(f32 dt) {
    if (gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv())) {
        const bool fire = m_pBack->IsPlaying("handBackFireIntro") || m_pBack->IsPlaying("handBackFire");
        m_pBack->GetRenderObject().m_paletteCyclePhase = fire ? kGigaZovaHandFireCycleRate * screen->GetTime() : 0.0f;
    }
    UpdateArmBreak();
    if (!m_flare.IsDone()) {
        m_flare.Update(dt);
        m_jitter.Update(dt);
        SetSpriteOffset(tbVector3(m_jitter.GetOffset().x, m_jitter.GetOffset().y, 0.0f));
    }
    if (m_pBack->IsPlaying("handBackFireFlare") && m_pBack->GetLoopsRemaining() == 0) PlayBack("handBack", -1);
}

void GigaZovaHand::BlinkEvery(f32 period, f32 dt) {
    m_blinkTimer -= dt;
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer = period;
        SetHandVisible(!m_pFront->IsVisible());
    }
}

void GigaZovaHand::SwayAbout(f32 side, const Sway& sway, f32 t) {
    const f32 k = kGigaZovaHandK;
    SteerTo(m_start + tbVector3(side * sway.xReach * k * std::sin(sway.xRate * t),
                                sway.yReach * k * std::sin(sway.yRate * t), 0.0f));
}

void GigaZovaHand::BobAbout(f32 side, const Sway& sway, f32 t) {
    const f32 k = kGigaZovaHandK;
    SteerTo(m_start + tbVector3(0.0f, sway.yReach * k * std::sin(sway.yRate * side * t), 0.0f));
}

void GigaZovaHand::UpdateCharge() {
    FireSpriteRule();
    JitterAt(kGigaZovaHandChargeJitter);
    if (m_jitter.GetTimeLeft() <= 0.0f) {
        ResetSpriteOffset();
        m_state.SetState(GetState() == kState_Charge ? kState_Slam : kState_FireSweep);
    }
}

// The hand shakes off what jitter is left, waits a moment, then rises along its lift; a rider
// on it counts as having ridden.
void GigaZovaHand::UpdateLift(f32 dt, f32 t) {
    if (m_jitter.GetTimeLeft() > 0.0f) {
        JitterAt(kGigaZovaHandLiftJitter);
    } else {
        ResetSpriteOffset();
    }
    if (t > kGigaZovaHandLiftWait) {
        m_tween.Update(dt);
        SteerTo(m_liftStart + (m_liftEnd - m_liftStart) * m_tween.m_value);
    }
    if (m_ridden) m_playerRode = true;
    if (t >= kGigaZovaHandLiftTime) m_state.SetState(m_nextState, true);
}

void GigaZovaHand::OnEnterState() {
    const int32 state = GetState();
    switch (state) {
        case kState_Rest:
            PlayBack("handBack", -1);
            SetAttackOn(false);
            m_start = m_target = Here();
            m_bounceCount = 0;
            break;
        case kState_Float:
        case kState_WideFloat:
        case kState_Bob:
        case kState_WideFloatToo:
        case kState_SlowBob:
        case kState_CentreFloat: m_start = m_target = Here(); break;
        case kState_FirePose:
            PlayBack("handBackFireIntro", 1);
            SetAttackOn(true);
            break;
        case kState_Orbit: EnterOrbit(); break;
        case kState_BlinkOut: SetSolid(false); break;
        case kState_Move: EnterMove(); break;
        case kState_Track:
            m_timer = 0.0f;
            m_nextState = kState_Track;
            m_slamCount = 0;
            m_chargeTime = 1.0f;
            break;
        case kState_Charge:
            m_jitter.SetMagnitude(20.0f);
            m_jitter.SetDuration(m_chargeTime);
            PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_Charge);
            break;
        case kState_Slam: EnterSlam(); break;
        case kState_Lift: EnterLift(); break;
        case kState_Shudder:
            m_jitter.SetMagnitude(4.0f);
            m_jitter.SetDuration(0.4f);
            for (tbCameraShakeRandom& jitter : m_armJitter) {
                jitter.SetMagnitude(4.0f);
                jitter.SetDuration(0.4f);
            }
            break;
        case kState_FireCharge:
            m_jitter.SetMagnitude(40.0f);
            m_jitter.SetDuration(m_chargeTime);
            for (tbCameraShakeRandom& jitter : m_armJitter) {
                jitter.SetMagnitude(4.0f);
                jitter.SetDuration(0.4f);
            }
            break;
        case kState_FireSweep: EnterFireSweep(); break;
        case kState_Hunt: EnterHunt(); break;
        case kState_Lurk: EnterLurk(); break;
        case kState_Bounce: SetGravity(kGigaZovaHandGravity); break;
        case kState_ThrownBounce:
            SetGravity(kGigaZovaHandGravity);
            SetVelocityY(-12.0f);
            m_start = m_target = Here();
            m_bounceCount = 0;
            break;
        case kState_Entrance:
            m_start = Here();
            m_target = m_start + tbVector3(4.8f * Outward(), 14.4f, 0.0f);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kTweenCurve_OutSine, 0.5f);
            SetFrontInFront(true);
            break;
        case kState_Explode:
            SetAttackOn(false);
            SetSolid(false);
            m_jitter.SetMagnitude(30.0f);
            m_jitter.SetDuration(1.4f);
            m_secondTimer = 0.0f;
            break;
        default: break;
    }
}

void GigaZovaHand::EnterOrbit() {
    m_start = m_target = Here();
    m_orbitAngle = m_arenaCentre.x <= m_start.x ? -kPi * 0.5f : kPi * 0.5f;
    m_timer = m_secondTimer = 0.0f;
    m_jitter.SetMagnitude(20.0f);
    m_jitter.SetDuration(0.5f);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_InSine, 2.25f);
    m_spinRate = 1.0f;
}

void GigaZovaHand::EnterMove() {
    SetVelocity(tbVector3());
    if (!m_burningMove) {
        if (!m_pBack->IsPlaying("handBackFireFlare")) PlayBack("handBack", 1);
        SetAttackOn(false);
    } else {
        SetAttackOn(true);
        if (!m_pBack->IsPlaying("handBackFireIntro") && !m_pBack->IsPlaying("handBackFire")) {
            PlayBack("handBackFireIntro", 1);
        }
    }
}

void GigaZovaHand::EnterSlam() {
    m_blockBroken = false;
    PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_Slam);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_OutSine, 0.15f);
    m_start = m_target = Here();
    if (m_fromBelow) m_start.y -= 3.2f;
    if (!m_pBack->IsPlaying("handBackFire")) PlayBack("handBackFireIntro", 1);
    SetAttackOn(true);
    m_timer = 0.0f;
    if (GigaZovaBoss* boss = Boss()) boss->CountHandSlam();
}

void GigaZovaHand::EnterLift() {
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_OutSine, 0.6667f);
    m_jitter.SetDuration(0.9f);
    m_liftStart = m_liftEnd = Here();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        m_liftEnd.y = camera->GetPosition().y - 1.6f;
    }
}

void GigaZovaHand::EnterFireSweep() {
    m_blockBreaking = true;
    m_blockBroken = false;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_OutSine, 0.15f);
    m_start = m_target = Here();
    if (!m_pBack->IsPlaying("handBackFire")) PlayBack("handBackFireIntro", 1);
    SetAttackOn(true);
    m_timer = 0.0f;
    m_trailPoint = tbVector3();
    m_trailTimer = 0.0f;
}

void GigaZovaHand::EnterHunt() {
    m_secondTimer = m_timer = 0.0f;
    m_nextState = kState_Hunt;
    m_sweepSpeed = 0.0f;
    m_fromBelow = false;
    m_rideTime = 0.0f;
    m_turnLock = 0.0f;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_OutSine, 0.5667f);
    m_start = m_target = Here();
    if (m_state.GetPreviousState() != kState_Lift) m_playerRode = false;
}

void GigaZovaHand::EnterLurk() {
    m_secondTimer = 0.0f;
    m_nextState = kState_Lurk;
    m_timer = 0.0f;
    m_playerRode = false;
    m_fromBelow = true;
    m_sweepSpeed = 0.0f;
    m_turnLock = 0.0f;
}

void GigaZovaHand::OnExitState() {
    switch (GetState()) {
        case kState_Track: m_timer = 0.0f; break;
        case kState_Charge:
        case kState_Lift: ResetSpriteOffset(); break;
        case kState_Slam: SetAttackOn(false); break;
        case kState_FireSweep:
            SetVelocity(tbVector3());
            if (m_sound.IsPlaying(kGigaZovaHandSound_FireLoop)) {
                m_sound.Stop(kGigaZovaHandSound_FireLoop, true);
                PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_FireEnd);
            }
            break;
        case kState_Bounce:
        case kState_ThrownBounce:
            m_blockBreaking = false;
            SetGravity(0.0f);
            SetVelocityY(0.0f);
            break;
        default: break;
    }
}

// --- States --------------------------------------------------------------------------------------

void GigaZovaHand::UpdateMove(f32 t) {
    const f32 dt = m_frameTime;
    if (m_burningMove && m_pBack->GetLoopsRemaining() == 0) PlayBack("handBackFire", -1);
    if (m_ridden && m_nextState == kState_Hunt) {
        m_state.SetState(kState_Hunt);
        return;
    }
    if (!m_tween.IsDone()) {
        if (!m_splitMove) {
            m_tween.Update(dt);
            SteerTo(m_start + (m_target - m_start) * m_tween.m_value);
            if (m_tween.IsDone()) m_state.SetState(m_nextState, true);
        } else {
            m_tween.Update(dt);
            m_tween2.Update(dt);
            SteerTo(tbVector3(m_start.x + (m_target.x - m_start.x) * m_tween.m_value,
                              m_start.y + (m_target.y - m_start.y) * m_tween2.m_value, m_start.z));
            if (m_tween.IsDone() && m_tween2.IsDone()) m_state.SetState(m_nextState, true);
        }
        return;
    }
    // Flying at speed toward the target (also what is left of a split move whose y lags).
    tbVector3 d = m_target - GetPosition();
    d.z = 0.0f;
    const f32 distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance <= 0.25f) {
        SteerTo(m_target);
        if (m_burningMove) {
            SetAttackOn(false);
            PlayBack("handBack", -1);
            m_burningMove = false;
        }
        m_state.SetState(m_nextState, true);
        return;
    }
    const f32 speed = 10.0f + 12.0f * ClampF(t / 0.4667f, 0.0f, 1.0f);
    tbVector3 v = d * (speed / distance);
    // Never past the target in one frame.
    if (dt > 0.0f && speed * dt > distance) v = d * (1.0f / dt);
    MoveWith(v);
}

void GigaZovaHand::UpdateSlam(f32 t) {
    (void)t;
    const f32 dt = m_frameTime;
    if (m_blockBroken) m_blockBreaking = false;
    if (m_pBack->GetLoopsRemaining() == 0 && !m_pBack->IsPlaying("handBack")) PlayBack("handBackFire", -1);
    const bool down = m_pBack->IsPlaying("handBack");
    if (!down) {
        if (!HasLanded()) {
            if (GetPosition().y < FloorLine() + 1.3f) {
                SetVelocity(tbVector3());
                PlayBack("handBack", -1);
                SetAttackOn(false);
            }
        } else {
            SetVelocity(tbVector3());
            if (m_impactPending && m_slamCount < 2) {
                m_impactPending = false;
                ShatterBlocksBelow();
            }
            SpawnFireImpact();
            PlayBack("handBack", -1);
            SetAttackOn(false);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(7.0f, 0.4f);
            PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_Land);
        }
    }
    if (!m_pBack->IsPlaying("handBack")) {
        m_tween.Update(dt);
        SetVelocity(tbVector3(0.0f, -38.0f - 38.0f * m_tween.m_value, 0.0f));
        LiftRiders();
        return;
    }
    m_timer += dt;
    if (m_timer < (m_slamCount > 0 ? 0.2667f : 0.5f)) return;
    if (m_slamCount != 0) {
        --m_slamCount;
        if (m_slamCount == 0) {
            const bool hunting =
                BossState() == GigaZovaBoss::kState_HandStepCatch && m_state.GetPreviousState() != kState_ThrownBounce;
            m_nextState = hunting ? (m_fromBelow ? kState_Lurk : kState_Hunt) : kState_Rest;
        }
        if (m_slamCount != 0) {
            m_start.y = m_arenaCentre.y + 1.6f;
            MoveTo(m_start, 0.15f, kState_Slam, false, kTweenCurve_Linear);
            return;
        }
    }
    if (m_liftAfterSlam) {
        m_liftAfterSlam = false;
        m_state.SetState(kState_Lift, true);
    } else {
        MoveTo(m_start, 0.4f, m_nextState, false, kTweenCurve_Linear);
    }
}

void GigaZovaHand::UpdateFireSweep(f32 t) {
    const f32 dt = m_frameTime;
    if (m_pBack->GetLoopsRemaining() == 0 && !m_pBack->IsPlaying("handBack")) PlayBack("handBackFire", -1);
    if (m_state.PassedTime(2.0f)) {
        m_sound.Stop(kGigaZovaHandSound_FireLoop, true);
        PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_FireEnd);
    }
    const f32 inward = -Outward();
    if (!m_pBack->IsPlaying("handBack")) {
        if (GetPosition().y >= FloorLine() + 0.4f) {
            m_tween.Update(dt);
            SetVelocity(tbVector3(inward * 6.0f, -48.0f - 48.0f * m_tween.m_value, 0.0f));
            if (!m_pBody || !m_pBody->IsOnGround()) LiftRiders();
        } else {
            SetVelocity(tbVector3());
            PlayBack("handBack", -1);
            SetAttackOn(false);
            m_trailTimer = 1.0f / 60.0f;
            m_trailPoint = GetPosition() + tbVector3(3.2f * inward, 0.0f, 0.0f);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(14.0f, 2.5f);
            PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_FireLand);
            PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_FireLoop);
        }
        return;
    }
    if (m_trailTimer > 0.0f) {
        m_trailTimer -= dt;
        if (m_trailTimer <= 0.0f) {
            m_trailTimer = 0.0667f;
            if (tbEnv* env = GetEnv()) {
                tbActor* blocks[kGigaZovaHandMostTrailBlocks];
                const uint32 found = env->FindActorsByType(kGigaZovaHandMostTrailBlocks, blocks, kBlockType);
                for (uint32 i = 0; i < found; ++i) {
                    const f32 x = blocks[i]->GetPosition().x;
                    const bool behind = m_isLeft ? x >= m_trailPoint.x : x <= m_trailPoint.x;
                    if (!behind) continue;
                    ShatterBlock(blocks[i]);
                }
                m_trailPoint.x += 1.6f * inward;
                auto* blast =
                    new Explosion(env, ExplosionDef(tbVector3(m_trailPoint.x, m_arenaCentre.y - 11.2f, 0.0f), 0));
                env->AddActor(blast);
            }
        }
    }
    if (t > 2.0f) MoveTo(GetPosition() + tbVector3(0.0f, 6.4f, 0.0f), 1.5f, kState_Float, false, kTweenCurve_Linear);
}

void GigaZovaHand::UpdateHunt() {
    const f32 dt = m_frameTime;
    const tbVector3 at = GetPosition();
    if (m_ridden) {
        HuntRidden(at, dt);
        return;
    }
    if (m_playerRode) {
        HuntAfterRide(at, dt);
        return;
    }
    const int32 bossState = BossState();
    if (bossState != GigaZovaBoss::kState_HandStepCatch && bossState != GigaZovaBoss::kState_Travel) {
        HuntKeepPost(at, dt);
        return;
    }
    m_rideTime = 0.0f;
    m_secondTimer += dt;
    const tbVector3 boss = BossPosition();
    f32 aim = m_player.x;
    if (!m_isLeft) {
        aim = std::fmax(std::fmin(aim, boss.x - kGigaZovaHandAimBossGap), m_arenaCentre.x - kGigaZovaHandAimReach);
    } else {
        aim = std::fmax(std::fmin(aim, m_arenaCentre.x + kGigaZovaHandAimReach), boss.x + kGigaZovaHandAimBossGap);
    }
    const f32 targetY = m_arenaCentre.y + kGigaZovaHandHuntHeight;
    m_tween.Update(dt);
    HuntSweep(at, boss, aim, targetY, dt);
    const f32 wantY = m_start.y + (targetY - m_start.y) * m_tween.m_value;
    const f32 vy = dt > 0.0f ? (wantY - at.y) / dt : 0.0f;
    MoveWith(tbVector3(m_sweepSpeed, vy, 0.0f));
    m_timer = 0.0f;
    HuntChargeWhenOver(at);
}

// While ridden it rises a little and keeps its settle ready for when the rider gets off.
void GigaZovaHand::HuntRidden(const tbVector3& at, const f32 dt) {
    m_timer = 0.0f;
    m_playerRode = true;
    m_rideTime += dt;
    m_start = at;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_OutSine, kGigaZovaHandRideSettleTime);
    if (at.y <= m_arenaCentre.y - kGigaZovaHandRideLow) MoveWith(tbVector3(0.0f, kGigaZovaHandRideRise, 0.0f));
}

// The hunt starts again a while after the rider is off it, not while one still stands on it.
void GigaZovaHand::HuntAfterRide(const tbVector3& at, const f32 dt) {
    const tbVector3& p = m_player;
    m_rideTime = 0.0f;
    if (at.y - kGigaZovaHandRiderAbove <= p.y && std::fabs(p.x - at.x) <= kGigaZovaHandRiderReach) return;
    m_timer += dt;
    if (m_timer >= kGigaZovaHandRideLetGo) m_playerRode = false;
}

// Out of the boss's hunting states the hand goes back to its post beside him, a short wait after
// it finds itself away from it.
void GigaZovaHand::HuntKeepPost(const tbVector3& at, const f32 dt) {
    m_secondTimer = std::fmin(m_secondTimer, kGigaZovaHandPostHuntTimer);
    const tbVector3 post(m_arenaCentre.x + kGigaZovaHandPostOut * Outward(), m_arenaCentre.y, m_arenaCentre.z);
    const tbVector3 d = post - at;
    if (std::sqrt(d.x * d.x + d.y * d.y) > kGigaZovaHandPostReach) {
        m_timer += dt;
        if (m_timer > kGigaZovaHandPostWait) {
            m_timer = 0.0f;
            MoveTo(post, kGigaZovaHandPostMoveTime, kState_Hunt, false, kTweenCurve_Linear);
        }
    }
}

// The sweep starts away from the boss (or the aim), turns at the ends of its lane and, once
// its turn lock is spent, turns again toward an aim it overshot.
void GigaZovaHand::HuntSweep(const tbVector3& at, const tbVector3& boss, const f32 aim, const f32 targetY,
                             const f32 dt) {
    const f32 aimSign = at.x <= aim ? 1.0f : -1.0f;
    if (m_sweepSpeed == 0.0f) {
        f32 direction;
        if (m_state.GetPreviousState() == kState_Move) {
            direction = at.x < boss.x ? 1.0f : -1.0f;
        } else if (at.y > targetY) {
            direction = at.x <= boss.x ? -1.0f : 1.0f;
        } else {
            direction = at.x <= aim ? -1.0f : 1.0f;
        }
        m_sweepSpeed = kGigaZovaHandSweepSpeed * direction;
        m_turnLock = kGigaZovaHandSweepTurnLock;
    }
    const f32 low = m_isLeft ? m_arenaCentre.x - kGigaZovaHandLaneInner : m_arenaCentre.x - kGigaZovaHandLaneOuter;
    const f32 high = m_isLeft ? m_arenaCentre.x + kGigaZovaHandLaneOuter : m_arenaCentre.x + kGigaZovaHandLaneInner;
    if ((m_sweepSpeed > 0.0f && at.x > high) || (m_sweepSpeed < 0.0f && at.x < low)) {
        m_sweepSpeed = -m_sweepSpeed;
        m_turnLock = kGigaZovaHandLaneTurnLock;
    } else if (m_turnLock > 0.0f && m_sweepSpeed != 0.0f) {
        m_turnLock -= dt;
    } else if ((m_sweepSpeed > 0.0f && at.x > aim + kGigaZovaHandAimSlack) ||
               (m_sweepSpeed < 0.0f && at.x < aim - kGigaZovaHandAimSlack)) {
        m_sweepSpeed = kGigaZovaHandAimSpeed * aimSign;
        m_turnLock = kGigaZovaHandSweepTurnLock;
    }
}

// It charges when the hunt has run long, or after a shorter hunt over a player it is passing
// (a player far out toward a wall is met with a wider reach).
void GigaZovaHand::HuntChargeWhenOver(const tbVector3& at) {
    const tbVector3& p = m_player;
    const f32 fromCentre = std::fabs(p.x - m_arenaCentre.x);
    const f32 threshold = fromCentre >= kGigaZovaHandFarOut ? kGigaZovaHandFarReach : kGigaZovaHandNearReach;
    const bool passing = (m_sweepSpeed > 0.0f && at.x >= p.x) || (m_sweepSpeed < 0.0f && at.x <= p.x) ||
                         fromCentre >= kGigaZovaHandPassingOut;
    if (m_secondTimer >= kGigaZovaHandHuntLongest ||
        (m_secondTimer >= kGigaZovaHandHuntShortest && std::fabs(p.x - at.x) <= threshold && passing)) {
        m_secondTimer = 0.0f;
        m_chargeTime = kGigaZovaHandHuntChargeTime;
        m_liftAfterSlam = true;
        m_impactPending = true;
        m_turnLock = 0.0f;
        m_state.SetState(kState_Charge);
    }
}

void GigaZovaHand::UpdateLurk() {
    const f32 dt = m_frameTime;
    const tbVector3 at = GetPosition();
    const tbVector3& p = m_player;
    if (m_ridden) {
        m_playerRode = true;
        m_timer = 0.0f;
    } else if (m_playerRode) {
        if (p.y <= m_arenaCentre.y) {
            m_timer += dt;
            if (m_timer > 0.5f) {
                m_playerRode = false;
                m_timer = 1.0f;
            }
        }
    } else if (std::fabs(p.x - at.x) <= 6.4f && BossState() == GigaZovaBoss::kState_HandStepCatch) {
        if (at.y <= m_arenaCentre.y + 1.6f) MoveWith(tbVector3(0.0f, 48.0f, 0.0f));
        m_timer = 1.0f;
        m_secondTimer += dt;
        if (m_secondTimer >= 0.4f && std::fabs(p.x - at.x) <= 4.48f) {
            m_secondTimer = 0.0f;
            m_chargeTime = 0.6333f;
            m_slamCount = 1;
            m_liftAfterSlam = true;
            m_impactPending = true;
            m_turnLock = 0.0f;
            m_state.SetState(kState_Charge);
        }
    } else {
        if (m_timer > 0.0f) {
            m_timer -= dt;
        } else if (at.y >= m_arenaCentre.y - 8.0f) {
            MoveWith(tbVector3(0.0f, -32.0f, 0.0f));
        } else {
            m_secondTimer = 0.0f;
        }
    }
}

void GigaZovaHand::UpdateOrbit(f32 t) {
    const f32 dt = m_frameTime;
    if (t < 0.5f) {
        JitterAt(0.06f);
        return;
    }
    ResetSpriteOffset();
    m_spinRate = 1.0f;
    if (BossHealth() <= 0.0f) {
        SetSolid(false);
        m_timer += dt;
        if (m_timer >= 5.25f) {
            SetFlag(kFlag_DestroyPending);
        } else if (m_timer > 4.5f && m_pFront->IsVisible()) {
            SetHandVisible(false);
            SpawnBlast(GetPosition(), 0.0f);
            m_secondTimer = 0.0f;
        }
        if (m_timer > 0.5f) {
            m_tween.Update(dt);
            m_spinRate = 1.0f + 4.0f * m_tween.m_value;
        }
        m_secondTimer -= dt;
        if (m_secondTimer < 0.0f) {
            SpawnBlast(
                GetPosition() + tbVector3(GigaZovaHandRandom(-1.8f, 1.8f), GigaZovaHandRandom(-1.2f, 1.2f), 0.0f),
                GigaZovaHandRandom(-1.5f, -0.5f));
            m_secondTimer = m_timer <= 2.0f ? 0.1333f : (m_timer <= 4.0f ? 0.0667f : 0.0333f);
        }
    }
    m_orbitAngle += dt * m_spinRate;
    SteerTo(m_arenaCentre + tbVector3(-10.4f * std::sin(m_orbitAngle), 10.4f * std::cos(m_orbitAngle) - 1.6f, 0.0f));
}

void GigaZovaHand::UpdateBounce(f32 t, bool thrown) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (HasLanded()) {
        if (camera) camera->AddShake(5.0f, 0.4f);
        SetVelocityY(kGigaZovaHandBounceUp);
        ++m_bounceCount;
        if (thrown) {
            PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_Bounce);
            ShatterBlocksBelow();
        }
    } else if (GetPosition().y < FloorLine()) {
        SetVelocityY(kGigaZovaHandBounceUp);
        ++m_bounceCount;
    }
    if (m_bounceCount > 0) {
        f32 vx;
        if (thrown) {
            vx = m_bounceDir.x * 14.0f;
        } else {
            vx = -Outward() * 14.0f;
            if (m_bounceCount % 3 == 2) vx = -vx;
        }
        MoveWith(tbVector3(vx, 0.0f, 0.0f));
    }
    if (thrown && t > 2.4f) {
        PlayBack("handBack", -1);
        SetVelocityY(0.0f);
        m_state.SetState(kState_Rest);
    } else if (!thrown && t > 2.6f) {
        SetVelocityY(0.0f);
        m_state.SetState(kState_Charge);
    }
}

void GigaZovaHand::UpdateEntrance(f32 t) {
    const f32 dt = m_frameTime;
    if (m_pBack->GetLoopsRemaining() == 0) PlayBack("handBackFire", -1);
    if (!m_tween.IsDone()) {
        m_tween.Update(dt);
        SteerTo(m_start + (m_target - m_start) * m_tween.m_value);
        if (HasLanded()) {
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(11.0f, 0.6f);
            SetVelocityY(kGigaZovaHandBounceUp);
            m_state.SetState(kState_Rest);
            PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_Dive);
            SpawnFireImpact();
            PlayBack("handBack", -1);
        }
    }
    if (m_state.PassedTime(1.0f)) {
        SetSolid(true);
        m_start = GetPosition();
        m_target = GetPosition() + tbVector3(1.6f * Outward(), -14.4f, 0.0f);
        m_tween.m_begin = 0.0f;
        m_tween.m_change = 1.0f;
        m_tween.Start(kTweenCurve_Linear, 0.1667f);
        SetFrontInFront(false);
        PlayBack("handBackFireIntro", 1);
    }
    (void)t;
}

void GigaZovaHand::UpdateExplode(f32 t) {
    const f32 dt = m_frameTime;
    m_secondTimer -= dt;
    if (m_secondTimer < 0.0f || m_jitter.GetTimeLeft() <= 0.0f) {
        tbVector3 offset;
        if (m_jitter.GetTimeLeft() > 0.0f) {
            offset = tbVector3(GigaZovaHandRandom(-1.8f, 1.8f), GigaZovaHandRandom(-1.2f, 1.2f), 0.0f);
        }
        if (GetEnv()) {
            auto* blast = new Explosion(GetEnv(), ExplosionDef(GetPosition() + offset, 0).Attack(false));
            blast->SetZOffset(-5.1f);
            blast->SetDepthBias(GigaZovaHandRandom(-1.5f, -0.5f));
            GetEnv()->AddActor(blast);
        }
        m_secondTimer = t <= 0.9f ? 0.0833f : 0.0333f;
    }
    JitterAt(0.04f);
    if (m_jitter.GetTimeLeft() <= 0.0f) {
        PickupUtil::PlaySound(&m_sound, kGigaZovaHandSound_End, 0.9f);
        SetFlag(kFlag_DestroyPending);
    }
}
