#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "tbInputTestScope.h"
#include "tbTempFolder.h"
#include "world/tbGameCamera.h"

class TestHero;
class tbActor;
class gkEnv;

/// A gameplay screen for the player tests: a gkEnv of a mode with its game camera, the input
/// system, a fresh session and save slot in the first stage's game state, the game's parts
/// installed and the test hero's bundles in its own working folder. No render device is needed.
class PlayerTestScreen {
public:
    static constexpr f32 kStep = 1.0f / 60.0f;
    using Properties = std::vector<std::pair<std::string, std::string>>;

    explicit PlayerTestScreen(int32 mode = 0);
    ~PlayerTestScreen();
    PlayerTestScreen(const PlayerTestScreen&) = delete;
    PlayerTestScreen& operator=(const PlayerTestScreen&) = delete;

    gkEnv& Env() { return *m_env; }
    tbGameCamera& Camera() { return m_camera; }
    tbInputTestScope& Input() { return m_input; }
    const tbTempFolder& Folder() const { return m_folder; }

    /// A new screen of another mode; the heroes of the old one go with it.
    void Reset(int32 mode);
    /// A test hero added to the screen (feet at `at`).
    TestHero* AddHero(int32 index = 0, tbSpawnPoint* point = nullptr, const tbVector3& at = tbVector3(2, 3, 0));
    /// A spawn point of this screen whose properties live as long as the screen does.
    tbSpawnPoint* MakePoint(const Properties& properties);
    /// A static floor of solid category 1 whose top is at y = -0.5, `halfWidth` to each side.
    tbActor* AddFloor(f32 halfWidth = 60.0f);
    /// A static block of the level centred at `at`, of collision category `category` (1, solid,
    /// unless told).
    tbActor* AddBlock(const tbVector3& at, const tbVector3& half, uint32 category = 0x1);
    /// One frame of the screen: its components (the physics world among them) and actors.
    void Frame(f32 dt = kStep);

private:
    tbTempFolder m_folder;
    tbInputTestScope m_input;
    tbGameCamera m_camera;
    std::unique_ptr<gkEnv> m_env;
    std::vector<std::unique_ptr<std::string>> m_texts;
    std::vector<std::vector<tbProperty>> m_propertyLists;
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
};
