#include "objects/SecretPFDirt.h"

#include <cstdlib>
#include <cstring>

#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/AttackShape.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kSecretPFDirtDefaultLayer = "PF";
constexpr f32 kSecretPFDirtTile = 1.6f;
constexpr f32 kSecretPFDirtHalf = 0.8f;
constexpr f32 kSecretPFDirtBoxDepth = 2.0f;
constexpr f32 kSecretPFDirtStrikeHalf = 1.12f;
constexpr uint32 kSecretPFDirtCategory = 1;
constexpr uint32 kSecretPFDirtNoClimb = 0x10000;
constexpr uint32 kSecretPFDirtDefenseMask = 4;
constexpr uint32 kSecretPFDirtStrikeMask = 4;
constexpr uint32 kSecretPFDirtPersistGone = 1;
constexpr int32 kSecretPFDirtCullMode = 2;
constexpr int32 kSecretPFDirtBurstKind = 3;
constexpr f32 kSecretPFDirtBurstDepth = -1.5f;
constexpr int32 kSecretPFDirtSoundScene = 0;
constexpr f32 kSecretPFDirtDirection = 0.5f;
/// The tile's own strike on whatever stands in it.
constexpr f32 kSecretPFDirtStrikeDamage = 1.0f;
constexpr f32 kSecretPFDirtStrikeForce = 20.0f;
constexpr f32 kSecretPFDirtStrikeInvulnerable = 0.13333334f;
constexpr f32 kSecretPFDirtStrikeTimeout = 1.0f;
/// The hero whose breaking tiles take no further hits.
constexpr uint32 kSecretPFDirtKingHero = 3;

/// Attacker entity types the hit rules name.
constexpr int32 kAttacker_Cannonball = 43;
constexpr int32 kAttacker_Barrel = 217;
constexpr int32 kAttacker_Bomber = 225;
constexpr int32 kAttacker_PBomb = 282;
constexpr int32 kAttacker_Digger = 330;
/// Attack types.
constexpr int32 kAttack_Tile = 7;
constexpr int32 kAttack_Slash = 2;
constexpr int32 kAttack_Special = 34;
constexpr uint32 kAttackFlag_Heavy = 0x4000000;
constexpr int32 kSecretPFDirtNeverTypes[] = {28, 29, 32, 43};
constexpr int32 kSecretPFDirtWeakTypes[] = {10, 11, 18};

/// Spawn keys of the kind word; "CANNON" and "PBOMB" take "NOPLAYER" away.
struct SecretPFDirtKindRow {
    const char* key;
    uint32 set;
    uint32 clear;
};
constexpr SecretPFDirtKindRow kSecretPFDirtKinds[] = {
    {"NOPLAYER", SecretPFDirt::kKind_NoPlayer, 0},
    {"DIRT", SecretPFDirt::kKind_Dirt, 0},
    {"BARREL", SecretPFDirt::kKind_Barrel | SecretPFDirt::kKind_NoPlayer, 0},
    {"CANNON", SecretPFDirt::kKind_Cannon, SecretPFDirt::kKind_NoPlayer},
    {"PBOMB", SecretPFDirt::kKind_PBomb, SecretPFDirt::kKind_NoPlayer},
};

/// The shake of a break: magnitude and seconds.
struct SecretPFDirtShake {
    f32 magnitude;
    f32 seconds;
};
constexpr SecretPFDirtShake kSecretPFDirtShakeTile = {2.0f, 0.1f};
constexpr SecretPFDirtShake kSecretPFDirtShakeBlock = {4.0f, 0.3f};
constexpr SecretPFDirtShake kSecretPFDirtShakeCannon = {9.0f, 0.3f};

int32 s_secretPFDirtCrumbling = 0;

bool SecretPFDirtIn(int32 value, const int32* list, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (list[i] == value) return true;
    }
    return false;
}

/// The tile layer a spawn key names; an empty name, or a missing one where the key is required,
/// means the default layer. -1 for none.
int32 SecretPFDirtLayer(const tbLayerManager* layers, const tbSpawnPoint* spawnPoint, const char* key, bool required) {
    const char* name = spawnPoint ? spawnPoint->GetProperty(key) : nullptr;
    if (!name) {
        if (!required) return -1;
        name = kSecretPFDirtDefaultLayer;
    }
    if (!*name) name = kSecretPFDirtDefaultLayer;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0) tbLog("SecretPFDirt: \"%s\" names no tile layer (%s); skipped\n", key, name);
    return index;
}

int32 AttackerType(const AttackData& attack) {
    const tbActor* attacker = attack.GetAttacker();
    return attacker ? attacker->GetTypeKey() : -1;
}

}  // namespace

int32 SecretPFDirt::GetCrumbleCount() { return s_secretPFDirtCrumbling; }

SecretPFDirt::SecretPFDirt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 typeId)
    : tbActor(env, spawnPoint), m_block(typeId == kBlockTypeKey) {
    SetTypeKey(m_block ? kBlockTypeKey : kTypeKey);
    const tbVector3 at = position + tbVector3(0.0f, kSecretPFDirtHalf, 0.0f);
    SetPosition(at);
    SetCullMode(kSecretPFDirtCullMode);
    if (!FindLayers(env, spawnPoint)) {
        // Nothing to clear: the tile would be an invisible wall.
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (spawnPoint) ReadNoSpawn(env, *spawnPoint);
    MakeCombat(env, spawnPoint, at);
    MakeBody(env, spawnPoint, at);
    for (const SecretPFDirtKindRow& row : kSecretPFDirtKinds) {
        if (spawnPoint && spawnPoint->HasProperty(row.key)) m_kind = (m_kind | row.set) & ~row.clear;
    }
    if (m_noSpawn == kNoSpawn_Break) {
        BreakOpen();
    } else if (m_noSpawn == kNoSpawn_Remove) {
        if (spawnPoint) {
            spawnPoint->SetPersistMode(kSecretPFDirtPersistGone);
            spawnPoint->MarkRemoved();
        }
        ClearTiles(at);
        SetFlag(kFlag_DestroyPending);
    }
}

bool SecretPFDirt::FindLayers(tbEnv* env, const tbSpawnPoint* spawnPoint) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    m_layer = SecretPFDirtLayer(layers, spawnPoint, "LAYER", true);
    m_layer2 = SecretPFDirtLayer(layers, spawnPoint, "LAYER2", false);
    m_layer3 = SecretPFDirtLayer(layers, spawnPoint, "LAYER3", false);
    return m_layer >= 0 || m_layer2 >= 0 || m_layer3 >= 0;
}

void SecretPFDirt::ReadNoSpawn(tbEnv* env, const tbSpawnPoint& spawnPoint) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    const tbVector3 dir = screen ? screen->GetRoomEntryDirection() : tbVector3();
    const char* side = spawnPoint.GetProperty("noSpawn");
    if (!side) return;
    if ((std::strcmp(side, "UP") == 0 && dir.y < -kSecretPFDirtDirection) ||
        (std::strcmp(side, "LEFT") == 0 && dir.x > kSecretPFDirtDirection)) {
        m_noSpawn = kNoSpawn_Break;
    }
    if (m_noSpawn == kNoSpawn_Break && spawnPoint.HasProperty("noSpawnDestroy")) m_noSpawn = kNoSpawn_Remove;
}

void SecretPFDirt::MakeCombat(tbEnv* env, const tbSpawnPoint* spawnPoint, const tbVector3& at) {
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, nullptr, 1.0f, m_noSpawn ? 0 : kSecretPFDirtDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    AttackDef def;
    def.m_damage = kSecretPFDirtStrikeDamage;
    def.m_force = kSecretPFDirtStrikeForce;
    def.m_knockbackDir = tbVector3(1.0f, 1.0f, 0.0f);
    def.m_type = kAttack_Tile;
    def.m_invulnerableTime = kSecretPFDirtStrikeInvulnerable;
    def.m_damageTimeout = kSecretPFDirtStrikeTimeout;
    def.m_pAttacker = this;
    m_combat->SetAttack(def);
    if (m_noSpawn) return;
    if (DefenseShape* defense = m_combat->GetDefenseShape()) {
        const f32 half = m_block ? kSecretPFDirtTile : kSecretPFDirtHalf;
        const tbVector3 centre = m_block ? at + tbVector3(kSecretPFDirtHalf, -kSecretPFDirtHalf, 0.0f) : at;
        defense->SetBox(new tbShape(centre, half, half, kSecretPFDirtBoxDepth), 0);
    }
    if (spawnPoint && spawnPoint->HasProperty("NOATTACK")) return;
    if (AttackShape* attack = m_combat->GetAttackShape()) {
        attack->SetBox(new tbShape(at, kSecretPFDirtStrikeHalf, kSecretPFDirtStrikeHalf, kSecretPFDirtBoxDepth), 0);
    }
}

void SecretPFDirt::MakeBody(tbEnv* env, const tbSpawnPoint* spawnPoint, const tbVector3& at) {
    const bool noClimb = spawnPoint && spawnPoint->HasProperty("NOCLIMB");
    const uint32 category = noClimb ? (kSecretPFDirtCategory | kSecretPFDirtNoClimb) : kSecretPFDirtCategory;
    if (spawnPoint) {
        if (const char* id = spawnPoint->GetProperty("ID")) m_id = atoi(id);
    }
    if ((spawnPoint && spawnPoint->HasProperty("NOPHYSICS")) || m_noSpawn) return;
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(at, tbVector3(kSecretPFDirtHalf, kSecretPFDirtHalf, kSecretPFDirtHalf))
                .Filter(category, 0)
                .Static());
    }
    if (m_body) {
        m_body->SetUnitMass();
        AttachPhysicsComponent(m_body, true);
    }
}

SecretPFDirt::~SecretPFDirt() { LowerCrumble(); }

int32 SecretPFDirt::GetLayer(int32 which) const { return which == 0 ? m_layer : which == 1 ? m_layer2 : m_layer3; }

uint32 SecretPFDirt::GetHitFlags(const AttackData& attack) {
    const int32 attacker = AttackerType(attack);
    const int32 type = attack.GetType();
    if (m_breakTime != 0.0f && LevelObjectUtil::GetHeroType() == kSecretPFDirtKingHero) return 0;
    if (m_kind & kKind_PBomb) {
        return (attacker == kAttacker_Bomber || attacker == kAttacker_PBomb || attacker == kTypeKey) ? kHit : 0;
    }
    if ((m_kind & kKind_Barrel) && attacker == kAttacker_Barrel) return kHit;
    if ((m_kind & kKind_Cannon) && attacker == kAttacker_Cannonball) return kHit;
    if ((m_kind & kKind_NoPlayer) && type != kAttack_Tile) return 0;
    if (SecretPFDirtIn(type, kSecretPFDirtNeverTypes, sizeof(kSecretPFDirtNeverTypes) / sizeof(int32))) return 0;
    if ((m_kind & kKind_Dirt) && attacker != kTypeKey) return 0;
    if (attacker == kTypeKey && m_id > 0) {
        const auto* other = static_cast<const SecretPFDirt*>(attack.GetAttacker());
        if (other->GetId() != m_id) return 0;
    }
    if (attacker != kAttacker_Digger) {
        if (type == kAttack_Slash && !attack.HasFlags(kAttackFlag_Heavy)) return 0;
        if (SecretPFDirtIn(type, kSecretPFDirtWeakTypes, sizeof(kSecretPFDirtWeakTypes) / sizeof(int32))) return 0;
        if (type == kAttack_Special && m_body && (m_body->GetCategoryBits() & kSecretPFDirtNoClimb)) return kHitSpecial;
    }
    return kHit;
}

void SecretPFDirt::OnKilled(const AttackData& attack) {
    if (IsBroken()) return;
    if ((m_kind & kKind_Cannon) && AttackerType(attack) == kAttacker_Cannonball) {
        LevelObjectUtil::ShakeCamera(GetEnv(), kSecretPFDirtShakeCannon.magnitude, kSecretPFDirtShakeCannon.seconds);
    }
    BreakOpen();
}

void SecretPFDirt::BreakOpen() {
    if (IsBroken()) return;
    m_broken = true;
    if (m_body) m_body->SetCollisionFilter(0, 0);
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        point->SetPersistMode(kSecretPFDirtPersistGone);
        point->MarkRemoved();
    }
    SetCullMode(0);
    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition();
    const SecretPFDirtShake& shake = m_block ? kSecretPFDirtShakeBlock : kSecretPFDirtShakeTile;
    LevelObjectUtil::ShakeCamera(env, shake.magnitude, shake.seconds);
    const int32 cells = m_block ? 2 : 1;
    for (int32 i = 0; i < cells; ++i) {
        for (int32 j = 0; j < cells; ++j) {
            const tbVector3 cell = at + tbVector3(kSecretPFDirtTile * f32(i), -kSecretPFDirtTile * f32(j), 0.0f);
            ClearTiles(cell);
            if (env) {
                auto* burst = new AnimEffect(env, cell, kSecretPFDirtBurstKind, false);
                burst->SetDepth(burst->GetDepth() + kSecretPFDirtBurstDepth);
                env->AddActor(burst);
            }
        }
    }
    RaiseCrumble();
    m_breakTime = kBreakTime;
}

void SecretPFDirt::ClearTiles(const tbVector3& at) {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (int32 layer : {m_layer, m_layer2, m_layer3}) {
        if (layer >= 0) layers->SetTile(layer, at.x, at.y, at.z, 0, true);
    }
}

void SecretPFDirt::RaiseCrumble() {
    if (m_raisedCrumble) return;
    m_raisedCrumble = true;
    ++s_secretPFDirtCrumbling;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && !sound.IsEventPlaying(kSoundCrumble, kSecretPFDirtSoundScene)) {
        LevelObjectUtil::PlaySound(m_sound, kSoundCrumble);
    }
}

void SecretPFDirt::LowerCrumble() {
    if (!m_raisedCrumble) return;
    m_raisedCrumble = false;
    if (s_secretPFDirtCrumbling > 0) --s_secretPFDirtCrumbling;
    if (s_secretPFDirtCrumbling == 0) {
        LevelObjectUtil::StopSceneSound(kSoundCrumble, false);
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised() && sound.GetSceneCount() > kSecretPFDirtSoundScene) {
            sound.PlayOnFirstScene(kSoundCrumbleEnd);
        }
    }
}

void SecretPFDirt::Update(float dt) {
    tbActor::Update(dt);
    if (m_breakTime <= 0.0f) return;
    m_breakTime -= dt;
    if (m_breakTime < kStrikeTime && m_combat) m_combat->SetAttackMask(kSecretPFDirtStrikeMask);
    if (m_breakTime <= 0.0f) {
        m_breakTime = 0.0f;
        SetFlag(kFlag_DestroyPending);
    }
}

void SecretPFDirt::OnDestroy() {
    if (!(m_kind & kKind_MarkedForRemoval)) return;
    tbSpawnPoint* point = GetSpawnPoint();
    if (point && point->GetPersistMode() == kSecretPFDirtPersistGone) return;
    if (point) {
        point->SetPersistMode(kSecretPFDirtPersistGone);
        point->MarkRemoved();
    }
    ClearTiles(GetPosition());
}
