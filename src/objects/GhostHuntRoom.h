#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbSoundComponent;

/// The controller of one haunted room: while ghosts remain in it its layers show their dark
/// palette; once the last one is gone with a hero inside, the lights flicker on, the room's bit
/// ("INDEX") is recorded in the slot's cleared rooms and it stays lit. In the king's campaign
/// the room starts sealed by wall layers that slide into place and away again; in the
/// alchemist's, lighting a room at the right point of the story ends the level with a
/// celebration and restarts it in its next stage. Draws nothing itself.
class GhostHuntRoom : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Dark = 0,
        kState_Flicker = 1,
        kState_Sealed = 2,
        kState_Unsealing = 3,
        kState_Unsealed = 4,
        kState_Lit = 5,
    };
    static constexpr int32 kMaxLayers = 12;
    /// "LAYER1" to "LAYER6" after "LAYER" (and the same for the other keys).
    static constexpr int32 kMaxNumberedKeys = 6;
    /// The slot keeps the cleared rooms in one 32-bit word.
    static constexpr int32 kMaxRoomIndex = 31;
    /// The first campaign has only the first four rooms.
    static constexpr int32 kFirstCampaignRooms = 4;
    static constexpr uint32 kLightOnColor = 0xFF05B9DCu;
    static constexpr uint32 kLightOffColor = 0xFF643C2Du;
    static constexpr int32 kLightPriority = 5;
    static constexpr f32 kFirstCheck = 0.1f;
    static constexpr f32 kCheckPeriod = 0.2f;
    static constexpr f32 kFlickerTime = 1.0f, kAlchemistFlickerTime = 0.5f;
    /// Each flicker step lasts this, less kFlickerSpeedUp over the whole flicker.
    static constexpr f32 kFlickerStep = 0.06f, kFlickerSpeedUp = 0.025f;
    static constexpr f32 kSlideTime = 0.3f;
    static constexpr uint32 kSlideCurve = 40;
    /// Ghosts of the other campaigns and of the sealed rooms; the alchemist's guards and the
    /// secret dirt they bring later.
    static constexpr uint32 kGhostType = 136;
    static constexpr uint32 kGuardTypes[3] = {201, 202, 203};
    static constexpr uint32 kLateGhostType = 219;
    static constexpr int32 kLateGhostStage = 2;
    static constexpr uint64 kLevelEndProgressFlag = 0x400000;
    static constexpr int32 kSealedMusic = 28;
    static constexpr f32 kEntranceReach = 1.6f + 0.78f;
    static constexpr f32 kWalkInDistance = 3.2f;
    static constexpr f32 kCelebrateReady = 1.75f, kCelebrateDone = 11.0f;
    static constexpr const char* kLevelEndDialogue = "HallOfLaurels_Over";

    GhostHuntRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GhostHuntRoom() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The room's layers, collision layers and sealed offsets from one spawn point: "LAYER",
    /// "COLLISION_LAYER" and "offset" each followed by their numbered keys. The tables hold at
    /// most 12 of each over every call; a further name, and a name the level does not have,
    /// is logged (an unknown one keeps its place, so the layers after it keep theirs).
    void ReadLayers(const tbSpawnPoint* point);
    /// Lights on or off: the controllers' default colour and the palette swap of every layer of
    /// the room by its place in the list (places 0 and 1 of every four take swap 1 when lit,
    /// the others swap 0, and the other way round when dark).
    void SetLights(bool on);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetRoomIndex() const { return m_roomIndex; }
    bool AreLightsOn() const { return m_lightsOn != 0; }
    const tbShape& GetRoom() const { return m_room; }
    uint32 GetLayerCount() const { return m_layerCount; }
    int32 GetLayer(uint32 i) const { return i < m_layerCount ? m_layers[i] : -1; }
    uint32 GetCollisionLayerCount() const { return m_collisionLayerCount; }
    int32 GetCollisionLayer(uint32 i) const { return i < m_collisionLayerCount ? m_collisionLayers[i] : -1; }
    uint32 GetOffsetCount() const { return m_offsetCount; }
    const tbVector3& GetOffset(uint32 i) const { return m_offsets[i]; }
    f32 GetFlickerTimer() const { return m_flickerTimer; }
    /// The camera's bounds override holds the centre of the room.
    bool IsCameraInRoom() const;
    /// The living ghosts in the room, as the check counts them in the current state.
    int32 CountGhosts() const;

private:
    bool IsAlchemist() const;
    /// The palettes and lights of the flag, turned the other way in the alchemist's campaign.
    void ApplyEntryLights(bool on);
    void UpdateGhostCheck(f32 dt);
    void StartSlides(bool sealing);
    void PlaceLayers();
    void SetCollisionLayers(bool solid);
    void UpdateSealed();
    void UpdateLevelEnd();
    void Remove(uint32 persistMode);

    tbStateComponent m_state;
    int32 m_roomIndex = -1;
    uint8 m_campaignSoundPlayed = 0;
    uint8 m_dialogueShown = 0;
    uint8 m_lightsOn = 0;
    uint8 m_restartRequested = 0;
    uint8 m_countDone = 0;
    uint8 m_swapLogged = 0;
    f32 m_flickerTimer = 0.0f;
    f32 m_checkTimer = kFirstCheck;
    tbShape m_room;
    tbSoundComponent* m_sound = nullptr;
    tbTween m_layerSlides[kMaxLayers];
    int32 m_layers[kMaxLayers];
    int32 m_collisionLayers[kMaxLayers];
    uint32 m_layerCount = 0;
    uint32 m_collisionLayerCount = 0;
    uint32 m_offsetCount = 0;
    tbVector3 m_offsets[kMaxLayers];
};
