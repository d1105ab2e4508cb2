#include "guests/BrakklePose.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "framework/BodySwap.h"
#include "framework/BodySwapVariantTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "guests/BrakkleRappel.h"
#include "guests/BrakkleRappelManager.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

int32 BrakklePose::s_counter = -1;

namespace {

constexpr int32 kBrakklePoseHeroes[BrakklePose::kGuestSlots] = {0, 1, 2, 3, 4, 4};
constexpr f32 kBrakklePoseDropX[BrakklePose::kGuestSlots] = {-6.4f, -0.8f, 6.4f, 3.2f, 12.0f, -12.48f};
constexpr f32 kBrakklePoseHopX[BrakklePose::kGuestSlots] = {0.0f, -0.8f, 0.0f, 0.0f, 1.6f, 1.6f};
constexpr f32 kBrakklePoseDepth[BrakklePose::kGuestSlots] = {-1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f};
constexpr f32 kBrakklePoseDropHeight = 19.2f;
constexpr f32 kBrakklePoseHopStart = 24.0f, kBrakklePoseHopSpread = 1.5f * 1.6f;
constexpr f32 kBrakklePoseSceneShift = 0.8f;
constexpr f32 kBrakklePoseActorShift = 21.6f;
constexpr f32 kBrakklePoseEnd = 9.0f, kBrakklePosePoses = 4.1f, kBrakklePoseBounce = 0.75f;
constexpr int32 kBrakklePoseMusic = 594;
constexpr int32 kBrakklePoseSound_Bounce = 245, kBrakklePoseSound_Land = 193, kBrakklePoseSound_Pose = 247;
/// The save slot's body-swap value that gives the heroes their full poses.
constexpr uint64 kBrakklePoseFullBody = 8;
/// Body-swap records: the players' look, their rope look (worn by the guests that stand in for
/// them) and the sheet of the fourth scene's extra guest.
constexpr int32 kBrakklePosePlayerText = 0, kBrakklePoseRopeText = 4, kBrakklePoseExtraText = 111;
constexpr int32 kBrakklePosePlayerSlots[2] = {3, 5};

/// The players' full-pose sheet: their look's body-swap column.
const char* BrakklePoseSwapSheet() {
    return BodySwap::GetPathOrBase(kBrakklePosePlayerText, BodySwapVariantTable::kColumn_Swap);
}

/// The active player a player slot stands in for (3 the first, 5 the second); null for other slots.
const gkEnvPlayer* BrakklePoseSlotPlayer(int32 slot) {
    const int32 index = slot == kBrakklePosePlayerSlots[0] ? 0 : slot == kBrakklePosePlayerSlots[1] ? 1 : -1;
    return index >= 0 && index < PlayerUtil::GetPlayerActiveCount() ? PlayerUtil::GetPlayerActive(index) : nullptr;
}

}  // namespace

BrakklePose::Variant BrakklePose::VariantFor(int32 counter) {
    switch (counter) {
        case 0: return {0, kMode_Three, 1};
        case 1: return {1, kMode_Three, 2};
        case 2: return {0, kMode_Four, 3};
        case 3: return {1, kMode_Four, 4};
        default: return {0, kMode_Townsfolk, 0};
    }
}

bool BrakklePose::SlotAppears(int32 slot, bool drop, int32 mode, int32 players) {
    if (slot <= 2) return true;
    if (slot == 3) return drop;
    if (slot == 5) return drop && players >= 2;
    return mode == kMode_Four;
}

BrakklePose::BrakklePose(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    if (s_counter < 0) s_counter = int32(tbRandom::Next() % uint32(kVariantCount));
    const Variant variant = VariantFor(s_counter);
    s_counter = variant.next;
    m_drop = variant.drop;
    m_mode = variant.mode;
    if (m_mode == kMode_Townsfolk) {
        m_townsfolk[0].Set(AddFigure(0, kZareBundle, position + tbVector3(6.4f, 0.0f, 0.0f), false));
        m_townsfolk[1].Set(AddFigure(1, kJesterBundle, position - tbVector3(2.1f, 0.0f, 0.0f), true));
        if (m_townsfolkAnims[1]) m_townsfolkAnims[1]->SetFrame(1);
    }
    m_state.SetState(kState_Start);
}

BrakklePose::~BrakklePose() { RemoveComponent(&m_state); }

tbActor* BrakklePose::AddFigure(int32 index, const char* bundle, const tbVector3& at, bool faceRight) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    auto* figure = new (std::nothrow) tbActor(env, nullptr);
    if (!figure) return nullptr;
    figure->SetPosition(at);
    figure->SetCullMode(kCull_Never);
    tbAnimComponent* anim = LevelObjectUtil::AddSprite(figure, bundle, tbVector3(0.0f, 0.0f, 2.0f));
    if (anim) anim->PlaySequence("idle", -1, 1.0f, true);
    if (faceRight) {
        figure->FaceRight();
    } else {
        figure->FaceLeft();
    }
    env->AddActor(figure);
    m_townsfolkAnims[index] = anim;
    return figure;
}

void BrakklePose::Update(float dt) { tbActor::Update(dt); }

void BrakklePose::PlaceGuests() {
    const tbVector3 point = GetPosition() + tbVector3(kBrakklePoseSceneShift, 0.0f, 0.0f);
    const int32 players = PlayerUtil::GetPlayerActiveCount();
    for (int32 slot = 0; slot < kGuestSlots; ++slot) {
        if (!SlotAppears(slot, m_drop != 0, m_mode, players)) continue;
        const int32 hero = kBrakklePoseHeroes[slot];
        const f32 depth = 2.0f + kBrakklePoseDepth[slot];
        // Dropped guests start high above their places; the others hop in from the sides,
        // even slots from the right and odd ones from the left, the later the farther.
        tbVector3 at = point + tbVector3(kBrakklePoseDropX[slot], kBrakklePoseDropHeight, 0.0f);
        if (!m_drop) {
            const f32 side = (slot % 2 == 0) ? 1.0f : -1.0f;
            at = point + tbVector3(side * (kBrakklePoseHopStart + kBrakklePoseHopSpread * f32(slot)), 0.0f, 0.0f);
        }
        at.z = depth;
        BrakkleRappel* guest = BrakkleRappel::Create(GetEnv(), at, m_drop != 0);
        if (!guest) continue;
        guest->SetMode(m_drop ? kGuestState_Drop : BrakkleRappel::kState_HopInPlace, 0, hero);
        guest->SetHero(hero);
        if ((slot % 2 == 0) == guest->IsFacingRight()) guest->FlipFacing();
        if (const gkEnvPlayer* player = m_drop ? BrakklePoseSlotPlayer(slot) : nullptr) {
            const auto* body = dynamic_cast<const Player*>(const_cast<gkEnvPlayer*>(player)->GetActor());
            guest->UseCustomSheet(BodySwap::GetVariantPath(kBrakklePoseRopeText, player->GetPlayerIndex()),
                                  body ? body->GetPaletteIndex() : -1);
        } else if (slot == 4) {
            guest->UseCustomSheet(BodySwap::GetVariantPath(kBrakklePoseExtraText, 0), -1);
        }
        if (!m_drop) guest->HopTo(tbVector3(point.x + kBrakklePoseHopX[slot], point.y, depth));
        m_guests[slot].Set(guest);
    }
}

void BrakklePose::AddPoseActors() {
    m_poseCount = 0;
    if (m_drop) return;
    const int32 players = std::min(PlayerUtil::GetPlayerActiveCount(), int32(kMaxPoseActors));
    for (int32 i = 0; i < players; ++i) {
        const gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        const f32 side = (i % 2 == 0) ? 1.0f : -1.0f;
        const tbVector3 at = GetPosition() + tbVector3(side * kBrakklePoseActorShift, 0.0f, 0.0f);
        tbEnv* env = GetEnv();
        auto* actor = env ? new (std::nothrow) tbActor(env, nullptr) : nullptr;
        if (!actor) continue;
        actor->SetPosition(at);
        actor->SetCullMode(kCull_Never);
        const char* sheet = BodySwap::GetVariantPath(0, player->GetPlayerIndex());
        m_poseAnims[m_poseCount] =
            sheet ? LevelObjectUtil::AddSprite(actor, sheet, tbVector3(0.0f, 0.0f, 2.0f)) : nullptr;
        if (m_poseAnims[m_poseCount]) m_poseAnims[m_poseCount]->PlaySequence("jump", -1, 1.0f, true);
        env->AddActor(actor);
        m_poseActors[m_poseCount].Set(actor);
        m_poseStarts[m_poseCount] = at;
        m_landed[m_poseCount] = 0;
        ++m_poseCount;
    }
}

void BrakklePose::UpdatePoseActors(f32 t) {
    tbSoundComponent* sound = m_sound;
    if (m_state.IsFirstFrameInState() && m_poseCount > 0) LevelObjectUtil::PlaySound(sound, kBrakklePoseSound_Bounce);
    for (int32 i = 0; i < m_poseCount; ++i) {
        tbActor* actor = m_poseActors[i].Get();
        tbAnimComponent* anim = actor ? m_poseAnims[i] : nullptr;
        if (!actor) continue;
        if (t < kBrakklePoseBounce) {
            const f32 height = std::max(0.0f, 4.0f * std::sin(1.5f * kPi * t));
            actor->SetPosition(m_poseStarts[i] + tbVector3(0.0f, height, 0.0f));
        } else if (!m_landed[i]) {
            m_landed[i] = 1;
            actor->SetPosition(m_poseStarts[i]);
            if (anim) anim->PlaySequence("idle", -1, 1.0f, true);
            LevelObjectUtil::PlaySound(sound, kBrakklePoseSound_Land);
            if (i == 0) actor->FaceLeft();
        }
        if (m_state.PassedTime(kBrakklePosePoses) && anim) {
            if (g_saveSlot.uBodyType == kBrakklePoseFullBody) {
                const char* sheet = BrakklePoseSwapSheet();
                if (sheet && tbFileReader::IsAvailable(sheet)) anim->SetAnimResource(sheet);
                anim->PlaySequence(i == 0 ? "poseFull" : "pose2Full", 1, 1.0f, true);
            } else {
                anim->PlaySequence("celebrate", 1, 1.0f, true);
                anim->SetFrame(1);
            }
        }
    }
}

void BrakklePose::UpdateTownsfolk(f32 t, f32 dt) {
    (void)t;
    tbAnimComponent* zare = m_townsfolk[0].Get() ? m_townsfolkAnims[0] : nullptr;
    tbAnimComponent* jester = m_townsfolk[1].Get() ? m_townsfolkAnims[1] : nullptr;
    if (m_state.PassedTime(1.5f) && jester) jester->PlaySequence("jokeReact", 1, 1.0f, true);
    if (m_state.PassedTime(kBrakklePosePoses) && zare) {
        zare->PlaySequence("croak", 1, 1.0f, true);
        zare->SetFrame(1);
        m_townsfolk[0].Get()->FaceLeft();
    }
    if (m_state.PassedTime(6.0f) && zare) {
        zare->PlaySequence("walk", -1, 1.0f, true);
        m_townsfolk[0].Get()->FaceRight();
    }
    // The zare walks 40 to the right from 6 s on.
    if (t >= 6.0f && zare && m_zareWalk < 40.0f) {
        const f32 step = std::min(40.0f - m_zareWalk, 8.0f * dt);
        m_zareWalk += step;
        tbActor* figure = m_townsfolk[0].Get();
        figure->SetPosition(figure->GetPosition() + tbVector3(step, 0.0f, 0.0f));
    }
}

void BrakklePose::UpdateGuests(f32 t) {
    if (m_state.PassedTime(kBrakklePosePoses)) LevelObjectUtil::PlaySound(m_sound, kBrakklePoseSound_Pose);
    for (int32 slot = 0; slot < kGuestSlots; ++slot) {
        auto* guest = dynamic_cast<BrakkleRappel*>(m_guests[slot].Get());
        if (!guest) continue;
        // Hopping guests pose by themselves once they land; only the dropped ones are cued.
        if (!m_drop) continue;
        // The guests that stand in for the players take their look and their cues; the fourth
        // scene's extra guest its own sheet's pose.
        const gkEnvPlayer* player = BrakklePoseSlotPlayer(slot);
        const bool full = g_saveSlot.uBodyType == kBrakklePoseFullBody;
        const bool second = slot == kBrakklePosePlayerSlots[1];
        if (t < kBrakklePosePoses && !m_posed[slot] && guest->GetState() == kGuestState_Landed) {
            m_posed[slot] = 1;
            guest->RequestState(kGuestState_PoseIntro);
            if (player && full) {
                guest->UseCustomSheet(BrakklePoseSwapSheet(), -1);
                guest->PlayCue(second ? "poseIntro2" : "poseIntro", 1);
            } else if (player) {
                guest->UseCustomSheet(BodySwap::GetVariantPath(kBrakklePosePlayerText, player->GetPlayerIndex()), -1);
                guest->PlayCue("celebrate", 1, 1);
            }
        }
        if (!m_state.PassedTime(kBrakklePosePoses)) continue;
        if (player && full) {
            guest->PlayCue(second ? "pose2" : "pose", 1);
        } else if (player) {
            guest->PlayCue("celebrate", 1, 2);
        } else if (slot == 4) {
            guest->PlayCue("pose", 1);
        } else {
            guest->RequestState(kGuestState_Pose);
        }
    }
}

void BrakklePose::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Start:
            PlayerUtil::ResetAllActive();
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kBrakklePoseMusic);
            break;
        case kState_Pose:
            PlaceGuests();
            AddPoseActors();
            break;
        default: break;
    }
}

void BrakklePose::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Start: m_state.SetState(kState_Wait); break;
        case kState_Wait:
            if (t >= 2.0f) m_state.SetState(kState_Pose);
            break;
        case kState_Pose:
            UpdatePoseActors(t);
            UpdateTownsfolk(t, m_state.GetDeltaTime());
            UpdateGuests(t);
            if (m_state.PassedTime(kBrakklePoseEnd))
                tbGameFlow::ChangeState(kGameState_Fort, kTransition_WipeLeftOpen, kTransition_WipeRightClose);
            break;
        default: break;
    }
}
