#include "bosses/DoderUvedirBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/DoderUvedirTurtle.h"
#include "bosses/DoroDoduzuGround.h"
#include "bosses/MeteorProjectile.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "core/tbAssert.h"
#include "effects/AnimTrailComponent.h"
#include "enemies/DirtProjectile.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/KnockbackComponent.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

using RivalKnight = DoderUvedirBoss;

const AttackDef RivalKnight::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef RivalKnight::kDigSlashAttack = {1.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 3, 5, 0.0f, 1.25f, 0x1000,
                                                nullptr, 0.0f};
const AttackDef RivalKnight::kDownThrustAttack = {2.0f,    32.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.25f, 0x2,
                                                  nullptr, 0.0f};
const AttackDef RivalKnight::kDarkWaveAttack = {1.0f,    32.0f, {1.0f, 0.0f, 0.0f}, 2, 2, 0.0f, 0.25f, 0x1002,
                                                nullptr, 0.0f};
const AttackDef RivalKnight::kFeatherAttack = {1.0f, 32.0f, {1.0f, 0.0f, 0.0f}, 2, 2, 0.0f, 0.25f, 0x2, nullptr, 0.0f};

namespace {
constexpr f32 kPlainsHealth = 12.0f, kPlainsCoopHealth = 24.0f;
constexpr f32 kMountedPlainsHealth = 16.0f, kMountedPlainsCoopHealth = 28.0f;
/// His health is his variant's (kVariants, by the spawn point's boss type); a campaign's row
/// holds the health of the variant a spawn point without a boss type gives there. The reaper's
/// and king's knight rides his turtle.
constexpr BossEntity::DefTable kDoderUvedirDefs = {
    {kPlainsHealth, kPlainsCoopHealth, RivalKnight::kPalette, 0},
    {kPlainsHealth, kPlainsCoopHealth, RivalKnight::kPalette, 0},
    {kMountedPlainsHealth, kMountedPlainsCoopHealth, RivalKnight::kPalette, 1},
    {kMountedPlainsHealth, kMountedPlainsCoopHealth, RivalKnight::kPalette, 1}};
}  // namespace

const RivalKnight::VariantRow RivalKnight::kVariants[kVariantCount] = {
    {"FNK_Plains_BossIntro_01", kPlainsHealth, kPlainsCoopHealth},
    {"FNK_Map_BossIntro_01", 20.0f, 30.0f},
    {"FNK_Tower_BossIntro1_01", 20.0f, 30.0f},
    {"FNK_Plains_BossIntro_01", kMountedPlainsHealth, kMountedPlainsCoopHealth},
    {"FNK_Tower_BossIntro_01", 20.0f, 30.0f},
};

namespace {
constexpr f32 kDoderUvedirBossNone = -1.0f;
}  // namespace

//                                             0     1      2     3     4     5      6      7      8      9      10     11
const RivalKnight::FightStartRow RivalKnight::kFightStart[kVariantCount] = {
    {{0.5f, 4.0f, 4.5f, 8.0f, 8.0f, 18.0f, kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone,
      kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone}},  // plains
    {{0.5f, 4.0f, 4.5f, 8.0f, 8.0f, 18.0f, kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone,
      kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone}},  // map
    {{0.5f, 1.25f, 3.5f, 5.0f, 2.0f, 17.0f, kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone,
      kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone}},  // tower
    {{0.5f, 4.0f, 5.0f, 8.0f, 3.0f, 18.0f, kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone, 4.0f,
      12.0f, 5.0f}},  // plains, mounted
    {{0.5f, 1.25f, 60.0f, 5.0f, 3.0f, 17.0f, kDoderUvedirBossNone, kDoderUvedirBossNone, kDoderUvedirBossNone, 4.0f,
      12.0f, 5.0f}},  // tower, mounted
};

const RivalKnight::FeatherRow RivalKnight::kFeathers[7] = {
    {1.6f, -1.2f, 33.0f, -33.0f, 1, false, true, false},  {1.6f, 1.2f, 33.0f, 33.0f, 1, false, false, false},
    {-1.6f, -1.2f, -33.0f, -33.0f, 1, true, true, false}, {-1.6f, 1.2f, -33.0f, 33.0f, 1, true, false, false},
    {-3.2f, 0.0f, -33.0f, 0.0f, 0, true, false, false},   {3.2f, 0.0f, 33.0f, 0.0f, 0, false, false, false},
    {0.0f, -2.4f, 0.0f, -33.0f, 0, false, false, true},
};

const RivalKnight::MeteorRow RivalKnight::kMeteors[6] = {
    {-14.400001f, -1.0f, false, 0.2f}, {1.6f, -1.0f, false, 0.95f}, {14.400001f, 1.0f, false, 0.2f},
    {-1.6f, 1.0f, false, 0.95f},       {-8.0f, -1.0f, true, 0.2f},  {8.0f, 1.0f, true, 0.0f},
};

namespace {

constexpr uint32 kDoderUvedirBossCategory = kPhysCategory_Enemy, kDoderUvedirBossMask = kPhysMask_SolidNoSoft;
constexpr uint32 kDoderUvedirBossBossFlags = 0xC01C;
constexpr f32 kDoderUvedirBossAnimDepth = 2.0f;
constexpr int32 kDoderUvedirBossHubState = 117;
constexpr int32 kDoderUvedirBossHeroReaper = 2, kDoderUvedirBossHeroKing = 3, kDoderUvedirBossHeroAlchemist = 1;
constexpr int32 kSkipIntroFlag = 233;
constexpr int32 kAchievementSpecialKill = 38, kAchievementSparkKill = 37;
constexpr uint64 kDoderUvedirBossFlag_Special = 0x1000, kDoderUvedirBossFlag_FromOrigin = 0x2;
constexpr int32 kDoderUvedirBossMaxMeteors = 2, kDoderUvedirBossMaxClods = 64;

enum DoderUvedirBossSound : int32 {
    kDoderUvedirBossSound_Die = 103,
    kDoderUvedirBossSound_Laugh = 104,
    kDoderUvedirBossSound_ThrustImpact = 110,
    kDoderUvedirBossSound_Bounce = 310,
    kDoderUvedirBossSound_WaveFire = 100,
    kDoderUvedirBossSound_WaveHit = 102,
    kDoderUvedirBossSound_Runaway = 194,
};

}  // namespace

int32 RandomRangeInt(int32 min, int32 max) {
    if (max < min) return min;
    const uint32 count = uint32(int64(max) - int64(min) + 1);
    return int32(int64(min) + int64(tbRandom::Next() % count));
}

// --- Tables ---------------------------------------------------------------------------------------

int32 DoderUvedirBoss::RemapVariant(int32 heroType, int32 bossType) {
    if (bossType < 0 || bossType >= kVariantCount) {
        tbLog("DoderUvedirBoss: \"bossType\" %d is not a variant; taken as 0\n", bossType);
        bossType = 0;
    }
    if (heroType == kDoderUvedirBossHeroReaper || heroType == kDoderUvedirBossHeroKing) return bossType == 2 ? 4 : 3;
    return bossType;
}

void DoderUvedirBoss::DirtClodLaunch(int32 i, int32 a, int32 b, tbVector3* offset, tbVector3* velocity) {
    if (offset) *offset = tbVector3(1.4f + 0.1f * f32(i), -1.2f, 0.0f);
    if (velocity) {
        *velocity =
            tbVector3(4.0f + f32((b + i) % 3) * 1.5f + f32(i % 4) * 5.0f, f32((a + i) % 3) * 2.0f + 38.0f, 0.0f);
    }
}

tbVector3 DoderUvedirBoss::SummonClodPoint(const tbVector3& centre, f32 progress, int32 clodsLeft) {
    f32 a = 3.14159265f * progress;
    if (clodsLeft % 2 == 0) a = -a;
    return centre + tbVector3(27.2f * std::sin(a), 16.0f * std::cos(a), 0.0f);
}

tbVector3 DoderUvedirBoss::StompClodPoint(const tbShape& box, int32 k, int32 i, bool left) {
    const tbVector3 lo = box.GetMin(), hi = box.GetMax();
    const f32 inset = 2.4f + 4.0f * f32(k) + 1.28f * f32(i);
    tbVector3 p = left ? tbVector3(lo.x + inset, hi.y + 2.4f, 0.0f) : tbVector3(hi.x - inset, hi.y + 3.2f, 0.0f);
    if (i == 1) p.y += (k % 2 == 1) ? 1.4f : -1.4f;
    return p;
}

// --- Construction ---------------------------------------------------------------------------------

DoderUvedirBoss::DoderUvedirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kDoderUvedirDefs), m_lightning(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = true;
    const int32 hero = int32(g_saveSlot.uPlayerType);
    const int32 spawnType = spawnPoint ? spawnPoint->GetPropertyInt("bossType", 0) : 0;
    m_bossType = RemapVariant(hero, spawnType);
    if (IsAltCampaign() && m_bossType == 4) {
        tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
        m_stainedGlassLayer = layers ? layers->GetLayerIndex("PF_BGStainedGlass") : -1;
    }
    m_state.SetState(kState_Wait);

    const char* variant = BodySwap::GetVariantPath(kBundleRecord, 0);
    const char* bundle =
        tbGameFlow::GetState() == kDoderUvedirBossHubState ? kHubBundle : (variant ? variant : kBundle);
    MakeSprite(bundle, tbVector3(0.0f, 0.0f, kDoderUvedirBossAnimDepth));
    Play("idle", -1);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 3.0f, 0, kDoderUvedirBossCategory)) {
        body->SetCollisionFilter(kDoderUvedirBossCategory, kDoderUvedirBossMask);
        body->SetFriction(1.0f);
    }
    SetGravity(kGravity);
    const VariantRow& row = kVariants[m_bossType];
    m_combat.Init(env, m_pAnim, PlayerUtil::IsCoop() ? row.coopHealth : row.health, 0, 0);
    SetTouchAttack(false);
    SetAttack(kBodyAttack);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    SetEnemyFlags(kDoderUvedirBossBossFlags);
    // Where he stands once his body is made (its centre, not the feet he was spawned at): the
    // scenes put him back here, and a feet position would sink him into the floor.
    m_homePosition = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);

    gkEnv* screen = GetScreen();
    const f32 spawnValue = spawnPoint ? std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = spawnValue >= 1.0f || (screen && screen->IsModeChallenge());
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        tbShape room;
        camera->GetBoundsAtPoint(room, position, true);
        m_arenaCenter = room.GetCenterRef();
    } else {
        m_arenaCenter = position;
    }
    if (IsAltCampaign()) m_hitRecoverTime = 0.4f;

    if (m_pAnim) {
        m_trail = new (std::nothrow) AnimTrailComponent(m_pAnim, bundle, "dodge");
        if (m_trail) {
            m_trail->SetEnabled(false);
            AddComponent(m_trail, true);
        }
    }
    if (!m_skipIntro && m_bossType == 1 && (g_saveSlot.uMapEncounterFlags & 0x40u) == 0) {
        m_introLock = true;
        PlayerUtil::SetInputEnabledAllActive(false);
        PlayerUtil::SetVisibleAllActive(false);
        PlayerUtil::MoveAllActiveBy(-12.8f, 0.0f, 0.0f);
    }
    if (IsAltCampaign() && m_bossType == 4) {
        m_groundPieceCount = 0;
        if (env) {
            DoroDoduzuGround::CreateTowerRow(env, position, tbVector3(4.8f, 3.2f, 0.0f), false,
                                             DoroDoduzuGround::kStyle_Tower);
        }
        tbActor* found[kGroundCount] = {};
        const uint32 n = env ? env->FindActorsByType(kGroundCount, found, kGroundTypeKey) : 0;
        // A level with another number of pieces is bad data: the fight goes on with those found.
        if (n != uint32(kGroundCount) || (env && env->CountActorsByType(kGroundTypeKey) != uint32(kGroundCount))) {
            tbLog("DoderUvedirBoss: the tower arena needs %d ground pieces, %u found\n", kGroundCount,
                  env ? env->CountActorsByType(kGroundTypeKey) : 0u);
        }
        for (uint32 i = 0; i < n && i < uint32(kGroundCount); ++i) m_groundPieces[m_groundPieceCount++].Set(found[i]);
        CreateTurtle(0);
    }
    if (hero == kDoderUvedirBossHeroAlchemist && g_sessionManager.IsFlagSet(kSkipIntroFlag)) m_skipIntro = true;
    if (m_pAnim) m_animRestOffset = m_pAnim->GetOffset();
    ApplyDifficulty();
}

DoderUvedirBoss::~DoderUvedirBoss() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_deathFlash);
}

DoderUvedirBoss* DoderUvedirBoss::SpawnBustIn(const tbVector3& position) {
    gkEnv* env = g_currentEnv;
    if (!env) return nullptr;
    tbVector3 at = position;
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) {
        if (tbSpawnManager* spawns = env->GetSpawnManager()) at = spawns->GetMarkerPosition("fnk_bust_in");
    }
    auto* boss = new (std::nothrow) DoderUvedirBoss(env, nullptr, at);
    if (!boss) return nullptr;
    boss->SetCullMode(tbActor::kCull_Never);
    env->AddActor(boss);
    boss->m_state.SetState(kState_HubBurstIn);
    boss->SetPosition(at);
    return boss;
}

DoderUvedirTurtle* DoderUvedirBoss::GetTurtle() const { return static_cast<DoderUvedirTurtle*>(m_turtle.Get()); }

// --- Helpers --------------------------------------------------------------------------------------

void DoderUvedirBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool DoderUvedirBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

bool DoderUvedirBoss::OnNodeFrame(const char* node) const {
    if (!m_pAnim) return false;
    const int32 next = m_pAnim->PeekFrameAfter(m_state.GetDeltaTime());
    return m_pAnim->GetBoolNode(node, false, next);
}

void DoderUvedirBoss::Sound(int32 event) { PlaySound(event); }

void DoderUvedirBoss::SetAttack(const AttackDef& def, uint64 extraFlags) {
    AttackDef attack = def;
    attack.m_flags |= extraFlags;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void DoderUvedirBoss::SetAnimPalette(int32 palette) {
    m_animPalette = palette;
    if (m_pAnim && PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    }
}

void DoderUvedirBoss::StartPaletteFlash(f32 phase) {
    m_flashStepTimer = 0.01f;
    m_flashPhaseTimer = phase;
    m_flashPaused = false;
}

void DoderUvedirBoss::StopPaletteFlash() {
    SetAnimPalette(kPalette);
    m_flashStepTimer = 0.0f;
}

void DoderUvedirBoss::SetAnimDepth(f32 z) {
    if (!m_pAnim) return;
    tbVector3 o = m_pAnim->GetOffset();
    o.z = z;
    m_pAnim->SetOffset(o);
}

void DoderUvedirBoss::MoveByRunSpeed() {
    if (m_pBody) m_pBody->AddMovementX(m_runSpeed);
}

void DoderUvedirBoss::DecayRunSpeed(f32 rate) {
    const f32 step = rate * m_state.GetDeltaTime();
    if (m_runSpeed > 0.0f) {
        m_runSpeed = std::fmax(0.0f, m_runSpeed - step);
    } else if (m_runSpeed < 0.0f) {
        m_runSpeed = std::fmin(0.0f, m_runSpeed + step);
    }
}

f32 DoderUvedirBoss::TargetDX() { return GetTarget() ? GetTargetPosition().x - GetPosition().x : 0.0f; }

f32 DoderUvedirBoss::TargetDistanceX() { return GetTarget() ? std::fabs(TargetDX()) : 1.0e6f; }

void DoderUvedirBoss::RaiseCooldowns(f32 seconds) {
    for (int32 i : {3, 4, 5, 6, 7, 8, 9, 11}) m_timers[i] = std::fmax(m_timers[i], seconds);
}

void DoderUvedirBoss::TurtleCommand(int32 command) {
    if (DoderUvedirTurtle* turtle = GetTurtle()) turtle->Command(command);
}

bool DoderUvedirBoss::IsRiding() const {
    const DoderUvedirTurtle* turtle = GetTurtle();
    return IsAltCampaign() && turtle && turtle->IsRidden();
}

void DoderUvedirBoss::SetRiding(bool riding) {
    if (DoderUvedirTurtle* turtle = GetTurtle()) turtle->SetRidden(riding);
}

void DoderUvedirBoss::GetRidePosition(tbVector3* out) const {
    if (!out) return;
    if (const DoderUvedirTurtle* turtle = GetTurtle()) {
        turtle->GetStandingPoint(out);
        if (m_pAnim) *out -= m_pAnim->GetOffset();
    } else {
        *out = GetPosition();
    }
}

void DoderUvedirBoss::SnapToMount() {
    const DoderUvedirTurtle* turtle = GetTurtle();
    if (!turtle || !turtle->IsRidden()) return;
    tbVector3 p;
    GetRidePosition(&p);
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void DoderUvedirBoss::RequestRestart() {
    if (m_restartRequested) return;
    m_restartRequested = true;
    if (gkEnv* screen = GetScreen()) screen->RestartLevel(false);
}

void DoderUvedirBoss::CreateTurtle(int32 mode) {
    TB_ASSERT(GetTurtle() == nullptr && "m_pTurtle == NULL");
    if (GetTurtle() || !GetEnv()) return;
    tbVector3 at = GetPosition() + (m_pAnim ? m_pAnim->GetOffset() : tbVector3()) - tbVector3(4.8f, 0.0f, 0.0f);
    tbGameCamera* camera = GetEnv()->GetGameCamera();
    if (mode == 2 && camera) at.x = camera->GetBoundsOverride().GetMax().x + 6.4f;
    if (mode == 1) at = GetPosition() + tbVector3(-1.0f, -16.0f, 0.0f);
    auto* turtle = new (std::nothrow) DoderUvedirTurtle(GetEnv(), at, tbVector3(-1.0f, 0.0f, 0.0f), this);
    if (!turtle) return;
    m_turtle.Set(turtle);
    GetEnv()->AddActor(turtle, true);
    if (mode == 2) {
        turtle->GoTo(GetPosition() + (m_pAnim ? m_pAnim->GetOffset() : tbVector3()) - tbVector3(4.8f, 0.0f, 0.0f));
    } else {
        turtle->FaceLeft();
    }
    if (m_bossType == 4) turtle->SetTowerFlag(true);
    // The tower turtle digs at the hero from its scuttle.
    turtle->SetChargesAllowed(m_bossType == 4);
}

bool DoderUvedirBoss::LandOnTurtle() {
    DoderUvedirTurtle* turtle = GetTurtle();
    if (!turtle || turtle->IsRidden() || GetVelocity().y > 0.0f) return false;
    tbVector3 stand;
    GetRidePosition(&stand);
    const tbVector3 p = GetPosition();
    if (p.y > stand.y || p.y < stand.y - 3.2f || std::fabs(p.x - stand.x) > 1.6f) return false;
    SetRiding(true);
    if (GetState() != kState_PlainsFloorBreak) TurtleCommand(9);
    TurtleCommand(4);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    Play("idle", -1);
    Sound(246);
    return true;
}

bool DoderUvedirBoss::LandOnTurtleTop() {
    DoderUvedirTurtle* turtle = GetTurtle();
    if (!turtle || turtle->IsRidden() || GetVelocity().y > 0.0f) return false;
    tbVector3 stand;
    GetRidePosition(&stand);
    const tbVector3 p = GetPosition();
    if (p.y > stand.y || p.y < stand.y - 3.2f || std::fabs(p.x - stand.x) > 3.2f) return false;
    SetRiding(true);
    TurtleCommand(4);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    Play("idle", -1);
    if (GetState() != kState_ThrustFromMount) turtle->ClearRiderOffset();
    Sound(193);
    return true;
}

void DoderUvedirBoss::SpawnDarkWave(bool fast, bool diagonal, f32 height) {
    Sound(kDoderUvedirBossSound_WaveFire);
    ProjectileParams params;
    params.anbPath = m_pAnim ? m_pAnim->GetPath() : kBundle;
    params.animName = diagonal ? "darkWaveBall45" : "darkWaveBall";
    params.palette = kPalette;
    params.attackMask = (IsAltCampaign() && !diagonal) ? 7 : 5;
    params.collisionMask = diagonal ? 1 : 0;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.hitSound = kDoderUvedirBossSound_WaveHit;
    params.lifetime = 60.0f;
    params.flags = 0x419;
    params.attack = kDarkWaveAttack;
    tbVector3 v = diagonal ? tbVector3(10.0f, -10.0f, 0.0f) : tbVector3(16.0f, 0.0f, 0.0f);
    if (fast) {
        v.x += 6.0f;
        if (diagonal) v.y -= 8.0f;
    }
    v.x = ApplyFacing(v.x);
    tbVector3 at;
    if (diagonal && m_pAnim) {
        at =
            GetPosition() + m_pAnim->GetNodePosition("proj_point") + m_pAnim->GetOffset() - tbVector3(0.0f, 0.8f, 0.0f);
        at.z = GetPosition().z;
    } else {
        at = GetPosition() + tbVector3(ApplyFacing(3.5f), height - 1.2f, 0.0f);
    }
    auto* ball = new (std::nothrow) Projectile(GetEnv(), at, v, params);
    if (ball && GetEnv()) GetEnv()->AddActor(ball);
}

// --- Per frame ------------------------------------------------------------------------------------

void DoderUvedirBoss::Update(float dt) {
    BossEntity::Update(dt);
    if (IsAltCampaign() && IsRiding()) SnapToMount();
}

void DoderUvedirBoss::UpdateTimers(f32 dt) {
    for (f32& timer : m_timers) {
        if (timer > 0.0f) timer = std::fmax(0.0f, timer - dt);
    }
    if (!IsAltCampaign()) return;
    if (m_bossType == 4) UpdateStainedGlass(dt);
    if (!IsRiding()) {
        if (m_bossType == 3 && m_combat.GetHealthFraction() <= 0.5f && m_turtleCallTimer > 6.0f && m_mountCount == 0) {
            m_turtleCallTimer = 6.0f;
        }
        m_turtleCallTimer -= dt;
    } else {
        m_turtleCallTimer = m_bossType == 4 ? 18.0f : 34.0f;
    }
}

void DoderUvedirBoss::UpdateFlash(f32 dt) {
    if (m_flashStepTimer <= 0.0f) return;
    const bool paused = m_flashPaused;
    if (m_flashPhaseTimer > 0.0f) {
        m_flashPhaseTimer -= dt;
        if (m_flashPhaseTimer <= 0.0f) {
            m_flashPaused = !m_flashPaused;
            m_flashPhaseTimer = tbRandom::Range(0.3f, 0.7f);
        }
    }
    if (paused) {
        SetAnimPalette(kPalette);
        return;
    }
    m_flashStepTimer -= dt;
    if (m_flashStepTimer <= 0.0f) {
        SetAnimPalette(m_animPalette == kFlashPaletteA ? kFlashPaletteB : kFlashPaletteA);
        m_flashStepTimer = 1.0f / 15.0f;
    }
}

void DoderUvedirBoss::EnterIdle() {
    Play("idle", -1);
    SetGravity(kGravity);
    SetAttack(kBodyAttack);
    const tbVector3 p(GetPosition().x, m_homePosition.y, m_homePosition.z);
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
    m_runSpeed = 0.0f;
}

void DoderUvedirBoss::OnEnterState() {
    const int32 s = GetState();
    const int32 previous = m_state.GetPreviousState();
    m_fired = false;
    switch (s) {
        case kState_Idle: EnterIdle(); return;
        case kState_Death: EnterDeath(); return;
        case kState_Defeated: EnterDefeated(); return;
        case kState_Leave: return;
        case kState_RunAway:
            Play("run", -1);
            FaceRight();
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            if (m_pBody) m_pBody->RemoveMaskBits(kPhysCategory_Level);
            Sound(kDoderUvedirBossSound_Runaway);
            if (HasTurtle()) TurtleCommand(2);
            return;
        case kState_FightStart:
            EndCompanion();
            EnterFightStart();
            return;
        default: break;
    }
    if (s >= kState_Run && s <= kState_WingsClose) {
        EnterFight(s, previous);
    } else if (s >= kState_Ride && s <= kState_MountedWave) {
        EnterMounted(s, previous);
    } else if (IsSceneState(s)) {
        EnterScene(s, previous);
    } else {
        BossEntity::OnEnterState();
    }
}

void DoderUvedirBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    UpdateTimers(dt);
    UpdateFlash(dt);
    const int32 s = GetState();
    const f32 t = m_state.GetTimeInState();
    switch (s) {
        case kState_Idle:
        case kState_FightStart: return;
        case kState_Death: UpdateDeath(); return;
        case kState_Defeated: UpdateDefeated(); return;
        case kState_Leave:
            if (t >= ((m_bossType == 0 || m_bossType == 3) ? 2.0f : 0.0f)) RequestRestart();
            return;
        case kState_RunAway: {
            const tbVector3 p = GetPosition() + tbVector3(32.0f * dt, 0.0f, 0.0f);
            SetPosition(p);
            if (m_pBody) m_pBody->SetPosition(p);
            if (!IsOnScreen(4.0f)) m_state.SetState(kState_Leave);
            return;
        }
        default: break;
    }
    if (s >= kState_Run && s <= kState_WingsClose) {
        if (UpdateFight(s, dt, t)) return;
    } else if (s >= kState_Ride && s <= kState_MountedWave) {
        if (UpdateMounted(s, dt, t)) return;
    } else if (IsSceneState(s)) {
        UpdateScene(s, dt, t);
        return;
    }
    BossEntity::UpdateState();
}

void DoderUvedirBoss::OnExitState() {
    // The state component has already switched when it reports the exit: the state left is the
    // previous one, the state entered the current one.
    const int32 s = m_state.GetPreviousState();
    const int32 next = GetState();
    if (s == kState_ThrustStuck || s == kState_AirWave || s == kState_WingsClose || s == kState_WaveJump45) {
        SetGravity(kGravity);
    }
    if ((s == kState_MountedSummon || s == kState_MountedStomp) && m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
    if (s == kState_Dodge || s == kState_Teleport || s == kState_TeleportWave || s == kState_Mount) {
        m_combat.SetAttackEnabled(true);
        if (m_trail) m_trail->StartTimer(0.1333333f);
    }
    if (s == kState_IntroEnd || s == kState_Teleport || s == kState_TeleportWave) StopPaletteFlash();
    if (s == kState_Pounce || s == kState_ThrustJump ||
        (IsAltCampaign() && (s == kState_DownThrust || s == kState_ThrustFromMount))) {
        m_combat.RemoveAttackMask(2);
    }
    if (s == kState_ThrustFromMount || (s == kState_ThrustJump && next == kState_Hurt))
        SetAnimDepth(kDoderUvedirBossAnimDepth);
    if (s == kState_Laugh) m_timers[2] = IsAltCampaign() ? 10.0f : 5.0f;
    if (s == kState_DigSlash) m_digSlashReactive = false;
    if (s == kState_WingsClose) {
        m_wingsOut = false;
        m_runSpeed = 0.0f;
    }
    ExitFight(s, next);
    if (IsSceneState(s)) ExitScene(s);
}

// --- Hits -----------------------------------------------------------------------------------------

uint32 DoderUvedirBoss::GetHitFlags(const AttackData& attack) {
    const int32 s = GetState();
    if (s == kState_Scene45) return 1;
    if ((s == kState_MountedSummon || s == kState_MountedStomp) && (attack.GetFlags() & kDoderUvedirBossFlag_Special))
        return 0;
    if (m_combat.IsDead()) return 0;
    switch (s) {
        case kState_Wait:
        case kState_Intro:
        case kState_IntroLaugh:
        case kState_IntroEnd:
        case kState_Teleport:
        case kState_TeleportWave:
        case kState_Mount: return 0;
        case kState_Dodge:
            if (m_bossType != 0) return 0;
            break;
        default: break;
    }
    return BossEntity::GetHitFlags(attack);
}

void DoderUvedirBoss::OnDamaged(const AttackData& attack) {
    const int32 s = GetState();
    if (s == kState_Scene45) {
        m_hitInScene = true;
        return;
    }
    const bool riding = IsRiding();
    const bool steady = m_wingsOut || s == kState_ThrustStuck || s == kState_MountedSummon ||
                        s == kState_MountedStomp || s == kState_MountedWave;
    if (steady) {
        if (IsAltCampaign()) TurtleCommand(5);
    } else {
        const tbVector3 origin = attack.GetOrigin();
        const bool pushRight = (attack.GetFlags() & kDoderUvedirBossFlag_FromOrigin)
                                   ? origin.x < GetPosition().x
                                   : attack.GetKnockbackDir().x > 0.0f;
        SetVelocity(tbVector3(pushRight ? 8.0f : -8.0f, 20.0f, 0.0f));
        FaceTowardX(origin.x);
        m_state.SetState(kState_Hurt);
    }
    if (riding && !steady) {
        // Struck on the turtle's back: thrown off a shell that is flung, else the shell turns his way.
        DoderUvedirTurtle* turtle = GetTurtle();
        if (turtle->GetState() == DoderUvedirTurtle::kTurtle_ShellThrown && !Playing("run")) {
            SetRiding(false);
            SetAnimDepth(kDoderUvedirBossAnimDepth);
            SetGravity(kGravity);
            TurtleCommand(5);
        } else if (turtle->IsInShell()) {
            if (IsFacingLeft()) {
                turtle->FaceLeft();
            } else {
                turtle->FaceRight();
            }
            TurtleCommand(5);
        }
    } else if (IsAltCampaign() && !steady && HasTurtle()) {
        TurtleCommand(5);
    }
    BossEntity::OnDamaged(attack);
    if (attack.GetType() == 4) m_timers[1] = std::fmin(m_timers[1], 0.25f);
    if (IsAltCampaign() && !riding) ++m_dodgeHitCount;
    if (s == kState_Jump || s == kState_Fall || s == kState_DownThrust) {
        m_jumpHit = true;
        if (m_jumpSeries > 0) {
            if (m_bossType == 2) {
                m_jumpSeries = 1;
            } else {
                m_jumpSeries = 0;
                m_timers[3] = 6.0f;
            }
        }
    }
    if (s == kState_DirtDigSlash) {
        m_wavesLeft = 0;
        m_timers[5] = 18.0f;
        RaiseCooldowns(4.0f);
    }
}

void DoderUvedirBoss::OnInvulnerabilityHit(const AttackData& attack) {
    if (!m_knockback) return;
    const tbVector3 origin = attack.GetOrigin();
    const bool left = (attack.GetFlags() & kDoderUvedirBossFlag_FromOrigin) ? origin.x > GetPosition().x
                                                                            : attack.GetKnockbackDir().x < 0.0f;
    const f32 sign = left ? -1.0f : 1.0f;
    m_knockback->Start(30.0f * sign, 1.0f / 6.0f, 200.0f * sign);
}

void DoderUvedirBoss::OnKilled(const AttackData& attack) {
    if (attack.GetFlags() & kDoderUvedirBossFlag_Special) m_killedBySpecialHit = true;
    // A kill without an attacker (a hazard, a scripted blow) is nobody's spark.
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kGroundSparkTypeKey) m_groundSparkKill = true;
    BossEntity::OnKilled(attack);
}

void DoderUvedirBoss::OnAttackLanded(CombatCore* target, uint32 flags) {
    BossEntity::OnAttackLanded(target, flags);
    const int32 s = GetState();
    if (s == kState_DigSlash) m_digSlashLanded = true;
    if (s == kState_DownThrust || s == kState_ThrustJump || s == kState_ThrustFromMount) {
        m_thrustLanded = true;
        if (flags & 1) {
            Sound(kDoderUvedirBossSound_ThrustImpact);
            if (m_bossType == 2 && (flags & 0x80)) {
                m_state.SetState(kState_ThrustStuck);
                return;
            }
            SetVelocity(tbVector3(0.0f, s == kState_ThrustFromMount ? 12.0f : 37.0f, 0.0f));
        } else if (IsAltCampaign() && (flags & 2)) {
            Sound(kDoderUvedirBossSound_Bounce);
            SetVelocity(tbVector3(0.0f, 37.0f, 0.0f));
        }
    }
    if (s == kState_Pounce) {
        Sound(kDoderUvedirBossSound_Bounce);
        SetVelocity(tbVector3(0.0f, m_bounceSpeed, 0.0f));
    }
}

// --- Death ----------------------------------------------------------------------------------------

void DoderUvedirBoss::EnterDeath() {
    SpawnEssence();
    if (m_bossType == 2 && GetEnv()) {
        tbActor* meteors[kDoderUvedirBossMaxMeteors] = {};
        const uint32 n = GetEnv()->FindActorsByType(kDoderUvedirBossMaxMeteors, meteors, kMeteorTypeKey);
        for (uint32 i = 0; i < n; ++i) static_cast<MeteorProjectile*>(meteors[i])->Shatter();
    }
    SetRiding(false);
    SetGravity(kGravity);
    Play("death", -1);
    m_jumpKind = 12;
    m_combat.SetDead(true);
    m_combat.ClearAttackMask();
    if (gkEnv* screen = GetScreen()) screen->OnLevelExit();
    if (m_trail) m_trail->SetEnabled(false);
    m_deathFlash.Trigger(true);
    Sound(kDoderUvedirBossSound_Die);
    const bool leftOfCamera = GetPosition().x <= GetCameraPosition().x;
    if (leftOfCamera) {
        FaceLeft();
    } else {
        FaceRight();
    }
    SetVelocity(tbVector3(leftOfCamera ? 20.0f : -20.0f, 27.0f, 0.0f));
    if (IsAltCampaign() && m_bossType == 4) {
        if (GetEnv()) {
            tbActor* clods[kDoderUvedirBossMaxClods] = {};
            const uint32 n = GetEnv()->FindActorsByType(kDoderUvedirBossMaxClods, clods, DirtProjectile::kTypeKey);
            for (uint32 i = 0; i < n; ++i) {
                auto* clod = static_cast<DirtProjectile*>(clods[i]);
                if (clod->GetBody() && clod->GetBody()->IsOnGround()) clod->SetFlag(kFlag_DestroyPending);
            }
        }
        TurtleCommand(3);
    }
}

void DoderUvedirBoss::UpdateDeath() {
    const tbVector3 v = GetVelocity();
    if (IsOnGround() && v.y <= 0.0f && v.x != 0.0f) {
        SetVelocity(tbVector3());
        Play("deathLand", 1);
    }
    if (IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
}

void DoderUvedirBoss::EnterDefeated() {
    if (tbAchievements::Exists()) {
        if (m_killedBySpecialHit) tbAchievements::GetInstance()->Unlock(kAchievementSpecialKill, 0.0f, false);
        if (m_groundSparkKill) tbAchievements::GetInstance()->Unlock(kAchievementSparkKill, 0.0f, false);
    }
    m_deathFlash.Trigger(false);
    if (m_bossType == 3 && HasTurtle()) TurtleCommand(1);
}

void DoderUvedirBoss::UpdateDefeated() {
    if (IsOnGround() && !Playing("deathLand")) {
        SetVelocity(tbVector3());
        Play("deathLand", 1);
    }
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    PlayerUtil::CelebrateAll(m_bossType == 0 || m_bossType == 3 || challenge);
    const f32 wait = m_bossType == 4 ? 4.0f : 9.0f;
    if (m_state.GetTimeInState() < wait || !PlayerUtil::AllCelebrationsDone(0.0f)) return;
    if (m_bossType >= 2 && !g_sessionManager.IsFlagSet(kSkipIntroFlag)) {
        m_state.SetState(m_bossType == 2 ? kState_EndingTower : kState_EndingInjured);
        return;
    }
    m_runSpeed = 0.0f;
    m_state.SetState(kState_Jump);
}
