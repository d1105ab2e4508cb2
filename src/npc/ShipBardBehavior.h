#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// The bard at the airship's war-room table ("shipBard"). He counts the merit medals the king
/// collected, prices the unpaid ones, sings one of twelve songs with flying notes after he was
/// paid, celebrates once all 135 are in, bows in surprise when the hub tells him to, panics
/// during attacks, chases his song scrolls in the ending fly-by, and trips and scatters them for
/// a cutscene. The hub and the cutscenes find him by his type id.
class ShipBardBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(ShipBardBehavior)

public:
    enum State : int32 {
        kState_Seated = 0,
        kState_Wait = 1,
        kState_Panic = 4,
        kState_ScrollChase = 6,
        kState_Walk = 7,
        kState_Trip = 8,
        kState_Land = 9,
        kState_Kneel = 10,
    };
    static constexpr uint32 kAllMedals = 135;
    static constexpr int32 kSongCount = 12;
    static constexpr int32 kPricePerTen = 900;
    static constexpr int32 kNoteStyle = 462;

    explicit ShipBardBehavior(const Context& context);
    ~ShipBardBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    void ShowWarRoomPose();
    void SetBowDelay(f32 seconds) { m_bowDelay = seconds; }
    void TripScene() { m_state.SetState(kState_Walk); }
    /// Puts the medal line into his dialogue.
    void RefreshMedalLine();

    /// The merit check: the line he answers with and the price word it shows.
    struct Price {
        const char* key;
        int32 word;
    };
    static Price PriceFor(uint32 collected, uint32 turnedIn);
    /// The medals of the slot: set bits over its stage collectables.
    static uint32 CountCollected();
    /// The next song's line: the slot's songs in order for the first twelve, then at random.
    static const char* NextSongLine();
    static const char* GetSongLine(int32 index);

    tbAnimComponent* GetChairAnim() const { return m_chairAnim; }
    bool IsPlayingMusic() const { return m_playingMusic; }
    int32 GetNoteCount() const { return m_noteCount; }

private:
    void UpdateSeated(f32 dt);
    void EmitNote();
    void SpawnSongScrolls();
    void Walk(f32 speed, f32 dt);
    void EndBow();

    int32 m_variant = 0;
    tbAnimComponent* m_chairAnim = nullptr;
    bool m_chairShown = false;
    bool m_chairFollowsNpc = true;
    f32 m_bowDelay = 0.0f;
    bool m_bowing = false;
    bool m_playingMusic = false;
    bool m_savePending = false;
    uint8 m_noteCount = 0;
    f32 m_noteTimer = 0.0f;
};
