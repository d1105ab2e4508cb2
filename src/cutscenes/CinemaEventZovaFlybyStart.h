#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class HesmalinNPC;
class tbGameCamera;
class tbCameraShakeRandom;

/// The airship start of the king's ending: the sky turns green over the ship, the rain sets
/// in, the hesmalin rises laughing out of the storm and shatters the deck, the camera pans the
/// whole ship after her glide, the hat shop (when the map showed it) slides and falls away,
/// and the level changes to the card house by itself.
class CinemaEventZovaFlybyStart : public CinemaEventZova {
public:
    static constexpr int32 kRainLayers = 5;
    static constexpr int32 kColourSteps = 7;
    static constexpr f32 kColourStepTime = 0.6f;
    static constexpr f32 kRainStepTime = 0.5f;
    static constexpr f32 kRainFrom = 3.6f;
    static constexpr uint32 kSkyStart = 0xff3b1222u, kSkyEnd = 0xff00b800u;
    /// The bit of `uMapEncounterFlags` that puts the hat shop into the scene.
    static constexpr uint32 kHatShopFlag = 0x800;
    static constexpr f32 kSlideDistance = 11.0f;

    CinemaEventZovaFlybyStart(gkEnv* env, CameraController* controller);
    ~CinemaEventZovaFlybyStart() override;

    /// Shows or hides "BGSpaceRain1" to "BGSpaceRain5" for index 0 to 4.
    void SetRainLayerVisible(int32 index, bool visible);
    /// The component type of the helmsman's behaviour, by which the scene finds it.
    static int32 HelmsmanBehaviorTypeId();

    int32 GetColourSteps() const { return m_colourSteps; }
    int32 GetRainCount() const { return m_rainCount; }
    HesmalinNPC* GetHesmalin() const;
    const tbVector3& GetHatShopOffset() const { return m_hatOffset; }
    f32 GetSlideDistance() const { return m_slideDistance; }

protected:
    void EnterKingState(int32 state) override;
    void UpdateKingState(int32 state) override;

private:
    void UpdateQuake(f32 t, f32 dt, tbGameCamera* camera, bool hatShop);
    void UpdateArrival(f32 t, f32 dt, HesmalinNPC* hesmalin);
    void UpdatePan(f32 t, f32 dt, HesmalinNPC* hesmalin);
    void UpdateLaughter(f32 dt, HesmalinNPC* hesmalin, bool hatShop);
    void PlaceCamera();
    void UpdateColours(f32 t, f32 dt);
    void UpdateHatShop(f32 dt);
    void RequestHelmsman(int32 state);
    void SetFlash(bool on);

    int32 m_colourSteps = 0;
    f32 m_colourTimer = 0.0f;
    tbTween m_panTween;
    tbTween m_riseTween;
    tbTween m_quakeTween;
    tbTween m_glideTween;
    tbVector3 m_glideStart;
    tbVector3 m_glideEnd;
    tbVector3 m_cameraStart;
    tbVector3 m_cameraEnd;
    f32 m_state4Timer = 0.0f;
    tbCameraShakeRandom* m_quake = nullptr;
    int32 m_rainCount = 0;
    f32 m_rainTimer = 0.0f;
    tbActorRef m_hesmalin;
    bool m_fall = false;
    bool m_slide = false;
    tbVector3 m_hatOffset;
    f32 m_shopDepths[3] = {};
    f32 m_slideDistance = 0.0f;
};
