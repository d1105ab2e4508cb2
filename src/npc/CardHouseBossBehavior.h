#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/KingBehavior.h"
#include "scene/tbActorRef.h"
#include "sound/tbSoundHandle.h"

class tbAnimComponent;
class tbSpawnPoint;
struct CardRequirement;

/// The champion of a card house ("cardZova", also built for "cardZavodo" after his rope knight).
/// He waits at his table until the house's other tables are won, then seats himself with his
/// house's show when his talk reaches "triggerSit": house 1 a knight who springs aside while a
/// trapdoor drops the heroes and his turtle mount slides in, house 2 an alchemist who pulls a
/// lever and raises her table out of the floor, house 3 three dogs who run to their seats and
/// stack up, house 4 a champion who bursts the party lanterns. Seated, he plays the card match
/// that his talk's card trigger starts. With "layerCheck" the NPC only watches its linked
/// champion and opens the first house's trapdoor layers once he is seated or beaten.
class CardHouseBossBehavior : public KingBehavior {
    TB_COMPONENT_TYPE(CardHouseBossBehavior)

public:
    enum State : int32 {
        kState_Wait = 0,
        kState_Walk = 1,
        kState_Turn = 2,
        kState_Seat = 3,
        kState_Jump = 4,
        kState_Lever = 5,
        kState_PullLever = 6,
        kState_TableRises = 7,
        kState_SitDown = 8,
        kState_Seated = 9,
        kState_Trapdoor = 10,
        kState_TableJump = 11,
        kState_SeatTalk = 12,
        kState_Lanterns = 13,
        kState_LayerCheck = 14,
    };
    /// The second value of every boss of a room once it has been seated.
    static constexpr f32 kSeatedValue = 2.0f;
    /// The first value once the king talked to him before his tables were won: Vudi keeps quiet.
    static constexpr f32 kTalkedValue = 1.0f;
    static constexpr int32 kMaxRoomBosses = 12;
    static constexpr f32 kWalkCap = 16.75f;
    static constexpr f32 kTableRise = 8.0f;
    static constexpr const char* kLeverBundle = "NPCs/devoveVudiZova.anb";
    static constexpr const char* kVudiTableBundle = "levels/tilesets/cardHouse/animatedTiles/vudiCardTable.anb";
    static constexpr const char* kChairBundle = "levels/tilesets/cardHouse/animatedTiles/doderUvedirChair.anb";
    static constexpr const char* kMountBundle = "enemies/doderUvedirTurtleZova.anb";
    static constexpr const char* kTableLayer = "CARD TABLES";
    static constexpr int32 kTableFlagBattle = 3;

    explicit CardHouseBossBehavior(const Context& context);
    ~CardHouseBossBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateSeat(const f32 dt);
    void UpdateTableRises(const f32 dt);
    void OnExitState() override;
    void OnEvent(int32 code) override;

    int32 GetHouse() const { return m_house; }
    int32 GetIndex() const { return m_index; }
    const tbVector3& GetWalkTarget() const { return m_walkTarget; }
    bool HasWalkTarget() const { return m_hasWalkTarget; }
    bool IsSeatTarget() const { return m_targetValid; }
    bool WasRefused() const { return m_refused; }
    bool HasSwitchedLayers() const { return m_layersSwitched; }
    tbAnimComponent* GetExtraAnim(int32 i) const { return (i >= 0 && i < 2) ? m_extraAnims[i] : nullptr; }
    tbAnimComponent* GetChairAnim(int32 i) const { return (i >= 0 && i < 2) ? m_chairAnims[i] : nullptr; }
    tbAnimComponent* GetLever() const { return m_lever; }
    tbActor* GetTableFlag() const { return m_tableFlag.Get(); }
    f32 GetVelocityX() const { return m_velocityX; }

    /// The house's champion record is won.
    static bool IsChampionBeaten();
    /// Every prerequisite of the house's champion record is met.
    static bool IsChampionOpen();
    /// House 1's trapdoor: its collision stops holding and the broken floor shows the door.
    static void SwitchTrapdoorLayers(tbEnv* env);

private:
    void ChooseKey();
    bool IsOwnRequirementMet() const;
    void SeatEveryDog();
    void SeatThisDog();
    void TakeRunTarget();
    void WalkKingToChair();
    // The longer state entries.
    void EnterWalk(bool dog);
    /// A dog sits down in its stack's place beside the walk target.
    void EnterSeat();
    /// The lever raises the card table with a bounce and a shake.
    void EnterTableRises();
    /// The house's bosses are told the table is ready; the dog takes the boss's chair.
    void EnterSeated(bool dog);
    bool EveryBossSeated() const;
    /// Every card-house boss of the room, this one included; returns how many.
    int32 FindRoomBosses(CardHouseBossBehavior** out) const;
    void UpdateWalk(f32 dt);
    void UpdateJump(f32 dt);
    void UpdateTrapdoor(f32 t, f32 dt);
    void UpdateTableJump(f32 dt);
    void UpdateLanterns(f32 t);
    void UpdateSlides(f32 t, f32 dt);
    void BuildExtraAnims();
    void MakeTableFlag(const tbVector3& at);
    void SpawnTrapdoorEffects();
    void MoveBy(const tbVector3& delta);
    void PlaceAt(const tbVector3& at);
    tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, const tbVector3& offset, bool attached);
    void SnapToPixels();
    void PlaySound(int32 event) { ShipCrewBehavior::PlaySound(event); }

    int32 m_house = 0;
    int32 m_index = 0;
    tbVector3 m_walkTarget;
    bool m_hasWalkTarget = false;
    bool m_targetValid = false;
    f32 m_velocityX = 0.0f;
    f32 m_velocityY = 0.0f;
    f32 m_sitDelay = 0.0f;
    f32 m_walkTime = 0.0f;
    f32 m_talkSitTimer = 0.0f;
    f32 m_seatedTimer = 0.0f;
    bool m_seatedTimerRan = false;
    bool m_refused = false;
    bool m_layersSwitched = false;
    bool m_extraBuilt = false;
    bool m_flagMade = false;
    tbSpawnPoint* m_linkedSpawn = nullptr;

    tbAnimComponent* m_extraAnims[2] = {nullptr, nullptr};
    tbAnimComponent* m_chairAnims[2] = {nullptr, nullptr};
    tbTween m_chairTweens[2];
    tbVector3 m_chairTo[2];
    tbTween m_mountTween;
    tbVector3 m_mountTo;
    tbVector3 m_flagPos;
    tbAnimComponent* m_lever = nullptr;
    bool m_leverFlipped = false;
    tbTween m_tableTween;
    tbSoundHandle m_tableMoveSound;
    tbActorRef m_tableFlag;

    // House 1's spring aside in state 10 and its jump onto the table.
    tbTween m_jumpTweenX;
    tbTween m_jumpTweenY;
    tbVector3 m_jumpFrom;
    tbVector3 m_jumpTo;
    bool m_jumpRising = true;
    f32 m_jumpSpeed = 1.0f;
    int32 m_tableJump = -1;
    f32 m_tableJumpTimer = 0.0f;
};
