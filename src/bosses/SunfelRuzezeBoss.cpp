// The sunfel boss: construction, the frame's prelude, its damage rules, the attack choice and
// the states that open and close its fight. The attacks are in SunfelRuzezeBossAttacks.cpp,
// the scenes in SunfelRuzezeBossScenes.cpp.
#include "bosses/SunfelRuzezeBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/SunfelRuzezeBossSounds.h"
#include "bosses/SunfelRuzezeGooFloor.h"
#include "bosses/SunfelRuzezeLavaStream.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "minigames/EndlessSpawner.h"
#include "objects/BlockObject.h"
#include "objects/LavaDrop.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/KnockbackComponent.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

using SunfelBoss = SunfelRuzezeBoss;
using namespace SunfelRuzezeBossSounds;

SunfelRuzezeBoss* SunfelRuzezeBoss::s_instance = nullptr;

const AttackDef SunfelBoss::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef SunfelBoss::kHeavyAttack = {3.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

/// The reaper's and king's fight is the harder one with the goo floors.
constexpr BossEntity::DefTable kSunfelDefs = {{SunfelBoss::kHealth, SunfelBoss::kCoopHealth, SunfelBoss::kPalette, 0},
                                              {SunfelBoss::kHealth, SunfelBoss::kCoopHealth, SunfelBoss::kPalette, 0},
                                              {SunfelBoss::kHealth, SunfelBoss::kCoopHealth, SunfelBoss::kPalette, 1},
                                              {SunfelBoss::kHealth, SunfelBoss::kCoopHealth, SunfelBoss::kPalette, 1}};

constexpr uint32 kSunfelCategory = 16, kSunfelMask = 0x82C5;
constexpr uint32 kSunfelEnemyFlags = 0xC01C;
constexpr uint32 kSunfelHeroAlchemist = 1, kSunfelHeroReaper = 2, kSunfelHeroKing = 3;
constexpr f32 kSunfelGravityFactor = 3.0f, kSunfelFriction = 1.0f;
constexpr uint32 kSunfelDefenseMask = 2, kSunfelAttackMask = 1;
/// The draw depth of the round table's seat figure.
constexpr f32 kSunfelSeatDepth = 7.0f;
/// Each drip spawner spawns this often and keeps at most this many drips alive.
constexpr f32 kSunfelDripInterval = 2.0f;
constexpr int32 kSunfelDripsAlive = 1;
constexpr uint32 kKingIntroFlag = 0x20000, kKingDefeatFlag = 0x8000;
constexpr int32 kLavaRockKind = 180;
constexpr f32 kSunfelTile = 1.6f;
constexpr f32 kHiddenLayerSpeed = 20.0f;
constexpr f32 kSunfelMeterRate = 0.4f;
/// His jump in counts as landed from this time on; he stands this long before the door closes.
constexpr f32 kSunfelJumpInSettleTime = 0.1f, kSunfelLandTime = 0.3f;
// The door closing: the music and the health meter come in at these times, the fight after the
// last; the door's landing shakes the view this hard for this long.
constexpr f32 kSunfelArenaMusicAt = 0.1f, kSunfelArenaMeterAt = 0.5f, kSunfelArenaCloseTime = 1.3f;
constexpr f32 kSunfelDoorShake = 5.0f, kSunfelDoorShakeTime = 0.25f;
/// The king's fight puts the heroes this high over the start marker, in a row by x this far apart.
constexpr f32 kSunfelStartRise = 1.41f, kSunfelHeroSpacing = 1.5f;
constexpr int32 kSunfelHeroRowByX = 0;
constexpr int32 kHealthOneFlag = 80;
const tbVector3 kSunfelAnimOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kSunfelSparkOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kSunfelDirtOffset(0.0f, 0.0f, 1.9f);

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

bool SunfelRuzezeBoss::IsEnragedAt(f32 healthFraction, bool hard) {
    return hard ? healthFraction <= 0.4f : healthFraction < 0.33f;
}

int32 SunfelRuzezeBoss::NextBlockMode(int32 mode, bool alt, bool pyramidDone) {
    if (!alt) {
        if (mode > 2) mode = 1;
        return mode + 1;
    }
    if (mode >= 4) mode = 1;
    ++mode;
    if (mode == 3 && pyramidDone) mode = 4;
    return mode;
}

int32 SunfelRuzezeBoss::ChooseAttack(int32 entry, f32 healthFraction, bool alt, bool pyramidDone, int32* mode) {
    switch (entry) {
        case 0:
            if (healthFraction < 0.5f && !(alt && pyramidDone)) {
                if (mode) *mode = 3;
                return kState_BlockJump;
            }
            return kState_Pass;
        case 1:
            if (mode) *mode = NextBlockMode(*mode, alt, pyramidDone);
            return kState_BlockJump;
        case 2: return kState_DiveRise;
        default: return kState_LavaIntro;
    }
}

f32 SunfelRuzezeBoss::IdleWait(bool revealed, uint32 campaign) {
    if (!revealed) return 0.2f;
    if (campaign == kSunfelHeroReaper) return 0.2f;
    if (campaign == kSunfelHeroKing) return 0.4f;
    return 0.6f;
}

f32 SunfelRuzezeBoss::SlideSpeed(bool enraged, bool hard, bool alt, uint32 campaign) {
    if (hard) {
        if (enraged && !alt) return 32.0f;
        return campaign == kSunfelHeroReaper ? 28.0f : 25.0f;
    }
    return enraged ? 30.0f : 22.0f;
}

f32 SunfelRuzezeBoss::PassFactor(bool enraged, bool hard, bool alt, uint32 campaign, bool wallRun) {
    if (hard) {
        if (enraged && !alt) return 0.75f;
        return (campaign == kSunfelHeroReaper && !wallRun) ? 0.9f : 1.0f;
    }
    return enraged ? 0.8f : 1.1f;
}

const SunfelRuzezeBoss::PyramidRows& SunfelRuzezeBoss::Pyramid(bool alt) {
    static const PyramidRows kFirst = {{4.8f, 8.0f, 11.2f}, {4.8f, 8.0f}, {1.6f}, {4.8f}};
    static const PyramidRows kAlt = {{6.4f, 9.6f, 12.8f}, {6.4f, 9.6f}, {3.2f, 0.0f}, {6.4f}};
    return alt ? kAlt : kFirst;
}

// --- Construction --------------------------------------------------------------------------------

SunfelRuzezeBoss::SunfelRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kSunfelDefs), m_lightning(this) {
    s_instance = this;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = true;
    SetEnemyFlags(kSunfelEnemyFlags);
    const uint32 hero = GetCampaign();
    m_hardVariant = hero == kSunfelHeroAlchemist || hero == kSunfelHeroReaper || hero == kSunfelHeroKing;
    m_state.SetState(kState_Waiting);
    m_afterIntroState = kState_JumpIn;
    m_paletteId = kPalette;
    m_homePosition = position;
    MakeSprites();
    if (env) MakeLavaStream(env);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, kSunfelGravityFactor, 0, kSunfelCategory)) {
        body->SetCollisionFilter(kSunfelCategory, kSunfelMask);
        body->SetFriction(kSunfelFriction);
    }
    // Home is where its body stands once made (the body's centre, not the spawn's feet): the
    // states that put it back there would sink it into the floor otherwise.
    m_homePosition = GetPosition();
    if (InRoundTable()) MakeSeatFigure(position);

    m_combat.Init(env, m_pAnim, PlayerUtil::IsCoop() ? kCoopHealth : kHealth, kSunfelDefenseMask, kSunfelAttackMask);
    SetTouchAttack(false);
    SetBodyAttack(kBodyAttack.m_damage);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    if (env) MakeSpawners(env, position);

    gkEnv* screen = GetScreen();
    const f32 revisit = spawnPoint ? std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = revisit >= 1.0f || (screen && screen->IsModeChallenge()) ||
                  (IsKing() && (g_saveSlot.uMapEncounterFlags & kKingIntroFlag) != 0);
    if (IsKing()) {
        m_hiddenLayerOffset = tbVector3(0.0f, kHiddenLayerDrop, 0.0f);
        SetHiddenLayerOffset();
    }
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);
    ApplyDifficulty();
}

void SunfelRuzezeBoss::MakeSprites() {
    const char* bundle = BodySwap::GetVariantPath(kBundleRecord, 0);
    MakeSprite(bundle ? bundle : kBundle, kSunfelAnimOffset);
    Play("idle", -1);
    m_sparkAnim = MakeHiddenSprite(kSparkBundle, kSunfelSparkOffset);
    m_dirtAnim = MakeHiddenSprite(kDirtBundle, kSunfelDirtOffset);
    m_rubbleAnim = MakeHiddenSprite(kRubbleBundle, kSunfelDirtOffset);
    // The wall dirt and the rubble stand where the boss meets the arena, not on the boss.
    for (tbAnimComponent* free : {m_dirtAnim, m_rubbleAnim}) {
        if (free) free->SetFollowTarget(nullptr, 0);
    }
}

void SunfelRuzezeBoss::MakeLavaStream(tbEnv* env) {
    auto* stream = new (std::nothrow) SunfelRuzezeLavaStream(env, InRoundTable() ? 1 : 0, 0);
    if (!stream) return;
    env->AddActor(stream);
    m_lavaStream.Set(stream);
}

void SunfelRuzezeBoss::MakeSeatFigure(const tbVector3& position) {
    const char* eating = BodySwap::GetVariantPath(kEatingRecord, 0);
    tbShape bounds;
    GetCameraBounds(&bounds);
    // The round table reads it as the boss's seat figure.
    m_eatingAnim =
        LevelObjectUtil::AddSprite(this, eating ? eating : kEatingBundle,
                                   tbVector3(0.0f, bounds.GetMin().y + kSunfelTile - position.y, kSunfelSeatDepth));
    m_pAltAnim = m_eatingAnim;
    if (m_eatingAnim) {
        m_eatingAnim->PlaySequence("idle", -1, 1.0f, false);
        m_eatingAnim->SetVisible(true);
    }
}

void SunfelRuzezeBoss::MakeSpawners(tbEnv* env, const tbVector3& position) {
    for (tbActorRef& ref : m_spawners) {
        auto* spawner = new (std::nothrow) EndlessSpawner(env, nullptr);
        if (!spawner) continue;
        spawner->SetPosition(position);
        spawner->Configure(kDripType, kSunfelDripInterval, kSunfelDripsAlive);
        spawner->SetActive(false);
        spawner->SetCullMode(kCull_Never);
        env->AddActor(spawner);
        ref.Set(spawner);
    }
    if (!IsAltCampaign()) return;
    for (tbActorRef& ref : m_gooFloors) {
        auto* goo = new (std::nothrow) SunfelRuzezeGooFloor(env, nullptr, position, tbVector3(1.0f, 0.0f, 0.0f));
        if (!goo) continue;
        env->AddActor(goo);
        ref.Set(goo);
    }
}

SunfelRuzezeBoss::~SunfelRuzezeBoss() {
    ClearSceneMoles();
    if (s_instance == this) s_instance = nullptr;
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_deathFlash);
}

// --- Helpers -------------------------------------------------------------------------------------

tbAnimComponent* SunfelRuzezeBoss::MakeHiddenSprite(const char* bundle, const tbVector3& offset) {
    tbAnimComponent* anim = LevelObjectUtil::AddSprite(this, bundle, offset);
    if (anim) anim->SetVisible(false);
    return anim;
}

void SunfelRuzezeBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool SunfelRuzezeBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

void SunfelRuzezeBoss::Sound(int32 event) { PlaySound(event); }

void SunfelRuzezeBoss::Music(int32 event) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(event);
}

void SunfelRuzezeBoss::StopSounds() {
    if (m_sound) m_sound->StopAll(true);
}

void SunfelRuzezeBoss::Shake(f32 magnitude, f32 seconds) { LevelObjectUtil::ShakeCamera(GetEnv(), magnitude, seconds); }

void SunfelRuzezeBoss::SetBodyAttack(f32 damage) {
    AttackDef attack = kBodyAttack;
    attack.m_damage = damage;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void SunfelRuzezeBoss::SetHeavyAttack() {
    AttackDef attack = kHeavyAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void SunfelRuzezeBoss::SetFilter(uint32 category, uint32 mask) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(category, mask);
}

void SunfelRuzezeBoss::SetAttackFlags(uint32 flags) { m_combat.SetAttackMask(flags); }

void SunfelRuzezeBoss::SetDefenseFlags(uint32 flags) { m_combat.SetDefenseMask(flags); }

void SunfelRuzezeBoss::SetBodyRotation(f32 radians) {
    GetTransform().SetAngle(radians);
    if (m_pAnim) m_pAnim->SetAngle(radians);
}

f32 SunfelRuzezeBoss::GetBodyRotation() const { return m_pAnim ? m_pAnim->GetAngle() : 0.0f; }

f32 SunfelRuzezeBoss::HalfWidth() const {
    if (const tbPhysicsCharacterBox2D* body = GetCharacter()) return body->GetHalfExtents().x;
    return 1.6f;
}

f32 SunfelRuzezeBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

bool SunfelRuzezeBoss::IsKing() const { return GetCampaign() == kSunfelHeroKing; }

bool SunfelRuzezeBoss::IsReaper() const { return GetCampaign() == kSunfelHeroReaper; }

void SunfelRuzezeBoss::GetCameraBounds(tbShape* out) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(*out, GetPosition(), true);
    } else {
        *out = tbShape(GetPosition(), 16.0f, 9.0f, 1.0f);
    }
}

f32 SunfelRuzezeBoss::ViewHalfWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->GetViewWidth() > 0.0f ? camera->GetViewWidth() * 0.5f : 16.0f;
}

f32 SunfelRuzezeBoss::ViewHalfHeight() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->GetViewHeight() > 0.0f ? camera->GetViewHeight() * 0.5f : 9.0f;
}

tbShape SunfelRuzezeBoss::ViewBox() const { return tbShape(m_arenaCentre, ViewHalfWidth(), ViewHalfHeight(), 1.0f); }

void SunfelRuzezeBoss::SetHiddenLayerOffset() {
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex("PF_HIDDEN") : -1;
    if (index < 0) {
        static bool s_told = false;
        if (layers) tbLogOnce(s_told, "SunfelRuzezeBoss: the level has no layer \"PF_HIDDEN\"; the door stays\n");
        return;
    }
    layers->SetLayerOffset(index, m_hiddenLayerOffset.x, m_hiddenLayerOffset.y, m_hiddenLayerOffset.z);
}

void SunfelRuzezeBoss::PlaceAt(const tbVector3& p) {
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void SunfelRuzezeBoss::FaceTowardX(f32 x) { TurnToward(x - GetPosition().x); }

void SunfelRuzezeBoss::BreakChildBlocks(bool onlyFromIdle) {
    for (tbListNode* n = GetChildren().GetHead(); n; n = n->GetNext()) {
        if (auto* block = dynamic_cast<BlockObject*>(n->Get<tbActor>())) block->RequestBreak(onlyFromIdle);
    }
}

EndlessSpawner* SunfelRuzezeBoss::GetSpawner(int32 i) const {
    return (i >= 0 && i < kSpawnerCount) ? static_cast<EndlessSpawner*>(m_spawners[i].Get()) : nullptr;
}

SunfelRuzezeGooFloor* SunfelRuzezeBoss::GetGooFloor(int32 i) const {
    return (i >= 0 && i < kGooFloorCount) ? static_cast<SunfelRuzezeGooFloor*>(m_gooFloors[i].Get()) : nullptr;
}

SunfelRuzezeLavaStream* SunfelRuzezeBoss::GetLavaStream() const {
    return static_cast<SunfelRuzezeLavaStream*>(m_lavaStream.Get());
}

const SunfelRuzezeBoss::SceneMole* SunfelRuzezeBoss::GetSceneMole(int32 i) const {
    return (i >= 0 && i < int32(m_spaMoles.size())) ? &m_spaMoles[size_t(i)] : nullptr;
}

// --- The boss's pieces ---------------------------------------------------------------------------

const tbTexture* SunfelRuzezeBoss::GetPalette() const {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_paletteId, true) : nullptr;
}

void SunfelRuzezeBoss::SetGooMode(bool on) {
    const int32 old = m_paletteId;
    m_gooMode = on;
    m_paletteId = on ? kGooPalette : kPalette;
    if (m_pAnim && PaletteManager::Exists()) {
        PaletteManager* palettes = PaletteManager::GetInstance();
        if (m_pAnim->GetOverridePalette() == palettes->GetPalette(old, true)) {
            m_pAnim->SetOverridePalette(palettes->GetPalette(m_paletteId, true));
        }
    }
    if (SunfelRuzezeLavaStream* stream = GetLavaStream()) stream->RefreshPalette();
}

void SunfelRuzezeBoss::RevealDig(f32 push) {
    m_digPush = IsKing() ? push : 0.0f;
    m_digRevealed = true;
}

void SunfelRuzezeBoss::OnLavaDropSplash(f32 x) {
    if (!IsAltCampaign() || m_spawnerTimer <= 5.0f) return;
    for (int32 i = 0; i < 3; ++i) {
        const EndlessSpawner* spawner = GetSpawner(i);
        if (!spawner || std::fabs(spawner->GetPosition().x - x) > 0.1f) continue;
        if (SunfelRuzezeGooFloor* goo = GetGooFloor(i + 4 * m_gooSet)) {
            goo->Start(true);
            tbVector3 p = goo->GetPosition();
            p.x = x;
            goo->MoveTo(p);
        }
    }
}

bool SunfelRuzezeBoss::IsOverActiveGooFloor() const {
    if (!IsAltCampaign()) return false;
    const f32 x = GetPosition().x, w = HalfWidth();
    for (int32 i = 0; i < kGooFloorCount; ++i) {
        const SunfelRuzezeGooFloor* goo = GetGooFloor(i);
        if (!goo || !goo->IsSolid()) continue;
        const f32 gx = goo->GetPosition().x, gw = goo->GetHalfExtents().x;
        if (x + w >= gx - gw && x - w <= gx + gw) return true;
    }
    return false;
}

tbActor* SunfelRuzezeBoss::SpawnBlockAt(f32 x, f32 y, f32 z, bool raised) {
    tbShape bounds;
    GetCameraBounds(&bounds);
    if (x < bounds.GetMin().x + kSunfelTile || x > bounds.GetMax().x - kSunfelTile || !GetEnv()) return nullptr;
    auto* block = static_cast<BlockObject*>(
        MakeBlock(x, y, IsAltCampaign() ? BlockObject::kKind_Goo : BlockObject::kKind_Dirt, BlockObject::kVariant_Big));
    if (block && raised) block->SetFloorHeight(m_homePosition.y + 6.2f);
    (void)z;
    return block;
}

// --- Combat --------------------------------------------------------------------------------------

uint32 SunfelRuzezeBoss::GetHitFlags(const AttackData& attack) {
    const int32 state = GetState();
    if (state == kState_Lava) {
        const tbActor* attacker = attack.GetAttacker();
        if (!attacker || attacker->GetTypeKey() != kLavaRockKind) {
            return (attack.GetType() == 34 || attack.GetType() == 35) ? 0u : 2u;
        }
    }
    if ((state == kState_Slide || state == kState_Pass || state == kState_PassHold) &&
        attack.GetDamage() >= m_combat.GetHealth()) {
        // A killing blow only lands while the boss can be seen.
        const f32 x = GetPosition().x, w = HalfWidth();
        const f32 span = ViewHalfWidth() - 1.84f;
        const bool outsideX = x + w < m_arenaCentre.x - span || x - w > m_arenaCentre.x + span;
        bool outsideY = false;
        if (IsAltCampaign()) {
            const f32 y = GetPosition().y, h = ViewHalfHeight();
            outsideY = y + w < m_arenaCentre.y - h || y - w > m_arenaCentre.y + h;
        }
        if (outsideX || outsideY) return 0;
    }
    if (m_dying) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 8u) flags = (flags & ~8u) | 4u;
    return flags;
}

void SunfelRuzezeBoss::OnDamaged(const AttackData& attack) {
    const int32 state = GetState();
    const bool held = attack.GetType() == 4 || (state >= kState_DiveRise && state <= kState_Buried) ||
                      state == kState_Lava || (state >= kState_BlockJump && state <= kState_BlockPunch) ||
                      (state == kState_Slide && m_hardVariant);
    if (!held && m_knockback) {
        bool left;
        if (attack.HasFlags(2)) {
            left = attack.GetOrigin().x > GetPosition().x;
        } else {
            left = attack.GetKnockbackDir().x < 0.0f;
        }
        const f32 sign = left ? -1.0f : 1.0f;
        m_knockback->Start(15.0f * sign, 0.1667f, 100.0f * sign);
    }
    if ((IsAltCampaign() && state >= kState_BlockJump && state <= kState_BlockRest) ||
        (m_hardVariant && state >= kState_BlockDrop && state <= kState_BlockRest)) {
        ++m_hitsDuringBlocks;
    }
    EnemyEntity::OnDamaged(attack);
}

void SunfelRuzezeBoss::OnAttackLanded(CombatCore* target, uint32 flags) { EnemyEntity::OnAttackLanded(target, flags); }

// --- States --------------------------------------------------------------------------------------

bool SunfelRuzezeBoss::IsSceneState(int32 state) {
    switch (state) {
        case kState_Defeat:
        case kState_TableGuest:
        case kState_Flung:
        case kState_FlungFall:
        case kState_Bath:
        case kState_BathDrain:
        case kState_BathLeap:
        case kState_BathLand: return true;
        default: return false;
    }
}

void SunfelRuzezeBoss::OnEnterState() {
    const int32 state = GetState();
    SetBodyAttack(IsAltCampaign() ? 2.0f : kBodyAttack.m_damage);
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Idle:
            Play("idle", -1);
            SetBodyAttack(IsAltCampaign() ? 2.0f : kBodyAttack.m_damage);
            SetGravity(kGravity);
            PlaceAt(tbVector3(GetPosition().x, m_homePosition.y, GetPosition().z));
            SetDefenseFlags(2);
            break;
        case kState_Killed: EnterDefeat(); break;
        case kState_Waiting:
            Play("idle", -1);
            SetGravity(0.0f);
            PlaceAt(IsKing() ? m_homePosition : m_homePosition + tbVector3(0.0f, 7.0f, 0.0f));
            if (IsKing() && m_pAnim) m_pAnim->SetVisible(false);
            break;
        case kState_Intro:
            FaceTarget(0.0f);
            Play("idle", -1);
            PlayerUtil::ResetAllActive();
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            PlaceAt(m_homePosition);
            SetCullMode(kCull_Never);
            SetGravity(kGravity);
            m_introTalkStarted = false;
            break;
        case kState_JumpIn:
            Sound(kSound_Jump);
            Play(m_state.GetPreviousState() == kState_TableStart ? "jumpRise" : "blockDrop", -1);
            SetVelocityY(20.0f);
            SetGravity(kGravity);
            if (InRoundTable() && IsAnyPlayerNear(3.0f)) SetVelocityX(ApplyFacing(15.0f));
            break;
        case kState_Land:
            Play("blockDrop", 1, 1.0f, true);
            Sound(kSound_Land);
            SetVelocity(tbVector3());
            Shake(7.0f, 0.5f);
            break;
        case kState_ArenaCloses:
            Play("idle", -1);
            FaceTarget(0.0f);
            SetGravity(kGravity);
            SetAttackFlags(1);
            SetDefenseFlags(2);
            m_shakeDone = m_hiddenLayerOffset.y <= kHiddenLayerDrop;
            if (!InRoundTable() && !m_shakeDone) Sound(kSound_DoorSlide);
            if (g_sessionManager.IsFlagSet(kHealthOneFlag)) PlayerUtil::SetHealthAllActive(IsKing() ? 2.0f : 1.0f);
            break;
        case kState_FightStart: EnterFightStart(); break;
        case kState_LevelEnd:
            if (screen) screen->RestartLevel(false);
            break;
        default:
            if (IsSceneState(state) || state == kState_TableStart || state == kState_TableFling) {
                EnterScene(state);
            } else if (state >= kState_Slide && state <= kState_PassIn) {
                EnterAttack(state);
            } else {
                EnemyEntity::OnEnterState();
            }
            break;
    }
}

void SunfelRuzezeBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    // The frame's prelude.
    if (IsEnragedAt(HealthFraction(), m_hardVariant)) m_enraged = true;
    UpdateWaveAndSpawnerTimers(dt);
    if (SunfelRuzezeLavaStream* stream = GetLavaStream()) stream->SetPosition(GetPosition());
    if (m_dirtAnim && m_dirtAnim->IsVisible() && m_dirtAnim->GetLoopsRemaining() == 0) m_dirtAnim->SetVisible(false);

    const int32 state = GetState();
    const f32 t = m_state.GetTimeInState();
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Idle:
            FaceTarget(0.0f);
            ChooseAttack();
            break;
        case kState_Killed: UpdateDefeat(); break;
        case kState_Waiting: UpdateWaiting(screen); break;
        case kState_Intro: UpdateIntro(); break;
        case kState_JumpIn:
            if (GetVelocity().y < 0.0f && !Playing("blockDrop")) Play("blockDrop", -1);
            if (t > kSunfelJumpInSettleTime && IsOnGround()) m_state.SetState(kState_Land);
            break;
        case kState_Land:
            if (t > kSunfelLandTime) m_state.SetState(kState_ArenaCloses);
            break;
        case kState_ArenaCloses: UpdateArenaCloses(t, dt); break;
        default:
            if (IsSceneState(state)) {
                UpdateScene(state);
            } else if (state >= kState_Slide && state <= kState_PassIn) {
                UpdateAttack(state);
            } else if (state != kState_FightStart && state != kState_LevelEnd && state != kState_TableStart &&
                       state != kState_TableFling) {
                EnemyEntity::UpdateState();
            }
            break;
    }
}

void SunfelRuzezeBoss::UpdateWaveAndSpawnerTimers(f32 dt) {
    if (!m_dying && m_blockWaveTimer > 0.0f) {
        m_blockWaveTimer -= dt;
        if (m_blockWaveTimer <= 0.0f) {
            m_blockWaveTimer = 0.0f;
            DropWave();
        }
    }
    if (m_spawnerTimer > 0.0f) {
        m_spawnerTimer -= dt;
        if (m_spawnerTimer <= 0.0f) {
            m_spawnerTimer = 0.0f;
            for (int32 i = 0; i < kSpawnerCount; ++i) {
                if (EndlessSpawner* spawner = GetSpawner(i)) spawner->SetActive(false);
            }
        }
    }
}

void SunfelRuzezeBoss::UpdateWaiting(gkEnv* screen) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape zone;
    if (camera) camera->GetBoundsAtPoint(zone, camera->GetPosition(), false);
    const bool inZone = !camera || zone.ContainsPoint(m_homePosition);
    if (inZone && (!IsKing() || m_skipIntro)) {
        if (IsKing()) ShowForKingsFight(screen);
        m_state.SetState(kState_Intro);
    } else if (IsKing() && !m_skipIntro && screen && !screen->IsHeroSceneFlagClear()) {
        m_state.SetState(kState_Bath);
    }
}

void SunfelRuzezeBoss::ShowForKingsFight(gkEnv* screen) {
    if (m_pAnim) m_pAnim->SetVisible(true);
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawns && spawns->FindMarker("player_start")) {
        const tbVector3 p = spawns->GetMarkerPosition("player_start") + tbVector3(0.0f, kSunfelStartRise, 0.0f);
        PlayerUtil::SetPositionAllActive(p.x, p.y, p.z, kSunfelHeroSpacing, kSunfelHeroRowByX);
        if (screen) screen->MoveCameraTo(p);
    } else if (screen) {
        static bool s_told = false;
        tbLogOnce(s_told, "SunfelRuzezeBoss: the level has no marker \"player_start\"\n");
    }
}

void SunfelRuzezeBoss::UpdateArenaCloses(f32 t, f32 dt) {
    if (m_state.PassedTime(kSunfelArenaMusicAt)) Music(kMusic_Sunfel);
    if (!m_shakeDone) {
        m_hiddenLayerOffset.y = std::fmax(kHiddenLayerDrop, m_hiddenLayerOffset.y - kHiddenLayerSpeed * dt);
        if (m_hiddenLayerOffset.y <= kHiddenLayerDrop) {
            m_shakeDone = true;
            if (m_sound) m_sound->Stop(kSound_DoorSlide, true);
            Sound(kSound_ExplodeMedium);
            Shake(kSunfelDoorShake, kSunfelDoorShakeTime);
        }
    }
    if (!InRoundTable()) SetHiddenLayerOffset();
    if (m_state.PassedTime(kSunfelArenaMeterAt)) BindHealthMeter(kSunfelMeterRate);
    if (t > kSunfelArenaCloseTime) m_state.SetState(kState_FightStart);
}

void SunfelRuzezeBoss::OnExitState() {
    // The component has already switched: the state being left is the previous one.
    switch (m_state.GetPreviousState()) {
        case kState_Slide:
            SetAttackFlags(1);
            if (m_sparkAnim) m_sparkAnim->SetVisible(false);
            StopSounds();
            SetFilter(kSunfelCategory, kSunfelMask);
            break;
        case kState_Pass:
            m_combat.SetShapesRotate(false);
            SetBodyRotation(0.0f);
            m_bKeepAttackWhenHurt = false;
            SetAttackFlags(1);
            break;
        case kState_Buried:
        case kState_DigPiles:
            SetAttackFlags(1);
            SetDefenseFlags(2);
            break;
        case kState_Lava:
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
            if (SunfelRuzezeLavaStream* stream = GetLavaStream()) stream->SetActive(false);
            StopSounds();
            break;
        case kState_BlockJump: SetGravity(kGravity); break;
        default: EnemyEntity::OnExitState(); break;
    }
}

// --- Intro and fight start -----------------------------------------------------------------------

void SunfelRuzezeBoss::UpdateIntro() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, 7.2f);
    tbVector3 leftmost;
    PlayerUtil::GetLeftmostActivePlayerPosition(&leftmost);
    const f32 edge = camera ? camera->GetBoundsOverride().GetMin().x : leftmost.x - 2.4f;
    const bool placed = PlayerUtil::GetPlayerActiveCount() == 0 || leftmost.x >= edge + 2.4f;
    if (!placed || m_state.GetTimeInState() < 1.0f) return;
    if (m_skipIntro) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(m_afterIntroState);
        return;
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_introTalkStarted) {
        m_introTalkStarted = true;
        if (!dialogue.ShowDialogue(kIntroKey, true, false)) {
            static bool s_told = false;
            tbLogOnce(s_told, "SunfelRuzezeBoss: no dialogue \"%s\"; the fight starts without it\n", kIntroKey);
        }
        return;
    }
    if (dialogue.IsFinished()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(m_afterIntroState);
    }
}

void SunfelRuzezeBoss::EnterFightStart() {
    g_sessionManager.SetBossFightFlags(true, true);
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::SetBossFightFlagAll(false);
    SetHealthMeterRate(kSunfelMeterRate);
    gkEnv* screen = GetScreen();
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    FaceTarget(0.0f);
    if (InRoundTable()) {
        m_homePosition = GetPosition();
    } else {
        PlaceAt(m_homePosition);
    }
    if (m_pAnim) m_pAnim->LockFrames();
    SetGravity(kGravity);
    m_state.SetState(kState_Idle);

    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    GetCameraBounds(&m_arena);
    if (camera) {
        camera->SetBoundsOverride(m_arena);
        camera->SetUseBoundsOverride(true);
    }
    m_arenaCentre = m_arena.GetCenterRef();
    const tbVector3 lo = m_arena.GetMin(), hi = m_arena.GetMax();
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    auto addBox = [&](f32 x0, f32 y0, f32 x1, f32 y1) {
        if (!world) return;
        const tbVector3 centre((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f);
        const tbVector3 half((x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 1.0f);
        if (tbPhysicsComponentBox2D* box = tbPhysicsUtils::CreateBoxBody(
                world, nullptr, tbBoxBodyDef(centre, half).Filter(kPhysCategory_Level, 0xffffffffu).Static())) {
            AddComponent(box, true);
        }
    };
    if (!InRoundTable()) {
        addBox(lo.x - 16.0f, lo.y - 16.0f, lo.x + kSunfelTile, hi.y + 2000.0f);
        addBox(hi.x - kSunfelTile, lo.y, hi.x + 16.0f, hi.y + 2000.0f);
    }
    if (IsKing()) {
        g_saveSlot.uMapEncounterFlags |= kKingIntroFlag;
        PlayerUtil::SetAllActiveIdle(true);
        tbLevel* level = screen ? screen->GetLevel() : nullptr;
        const int32 layer = level ? level->FindLayerIndex("collision_hard_k") : -1;
        if (layer >= 0) {
            tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
            const uint32 count = level->GetLayerBodyCount(layer);
            for (uint32 i = 0; bodies && i < count; ++i) {
                if (!bodies[i]) continue;
                bodies[i]->SetCollisionFilter(0, 0);
                bodies[i]->Update(0.1f);
            }
        } else if (level) {
            static bool s_told = false;
            tbLogOnce(s_told, "SunfelRuzezeBoss: the level has no layer \"collision_hard_k\"\n");
        }
        addBox(lo.x - 16.0f, hi.y - kSunfelTile, hi.x + 16.0f, hi.y + 2000.0f);
    }
    if (!InRoundTable()) {
        m_hiddenLayerOffset = tbVector3(0.0f, kHiddenLayerDrop, 0.0f);
        SetHiddenLayerOffset();
    }
    m_pattern[0] = 0;
    m_pattern[1] = 1;
    m_pattern[2] = 2;
    m_pattern[3] = 3;
    m_patternIndex = 0;
    if (IsAltCampaign()) {
        for (int32 i = 0; i < kGooFloorCount; ++i) {
            if (SunfelRuzezeGooFloor* goo = GetGooFloor(i)) {
                goo->MoveTo(tbVector3(lo.x + 8.0f + 8.0f * f32(i), lo.y + 2.56f, GetPosition().z));
            }
        }
    }
}

// --- Attack choice -------------------------------------------------------------------------------

void SunfelRuzezeBoss::ChooseAttack() {
    if (m_state.GetTimeInState() < IdleWait(m_digRevealed, GetCampaign())) return;
    m_passRaise = false;
    m_passTotal = IsAltCampaign() ? 3 : 4;
    m_passCount = 0;
    const int32 next =
        ChooseAttack(m_pattern[m_patternIndex], HealthFraction(), IsAltCampaign(), m_pyramidDone, &m_blockMode);
    m_state.SetState(next);
    m_patternIndex = (m_patternIndex + 1) % 4;
    m_digRevealed = false;
}

// --- Defeat --------------------------------------------------------------------------------------

void SunfelRuzezeBoss::EnterDefeat() {
    SpawnEssence();
    StopSounds();
    Play("blockDrop", -1);
    if (m_rubbleAnim) m_rubbleAnim->SetVisible(false);
    m_combat.SetAttackEnabled(false);
    m_combat.SetDead(true);
    m_spawnerTimer = 0.0f;
    m_dying = true;
    m_deathStopped = false;
    SetAttackFlags(0);
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(true);
    if (IsKing()) g_saveSlot.uMapEncounterFlags |= kKingDefeatFlag;
    m_deathFlash.Trigger(true);
    Sound(kSound_BossDie);
    const f32 toCentre = m_arenaCentre.x >= GetPosition().x ? 1.0f : -1.0f;
    SetVelocity(tbVector3(20.0f * toCentre, 27.0f, 0.0f));
    TurnToward(-toCentre);
    SetGravity(kGravity);
    BreakChildBlocks(false);
    if (IsAltCampaign()) {
        for (int32 i = 0; i < kGooFloorCount; ++i) {
            if (SunfelRuzezeGooFloor* goo = GetGooFloor(i)) goo->GetStateComponent().SetState(0);
        }
    }
    if (InRoundTable()) SetFilter(0, 0);
    if (m_pAnim) {
        tbVector3 o = m_pAnim->GetOffset();
        o.z = 1.1f;
        m_pAnim->SetOffset(o);
    }
}

void SunfelRuzezeBoss::UpdateDefeat() {
    const f32 t = m_state.GetTimeInState();
    if (!m_deathStopped && (t > 2.5f || (IsOnGround() && GetVelocity().y <= 0.0f))) {
        m_deathStopped = true;
        SetVelocity(tbVector3());
        TriggerEssence();
    }
    if (IsDeathFinished(-1)) m_state.SetState(kState_Defeat);
}
