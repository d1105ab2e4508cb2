// What a fighter does when the arena wraps it to its other side, the taunts it plays when down
// or up is held, and its short memory of the gems it dropped.
#include "fighters/btPlayer.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/ScreenWrapEffect.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/Pickup.h"
#include "render/tbRenderObject.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kWrapAnimFlag = 0x10;
constexpr f32 kWrapEffectDepth = 5.9f;
constexpr f32 kFighterWrapHitStop = 0.5f;
constexpr int32 kHitStopMode_Wrap = 7;
constexpr int32 kSound_Wrap = 566;
/// The save data's counter of screen wraps, and the versus unlock it earns at kWrapUnlockCount.
constexpr int32 kStat_ScreenWraps = 0;
constexpr uint32 kWrapUnlockCount = 50;
constexpr int32 kUnlock_Wrapper = 46;
// The gem memory.
constexpr f32 kDroppedMoneyTime = 2.0f;
constexpr f32 kDroppedCollectDelay = 0.3f;

/// The up-taunt of each character: the sequence and whether it loops. A character without one
/// (3 and 14) holds up to no effect.
struct UpTaunt {
    const char* sequence;
    bool loops;
};
constexpr UpTaunt kUpTaunts[btPlayer::kUpTauntCharacters] = {
    {"tauntUp", true},             // 0
    {"celebrateTooCool", true},    // 1
    {"locketSitIntro", false},     // 2
    {nullptr, false},              // 3
    {"tauntUp", true},             // 4
    {"tauntUpIntro", false},       // 5
    {"taunt2Intro", false},        // 6
    {"thumbsUpIntro", false},      // 7
    {"tauntIntroApprove", false},  // 8
    {"taunt2Intro", false},        // 9
    {"tauntUp", true},             // 10
    {"tauntUpIntro", false},       // 11
    {"thinking", true},            // 12
    {"tauntUp", true},             // 13
    {nullptr, false},              // 14
    {"tauntUp", false},            // 15
    {"writeIntro", false},         // 16
    {"tauntUp", true},             // 17
    {"tauntUp", true},             // 18
    {"tauntUp", false},            // 19
};

}  // namespace

const char* btPlayer::GetUpTaunt(int32 character, bool* loops) {
    if (character < 0 || character >= kUpTauntCharacters || !kUpTaunts[character].sequence) return nullptr;
    if (loops) *loops = kUpTaunts[character].loops;
    return kUpTaunts[character].sequence;
}

// --- The screen wrap ----------------------------------------------------------------------------

void btPlayer::OnWrapped(const tbVector3& offset) {
    if (m_sensorBody) m_sensorBody->SetPosition(m_sensorBody->GetPosition() + offset);
    if (offset.y > 0.0f) ShowBottomWrap();
    ShiftHistoryAndFollowers(offset);
}

void btPlayer::ShowBottomWrap() {
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (env && camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbTexture* palette = PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(
                                                                  BattleSettings::GetWrapPalette(m_playerIndex), true)
                                                            : nullptr;
        // The streak where the fighter fell out at the bottom and the one where it comes back
        // in at the top, in the slot's own wrap colours.
        const struct {
            const char* sequence;
            f32 y;
        } streaks[] = {{"outro", view.GetMin().y}, {"intro", view.GetMax().y}};
        for (const auto& streak : streaks) {
            auto* effect = new AnimEffect(env, tbVector3(GetPosition().x, streak.y, 0.0f), ScreenWrapEffect::kBundle,
                                          streak.sequence, 0, false);
            effect->SetDepth(kWrapEffectDepth);
            if (tbAnimComponent* anim = effect->GetAnim()) {
                anim->GetRenderObject().m_flags |= kWrapAnimFlag;
                if (palette) anim->SetOverridePalette(palette);
            }
            env->AddActor(effect);
        }
    }
    StartHitStop(kFighterWrapHitStop);
    if (m_anim) m_combat.StartHitStop(m_anim, kFighterWrapHitStop, kHitStopMode_Wrap);
    m_combat.SetAttackEnabled(false);
    if (m_body) {
        m_savedBodyVelocity = tbPhysicsUtils::GetBodyVelocity(m_body);
        m_hasSavedBodyVelocity = true;
    }
    SetVelocity(tbVector3());
    if (!m_brain && BattleSettings::GetSlot(m_playerIndex) &&
        BattleSettings::GetSlot(m_playerIndex)->computerLevel < 1 &&
        BattleSettings::GetMode() != BattleSettings::kKind_Practice) {
        uint32& wraps = SaveManager::GetSaveData().rBattleStats[kStat_ScreenWraps];
        if (++wraps == kWrapUnlockCount) BattleUnlocks::Grant(kUnlock_Wrapper, true, -1);
    }
    if (m_animTrail && m_animTrail->IsEnabled()) {
        m_animTrail->SetEnabled(false);
        m_trailReenable = true;
    }
    PlaySound(kSound_Wrap);
}

void btPlayer::ShiftHistoryAndFollowers(const tbVector3& offset) {
    m_historyStepTime = 0.0f;
    for (tbVector3& point : m_positionHistory) point += offset;
    for (int32 k = 0; k < kFollowerCount; ++k) {
        tbActor* follower = m_followers[k].Get();
        if (!follower) continue;
        tbVector3 at = m_positionHistory[kFollowerSpacing + kFollowerSpacing * k] + tbVector3(0.0f, 0.8f, 0.0f);
        if (at.z != 0.0f) at.y += (std::sin((at.z + follower->GetClock()) * 40.0f) + 1.0f) * 0.15f;
        at.z = 0.0f;
        follower->SetPosition(at);
        follower->Update(0.0f);
    }
}

// --- Taunts -------------------------------------------------------------------------------------

void btPlayer::OnDownHeld(f32 time, bool up) {
    // The hero base passes the down pose's own clock, which stands at 0 for a fighter without
    // that pose: the time down has been held counts as well.
    const f32 held = std::max(time, GetDownPoseTime());
    if (!up && !m_tauntByte) ++m_downHeldCount;
    const f32 threshold = GetHoldThreshold();
    if (!up && held > threshold && m_anim && m_anim->HasSequence("taunt")) {
        m_tauntByte = true;
        if (!m_anim->IsPlaying("tauntIntro") && !m_anim->IsPlaying("taunt")) {
            ++m_tauntCount;
            if (m_anim->HasSequence("tauntIntro")) {
                m_anim->PlaySequence("tauntIntro", 1, 1.0f, true);
            } else {
                m_anim->PlaySequence("taunt", -1, 1.0f, true);
            }
            if (m_tauntSound != 0) PlaySound(m_tauntSound);
        }
        return;
    }
    if (up && held > threshold && !m_fairyForm && CanLookUp()) {
        if (m_tauntByte) return;
        bool loops = false;
        const char* sequence = GetUpTaunt(GetCharacterType(), &loops);
        if (!sequence) return;
        if (m_anim) m_anim->PlaySequence(sequence, loops ? -1 : 1, 1.0f, true);
        m_tauntByte = true;
        return;
    }
    Player::OnDownHeld(time, up);
}

void btPlayer::UpdateIdlePose() {
    if (m_tauntByte && m_anim && m_anim->HasFinished("tauntIntro")) m_anim->PlaySequence("taunt", -1, 1.0f, false);
    Player::UpdateIdlePose();
}

void btPlayer::OnDownReleased() {
    m_tauntByte = false;
    Player::OnDownReleased();
}

// --- Money memory -------------------------------------------------------------------------------

void btPlayer::OnDeathDrop(tbActor* bag) {
    BattleManager* battle = GetBattle();
    if (battle && !battle->IsGemKeeping()) battle->TakeTeamGem(BattleSettings::GetTeamOrSlot(m_playerIndex));
    if (m_rememberDropped && bag) {
        if (m_droppedCount == kDroppedMoneyMax) ForgetDroppedAt(0);
        DroppedMoney& entry = m_droppedMoney[m_droppedCount++];
        entry.timeLeft = kDroppedMoneyTime;
        entry.player = m_playerIndex;
        entry.pickup.Set(bag);
    }
    if (auto* pickup = dynamic_cast<Pickup*>(bag)) pickup->SetCollectDelay(kDroppedCollectDelay);
    m_hasDropped = true;
}

void btPlayer::ForgetDroppedAt(int32 index) {
    for (int32 i = index + 1; i < m_droppedCount; ++i) {
        m_droppedMoney[i - 1].timeLeft = m_droppedMoney[i].timeLeft;
        m_droppedMoney[i - 1].player = m_droppedMoney[i].player;
        m_droppedMoney[i - 1].pickup.Assign(m_droppedMoney[i].pickup);
    }
    --m_droppedCount;
    m_droppedMoney[m_droppedCount].pickup.Set(nullptr);
}

bool btPlayer::ForgetDroppedMoney(const tbActor* pickup) {
    for (int32 i = 0; i < m_droppedCount; ++i) {
        if (pickup && m_droppedMoney[i].pickup.Get() == pickup) {
            ForgetDroppedAt(i);
            return true;
        }
    }
    return false;
}

void btPlayer::ClearDroppedMoney() {
    while (m_droppedCount > 0) ForgetDroppedAt(m_droppedCount - 1);
}

bool btPlayer::RemembersDropped(const tbActor* pickup) const {
    for (int32 i = 0; i < m_droppedCount; ++i) {
        if (pickup && m_droppedMoney[i].pickup.Get() == pickup) return true;
    }
    return false;
}

void btPlayer::UpdateDroppedMoney(f32 step) {
    for (int32 i = m_droppedCount - 1; i >= 0; --i) {
        DroppedMoney& entry = m_droppedMoney[i];
        entry.timeLeft -= step;
        if (entry.timeLeft <= 0.0f || !entry.pickup.Get()) ForgetDroppedAt(i);
    }
}

void btPlayer::ForgetCollectedSource(tbActor* source) {
    // The gem came from someone's drop: whoever dropped it forgets it now.
    if (!g_currentEnv || !source) return;
    for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) {
        gkEnvPlayer* player = g_currentEnv->GetPlayer(i);
        if (!player || player->IsExitingStage()) continue;
        if (auto* fighter = dynamic_cast<btPlayer*>(player->GetActor())) {
            if (fighter->ForgetDroppedMoney(source)) return;
        }
    }
}
