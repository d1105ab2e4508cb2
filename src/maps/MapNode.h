#pragma once

#include "core/tbTypes.h"
#include "maps/MapRevealEntry.h"
#include "maps/MapRevealItem.h"
#include "math/tbVector3.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuItem.h"

class tbAnimComponent;
class tbEnv;
class tbMenuAction;
class tbMenuManager;
class tbTransformComponent;

/// A node of a level map: a menu item the cursor selects, drawn by its anim at (x, y, 4.5),
/// with its state (plain, stage open or cleared, event, closed, locked) and its reveal: a drop
/// into place, or for a lock a shake, a burst and an opening.
class MapNode : public tbMenuItem, public MapRevealItem {
public:
    enum State : int32 {
        kState_Plain = 0,
        kState_Stage = 1,
        kState_StageCleared = 2,
        kState_EventVisited = 3,
        kState_KingFour = 4,
        kState_KingFive = 5,
        kState_EventOpen = 6,
        kState_Closed = 7,
        kState_Locked = 8,
    };
    static constexpr f32 kNodeZ = 4.5f;
    static constexpr f32 kDropHeight = 1.25f;
    static constexpr f32 kDropTime = 0.4f;
    static constexpr f32 kKingDropTime = 1.0f / 3.0f;
    static constexpr f32 kLockShakeTime = 0.5f;
    static constexpr f32 kLockSettleTime = 0.8f;
    static constexpr f32 kLockShake = 0.25f;
    static constexpr int32 kSound_Reveal = 196;
    static constexpr int32 kSound_LockShake = 258;
    static constexpr int32 kSound_LockOpen = 256;
    static constexpr const char* kBundle = "menus/levelMap.anb";
    static constexpr const char* kKingBundle = "menus/levelMapZova.anb";

    /// What a map builds a node from.
    struct Def {
        f32 x = 0.0f, y = 0.0f;  ///< nodes stand at a depth of their own, 4.5
        int32 state = 0;
        uint32 key = 0;                  ///< the node's name hash and menu id
        const char* animFile = nullptr;  ///< null or empty for the map's own bundle
        const char* animName = nullptr;
        int32 frame = -1;            ///< a still frame, or -1 to play the sequence
        int32 typeIndex = 0;         ///< the row of the node tables, kept as its action's data
        bool newlyRevealed = false;  ///< hidden until the reveal shows it
        bool kingMap = false;
    };
    MapNode(tbEnv* env, tbMenuManager* menu, const Def& def);
    ~MapNode() override;

    void Update(float dt);

    void GetPosition(tbVector3& out) const;
    tbVector3 GetPosition() const;
    int32 GetState() const { return m_state; }
    bool IsPassable() const {
        return m_disabled || (m_state != kState_Stage && m_state != kState_Closed && m_state != kState_Locked);
    }
    bool IsOpenOrPlain() const { return m_extra || m_state == kState_Plain; }
    bool IsLocked() const { return m_state == kState_Locked; }
    bool IsPlain() const { return m_state == kState_Plain; }
    bool IsCompleted() const { return m_state == kState_StageCleared || m_state == kState_EventVisited; }
    bool IsState4() const { return m_state == kState_KingFour; }
    bool IsState2Or5() const { return m_state == kState_StageCleared || m_state == kState_KingFive; }
    bool IsHidden() const;
    void SetDepth(f32 depth);
    void SetRevealSound(int32 event) { m_revealSound = event; }
    /// Loops the sequence at speed 1.0 without restarting it.
    void PlayAnim(const char* name);

    void SetDisabled(bool on) { m_disabled = on ? 1 : 0; }
    bool IsDisabled() const { return m_disabled != 0; }
    void SetEncounterBlocked(bool on) { m_encounterBlocked = on ? 1 : 0; }
    bool IsEncounterBlocked() const { return m_encounterBlocked != 0; }
    int32 GetTypeIndex() const { return m_typeIndex; }
    uint32 GetKey() const { return GetId(); }
    int32 GetExitLink() const { return m_exitLink; }
    f32 GetRevealTimer() const { return m_revealTimer; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbMenuAction* GetAction() const { return m_action; }
    MapRevealEntry& GetRevealEntry() { return m_revealEntry; }

    // MapRevealItem.
    void StartReveal() override;
    bool IsRevealing() const override;
    void GetRevealPosition(tbVector3& out) const override;
    int32 GetRevealKind() const override { return kKind_Node; }

private:
    tbEnv* m_env;
    int32 m_state;
    int32 m_typeIndex;
    tbTransformComponent* m_transform = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbMenuAction* m_action = nullptr;
    MapRevealEntry m_revealEntry;
    tbSoundComponent m_sound;
    f32 m_revealTimer = 0.0f;
    int32 m_revealSound = kSound_Reveal;
    int32 m_exitLink = 0;
    uint8 m_disabled = 0;
    uint8 m_extra = 0;
    uint8 m_kingMap = 0;
    uint8 m_encounterBlocked = 0;
    uint8 m_settling = 0;  ///< a lock that opened and counts as revealing a moment longer
};
