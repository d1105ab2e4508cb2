#include "pickups/WallGem.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kWallGemFlag_NoGems = 253;
constexpr int32 kVersusKing = 3;
constexpr uint32 kLooseMask = kPhysMask_Walls;
constexpr f32 kTileHeight = 1.6f;
constexpr int32 kWallGemSound_Break = 112, kWallGemSound_Gem = 165;
constexpr int32 kEffect_Dust = 3;

}  // namespace

int32 WallGem::ReadGemType(const tbSpawnPoint* point) {
    if (!point || !point->HasProperty("TYPE")) return kDefaultGemType;
    const int32 type = point->GetPropertyInt("TYPE", kDefaultGemType);
    if (type < 0 || type >= RirozudoPickup::kKindCount) {
        tbLog("WallGem: \"TYPE\" %d is not a gem kind; the gem is of kind %d\n", type, kDefaultGemType);
        return kDefaultGemType;
    }
    return type;
}

WallGem::WallGem(tbEnv* env, tbSpawnPoint* spawnPoint, f32 facing, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_state.SetState(kState_Set);
    AddComponent(&m_state, false);
    const bool taken = spawnPoint && (spawnPoint->GetCreationVector().x == 1.0f || spawnPoint->GetKeptValue(0) == 1.0f);
    if (taken || g_sessionManager.IsFlagSet(kWallGemFlag_NoGems)) {
        SetFlag(kFlag_DestroyPending);
    }
    if (facing < 0.0f) FlipFacing();
    f32 depth = -0.01f;
    if (spawnPoint) {
        m_gemType = ReadGemType(spawnPoint);
        if (spawnPoint->HasProperty("FORWARD")) depth = -1.5f;
        m_tall = spawnPoint->HasProperty("TALL");
        if (spawnPoint->HasProperty("RIROZUDOID")) {
            const int32 id = RirozudoPickup::ReadTreasureId(spawnPoint);
            m_rirozudoId = id;
            const int32 group = RirozudoPickup::GetTreasureGroup(env);
            if (id >= 0 && group >= 0 && ((g_saveSlot.rRirozudoFlags[group] >> id) & 1u)) SetFlag(kFlag_DestroyPending);
        }
    }
    const f32 off = position.y - kTileHeight * std::round(position.y / kTileHeight);
    if (std::fabs(off) > 0.6f) m_tall = true;

    m_sprite = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, depth));
    m_sprite->PlaySequence("gems", -1, 0.0f, false);
    m_sprite->SetSpeed(0.0f);
    m_sprite->SetFrame(m_gemType);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBodyFromAnimShape(
            world, this,
            tbAnimShapeBodyDef(position, m_sprite, m_tall ? "world_collision_tall" : "world_collision")
                .Filter(1, 0)
                .Static());
        if (m_body) {
            m_body->SetUnitMass();
            m_body->SetContactListener(this);
            AttachPhysicsComponent(m_body, true);
        } else {
            tbLog("WallGem: \"%s\" has no collision rectangle; the gem has no body\n", kBundle);
        }
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_sprite, 2.0f, 4, 0);
    m_combat->SetOwnerEntity(this);
    auto* lightning = new LightningFlashComponent(this);
    lightning->SetTargets(this, m_sprite, nullptr);
    AddComponent(lightning, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

WallGem::~WallGem() { RemoveComponent(&m_state); }

void WallGem::OnCollision(const tbCollisionContact& contact) {
    tbActor* owner = PickupUtil::OwnerOf(contact.other);
    gkEnvPlayer* player = PickupUtil::FindPlayerOf(owner);
    if (!player) return;
    const f32 nx = contact.normal.x != 0.0f ? contact.normal.x : GetPosition().x - owner->GetPosition().x;
    m_slideDirection = nx > 0.0f ? 1.0f : -1.0f;
    if (player->GetCharacterType() != kVersusKing) return;
    // Only a bash toward the gem knocks it loose; running into it does nothing more.
    if (m_state.GetState() == kState_Set && player->TryStartSamuraiSlash(int32(m_slideDirection))) KnockLoose(owner);
}

void WallGem::KnockLoose(tbActor* basher) {
    m_basher.Set(basher);
    m_state.SetState(kState_Loose);
}

void WallGem::OnEnterState() {
    if (m_state.GetState() != kState_Loose || m_loosened) return;
    m_loosened = true;
    tbEnv* env = GetEnv();
    const int32 group = RirozudoPickup::GetTreasureGroup(env);
    if (m_rirozudoId >= 0 && group >= 0) g_saveSlot.rRirozudoFlags[group] |= 1u << m_rirozudoId;
    PickupUtil::PlaySound(m_sound, kWallGemSound_Break);
    PickupUtil::PlaySound(m_sound, kWallGemSound_Gem);
    if (m_sprite) m_sprite->SetVisible(false);
    if (m_body) {
        m_body->SetCollisionFilter(0, kLooseMask);
        m_body->SetGravityScale(2.0f);
    }
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(4.0f, 0.15f);
    if (!env) return;
    auto* dust = new (std::nothrow) AnimEffect(env, GetPosition(), kEffect_Dust, false);
    if (dust) {
        dust->SetDepth(-1.5f);
        env->AddActor(dust);
    }
    auto* gem = new (std::nothrow) RirozudoPickup(env, nullptr, GetPosition() - tbVector3(0.0f, 0.4f, 0.0f), m_gemType);
    if (gem) {
        if (gkEnvPlayer* player = PickupUtil::FindPlayerOf(m_basher.Get())) gem->OnTouchedBy(player, true);
        gem->SetCollectStyle(Pickup::kCollect_WallSlide);
        gem->SetSlideDirection(m_slideDirection);
        env->AddActor(gem);
    }
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        point->SetKeptValue(0, 1.0f);
        point->SetFlag(false);
        point->MarkRemoved();
    }
}

void WallGem::UpdateState() {
    if (m_state.GetState() == kState_Loose) SetFlag(kFlag_DestroyPending);
}
