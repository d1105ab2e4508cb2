#include "bosses/GorvinRuzezeBoss.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/BossRetry.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatFlags.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/BGPalLitFlash.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "effects/GroundSpark.h"
#include "effects/MusicNoteEffect.h"
#include "effects/NumberEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/Projectile.h"
#include "enemies/WizardFireball.h"
#include "framework/FairyObjectLists.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/BounceProjectile.h"
#include "heroes/DevoveEssence.h"
#include "heroes/RidizoZedove.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveTracer.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/DevoveBlockManager.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/MoneyBagPickup.h"
#include "pickups/PickupUtil.h"
#include "player/FlagsComponent.h"
#include "player/KnockbackComponent.h"
#include "player/Player.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

GorvinRuzezeBoss* g_gorvinRuzezeBoss = nullptr;

const AttackDef GorvinRuzezeBoss::kAttacks[kAttackCount] = {
    {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0x0, nullptr, 0.0f},
    {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 5, 0.1333f, 1.0f, 0x0, nullptr, 0.0f},
    {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 3, 5, 0.0f, 1.0f, 0x2, nullptr, 0.0f},
    {1.0f, 32.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.25f, 0x2, nullptr, 0.0f},
    {1.0f, 50.0f, {1.0f, 0.0f, 0.0f}, 0, 18, 0.0f, 1.0f, 0x402, nullptr, 0.0f},
    {1.0f, 40.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0x400, nullptr, 0.0f},
    {1.0f, 20.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0x0, nullptr, 0.0f},
};

const GorvinRuzezeBoss::PatternRow GorvinRuzezeBoss::kPatterns[kPatternCount] = {
    {kAllow_Close | kAllow_Orbs, 10.0f}, {kAllow_WaitNear, 6.0f}, {kAllow_Close | kAllow_Retreat, 10.0f},
    {kAllow_JumpApproach, 10.0f},        {kAllow_Close, 5.0f},
};

namespace {
constexpr uint32 kBossFireballHitsHeroes = 1;

using GorvinRuzezeBossB = GorvinRuzezeBoss;

constexpr f32 kGorvinRuzezeBossGravity = -96.0f;
/// The jump's rise, and the heavier gravity that keeps his run on the ground.
constexpr f32 kGorvinRuzezeBossJumpRise = 37.0f, kGorvinRuzezeBossRunGravity = -144.0f;
constexpr f32 kGorvinRuzezeBossHealth = 20.0f, kGorvinRuzezeBossCoopHealth = 40.0f;
/// He is the same in every campaign: his sprite's palette is switched by his phase-out and drinks.
constexpr BossEntity::DefTable kGorvinRuzezeDefs = {{kGorvinRuzezeBossHealth, kGorvinRuzezeBossCoopHealth, 0, 0},
                                                    {kGorvinRuzezeBossHealth, kGorvinRuzezeBossCoopHealth, 0, 0},
                                                    {kGorvinRuzezeBossHealth, kGorvinRuzezeBossCoopHealth, 0, 0},
                                                    {kGorvinRuzezeBossHealth, kGorvinRuzezeBossCoopHealth, 0, 0}};
constexpr uint32 kGorvinRuzezeBossCategory = kPhysCategory_Enemy, kGorvinRuzezeBossMask = kPhysMask_SolidNoSoft,
                 kGorvinRuzezeBossSceneCategory = kPhysCategory_Player, kGorvinRuzezeBossSceneMask = kPhysMask_Solid;
constexpr uint32 kActorPassMask = kPhysCategory_Platform;
constexpr uint32 kGorvinRuzezeBossEnemyFlags = 0xC01C;
constexpr f32 kAttackBoxScale = 0.85f, kDigSlashBoxScale = 0.7f;
constexpr uint32 kGorvinRuzezeBossGroundRayMask = kPhysMask_Firm & ~kPhysCategory_Block,
                 kGorvinRuzezeBossSparkRayMask = kPhysMask_Solid;
constexpr f32 kArrivedRange = 1.2f;
constexpr f32 kHealthPhaseTwo = 0.7f, kHealthLow = 0.4f, kHealthTurns = 0.3f;
constexpr int32 kPlayerState_BurstJet = 92;
constexpr uint32 kMaxCrowd = 32;
/// The body-swap record of the first hero seated at the round table.
constexpr int32 kSeatedRecord = 3;
constexpr f32 kGorvinRuzezeBossSeatDepth = 7.0f;
const tbVector3 kGorvinRuzezeBossSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr f32 kGorvinRuzezeBossBodyGravity = 3.0f;
constexpr uint32 kGorvinRuzezeBossDefenseMask = 2, kGorvinRuzezeBossAttackMask = 1;
/// The room he takes without a camera to measure it.
constexpr f32 kGorvinRuzezeBossRoomHalfWidth = 20.0f, kGorvinRuzezeBossRoomHalfHeight = 12.0f;
/// His first chase lasts this long; later ones draw their length.
constexpr f32 kGorvinRuzezeBossFirstChaseTime = 2.0f;
/// His point's first kept value reaches 1 once his intro was seen.
constexpr uint32 kGorvinRuzezeBossKept_Value = 0;
constexpr f32 kGorvinRuzezeBossValue_IntroSeen = 1.0f;
constexpr int32 kExplosionChainKey = 218;
constexpr int32 kExplosionKey = 225;
constexpr int32 kBombKind_Sticky = 5;
constexpr int32 kProjectileKind_Alchemist = 102;
constexpr int32 kExplosionType_Threat = 6;
constexpr int32 kMusic_Fight = 539;
constexpr int32 kAchievement_NoBlockBroken = 56;
/// The struck-down player's throw, and its flight when the essence goes back to the boss.
constexpr f32 kStruckDownSpeedX = 20.0f, kStruckDownSpeedY = 27.0f, kStruckDownGravity = -68.8f;
constexpr int32 kPlayerState_StruckDownLanded = 98;
/// The jingle and the campaign sounds play with the music.
constexpr int32 kMusicSoundScene = 2;
constexpr uint16 kGorvinRuzezeBossAnchorPalette = 129;
constexpr int32 kPalette_Drink = 145, kPalette_DrinkPieces = 134;

/// One row per state that writes its move-flag word on entry (the air forms of the throws are
/// their own rule).
struct MoveWordRow {
    int32 state;
    uint32 word;
};
constexpr MoveWordRow kMoveWords[] = {
    {GorvinRuzezeBossB::kBoss_Idle, 0x5D},        {GorvinRuzezeBossB::kBoss_Jump, 0x350},
    {GorvinRuzezeBossB::kBoss_JumpOn, 0x350},     {GorvinRuzezeBossB::kBoss_Fall, 0x170},
    {GorvinRuzezeBossB::kBoss_Run, 0xDE},         {GorvinRuzezeBossB::kBoss_Skid, 0x5C},
    {GorvinRuzezeBossB::kBoss_DigSlash, 0x8},     {GorvinRuzezeBossB::kBoss_DigSlashAir, 0x500},
    {GorvinRuzezeBossB::kBoss_DownThrust, 0x150}, {GorvinRuzezeBossB::kBoss_PhaseOut, 0x400},
    {GorvinRuzezeBossB::kBoss_Drink, 0x400},      {GorvinRuzezeBossB::kBoss_Horn, 0x400},
    {GorvinRuzezeBossB::kBoss_Hurt, 0x0},
};
constexpr uint32 kThrowGroundWord = 0x408, kThrowAirWord = 0x500;

enum GorvinRuzezeBossSound : int32 {
    kGorvinRuzezeBossSound_Jump = 304,
    kGorvinRuzezeBossSound_Land = 305,
    kGorvinRuzezeBossSound_Hurt = 306,
    kGorvinRuzezeBossSound_Thud = 307,
    kGorvinRuzezeBossSound_Bounce = 310,
    kGorvinRuzezeBossSound_Beaten = 301,
    kGorvinRuzezeBossSound_Slash = 312,
    kGorvinRuzezeBossSound_Anchor = 315,
    kGorvinRuzezeBossSound_PhaseOut = 317,
    kGorvinRuzezeBossSound_PhaseIn = 318,
    kGorvinRuzezeBossSound_PhaseWarn = 319,
    kGorvinRuzezeBossSound_Drink = 286,
    kGorvinRuzezeBossSound_DrinkEnd = 285,
    kGorvinRuzezeBossSound_Horn = 334,
    kGorvinRuzezeBossSound_Charge = 327,
    kGorvinRuzezeBossSound_Release = 328,
    kGorvinRuzezeBossSound_Orb = 450,
    kGorvinRuzezeBossSound_FaceOff = 200,
    kGorvinRuzezeBossSound_Jingle = 70,
};

f32 Sign(bool right) { return right ? 1.0f : -1.0f; }

/// A character moves by its own velocity, a plain body by the rigid body's.
void SetPlayerVelocity(gkEnvPlayer* player, const tbVector3& v) {
    tbPhysicsComponentBox2D* body = player->GetBody();
    if (!body) return;
    if (tbPhysicsCharacterBox2D::IsCharacter(body))
        static_cast<tbPhysicsCharacterBox2D*>(body)->SetVelocity(v);
    else
        body->SetLinearVelocity(v);
}

bool HasMusicScene(tbSoundManager& sound) { return sound.IsInitialised() && sound.GetSceneCount() > kMusicSoundScene; }

}  // namespace

GorvinRuzezeBoss::GorvinRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kGorvinRuzezeDefs) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    // In the alchemist's laboratory his essence comes out when he is beaten, and flies back to
    // him when he strikes the alchemist down.
    m_bDropsEssence = true;
    m_state.SetState(kBoss_WaitRoom);
    m_spawnPosition = position;

    const int32 gameState = tbGameFlow::GetState();
    m_actorVariant = gameState == GAMESTATE_VILLAGE || gameState == GAMESTATE_ARMORER ||
                     gameState == GAMESTATE_CINEMA_ENDING_D4D || gameState == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST;
    tbAnimComponent* anim = MakeSprite(m_actorVariant ? "player/GorvinRuzezeActor.anb" : "player/GorvinRuzezeBoss.anb",
                                       kGorvinRuzezeBossSpriteOffset);
    if (anim) anim->PlaySequence("idle", -1, 1.0f, false);
    CreateBody(anim, position);
    // The body places the actor on its own centre: that is the place the boss returns to.
    m_spawnPosition = GetPosition();
    if (IsRoundTable()) AddSeatedSprite(env, position);
    SetupCombat(env, anim);
    FaceLeft();
    g_gorvinRuzezeBoss = this;
    FairyObjectLists::s_gorvinBoss.Set(this);

    if (m_actorVariant) {
        m_combat.SetHealthAndMax(m_combat.GetMaxHealth() - 1.0f);
        // The actor walks through the solid objects of the village (category 4).
        if (m_pBody) m_pBody->SetCollisionFilter(kGorvinRuzezeBossCategory, kGorvinRuzezeBossMask & ~kActorPassMask);
    }
    SetupArena(env, position);
    m_chaseTime = kGorvinRuzezeBossFirstChaseTime;
    m_quickIntro =
        (spawnPoint && spawnPoint->GetKeptValue(kGorvinRuzezeBossKept_Value) >= kGorvinRuzezeBossValue_IntroSeen) ||
        IsChallenge();
    if (!IsRoundTable() && !m_actorVariant && env) {
        m_bgFlash = new (std::nothrow) BGPalLitFlash(env);
        if (m_bgFlash) {
            m_bgFlash->SetEnabled(true);
            m_bgFlash->ResetLevels();
            AddComponent(m_bgFlash, true);
        }
    }
    if (!m_actorVariant) ApplyDifficulty();
}

void GorvinRuzezeBoss::CreateBody(tbAnimComponent* anim, const tbVector3& position) {
    tbPhysicsWorldComponent* world = GetScreen() ? GetScreen()->GetPhysicsWorld() : nullptr;
    if (!world) return;
    tbPhysicsCharacterBox2D* body =
        anim ? tbPhysicsUtils::CreateCharacterFromAnimShape(
                   world, this,
                   tbAnimShapeBodyDef(position, anim, "world_collision_boss").Gravity(kGorvinRuzezeBossBodyGravity))
             : nullptr;
    if (!body) {
        tbLog("GorvinRuzezeBoss: its bundle has no \"world_collision_boss\" box; it has no body\n");
        return;
    }
    body->SetFriction(1.0f);
    body->SetCollisionFilter(kGorvinRuzezeBossCategory, kGorvinRuzezeBossMask);
    body->SetContactListener(this);
    body->SetTargetTransform(&GetTransform());
    AttachPhysicsComponent(body, true);
    m_pBody = body;
}

void GorvinRuzezeBoss::AddSeatedSprite(tbEnv* env, const tbVector3& position) {
    // The figure at the table: it sits on the room's floor whatever height the seat gave.
    f32 seatY = GetPosition().y;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        tbShape room;
        camera->GetBoundsAtPoint(room, position, true);
        seatY = room.GetMin().y + kTile;
    }
    m_pAltAnim = PickupUtil::AddSprite(this, BodySwap::GetVariantPath(kSeatedRecord, 0),
                                       tbVector3(0.0f, seatY - GetPosition().y, kGorvinRuzezeBossSeatDepth));
}

void GorvinRuzezeBoss::SetupCombat(tbEnv* env, tbAnimComponent* anim) {
    SetEnemyFlags(kGorvinRuzezeBossEnemyFlags);
    m_combat.Init(env, anim, GetBossHealth(), kGorvinRuzezeBossDefenseMask, kGorvinRuzezeBossAttackMask);
    SetTouchAttack(false);
    static const char* const kAttackBoxes[] = {"attack_collision", "attack_collision2"};
    m_combat.SetAttackBoxNames(kAttackBoxes);
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kAttackBoxScale);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    m_moveFlags = new (std::nothrow) FlagsComponent(this, &m_state, &m_combat);
    if (m_moveFlags) AddComponent(m_moveFlags, true);
    if (anim) {
        m_paletteFlash = new (std::nothrow) PaletteFlashComponent(anim, 0, 0, 1);
        if (m_paletteFlash) AddComponent(m_paletteFlash, true);
    }
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
}

void GorvinRuzezeBoss::SetupArena(tbEnv* env, const tbVector3& position) {
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_arena, position, true);
    } else {
        m_arena.GetCenterRef() = position;
        m_arena.GetHalfExtentsRef() = tbVector3(kGorvinRuzezeBossRoomHalfWidth, kGorvinRuzezeBossRoomHalfHeight, 0.0f);
    }
    if (!DevoveBlockManager::Exists()) {
        m_ownsGrid = DevoveBlockManager::Create() != nullptr;
    }
    if (DevoveBlockManager::Exists()) DevoveBlockManager::GetInstance()->Setup(m_arena, IsRoundTable(), m_actorVariant);
}

GorvinRuzezeBoss::~GorvinRuzezeBoss() {
    // Only the boss the pointer names may clear it: a second double (the armory's, a scene's)
    // must not leave the first one unseen by the bombs and the fairy.
    if (g_gorvinRuzezeBoss == this) g_gorvinRuzezeBoss = nullptr;
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
    if (m_ownsGrid && DevoveBlockManager::Exists()) DevoveBlockManager::Destroy();
}

tbActor* GorvinRuzezeBoss::CreateAtAlchemistPlace(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) {
    return new (std::nothrow) GorvinRuzezeBoss(env, spawnPoint, position);
}

tbActor* GorvinRuzezeBoss::CreateAtCameraSwitch(tbEnv* env, const tbVector3& position) {
    auto* boss = new (std::nothrow) GorvinRuzezeBoss(env, nullptr, position + tbVector3(3.2f, 2.4f, 0.0f));
    if (!boss) return nullptr;
    boss->FaceRight();
    boss->SetWalkPointMode(true);
    boss->SetSpriteShown(false);
    boss->RequestState(kBoss_OffScreen);
    return boss;
}

// --- Pure rules ---------------------------------------------------------------------------------

bool GorvinRuzezeBoss::GetEntryMoveFlags(int32 state, int32 previous, bool onGround, f32 jumpHold, uint32* word) {
    if (state == kBoss_Wand || state == kBoss_Anchor || state == kBoss_Orb) {
        *word = onGround ? kThrowGroundWord : (kThrowAirWord | (previous == kBoss_Jump ? kMove_JumpHeld : 0u));
        return true;
    }
    for (const MoveWordRow& row : kMoveWords) {
        if (row.state != state) continue;
        uint32 w = row.word;
        if (state == kBoss_DigSlashAir && jumpHold > 0.0f) w |= kMove_JumpHeld;
        if (state == kBoss_DownThrust && previous == kBoss_Jump) w |= kMove_JumpHeld;
        *word = w;
        return true;
    }
    return false;
}

uint32 GorvinRuzezeBoss::AllowedWord(const PatternRow& row, f32 healthFraction) {
    return row.allowed | (healthFraction < kHealthPhaseTwo ? uint32(kAllow_Close) : 0u);
}

int32 GorvinRuzezeBoss::ChoosePattern(int32 last, f32 healthFraction, PatternRow* row) {
    int32 next = 3;
    if (last < 0) {
        next = 3;
    } else if (healthFraction >= kHealthLow) {
        next = int32(tbRandom::Next() & 3u);
        while (next == last) next = int32(tbRandom::Next() & 3u);
    } else {
        next = last == 4 ? 3 : 4;
    }
    *row = kPatterns[next];
    return next;
}

f32 GorvinRuzezeBoss::PlanClimb(const int32 depths[kColumns], f32 arenaMaxY, f32 bossY, ColumnSpan boss,
                                ColumnSpan target, bool destinationRight) {
    const int32 bossLeft = boss.left, bossRight = boss.right, targetLeft = target.left, targetRight = target.right;
    auto inGrid = [](int32 c) { return c >= 0 && c < kColumns; };
    if (!inGrid(targetLeft) || !inGrid(targetRight)) return 0.0f;
    auto clamp = [](int32 c) { return c < 0 ? 0 : (c >= kColumns ? kColumns - 1 : c); };
    const int32 deepest = depths[targetLeft] > depths[targetRight] ? depths[targetLeft] : depths[targetRight];
    const f32 top = arenaMaxY - 4.8f;
    // The boss may stand past the grid's edge: both of its columns are held inside the grid.
    const int32 c = clamp(destinationRight ? bossRight : bossLeft);
    const int32 n = clamp(destinationRight ? c + 1 : c - 1);
    if (bossY > top - f32(depths[c]) * kTile && depths[c] > deepest && depths[n] < depths[c]) {
        return top - f32(depths[n]) * kTile + 0.8f;
    }
    return 0.0f;
}

f32 GorvinRuzezeBoss::HeldJumpSpeed(f32 vy, f32 holdTime, bool holdMark) {
    if (holdTime <= 1.0f / 30.0f || (holdTime <= 1.0f / 6.0f && holdMark)) return vy < 29.0f ? 29.0f : vy;
    return vy > 19.0f ? 19.0f : vy;
}

bool GorvinRuzezeBoss::KeepsAirTurn(bool scene, f32 healthFraction, f32 turnTime, bool turnRule) {
    if (scene) return !(turnTime > 0.0f && !turnRule);
    // Above this health the double commits to its jumps like a careful player.
    if (healthFraction >= kHealthTurns) return false;
    return !(turnTime > 0.0f || turnRule);
}

void GorvinRuzezeBoss::GetEscapeLimits(bool composure, int32* hits, int32* deflects) {
    *hits = composure ? 2 : 1;
    *deflects = composure ? 4 : 3;
}

tbVector3 GorvinRuzezeBoss::ThrowOffset(const tbVector3& node, f32 lowerBy, int32 previousState) {
    tbVector3 offset(node.x, node.y - lowerBy, node.z);
    // Out of a skid the pose still faces the old way.
    if (previousState == kBoss_Skid) offset.x = -offset.x;
    return offset;
}

f32 GorvinRuzezeBoss::RetreatX(f32 targetX, bool targetLeft, f32 lo, f32 hi, f32 edgeStep) {
    const f32 x = targetLeft ? targetX + 14.4f : targetX - 14.4f;
    if (x < lo) return targetX + edgeStep;
    if (x > hi) return targetX - edgeStep;
    return x;
}

// --- Small helpers ------------------------------------------------------------------------------

uint32 GorvinRuzezeBoss::GetMoveFlags() const { return m_moveFlags ? m_moveFlags->GetFlagWord() : 0u; }
void GorvinRuzezeBoss::SetMoveWord(uint32 word) {
    if (m_moveFlags) m_moveFlags->SetFlagWord(word);
}
void GorvinRuzezeBoss::AddMove(uint32 bits) {
    if (m_moveFlags) m_moveFlags->SetFlags(bits);
}
void GorvinRuzezeBoss::RemoveMove(uint32 bits) {
    if (m_moveFlags) m_moveFlags->ClearFlags(bits);
}
bool GorvinRuzezeBoss::HasMove(uint32 bits) const { return m_moveFlags && m_moveFlags->HasAnyFlag(bits); }

void GorvinRuzezeBoss::SetAttackDef(int32 attack) {
    AttackDef def = kAttacks[attack];
    def.m_pAttacker = this;
    m_combat.SetAttack(def);
}

void GorvinRuzezeBoss::Play(const char* name, int32 loops, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, 1.0f, restart);
}
bool GorvinRuzezeBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }
void GorvinRuzezeBoss::SetSpriteShown(bool shown) {
    if (m_pAnim) m_pAnim->SetVisible(shown);
}

void GorvinRuzezeBoss::SetSpritePalette(int32 palette) {
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    if (m_pAnim && palettes) m_pAnim->SetOverridePalette(palette > 0 ? palettes->GetPalette(palette, false) : nullptr);
}

gkEnvPlayer* GorvinRuzezeBoss::GetMainPlayer() const {
    const gkEnv* screen = GetScreen();
    return screen ? screen->GetPlayer(0) : nullptr;
}

Player* GorvinRuzezeBoss::GetMainHero() const {
    gkEnvPlayer* player = GetMainPlayer();
    return player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
}

bool GorvinRuzezeBoss::IsChallenge() const { return GetScreen() && GetScreen()->IsModeChallenge(); }

f32 GorvinRuzezeBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

bool GorvinRuzezeBoss::IsFalling() const { return GetVelocity().y < 0.0f; }

void GorvinRuzezeBoss::LandOrFall() {
    if (m_dead && !m_walkPointMode) return;
    m_state.SetState(IsOnGround() ? kBoss_Idle : kBoss_Fall);
}

void GorvinRuzezeBoss::FaceOpponent() {
    const f32 x = GetPosition().x;
    const f32 minX = m_arena.GetMin().x, maxX = m_arena.GetMax().x;
    if (x < minX + 3.2f || x > maxX - 3.2f) {
        FaceTowardX(m_arena.GetCenterRef().x);
    } else if (gkEnvPlayer* player = GetMainPlayer()) {
        FaceTowardX(player->GetActor()->GetPosition().x);
    }
}

void GorvinRuzezeBoss::SlowDown(f32 k, f32 dt) {
    const f32 vx = GetVelocity().x;
    const f32 step = k * dt;
    SetVelocityX(std::fabs(vx) <= step ? 0.0f : vx - (vx > 0.0f ? step : -step));
}

void GorvinRuzezeBoss::GroundRay() {
    tbPhysicsWorldComponent* world = GetScreen() ? GetScreen()->GetPhysicsWorld() : nullptr;
    const tbVector3 p = GetPosition();
    if (!world || !world->RayCastHit(p, p - tbVector3(0.0f, 2.0f, 0.0f), kGorvinRuzezeBossGroundRayMask)) {
        m_state.SetState(kBoss_Fall);
    } else {
        LandOrFall();
    }
}

bool GorvinRuzezeBoss::ShowDialogue(const char* key) {
    return DialogueManager::GetInstance().ShowDialogue(key, true, false);
}

void GorvinRuzezeBoss::CheerNpcs(bool stop, bool state27) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kMaxCrowd] = {};
    const uint32 count = env->FindActorsByType(kMaxCrowd, found, NPCEntity::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        // Only NPCs are told anything: the money bag this boss dropped is no part of the crowd.
        auto* npc = dynamic_cast<NPCEntity*>(found[i]);
        if (!npc) continue;
        if (state27) {
            npc->RequestState(NPCEntity::kState_BossCelebration);
            continue;
        }
        if (stop) npc->SetSpeedX(0.0f);
        npc->SetCheer(true);
    }
}

// --- Combat -------------------------------------------------------------------------------------

uint32 GorvinRuzezeBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead || m_passive) return 0;
    if ((m_blinkTime > 0.0f || m_healGuard > 0.0f) && attack.GetType() != kWindowPiercingType) return 0;
    if (m_state.GetState() == kBoss_PhaseOut) return 0;
    uint32 flags = BossEntity::GetHitFlags(attack);
    // The strong recoil of the enemy's answer becomes the plain one.
    if (flags & 0x8u) flags = (flags & ~0x8u) | 0x4u;
    return flags;
}

void GorvinRuzezeBoss::OnDamaged(const AttackData& attack) {
    m_hitCount = m_sinceHit < 1.0f ? m_hitCount + 1 : 0;
    m_sinceHit = 0.0f;
    if (m_modeTime > 0.25f) m_modeTime = 0.25f;
    if ((m_allowed & (kAllow_ThrustInJump | kAllow_AfterThrust)) || m_state.GetState() == kBoss_DownThrust) {
        m_patternTime = 0.0f;
    }
    BossEntity::OnDamaged(attack);
    SetVelocity(tbVector3(-8.0f * Sign(IsFacingRight()), 20.0f, 0.0f));
    m_state.SetState(kBoss_Hurt);
}

void GorvinRuzezeBoss::OnAttackLanded(CombatCore* target, uint32 flags) {
    BossEntity::OnAttackLanded(target, flags);
    m_playerIdleTime = 0.0f;
    m_playerRefX = 0.0f;
    const bool player = target && dynamic_cast<gkEnvPlayer*>(target->GetOwnerEntity()) != nullptr;
    if (m_recoil && player) {
        SetVelocityX(0.0f);
        const f32 back = -Sign(IsFacingRight());
        if (m_knockback) m_knockback->Start(20.0f * back, 1.0f / 6.0f, 120.0f * back);
    }
    if (m_state.GetState() == kBoss_DownThrust && !(flags & 0x400u)) {
        RemoveMove(kMove_JumpHeld);
        SetVelocityY(37.0f);
        PlaySound(kGorvinRuzezeBossSound_Bounce);
    }
}

// --- States -------------------------------------------------------------------------------------

void GorvinRuzezeBoss::EnterPrologue() {
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kAttackBoxScale);
    SetGravity(kGorvinRuzezeBossGravity);
    m_recoil = false;
    SetAttackDef(kAttack_Body);
}

void GorvinRuzezeBoss::OnEnterState() {
    const int32 state = m_state.GetState();
    EnterPrologue();
    uint32 word = 0;
    if (GetEntryMoveFlags(state, m_state.GetPreviousState(), IsOnGround(), m_jumpHoldTime, &word)) SetMoveWord(word);
    EnterOwn(state);
}

void GorvinRuzezeBoss::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kBoss_Skid: FlipFacing(); break;
        case kBoss_DigSlash:
        case kBoss_DigSlashAir:
        case kBoss_Horn: m_combat.SetAttackMask(1); break;
        case kBoss_PhaseOut:
        case kBoss_Drink: SetGravity(kGorvinRuzezeBossGravity); break;
        case kBoss_Hurt: SetVelocityX(0.0f); break;
        default: break;
    }
}

void GorvinRuzezeBoss::EnterOwn(int32 state) {
    gkEnv* screen = GetScreen();
    tbEnv* env = GetEnv();
    gkEnvPlayer* player = GetMainPlayer();
    switch (state) {
        case kBoss_Idle:
        case kBoss_Jump:
        case kBoss_JumpOn:
        case kBoss_Fall:
        case kBoss_Run:
        case kBoss_Skid: EnterMove(state); break;
        case kBoss_DigSlash:
        case kBoss_DigSlashAir:
        case kBoss_DownThrust: EnterShovelAttack(state); break;
        case kBoss_PhaseOut: EnterPhaseOut(); break;
        case kBoss_Wand:
        case kBoss_Anchor:
        case kBoss_Orb: EnterItemAttack(state); break;
        case kBoss_Drink: EnterDrink(env); break;
        case kBoss_Horn: EnterHorn(); break;
        case kBoss_Hurt: EnterHurt(); break;
        case kBoss_WaitRoom:
        case kBoss_Landing:
        case kBoss_DropIn:
        case kBoss_FaceOff:
        case kBoss_HealthBar:
        case kBoss_JumpInStart:
        case kBoss_JumpIn:
        case kBoss_JumpInFall:
        case kBoss_FightStart:
        case kBoss_OffScreen:
        case kBoss_SceneEntrance: EnterIntro(state, screen, env, player); break;
        case kBoss_FaceTarget: BossEntity::OnEnterState(); break;
        case kBoss_RoundWait:
        case kBoss_RoundDrop:
        case kBoss_RoundKnock:
        case kBoss_RoundLand: EnterRoundTable(state); break;
        case kBoss_Beaten:
        case kBoss_PlayerCelebrates:
        case kBoss_GetUp:
        case kBoss_Charge:
        case kBoss_ChargeRelease:
        case kBoss_StrikeDown:
        case kBoss_Victory:
        case kBoss_StageEnd: EnterDefeat(state, screen, env, player); break;
        case kBoss_Parked:
        case kBoss_ParkedUpdate: break;
        default:
            if (state < kState_FirstOwn) BossEntity::OnEnterState();
            break;
    }
}

void GorvinRuzezeBoss::EnterMove(const int32 state) {
    switch (state) {
        case kBoss_Idle:
            Play("idle", -1, false);
            SetVelocityX(0.0f);
            break;
        case kBoss_Jump:
            Play("jumpRise", -1, false);
            SetVelocityY(kGorvinRuzezeBossJumpRise);
            PlaySound(kGorvinRuzezeBossSound_Jump);
            break;
        case kBoss_JumpOn: Play("jumpRise", -1, true); break;
        case kBoss_Fall:
            Play("fall", -1, false);
            m_jumpTargetHeight = 0.0f;
            break;
        case kBoss_Run:
            Play("runLoop", -1, false);
            SetVelocityX(kRunSpeed * Sign(IsFacingRight()));
            SetGravity(kGorvinRuzezeBossRunGravity);
            break;
        default: Play("skid", 1, true); break;
    }
}

// The dig slash recoils off a hero it hits; on the ground its box is narrower than in the air.
void GorvinRuzezeBoss::EnterShovelAttack(const int32 state) {
    if (state == kBoss_DownThrust) {
        Play("downThrust", -1, true);
        SetAttackDef(kAttack_DownThrust);
        return;
    }
    Play("digSlashBoss", 1, true);
    SetAttackDef(kAttack_DigSlashStart);
    m_combat.SetAttackMask(kCombatMask_Projectiles);
    m_recoil = true;
    if (state == kBoss_DigSlash) {
        if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetBoxScale(kDigSlashBoxScale);
    }
}

void GorvinRuzezeBoss::EnterItemAttack(const int32 state) {
    switch (state) {
        case kBoss_Wand:
            Play("wandShoot", 1, true);
            ShootWand();
            break;
        case kBoss_Anchor:
            Play("itemThrow", 1, true);
            ThrowAnchor();
            break;
        default:
            Play("itemThrow", 1, true);
            ThrowOrb();
            break;
    }
}

void GorvinRuzezeBoss::EnterIntro(int32 state, gkEnv* screen, tbEnv* env, gkEnvPlayer* player) {
    switch (state) {
        case kBoss_WaitRoom:
            SetGravity(0.0f);
            SetPosition(m_spawnPosition);
            SetSpriteShown(false);
            m_combat.SetMasks(0, 0);
            break;
        case kBoss_Landing:
            FaceOpponent();
            Play("idle", -1, false);
            if (player) player->SetInputEnabled(false);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            SetPosition(m_spawnPosition);
            m_landed = false;
            break;
        case kBoss_DropIn: EnterDropIn(player); break;
        case kBoss_FaceOff: EnterFaceOff(player); break;
        case kBoss_HealthBar:
            Play("idle", -1, false);
            BindHealthMeter();
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic_Fight);
            if (player) player->SetInputEnabled(false);
            break;
        case kBoss_JumpInStart:
            m_introDialogue = true;
            m_state.SetState(kBoss_JumpIn);
            break;
        case kBoss_JumpIn: EnterJumpIn(env); break;
        case kBoss_JumpInFall: Play("fall", -1, false); break;
        case kBoss_FightStart: EnterFightStart(screen, env, player); break;
        case kBoss_OffScreen:
            m_passive = true;
            m_combat.SetMasks(0, 0);
            break;
        case kBoss_SceneEntrance:
            SetSpriteShown(false);
            m_scene = true;
            m_combat.SetMasks(0, 2);
            if (m_pBody) m_pBody->SetCollisionFilter(kGorvinRuzezeBossSceneCategory, kGorvinRuzezeBossSceneMask);
            break;
        default: break;
    }
}

void GorvinRuzezeBoss::EnterRoundTable(int32 state) {
    switch (state) {
        case kBoss_RoundWait:
            SetSpriteShown(false);
            if (m_pAltAnim) m_pAltAnim->SetVisible(false);
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            m_combat.SetMasks(0, 0);
            break;
        case kBoss_RoundDrop:
            SetSpriteShown(true);
            Play("fall", -1, false);
            SetGravity(kGorvinRuzezeBossGravity);
            m_combat.SetAttackMask(1);
            break;
        case kBoss_RoundKnock:
            Play("getHit", 1, true);
            FaceRight();
            SetGravity(kGorvinRuzezeBossGravity);
            SetVelocity(tbVector3(-15.0f, 25.0f, 0.0f));
            break;
        case kBoss_RoundLand:
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            m_combat.SetMasks(0, 0);
            m_state.SetState(kState_Display);
            break;
        default: break;
    }
}

void GorvinRuzezeBoss::EnterDefeat(int32 state, gkEnv* screen, tbEnv* env, gkEnvPlayer* player) {
    switch (state) {
        case kBoss_Beaten: EnterBeaten(env); break;
        case kBoss_PlayerCelebrates:
            CheerNpcs(true, false);
            m_deathFlash.Trigger(false);
            break;
        case kBoss_GetUp:
            Play("jumpRise", -1, false);
            PlaySound(kGorvinRuzezeBossSound_Jump);
            SetVelocityY(29.0f);
            m_combat.SetHealth(1.0f);
            break;
        case kBoss_Charge:
            Play("chargeSlashIdle", -1, false);
            PlaySound(kGorvinRuzezeBossSound_Charge);
            if (m_paletteFlash) m_paletteFlash->PlayPreset(2, false, -1.0f);
            SetVelocityX(0.0f);
            break;
        case kBoss_ChargeRelease:
            Play("chargeSlashRelease", 1, true);
            PlaySound(kGorvinRuzezeBossSound_Release);
            SetVelocityX(0.0f);
            if (m_paletteFlash) m_paletteFlash->StopFlash(2, true);
            break;
        case kBoss_StrikeDown: StrikePlayerDown(); break;
        case kBoss_Victory: EnterVictory(player); break;
        case kBoss_StageEnd:
            if (screen) screen->RequestStageClear();
            break;
        default: break;
    }
}

void GorvinRuzezeBoss::EnterPhaseOut() {
    PlaySound(kGorvinRuzezeBossSound_PhaseOut);
    Play("phaseOutIntro", 1, true);
    if (m_phaseOutTime > 0.0f) SetSpritePalette(7);
    m_phaseOutTime = 0.0f;
    if (m_blinkTime > 0.0f) SetSpriteShown(true);
    m_blinkTime = 0.0f;
    m_healGuard = 0.0f;
    SetVelocity(tbVector3());
    SetGravity(0.0f);
}

void GorvinRuzezeBoss::EnterDrink(tbEnv* env) {
    Play("drink", 1, true);
    SetVelocity(tbVector3());
    SetGravity(0.0f);
    if (m_healGuard < 1.2f) m_healGuard = 1.2f;
    m_combat.RefillHealth();
    PlaySound(kGorvinRuzezeBossSound_Drink);
    if (env) {
        PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
        DebrisEffect::SpawnSparkleDrop(env, GetPosition() + tbVector3(0.0f, 2.8f, 0.0f),
                                       palettes ? palettes->GetPalette(kPalette_Drink, false) : nullptr, 0.0f, 0.0f);
    }
}

void GorvinRuzezeBoss::EnterHorn() {
    m_combat.SetAttackMask(5);
    SetAttackDef(kAttack_Horn);
    Play("hornBlowIntro", 4, true);
    m_spawnPosition = GetPosition();
    m_noteCount = 0;
    m_noteTime = 0.0f;
    SetGravity(0.0f);
    SetVelocity(tbVector3());
}

void GorvinRuzezeBoss::EnterHurt() {
    m_blinkTime = 0.5f;
    m_blinkStep = 1.0f / 30.0f;
    m_blinkClock = 0.0f;
    Play("getHit", 1, true);
    if (m_knockback) m_knockback->Start(0.0f, 0.0f, 0.0f);
    PlaySound(kGorvinRuzezeBossSound_Hurt);
}

void GorvinRuzezeBoss::EnterDropIn(gkEnvPlayer* player) {
    m_introDialogue = false;
    m_landed = false;
    if (!IsChallenge()) {
        if (auto* alchemist = player ? dynamic_cast<RidizoZedove*>(player->GetActor()) : nullptr) {
            alchemist->ScriptVanish();
        }
    } else {
        SetSpriteShown(false);
    }
    if (player) player->SetInputEnabled(false);
}

void GorvinRuzezeBoss::EnterFaceOff(gkEnvPlayer* player) {
    Play("idle", -1, true);
    SetSpriteShown(true);
    if (!player) return;
    player->SetInputEnabled(false);
    const f32 minX = m_arena.GetMin().x, maxX = m_arena.GetMax().x, centre = m_arena.GetCenterRef().x;
    const tbVector3 at = player->GetActor()->GetPosition();
    f32 x = GetPosition().x - 4.0f * Sign(IsFacingRight());
    if (x < minX + 3.2f || x > maxX - 3.2f) x = at.x <= centre ? at.x : minX + maxX - at.x;
    if (auto* alchemist = dynamic_cast<RidizoZedove*>(player->GetActor())) {
        alchemist->ScriptReappearAt(tbVector3(x, at.y, at.z));
        alchemist->FaceTowardX(GetPosition().x);
    }
    DialogueManager::GetInstance().StopVoice();
    PlaySound(kGorvinRuzezeBossSound_FaceOff);
}

void GorvinRuzezeBoss::EnterJumpIn(tbEnv* env) {
    if (env && env->GetGameCamera()) FaceTowardX(env->GetGameCamera()->GetPosition().x);
    Play("jumpRise", -1, false);
    PlaySound(kGorvinRuzezeBossSound_Jump);
    const tbVector3 home = GetPosition();
    SetPosition(home + tbVector3(5.6f, 0.0f, 0.0f));
    const bool near = IsAnyPlayerNear(2.4f);
    SetPosition(home);
    SetVelocity(near ? tbVector3(21.0f, 30.0f, 0.0f) : tbVector3(14.0f, 20.0f, 0.0f));
}

void GorvinRuzezeBoss::EnterFightStart(gkEnv* screen, tbEnv* env, gkEnvPlayer* player) {
    m_fightStarted = true;
    g_sessionManager.SetBossFightFlags(false, false);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    if (player) player->SetInputEnabled(true);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    SetSpriteShown(true);
    if (m_pAnim) m_pAnim->LockFrames();
    FaceOpponent();
    if (m_state.GetPreviousState() != kBoss_HealthBar) SetPosition(m_spawnPosition);
    m_combat.SetMasks(2, 1);
    m_state.SetState(kBoss_Idle);
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        tbShape room;
        camera->GetBoundsAtPoint(room, GetPosition(), true);
        camera->SetBoundsOverride(room);
        tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
        if (!IsRoundTable() && world) {
            // A lid over the arena's left side keeps the fight in the room; the boss
            // keeps it as long as it stays.
            const tbVector3 lo(room.GetMin().x - 16.0f, room.GetMax().y + 9.6f, 0.0f);
            const tbVector3 hi(room.GetMin().x + 19.2f, room.GetMax().y + 2000.0f, 0.0f);
            const tbVector3 half = (hi - lo) * 0.5f;
            tbPhysicsComponentBox2D* lid = tbPhysicsUtils::CreateBoxBody(
                world, nullptr, tbBoxBodyDef((lo + hi) * 0.5f, half).Filter(1, 0xffff).Static());
            if (lid) AddComponent(lid, true);
        }
    }
}

void GorvinRuzezeBoss::EnterBeaten(tbEnv* env) {
    SpawnEssence();
    Play("getHit", -1, false);
    m_combat.SetDead(true);
    m_dead = true;
    m_combat.ClearAttackMask();
    m_deathFlash.Trigger(true);
    PlaySound(kGorvinRuzezeBossSound_Beaten);
    PlaySound(kGorvinRuzezeBossSound_Hurt);
    const bool cameraRight = GetCameraPosition().x >= GetPosition().x;
    if (cameraRight)
        FaceLeft();
    else
        FaceRight();
    SetVelocity(tbVector3(cameraRight ? 20.0f : -20.0f, 27.0f, 0.0f));
    m_landed = false;
    if (env) {
        const uint32 value = 500u + tbRandom::Next() % 500u;
        MoneyBagPickup::Def def;
        def.amount = value;
        def.dropKind = 1;
        def.heroType = 1;
        def.playerIndex = -1;
        auto* bag = new (std::nothrow) MoneyBagPickup(env, nullptr, GetPosition(), def);
        if (bag) env->AddActor(bag, true);
    }
    if (!IsRoundTable() && DevoveBlockManager::Exists() && tbAchievements::Exists()) {
        if (!DevoveBlockManager::GetInstance()->WasBlockDestroyed()) {
            tbAchievements::GetInstance()->Unlock(kAchievement_NoBlockBroken, 0.0f, false);
        }
    }
    if (DevoveBlockManager::Exists()) DevoveBlockManager::GetInstance()->ClearAllBlocks();
}

void GorvinRuzezeBoss::EnterVictory(gkEnvPlayer* player) {
    m_jingleTime = 0.0f;
    m_celebrated = false;
    m_deathFlash.Trigger(false);
    if (IsRoundTable() && player) {
        player->SetSpriteDepth(-2.0f);
        tbVector3 offset = player->GetSpriteOffset();
        offset.z = -7.5f;
        player->SetSpriteOffset(offset);
    }
}

void GorvinRuzezeBoss::StrikePlayerDown() {
    gkEnvPlayer* player = GetMainPlayer();
    Player* hero = GetMainHero();
    if (PlayerHUD* hud = GetMeterHud()) hud->StopMoneyCountSound();
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (HasMusicScene(sound)) sound.StopEvent(kGorvinRuzezeBossSound_Jingle, kMusicSoundScene, true);
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    Play("idle", -1, false);
    m_idleLookTime = 0.0f;
    m_idleLookGap = tbRandom::Range(0.1f, 0.3f);
    if (hero) hero->StopCampaignSound();
    if (player) {
        player->PlayAnim("getHit", -1, 1.0f, 1);
        player->SetCombatHealth(0.0f);
    }
    m_combat.SetDead(true);
    m_dead = true;
    m_combat.ClearAttackMask();
    // This time the player is the one struck down: the flash must not bring him back, and it
    // is the first hero's flash whatever the campaign.
    m_deathFlash.m_revivePlayers = false;
    m_deathFlash.SetStyle(BossDeathFlash::kStyle_FirstHero);
    m_deathFlash.Trigger(true);
    PlaySound(kGorvinRuzezeBossSound_Beaten);
    PlaySound(kGorvinRuzezeBossSound_Hurt);
    if (!player) return;
    // Thrown toward the middle of the view, like the boss at his own defeat.
    const bool cameraRight = GetCameraPosition().x >= player->GetActor()->GetPosition().x;
    tbVector3 v = LevelObjectUtil::GetBodyVelocity(player->GetBody());
    v.x = cameraRight ? kStruckDownSpeedX : -kStruckDownSpeedX;
    if (cameraRight)
        player->GetActor()->FaceLeft();
    else
        player->GetActor()->FaceRight();
    if (IsRoundTable() && player->GetBody()) player->GetBody()->SetCollisionFilter(0, 0);
    // The essence the player took flies back to its boss, and the player is knocked high.
    tbActor* found[1] = {};
    tbEnv* env = GetEnv();
    auto* essence = env && env->FindActorsByType(1, found, DevoveEssence::kTypeKey)
                        ? dynamic_cast<DevoveEssence*>(found[0])
                        : nullptr;
    if (essence) {
        const tbVector3 at = GetPosition();
        essence->FlyTo(at.x, at.y, at.z);
        v.y = kStruckDownSpeedY;
        if (hero) hero->SetBodyGravity(kStruckDownGravity);
    }
    SetPlayerVelocity(player, v);
}

// --- Updates ------------------------------------------------------------------------------------

void GorvinRuzezeBoss::UpdateWindows(f32 dt) {
    if (m_blinkTime > 0.0f) {
        m_blinkTime -= dt;
        m_blinkClock += dt;
        if (m_blinkClock >= 1.0f / 60.0f) {
            m_blinkClock = 0.0f;
            if (m_pAnim) m_pAnim->ToggleVisible();
        }
        if (m_blinkTime <= 0.0f) {
            m_blinkTime = 0.0f;
            SetSpriteShown(true);
        }
    }
    if (m_healGuard > 0.0f) {
        m_healGuard -= dt;
        if (m_healGuard < 0.0f) m_healGuard = 0.0f;
    }
    if (m_blinkTime <= 0.0f && m_healGuard <= 0.0f) m_sinceHit += dt;
    if (m_phaseOutTime > 0.0f) {
        if (m_blinkTime > 0.0f) {
            const f32 before = m_phaseOutTime;
            m_phaseOutTime -= dt;
            SetSpritePalette(m_phaseOutTime >= 0.4f ? 8 : (m_phaseOutTime >= 0.2667f ? 7 : 6));
            if (before > 1.0f && m_phaseOutTime <= 1.0f) PlaySound(kGorvinRuzezeBossSound_PhaseWarn);
        }
        if (m_blinkTime <= 0.0f || m_phaseOutTime <= 0.0f) {
            m_phaseOutTime = 0.0f;
            PlaySound(kGorvinRuzezeBossSound_PhaseIn);
            SetSpritePalette(0);
            if (m_paletteFlash) m_paletteFlash->SetPaletteIndex(0, true);
        }
    }
    m_sinceDeflect += dt;
}

void GorvinRuzezeBoss::TrackPlayer(f32 dt, gkEnvPlayer* player) {
    const f32 x = player->GetActor()->GetPosition().x;
    // The burst jump lights the arena: a wave over the back layers as the jet starts.
    const bool burst = IsPlayerBurstJumping(player);
    if (m_fightStarted && !IsRoundTable() && burst && !m_lastBurstFrame && m_bgFlash) m_bgFlash->Trigger();
    m_lastBurstFrame = burst;
    if (m_playerRefX == 0.0f || m_phaseOutTime > 0.0f) {
        m_playerRefX = x;
        m_playerIdleTime = 0.0f;
    } else if (std::fabs(x - m_playerRefX) > 0.8f) {
        m_playerRefX = x;
        m_playerIdleTime = 0.0f;
    }
    if (m_playerIdleTime > 0.0f || m_hitCount > 0) m_playerIdleTime += dt;
}

void GorvinRuzezeBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (dt <= 0.0f) return;
    UpdateWindows(dt);
    if (DevoveBlockManager::Exists()) DevoveBlockManager::GetInstance()->Update(dt);
    if (gkEnvPlayer* player = GetMainPlayer()) TrackPlayer(dt, player);
    UpdateOwn(m_state.GetState(), dt);
    Think();
}

void GorvinRuzezeBoss::UpdateDigSlash(bool ground) {
    const AttackData& current = m_combat.GetAttackData();
    if (current.GetSubKind() != 3 && m_pAnim && m_pAnim->GetFrame() != 0) {
        SetAttackDef(kAttack_DigSlash);
        m_combat.SetAttackMask(ground && m_scene ? 2 : 5);
    }
    if (m_state.PassedTime(1.0f / 12.0f)) PlaySound(kGorvinRuzezeBossSound_Slash);
}

void GorvinRuzezeBoss::UpdateThrow() {
    const f32 t = m_state.GetTimeInState();
    if (IsOnGround()) {
        SlowDown(39.0f, m_state.GetDeltaTime());
        AddMove(kMove_Jump);
        RemoveMove(kMove_Steer);
        if (AnimEnded() && t > 0.4f) LandOrFall();
    } else {
        RemoveMove(kMove_Jump);
        if (AnimEnded() && t > 0.45f) m_state.SetState(GetVelocity().y > 0.0f ? kBoss_JumpOn : kBoss_Fall);
    }
}

void GorvinRuzezeBoss::UpdateHorn() {
    if (Playing("hornBlowIntro")) {
        const int32 left = m_pAnim ? m_pAnim->GetLoopsRemaining() : 0;
        SetVelocityY(left >= 3 ? 6.0f : -6.0f);
        if (left == 0) {
            if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(4.0f, 0.4f);
            PlaySound(kGorvinRuzezeBossSound_Horn);
            Play("hornBlowSmall", 4, true);
            SetVelocityY(0.0f);
        }
        return;
    }
    if (!Playing("hornBlowSmall") && m_pAnim) return;
    m_noteTime -= m_state.GetDeltaTime();
    if (m_noteTime <= 0.0f && m_state.GetTimeInState() < 0.5f && GetEnv()) {
        ++m_noteCount;
        f32 s = Sign(IsFacingRight());
        if ((m_noteCount & 1) == 0) s = -s;
        auto* note = new (std::nothrow) MusicNoteEffect(GetEnv(), GetPosition() + tbVector3(0.4f * s, 0.0f, 0.0f),
                                                        tbVector3(s, 1.0f, 0.0f), true, -1);
        if (note) GetEnv()->AddActor(note, true);
        m_noteTime = 1.0f / 15.0f;
    }
    if (AnimEnded()) {
        SetGravity(kGorvinRuzezeBossGravity);
        GroundRay();
    }
}

void GorvinRuzezeBoss::UpdateOwn(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    tbPhysicsComponentBox2D* body = m_pBody;
    switch (state) {
        case kBoss_Idle: LandOrFall(); break;
        case kBoss_Jump:
        case kBoss_JumpOn:
            if (body && body->IsTouchingCeiling()) SetVelocityY(0.0f);
            if (GetVelocity().y < 0.0f) m_state.SetState(kBoss_Fall);
            break;
        case kBoss_Fall:
            if (IsOnGround()) LandOrFall();
            break;
        case kBoss_Run:
            if (m_arrived) {
                SlowDown(24.375f, dt);
                if (GetVelocity().x == 0.0f) LandOrFall();
            }
            break;
        case kBoss_Skid:
            SlowDown(65.0f, dt);
            if (t > 0.1333f) LandOrFall();
            break;
        case kBoss_DigSlash: UpdateGroundDigSlash(dt); break;
        case kBoss_DigSlashAir: UpdateAirDigSlash(dt); break;
        case kBoss_DownThrust:
            if (IsFalling()) RemoveMove(kMove_JumpHeld);
            if (IsOnGround() && GetVelocity().y <= 0.0f) LandOrFall();
            break;
        case kBoss_PhaseOut: UpdatePhaseOut(t); break;
        case kBoss_Wand:
        case kBoss_Anchor:
        case kBoss_Orb: UpdateThrow(); break;
        case kBoss_Drink: UpdateDrink(t); break;
        case kBoss_Horn: UpdateHorn(); break;
        case kBoss_Hurt:
            if (IsOnGround() && t > 0.15f) SetVelocity(tbVector3());
            if (t > 0.4667f) LandOrFall();
            break;
        case kBoss_OffScreen: UpdateOffScreen(); break;
        case kBoss_SceneEntrance:
            SetCullMode(kCull_Never);
            if (t > 2.0f) {
                m_fightStarted = true;
                SetVelocity(tbVector3());
                SetSpriteShown(true);
                m_state.SetState(kBoss_DownThrust);
            }
            break;
        case kBoss_ParkedUpdate: BossEntity::UpdateState(); break;
        case kBoss_FaceTarget: FaceTarget(0.0f); break;
        case kBoss_RoundWait: {
            const tbVector3 c = m_arena.GetCenterRef();
            SetPosition(tbVector3(c.x, m_arena.GetMax().y + 4.8f, c.z));
            break;
        }
        case kBoss_RoundKnock:
            if (IsOnGround()) m_state.SetState(kBoss_RoundLand);
            break;
        case kBoss_WaitRoom:
        case kBoss_Landing:
        case kBoss_DropIn:
        case kBoss_FaceOff:
        case kBoss_HealthBar:
        case kBoss_JumpIn:
        case kBoss_JumpInFall: UpdateIntro(state); break;
        case kBoss_Beaten:
        case kBoss_PlayerCelebrates:
        case kBoss_GetUp:
        case kBoss_Charge:
        case kBoss_ChargeRelease:
        case kBoss_StrikeDown:
        case kBoss_Victory: UpdateDefeat(state); break;
        default:
            if (state < kState_FirstOwn && state != kBoss_Idle) BossEntity::UpdateState();
            break;
    }
}

void GorvinRuzezeBoss::UpdateGroundDigSlash(f32 dt) {
    if (m_pAnim && m_pAnim->GetFrame() >= 1) AddMove(kMove_Jump);
    UpdateDigSlash(true);
    if (m_state.PassedTime(0.01f) && IsOnGround()) SpawnGroundSpark();
    if (!m_knockback || !m_knockback->IsRunning()) SlowDown(39.0f, dt);
    if (AnimEnded()) LandOrFall();
}

void GorvinRuzezeBoss::UpdateAirDigSlash(f32 dt) {
    if (IsOnGround()) {
        RemoveMove(kMove_Steer);
        AddMove(kMove_Jump);
        if (!m_knockback || !m_knockback->IsRunning()) SlowDown(39.0f, dt);
    }
    UpdateDigSlash(false);
    if (AnimEnded()) LandOrFall();
}

// Three palettes fade him out; then he blinks for two seconds and lands or falls.
void GorvinRuzezeBoss::UpdatePhaseOut(f32 t) {
    if (Playing("phaseOutIntro") && AnimEnded()) Play("phaseOutIdle", -1, false);
    if (m_state.PassedTime(0.1333f)) SetSpritePalette(6);
    if (m_state.PassedTime(0.2667f)) SetSpritePalette(7);
    if (m_state.PassedTime(0.4f)) SetSpritePalette(8);
    if (t > 0.8f) {
        m_blinkTime = 2.0f;
        m_blinkStep = 1.0f / 60.0f;
        m_phaseOutTime = 2.0f;
        GroundRay();
    }
}

void GorvinRuzezeBoss::UpdateDrink(f32 t) {
    if (m_state.PassedTime(0.2f) && GetEnv()) {
        PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
        DebrisEffect::SpawnDigBurst(GetEnv(), GetPosition(),
                                    palettes ? palettes->GetPalette(kPalette_Drink, false) : nullptr, 0.0f, 0.0f, true);
        DebrisEffect::SpawnSixPieces(GetEnv(), GetPosition(),
                                     palettes ? palettes->GetPalette(kPalette_DrinkPieces, false) : nullptr, 1.8f, 1.0f,
                                     1.0f);
    }
    if (m_state.PassedTime(0.4f)) PlaySound(kGorvinRuzezeBossSound_DrinkEnd);
    if (t > 1.2f) GroundRay();
}

// Hidden off the view, he shows himself once left of it (or at once in the armourer).
void GorvinRuzezeBoss::UpdateOffScreen() {
    SetCullMode(kCull_Never);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool leftOfView = camera && camera->IsLeftOfView(GetPosition().x, 0.0f, 1.0f, false);
    const gkEnv* screen = GetScreen();
    if ((leftOfView && screen && screen->GetTime() >= 0.8f) || tbGameFlow::GetState() == GAMESTATE_ARMORER) {
        m_fightStarted = true;
        SetSpriteShown(true);
        m_state.SetState(kBoss_Idle);
    }
}

void GorvinRuzezeBoss::UpdateIntro(int32 state) {
    const f32 t = m_state.GetTimeInState();
    gkEnvPlayer* player = GetMainPlayer();
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (state) {
        case kBoss_WaitRoom: {
            const tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
            if (spawns && spawns->GetSpawnBox().ContainsPoint(m_spawnPosition)) m_state.SetState(kBoss_Landing);
            break;
        }
        case kBoss_Landing:
            if (IsOnGround() && !m_introDialogue) {
                m_introDialogue = true;
                if (m_quickIntro) {
                    m_state.SetState(kBoss_DropIn);
                    break;
                }
                ShowDialogue("DVK_BossSetup_01");
            }
            if (m_introDialogue && dialogue.IsFinished()) m_state.SetState(kBoss_DropIn);
            break;
        case kBoss_DropIn: {
            const f32 a = m_quickIntro ? 0.01f : 0.5f;
            if (t > 1.5f && !m_quickIntro && !m_introDialogue) {
                m_introDialogue = true;
                ShowDialogue("DVK_BossIntro_01");
            }
            if (m_state.PassedTime(a)) {
                SetSpriteShown(true);
                Play("fall", -1, false);
                SetPosition(GetPosition() + tbVector3(-9.6f, 20.8f, 0.0f));
                SetGravity(kGorvinRuzezeBossGravity);
                const f32 vx = tbRandom::Range(-10.0f, 10.0f);
                SetVelocityX(vx);
                FaceDirection(vx);
            }
            if (t > a + 0.02f && IsOnGround()) {
                if (!m_landed) {
                    m_landed = true;
                    if (!Playing("idle")) PlaySound(kGorvinRuzezeBossSound_Land);
                    Play("idle", -1, false);
                    SetVelocityX(0.0f);
                }
                if (m_quickIntro) m_state.SetState(kBoss_FaceOff);
            }
            if (m_introDialogue && dialogue.IsFinished() && m_pAnim && !m_pAnim->IsVisible()) {
                m_state.SetState(kBoss_FaceOff);
            }
            if (m_introDialogue && m_landed && dialogue.IsFinished()) m_state.SetState(kBoss_FaceOff);
            const char* entry = dialogue.GetCurrentEntry();
            if (entry && std::strcmp(entry, "Yes") == 0) m_state.SetState(kBoss_FaceOff);
            break;
        }
        case kBoss_FaceOff:
            if (!player) {
                m_state.SetState(kBoss_HealthBar);
                break;
            }
            if (player->GetAnim() && player->GetAnim()->GetLoopsRemaining() == 0) player->ReturnToIdle(false);
            player->SetInputEnabled(false);
            if (player->GetPlayerState() == 0 && (m_quickIntro || dialogue.IsFinished())) {
                m_state.SetState(kBoss_HealthBar);
                player->ClearScriptedInput();
            }
            break;
        case kBoss_HealthBar:
            RevealHealthMeter(0.5f);
            if (t > 2.4f) m_state.SetState(kBoss_FightStart);
            break;
        case kBoss_JumpIn:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kBoss_JumpInFall);
            break;
        case kBoss_JumpInFall:
            if (IsOnGround()) {
                PlaySound(kGorvinRuzezeBossSound_Land);
                m_state.SetState(kBoss_HealthBar);
                SetVelocityX(0.0f);
                FaceTarget(0.0f);
            }
            break;
        default: break;
    }
}

void GorvinRuzezeBoss::UpdateDefeat(int32 state) {
    const f32 t = m_state.GetTimeInState();
    gkEnvPlayer* player = GetMainPlayer();
    const bool roundTable = IsRoundTable();
    switch (state) {
        case kBoss_Beaten: {
            const tbVector3 v = GetVelocity();
            if (!m_landed && IsOnGround() && v.y <= 0.0f && v.x != 0.0f) {
                m_landed = true;
                SetVelocity(tbVector3());
                TriggerEssence();
                if (GetEssence()) CheerNpcs(false, false);
                if (!Playing("death")) {
                    Play("death", 1, false);
                    PlaySound(kGorvinRuzezeBossSound_Thud);
                }
            }
            if (IsDeathFinished(-1)) m_state.SetState(kBoss_PlayerCelebrates);
            break;
        }
        case kBoss_PlayerCelebrates: UpdatePlayerCelebrates(t, player, roundTable); break;
        case kBoss_GetUp: UpdateGetUp(player, roundTable); break;
        case kBoss_Charge: UpdateCharge(t, player, roundTable); break;
        case kBoss_ChargeRelease:
            if (t > 0.1f) {
                if (auto* alchemist = player ? dynamic_cast<RidizoZedove*>(player->GetActor()) : nullptr) {
                    alchemist->ScriptHold();
                }
                m_state.SetState(kBoss_StrikeDown);
            }
            break;
        case kBoss_StrikeDown: UpdateStrikeDown(player); break;
        case kBoss_Victory: UpdateVictory(t, player, roundTable); break;
        default: break;
    }
}

void GorvinRuzezeBoss::UpdatePlayerCelebrates(f32 t, gkEnvPlayer* player, bool roundTable) {
    if (IsOnGround()) {
        SetVelocity(tbVector3());
        if (!Playing("death")) {
            Play("death", 1, false);
            PlaySound(kGorvinRuzezeBossSound_Thud);
        }
    }
    // The celebration byte of the enemy base is on for every enemy.
    const bool celebration = true;
    if (celebration && player) {
        player->StartCelebrate(true, 0.0f, true);
        if (player->IsDeadOrCelebrating()) m_celebrated = true;
        if (roundTable && !m_campaignSound && player->IsDeathOrCelebrationDone(1.0f)) {
            player->PlayCampaignSound();
            m_campaignSound = true;
        }
    }
    const f32 w = roundTable ? 3.0f : 1.0f;
    if (!IsChallenge() && t > w && player && (player->IsDeathOrCelebrationDone(w) || !celebration)) {
        m_state.SetState(kBoss_GetUp);
    }
}

void GorvinRuzezeBoss::UpdateGetUp(gkEnvPlayer* player, bool roundTable) {
    if (!player) return;
    const f32 dx = player->GetActor()->GetPosition().x - GetPosition().x;
    const f32 d = std::fabs(dx);
    const f32 r = roundTable ? 3.2f : 6.4f;
    bool close = false;
    if (d < 1.6f) {
        if (d < 0.8f) {
            FaceTarget(0.0f);
            FlipFacing();
        }
        SetVelocityX(kRunSpeed * Sign(IsFacingRight()));
        close = true;
    } else {
        FaceTowardX(player->GetActor()->GetPosition().x);
        if (d <= r) {
            SetVelocityX(0.0f);
            close = true;
        } else if (Playing("runLoop")) {
            SetVelocityX(kRunSpeed * Sign(IsFacingRight()));
        }
    }
    if (Playing("runLoop")) {
        if (close) m_state.SetState(kBoss_Charge);
    } else {
        if (GetVelocity().y <= 0.0f) Play("fall", -1, false);
        if (Playing("fall") && IsOnGround()) {
            PlaySound(kGorvinRuzezeBossSound_Land);
            if (close)
                m_state.SetState(kBoss_Charge);
            else
                Play("runLoop", -1, false);
        }
    }
}

void GorvinRuzezeBoss::UpdateCharge(f32 t, gkEnvPlayer* player, bool roundTable) {
    FaceTarget(0.0f);
    Play(IsFacingLeft() ? "chargeSlashInchLeft" : "chargeSlashInchRight", -1, false);
    SetVelocityX(3.0f * Sign(IsFacingRight()));
    if (!player) return;
    const f32 d = std::fabs(player->GetActor()->GetPosition().x - GetPosition().x);
    if (d < 1.6f) {
        if (d < 0.8f) {
            FlipFacing();
            SetVelocityX(3.0f * Sign(IsFacingRight()));
            return;
        }
        FaceTarget(0.0f);
        SetVelocityX(0.0f);
        if (t > (roundTable ? 0.4f : 1.5f)) m_state.SetState(kBoss_ChargeRelease);
    }
}

void GorvinRuzezeBoss::UpdateStrikeDown(gkEnvPlayer* player) {
    const f32 dt = m_state.GetDeltaTime();
    if (m_idleLookGap > 0.0f) {
        m_idleLookGap -= dt;
        if (m_idleLookGap <= 0.0f) {
            m_idleLookTime = tbRandom::Range(0.05f, 0.07f);
            m_idleLookGap = tbRandom::Range(0.07f, 0.15f);
            Play("idleDown", -1, false);
        }
    }
    if (m_idleLookTime > 0.0f) {
        m_idleLookTime -= dt;
        if (m_idleLookTime <= 0.0f) {
            m_idleLookTime = 0.0f;
            Play("idle", -1, false);
        }
    }
    if (player && player->IsOnGround()) {
        const tbVector3 v = LevelObjectUtil::GetBodyVelocity(player->GetBody());
        if (v.y <= 0.0f && v.x != 0.0f) {
            SetPlayerVelocity(player, tbVector3());
            player->SetHorizontalSpeed(0.0f);
            if (player->GetAnim() && player->GetAnim()->IsPlaying("getHit")) {
                player->RequestPlayerState(kPlayerState_StruckDownLanded);
            }
        }
    }
    if (IsDeathFinished(0)) m_state.SetState(kBoss_Victory);
}

void GorvinRuzezeBoss::UpdateVictory(f32 t, gkEnvPlayer* player, bool roundTable) {
    if (player && player->IsOnGround()) {
        SetPlayerVelocity(player, tbVector3());
        player->SetHorizontalSpeed(0.0f);
        if (player->GetAnim() && player->GetAnim()->IsPlaying("getHit") &&
            player->GetPlayerState() != kPlayerState_StruckDownLanded) {
            player->RequestPlayerState(kPlayerState_StruckDownLanded);
        }
    }
    if (!m_celebrated) {
        Play("celebrate", -1, false);
        if (!roundTable) m_jingleTime = 1.0f;
        m_celebrated = true;
        CheerNpcs(false, true);
        if (tbEnv* env = GetEnv()) {
            const int32 value = 500 + int32(tbRandom::Next() % 500u);
            auto* number =
                new (std::nothrow) NumberEffect(env, GetPosition() + tbVector3(-0.6f, 1.4f, 0.0f), value, 0, 0);
            if (number) {
                number->SetCullMode(tbActor::kCull_Never);
                env->AddActor(number, true);
            }
        }
    }
    if (m_jingleTime > 0.0f) {
        m_jingleTime -= m_state.GetDeltaTime();
        if (m_jingleTime <= 0.0f && m_sound && HasMusicScene(tbSoundManager::GetInstance())) {
            tbSoundHandle handle;
            m_sound->Play(handle, kGorvinRuzezeBossSound_Jingle, kMusicSoundScene);
            handle.Release();
        }
    }
    if (t > (roundTable ? 2.0f : 8.0f) && m_celebrated) {
        m_state.SetState(roundTable ? kBoss_Parked : kBoss_StageEnd);
    }
}

// --- Relics -------------------------------------------------------------------------------------

void GorvinRuzezeBoss::ShootWand() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 node =
        m_pAnim && m_pAnim->HasNode("projectile_point") ? m_pAnim->GetNodePosition("projectile_point") : tbVector3();
    const tbVector3 at = GetPosition() + ThrowOffset(node, 1.4f, m_state.GetPreviousState());
    // The wand shoots the hero's fireball, turned against the heroes.
    auto* shot = new (std::nothrow)
        WizardFireball(env, at, tbVector3(20.0f * Sign(IsFacingRight()), 0.0f, 0.0f), MagicProjectile::kKind_Hero);
    if (!shot) return;
    shot->GetCombat().SetAttackMask(kBossFireballHitsHeroes);
    m_relics.Register(FighterData::kGroup_FireShot, shot);
    env->AddActor(shot, true);
}

void GorvinRuzezeBoss::ThrowAnchor() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 node =
        m_pAnim && m_pAnim->HasNode("anchor_throw") ? m_pAnim->GetNodePosition("anchor_throw") : tbVector3();
    const tbVector3 at = GetPosition() + ThrowOffset(node, 0.0f, m_state.GetPreviousState());
    ProjectileParams params;
    params.anbPath = "player/anchor.anb";
    params.animName = "idle";
    params.palette = kGorvinRuzezeBossAnchorPalette;
    params.attackMask = 1;
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.lifetime = 3.0f;
    params.flags = 0x28;
    params.attack = kAttacks[kAttack_Anchor];
    params.attack.m_pAttacker = this;
    PlaySound(kGorvinRuzezeBossSound_Anchor);
    auto* anchor = new (std::nothrow) Projectile(env, at, tbVector3(8.0f * Sign(IsFacingRight()), 38.0f, 0.0f), params);
    if (!anchor) return;
    if (tbPhysicsComponentBox2D* body = anchor->GetPhysics()) {
        body->EnableGravity(true);
        body->SetGravityScale(2.5f);
    }
    anchor->SetCullMode(tbActor::kCull_Never);
    env->AddActor(anchor, true);
}

void GorvinRuzezeBoss::ThrowOrb() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 node =
        m_pAnim && m_pAnim->HasNode("throw_point") ? m_pAnim->GetNodePosition("throw_point") : tbVector3();
    const tbVector3 at = GetPosition() + ThrowOffset(node, 1.2f, m_state.GetPreviousState());
    PlaySound(kGorvinRuzezeBossSound_Orb);
    ProjectileParams params;
    params.anbPath = "player/chaosOrb.anb";
    params.animName = "orb";
    params.attackMask = 1;
    params.collisionMask = kPhysMask_Walls;
    params.size = tbVector3(0.5f, 0.5f, 0.0f);
    params.lifetime = 2.5f;
    params.attack = kAttacks[kAttack_ChaosOrb];
    params.attack.m_pAttacker = this;
    auto* orb = new (std::nothrow)
        BounceProjectile(env, at, at, tbVector3(12.0f * Sign(IsFacingRight()), 4.0f, 0.0f), params, 0);
    if (!orb) return;
    m_relics.Register(FighterData::kGroup_AnchorAndOrb, orb);
    env->AddActor(orb, true);
}

void GorvinRuzezeBoss::SpawnGroundSpark() {
    tbEnv* env = GetEnv();
    tbPhysicsWorldComponent* world = GetScreen() ? GetScreen()->GetPhysicsWorld() : nullptr;
    if (!env || !world || m_relics.IsFull(FighterData::kGroup_GroundSpark)) return;
    if (m_combat.GetHealth() != m_combat.GetMaxHealth()) return;
    const f32 f = Sign(IsFacingRight());
    const tbVector3 from = GetPosition() + tbVector3(1.2f * f, -1.0f, 0.0f);
    if (!world->RayCastHit(from, from - tbVector3(0.0f, 1.0f, 0.0f), kGorvinRuzezeBossSparkRayMask)) return;
    auto* spark = new (std::nothrow)
        GroundSpark(env, GetPosition() + tbVector3(1.2f * f, -0.85f, 0.0f), f, m_combat.GetAttackData().GetId(), 1, -1);
    if (!spark) return;
    spark->GetCombat().SetAttackMask(1);
    env->AddActor(spark, true);
    m_relics.Register(FighterData::kGroup_GroundSpark, spark);
}

// --- Perception ---------------------------------------------------------------------------------

bool GorvinRuzezeBoss::IsPlayerBurstJumping(const gkEnvPlayer* player) {
    return player && player->GetPlayerState() == kPlayerState_BurstJet;
}

int32 GorvinRuzezeBoss::FindThreat() const {
    if (m_blinkTime > 0.3f || m_healGuard > 0.0f || !GetEnv()) return 0;
    struct ThreatRow {
        int32 type;
        f32 reach;
    };
    static constexpr ThreatRow kThreats[] = {{RidizoZedoveTracer::kTypeKey, 3.0f},
                                             {RidizoZedoveBomb::kTypeKey, 1.5f},
                                             {kExplosionChainKey, 2.2f},
                                             {Projectile::kTypeKey, 2.5f}};
    const tbVector3 p = GetPosition();
    for (const ThreatRow& row : kThreats) {
        tbActor* found[20] = {};
        const uint32 n = GetEnv()->FindActorsByType(20, found, row.type);
        for (uint32 i = 0; i < n; ++i) {
            tbActor* a = found[i];
            if (row.type == RidizoZedoveBomb::kTypeKey) {
                auto* bomb = dynamic_cast<RidizoZedoveBomb*>(a);
                if (!bomb || bomb->GetKind() != kBombKind_Sticky) continue;
            }
            if (row.type == Projectile::kTypeKey) {
                // Only the alchemist's own thrown flasks count; the projectile class carries no
                // kind word yet, so none of them is a threat.
                (void)kProjectileKind_Alchemist;
                continue;
            }
            const f32 dx = p.x - a->GetPosition().x, dy = p.y - a->GetPosition().y;
            if (dy >= -4.8f && dy <= 1.6f && std::fabs(dx) <= row.reach * 1.6f) return row.type;
        }
    }
    return 0;
}

bool GorvinRuzezeBoss::IsExplosionAhead() const {
    if (m_blinkTime > 0.3f || m_healGuard > 0.0f || !GetEnv()) return false;
    tbActor* found[20] = {};
    const uint32 n = GetEnv()->FindActorsByType(20, found, kExplosionKey);
    const tbVector3 p = GetPosition();
    for (uint32 i = 0; i < n; ++i) {
        auto* blast = dynamic_cast<Explosion*>(found[i]);
        if (!blast || blast->GetType() != kExplosionType_Threat) continue;
        const tbVector3 at = blast->GetPosition();
        if (std::fabs(p.y - at.y) <= 4.8f && IsFacingX(at.x) && std::fabs(p.x - at.x) <= 6.4f) return true;
    }
    return false;
}

bool GorvinRuzezeBoss::FindDeflectableBomb(f32* x) const {
    if (m_blinkTime > 0.3f || m_healGuard > 0.0f || !GetEnv()) return false;
    tbActor* found[20] = {};
    const uint32 n = GetEnv()->FindActorsByType(20, found, RidizoZedoveBomb::kTypeKey);
    const tbVector3 p = GetPosition();
    for (uint32 i = 0; i < n; ++i) {
        auto* bomb = dynamic_cast<RidizoZedoveBomb*>(found[i]);
        if (!bomb || bomb->GetKind() == kBombKind_Sticky) continue;
        const tbVector3 at = bomb->GetPosition();
        if (std::fabs(p.y - at.y) > 4.8f || !IsFacingX(at.x) || std::fabs(p.x - at.x) > 6.4f) continue;
        const f32 vx = bomb->GetVelocity().x;
        if ((vx <= 0.0f && IsFacingRight()) || (vx >= 0.0f && IsFacingLeft())) {
            if (x) *x = at.x;
            return true;
        }
    }
    return false;
}

// --- The brain ----------------------------------------------------------------------------------

void GorvinRuzezeBoss::ChooseMarker(f32 dt) {
    if (m_walkPoint.x != 0.0f || m_walkPoint.y != 0.0f || m_walkPoint.z != 0.0f) return;
    m_markerTime -= dt;
    if (m_markerTime > 0.0f) return;
    static constexpr const char* kMarkers[] = {"marker_1", "marker_2", "marker_3", "marker_4"};
    const tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
    if (spawns) m_walkPoint = spawns->GetMarkerPosition(kMarkers[tbRandom::Next() & 3u]);
    m_markerTime = tbRandom::Range(3.0f, 6.0f);
}

void GorvinRuzezeBoss::NewRetreatPoint(const tbVector3& target, f32 lo, f32 hi, f32 edgeStep) {
    const f32 x = RetreatX(target.x, target.x < GetPosition().x, lo, hi, edgeStep);
    m_retreatPoint = tbVector3(x, GetPosition().y, GetPosition().z);
}

int32 GorvinRuzezeBoss::ColumnOf(f32 x) const {
    int32 first = 0, last = 0;
    if (!DevoveBlockManager::Exists()) return -1;
    DevoveBlockManager::GetInstance()->GetColumnRange(tbVector3(x, 0.0f, 0.0f), tbVector3(), &first, &last);
    return first;
}

void GorvinRuzezeBoss::GetColumnDepths(int32 depths[kColumns]) const {
    if (DevoveBlockManager::Exists()) {
        DevoveBlockManager::GetInstance()->GetColumnDepths(depths);
    } else {
        for (int32 i = 0; i < kColumns; ++i) depths[i] = 0;
    }
}

void GorvinRuzezeBoss::Think() {
    m_holdMark = m_climbMark = m_wallMark = false;
    m_arrived = true;
    if (!m_fightStarted || (m_dead && !m_walkPointMode)) return;
    ThinkFrame f;
    f.dt = m_state.GetDeltaTime();
    f.state = m_state.GetState();
    f.p = GetPosition();
    f.health = HealthFraction();
    const f32 width = m_arena.GetSize().x;
    f.lo = m_arena.GetMin().x + 0.2f * width;
    f.hi = m_arena.GetMin().x + 0.8f * width;
    f.target = GetTarget();
    f.targetPos = f.target ? f.target->GetActor()->GetPosition() : tbVector3();

    const tbVector3 destination = ChooseDestination(f);
    ThinkClimb(f, destination);
    ThinkAttackPattern(f);
    ThinkAttacks(f);
    ThinkEvasion(f);
    ThinkJumpAndSteer(f, destination);
}

// The target's remembered place is refreshed twice a second, and a mode lapses back to the chase
// when its clock runs out; the destination then follows the walk point, an explosion ahead, or the
// mode.
tbVector3 GorvinRuzezeBoss::ChooseDestination(const ThinkFrame& f) {
    const f32 dt = f.dt;
    const tbVector3 p = f.p;
    gkEnvPlayer* target = f.target;
    const tbVector3 targetPos = f.targetPos;
    tbVector3 destination = targetPos;

    if (m_memoryTime > 0.0f) {
        m_memoryTime -= dt;
    } else {
        if (target) m_targetMemory = targetPos;
        m_memoryTime = 0.5f;
    }
    if (m_modeTime > 0.0f)
        m_modeTime -= dt;
    else
        m_mode = kMode_Chase;

    if (m_walkPointMode) {
        if (!m_scene && m_passive) {
            m_combat.SetAttackMask(0);
            ChooseMarker(dt);
        }
        const bool none = m_walkPoint.x == 0.0f && m_walkPoint.y == 0.0f && m_walkPoint.z == 0.0f;
        destination = none ? p : m_walkPoint;
        RemoveMove(kMove_Attack);
    } else if (IsExplosionAhead()) {
        destination = p;
    } else {
        switch (m_mode) {
            case kMode_Chase: destination = ChaseDestination(f); break;
            case kMode_Retreat: destination = m_retreatPoint; break;
            case kMode_Stand: destination = p; break;
            default: break;
        }
        m_previousMode = m_mode;
    }
    return destination;
}

// The chase runs at the remembered target for a while, then wanders to a point to one side of it
// and dwells there before the next chase.
tbVector3 GorvinRuzezeBoss::ChaseDestination(const ThinkFrame& f) {
    const f32 dt = f.dt;
    const tbVector3 p = f.p;
    const f32 lo = f.lo, hi = f.hi;
    const tbVector3 targetPos = f.targetPos;
    tbVector3 destination = m_targetMemory;
    if (f.state != kBoss_DigSlash && f.state != kBoss_DigSlashAir) m_chaseTime -= dt;
    if (m_previousMode != kMode_Chase) {
        m_wandering = false;
        m_chaseTime = tbRandom::Range(2.0f, 2.5f);
    }
    const bool targetLeft = targetPos.x < p.x;
    if (!m_wandering) {
        if (m_chaseTime <= 0.0f) {
            m_dwellTime = tbRandom::Range(0.5f, 1.0f);
            const f32 r = tbRandom::Range(6.0f, 10.0f) * kTile;
            f32 x = targetLeft ? targetPos.x + r : targetPos.x - r;
            while (x < lo) x += 0.8f;
            while (x > hi) x -= 0.8f;
            m_wanderX = x;
            m_chaseTime = tbRandom::Range(1.5f, 2.5f);
            m_wandering = true;
        }
    } else {
        destination.x = m_wanderX;
        if (std::fabs(m_wanderX - p.x) <= kArrivedRange) {
            m_dwellTime -= dt;
            if (m_dwellTime <= 0.0f) {
                f32 x = targetLeft ? targetPos.x + tbRandom::Range(4.0f, 9.0f) * kTile
                                   : targetPos.x - tbRandom::Range(4.0f, 9.0f) * kTile;
                if (x < lo)
                    x = targetPos.x + tbRandom::Range(4.0f, 9.0f) * kTile;
                else if (x > hi)
                    x = targetPos.x - tbRandom::Range(4.0f, 9.0f) * kTile;
                m_wanderX = x;
                m_dwellTime = tbRandom::Range(0.5f, 1.0f);
            }
        }
        if (m_chaseTime <= 0.0f || m_phaseOutTime > 0.0f) {
            m_wandering = false;
            m_chaseTime = tbRandom::Range(2.0f, 2.5f);
        }
    }
    return destination;
}

// Arriving, pushing at a wall, climbing the block grid toward a higher destination, then turning
// and running toward it.
void GorvinRuzezeBoss::ThinkClimb(const ThinkFrame& f, const tbVector3& destination) {
    const int32 state = f.state;
    const tbVector3 p = f.p;
    gkEnvPlayer* target = f.target;
    m_arrived = std::fabs(destination.x - p.x) <= kArrivedRange;
    if (m_walkPointMode && m_arrived) m_walkPoint = tbVector3();
    if (m_arrived && state == kBoss_Idle && !m_passive && !m_scene) FaceOpponent();

    tbPhysicsComponentBox2D* body = m_pBody;
    const bool wallLeft = body && body->IsTouchingWallLeft(), wallRight = body && body->IsTouchingWallRight();
    const bool destRight = destination.x > p.x, destLeft = destination.x < p.x;
    // Pushing at a wall on the destination's side.
    if ((wallLeft && destLeft) || (wallRight && destRight)) {
        m_wallMark = m_holdMark = m_climbMark = true;
        if (HasMove(kMove_Jump)) m_state.SetState(kBoss_Jump);
    }
    // Climbing the block grid toward a destination above.
    if (state != kBoss_Jump) m_jumpTargetHeight = 0.0f;
    if (destination.y > p.y + kTile) {
        if (m_jumpTargetHeight == 0.0f) {
            if (HasMove(kMove_Jump) && target && DevoveBlockManager::Exists()) {
                int32 depths[kColumns];
                GetColumnDepths(depths);
                const DevoveBlockManager* grid = DevoveBlockManager::GetInstance();
                const tbVector3 half = body ? body->GetHalfExtents() : tbVector3(0.5f, 1.0f, 0.0f);
                Player* hero = dynamic_cast<Player*>(target->GetActor());
                const tbVector3 targetHalf = hero ? hero->GetCollisionOffset() : tbVector3(0.5f, 1.0f, 0.0f);
                ColumnSpan bossColumns, targetColumns;
                grid->GetColumnRange(p, half, &bossColumns.left, &bossColumns.right);
                grid->GetColumnRange(destination, targetHalf, &targetColumns.left, &targetColumns.right);
                const f32 height =
                    PlanClimb(depths, m_arena.GetMax().y, p.y, bossColumns, targetColumns, p.x < destination.x);
                if (height != 0.0f) {
                    m_jumpTargetHeight = height;
                    m_climbMark = m_holdMark = true;
                    m_state.SetState(kBoss_Jump);
                }
            }
        } else {
            m_climbMark = m_holdMark = true;
            if (p.y > m_jumpTargetHeight) m_jumpTargetHeight = 0.0f;
        }
    }
    // Turning and running.
    if (((wallLeft && destRight) || (wallRight && destLeft)) && HasMove(kMove_Skid)) m_state.SetState(kBoss_Skid);
    if (((IsFacingLeft() && destRight) || (IsFacingRight() && destLeft)) && HasMove(kMove_Skid)) {
        m_state.SetState(kBoss_Skid);
    }
    if (HasMove(kMove_Run) && !m_arrived) m_state.SetState(kBoss_Run);
}

// A new attack pattern when the current one's time is up.
void GorvinRuzezeBoss::ThinkAttackPattern(const ThinkFrame& f) {
    const f32 dt = f.dt;
    const f32 health = f.health;
    if (m_patternTime > 0.0f) {
        m_patternTime -= dt;
    } else {
        m_attackCount = 0;
        m_shotTime = 0.0f;
        PatternRow row;
        m_pattern = ChoosePattern(m_pattern, health, &row);
        m_patternTime = row.seconds;
        m_allowed = AllowedWord(row, health);
    }
}

// The attacks the current pattern allows.
void GorvinRuzezeBoss::ThinkAttacks(const ThinkFrame& f) {
    const f32 dt = f.dt;
    const int32 state = f.state;
    const tbVector3 p = f.p;
    const f32 lo = f.lo;
    const f32 hi = f.hi;
    gkEnvPlayer* target = f.target;
    const tbVector3 targetPos = f.targetPos;
    if (HasMove(kMove_Attack) && target) {
        const bool onGround = IsOnGround();
        bool arrivedForSteer = false;
        if (m_allowed & kAllow_Retreat) arrivedForSteer = ThinkRetreat(f);
        if ((m_allowed & kAllow_Wand) && m_attackCount < 2) ThinkWand(f, onGround);
        if ((m_allowed & kAllow_WaitNear) && IsAnyPlayerNear(6.4f)) {
            m_allowed = kAllow_Anchors;
            m_shotTime = 0.4f;
            m_mode = kMode_Retreat;
            m_modeTime = 2.0f;
            NewRetreatPoint(targetPos, lo, hi, 8.0f);
        }
        if (m_allowed & kAllow_Anchors) ThinkAnchors(f);
        if ((m_allowed & kAllow_Orbs) && m_attackCount < 2) {
            if (std::fabs(targetPos.x - p.x) > 9.6f && IsFacingTarget() &&
                !m_relics.IsFull(FighterData::kGroup_AnchorAndOrb)) {
                ++m_attackCount;
                m_modeTime = 2.0f;
                m_mode = kMode_Stand;
                m_state.SetState(kBoss_Orb);
                if (m_attackCount >= 2) m_patternTime = 1.5f;
            }
        }
        if (m_closeCooldown > 0.0f) m_closeCooldown -= dt;
        if (m_allowed & (kAllow_Close | kAllow_CloseJump)) ThinkClose(f, onGround);
        if (m_allowed & kAllow_AfterThrust) {
            if (GetVelocity().y < 0.0f) m_holdMark = false;
            if (!(state == kBoss_DownThrust && m_state.GetTimeInState() <= 0.3f)) {
                if (m_attackCount < 3)
                    m_allowed = kAllow_JumpApproach;
                else
                    m_patternTime = 0.0f;
            }
        }
        if (m_allowed & kAllow_ThrustInJump) ThinkThrustInJump(f);
        if (m_allowed & kAllow_JumpApproach) {
            const bool burst = IsPlayerBurstJumping(target);
            if (IsTargetInRangeX(8.0f, false) && targetPos.y - p.y <= 4.8f && IsFacingTarget() &&
                (!burst || IsTargetInRangeX(4.8f, false)) && onGround) {
                m_allowed = kAllow_ThrustInJump;
                m_state.SetState(kBoss_Jump);
            }
        }
        if (arrivedForSteer) m_arrived = true;
    }
}

// He retreats to a point away from the target and shoots once there: true when he arrived this frame.
bool GorvinRuzezeBoss::ThinkRetreat(const ThinkFrame& f) {
    const bool targetLeft = f.targetPos.x < f.p.x;
    m_retreatPoint = tbVector3(RetreatX(f.targetPos.x, targetLeft, f.lo, f.hi, 14.4f), f.p.y, f.p.z);
    m_mode = kMode_Retreat;
    m_modeTime = 2.0f;
    if (std::fabs(m_retreatPoint.x - f.p.x) <= kArrivedRange) {
        m_allowed = kAllow_Wand;
        return true;
    }
    return false;
}

// Two wand shots, turning first when he faces away.
void GorvinRuzezeBoss::ThinkWand(const ThinkFrame& f, bool onGround) {
    if (!IsFacingTarget() && onGround) {
        m_state.SetState(kBoss_Skid);
    } else {
        FaceTarget(0.0f);
        m_shotTime -= f.dt;
        if (!m_relics.IsFull(FighterData::kGroup_FireShot) && m_shotTime <= 0.0f) {
            m_shotTime = 0.9f;
            ++m_attackCount;
            m_modeTime = 0.4f;
            m_mode = kMode_Stand;
            m_state.SetState(kBoss_Wand);
            if (m_attackCount >= 2) {
                m_patternTime = 1.0f;
                m_modeTime = 0.0f;
            }
        }
    }
}

// Three anchors thrown from the retreat, each followed by a new retreat point.
void GorvinRuzezeBoss::ThinkAnchors(const ThinkFrame& f) {
    if (m_shotTime > 0.0f) m_shotTime -= f.dt;
    if (m_shotTime <= 0.0f) {
        if (!IsFacingTarget()) {
            m_shotTime = 0.01f;
            m_mode = kMode_Chase;
            m_state.SetState(kBoss_Skid);
        } else {
            FaceTarget(0.0f);
            m_shotTime = 0.8f;
            ++m_attackCount;
            m_modeTime = 2.0f;
            m_mode = kMode_Retreat;
            m_state.SetState(kBoss_Anchor);
            if (m_attackCount >= 3) {
                m_patternTime = 0.6f;
                m_modeTime = 0.0f;
            } else {
                NewRetreatPoint(f.targetPos, f.lo, f.hi, 8.0f);
            }
        }
    }
}

// Up close a dig slash; under a target above him a jump, or a held jump once in the air.
void GorvinRuzezeBoss::ThinkClose(const ThinkFrame& f, bool onGround) {
    if (IsTargetInRangeX(4.4f, false) && IsFacingActor(*f.target->GetActor()) && IsTargetInRangeY(2.4f) &&
        m_closeCooldown <= 0.0f) {
        m_closeCooldown = 1.5f;
        m_state.SetState(onGround ? kBoss_DigSlash : kBoss_DigSlashAir);
    } else if (IsTargetInRangeX(4.8f, false) && IsBelowTarget(-2.4f) && IsTargetInRangeY(6.4f) && IsFacingTarget() &&
               m_closeCooldown <= 0.0f) {
        m_closeCooldown = 2.0f;
        if (onGround) {
            m_state.SetState(kBoss_Jump);
        } else if (f.p.y <= f.targetPos.y && m_jumpHoldTime < 1.0f) {
            m_holdMark = true;
        }
    }
}

// A jump toward the target ends in a down thrust once he is high enough or falls.
void GorvinRuzezeBoss::ThinkThrustInJump(const ThinkFrame& f) {
    if (f.p.y - f.targetPos.y > 5.6f) {
        if (m_jumpHoldTime >= 0.08f || IsFalling()) {
            ++m_attackCount;
            m_allowed = kAllow_AfterThrust;
            m_state.SetState(kBoss_DownThrust);
        } else {
            m_holdMark = true;
        }
    } else {
        if (f.state != kBoss_Jump && f.state != kBoss_JumpOn && f.state != kBoss_Fall) m_allowed = kAllow_Close;
        if (IsFalling() || (m_jumpHoldTime > 0.15f && f.p.y <= f.targetPos.y)) {
            ++m_attackCount;
            m_allowed = kAllow_AfterThrust;
            m_state.SetState(kBoss_DownThrust);
        }
        m_holdMark = true;
    }
}

// Deflecting bombs, dodging threats, escaping a corner and drinking into the second phase.
void GorvinRuzezeBoss::ThinkEvasion(const ThinkFrame& f) {
    const f32 dt = f.dt;
    const f32 health = f.health;
    gkEnvPlayer* target = f.target;
    // Deflection.
    f32 bombX = 0.0f;
    if (m_secondPhase && FindDeflectableBomb(&bombX)) {
        m_deflectCount = m_sinceDeflect < 0.6f ? m_deflectCount + 1 : 0;
        m_sinceDeflect = 0.0f;
        m_state.SetState(IsOnGround() ? kBoss_DigSlash : kBoss_DigSlashAir);
    }
    // Dodging.
    const int32 threat = (!m_passive && HasMove(kMove_Jump)) ? FindThreat() : 0;
    if (threat != 0) {
        if (threat == RidizoZedoveBomb::kTypeKey || threat == kExplosionChainKey) m_dodgeHoldTime = 0.5f;
        if (threat == Projectile::kTypeKey) m_dodgeHoldTime = 0.1f;
        m_wallMark = m_holdMark = true;
        m_climbMark = false;
        m_state.SetState(kBoss_Jump);
    } else if (m_dodgeHoldTime > 0.0f) {
        m_dodgeHoldTime -= dt;
        m_wallMark = m_holdMark = true;
        m_climbMark = false;
    }
    // Escaping a corner.
    if (HasMove(kMove_Attack)) {
        const f32 targetHealth = target ? target->GetCombatHealth() : 0.0f;
        const bool composure = health >= kHealthLow && m_secondPhase && targetHealth >= 4.0f;
        int32 hitLimit = 0, deflectLimit = 0;
        GetEscapeLimits(composure, &hitLimit, &deflectLimit);
        const bool exceeded = m_hitCount > hitLimit || m_deflectCount > deflectLimit;
        if (exceeded || (!IsRoundTable() && m_playerIdleTime > 6.0f)) {
            m_playerIdleTime = 0.0f;
            m_playerRefX = 0.0f;
            if (composure) {
                m_hitCount = m_deflectCount = 0;
                m_state.SetState(kBoss_PhaseOut);
            } else if (exceeded) {
                m_hitCount = m_deflectCount = 0;
                m_holdMark = m_climbMark = m_wallMark = true;
                if (HasMove(kMove_Jump)) m_state.SetState(kBoss_Jump);
            }
        }
    }
    // The second phase.
    if (!m_secondPhase && !m_dead && health < kHealthPhaseTwo) {
        m_secondPhase = true;
        m_state.SetState(kBoss_Drink);
    }
}

// The held jump, falling, the ceiling's horn and steering in the air.
void GorvinRuzezeBoss::ThinkJumpAndSteer(const ThinkFrame& f, const tbVector3& destination) {
    tbPhysicsComponentBox2D* body = m_pBody;
    const f32 dt = f.dt;
    const int32 state = f.state;
    const f32 health = f.health;
    // The held jump.
    if (HasMove(kMove_JumpHeld)) {
        m_jumpHoldTime += dt;
        if (body && body->IsTouchingCeiling() && m_jumpHoldTime < 1.0f / 6.0f) m_jumpHoldTime = 0.18333f;
        SetVelocityY(HeldJumpSpeed(GetVelocity().y, m_jumpHoldTime, m_holdMark));
    } else {
        m_jumpHoldTime = 0.0f;
    }
    // Falling, the ceiling and the horn.
    if (HasMove(kMove_FallWhenDescending) && GetVelocity().y < 0.0f) m_state.SetState(kBoss_Fall);
    if (body && body->IsTouchingCeiling()) m_state.SetState(kBoss_Horn);
    if (state == kBoss_Jump && m_state.IsStatePending() && m_state.GetPendingState() == kBoss_Fall && body &&
        body->IsTouchingAnyWall() && m_climbMark && (m_wallMark || m_jumpTargetHeight != 0.0f)) {
        m_state.SetState(kBoss_Horn);
    }
    // Steering in the air.
    if (HasMove(kMove_KeepSpeed) && !m_arrived) SetVelocityX(kRunSpeed * Sign(IsFacingRight()));
    if (HasMove(kMove_Steer) && !m_arrived) {
        m_turnTime -= dt;
        const bool before = IsFacingRight();
        FaceTowardX(destination.x);
        if (IsFacingRight() != before) {
            const bool kept = KeepsAirTurn(m_scene, health, m_turnTime, HasMove(kMove_TurnRule));
            if (!kept) FlipFacing();
            if (kept || m_scene) m_turnTime = 0.4f;
        }
        SetVelocityX(kRunSpeed * Sign(IsFacingRight()));
    } else {
        m_turnTime -= dt;
        if (m_turnTime < 0.0f || health >= kHealthTurns) m_turnTime = 0.0f;
    }
}
