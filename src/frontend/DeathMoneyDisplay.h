#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class tbAnimComponent;
class tbSoundComponent;
class tbTextComponent;
struct LostMoneyRecord;

/// One player's money bags on the death tally: up to three bags, each with its money icon and
/// amount, shown one after another once the reveal delay has passed.
class DeathMoneyDisplay : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(DeathMoneyDisplay)

public:
    static constexpr int32 kMaxBags = 3;
    static constexpr f32 kRevealSpacing = 0.36667f;
    static constexpr int32 kSound_Reveal = 313;

    DeathMoneyDisplay(const tbVector3& origin, f32 delay, tbSoundComponent* sound);
    ~DeathMoneyDisplay() override;

    void Update(float dt) override;
    /// Builds the next bag for a record, hidden; records past the third are ignored.
    void AddBag(const LostMoneyRecord& record);
    void RevealBag(int32 k);

    int32 GetBagCount() const { return m_bagCount; }
    int32 GetShownCount() const { return m_shownCount; }
    const tbVector3& GetOrigin() const { return m_origin; }
    tbAnimComponent* GetBag(int32 k) const { return m_rBags[k]; }
    tbTextComponent* GetBagText(int32 k) const { return m_rBagTexts[k]; }
    int32 GetRevealSounds() const { return m_revealSounds; }

private:
    tbVector3 m_origin;
    tbAnimComponent* m_rBags[kMaxBags] = {};
    tbAnimComponent* m_rBagIcons[kMaxBags] = {};
    tbTextComponent* m_rBagTexts[kMaxBags] = {};
    int32 m_bagCount = 0;
    int32 m_shownCount = 0;
    f32 m_revealDelay = 0.0f;
    tbSoundComponent* m_sound = nullptr;
    int32 m_revealSounds = 0;
};
