#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Builds level files (".lvb"): spawn points and markers with their properties, collision
/// and room layers of pixel rectangles, variant layers, level properties and spline records.
class tbLevelWriter {
public:
    struct Property {
        std::string name;
        std::string text;
    };
    struct SpawnPoint {
        std::string name;
        f32 x = 0.0f;  ///< pixels
        f32 y = 0.0f;  ///< pixels, downward
        f32 param0 = 0.0f;
        f32 param1 = 0.0f;
        f32 param2 = 0.0f;
        uint16 type = 0;
        uint16 mode = 0;
        uint16 ownerLink = 0;  ///< 1-based spawn point index, 0 none
        uint8 layer = 0;
        uint8 flags = 0;
        std::vector<Property> properties;
        /// The group a named point belongs to (the level maps' milestones); empty for none.
        std::string group;
    };
    struct Shape {
        int32 x = 0, y = 0, width = 0, height = 0;  ///< pixels, top-left corner
        uint32 flags = 0;
        uint32 value = 0;
    };
    struct CollisionLayer {
        std::string name;
        uint32 category = 0;
        uint32 flags = 0;
        std::vector<Shape> shapes;
    };

    /// Returns the point's 1-based index for owner links.
    uint16 AddSpawnPoint(const SpawnPoint& point);
    void AddMarker(const SpawnPoint& marker);
    void AddCollisionLayer(const CollisionLayer& layer);
    void AddVariantLayer(const std::string& name, uint32 flags);
    void AddProperty(const std::string& name, const std::string& text);
    /// A stored spline record (see tbSplineWriter), with the group it belongs to (empty: none).
    void AddSpline(const std::vector<uint8>& record, const std::string& group = std::string());

    std::vector<uint8> Build() const;
    bool WriteFile(const std::string& path, std::string* error) const;

private:
    std::vector<SpawnPoint> m_points;
    std::vector<SpawnPoint> m_markers;
    std::vector<CollisionLayer> m_layers;
    std::vector<std::pair<std::string, uint32>> m_variants;
    std::vector<Property> m_properties;
    std::vector<std::vector<uint8>> m_splines;
    std::vector<std::string> m_splineGroups;
};
