#include "npc/TipJarBehavior.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/DebrisEffect.h"
#include "effects/SparkleEffect.h"
#include "framework/DevoveItemTable.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "menus/RelicUpgradeMenu.h"
#include "menus/ShopMenu.h"
#include "npc/IdleFallBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"
#include "towns/ShadowKid.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kTipJarRelicLines[TipJarBehavior::kTopTier + 1] = {"curioUpgrade_jar_01", "curioUpgrade_jar_03",
                                                                         "curioUpgrade_jar_04", "curioUpgrade_jar_05"};
constexpr const char* kTipJarArmorLines[TipJarBehavior::kTopTier + 1] = {"armorUpgrade_jar_01", "armorUpgrade_jar_03",
                                                                         "armorUpgrade_jar_04", "armorUpgrade_jar_05"};

constexpr f32 kTipJarInteractX = 4.5f, kTipJarApproach = 0.8f;
constexpr f32 kTipJarArmorDepth = 3.0f;
constexpr f32 kTipJarKidSpeed = 2.0f;
constexpr f32 kTipJarFirstCoin = 0.8f;
constexpr f32 kTipJarSparkleRise = 0.8f;
constexpr f32 kTipJarUnformSpeed = 0.6f;
constexpr int32 kTipJarGoneKids = 5;

/// The three children the burst throws: offset (mirrored with the jar) and side.
constexpr struct {
    tbVector3 offset;
    f32 side;
} kTipJarBurstKids[] = {
    {{-0.7f, 1.0f, 0.0f}, -1.0f},
    {{0.8f, 2.0f, 0.0f}, 1.0f},
    {{1.7f, 0.0f, 0.0f}, 1.0f},
};

enum TipJarSound : int32 {
    kTipJarSound_Coin = 293,
    kTipJarSound_BurstA = 182,
    kTipJarSound_BurstB = 147,
    kTipJarSound_Crack = 435,
    kTipJarSound_ShatterA = 173,
    kTipJarSound_ShatterB = 373,
    kTipJarSound_Gather = 798,
    kTipJarSound_Formed = 111,
};

tbVector3 TipJarScatter() { return tbVector3(tbRandom::Range(-2.0f, 2.0f), tbRandom::Range(-2.0f, 4.0f), 0.0f); }
f32 TipJarRandomSide() { return (tbRandom::Next() % 2u) == 0 ? -1.0f : 1.0f; }

}  // namespace

int32 TipJarBehavior::TierOf(uint32 donation, int32 base) {
    for (int32 tier = kTopTier; tier >= 1; --tier) {
        if ((donation >> (base + tier - 1)) & 1u) return tier;
    }
    return 0;
}

TipJarBehavior::TipJarBehavior(const Context& context, bool isRelicJar)
    : NPCBehavior(context), m_isRelicJar(isRelicJar), m_state(this) {
    UpdateTier();
    if (m_isRelicJar) {
        m_relicMenu = std::make_unique<RelicUpgradeMenu>();
        const char* noFunds = context.spawnPoint ? context.spawnPoint->GetProperty("shop_nofunds") : nullptr;
        if (noFunds) m_relicMenu->m_noFundsKey = noFunds;
        TakeSubWeaponSnapshot();
    } else if (context.anim) {
        tbVector3 offset = context.anim->GetOffset();
        offset.z = kTipJarArmorDepth;
        context.anim->SetOffset(offset);
    }
    SelectDialog();
    if (m_isRelicJar && g_sessionManager.IsFlagSet(kSessionFlag_NoRelicJar) && context.npc)
        context.npc->SetFlag(tbActor::kFlag_DestroyPending);
    int32 first = kState_Waiting;
    if (m_tier == kTopTier)
        first = tbGameFlow::GetState() == kGameState_EndingFlyBy ? kState_EndingStand : kState_Formed;
    m_state.ForceState(first);
}

TipJarBehavior::~TipJarBehavior() = default;

void TipJarBehavior::UpdateTier() { m_tier = TierOf(g_saveSlot.uDonation, m_isRelicJar ? kRelicBase : kArmorBase); }

uint64 TipJarBehavior::SubWeaponValue() const {
    if (g_saveSlot.uPlayerType == uint32(kPlayerType_Alchemist))
        return uint64(uint32(DevoveItemTable::CountCollected()));
    return g_saveSlot.uSubWeaponCollected;
}

void TipJarBehavior::TakeSubWeaponSnapshot() { m_subWeaponSnapshot = SubWeaponValue(); }

bool TipJarBehavior::SubWeaponsChanged() const { return SubWeaponValue() != m_subWeaponSnapshot; }

void TipJarBehavior::SelectDialog() {
    const int32 state = m_state.GetState();
    uint32& dialogue = g_saveSlot.uDialogueFlags;
    if (state >= kState_Formed && m_isRelicJar) {
        bool upgradable = false, missing = false;
        for (int32 i = RelicUpgradeMenu::kFirstCurioSlot; i <= RelicUpgradeMenu::kLastCurioSlot; ++i) {
            const bool collected = ((g_saveSlot.uSubWeaponCollected >> i) & 1u) != 0;
            if (collected && g_saveSlot.rSubWeaponUpgradeLevel[i] == 0) upgradable = true;
            if (!collected) missing = true;
        }
        if (dialogue & kDialogue_CurioIntro) {
            SetKey(upgradable ? "curioUpgrade_01" : missing ? "curioUpgrade_out_01" : "curioUpgrade_complete_01");
        } else {
            dialogue |= kDialogue_CurioIntro;
            SetKey((dialogue & kDialogue_ArmorIntro) ? "curioUpgrade_intro_02" : "curioUpgrade_intro_01");
        }
        return;
    }
    if (state >= kState_Formed) {
        if (dialogue & kDialogue_ArmorIntro) {
            SetKey("armor_01");
        } else {
            dialogue |= kDialogue_ArmorIntro;
            SetKey((dialogue & kDialogue_CurioIntro) ? "armor_intro_02" : "armor_intro_01");
        }
        return;
    }
    int32 index = 0;
    if (state == kState_Thanking) {
        UpdateTier();
        index = m_tier;
    }
    SetKey(m_isRelicJar ? kTipJarRelicLines[index] : kTipJarArmorLines[index]);
}

void TipJarBehavior::PlaySound(int32 event) {
    // A screen without sound (tools, tests) plays nothing.
    if (tbSoundManager::GetInstance().GetSceneCount() <= 0) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, 0);
    handle.Release();
}

void TipJarBehavior::PlayTier() {
    char name[16];
    std::snprintf(name, sizeof(name), "tipJar%d", int(m_tier));
    if (m_context.anim) m_context.anim->PlaySequence(name, -1, 1.0f, true);
}

void TipJarBehavior::UpdateAnim() {
    if (m_context.anim) m_context.anim->Update(0.0f);
}

void TipJarBehavior::ThrowKid(const tbVector3& at, f32 side, f32 leap, const tbVector3* target) {
    tbEnv* env = m_context.env;
    if (!env) return;
    auto* kid = new ShadowKid(env, nullptr, at, tbVector3(side, 1.0f, 1.0f));
    kid->Hop(leap);
    kid->m_speedScale = kTipJarKidSpeed;
    if (target) kid->SetDestination(*target);
    env->AddActor(kid);
    ++m_kidCount;
}

void TipJarBehavior::Update(float dt) {
    m_dt = dt;
    m_state.Update(dt);
    m_sound.Update(dt);
}

void TipJarBehavior::OnEnterState() {
    NPCEntity* npc = m_context.npc;
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!npc || !component) return;
    const tbVector3 at = npc->GetPosition();
    switch (m_state.GetState()) {
        case kState_Waiting:
            UpdateTier();
            SelectDialog();
            PlayTier();
            component->m_interactX = kTipJarInteractX;
            component->m_approachInner = kTipJarApproach;
            component->m_approachOuter = kTipJarApproach;
            component->m_shopAvailable = false;
            component->m_faceOnTalk = false;
            break;
        case kState_Filling:
            g_saveManager.Save(true);
            PlayerUtil::FaceAllActiveToward(npc);
            PlayerUtil::RequestStateAllActive(kPlayerState_Donating);
            m_coinTimer = kTipJarFirstCoin;
            m_fast = false;
            break;
        case kState_Thanking:
            PlayTier();
            SelectDialog();
            component->m_autoTalk = true;
            break;
        case kState_Burst:
            if (anim) {
                anim->PlaySequence("tipJarBurst", 1, 1.0f, true);
                if (m_fast) anim->SetSpeed(2.0f);
            }
            ShakeCamera(2.0f, 2.0f);
            for (const auto& kid : kTipJarBurstKids) {
                const tbVector3 offset(npc->ApplyFacing(kid.offset.x), kid.offset.y, kid.offset.z);
                ThrowKid(at + offset, kid.side, 1.0f, nullptr);
            }
            if (m_context.env) DebrisEffect::SpawnTipJarCap(m_context.env, at.x, at.y, at.z);
            PlaySound(kTipJarSound_BurstA);
            PlaySound(kTipJarSound_BurstB);
            break;
        case kState_Gathering:
            npc->PlaySequence("formIntro", -1);
            ShakeCamera(6.0f, 3.0f);
            m_kidTimer = 0.0f;
            PlaySound(kTipJarSound_Gather);
            break;
        case kState_Forming: npc->PlaySequence("form", 1); break;
        case kState_Formed:
            component->m_shopAvailable = true;
            SelectDialog();
            npc->AddComponent(new IdleFallBehavior(m_context), true);
            npc->PlaySequence("idle", -1);
            if (m_state.GetPreviousState() == kState_Forming) component->m_autoTalk = true;
            break;
        case kState_EndingStand: npc->PlaySequence("idleFall", -1, 1.0f, true); break;
        case kState_Unforming:
            npc->PlaySequence("unform", 1, kTipJarUnformSpeed, true);
            m_kidTimer = tbRandom::Range(0.06f, 0.15f);
            break;
        case kState_Gone:
            if (anim) anim->SetVisible(false);
            for (int32 i = 0; i < kTipJarGoneKids; ++i)
                ThrowKid(at + TipJarScatter(), TipJarRandomSide(), 1.0f, nullptr);
            break;
        default: break;
    }
    UpdateAnim();
}

void TipJarBehavior::UpdateState() {
    NPCEntity* npc = m_context.npc;
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!npc || !component) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    const tbVector3 at = npc->GetPosition();
    if (m_pauseBlocked) {
        // The "start" that skipped the filling must not open the pause menu on its way up.
        m_pauseBlocked = false;
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
    }
    bool talkEnded = false;
    if (component->m_talking) {
        m_wasTalking = true;
    } else if (m_wasTalking) {
        m_wasTalking = false;
        talkEnded = true;
    }
    switch (m_state.GetState()) {
        case kState_Waiting: UpdateWaiting(talkEnded); break;
        case kState_Filling: UpdateFilling(npc, dt, time, at); break;
        case kState_Thanking:
            if (talkEnded) {
                PlayerUtil::SetInputEnabledAllActive(true);
                m_state.SetState(kState_Waiting);
            }
            break;
        case kState_Burst: UpdateBurst(anim, at); break;
        case kState_Gathering: UpdateGathering(time, at); break;
        case kState_Forming:
            if (anim && anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Formed);
            break;
        case kState_Formed: UpdateFormed(component); break;
        case kState_EndingStand: UpdateEndingStand(npc, dt, time, at); break;
        case kState_Unforming:
            m_kidTimer -= dt;
            if (m_kidTimer <= 0.0f) {
                m_kidTimer = tbRandom::Range(0.06f, 0.4f);
                ThrowKid(at + TipJarScatter(), TipJarRandomSide(), 1.0f, nullptr);
            }
            if (anim && anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Gone);
            break;
        default: break;
    }
}

void TipJarBehavior::UpdateWaiting(bool talkEnded) {
    if (talkEnded) {
        const int32 before = m_tier;
        UpdateTier();
        if (m_tier != before) {
            PlayerUtil::SetInputEnabledAllActive(false);
            m_state.SetState(kState_Filling);
        }
    }
}

void TipJarBehavior::UpdateFilling(NPCEntity* npc, const f32 dt, const f32 time, const tbVector3& at) {
    m_coinTimer -= dt;
    if (m_coinTimer <= 0.0f) {
        PlaySound(kTipJarSound_Coin);
        m_coinTimer = tbRandom::Range(0.05f, 0.1f);
    }
    f32 interval = kFillInterval, duration = kFillSeconds;
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const bool skip = time < kSkipBefore && pad && pad->ActionPressed("start") > 0.0f;
    if (skip || m_fast) {
        interval = duration = kFastFillSeconds;
        if (!m_fast) {
            m_pauseBlocked = true;
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(false);
        }
        m_fast = true;
    }
    if (m_state.PassedTime(interval)) {
        if (m_context.env)
            npc->AddComponent(new SparkleEffect(m_context.env, tbVector3(at.x, at.y + kTipJarSparkleRise, at.z), 20,
                                                tbVector3(1.2f, 1.2f, 0.0f), -1.0f),
                              true);
        PlayTier();
    }
    if (time > duration) {
        if (m_fast) PlayerUtil::SetAllActiveIdle(false);
        PlayTier();
        if (m_tier == kTopTier) {
            m_state.SetState(kState_Burst);
        } else if (m_fast) {
            PlayerUtil::SetInputEnabledAllActive(true);
            m_state.SetState(kState_Waiting);
        } else {
            m_state.SetState(kState_Thanking);
        }
    }
}

void TipJarBehavior::UpdateBurst(tbAnimComponent* anim, const tbVector3& at) {
    const f32 burst = m_fast ? kBurstSeconds * 0.5f : kBurstSeconds;
    if (m_fast && anim) anim->SetSpeed(2.0f);
    if (m_state.PassedTime(burst * 0.5f)) PlaySound(kTipJarSound_Crack);
    if (m_state.PassedTime(burst)) {
        ShakeCamera(12.0f, 0.4f);
        if (m_context.env) DebrisEffect::SpawnTipJarBurst(m_context.env, at.x, at.y + kTipJarSparkleRise, at.z);
        PlaySound(kTipJarSound_ShatterA);
        PlaySound(kTipJarSound_ShatterB);
    }
    if (anim && anim->GetLoopsRemaining() == 0) {
        if ((g_saveSlot.uDonation & kDonation_AchievementBits) == kDonation_AchievementBits && tbAchievements::Exists())
            tbAchievements::GetInstance()->Unlock(kAchievement_JarBurst, 0.0f, false);
        m_state.SetState(kState_Gathering);
    }
}

void TipJarBehavior::UpdateGathering(const f32 time, const tbVector3& at) {
    if (time < kGatherSpawnSeconds) {
        m_kidTimer -= m_dt;
        if (m_kidTimer <= 0.0f) {
            const tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
            tbVector3 centre = at, half;
            if (camera) {
                tbShape view;
                camera->GetViewBounds(view);
                centre = camera->GetPosition();
                half = view.GetHalfExtentsRef();
            }
            const uint32 kids = tbRandom::Next() % 3u;
            for (uint32 i = 0; i < kids; ++i) {
                tbVector3 from = at;
                switch (tbRandom::Next() % 4u) {
                    case 0: from = tbVector3(at.x + tbRandom::Range(-8.0f, 8.0f), centre.y - half.y, at.z); break;
                    case 1: from = tbVector3(at.x + tbRandom::Range(-8.0f, 8.0f), centre.y + half.y, at.z); break;
                    case 2: from = tbVector3(centre.x + half.x, at.y - tbRandom::Range(-8.0f, 8.0f), at.z); break;
                    default: from = tbVector3(centre.x - half.x, at.y - tbRandom::Range(-8.0f, 8.0f), at.z); break;
                }
                const tbVector3 target = at + tbVector3(tbRandom::Range(-0.8f, 0.8f), 1.0f, 0.0f);
                ThrowKid(from, 1.0f, 3.0f, &target);
            }
            m_kidTimer = tbRandom::Range(0.06f, 0.15f);
        }
    }
    if (m_state.PassedTime(2.0f)) PlaySound(kTipJarSound_Formed);
    if (time > (m_fast ? kFastGatherSeconds : kGatherSeconds)) m_state.SetState(kState_Forming);
}

void TipJarBehavior::UpdateFormed(NPCComponent* component) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_isRelicJar) {
        if (dialogue.IsFinished()) SelectDialog();
        return;
    }
    if (dialogue.IsFinished()) SelectDialog();
    if (dialogue.GetCurrentEntry() && dialogue.IsFinished()) {
        if (dialogue.HasEntry("TriggerCurioIntro")) {
            SelectDialog();
        } else if (dialogue.HasEntry("TriggerRelicUpgrade") && !component->m_busy) {
            dialogue.ClearCurrentEntry();
            m_relicMenu->Open();
            component->m_busy = true;
        }
    }
    m_relicMenu->Update(m_dt);
    if (m_relicMenu->IsClosed() && component->m_busy) {
        g_sessionManager.GetLevelState().m_newItem = true;
        component->m_busy = false;
        SelectDialog();
    }
    const ShopMenu* shop = component->GetShop();
    if (shop && shop->IsClosed() && SubWeaponsChanged()) {
        TakeSubWeaponSnapshot();
        SelectDialog();
        g_sessionManager.GetLevelState().m_newItem = true;
    }
}

void TipJarBehavior::UpdateEndingStand(NPCEntity* npc, const f32 dt, const f32 time, const tbVector3& at) {
    m_kidTimer -= dt;
    if (m_kidTimer <= 0.0f) {
        m_kidTimer = tbRandom::Range(0.1f, 0.4f);
        npc->FlipFacing();
    }
    const tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
    const bool near = camera && std::fabs(camera->GetPosition().x - at.x) <= kCameraNearX;
    if (near && time > 0.4f) m_state.SetState(kState_Unforming);
}
