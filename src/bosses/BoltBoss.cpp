#include "bosses/BoltBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/BossAchievements.h"
#include "bosses/LightningBall.h"
#include "bosses/LightningBeam.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbLogOnce.h"
#include "core/tbMath.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/GroundSpark.h"
#include "effects/ParticlePresets.h"
#include "enemies/Projectile.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/RirozudoPickup.h"
#include "player/KnockbackComponent.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "versus/BattleBGManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kBoltBossCampaign_Alchemist = 1, kBoltBossCampaign_Reaper = 2, kBoltBossCampaign_King = 3;
constexpr f32 kBoltBossGravity = -96.0f;
/// The fight's music: the reaper's campaign has its own.
constexpr int32 kBoltBossMusic_Fight = 21, kBoltBossMusic_Reaper = 48;
/// The combo's first lunge.
constexpr f32 kComboFirstLungeTime = 1.0f / 6.0f;
/// A storm's first gust comes sooner than the later ones; its summons start at this row.
constexpr f32 kFirstStormDelay = 1.25f;
constexpr int32 kStormFirstSummon = 5;
constexpr uint32 kBoltBossCategory = kPhysCategory_Enemy, kBoltBossMask = kPhysMask_SolidNoSoft;
constexpr uint32 kBoltBossFlags = 0xc01c;
constexpr uint16 kPalette = 90;
constexpr f32 kBoltBossHealth = 20.0f, kBoltBossCoopHealth = 40.0f;
/// The reaper's and king's sorcerer is the variant: his sky, his intro and his storm differ.
constexpr BossEntity::DefTable kBoltDefs = {{kBoltBossHealth, kBoltBossCoopHealth, kPalette, 0},
                                            {kBoltBossHealth, kBoltBossCoopHealth, kPalette, 0},
                                            {kBoltBossHealth, kBoltBossCoopHealth, kPalette, 1},
                                            {kBoltBossHealth, kBoltBossCoopHealth, kPalette, 1}};
constexpr int32 kFlashPaletteBase = 91;
constexpr f32 kBoltBossSpriteDepth = 2.0f, kBoltBossHopSpriteDepth = -0.5f;
constexpr f32 kWaitLift = 7.0f;
constexpr f32 kFlashStepTime = 1.0f / 15.0f;
constexpr int32 kFlashLastStep = 3;
constexpr uint32 kFlashColors[] = {0xffffffffu, 0xffc4c0bcu, 0xff2c2c2cu, 0xff000000u};
constexpr uint32 kSkyLights[] = {0xff00b8fcu, 0xff48a0fcu, 0xff0038fcu, 0xff00188cu, 0xffc42840u, 0xffc40000u};
constexpr int32 kSkySteps = 5;
constexpr int32 kBoltBossLightPriority = 5;
constexpr uint32 kBoltBossReducedFlashing = 1;
constexpr uint32 kDialogueSkipIntro = 0x8000;
constexpr uint32 kEncounterZovaSeen = 0x200;
constexpr f32 kBoltBossTile = 1.6f;
constexpr int32 kBoltBossMaxBreakBlocks = 42, kBoltBossMaxStormProjectiles = 12;
constexpr int32 kRobeDebris = 27;
constexpr f32 kMeterHold = 0.5f;
/// The health bar's rate as the bar is bound and once the fight is on.
constexpr f32 kMeterBindingRate = 0.4f, kMeterFightRate = 1.0f;
constexpr uint32 kBoltBossLevelMask = kPhysCategory_Level;
/// The circling projectiles a storm leaves behind.
constexpr int32 kOrbitProjectileKey = 260;
/// Half the width of the view the scripted walks aim inside when the level has no camera.
constexpr f32 kDefaultViewHalfWidth = 20.0f;

constexpr AttackDef kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
constexpr AttackDef kThrustAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.15f, 0, nullptr, 0.0f};
constexpr AttackDef kBoltBossBoltAttack = {2.0f, 30.0f, {1.0f, 0.0f, 0.0f}, 0, 12, 0.0f, 1.0f, 0, nullptr, 0.0f};
constexpr AttackDef kAltBoltAttack = {1.0f, 30.0f, {1.0f, 0.0f, 0.0f}, 0, 12, 0.0f, 1.0f, 0, nullptr, 0.0f};
constexpr uint64 kAlchemistThrustFlag = 0x100;
constexpr uint32 kBoltBossAttackFlag_FromOrigin = 2;

enum BoltBossAttack : int32 {
    kBoltBossAttack_Slash = 2,
    kBoltBossAttack_Bomb = 4,
    kBoltBossAttack_Thrust = 5,
    kBoltBossAttack_Proj = 10,
    kBoltBossAttack_Bolt = 12,
    kBoltBossAttack_Shot = 19
};

/// A projectile of the sorcerer's: the table's shape with the campaign's lightning attack.
struct ProjectileRow {
    const char* bundle;
    const char* anim;
    bool palette;
    uint32 attackMask, category, mask;
    f32 half;
    f32 lifetime;
    uint32 flags;
};
constexpr ProjectileRow kBoltRow = {"enemies/radarLightningBolt.anb", "lightningBolt", false, 3, 0, 1, 1.0f, 30.0f, 14};
constexpr ProjectileRow kWaveRow = {BoltBoss::kBundle, "lightningWave", true, 1, 0, 0, 0.8f, 30.0f, 12};
constexpr ProjectileRow kShortWaveRow = {BoltBoss::kBundle, "lightningWave", true, 1, 0, 0, 0.8f, 0.2f, 12};
constexpr ProjectileRow kBallRow = {BoltBoss::kBundle, "lightningBall", true, 1, 0, 0, 0.8f, 30.0f, 12};
constexpr f32 kBoltBossBoltSpeed = -64.0f, kBoltBossWaveSpeed = 43.0f, kBoltBossShortWaveSpeed = 30.0f,
              kBoltBossBallSpeed = 9.0f;
constexpr f32 kBoltAhead = 1.2f, kPairSpread = 0.6f;

constexpr uint8 kPatternMain[BoltBoss::kPatternLength] = {0, 0, 1, 0, 0, 1, 2};
constexpr uint8 kPatternAlt[BoltBoss::kPatternLength] = {0, 3, 0, 3, 0, 3, 0};
constexpr int32 kPatternUsedAlt = 5;

/// Orbs of each summon step: near orbs depend on the target's side (left entry, right entry).
struct SummonRow {
    int32 left[2], right[2];
};
constexpr SummonRow kSummons[] = {
    {{2, -1}, {2, -1}}, {{0, -1}, {5, -1}}, {{1, -1}, {4, -1}}, {{0, 5}, {0, 5}}, {{3, -1}, {3, -1}}, {{1, 4}, {1, 4}},
};

/// The wind gusts' five effects about the camera.
constexpr f32 kGustOffsets[][2] = {{12.8f, -6.4f}, {12.8f, 6.4f}, {-12.8f, -6.4f}, {-12.8f, 6.4f}, {0.0f, 0.0f}};

enum BoltBossSound : int32 {
    kBoltBossSound_Swing = 120,
    kBoltBossSound_Wave = 121,
    kBoltBossSound_Robe = 122,
    kBoltBossSound_Teleport = 124,
    kBoltBossSound_Thunder = 125,
    kBoltBossSound_Wind = 126,
    kBoltBossSound_TeleportFlash = 127,
    kBoltBossSound_TeleportIntro = 153,
    kBoltBossSound_DoorMove = 195,
    kBoltBossSound_DoorLand = 200,
    kBoltBossSound_Parry = 222,
    kBoltBossSound_Thrust = 240,
    kBoltBossSound_Jump = 245,
    kBoltBossSound_TeleportOut = 247,
    kBoltBossSound_Strike = 410,
    kBoltBossSound_Gust = 446,
    kBoltBossSound_Summon = 803,
    kBoltBossSound_Death = 837,
};

}  // namespace

BoltBoss::BoltBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kBoltDefs) {
    SetTypeKey(kTypeKey);
    m_pattern[0] = 0;
    m_teleportCountdown = 4;
    m_state.SetState(kBolt_Waiting);
    SetCullMode(kCull_Never);
    m_bDropsEssence = false;
    SetBoss(true);
    SetStateAfterDialogue(kBolt_RobeOff);

    const char* bundle = BodySwap::GetVariantPath(98, 0);
    tbAnimComponent* anim =
        MakeSprite(bundle && *bundle ? bundle : kBundle, tbVector3(0.0f, 0.0f, kBoltBossSpriteDepth));
    if (anim) anim->PlaySequence("idle", -1, 1.0f, false);
    MakeCharacter(position, nullptr, 1.0f, 0, kBoltBossCategory);
    if (m_pBody) m_pBody->SetCollisionFilter(kBoltBossCategory, kBoltBossMask);

    m_combat.Init(env, anim, GetBossHealth(), 0, 0);
    SetTouchAttack(false);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    SetEnemyFlags(kBoltBossFlags);
    // His place as the actor stands there (the body's middle, above the feet he was given), so
    // that putting him back at it stands him on the floor again.
    m_home = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();

    const bool challenge = GetScreen() && GetScreen()->IsModeChallenge();
    const bool dialogueSkip = (g_saveSlot.uDialogueFlags & kDialogueSkipIntro) != 0;
    if (IsZovaCampaign()) {
        m_skipIntro = dialogueSkip || challenge;
        if (m_skipIntro || (g_saveSlot.uMapEncounterFlags & kEncounterZovaSeen)) {
            SetSkyPalette(5, kSkyLights[5]);
        } else {
            LockPlayers(true);
            PlayerUtil::SetVisibleAllActive(false);
            PlayerUtil::MoveAllActiveBy(-8.0f, 0.0f, 0.0f);
            SetDoorOffset(0.0f, 25.6f, 0.0f);
        }
    } else if (GetCampaign() == kBoltBossCampaign_Reaper) {
        m_skipIntro = spawnPoint && spawnPoint->GetKeptValue(0) >= 1.0f;
    } else {
        m_skipIntro = dialogueSkip || challenge;
    }
    if (challenge) m_challenge = true;

    m_flashDrawer = new (std::nothrow) tbShapeDraw(&passWorld, 4, 0);
    if (m_flashDrawer) AddComponent(m_flashDrawer, true);

    m_wind.SetActive(false);
    m_wind.m_maxSpeed = 30.0f;
    m_wind.m_strength = 190.0f;
    m_wind.m_direction = tbVector3(1.0f, 0.0f, 0.0f);
    m_wind.SetArea(tbShape(GetCameraPosition(), 200.0f, 120.0f, 0.0f));
    AddComponent(&m_wind, false);
    m_leaves = ParticlePresets::Leaves(env, 0.0f, 10.0f, true);
    if (m_leaves) {
        m_leaves->SetEmitting(false);
        AddComponent(m_leaves, true);
    }

    if (!IsAltCampaign()) {
        if (challenge) {
            SetSkyPalette(5, kSkyLights[5]);
        } else {
            SetSkyPalette(0, kSkyLights[0]);
        }
    } else {
        ClearBreakableWall();
        if (m_skipIntro) m_challenge = true;
    }
    if (IsAltCampaign()) {
        tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
        for (int32 i = 0; i < kOrbCount; ++i) {
            char name[16];
            snprintf(name, sizeof name, "orb_%i", int(i));
            m_orbs[i] = spawns ? spawns->GetMarkerPosition(name) : tbVector3();
        }
    }
    ApplyDifficulty();
}

BoltBoss::~BoltBoss() {
    m_wind.SetActive(false);
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_wind);
    RemoveComponent(&m_deathFlash);
}

// --- Rules -----------------------------------------------------------------------------------------

uint32 BoltBoss::GetFlashColor(int32 step, bool reduced) {
    if (reduced) return kFlashColors[kFlashLastStep];
    return kFlashColors[step < 0 ? 0 : (step > kFlashLastStep ? kFlashLastStep : step)];
}

uint32 BoltBoss::GetSkyLightColor(int32 step) { return kSkyLights[step < 0 ? 0 : (step > 5 ? 5 : step)]; }

void BoltBoss::GetBoltTimes(int32 campaign, f32* start, f32* interval) {
    const bool alt = campaign == kBoltBossCampaign_Reaper || campaign == kBoltBossCampaign_King;
    *start = campaign == kBoltBossCampaign_King ? 0.7f : (alt ? 0.6f : 0.15f);
    *interval = alt ? 1.0f / 3.0f : 0.2333333f;
}

int32 BoltBoss::GetSummonOrbs(int32 index, bool targetLeft, int32 out[2]) {
    const SummonRow& row = kSummons[index < 0 ? 0 : (index > 5 ? 5 : index)];
    const int32* orbs = targetLeft ? row.left : row.right;
    out[0] = orbs[0];
    out[1] = orbs[1];
    return NextSummonIndex(index);
}

f32 BoltBoss::GetStormInterval(int32 campaign, f32 healthFraction) {
    const f32 threshold = campaign == kBoltBossCampaign_King ? 0.15f : 0.25f;
    return healthFraction <= threshold ? 1.6f : 2.8f;
}

// The column index truncates toward zero, so a negative x strikes the column nearer the origin.
f32 BoltBoss::GetStormColumnX(f32 x) { return tbTruncateToStep(x, kBoltBossTile) + 0.8f; }

f32 BoltBoss::GetKnockbackSign(const AttackData& attack, f32 bossX) {
    if (attack.HasFlags(kBoltBossAttackFlag_FromOrigin)) return attack.GetOrigin().x > bossX ? -1.0f : 1.0f;
    return attack.GetKnockbackDir().x < 0.0f ? -1.0f : 1.0f;
}

f32 BoltBoss::GetWalkSpeed() const { return IsAltCampaign() ? 6.75f : 4.75f; }

bool BoltBoss::IsGoodDefeat() const {
    gkEnv* screen = GetScreen();
    if (!screen) return false;
    const bool tonicTaken = g_saveSlot.rStats[7] > m_tonicAtStart;
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (!player) continue;
        if (!player->IsActive() || player->IsInDeathState() || player->IsExitingStage()) return false;
        const int32 maxHealth = player->GetMaxHealth();
        if (maxHealth > 0 && player->GetCombatHealth() < 0.5f * f32(maxHealth)) return false;
        const PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(i);
        if (record.m_deaths > 0) return false;
        if (GetCampaign() == kBoltBossCampaign_Alchemist) {
            if (tonicTaken && record.m_conditions[9]) return false;
        } else if (record.m_conditions[10]) {
            return false;
        }
    }
    return true;
}

// --- Helpers ---------------------------------------------------------------------------------------

bool BoltBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }
void BoltBoss::Play(const char* name, int32 loops) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, 1.0f, true);
}

tbVector3 BoltBoss::GetAnimOffset() const { return tbVector3(0.0f, 0.0f, 0.0f); }

tbVector3 BoltBoss::CameraCentre() const { return GetCameraPosition(); }

void BoltBoss::GetView(tbVector3* centre, f32* halfW, f32* halfH) const {
    *centre = GetCameraPosition();
    *halfW = 20.0f;
    *halfH = 11.25f;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        *centre = view.GetCenterRef();
        *halfW = view.GetHalfExtentsRef().x;
        *halfH = view.GetHalfExtentsRef().y;
    }
}

void BoltBoss::SetShown(bool shown) {
    if (m_pAnim) m_pAnim->SetVisible(shown);
}

void BoltBoss::SetSpriteDepth(f32 z) {
    if (!m_pAnim) return;
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = z;
    m_pAnim->SetOffset(offset);
}

void BoltBoss::SnapHome(f32 lift) {
    SetPosition(m_home + tbVector3(0.0f, lift, 0.0f));
    SetVelocity(tbVector3());
}

// From the killing blow until he has gone the players take no hits: a short protection renewed
// every frame, so it ends on its own once he vanishes.
void BoltBoss::ProtectPlayers() { PlayerUtil::ExtendInvulnerabilityAllActive(0.2f); }

void BoltBoss::LockPlayers(bool locked) { PlayerUtil::SetScriptLockAllActive(!locked); }

void BoltBoss::SetLightsColor(uint32 colour) { ControllerLight::SetColorAll(colour, kBoltBossLightPriority); }

void BoltBoss::SetSkyPalette(int32 swap, uint32 light) { BattleBGManager::SetPaletteStep(GetEnv(), swap, light); }

void BoltBoss::ApplySkyStep(int32 step) { SetSkyPalette(step, GetSkyLightColor(step)); }

void BoltBoss::SetBodyContactAttack(f32 damage, f32 timeout) {
    AttackDef def = kBodyAttack;
    def.m_damage = damage;
    def.m_damageTimeout = timeout;
    m_combat.SetAttack(def);
}

bool BoltBoss::ShowDialogue(const char* key) { return DialogueManager::GetInstance().ShowDialogue(key, true, false); }

void BoltBoss::StartFlash(bool darkness) {
    m_flashTimer = kFlashStepTime;
    m_flashStep = 0;
    m_darkness = darkness;
}

void BoltBoss::UpdateFlash(f32 dt) {
    if (!(m_flashTimer > 0.0f || m_darkness)) return;
    const bool reduced = (g_saveRecord.uScreenEffectType & kBoltBossReducedFlashing) != 0;
    if (m_flashStep < kFlashLastStep) {
        m_flashTimer -= dt;
        if (m_flashTimer <= 0.0f) {
            m_flashTimer = kFlashStepTime;
            ++m_flashStep;
            SetLightsColor(GetFlashColor(m_flashStep, reduced));
            if (!m_darkness) ControllerLight::RestoreDefaultColor();
        }
    }
    if (m_flashStep >= kFlashLastStep) {
        m_flashTimer = 0.0f;
        if (!m_darkness) {
            m_flashStep = 0;
            if (m_pAnim && PaletteManager::Exists())
                m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
            return;
        }
    }
    if (m_flashDrawer) {
        tbVector3 centre;
        f32 halfW = 0.0f, halfH = 0.0f;
        GetView(&centre, &halfW, &halfH);
        m_flashDrawer->SetPosition(tbVector3(0.0f, 0.0f, GetPosition().z + 4.0f));
        m_flashDrawer->AddRect(tbShape(tbVector3(centre.x, centre.y, 0.0f), halfW + 1.0f, halfH + 1.0f, 0.0f),
                               GetFlashColor(m_flashStep, reduced), true);
    }
    if (m_pAnim && PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kFlashPaletteBase + m_flashStep, true));
    }
}

void BoltBoss::UpdateStorm() {
    if (!IsAltCampaign() || !m_storm || m_combat.IsDead()) return;
    m_stormTimer -= m_state.GetDeltaTime();
    if (m_stormTimer > 0.0f) return;
    m_stormTimer = GetStormInterval(GetCampaign(), m_combat.GetHealthFraction());
    gkEnvPlayer* player = PlayerUtil::GetNearestActivePlayer(GetPosition());
    tbActor* actor = player ? player->GetActor() : nullptr;
    if (!actor) return;
    const f32 x = GetStormColumnX(actor->GetPosition().x);
    tbVector3 centre;
    f32 halfW = 0.0f, halfH = 0.0f;
    GetView(&centre, &halfW, &halfH);
    tbPhysicsWorldComponent* world = GetScreen() ? GetScreen()->GetPhysicsWorld() : nullptr;
    if (!world) return;
    const tbRayCastResult hit =
        world->RayCast(tbVector3(x, centre.y + halfH, 0.0f), tbVector3(x, centre.y - halfH, 0.0f), kBoltBossLevelMask);
    if (hit.m_hit) GetEnv()->AddActor(new LightningBeam(GetEnv(), tbVector3(x, hit.m_point.y, GetPosition().z)));
}

void BoltBoss::Update(float dt) {
    UpdateFlash(dt);
    UpdateStorm();
    BossEntity::Update(dt);
}

// --- Projectiles and effects -----------------------------------------------------------------------

namespace {

Projectile* MakeProjectile(tbEnv* env, const ProjectileRow& row, bool alt, const tbVector3& at,
                           const tbVector3& velocity) {
    ProjectileParams params;
    params.anbPath = row.bundle;
    params.animName = row.anim;
    if (row.palette && PaletteManager::Exists())
        params.paletteObject = PaletteManager::GetInstance()->GetPalette(kPalette, true);
    params.attackMask = row.attackMask;
    params.collisionCategory = row.category;
    params.collisionMask = row.mask;
    params.size = tbVector3(row.half, row.half, 0.0f);
    params.lifetime = row.lifetime;
    params.flags = row.flags;
    params.attack = alt ? kAltBoltAttack : kBoltBossBoltAttack;
    auto* p = new Projectile(env, at, velocity, params);
    env->AddActor(p);
    return p;
}

}  // namespace

void BoltBoss::SpawnTeleportExplosion(bool silent) {
    auto* effect =
        new AnimEffect(GetEnv(), GetPosition() + GetAnimOffset(), kBundle, "teleportExplosion", 0, IsFacingLeft());
    GetEnv()->AddActor(effect);
    if (!silent) PlaySound(kBoltBossSound_Teleport);
}

void BoltBoss::SpawnLightningBolt() {
    tbVector3 centre;
    f32 halfW = 0.0f, halfH = 0.0f;
    GetView(&centre, &halfW, &halfH);
    ProjectileRow row = kBoltRow;
    if (IsAltCampaign()) row.mask = 0;
    const tbVector3 at(GetPosition().x + ApplyFacing(kBoltAhead), centre.y + halfH, GetPosition().z);
    // The bolt's sprite points along +x; its flight, rotated a quarter turn, points down.
    Projectile* bolt = MakeProjectile(GetEnv(), row, IsAltCampaign(), at, tbVector3(0.0f, kBoltBossBoltSpeed, 0.0f));
    if (bolt) bolt->SetRotation(-1.5707963f);
}

void BoltBoss::SpawnLightningWave(const tbVector3& point) {
    MakeProjectile(GetEnv(), kWaveRow, IsAltCampaign(), point, MakeFacingVector(kBoltBossWaveSpeed, 0.0f));
}

void BoltBoss::SpawnLightningWavePair(const tbVector3& point) {
    MakeProjectile(GetEnv(), kShortWaveRow, IsAltCampaign(), point - tbVector3(kPairSpread, 0.0f, 0.0f),
                   tbVector3(-kBoltBossShortWaveSpeed, 0.0f, 0.0f));
    MakeProjectile(GetEnv(), kShortWaveRow, IsAltCampaign(), point + tbVector3(kPairSpread, 0.0f, 0.0f),
                   tbVector3(kBoltBossShortWaveSpeed, 0.0f, 0.0f));
}

void BoltBoss::SpawnLightningBall(const tbVector3& point, const tbVector3& direction) {
    MakeProjectile(GetEnv(), kBallRow, IsAltCampaign(), point,
                   tbVector3(kBoltBossBallSpeed * direction.x, kBoltBossBallSpeed * direction.y, 0.0f));
}

void BoltBoss::SummonOrbBalls() {
    const bool left = GetTargetPosition().x < CameraCentre().x;
    int32 orbs[2];
    m_summonIndex = GetSummonOrbs(m_summonIndex, left, orbs);
    for (int32 orb : orbs) {
        if (orb < 0) continue;
        GetEnv()->AddActor(new LightningBall(GetEnv(), GetPosition() + tbVector3(0.0f, 3.2f, 0.0f),
                                             m_orbs[orb] + tbVector3(0.0f, 2.4f, 0.0f)));
    }
}

void BoltBoss::RemoveStormProjectiles() {
    for (int32 key : {kOrbitProjectileKey, LightningBall::kTypeKey}) {
        tbActor* found[kBoltBossMaxStormProjectiles] = {};
        const uint32 n = GetEnv()->FindActorsByType(kBoltBossMaxStormProjectiles, found, key);
        for (uint32 i = 0; i < n; ++i) found[i]->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

void BoltBoss::ClearBreakableWall() {
    tbActor* blocks[kBoltBossMaxBreakBlocks] = {};
    const uint32 n = GetEnv()->FindActorsByType(kBoltBossMaxBreakBlocks, blocks, BreakBlock::kTypeKey);
    for (uint32 i = 0; i < n; ++i) blocks[i]->SetFlag(tbActor::kFlag_DestroyPending);
    const tbLevel* level = GetEnv()->GetLevel();
    const int32 layer = level ? level->FindLayerIndex("collision_hard_break") : -1;
    if (layer < 0) {
        static bool said = false;
        tbLogOnce(said, "BoltBoss: the level has no \"collision_hard_break\" layer to open\n");
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
    const uint32 count = level->GetLayerBodyCount(layer);
    for (uint32 b = 0; bodies && b < count; ++b) {
        if (bodies[b]) bodies[b]->SetCollisionFilter(0, 0);
    }
}

void BoltBoss::SetDoorOffset(f32 x, f32 y, f32 z) {
    m_doorOffset = tbVector3(x, y, z);
    tbLayerManager* layers = GetEnv()->GetLayerManager(0);
    const int32 door = layers ? layers->GetLayerIndex("PF_DOOR") : -1;
    if (door < 0) {
        static bool said = false;
        tbLogOnce(said, "BoltBoss: the level has no \"PF_DOOR\" layer to move\n");
        return;
    }
    layers->SetLayerOffset(door, x, y, z);
}

void BoltBoss::UpdateDoor(f32 dt) {
    SetDoorOffset(m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
    if (m_doorOffset.y <= 0.0f) return;
    m_doorOffset.y -= 60.0f * dt;
    if (m_doorOffset.y > 0.0f) return;
    if (m_sound) m_sound->Stop(kBoltBossSound_DoorMove, false);
    PlaySound(kBoltBossSound_DoorLand);
    if (tbGameCamera* camera = GetEnv()->GetGameCamera()) camera->AddShake(8.0f, 0.3f);
    m_doorOffset.y = 0.0f;
}

void BoltBoss::StartWind(f32 direction, f32 amount) {
    if (amount > 0.0f) {
        m_wind.m_strength = 42.0f;
        m_wind.m_maxSpeed = 5.0f;
        m_wind.m_direction = tbVector3(direction, 0.0f, 0.0f);
        m_wind.SetActive(true);
        if (m_leaves) {
            m_leaves->SetEmitting(true);
            ParticlePresets::SetVelocity(m_leaves, tbVector3(direction * 5.0f * 3.0f, 0.0f, 0.0f),
                                         direction < 0.0f ? 3 : 1, direction * 42.0f);
        }
    }
    const tbVector3 base = CameraCentre() + tbVector3(0.0f, -0.8f, 0.0f);
    for (const auto& offset : kGustOffsets) {
        auto* gust = new AnimEffect(GetEnv(), base + tbVector3(offset[0], offset[1], 0.0f), "effects/wind.anb", "wind",
                                    0, false);
        if (direction < 0.0f) gust->FlipFacing();
        GetEnv()->AddActor(gust);
    }
}

// --- Hits ------------------------------------------------------------------------------------------

uint32 BoltBoss::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == kBolt_TeleportHop || m_combat.IsDead()) return 0;
    if (IsZovaCampaign() &&
        (Playing("teleportInFlashZova") || Playing("teleportOutFlashAirZova") || Playing("teleportOutFlashZova"))) {
        return kHit_Deflect;
    }
    const int32 type = attack.GetType();
    const tbVector3 origin = attack.GetOrigin();
    const bool inFront = IsFacingLeft() ? origin.x < GetPosition().x : origin.x > GetPosition().x;
    if (type == kBoltBossAttack_Thrust && state == kBolt_Walk && inFront) return kHit_Deflect;
    if (type == kBoltBossAttack_Shot &&
        (state == kBolt_Walk || state == kBolt_Jump || state == kBolt_Thrust || state == kBolt_Parry)) {
        if (origin.y < GetPosition().y + 0.1f && inFront) return kHit_Deflect;
        return BossEntity::GetHitFlags(attack);
    }
    if (type == kBoltBossAttack_Bolt) return kHit_Recoil;
    if (state == kBolt_Strike) return Playing("lightningStrikeFlash") ? kHit_Deflect : BossEntity::GetHitFlags(attack);
    if (state == kBolt_Storm) return kHit_Deflect;
    if ((type == kBoltBossAttack_Slash || type == kBoltBossAttack_Proj) &&
        (state == kBolt_Walk || state == kBolt_Parry))
        return kHit_Deflect;
    return BossEntity::GetHitFlags(attack);
}

void BoltBoss::StartKnockback(const AttackData& attack, f32 speed, f32 time, f32 deceleration) {
    if (!m_knockback) return;
    const f32 sign = GetKnockbackSign(attack, GetPosition().x);
    m_knockback->Start(sign * speed, time, sign * deceleration);
}

void BoltBoss::StopKnockback() {
    if (m_knockback) m_knockback->Start(0.0f, 0.0f, 0.0f);
}

void BoltBoss::RetreatFrom(const AttackData& attack, bool turnAway) {
    if (m_retreatTimer <= 0.0f) {
        if (tbActor* attacker = attack.GetAttacker())
            FaceActor(*attacker);
        else
            FaceTarget(0.0f);
        if (turnAway) m_walkDirection = -ApplyFacing(1.0f);
    }
    m_retreatTimer = 4.0f;
}

void BoltBoss::OnInvulnerabilityHit(const AttackData& attack) {
    const int32 state = m_state.GetState();
    const int32 type = attack.GetType();
    if (state == kBolt_Strike && type == kBoltBossAttack_Bolt) {
        if (m_pAnim) m_pAnim->PlaySequence("lightningStrikeFlash", IsAltCampaign() ? 14 : 4, 1.0f, true);
        PlaySound(kBoltBossSound_Wave);
        SpawnLightningWavePair(GetPosition());
        return;
    }
    if (type == kBoltBossAttack_Thrust) {
        StartKnockback(attack, 15.0f, 1.0f / 6.0f, 200.0f);
        if (state == kBolt_Walk) RetreatFrom(attack, true);
        return;
    }
    if ((type == kBoltBossAttack_Slash || type == kBoltBossAttack_Proj || type == kBoltBossAttack_Shot) &&
        state == kBolt_Walk) {
        RetreatFrom(attack, true);
        m_state.SetState(kBolt_Parry);
    }
}

void BoltBoss::OnDamaged(const AttackData& attack) {
    g_sessionManager.AddCounterA();
    if (m_teleportCountdown > 0) --m_teleportCountdown;
    const int32 state = m_state.GetState();
    if (attack.GetType() != kBoltBossAttack_Bomb && state != kBolt_Strike)
        StartKnockback(attack, 15.0f, 1.0f / 6.0f, 100.0f);
    if (IsAltCampaign() &&
        (state == kBolt_Jump || state == kBolt_Fall || (state == kBolt_Combo && Playing("combo2Air")))) {
        StopKnockback();
    }
    if (state == kBolt_Walk) RetreatFrom(attack, !IsAltCampaign());
    BossEntity::OnDamaged(attack);
}

void BoltBoss::OnKilled(const AttackData& attack) {
    g_sessionManager.AddCounterA();
    // The first player's record keeps whether a ground spark landed the final blow, for the
    // achievement of the defeat state. A blow with no attacker (a hazard) is nobody's spark.
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == GroundSpark::kTypeKey) g_sessionManager.GetPlayerRecord(0).m_unknown2 = 1;
    BossEntity::OnKilled(attack);
}

// --- States ----------------------------------------------------------------------------------------

void BoltBoss::EnterIntroSetup(bool king) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    LockPlayers(true);
    m_introTimer = 2.0f;
    m_introSteps = 0;
    if (king) {
        PlayerUtil::ResetAllActive();
        PlayerUtil::SetVisibleAllActive(true);
        m_introTimer = 1.0f;
    }
    FaceTarget(0.0f);
    Play("idleRobed", -1);
    SnapHome(0.0f);
    SetCullMode(kCull_Never);
    SetGravity(kBoltBossGravity);
}

void BoltBoss::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kBolt_CombatIdle: EnterCombatIdle(); return;
        case kBolt_Dying: EnterDying(); break;
        case kBolt_Waiting: EnterWaiting(); break;
        case kBolt_SkyDarkening: EnterIntroSetup(IsZovaCampaign()); return;
        case kBolt_IntroLightning: EnterIntroLightning(previous); return;
        case kBolt_RobeOff: EnterRobeOff(); return;
        case kBolt_FightStart: EnterFightStart(); break;
        case kBolt_Defeated: EnterDefeated(); return;
        case kBolt_Vanished: EnterVanished(); break;
        case kBolt_TeleportAway:
            Play("teleportOutIntro", 1);
            PlaySound(kBoltBossSound_DoorLand);
            m_dialogue = false;
            return;
        case kBolt_Walk: EnterWalk(previous); return;
        case kBolt_Jump: EnterJump(); break;
        case kBolt_Fall: Play("fall", 1); return;
        case kBolt_Thrust:
        case kBolt_Parry: EnterThrustOrParry(state == kBolt_Thrust); return;
        case kBolt_Strike: EnterStrike(); break;
        case kBolt_Combo: EnterCombo(); return;
        case kBolt_TeleportOut: EnterTeleportOut(); return;
        case kBolt_TeleportHop: EnterTeleportHop(); break;
        case kBolt_WindChange: Play("windChangeIntro", 1); return;
        case kBolt_BallSummon:
            Play("lightningBallSummon", 1);
            PlaySound(kBoltBossSound_Summon);
            m_retreatTimer = 0.0f;
            return;
        case kBolt_Storm: EnterStorm(); return;
        default: BossEntity::OnEnterState(); return;
    }
}

void BoltBoss::EnterCombatIdle() {
    Play("idleCombat", -1);
    SetGravity(kBoltBossGravity);
    SetBodyContactAttack(kBodyAttack.m_damage, kBodyAttack.m_damageTimeout);
    SetPosition(tbVector3(GetPosition().x, m_home.y, m_home.z));
}

void BoltBoss::EnterIntroLightning(int32 previous) {
    // A fight that skips the darkening sky still needs the intro's setup.
    if (previous != kBolt_SkyDarkening) EnterIntroSetup(false);
    PlaySound(kBoltBossSound_Thunder);
    StartFlash(true);
    m_strikes = 1;
}

void BoltBoss::EnterRobeOff() {
    Play("idleRobedToCombat", 1);
    SetGravity(kBoltBossGravity);
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->PlayMusic(GetCampaign() == kBoltBossCampaign_Reaper ? kBoltBossMusic_Reaper
                                                                                    : kBoltBossMusic_Fight);
    }
}

void BoltBoss::EnterDefeated() {
    m_deathFlash.Trigger(false);
    if (g_sessionManager.GetPlayerRecord(0).m_unknown2) {
        BossAchievements::Unlock(BossAchievements::kAchievement_SparkKill);
    }
}

void BoltBoss::EnterWalk(int32 previous) {
    Play("walk", -1);
    SetBodyContactAttack(kBodyAttack.m_damage, kBodyAttack.m_damageTimeout);
    if (IsAltCampaign() && previous == kBolt_Combo) m_walkDirection = ApplyFacing(1.0f);
}

void BoltBoss::EnterThrustOrParry(bool thrust) {
    Play(thrust ? "thrust" : "parry", 1);
    AttackDef def = kThrustAttack;
    if (GetCampaign() == kBoltBossCampaign_Alchemist) def.m_flags |= kAlchemistThrustFlag;
    m_combat.SetAttack(def);
    PlaySound(thrust ? kBoltBossSound_Thrust : kBoltBossSound_Parry);
}

void BoltBoss::EnterCombo() {
    Play("combo1", 1);
    if (!IsAltCampaign()) {
        FaceTarget(0.0f);
        m_retreatTimer = 0.0f;
    }
    m_comboTimer = 0.0f;
    m_lunge.Start(kTweenCurve_InSine, kComboFirstLungeTime);
}

void BoltBoss::EnterTeleportOut() {
    if (IsAltCampaign()) {
        Play("teleportOutIntroEX", 1);
        m_retreatTimer = 0.0f;
    } else {
        Play("teleportOutIntro", 1);
    }
    PlaySound(kBoltBossSound_TeleportIntro);
}

void BoltBoss::EnterStorm() {
    if (GetTargetDistance() > kBoltBossTile) FaceTarget(0.0f);
    Play("windChangeIntro", 1);
    m_stormTimer = kFirstStormDelay;
    m_storm = true;
    m_retreatTimer = 0.0f;
    m_strikes = 0;
    if (m_summonIndex < kStormFirstSummon) m_summonIndex = kStormFirstSummon;
}

void BoltBoss::EnterDying() {
    SpawnEssence();
    if (m_leaves) m_leaves->SetEmitting(false);
    m_wind.SetActive(false);
    Play("death", -1);
    m_dialogue = false;
    m_combat.SetDead(true);
    m_combat.ClearAttackMask();
    ProtectPlayers();
    m_deathFlash.Trigger(true);
    PlaySound(EnemyEntity::kSound_Death);
    if (IsZovaCampaign()) g_saveSlot.uMapEncounterFlags |= kEncounterZovaSeen;
    const bool cameraRight = CameraCentre().x >= GetPosition().x;
    if (cameraRight)
        FaceLeft();
    else
        FaceRight();
    SetGravity(kBoltBossGravity);
    SetVelocity(tbVector3(cameraRight ? 18.0f : -18.0f, 26.0f, 0.0f));
    if (IsAltCampaign()) RemoveStormProjectiles();
    return;
}

void BoltBoss::EnterWaiting() {
    SetGravity(0.0f);
    if (IsZovaCampaign()) {
        SnapHome(0.0f);
        LockPlayers(true);
        SetShown(m_skipIntro);
    } else if (GetCampaign() == kBoltBossCampaign_Reaper && m_skipIntro) {
        SnapHome(0.0f);
        SetShown(true);
    } else {
        SnapHome(kWaitLift);
        SetShown(false);
    }
    return;
}

void BoltBoss::EnterFightStart() {
    SetShown(true);
    LockPlayers(false);
    g_sessionManager.SetBossFightFlags(false, true);
    if (gkEnv* screen = GetScreen()) {
        screen->SetBossReward(GetMoneyValue(), false);
        SetHealthMeterRate(kMeterFightRate);
    }
    g_saveSlot.uDialogueFlags |= kDialogueSkipIntro;
    if (tbSpawnPoint* sp = GetSpawnPoint()) sp->SetKeptValue(0, 1.0f);
    FaceTarget(0.0f);
    SnapHome(0.0f);
    SetGravity(kBoltBossGravity);
    m_combat.SetMasks(2, 5);
    if (tbGameCamera* camera = GetEnv()->GetGameCamera()) {
        tbShape room;
        camera->GetBoundsAtPoint(room, GetPosition(), true);
        camera->SetBoundsOverride(room);
        camera->SetUseBoundsOverride(true);
        m_arenaCentre = room.GetCenterRef();
    }
    // The walls are level bodies: a screen with no level loaded has nowhere to add them.
    const tbLevel* level = GetEnv()->GetLevel();
    if (gkEnv* screen = GetScreen(); screen && level && level->GetSpawnPointCount() > 0) {
        screen->AddScreenWallsAt(4, 0.0f, 0.0f, 0.0f, 0);
    }
    m_approachCooldown = 1.0f;
    m_retreatTimer = 0.0f;
    m_tonicAtStart = g_saveSlot.rStats[7];
    m_patternIndex = 0;
    m_teleportAfter = false;
    m_walkDirection = ApplyFacing(1.0f);
    m_attackCooldown = IsAltCampaign() ? 0.5f : 1.85f;
    for (int32 i = 0; i < kPatternLength; ++i) m_pattern[i] = IsAltCampaign() ? kPatternAlt[i] : kPatternMain[i];
    m_state.SetState(kBolt_Walk);
    return;
}

void BoltBoss::EnterVanished() {
    SpawnTeleportExplosion(true);
    SetShown(false);
    if (!IsAltCampaign()) {
        const bool good = IsGoodDefeat();
        m_ringKind = good ? 5 : 0;
        m_ringTotal = good ? 2000 : 10;
        RirozudoPickup::SpawnGemRing(GetEnv(), GetPosition(), m_ringKind, uint32(m_ringTotal), 0x40);
    }
    if (GetCampaign() != kBoltBossCampaign_Alchemist) {
        m_dialogue = false;
        LockPlayers(false);
    }
    return;
}

void BoltBoss::EnterJump() {
    PlaySound(kBoltBossSound_Jump);
    SetVelocityX(0.0f);
    if (IsAltCampaign()) {
        StopKnockback();
        m_retreatTimer = 0.0f;
        Play("jumpRise", 1);
        SetVelocityY(26.0f);
        tbShape bounds;
        if (tbGameCamera* camera = GetEnv()->GetGameCamera()) bounds = camera->GetBoundsOverride();
        const f32 bottom = bounds.GetMin().y;
        m_jumpHold =
            GetPosition().y <= bottom + 4.8f ? 0.1f : (GetPosition().y < bottom + 9.6f ? 1.0f / 6.0f : 1.0f / 30.0f);
    } else {
        Play("jump", 1);
        SetVelocityY(18.0f);
        m_jumpHold = m_retreatTimer >= 0.0f ? 1.0f / 60.0f : 1.0f / 15.0f;
    }
    return;
}

void BoltBoss::EnterStrike() {
    FaceTarget(0.0f);
    Play("lightningStrikeIdle", -1);
    m_comboLength = 0;
    PlaySound(kBoltBossSound_Strike);
    if (m_teleportAfter) {
        m_strikes = 1;
        m_comboLength = 0;
        m_teleports = 3;
    } else {
        if (IsAltCampaign())
            m_strikes = m_strikes == 2 ? 3 : 2;
        else
            m_strikes = (tbRandom::Next() % 10) >= 7 ? 3 : 2;
        m_comboLength = m_strikes;
    }
    return;
}

void BoltBoss::EnterTeleportHop() {
    SetGravity(0.0f);
    if (IsAltCampaign()) SetVelocityY(0.0f);
    if (m_teleports == 0) {
        Play(IsZovaCampaign() ? "teleportInFlashZova" : "teleportInFlash", -1);
    } else {
        Play(IsZovaCampaign() ? "teleportOutFlashAirZova" : "teleportOutFlashAir", -1);
        if (IsAltCampaign()) SetSpriteDepth(kBoltBossHopSpriteDepth);
    }
    SpawnTeleportExplosion(false);
    // A hop with no player in play keeps its target rather than drawing one from none.
    if (PlayerUtil::GetPlayerActiveCount() > 0) SetTarget(PlayerUtil::GetRandomActivePlayer());
    if (!(IsZovaCampaign() && m_teleports >= 3)) {
        tbVector3 d = GetTargetPosition() - GetPosition();
        const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
        d = length > 0.0f ? tbVector3(d.x / length, d.y / length, 0.0f) : tbVector3();
        SpawnLightningBall(GetPosition(), d);
    }
    SetShown(false);
    if (IsZovaCampaign()) m_combat.SetAttackMask(0);
    return;
}

void BoltBoss::OnExitState() {
    // The exit runs once the component has switched: the state being left is the previous one.
    const int32 state = m_state.GetPreviousState();
    if (state == kBolt_TeleportHop) {
        if (IsZovaCampaign()) m_combat.SetAttackMask(5);
        if (m_state.GetState() != kBolt_TeleportHop) {
            SetGravity(kBoltBossGravity);
            SetSpriteDepth(kBoltBossSpriteDepth);
        }
    } else if (state == kBolt_Storm) {
        if (m_pAnim) m_pAnim->SetFlashValue(0.0f);
    }
    if (state < kState_FirstOwn && state != kBolt_Dying && state != kBolt_CombatIdle) BossEntity::OnExitState();
}

void BoltBoss::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kBolt_Dying:
            ProtectPlayers();
            UpdateDeathMotion();
            if (IsDeathFinished(0)) m_state.SetState(kBolt_Defeated);
            return;
        case kBolt_Waiting:
        case kBolt_SkyDarkening:
        case kBolt_IntroLightning:
        case kBolt_IntroDialogue:
        case kBolt_RobeOff: UpdateIntro(state, t, dt); return;
        case kBolt_Defeated:
            ProtectPlayers();
            UpdateDeathMotion();
            UpdateDefeated();
            return;
        case kBolt_Vanished: UpdateVanished(); return;
        case kBolt_TeleportAway:
            ProtectPlayers();
            if (Playing("teleportOutIntro") && AnimEnded()) {
                PlaySound(kBoltBossSound_TeleportFlash);
                Play(IsZovaCampaign() ? "teleportOutFlashZova" : "teleportOutFlash", 6);
            } else if (!Playing("teleportOutIntro") && AnimEnded() && DialogueManager::GetInstance().IsFinished()) {
                m_state.SetState(kBolt_Vanished);
            }
            return;
        case kBolt_Walk: UpdateWalk(dt); return;
        case kBolt_Jump: UpdateJump(); return;
        case kBolt_Fall:
            if (m_state.GetPreviousState() == kBolt_Jump) WalkMove(false);
            if (IsOnGround()) {
                FaceTarget(0.0f);
                m_state.SetState(kBolt_Walk);
            }
            return;
        case kBolt_Thrust:
        case kBolt_Parry:
            if (AnimEnded()) m_state.SetState(kBolt_Walk);
            return;
        case kBolt_Strike: UpdateStrike(); return;
        case kBolt_Combo: UpdateCombo(dt); return;
        case kBolt_TeleportOut: UpdateTeleportOut(); return;
        case kBolt_TeleportHop: UpdateTeleportHop(); return;
        case kBolt_WindChange: UpdateWindChange(); return;
        case kBolt_BallSummon: UpdateBallSummon(); return;
        case kBolt_Storm: UpdateStormState(); return;
        default: BossEntity::UpdateState(); return;
    }
}

// The intro: once the heroes reach his room the sky darkens, lightning strikes him in, he speaks
// and throws off his robe; the campaigns skip parts of it.
void BoltBoss::UpdateIntro(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kBolt_Waiting: {
            tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
            if (!spawns || !spawns->GetSpawnBox().ContainsPoint(m_home)) return;
            if (IsZovaCampaign()) {
                if (m_skipIntro) {
                    LockPlayers(true);
                    SnapHome(0.0f);
                    SetShown(true);
                    m_state.SetState(kBolt_RobeOff);
                } else {
                    m_state.SetState(kBolt_SkyDarkening);
                }
            } else if (m_challenge) {
                LockPlayers(true);
                SnapHome(0.0f);
                SetShown(true);
                m_state.SetState(kBolt_RobeOff);
            } else if (tbGameFlow::GetState() == GAMESTATE_ENCOUNTER_BOLT) {
                m_state.SetState(kBolt_SkyDarkening);
            } else if (GetCampaign() == kBoltBossCampaign_Reaper) {
                if (t >= 0.75f) m_state.SetState(m_skipIntro ? kBolt_RobeOff : kBolt_IntroLightning);
            } else {
                m_state.SetState(kBolt_IntroLightning);
            }
            return;
        }
        case kBolt_SkyDarkening:
            if (IsZovaCampaign()) {
                WalkPlayersToScreenEdge(GetEnv(), true, 7.2f);
                if (m_state.PassedTime(1.1f)) {
                    if (tbGameCamera* camera = GetEnv()->GetGameCamera()) camera->AddShake(2.5f, 0.5f);
                }
                if (t >= 1.0f) UpdateDoor(dt);
            }
            m_introTimer -= dt;
            if (m_introTimer <= 0.0f) {
                ++m_introSteps;
                m_introTimer = IsZovaCampaign() ? 1.0f / 12.0f : 0.4f;
                ApplySkyStep(m_introSteps);
                if (m_introSteps >= kSkySteps) m_state.SetState(kBolt_IntroLightning);
            }
            return;
        case kBolt_IntroLightning:
            if (IsZovaCampaign()) {
                WalkPlayersToScreenEdge(GetEnv(), true, 7.2f);
                UpdateDoor(dt);
            }
            if (m_strikes > 0 && m_flashTimer <= 0.0f) {
                --m_strikes;
                GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition() + GetAnimOffset(),
                                                  "effects/introLightning.anb", "introStrike", 0, false));
            }
            if (t >= 0.8666667f) {
                StartFlash(false);
                m_state.SetState(kBolt_IntroDialogue);
            }
            return;
        case kBolt_IntroDialogue:
            if (m_state.PassedTime(1.5f)) {
                m_dialogue = true;
                if (m_skipIntro) {
                    m_state.SetState(m_iStateAfterDialogue);
                    return;
                }
                ShowDialogue("Bolt_BossIntro_01");
            }
            if (m_dialogue && DialogueManager::GetInstance().IsAtEnd()) m_state.SetState(kBolt_RobeOff);
            return;
        case kBolt_RobeOff:
            if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetBoolNode("robe_off", false)) {
                const tbVector3 at = GetPosition() + MakeFacingVector(-1.2f, 1.2f);
                DebrisEffect::SpawnSidePiece(GetEnv(), at, kRobeDebris, -ApplyFacing(1.0f), false, nullptr);
                PlaySound(kBoltBossSound_Robe);
            }
            if (Playing("idleRobedToCombat") && AnimEnded()) Play("idleCombat", -1);
            RevealHealthMeter(kMeterHold, kMeterBindingRate);
            if (t >= 2.4f) m_state.SetState(kBolt_FightStart);
            return;
        default: break;
    }
}

void BoltBoss::UpdateDeathMotion() {
    if (Playing("deathSpring") && AnimEnded()) {
        SetVelocity(MakeFacingVector(-10.0f, 10.0f));
        SetGravity(kBoltBossGravity * 0.5f);
        Play("deathJumpBack", -1);
        return;
    }
    if (!IsOnGround() || GetVelocity().y > 0.0f) return;
    if (Playing("death")) {
        SetVelocity(tbVector3());
        Play("deathSpring", 1);
    } else if (Playing("deathJumpBack")) {
        SetVelocity(tbVector3());
        Play("deathLand", 1);
        TriggerEssence();
    }
}

void BoltBoss::UpdateDefeated() {
    const f32 t = m_state.GetTimeInState();
    const f32 wait =
        GetCampaign() == kBoltBossCampaign_Reaper ? 9.0f : (GetCampaign() == kBoltBossCampaign_King ? 5.0f : 7.0f);
    if (t < wait || !m_gathered) {
        m_gathered = PlayerUtil::GatherActivePlayersOnScreen(this);
        if (t < wait) return;
    }
    const bool challenge = GetScreen() && GetScreen()->IsModeChallenge();
    if (!m_dialogue && !challenge && t >= 1.0f && PlayerUtil::AllCelebrationsDone(0.0f)) {
        PlayerUtil::EndCelebrationAllActive();
        LockPlayers(true);
        m_dialogue = true;
        if (!IsZovaCampaign()) {
            const char* key = "Bolt_BossDefeat_Bad_01";
            if (GetCampaign() == kBoltBossCampaign_Reaper)
                key = "Bolt_BossOutro_01";
            else if (IsGoodDefeat())
                key = "Bolt_BossDefeat_Good_01";
            else if (GetCampaign() == kBoltBossCampaign_Alchemist && g_saveSlot.rStats[7] > m_tonicAtStart)
                key = "Bolt_BossDefeat_Bad_01_tonic";
            ShowDialogue(key);
        }
    }
    if ((m_dialogue || challenge) && DialogueManager::GetInstance().IsFinished()) m_state.SetState(kBolt_TeleportAway);
}

void BoltBoss::UpdateVanished() {
    if (m_done) return;
    const f32 t = m_state.GetTimeInState();
    bool done = false;
    if (IsAltCampaign()) {
        done = t >= 2.0f;
    } else if (GetCampaign() == kBoltBossCampaign_Alchemist) {
        if (m_state.PassedTime(3.0f)) {
            ShowDialogue("Bolt_BossDefeat_Post");
            m_postDialogue = true;
        }
        if (m_postDialogue && DialogueManager::GetInstance().IsFinished()) {
            LockPlayers(false);
            m_postDialogue = false;
        }
        done = IsAnyPlayerAtViewEdge(GetEnv());
    } else {
        done = IsAnyPlayerAtViewEdge(GetEnv());
    }
    if (!done) return;
    m_done = true;
    if (gkEnv* screen = GetScreen()) screen->RequestStageClear();
}

void BoltBoss::WalkMove(bool withRetreat) {
    f32 speed = GetWalkSpeed();
    if (withRetreat && m_retreatTimer > 0.0f) speed += 6.25f;
    if (m_pBody) m_pBody->AddMovementX(speed * m_walkDirection);
}

void BoltBoss::EdgeStep() {
    if (IsPastScreenEdge(m_walkDirection, 3.2f)) {
        m_walkDirection = -m_walkDirection;
        m_retreatTimer = 0.0f;
        FaceScreenCenter();
    } else {
        m_state.SetState(kBolt_Jump);
    }
}

void BoltBoss::UpdateWalk(f32 dt) {
    const bool retreating = m_retreatTimer > 0.0f;
    if (m_pAnim) {
        f32 rate = retreating ? 2.0f : 1.0f;
        if (m_walkDirection * ApplyFacing(1.0f) < 0.0f) rate = -rate;
        m_pAnim->SetSpeed(rate);
    }
    f32 probe = 0.0f;
    if (retreating) {
        FaceTarget(0.0f);
        if (IsAltCampaign()) probe = m_walkDirection * kBoltBossTile;
    }
    const bool left = m_walkDirection < 0.0f;
    const bool drop = TestCollisionAt(0.3f, probe != 0.0f ? probe : m_walkDirection);
    const bool wall = m_pBody && m_pBody->IsTouchingWall(left);
    if (wall) {
        if (retreating && !IsAltCampaign() && drop)
            m_walkDirection = ApplyFacing(1.0f);
        else
            EdgeStep();
        WalkMove(true);
        return;
    }
    if (IsAltCampaign() && IsOnGround()) {
        tbPhysicsWorldComponent* world = GetScreen() ? GetScreen()->GetPhysicsWorld() : nullptr;
        const f32 half = m_pBody ? m_pBody->GetHalfExtents().x : 1.0f;
        if (world &&
            world->RayCastHit(GetPosition(), GetPosition() + MakeFacingVector(half + 0.8f, 0.0f), kBoltBossLevelMask)) {
            EdgeStep();
            WalkMove(true);
            return;
        }
    }
    if (IsAltCampaign() && !m_storm && m_combat.GetHealthFraction() <= (IsZovaCampaign() ? 0.25f : 0.5f)) {
        m_state.SetState(kBolt_Storm);
        return;
    }
    if (IsAltCampaign() && m_teleportCountdown <= 0) {
        m_teleportCountdown = 4;
        m_teleports = 3;
        m_state.SetState(kBolt_TeleportOut);
        return;
    }
    if (retreating && !IsAltCampaign() && std::fabs(GetVectorFromTarget().x) > 11.2f)
        m_walkDirection = ApplyFacing(1.0f);
    m_attackCooldown -= dt;
    if (m_retreatTimer > 0.0f) m_retreatTimer -= dt;
    if (!IsAltCampaign()) {
        if (m_approachCooldown > 0.0f) {
            m_approachCooldown -= dt;
        } else if (m_attackCooldown <= 0.0f && IsTargetInRangeX(3.2f, false) && !IsTargetInRangeY(9.6f)) {
            m_retreatTimer = 0.0f;
        } else if (IsTargetInRangeXY(7.04f, 1.8f) && IsFacingTarget()) {
            m_approachCooldown = 0.8f;
            m_retreatTimer = 0.0f;
            m_state.SetState(kBolt_Thrust);
            return;
        }
    }
    if (m_attackCooldown <= 0.0f && (IsAltCampaign() || m_retreatTimer <= 0.0f)) {
        m_attackCooldown = IsAltCampaign() ? 1.5f : 1.85f;
        m_approachCooldown = 1.0f;
        m_retreatTimer = 0.0f;
        if (GetCampaign() == kBoltBossCampaign_Alchemist && !m_wind.IsActive() &&
            m_combat.GetHealthFraction() <= 0.75f) {
            m_state.SetState(kBolt_WindChange);
        } else {
            switch (m_pattern[m_patternIndex]) {
                case kPattern_StrikeCombo:
                    m_teleportAfter = false;
                    m_state.SetState(kBolt_Strike);
                    break;
                case kPattern_StrikeTeleport:
                    m_teleportAfter = true;
                    m_state.SetState(kBolt_Strike);
                    break;
                case kPattern_Wind: m_state.SetState(kBolt_WindChange); break;
                default: m_state.SetState(kBolt_BallSummon); break;
            }
            ++m_patternIndex;
            if (m_patternIndex >= (IsAltCampaign() ? kPatternUsedAlt : kPatternLength)) m_patternIndex = 0;
        }
    }
    WalkMove(true);
}

void BoltBoss::UpdateJump() {
    const f32 t = m_state.GetTimeInState();
    if (t <= m_jumpHold)
        SetVelocityY(IsAltCampaign() ? 26.0f : 18.0f);
    else if (IsAltCampaign() && GetVelocity().y <= 2.0f && !Playing("fall"))
        Play("fall", 1);
    WalkMove(false);
    if (GetVelocity().y > 0.0f || !IsOnGround()) return;
    if (IsAltCampaign() && IsPastScreenEdge(m_walkDirection, 4.8f) && !IsFacingTarget()) {
        FaceScreenCenter();
        m_walkDirection = ApplyFacing(1.0f);
    }
    m_state.SetState(kBolt_Walk);
}

void BoltBoss::UpdateStrike() {
    f32 start = 0.0f, interval = 0.0f;
    GetBoltTimes(GetCampaign(), &start, &interval);
    for (int32 i = 0; i < 3 && i < m_strikes; ++i) {
        if (m_state.PassedTime(start + f32(i) * interval)) SpawnLightningBolt();
    }
    if (m_pAnim && AnimEnded()) m_pAnim->Restart(Playing("lightningStrikeFlash") ? 1 : -1, 1.0f);
    const f32 end = (IsAltCampaign() && !m_teleportAfter) ? 2.0f : 1.2f;
    if (m_state.GetTimeInState() >= end) m_state.SetState(m_teleportAfter ? kBolt_TeleportOut : kBolt_Combo);
}

void BoltBoss::ComboStep(const char* sequence, f32 tweenSeconds) {
    Play(sequence, 1);
    m_lunge.Start(kTweenCurve_InSine, tweenSeconds);
}

void BoltBoss::UpdateCombo(f32 dt) {
    const f32 range = IsAltCampaign() ? kBoltBossTile : 0.2f;
    if (IsAltCampaign() && Playing("combo2Air") && !IsOnGround()) {
        if (m_pBody) m_pBody->AddMovementX(-ApplyFacing(GetWalkSpeed()));
    } else if (m_pAnim && m_pAnim->GetBoolNode("motion", false) && !TestCollisionAhead(0.3f, 0.0f)) {
        f32 base = Playing("combo3") ? 18.0f : 12.0f;
        if (Playing("combo2AirLand")) base -= GetWalkSpeed();
        m_lunge.Update(dt);
        if (m_pBody) m_pBody->AddMovementX(ApplyFacing((1.0f - m_lunge.m_value) * base));
    }
    if (!AnimEnded()) {
        if (m_pAnim && m_pAnim->HasFrameChanged()) {
            for (const char* node : {"trigger", "trigger2"}) {
                if (!m_pAnim->HasNode(node)) continue;
                PlaySound(kBoltBossSound_Swing);
                SpawnLightningWave(GetPosition() + m_pAnim->GetNodePosition(node) + GetAnimOffset());
            }
        }
        if (m_comboLength > 2 && Playing("combo2")) {
            FaceTarget(range);
            ComboStep("combo3", 0.3f);
        }
        return;
    }
    m_comboTimer += dt;
    const f32 delay = IsZovaCampaign() ? 0.2333333f : 0.0f;
    if (m_comboTimer < delay) {
        if (Playing("combo2Air") && IsOnGround()) Play("combo2AirLand", 1);
        return;
    }
    m_comboTimer = 0.0f;
    if (Playing("combo1")) {
        if (m_comboLength <= 1) {
            m_state.SetState(kBolt_Walk);
        } else if (!IsAltCampaign()) {
            FaceTarget(range);
            ComboStep("combo2", 1.0f / 6.0f);
        } else {
            PlaySound(kBoltBossSound_Jump);
            ComboStep("combo2Air", 1.0f / 12.0f);
            SetVelocityY(28.0f);
        }
    } else if (Playing("combo2Air")) {
        if (IsOnGround()) Play("combo2AirLand", 1);
    } else if (Playing("combo2") || Playing("combo2AirLand")) {
        if (Playing("combo2AirLand") && !IsOnGround()) {
            m_state.SetState(kBolt_Fall);
        } else if (m_comboLength <= 2) {
            m_state.SetState(kBolt_Walk);
        } else {
            FaceTarget(range);
            ComboStep("combo3", 0.3f);
        }
    } else if (Playing("combo3")) {
        if (m_pAnim && m_pAnim->GetSequenceTime() >= 0.8333333f) m_state.SetState(kBolt_Walk);
    } else {
        m_state.SetState(kBolt_Walk);
    }
}

void BoltBoss::UpdateTeleportOut() {
    if (!AnimEnded()) return;
    if (IsAltCampaign() && m_state.GetTimeInState() < 0.6f) return;
    if (Playing("teleportOutIntro")) {
        PlaySound(kBoltBossSound_TeleportOut);
        Play(IsZovaCampaign() ? "teleportOutFlashZova" : "teleportOutFlash", 6);
    } else {
        m_state.SetState(kBolt_TeleportHop);
    }
}

void BoltBoss::UpdateTeleportHop() {
    const f32 t = m_state.GetTimeInState();
    if (m_state.PassedTime(0.3f)) {
        const tbVector3 camera = CameraCentre();
        const bool wasRight = GetPosition().x > camera.x;
        const f32 side = wasRight ? -1.0f : 1.0f;
        tbVector3 p = GetPosition();
        const bool fromOut = m_state.GetPreviousState() == kBolt_TeleportOut;
        if (IsAltCampaign()) {
            p.x = camera.x + side * (IsZovaCampaign() ? 14.56f : 16.8f);
            if (m_teleports % 2 == 0 || fromOut)
                p.y = GetPosition().y <= camera.y ? camera.y + 5.12f : camera.y - 6.72f;
        } else {
            p.x = camera.x + side * (2.0f + kBoltBossTile * f32(tbRandom::Next() % 9));
            if (m_teleports == 0)
                p.y = camera.y + kBoltBossTile;
            else if (fromOut)
                p.y = camera.y - kBoltBossTile;
            else
                p.y = GetPosition().y + 3.2f;
        }
        SetPosition(p);
        SetVelocity(tbVector3());
        SetShown(true);
        FaceScreenCenter();
        if (IsZovaCampaign()) m_combat.SetAttackMask(5);
        return;
    }
    if (m_teleports > 0) {
        if (t >= 0.5666667f) {
            --m_teleports;
            m_state.SetState(kBolt_TeleportHop, true);
        }
        return;
    }
    if (t >= 1.0f) {
        SpawnTeleportExplosion(false);
        m_approachCooldown = 0.25f;
        m_state.SetState(kBolt_Fall);
    }
}

void BoltBoss::UpdateWindChange() {
    if (m_state.PassedTime(1.0f / 3.0f)) PlaySound(kBoltBossSound_Wind);
    if (!AnimEnded()) return;
    if (Playing("windChangeIntro")) {
        Play("windChangeIdle", 12);
        PlaySound(kBoltBossSound_Gust);
        StartWind(m_wind.m_direction.x > 0.0f ? -1.0f : 1.0f, 12.0f);
    } else if (Playing("windChangeIdle")) {
        Play("windChangeOutro", 1);
    } else {
        m_state.SetState(kBolt_Walk);
    }
}

void BoltBoss::UpdateBallSummon() {
    if (Playing("teleportOutHold")) {
        if (m_pAnim && m_pAnim->GetSequenceTime() >= 1.0f / 6.0f) Play("windChangeOutro", 1);
        return;
    }
    if (!AnimEnded()) return;
    if (Playing("lightningBallSummon")) {
        Play(IsZovaCampaign() ? "teleportOutFlashZova" : "teleportOutFlash", 14);
        PlaySound(kBoltBossSound_Wind);
        SummonOrbBalls();
    } else if (Playing("teleportOutFlash") || Playing("teleportOutFlashZova")) {
        Play("teleportOutHold", -1);
    } else {
        m_state.SetState(kBolt_Walk);
    }
}

void BoltBoss::UpdateStormState() {
    if (m_state.PassedTime(1.0f / 3.0f)) PlaySound(kBoltBossSound_Wind);
    if (Playing("windChangeIdle") && m_pAnim) m_pAnim->SetFlashValue(m_state.GetTimeInState());
    if (!AnimEnded()) return;
    tbGameCamera* camera = GetEnv()->GetGameCamera();
    if (Playing("windChangeIntro")) {
        Play("windChangeIdle", 15);
        StartFlash(true);
        SpawnTeleportExplosion(false);
        PlaySound(kBoltBossSound_Wave);
        PlaySound(kBoltBossSound_Strike);
        if (camera) camera->AddShake(2.5f, 0.2f);
    } else if (Playing("windChangeIdle")) {
        Play("windChangeOutro", 1);
        if (m_pAnim) m_pAnim->SetFlashValue(0.0f);
        SpawnTeleportExplosion(true);
        StartFlash(false);
        PlaySound(kBoltBossSound_Thunder);
        if (camera) camera->AddShake(9.0f, 0.3f);
        if (!IsZovaCampaign()) SpawnLightningWavePair(GetPosition());
    } else {
        m_state.SetState(kBolt_Walk);
    }
}

// --- Scripted player moves -------------------------------------------------------------------------

bool BoltBoss::WalkPlayersToScreenEdge(tbEnv* env, bool right, f32 distance) {
    // Without a camera the players still walk, to the edges of a view of the default width.
    tbShape view(tbVector3(), kDefaultViewHalfWidth, 0.0f, 0.0f);
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    return PlayerUtil::WalkAllActiveToViewEdge(view, right, distance);
}

bool BoltBoss::IsAnyPlayerAtViewEdge(tbEnv* env) {
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 left = view.GetMin().x + 1.6f, right = view.GetMax().x - 1.6f;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (actor && (actor->GetPosition().x <= left || actor->GetPosition().x >= right)) return true;
    }
    return false;
}
