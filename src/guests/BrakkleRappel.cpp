#include "guests/BrakkleRappel.h"

#include <cmath>
#include <new>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "enemies/FlyingRat.h"
#include "framework/LevelLayerBodies.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "guests/GuestSectionPlayers.h"
#include "guests/GuestSteering.h"
#include "guests/PlayerRappel.h"
#include "guests/PlayerRappelRope.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BreakBlock.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/Player.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

BrakkleRappel* BrakkleRappel::s_instance = nullptr;
constexpr int32 BrakkleRappel::kSweepSpared[];

namespace {

constexpr const char* kBrakkleRappelHeroBundles[] = {"enemies/quibb.anb", "enemies/grobble.anb", "enemies/vurl.anb"};
constexpr tbVector3 kBrakkleRappelSpriteOffset(0.0f, 0.0f, 1.5f);

// Damage, force, knock-back, sub-kind, type, invulnerability, timeout, flags.
constexpr AttackDef kBrakkleRopeStance = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr AttackDef kBrakklePunch = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 5, 23, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr AttackDef kBrakkleWreckingBall = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 5, 23, 0.0f, 0.25f, 0, nullptr, 0.0f};

/// The hop's offset toward the side it comes from and its wait, by hero index.
struct BrakkleHopRow {
    f32 offset;
    f32 delay;
};
constexpr BrakkleHopRow kBrakkleHops[] = {{0.8f, 0.4f}, {0.4f, 1.0f}, {-0.8f, 1.5f}, {-0.8f, 1.75f}};
constexpr f32 kBrakkleHopDepths[] = {1.6f, 1.8f, 1.7f};

enum BrakkleRappelSound : int32 {
    kBrakkleSound_Swing = 607,
    kBrakkleSound_Punch = 604,
    kBrakkleSound_Landed = 601,
    kBrakkleSound_PunchLanded = 602,
    kBrakkleSound_Wall = 351,
    kBrakkleSound_Beaten = 837,
    kBrakkleSound_ShipLand = 347,
    kBrakkleSound_Smash = 300,
    kBrakkleSound_ElbowDrop = 240,
    kBrakkleSound_SmashLand = 417,
    kBrakkleSound_Hop = 245,
    kBrakkleSound_HopLand = 193,
    kBrakkleSound_Pose = 247,
    kBrakkleSound_Farewell = 198,
};
constexpr int32 kBrakkleRappelMusic = 589;

// The rope fight's reach and the steering's numbers.
constexpr f32 kBrakkleRopeReachX = 11.2f, kBrakkleRopeReachY = 6.4f;
constexpr f32 kBrakkleChaseReachX = 6.4f, kBrakkleChaseReachY = 3.2f;
constexpr f32 kBrakkleRopeTolerance = 0.8f, kBrakkleWideTolerance = 1.6f;
constexpr f32 kBrakkleViewTopMargin = 1.6f;
constexpr f32 kBrakkleSwingStep = 3.2f;
/// A swing out goes up to this many steps out and this far above the anchor, and no attack
/// follows it for this long.
constexpr int32 kBrakkleSwingSteps = 3;
constexpr f32 kBrakkleSwingRise = 1.6f, kBrakkleSwingCooldown = 3.0f;
/// The rope's first drop in, and each climb up or back down it.
constexpr f32 kBrakkleDropInTime = 1.9f, kBrakkleRopeClimbTime = 1.0f;
/// The drop in: the music starts this far in, the descent after this wait, and the health bar
/// follows him from this far into the descent, filling at this rate.
constexpr f32 kBrakkleMusicDelay = 0.1f, kBrakkleDropInWait = 1.0f;
constexpr f32 kBrakkleHealthShowTime = 0.5f, kBrakkleHealthRate = 0.4f;
/// How hard the punch and the hold after a swing out brake him, and how long that hold lasts.
constexpr f32 kBrakklePunchBrake = 10.0f, kBrakkleSwingHoldBrake = 30.0f, kBrakkleSwingHoldTime = 1.1f;
/// The run at the hero, the boot he gives within this reach, and when its kick lands.
constexpr f32 kBrakkleRappelRunSpeed = 14.0f, kBrakkleBootReachX = 4.8f, kBrakkleBootKickTime = 1.0f / 3.0f;
/// The pose comes this long after the hop in, less the hero's own hop delay.
constexpr f32 kBrakklePoseTime = 3.25f;
/// The wrecking ball's wind-up: its swing, a random wait, and one in this many is a feint.
constexpr f32 kBrakkleWindUpSwing = 0.3f, kBrakkleWindUpMin = 0.15f, kBrakkleWindUpMax = 0.5f;
constexpr uint32 kBrakkleFeintOdds = 5;
/// The wrecking ball's launch, its pull, and the pull while he is hurt.
constexpr f32 kBrakkleBallSpeed = 80.0f, kBrakkleBallLift = 5.0f, kBrakkleBallGravity = 40.0f;
constexpr f32 kBrakkleHurtGravity = -64.0f;

bool BrakkleRappelSpared(int32 type) {
    if (type == 1) return true;  // the players
    for (int32 spared : BrakkleRappel::kSweepSpared)
        if (type == spared) return true;
    return false;
}

}  // namespace

BrakkleRappel::BrakkleRappel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool withRope)
    : GuestHeroEnemy(env, spawnPoint, position, {kTypeKey, kRopeBundle, "rappel", kBrakkleRappelSpriteOffset, 0.0f}) {
    m_state.SetState(kState_DropIn);
    FaceLeft();
    m_halfHealth = tbGameFlow::GetState() == kRappelChallengeState ? 1 : 0;
    const gkEnv* screen = GetScreen();
    m_section = ((spawnPoint && spawnPoint->GetKeptValue(0) >= 1.0f) || (screen && screen->IsModeChallenge())) ? 1 : 0;
    if (withRope && (m_rope = new (std::nothrow) PlayerRappelRope(env, this, m_pAnim, "rope"))) AddChild(m_rope);
    // The guests' scenes bring several at once (the fort's drop, the poses); the newest is the
    // one a hero deals with, and the earlier ones go on as the scene's.
    s_instance = this;
}

BrakkleRappel::~BrakkleRappel() {
    if (s_instance == this) s_instance = nullptr;
}

BrakkleRappel* BrakkleRappel::Create(tbEnv* env, const tbVector3& at, bool withRope, tbActor* parent) {
    if (!env) return nullptr;
    auto* guest = new (std::nothrow) BrakkleRappel(env, nullptr, at, withRope);
    if (!guest) return nullptr;
    if (parent) {
        parent->AddChild(guest);
    } else {
        env->AddActor(guest);
    }
    return guest;
}

const char* BrakkleRappel::HeroBundle(int32 hero) {
    if (hero == kHero_Vurl) return kBrakkleRappelHeroBundles[2];
    if (hero == kHero_Grobble) return kBrakkleRappelHeroBundles[1];
    return kBrakkleRappelHeroBundles[0];
}

f32 BrakkleRappel::HopOffset(int32 hero) { return kBrakkleHops[hero >= 0 && hero < 3 ? hero : 3].offset; }

f32 BrakkleRappel::HopDelay(int32 hero) { return kBrakkleHops[hero >= 0 && hero < 3 ? hero : 3].delay; }

// --- Scripted use --------------------------------------------------------------------------------

void BrakkleRappel::SetMode(int32 state, uint8 variant, int32 hero) {
    m_variant = variant;
    SetCullMode(kCull_Never);
    m_state.SetState(state, true);
    m_scripted = 1;
    m_combat.RefillHealth();
    m_hero = hero;
}

void BrakkleRappel::SetHero(int32 hero) {
    m_hero = hero;
    UseBundle(HeroBundle(hero));
    Play("idle");
    m_shadow.SetVisible(false);
}

void BrakkleRappel::HopTo(const tbVector3& point) {
    m_lerpStart = GetPosition();
    const f32 side = point.x >= GetPosition().x ? -1.0f : 1.0f;
    m_lerpEnd = point + tbVector3(side * HopOffset(m_hero), 0.0f, 0.0f);
    SetGravity(-64.0f);
    m_state.SetState(kState_HopInPlace, true);
}

void BrakkleRappel::RunOff(const tbVector3& point) {
    m_chase = point;
    m_state.SetState(kState_RunOffHop, true);
    SetBaseMode(kBase_Scripted);
    m_shadow.SetVisible(false);
}

void BrakkleRappel::LeaveTo(const tbVector3& point, int32 hero) {
    m_chase = point;
    m_hero = hero;
    m_state.SetState(kState_LeaveHop, true);
    SetBaseMode(kBase_Scripted);
}

void BrakkleRappel::Dismiss() {
    m_combat.SetAttackEnabled(false);
    if (GetState() != kState_Leave) m_state.SetState(kState_WreckingBall, true);
}

void BrakkleRappel::UseCustomSheet(const char* bundle, int32 palette) {
    m_customAnim = 1;
    if (bundle) UseBundle(bundle);
    if (palette < 0) return;
    SetPalette(uint16(palette));
    if (m_pAnim && PaletteManager::Exists())
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

void BrakkleRappel::PlayCue(const char* name, int32 loops, int32 frame) {
    Play(name, loops, 1.0f, true);
    if (m_pAnim && frame >= 0) m_pAnim->SetFrame(frame);
}

// --- Helpers -------------------------------------------------------------------------------------

void BrakkleRappel::UseBundle(const char* bundle) {
    if (!m_pAnim || bundle == m_bundle) return;
    if (!tbFileReader::IsAvailable(bundle)) {
        tbLog("BrakkleRappel: no animation bundle \"%s\"; the look stays\n", bundle);
        return;
    }
    m_pAnim->SetAnimResource(bundle);
    m_bundle = bundle;
}

void BrakkleRappel::SetBaseMode(uint8 mode) {
    m_baseMode = mode;
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    if (mode == kBase_Ground) {
        body->SetCollisionFilter(kCategory, kMask);
    } else if (mode == kBase_Scripted) {
        body->SetCollisionFilter(0, 0);
    }
}

void BrakkleRappel::StayInView() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 half = m_pBody ? m_pBody->GetHalfExtents().y : 0.0f;
    const f32 low = view.GetMin().y + half, high = view.GetMax().y - kBrakkleViewTopMargin;
    tbVector3 at = GetPosition();
    if (at.y >= low && at.y <= high) return;
    at.y = at.y < low ? low : high;
    SetPosition(at);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        tbVector3 v = body->GetVelocity();
        v.y = 0.0f;
        body->SetVelocity(v);
    }
}

void BrakkleRappel::SteerOnRope(f32 tolerance) {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    const f32 dt = m_state.GetDeltaTime();
    tbVector3 v = body->GetVelocity();
    const tbVector3 d = m_chase - GetPosition();
    if (std::fabs(d.x) > tolerance) {
        v.x = GuestSteering::Approach(v.x, d.x > 0.0f ? 50.0f : -50.0f, 18.0f, dt);
    } else {
        v.x = GuestSteering::Brake(v.x, 30.0f, dt);
    }
    f32 animRate = 1.0f;
    if (d.y > kBrakkleRopeTolerance) {
        v.y = GuestSteering::Approach(v.y, 40.0f, 16.0f, dt);
        animRate = 2.0f;
    } else if (d.y < -kBrakkleRopeTolerance) {
        v.y = GuestSteering::Approach(v.y, -40.0f, 8.0f, dt);
        animRate = 0.0f;
    } else {
        v.y = GuestSteering::Brake(v.y, 30.0f, dt);
    }
    body->m_acceleration = tbVector3();
    body->SetVelocity(v);
    if (m_pAnim && m_pAnim->IsPlaying("rappel")) m_pAnim->SetSpeed(animRate);
}

void BrakkleRappel::Retarget(f32 rangeY) {
    m_retargetTimer -= m_state.GetDeltaTime();
    if (m_retargetTimer > 0.0f) return;
    m_chase = GetTargetPosition() + tbVector3(tbRandom::Range(-5.0f, 5.0f), tbRandom::Range(-rangeY, rangeY), 0.0f);
    m_retargetTimer = tbRandom::Range(0.5f, 1.5f);
}

bool BrakkleRappel::IsFacingTargetWithin(f32 x, f32 y) {
    return m_attackCooldown <= 0.0f && IsFacingTarget() && IsTargetInRangeXY(x, y);
}

bool BrakkleRappel::AtWall() const {
    return m_pBody && (m_pBody->IsTouchingWallLeft() || m_pBody->IsTouchingWallRight());
}

// --- Defeat --------------------------------------------------------------------------------------

void BrakkleRappel::SweepEnemies() {
    tbEnv* env = GetEnv();
    if (!env) return;
    // The hit goes through each core's own rules; collect first, as a hit may remove actors.
    std::vector<tbActorRef> struck;
    for (tbListNode* n = env->GetRootActor()->GetChildren().GetHead(); n; n = n->GetNext()) {
        tbActor* actor = n->Get<tbActor>();
        if (actor == this || BrakkleRappelSpared(actor->GetTypeKey())) continue;
        if (actor->FindComponent<gkEnvCombatCore>()) struck.emplace_back(actor);
    }
    AttackDef def;
    def.m_damage = kSweepDamage;
    const AttackData hit(def);
    for (tbActorRef& ref : struck) {
        tbActor* actor = ref.Get();
        if (!actor) continue;
        if (auto* core = dynamic_cast<CombatCore*>(actor->FindComponent<gkEnvCombatCore>())) core->ReceiveHit(hit, 0);
    }
}

void BrakkleRappel::Carry(f32 dt) {
    if (m_done || m_scripted) return;
    gkEnv* screen = GetScreen();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (screen && camera) {
        for (int32 i = 0; i < screen->GetActiveCount(); ++i) {
            gkEnvPlayer* player = screen->GetActivePlayer(i);
            const tbActor* body = dynamic_cast<const tbActor*>(player);
            if (!player || !body) continue;
            if (body->GetPosition().y > camera->GetPosition().y - 3.2f) {
                player->SetScriptedInput(Player::kScripted_DownHeld, true);
            } else {
                player->ClearScriptedInput();
            }
        }
    }
    m_carryTimer -= dt;
    if (m_carryTimer <= 0.0f) m_done = 1;
    for (int32 i = 0; i < m_ratCount; ++i) {
        auto* rat = dynamic_cast<FlyingRat*>(m_rats[i].Get());
        if (!rat) continue;
        if (m_done) {
            rat->GetStateComponent().SetState(FlyingRat::kRatState_Snip);
            continue;
        }
        tbPhysicsComponentBox2D* body = rat->GetPhysicsCharacter();
        const PlayerRappel* hero = screen ? dynamic_cast<const PlayerRappel*>(screen->GetActivePlayer(i / 3)) : nullptr;
        if (!body || !hero || !hero->GetRope()) continue;
        body->SetCollisionFilter(0, 0);
        const tbVector3 point = hero->GetRope()->GetPointBelowTop(f32(i % 3) * 4.8f + 1.6f) -
                                tbVector3(hero->IsFacingRight() ? 1.12f : -1.12f, 0.0f, 0.0f);
        const tbVector3 desired = (point - rat->GetPosition()) * (0.025f * 60.0f);
        const tbVector3 v = body->GetLinearVelocity();
        body->SetLinearVelocity(v - (v - desired) * (0.1f * 60.0f * dt));
    }
}

// --- The floor smash and the boot ----------------------------------------------------------------

void BrakkleRappel::SmashFloor() {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
    PlaySound(kBrakkleSound_SmashLand);
    if (tbGameCamera* camera = env->GetGameCamera()) camera->AddShake(12.0f, 0.5f);
    tbActor* blocks[30] = {};
    const uint32 n = env->FindActorsByType(30, blocks, kBreakableBlockType);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* block = dynamic_cast<BreakBlock*>(blocks[i]))
            block->Hit(tbRandom::Range(-20.0f, 20.0f), tbRandom::Range(20.0f, 40.0f), 0.0f);
    }
    if (!LevelLayerBodies::SilenceLayer(env->GetLevel(), kHardLayer))
        tbLog("BrakkleRappel: no \"%s\" layer; the floor smash leaves the level's collision\n", kHardLayer);
}

void BrakkleRappel::KickPlayers() {
    PlayerUtil::FaceAllActiveLeft();
    PlayerUtil::ScriptedHitAllActive(true);
}

// --- Combat --------------------------------------------------------------------------------------

uint32 BrakkleRappel::GetHitFlags(const AttackData& attack) {
    if (m_noHit) return 0;
    return GuestSteering::LightenHitFlags(EnemyEntity::GetHitFlags(attack));
}

void BrakkleRappel::PrepareHit(AttackData& attack) {
    EnemyEntity::PrepareHit(attack);
    // A guest of a scene cannot be beaten by one blow.
    if (m_scripted && attack.GetDamage() >= m_combat.GetHealth()) attack.SetDamage(0.0f);
}

void BrakkleRappel::OnDamaged(const AttackData& attack) {
    SetVelocity(tbVector3(14.0f * GuestSteering::ThrowSide(attack, GetPosition().x), 20.0f, 0.0f));
    if (GetState() != kState_Rise) {
        m_state.SetState(kState_Hurt, true);
        // The hurt state starts the guest's push away from the blow.
        PushFromHit(attack);
    }
    EnemyEntity::OnDamaged(attack);
}

void BrakkleRappel::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    gkEnv* screen = GetScreen();
    if (GetState() == kState_WreckingBall) {
        PlaySound(kBrakkleSound_Landed);
        if (screen) screen->SetFreezeTimer(0.13f);
    } else if (GetState() == kState_Punch) {
        if (m_pAnim && m_pAnim->GetFrameCount() > 2) m_pAnim->SetFrame(2);
        PlaySound(kBrakkleSound_PunchLanded);
        if (screen) screen->SetFreezeTimer(0.06f);
    }
}

// --- States --------------------------------------------------------------------------------------

void BrakkleRappel::Update(float dt) {
    if (m_attackCooldown > 0.0f) m_attackCooldown -= dt;
    EnemyEntity::Update(dt);
}

void BrakkleRappel::OnEnterState() {
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 cameraAt = camera ? camera->GetPosition() : GetPosition();
    const f32 viewHalfH = ViewHalfHeight(), viewHalfW = ViewHalfWidth();
    if (EnterRopeState(GetState()) || EnterSwingState(GetState(), cameraAt)) return;
    switch (GetState()) {
        case kState_Defeat: EnterDefeat(screen, cameraAt, viewHalfH); break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_Beaten:
            TriggerDeathFlash(false);
            GuestSectionPlayers::SetControl(GetEnv(), false);
            if (CelebratesDefeat()) PlayerUtil::CelebrateAll(!SuppressesDrops());
            if (SuppressesDrops()) SetArenaDeathValues();
            break;
        case kState_RatsGone:
            for (int32 i = 0; i < m_ratCount; ++i)
                if (tbActor* rat = m_rats[i].Get()) rat->SetFlag(kFlag_DestroyPending);
            break;
        case kState_Summoned: EnterSummoned(cameraAt, viewHalfH, viewHalfW); break;
        case kState_Leave: m_combat.SetAttackEnabled(false); break;
        case kState_ShipDrop:
        case kState_ShipLand:
        case kState_HopOff:
        case kState_FloorSmash:
        case kState_RunAtHero:
        case kState_Boot:
        case kState_RunOffHop:
        case kState_LeaveHop:
        case kState_HopInPlace:
        case kState_Pose:
        case kState_PoseLoop:
        case kState_PoseOnce: EnterOnFoot(GetState()); break;
        case kState_FarewellDrop: EnterFarewellDrop(cameraAt, viewHalfH); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

bool BrakkleRappel::EnterRopeState(int32 state) {
    const tbVector3 top = m_home + tbVector3(0.0f, kDropHeight, 0.0f);
    switch (state) {
        case kState_RopeFight:
            Play("rappel", -1, 1.0f, true);
            m_combat.SetAttack(kBrakkleRopeStance);
            m_retargetTimer = 0.0f;
            return true;
        case kState_DropIn:
            SetGravity(0.0f);
            SetPosition(top);
            m_tweens[0].Start(kTweenCurve_OutQuad, kBrakkleDropInTime);
            return true;
        case kState_Descend:
            FaceTarget(0.0f);
            SetGravity(0.0f);
            m_combat.SetMasks(kDefenceMask, kAttackMask);
            return true;
        case kState_Rise:
            m_tweens[0].Start(kTweenCurve_InQuad, kBrakkleRopeClimbTime);
            m_lerpStart = GetPosition();
            m_lerpEnd = top;
            return true;
        case kState_Return:
            Play("rappel", -1, 0.0f, true);
            m_lerpStart = top;
            m_lerpEnd = m_home;
            m_tweens[0].Start(kTweenCurve_OutQuad, kBrakkleRopeClimbTime);
            m_combat.RefillHealth();
            return true;
        default: return false;
    }
}

bool BrakkleRappel::EnterSwingState(int32 state, const tbVector3& cameraAt) {
    switch (state) {
        case kState_Punch:
            Play("punch", 1, 1.0f, true);
            m_combat.SetAttack(kBrakklePunch);
            return true;
        case kState_WindUp:
            Play("wreckingBall", -1, 0.0f, true);
            m_swingTimer = kBrakkleWindUpSwing;
            m_windUp = tbRandom::Range(kBrakkleWindUpMin, kBrakkleWindUpMax);
            m_feint = (tbRandom::Next() % kBrakkleFeintOdds) == 0 ? 1 : 0;
            PlaySound(kBrakkleSound_Swing);
            return true;
        case kState_WreckingBall:
            Play("wreckingBall");
            TurnToward(cameraAt.x - GetPosition().x);
            m_combat.SetAttack(kBrakkleWreckingBall);
            SetVelocity(tbVector3(IsFacingRight() ? kBrakkleBallSpeed : -kBrakkleBallSpeed, kBrakkleBallLift, 0.0f));
            SetGravity(kBrakkleBallGravity);
            m_wallHit = 0;
            return true;
        case kState_Hurt:
            SetGravity(kBrakkleHurtGravity);
            Play("getHit", 1, 1.0f, true);
            return true;
        case kState_SwingOut: {
            // Each swing out reaches one step further from the hero, up to three, then starts over.
            const f32 away = GetTargetPosition().x > m_anchor.x ? -1.0f : 1.0f;
            m_chase.x = m_anchor.x + away * f32(m_swingCount % kBrakkleSwingSteps + 1) * kBrakkleSwingStep;
            m_chase.y = m_anchor.y + kBrakkleSwingRise;
            ++m_swingCount;
            m_attackCooldown = kBrakkleSwingCooldown;
            Play("rappel", -1, 0.0f, true);
            return true;
        }
        default: return false;
    }
}

// Off the rope: the drop onto the ship and the landing, and its moves and poses on foot.
void BrakkleRappel::EnterOnFoot(int32 state) {
    switch (state) {
        case kState_ShipDrop:
            m_combat.SetAttackEnabled(false);
            m_shadow.SetVisible(false);
            if (!m_customAnim) UseBundle(HeroBundle(m_hero));
            Play("rappel");
            if (m_pAnim) m_pAnim->GetRenderObject().m_drawDepth = 2.0f;
            if (m_rope) m_rope->Reset();
            break;
        case kState_ShipLand:
            if (m_rope) m_rope->RequestRopeState(PlayerRappelRope::kState_Retract);
            SetBaseMode(kBase_Ground);
            Play("idle");
            SetGravity(-64.0f);
            break;
        case kState_HopOff: EnterHopOff(); break;
        case kState_FloorSmash:
            UseBundle(kVurlBattleBundle);
            Play("jumpRise", 1, 1.0f, true);
            SetVelocity(tbVector3(IsFacingRight() ? 12.0f : -12.0f, 28.0f, 0.0f));
            PlaySound(kBrakkleSound_Smash);
            m_smashed = 0;
            break;
        case kState_RunAtHero:
            UseBundle(kVurlBattleBundle);
            Play("run");
            break;
        case kState_Boot:
            Play("bigBoot", 1, 1.0f, true);
            m_kicked = 0;
            break;
        case kState_RunOffHop:
        case kState_LeaveHop: EnterRunOffHop(); break;
        case kState_HopInPlace: m_hopStarted = 0; break;
        case kState_Pose:
            Play("poseIntro", 1, 1.0f, true);
            FaceLeft();
            break;
        case kState_PoseLoop:
            if (!m_customAnim) Play("poseIntro");
            break;
        case kState_PoseOnce: Play("pose", 1, 1.0f, true); break;
        default: break;
    }
}

void BrakkleRappel::EnterDefeat(gkEnv* screen, const tbVector3& cameraAt, const f32 viewHalfH) {
    m_carryTimer = kCarryTime;
    SpawnEssence();
    if (m_sound) m_sound->StopAll(false);
    Play("getHit");
    m_combat.SetDead(true);
    m_turnTimer = 0.0f;
    m_noHit = 1;
    m_combat.SetAttackMask(0);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        body->SetCollisionFilter(0, 0);
        body->SetVelocity(tbVector3(body->GetVelocity().x, 0.0f, 0.0f));
    }
    SetGravity(0.0f);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    TriggerDeathFlash(true);
    PlaySound(kBrakkleSound_Beaten);
    m_tweens[0].Start(0, 1.0f);
    GuestSectionPlayers::SetControl(GetEnv(), false);
    // The sweep comes before the carrying rats are made, so they are not struck by it.
    SweepEnemies();
    m_ratCount = 0;
    for (int32 p = 0; screen && p < screen->GetActiveCount() && p < 2; ++p) {
        for (int32 k = 0; k < kRatsPerPlayer; ++k) {
            const int32 i = p * kRatsPerPlayer + k;
            const tbVector3 at(cameraAt.x + tbRandom::Range(-0.4f, 0.4f) * 2.0f * viewHalfH,
                               cameraAt.y + viewHalfH + f32(i % 3 + 2) * 1.6f, 0.0f);
            auto* rat = new (std::nothrow) FlyingRat(GetEnv(), nullptr, at, 0);
            if (!rat) continue;
            rat->SetCullMode(kCull_Never);
            rat->GetStateComponent().SetState(FlyingRat::kRatState_Hold);
            GetEnv()->AddActor(rat);
            m_rats[m_ratCount++].Set(rat);
        }
    }
    if (m_pAnim) m_pAnim->GetRenderObject().m_drawDepth = 1.1f;
}

void BrakkleRappel::EnterFightStart(gkEnv* screen) {
    GuestSectionPlayers::SetControl(GetEnv(), true);
    g_sessionManager.SetBossFightFlags(false, false);
    GuestSteering::SetHealthRate(GetEnv(), 1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    FaceTarget(0.0f);
    SetPosition(m_home);
    if (m_pAnim) m_pAnim->LockFrames();
    m_state.SetState(kState_RopeFight);
}

void BrakkleRappel::EnterSummoned(const tbVector3& cameraAt, const f32 viewHalfH, const f32 viewHalfW) {
    m_anchor = cameraAt;
    tbVector3 at(GetPosition().x, cameraAt.y + viewHalfH - kBrakkleViewTopMargin, GetPosition().z);
    m_shadow.SetVisible(false);
    m_chase.y = cameraAt.y - 2.4f;
    if (m_variant) {
        const f32 side = GetPosition().x < m_anchor.x ? -1.0f : 1.0f;
        at.x = m_anchor.x + side * (viewHalfW - 2.4f);
        m_chase.y += 1.6f;
    }
    SetPosition(at);
    SetGravity(0.0f);
    SetVelocity(tbVector3(0.0f, -8.0f, 0.0f));
}

void BrakkleRappel::EnterHopOff() {
    if (m_hero == kHero_Vurl) {
        UseBundle(kVurlBattleBundle);
        SetVelocity(tbVector3(0.0f, 32.0f, 0.0f));
        Play("jumpRise", 1);
    } else if (m_hero == kHero_Grobble) {
        SetVelocity(tbVector3(0.0f, 28.0f, 0.0f));
        Play("hop", 1);
    } else {
        SetVelocity(tbVector3(12.0f, 38.0f, 0.0f));
        Play("hop", 1);
    }
}

void BrakkleRappel::EnterRunOffHop() {
    if (GetState() == kState_RunOffHop) {
        SetGravity(-64.0f);
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
        TurnToward(m_chase.x - GetPosition().x);
    }
    m_lerpStart = GetPosition();
    m_lerpEnd = m_chase;
    PlaySound(kBrakkleSound_Hop);
    m_tweens[0].Start(40, 0.866667f);
    UseBundle(HeroBundle(m_hero));
    Play("hop", 1, 1.0f, true);
    SetGravity(-64.0f);
    SetVelocity(tbVector3(0.0f, 28.0f, 0.0f));
}

void BrakkleRappel::EnterFarewellDrop(const tbVector3& cameraAt, const f32 viewHalfH) {
    SetPosition(tbVector3(GetPosition().x, cameraAt.y + viewHalfH + 1.6f, GetPosition().z));
    m_shadow.SetVisible(false);
    UseBundle(kRopeBundle);
    Play("rappel");
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    PlaySound(kBrakkleSound_Farewell);
    SetGravity(0.0f);
    SetBaseMode(kBase_Scripted);
}

void BrakkleRappel::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    gkEnv* screen = GetScreen();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    switch (GetState()) {
        case kState_RopeFight: UpdateRopeFight(); break;
        case kState_Defeat: UpdateDefeat(dt, screen, body); break;
        case kState_DropIn: UpdateDropIn(t); break;
        case kState_Descend: UpdateDescend(dt, t); break;
        case kState_Rise:
        case kState_Return: UpdateRopeClimb(dt); break;
        case kState_Beaten: UpdateBeaten(dt, t); break;
        case kState_Punch: UpdatePunch(dt); break;
        case kState_WindUp: UpdateWindUp(dt, t); break;
        case kState_WreckingBall: UpdateWreckingBall(t, body); break;
        case kState_Hurt: UpdateHurt(t); break;
        case kState_Summoned: UpdateSummoned(dt, t, body); break;
        case kState_SwingOut: UpdateSwingOut(); break;
        case kState_SwingHold: UpdateSwingHold(dt, t); break;
        case kState_Chase: UpdateChase(t); break;
        case kState_Leave: UpdateLeave(dt, t, body); break;
        case kState_ShipDrop: UpdateShipDrop(dt, t, body); break;
        case kState_ShipLand:
            if (t > 0.0f && !IsOnGround()) m_state.SetState(kState_HopOff);
            break;
        case kState_HopOff: UpdateHopOff(body); break;
        case kState_FloorSmash: UpdateFloorSmash(dt); break;
        case kState_RunAtHero:
            SetVelocityX(IsFacingRight() ? kBrakkleRappelRunSpeed : -kBrakkleRappelRunSpeed);
            if (IsTargetInRangeX(kBrakkleBootReachX, false)) m_state.SetState(kState_Boot);
            break;
        case kState_Boot: UpdateBoot(t); break;
        case kState_RunOffHop:
        case kState_LeaveHop: UpdateRunOffHop(dt, t); break;
        case kState_HopInPlace: UpdateHopInPlace(dt, t); break;
        case kState_Pose:
            if (m_state.PassedTime(kBrakklePoseTime - HopDelay(m_hero))) {
                PlaySound(kBrakkleSound_Pose);
                Play("pose", 1, 1.0f, true);
            }
            break;
        case kState_FarewellDrop: UpdateFarewellDrop(dt, t, body); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void BrakkleRappel::UpdateDropIn(const f32 t) {
    if (m_state.PassedTime(kBrakkleMusicDelay) && gkWorld::Exists())
        gkWorld::GetInstance()->PlayMusic(kBrakkleRappelMusic);
    if (t >= kBrakkleDropInWait) m_state.SetState(kState_Descend);
}

void BrakkleRappel::UpdateDescend(const f32 dt, const f32 t) {
    m_tweens[0].Update(dt);
    SetPosition(tbVector3(GetPosition().x, m_home.y + (1.0f - m_tweens[0].m_value) * kDropHeight, GetPosition().z));
    if (m_state.PassedTime(kBrakkleHealthShowTime)) GuestSteering::FollowHealth(GetEnv(), this, kBrakkleHealthRate);
    if (t >= kBrakkleDropInTime) m_state.SetState(kState_FightStart);
}

void BrakkleRappel::UpdateRopeClimb(const f32 dt) {
    m_tweens[0].Update(dt);
    SetPosition(m_lerpStart + (m_lerpEnd - m_lerpStart) * m_tweens[0].m_value);
    if (GetState() == kState_Return) {
        GuestSteering::SetHealthRate(GetEnv(), kBrakkleHealthRate);
        if (m_tweens[0].IsDone()) m_state.SetState(kState_RopeFight);
    }
}

void BrakkleRappel::UpdatePunch(const f32 dt) {
    if (m_pAnim && m_pAnim->IsPlaying("punch") && m_pAnim->GetFrame() == 1 && m_pAnim->GetFrameElapsed() <= dt)
        PlaySound(kBrakkleSound_Punch);
    StayInView();
    BrakeBody(kBrakklePunchBrake, kBrakklePunchBrake, dt);
    if (!m_pAnim || m_pAnim->HasFinished("punch")) m_state.SetState(m_scripted ? kState_SwingOut : kState_RopeFight);
}

void BrakkleRappel::UpdateSwingOut() {
    SteerOnRope(kBrakkleWideTolerance);
    const tbVector3 d = m_chase - GetPosition();
    if (std::fabs(d.x) <= kBrakkleWideTolerance && std::fabs(d.y) <= kBrakkleRopeTolerance)
        m_state.SetState(kState_SwingHold);
}

void BrakkleRappel::UpdateSwingHold(const f32 dt, const f32 t) {
    BrakeBody(kBrakkleSwingHoldBrake, kBrakkleSwingHoldBrake, dt);
    FaceTarget(0.0f);
    if (t >= kBrakkleSwingHoldTime) m_state.SetState(kState_Chase);
}

void BrakkleRappel::UpdateBoot(const f32 t) {
    SetVelocityX(0.0f);
    if (!m_kicked && t >= kBrakkleBootKickTime) {
        m_kicked = 1;
        PlaySound(kBrakkleSound_Landed);
        KickPlayers();
    }
}

void BrakkleRappel::UpdateRopeFight() {
    StayInView();
    Retarget(5.0f);
    TurnToward(m_chase.x - GetPosition().x);
    if (IsFacingTargetWithin(kBrakkleRopeReachX, kBrakkleRopeReachY)) {
        m_attackCooldown = tbRandom::Range(0.5f, 1.5f);
        m_state.SetState(kState_Punch);
    } else if (AtWall()) {
        m_state.SetState(kState_WindUp);
    }
    SteerOnRope(kBrakkleRopeTolerance);
}

void BrakkleRappel::UpdateDefeat(const f32 dt, gkEnv* screen, tbPhysicsCharacterBox2D* body) {
    BrakeBody(30.0f, 0.0f, dt);
    Carry(dt);
    m_turnTimer -= dt;
    if (m_turnTimer <= 0.0f) {
        m_turnTimer = 0.05f;
        FlipFacing();
    }
    const f32 slow = screen && screen->GetSpeedFactor() > 0.0f ? screen->GetSpeedFactor() : 1.0f;
    m_tweens[0].Update(dt / slow);
    if (body) body->SetVelocity(tbVector3(body->GetVelocity().x, m_tweens[0].m_value * 30.0f, 0.0f));
    if (IsDeathFinished(-1)) m_state.SetState(kState_Beaten);
}

void BrakkleRappel::UpdateBeaten(const f32 dt, const f32 t) {
    GuestSectionPlayers::SetControl(GetEnv(), false);
    BrakeBody(30.0f, 30.0f, dt);
    m_turnTimer -= dt;
    if (m_turnTimer <= 0.0f) {
        m_turnTimer = 0.05f;
        FlipFacing();
    }
    Carry(dt);
    if (t >= 5.0f) m_state.SetState(kState_RatsGone);
}

void BrakkleRappel::UpdateWindUp(const f32 dt, const f32 t) {
    StayInView();
    BrakeBody(40.0f, 40.0f, dt);
    m_swingTimer -= dt;
    if (m_swingTimer <= 0.0f) {
        m_swingTimer = 0.3f;
        if (m_pAnim && m_pAnim->IsPlaying("wreckingBall")) {
            Play("rappel", -1, 0.0f);
            FaceScreenCenter();
        } else {
            Play("wreckingBall", -1, 0.0f);
            PlaySound(kBrakkleSound_Swing);
        }
    }
    if (m_scripted) {
        if (t >= 1.5f) m_state.SetState(kState_WreckingBall);
        return;
    }
    const f32 wait = m_windUp + (m_feint ? 0.3f : 0.0f);
    if (t >= 1.5f || (t >= wait && IsTargetInRangeY(5.6f)))
        m_state.SetState(m_feint ? kState_RopeFight : kState_WreckingBall);
}

void BrakkleRappel::UpdateWreckingBall(const f32 t, tbPhysicsCharacterBox2D* body) {
    StayInView();
    if (!m_wallHit && t >= 0.2f && AtWall()) {
        m_wallHit = 1;
        PlaySound(kBrakkleSound_Wall);
        SetGravity(0.0f);
        if (body) {
            const tbVector3 v = body->GetVelocity();
            body->SetVelocity(tbVector3(v.x * -0.2f, v.y * -0.5f, 0.0f));
        }
        if (tbGameCamera* shaking = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) shaking->AddShake(6.0f, 0.3f);
    }
    if (t >= 0.6f) m_state.SetState(m_scripted ? kState_Leave : kState_RopeFight);
}

void BrakkleRappel::UpdateHurt(const f32 t) {
    if (t < 0.5f) return;
    SetGravity(0.0f);
    if (m_scripted) {
        const bool stays = !m_variant && m_combat.GetInvulnerableTime() - m_combat.GetHealth() < 3.0f;
        m_state.SetState(stays ? kState_SwingOut : kState_Leave);
    } else if (!m_halfHealth && m_combat.GetHealthFraction() <= 0.5f) {
        m_halfHealth = 1;
        m_state.SetState(kState_Rise);
    } else {
        m_state.SetState(kState_RopeFight);
    }
}

void BrakkleRappel::UpdateSummoned(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body) {
    if (body) {
        tbVector3 v = body->GetVelocity();
        const f32 dy = m_chase.y - GetPosition().y;
        v.y = std::fabs(dy) > kBrakkleRopeTolerance ? GuestSteering::Approach(v.y, dy > 0 ? 45.0f : -45.0f, 17.0f, dt)
                                                    : GuestSteering::Brake(v.y, 30.0f, dt);
        body->SetVelocity(v);
    }
    const bool settled = GetVelocity().y == 0.0f || t >= 0.6f;
    if (!m_variant && settled) {
        m_state.SetState(kState_SwingOut);
    } else if (m_variant && t >= 0.8f) {
        m_state.SetState(kState_WindUp);
    }
}

void BrakkleRappel::UpdateChase(const f32 t) {
    m_chase = GetTargetPosition() + tbVector3(0.0f, 1.6f, 0.0f);
    if (IsFacingTargetWithin(kBrakkleChaseReachX, kBrakkleChaseReachY)) {
        FaceTarget(0.0f);
        m_attackCooldown = 2.0f;
        SetVelocity(GetVelocity() * 0.5f);
        ++m_punchCount;
        m_state.SetState(kState_Punch);
    }
    SteerOnRope(kBrakkleWideTolerance);
    if (t >= 6.0f) m_state.SetState(kState_SwingOut);
}

void BrakkleRappel::UpdateLeave(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body) {
    if (body) {
        tbVector3 v = body->GetVelocity();
        v.y = GuestSteering::Approach(v.y, 50.0f, 24.0f, dt);
        if (!m_variant) v.x = GuestSteering::Brake(v.x, 25.0f, dt);
        body->m_acceleration = tbVector3();
        body->SetVelocity(v);
    }
    if (t >= 8.0f || !IsOnScreen(2.0f)) SetFlag(kFlag_DestroyPending);
}

void BrakkleRappel::UpdateShipDrop(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body) {
    if (body) {
        tbVector3 v = body->GetVelocity();
        v.x = GuestSteering::Approach(v.x, 2.0f * f32(m_hero) - 19.0f, 2.0f * f32(m_hero) + 8.0f, dt);
        body->SetVelocity(v);
    }
    if (t > 0.0f && IsOnGround()) {
        PlaySound(kBrakkleSound_ShipLand);
        m_state.SetState(kState_ShipLand);
    }
}

void BrakkleRappel::UpdateHopOff(tbPhysicsCharacterBox2D* body) {
    if (m_hero == kHero_Vurl) {
        if (GetVelocity().y < 0.0f && m_pAnim && !m_pAnim->IsPlaying("jumpFall")) Play("jumpFall");
    } else if (m_hero == kHero_Quibb && m_state.PassedTime(0.5f)) {
        UseBundle(kRopeBundle);
        Play("rappel");
        if (body) body->SetVelocity(tbVector3(0.0f, body->GetVelocity().y, 0.0f));
        SetGravity(-22.4f);
        if (!m_rope && (m_rope = new (std::nothrow) PlayerRappelRope(GetEnv(), this, m_pAnim, "rope")))
            AddChild(m_rope);
        if (m_rope) m_rope->Reset();
    }
}

void BrakkleRappel::UpdateFloorSmash(const f32 dt) {
    if (m_smashed) return;
    if (m_pAnim && m_pAnim->IsPlaying("jumpRise") && GetVelocity().y < -2.0f) {
        Play("elbowDrop", 1, 1.0f, true);
        m_lerpStart = GetPosition();
        m_lerpEnd = GetPosition() + tbVector3(0.0f, 3.2f, 0.0f);
        m_tweens[0].Start(5, 0.6f);
        SetVelocity(tbVector3());
        SetGravity(0.0f);
        PlaySound(kBrakkleSound_ElbowDrop);
    } else if (m_pAnim && m_pAnim->IsPlaying("elbowDrop")) {
        if (!m_tweens[0].IsDone()) {
            m_tweens[0].Update(dt);
            SetPosition(m_lerpStart + (m_lerpEnd - m_lerpStart) * m_tweens[0].m_value);
        } else {
            SetVelocity(tbVector3(0.0f, -48.0f, 0.0f));
            if (IsOnGround()) {
                m_smashed = 1;
                SmashFloor();
            }
        }
    }
}

void BrakkleRappel::UpdateRunOffHop(const f32 dt, const f32 t) {
    m_tweens[0].Update(dt);
    SetPosition(tbVector3(m_lerpStart.x + (m_lerpEnd.x - m_lerpStart.x) * m_tweens[0].m_value, GetPosition().y,
                          GetPosition().z));
    if (t > 0.1f && GetVelocity().y <= 0.0f && (IsOnGround() || m_tweens[0].IsDone()) && m_pAnim &&
        !m_pAnim->IsPlaying("idle")) {
        PlaySound(kBrakkleSound_HopLand);
        Play("idle");
        FaceTarget(0.0f);
        SetGravity(0.0f);
        SetVelocity(tbVector3());
    }
}

void BrakkleRappel::UpdateHopInPlace(const f32 dt, const f32 t) {
    const f32 delay = HopDelay(m_hero);
    if (t < delay) return;
    if (!m_hopStarted) {
        m_hopStarted = 1;
        PlaySound(kBrakkleSound_Hop);
        Play("hop", 1, 1.0f, true);
        m_tweens[0].Start(40, 0.866667f);
        SetVelocity(tbVector3(0.0f, m_hero > 2 ? 30.0f : 28.0f, 0.0f));
        SetGravity(-64.0f);
        if (m_pAnim && m_hero >= 0 && m_hero < 3) m_pAnim->GetRenderObject().m_drawDepth = kBrakkleHopDepths[m_hero];
        return;
    }
    m_tweens[0].Update(dt);
    SetPosition(tbVector3(m_lerpStart.x + (m_lerpEnd.x - m_lerpStart.x) * m_tweens[0].m_value, GetPosition().y,
                          GetPosition().z));
    if (m_tweens[0].IsDone() && (IsOnGround() || GetPosition().y <= m_lerpEnd.y)) {
        PlaySound(kBrakkleSound_HopLand);
        SetGravity(0.0f);
        SetVelocity(tbVector3());
        SetPosition(tbVector3(GetPosition().x, std::fmax(GetPosition().y, m_lerpEnd.y), GetPosition().z));
        m_state.SetState(kState_Pose);
    }
}

void BrakkleRappel::UpdateFarewellDrop(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body) {
    if (m_pAnim && m_pAnim->IsPlaying("rappel") && body) {
        tbVector3 v = body->GetVelocity();
        v.y = t < 0.6f ? GuestSteering::Approach(v.y, -48.0f, 22.0f, dt) : GuestSteering::Brake(v.y, 35.0f, dt);
        body->m_acceleration = tbVector3();
        body->SetVelocity(v);
    }
    if (m_state.PassedTime(1.0f)) {
        SetBaseMode(kBase_Ground);
        SetGravity(-32.0f);
        UseBundle(HeroBundle(kHero_Quibb));
        Play("hop", 1, 1.0f, true);
    }
    if (t > 1.0f && IsOnGround() && m_pAnim && !m_pAnim->IsPlaying("idle")) {
        PlaySound(kBrakkleSound_ShipLand);
        Play("idle");
    }
}
