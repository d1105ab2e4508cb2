#include "bosses/PotionMaster.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/PotionMasterBottle.h"
#include "effects/ExplodingDeath.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef PotionMaster::kYetiAttack = {2.0f, 35.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

enum PotionMasterSound : int32 {
    kPotionMasterSound_Crash = 200,
    kPotionMasterSound_DeathLate = 201,
    kPotionMasterSound_Grunt = 352,
    kPotionMasterSound_Transform = 353,
    kPotionMasterSound_LitThrow = 354,
    kPotionMasterSound_Swell = 355,
    kPotionMasterSound_Roar = 356,
    kPotionMasterSound_Die = 357,
    kPotionMasterSound_Hurt = 358,
    kPotionMasterSound_Shrink = 436,
    kPotionMasterSound_Turn = 457,
};

const tbVector3 kPotionMasterHalf(0.8f, 3.2f, 1.0f);
const tbVector3 kPotionMasterSpriteOffset(0.0f, -3.2f, 2.0f);
constexpr f32 kPotionMasterFeet = 3.2f;
constexpr uint32 kPotionMasterFlags = 0x40DC;
constexpr int32 kPotionMasterCullMode = 2;
constexpr uint32 kPotionMasterHitFlags_Deflect = 0x4A;
constexpr f32 kPotionMasterThrowReach = 24.0f, kPotionMasterThrowBase = 1.75f, kPotionMasterLitSpeed = 20.0f;
constexpr f32 kPotionMasterThrowRise = 36.0f;
constexpr int32 kPotionMasterAltLitB = 4, kPotionMasterAltLitA = 50, kPotionMasterLitRoll = 5;
constexpr tbVector3 kPotionMasterTransformToss(4.0f, 28.0f, 0.0f);
constexpr f32 kPotionMasterBottleTime = 0.1333f, kPotionMasterFlickerStep = 0.1333f;
constexpr f32 kPotionMasterChargeBase = 7.0f, kPotionMasterChargeStep = 3.0f;
constexpr f32 kPotionMasterWallProbe = 6.4f;
constexpr uint32 kPotionMasterWallMask = 5;
constexpr f32 kPotionMasterSkidTime = 0.15f;
constexpr f32 kPotionMasterHop = 10.0f;
constexpr f32 kPotionMasterDeathFlash = 1.8f;
constexpr int32 kPotionMasterYetiPieces = 3, kPotionMasterHumanPieces = 5;
constexpr uint32 kPotionMasterLootFlag = 0x10, kPotionMasterNoLootFlag = 0x40;
constexpr f32 kPotionMasterGoneTime = 1.4f;
constexpr int32 kPotionMasterMaxBlocks = 16;

}  // namespace

f32 PotionMaster::ThrowSpeed(int32 pattern, bool side, f32 t, bool lit, bool altCampaign) {
    if (lit && altCampaign) return kPotionMasterLitSpeed;
    const f32 outward = kPotionMasterThrowReach * t + kPotionMasterThrowBase;
    const f32 inward = kPotionMasterThrowReach * (1.0f - t) + kPotionMasterThrowBase;
    switch (pattern) {
        case 0: return side ? inward : outward;
        case 1: return outward;
        default: return inward;
    }
}

bool PotionMaster::TakeLitThrow(int32* countdown) {
    // The count runs on below zero, so each side throws at most one lit bottle a rummage.
    const bool lit = *countdown == 0;
    --*countdown;
    return lit;
}

f32 PotionMaster::ChargeSpeed(int32 hits) {
    if (hits > kMaxChargeHits) hits = kMaxChargeHits;
    return kPotionMasterChargeBase + kPotionMasterChargeStep * f32(hits);
}

PotionMaster::PotionMaster(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetBoss(true);
    m_state.SetState(kState_Start);
    SetPalette(kPalette);
    MakeSprite(kBundle, kPotionMasterSpriteOffset);
    Play("idle", -1);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, &kPotionMasterHalf, 3.0f, 0, 0)) {
        body->SetCollisionFilter(0, kPhysMask_Solid);
    }
    m_combat.Init(env, m_pAnim, kHealth, 2, 1);
    SetTouchAttack(false);
    AddEnemyFlags(kPotionMasterFlags);
    InitPhysics();
    SetCullMode(kPotionMasterCullMode);
    if (facing.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    if (gkEnv* screen = GetScreen()) {
        screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 0.0f, 0.0f, 0);
        m_walls = gkEnv::kWall_Left | gkEnv::kWall_Right;
    }
    m_throwPattern = 2;
    m_flickerTimer = 0.0f;
}

PotionMaster::~PotionMaster() {
    if (m_sound) m_sound->StopAll(true);
}

void PotionMaster::OnDestroy() {
    // Culled or removed alive, he opens the room he closed; beaten, the defeat already did.
    if (!m_combat.IsDead()) RemoveWalls(m_walls);
}

void PotionMaster::RemoveWalls(int32 sides) {
    sides &= m_walls;
    if (!sides) return;
    if (gkEnv* screen = GetScreen()) screen->RemoveScreenWalls(sides);
    m_walls &= ~sides;
}

void PotionMaster::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool PotionMaster::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

void PotionMaster::StopSounds() {
    if (m_sound) m_sound->StopAll(true);
}

// --- Combat --------------------------------------------------------------------------------------

uint32 PotionMaster::GetHitFlags(const AttackData& attack) {
    switch (GetState()) {
        case kState_TransformHold:
        case kState_Exhausted: return kPotionMasterHitFlags_Deflect;
        case kState_Gone: return 0;
        default: return EnemyEntity::GetHitFlags(attack);
    }
}

void PotionMaster::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    if (m_chargeHits < 0xFF) ++m_chargeHits;
    const int32 state = GetState();
    if (state == kState_YetiIdle || state == kState_YetiCharge) PlaySound(kPotionMasterSound_Hurt);
    if (state == kState_YetiCharge) SetVelocityY(kPotionMasterHop);
}

void PotionMaster::ShatterExitBlocks(bool quiet) {
    if (!IsAltCampaignBoss() || !GetEnv()) return;
    if (!quiet) {
        if (tbGameCamera* camera = GetEnv()->GetGameCamera()) camera->AddShake(11.0f, 0.6f);
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised() && sound.GetSceneCount() > 0) sound.Play(kPotionMasterSound_Crash, sound.GetScene(0));
    }
    tbActor* blocks[kPotionMasterMaxBlocks] = {};
    const uint32 n = GetEnv()->FindActorsByType(kPotionMasterMaxBlocks, blocks, kBreakBlockTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* block = dynamic_cast<BreakBlock*>(blocks[i])) block->Shatter(false);
    }
}

// --- States --------------------------------------------------------------------------------------

void PotionMaster::OnEnterState() {
    switch (GetState()) {
        case kState_Idle:
        case kState_Start: Play("idle", 2, 1.0f, true); break;
        case kState_Rummage:
            Play("turn", 1);
            if (++m_throwPattern >= 3) m_throwPattern = 0;
            m_potionFrameTag = 0;
            m_throwSide = false;
            if (IsAltCampaignBoss()) {
                m_litCountdownB = kPotionMasterAltLitB;
                m_litCountdownA = kPotionMasterAltLitA;
            } else {
                m_litCountdownB = int32(tbRandom::Next() % kPotionMasterLitRoll);
                m_litCountdownA = int32(tbRandom::Next() % kPotionMasterLitRoll);
            }
            break;
        case kState_Transform:
            Play("transform", 1);
            PlaySound(kPotionMasterSound_Transform);
            break;
        case kState_TransformHold:
            Play("transformHold", -1);
            m_flickerTimer = 0.0f;
            break;
        case kState_YetiIdle:
            m_wallBumps = 0;
            Play("yetiIdle", 2, 1.0f, true);
            break;
        case kState_YetiCharge:
            Play("yetiCharge", -1);
            m_chargeHits = 0;
            break;
        case kState_Exhausted:
            Play("yetiIdle", -1, 0.0f, true);
            m_flickerTimer = 0.0f;
            PlaySound(kPotionMasterSound_Shrink);
            break;
        case kState_Death: EnterDeath(); break;
        case kState_Gone:
            if (m_pAnim) m_pAnim->SetVisible(false);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

const char* PotionMaster::DeathForm(int32 previousState, int32* pieces) {
    const bool yeti = previousState >= kState_TransformHold;
    if (pieces) *pieces = yeti ? kPotionMasterYetiPieces : kPotionMasterHumanPieces;
    return yeti ? "yetiCharge" : "transformHold";
}

void PotionMaster::EnterDeath() {
    int32 pieces = 0;
    Play(DeathForm(m_state.GetPreviousState(), &pieces), -1, 2.0f, true);
    m_combat.ClearAttackMask();
    StartHurtFlash(kPotionMasterDeathFlash);
    SetVelocity(tbVector3());
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = tbVector3();
    PlaySound(kPotionMasterSound_Die);
    RecordKill();
    const int32 money = TakeMoneyValue();
    const tbVector3 at = GetPosition();
    auto* death = new (std::nothrow) ExplodingDeath(GetEnv(), ExplodingDeath::Def(at, kPotionMasterDeathFlash)
                                                                  .Drop(pieces, uint32(money > 0 ? money : 0))
                                                                  .Box(tbVector3(), 5.5f, 4.5f)
                                                                  .Bursts(5.0f, 1.0f));
    if (death) {
        if ((GetDeathFlags() & kPotionMasterLootFlag) && !(GetDeathFlags() & kPotionMasterNoLootFlag))
            death->EnableLootDrop();
        AddComponent(death, true);
    }
    if (!IsAltCampaignBoss()) RemoveWalls(gkEnv::kWall_Right);
}

void PotionMaster::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (GetState()) {
        case kState_Idle:
        case kState_Start:
            if (AnimEnded()) m_state.SetState(kState_Rummage);
            break;
        case kState_Rummage: UpdateRummage(); break;
        case kState_Transform:
            if (m_state.PassedTime(1.5f)) PlaySound(kPotionMasterSound_Swell);
            if (m_state.PassedTime(1.6f)) {
                PlaySound(kPotionMasterSound_Swell);
                PlaySound(kPotionMasterSound_Shrink);
            }
            if (AnimEnded()) m_state.SetState(kState_TransformHold);
            break;
        case kState_TransformHold:
            if (m_pAnim) m_pAnim->GetRenderObject().m_paletteCyclePhase = t;
            if (m_state.PassedTime(kPotionMasterBottleTime)) {
                if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
                    camera->AddShake(5.0f, 0.75f);
                ThrowTransformBottles();
            }
            if (m_state.PassedTime(1.0f)) {
                StopSounds();
                PlaySound(kPotionMasterSound_Roar);
            }
            m_flickering = t > 1.0f && t <= 2.0f;
            if (t > 1.0f) Flicker(false);
            if (t > 2.0f) {
                m_flickering = false;
                AttackDef attack = kYetiAttack;
                attack.m_pAttacker = this;
                m_combat.SetAttack(attack);
                m_state.SetState(kState_YetiIdle);
            }
            break;
        case kState_YetiIdle:
            if (AnimEnded()) m_state.SetState(kState_YetiCharge);
            break;
        case kState_YetiCharge: UpdateCharge(); break;
        case kState_Exhausted:
            // Worn out, his colours run backwards.
            if (m_pAnim) m_pAnim->GetRenderObject().m_paletteCyclePhase = -t;
            if (m_state.PassedTime(1.0f)) {
                StopSounds();
                PlaySound(kPotionMasterSound_Grunt);
            }
            m_flickering = false;
            if (t > 2.5f) {
                m_state.SetState(kState_Idle);
            } else if (t > 2.0f) {
                if (!Playing("transformHold") || (m_pAnim && m_pAnim->GetSpeed() != 1.0f)) {
                    Play("transformHold", -1, 1.0f);
                    if (m_pAnim) m_pAnim->SetSpeed(1.0f);
                    SetTouchAttack(true);
                }
            } else if (t > 1.0f) {
                m_flickering = true;
                Flicker(true);
            }
            break;
        case kState_Death:
            if (m_state.PassedTime(1.2f)) PlaySound(kPotionMasterSound_DeathLate);
            if (GetHurtFlashTime() <= 0.0f) {
                if (IsAltCampaignBoss()) {
                    if (m_pAnim) m_pAnim->SetVisible(false);
                    m_state.SetState(kState_Gone);
                } else {
                    SetFlag(kFlag_DestroyPending);
                }
            }
            break;
        case kState_Gone:
            if (t >= kPotionMasterGoneTime && !IsDestroyPending()) {
                RemoveWalls(gkEnv::kWall_Right);
                ShatterExitBlocks(false);
                SetFlag(kFlag_DestroyPending);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void PotionMaster::UpdateRummage() {
    if (Playing("turn")) {
        if (!AnimEnded()) return;
        FlipFacing();
        Play("chestRummage", -1);
    }
    if (m_state.GetTimeInState() > kRummageTime) {
        FlipFacing();
        m_state.SetState(kState_Transform);
        return;
    }
    if (!m_pAnim || !Playing("chestRummage")) return;
    const uint32 tag = m_pAnim->GetFrameTag();
    if (tag == m_potionFrameTag) return;
    if (!m_pAnim->GetBoolNode("potion_frame", false, m_pAnim->PeekFrameAfter(m_state.GetDeltaTime()))) return;
    m_potionFrameTag = tag + 1;
    ThrowPotion();
}

tbVector3 PotionMaster::BottleSpawnPoint() const {
    tbVector3 node = m_pAnim ? m_pAnim->GetNodePosition("potion_point") : tbVector3();
    node.x = ApplyFacing(node.x);
    return GetPosition() - tbVector3(0.0f, kPotionMasterFeet, 0.0f) + node;
}

void PotionMaster::ThrowPotion() {
    if (!GetEnv()) return;
    const bool alt = IsAltCampaignBoss();
    const bool lit = TakeLitThrow(m_throwSide ? &m_litCountdownB : &m_litCountdownA);
    if (lit) PlaySound(kPotionMasterSound_LitThrow);
    auto* bottle = new (std::nothrow) PotionMasterBottle(GetEnv(), nullptr, BottleSpawnPoint(), lit);
    const f32 t = m_state.GetTimeInState() / kRummageTime;
    const f32 speed = ThrowSpeed(m_throwPattern, m_throwSide, t, lit, alt);
    m_throwSide = !m_throwSide;
    ++m_throws;
    if (!bottle) return;
    // Over the shoulder: away from the way he faces, into the chest's side of the room.
    bottle->SetVelocity(ApplyFacing(-speed), kPotionMasterThrowRise, 0.0f);
    bottle->Update(m_state.GetDeltaTime());
    GetEnv()->AddActor(bottle);
}

void PotionMaster::ThrowTransformBottles() {
    if (!GetEnv()) return;
    for (const f32 side : {-1.0f, 1.0f}) {
        auto* bottle = new (std::nothrow) PotionMasterBottle(GetEnv(), nullptr, BottleSpawnPoint(), false);
        if (!bottle) continue;
        bottle->SetVelocity(side * kPotionMasterTransformToss.x, kPotionMasterTransformToss.y, 0.0f);
        GetEnv()->AddActor(bottle);
    }
}

void PotionMaster::Flicker(bool exhausted) {
    m_flickerTimer -= m_state.GetDeltaTime();
    if (m_flickerTimer > 0.0f) return;
    m_flickerTimer = kPotionMasterFlickerStep;
    const bool yetiShown = Playing("yetiIdle");
    const bool humanShown = Playing("transformHold");
    if (exhausted ? humanShown : !yetiShown) {
        Play("yetiIdle", -1, 1.0f);
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
    } else {
        Play("transformHold", -1, 0.0f);
        if (m_pAnim) m_pAnim->SetSpeed(0.0f);
    }
}

void PotionMaster::UpdateCharge() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_chargeHits > kMaxChargeHits) m_chargeHits = kMaxChargeHits;
    const f32 speed = ChargeSpeed(m_chargeHits);
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!Playing("yetiTurn")) {
        if (body && body->IsOnGround()) body->AddMovementX(ApplyFacing(speed));
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
        const tbVector3 from = GetPosition() + tbVector3(0.0f, kPotionMasterFeet, 0.0f);
        const tbVector3 to = from + tbVector3(ApplyFacing(kPotionMasterWallProbe), 0.0f, 0.0f);
        if (world && world->RayCastHit(from, to, kPotionMasterWallMask)) {
            m_skidTween.m_curve = kTweenCurve_InSine;
            m_skidTween.m_begin = 0.0f;
            m_skidTween.m_change = 1.0f;
            m_skidTween.Start(kTweenCurve_InSine, kPotionMasterSkidTime);
            ++m_wallBumps;
            FlipFacing();
            if (m_wallBumps >= kBumpsToExhaust) {
                m_state.SetState(kState_Exhausted);
            } else {
                Play("yetiTurn", 1, 1.0f);
                PlaySound(kPotionMasterSound_Turn);
            }
        }
        return;
    }
    m_skidTween.Update(dt);
    // The yeti slides on the way it came, easing off, while he turns.
    if (body && body->IsOnGround()) body->AddMovementX(ApplyFacing(-speed * (1.0f - m_skidTween.m_value)));
    if (AnimEnded()) Play("yetiCharge", -1);
}
