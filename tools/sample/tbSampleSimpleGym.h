#pragma once

#include <string>

/// The simple gym of the sample data ("levels/gyms/simple_gym", the developer menu's
/// "Gyms|Simple#Gym"): ground, a player start and a storm room. A lightning area over the whole
/// room darkens its "BLACKLAYER" (the ground and the hills, drawn black) and lights its
/// "WHITELAYER" and "WHITELAYER1" (the sky and the clouds) when it strikes; a grave stone in the
/// room carries a lightning flash, so its sprite turns black with the scenery. Two sky rooms
/// follow on the right: entering the first clears the weather layers ("clearrain") and its
/// "clouds" object darkens the sky layer "BG" through its palette swaps 1-7; in the second a
/// "rain" object shows the rain layers one by one as the camera passes it. The storm room is
/// also the arena: a screen shake border of every kind stands round it and shows while the
/// camera shakes (the first hero's fireball shakes it). The light room on the far right has a
/// layer whose palette cycles ("BG_CYCLE") with a palette light that sends its colour to the
/// controller lights, and the five boss backdrop layers "bossBG1".."bossBG5", three palette
/// swaps each, for a palette-lit flash.
namespace tbSampleSimpleGym {

constexpr const char* kLevelPath = "levels/gyms/simple_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/simple_gym.ltb";

enum Layer : int {
    kLayer_Main = 0,
    kLayer_Sky,
    kLayer_Hills,
    kLayer_Clouds,
    kLayer_WeatherSky,
    kLayer_Rain1,
    kLayer_Rain6 = kLayer_Rain1 + 5,
    kLayer_Cycle,
    kLayer_Boss1,
    kLayer_Boss5 = kLayer_Boss1 + 4,
    kLayerCount
};
extern const char* const kLayerNames[kLayerCount];

/// The tile colours (red in the lowest byte), which a test looks for on screen.
constexpr unsigned kGroundColor = 0xff40a060u;
constexpr unsigned kSkyColor = 0xff603020u;
constexpr unsigned kHillColor = 0xff308050u;
constexpr unsigned kCloudColor = 0xffb0b0b0u;
constexpr unsigned kRainColor = 0xffe0a070u;
/// "BG" in its own colours (swap 0) and darkened by each swap up to 7.
constexpr unsigned kWeatherSkyColors[8] = {0xffe0c080u, 0xffc8ac72u, 0xffb09864u, 0xff988456u,
                                           0xff807048u, 0xff685c3au, 0xff50482cu, 0xff38341eu};
/// Left edges of the two sky rooms (world units).
constexpr float kCloudRoomLeft = 20.0f;
constexpr float kRainRoomLeft = 60.0f;
/// Left edge of the light room.
constexpr float kLightRoomLeft = 100.0f;
/// The cycling layer's palette: column 0 stays, columns 1-7 cycle (the tile shows column 1 on).
constexpr unsigned kCycleColors[8] = {0xff000000u, 0xff2020e0u, 0xff20a0e0u, 0xff20e0e0u,
                                      0xff20e020u, 0xffe0e020u, 0xffe02020u, 0xffe020e0u};
/// How far the cycle moves per second, in shares of the palette's width.
constexpr float kCycleSpeed = 0.5f;
/// A boss backdrop layer's own colour and its three swaps, each brighter.
constexpr unsigned kBossBGColors[4] = {0xff402020u, 0xff704040u, 0xffa07070u, 0xffd0a0a0u};

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleSimpleGym
