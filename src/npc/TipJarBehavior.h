#pragma once

#include <memory>

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class RelicUpgradeMenu;
class NPCComponent;
class NPCEntity;
class tbAnimComponent;
struct tbVector3;

/// A donation jar of the tower: the relic jar ("relicUpgrade") and the armour jar
/// ("armorerForm"). Its sprite shows its tier, which lives in the slot's `uDonation`. A
/// donation (a dialogue trigger) that raises the tier pours coins in while the players wait;
/// the top tier bursts the jar, shadow children gather from the screen's edges and form a
/// figure that stands and talks from then on, the relic jar's figure with the relic upgrade
/// menu. In the ending fly-by the figure breaks apart when the camera comes near.
class TipJarBehavior : public NPCBehavior, public tbStateListener {
public:
    enum State : int32 {
        kState_Waiting = 0,
        kState_Filling = 1,
        kState_Thanking = 2,
        kState_Burst = 3,
        kState_Gathering = 4,
        kState_Forming = 5,
        kState_Formed = 6,
        kState_EndingStand = 7,
        kState_Unforming = 8,
        kState_Gone = 9,
    };
    static constexpr int32 kTopTier = 3;
    /// The first `uDonation` bit of each jar's three tiers.
    static constexpr int32 kRelicBase = 0, kArmorBase = 4;
    /// A burst unlocks the achievement with the relic jar's top tier and the armour jar's first.
    static constexpr uint32 kDonation_AchievementBits = 0x4 | 0x10;
    static constexpr int32 kAchievement_JarBurst = 81;
    static constexpr uint32 kDialogue_CurioIntro = 0x1000;
    static constexpr uint32 kDialogue_ArmorIntro = 0x200000;
    /// The session flag under which the relic jar stays away.
    static constexpr int32 kSessionFlag_NoRelicJar = 94;
    static constexpr int32 kGameState_EndingFlyBy = 308;
    static constexpr int32 kPlayerState_Donating = 148;
    static constexpr int32 kPlayerType_Alchemist = 1;
    // The filling: its sparkle interval and length, both cut short by "start" early enough.
    static constexpr f32 kFillInterval = 0.9f, kFillSeconds = 2.0f, kFastFillSeconds = 0.2f;
    static constexpr f32 kSkipBefore = 1.2f;
    static constexpr f32 kBurstSeconds = 1.2833334f;
    static constexpr f32 kGatherSpawnSeconds = 1.25f, kGatherSeconds = 3.0f, kFastGatherSeconds = 1.0f;
    static constexpr f32 kCameraNearX = 4.8f;

    TipJarBehavior(const Context& context, bool isRelicJar);
    ~TipJarBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateWaiting(bool talkEnded);
    void UpdateFilling(NPCEntity* npc, const f32 dt, const f32 time, const tbVector3& at);
    void UpdateBurst(tbAnimComponent* anim, const tbVector3& at);
    void UpdateGathering(const f32 time, const tbVector3& at);
    void UpdateFormed(NPCComponent* component);
    void UpdateEndingStand(NPCEntity* npc, const f32 dt, const f32 time, const tbVector3& at);

    /// The tier that `donation` gives the jar of `base`.
    static int32 TierOf(uint32 donation, int32 base);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateMachine() { return m_state; }
    int32 GetTier() const { return m_tier; }
    bool IsFast() const { return m_fast; }
    bool IsRelicJar() const { return m_isRelicJar; }
    RelicUpgradeMenu* GetRelicMenu() const { return m_relicMenu.get(); }
    /// How many shadow children the jar has thrown so far.
    int32 GetKidCount() const { return m_kidCount; }

private:
    void UpdateTier();
    void SelectDialog();
    void TakeSubWeaponSnapshot();
    bool SubWeaponsChanged() const;
    uint64 SubWeaponValue() const;
    void PlayTier();
    void ThrowKid(const tbVector3& at, f32 side, f32 leap, const tbVector3* target);
    void UpdateAnim();
    void PlaySound(int32 event);

    bool m_fast = false;
    int32 m_tier = 0;
    f32 m_dt = 0.0f;
    tbSoundComponent m_sound;
    bool m_wasTalking = false;
    uint64 m_subWeaponSnapshot = 0;
    std::unique_ptr<RelicUpgradeMenu> m_relicMenu;
    bool m_isRelicJar;
    tbStateComponent m_state;
    f32 m_kidTimer = 0.0f;
    f32 m_coinTimer = 0.0f;
    bool m_pauseBlocked = false;
    int32 m_kidCount = 0;
};
