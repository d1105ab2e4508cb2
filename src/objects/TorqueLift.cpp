#include "objects/TorqueLift.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kLiftAcross = 4.8f;
constexpr f32 kPillarAcross = 8.0f;
/// The cap end lies this far from the spawn point along the axis.
constexpr f32 kCapReach = 3.2f;
constexpr f32 kPillarSlab = 1.6f;
constexpr f32 kLiftPieceDepth = 0.5f;
constexpr f32 kPillarPieceDepth = 5.4f;
constexpr f32 kPillarPieceStartY = 0.8f;
/// Neighbouring pieces overlap by this scale, so the shaft shows no seams.
constexpr f32 kLiftSeamScale = 1.005f;
constexpr uint32 kLiftCategory = kPhysCategory_Platform;
constexpr uint32 kLiftCrushing = kPhysCategory_MovingLayer;
constexpr uint32 kPillarExtra = kPhysCategory_Soft;
/// The flag that makes the body carry what rests on it.
constexpr int32 kLiftCarryFlagBit = 36;
constexpr f32 kLiftOnTop = -0.5f;
constexpr int32 kLiftKingHero = 3;
constexpr f32 kReturnTickInterval = 0.4f;
constexpr f32 kReturnTickVolume = 0.9f;
constexpr f32 kPillarSoundDelay = 0.1f;
constexpr f32 kLiftOffscreenMargin = 8.0f;
constexpr f32 kPieceRateFloor = 0.5f;
constexpr f32 kPieceRateSpan = 3.5f;

const tbVector3 kDirs[4] = {tbVector3(0.0f, -1.0f, 0.0f), tbVector3(0.0f, 1.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f),
                            tbVector3(-1.0f, 0.0f, 0.0f)};

bool s_liftSelfLinkTold = false;
bool s_liftForeignLinkTold = false;

}  // namespace

int32 TorqueLift::DirectionFor(f32 rotation) {
    if (rotation == 0.0f) return kDir_Up;
    if (rotation > 1.4f && rotation < 1.6f) return kDir_Left;
    if (rotation > -1.6f && rotation < -1.4f) return kDir_Right;
    return kDir_Down;
}

f32 TorqueLift::PieceRate(f32 speed) {
    const f32 magnitude = std::fabs(speed);
    if (magnitude < kPieceRateFloor) return 0.0f;
    const f32 rate = ((magnitude - kPieceRateFloor) / kPieceRateSpan) * 2.0f + 1.0f;
    return speed > 0.0f ? -rate : rate;
}

TorqueLift::TorqueLift(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation)
    : tbActor(env, spawnPoint), m_state(this) {
    TB_ASSERT(spawnPoint && "pSpawnPoint");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    if (spawnPoint) ReadProperties(spawnPoint);
    ResolveLinks();

    m_spline = new (std::nothrow) EntitySplineComponent(this, EntitySplineParams());
    if (m_spline) AddComponent(m_spline, true);
    m_pillar = m_spline && m_spline->GetMover();

    m_direction = DirectionFor(rotation);
    m_dir = kDirs[m_direction];
    const bool vertical = m_direction == kDir_Down || m_direction == kDir_Up;
    const f32 halfLength = m_bodyLength * 0.5f;
    const tbVector3 capEnd = position + m_dir * kCapReach;
    tbVector3 centre = capEnd - m_dir * halfLength;
    tbVector3 half =
        vertical ? tbVector3(kLiftAcross * 0.5f, halfLength, 0.0f) : tbVector3(halfLength, kLiftAcross * 0.5f, 0.0f);
    if (m_pillar) {
        centre = capEnd - tbVector3(0.0f, kPillarSlab * 0.5f, 0.0f);
        half = tbVector3(kPillarAcross * 0.5f, kPillarSlab * 0.5f, 0.0f);
    }
    SetPosition(centre);
    GetTransform().SetScale(tbVector3(kLiftSeamScale, kLiftSeamScale, 1.0f));
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        // A character is placed by the foot of its box.
        m_pPhysics = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(centre - tbVector3(0.0f, half.y, 0.0f), half));
    }
    if (m_pPhysics) {
        m_pPhysics->m_acceleration = tbVector3();
        m_pPhysics->SetContactListener(this);
        m_pPhysics->SetFlagBit(kLiftCarryFlagBit);
        m_pPhysics->m_pusher = 1;
        m_pPhysics->SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(this)));
        AttachPhysicsComponent(m_pPhysics, true);
        m_pPhysics->SetCollisionFilter(kLiftCategory, 0);
        m_pPhysics->AddCategoryBits(m_pillar ? kPillarExtra : kLiftCrushing);
        if (m_noCrush) m_pPhysics->RemoveCategoryBits(kLiftCrushing);
    }

    m_pieces = new (std::nothrow) tbAnimComponent*[m_pieceCount]();
    if (!m_pieces) m_pieceCount = 0;
    const char* bundle = m_pillar ? kPillarBundle : kBundle;
    for (uint32 i = 0; i < m_pieceCount; ++i) {
        tbVector3 offset = m_dir * (halfLength - kTile * f32(i + 1));
        if (m_pillar) offset.y = kPillarPieceStartY - kTile * f32(i + 1) * m_dir.y;
        offset.z = m_pillar ? kPillarPieceDepth : kLiftPieceDepth;
        tbAnimComponent* piece = LevelObjectUtil::AddSprite(this, bundle, offset);
        piece->PlaySequence(i == 0 ? "cap" : (i == 1 ? "shaftTop" : "shaft"), -1, 1.0f, false);
        const int32 frames = piece->GetFrameCount();
        if (frames > 0) piece->SetFrame(int32(i) % frames);
        piece->SetSpeed(0.0f);
        piece->SetAngle(rotation);
        m_pieces[i] = piece;
    }

    m_home = GetPosition();
    m_atHome = 1;
    m_state.SetState(m_pillar ? kState_Spline : kState_Rest);
}

TorqueLift::~TorqueLift() {
    if (m_pillarLooping) LevelObjectUtil::StopSound(&m_sound, kSound_PillarLoop, true);
    delete[] m_pieces;
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void TorqueLift::ReadProperties(tbSpawnPoint* spawnPoint) {
    m_speedFall = spawnPoint->GetPropertyFloat("SPEED_FALL", m_speedFall);
    m_speedReset = spawnPoint->GetPropertyFloat("SPEED_RESET", m_speedReset);
    m_maxTile = spawnPoint->GetPropertyFloat("MAX_TILE", m_maxTile);
    m_timeReset = spawnPoint->GetPropertyFloat("TIME_RESET", m_timeReset);
    m_offscreenCull = spawnPoint->HasProperty("OFFOPT") ? 1 : 0;
    m_canBashPastHome = spawnPoint->HasProperty("CANT_BASH_PAST_IDLE") ? 0 : 1;
    m_noCrush = spawnPoint->HasProperty("NO_CRUSH") ? 1 : 0;
    if (spawnPoint->HasProperty("BASH_MOVE")) m_bashDistance = spawnPoint->GetPropertyFloat("BASH_MOVE", 0.0f) * kTile;
    if (spawnPoint->HasProperty("SIZE")) {
        const f32 size = spawnPoint->GetPropertyFloat("SIZE", f32(kDefaultPieces));
        // A shaft shorter than one tile has no piece to draw: it keeps the standard length.
        if (size >= 1.0f) {
            m_pieceCount = uint32(size);
            m_bodyLength = size * kTile;
        }
    }
    char key[16];
    for (int32 i = 0; i < kMaxLinks; ++i) {
        if (i == 0)
            std::snprintf(key, sizeof key, "LIFT");
        else
            std::snprintf(key, sizeof key, "LIFT%d", i + 1);
        const char* name = spawnPoint->GetProperty(key);
        if (!name) {
            // Only the first name may be missing and the numbered ones still read.
            if (i == 0) continue;
            break;
        }
        m_linkNames[i] = name;
        m_linkNameCount = i + 1;
    }
    for (int32 i = 0; i < kMaxLinks; ++i) {
        if (i == 0)
            std::snprintf(key, sizeof key, "PAIR");
        else
            std::snprintf(key, sizeof key, "PAIR%d", i + 1);
        const char* pair = spawnPoint->GetProperty(key);
        if (!pair) {
            if (i == 0) continue;
            break;
        }
        m_linkMatch[i] = std::strcmp(pair, "MATCH") == 0 ? 1u : 0u;
    }
}

void TorqueLift::ResolveLinks() {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (int32 i = 0; i < kMaxLinks; ++i) {
        if (m_links[i].Get() || !m_linkNames[i]) continue;
        tbActor* actor = env->FindActorBySpawnName(m_linkNames[i]);
        if (!actor) continue;
        if (actor == this) {
            tbLogOnce(s_liftSelfLinkTold, "TorqueLift: a lift links to itself (\"%s\"); the link is ignored\n",
                      m_linkNames[i]);
        } else if (actor->GetTypeKey() != kTypeKey) {
            tbLogOnce(s_liftForeignLinkTold, "TorqueLift: link \"%s\" is not a lift; the link is ignored\n",
                      m_linkNames[i]);
        } else {
            m_links[i].Set(actor);
            continue;
        }
        m_linkNames[i] = nullptr;
    }
}

void TorqueLift::MoveTo(const tbVector3& position) {
    if (m_pPhysics) m_pPhysics->SetPosition(position);
    SetPosition(position);
}

f32 TorqueLift::AxisOffset() const {
    const tbVector3 d = GetPosition() - m_home;
    const bool vertical = m_direction == kDir_Down || m_direction == kDir_Up;
    return vertical ? d.y * m_dir.y : d.x * m_dir.x;
}

tbVector3 TorqueLift::GetRiseLimitPoint() const { return m_home + m_dir * (m_maxTile * kTile); }
tbVector3 TorqueLift::GetFallLimitPoint() const { return m_home - m_dir * (m_maxTile * kTile); }
bool TorqueLift::AtRiseLimit() const { return AxisOffset() >= m_maxTile * kTile + kLimitSlack; }
bool TorqueLift::AtFallLimit() const { return -AxisOffset() >= m_maxTile * kTile - kLimitSlack; }

bool TorqueLift::IsPlayerStanding() const {
    if (m_direction != kDir_Up) return false;
    TB_ASSERT(m_pPhysics != nullptr && "m_pPhysics != NULL");
    if (!m_pPhysics) return false;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (PlatformUtil::StandsOn(PlayerUtil::GetPlayerActive(i), m_pPhysics)) return true;
    }
    return false;
}

void TorqueLift::SetVelocity(f32 speed) {
    if (m_pPhysics) m_pPhysics->SetVelocity(m_dir * speed);
    const f32 rate = PieceRate(speed);
    for (uint32 i = 0; i < m_pieceCount; ++i) {
        if (m_pieces[i]) m_pieces[i]->SetSpeed(rate);
    }
}

void TorqueLift::OnCollision(const tbCollisionContact& contact) {
    tbPhysicsComponentBox2D* other = contact.other;
    if (!other) return;
    const auto* owner = reinterpret_cast<const tbActor*>(other->GetUserIndex());
    gkEnvPlayer* player = LevelObjectUtil::FindPlayerOf(owner);
    if (!player) return;
    const int32 index = player->GetPlayerIndex();
    if (contact.normal.y < kLiftOnTop && index >= 0 && index < kMaxPlayers) m_playersOnTop[index] = player;
    if (m_pillar || (m_direction != kDir_Right && m_direction != kDir_Left)) return;
    if (player->GetCharacterType() != kLiftKingHero) return;
    const int32 along = contact.normal.x > 0.0f ? 1 : (contact.normal.x < 0.0f ? -1 : 0);
    if (player->TryStartSamuraiSlash(along)) StartBash();
}

void TorqueLift::StartBash() {
    m_movedByLink = 0;
    m_stopAtHome = m_canBashPastHome ? 0 : 1;
    m_state.SetState(kState_Bashed, true);
    for (int32 i = 0; i < kMaxLinks; ++i) {
        TorqueLift* link = GetLink(i);
        if (!link) continue;
        link->m_stopAtHome = m_stopAtHome;
        link->m_movedByLink = 1;
        link->m_linkMatchFromLink = int32(m_linkMatch[i]);
        link->m_state.SetState(kState_Bashed, true);
    }
}

void TorqueLift::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rest:
            SetVelocity(0.0f);
            m_resetTimer = m_timeReset;
            if (!m_firstState) LevelObjectUtil::PlaySound(&m_sound, kSound_Stop);
            break;
        case kState_Sinking:
            SetVelocity(-m_speedFall);
            m_atHome = 0;
            LevelObjectUtil::PlaySound(&m_sound, kSound_Move);
            break;
        case kState_Bashed:
            SetVelocity(m_movedByLink && m_linkMatchFromLink != 1 ? kBashSpeed : -kBashSpeed);
            m_atHome = 0;
            m_bashStart = GetPosition();
            LevelObjectUtil::PlaySound(&m_sound, kSound_Move);
            break;
        case kState_Rising:
            SetVelocity(m_speedReset);
            m_atHome = 0;
            if (m_direction == kDir_Down && m_pPhysics) m_pPhysics->AddCategoryBits(kLiftCrushing);
            LevelObjectUtil::PlaySound(&m_sound, kSound_Rise);
            break;
        case kState_Returning:
            m_returnTickTimer = 0.0f;
            SetVelocity(AxisOffset() > 0.0f ? -m_speedReset : m_speedReset);
            break;
        default: break;
    }
    m_firstState = false;
}

bool TorqueLift::IsOnTop(const gkEnvPlayer* player) const {
    for (const gkEnvPlayer* p : m_playersOnTop) {
        if (p && p == player) return true;
    }
    return false;
}

bool TorqueLift::SqueezeGuard() {
    if (!m_pPhysics || !(m_pPhysics->GetCeilingCategories() & kPhysCategory_Player)) return false;
    const uint64 frame = GetEnv()->GetFrameCounter();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        const tbPhysicsComponentBox2D* body = player ? player->GetBody() : nullptr;
        if (!body || !IsOnTop(player) || !body->IsTouchingCeiling()) continue;
        MoveTo(GetPosition() - tbVector3(0.0f, m_pPhysics->GetStepDisplacement().y, 0.0f));
        m_state.SetState(kState_Rest);
        m_stopStamp = frame;
        for (int32 l = 0; l < kMaxLinks; ++l) {
            TorqueLift* link = GetLink(l);
            if (!link) continue;
            link->m_state.SetState(kState_Rest);
            if (link->m_pPhysics)
                link->MoveTo(link->GetPosition() - tbVector3(0.0f, link->m_pPhysics->GetStepDisplacement().y, 0.0f));
            link->m_stopStamp = frame;
            // A link that has already run this frame takes the stop now, not a frame late.
            if (link->m_lastUpdateStamp == frame) link->m_state.Update(0.0f);
        }
        m_state.Update(0.0f);
        return true;
    }
    return false;
}

void TorqueLift::UpdateState() {
    tbEnv* env = GetEnv();
    const uint64 frame = env ? env->GetFrameCounter() : 0;
    const bool stopped = m_stopStamp != 0 && m_stopStamp == frame;
    m_stopStamp = 0;
    m_lastUpdateStamp = frame;
    ResolveLinks();
    const f32 dt = m_state.GetDeltaTime();

    if (m_noCrush && !stopped && SqueezeGuard()) return;
    // Contacts are gathered afresh each frame: the guard only ever reads this frame's riders.
    for (const gkEnvPlayer*& p : m_playersOnTop) p = nullptr;

    const bool ownPress = IsPlayerStanding();
    bool matchPress = ownPress, otherPress = false, linkPress = false;
    for (int32 i = 0; i < kMaxLinks; ++i) {
        const TorqueLift* link = GetLink(i);
        if (!link || !link->IsPlayerStanding()) continue;
        linkPress = true;
        if (m_linkMatch[i] == 1)
            matchPress = true;
        else
            otherPress = true;
    }

    switch (m_state.GetState()) {
        case kState_Spline: UpdateSpline(); break;
        case kState_Rest:
            if (stopped) return;
            if (matchPress && !AtFallLimit()) {
                m_state.SetState(kState_Sinking);
            } else if (otherPress && !AtRiseLimit()) {
                m_state.SetState(kState_Rising);
            } else if (!m_atHome && m_resetTimer <= 0.0f && !ownPress && !linkPress) {
                // A timer that a subtraction brings to exactly 0 has run out, else it would stick.
                m_state.SetState(kState_Returning);
            }
            if (m_resetTimer > 0.0f && !ownPress && !linkPress) m_resetTimer -= dt;
            break;
        case kState_Sinking:
            if (!matchPress || AtFallLimit()) m_state.SetState(kState_Rest);
            break;
        case kState_Bashed: UpdateBashed(); break;
        case kState_Rising:
            if (!otherPress || AtRiseLimit()) m_state.SetState(kState_Rest);
            break;
        case kState_Returning: {
            m_returnTickTimer -= dt;
            if (m_returnTickTimer <= 0.0f) {
                m_returnTickTimer = kReturnTickInterval;
                LevelObjectUtil::PlaySound(&m_sound, kSound_ReturnTick, kReturnTickVolume);
            }
            if (matchPress)
                m_state.SetState(kState_Sinking);
            else if (otherPress)
                m_state.SetState(kState_Rising);
            else if (m_atHome)
                m_state.SetState(kState_Rest);
            const tbVector3 velocity = m_pPhysics ? LevelObjectUtil::GetBodyVelocity(m_pPhysics) : tbVector3();
            if (tbVector3::Dot(velocity, GetPosition() - m_home) >= 0.0f) {
                m_atHome = 1;
                MoveTo(m_home);
            }
            break;
        }
        default: break;
    }
    UpdateOffscreen(dt);
}

void TorqueLift::UpdateSpline() {
    const f32 moving = m_pPhysics ? m_pPhysics->GetMovement().y : 0.0f;
    if (moving != 0.0f && !m_splineMoving && m_state.GetTimeInState() > kPillarSoundDelay) {
        LevelObjectUtil::PlaySound(&m_sound, kSound_PillarLoop);
        LevelObjectUtil::PlaySound(&m_sound, kSound_PillarStart);
        LevelObjectUtil::PlaySound(&m_sound, kSound_PillarClank);
        m_pillarLooping = true;
    } else if (moving == 0.0f && m_pillarLooping) {
        LevelObjectUtil::StopSound(&m_sound, kSound_PillarLoop, true);
        m_pillarLooping = false;
    }
    const f32 rate = PieceRate(std::fabs(moving));
    for (uint32 i = 0; i < m_pieceCount; ++i) {
        if (m_pieces[i]) m_pieces[i]->SetSpeed(moving >= 0.0f ? -std::fabs(rate) : std::fabs(rate));
    }
    m_splineMoving = moving != 0.0f ? 1 : 0;
}

void TorqueLift::UpdateBashed() {
    bool done = false, timed = true;
    const tbVector3 velocity = m_pPhysics ? LevelObjectUtil::GetBodyVelocity(m_pPhysics) : tbVector3();
    if (m_stopAtHome && tbVector3::Dot(velocity, GetPosition() - m_home) >= 0.0f) {
        done = true;
        m_atHome = 1;
        MoveTo(m_home);
    } else if (m_bashDistance > 0.0f) {
        timed = false;
        const tbVector3 d = GetPosition() - m_bashStart;
        done = std::fabs(d.x) > m_bashDistance || std::fabs(d.y) > m_bashDistance;
    }
    if (AtRiseLimit()) {
        done = true;
        MoveTo(GetRiseLimitPoint());
    } else if (AtFallLimit()) {
        done = true;
        MoveTo(GetFallLimitPoint());
    }
    if ((timed && m_state.GetTimeInState() > kBashTime) || done) m_state.SetState(kState_Rest);
}

void TorqueLift::UpdateOffscreen(f32 dt) {
    if (!m_offscreenCull || !m_pPhysics) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 viewHalf = view.GetHalfExtentsRef() + tbVector3(kLiftOffscreenMargin, kLiftOffscreenMargin, 0.0f);
    const tbVector3 d = m_pPhysics->GetPosition() - view.GetCenterRef();
    const tbVector3 bodyHalf = m_pPhysics->GetHalfExtents();
    const bool off = std::fabs(d.x) > viewHalf.x + bodyHalf.x || std::fabs(d.y) > viewHalf.y + bodyHalf.y;
    for (uint32 i = 0; i < m_pieceCount; ++i) {
        if (m_pieces[i]) m_pieces[i]->SetVisible(!off);
    }
    if ((off ? 1 : 0) != m_offscreen) {
        m_offscreen = off ? 1 : 0;
        if (off) {
            m_onCategory = m_pPhysics->GetCategoryBits();
            m_pPhysics->SetCollisionFilter(0, 0);
            m_pPhysics->ClearFlagBit(kLiftCarryFlagBit);
            if (m_pPhysics->IsInManager()) m_pPhysics->RemoveFromManager();
        } else {
            m_pPhysics->SetCollisionFilter(m_onCategory, 0);
            m_pPhysics->SetFlagBit(kLiftCarryFlagBit);
            if (!m_pPhysics->IsInManager()) m_pPhysics->AddToManager();
        }
    }
    if (off) {
        // Off screen the body is not simulated: it is carried along by hand.
        m_pPhysics->ClearMovement();
        MoveTo(GetPosition() + LevelObjectUtil::GetBodyVelocity(m_pPhysics) * dt);
    }
}
