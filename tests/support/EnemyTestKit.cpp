#include "EnemyTestKit.h"

#include <gtest/gtest.h>

#include <string>

#include "TestHero.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "SampleBundleCache.h"
#include "tbSampleEnemies.h"
#include "tbSamplePickups.h"

EnemyTestKit::EnemyTestKit(bool floor, int32 mode) : m_screen(mode) {
    std::string error;
    if (!SampleBundleCache::Write(&tbSampleEnemies::WriteBundles, ".", &error)) ADD_FAILURE() << error;
    tbGameCamera& camera = m_screen.Camera();
    camera.SetPosition(tbVector3());
    // One camera room, so that a hero's room tracking keeps the camera in it.
    const tbShape room(tbVector3(), kRoomHalfX, kRoomHalfY, 1.0f);
    camera.AddRoomBounds(room, 0, false);
    camera.SetBoundsOverride(room);
    camera.SetUseBoundsOverride(true);
    // The screen keeps what lies in the room, as a level's does.
    Env().SetActiveHalfExtents(kRoomHalfX + 8.0f, kRoomHalfY + 8.0f, 100.0f);
    if (!SampleBundleCache::Write(&tbSamplePickups::WriteBundles, ".", &error)) ADD_FAILURE() << error;
    if (floor) AddSolid(-kRoomHalfX - 4.0f, kRoomHalfX + 4.0f, -2.0f, 0.0f);
}

tbPhysicsComponentBox2D* EnemyTestKit::AddSolid(f32 left, f32 right, f32 bottom, f32 top, uint32 category) {
    auto* box = new tbActor(&Env(), nullptr);
    box->SetCullMode(0);
    tbPhysicsComponentBox2D* body =
        tbPhysicsUtils::CreateBoxBody(Env().GetPhysicsWorld(), box,
                                      tbBoxBodyDef(tbVector3((left + right) * 0.5f, bottom, 0.0f),
                                                   tbVector3((right - left) * 0.5f, (top - bottom) * 0.5f, 1.0f))
                                          .Filter(category, 0xffff)
                                          .Static());
    box->AttachPhysicsComponent(body, true);
    Env().AddActor(box);
    return body;
}

tbEnv* EnemyTestKit::ScreenEnv() { return &Env(); }

void EnemyTestKit::AddToScreen(tbActor* actor) { Env().AddActor(actor); }

TestHero* EnemyTestKit::AddHero(const tbVector3& feet) { return m_screen.AddHero(0, nullptr, feet); }

void EnemyTestKit::Frames(int32 n) {
    for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
}

AttackData EnemyTestKit::Blow(int32 type, const tbVector3& origin, f32 knockX, f32 damage, uint64 flags) {
    AttackData attack;
    attack.SetType(type);
    attack.SetDamage(damage);
    attack.SetForce(10.0f);
    attack.SetKnockbackDir(tbVector3(knockX, 0.5f, 0.0f));
    attack.SetOrigin(origin);
    attack.SetFlags(flags);
    attack.SetPlayerIndex(-1);
    // Each blow its own attack, so no damage timeout of an earlier one holds it off.
    static int32 s_id = 1000;
    attack.SetId(++s_id);
    return attack;
}
