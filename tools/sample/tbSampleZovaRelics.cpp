#include "tbSampleZovaRelics.h"

#include <sys/stat.h>

#include "tbSampleDebris.h"
#include "tbSampleItems.h"
#include "tbSamplePlayer.h"
#include "tbSamplePrizeObjects.h"
#include "tbToolFiles.h"

namespace tbSampleZovaRelics {

namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSamplePlayer::AddLoop;

/// One shown frame of a sequence and the nodes of that entry alone.
struct Entry {
    int32 frame;
    f32 seconds;
    std::vector<Node> nodes;
};

void AddSteps(Writer& w, const char* name, const std::vector<Entry>& entries) {
    const int32 seq = w.AddSequence(name);
    for (const Entry& e : entries) {
        const int32 entry = w.AddSequenceFrame(seq, e.frame, e.seconds);
        for (const Node& n : e.nodes) w.AddEntryNode(seq, entry, n);
    }
}

/// A bundle of round frames of one colour, each named sequence two frames long.
std::vector<uint8> DiscBundle(uint32 colour, int32 size, const std::vector<const char*>& sequences,
                              bool worldBox = false) {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(size, colour), -size * 0.5f, -size * 0.5f);
    const int32 b =
        w.AddFrame(Writer::DiscPicture(size - 2, colour ^ 0x00303030u), -size * 0.5f + 1.0f, -size * 0.5f + 1.0f);
    if (worldBox) w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, size * 0.5f, size * 0.5f));
    for (const char* s : sequences) AddLoop(w, s, {a, b}, 0.1f);
    return w.Build();
}

std::vector<uint8> CourtierBundle(uint32 colour, bool bomb) {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(12, colour), -6.0f, -6.0f);
    const int32 b = w.AddFrame(Writer::DiscPicture(10, colour), -5.0f, -5.0f);
    AddLoop(w, "idle", {a, b}, 0.2f);
    AddLoop(w, "turn", {b, a}, 0.05f);
    AddLoop(w, "throw", {a, b, a}, 0.08f);
    AddLoop(w, "kiss", {b, a, b}, 0.1f);
    if (bomb) {
        const int32 ball = w.AddFrame(Writer::DiscPicture(6, 0xff303030u), -3.0f, -3.0f);
        const int32 lit = w.AddFrame(Writer::DiscPicture(6, 0xfff0f0f0u), -3.0f, -3.0f);
        // The bomb strikes with the whole ball.
        const std::vector<Node> strike = {Node::Rect("attack_collision", 0.0f, 0.0f, 3.0f, 3.0f)};
        AddLoop(w, "ballIntro", {ball, lit}, 0.05f, strike);
        AddLoop(w, "ballIdle", {ball}, 0.1f, strike);
        AddLoop(w, "ballFlash", {ball, lit}, 0.05f, strike);
    }
    return w.Build();
}

std::vector<uint8> LanceBundle() {
    Writer w;
    const int32 f = w.AddFrame(Writer::SolidPicture(32, 10, 0xffc0a040u), -16.0f, -5.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 0.0f, 16.0f, 5.0f));
    AddLoop(w, "idle", {f}, 0.2f, {Node::Rect("attack_collision", 8.0f, 0.0f, 8.0f, 5.0f)});
    return w.Build();
}

std::vector<uint8> ThroneBundle() {
    Writer w;
    const int32 low = w.AddFrame(Writer::SolidPicture(20, 12, 0xffa02080u), -10.0f, -12.0f);
    const int32 high = w.AddFrame(Writer::SolidPicture(20, 24, 0xffa02080u), -10.0f, -24.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 6.0f, 10.0f, 6.0f));
    AddLoop(w, "rise", {low, high}, 0.1f);
    AddLoop(w, "idle", {high}, 0.2f);
    return w.Build();
}

std::vector<uint8> RatBundle() {
    Writer w;
    const int32 body = w.AddFrame(Writer::DiscPicture(10, 0xff808080u), -5.0f, -10.0f);
    const int32 step = w.AddFrame(Writer::DiscPicture(9, 0xff808080u), -5.0f, -9.0f);
    const int32 bare = w.AddFrame(Writer::DiscPicture(8, 0xff606060u), -4.0f, -8.0f);
    const int32 orb = w.AddFrame(Writer::DiscPicture(6, 0xfff04040u), -3.0f, -3.0f);
    const int32 lit = w.AddFrame(Writer::DiscPicture(6, 0xfff0f0f0u), -3.0f, -3.0f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, 5.0f, 5.0f, 5.0f));
    // The rat strikes and is struck with its body; the orb, played on its own, with the orb.
    const Node bodyStruck = Node::Rect("defense_collision", 0.0f, 5.0f, 6.0f, 6.0f);
    const Node bodyStrike = Node::Rect("attack_collision", 0.0f, 5.0f, 5.0f, 5.0f);
    AddLoop(w, "move", {body, step}, 0.1f, {bodyStruck, bodyStrike});
    AddLoop(w, "jump", {step}, 0.1f, {bodyStruck, bodyStrike});
    AddLoop(w, "jumpNoOrb", {bare}, 0.1f, {bodyStruck});
    const Node orbStruck = Node::Rect("defense_collision", 0.0f, 0.0f, 3.0f, 3.0f);
    AddLoop(w, "flash", {orb, lit}, 0.05f, {orbStruck, Node::Rect("attack_collision", 0.0f, 0.0f, 3.0f, 3.0f)});
    return w.Build();
}

/// The relic icons as the item tables name them; the decree icons are among them.
std::vector<uint8> IconBundle() {
    Writer w;
    tbSampleItems::AddIconSequences(kIconsPath, &w, w.AddFrame(Writer::DiscPicture(8, 0xfff0c040u), -4.0f, -4.0f));
    return w.Build();
}

/// The bubble around the king, and the frog the pop throws out (a debris piece's frames).
std::vector<uint8> FrogBundle() {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(36, 0xfff0e0a0u), -18.0f, -18.0f);
    const int32 b = w.AddFrame(Writer::DiscPicture(34, 0xfff0d090u), -17.0f, -17.0f);
    AddLoop(w, "bubbleIntro", {a, b}, 0.1f);
    AddLoop(w, "bubbleIdle", {a}, 0.2f);
    AddLoop(w, "bubbleWobble", {b, a}, 0.1f);
    std::vector<int32> frog;
    for (int32 i = 0; i < tbSampleDebris::kMinFrames; ++i) {
        frog.push_back(w.AddFrame(Writer::DiscPicture(8 - i % 2, 0xff30c030u), -4.0f, -4.0f));
    }
    AddLoop(w, "frog", frog, 0.1f);
    tbSampleDebris::AddPieces(w, kFrogPath);
    return w.Build();
}

bool IsOnDisk(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

void AddKingSequences(Writer& w, const KingFrames& f) {
    const Node lunge = Node::Rect("attack_collision", 14.0f, 16.0f, 10.0f, 10.0f);
    const Node effect = Node::Bool("effect", true);
    const Node buffer = Node::Bool("bufferAttack", true);
    const Node cancel = Node::Bool("cancel", true);
    const Node rapid = Node::Bool("rapidCancel", true);
    for (const char* step : {"duelChallenge1", "duelChallenge2", "duelChallenge3"}) {
        AddSteps(w, step,
                 {{f.lean, 0.1f, {}},
                  {f.lean, 0.1f, {effect, lunge}},
                  {f.rest, 0.1f, {rapid, buffer}},
                  {f.rest, 0.1f, {cancel}}});
    }
    AddSteps(w, "throw",
             {{f.lean, 0.1f, {}}, {f.lean, 0.1f, {Node::Point("throw", 10.0f, 24.0f)}}, {f.rest, 0.1f, {}}});
    AddSteps(w, "throwJouster", {{f.lean, 0.1f, {Node::Point("throwJouster", 12.0f, 16.0f)}}, {f.rest, 0.2f, {}}});
    AddLoop(w, "proclamationIntro", {f.rest, f.lean}, 0.1f);
    AddLoop(w, "proclamationIdle", {f.lean}, 0.2f, {Node::Point("throw", 10.0f, 24.0f)});
    AddLoop(w, "proclamationOutro", {f.lean, f.rest}, 0.1f);
    AddSteps(w, "heartHammer",
             {{f.lean, 0.1f, {}},
              {f.spin, 0.1f, {}},
              {f.low, 0.1f, {Node::Bool("impact", true), Node::Rect("attack_collision", 16.0f, 8.0f, 10.0f, 10.0f)}},
              {f.low, 0.1f, {buffer, Node::Bool("jump", true)}},
              {f.rest, 0.1f, {}}});
    AddSteps(w, "decree",
             {{f.rest, 0.2f, {}}, {f.lean, 0.4f, {Node::Point("paper", 10.0f, 22.0f)}}, {f.rest, 0.6f, {}}});
    AddLoop(w, "bubbleIntro", {f.low, f.rest, f.lean}, 0.1f);
    AddLoop(w, "bubbleIdle", {f.rest}, 0.2f);
    AddLoop(w, "bubbleWobble", {f.rest, f.lean}, 0.1f);
    AddBladeSequences(w, f);
}

void AddBladeSequences(Writer& w, const KingFrames& f) {
    // The blade sub-weapons: the samurai charge outlasts its half second, so that the dash
    // starts while the stance still shows.
    const Node blade = Node::Rect("attack_collision", 14.0f, 14.0f, 14.0f, 8.0f);
    const Node ring = Node::Rect("attack_collision", 0.0f, 12.0f, 14.0f, 14.0f);
    const Node swipe = Node::Rect("attack_collision", 18.0f, 16.0f, 12.0f, 12.0f);
    AddSteps(w, "samuraiSlashIntro", {{f.low, 0.3f, {}}, {f.lean, 0.3f, {}}});
    AddLoop(w, "samuraiSlash", {f.lean, f.spin}, 0.05f, {blade});
    AddLoop(w, "samuraiSlashHit", {f.spin, f.lean}, 0.05f, {blade});
    AddLoop(w, "samuraiSlashEnd", {f.lean}, 0.1f, {blade});
    AddLoop(w, "samuraiSlashHop", {f.rest, f.lean, f.rest, f.rest}, 0.1f);
    AddLoop(w, "samuraiSlashOutro", {f.lean, f.rest, f.rest}, 0.1f);
    AddLoop(w, "spinSlashIntro", {f.low, f.spin}, 0.1f, {ring});
    AddLoop(w, "spinSlash", {f.spin, f.lean}, 0.05f, {ring});
    AddLoop(w, "spinSlashFall", {f.spin, f.low}, 0.05f, {ring});
    AddLoop(w, "spinSlashLand", {f.low, f.low, f.low, f.rest}, 0.1f);
    AddLoop(w, "superSpinIntro", {f.low, f.spin}, 0.1f);
    AddLoop(w, "superSpin", {f.spin, f.lean}, 0.05f, {ring});
    AddLoop(w, "superSpinDizzy", {f.rest, f.lean, f.rest, f.lean}, 0.15f);
    AddLoop(w, "capeCounterIntro", {f.low, f.rest}, 0.1f);
    AddLoop(w, "capeCounter", {f.rest}, 0.2f);
    AddLoop(w, "capeRoll", {f.spin, f.low, f.spin}, 0.1f);
    AddLoop(w, "capeUnfurl", {f.lean, f.rest, f.rest}, 0.1f);
    AddLoop(w, "fairyCatchIntro", {f.lean, f.lean, f.rest}, 0.1f, {swipe});
    AddLoop(w, "fairyCatchIdle", {f.rest, f.rest}, 0.1f);
    AddLoop(w, "fairyCatchRelease", {f.lean, f.rest, f.rest}, 0.1f);
    AddLoop(w, "tornadoIdle", {f.spin, f.low}, 0.05f);
    AddLoop(w, "tornadoIn", {f.spin, f.low, f.spin, f.low}, 0.1f);
    AddLoop(w, "tornadoOut", {f.low, f.spin, f.rest}, 0.1f);
}

/// The spin slash's effect frames and its shock: the shock strikes with its frame.
std::vector<uint8> SpinSlashEffectBundle() {
    Writer w;
    const int32 a = w.AddFrame(Writer::DiscPicture(20, 0xffe0f0ffu), -10.0f, -10.0f);
    const int32 b = w.AddFrame(Writer::DiscPicture(16, 0xffa0d0ffu), -8.0f, -8.0f);
    for (const char* s : {"spinSlashIntro", "spinSlash", "spinSlashFall", "spinSlashLand"}) AddLoop(w, s, {a, b}, 0.1f);
    AddLoop(w, "projectile", {b, a}, 0.05f, {Node::Rect("attack_collision", 0.0f, 0.0f, 8.0f, 16.0f)});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    const std::string f = folder + "/";
    const struct {
        const char* path;
        std::vector<uint8> data;
        bool shared;  // also made by another writer: written only when missing
    } files[] = {
        {kDecreeAttackPath, CourtierBundle(0xff2020e0u, true), false},
        {kDecreeHealPath, CourtierBundle(0xff20d040u, false), false},
        {kDecreeScrollPath, DiscBundle(0xfff0e0c0u, 10, {"decree"}), false},
        {kLancePath, LanceBundle(), false},
        {kThronePath, ThroneBundle(), false},
        {kBombRatPath, RatBundle(), false},
        {kBattleBombRatPath, RatBundle(), false},
        {kHammerPath, DiscBundle(0xfff04080u, 20, {"heartHammer"}), false},
        {kFrogPath, FrogBundle(), false},
        {kIconsPath, IconBundle(), true},
        {kBirdPath, DiscBundle(0xff40a0f0u, 16, {"idle"}, true), true},
        {kSpinPadPath, tbSamplePrizeObjects::SpinPadBundle(false), false},
        {kSpinSlashEffectPath, SpinSlashEffectBundle(), false},
        {kTopsyEffectPath, DiscBundle(0xfff0f080u, 24, {"Default"}), false},
        {kTopsyWhirlPath, DiscBundle(0xff80f0f0u, 28, {"topsyTurvyVFX"}), false},
        {kCapeDizadiPath, DiscBundle(0xffffa040u, 12, {"form", "spak"}), false},
        {kSplashPath, DiscBundle(0xff60a0ffu, 12, {"splash"}), true},
    };
    for (const auto& file : files) {
        const std::string path = f + file.path;
        if (file.shared && IsOnDisk(path)) continue;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, file.data, error)) return false;
    }
    return true;
}

}  // namespace tbSampleZovaRelics
