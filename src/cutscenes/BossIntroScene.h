#pragma once

#include "core/tbTypes.h"
#include "cutscenes/AirshipFlyby.h"
#include "cutscenes/StoryBookSceneEvent.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

class FairyFollower;
class gkEnvPlayer;
class tbGameCamera;
class tbLayerManager;

/// The shared frame of the king's four boss introductions: the airship that carries the players
/// in, the players driven through scripted buttons (so that the king's own shoulder bash does
/// the hitting), hits recognised by the camera shake they cause, door layers jittered by a shake
/// of their own that never reaches the camera, collision layers switched off and back, and the
/// end through the storybook controller. Each introduction is a leaf with its own states.
class BossIntroScene : public StoryBookSceneEvent {
public:
    /// The player states and buttons the scripts drive.
    static constexpr int32 kPlayerIdle = 0;
    static constexpr int32 kPlayerJump = 6;
    static constexpr int32 kPlayerHeldPose = 73;
    static constexpr int32 kPlayerStand = 0;
    static constexpr int32 kPlayerWalk = 1;
    static constexpr int32 kButtonJump = 6;
    static constexpr int32 kButtonAttackHold = 53;
    static constexpr int32 kButtonAttackPress = 54;
    static constexpr int32 kExclamationType = 12;
    static constexpr f32 kExclamationHeight = 3.0f;
    /// The sound scenes of the scripts' impacts and of their voices and music.
    static constexpr int32 kEffectsScene = 0;
    static constexpr int32 kVoicesScene = 2;
    /// A door shake's offset in tenths of the private shake's.
    static constexpr f32 kDoorShakeScale = 0.1f;

    BossIntroScene(gkEnv* env, StorybookSceneController* owner);
    ~BossIntroScene() override;

    /// Updates the airship, then the crew search of the base.
    void Update(float dt) override;

    AirshipFlyby& GetAirship() { return m_airship; }
    const AirshipFlyby& GetAirship() const { return m_airship; }
    /// The airship hovers: its state 1 with no other state asked of it. A state asked for on
    /// entry applies at the airship's next update, so the request counts as not hovering.
    bool IsAirshipHovering() const;
    int32 GetHits() const { return m_hits; }
    bool HasFinished() const { return m_finished; }

protected:
    f32 Time() const { return m_stateMachine.GetTimeInState(); }
    bool At(f32 t) const { return m_stateMachine.PassedTime(t); }
    void Request(int32 state) { m_stateMachine.SetState(state); }

    tbGameCamera* Camera() const;
    f32 CameraX() const;
    bool IsCameraShaking() const;
    void ShakeCamera(f32 magnitude, f32 seconds) const;
    /// Every active player walks to (camera x + dx); true once all stand there.
    bool WalkTo(f32 dx) const;

    /// Counts one hit when the camera starts shaking; the latch holds until no shake is left,
    /// so overlapping shakes count once. True in the frame a hit is counted.
    bool CountHit();
    /// Opens the latch once the camera is still.
    void ReleaseHitLatch();

    /// Every active player stands or walks on the ground, where a press starts a bash (a press
    /// mid-bash would roll, one in a bounce is not taken).
    static bool ArePlayersReadyToBash();
    /// The scripted attack: hold and press for every active player.
    static void HoldAndPressAttack();
    /// One bash now: buttons released, attack held and pressed, a zero-step update, released.
    static void BashNow();
    /// The players jump off the airship, with the king's call.
    static void JumpOffShip();
    /// The players take the held pose and loop `anim` in it.
    static void HoldPose(const char* anim);
    /// The impatient grumbles under the waiting, and their fade when the waiting is over.
    static void StartGrumbles();
    static void StopGrumbles();
    /// The first active player, or none.
    static gkEnvPlayer* FirstPlayer();
    /// The player's fairy companion, or none.
    static FairyFollower* FairyOf(gkEnvPlayer* player);
    /// An exclamation over every active player, in its own render pass.
    void ExclaimOverPlayers() const;

    /// The layer's index, or -1 (told once per script and name) when the level lacks it.
    int32 FindLayer(const char* name);
    tbLayerManager* Layers() const;
    void SetLayerVisible(int32 layer, bool visible) const;
    void SetLayerOffset(int32 layer, const tbVector3& offset) const;
    void SetLayerDepth(int32 layer, f32 depth) const;
    /// Switches a named collision layer off (filter 0, 0) or back to its own category; a level
    /// without it is told once and left alone.
    void SetCollisionLayer(const char* name, bool on);
    /// The collision layer gets the filter (category, 0).
    void SetCollisionLayerCategory(const char* name, uint32 category);

    /// Steps the private door shake at `magnitude` and answers its sideways offset.
    tbVector3 StepDoorShake(f32 magnitude);

    static void PlaySceneSound(int32 event, int32 scene);
    static void StopSceneSound(int32 event, int32 scene);

    /// Releases the level's start hold and ends the scene through the controller, once.
    void Finish();

    AirshipFlyby m_airship;
    tbCameraShakeRandom m_doorShake;
    bool m_hitLatched = false;
    int32 m_hits = 0;

private:
    /// True the first time a missing name is met, so that each is told once.
    bool FirstMiss(const char* name);

    static constexpr int32 kToldMax = 16;
    bool m_finished = false;
    uint32 m_told[kToldMax] = {};
    int32 m_toldCount = 0;
};
