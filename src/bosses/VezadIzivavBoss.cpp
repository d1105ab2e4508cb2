#include "bosses/VezadIzivavBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/VezadIzivavGorvin.h"
#include "bosses/VezadIzivavPillar.h"
#include "bosses/VezadIzivavSnowball.h"
#include "bosses/VezadIzivavSpike.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "enemies/DireWolf.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/LevelLayerBodies.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

VezadIzivavBoss* g_vezadIzivavBoss = nullptr;

const AttackDef VezadIzivavBoss::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef VezadIzivavBoss::kDigSlashAttack = {1.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0,
                                                    nullptr, 0.0f};
const AttackDef VezadIzivavBoss::kStompAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef VezadIzivavBoss::kDeflectAttack = {2.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0,
                                                   nullptr, 0.0f};
const AttackDef VezadIzivavBoss::kDeflectReworkedAttack = {2.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0,
                                                           nullptr, 0.0f};

namespace {

constexpr f32 kKelbunGravity = -64.0f;
constexpr f32 kKelbunSpriteDepth = 2.0f;
constexpr uint32 kKelbunCategory = 16, kKelbunMask = 0x82C1;
constexpr uint32 kKelbunDefenseMask = 2, kKelbunAttackMask = 5;
constexpr f32 kKelbunHealth = 20.0f, kKelbunCoopHealth = 30.0f;
constexpr int32 kKelbunPillarTypeKey = 283;
constexpr int32 kKelbunHeldSnowballState = 2;
constexpr uint32 kKelbunKingSeenFlag = 0x80000, kKelbunKingBeatenFlag = 0x20000;
constexpr int32 kKelbunOneHealthSessionFlag = 80;
constexpr f32 kKelbunPlayerStartRise = 1.41f, kKelbunPlayerSpacing = 1.5f;
constexpr f32 kKelbunWalkToEdge = 7.2f;
constexpr f32 kKelbunMeterAt = 0.5f, kKelbunMeterRate = 0.4f, kKelbunFightMeterRate = 1.0f;
constexpr f32 kKelbunStartPause = 2.4f, kKelbunIntroWait = 1.0f, kKelbunCoronationAt = 2.0f, kKelbunKingFaceAt = 1.0f;
constexpr f32 kKelbunDeathSpeedX = 20.0f, kKelbunDeathSpeedY = 31.0f;
constexpr f32 kKelbunDeadWait = 9.0f;
constexpr f32 kKelbunFlingX = 20.0f, kKelbunFlingY = 35.0f;
constexpr f32 kKelbunNpcTalkDistance = 2.5f;
constexpr f32 kKelbunDownAttackOrigin = 0.4f;
constexpr int32 kKelbunMusic = 41;  // "MUSIC_VEZADIZIVAV"

enum KelbunSound : int32 {
    kKelbunSound_Die = 837,    // "EFFECT_M_BOSS_BOSS_DIE"
    kKelbunSound_Stomp = 351,  // "EFFECT_VEZADIZIVAV_STOMP"
    kKelbunSound_Jump = 345,   // "EFFECT_VEZADIZIVAV_JUMP"
    kKelbunSound_Land = 193,   // "EFFECT_ENEMY_LARGE_LAND"
};

constexpr BossDef kKelbunDefs[BossEntity::kCampaignCount] = {
    {kKelbunHealth, kKelbunCoopHealth, VezadIzivavBoss::kPaletteIndex, 0},
    {kKelbunHealth, kKelbunCoopHealth, VezadIzivavBoss::kPaletteIndex, 0},
    {kKelbunHealth, kKelbunCoopHealth, VezadIzivavBoss::kPaletteIndex, 1},
    {kKelbunHealth, kKelbunCoopHealth, VezadIzivavBoss::kPaletteIndex, 1},
};

struct WolfPlace {
    tbVector3 offset;
    bool right;
    f32 depth;
};
const WolfPlace kKelbunWolfPlaces[VezadIzivavBoss::kWolfCount] = {
    {tbVector3(-5.4f, -0.8f, 0.0f), true, 2.1f},
    {tbVector3(6.4f, 0.0f, 0.0f), false, -0.5f},
    {tbVector3(-5.3f, -0.8f, 0.0f), true, 2.1f},
};

bool IsDownAttackType(int32 type) { return type == 4 || type == 27 || type == 40; }

}  // namespace

f32 VezadIzivavBoss::PhaseThresholdFor(uint32 campaign) {
    switch (campaign) {
        case kPlayerType_Devove: return 0.8f;
        case kPlayerType_Devedid: return 0.95f;
        case kPlayerType_Zova: return 0.8f;
        default: return 0.7f;
    }
}

int32 VezadIzivavBoss::RowSizeFor(bool reworked, bool roundTable) {
    if (roundTable) return 0;
    return reworked ? kCellCount : 26;
}

VezadIzivavBoss::VezadIzivavBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kKelbunDefs) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Waiting);
    m_reworked = IsAltCampaignBoss();
    m_roundTable = SuppressesDrops();
    SetBoss(true);
    m_bDropsEssence = true;
    m_bKeepAttackWhenHurt = true;
    m_stateAfterIntro = kState_StartPause;
    const char* path = BodySwap::GetVariantPath(kBundleEntry, 0);
    MakeSprite(path ? path : kBundle, tbVector3(0.0f, 0.0f, kKelbunSpriteDepth));
    PlayMain("idle", -1);
    m_copy = PickupUtil::AddSprite(this, path ? path : kBundle, tbVector3(0.0f, 0.0f, kKelbunSpriteDepth));
    if (m_copy) {
        m_copy->PlaySequence("idle", -1, 1.0f, true);
        m_copy->SetVisible(false);
    }
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* body = nullptr;
        const char* shape =
            m_reworked && m_pAnim && m_pAnim->HasNode("world_collisionEX") ? "world_collisionEX" : "world_collision";
        if (m_pAnim) {
            body = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_pAnim, shape).Gravity(1.0f).Priority(3));
        }
        if (body) {
            body->SetCollisionFilter(kKelbunCategory, kKelbunMask);
            body->SetFriction(1.0f);
            body->SetContactListener(this);
            body->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(body, true);
            m_pBody = body;
        } else {
            tbLog("VezadIzivavBoss: its bundle lacks \"%s\"; the boss has no body\n", shape);
        }
    }
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_arena, position, true);
    } else {
        m_arena.SetCenter(position);
        m_arena.SetHalfExtents(tbVector3(30.4f, 12.0f, 0.0f));
    }
    m_arenaCentre = m_arena.GetCenterRef();
    if (m_roundTable) {
        const char* eatingPath = BodySwap::GetVariantPath(kEatingBundleEntry, 0);
        m_eating = PickupUtil::AddSprite(this, eatingPath ? eatingPath : kEatingBundle, tbVector3());
        if (m_eating) {
            m_eating->SetFollowTarget(nullptr, 0);
            m_eating->SetPosition(tbVector3(position.x, m_arena.GetMin().y + kCell, position.z + 7.0f));
            m_eating->PlaySequence("idle", -1, 1.0f, true);
        }
        // At the table the boss sits as its eating form until its round calls it down.
        m_pAltAnim = m_eating;
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), kKelbunDefenseMask, kKelbunAttackMask);
    m_combat.SetMasks(0, 0);
    SetTouchAttack(false);
    SetBodyAttack(kBodyAttack);
    SetEnemyFlags(kBossFlags);
    m_home = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    SetCullMode(kCull_Never);
    m_rowOrigin = tbVector3(m_arena.GetMin().x - 0.8f, m_arena.GetMin().y + 3.2f, 0.0f);
    if (m_roundTable) {
        tbLevel* level = env ? env->GetLevel() : nullptr;
        m_hardLayer = level ? level->FindLayerIndex("collision_hard3") : -1;
        static bool s_toldHard = false;
        if (m_hardLayer < 0) tbLogOnce(s_toldHard, "VezadIzivavBoss: the level has no \"collision_hard3\" layer\n");
    } else {
        CreateSpikeRow(0, RowSizeFor(m_reworked, false));
    }
    m_phaseThreshold = PhaseThresholdFor(GetCampaign());
    g_vezadIzivavBoss = this;
    gkEnv* screen = GetScreen();
    const f32 seen = spawnPoint ? std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = seen >= 1.0f || (screen && screen->IsModeChallenge()) ||
                  (IsKing() && (g_saveSlot.uProgressFlags & kKelbunKingSeenFlag) != 0);
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
    ApplyDifficulty();
    InitPhysics();
}

VezadIzivavBoss::~VezadIzivavBoss() {
    if (g_vezadIzivavBoss == this) g_vezadIzivavBoss = nullptr;
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_deathFlash);
}

// --- Small helpers --------------------------------------------------------------------------------

bool VezadIzivavBoss::IsKing() const { return GetCampaign() == kPlayerType_Zova; }
bool VezadIzivavBoss::IsAlchemist() const { return GetCampaign() == kPlayerType_Devove; }
bool VezadIzivavBoss::IsReaper() const { return GetCampaign() == kPlayerType_Devedid; }
bool VezadIzivavBoss::IsFirstHero() const { return GetCampaign() == kPlayerType_Gorvin; }

f32 VezadIzivavBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

void VezadIzivavBoss::PlayMain(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

const char* VezadIzivavBoss::AttackAnim(const char* plain, const char* ex) const {
    return m_reworked && !IsKing() ? ex : plain;
}

int32 VezadIzivavBoss::MainFrame() const { return m_pAnim ? m_pAnim->GetFrame() : -1; }

bool VezadIzivavBoss::FrameReached(int32 frame) const {
    return m_pAnim && m_pAnim->GetFrame() == frame && m_pAnim->HasFrameChanged();
}

tbVector3 VezadIzivavBoss::Velocity() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body ? body->GetVelocity() : tbVector3();
}

void VezadIzivavBoss::SetVelocityVec(const tbVector3& v) { SetVelocity(v); }

void VezadIzivavBoss::SetAccelerationX(f32 x) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = x;
}

void VezadIzivavBoss::SetBodyAttack(const AttackDef& def) {
    AttackDef armed = def;
    armed.m_pAttacker = this;
    m_combat.SetAttack(armed);
}

void VezadIzivavBoss::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void VezadIzivavBoss::SetHardLayerFilter(uint32 category, uint32 mask) {
    if (m_hardLayer < 0) return;
    LevelLayerBodies::ForEach(
        GetEnv() ? GetEnv()->GetLevel() : nullptr, &m_hardLayer, 1,
        [&](int32, tbPhysicsComponentBox2D* body, uint32) { body->SetCollisionFilter(category, mask); });
}

// --- The spike row --------------------------------------------------------------------------------

int32 VezadIzivavBoss::CellIndexAt(f32 x) const { return int32(std::trunc((x - m_rowOrigin.x) / kCell + 0.5f)); }

VezadIzivavSpike* VezadIzivavBoss::GetCell(int32 i) const {
    if (i < 0 || i >= kCellCount) return nullptr;
    return static_cast<VezadIzivavSpike*>(m_cellRefs[i].Get());
}

void VezadIzivavBoss::CreateSpikeRow(int32 first, int32 count) {
    m_firstCell = first;
    m_liveCells = count;
    for (int32 i = 0; i < kCellCount; ++i) {
        if (i < first || i >= first + count) {
            m_cellRefs[i].Set(nullptr);
            continue;
        }
        if (GetCell(i)) continue;
        tbEnv* env = GetEnv();
        VezadIzivavSpike::Def def;
        def.facing = tbVector3(1.0f, 1.0f, 1.0f);
        def.roundTable = m_roundTable;
        def.reworked = m_reworked;
        def.kingCampaign = IsKing();
        auto* cell =
            new (std::nothrow) VezadIzivavSpike(env, nullptr, m_rowOrigin + tbVector3(kCell * f32(i), 0.0f, 0.0f), def);
        if (!cell) continue;
        cell->Update(1.0f / 60.0f);
        AddChild(cell);
        m_cellRefs[i].Set(cell);
    }
}

bool VezadIzivavBoss::BreakSpikeCovers(f32 x, int32 count, bool launch) {
    int32 k = CellIndexAt(x);
    const int32 step = IsFacingLeft() ? -1 : 1;
    bool any = false;
    for (int32 i = 0; i < count; ++i, k += step) {
        // Cell 0 is never struck: the walk runs over cells 1 to 37 only.
        if (k - 1 < 0 || k - 1 > kCellCount - 2) continue;
        if (VezadIzivavSpike* cell = GetCell(k))
            any = cell->Strike(i, IsFacingLeft(), launch, m_pillarCount > 1) || any;
    }
    return any;
}

int32 VezadIzivavBoss::CountCoveredSpikesFrom(f32 x, int32 count) const {
    int32 k = CellIndexAt(x);
    const int32 step = IsFacingLeft() ? -1 : 1;
    int32 n = 0;
    for (int32 i = 0; i < count; ++i, k += step) {
        if (k - 1 < 0 || k - 1 > kCellCount - 2) continue;
        const VezadIzivavSpike* cell = GetCell(k);
        if (cell && cell->IsCovered()) ++n;
    }
    return n;
}

int32 VezadIzivavBoss::CountCoveredSpikes() const {
    int32 n = 0;
    for (int32 i = m_firstCell; i < m_firstCell + m_liveCells && i < kCellCount; ++i) {
        const VezadIzivavSpike* cell = GetCell(i);
        if (cell && cell->IsCovered()) ++n;
    }
    return n;
}

// --- Pillars and snowballs ------------------------------------------------------------------------

VezadIzivavPillar* VezadIzivavBoss::GetPillar(int32 slot) const {
    if (slot < 0 || slot >= kPillarSlots) return nullptr;
    return static_cast<VezadIzivavPillar*>(m_pillars[slot].Get());
}

void VezadIzivavBoss::ForgetPillar(const VezadIzivavPillar* pillar) {
    for (tbActorRef& slot : m_pillars) {
        if (slot.Get() == pillar) {
            slot.Set(nullptr);
            if (m_pillarCount > 0) --m_pillarCount;
        }
    }
}

int32 VezadIzivavBoss::CountHeldSnowballs() {
    int32 n = 0;
    for (tbListNode* node = GetChildren().GetHead(); node; node = node->GetNext()) {
        auto* ball = dynamic_cast<VezadIzivavSnowball*>(node->Get<tbActor>());
        if (ball && ball->GetState() == VezadIzivavSnowball::kState_Held) ++n;
    }
    tbEnv* env = GetEnv();
    tbActor* found[32];
    const uint32 count = env ? env->FindActorsByType(32, found, VezadIzivavSnowball::kTypeKey) : 0;
    for (uint32 i = 0; i < count; ++i) {
        auto* ball = static_cast<VezadIzivavSnowball*>(found[i]);
        if (ball->GetParent() != this && ball->GetHolder() == this &&
            ball->GetState() == VezadIzivavSnowball::kState_Held) {
            ++n;
        }
    }
    return n;
}

// --- Combat hooks ---------------------------------------------------------------------------------

uint32 VezadIzivavBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead) return 0;
    const int32 state = m_state.GetState();
    const int32 type = attack.GetType();
    if (state == kState_Block || state == kState_Deflect) {
        if (type == 4 || type == 27 ||
            (type == 40 && attack.GetOrigin().y > GetPosition().y + kKelbunDownAttackOrigin)) {
            m_downAttackTimer = 0.0f;
            return kBlockedHit;
        }
    }
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x100) flags = (flags & ~0x100u) | 0x10u;
    return flags;
}

void VezadIzivavBoss::OnDamaged(const AttackData& attack) {
    if (IsDownAttackType(attack.GetType())) m_downAttackTimer = 0.0f;
    if (m_firstHit) {
        m_firstHit = false;
        m_state.SetState(kState_ScoopCharge);
    }
    if (!m_thresholdCrossed && HealthFraction() < m_phaseThreshold) {
        m_phaseTwo = true;
        m_state.SetState(kState_ScoopCharge);
        m_thresholdCrossed = true;
    }
    const int32 state = m_state.GetState();
    if (!IsFirstHero() && !m_thresholdCrossed && (state == kState_Kick || state == kState_Idle)) {
        m_state.SetState(kState_ScoopCharge);
    }
    EnemyEntity::OnDamaged(attack);
}

void VezadIzivavBoss::OnInvulnerabilityHit(const AttackData&) {
    if (m_state.GetState() != kState_Block) return;
    ++m_blockHits;
    if (m_reworked && m_blockHits > 1) m_state.SetState(kState_Deflect);
}

void VezadIzivavBoss::OnCollision(const tbCollisionContact& contact) {
    EnemyEntity::OnCollision(contact);
    tbActor* other = contact.other ? dynamic_cast<tbActor*>(contact.other->GetOwner()) : nullptr;
    if (!other || other->GetTypeKey() != kKelbunPillarTypeKey) return;
    const int32 state = m_state.GetState();
    if (state != kState_DownThrust && state != kState_ScoopCharge) return;
    for (tbActorRef& slot : m_pillars) {
        if (slot.Get() != other) continue;
        slot.Set(nullptr);
        if (m_pillarCount > 0) --m_pillarCount;
        m_pillarHit = true;
        static_cast<VezadIzivavPillar*>(other)->GetStateComponent().SetState(VezadIzivavPillar::kState_Shattered);
    }
}

// --- States ---------------------------------------------------------------------------------------

void VezadIzivavBoss::OnEnterState() {
    m_snowballThrown = false;
    const int32 state = m_state.GetState();
    if (state == kState_Idle || (state >= kState_Walk && state <= kState_Landing)) {
        EnterAttack(state);
    } else {
        EnterFrame(state);
    }
}

void VezadIzivavBoss::UpdateState() {
    // The round table takes the main sprite away from a retired seat: the flash lets go of it.
    if (!m_pAnim) m_lightningFlash.SetTargets(this, nullptr);
    const f32 dt = GetDeltaTime();
    m_stompTimer += dt;
    m_digSlashTimer += dt;
    m_downAttackTimer += dt;
    const int32 state = m_state.GetState();
    if (state == kState_Idle || (state >= kState_Walk && state <= kState_Landing)) {
        UpdateAttack(state);
    } else {
        UpdateFrame(state);
    }
}

void VezadIzivavBoss::OnExitState() {
    // The switch has happened when this runs: the state left is the previous one.
    const int32 leaving = m_state.GetPreviousState();
    if (leaving == kState_Block || leaving == kState_Deflect) SetBodyAttack(kBodyAttack);
    if (leaving == kState_HitWall || leaving == kState_ScoopSwing) SetAccelerationX(0.0f);
    if (leaving == kState_Tremble && m_pAnim) m_pAnim->SetOffset(m_savedOffset);
    EnemyEntity::OnExitState();
}

void VezadIzivavBoss::MakeWolves() {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (int32 i = 0; i < kWolfCount; ++i) {
        const WolfPlace& place = kKelbunWolfPlaces[i];
        const tbVector3 at = GetPosition() + tbVector3(0.0f, -kCell, 0.0f) + place.offset;
        auto* wolf = new (std::nothrow) DireWolf(env, nullptr, at, tbVector3(place.right ? 1.0f : -1.0f, 1.0f, 1.0f));
        if (!wolf) continue;
        wolf->SetCullMode(kCull_Never);
        wolf->SetFollowBoss(this);
        if (tbAnimComponent* sprite = wolf->GetAnim()) {
            tbVector3 o = sprite->GetOffset();
            o.z = place.depth;
            sprite->SetOffset(o);
        }
        wolf->GetStateComponent().SetState(i == 2 ? int32(DireWolf::kWolfState_Run) : int32(DireWolf::kWolfState_Wait));
        env->AddActor(wolf);
        m_wolves[i].Set(wolf);
    }
}

void VezadIzivavBoss::EnterFrame(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Leap: m_state.SetState(kState_Tremble); break;
        case kState_Fling: m_state.SetState(kState_Flung); break;
        case kState_Waiting: EnterWaiting(screen); break;
        case kState_Intro:
            if (!IsAlchemist() && !IsKing()) FaceTarget(0.0f);
            PlayMain(IsKing() ? "idleBackKneel" : "idle", -1);
            PlayerUtil::ResetAllActive();
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            SetGravity(kKelbunGravity);
            break;
        case kState_StartPause: EnterStartPause(); break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_Death: EnterDeath(screen); break;
        case kState_DeadOnGround:
            m_deathFlash.Trigger(false);
            if (m_roundTable) SetArenaDeathValues();
            break;
        case kState_LevelEnd:
            if (screen) screen->RestartLevel(false);
            break;
        case kState_Flung: EnterFlung(); break;
        case kState_FlungFall: SetGravity(kKelbunGravity); break;
        case kState_RoundTableNpc: EnterRoundTableNpc(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void VezadIzivavBoss::EnterWaiting(gkEnv* screen) {
    SetGravity(0.0f);
    if (!m_skipIntro && (IsAlchemist() || IsKing())) FaceRight();
    if (IsKing()) {
        if (m_pAnim) {
            m_pAnim->SetAnimResource(kKneelBundle);
            m_pAnim->PlaySequence("idleBackKneel", -1, 1.0f, true);
        }
        if (m_skipIntro) {
            if (m_pAnim) m_pAnim->SetVisible(true);
            if (screen && screen->GetSpawnManager()) {
                const tbVector3 start = screen->GetSpawnManager()->GetMarkerPosition("player_start") +
                                        tbVector3(0.0f, kKelbunPlayerStartRise, 0.0f);
                PlayerUtil::SetPositionAllActive(start.x, start.y, start.z, kKelbunPlayerSpacing, 0);
                screen->MoveCameraTo(start);
            }
        }
        MakeWolves();
    }
}

void VezadIzivavBoss::EnterStartPause() {
    if (IsKing()) {
        const char* path = BodySwap::GetVariantPath(kBundleEntry, 0);
        if (m_pAnim) m_pAnim->SetAnimResource(path ? path : kBundle);
    }
    PlayMain("idle", -1);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kKelbunMusic);
    SetGravity(kKelbunGravity);
    FaceTarget(0.0f);
    if (IsKing()) {
        FaceLeft();
        if (auto* wolf = static_cast<DireWolf*>(m_wolves[2].Get())) {
            wolf->FaceLeft();
            wolf->StartHowl();
        }
    }
    if (g_sessionManager.IsFlagSet(kKelbunOneHealthSessionFlag)) PlayerUtil::SetHealthAllActive(IsKing() ? 2.0f : 1.0f);
}

void VezadIzivavBoss::EnterFightStart(gkEnv* screen) {
    g_sessionManager.SetBossFightFlags(true, true);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(kKelbunFightMeterRate);
    if (screen) screen->SetBossReward(GetMoneyValue() & 0xFFFF, false);
    if (m_pAnim) m_pAnim->LockFrames();
    if (IsKing()) {
        g_saveSlot.uProgressFlags |= kKelbunKingSeenFlag;
        // The wolves of the opening join the fight.
        for (int32 i = 0; i < 2; ++i) {
            if (auto* wolf = static_cast<DireWolf*>(m_wolves[i].Get())) wolf->SetFollowBoss(nullptr);
        }
    }
    if (m_roundTable) {
        SetHardLayerFilter(0, 0);
    } else if (screen) {
        screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, 0);
        gkEnvRooms::WallsDef walls;
        walls.sides = gkEnv::kWall_Top;
        walls.collisionData = 32;
        if (m_reworked) screen->AddScreenWalls(walls);
    }
    m_combat.SetMasks(kKelbunDefenseMask, kKelbunAttackMask);
    SetBodyAttack(kBodyAttack);
    m_walkCount = 0;
    FaceTarget(0.0f);
    SetGravity(kKelbunGravity);
    m_comboIndex = 0;
    m_state.SetState(kState_Idle);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape bounds;
        camera->GetBoundsAtPoint(bounds, GetPosition(), true);
        camera->SetBoundsOverride(bounds);
        m_arenaCentre = bounds.GetCenterRef();
    }
}

void VezadIzivavBoss::EnterDeath(gkEnv* screen) {
    SpawnEssence();
    if (m_roundTable) {
        SetHardLayerFilter(1, 0);
        for (int32 i = 0; i < kCellCount; ++i) {
            if (VezadIzivavSpike* cell = GetCell(i))
                cell->GetStateComponent().SetState(VezadIzivavSpike::kState_Removed);
        }
    }
    PlayMain("death", -1);
    if (IsKing()) g_saveSlot.uProgressFlags |= kKelbunKingBeatenFlag;
    for (tbListNode* node = GetChildren().GetHead(); node; node = node->GetNext()) {
        auto* ball = dynamic_cast<VezadIzivavSnowball*>(node->Get<tbActor>());
        if (ball) ball->GetStateComponent().SetState(kKelbunHeldSnowballState);
    }
    m_combat.SetDead(true);
    m_dead = true;
    m_combat.SetMasks(0, 0);
    if (screen) screen->OnLevelExit();
    PlaySound(kKelbunSound_Die);
    const bool cameraLeft = GetCameraPosition().x < GetPosition().x;
    if (cameraLeft) {
        FaceRight();
    } else {
        FaceLeft();
    }
    SetVelocityVec(tbVector3(cameraLeft ? -kKelbunDeathSpeedX : kKelbunDeathSpeedX, kKelbunDeathSpeedY, 0.0f));
    SetGravity(kKelbunGravity);
    const tbVector3 v = Velocity();
    auto* tool =
        new (std::nothrow) VezadIzivavGorvin(GetEnv(), nullptr, GetPosition(), tbVector3(0.8f * v.x, 1.1f * v.y, 0.0f));
    if (tool && GetEnv()) GetEnv()->AddActor(tool);
    m_deathFlash.Trigger(true);
    if (m_roundTable) {
        if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
        if (tool && tool->GetBody()) tool->GetBody()->SetCollisionFilter(0, 0);
    }
}

void VezadIzivavBoss::EnterFlung() {
    FaceLeft();
    if (m_eating) {
        m_eating->SetFollowTarget(&GetTransform(), 0);
        m_eating->SetVisible(true);
        m_eating->PlaySequence("flung", -1, 1.0f, true);
    }
    if (m_pAnim) m_pAnim->SetVisible(false);
    PlaySound(kKelbunSound_Jump);
    SetVelocityVec(tbVector3(kKelbunFlingX, kKelbunFlingY, 0.0f));
    SetGravity(kKelbunGravity);
}

void VezadIzivavBoss::EnterRoundTableNpc() {
    if (m_eating) {
        m_eating->PlaySequence("idleStanding", -1, 1.0f, true);
        tbVector3 o = m_eating->GetOffset();
        o.z = 1.8f;
        m_eating->SetOffset(o);
    }
    SetVelocityX(0.0f);
    AddGuestTalk(m_eating ? m_eating : m_pAnim, "RoundTableNPC_KBK", kKelbunNpcTalkDistance);
}

void VezadIzivavBoss::UpdateFrame(int32 state) {
    gkEnv* screen = GetScreen();
    const f32 t = m_state.GetTimeInState();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (state) {
        case kState_Waiting:
            if (!screen || screen->GetCurrentRoom().ContainsPoint(m_home)) m_state.SetState(kState_Intro);
            break;
        case kState_Intro: {
            PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kKelbunWalkToEdge);
            if (IsKing() && m_state.PassedTime(kKelbunCoronationAt)) PlayMain("idleBackCoronation", -1);
            if (m_state.PassedTime(kKelbunIntroWait)) {
                if (m_skipIntro) {
                    PlayerUtil::ReleaseAllButtonsAllActive();
                    m_state.SetState(m_stateAfterIntro);
                    break;
                }
                m_dialogueOpen = dialogue.ShowDialogue("KbK_BossIntro_01", true, false);
                m_introShown = true;
            }
            if (!m_introShown || t < kKelbunIntroWait) break;
            if (m_dialogueOpen && dialogue.HasEntry("FaceP")) {
                if (IsAlchemist()) FaceLeft();
                if (IsKing()) {
                    const char* path = BodySwap::GetVariantPath(kBundleEntry, 0);
                    if (m_pAnim) m_pAnim->SetAnimResource(path ? path : kBundle);
                    PlayMain("idle", -1);
                    FaceLeft();
                }
            }
            if (!m_dialogueOpen || dialogue.IsFinished() || dialogue.IsAtEnd()) {
                if (IsAlchemist()) FaceLeft();
                PlayerUtil::ReleaseAllButtonsAllActive();
                m_state.SetState(m_stateAfterIntro);
            }
            break;
        }
        case kState_StartPause:
            if (m_state.PassedTime(kKelbunMeterAt)) BindHealthMeter(kKelbunMeterRate);
            if (IsKing() && m_state.PassedTime(kKelbunKingFaceAt)) FaceTarget(0.0f);
            if (t > kKelbunStartPause) m_state.SetState(kState_FightStart);
            break;
        case kState_Death: {
            const tbVector3 v = Velocity();
            if (IsOnGround() && v.y <= 0.0f && v.x != 0.0f) {
                SetVelocityVec(tbVector3());
                SetAccelerationX(0.0f);
                PlayMain("deathLand", 1);
                PlaySound(kKelbunSound_Stomp);
                TriggerEssence();
            }
            if (IsDeathFinished(-1)) m_state.SetState(kState_DeadOnGround);
            break;
        }
        case kState_DeadOnGround: {
            if (IsOnGround() && Velocity().x != 0.0f) {
                PlaySound(kKelbunSound_Stomp);
                SetVelocityVec(tbVector3());
                SetAccelerationX(0.0f);
                PlayMain("deathLand", 1);
            }
            if (CelebrateDefeat(kKelbunDeadWait)) {
                m_state.SetState(m_roundTable ? int32(kState_Hanging) : int32(kState_LevelEnd));
            }
            break;
        }
        case kState_Flung:
            if (Velocity().y <= 0.0f) m_state.SetState(kState_FlungFall);
            break;
        case kState_FlungFall:
            if (IsOnGround()) {
                PlaySound(kKelbunSound_Land);
                m_state.SetState(kState_RoundTableNpc);
            }
            break;
        case kState_RoundTableNpc: FaceTarget(0.0f); break;
        default: EnemyEntity::UpdateState(); break;
    }
}
