#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class Player;
class tbComponent;
class tbAnimComponent;
class tbSoundComponent;

/// The king's standing mirror: actors with a FloorMirrorReflection are drawn a second time in
/// it while they stand in its area; the king standing in front of it and asking to enter sits
/// in the flickering chair and opens the two-player card menu. Entity type 419.
class FloorMirror : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 419;
    static constexpr int32 kKingHero = 3;
    static constexpr const char* kChairBundle = "objects/chairZova.anb";
    static constexpr const char* kMirrorLayer = "Mirror";
    static constexpr const char* kPortraitLayer = "FamilyPortrait";
    static constexpr int32 kPortraitAbility = 223;
    static constexpr int32 kQuickEnterFlag = 98;
    static constexpr int32 kAlwaysUsableFlag = 262;
    static constexpr int32 kUsableProgressBit = 4;
    static constexpr f32 kEnterCooldown = 1.0f;
    static constexpr f32 kQuickEnterCooldown = 1.0f / 12.0f;
    static constexpr f32 kFrontDepth = 9.5f;
    static constexpr f32 kAreaOffsetX = 4.6f;
    static constexpr f32 kAreaHalf = 8.0f;
    static constexpr f32 kReachX = 2.2f, kReachY = 1.6f;
    static constexpr f32 kSeatOffsetX = 6.08f;
    static constexpr f32 kChairFlicker = 0.2f;
    /// After entering its idle state the mirror takes in the king's companion, drawn in its
    /// mirror palette.
    static constexpr f32 kCompanionDelay = 1.0f / 15.0f;
    static constexpr int32 kCompanionPalette = 683;

    enum State : int32 { kState_Idle = 0, kState_Short = 1, kState_Menu = 2 };

    FloorMirror(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents, int32 value);
    ~FloorMirror() override;

    void OnEnterState() override;
    void UpdateState() override;

    const tbShape& GetArea() const { return m_area; }
    bool HasBackDepth() const { return m_mirrorLayer >= 0; }
    f32 GetBackDepth() const { return m_backDepth; }
    f32 GetStandingTime() const { return m_standTime; }
    f32 GetEnterCooldown() const { return m_cooldown; }
    int32 GetState() const { return m_state.GetState(); }
    /// State 1 is the short idle the king's own moves ask for.
    void RequestState(int32 state) { m_state.SetState(state); }
    tbAnimComponent* GetChair() const { return m_chair; }
    /// The two-player card menu while it is open.
    tbComponent* GetMenu() const { return m_menu; }

    /// The mirror can be used: progress bit 4, a finished game, or session flag 262.
    static bool IsUsable();

private:
    /// Player 0 when the king plays it, else null.
    Player* FindKing() const;
    void SetLayerDepth(f32 depth);
    void UpdateStanding(Player* king, f32 dt);
    void ReflectCompanion(Player* king);

    tbShape m_area;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    f32 m_standTime = 0.0f;
    tbComponent* m_menu = nullptr;
    tbAnimComponent* m_chair = nullptr;
    f32 m_chairFlicker = 0.0f;
    f32 m_cooldown = kEnterCooldown;
    int32 m_mirrorLayer = -1;
    f32 m_backDepth = 0.0f;
};
