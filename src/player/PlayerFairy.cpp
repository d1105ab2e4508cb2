// The player's side of its fairy companion: building it from the session's companion campaign,
// showing and placing it with the player, and numbering the player's companions every frame.
// The companion class sits above the player base; the player reaches it through
// PlayerCompanion and builds it through the creator the heroes install.
#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "player/Player.h"
#include "player/PlayerCompanion.h"

namespace {

constexpr int32 kPlayerFairyFairyGladeState = 73;
/// The companion state a player's hiding never reaches: its own hiding and scripted hiding.
constexpr int32 kCompanionHiddenWait = 65, kCompanionHiddenScripted = 26;
/// Companion kinds below this are the small companions, not a hero's own.
constexpr int32 kFirstHeroKind = 4;

}  // namespace

void Player::SpawnFairy(bool withEntrance) {
    const int32 campaign = g_sessionManager.GetCompanionCampaign();
    PlayerCompanion::CreateFn create = PlayerCompanion::GetCreator();
    if (campaign == 0 || !create || !m_screen) return;
    if (m_screen->IsModePassBy() || tbGameFlow::GetState() == kPlayerFairyFairyGladeState) return;
    PlayerCompanion::DismissAll(m_screen, m_playerIndex);
    m_fairy = create(this, campaign, withEntrance);
    m_fairyActor.Set(m_fairy ? m_fairy->GetCompanionActor() : nullptr);
}

void Player::UpdateFairyCompanion() {
    if (!m_screen || m_screen->IsModePassBy() || tbGameFlow::GetState() == kPlayerFairyFairyGladeState) return;
    if (PlayerCompanion::FindKind(m_screen, m_playerIndex) < kFirstHeroKind) SpawnFairy(false);
}

void Player::NumberFairySlots() {
    if (!m_screen) return;
    int32 slot = 0;
    tbListIterator it(m_screen->GetRegistry(gkEnv::kRegistry_Fairies));
    while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
        if (companion->GetOwnerIndex() == m_playerIndex) companion->SetFollowSlot(slot++);
    }
}

void Player::ShowFairy(bool visible) {
    PlayerCompanion* fairy = GetFairy();
    if (!fairy) return;
    const int32 state = fairy->GetCompanionState();
    if (state != kCompanionHiddenWait && state != kCompanionHiddenScripted) fairy->SetVisible(visible);
}

void Player::PlaceFairy() {
    if (PlayerCompanion* fairy = GetFairy()) fairy->Place(GetPosition(), false);
}

void Player::SetFairyFlags(uint8 hidden, uint8 toHero) {
    if (!GetFairy()) return;
    ShowFairy(hidden == 0);
    if (toHero) PlaceFairy();
}

void Player::SendFairyToRope(tbActor* rope, FairyRopeRide* ride) {
    if (PlayerCompanion* fairy = GetFairy()) fairy->SendToRope(rope, ride);
}
