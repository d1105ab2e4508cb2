// The armoured king: construction, his hit rules, the frame's prelude, his fight and his
// defeat. The throne intro, the round-table poses and the escape are in
// ZovaVuvavaruvBossScenes.cpp.
#include "bosses/ZovaVuvavaruvBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/ZovaVuvavaruvBossSounds.h"
#include "bosses/ZovaVuvavaruvGryphon.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "effects/DebrisEffect.h"
#include "effects/ExplodingDeath.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzuCrown.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

using V = ZovaVuvavaruvBoss;
using namespace ZovaVuvavaruvBossSounds;

const AttackDef V::kTouchAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef V::kStaffAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

constexpr uint16 kVuvavaruvPalette = 475;
constexpr BossEntity::DefTable kVuvavaruvDefs = {{V::kHealth, V::kCoopHealth, kVuvavaruvPalette, 0},
                                                 {V::kHealth, V::kCoopHealth, kVuvavaruvPalette, 0},
                                                 {V::kHealth, V::kCoopHealth, kVuvavaruvPalette, 0},
                                                 {V::kHealth, V::kCoopHealth, kVuvavaruvPalette, 0}};

constexpr uint32 kVuvavaruvCategory = 16, kVuvavaruvMask = 0x82C5;
constexpr uint32 kVuvavaruvEnemyFlags = 0xC01C;
constexpr uint32 kVuvArmourHitFlags = 70;
constexpr uint32 kVuvIgnoreArmourFlag = 0x400;
constexpr int32 kVuvSizeCheatFlagA = 191, kVuvSizeCheatFlagB = 192, kVuvDemoFlag = 233;
constexpr uint64 kVuvReplayProgressFlag = 0x80;
constexpr f32 kVuvDefeatWait = 9.0f;
constexpr f32 kVuvGravity = -48.0f, kVuvHeavyGravity = -96.0f;
constexpr f32 kVuvWallHitWait = 0.3f, kVuvLongIdleWait = 1.25f, kVuvIdleWait = 0.9f;
constexpr f32 kVuvEdgeMargin = 5.0f;
constexpr f32 kVuvCoverReach = 3.2f, kVuvBashReach = 12.8f, kVuvCentreReach = 9.6f;
constexpr f32 kVuvFastWalkFraction = 0.6f;
constexpr uint32 kVuvCurveLinear = 40, kVuvCurveStaff = 16, kVuvCurveJump = 5, kVuvCurveRise = 1;
constexpr f32 kVuvTile = 1.6f;
const tbVector3 kVuvavaruvAnimOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kVuvavaruvFallbackHalf(1.2f, 2.0f, 0.0f);

bool IsVuvBounce(int32 type) { return type == 4 || type == 40; }

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

bool ZovaVuvavaruvBoss::RollsThrow(uint32 roll, uint32* odds) {
    if (*odds != 0 && roll % *odds != 0) {
        --*odds;
        return false;
    }
    return true;
}

int32 ZovaVuvavaruvBoss::AfterDeathState(bool challenge, bool replay, bool roundTable, bool demo) {
    if (challenge || replay) return kState_LevelEnd;
    if (roundTable) return kState_TableReturn;
    return demo ? kState_LevelEnd : kState_OutroTalk;
}

f32 ZovaVuvavaruvBoss::WalkLimit(uint32 throwCount) { return throwCount >= 3 ? 1.0f : 4.0f; }

bool ZovaVuvavaruvBoss::IsRageDue(f32 healthFraction, bool gryphonSummoned) {
    return !gryphonSummoned && healthFraction <= kRageFraction;
}

uint32 ZovaVuvavaruvBoss::ArmourHitFlags(uint8 slot, int32 attackerKey, bool ignoreFlag, uint32 enemyFlags) {
    if (slot == 0) return enemyFlags;
    return (attackerKey == kJousterTypeKey || ignoreFlag) ? 0u : kVuvArmourHitFlags;
}

// --- Construction --------------------------------------------------------------------------------

ZovaVuvavaruvBoss::ZovaVuvavaruvBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kVuvavaruvDefs), m_lightningFlash(this) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Throne);
    SetCullMode(kCull_Never);
    m_bDropsEssence = false;
    SetBoss(true);

    MakeSprite(kThroneBundle, kVuvavaruvAnimOffset);
    Play("sitting", -1, 1.0f, true);

    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    m_throneLayer = layers ? layers->GetLayerIndex("THRONE") : -1;
    if (m_throneLayer >= 1) {
        const bool sizeCheat =
            g_sessionManager.IsFlagSet(kVuvSizeCheatFlagA) || g_sessionManager.IsFlagSet(kVuvSizeCheatFlagB);
        SetAnimLayerValue(sizeCheat ? 0.0f : layers->GetLayerBatchValue(m_throneLayer));
    } else if (layers) {
        static bool s_told = false;
        tbLogOnce(s_told, "ZovaVuvavaruvBoss: the level has no layer \"THRONE\"; the king sits in front of it\n");
    }

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* body =
            m_pAnim ? tbPhysicsUtils::CreateCharacterFromAnimShape(
                          world, this,
                          tbAnimShapeBodyDef(position, m_pAnim, "world_collision_armor").Gravity(3.0f).Priority(3))
                    : nullptr;
        if (!body)
            body = tbPhysicsUtils::CreateCharacterBody(
                world, this,
                tbCharacterBodyDef(position, kVuvavaruvFallbackHalf).Gravity(3.0f).Priority(3).PlaceBody());
        if (body) {
            body->SetFriction(1.0f);
            body->SetCollisionFilter(kVuvavaruvCategory, kVuvavaruvMask);
            body->SetContactListener(this);
            body->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(body, true);
            m_pBody = body;
        }
    }

    if (InRoundTable()) {
        const char* eating = BodySwap::GetVariantPath(41, 0);
        tbShape bounds;
        const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
        if (camera) {
            camera->GetBoundsAtPoint(bounds, position, true);
        } else {
            bounds = tbShape(position, 16.0f, 9.0f, 1.0f);
        }
        m_arenaAnim = LevelObjectUtil::AddSprite(this, eating ? eating : "enemies/doroDoduzuEating.anb",
                                                 tbVector3(0.0f, bounds.GetMin().y + kVuvTile - position.y, 7.0f));
        m_pAltAnim = m_arenaAnim;
    }

    m_combat.Init(env, m_pAnim, GetBossHealth(), 2, 1);
    SetTouchAttack(false);
    SetAttack(kTouchAttack);
    InitPhysics();
    // Untouchable until the fight starts.
    m_combat.SetDefenseMask(0);
    SetEnemyFlags(kVuvavaruvEnemyFlags);

    const f32 kept = spawnPoint ? std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = kept >= 1.0f || (screen && screen->IsModeChallenge());

    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);

    m_throneLayerValue = m_animLayerValue;
    if (m_skipIntro) {
        PlaceAt(GetPosition() - tbVector3(0.0f, kSkipIntroDrop, 0.0f));
        m_throneLayerValue = 0.0f;
        SetAnimLayerValue(0.0f);
    }
    ApplyDifficulty();
}

ZovaVuvavaruvBoss::~ZovaVuvavaruvBoss() {
    // The piece anims are owned components and go with the component list; only the records
    // are ours.
    delete[] m_armorPieces;
    m_armorPieces = nullptr;
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_deathFlash);
}

// --- Helpers -------------------------------------------------------------------------------------

void ZovaVuvavaruvBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool ZovaVuvavaruvBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

bool ZovaVuvavaruvBoss::FrameHasBool(const char* node) const {
    return m_pAnim && m_pAnim->HasBoolNode(node) && m_pAnim->GetBoolNode(node, false);
}

void ZovaVuvavaruvBoss::Shake(f32 magnitude, f32 seconds) {
    LevelObjectUtil::ShakeCamera(GetEnv(), magnitude, seconds);
}

void ZovaVuvavaruvBoss::Music(int32 track) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(track);
}

void ZovaVuvavaruvBoss::StopMusic() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
}

void ZovaVuvavaruvBoss::PlaceAt(const tbVector3& p) {
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void ZovaVuvavaruvBoss::SetAttack(const AttackDef& def) {
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void ZovaVuvavaruvBoss::SetAnimLayerValue(f32 value) { m_animLayerValue = value; }

void ZovaVuvavaruvBoss::ApplyDoorOffset() {
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex("PF_DOOR") : -1;
    if (index < 0) {
        static bool s_told = false;
        if (layers) tbLogOnce(s_told, "ZovaVuvavaruvBoss: the level has no layer \"PF_DOOR\"; the door stays\n");
        return;
    }
    layers->SetLayerOffset(index, m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
}

void ZovaVuvavaruvBoss::AddMovementX(f32 x) {
    if (m_pBody) m_pBody->AddMovementX(x);
}

f32 ZovaVuvavaruvBoss::ViewHalfWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->GetViewWidth() > 0.0f ? camera->GetViewWidth() * 0.5f : 16.0f;
}

void ZovaVuvavaruvBoss::SetAnimDepth(tbAnimComponent* anim, f32 z) {
    if (!anim) return;
    tbVector3 o = anim->GetOffset();
    o.z = z;
    anim->SetOffset(o);
}

f32 ZovaVuvavaruvBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

const ZovaVuvavaruvBoss::ArmorPiece* ZovaVuvavaruvBoss::GetPiece(int32 i) const {
    return (m_armorPieces && i >= 0 && i < kPieceCount) ? &m_armorPieces[i] : nullptr;
}

Projectile* ZovaVuvavaruvBoss::GetMace(int32 i) const {
    return (i >= 0 && i < kMaceCount) ? static_cast<Projectile*>(m_maces[i].Get()) : nullptr;
}

ZovaVuvavaruvGryphon* ZovaVuvavaruvBoss::GetGryphon() const {
    return static_cast<ZovaVuvavaruvGryphon*>(m_gryphon.Get());
}

// --- Combat --------------------------------------------------------------------------------------

uint32 ZovaVuvavaruvBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead) return 0;
    const uint8 slot = m_combat.GetLastHitSlot();
    const tbActor* attacker = attack.GetAttacker();
    return ArmourHitFlags(slot, attacker ? attacker->GetTypeKey() : -1, attack.HasFlags(kVuvIgnoreArmourFlag),
                          slot == 0 ? EnemyEntity::GetHitFlags(attack) : 0u);
}

void ZovaVuvavaruvBoss::OnDamaged(const AttackData& attack) {
    if (IsVuvBounce(attack.GetType())) {
        ++m_stompHits;
        m_stompWindow = kStompWindow;
    }
    EnemyEntity::OnDamaged(attack);
}

void ZovaVuvavaruvBoss::OnInvulnerabilityHit(const AttackData& attack) {
    if (IsVuvBounce(attack.GetType())) {
        ++m_stompHits;
        m_stompWindow = kStompWindow;
    }
    if (Playing("coverHead")) Play("coverHeadHit", 1);
}

void ZovaVuvavaruvBoss::OnAttackLanded(CombatCore* target, uint32 flags) { EnemyEntity::OnAttackLanded(target, flags); }

// --- Decisions -----------------------------------------------------------------------------------

bool ZovaVuvavaruvBoss::TryCoverHead() {
    if (m_stompHits <= 1 || !PlayerUtil::FindActivePlayerAttackingFromAbove(GetPosition(), IsFacingLeft()))
        return false;
    m_state.SetState(kState_CoverHead);
    return true;
}

bool ZovaVuvavaruvBoss::CanStaffAttack() {
    return std::fabs(GetVectorFromTarget().x) <= kStaffReach && m_staffCooldown <= 0.0f;
}

void ZovaVuvavaruvBoss::ChooseNextMove(int32 kind) {
    if (IsRageDue(HealthFraction(), m_gryphonSummoned)) {
        m_state.SetState(kState_Rage);
        return;
    }
    if (kind == 1) {
        const f32 limit = WalkLimit(m_throwCount);
        if (m_pBody && m_pBody->IsTouchingWall(IsFacingLeft())) {
            TurnToward(IsFacingLeft() ? 1.0f : -1.0f);
            m_state.SetState(kState_Idle);
        } else if (m_walkTime >= limit && !FrameHasBool("motion")) {
            m_state.SetState(kState_BashWindUp);
        }
        return;
    }
    if (kind == 2 && std::fabs(GetVectorFromTarget().x) >= kVuvBashReach) {
        m_state.SetState(kState_BashWindUp);
        return;
    }
    m_state.SetState(CanStaffAttack() ? kState_Staff : kState_Idle);
}

// --- Maces ---------------------------------------------------------------------------------------

void ZovaVuvavaruvBoss::SpawnMaces() {
    tbEnv* env = GetEnv();
    if (!env || !m_pAnim) return;
    ProjectileParams params;
    params.anbPath = kMaceBundle;
    params.animName = "ball";
    params.attackMask = 1;
    params.collisionCategory = 0;
    params.collisionMask = 0;
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.hitSound = -1;
    params.lifetime = 3.0f;
    params.flags = Projectile::kFlag_StopOnLanding | Projectile::kFlag_Front;
    params.endFlags = 0;
    params.explosion = -1;
    params.attack = kTouchAttack;
    params.attack.m_pAttacker = this;
    const tbVector3 held = GetPosition() + m_pAnim->GetNodePosition("held") + m_pAnim->GetOffset();
    for (int32 i = 0; i < kMaceCount; ++i) {
        PlaySound(kSound_MaceSpawn);
        const tbVector3 at = held + tbVector3(0.9f * f32(i), 0.4f * f32(i), 0.0f);
        auto* mace = new (std::nothrow) Projectile(env, at, tbVector3(), params);
        if (!mace) continue;
        mace->SetCullMode(kCull_OnAreaChange);
        m_maces[i].Set(mace);
        env->AddActor(mace);
    }
}

void ZovaVuvavaruvBoss::ThrowMaces() {
    PlaySound(kSound_MaceThrow);
    if (!m_pAnim) return;
    const tbVector3 from = GetPosition() + m_pAnim->GetNodePosition("throw") + m_pAnim->GetOffset();
    static const tbVector3 kThrowVelocity[kMaceCount] = {{10.0f, 21.0f, 0.0f}, {21.0f, 25.0f, 0.0f}};
    for (int32 i = 0; i < kMaceCount; ++i) {
        Projectile* mace = GetMace(i);
        if (!mace) continue;
        tbVector3 at = from + tbVector3(-kVuvTile * f32(i), 1.8f * f32(i), 0.0f);
        if (at.x < m_roomShape.GetMin().x + kVuvTile) {
            at.x += kVuvTile;
        } else if (at.x > m_roomShape.GetMax().x - kVuvTile) {
            at.x -= kVuvTile;
        }
        mace->SetPosition(at);
        if (tbPhysicsComponentBox2D* body = mace->GetPhysics()) {
            body->SetPosition(at);
            body->SetLinearVelocity(tbVector3(ApplyFacing(kThrowVelocity[i].x), kThrowVelocity[i].y, 0.0f));
            body->EnableGravity(true);
            body->SetGravityScale(2.4f);
            body->SetCollisionFilter(0, 1);
        }
        m_maces[i].Set(nullptr);
    }
}

// --- States --------------------------------------------------------------------------------------

void ZovaVuvavaruvBoss::OnEnterState() {
    const int32 state = GetState();
    if (state == kState_Killed) {
        EnterDeath();
    } else if (state == kState_FightStart) {
        EnterFightStart();
    } else if (IsSceneState(state)) {
        EnterScene(state);
    } else if ((state >= kState_BashWindUp && state <= kState_Land) || state == kState_Idle ||
               state == kState_DeathFall || state == kState_Defeated || state == kState_AfterDeath) {
        EnterFight(state);
    } else {
        EnemyEntity::OnEnterState();
    }
}

void ZovaVuvavaruvBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    // The frame's prelude.
    if (!m_throneFadeTween.IsDone()) {
        m_throneFadeTween.Update(dt);
        SetAnimLayerValue(m_throneLayerValue * (1.0f - m_throneFadeTween.m_value));
    }
    if (m_stompWindow > 0.0f) {
        m_stompWindow -= dt;
        if (m_stompWindow <= 0.0f) m_stompHits = 0;
    }
    if (m_staffCooldown != 0.0f) m_staffCooldown = std::max(0.0f, m_staffCooldown - dt);

    const int32 state = GetState();
    if (IsSceneState(state)) {
        UpdateScene(state);
    } else if ((state >= kState_BashWindUp && state <= kState_Land) || state == kState_Idle ||
               state == kState_DeathFall || state == kState_Defeated || state == kState_AfterDeath ||
               state == kState_Killed) {
        UpdateFight(state);
    } else if (state != kState_FightStart) {
        EnemyEntity::UpdateState();
    }
}

void ZovaVuvavaruvBoss::OnExitState() { ExitFight(m_state.GetPreviousState()); }

// --- Fight start ---------------------------------------------------------------------------------

void ZovaVuvavaruvBoss::EnterFightStart() {
    g_sessionManager.SetBossFightFlags(false, false);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    m_throneFadeTween.m_begin = 0.0f;
    m_throneFadeTween.m_change = 1.0f;
    m_throneFadeTween.Start(kVuvCurveLinear, 0.5f);
    PlayerUtil::SetInputEnabledAllActive(true);
    m_lastMove = kState_Walk;
    m_state.SetState(kState_Walk);
    SetHealthMeterRate(1.0f);
    gkEnv* screen = GetScreen();
    if (screen) screen->SetBossReward(GetMoneyValue() & 0xFFFF, true);
    m_staffCooldown = kStaffFirstWait;
    m_combat.SetAttackMask(1);
    m_combat.SetDefenseMask(2);
    if (m_pAnim) m_pAnim->LockFrames();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_roomShape, GetPosition(), true);
    } else {
        m_roomShape = tbShape(GetPosition(), 16.0f, 9.0f, 1.0f);
    }
    if (!InRoundTable()) {
        if (camera) {
            camera->SetBoundsOverride(m_roomShape);
            camera->SetUseBoundsOverride(true);
        }
        if (screen) screen->AddScreenWallsAt(gkEnv::kWall_Left, 0.0f, 0.0f, 0.0f, 1);
        m_doorOffset.y = kDoorDrop;
        ApplyDoorOffset();
        if (screen) screen->AddScreenWallsAt(gkEnv::kWall_Left, 1.0f, 0.0f, 0.0f, 1);
        PlaySound(kSound_Bash);
    }
}

// --- Fight ---------------------------------------------------------------------------------------

void ZovaVuvavaruvBoss::EnterFight(int32 state) {
    const f32 healthFraction = HealthFraction();
    switch (state) {
        case kState_Idle:
            Play("idle", -1);
            SetGravity(kVuvGravity);
            SetAttack(kTouchAttack);
            break;
        case kState_BashWindUp:
            FaceTarget(kVuvCoverReach);
            Play("shoulderBashIntro", -1);
            break;
        case kState_ShoulderBash:
            Play("shoulderBash", -1);
            PlaySound(kSound_Bash);
            break;
        case kState_WallHit:
            Shake(11.0f, 0.6333f);
            PlaySound(kSound_Impact);
            SetGravity(kVuvHeavyGravity);
            break;
        case kState_CoverHead:
            Play("coverHead", -1);
            m_stompHits = 0;
            break;
        case kState_MaceThrow:
            FaceTarget(5.6f);
            Play(m_throwFast ? "throwFast" : "throw", 1, 1.0f, true);
            break;
        case kState_Staff: EnterStaff(); break;
        case kState_Rage:
            m_rage = true;
            m_state.SetState(kState_BigJump);
            break;
        case kState_GryphonSummon:
            Play("summon", 1);
            m_gryphonSummoned = true;
            PlaySound(kSound_Summon);
            break;
        case kState_JumpWindUp:
            Play("jumpStart", 1);
            m_jumpCount = 0;
            break;
        case kState_Walk: EnterWalk(healthFraction); break;
        case kState_Jump:
        case kState_BigJump: EnterJump(state); break;
        case kState_Fall:
            if (IsOnGround()) {
                m_state.SetState(kState_Idle);
                break;
            }
            Play("jumpFall", -1);
            SetGravity(kVuvGravity);
            break;
        case kState_Hang:
            SetVelocity(tbVector3());
            Play("jumpSlam", -1);
            if (m_rage) m_combat.SetAttackMask(1);
            break;
        case kState_SlamFall:
            SetVelocityY(m_rage ? -40.0f : -35.0f);
            SetGravity(kVuvGravity);
            Play("jumpSlam", -1);
            break;
        case kState_Land: EnterLand(); break;
        case kState_DeathFall: EnterDeathFall(); break;
        case kState_Defeated:
            TriggerEssence();
            FaceTarget(0.0f);
            Play("defeated", 1);
            SetVelocity(tbVector3());
            break;
        case kState_AfterDeath:
            if (InRoundTable()) SetArenaDeathValues();
            m_deathFlash.Trigger(false);
            break;
        default: break;
    }
}

void ZovaVuvavaruvBoss::EnterStaff() {
    FaceTarget(0.0f);
    Play("staffAttack", 1, 1.0f, true);
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(kVuvCurveStaff, 0.3f);
    SetAttack(kStaffAttack);
    m_staffCooldown = kStaffCooldown;
    SetGravity(kVuvHeavyGravity);
    PlaySound(kSound_Staff);
}

// A walk that does not resume from covering his head or a throw starts a fresh round of throws.
void ZovaVuvavaruvBoss::EnterWalk(f32 healthFraction) {
    Play("walk", -1, healthFraction <= kVuvFastWalkFraction ? 1.75f : 1.0f);
    const int32 from = m_state.GetPreviousState();
    if (from != kState_CoverHead && from != kState_MaceThrow) {
        ++m_walkCount;
        m_walkTime = 0.0f;
        m_throwCount = 0;
        m_throwOdds = kFirstThrowOdds;
    }
}

// A big jump arcs seven tiles on; in his rage it lands him a bash's reach from the camera's centre on the
// far side from his target.
void ZovaVuvavaruvBoss::EnterJump(int32 state) {
    ++m_jumpCount;
    if (std::fabs(GetPosition().x - GetCameraPosition().x) >= kVuvCentreReach) FaceScreenCenter();
    Play("jumpRise", -1);
    SetVelocityX(ApplyFacing(state == kState_Jump ? 13.0f : 16.0f));
    PlaySound(kSound_Jump);
    SetVelocityY(38.0f);
    SetGravity(kVuvHeavyGravity);
    if (state == kState_Jump) return;
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(kVuvCurveJump, 1.0f);
    m_riseTween.m_begin = 0.0f;
    m_riseTween.m_change = 1.0f;
    m_riseTween.Start(kVuvCurveRise, 0.5f);
    m_jumpStart = GetPosition();
    m_jumpTarget = GetPosition() + tbVector3(ApplyFacing(7.0f * kVuvTile), 8.0f, 0.0f);
    if (m_rage) {
        m_combat.SetAttackMask(0);
        const f32 cameraX = GetCameraPosition().x;
        if (GetTargetPosition().x <= cameraX) {
            m_jumpTarget.x = cameraX + kVuvBashReach;
            FaceLeft();
        } else {
            m_jumpTarget.x = cameraX - kVuvBashReach;
            FaceRight();
        }
    }
}

// A landing after three jumps in a row, or any in his rage, stuns every hero.
void ZovaVuvavaruvBoss::EnterLand() {
    SetVelocityX(0.0f);
    SetGravity(kVuvGravity);
    Play(m_state.GetPreviousState() == kState_SlamFall ? "slam" : "jumpLand", 1);
    PlaySound(kSound_Land);
    PlaySound(kSound_Impact);
    if (m_jumpCount >= 3 || m_rage) {
        StunAllPlayers();
        Shake(9.0f, 0.8f);
    } else {
        Shake(7.0f, 0.5f);
    }
}

void ZovaVuvavaruvBoss::UpdateFight(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 healthFraction = HealthFraction();
    const bool frameChanged = m_pAnim && m_pAnim->HasFrameChanged();
    switch (state) {
        case kState_Idle: UpdateIdle(t, healthFraction); break;
        case kState_BashWindUp:
            if (t >= 1.6f) m_state.SetState(kState_ShoulderBash);
            break;
        case kState_ShoulderBash:
            AddMovementX(ApplyFacing(36.0f));
            if (m_pBody && m_pBody->IsTouchingWall(IsFacingLeft())) m_state.SetState(kState_WallHit);
            break;
        case kState_WallHit:
            if (m_state.PassedTime(0.5f)) {
                SetVelocity(tbVector3(ApplyFacing(-10.0f), 23.0f, 0.0f));
                Play("shoulderBashRebound", -1);
            } else if (t >= 0.55f && IsOnGround()) {
                SetVelocity(tbVector3());
                ChooseNextMove(0);
            }
            break;
        case kState_CoverHead: UpdateCoverHead(t, healthFraction); break;
        case kState_MaceThrow:
            if (frameChanged) {
                if (m_pAnim->HasNode("held")) {
                    SpawnMaces();
                } else if (m_pAnim->HasNode("throw")) {
                    ThrowMaces();
                }
            }
            if (AnimEnded()) m_state.SetState(kState_Walk, true);
            break;
        case kState_Staff: UpdateStaff(frameChanged, dt); break;
        case kState_GryphonSummon: UpdateGryphonSummon(t); break;
        case kState_JumpWindUp:
            if (m_pAnim && (m_state.GetUpdateCount() % 2) == 0) {
                tbVector3 o = m_pAnim->GetOffset();
                o.x = o.x > 0.0f ? -0.1f : 0.1f;
                m_pAnim->SetOffset(o);
            }
            if (AnimEnded()) m_state.SetState(kState_Jump);
            break;
        case kState_Walk: UpdateWalk(dt, healthFraction, frameChanged); break;
        case kState_Jump:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_Fall);
            break;
        case kState_Fall:
        case kState_SlamFall:
            if (IsOnGround()) m_state.SetState(kState_Land);
            break;
        case kState_BigJump: UpdateBigJump(); break;
        case kState_Hang:
            if (t >= (m_rage ? 0.1f : 0.2f)) {
                SetVelocity(tbVector3());
                m_state.SetState(kState_SlamFall);
            }
            break;
        case kState_Land: UpdateLand(); break;
        case kState_Killed:
            if (t >= 0.6f) m_state.SetState(kState_DeathFall);
            break;
        case kState_DeathFall:
            if (t > 0.1f && IsOnGround()) m_state.SetState(kState_Defeated);
            break;
        case kState_Defeated:
            SetVelocity(tbVector3());
            if (IsDeathFinished(-1)) m_state.SetState(kState_AfterDeath);
            break;
        case kState_AfterDeath: UpdateAfterDeath(); break;
        default: break;
    }
}

void ZovaVuvavaruvBoss::UpdateIdle(f32 t, f32 healthFraction) {
    FaceTarget(0.0f);
    const f32 cameraX = GetCameraPosition().x, reach = ViewHalfWidth() - kVuvEdgeMargin;
    if (GetPosition().x <= cameraX - reach) {
        FaceRight();
    } else if (GetPosition().x >= cameraX + reach) {
        FaceLeft();
    }
    const f32 wait = m_state.GetPreviousState() == kState_WallHit ? kVuvWallHitWait
                     : m_longIdle                                 ? kVuvLongIdleWait
                                                                  : kVuvIdleWait;
    if (TryCoverHead()) return;
    if (t > wait) {
        m_longIdle = false;
        if (IsRageDue(healthFraction, m_gryphonSummoned)) {
            m_state.SetState(kState_Rage);
        } else if (CanStaffAttack()) {
            m_state.SetState(kState_Staff);
        } else if (m_lastMove == kState_Walk) {
            m_lastMove = kState_JumpWindUp;
            m_state.SetState(kState_JumpWindUp);
        } else {
            m_lastMove = kState_Walk;
            m_state.SetState(kState_Walk);
        }
    }
}

void ZovaVuvavaruvBoss::UpdateCoverHead(f32 t, f32 healthFraction) {
    if (AnimEnded()) Play("coverHead", -1);
    if (t < 1.0f) return;
    if (std::fabs(GetVectorFromTarget().x) >= kVuvCoverReach) {
        if (IsRageDue(healthFraction, m_gryphonSummoned)) {
            m_state.SetState(kState_Rage);
        } else if (CanStaffAttack()) {
            m_state.SetState(kState_Staff);
        } else if ((tbRandom::Next() & 1u) == 0) {
            m_lastMove = kState_JumpWindUp;
            m_state.SetState(kState_JumpWindUp);
        } else {
            m_state.SetState(m_state.GetPreviousState() == kState_Walk ? kState_Walk : kState_BashWindUp);
        }
    } else if (m_stompHits > 2 && m_stompWindow < 2.85f) {
        m_throwFast = true;
        m_throwOdds = std::max(m_throwOdds, 3u);
        ++m_throwCount;
        m_state.SetState(kState_MaceThrow);
    }
}

void ZovaVuvavaruvBoss::UpdateStaff(bool frameChanged, f32 dt) {
    if (frameChanged && FrameHasBool("rise")) {
        PlaySound(kSound_Staff);
        SetVelocityY(12.0f);
        AddMovementX(ApplyFacing((1.0f - m_moveTween.m_value) * 32.0f));
    } else if (FrameHasBool("motion") && !IsOnGround()) {
        m_moveTween.Update(dt);
        AddMovementX(ApplyFacing((1.0f - m_moveTween.m_value) * 32.0f));
    }
    if (AnimEnded()) m_state.SetState(kState_Idle, true);
}

void ZovaVuvavaruvBoss::UpdateGryphonSummon(f32 t) {
    if (t > 1.25f && !m_gryphon.Get() && GetEnv()) {
        auto* gryphon = new (std::nothrow) ZovaVuvavaruvGryphon(GetEnv(), nullptr, GetCameraPosition(), 1.0f);
        if (gryphon) {
            if (IsFacingLeft()) gryphon->FaceLeft();
            GetEnv()->AddActor(gryphon);
            m_gryphon.Set(gryphon);
        }
    }
    if (m_state.PassedTime(2.5f) || t >= 2.5f) {
        m_longIdle = true;
        m_state.SetState(kState_Idle);
    }
}

void ZovaVuvavaruvBoss::UpdateWalk(f32 dt, f32 healthFraction, bool frameChanged) {
    m_walkTime += dt;
    if (FrameHasBool("motion")) AddMovementX(ApplyFacing(healthFraction <= kVuvFastWalkFraction ? 10.0f : 6.0f));
    bool threw = false;
    if (frameChanged && FrameHasBool("impact")) {
        Shake(3.0f, 1.0f / 6.0f);
        PlaySound(kSound_Step);
        PlaySound(kSound_Impact);
        if (m_walkCount > 1 && RollsThrow(tbRandom::Next(), &m_throwOdds)) {
            m_throwFast = false;
            m_state.SetState(kState_MaceThrow);
            ++m_throwCount;
            m_throwOdds = kFirstThrowOdds;
            threw = true;
        }
    }
    if (!TryCoverHead() && !threw) ChooseNextMove(1);
}

void ZovaVuvavaruvBoss::UpdateLand() {
    if (!AnimEnded()) return;
    if (m_rage) {
        m_rage = false;
        m_state.SetState(kState_GryphonSummon);
    } else if (m_jumpCount >= 3) {
        ChooseNextMove(2);
    } else if (Playing("jumpLandFace")) {
        m_state.SetState(m_jumpCount + 1 >= 3 ? kState_BigJump : kState_Jump);
    } else {
        if (std::fabs(GetPosition().x - GetCameraPosition().x) >= kVuvCentreReach) FaceScreenCenter();
        Play("jumpLandFace", 1);
    }
}

void ZovaVuvavaruvBoss::UpdateBigJump() {
    const f32 dt = m_state.GetDeltaTime();
    SetVelocityY(0.0f);
    m_moveTween.Update(dt);
    m_riseTween.Update(dt);
    const f32 mx = m_moveTween.m_value, ry = m_riseTween.m_value;
    const tbVector3 point(m_jumpStart.x + (m_jumpTarget.x - m_jumpStart.x) * mx,
                          m_jumpStart.y + (m_jumpTarget.y - m_jumpStart.y) * ry, GetPosition().z);
    if (mx >= 0.94f) Play("jumpSlam", -1);
    if (dt != 0.0f) {
        SetVelocity((point - GetPosition()) * (1.0f / dt));
    } else {
        PlaceAt(point);
    }
    if (m_moveTween.IsDone()) m_state.SetState(kState_Hang);
}

void ZovaVuvavaruvBoss::ExitFight(int32 state) {
    switch (state) {
        case kState_BashWindUp:
        case kState_ShoulderBash:
        case kState_WallHit:
        case kState_Rage: SetVelocity(tbVector3()); break;
        case kState_CoverHead:
        case kState_MaceThrow:
        case kState_GryphonSummon: SetGravity(kVuvGravity); break;
        case kState_Staff:
            SetGravity(kVuvGravity);
            SetAttack(kTouchAttack);
            break;
        case kState_JumpWindUp:
        case kState_Land:
            if (m_pAnim) m_pAnim->SetOffset(m_savedAnimOffset);
            break;
        default:
            if (state <= kState_FirstOwn) EnemyEntity::OnExitState();
            break;
    }
}

// --- Defeat --------------------------------------------------------------------------------------

void ZovaVuvavaruvBoss::EnterDeath() {
    Play("death", -1);
    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition() - tbVector3(0.0f, 0.6f, 0.0f);
    // The armour bursts without the small explosions: the death keeps only its pickups.
    if (auto* death = new (std::nothrow) ExplodingDeath(
            env, ExplodingDeath::Def(at, 1.8f).Box(tbVector3(0.0f, 3.0f, 0.0f), 3.0f, 2.0f).Bursts(0.0f, 0.5f))) {
        AddComponent(death, true);
    }
    if (InRoundTable() && m_pBody) m_pBody->SetCollisionFilter(0, 0);
    if (ZovaVuvavaruvGryphon* gryphon = GetGryphon()) gryphon->SetBossDefeated(true);
    for (int32 i = 0; i < kMaceCount; ++i) {
        if (Projectile* mace = GetMace(i)) mace->SetFlag(kFlag_DestroyPending);
        m_maces[i].Set(nullptr);
    }
    g_sessionManager.AddRopeBalloon(kThroneBundle, nullptr, 0, 0, 0);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(true);
    m_combat.SetDead(true);
    m_dead = true;
    m_combat.SetAttackMask(0);
    SpawnEssence();
    m_deathFlash.Trigger(true);
    PlaySound(kSound_Death);
}

void ZovaVuvavaruvBoss::EnterDeathFall() {
    if (m_pAnim) {
        m_pAnim->SetAnimResource(kThroneBundle);
        m_pAnim->PlaySequence("deathFall", -1, 1.0f, true);
    }
    tbEnv* env = GetEnv();
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    if (env) DebrisEffect::SpawnArmorPieces(env, GetPosition(), facing);
    SetGravity(kVuvGravity);
    SetVelocityY(20.0f);
    PlaceAt(GetPosition() + tbVector3(0.0f, 3.2f, 0.0f));
    if (env) {
        tbVector3 crown = m_pAnim ? m_pAnim->GetNodePosition("crown") : tbVector3();
        crown.x = ApplyFacing(crown.x);
        const f32 vx = GetCameraPosition().x < GetPosition().x ? -15.0f : 15.0f;
        auto* prop = new (std::nothrow) DoroDoduzuCrown(env, GetPosition() + crown + tbVector3(0.0f, kVuvTile, 0.0f),
                                                        tbVector3(vx, 28.0f, 0.0f), kVuvavaruvPalette, false);
        if (prop) {
            SetAnimDepth(prop->GetAnim(), -0.6f);
            env->AddActor(prop);
        }
    }
    PlaySound(kSound_ArmourBurst);
}

void ZovaVuvavaruvBoss::UpdateAfterDeath() {
    if (!CelebrateDefeat(kVuvDefeatWait)) return;
    gkEnv* screen = GetScreen();
    m_state.SetState(AfterDeathState(screen && screen->IsModeChallenge(),
                                     (g_saveSlot.uProgressFlags & kVuvReplayProgressFlag) != 0, InRoundTable(),
                                     g_sessionManager.IsFlagSet(kVuvDemoFlag)));
}
