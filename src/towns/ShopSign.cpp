#include "towns/ShopSign.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/SpakEffect.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ScreenTouch.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/ItemPickup.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

struct ShopSignLook {
    const char* bundle;
    const char* idle;
    const char* hit;
    f32 shiftX;
};
constexpr ShopSignLook kShopSignLooks[] = {
    {"objects/storeSign.anb", "idle", "hit", 0.0f},
    {"objects/storeSignFancy.anb", "idleFancy", "hitFancy", -0.8f},
    {"levels/tilesets/shipHub/animatedTiles/witchBell.anb", "idle", "hit", 2.8f},
};
constexpr tbVector3 kShopSignHang(-0.4f, 1.6f, 0.0f);
/// Stray attacks of the armour outpost's versus stage that pass the sign by.
constexpr int32 kShopSignArmoryIgnored[] = {2, 19, 27, 28, 34, 35, 38, 56, 57};
constexpr uint32 kShopSignDefenseMask = 2, kShopSignAttackMask = 1;
constexpr int32 kShopSignSound = 146, kShopSignBellSound = 673;
constexpr f32 kShopSignVolume = 0.75f;
constexpr f32 kShopSignGemX = 1.6f, kShopSignGemJitter = 0.25f;
constexpr f32 kShopSignGemSide = 4.0f, kShopSignGemUpMin = 12.0f, kShopSignGemUpMax = 18.0f;
constexpr uint32 kShopSignFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

}  // namespace

int32 ShopSign::ChooseVariant(int32 state, bool witch, uint32 encounterFlags, bool* removed) {
    *removed = false;
    switch (state) {
        case GAMESTATE_ZVK_AIRSHIP:
            if (witch) return kVariant_WitchBell;
            *removed = (encounterFlags & kEncounter_AirshipSigns) == 0;
            return kVariant_Fancy;
        case GAMESTATE_ZVK_ENCOUNTER_HAMBESK:
            *removed = (encounterFlags & kEncounter_HambeskGone) != 0;
            return kVariant_Fancy;
        case GAMESTATE_ARMORER:
        case GAMESTATE_BATTLE_ARMORY:
        case GAMESTATE_CINEMA_ENDING_ARMORY: return kVariant_Fancy;
        default: return kVariant_Plain;
    }
}

uint32 ShopSign::HitFlagsFor(int32 type, int32 state) {
    if (type == kAttack_Passing) return 0;
    if (state == GAMESTATE_BATTLE_ARMORY) {
        for (int32 ignored : kShopSignArmoryIgnored) {
            if (type == ignored) return 0;
        }
    }
    return kHitAnswer;
}

ShopSign::ShopSign(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Idle);

    bool removed = false;
    const bool witch = spawnPoint && spawnPoint->HasProperty("WITCH");
    m_variant = ChooseVariant(tbGameFlow::GetState(), witch, g_saveSlot.uMapEncounterFlags, &removed);
    if (removed) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    const auto* screen = dynamic_cast<const gkEnv*>(env);
    const bool kingDone = g_saveSlot.uPlayerType == kPlayerType_Zova && g_saveSlot.uGameCompleteCount != 0;
    if ((screen && screen->IsModeBattle()) || kingDone || m_variant == kVariant_WitchBell) m_gemsLeft = 0;

    const ShopSignLook& look = kShopSignLooks[m_variant];
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(look.bundle);
    m_anim->SetFollowTarget(&GetTransform(), kShopSignFollow);
    m_anim->PlaySequence(look.idle, -1, 1.0f, false);
    AddComponent(m_anim, true);

    m_combat = new CombatCore(this);
    m_combat->Init(env, m_anim, 1.0f, kShopSignDefenseMask, kShopSignAttackMask);
    m_combat->SetOwnerEntity(this);
    AddComponent(m_combat, true);

    SetPosition(position + kShopSignHang + tbVector3(look.shiftX, 0.0f, 0.0f));
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (direction.x < 0.0f) FaceLeft();
}

ShopSign::~ShopSign() { RemoveComponent(&m_state); }

uint32 ShopSign::GetHitFlags(const AttackData& attack) { return HitFlagsFor(attack.GetType(), tbGameFlow::GetState()); }

void ShopSign::OnDamaged(const AttackData& attack) {
    m_knockbackX = attack.GetKnockbackDir().x;
    m_sparkHit = attack.GetType() == kAttack_Spark ? 1 : 0;
    m_state.SetState(kState_Hit, true);
}

bool ShopSign::IsTapped() const { return ScreenTouch::IsDownIn(GetEnv(), GetPosition(), kTouchHalf); }

void ShopSign::DropGem() {
    --m_gemsLeft;
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at =
        GetPosition() + tbVector3(kShopSignGemX + tbRandom::Range(-kShopSignGemJitter, kShopSignGemJitter),
                                  tbRandom::Range(-kShopSignGemJitter, kShopSignGemJitter), 0.0f);
    auto* gem = new (std::nothrow) ItemPickup(env, nullptr, at, m_gemsLeft == 0 ? kItem_LargeGem : kItem_Gem);
    if (!gem) return;
    env->AddActor(gem);
    gem->Launch(tbVector3(tbRandom::Range(-kShopSignGemSide, kShopSignGemSide),
                          tbRandom::Range(kShopSignGemUpMin, kShopSignGemUpMax), 0.0f));
}

void ShopSign::OnEnterState() {
    const ShopSignLook& look = kShopSignLooks[m_variant];
    if (m_state.GetState() == kState_Idle) {
        if (m_anim) m_anim->PlaySequence(look.idle, -1, 1.0f, false);
        return;
    }
    if (m_state.GetState() != kState_Hit) return;
    if (m_variant == kVariant_WitchBell) {
        LevelObjectUtil::PlaySound(m_sound, kShopSignBellSound);
    } else {
        LevelObjectUtil::PlaySound(m_sound, kShopSignSound, kShopSignVolume);
    }
    if (m_anim) m_anim->PlaySequence(look.hit, 1, 1.0f, true);
    if (m_gemsLeft > 0) DropGem();
    if (m_sparkHit) {
        tbEnv* env = GetEnv();
        const tbVector3 at = GetPosition() + tbVector3(kShopSignGemX, 0.0f, 0.0f);
        if (auto* spark = env ? new (std::nothrow) SpakEffect(env, at, m_knockbackX, 0, 0.0f) : nullptr)
            env->AddActor(spark);
    }
}

void ShopSign::UpdateState() {
    if (m_state.GetState() == kState_Idle) {
        if (IsTapped()) m_state.SetState(kState_Hit);
    } else if (LevelObjectUtil::IsSequenceDone(m_anim, kShopSignLooks[m_variant].hit)) {
        m_state.SetState(kState_Idle);
    }
}
