#include "guests/VehicleHandOver.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/EntityFactory.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "guests/BikeCourseSpawns.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr int32 kVehicleHandOverSession_FastRun = 161;
constexpr int32 kVehicleHandOverSession_FasterRun = 162;

}  // namespace

void VehicleHandOver::TakeResources(Player* to, const Player& from) {
    if (!to) return;
    to->m_combat.SetHealth(from.m_combat.GetHealth());
    to->m_invulnTime = from.m_invulnTime;
    to->m_maxMagic = from.m_maxMagic;
    to->m_magic = from.m_magic;
}

int32 VehicleHandOver::GroundRecordMode(const Player& player) { return player.m_groundRecordMode; }

void VehicleHandOver::ApplyVehicleEquipment(Player* v, PaletteFlashComponent* flash) {
    if (!v) return;
    v->m_maxMagic = kBaseMagic + kMagicPerUpgrade * int32(g_saveSlot.uPlayerMagicUpgrade);
    if (v->m_magic > v->m_maxMagic) v->m_magic = v->m_maxMagic;
    v->m_move = kVehicleMovement;
    const int32 palette = HeroTypeDefs::GetPaletteIndex(kFirstHeroType, uint32(v->m_armor), v->m_playerIndex, true, -1);
    const tbTexture* texture =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr;
    if (texture && v->m_anim) v->m_anim->GetRenderObject().m_palette = texture;
    if (flash) flash->SetPaletteIndex(palette, true);
    if (v->m_armor == kMagicArmour) {
        v->m_maxMagic += kMagicArmourBonus;
        v->m_magic = v->m_maxMagic;
    }
    if (g_sessionManager.IsFlagSet(kVehicleHandOverSession_FastRun)) v->m_move.maxRunSpeed *= 1.5f;
    if (g_sessionManager.IsFlagSet(kVehicleHandOverSession_FasterRun)) v->m_move.maxRunSpeed *= 3.0f;
    if (v->m_screen && v->m_screen->IsModePassBy()) v->m_maxMagic = v->m_magic = kBaseMagic;
}

Player* VehicleHandOver::ToFirstHero(Player* from, const tbVector3& at, int32 state, bool respawnAtGround) {
    if (!from) return nullptr;
    gkEnv* screen = from->m_screen;
    tbSpawnPoint* battle = BikeCourseSpawns::Find(screen, BikeCourseSpawns::kBattle);
    if (!screen || !battle) {
        tbLog("VehicleHandOver: no \"battle\" spawn point; player %d stays on its vehicle\n", from->m_playerIndex);
        return nullptr;
    }
    gkEnvPlayer* made = EntityFactory::CreatePlayer(kFirstHeroType, from->m_playerIndex, screen, battle, 1, at,
                                                    battle->GetCreationVector(), 0.0f, 0);
    Player* hero = made ? dynamic_cast<Player*>(made->GetActor()) : nullptr;
    if (!hero) {
        if (made) delete made->GetActor();
        tbLog("VehicleHandOver: no hero creator for player %d; it stays on its vehicle\n", from->m_playerIndex);
        return nullptr;
    }
    hero->SetTypeKey(1);
    hero->SetPosition(at, false);
    if (hero->IsFacingRight()) hero->FlipFacing();
    if (respawnAtGround) hero->SetRespawnPoint(from->GetLastGroundPosition());
    TakeResources(hero, *from);
    hero->RequestState(state, true);
    screen->AddActor(hero);
    Succeed(from, hero);
    return hero;
}

void VehicleHandOver::Succeed(Player* from, Player* to) {
    gkEnv* screen = from ? from->m_screen : nullptr;
    if (!screen || !to) return;
    from->Deactivate();
    screen->ReleasePlayer(from);
    screen->AddPlayer(to);
}
