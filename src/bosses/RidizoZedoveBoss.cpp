#include "bosses/RidizoZedoveBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "effects/BGPalLitFlash.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/DevoveBlockManager.h"
#include "objects/LevelObjectUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

RidizoZedoveBoss* RidizoZedoveBoss::s_devoveBoss = nullptr;
int32 RidizoZedoveBoss::s_devoveBombToggle = 0;

const AttackDef RidizoZedoveBoss::kTouchAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

constexpr uint32 kDevoveBossCategory = 0x10, kDevoveBossMask = 0x82c5;
constexpr uint32 kDevoveBossEnemyFlags = 0xc01c;
constexpr uint32 kDevoveBossDefense = 2, kDevoveBossAttack = 1;
constexpr int32 kDevoveBossOneHeartFlag = 80;
/// The players' mask bit for the fixtures that kill what falls in: in his rooms a fall is not
/// a death.
constexpr uint16 kDevoveBossPlayerMaskOff = 0x20;
constexpr uint32 kDevoveBossPlayerKing = 3, kDevoveBossPlayerAlchemist = 1;
constexpr uint32 kDevoveBossKingReachedFlag = 0x1000000, kDevoveBossKingSeenFlag = 0x2000;
constexpr int32 kDevoveBossStagePalette = 110, kDevoveBossGlassPalette = 111, kDevoveBossPlainPalette = 109;
constexpr const char* kDevoveBossStageLayers[] = {"stainedGlass", "BG",           "BGSpaceRain1", "BGSpaceRain2",
                                                  "BGSpaceRain3", "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"};
constexpr const char* kDevoveBossFlashLayers[] = {"bossBG1", "bossBG2", "bossBG3", "bossBG4", "bossBG5"};
constexpr int32 kDevoveBossFlashSwaps[] = {2, 0, 1};
constexpr f32 kDevoveBossTowerDrop = 33.6f;
constexpr f32 kDevoveBossSpriteDepth = 2.0f, kDevoveBossCarrierDepth = 2.3f;
constexpr f32 kDevoveBossBodyGravity = 3.0f;
constexpr uint32 kDevoveBossBodyPriority = 5;
/// His figure at the round table stands this far above the room's floor, at this depth.
constexpr f32 kDevoveBossTableRise = 1.6f, kDevoveBossTableDepth = 7.0f;
/// The room he takes without a camera to measure one.
constexpr f32 kDevoveBossRoomHalfWidth = 20.0f, kDevoveBossRoomHalfHeight = 12.0f;
/// The main boss's clone timer starts here in the other campaigns.
constexpr f32 kDevoveBossAltCloneDelay = 12.0f;
/// His point's first kept value (or its creation value) reaches 1 once his intro was seen.
constexpr uint32 kDevoveBossKept_Seen = 0;
constexpr f32 kDevoveBossSeen = 1.0f;

constexpr BossDef kDevoveBossDefs[BossEntity::kCampaignCount] = {
    {RidizoZedoveBoss::kHealth, RidizoZedoveBoss::kCoopHealth, RidizoZedoveBoss::kPalette, 0},
    {RidizoZedoveBoss::kHealth, RidizoZedoveBoss::kCoopHealth, RidizoZedoveBoss::kPalette, 0},
    {RidizoZedoveBoss::kHealth, RidizoZedoveBoss::kCoopHealth, RidizoZedoveBoss::kPalette, 1},
    {RidizoZedoveBoss::kHealth, RidizoZedoveBoss::kCoopHealth, RidizoZedoveBoss::kPalette, 1},
};

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

f32 RidizoZedoveBoss::HealthFor(int32 variant, bool coop) {
    switch (variant) {
        case kVariant_Clone: return kCloneHealth;
        case kVariant_BombCarrier: return kCarrierHealth;
        default: return coop ? kCoopHealth : kHealth;
    }
}

f32 RidizoZedoveBoss::RoundDamage(f32 damage, int32 attackType, bool fixedDamage) {
    if (damage > 10.0f) return damage;
    if (fixedDamage) {
        switch (attackType) {
            case 31: return 2.0f;
            case 39: return 3.0f;
            case 18: return 1.0f;
            default: break;
        }
    }
    return damage > 1.5f ? 2.0f : damage;
}

int32 RidizoZedoveBoss::BlockLimit(f32 healthFraction, int32 variant, bool king) {
    if (healthFraction <= 0.35f) return king ? 4 : 5;
    return (variant == kVariant_Hesmalin || king) ? 3 : 2;
}

int32 RidizoZedoveBoss::MaxBossesAt(f32 healthFraction, bool king) {
    if (healthFraction <= 0.2f) return 3;
    if (healthFraction <= (king ? 0.85f : 0.9f)) return 2;
    return 0;
}

int32 RidizoZedoveBoss::ChooseAction(const Choice& c) {
    if (c.healthFraction <= 0.35f && !c.lowSummonDone) return kState_Summon;
    if (c.teleportRequest) return kState_Vanish;
    if ((c.landings % 7 > 4 || c.hitCount >= 2) && c.playerNear) return kState_Vanish;
    if (c.actionCount % 9 == 0 && c.actionCount > 1 && c.blocks < c.blockLimit) return kState_Summon;
    if (c.actionCount % 21 == 0 && c.actionCount > 1 && (!c.alt || c.soloTime >= 8.0f)) return kState_HighJump;
    if (c.actionCount % 2 == 1) return kState_Throw;
    return -1;
}

// --- Construction --------------------------------------------------------------------------------

tbActor* RidizoZedoveBoss::Create(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) {
    const int32 state = tbGameFlow::GetState();
    if (g_saveSlot.uPlayerType == kDevoveBossPlayerAlchemist &&
        (state == GAMESTATE_ALCHEMY_LAB || state == GAMESTATE_CHALLENGE_DEVOVEDVK)) {
        // His own campaign meets the first hero's double in his place.
        if (spawnPoint) spawnPoint->SetPersistMode(2);
        return GorvinRuzezeBoss::CreateAtAlchemistPlace(env, spawnPoint, position);
    }
    return new (std::nothrow) RidizoZedoveBoss(env, spawnPoint, position, kVariant_Level);
}

RidizoZedoveBoss::RidizoZedoveBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 variant)
    // The tower opponent keeps the spawn point of the hesmalin's scene as a reference only: his
    // removal must not mark her point as gone.
    : BossEntity(env, variant == kVariant_Hesmalin ? nullptr : spawnPoint, position, kDevoveBossDefs),
      m_variant(variant) {
    if (variant == kVariant_Hesmalin) m_spawnPointOfScene = spawnPoint;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = !IsClone();
    m_state.SetState(kState_Waiting);
    SetPalette(variant == kVariant_Clone ? kClonePalette
                                         : (variant == kVariant_BombCarrier ? kCarrierPalette : kPalette));
    MakeSprites(position);
    SetupCombat();
    MeasureRoom(position);
    SetupBlockGrid();

    gkEnv* screen = GetScreen();
    const f32 seen =
        spawnPoint ? std::fmax(spawnPoint->GetKeptValue(kDevoveBossKept_Seen), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = seen >= kDevoveBossSeen || (screen && screen->IsModeChallenge()) ||
                  (IsKing() && (g_saveSlot.uDialogueFlags & kDevoveBossKingSeenFlag) != 0);
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);
    if (variant == kVariant_Level && !InRoundTable() && env) SetupBackgroundFlash();
    // His shafts move the camera themselves: a room change must not hand it back to the players.
    if ((variant == kVariant_Hesmalin || IsKing()) && screen) screen->SetCameraFollowAfter(false);
    if (IsKing() && !IsClone() && (g_saveSlot.uDialogueFlags & kDevoveBossKingReachedFlag) != 0) {
        m_skipIntro = true;
    }
    ApplyDifficulty();
    if (m_pAnim) m_animRest = m_pAnim->GetOffset();
}

// His figure (or the bomb carrier's), his body, his seat at the round table and his two bursts.
void RidizoZedoveBoss::MakeSprites(const tbVector3& position) {
    if (m_variant == kVariant_BombCarrier) {
        MakeSprite(kCarrierBundle, tbVector3(0.0f, 0.0f, kDevoveBossCarrierDepth));
    } else {
        const char* path = BodySwap::GetVariantPath(kBundleEntry, 0);
        MakeSprite(path ? path : kBundle, tbVector3(0.0f, 0.0f, kDevoveBossSpriteDepth));
    }
    Play("idle", -1);
    MakeBody(position);
    if (InRoundTable()) SeatAtTable(position);
    for (tbAnimComponent** fx : {&m_vanishFx, &m_arriveFx}) {
        *fx = LevelObjectUtil::AddSprite(this, kEffectsBundle, tbVector3(0.0f, 0.0f, kDevoveBossSpriteDepth));
        if (*fx) {
            // The bursts stay where they went off.
            (*fx)->SetFollowTarget(nullptr, 0);
            (*fx)->SetVisible(false);
        }
    }
}

void RidizoZedoveBoss::MakeBody(const tbVector3& position) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return;
    tbPhysicsCharacterBox2D* body =
        m_pAnim ? tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                               tbAnimShapeBodyDef(position, m_pAnim, "world_collision")
                                                                   .Gravity(kDevoveBossBodyGravity)
                                                                   .Priority(kDevoveBossBodyPriority))
                : nullptr;
    if (!body) {
        tbLog("RidizoZedoveBoss: the bundle has no \"world_collision\"; the boss has no body\n");
        return;
    }
    body->SetCollisionFilter(kDevoveBossCategory, kDevoveBossMask);
    body->SetFriction(1.0f);
    body->SetContactListener(this);
    body->SetTargetTransform(&GetTransform());
    AttachPhysicsComponent(body, true);
    m_pBody = body;
}

// Seated he shows only as his figure at the table, standing on the room's floor.
void RidizoZedoveBoss::SeatAtTable(const tbVector3& position) {
    const char* eating = BodySwap::GetVariantPath(kEatingEntry, 0);
    tbShape bounds;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) camera->GetBoundsAtPoint(bounds, position, true);
    m_pAltAnim = LevelObjectUtil::AddSprite(
        this, eating ? eating : kEatingBundle,
        tbVector3(0.0f, bounds.GetMin().y + kDevoveBossTableRise - position.y, kDevoveBossTableDepth));
    if (m_pAltAnim) m_pAltAnim->PlaySequence("idle", -1, 1.0f, false);
    if (m_pAnim) m_pAnim->SetVisible(false);
}

void RidizoZedoveBoss::SetupCombat() {
    m_combat.Init(GetEnv(), m_pAnim, HealthFor(m_variant, PlayerUtil::IsCoop()), kDevoveBossDefense, kDevoveBossAttack);
    SetTouchAttack(false);
    SetTouchAttackDef();
    SetEnemyFlags(kDevoveBossEnemyFlags);
    InitPhysics();
    m_homePos = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    if (m_variant == kVariant_Level || m_variant == kVariant_Hesmalin) s_devoveBoss = this;
    // The alchemist's fairy looks out for the fighting boss, and for the bomb carrier once it
    // comes in.
    if (m_variant == kVariant_Level || m_variant == kVariant_BombCarrier) FairyObjectLists::Set(kFairySlot, this);
    if (m_variant == kVariant_BombCarrier) MakeCarrierParts();
}

// The room he fights in is the camera's room at his point; the tower fight's lies a shaft below.
void RidizoZedoveBoss::MeasureRoom(const tbVector3& position) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_room, position, true);
    } else {
        m_room = tbShape(position, kDevoveBossRoomHalfWidth, kDevoveBossRoomHalfHeight, 1.0f);
    }
    if (m_variant == kVariant_Hesmalin) {
        m_room.GetCenterRef().y -= kDevoveBossTowerDrop;
        if (m_pAnim) m_pAnim->SetVisible(false);
        const gkEnv* towerScreen = GetScreen();
        m_waitSecret = !(towerScreen && towerScreen->IsModeChallenge());
    }
    m_roomCenter = m_room.GetCenterRef();
    m_cloneTimer = m_cloneTimerStart = (!IsClone() && IsAltCampaign()) ? kDevoveBossAltCloneDelay : 0.0f;
}

void RidizoZedoveBoss::SetupBlockGrid() {
    if (IsClone()) {
        // Clones share the main boss's grid; without one they simply summon and land on nothing.
        m_blockGrid = s_devoveBoss ? s_devoveBoss->m_blockGrid : nullptr;
        return;
    }
    m_blockGrid = new (std::nothrow) DevoveBlockManager();
    m_ownsGrid = m_blockGrid != nullptr;
    if (!m_blockGrid) return;
    // The screen's hit test reads the one registered grid; the newest main boss's holds.
    if (!DevoveBlockManager::Exists()) DevoveBlockManager::Register(m_blockGrid);
    m_blockGrid->Setup(GetEnv(), m_room, InRoundTable(), m_variant == kVariant_Hesmalin, IsAltCampaign(), IsKing());
}

void RidizoZedoveBoss::SetupBackgroundFlash() {
    tbEnv* env = GetEnv();
    m_bgFlash = new (std::nothrow) BGPalLitFlash(env);
    if (!m_bgFlash) return;
    // Only layers that carry every palette step of the flash light up.
    tbLayerManager* layers = env->GetLayerManager(0);
    for (const char* name : kDevoveBossFlashLayers) {
        const int32 index = layers ? layers->GetLayerIndex(name) : -1;
        bool swaps = index >= 0;
        for (int32 swap : kDevoveBossFlashSwaps) {
            swaps = swaps && (swap == 0 || layers->HasLayerPaletteSwap(index, uint32(swap)));
        }
        if (swaps) m_bgFlash->AddLayer(name);
    }
    for (int32 swap : kDevoveBossFlashSwaps) m_bgFlash->AddSwap(swap);
    m_bgFlash->SetEnabled(true);
    m_bgFlash->ResetLevels();
    AddComponent(m_bgFlash, true);
}

RidizoZedoveBoss::~RidizoZedoveBoss() {
    if (s_devoveBoss == this) s_devoveBoss = nullptr;
    if (m_ownsGrid) {
        if (DevoveBlockManager::Exists() && DevoveBlockManager::GetInstance() == m_blockGrid) {
            // Destroy deletes the registered grid and clears the registration.
            DevoveBlockManager::Destroy();
        } else {
            delete m_blockGrid;
        }
    }
    m_blockGrid = nullptr;
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_deathFlash);
}

// --- Helpers -------------------------------------------------------------------------------------

void RidizoZedoveBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

void RidizoZedoveBoss::Sound(int32 event) { PlaySound(event); }

void RidizoZedoveBoss::SetMasks(uint32 attack, uint32 defense) {
    m_combat.SetAttackMask(attack);
    m_combat.SetDefenseMask(defense);
}

void RidizoZedoveBoss::SetTouchAttackDef() {
    AttackDef attack = kTouchAttack;
    if (IsAltCampaign()) {
        attack.m_damage = 1.0f;
        attack.m_damageTimeout = 0.5f;
    }
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

bool RidizoZedoveBoss::IsKing() const { return GetCampaign() == kDevoveBossPlayerKing; }

bool RidizoZedoveBoss::InRoundTable() const { return SuppressesDrops(); }

bool RidizoZedoveBoss::FrameChangedTo(int32 frame) const {
    return m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() == frame;
}

f32 RidizoZedoveBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

tbVector3 RidizoZedoveBoss::PhysicsHalf() const {
    if (const tbPhysicsCharacterBox2D* body = GetCharacter()) return body->GetHalfExtents();
    return tbVector3(0.8f, 1.6f, 0.0f);
}

tbVector3 RidizoZedoveBoss::ThrowPoint() const {
    tbVector3 at = GetPosition();
    if (!m_pAnim) return at;
    return at + m_pAnim->GetOffset() + m_pAnim->GetNodePosition("throw");
}

void RidizoZedoveBoss::ApplyPlayerHealth(bool refill) {
    if (g_sessionManager.IsFlagSet(kDevoveBossOneHeartFlag)) {
        PlayerUtil::SetHealthAllActive(IsKing() ? 2.0f : 1.0f);
    } else if (refill) {
        PlayerUtil::RefillHealthAllActive();
    }
}

void RidizoZedoveBoss::StunJitter() {
    if (!m_pAnim) return;
    constexpr f32 kStep = 0.08f;
    static const tbVector3 kSteps[] = {
        {-kStep, 0.0f, 0.0f}, {kStep, 0.0f, 0.0f}, {0.0f, -kStep, 0.0f}, {0.0f, kStep, 0.0f}};
    m_pAnim->SetOffset(m_animRest + kSteps[tbRandom::Next() % 4u]);
    m_jitterClock += m_state.GetDeltaTime();
}

void RidizoZedoveBoss::ShowVanish(tbAnimComponent* fx, const tbVector3& at) {
    if (!fx) return;
    fx->SetPosition(at);
    fx->PlaySequence("teleportExplosion", 1, 1.0f, true);
    fx->SetVisible(true);
}

void RidizoZedoveBoss::FaceTargetInRoom(bool refresh) {
    gkEnvPlayer* target = GetTarget(refresh);
    const f32 x = GetPosition().x;
    if (target && x >= m_room.GetMin().x + 3.2f && x <= m_room.GetMax().x - 3.2f) {
        TurnToward(GetTargetPosition().x - x);
    } else {
        TurnToward(m_roomCenter.x - x);
    }
}

int32 RidizoZedoveBoss::CountBosses() {
    tbActor* found[50];
    tbEnv* env = GetEnv();
    m_bossCount = env ? int32(env->FindActorsByType(50, found, kTypeKey)) : 1;
    if (m_bossCount < 1) m_bossCount = 1;
    return m_bossCount;
}

uint32 RidizoZedoveBoss::FlashLightColour(f32 t, uint32 defaultColour) {
    const int32 r = int32(defaultColour & 0xffu), g = int32((defaultColour >> 8) & 0xffu),
                b = int32((defaultColour >> 16) & 0xffu);
    const uint32 red = uint32(255 + int32(t * f32(r - 255))), green = uint32(int32(t * f32(g)));
    const uint32 blue = uint32(255 + int32(t * f32(b - 255)));
    return 0xff000000u | (blue << 16) | (green << 8) | red;
}

void RidizoZedoveBoss::FlashBackground(bool flag) {
    if (!flag || InRoundTable()) return;
    if (m_bgFlash) m_bgFlash->Trigger();
    m_bgFlashTween.m_begin = 0.0f;
    m_bgFlashTween.m_change = 1.0f;
    m_bgFlashTween.Start(40, 0.5f);
    m_bgFlashActive = true;
}

void RidizoZedoveBoss::SetLayerShown(const char* name, bool shown) {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index >= 0) layers->SetLayerVisible(index, shown);
}

void RidizoZedoveBoss::SetLayerPalette(const char* name, int32 palette) {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0 || !PaletteManager::Exists()) return;
    layers->SetLayerPalette(index, PaletteManager::GetInstance()->GetPalette(palette, true));
}

void RidizoZedoveBoss::ShowStage(bool show) {
    m_stageShown = show ? 1 : 0;
    if (show) {
        SetLayerPalette("PF_BG2", kDevoveBossStagePalette);
        SetLayerPalette("stainedGlass", kDevoveBossGlassPalette);
        for (const char* name : kDevoveBossStageLayers) SetLayerShown(name, true);
    } else {
        SetLayerPalette("PF_BG2", kDevoveBossPlainPalette);
        SetLayerShown("PF", false);
    }
}

// --- Combat --------------------------------------------------------------------------------------

uint32 RidizoZedoveBoss::GetHitFlags(const AttackData& attack) {
    if (m_defeated) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x100u) flags = (flags & ~0x100u) | 0x10u;
    return flags;
}

void RidizoZedoveBoss::PrepareHit(AttackData& attack) {
    attack.SetDamage(
        RoundDamage(attack.GetDamage(), attack.GetType(), (GetEnemyFlags() & kEnemyFlag_FixedDamage) != 0));
}

void RidizoZedoveBoss::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    tbActor* attacker = attack.GetAttacker();
    if ((type == 4 || type == 40) && attacker && attacker->GetTypeKey() == 1) {
        ++m_hitCount;
        m_lastAttacker.Set(attacker);
    }
    if (IsAltCampaign() && type == 27) m_reflectWindow = 0.4f;
    // The core has taken the hit's damage off already.
    const int32 stage = MaxBossesAt(HealthFraction(), IsKing());
    if (stage == 3) {
        m_maxBosses = 3;
        if (!m_cloneStage2) {
            m_cloneStage2 = true;
            m_twoClones = true;
            m_cloneTimer = 0.1f;
        }
    } else if (stage == 2) {
        m_maxBosses = 2;
        if (!m_cloneStage1) {
            m_cloneStage1 = true;
            m_cloneTimer = 0.1f;
        }
    }
    EnemyEntity::OnDamaged(attack);
}

void RidizoZedoveBoss::OnAttackLanded(CombatCore* target, uint32 flags) { EnemyEntity::OnAttackLanded(target, flags); }

// --- The state machine ---------------------------------------------------------------------------

bool RidizoZedoveBoss::IsFightState(int32 state) {
    switch (state) {
        case kState_Decide:
        case kState_Throw:
        case kState_HighJump:
        case kState_AirThrow:
        case kState_JumpFall:
        case kState_HopPause:
        case kState_HopUp:
        case kState_HopDown:
        case kState_Run:
        case kState_Gather:
        case kState_Vanish:
        case kState_Arrive:
        case kState_Drink:
        case kState_Summon: return true;
        default: return false;
    }
}

bool RidizoZedoveBoss::IsSceneState(int32 state) {
    switch (state) {
        case kState_PartnerIntro:
        case kState_PartnerThrow:
        case kState_PartnerBeaten:
        case kState_PartnerTeleportIn:
        case kState_KingRetry:
        case kState_WalkIn:
        case kState_PartnerFight:
        case kState_Waiting:
        case kState_Intro:
        case kState_TeleportIn:
        case kState_MeterFill:
        case kState_FightStart:
        case kState_Defeat:
        case kState_DefeatLanding:
        case kState_LevelEnd:
        case kState_TableStart:
        case kState_TableFling:
        case kState_TableGuest:
        case kState_TableFlung:
        case kState_TableFall:
        case kState_TowerSecret:
        case kState_TowerReveal:
        case kState_TowerHandOver: return true;
        default: return false;
    }
}

void RidizoZedoveBoss::OnEnterState() {
    const int32 state = GetState();
    if (IsCloneState(state)) {
        EnterCloneState(state);
    } else if (IsFightState(state)) {
        EnterFight(state);
    } else if (IsSceneState(state)) {
        EnterScene(state);
    } else {
        EnemyEntity::OnEnterState();
    }
}

void RidizoZedoveBoss::UpdateState() {
    if (HasFlag(kFlag_DestroyPending)) return;
    const f32 dt = m_state.GetDeltaTime();
    m_lifeTime += dt;
    m_fightTime = m_fightActive ? m_fightTime + dt : 0.0f;
    if (IsAltCampaign()) {
        AltCampaignTick(dt);
    } else if (m_reflectWindow > 0.0f) {
        m_reflectWindow -= dt;
    }
    m_soloTime = m_bossCount > 1 ? 0.0f : m_soloTime + dt;
    PlayerUtil::RemoveMaskBitsAllActive(kDevoveBossPlayerMaskOff);
    // A player's chain of air hits ends once that player lands or stops attacking.
    for (int32 i = 0; m_lastAttacker.Get() && i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->GetActor() == m_lastAttacker.Get() && player->IsOnGround()) m_hitCount = 0;
    }
    for (tbAnimComponent* fx : {m_vanishFx, m_arriveFx}) {
        if (fx && fx->IsVisible() && fx->GetLoopsRemaining() == 0) fx->SetVisible(false);
    }
    if (!IsClone() && m_blockGrid) m_blockGrid->Update(dt);
    if (m_bgFlashActive) {
        m_bgFlashTween.Update(dt);
        if (m_bgFlashTween.IsDone()) {
            ControllerLight::RestoreDefaultColor();
            m_bgFlashActive = false;
        } else {
            ControllerLight::SetColorAll(FlashLightColour(m_bgFlashTween.m_value, ControllerLight::GetDefaultColor()),
                                         ControllerLight::kPriority_Normal);
        }
    }

    // A clone falls with its beaten main boss.
    if (IsClone() && IsAltCampaign() && !m_defeated && s_devoveBoss && s_devoveBoss->m_defeated) {
        m_state.SetState(m_variant == kVariant_BombCarrier ? kState_CarrierFall : kState_CloneDefeat);
    }
    const int32 state = GetState();
    if (IsCloneState(state)) {
        UpdateCloneState(state);
    } else if (IsFightState(state)) {
        UpdateFight(state);
    } else if (IsSceneState(state)) {
        UpdateScene(state);
    } else {
        EnemyEntity::UpdateState();
    }
    UpdateSecretWait(dt);
    UpdateSinkingCamera(dt);
    UpdateHeldBomb(dt);
}

void RidizoZedoveBoss::OnExitState() {
    // Called once the component has switched: the state left is the previous one.
    if (m_state.GetPreviousState() == kState_Arrive) m_combat.SetAttackMask(kDevoveBossAttack);
    EnemyEntity::OnExitState();
}
