#include "tbSampleHero.h"

#include <functional>

#include "tbAnbBundleWriter.h"
#include "tbSamplePlayer.h"
#include "tbToolFiles.h"

namespace tbSampleHero {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

constexpr f32 kPixelsPerUnit = 10.0f;
constexpr uint32 kBody = 0xffd08030u;
constexpr uint32 kBlade = 0xffe0e0e0u;
constexpr uint32 kGlow = 0xff30a0ffu;

/// The knight with his blade held at `bladeRow` (from the top; -1 none) reaching `reach`
/// pixels ahead of him.
Writer::Picture Pose(int32 bladeRow, int32 reach, uint32 tint) {
    return tbSamplePlayer::HeroPose({kBody, kBlade, 3, 8}, bladeRow, reach, tint);
}

/// A round shot or burst of `size` pixels.
Writer::Picture Ball(int32 size, uint32 colour) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const f32 r = size * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            const f32 dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

int32 Standing(Writer& w, const Writer::Picture& p) { return tbSamplePlayer::AddStandingFrame(w, p); }

/// A move of frames played once: a wind-up, then `strike` frames whose attack box reaches
/// `reachUnits` ahead at `heightUnits`, then a recovery with the "cancel" node.
void AddMove(Writer& w, const char* name, int32 windUp, int32 strike, int32 recover, f32 seconds, f32 reachUnits,
             f32 heightUnits, const std::vector<Node>& strikeNodes = {}) {
    const int32 s = w.AddSequence(name);
    const Node box = Node::Rect("attack_collision", reachUnits * 0.5f * kPixelsPerUnit, heightUnits * kPixelsPerUnit,
                                reachUnits * 0.5f * kPixelsPerUnit, 0.8f * kPixelsPerUnit);
    w.AddSequenceFrame(s, windUp, seconds);
    for (int32 i = 0; i < 2; ++i) {
        const int32 e = w.AddSequenceFrame(s, strike, seconds);
        w.AddEntryNode(s, e, box);
        for (const Node& n : strikeNodes) w.AddEntryNode(s, e, n);
    }
    const int32 last = w.AddSequenceFrame(s, recover, seconds);
    w.AddEntryNode(s, last, Node::Bool("cancel", true));
}

using tbSamplePlayer::AddLoop;

void AddBodyNodes(Writer& w) { tbSamplePlayer::AddHeroDefenseBox(w); }

std::vector<uint8> MainBundle(uint32 tint) {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    AddBodyNodes(w);
    const int32 up = Standing(w, Pose(2, 0, tint));
    const int32 out = Standing(w, Pose(14, 14, tint));
    const int32 low = Standing(w, Pose(26, 10, tint));
    const int32 down = Standing(w, Pose(29, 0, tint));
    const int32 glow = Standing(w, Pose(14, 4, tint ^ kGlow));
    AddMove(w, "digSlash", up, low, up, 1.0f / 15.0f, 2.4f, 0.6f);
    AddMove(w, "ladderSlash", up, out, up, 1.0f / 15.0f, 2.4f, 1.8f);
    AddMove(w, "chargeSlashRelease", glow, out, up, 1.0f / 12.0f, 3.2f, 1.6f);
    AddMove(w, "swing", up, out, up, 1.0f / 15.0f, 2.8f, 1.6f, {Node::Point("projectile", 48.0f, 16.0f)});
    AddMove(w, "swing2", low, out, low, 1.0f / 15.0f, 2.8f, 1.2f, {Node::Point("projectile", 48.0f, 12.0f)});
    AddMove(w, "swing3", up, low, low, 2.0f / 15.0f, 3.2f, 1.0f, {Node::Point("projectile", 48.0f, 8.0f)});
    const Node thrustBox = Node::Rect("attack_collision", 0.0f, -2.0f, 6.0f, 4.0f);
    AddLoop(w, "downThrust", {down}, 0.1f, {thrustBox});
    AddLoop(w, "chargeSlashIdle", {glow, up}, 0.1f);
    AddLoop(w, "chargeSlashInchRight", {glow, out}, 0.1f);
    AddLoop(w, "chargeSlashInchLeft", {glow, low}, 0.1f);
    AddLoop(w, "chargeSlashFall", {glow}, 0.1f);
    for (const char* flip : {"flip1", "flip2", "flip3", "flip4", "flip4Intro"}) AddLoop(w, flip, {up, down}, 0.1f);
    AddLoop(w, "celebrate", {up, out, up}, 0.2f);
    for (const char* look : {"inchOutLookUp", "idleLookUp", "runReachUp", "jumpRiseReachUp", "jumpFallReachUp"}) {
        AddLoop(w, look, {up}, 0.1f);
    }
    // Holding the fallen companion through the reunion words.
    for (const char* hold : {"holdingReriruVovade1", "holdingReriruVovade2", "holdingReriruVovade3"}) {
        AddLoop(w, hold, {down, up}, 0.2f);
    }
    // The relic poses, with the points their objects leave from.
    AddLoop(w, "wandShoot", {up, out, out}, 0.1f, {Node::Point("projectile_point", 40.0f, 24.0f)});
    AddLoop(w, "itemThrow", {up, out, out}, 0.1f,
            {Node::Point("bowl_point", 24.0f, 32.0f), Node::Point("throw_point", 32.0f, 28.0f),
             Node::Point("anchor_throw", 24.0f, 40.0f)});
    AddLoop(w, "rotorDagger", {out, low}, 0.05f, {Node::Rect("attack_collision", 24.0f, 24.0f, 24.0f, 16.0f)});
    AddLoop(w, "rotorDaggerOutro", {up, down}, 0.15f);
    AddLoop(w, "gritKnucklesR", {up, out, out}, 0.1f, {Node::Rect("attack_collision", 32.0f, 24.0f, 16.0f, 12.0f)});
    AddLoop(w, "gritKnucklesL", {up, low, low}, 0.1f, {Node::Rect("attack_collision", 32.0f, 24.0f, 16.0f, 12.0f)});
    AddLoop(w, "fishingRodIntro", {up, out}, 0.1f, {Node::Point("fishingLineOrigin", 56.0f, 40.0f)});
    AddLoop(w, "fishingRodIdle", {out}, 0.2f, {Node::Point("fishingLineOrigin", 56.0f, 40.0f)});
    AddLoop(w, "phaseOutIntro", {up, glow}, 0.1f);
    AddLoop(w, "phaseOutIdle", {glow}, 0.2f);
    AddLoop(w, "hornBlowIntro", {up, glow}, 0.1f);
    AddLoop(w, "hornBlow", {glow, up}, 0.1f, {Node::Rect("attack_collision", 0.0f, 24.0f, 64.0f, 48.0f)});
    AddLoop(w, "hornBlowSmall", {glow, up}, 0.1f, {Node::Rect("attack_collision", 0.0f, 24.0f, 40.0f, 32.0f)});
    AddLoop(w, "drink", {up, glow, up}, 0.2f);
    return w.Build();
}

std::vector<uint8> BrawlerBundle(uint32 tint) {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    AddBodyNodes(w);
    const uint32 brawler = tint ^ 0x00404040u;
    const int32 fist = Standing(w, Pose(12, 6, brawler));
    const int32 jab = Standing(w, Pose(12, 14, brawler));
    const int32 boot = Standing(w, Pose(24, 16, brawler));
    const int32 guard = Standing(w, Pose(-1, 0, brawler));
    AddMove(w, "punchR", guard, jab, fist, 1.0f / 15.0f, 2.0f, 1.8f);
    AddMove(w, "punchL", guard, jab, fist, 1.0f / 15.0f, 2.0f, 1.6f);
    const Node motion = Node::Bool("motion", true);
    AddMove(w, "bigPunch", guard, jab, fist, 2.0f / 15.0f, 3.2f, 1.8f, {motion});
    AddMove(w, "bigBoot", guard, boot, fist, 2.0f / 15.0f, 3.2f, 0.8f, {motion});
    AddMove(w, "ladderPunch", guard, jab, fist, 1.0f / 15.0f, 2.0f, 1.8f);
    AddMove(w, "shoulderBash", guard, fist, guard, 2.0f / 15.0f, 1.6f, 1.4f);
    AddMove(w, "ramHorns", guard, jab, guard, 2.0f / 15.0f, 2.4f, 1.8f);
    AddLoop(w, "gorvinDrop", {boot}, 0.1f, {Node::Rect("attack_collision", 0.0f, -2.0f, 8.0f, 4.0f)});
    AddLoop(w, "poseFull", {guard, fist}, 0.2f);
    return w.Build();
}

std::vector<uint8> ChaosBundle(uint32 tint) {
    Writer w;
    AddBodyNodes(w);
    const int32 shot = w.AddFrame(Ball(12, 0xff2040ffu ^ tint), -6.0f, -6.0f);
    const int32 burst = w.AddFrame(Ball(24, 0xff60a0ffu ^ tint), -12.0f, -12.0f);
    const Node shotBox = Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f);
    AddLoop(w, "fireball", {shot}, 0.1f, {shotBox});
    AddLoop(w, "fireballExplode", {burst, shot}, 0.1f);
    AddLoop(w, "gorvinDropLand", {burst}, 0.1f, {Node::Rect("attack_collision", 0.0f, 0.0f, 24.0f, 12.0f)});
    AddLoop(w, "idle", {shot}, 0.1f);
    return w.Build();
}

/// The thrown anchor: a spinning hook.
std::vector<uint8> AnchorBundle() {
    Writer w;
    const int32 hook = w.AddFrame(Ball(10, 0xff909098u), -5.0f, -5.0f);
    const int32 turned = w.AddFrame(Ball(8, 0xffb0b0b8u), -4.0f, -4.0f);
    AddLoop(w, "idle", {hook, turned}, 0.08f, {Node::Rect("attack_collision", 0.0f, 0.0f, 5.0f, 5.0f)});
    return w.Build();
}

/// The trundle cog: a closed box, the geared cart rolling, and the puff it unfolds in.
std::vector<uint8> TrundleCogBundle() {
    Writer w;
    const int32 box = w.AddFrame(Writer::SolidPicture(12, 12, 0xff806040u), -6.0f, -6.0f);
    const int32 cart = w.AddFrame(Writer::SolidPicture(16, 16, 0xffa08050u), -8.0f, -8.0f);
    const int32 turned = w.AddFrame(Writer::SolidPicture(16, 14, 0xffb09060u), -8.0f, -7.0f);
    const int32 puff = w.AddFrame(Ball(16, 0xffe0e0e0u), -8.0f, -8.0f);
    AddLoop(w, "box", {box}, 0.1f, {Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f)});
    const Node cartBoxes[] = {Node::Rect("attack_collision", 0.0f, 0.0f, 8.0f, 8.0f),
                              Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f)};
    AddLoop(w, "move", {cart, turned}, 0.1f, {cartBoxes[0], cartBoxes[1]});
    AddLoop(w, "poof", {puff, box}, 0.1f);
    return w.Build();
}

/// The chaos orb and the tail sprite its trail copies show.
std::vector<uint8> ChaosOrbBundle() {
    Writer w;
    const int32 orb = w.AddFrame(Ball(10, 0xffa040ffu), -5.0f, -5.0f);
    const int32 tail = w.AddFrame(Ball(8, 0xff8030c0u), -4.0f, -4.0f);
    AddLoop(w, "orb", {orb}, 0.1f, {Node::Rect("attack_collision", 0.0f, 0.0f, 5.0f, 5.0f)});
    AddLoop(w, "tail", {tail}, 0.1f);
    return w.Build();
}

/// The reaper's rebound stone: its glow and a three-frame burst the afterimages also show.
std::vector<uint8> ReboundStoneBundle() {
    Writer w;
    const int32 stone = w.AddFrame(Ball(12, 0xff60ffa0u), -6.0f, -6.0f);
    const int32 b0 = w.AddFrame(Ball(12, 0xff80ffc0u), -6.0f, -6.0f);
    const int32 b1 = w.AddFrame(Ball(16, 0xffa0ffd0u), -8.0f, -8.0f);
    const int32 b2 = w.AddFrame(Ball(20, 0xffc0ffe0u), -10.0f, -10.0f);
    const Node boxes[] = {Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f),
                          Node::Rect("defense_collision", 0.0f, 0.0f, 6.0f, 6.0f)};
    AddLoop(w, "idle", {stone}, 0.1f, {boxes[0], boxes[1]});
    AddLoop(w, "burst", {b0, b1, b2}, 0.05f);
    return w.Build();
}

/// The Midas coin: a gold coin turning edge-on and back ("spin", and "spinJPN" with a red
/// mark for that edition), and the puff it leaves in ("poof", once).
std::vector<uint8> MidasCoinBundle() {
    Writer w;
    const Node boxes[] = {Node::Rect("attack_collision", 0.0f, 6.0f, 6.0f, 6.0f),
                          Node::Rect("defense_collision", 0.0f, 6.0f, 6.0f, 6.0f)};
    std::vector<int32> spin, spinJpn;
    for (int32 width : {12, 8, 3, 8}) {
        spin.push_back(w.AddFrame(Writer::SolidPicture(width, 12, 0xffffd040u), -width * 0.5f, -12.0f));
        Writer::Picture marked = Writer::SolidPicture(width, 12, 0xffffd040u);
        marked.pixels[size_t(6 * width + width / 2)] = 0xffe02020u;
        spinJpn.push_back(w.AddFrame(marked, -width * 0.5f, -12.0f));
    }
    AddLoop(w, "spin", spin, 0.05f, {boxes[0], boxes[1]});
    AddLoop(w, "spinJPN", spinJpn, 0.05f, {boxes[0], boxes[1]});
    AddLoop(w, "poof",
            {w.AddFrame(Ball(14, 0xffe0e0e0u), -7.0f, -12.0f), w.AddFrame(Ball(8, 0xfff0f0f0u), -4.0f, -8.0f)}, 0.1f);
    return w.Build();
}

struct Output {
    const char* path;
    int32 kind;
    uint32 tint;
};
constexpr Output kOutputs[] = {
    {"player/GorvinRuzeze.anb", kKind_Main, 0u},
    {"player/GorvinRuzezeBSwap.anb", kKind_Main, 0x00302000u},
    {"player/GorvinRuzezeFArm.anb", kKind_Main, 0x00003030u},
    {"player/GorvinRuzezeFish.anb", kKind_Main, 0x00300030u},
    {"player/GorvinRuzezeCampfire.anb", kKind_Main, 0x00101010u},
    {"player/zareCombat.anb", kKind_Brawler, 0u},
    {"player/zareCombatBSwap.anb", kKind_Brawler, 0x00302000u},
    {"player/GorvinChaos.anb", kKind_Chaos, 0u},
    {"player/GorvinChaosBSwap.anb", kKind_Chaos, 0x00302000u},
    {"player/GorvinChaosFArm.anb", kKind_Chaos, 0x00003030u},
    {"player/GorvinChaosFish.anb", kKind_Chaos, 0x00300030u},
};

}  // namespace

std::vector<uint8> Bundle(int32 kind, uint32 tint) {
    switch (kind) {
        case kKind_Brawler: return BrawlerBundle(tint);
        case kKind_Chaos: return ChaosBundle(tint);
        default: return MainBundle(tint);
    }
}

std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const Output& o : kOutputs) paths.push_back(o.path);
    return paths;
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDir(folder + "/player", error)) return false;
    for (const Output& o : kOutputs) {
        if (!tbToolFiles::Write(folder + "/" + o.path, Bundle(o.kind, o.tint), error)) return false;
    }
    return tbToolFiles::Write(folder + "/player/anchor.anb", AnchorBundle(), error) &&
           tbToolFiles::Write(folder + "/player/trundleCog.anb", TrundleCogBundle(), error) &&
           tbToolFiles::Write(folder + "/player/chaosOrb.anb", ChaosOrbBundle(), error) &&
           tbToolFiles::Write(folder + "/player/midasCoin.anb", MidasCoinBundle(), error) &&
           tbToolFiles::MakeDir(folder + "/playerDevedid", error) &&
           tbToolFiles::Write(folder + "/playerDevedid/reboundStone.anb", ReboundStoneBundle(), error);
}

}  // namespace tbSampleHero
