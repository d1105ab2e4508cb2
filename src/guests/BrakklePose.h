#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbSoundComponent;
class tbSpawnPoint;

/// The closing scene of the guest content (entity type 212): the heroes and the guests strike a
/// pose together, or two townsfolk share a joke, and after 9 s the game goes back to the fort.
/// Five variants follow each other across visits: the first scene of a run picks one at random.
class BrakklePose : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 212;
    static constexpr int32 kVariantCount = 5;
    static constexpr int32 kGuestSlots = 6;
    static constexpr int32 kMaxPoseActors = 8;
    static constexpr int32 kGameState_Fort = 143;
    static constexpr const char* kZareBundle = "NPCs/lumben.anb";
    static constexpr const char* kJesterBundle = "NPCs/punGuy.anb";
    /// The guests' states the scene asks for: the rope drop, landed, and the two poses.
    static constexpr int32 kGuestState_Drop = 36;
    static constexpr int32 kGuestState_Landed = 37;
    static constexpr int32 kGuestState_PoseIntro = 46;
    static constexpr int32 kGuestState_Pose = 47;
    enum Mode : int32 { kMode_Three = 0, kMode_Four = 1, kMode_Townsfolk = 2 };
    enum State : int32 { kState_Start = 0, kState_Wait = 1, kState_Pose = 2 };

    /// One variant: whether the guests drop on ropes, the mode, and the variant that follows.
    struct Variant {
        int32 drop;
        int32 mode;
        int32 next;
    };
    static Variant VariantFor(int32 counter);
    /// The counter of the next scene (-1 until the first scene picks one).
    static int32 GetCounter() { return s_counter; }
    static void SetCounter(int32 counter) { s_counter = counter; }
    /// Whether guest slot `slot` appears with the drop flag, the mode and the number of players.
    static bool SlotAppears(int32 slot, bool drop, int32 mode, int32 players);

    BrakklePose(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BrakklePose() override;
    BrakklePose(const BrakklePose&) = delete;
    BrakklePose& operator=(const BrakklePose&) = delete;

    void Update(float dt) override;

    int32 GetState() const { return m_state.GetState(); }
    bool IsDropping() const { return m_drop != 0; }
    int32 GetMode() const { return m_mode; }
    tbActor* GetGuest(int32 slot) const { return m_guests[slot].Get(); }
    tbActor* GetTownsfolk(int32 index) const { return m_townsfolk[index].Get(); }
    int32 GetPoseActorCount() const { return m_poseCount; }

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;

private:
    static int32 s_counter;

    void PlaceGuests();
    void AddPoseActors();
    void UpdatePoseActors(f32 t);
    void UpdateTownsfolk(f32 t, f32 dt);
    void UpdateGuests(f32 t);
    /// Townsfolk figure `index` (0 the zare, 1 the jester) from its bundle at `at`.
    tbActor* AddFigure(int32 index, const char* bundle, const tbVector3& at, bool faceRight);

    int32 m_drop = 0;
    int32 m_mode = kMode_Three;
    tbStateComponent m_state;
    tbActorRef m_guests[kGuestSlots];
    tbActorRef m_poseActors[kMaxPoseActors];
    tbAnimComponent* m_poseAnims[kMaxPoseActors] = {};
    tbVector3 m_poseStarts[kMaxPoseActors];
    int32 m_poseCount = 0;
    uint8 m_landed[kMaxPoseActors] = {};
    uint8 m_posed[kGuestSlots] = {};
    tbActorRef m_townsfolk[2];
    tbAnimComponent* m_townsfolkAnims[2] = {};
    f32 m_zareWalk = 0.0f;
    tbSoundComponent* m_sound = nullptr;
};
