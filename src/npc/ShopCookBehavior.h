#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"

class tbActor;

/// The cook ("shopCook"): a hero who answers "Yes" with meal tickets in hand turns them all in;
/// for each the cook plays three cooking animations, serves a meal on a platter and waits until
/// it is eaten or the platter and its pickups are gone. Paid meals and the meal on the table
/// live in the save slot, so a meal survives leaving the room.
class ShopCookBehavior : public NPCBehavior {
public:
    /// What puts a meal platter out: (screen, position) the platter, added to the screen.
    using PlatterMaker = tbActor* (*)(tbEnv* env, const tbVector3& position);
    static void SetPlatterMaker(PlatterMaker maker) { s_platterMaker = maker; }

    static constexpr int32 kRemoveFlag = 92;
    static constexpr uint32 kMealOnTable = 0x100;
    static constexpr int32 kPlatterTypeKey = 14;
    static constexpr int32 kItemPickupTypeKey = 135;
    static constexpr int32 kSound_CookingLoop = 208;
    static constexpr int32 kSound_Serve = 209;
    static constexpr int32 kSound_Done = 210;
    static constexpr f32 kCookingStereo = 3.5f;
    /// Where the platter stands from the cook's place: put out now, or left from an earlier visit.
    static constexpr f32 kServeOffsetX = -3.2f, kLeftOffsetX = -5.6f, kPlatterOffsetY = 1.6f;
    static constexpr int32 kCookAnimCount = 4;
    static constexpr int32 kNoTicket = 6;

    explicit ShopCookBehavior(const Context& context);
    ~ShopCookBehavior() override;

    void Update(float dt) override;

    /// The greeting the tickets collected and turned in call for.
    void SelectDialogue();
    /// A cooking animation other than the last one, restarted.
    void PickCookingAnim();
    /// The hero said "Yes": every ticket waiting is turned in as a meal and cooking starts.
    void AcceptTickets();

    bool IsCooking() const { return m_cooking != 0; }
    bool IsWaitingForMeal() const { return m_waitMeal != 0; }
    bool IsMealOut() const { return m_mealOut != 0; }
    int32 GetLastCookAnim() const { return m_lastCookAnim; }
    uint8 GetCookCount() const { return m_cookCount; }
    static const char* GetCookAnimName(int32 index);

private:
    void PutPlatterOut(f32 offsetX);
    void UpdateWaiting();
    void UpdateCooking();
    void UpdateIdle();
    bool IsAnimRunning() const;
    void PlaySound(int32 event);

    static PlatterMaker s_platterMaker;

    tbSoundComponent m_sound;
    tbSoundHandle m_soundHandle;
    uint8 m_cooking = 0;
    uint8 m_waitMeal = 0;
    uint8 m_cookCount = 0;
    uint8 m_ticketCount = 0;
    int32 m_lastCookAnim = -1;
    uint8 m_mealOut = 0;
    const char* m_currentAnim = nullptr;
};
