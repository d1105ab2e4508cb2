#include "SplineLevelKit.h"

#include "core/tbHash.h"
#include "framework/gkEnv.h"
#include "tbLevelWriter.h"
#include "tbSplineWriter.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

bool SplineLevelKit::Load(gkEnv& env, const std::vector<Path>& paths, const std::vector<Marker>& markers) {
    tbLevelWriter writer;
    for (const Path& path : paths) {
        std::vector<tbSplineWriter::Segment> segments;
        for (size_t i = 1; i < path.points.size(); ++i) {
            segments.push_back(tbSplineWriter::Line(path.points[i - 1], path.points[i]));
        }
        writer.AddSpline(tbSplineWriter::Build(path.name, segments));
    }
    for (const Marker& marker : markers) {
        tbLevelWriter::SpawnPoint record;
        record.name = marker.name;
        record.x = marker.position.x * 10.0f;
        record.y = -marker.position.y * 10.0f;
        for (const auto& p : marker.properties) record.properties.push_back({p.first, p.second});
        writer.AddMarker(record);
    }
    std::string error;
    const char* file = "splineLevel.lvb";
    if (!writer.WriteFile(file, &error) || !env.GetLevel() || !env.GetLevel()->Load(file, nullptr)) return false;
    if (env.GetSpawnManager()) env.GetSpawnManager()->Setup(*env.GetLevel());
    return true;
}

tbSpawnPoint* SplineLevelKit::MakePoint(const std::string& name, const Properties& properties, const tbVector3& at,
                                        const tbVector3& extents) {
    std::vector<tbProperty> list;
    for (const auto& p : properties) {
        m_texts.push_back(p.second);
        list.push_back({tbHash::HashString(p.first.c_str()), m_texts.back().c_str()});
    }
    m_lists.push_back(list);
    auto point = std::make_unique<tbSpawnPoint>();
    point->Init(&m_env, tbSpawnPointDef(0)
                            .At(at)
                            .Creation(extents, 0.0f)
                            .Properties(m_lists.back().data(), uint32(m_lists.back().size()))
                            .Name(tbHash::HashString(name.c_str())));
    m_points.push_back(std::move(point));
    return m_points.back().get();
}
