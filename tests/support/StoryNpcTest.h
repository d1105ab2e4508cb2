#pragma once

#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "core/tbList.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "tbLogCapture.h"

/// What the guard and story NPC tests share on the townsfolk's screen: NPCs of the story
/// figures' bundle made by behaviour name, the behaviour component found on them, a hero as
/// player 0, the achievements unlocked, and the dialogues shown. No dialogue tables are loaded,
/// so a dialogue is over the moment it starts; the log names every one that was asked for.
class StoryNpcTest : public TownsfolkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// An NPC with the story bundle, `behavior` and the further keys, from a point of its own.
    NPCEntity* Npc(const char* behavior, const tbVector3& at, const ObjectTestScreen::Properties& keys = {});
    /// An NPC built again from an existing point, as a respawn does.
    NPCEntity* Respawn(tbSpawnPoint* point, const tbVector3& at);
    /// Player 0 of the session and the screen.
    ObjectTestHero* AddHero(const tbVector3& at);
    void Frames(int32 count, f32 dt = 1.0f / 60.0f);
    /// The dialogue `key` was shown since the last ClearShown.
    bool Shown(const std::string& key) const;
    void ClearShown() { m_log.Clear(); }
    static const std::vector<int32>& Unlocked();
    bool WasUnlocked(int32 achievement) const;
    /// The screen's actors of class T, in the order they were added.
    template <class T>
    std::vector<T*> Actors() {
        std::vector<T*> found;
        for (tbListNode* node = m_screen->Env().GetRootActor()->GetChildren().GetHead(); node; node = node->GetNext())
            if (auto* actor = dynamic_cast<T*>(node->Get<tbActor>())) found.push_back(actor);
        return found;
    }

    tbLogCapture m_log;

private:
    bool m_madeAchievements = false;
};
