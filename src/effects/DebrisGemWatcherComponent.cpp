#include "effects/DebrisGemWatcherComponent.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"

namespace {
constexpr int32 kDebrisGemWatcherComponentSlotCount = 8;
constexpr int32 kSwellFrame = 29;
constexpr f32 kBehindSpeed = 0.3f;
}  // namespace

bool DebrisGemWatcherComponent::IsActive() const {
    tbEnv* env = m_piece->GetEnv();
    if (!env || !env->IsUsingTimeScale() || !g_currentEnv) return false;
    const gkEnvBattle* battle = g_currentEnv->GetBattleManager();
    if (!battle || !battle->IsShowingResult()) return false;
    // The owner's slot indexes the result table: a piece without one is never rewarded.
    const int32 slot = m_piece->m_ownerPlayer;
    if (slot < 0 || slot >= kDebrisGemWatcherComponentSlotCount) return false;
    return battle->GetSlotResult(slot) > 0;
}

void DebrisGemWatcherComponent::Update(float dt) {
    if (!m_piece || m_piece->GetAnimIndex() != DebrisEffect::kAnim_GemPulse) return;
    tbAnimComponent* anim = m_piece->GetAnim();
    anim->SetSpeed(1.0f);
    if (IsActive()) {
        const int32 slot = m_piece->m_ownerPlayer;
        const gkEnvPlayer* player = slot < PlayerUtil::GetPlayerCount() ? PlayerUtil::GetPlayer(slot) : nullptr;
        int32 leading = 0;
        if (player && player->GetLeadingEntryId(&leading)) {
            if (leading == m_value) {
                if (anim->IsPlaying("idle") && anim->HasSequence("big")) anim->PlaySequence("big", 1, 1.0f, false);
            } else {
                anim->SetSpeed(kBehindSpeed);
            }
            m_piece->m_life += dt;
            m_piece->SetFlag(tbActor::kFlag_UnscaledTime);
        }
    }
    if (anim->IsPlaying("big") && anim->HasFrameChanged() && anim->GetFrame() == kSwellFrame) {
        DebrisEffect::SpawnSparkleRing(m_piece->GetEnv(), m_piece->GetPosition());
    }
    if (anim->GetLoopsRemaining() == 0) m_piece->SetFlag(tbActor::kFlag_DestroyPending);
}
