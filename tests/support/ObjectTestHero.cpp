#include "ObjectTestHero.h"

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"

namespace {
constexpr int32 kDoorEnterState = 57;
}  // namespace

ObjectTestHero* ObjectTestHero::Add(ObjectTestScreen& screen, const tbVector3& at, int32 playerIndex,
                                    int32 characterType) {
    auto* hero = new ObjectTestHero(&screen.Env(), at, playerIndex, characterType);
    screen.Env().AddActor(hero);
    screen.Env().AddPlayer(hero);
    return hero;
}

ObjectTestHero::ObjectTestHero(tbEnv* env, const tbVector3& at, int32 playerIndex, int32 characterType)
    : Player(env, nullptr, at, playerIndex) {
    SetCharacterType(characterType);
    // A fixture hero stands where it is put instead of jumping into the level from outside the view.
    GetState().SetState(kPlayerState_Idle, true);
}

tbAnimComponent* ObjectTestHero::AddSprite(const std::string& bundle) {
    tbAnimComponent* anim = GetAnim();
    if (!anim) return nullptr;
    anim->SetAnimResource(bundle.c_str());
    anim->PlaySequence("idle", -1, 1.0f, false);
    return anim;
}

void ObjectTestHero::EnterState(int32 state) { m_state.ForceState(state, true); }

bool ObjectTestHero::GrabBonusWarp(tbActor* warp) {
    ++m_grabs;
    m_grabbed = warp;
    return true;
}

void ObjectTestHero::EnterFlipDoor(tbActor* door, const tbVector3& exitPoint) {
    ++m_doors;
    m_door = door;
    m_doorTarget = exitPoint;
    EnterState(kDoorEnterState);
}

void ObjectTestHero::SetCameraAnchor(const tbVector3& point, bool on, f32 timer) {
    m_anchorPoint = point;
    m_anchorOn = on;
    m_anchorTimer = timer;
}
