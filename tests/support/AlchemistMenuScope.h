#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "MenuTestScope.h"
#include "core/tbTypes.h"
#include "framework/gkMenuPlayerHooks.h"
#include "world/tbGameCamera.h"

class ObjectTestHero;
class gkEnv;

/// What the alchemist's gear menus run on in tests: the menu scope, a gameplay screen whose
/// player 0 is an alchemist on the player base, an alchemist save slot, and player hooks that
/// record every sub-weapon equip and maximum-health raise (an equipped arcana is kept in the
/// slot, as the alchemist does).
class AlchemistMenuScope {
public:
    struct Call {
        int32 frame;
        int32 value;
    };

    AlchemistMenuScope();
    ~AlchemistMenuScope();
    bool Ok() const { return m_scope.Ok(); }
    MenuTestScope& Menu() { return m_scope; }
    gkEnv& Screen() { return *m_screen; }
    ObjectTestHero* Hero() const { return m_hero; }

    /// The slot back to an alchemist's first state: starting parts equipped, nothing else owned.
    static void ResetSlot();
    static void Own(std::initializer_list<int32> items);
    /// One frame of input, then `update`, counted in Frame().
    template <class F>
    void Frames(int32 count, F&& update) {
        for (int32 i = 0; i < count; ++i) {
            ++s_frame;
            m_scope.Frame();
            update(MenuTestScope::kStep);
        }
    }
    static int32 Frame() { return s_frame; }
    static std::vector<Call>& Equips() { return s_equips; }
    static std::vector<Call>& MaxHealthRaises() { return s_raises; }

private:
    static void RecordSubWeapon(gkEnvPlayer* player, int32 type, bool check, bool clear, bool notify);
    static void RecordMaxHealth(gkEnvPlayer* player, int32 amount, bool refill, bool notify);

    MenuTestScope m_scope;
    tbGameCamera m_camera;
    std::unique_ptr<gkEnv> m_screen;
    ObjectTestHero* m_hero = nullptr;
    gkMenuPlayerHooks m_savedHooks;
    static std::vector<Call> s_equips;
    static std::vector<Call> s_raises;
    static int32 s_frame;
};
