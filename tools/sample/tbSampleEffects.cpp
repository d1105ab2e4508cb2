#include "tbSampleEffects.h"

#include <sys/stat.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/AnimEffectTable.h"
#include "effects/Explosion.h"
#include "effects/SpakEffectTable.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbToolFiles.h"

namespace tbSampleEffects {

namespace {

using Writer = tbAnbBundleWriter;

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

uint32 ColourOf(const std::string& path) {
    uint32 h = 2166136261u;
    for (char c : path) h = (h ^ uint8(c)) * 16777619u;
    return 0xff000000u | (h & 0x00ffffffu) | 0x00404040u;
}

Writer::Picture Disc(int32 size, int32 radius, uint32 colour) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const f32 c = (size - 1) * 0.5f;
    for (int32 y = 0; y < size; ++y) {
        for (int32 x = 0; x < size; ++x) {
            if ((x - c) * (x - c) + (y - c) * (y - c) <= f32(radius * radius)) p.pixels[size_t(y * size + x)] = colour;
        }
    }
    return p;
}

/// A digit as a 5 x 7 seven-segment figure, scaled up 2.
Writer::Picture Digit(int32 digit, uint32 colour) {
    static const uint8 kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const uint8 s = kSegments[digit];
    Writer::Picture p = Writer::SolidPicture(10, 14, 0);
    auto fill = [&](int32 x0, int32 y0, int32 x1, int32 y1) {
        for (int32 y = y0; y <= y1; ++y)
            for (int32 x = x0; x <= x1; ++x) p.pixels[size_t(y * 10 + x)] = colour;
    };
    if (s & 0x01) fill(1, 0, 8, 1);
    if (s & 0x02) fill(8, 0, 9, 6);
    if (s & 0x04) fill(8, 7, 9, 13);
    if (s & 0x08) fill(1, 12, 8, 13);
    if (s & 0x10) fill(0, 7, 1, 13);
    if (s & 0x20) fill(0, 0, 1, 6);
    if (s & 0x40) fill(1, 6, 8, 7);
    return p;
}

int32 Centred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

void AddShrinking(Writer& w, const char* name, uint32 colour) {
    const int32 s = w.AddSequence(name);
    for (int32 i = 0; i < kEffectFrames; ++i)
        w.AddSequenceFrame(s, Centred(w, Disc(16, 7 - 2 * i, colour)), kEffectFrameSeconds);
}

std::vector<uint8> Digits(const char* sequence, bool signs, uint32 colour) {
    Writer w;
    const int32 s = w.AddSequence(sequence);
    for (int32 d = 0; d < 10; ++d) w.AddSequenceFrame(s, Centred(w, Digit(d, colour)), 1.0f);
    if (signs) {
        Writer::Picture minus = Writer::SolidPicture(10, 14, 0);
        for (int32 x = 1; x < 9; ++x) minus.pixels[size_t(6 * 10 + x)] = minus.pixels[size_t(7 * 10 + x)] = colour;
        w.AddSequenceFrame(w.AddSequence("Minus"), Centred(w, minus), 1.0f);
        Writer::Picture times = Writer::SolidPicture(10, 14, 0);
        for (int32 i = 1; i < 9; ++i)
            times.pixels[size_t((i + 2) * 10 + i)] = times.pixels[size_t((i + 2) * 10 + 9 - i)] = colour;
        w.AddSequenceFrame(w.AddSequence("Multiply"), Centred(w, times), 1.0f);
    }
    return w.Build();
}

std::vector<uint8> Creature() {
    Writer w;
    const uint32 colour = 0xff60a0e0u;
    AddShrinking(w, "wings", colour);
    AddShrinking(w, "wingsFall", 0xff4080c0u);
    w.AddSequenceFrame(w.AddSequence("wingsDown"), Centred(w, Disc(16, 6, 0xff2060a0u)), 0.1f);
    // The same bundle is the winged hog NPC on the airship's ledge.
    for (const char* name : {"idle", "walk", "talk", "bashed", "teeter", "fly", "land", "idleHappy", "fallNoWings"})
        AddShrinking(w, name, colour);
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, 0.0f, kCreatureHalfW, kCreatureHalfH));
    return w.Build();
}

/// A blast: a disc that grows and fades over kExplosionFrames frames, each with the attack
/// rectangle the explosion strikes with.
void AddExplosion(Writer& w, const char* name, uint32 colour) {
    const int32 s = w.AddSequence(name);
    for (int32 i = 0; i < kExplosionFrames; ++i) {
        const int32 frame = Centred(w, Disc(2 * kExplosionHalf, kExplosionHalf - 6 + 2 * i, colour));
        w.AddFrameNode(frame, Writer::Node::Rect("attack_collision", 0.0f, 0.0f, kExplosionHalf, kExplosionHalf));
        w.AddSequenceFrame(s, frame, kExplosionFrameSeconds);
    }
}

/// The smoke bomb's cloud: "intro", "idle" (a loop) and "outro".
std::vector<uint8> SmokeCloud() {
    Writer w;
    const uint32 colour = 0xffb0b0b0u;
    AddShrinking(w, "intro", colour);
    const int32 idle = w.AddSequence("idle");
    for (int32 i = 0; i < 2; ++i) w.AddSequenceFrame(idle, Centred(w, Disc(32, 14 - i, colour)), 0.1f);
    AddShrinking(w, "outro", 0xff909090u);
    return w.Build();
}

std::vector<uint8> Loop(const char* sequence, int32 frames, uint32 colour) {
    Writer w;
    const int32 s = w.AddSequence(sequence);
    for (int32 i = 0; i < frames; ++i) w.AddSequenceFrame(s, Centred(w, Disc(12, 5 - i, colour)), 0.1f);
    return w.Build();
}

/// The challenge screen's medals: "medal" with frame 0 unlit and 1 gold, and the new clear's
/// "gold" shine, which the sparkles around the medal also play.
std::vector<uint8> ChallengeMedals() {
    Writer w;
    const int32 unlit = Centred(w, Disc(16, 7, 0xff606060u));
    const int32 gold = Centred(w, Disc(16, 7, 0xff30c0ffu));
    const int32 medal = w.AddSequence("medal");
    w.AddSequenceFrame(medal, unlit, 1.0f);
    w.AddSequenceFrame(medal, gold, 1.0f);
    const int32 shine = w.AddSequence("gold");
    for (int32 i = 0; i < 3; ++i) w.AddSequenceFrame(shine, Centred(w, Disc(16, 7 - i, 0xff60e0ffu)), 0.1f);
    w.AddSequenceFrame(shine, gold, 0.1f);
    return w.Build();
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    std::map<std::string, std::vector<uint8>> special = {
        {"NPCs/kinesk.anb", Creature()},
        {"effects/musicNote.anb", Loop("Default", 2, 0xff40e0ffu)},
        {"effects/moneyNums.anb", Digits("Default", true, 0xff30d0ffu)},
        {"objects/Checkpoint.anb", Digits("nums", false, 0xffffffffu)},
        {"HUD/timeClockHUD.anb", Loop("Default", 1, 0xffe0e0e0u)},
        {"HUD/challengeHUD.anb", ChallengeMedals()},
        {"playerDevove/smokeBombPoof.anb", SmokeCloud()},
        {"effects/slideSpark.anb", Loop("idle", 2, 0xffffe060u)},
        // A diver's breath and the wind rooms' blown leaves.
        {"effects/oxyBubble.anb", Loop("Default", 1, 0xffc0f0ffu)},
        {"effects/leaves.anb", Loop("leaves", 2, 0xff50b030u)},
    };
    // Every bundle the tables name, with the sequences they play from it.
    std::map<std::string, std::set<std::string>> bundles;
    for (int32 type = 0; type < AnimEffectTable::kRowCount; ++type) {
        const AnimEffectRow* row = AnimEffectTable::GetRow(type);
        bundles[row->bundle].insert(row->sequence);
    }
    for (int32 kind = 0; kind < SpakEffectTable::kRowCount; ++kind) {
        const SpakEffectRow* row = SpakEffectTable::GetRow(kind);
        bundles[row->bundle].insert(row->sequence);
    }
    bundles["effects/pickupSparkle.anb"].insert("sparkle");
    // The king's spin landings break blocks with a spark of the down-thrust bundle.
    bundles["effects/downThrustSpak.anb"].insert("blockBreakZVK");
    // The reaper's stomps break blocks with its plain spark; his wall kick pushes off with a flip.
    bundles["effects/downThrustSpak.anb"].insert("blockBreak");
    bundles["effects/flipSpak.anb"].insert("wallKickOut");
    // The alchemist's bombs burst their bubble casing when it pops.
    bundles["effects/bubbleBurst.anb"].insert("bubble_burst");
    // A warp's streak, drawn along one of five headings (the other three mirror them).
    for (const char* heading : {"side", "angleUp", "up", "angleDown", "down"})
        bundles["effects/warpTransition.anb"].insert(heading);
    // The mole minions' shots flash at the muzzle; the village cauldron splashes as a bomb drops in.
    bundles["objects/muzzleFlash.anb"].insert("muzzleFlashSmall");
    bundles["levels/tilesets_v2/only_village/animatedTiles/vudiCauldron.anb"].insert("splash");
    // The rappel guest's chasm platform, facing either side.
    bundles["objects/chasmPlatform.anb"].insert("Default");
    bundles["objects/chasmPlatform.anb"].insert("left");
    // The splash screen's sparkles play their own opening.
    bundles["effects/pickupSparkle.anb"].insert("sparkleIn");
    // The looks the particle presets draw their particles from.
    for (const auto& look :
         std::vector<std::pair<const char*, const char*>>{{"effects/pickupSparkleParticle.anb", "sparkle"},
                                                          {"effects/zadorazirOdaderEffects.anb", "floorPiece"},
                                                          {"effects/sweatParticle.anb", "sweat"},
                                                          {"battle/respawnStars.anb", "credits"},
                                                          {"objects/snowflake.anb", "snowflake"},
                                                          {"cards/lightningBall.anb", "lightningWarn"}}) {
        bundles[look.first].insert(look.second);
    }
    // The explosion table's blasts, each with its attack rectangle. The component bomb's bundle
    // belongs to the alchemist's writer, which also gives it the chain's stages.
    std::map<std::string, std::set<std::string>> blasts;
    for (int32 type = 0; type < Explosion::kTypeCount; ++type) {
        const ExplosionRow* row = Explosion::GetRow(type);
        if (std::string(row->bundle) == kComponentBundle) continue;
        // A sequence an effect also plays keeps the effect's shape.
        const auto played = bundles.find(row->bundle);
        if (played != bundles.end() && played->second.count(row->sequence)) continue;
        blasts[row->bundle].insert(row->sequence);
    }
    for (const auto& entry : special) bundles[entry.first];
    for (const auto& entry : blasts) bundles[entry.first].insert(entry.second.begin(), entry.second.end());

    for (const auto& entry : bundles) {
        const std::string path = folder + "/" + entry.first;
        if (Exists(path)) continue;
        if (!tbToolFiles::MakeDirsFor(folder + "/" + entry.first, error)) return false;
        std::vector<uint8> data;
        auto found = special.find(entry.first);
        if (found != special.end()) {
            data = found->second;
        } else {
            Writer w;
            const auto blast = blasts.find(entry.first);
            for (const std::string& sequence : entry.second) {
                const uint32 colour = ColourOf(entry.first + sequence);
                if (blast != blasts.end() && blast->second.count(sequence))
                    AddExplosion(w, sequence.c_str(), colour);
                else
                    AddShrinking(w, sequence.c_str(), colour);
            }
            tbSampleDebris::AddPieces(w, entry.first);
            data = w.Build();
        }
        if (!tbToolFiles::Write(path, data, error)) return false;
    }
    return true;
}

}  // namespace tbSampleEffects
