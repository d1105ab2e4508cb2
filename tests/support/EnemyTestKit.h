#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PlayerTestScreen.h"
#include "combat/AttackData.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class TestHero;
class tbEnv;
class tbPhysicsComponentBox2D;

/// What the enemy tests share: a gameplay screen whose camera holds to one room of 40 x 24
/// units about the origin (floor top at y 0 unless told otherwise), level boxes put where a
/// case needs them, the enemies' sample bundles in the working folder, enemies spawned from
/// spawn points of given keys, and the blows that strike them.
class EnemyTestKit {
public:
    static constexpr f32 kFrame = 1.0f / 60.0f;
    static constexpr f32 kRoomHalfX = 20.0f, kRoomHalfY = 12.0f;
    using Properties = PlayerTestScreen::Properties;

    /// With `floor` a floor across the room whose top is y 0.
    explicit EnemyTestKit(bool floor = true, int32 mode = 0);

    PlayerTestScreen& Screen() { return m_screen; }
    gkEnv& Env() { return m_screen.Env(); }

    /// A box of level collision (category 1) between the given edges.
    tbPhysicsComponentBox2D* AddSolid(f32 left, f32 right, f32 bottom, f32 top, uint32 category = 0x1);
    /// An enemy built as the factory builds it: (screen, spawn point of `keys`, feet, args...).
    template <class T, class... Args>
    T* Spawn(const Properties& keys, const tbVector3& at, Args&&... args) {
        auto* enemy =
            new T(ScreenEnv(), keys.empty() ? nullptr : m_screen.MakePoint(keys), at, std::forward<Args>(args)...);
        AddToScreen(enemy);
        return enemy;
    }
    /// A shot or spell built as its caster builds it: (screen, args...), never culled, so that a
    /// test may follow it anywhere.
    template <class T, class... Args>
    T* Shoot(Args&&... args) {
        auto* shot = new T(ScreenEnv(), std::forward<Args>(args)...);
        shot->SetCullMode(tbActor::kCull_Never);
        AddToScreen(shot);
        return shot;
    }
    tbEnv* ScreenEnv();
    void AddToScreen(tbActor* actor);
    TestHero* AddHero(const tbVector3& feet);
    void Frames(int32 n);
    void RunFor(f32 seconds) { Frames(int32(seconds * 60.0f + 0.5f)); }

    /// A blow of `type` and `damage` from a point, knocking toward `knockX`.
    static AttackData Blow(int32 type, const tbVector3& origin, f32 knockX = 1.0f, f32 damage = 1.0f, uint64 flags = 0);

private:
    PlayerTestScreen m_screen;
};
