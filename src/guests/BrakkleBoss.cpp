#include "guests/BrakkleBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/LightningFlashComponent.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "guests/BikeCourseSpawns.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleRappel.h"
#include "guests/BrakkleRappelManager.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/KnockbackComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

BrakkleBoss* BrakkleBoss::s_instance = nullptr;

const AttackDef BrakkleBoss::kStanceAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef BrakkleBoss::kPunchAttack = {2.0f,    30.0f, {1.0f, 0.0f, 0.0f}, 5, 24, 0.133333f, 3.0f, 0x400,
                                             nullptr, 0.0f};
const AttackDef BrakkleBoss::kBootAttack = {2.0f,    30.0f, {0.5f, 1.75f, 0.0f}, 5, 24, 0.133333f, 3.0f, 0x400,
                                            nullptr, 0.0f};
const AttackDef BrakkleBoss::kElbowAttack = {1.0f,    30.0f, {1.0f, 0.0f, 0.0f}, 5, 25, 0.133333f, 3.0f, 0x402,
                                             nullptr, 0.0f};

namespace {

constexpr BossDef kBrakkleBossDefs[BossEntity::kCampaignCount] = {
    {BrakkleBoss::kHealth, BrakkleBoss::kCoopHealth, BrakkleBoss::kPalette, 0},
    {BrakkleBoss::kHealth, BrakkleBoss::kCoopHealth, BrakkleBoss::kPalette, 0},
    {BrakkleBoss::kHealth, BrakkleBoss::kCoopHealth, BrakkleBoss::kPalette, 0},
    {BrakkleBoss::kHealth, BrakkleBoss::kCoopHealth, BrakkleBoss::kPalette, 0},
};
const tbVector3 kBrakkleBossSpriteOffset(0.0f, 0.0f, 2.0f);
/// The "battle" point stands this far right of the boss's home and this much lower.
constexpr f32 kBrakkleBattleToHomeX = 25.6f, kBrakkleBattleToHomeY = 2.4f, kBrakkleLowering = 0.8f;
/// The checkpoint modes of the fight: with the story and without it.
constexpr int32 kBrakkleStoryCheckpoints = 4, kBrakkleCheckpoints = 6;
/// Projectiles that the boss rams: the heroes' magic shot, the coin and the bouncing shot.
constexpr int32 kBrakkleRamTypes[] = {152, 184, 186};
constexpr uint32 kBrakkleRamLimit = 10;
constexpr int32 kBrakkleSound_Hit = 601;
constexpr f32 kBrakkleHitFreeze = 0.13f;

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

BrakkleBoss::Start BrakkleBoss::PlanStart(int32 gameState, int32 previousState, bool challenge, f32 a, f32 b) {
    Start start{previousState == kGameState_Fort, a, b, kState_WaitHome};
    if (start.story) start.b = std::max(start.b, 0.0f) + 1.0f;
    if (start.b >= 1.0f) start.story = true;
    if (gameState == kGameState_CourseChallenge && start.a < 2.0f) start.a = 3.0f;
    if (gameState == kGameState_FightChallenge) start.a = 2.0f;
    if (gameState == kGameState_Course || challenge) {
        if (start.story && start.a < 2.0f) start.a = 3.0f;
        start.state =
            start.a == 2.0f ? kState_PoseStart : (start.a >= 3.0f ? kState_BikeSection : kState_RappelSection);
    }
    return start;
}

int32 BrakkleBoss::CheckpointIndexFor(f32 a, bool story) {
    if (a == 2.0f) return story ? kBrakkleStoryCheckpoints : kBrakkleCheckpoints;
    if (a < 3.0f) return 0;
    return int32(std::trunc(a - 3.0f)) + (story ? 0 : 1);
}

// --- Construction --------------------------------------------------------------------------------

BrakkleBoss::BrakkleBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kBrakkleBossDefs), m_point(spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    if (s_instance) tbLog("BrakkleBoss: a second guest controller replaces the first\n");
    s_instance = this;
    SetBoss(true);
    m_bDropsEssence = true;
    // Entering the guest level is remembered across slots in the global record's flag word.
    SaveManager::GetSaveData().uMessagePromptsViewed |= kGlobalFlag_GuestLevelEntered;
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    const Start start =
        PlanStart(tbGameFlow::GetState(), tbGameFlow::GetPreviousState(), challenge, GetValueA(), GetValueB());
    m_story = start.story ? 1 : 0;
    if (m_point) {
        m_point->SetKeptValue(0, start.a);
        m_point->SetKeptValue(1, start.b);
    }
    // Look, body and combat.
    SetPalette(kPalette);
    MakeSprite(kBundle, kBrakkleBossSpriteOffset);
    Play("idle", -1, true);
    if (m_pAnim) m_pAnim->SetVisible(false);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 1.0f, 5)) {
        body->SetCollisionFilter(0, 0);
        body->SetFriction(1.0f);
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), 0, 0);
    InitPhysics();
    SetEnemyFlags(kEnemyFlags);
    m_knockback = AddBodyKnockback(env);
    m_lightning = new (std::nothrow) LightningFlashComponent(this);
    if (m_lightning) {
        m_lightning->SetTargets(this, m_pAnim);
        AddComponent(m_lightning, true);
    }
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    // Home, by the "battle" point when the level has one.
    m_home = GetPosition();
    m_battlePoint = BikeCourseSpawns::Find(env, BikeCourseSpawns::kBattle);
    if (m_battlePoint) {
        const tbVector3 battle = m_battlePoint->GetPosition();
        m_home = tbVector3(battle.x - kBrakkleBattleToHomeX, battle.y + kBrakkleBattleToHomeY, m_home.z);
        if (!m_battlePoint->GetFlag()) m_home.y -= kBrakkleLowering;
    }
    m_arenaCentre = m_home;
    if (start.a == 2.0f && (start.state == kState_PoseStart)) CreateHeroesAtBattle();
    // Checkpoints.
    WriteCheckpoints();
    m_state.SetState(start.state);
    ApplyDifficulty();
}

BrakkleBoss::~BrakkleBoss() {
    if (s_instance == this) s_instance = nullptr;
    RemoveComponent(&m_deathFlash);
}

void BrakkleBoss::CreateHeroesAtBattle() {
    gkEnv* screen = GetScreen();
    if (!screen) return;
    if (!m_battlePoint) {
        tbLog("BrakkleBoss: the level has no \"battle\" spawn point; no heroes for the fight\n");
        return;
    }
    const bool coop = g_sessionManager.CountJoinedPlayers() > 1;
    if (coop) screen->SetCoop(true);
    m_home.y -= kBrakkleLowering;
    for (int32 index = 0; index < (coop ? 2 : 1); ++index) {
        if (screen->GetPlayer(index)) continue;
        tbVector3 at = m_battlePoint->GetPosition();
        at.x -= f32(index) * EntityFactory::kSecondHeroOffset;
        gkEnvPlayer* hero = EntityFactory::CreatePlayer(0, index, screen, m_battlePoint, 1, at,
                                                        m_battlePoint->GetCreationVector(), 0.0f, 0);
        tbActor* actor = hero ? hero->GetActor() : nullptr;
        if (!actor) {
            tbLog("BrakkleBoss: no hero creator for player %d\n", index);
            continue;
        }
        actor->SetTypeKey(1);
        if (actor->IsFacingRight()) actor->FlipFacing();
        screen->AddActor(actor);
        screen->AddPlayer(hero);
    }
}

void BrakkleBoss::WriteCheckpoints() {
    CheckpointRecord& record = g_sessionManager.RefCheckpoint();
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = -1;
    record.m_word = -1;
    record.m_valid = true;
    const int32 mode = m_story ? kBrakkleStoryCheckpoints : kBrakkleCheckpoints;
    g_sessionManager.SetCheckpointWord(mode);
    for (int32 i = 0; i < mode && i < SessionManager::kCheckpointTableSize; ++i)
        g_sessionManager.GetCheckpointTableEntry(i).m_order = i;
    const int32 index = CheckpointIndexFor(GetValueA(), m_story != 0);
    if (gkEnv* screen = GetScreen()) screen->SetGuestCheckpointCount(index);
}

// --- Values --------------------------------------------------------------------------------------

f32 BrakkleBoss::GetValueA() const { return m_point ? m_point->GetKeptValue(0) : 0.0f; }
f32 BrakkleBoss::GetValueB() const { return m_point ? m_point->GetKeptValue(1) : 0.0f; }
void BrakkleBoss::SetValueA(f32 value) {
    if (m_point) m_point->SetKeptValue(0, value);
}

// --- Helpers -------------------------------------------------------------------------------------

void BrakkleBoss::Play(const char* name, int32 loops, bool restart, f32 speed) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool BrakkleBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

void BrakkleBoss::SetAttack(const AttackDef& def) {
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void BrakkleBoss::MoveX(f32 speed) { SetVelocityX(speed); }

void BrakkleBoss::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void BrakkleBoss::Turn() { FlipFacing(); }

f32 BrakkleBoss::CameraX() const { return GetCameraPosition().x; }
f32 BrakkleBoss::CameraY() const { return GetCameraPosition().y; }

f32 BrakkleBoss::ViewHalfWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 20.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().x;
}

f32 BrakkleBoss::HealthFraction() const { return m_combat.GetHealthFraction(); }

bool BrakkleBoss::MorphNodeSet() const { return m_pAnim && m_pAnim->GetBoolNode("morph", false); }

void BrakkleBoss::PlayMusic(int32 id) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(id);
}

void BrakkleBoss::StartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

void BrakkleBoss::Launch(f32 targetX, f32 height, f32 gravity) {
    // A throw that peaks `height` above the start and comes down on the target's x at its height.
    const f32 g = std::fabs(gravity);
    const f32 up = std::sqrt(2.0f * g * height);
    const f32 airTime = 2.0f * up / g;
    SetGravity(gravity);
    SetVelocity(tbVector3((targetX - GetPosition().x) / airTime, up, 0.0f));
}

bool BrakkleBoss::IsAtScreenEdgeAhead() const {
    const f32 reach = ViewHalfWidth() - 6.4f;
    if (IsFacingRight()) return GetPosition().x >= CameraX() + reach;
    return GetPosition().x <= CameraX() - reach;
}

void BrakkleBoss::NextAttackPattern() {
    m_patternCounter = uint8(m_patternCounter + 1);
    if (m_patternCounter > 4) m_patternCounter = 0;
    m_attackPattern = PatternForCounter(m_patternCounter);
}

void BrakkleBoss::QueueDriveBy(int32 direction) {
    for (int32& slot : m_driveBys) {
        if (slot == 0) {
            slot = direction;
            return;
        }
    }
}

bool BrakkleBoss::TryRamProjectile() {
    tbEnv* env = GetEnv();
    if (!env) return false;
    for (int32 type : kBrakkleRamTypes) {
        tbActor* found[kBrakkleRamLimit] = {};
        const uint32 n = env->FindActorsByType(kBrakkleRamLimit, found, type);
        for (uint32 i = 0; i < n; ++i) {
            const tbVector3 at = found[i]->GetPosition();
            const f32 dy = GetPosition().y - at.y;
            if (IsFacingX(at.x) && dy >= -1.6f && dy < 2.4f && std::fabs(at.x - GetPosition().x) < 6.4f) {
                m_state.SetState(kState_RamHorns);
                return true;
            }
        }
    }
    return false;
}

// --- Guests --------------------------------------------------------------------------------------

tbActor* BrakkleBoss::CreateGuest(const tbVector3& at, int32 state, int32 hero, uint8 variant, bool withRope,
                                  bool asChild) {
    BrakkleRappel* guest = BrakkleRappel::Create(GetEnv(), at, withRope, asChild ? this : nullptr);
    if (guest) guest->SetMode(state, variant, hero);
    return guest;
}

void BrakkleBoss::HopGuestsAside() {
    const tbVector3 point(CameraX() + 4.8f, GetPosition().y, 0.0f);
    for (int32 i = 0; i < kGuestSlots; ++i)
        if (auto* guest = dynamic_cast<BrakkleRappel*>(m_guests[i].Get())) guest->HopTo(point);
}

void BrakkleBoss::RunOffGuest(uint32 index) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[2] = {};
    if (env->FindActorsByType(2, found, BrakkleRappel::kTypeKey) <= index) return;
    auto* guest = dynamic_cast<BrakkleRappel*>(found[index]);
    if (!guest) return;
    const f32 side = guest->GetPosition().x < m_arenaCentre.x ? -1.0f : 1.0f;
    guest->RunOff(tbVector3(m_arenaCentre.x + side * kRunOffDistance, guest->GetPosition().y, guest->GetPosition().z));
}

void BrakkleBoss::SetGuestState(tbActor* guest, int32 state) {
    if (auto* rappel = dynamic_cast<BrakkleRappel*>(guest)) rappel->RequestState(state);
}

tbActor* BrakkleBoss::CreateGuestBike(const tbVector3& at, int32 state) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    auto* bike = new (std::nothrow) BrakkleBike(env, nullptr, at);
    if (!bike) return nullptr;
    env->AddActor(bike);
    bike->RequestState(state);
    return bike;
}

void BrakkleBoss::UpdateDriveBys(f32 dt) {
    if (m_defeated || m_combat.GetHealth() <= 0.0f) return;
    m_driveByTimer -= dt;
    if (m_driveByTimer > 0.0f || m_driveBys[0] == 0) return;
    m_driveByTimer = 1.75f;
    const int32 odd = m_driveByCounter & 1;
    CreateGuestBike(m_home,
                    (m_driveBys[0] < 0 ? BrakkleBike::kState_DriveByRight : BrakkleBike::kState_DriveByLeft) + 2 * odd);
    ++m_driveByCounter;
    for (int32 i = 0; i + 1 < kDriveBySlots; ++i) m_driveBys[i] = m_driveBys[i + 1];
    m_driveBys[kDriveBySlots - 1] = 0;
}

// --- Combat --------------------------------------------------------------------------------------

uint32 BrakkleBoss::GetHitFlags(const AttackData& attack) {
    if (m_defeated) return 0;
    if (attack.GetType() == 2 && MorphNodeSet()) return 0x400A;
    // A second blow in the frame its hit stop began glances off.
    if (m_combat.HasHitStopStarted()) return 0x4A;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 8u) flags = (flags & ~8u) | 4u;
    return flags;
}

void BrakkleBoss::OnDamaged(const AttackData& attack) {
    const int32 state = GetState();
    const bool ramming = state >= kState_RamHorns && state <= kState_MorphLeap;
    if (m_knockback && attack.GetType() != 4 && !ramming) {
        bool left;
        if (attack.GetFlags() & 0x2u) {
            const tbActor* attacker = attack.GetAttacker();
            left = attacker && attacker->GetPosition().x > GetPosition().x;
        } else {
            left = attack.GetKnockbackDir().x < 0.0f;
        }
        const f32 sign = left ? -1.0f : 1.0f;
        m_knockback->Start(15.0f * sign, 1.0f / 6.0f, 100.0f * sign);
    }
    if (state == kState_Approach && m_state.GetTimeInState() > 0.5f) m_state.SetState(kState_Brake);
    EnemyEntity::OnDamaged(attack);
}

void BrakkleBoss::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    if (GetState() == kState_ElbowDrop) m_elbowLanded = 1;
    if (MorphNodeSet() || Playing("elbowDrop")) {
        if (gkEnv* screen = GetScreen()) screen->SetFreezeTimer(kBrakkleHitFreeze);
        PlaySound(kBrakkleSound_Hit);
    }
}

// --- Frame ---------------------------------------------------------------------------------------

void BrakkleBoss::Update(float dt) {
    if (m_morphCooldown > 0.0f && HealthFraction() <= 0.9f) m_morphCooldown -= dt;
    UpdateDriveBys(dt);
    BossEntity::Update(dt);
}

void BrakkleBoss::OnEnterState() {
    const int32 state = GetState();
    if (EnterScene(state) || EnterFight(state)) return;
    EnemyEntity::OnEnterState();
}

void BrakkleBoss::UpdateState() {
    const int32 state = GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    if (UpdateScene(state, t, dt) || UpdateFight(state, t, dt)) return;
    EnemyEntity::UpdateState();
}

void BrakkleBoss::OnExitState() {
    const int32 from = GetState();
    const int32 to = m_state.GetPendingState();
    m_combat.SetAttackEnabled(false);
    if ((from == kState_Dash || from == kState_DashBrake) && !(from == kState_Dash && to == kState_DashBrake) &&
        m_sound)
        m_sound->Stop(kSound_Dash, false);
    if (from == kState_ElbowDrop) m_combat.SetAttackEnabled(true);
    if (from == kState_RamHorns || from == kState_ElbowDrop) SetGravity(-64.0f);
    EnemyEntity::OnExitState();
}
