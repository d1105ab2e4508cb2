// The music parameters the event project exposes; the sound manager keeps the table for
// the game's music code.
#include "framework/SoundTables.h"

const SoundMusicParameter g_soundMusicParameters[kSoundMusicParameterCount] = {
    {"SOUND_MUSIC_VILLAGE_SONGSCROLL_BAR_INTERIOR", 0x13012621u, 0},         // 0
    {"SOUND_MUSIC_VILLAGE_ARMOR_SONGSCROLL_SHOP_INTERIOR", 0xBC60A364u, 0},  // 1
    {"SOUND_MUSIC_VILLAGE_ALT_INTERIOR", 0xEDF1E0D8u, 0},                    // 2
    {"SOUND_MUSIC_VILLAGE_ARMOR_SONGSCROLL_MAIN_INTERIOR", 0xC7520EF7u, 0},  // 3
    {"SOUND_MUSIC_VILLAGE_ARMOR_INTERIOR", 0x91B69019u, 0},                  // 4
    {"SOUND_MUSIC_VILLAGE_SONGSCROLL_SHOP_INTERIOR", 0x9181149Fu, 0},        // 5
    {"SOUND_MUSIC_SP_ARENA_R1_SPEEDUP", 0x0ABC3A70u, 0},                     // 6
    {"SOUND_MUSIC_VILLAGE_SONGSCROLL_MAIN_INTERIOR", 0xA132A50Cu, 0},        // 7
    {"SOUND_MUSIC_SP_ARENA_R2_SPEEDUP", 0x0BD31D34u, 0},                     // 8
    {"SOUND_MUSIC_TOWER_4_SCONCE_LEVEL", 0xEFFE0984u, 0},                    // 9
    {"SOUND_MUSIC_VILLAGE_INTERIOR", 0x0D2D2D23u, 0},                        // 10
    {"SOUND_MUSIC_SP_ARENA_R3_SPEEDUP", 0x20961D2Cu, 0},                     // 11
};
