#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class GorvinRuzezeBoss;
class tbActorComponent;
class tbAnimComponent;
class tbComponentContainer;
class tbShapeDraw;

/// The throne room after the king's credits: a last word, the end card among twinkling
/// sparkles, and on a button the card dissolves row by row, the door rises, the first hero
/// storms in as the boss, the door falls shut behind him, the king reveals himself and the game
/// returns to the splash screen.
class CinemaEventZovaVuvavaruvPost : public CinemaEventZova {
public:
    static constexpr int32 kSparkleCount = 8;
    static constexpr int32 kWorldMusic = 11;
    static constexpr f32 kDoorDown = -6.4f;
    static constexpr f32 kDissolveStep = 0.02f;
    static constexpr int32 kFramePalette = 749;
    /// The columns a row loses per dissolve step: rows near the bottom (1 - i / H below a
    /// quarter) fastest, those below a half faster, the rest slowest.
    static int32 DissolveRate(int32 row, int32 rows);

    CinemaEventZovaVuvavaruvPost(gkEnv* env, CameraController* controller);
    ~CinemaEventZovaVuvavaruvPost() override;

    /// One call of the card's dissolve: its rows lose columns by their rates once their
    /// thresholds have passed, every kDissolveStep seconds.
    void DissolveEndCard(f32 dt);
    /// A leave button was pressed on player 0's pad (the card's wait reads it once).
    void PressLeaveButton() { m_leavePressed = true; }

    tbActor* GetKing() const { return m_king.Get(); }
    GorvinRuzezeBoss* GetBoss() const;
    tbAnimComponent* GetEndCard() const { return m_endCard; }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }
    int32 GetDissolveRows() const { return int32(m_rowLimits.size()); }
    int32 GetRowLimit(int32 row) const { return m_rowLimits[size_t(row)]; }
    bool HasAskedToLeave() const { return m_leaveAsked; }

protected:
    void UpdateKing(f32 dt) override;

private:
    void Twinkle(f32 dt);
    bool LeavePressed();
    void ApplyDoor();
    void UpdateDoor(f32 t, f32 dt);
    void UpdateFinale(f32 dt);

    /// Holds the sparkles and the card: the controller, else the boss.
    tbComponentContainer* m_holder = nullptr;
    tbAnimComponent* m_endCard = nullptr;
    tbActorRef m_king;
    tbActorComponent* m_kingMover = nullptr;
    tbActorRef m_boss;
    tbAnimComponent* m_sparkles[kSparkleCount] = {};
    f32 m_sparkleTimers[kSparkleCount] = {};
    std::vector<int32> m_rowLimits;
    std::vector<f32> m_rowThresholds;
    f32 m_dissolveTime = 0.0f;
    f32 m_dissolveTimer = 0.0f;
    tbVector3 m_doorOffset;
    int32 m_doorLayer = -1;
    tbShapeDraw* m_bar = nullptr;
    bool m_kingDressed = false;
    bool m_doorUp = false;
    bool m_doorShut = false;
    bool m_bossOnGround = false;
    bool m_leavePressed = false;
    bool m_leaveAsked = false;
};
