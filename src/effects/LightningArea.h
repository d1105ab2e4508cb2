#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbEnv;
class tbSpawnPoint;

/// A storm over a rectangle of the level: the scenery stays dark, its black layers drawn as
/// silhouettes, until lightning strikes and lights it for a moment; strikes come in series of
/// one to three with thunder, and the controller lights follow. Flash components of the
/// level's actors read every area's dark look. Scripts force flashes, flicker, darkness or
/// switch it off.
class LightningArea : public tbActor, public tbStateListener {
public:
    static constexpr int32 kEntityType = 126;
    static constexpr int32 kMaxLayers = 25;
    static constexpr int32 kThunderSound = 409;
    static constexpr int32 kLightPriority = 5;

    enum State : int32 { kState_Dark = 0, kState_Strike = 1, kState_Idle = 2, kState_Disabled = 3 };

    LightningArea(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position, const tbVector3& size);
    ~LightningArea() override;

    void OnEnterState() override;
    void UpdateState() override;

    void SetDark(bool dark);
    /// For scripts: the dark look on or off, the controller lights left alone.
    void SetFlash(bool on);
    void Flicker();

    /// The list of every live area; asserts when there is none.
    static tbList& GetAreaList();
    static bool HasAreaList() { return s_areaList != nullptr; }
    static LightningArea* GetFirst();
    /// For scenes: the first area flickers on its own (true), or is switched off with its
    /// flicker reset (false); false when the level has no area.
    static bool SetFirstFlickering(bool on);
    static LightningArea* GetNext(const LightningArea* area);

    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    bool IsDark() const { return m_dark != 0; }
    bool AffectsEntities() const { return m_affectsEntities != 0; }
    const tbShape& GetShape() const { return m_shape; }
    int32 GetBlackLayer(int32 slot) const { return (slot >= 0 && slot < kMaxLayers) ? m_blackLayers[slot] : -1; }
    int32 GetWhiteLayer(int32 slot) const { return (slot >= 0 && slot < kMaxLayers) ? m_whiteLayers[slot] : -1; }
    int32 GetStrikesLeft() const { return m_strikesLeft; }
    f32 GetFlashTime() const { return m_flashTime; }
    f32 GetDarkWait() const { return m_darkWait; }

    uint8 m_blackRight = 0;
    uint8 m_blackLeft = 0;
    uint8 m_startStrike = 1;
    int32 m_strikesLeft = 1;
    f32 m_flickerTimer = 0.0f;
    f32 m_phase = 0.0f;
    f32 m_darkWait = 0.0f;
    f32 m_darkTime = 0.5f;
    f32 m_litTime = 1.0f;
    f32 m_flashMin = 0.3f;
    f32 m_flashMax = 0.7f;
    f32 m_flashTime = 0.0f;
    uint8 m_alwaysDark = 0;
    uint8 m_affectsEntities = 1;
    uint8 m_flicker = 0;
    uint8 m_dark = 1;
    uint8 m_longFlash = 0;

private:
    void ReadLayers(tbSpawnPoint* spawnRecord, const char* key, int32* slots);
    void ClearWhiteAdd();
    void SetWhiteAdd(uint32 colour);
    void SetBlackTint(uint32 colour);
    /// The camera is on the side the area keeps black (and forces it on).
    bool IsCameraOnBlackSide() const;
    bool IsOnScreen() const;
    void PlayThunder();

    tbStateComponent m_state;
    tbShape m_shape;
    int32 m_blackLayers[kMaxLayers];
    int32 m_whiteLayers[kMaxLayers];
    bool m_forced = false;
    tbSoundComponent m_sound;
    tbListNode m_areaNode;

    static tbList* s_areaList;
};
