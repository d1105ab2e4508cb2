// The king boss: construction, the frame's prelude, his damage rules and the states that open
// and close his fight. The attacks and the idle choice are in DoroDoduzuBossAttacks.cpp.
#include "bosses/DoroDoduzuBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/DoroDoduzuBossSounds.h"
#include "bosses/DoroDoduzuGround.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "enemies/KingBossLink.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzuCrown.h"
#include "npc/NPCComponent.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/KnockbackComponent.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

using DoroBoss = DoroDoduzuBoss;
using namespace DoroDoduzuBossSounds;

DoroDoduzuBoss* DoroDoduzuBoss::s_instance = nullptr;

const AttackDef DoroBoss::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef DoroBoss::kStrikeAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

/// The reaper's and king's campaigns play the breaking floor.
constexpr BossEntity::DefTable kKingBossDefs = {{DoroBoss::kHealth, DoroBoss::kCoopHealth, DoroBoss::kPalette, 0},
                                                {DoroBoss::kHealth, DoroBoss::kCoopHealth, DoroBoss::kPalette, 0},
                                                {DoroBoss::kHealth, DoroBoss::kCoopHealth, DoroBoss::kPalette, 1},
                                                {DoroBoss::kHealth, DoroBoss::kCoopHealth, DoroBoss::kPalette, 1}};

constexpr uint32 kKingBossCategory = 16, kKingBossMask = 0x82C5;
constexpr uint32 kKingBossEnemyFlags = 0xC01C;
constexpr f32 kKingDefeatWait = 9.0f;
constexpr int32 kKingBossSwapLoadFlag = 233;
constexpr int32 kKingBossThroneFlagA = 191, kKingBossThroneFlagB = 192;
constexpr f32 kKingBossMeterRate = 0.4f;
constexpr f32 kKingBossDoorSpeed = 20.0f;
constexpr f32 kKingBossThroneFall = -32.0f;
constexpr f32 kKingBossTile = 1.6f;
constexpr f32 kKingBossIntroReach = 3.2f, kKingBossIntroEdge = 7.2f;
constexpr int32 kKingBossCheckpointWord = -2;
const tbVector3 kKingBossAnimOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kKingBossSafetyHalf(80.0f, 4.0f, 1.0f);
constexpr f32 kKingBossSafetyDrop = 8.8f;
constexpr uint32 kKingBossSafetyCategory = 32;
constexpr f32 kKingBossGravityFactor = 3.0f, kKingBossFriction = 1.0f;
constexpr uint32 kKingBossBodyPriority = 0;
constexpr uint32 kKingBossDefenseMask = 2, kKingBossAttackMask = 1;
/// The hit flash is one quad.
constexpr int32 kKingBossFlashTriangles = 2;
/// A spawn point kept or made at this value or more has seen his intro.
constexpr f32 kKingBossSeenValue = 1.0f;
/// Without a camera his round-table room is a plain view-sized room around him.
constexpr f32 kKingBossStandInHalfX = 16.0f, kKingBossStandInHalfY = 9.0f, kKingBossStandInHalfZ = 1.0f;
constexpr f32 kKingBossEatingDepth = 7.0f;
/// The rising floor of the reworked fight: its pieces' spacing, its first piece from him, and
/// the hop count his decisions start from there.
constexpr f32 kKingBossFloorSpacing = 3.2f;
const tbVector3 kKingBossFloorOffset(3.1f, 4.8f, 0.0f);
constexpr int32 kKingBossFloorHops = 1;
/// His seated sway: a lean of up to this much, each swing this long plus up to the spread.
constexpr f32 kKingBossWobble = 0.4f, kKingBossWobbleTime = 0.2f, kKingBossWobbleTimeSpread = 0.1f;

}  // namespace

// --- Construction --------------------------------------------------------------------------------

DoroDoduzuBoss::DoroDoduzuBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kKingBossDefs), m_lightning(this) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Waiting);
    m_reworked = IsAltCampaignBoss();
    SetCullMode(kCull_Never);
    s_instance = this;
    g_kingBoss = this;
    SetBoss(true);
    m_bDropsEssence = true;
    SetPalette(kPalette);

    const char* bundle = BodySwap::GetVariantPath(kBundleRecord, 0);
    if (g_sessionManager.IsFlagSet(kKingBossSwapLoadFlag)) bundle = BodySwap::GetPathOrBase(kBundleRecord, 0);
    MakeSprite(bundle ? bundle : kBundle, kKingBossAnimOffset);
    Play("wait", -1);

    SeatOnThrone();
    if (tbPhysicsCharacterBox2D* body =
            MakeCharacter(position, nullptr, kKingBossGravityFactor, kKingBossBodyPriority, kKingBossCategory)) {
        body->SetCollisionFilter(kKingBossCategory, kKingBossMask);
        body->SetFriction(kKingBossFriction);
    }
    if (InRoundTable()) MakeEatingSprite(env);

    m_combat.Init(env, m_pAnim, PlayerUtil::IsCoop() ? kCoopHealth : kHealth, kKingBossDefenseMask,
                  kKingBossAttackMask);
    SetTouchAttack(false);
    SetAttack(kBodyAttack, kBodyAttack.m_damage);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    m_combat.SetDefenseMask(0);
    SetEnemyFlags(kKingBossEnemyFlags);
    m_flashDraw = new (std::nothrow) tbShapeDraw(&passWorld, kKingBossFlashTriangles, 0);
    if (m_flashDraw) AddComponent(m_flashDraw, true);

    gkEnv* screen = GetScreen();
    const f32 seen = spawnPoint ? std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = seen >= kKingBossSeenValue || (screen && screen->IsModeChallenge());
    if (m_reworked) LayRisingFloor(env);

    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);
    m_throneDepth = m_pAnim ? m_pAnim->GetRenderObject().m_drawDepth : 0.0f;
    ApplyDifficulty();
    m_wobble.m_begin = 0.0f;
    m_wobble.m_change = 1.0f;
    m_wobble.SetDuration(kKingBossWobbleTime);
    m_wobbleTo = kKingBossWobble;
}

void DoroDoduzuBoss::SeatOnThrone() {
    // Seated, he draws at the throne's depth and eases forward as his fight begins.
    bool told = false;
    m_throneLayer = LayerIndex(kThroneLayer, &told);
    if (m_throneLayer < 0 || !m_pAnim) return;
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const tbLayerManager::LayerHeader* header = layers ? layers->GetLayerHeader(m_throneLayer) : nullptr;
    const bool flat =
        g_sessionManager.IsFlagSet(kKingBossThroneFlagA) || g_sessionManager.IsFlagSet(kKingBossThroneFlagB);
    m_pAnim->GetRenderObject().m_drawDepth = (header && !flat) ? header->m_depth : 0.0f;
}

void DoroDoduzuBoss::MakeEatingSprite(tbEnv* env) {
    const char* eating = BodySwap::GetVariantPath(kEatingRecord, 0);
    tbShape bounds;
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(bounds, GetPosition(), true);
    } else {
        bounds = tbShape(GetPosition(), kKingBossStandInHalfX, kKingBossStandInHalfY, kKingBossStandInHalfZ);
    }
    // His meal sits a tile over the room's floor.
    const tbVector3 offset(0.0f, bounds.GetMin().y + kKingBossTile - GetPosition().y, kKingBossEatingDepth);
    m_eatingAnim = LevelObjectUtil::AddSprite(this, eating ? eating : kEatingBundle, offset);
    m_pAltAnim = m_eatingAnim;
    if (m_eatingAnim) m_eatingAnim->PlaySequence("idle", -1, 1.0f, false);
}

void DoroDoduzuBoss::LayRisingFloor(tbEnv* env) {
    if (m_pAnim) m_pAnim->SetVisible(true);
    DoroDoduzuGround::RowDef def;
    def.spacing = kKingBossFloorSpacing;
    def.offset = kKingBossFloorOffset;
    def.standing = true;
    def.style = DoroDoduzuGround::kStyle_King;
    // The row hands back its own pieces: another floor on the screen never counts as his.
    const std::vector<DoroDoduzuGround*> row = DoroDoduzuGround::CreateRow(env, GetPosition(), def);
    for (DoroDoduzuGround* piece : row) {
        if (m_groundCount < kGroundCount) m_ground[m_groundCount++].Set(piece);
    }
    TB_ASSERT(!env || m_groundCount == kGroundCount);
    m_decision.hopCount = kKingBossFloorHops;
    // The rising floor lifts him with it.
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_pushable = 1;
}

DoroDoduzuBoss::~DoroDoduzuBoss() {
    if (s_instance == this) s_instance = nullptr;
    if (g_kingBoss == this) g_kingBoss = nullptr;
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_deathFlash);
}

// --- Helpers -------------------------------------------------------------------------------------

void DoroDoduzuBoss::Play(const char* name, int32 loops, f32 speed) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, true);
}

void DoroDoduzuBoss::Sound(int32 event) { PlaySound(event); }

void DoroDoduzuBoss::StopSound(int32 event) {
    if (m_sound) m_sound->Stop(event, true);
}

void DoroDoduzuBoss::Shake(f32 magnitude, f32 seconds) { LevelObjectUtil::ShakeCamera(GetEnv(), magnitude, seconds); }

void DoroDoduzuBoss::SetAttack(const AttackDef& def, f32 damage) {
    AttackDef attack = def;
    attack.m_damage = damage;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void DoroDoduzuBoss::RaiseAttackDamage(f32 damage) { SetAttack(kBodyAttack, damage); }

f32 DoroDoduzuBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

f32 DoroDoduzuBoss::ViewHalfWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->GetViewWidth() > 0.0f ? camera->GetViewWidth() * 0.5f : 16.0f;
}

f32 DoroDoduzuBoss::ViewHalfHeight() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->GetViewHeight() > 0.0f ? camera->GetViewHeight() * 0.5f : 9.0f;
}

tbVector3 DoroDoduzuBoss::CameraPosition() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera ? camera->GetPosition() : GetPosition();
}

void DoroDoduzuBoss::FaceTowardX(f32 x) { TurnToward(x - GetPosition().x); }

void DoroDoduzuBoss::MoveBodyTo(const tbVector3& p, f32 dt, bool place) {
    if (!place && dt > 0.0f && GetCharacter()) {
        SetVelocity((p - GetPosition()) * (1.0f / dt));
        return;
    }
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void DoroDoduzuBoss::StartPath(const tbVector3& from, const tbVector3& to, uint32 curve, f32 seconds) {
    m_pathStart = from;
    m_pathEnd = to;
    m_path.m_begin = 0.0f;
    m_path.m_change = 1.0f;
    m_path.Start(curve, seconds);
}

tbVector3 DoroDoduzuBoss::PathPoint() const { return m_pathStart + (m_pathEnd - m_pathStart) * m_path.m_value; }

tbVector3 DoroDoduzuBoss::NodeWorld(const char* node) const {
    if (!m_pAnim || !m_pAnim->HasNode(node)) return GetPosition();
    tbVector3 n = m_pAnim->GetNodePosition(node);
    if (IsFacingLeft()) n.x = -n.x;
    return GetPosition() + n;
}

int32 DoroDoduzuBoss::LayerIndex(const char* name, bool* logged) const {
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0 && layers && logged && !*logged) {
        *logged = true;
        tbLog("DoroDoduzuBoss: the level has no layer \"%s\"; its steps are skipped\n", name);
    }
    return index;
}

void DoroDoduzuBoss::SetDoorOffset() {
    static bool s_told = false;
    const int32 index = LayerIndex(kDoorLayer, &s_told);
    if (index < 0) return;
    gkEnv* screen = GetScreen();
    screen->GetLayerManager(0)->SetLayerOffset(index, m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
}

DoroDoduzuGround* DoroDoduzuBoss::GetGroundPiece(int32 i) const {
    return (i >= 0 && i < m_groundCount) ? static_cast<DoroDoduzuGround*>(m_ground[i].Get()) : nullptr;
}

bool DoroDoduzuBoss::IsOverPit(const tbVector3& point) {
    const tbVector3 from = (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f) ? GetPosition() : point;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return false;
    const tbRayCastResult hit =
        world->RayCast(tbVector3(from.x, from.y, 0.0f), tbVector3(from.x, from.y - 128.0f, 0.0f), 1u);
    return !hit.m_hit || hit.m_point.y < m_arena.GetMin().y;
}

void DoroDoduzuBoss::UpdateWobble() {
    m_wobble.Update(m_state.GetDeltaTime());
    m_wobbleValue = m_wobbleFrom + (m_wobbleTo - m_wobbleFrom) * m_wobble.m_value;
    if (!m_wobble.IsDone()) return;
    m_wobbleFrom = m_wobbleTo;
    m_wobbleTo = tbRandom::Range(-kKingBossWobble, kKingBossWobble);
    m_wobble.Start(kTweenCurve_InOutQuad, kKingBossWobbleTime + tbRandom::Range(0.0f, kKingBossWobbleTimeSpread));
}

// --- Combat --------------------------------------------------------------------------------------

uint32 DoroDoduzuBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead) return 0;
    return EnemyEntity::GetHitFlags(attack);
}

void DoroDoduzuBoss::OnDamaged(const AttackData& attack) {
    ++m_cardHits;
    if (attack.GetType() != 4 && m_knockback) {
        const bool fromRight =
            attack.HasFlags(2) ? attack.GetOrigin().x > GetPosition().x : attack.GetKnockbackDir().x < 0.0f;
        const f32 sign = fromRight ? -1.0f : 1.0f;
        m_knockback->Start(15.0f * sign, 1.0f / 6.0f, 100.0f * sign);
    }
    const int32 state = GetState();
    if (state == kState_CoronationWalk) m_state.SetState(kState_Idle);
    if (state == kState_Proclamation && m_state.GetTimeInState() > (m_reworked ? 0.1f : 1.0f)) {
        // Struck while his horns play, he gives up the proclamation and waits the longer wait.
        if (!m_reworked || attack.GetType() == 27) m_longWait = true;
        m_state.SetState(kState_Idle);
    }
    EnemyEntity::OnDamaged(attack);
}

void DoroDoduzuBoss::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    if (GetState() == kState_SamuraiDash) m_slashLanded = true;
}

// --- States --------------------------------------------------------------------------------------

void DoroDoduzuBoss::OnEnterState() {
    const int32 state = GetState();
    SetAttack(kBodyAttack, kBodyAttack.m_damage);
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Idle:
            Play("idle", -1);
            SetGravity(kGravity);
            break;
        case kState_Killed: EnterDeath(); break;
        case kState_TableStart: m_state.SetState(kState_JumpIn); break;
        case kState_TableFling: m_state.SetState(kState_Flung); break;
        case kState_TableGuest:
            if (NPCComponent* talk = StandAsGuest(m_eatingAnim, kGuestKey))
                talk->m_promptHeight = m_eatingAnim ? m_eatingAnim->GetOffset().y : 0.0f;
            break;
        case kState_Waiting:
            FaceTarget(0.0f);
            Play("wait", -1);
            SetGravity(0.0f);
            PlayerUtil::ResetAllActive();
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            m_introShown = false;
            break;
        case kState_Reveal: Play("reveal", 1); break;
        case kState_DoorCloses:
            FaceTarget(0.0f);
            Play("idle", -1);
            SetVelocityX(0.0f);
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_King);
            if (!InRoundTable() && !m_doorClosed) Sound(kSound_DoorSlide);
            break;
        case kState_DropIn:
            Play("fall", -1);
            SetGravity(kGravity);
            break;
        case kState_JumpIn: {
            FaceTowardX(CameraPosition().x);
            Play("jumpRise", -1);
            const tbVector3 far = GetPosition() + tbVector3(5.6f, 0.0f, 0.0f);
            const bool near = PlayerUtil::GetDistanceToNearestPlayer(far) > 0.0f &&
                              PlayerUtil::GetDistanceToNearestPlayer(far) < 2.4f;
            SetVelocity(near ? tbVector3(ApplyFacing(21.0f), 30.0f, 0.0f) : tbVector3(ApplyFacing(14.0f), 25.0f, 0.0f));
            Sound(kSound_Jump);
            SetGravity(kJumpGravity);
            break;
        }
        case kState_JumpInFall:
            Play("fall", -1);
            SetGravity(kJumpGravity);
            break;
        case kState_FightStart: EnterFightStart(); break;
        case kState_Turn: break;
        case kState_DeathStop:
            TriggerEssence();
            Play("death", 1);
            SetVelocity(tbVector3());
            break;
        case kState_Celebrate:
            m_deathFlash.Trigger(false);
            if (InRoundTable()) SetArenaDeathValues();
            break;
        case kState_LevelEnd: m_state.SetState(kState_Restart); break;
        case kState_Restart:
            if (screen) screen->RestartLevel(false);
            break;
        case kState_Flung:
            FaceLeft();
            if (m_eatingAnim) m_eatingAnim->PlaySequence("flung", -1, 1.0f, true);
            Sound(kSound_Jump);
            SetVelocity(tbVector3(-8.7f, 38.0f, 0.0f));
            SetGravity(kJumpGravity);
            break;
        case kState_FlungFall: SetGravity(kJumpGravity); break;
        default:
            if (state >= kState_CoronationLeap && state <= kState_HopLand) {
                EnterAttack(state);
            } else {
                EnemyEntity::OnEnterState();
            }
            break;
    }
}

void DoroDoduzuBoss::UpdateThrone(f32 dt) {
    if (!m_reworked || m_throneHidden) return;
    const DoroDoduzuGround* under = GetGroundPiece(5);
    if (!m_throneFalling && under && std::fabs(under->GetPosition().y - under->GetHome().y) > 1e-3f) {
        m_throneFalling = true;
    }
    if (!m_throneFalling) return;
    const tbVector3 a(0.0f, kKingBossThroneFall, 0.0f);
    m_throneVelocity += a * (dt * 0.5f);
    m_throneOffset += m_throneVelocity * dt;
    m_throneVelocity += a * (dt * 0.5f);
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    if (m_throneOffset.y <= kKingBossThroneFall) m_throneHidden = true;
    if (!layers || m_throneLayer < 0) return;
    layers->SetLayerOffset(m_throneLayer, m_throneOffset.x, m_throneOffset.y, m_throneOffset.z);
    if (m_throneHidden) layers->SetLayerVisible(m_throneLayer, false);
}

void DoroDoduzuBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    // The frame's prelude.
    UpdateThrone(dt);
    if (m_reworked && m_fightActive && GetPosition().y < m_arena.GetMin().y) m_state.SetState(kState_PitLift);
    if (!m_depthEase.IsDone()) {
        m_depthEase.Update(dt);
        if (m_pAnim) m_pAnim->GetRenderObject().m_drawDepth = m_throneDepth * (1.0f - m_depthEase.m_value);
    }

    const int32 state = GetState();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Killed:
            if (InRoundTable()) {
                if (IsDeathFinished(-1)) m_state.SetState(kState_Celebrate);
            } else if (t > 0.1f && IsOnGround()) {
                m_state.SetState(kState_DeathStop);
            }
            break;
        case kState_TableGuest: FaceTarget(0.0f); break;
        case kState_Waiting: UpdateWaiting(); break;
        case kState_Reveal:
            if (AnimEnded()) m_state.SetState(kState_DoorCloses);
            break;
        case kState_DoorCloses:
            if (m_state.PassedTime(0.5f)) BindHealthMeter(kKingBossMeterRate);
            if (!InRoundTable()) UpdateDoor(dt);
            if (t > 2.4f) m_state.SetState(kState_FightStart);
            break;
        case kState_DropIn:
            if (IsOnGround()) m_state.SetState(kState_FightStart);
            break;
        case kState_JumpIn:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_JumpInFall);
            break;
        case kState_JumpInFall:
            if (IsOnGround()) {
                Sound(kSound_JumpOff);
                m_state.SetState(kState_DoorCloses);
            }
            break;
        case kState_Turn:
            FlipFacing();
            m_state.SetState(m_afterTurnState);
            break;
        case kState_DeathStop:
            SetVelocity(tbVector3());
            if (IsDeathFinished(-1)) m_state.SetState(kState_Celebrate);
            break;
        case kState_Celebrate:
            if (CelebrateDefeat(kKingDefeatWait)) {
                m_state.SetState(InRoundTable() ? kState_TableReturn : kState_LevelEnd);
            }
            break;
        case kState_Flung:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_FlungFall);
            break;
        case kState_FlungFall:
            if (IsOnGround()) {
                Sound(kSound_LargeLand);
                m_state.SetState(kState_TableGuest);
            }
            break;
        case kState_Idle:
        case kState_FightStart:
        case kState_LevelEnd:
        case kState_Restart:
        case kState_TableStart:
        case kState_TableFling: UpdateAttack(state); break;
        default:
            if (state >= kState_CoronationLeap && state <= kState_HopLand) {
                UpdateAttack(state);
            } else {
                EnemyEntity::UpdateState();
            }
            break;
    }
}

void DoroDoduzuBoss::OnExitState() {
    const int32 state = m_state.GetPreviousState();
    if (m_reworked) {
        const bool stops = state == kState_CoronationHang || state == kState_PitLift || state == kState_CardPockets ||
                           state == kState_RatThrow;
        if (stops) {
            SetVelocityX(0.0f);
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = 0.0f;
        }
        if (stops || state == kState_SamuraiDash) {
            SetVelocityY(0.0f);
            SetGravity(kGravity);
        }
    }
    EnemyEntity::OnExitState();
}

// --- Intro and fight start -----------------------------------------------------------------------

void DoroDoduzuBoss::UpdateWaiting() {
    if (m_pAnim) m_pAnim->SetVisible(true);
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kKingBossIntroEdge);
    tbVector3 highest;
    PlayerUtil::GetHighestActivePlayerY(&highest);
    if (PlayerUtil::GetPlayerActiveCount() > 0 && highest.y > GetPosition().y + kKingBossIntroReach) return;
    const f32 t = m_state.GetTimeInState();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (m_introShown && dialogue.IsFinished()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Reveal);
        return;
    }
    if (!m_introShown && !m_skipIntro && t >= 1.0f) {
        m_introShown = true;
        if (!dialogue.ShowDialogue(kIntroKey, true, false)) {
            static bool s_told = false;
            tbLogOnce(s_told, "DoroDoduzuBoss: no dialogue \"%s\"; the fight starts without it\n", kIntroKey);
        }
        return;
    }
    if (t > 1.3f && dialogue.IsFinished()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Reveal);
    }
}

void DoroDoduzuBoss::UpdateDoor(f32 dt) {
    if (m_doorClosed) return;
    m_doorOffset.y = std::fmax(kDoorDrop, m_doorOffset.y - kKingBossDoorSpeed * dt);
    SetDoorOffset();
    if (m_doorOffset.y > kDoorDrop) return;
    // It closes once: a later pass through this state finds it shut.
    m_doorClosed = true;
    StopSound(kSound_DoorSlide);
    Sound(kSound_ExplodeMedium);
    Shake(5.0f, 0.25f);
}

void DoroDoduzuBoss::EnterFightStart() {
    g_sessionManager.SetBossFightFlags(true, true);
    g_sessionManager.SetCheckpointWord(kKingBossCheckpointWord);
    m_depthEase.m_begin = 0.0f;
    m_depthEase.m_change = 1.0f;
    m_depthEase.Start(kTweenCurve_Linear, 0.5f);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    PlayerUtil::SetInputEnabledAllActive(true);
    m_decision.hopPair[0] = m_decision.hopPair[1] = false;
    m_state.SetState(kState_HopRise);
    SetHealthMeterRate(1.0f);
    gkEnv* screen = GetScreen();
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    m_combat.SetAttackMask(1);
    m_combat.SetDefenseMask(2);
    if (m_pAnim) m_pAnim->LockFrames();

    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_arena, GetPosition(), true);
    } else {
        m_arena = tbShape(GetPosition(), 16.0f, 9.0f, 1.0f);
    }
    if (!InRoundTable()) {
        if (camera) {
            camera->SetBoundsOverride(m_arena);
            camera->SetUseBoundsOverride(true);
        }
        if (screen) screen->AddScreenWallsAt(4, 0.0f, 0.0f, 0.0f, 1);
        m_doorOffset.y = kDoorDrop;
        m_doorClosed = true;
        SetDoorOffset();
        if (screen) screen->AddScreenWallsAt(4, 1.0f, 0.0f, 0.0f, 1);
        Sound(kSound_Dash);
    }
    m_fightActive = true;
    m_decision.index = 0;
    m_decision.pattern[0] = kCode_Coronation;
    m_decision.pattern[1] = kCode_Samurai;
    m_decision.pattern[2] = kCode_Proclamation;
    if (m_reworked) {
        // Under the breaking floor a wide floor of its own keeps what falls from falling forever.
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
        const tbVector3 centre(m_arena.GetCenterRef().x, m_arena.GetMin().y - kKingBossSafetyDrop, 0.0f);
        if (tbPhysicsComponentBox2D* floor =
                world ? tbPhysicsUtils::CreateBoxBody(
                            world, nullptr,
                            tbBoxBodyDef(centre, kKingBossSafetyHalf).Filter(kKingBossSafetyCategory, 0).Static())
                      : nullptr) {
            AddComponent(floor, true);
        }
    }
}

// --- Defeat --------------------------------------------------------------------------------------

void DoroDoduzuBoss::EnterDeath() {
    m_fightActive = false;
    SpawnEssence();
    Play("deathIntro", -1);
    const bool cameraLeft = CameraPosition().x < GetPosition().x;
    const f32 vx = cameraLeft ? -10.0f : 10.0f;
    if (cameraLeft) {
        FaceRight();
    } else {
        FaceLeft();
    }
    SetVelocity(tbVector3(vx, 20.0f, 0.0f));
    if (tbEnv* env = GetEnv()) {
        tbVector3 at = GetPosition();
        if (m_pAnim && m_pAnim->HasNode("crown")) {
            tbVector3 n = m_pAnim->GetNodePosition("crown");
            if (IsFacingLeft()) n.x = -n.x;
            at = GetPosition() + n - tbVector3(0.0f, 1.0f, 0.0f);
        }
        auto* crown =
            new (std::nothrow) DoroDoduzuCrown(env, at, tbVector3(cameraLeft ? -15.0f : 15.0f, 25.0f, 0.0f), -1, false);
        if (crown) {
            // At the round table he and his crown fly clear of the seats and the floor.
            if (InRoundTable() && crown->GetBody()) crown->GetBody()->SetCollisionFilter(0, 0);
            env->AddActor(crown);
            m_crown.Set(crown);
        }
    }
    if (InRoundTable()) {
        if (tbPhysicsComponentBox2D* body = m_pBody) body->SetCollisionFilter(0, 0);
    }
    if (m_reworked) SetGravity(kGravity);
    m_combat.SetDead(true);
    m_dead = true;
    m_combat.SetAttackMask(0);
    m_deathFlash.Trigger(true);
    Sound(kSound_BossDie);
}
