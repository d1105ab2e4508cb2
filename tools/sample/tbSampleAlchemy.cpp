#include "tbSampleAlchemy.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleItems.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

/// A hollow square of `size` pixels centred on the origin.
int32 AddBox(Writer& w, int32 size, uint32 colour, bool centred = true) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0u);
    for (int32 y = 0; y < size; ++y)
        for (int32 x = 0; x < size; ++x)
            if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) p.pixels[size_t(y * size + x)] = colour;
    return centred ? w.AddFrame(p, -size * 0.5f, -size * 0.5f) : w.AddFrame(p, 0.0f, -f32(size));
}

void AddLoop(Writer& w, const char* name, std::initializer_list<int32> frames) {
    const int32 s = w.AddSequence(name);
    for (int32 f : frames) w.AddSequenceFrame(s, f, 0.2f);
}

// The page's slots, in pixels from its origin (y up): the top row holds the tonic and three
// bomb parts, the lower row the burst and the arcana; the captions sit above their groups.
const struct {
    const char* name;
    f32 x, y;
} kNodes[] = {
    {"tonic_icon", -38.0f, 11.5f},  {"bomb_case", -22.0f, 11.5f},  {"bomb_powder", -6.0f, 11.5f},
    {"bomb_fuse", 10.0f, 11.5f},    {"burst_icon", -38.0f, -8.0f}, {"relic_icon", -22.0f, -8.0f},
    {"label_tonic", -46.0f, 22.0f}, {"label_bomb", -30.0f, 22.0f}, {"label_burst", -46.0f, 2.0f},
    {"label_arcana", -30.0f, 2.0f},
};

std::vector<uint8> InventoryBundle() {
    Writer w;
    const int32 slots = w.AddFrame(Writer::SolidPicture(96, 48, 0xff402818u), -56.0f, -30.0f);
    for (const auto& n : kNodes) w.AddFrameNode(slots, Node::Point(n.name, n.x, n.y));
    AddLoop(w, "slots", {slots});
    AddLoop(w, "slotsCover", {w.AddFrame(Writer::SolidPicture(96, 8, 0xff603020u), -56.0f, 26.0f)});
    // The bundle also holds the pictures of the alchemist's items.
    tbSampleItems::AddIconSequences("menus/devoveInventory.anb", &w, AddBox(w, 12, 0xff40c0f0u));
    return w.Build();
}

std::vector<uint8> NewFramesBundle() {
    Writer w;
    // The frames are drawn from their lower-left corner, as the menus place them.
    AddLoop(w, "frame", {AddBox(w, 16, 0xff30d0f0u, false), AddBox(w, 16, 0xff80f0ffu, false)});
    AddLoop(w, "arcanaFrame", {AddBox(w, 16, 0xfff0a040u, false)});
    return w.Build();
}

std::vector<uint8> ShowcaseBundle() {
    Writer w;
    const char* casings[] = {"caseBounce", "caseFloat", "caseLob", "caseOrbit", "caseDrop", "caseWire"};
    const char* fuses[] = {"fuseStandard", "fuseLong", "fuseQuick", "fuseImpact", "fuseRemote", "fuseSticky"};
    uint32 shade = 0x40;
    for (const char* name : casings) {
        AddLoop(w, name,
                {AddBox(w, 20, 0xff000000u | (shade << 8) | 0xc0u), AddBox(w, 18, 0xff000000u | (shade << 8))});
        shade += 0x20;
    }
    for (const char* name : fuses) {
        AddLoop(w, name, {AddBox(w, 6, 0xff000000u | (shade << 16) | 0xf0u)});
        shade = (shade + 0x18) & 0xff;
    }
    return w.Build();
}

// The touch page's slots and texts, in pixels from the screen's centre (y up).
const struct {
    const char* name;
    f32 x, y;
} kTouchNodes[] = {
    {"tonic", -120.0f, 40.0f},       {"case", -60.0f, 40.0f},        {"powder", 0.0f, 40.0f},
    {"fuse", 60.0f, 40.0f},          {"burst", -120.0f, -20.0f},     {"arcana", -60.0f, -20.0f},
    {"tonicCount", -108.0f, 28.0f},  {"infoIcon", -150.0f, -80.0f},  {"label_tonic", -135.0f, 60.0f},
    {"label_bomb", -75.0f, 60.0f},   {"label_burst", -135.0f, 0.0f}, {"label_arcana", -75.0f, 0.0f},
    {"label_info", -165.0f, -60.0f},
};

std::vector<uint8> TouchBundle() {
    Writer w;
    AddLoop(w, "subMenuBorder", {w.AddFrame(Writer::SolidPicture(168, 2, 0xff808080u), -84.0f, 1.0f)});
    AddLoop(w, "cursor", {AddBox(w, 16, 0xff00c0ffu)});
    AddLoop(w, "cursorArcana", {AddBox(w, 18, 0xff00c0ffu)});
    const int32 frames = w.AddFrame(Writer::SolidPicture(360, 200, 0xff281840u), -180.0f, -110.0f);
    for (const auto& n : kTouchNodes) w.AddFrameNode(frames, Node::Point(n.name, n.x, n.y));
    AddLoop(w, "bottomScreenFrames", {frames});
    AddLoop(w, "bottomScreenFramesCover", {w.AddFrame(Writer::SolidPicture(360, 24, 0xff402860u), -180.0f, 58.0f)});
    return w.Build();
}

}  // namespace

namespace tbSampleAlchemy {

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/menus", error) &&
           tbToolFiles::Write(folder + "/menus/devoveInventory.anb", InventoryBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/inventoryNEWFrames.anb", NewFramesBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/inventoryShowcase.anb", ShowcaseBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/inventoryTouchScreenDevove.anb", TouchBundle(), error);
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"hud_dvk_tonic", "Tonic"}, {"hud_dvk_bomb", "Bomb"}, {"hud_dvk_burst", "Burst"}, {"hud_dvk_arcana", "Arcana"}};
}

}  // namespace tbSampleAlchemy
