#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class BGFlash;
class EntitySplineComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A scoring bumper of the ball game: while the session's bumper game runs it pops out of its
/// resting place, and every toy ball that strikes it scores its points (shown as a floating
/// number and added to the session's bumper score), with a flash of its impact anim and a
/// sound; the super bumper also shakes the camera and flashes the background. Its look
/// follows its points: low (1), medium (below 10) and super (10 or more).
class BallBumper : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 190;
    static constexpr const char* kBundle = "objects/vudiBumpers.anb";
    /// Points are kept in 16 bits.
    static constexpr int32 kMaxValue = 0xFFFF;
    static constexpr int32 kSuperValue = 10;
    static constexpr f32 kSlideTime = 0.5f;
    static constexpr f32 kWobbleTime = 0.25f;
    static constexpr f32 kWobbleAmplitude = 0.4f;
    static constexpr f32 kBodyMass = 10000.0f;
    static constexpr uint32 kCategory = kPhysCategory_Platform;
    static constexpr f32 kExtendSide = 0.8f, kExtendUp = 0.8f, kExtendDown = 1.6f;

    enum Sound : int32 { kSound_Low = 286, kSound_Super = 287, kSound_Medium = 289 };

    /// `size` is the spawn rectangle in pixels.
    BallBumper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;
    /// Stands where it stands while the game runs, at once.
    void SnapOut();
    /// Back at its resting place, its path (if any) from the beginning, as at its spawn.
    void ResetToHome();

    /// The resting and impact sequences and the strike sound of a value.
    static const char* GetRestSequence(int32 value);
    static const char* GetImpactSequence(int32 value);
    static int32 GetStrikeSound(int32 value);
    /// "Value" as a spawn point gives it: a number of 0 or more, at most kMaxValue; 0 without.
    static int32 ReadValue(const tbSpawnPoint* point);

    int32 GetValue() const { return m_value; }
    const tbShape& GetArea() const { return m_area; }
    const tbVector3& GetHomePosition() const { return m_homePosition; }
    const tbVector3& GetOutPosition() const { return m_outPosition; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    BGFlash* GetFlash() const { return m_flash; }
    bool HasPath() const { return m_hasPath; }
    /// The path the bumper rides while the game runs (null without "PATH").
    EntitySplineComponent* GetPath() const { return m_pPath; }
    /// A path bumper turns around at each end of its path.
    static constexpr int32 kPathLoopMode = 2;

private:
    /// The game decides where it should stand; it slides there on the tween.
    void Slide(f32 dt);
    void Wobble(f32 dt);
    void PlaceAt(const tbVector3& point);
    /// A path bumper rises out and back on y alone; the path carries it while the game runs.
    void SlideOnPath(f32 dt);
    /// A fresh, paused path, so the next ride starts from the path's beginning.
    void ResetPath();

    tbShape m_area;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    uint16 m_value = 0;
    f32 m_wobbleTime = 10.0f;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_animBase;
    tbVector3 m_homePosition;
    tbVector3 m_outPosition;
    tbTween m_tween;
    tbVector3 m_tweenFrom;
    tbVector3 m_tweenTo;
    tbVector3 m_wobbleDir;
    BGFlash* m_flash = nullptr;
    bool m_hasPath = false;
    EntitySplineComponent* m_pPath = nullptr;
    bool m_pathRidden = false;
    f32 m_pathY = 0.0f;
};
