#include "cards/CardTransmuteEffect.h"

#include <new>

#include "cards/CardGameCard.h"
#include "cards/CardGameManager.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/DebrisEffect.h"
#include "framework/MenuSound.h"
#include "heroes/DevoveEssence.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kTransmuteEndLift(0.0f, 0.0f, -2.0f);
const tbVector3 kTransmuteStartOffset(25.6f, 25.6f, 0.0f);
const tbVector3 kTransmuteTrailLift(0.0f, 0.0f, -5.0f);
const tbVector3 kTransmuteEssenceLift(0.0f, 0.0f, -4.0f);
constexpr f32 kTrailMin = 0.035f;
constexpr f32 kTrailMax = 0.065f;
constexpr int32 kSound_VictimGlow = 282;
constexpr int32 kSound_CopyA = 246;
constexpr int32 kSound_CopyB = 111;

}  // namespace

CardTransmuteEffect::CardTransmuteEffect(tbEnv* screen, CardGameManager* manager, CardGameCard* source,
                                         CardGameCard* victim)
    : tbActor(screen, nullptr), m_manager(manager), m_source(source), m_victim(victim), m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_state.SetState(kState_FlyIn, true);
}

CardTransmuteEffect::~CardTransmuteEffect() = default;

void CardTransmuteEffect::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

bool CardTransmuteEffect::CardsPresent() const {
    const auto present = [this](const CardGameCard* card) {
        return card && (m_manager->IsOnBoard(card) || m_manager->IsInHand(card));
    };
    return present(m_source) && present(m_victim);
}

void CardTransmuteEffect::Remove() {
    if (tbActor* essence = m_essence.Get()) essence->Destroy();
    m_essence.Set(nullptr);
    Destroy();
}

void CardTransmuteEffect::Update(float dt) {
    if (IsDestroyPending()) return;
    if (!m_manager || !m_manager->IsBossPowerRunning()) {
        Remove();
        return;
    }
    if (!CardsPresent()) {
        // A card that left the game mid-power would leave the copy nowhere to go: the power ends.
        tbLog("CardTransmuteEffect: a card of the transmutation has left the game; the power ends\n");
        m_manager->CancelTransmutePower();
        Remove();
        return;
    }
    tbActor::Update(dt);
}

void CardTransmuteEffect::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_FlyIn:
            m_end = m_source->GetPosition() + kTransmuteEndLift;
            m_start = m_end + kTransmuteStartOffset;
            SetPosition(m_start);
            m_tween.Start(kTweenCurve_Linear, kFlightTime);
            break;
        case kState_SourceGlow: m_source->GetStateComponent().SetState(CardGameCard::kState_Highlight); break;
        case kState_Essence: {
            if (!tbFileReader::IsAvailable(DevoveEssence::kBundle)) {
                static bool s_told = false;
                tbLogOnce(s_told, "CardTransmuteEffect: no \"%s\"; the design passes without its essence\n",
                          DevoveEssence::kBundle);
                break;
            }
            DevoveEssence* essence = new (std::nothrow)
                DevoveEssence(GetEnv(), m_source->GetPosition() + kTransmuteEssenceLift, nullptr, kEssenceValue);
            if (!essence) break;
            essence->SetCardTarget(m_victim->GetPosition());
            m_essence.Set(essence);
            if (GetEnv()) GetEnv()->AddActor(essence, false);
            break;
        }
        case kState_VictimGlow:
            m_victim->GetStateComponent().SetState(CardGameCard::kState_Highlight);
            PlaySound(kSound_VictimGlow);
            break;
        default: break;
    }
}

void CardTransmuteEffect::UpdateState() {
    const f32 dt = GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_FlyIn:
            m_tween.Update(dt);
            SetPosition(m_start + (m_end - m_start) * m_tween.m_value);
            m_trailTimer -= dt;
            if (m_trailTimer <= 0.0f) {
                m_trailTimer = tbRandom::RangeF(kTrailMin, kTrailMax);
                DebrisEffect::SpawnEssenceSparkle(GetEnv(), GetPosition() + kTransmuteTrailLift, nullptr, true);
            }
            if (m_tween.IsDone()) m_state.SetState(kState_SourceGlow);
            break;
        case kState_SourceGlow:
            if (m_source->GetStateComponent().GetTimeInState() > kSourceGlowTime) {
                const bool onBoard = m_manager->IsOnBoard(m_victim);
                m_victim->GetStateComponent().SetState(onBoard ? CardGameCard::kState_TurnedOver
                                                               : CardGameCard::kState_Resting);
                m_state.SetState(kState_Essence);
            }
            break;
        case kState_Essence: {
            DevoveEssence* essence = static_cast<DevoveEssence*>(m_essence.Get());
            // Without an essence (it could not be made) the design passes at once.
            if (!essence || essence->GetState() == DevoveEssence::kState_CardDone) {
                if (essence) essence->Destroy();
                m_essence.Set(nullptr);
                m_state.SetState(kState_VictimGlow);
            }
            break;
        }
        case kState_VictimGlow:
            if (m_victim->GetStateComponent().GetTimeInState() > kVictimGlowTime) {
                PlaySound(kSound_CopyA);
                PlaySound(kSound_CopyB);
                m_state.SetState(kState_Done);
            }
            break;
        default: break;
    }
}
