#include "bosses/ZidevBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/ZidevScienceThing.h"
#include "effects/Explosion.h"
#include "effects/ParticlePresets.h"
#include "framework/ControllerLight.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbRandom.h"
#include "objects/CatapultWarp.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PotionPillar.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

ZidevBoss* ZidevBoss::s_pInstance = nullptr;

const AttackDef ZidevBoss::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef ZidevBoss::kKickAttack = {1.0f,    25.0f, {0.0f, -1.0f, 0.0f}, 0, 37, 0.1333f, 0.25f, 0x2002,
                                          nullptr, 0.0f};

namespace {

constexpr uint32 kZidevCategory = 16, kZidevMask = 0x82C5;
constexpr uint32 kZidevEnemyFlags = 0xC01C;
constexpr int32 kZidevSlot = 3;
constexpr int32 kZidevSound_Excited = 727, kZidevSound_Hop = 198, kZidevSound_Pickup = 459, kZidevSound_Kick = 726;
constexpr int32 kZidevSound_KickHit = 236, kZidevSound_Rain = 162, kZidevSound_Die = 837, kZidevSound_Pillar = 147;
constexpr int32 kZidevSound_Boom1 = 128, kZidevSound_Boom2 = 558, kZidevSound_Boom3 = 560;
constexpr f32 kZidevSweatAt = 0.75f;
constexpr int32 kZidevCatapultType = 178;
constexpr int32 kZidevSound_Darken = 250, kZidevSound_FlickerIn = 386;
constexpr f32 kZidevBlackoutStep = 0.05f, kZidevBlackoutMargin = 1.6f;
constexpr uint32 kZidevBlack = 0xff000000u, kZidevDarkLight = 0xff0a0204u;
// His entrance: the music, the health meter and his idle pose come in at these times, the fight
// after the last.
constexpr f32 kZidevIntroMusicAt = 0.1f, kZidevIntroMeterAt = 0.5f, kZidevIntroIdleAt = 1.0f, kZidevIntroTime = 1.5f;
// How long he stands before his next decision: shorter from this health fraction down.
constexpr f32 kZidevIdleTime = 0.6f, kZidevHurriedIdleTime = 0.4f, kZidevHurriedAt = 0.5f;
/// The view darkens this far into his excitement; the row or the kick follows at its end.
constexpr f32 kZidevExcitedDarkenAt = 0.4f, kZidevExcitedTime = 1.4f;
constexpr f32 kZidevBombRowTime = 0.8f;
/// A picked-up bomb's fuse, in seconds, and how long he shows it before he moves on.
constexpr f32 kZidevPickedFuseMin = 4.0f, kZidevPickedFuseMax = 6.0f, kZidevPickupHoldTime = 0.4f;
/// Blown up, he rises on his pillar once he has been gone this long and has sunk this far below the view.
constexpr f32 kZidevBlownUpTime = 2.0f, kZidevBlownUpDepth = 4.8f;
/// The catapult throws him at this time and speed; the rain starts once he is this far above the view.
constexpr f32 kZidevCatapultLaunchAt = 0.45f, kZidevCatapultSpeedX = 50.0f, kZidevCatapultSpeedY = 80.0f;
constexpr f32 kZidevCatapultClearance = 3.0f;
/// He hangs above the view this long while the rain falls, then hops back in at this speed.
constexpr f32 kZidevRainHangTime = 1.0f, kZidevRainHopSpeed = 5.0f;
constexpr f32 kZidevPillarRiseTime = 5.0f;
/// A fall counts as landed from this time on, so the frame he starts it on the ground does not end it.
constexpr f32 kZidevFallSettleTime = 0.05f;

constexpr BossDef kZidevDefs[BossEntity::kCampaignCount] = {
    {ZidevBoss::kHealth, ZidevBoss::kCoopHealth, ZidevBoss::kPalette, 0},
    {ZidevBoss::kHealth, ZidevBoss::kCoopHealth, ZidevBoss::kPalette, 0},
    {ZidevBoss::kHealth, ZidevBoss::kCoopHealth, ZidevBoss::kPalette, 1},
    {ZidevBoss::kHealth, ZidevBoss::kCoopHealth, ZidevBoss::kPalette, 1},
};

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

f32 ZidevBoss::FuseSpeed(f32 left, f32 total) {
    if (left > 0.6f * total) return 1.0f;
    if (left > 0.3f * total) return 2.0f;
    return 4.0f;
}

int32 ZidevBoss::ActionFor(int32 actionCount) {
    switch (actionCount % 6) {
        case 1: return kState_BombPickup;
        case 3: return kState_Excited;
        case 5: return kState_Catapult;
        default: return kState_Walk;
    }
}

void ZidevBoss::ScienceRainSlots(f32 minX, f32 maxX, f32 slots[16]) {
    const f32 left = minX + 2.4f, right = maxX - 2.4f;
    for (int32 i = 0; i < 16; ++i) slots[i] = left + (right - left) * f32(i) / 15.0f;
}

// --- Construction --------------------------------------------------------------------------------

ZidevBoss::ZidevBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kZidevDefs) {
    SetTypeKey(kTypeKey);
    s_pInstance = this;
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = true;
    FaceRight();
    FairyObjectLists::Set(kZidevSlot, this);
    m_state.SetState(kState_Waiting);
    SetPalette(kPalette);
    MakeSprite(kBundle, tbVector3(0.0f, 0.0f, 2.0f));
    Play("idle", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* body =
            m_pAnim
                ? tbPhysicsUtils::CreateCharacterFromAnimShape(
                      world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Gravity(3.0f).Priority(5))
                : nullptr;
        if (body) {
            body->SetCollisionFilter(kZidevCategory, kZidevMask);
            body->SetFriction(1.0f);
            body->SetContactListener(this);
            body->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(body, true);
            m_pBody = body;
        } else {
            tbLog("ZidevBoss: \"%s\" has no \"world_collision\"; he has no body\n", kBundle);
        }
    }
    m_pBombAnim = PickupUtil::AddSprite(this, kBombBundle, tbVector3(0.0f, 0.0f, 1.9f));
    if (m_pBombAnim) {
        m_pBombAnim->PlaySequence("holdBomb", -1, 1.0f, true);
        m_pBombAnim->SetVisible(false);
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), 2, 1);
    SetTouchAttack(false);
    SetBodyAttack();
    InitPhysics();
    SetEnemyFlags(kZidevEnemyFlags);
    m_home = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    ParticlePresets::AddSweatPair(env, this, m_pSweat);
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_roomShape, position, true);
    } else {
        m_roomShape = tbShape(position, 20.0f, 12.0f, 1.0f);
    }
    m_roomCenter = m_roomShape.GetCenterRef();
    m_pBlackoutDraw = new (std::nothrow) tbShapeDraw(&passWorld, 2, 0);
    if (m_pBlackoutDraw) {
        m_pBlackoutDraw->SetPosition(tbVector3(0.0f, 0.0f, -10.0f));
        AddComponent(m_pBlackoutDraw, true);
    }
    ApplyDifficulty();
}

ZidevBoss::~ZidevBoss() {
    if (s_pInstance == this) s_pInstance = nullptr;
    // A darkened room gives the controllers their light back.
    if (m_blackoutMode != 2) ControllerLight::RestoreDefaultColor();
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_deathFlash);
}

// --- Helpers -------------------------------------------------------------------------------------

void ZidevBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

void ZidevBoss::PlayBomb(const char* name) {
    if (!m_pBombAnim) return;
    m_pBombAnim->PlaySequence(name, -1, FuseSpeed(m_fuseLeft, m_fuseTotal), false);
    m_pBombAnim->SetVisible(true);
}

void ZidevBoss::SetBodyAttack() {
    AttackDef attack = kBodyAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void ZidevBoss::SetMasks(uint32 attack, uint32 defense) {
    m_combat.SetAttackMask(attack);
    m_combat.SetDefenseMask(defense);
}

void ZidevBoss::TurnAbout() {
    if (IsFacingLeft()) {
        FaceRight();
    } else {
        FaceLeft();
    }
}

void ZidevBoss::TurnAtWalls() {
    if (IsTouchingWallAhead()) TurnAbout();
}

gkEnvPlayer* ZidevBoss::FirstPlayer() const {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
}

f32 ZidevBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

bool ZidevBoss::IsBelowViewBy(f32 margin) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->IsBelowView(GetPosition().y, margin, 1.0f, false);
}

PotionPillar* ZidevBoss::GetPillar() const { return static_cast<PotionPillar*>(m_pillar.Get()); }

bool ZidevBoss::IsSweating() const { return m_pSweat[0] && m_pSweat[0]->IsEmitting(); }

void ZidevBoss::SetSweat(bool on) {
    for (tbParticleEffectComponent* sweat : m_pSweat) {
        if (sweat) sweat->SetEmitting(on);
    }
}

void ZidevBoss::HoldBomb(f32 fuse) {
    m_holdingBomb = true;
    m_fuseLeft = m_fuseTotal = fuse;
    PlayBomb("holdBomb");
}

void ZidevBoss::PlaceBesidePlayer(f32 distance, bool behind) {
    gkEnvPlayer* first = FirstPlayer();
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (!hero) return;
    const f32 facing = hero->IsFacingLeft() ? -1.0f : 1.0f;
    const f32 x = hero->GetPosition().x + (behind ? -facing : facing) * distance;
    const f32 lo = m_roomShape.GetMin().x + 3.2f, hi = m_roomShape.GetMax().x - 3.2f;
    f32 to = x;
    if (x < lo || x > hi) {
        to = m_roomCenter.x >= hero->GetPosition().x
                 ? GetPosition().x
                 : m_roomShape.GetMin().x + (m_roomShape.GetMax().x - GetPosition().x);
    }
    SetPosition(tbVector3(to, GetPosition().y, GetPosition().z));
}

void ZidevBoss::ThrowBomb(const tbVector3& at, const tbVector3& velocity, int32 casing, int32 fuse, int32 powder) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* bomb = new (std::nothrow) RidizoZedoveBomb(env, {at, velocity, 0}, {casing, fuse, powder}, false);
    if (!bomb) return;
    bomb->SetOwner(this);
    env->AddActor(bomb);
}

void ZidevBoss::StartScienceRain() {
    tbEnv* env = GetEnv();
    if (!env) return;
    f32 slots[16];
    ScienceRainSlots(m_roomShape.GetMin().x, m_roomShape.GetMax().x, slots);
    int32 order[kScienceThings];
    for (int32 k = 0; k < kScienceThings; ++k) order[k] = k % 16;
    for (int32 half = 0; half < 2; ++half) {
        for (int32 swap = 0; swap < 16; ++swap) {
            const int32 a = half * 16 + int32(tbRandom::Next() % 16u), b = half * 16 + int32(tbRandom::Next() % 16u);
            const int32 t = order[a];
            order[a] = order[b];
            order[b] = t;
        }
    }
    for (int32 k = 0; k < kScienceThings; ++k) {
        const f32 u = tbRandom::Unit(), v = tbRandom::Unit();
        auto* thing = new (std::nothrow)
            ZidevScienceThing(env, tbVector3(slots[order[k]], m_roomShape.GetMax().y + 3.2f, 0.0f),
                              tbVector3(0.0f, -10.0f - 4.0f * u, 0.0f), 0.3f * f32(k) + 0.3f + 0.1f * v);
        if (thing) env->AddActor(thing);
    }
}

void ZidevBoss::SpawnPillar(bool fromBlowUp) {
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!env) return;
    tbVector3 view = camera ? camera->GetPosition() : m_roomCenter;
    const f32 halfView = m_roomShape.GetHalfExtentsRef().y;
    PlaceBesidePlayer(fromBlowUp ? 8.0f : 3.5f, false);
    const f32 y = fromBlowUp ? view.y - (halfView + 9.6f) : view.y - halfView + 4.8f;
    const tbVector3 at(GetPosition().x, y, GetPosition().z);
    auto* pillar = new (std::nothrow) PotionPillar(env);
    if (!pillar) return;
    pillar->SetPosition(at);
    SetPosition(at);
    pillar->StartRise(2, 1.0f, fromBlowUp ? 22.4f : 9.6f);
    env->AddActor(pillar);
    pillar->SetNpcRider(this, m_pAnim);
    m_pillar.Set(pillar);
    LevelObjectUtil::ShakeCamera(env, 8.0f, 1.0f);
    PlaySound(kZidevSound_Pillar);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
}

void ZidevBoss::DropPillar() {
    if (PotionPillar* pillar = GetPillar()) {
        pillar->SetNpcRider(nullptr, nullptr);
        pillar->SetFlag(kFlag_DestroyPending);
    }
    m_pillar.Set(nullptr);
    SetGravity(kGravity);
}

void ZidevBoss::StartBlackout(bool flickerIn) {
    m_blackoutFlickerIn = flickerIn;
    m_blackoutMode = 0;
}

void ZidevBoss::StopBlackout() {
    if (m_blackoutMode != 2) ControllerLight::RestoreDefaultColor();
    m_blackoutMode = 2;
    m_blackoutShown = false;
}

void ZidevBoss::UpdateBlackout(f32 dt) {
    m_blackoutShown = false;
    if (m_blackoutMode == 2) return;
    if (m_blackoutMode == 0) {
        PlaySound(m_blackoutFlickerIn ? kZidevSound_FlickerIn : kZidevSound_Darken);
        m_blackoutMode = 1;
        m_blackoutStep = 0;
        m_blackoutStepTime = kZidevBlackoutStep;
    } else {
        m_blackoutStepTime -= dt;
        if (m_blackoutStepTime <= 0.0f) {
            ++m_blackoutStep;
            m_blackoutStepTime = kZidevBlackoutStep;
        }
    }
    const int32 step = m_blackoutStep;
    if (m_blackoutFlickerIn && step >= 6) {
        m_blackoutFlickerIn = false;
        StopBlackout();
        return;
    }
    // Darkening blinks twice and then stays dark; flickering back in blinks three times.
    const bool dark = m_blackoutFlickerIn ? (step == 1 || step == 3 || step == 5) : (step != 1 && step != 3);
    if (!dark) {
        ControllerLight::RestoreDefaultColor();
        return;
    }
    ControllerLight::SetColorAll(kZidevDarkLight, ControllerLight::kPriority_Normal);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !m_pBlackoutDraw) return;
    const tbVector3& c = camera->GetPosition();
    const f32 hw = camera->GetViewWidth() * 0.5f + kZidevBlackoutMargin;
    const f32 hh = camera->GetViewHeight() * 0.5f + kZidevBlackoutMargin;
    m_pBlackoutDraw->AddRect(tbShape(tbVector3(c.x, c.y, 0.0f), hw, hh, 0.0f), kZidevBlack, true);
    m_blackoutShown = true;
}

void ZidevBoss::TellPartner(int32 state) {
    // Reached through the alchemist's own pointer, tested each time: he may be gone already.
    if (RidizoZedoveBoss* partner = RidizoZedoveBoss::s_devoveBoss) partner->GetStateComponent().SetState(state);
}

// --- Combat --------------------------------------------------------------------------------------

uint32 ZidevBoss::GetHitFlags(const AttackData& attack) {
    if (m_unhittable) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x100u) flags = (flags & ~0x100u) | 0x10u;
    return flags;
}

void ZidevBoss::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    if (GetState() == kState_BombVolleys) m_state.SetState(kState_Fall);
}

void ZidevBoss::OnCollision(const tbCollisionContact& contact) {
    tbActor* other = contact.other ? dynamic_cast<tbActor*>(contact.other->GetOwner()) : nullptr;
    if (other && other->GetTypeKey() == kZidevCatapultType && contact.normal.y > 0.5f) m_onCatapult = true;
    EnemyEntity::OnCollision(contact);
}

// --- States --------------------------------------------------------------------------------------

void ZidevBoss::UpdateFuse(f32 dt) {
    if (m_fuseLeft <= 0.0f) return;
    if (m_pBombAnim) m_pBombAnim->SetSpeed(FuseSpeed(m_fuseLeft, m_fuseTotal));
    m_fuseLeft -= dt;
    if (m_fuseLeft < kZidevSweatAt) SetSweat(true);
    if (m_fuseLeft > 0.0f) return;
    if (IsOnGround()) {
        m_fuseLeft = 0.0f;
        SetSweat(false);
        m_state.SetState(kState_BlownUp);
    } else {
        // It goes off once he lands.
        m_fuseLeft = 0.01f;
    }
}

void ZidevBoss::Decide() {
    if (m_runToCatapult) {
        m_state.SetState(kState_Walk);
        return;
    }
    if (m_holdingBomb) {
        FaceTarget(0.0f);
        m_jumpsLeft = 1 + int32(tbRandom::Next() % 3u);
        m_state.SetState(kState_Hop);
        return;
    }
    const int32 next = ActionFor(m_actionCount);
    ++m_actionCount;
    if (next == kState_Catapult) {
        m_runToCatapult = true;
        m_state.SetState(kState_Walk);
        return;
    }
    if (next == kState_Walk) m_walkAfterHops = 0;
    m_state.SetState(next);
}

void ZidevBoss::OnEnterState() {
    SetBodyAttack();
    const int32 state = GetState();
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Waiting:
            SetGravity(0.0f);
            SetPosition(m_home);
            break;
        case kState_ExcitedIntro:
            Play("excited", -1, 2.0f, true);
            PlaySound(kZidevSound_Excited);
            FaceTarget(0.0f);
            SetGravity(kGravity);
            SetMasks(1, 2);
            break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_Idle: EnterIdle(); break;
        case kState_Walk:
            Play("walk", -1);
            if (m_state.GetPreviousState() != kState_Kick) m_walkTime = 0.2f;
            if (m_runToCatapult) {
                if (m_pAnim) m_pAnim->SetSpeed(1.5f);
                TurnToward(GetPosition().x - m_roomCenter.x);
            }
            break;
        case kState_Hop: EnterHop(); break;
        case kState_Excited:
            Play("excited", -1, 2.0f, true);
            PlaySound(kZidevSound_Excited);
            SetVelocityX(0.0f);
            break;
        case kState_BombRow: EnterBombRow(); break;
        case kState_BombPickup:
            Play("holdBombIntro", 1, 1.0f, true);
            PlaySound(kZidevSound_Pickup);
            break;
        case kState_BlownUp: EnterBlownUp(); break;
        case kState_Kick: EnterKick(); break;
        case kState_Catapult: EnterCatapult(); break;
        case kState_ScienceRain:
            StartScienceRain();
            LevelObjectUtil::ShakeCamera(GetEnv(), 12.0f, 1.0f);
            SetVelocity(tbVector3());
            PlaySound(kZidevSound_Rain);
            if (m_pAnim) m_pAnim->SetVisible(false);
            break;
        case kState_PillarRise: SpawnPillar(m_state.GetPreviousState() == kState_BlownUp); break;
        case kState_BombVolleys:
            if (PotionPillar* pillar = GetPillar()) pillar->StartRise(40, 5.0f, -28.8f);
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            m_bombRainTimer = 0.0f;
            break;
        case kState_Fall:
            FaceTarget(0.0f);
            Play("jumpFall", -1);
            SetVelocity(tbVector3(-10.0f * Ahead(), 8.0f, 0.0f));
            DropPillar();
            break;
        case kState_Defeat: EnterDefeat(); break;
        case kState_Aftermath:
            TellPartner(RidizoZedoveBoss::kState_PartnerTeleportIn);
            m_deathFlash.Trigger(false);
            break;
        case kState_WalkOff: m_walkingOff = false; break;
        case kState_LevelEnd:
            // Beaten alone, he ends the level as won: a challenge of him is cleared by it.
            if (screen) screen->CompleteLevel(true, false, false);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void ZidevBoss::EnterFightStart(gkEnv* screen) {
    g_sessionManager.SetBossFightFlags(true, true);
    BossRetry::MarkFightStarted(GetSpawnPoint(), 1.0f);
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::SetAllPlayersWaitMarker(false);
    SetHealthMeterRate(1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    FaceTarget(0.0f);
    SetPosition(m_home);
    if (m_pAnim) m_pAnim->LockFrames();
    SetGravity(kGravity);
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_roomShape, GetPosition(), true);
    }
    m_roomCenter = m_roomShape.GetCenterRef();
    m_actionCount = 0;
    m_fighting = true;
    m_state.SetState(kState_Idle);
}

void ZidevBoss::EnterIdle() {
    Play("idle", -1);
    SetGravity(kGravity);
    SetPosition(tbVector3(GetPosition().x, m_home.y, m_home.z));
    m_combat.SetDefenseMask(2);
    SetVelocity(tbVector3());
    if (m_holdingBomb) {
        Play("holdBomb", -1);
        PlayBomb("holdBomb");
    }
}

void ZidevBoss::EnterHop() {
    Play("jumpRise", -1);
    PlaySound(kZidevSound_Hop);
    const int32 before = m_jumpCount++;
    if (m_holdingBomb) {
        Play("jumpRiseBomb", -1);
        PlayBomb("jumpRiseBomb");
        FaceTarget(0.0f);
        SetVelocity(before % 5 == 1 ? tbVector3(5.0f * Ahead(), 20.0f, 0.0f) : tbVector3(10.0f * Ahead(), 37.0f, 0.0f));
    } else {
        const f32 rises[] = {24.0f, 36.0f, 30.0f};
        SetVelocity(tbVector3(12.0f * Ahead(), rises[tbRandom::Next() % 3u], 0.0f));
    }
}

void ZidevBoss::EnterBombRow() {
    Play("excited", -1, 2.0f);
    PlaySound(kZidevSound_Excited);
    gkEnvPlayer* near = PlayerUtil::GetNearestActivePlayer(GetPosition());
    tbActor* nearActor = near ? near->GetActor() : nullptr;
    const bool playerLeft = !nearActor || nearActor->GetPosition().x <= m_roomCenter.x;
    SetPosition(tbVector3(m_roomCenter.x + (playerLeft ? 16.0f : -16.0f), GetPosition().y, GetPosition().z));
    FaceTarget(0.0f);
    StartBlackout(true);
    const f32 left = m_roomShape.GetMin().x + 1.6f, right = m_roomShape.GetMax().x - 1.6f;
    for (int32 k = 1; k <= 7; ++k) {
        const tbVector3 spot(left + f32(k) / 7.0f * (right - left), GetPosition().y - 0.8f, GetPosition().z);
        const bool farFromHero = !nearActor || std::fabs(nearActor->GetPosition().x - spot.x) > 5.6f;
        if (farFromHero && std::fabs(GetPosition().x - spot.x) > 5.6f) {
            ThrowBomb(spot, tbVector3(0.0f, -10.0f, 0.0f), 0, 5, 2);
        }
    }
}

void ZidevBoss::EnterBlownUp() {
    m_holdingBomb = false;
    if (m_pBombAnim) m_pBombAnim->SetVisible(false);
    m_fuseLeft = 0.0f;
    if (tbEnv* env = GetEnv()) {
        for (f32 x : {-8.4f, -2.8f, 2.8f}) {
            for (f32 y : {-4.0f, 4.0f}) {
                auto* burst = new (std::nothrow) Explosion(env, ExplosionDef(GetPosition() + tbVector3(x, y, 0.0f), 0));
                if (burst) env->AddActor(burst);
            }
        }
    }
    PlaySound(kZidevSound_Boom1);
    PlaySound(kZidevSound_Boom2);
    PlaySound(kZidevSound_Boom3);
    LevelObjectUtil::ShakeCamera(GetEnv(), 8.0f, 0.3f);
    Play("death", -1);
    SetVelocity(tbVector3(-12.0f * Ahead(), 32.0f, 0.0f));
    m_blownUp = true;
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
}

void ZidevBoss::EnterKick() {
    Play("kick", 1, 1.0f, true);
    if (m_state.GetPreviousState() == kState_Excited) {
        PlaceBesidePlayer(3.5f, true);
        StartBlackout(true);
    } else if (m_pAnim) {
        m_pAnim->SetSpeed(1.5f);
    }
    SetVelocityX(0.0f);
    FaceTarget(0.0f);
    TurnAbout();
    PlaySound(kZidevSound_Kick);
    m_kicked = false;
}

void ZidevBoss::EnterCatapult() {
    Play("idle", -1);
    FaceScreenCenter();
    SetVelocity(tbVector3());
    m_runToCatapult = false;
    const char* name = m_roomCenter.x > GetPosition().x ? "c_left" : "c_right";
    tbActor* found = GetEnv() ? GetEnv()->FindActorBySpawnName(name) : nullptr;
    if (auto* catapult = found ? dynamic_cast<CatapultWarp*>(found) : nullptr) catapult->Trigger();
}

void ZidevBoss::EnterDefeat() {
    SpawnEssence();
    if (m_sound) m_sound->StopAll(true);
    Play("death", -1);
    m_combat.SetDead(true);
    m_holdingBomb = false;
    if (m_pBombAnim) m_pBombAnim->SetVisible(false);
    m_fuseLeft = 0.0f;
    SetSweat(false);
    StopBlackout();
    // Found by their type, not kept: the rain may have burst or fallen away already.
    if (tbEnv* env = GetEnv()) {
        tbActor* things[64];
        const uint32 n = env->FindActorsByType(64, things, ZidevScienceThing::kTypeKey);
        for (uint32 i = 0; i < n; ++i) things[i]->SetFlag(kFlag_DestroyPending);
    }
    TellPartner(RidizoZedoveBoss::kState_PartnerBeaten);
    m_unhittable = true;
    SetMasks(0, 0);
    PlaySound(kZidevSound_Die);
    m_deathFlash.Trigger(true);
    const bool cameraRight = GetCameraPosition().x >= GetPosition().x;
    SetVelocity(tbVector3(cameraRight ? 20.0f : -20.0f, 27.0f, 0.0f));
    if (cameraRight) {
        FaceLeft();
    } else {
        FaceRight();
    }
    SetGravity(kGravity);
    DropPillar();
    m_fighting = false;
    m_stopped = false;
}

void ZidevBoss::UpdateState() {
    if (HasFlag(kFlag_DestroyPending)) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (m_kickCooldown > 0.0f) m_kickCooldown -= dt;
    UpdateBlackout(dt);
    const int32 state = GetState();
    switch (state) {
        case kState_Waiting: UpdateWaiting(); break;
        case kState_ExcitedIntro: UpdateExcitedIntro(t); break;
        case kState_Idle: UpdateIdle(t); break;
        case kState_Walk: UpdateWalk(t); break;
        case kState_Hop: UpdateHop(t); break;
        case kState_Excited: UpdateExcited(t); break;
        case kState_BombRow:
            if (t > kZidevBombRowTime) m_state.SetState(kState_Idle);
            break;
        case kState_BombPickup: UpdateBombPickup(t); break;
        case kState_BlownUp: UpdateBlownUp(t); break;
        case kState_Kick: UpdateKick(); break;
        case kState_Catapult: UpdateCatapult(t); break;
        case kState_ScienceRain: UpdateScienceRain(t); break;
        case kState_PillarRise:
            if (PotionPillar* pillar = GetPillar()) SetPosition(pillar->GetPosition());
            if (t > kZidevPillarRiseTime) m_state.SetState(kState_BombVolleys);
            break;
        case kState_BombVolleys: UpdateBombVolleys(dt, t); break;
        case kState_Fall:
            if (t > kZidevFallSettleTime && IsOnGround()) m_state.SetState(kState_Idle);
            break;
        case kState_Defeat: UpdateDefeat(t); break;
        case kState_Aftermath:
            if (IsOnGround() && GetVelocity().y <= 0.0f) m_state.SetState(kState_WalkOff);
            break;
        case kState_WalkOff: UpdateWalkOff(); break;
        case kState_Gone:
            if (m_pAnim) m_pAnim->SetVisible(false);
            SetVelocity(tbVector3());
            SetMasks(0, 0);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
    if (GetState() == state) UpdateFuse(dt);
    m_onCatapult = false;
}

void ZidevBoss::UpdateExcitedIntro(f32 t) {
    if (m_state.PassedTime(kZidevIntroMusicAt) && gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic);
    if (m_state.PassedTime(kZidevIntroMeterAt)) BindHealthMeter(kMeterRate);
    if (m_state.PassedTime(kZidevIntroIdleAt)) Play("idle", -1);
    if (!RidizoZedoveBoss::s_devoveBoss && t > kZidevIntroTime) m_state.SetState(kState_FightStart);
}

void ZidevBoss::UpdateIdle(f32 t) {
    if (m_holdingBomb && m_pBombAnim && m_pAnim) {
        PlayBomb(m_pAnim->GetFrame() == 1 ? "holdBomb2" : "holdBomb");
    }
    FaceTarget(0.0f);
    // Past half his health he makes up his mind sooner.
    const f32 pause = HealthFraction() <= kZidevHurriedAt ? kZidevHurriedIdleTime : kZidevIdleTime;
    if (m_holdingBomb || t > pause) Decide();
}

void ZidevBoss::UpdateExcited(f32 t) {
    if (m_state.PassedTime(kZidevExcitedDarkenAt)) {
        StartBlackout(false);
        SetMasks(0, 0);
    }
    if (t > kZidevExcitedTime) {
        // His excitement ends in a bomb row and a kick by turns.
        m_state.SetState(m_excitedCount % 2 == 0 ? kState_BombRow : kState_Kick);
        ++m_excitedCount;
    }
}

void ZidevBoss::UpdateBombPickup(f32 t) {
    if (!m_holdingBomb && AnimEnded()) {
        Play("holdBomb", -1);
        HoldBomb(tbRandom::Range(kZidevPickedFuseMin, kZidevPickedFuseMax));
    }
    if (m_holdingBomb && t > kZidevPickupHoldTime) m_state.SetState(kState_Idle);
}

void ZidevBoss::UpdateBlownUp(f32 t) {
    if (m_blownUp && t > kZidevBlownUpTime && IsBelowViewBy(kZidevBlownUpDepth)) {
        m_state.SetState(kState_PillarRise);
    } else if (!m_blownUp && IsOnGround()) {
        m_state.SetState(kState_Walk);
    }
}

void ZidevBoss::UpdateCatapult(f32 t) {
    if (m_state.PassedTime(kZidevCatapultLaunchAt)) {
        Play("catapult", -1);
        SetVelocity(tbVector3(kZidevCatapultSpeedX * Ahead(), kZidevCatapultSpeedY, 0.0f));
    }
    if (t > kZidevCatapultLaunchAt && IsAboveView(kZidevCatapultClearance)) m_state.SetState(kState_ScienceRain);
}

void ZidevBoss::UpdateScienceRain(f32 t) {
    SetVelocity(tbVector3());
    if (t > kZidevRainHangTime) {
        // He drops back in hopping the other way, with no jumps left in the run.
        FaceTarget(0.0f);
        TurnAbout();
        SetVelocityX(kZidevRainHopSpeed * Ahead());
        m_jumpsLeft = 0;
        m_state.SetState(kState_Hop);
    }
}

void ZidevBoss::UpdateWaiting() {
    // Alone in his room he starts once the view holds him; beside the alchemist boss
    // that boss starts him.
    if (RidizoZedoveBoss::s_devoveBoss) return;
    const gkEnv* screen = GetScreen();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawns && spawns->GetSpawnBox().ContainsPoint(m_home)) m_state.SetState(kState_ExcitedIntro);
}

void ZidevBoss::UpdateWalk(f32 t) {
    TurnAtWalls();
    gkEnvPlayer* target = GetTarget(false);
    if (!m_runToCatapult && m_kickCooldown <= 0.0f && target && IsTargetInRangeX(kKickRange, false)) {
        m_walkTime = std::fmax(m_walkTime - t, 0.2f);
        m_state.SetState(kState_Kick);
        return;
    }
    if (m_runToCatapult) {
        SetVelocityX(16.5f * Ahead());
        // On the catapult he waits to be thrown; a room without one throws him from its
        // edge.
        if (m_onCatapult ? t > 0.6f : (IsTouchingWallAhead() || t > 2.0f)) m_state.SetState(kState_Catapult);
        return;
    }
    SetVelocityX(12.0f * Ahead());
    if (t > m_walkTime) {
        FaceTarget(0.0f);
        m_jumpsLeft = 1 + int32(tbRandom::Next() % 2u);
        if (m_walkAfterHops == 0 && tbRandom::Next() % 2u == 0) m_walkAfterHops = 1;
        m_state.SetState(kState_Hop);
    }
}

void ZidevBoss::UpdateHop(f32 t) {
    if (GetVelocity().y < 0.0f) {
        Play(m_holdingBomb ? "jumpFallBomb" : "jumpFall", -1);
        if (m_holdingBomb) PlayBomb("jumpFallBomb");
    }
    if (t > 0.05f && IsOnGround() && GetVelocity().y <= 0.0f) {
        TurnAtWalls();
        if (--m_jumpsLeft > 0) {
            m_state.SetState(kState_Hop, true);
        } else if (m_walkAfterHops == 1 && !m_holdingBomb) {
            m_walkAfterHops = 2;
            m_state.SetState(kState_Walk);
        } else {
            m_state.SetState(kState_Idle);
        }
    }
}

void ZidevBoss::UpdateKick() {
    if (!m_kicked && m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() == 3) {
        m_kicked = true;
        AttackDef kick = kKickAttack;
        kick.m_pAttacker = this;
        m_combat.SetAttack(kick);
        PlaySound(kZidevSound_KickHit);
    }
    if (AnimEnded()) {
        m_kickCooldown = kKickCooldown;
        m_state.SetState(m_state.GetPreviousState() == kState_Walk ? kState_Walk : kState_Idle);
    }
}

void ZidevBoss::UpdateBombVolleys(f32 dt, f32 t) {
    if (PotionPillar* pillar = GetPillar()) SetPosition(pillar->GetPosition());
    m_bombRainTimer -= dt;
    if (m_bombRainTimer <= 0.0f) {
        const f32 xs[] = {16.0f, 10.0f, 5.0f}, ys[] = {30.0f, 36.0f, 30.0f};
        const f32 vx = xs[tbRandom::Next() % 3u], vy = ys[tbRandom::Next() % 3u];
        const f32 vx2 = xs[tbRandom::Next() % 3u], vy2 = ys[tbRandom::Next() % 3u];
        ThrowBomb(GetPosition(), tbVector3(vx, vy, 0.0f), 0, 0, 0);
        ThrowBomb(GetPosition(), tbVector3(-vx2, vy2, 0.0f), 0, 0, 0);
        m_bombRainTimer = tbRandom::Range(0.3f, 0.4f);
    }
    if (t > 1.5f) m_state.SetState(kState_Fall);
}

void ZidevBoss::UpdateDefeat(f32 t) {
    Play("death", -1);
    if (!m_stopped && (t > 2.5f || (IsOnGround() && GetVelocity().y <= 0.0f))) {
        m_stopped = true;
        SetVelocityX(0.0f);
        TriggerEssence();
    }
    if (t > 0.3f) m_state.SetState(kState_Aftermath);
}

void ZidevBoss::UpdateWalkOff() {
    if (!m_walkingOff && IsOnGround()) {
        TurnToward(GetPosition().x >= m_roomCenter.x ? 1.0f : -1.0f);
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
        SetGravity(0.0f);
        SetVelocity(tbVector3(16.0f * Ahead(), 0.0f, 0.0f));
        Play("walk", -1, 2.0f);
        m_walkingOff = true;
    } else if (m_walkingOff && !IsOnScreen(4.8f)) {
        if (m_pAnim) m_pAnim->SetVisible(false);
        SetVelocity(tbVector3());
        // Alone he ends the level himself; beside the alchemist that boss goes on.
        if (!RidizoZedoveBoss::s_devoveBoss) {
            m_state.SetState(kState_LevelEnd);
        } else {
            m_state.SetState(kState_Gone);
        }
    }
}

void ZidevBoss::OnExitState() {
    // Called once the component has switched: the state left is the previous one.
    const int32 next = GetState();
    switch (m_state.GetPreviousState()) {
        case kState_Excited: SetMasks(1, 2); break;
        case kState_BlownUp:
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(kZidevCategory, kZidevMask);
            m_blownUp = false;
            break;
        case kState_ScienceRain:
            if (m_pAnim) m_pAnim->SetVisible(true);
            break;
        case kState_PillarRise:
            if (next != kState_BombVolleys) DropPillar();
            break;
        case kState_BombVolleys:
            if (next != kState_PillarRise && next != kState_Fall) DropPillar();
            break;
        case kState_Fall: DropPillar(); break;
        default: break;
    }
    EnemyEntity::OnExitState();
}
