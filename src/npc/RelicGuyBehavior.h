#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// The travelling relic seller ("relicGuy"), met at seven places of the map. The first meeting at
/// each place ("_01") tips 400 in gems; later talks there ("_02") tip nothing. At the king's home
/// he shies from the mother while she gives her reminder, and at the third card house he first
/// introduces it.
class RelicGuyBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(RelicGuyBehavior)

public:
    static constexpr int32 kPlaceCount = 7;
    static constexpr uint32 kTipAmount = 400;
    /// The tower bit of the card house introduction and the progress bit it waits for.
    static constexpr uint32 kTower_CardHouseIntro = 0x4000u;
    static constexpr uint64 kProgress_CardHouseOpen = 0x80u;
    static constexpr uint32 kHub_HomeMoved = 0x20u;
    static constexpr const char* kCardHouseIntroLine = "airshipCardHouse_03_intro_01";

    explicit RelicGuyBehavior(const Context& context);
    ~RelicGuyBehavior() override;

    void Update(float dt) override;
    void OnEvent(int32 code) override;
    void OnEnterState() override {}
    void UpdateState() override {}

    /// The place index of an "appearOn" text, 0 for an unknown or missing one.
    static int32 PlaceOf(const char* appearOn);
    static uint32 PlaceBit(int32 place) { return 64u << place; }
    int32 GetPlace() const { return m_place; }
    /// Chooses the key and the tip for the place and the save.
    void ChooseKey();

private:
    bool IntroPending() const;
    void UpdateAtHome();

    int32 m_place = 0;
    uint32 m_placeBit = 64;
    char m_keyBuffer[128] = {};
    bool m_talked = false;
};
