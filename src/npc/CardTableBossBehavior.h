#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"
#include "scene/tbActorRef.h"

/// A beaten boss who sits at the airship's card table as a card opponent ("cardTableBoss"). Each
/// visit the seat goes, in turn, to one of the bosses the king has beaten, first to those whose
/// card battle is still to be won; with none beaten the seat stays empty.
class CardTableBossBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(CardTableBossBehavior)

public:
    /// One boss of the table: its encounter bit, boss type, line and card battle.
    struct Row {
        uint32 bit;
        int32 type;
        const char* key;
        const char* battle;
    };
    static constexpr int32 kRowCount = 9;
    static const Row kRows[kRowCount];
    /// The sky galleon's row: while the war room is the visit's scene it sits only when nobody
    /// else is left to play.
    static constexpr uint32 kBit_WarRoomBoss = 0x100000u;
    static constexpr uint32 kBit_Blastworks = 0x4000u;
    static constexpr const char* kBlastworksVudiLine = "blastworksBoss_vudi_01";
    static constexpr const char* kSeatMarker = "boss_chair";
    static constexpr const char* kTableLayer = "cardTable";

    explicit CardTableBossBehavior(const Context& context);
    ~CardTableBossBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override {}
    void UpdateState() override {}

    /// The rows that may take the seat this visit, in table order, and how many there are.
    /// `visits` is the spawn point's visit counter.
    static int32 FindCandidates(int32* out, f32 visits, bool warRoom);
    /// The row chosen, -1 for none.
    int32 GetChoice() const { return m_choice; }
    tbActor* GetTableFlag() const { return m_tableFlag.Get(); }

private:
    static bool IsBattleWon(const Row& row);
    static bool NPCOwnsCardOf(const Row& row);

    int32 m_choice = -1;
    f32 m_timeoutTimer = 10.0f;
    bool m_talking = false;
    bool m_reacted = false;
    tbActorRef m_tableFlag;
};
