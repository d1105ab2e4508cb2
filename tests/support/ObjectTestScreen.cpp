#include "ObjectTestScreen.h"

#include <gtest/gtest.h>

#include "core/tbHash.h"
#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "tbAnbBundleWriter.h"
#include "tbLayerWriter.h"
#include "tbTempFolder.h"
#include "tbToolFiles.h"

namespace {

constexpr uint32 kTilePixels = 16, kRoomW = 25, kRoomH = 15;

// The room's layer file goes into the test program's run folder, never the working folder.
std::string LayerFile() {
    const std::string run = tbTempFolder::RunFolder();
    return (run.empty() ? std::string() : run + "/") + "objects_test.ltb";
}

tbLayerWriter::Image Solid(uint32 colour, uint32 w, uint32 h) {
    tbLayerWriter::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(w * h, colour);
    return image;
}

}  // namespace

std::vector<ObjectTestScreen::LayerSpec> ObjectTestScreen::DefaultLayers() {
    return {{"PF_MAIN", 0.0f, 0.0f, false},
            {"BG_HILLS", 0.5f, 30.0f, false},
            {"PF_SECRET", 0.0f, 0.0f, false},
            {"BG_PAL", 0.0f, 10.0f, true}};
}

ObjectTestScreen::ObjectTestScreen(int32 mode, const std::vector<LayerSpec>& specs) {
    tbLayerWriter w(kTilePixels, kRoomW, kRoomH);
    const uint32 plain = w.AddImage(Solid(0xff30c040u, 16, 16));
    const uint32 palette = w.AddImage(Solid(0xff0000ffu, 4, 1));
    const uint32 swap = w.AddImage(Solid(kSwapColour, 4, 1));
    tbLayerWriter::Image indexedImage = Solid(0xff0000ffu, 16, 16);
    indexedImage.compress = true;
    indexedImage.palettes[0] = int32(palette);
    indexedImage.palettes[1] = int32(swap);
    const uint32 indexed = w.AddImage(indexedImage);
    const uint32 uvBase = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    for (const LayerSpec& spec : specs) {
        tbLayerWriter::Layer layer;
        layer.name = spec.name;
        layer.depth = spec.depth;
        layer.parallaxX = layer.parallaxY = spec.parallax;
        layer.batches = {{1, spec.indexed ? indexed : plain, 0, 0, uvBase}};
        layer.roomsAcross = 1;
        layer.roomsDown = 1;
        layer.originX = -20.0f + 0.8f;
        layer.originY = 12.0f - 0.8f;
        std::vector<uint16> room(kRoomW * kRoomH, 0);
        room[0] = 0x8001;
        layer.rooms.push_back(room);
        w.AddLayer(layer);
    }
    std::string error;
    const std::string layerFile = LayerFile();
    EXPECT_TRUE(w.WriteFile(layerFile, &error)) << error;
    ControllerLight::Reset();
    // The game's parts: the screen gets its combat registry, and the level objects their hooks.
    GameAreas::Install();
    m_camera.Reset();
    m_camera.SetUseBoundsOverride(true);
    m_camera.SetBoundsOverride(tbShape(tbVector3(), 20.0f, 12.0f, 0.0f));
    EXPECT_TRUE(m_layers.Load(layerFile.c_str()));
    m_layers.SetCamera(&m_camera);
    m_env = std::make_unique<gkEnv>(mode);
    m_env->SetGameCamera(&m_camera);
    m_env->SetLayerManager(&m_layers);
    MoveCamera(0.0f, 0.0f);
    m_layers.Update(0.0f);
}

ObjectTestScreen::~ObjectTestScreen() {
    m_env.reset();
    m_points.clear();
    gkLevelHooks::Get() = gkLevelHooks();
}

void ObjectTestScreen::MoveCamera(f32 x, f32 y) {
    m_camera.SetPosition(tbVector3(x, y, m_camera.GetPosition().z));
    m_camera.UpdateRenderPosition();
}

void ObjectTestScreen::Frame(f32 dt) {
    m_env->Update(dt);
    m_layers.Update(dt);
    m_env->UpdatePostTransformObjects(dt);
    // As the main loop does: events run on and end, so a finished sound stops reporting itself.
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised()) sound.UpdateEventSystem(dt);
}

void ObjectTestScreen::AddToScreen(tbActor* actor) { Env().AddActor(actor); }

tbActor* ObjectTestScreen::AddWall(f32 x, f32 y, f32 halfWidth, f32 halfHeight) {
    auto* wall = new tbActor(&Env(), nullptr);
    tbPhysicsComponentBox2D* body =
        tbPhysicsUtils::CreateBoxBody(LevelObjectUtil::GetPhysicsWorld(&Env()), wall,
                                      tbBoxBodyDef(tbVector3(x, y, 0.0f), tbVector3(halfWidth, halfHeight, 1.0f))
                                          .Filter(kPhysCategory_Level, 0)
                                          .Static());
    wall->AttachPhysicsComponent(body, true);
    AddToScreen(wall);
    return wall;
}

tbSpawnPoint* ObjectTestScreen::MakePoint(const Properties& properties, const tbVector3& position, uint32 mode,
                                          uint32 layer, const tbVector3& extents) {
    std::vector<tbProperty> list;
    for (const auto& p : properties) {
        m_texts.push_back(p.second);
        list.push_back({tbHash::HashString(p.first.c_str()), m_texts.back().c_str()});
    }
    m_propertyLists.push_back(list);
    auto point = std::make_unique<tbSpawnPoint>();
    point->Init(m_env.get(), tbSpawnPointDef(0)
                                 .At(position)
                                 .Creation(extents, 0.0f)
                                 .Layer(layer)
                                 .Persist(mode)
                                 .Properties(m_propertyLists.back().data(), uint32(m_propertyLists.back().size()))
                                 .Name(tbHash::HashString("test_point")));
    m_points.push_back(std::move(point));
    return m_points.back().get();
}

void ObjectTestScreen::WriteDecor(const std::string& path, bool trigger) {
    tbAnbBundleWriter w;
    std::vector<int32> frames;
    for (int32 i = 0; i < 16; ++i) {
        // Each frame its own shade, 16 pixels square and centred.
        const uint32 shade = 0xff000000u | uint32(i * 16) | (uint32(255 - i * 16) << 8);
        frames.push_back(w.AddFrame(tbAnbBundleWriter::SolidPicture(16, 16, shade), -8.0f, -8.0f));
    }
    auto sequence = [&](const char* name, int32 first, int32 count, f32 seconds) {
        const int32 s = w.AddSequence(name);
        for (int32 i = 0; i < count; ++i) w.AddSequenceFrame(s, frames[size_t(first + i)], seconds);
    };
    for (int32 i = 0; i < 4; ++i)
        w.AddFrameNode(frames[size_t(kGearFirstFrame + i)], tbAnbBundleWriter::Node::Point("gear", 0, 0));
    w.AddFrameNode(frames[10], tbAnbBundleWriter::Node::Point("scaleHack", 0, 0));
    sequence("idle", 0, 4, 0.1f);
    sequence("idleJPN", 4, 2, 0.2f);
    sequence("gear", kGearFirstFrame, 4, 0.1f);
    sequence("banner", 10, 1, 1.0f);
    sequence("hit", kHitFirstFrame, 3, 0.05f);
    sequence("closed", 14, 1, 1.0f);
    sequence("open", 15, 1, 1.0f);
    // Whatever has a combat core is struck within 0.8 of the sprite's centre.
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    if (trigger) {
        w.AddBundleNode(tbAnbBundleWriter::Node::Rect("trigger", kTriggerCentreX * 10.0f, kTriggerCentreY * 10.0f,
                                                      kTriggerHalfX * 10.0f, kTriggerHalfY * 10.0f));
    }
    std::string error;
    EXPECT_TRUE(tbToolFiles::Write(path, w.Build(), &error)) << error;
}
