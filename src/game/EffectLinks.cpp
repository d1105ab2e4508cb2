#include "game/EffectLinks.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/EffectHooks.h"
#include "effects/ExplosionChain.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/RidizoZedove.h"
#include "math/tbShape.h"
#include "objects/Bomb.h"
#include "objects/ConveyorBelt.h"
#include "objects/FloorMirrorReflection.h"
#include "pickups/HealthOrb.h"
#include "player/Player.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "pickups/ZovaHeart.h"
#include "player/OxygenBubble.h"
#include "world/tbEnv.h"

namespace {

// The chain bomb's projectile: its sprite, body filter, size, hit sound and flags.
constexpr const char* kChainBundle = "playerDevove/component.anb";
constexpr const char* kChainShot = "projectile";
constexpr uint32 kChainShotMask = kPhysMask_Walls;
constexpr f32 kChainShotHalf = 0.2f;
constexpr int32 kChainShotSound = 102;
constexpr uint32 kChainShotFlags = 67;

void DropMoney(tbEnv* env, const tbVector3& position, uint32 amount, uint32 flags) {
    RirozudoPickup::DropMoney(env, GemDropDef(position, amount).Side(1.0f).Flags(flags));
}

void SpawnHealthOrb(tbEnv* env, const tbVector3& position, int32 variant) {
    if (HealthOrb* orb = new (std::nothrow) HealthOrb(env, position, variant)) env->AddActor(orb);
}

void LaunchItem(tbEnv* env, const tbVector3& position, int32 itemType, const tbVector3& velocity) {
    ItemPickup* item = new (std::nothrow) ItemPickup(env, nullptr, position, itemType);
    if (!item) return;
    env->AddActor(item);
    item->Launch(velocity);
}

void LaunchLitBomb(tbEnv* env, const tbVector3& position, const tbVector3& velocity) {
    Bomb* bomb = new (std::nothrow) Bomb(env, nullptr, position, true, -1, Bomb::kKind_Plain);
    if (!bomb) return;
    env->AddActor(bomb);
    bomb->SetVelocity(velocity);
}

tbActor* SpawnChainProjectile(tbEnv* env, const EffectHooks::ChainShot& chain) {
    ProjectileParams params;
    params.anbPath = kChainBundle;
    params.animName = kChainShot;
    params.attackMask = chain.attackMask;
    params.collisionCategory = 0;
    params.collisionMask = kChainShotMask;
    params.size = tbVector3(kChainShotHalf, kChainShotHalf, 0.0f);
    params.hitSound = kChainShotSound;
    params.lifetime = chain.lifetime;
    params.flags = kChainShotFlags;
    params.attack = *chain.attack;
    Projectile* shot = new (std::nothrow) Projectile(env, chain.position, chain.velocity, params);
    if (!shot) return nullptr;
    shot->SetAttackId(chain.attackId);
    shot->GetCombat().GetAttackData().SetPlayerIndex(chain.playerIndex);
    if (tbAnimComponent* anim = shot->GetAnim()) {
        const tbVector3 offset = anim->GetOffset();
        anim->SetOffset(tbVector3(offset.x, offset.y, offset.z + chain.zOffset));
        anim->GetRenderObject().m_drawDepth += chain.depthBias;
    }
    shot->SetTypeKey(ExplosionChain::kProjectileTypeKey);
    if (chain.rotation != 0.0f) shot->SetRotation(chain.rotation);
    env->AddActor(shot);
    return shot;
}

bool RefreshSmokeCover(tbEnv* env, const tbVector3& centre, const tbVector3& halfSize) {
    if (!g_currentEnv || static_cast<tbEnv*>(g_currentEnv) != env) return false;
    gkEnvPlayer* first = g_currentEnv->GetPlayer(0);
    auto* hero = first ? dynamic_cast<RidizoZedove*>(first->GetActor()) : nullptr;
    if (!hero) return false;
    const tbVector3& half = hero->GetCollisionOffset();
    const tbShape heroBox(hero->GetPosition(), half.x, half.y, half.z);
    if (!heroBox.Overlaps2D(tbShape(centre, halfSize.x, halfSize.y, halfSize.z))) return false;
    hero->StartSmokeCover();
    return true;
}

bool GetConveyorSpeed(const tbActor* actor, f32* speed) {
    if (!actor || actor->GetTypeKey() != ConveyorBelt::kTypeKey) return false;
    if (speed) *speed = static_cast<const ConveyorBelt*>(actor)->GetSurfaceSpeed();
    return true;
}

void DropKingHeart(tbEnv* env, const tbVector3& position) { ZovaHeart::Drop(env, position, 0.0f, false); }

void AddFloorReflection(tbActor* piece, tbAnimComponent* sprite, tbActor* mirror, const char* bundle, int32 palette) {
    if (!piece || !mirror) return;
    auto* reflection = new FloorMirrorReflection(piece, mirror);
    reflection->SetSlotAnim(sprite, bundle, palette);
    piece->AddComponent(reflection, true);
}

/// An explosion made for a player strikes for that player, as the player's own thrown objects do.
bool ModifyCombatCoreForPlayer(tbEnv* env, int32 playerIndex, CombatCore* core) {
    gkEnv* screen = dynamic_cast<gkEnv*>(env);
    gkEnvPlayer* entry = screen && core ? screen->GetPlayer(playerIndex) : nullptr;
    Player* player = entry ? dynamic_cast<Player*>(entry->GetActor()) : nullptr;
    if (!player) return false;
    player->ModifyCombatCore(core, false, false);
    return true;
}

void SpawnOxygenBubble(tbEnv* env, const tbVector3& position, bool burst, f32 depth) {
    if (!env) return;
    auto* bubble = new OxygenBubble(env, position, burst);
    if (depth >= 0.0f) bubble->SetDepth(depth);
    env->AddActor(bubble);
}

}  // namespace

void EffectLinks::Install() {
    EffectHooks& hooks = EffectHooks::Get();
    hooks.modifyCombatCore = &ModifyCombatCoreForPlayer;
    hooks.dropMoney = &DropMoney;
    hooks.spawnHealthOrb = &SpawnHealthOrb;
    hooks.launchItem = &LaunchItem;
    hooks.launchLitBomb = &LaunchLitBomb;
    hooks.dropKingHeart = &DropKingHeart;
    hooks.spawnChainProjectile = &SpawnChainProjectile;
    hooks.refreshSmokeCover = &RefreshSmokeCover;
    hooks.getConveyorSpeed = &GetConveyorSpeed;
    hooks.addFloorReflection = &AddFloorReflection;
    hooks.spawnOxygenBubble = &SpawnOxygenBubble;
}
