#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class SwitchManager;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// One of the two buttons a co-op challenge goal places beside itself: down while a hero
/// presses it (stands on it, leans on it from the side, or touches it from below when it hangs
/// from a ceiling). A floor or wall button comes up in the first frame nothing presses it, a
/// ceiling button a moment later.
class GoalMarkerSwitch : public tbActor, public tbStateListener, public CombatListener {
public:
    enum State : int32 { kState_Up = 0, kState_Down = 2 };
    enum Orientation : int32 { kOrient_Floor = 0, kOrient_WallRight = 1, kOrient_WallLeft = 2, kOrient_Ceiling = 3 };
    static constexpr const char* kBundle = "objects/challengeGoalButton.anb";
    static constexpr f32 kAnimDepth = -0.9f;
    /// The button stands this far from its given position, turned with it.
    static constexpr f32 kPlacementX = -1.6f, kPlacementY = -1.6f;
    static constexpr uint32 kBodyCategory = kPhysCategory_Platform;
    static constexpr uint32 kHeroCategory = kPhysCategory_Player;
    /// The side test: a box of this part of the body, this far to the pressed side.
    static constexpr f32 kSideBoxScale = 0.75f, kSideBoxShift = 0.2f;
    static constexpr f32 kCeilingRelease = 0.15f, kRelease = 1.0f / 60.0f;

    /// `rotation` in radians: 0 a floor button, about pi/2 a wall pressed from its left,
    /// about -pi/2 one pressed from its right, anything else a ceiling button.
    GoalMarkerSwitch(tbEnv* env, const tbVector3& position, f32 rotation);
    ~GoalMarkerSwitch() override;

    void OnEnterState() override;
    void UpdateState() override;

    static int32 OrientationOf(f32 rotation);
    bool IsPressed() const;
    bool IsDown() const { return m_pressed != 0; }
    int32 GetOrientation() const { return m_orientation; }
    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    int32 m_orientation = kOrient_Floor;
    f32 m_releaseTimer = 0.0f;
    uint8 m_pressed = 0;
    SwitchManager* m_pManager = nullptr;
};
