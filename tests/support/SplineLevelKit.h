#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"

class gkEnv;

/// Gives a test screen level paths and markers (a level file made by our writers, loaded into
/// the screen's level and spawn manager) and named spawn points, which path movers, valves
/// and controllers find each other by. Keep the kit alive until the screen has gone: its
/// actors point at the kit's spawn points.
class SplineLevelKit {
public:
    using Properties = std::vector<std::pair<std::string, std::string>>;
    struct Marker {
        Marker(std::string markerName, Properties markerProperties = {}, const tbVector3& at = tbVector3())
            : name(std::move(markerName)), properties(std::move(markerProperties)), position(at) {}
        std::string name;
        Properties properties;
        /// Where it stands, in units.
        tbVector3 position;
    };
    struct Path {
        std::string name;
        /// Straight segments between each two points.
        std::vector<tbVector3> points;
    };

    /// Writes "splineLevel.lvb" in the working directory and loads it into the screen.
    static bool Load(gkEnv& env, const std::vector<Path>& paths, const std::vector<Marker>& markers);

    explicit SplineLevelKit(gkEnv& env) : m_env(env) {}
    tbSpawnPoint* MakePoint(const std::string& name, const Properties& properties, const tbVector3& at = tbVector3(),
                            const tbVector3& extents = tbVector3());

private:
    gkEnv& m_env;
    std::deque<std::string> m_texts;
    std::deque<std::vector<tbProperty>> m_lists;
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
};
