#include "fighters/BattleAIThreatObjects.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btBoltTeleportOrb.h"
#include "fighters/btDarkRirirBoomerang.h"
#include "fighters/btDoroDoduzu.h"
#include "fighters/btHatJavelin.h"
#include "fighters/btHatTeaProjectile.h"
#include "fighters/btHesmalinProj.h"
#include "fighters/btKelbunSnowball.h"
#include "fighters/btPlayer.h"
#include "fighters/btReriruVovadeDizadi.h"
#include "fighters/btRirirBoomerang.h"
#include "fighters/btRirozudoAnchor.h"
#include "fighters/btZidizoDovazuTrundleCog.h"
#include "fighters/btVudiPotion.h"
#include "fighters/btZidizoDovazuWrench.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"

namespace {

/// An opponent's move with no row of its own still threatens within this reach ahead of it.
constexpr f32 kThreatMoveReach = 3.0f;
constexpr f32 kThreatMoveHeight = 2.0f;
constexpr f32 kThreatMoveSoon = 0.15f;
/// What an object's unknown time is taken as.
constexpr f32 kThreatDefaultTime = 1.0f;

tbVector3 ThreatBodyVelocity(const tbActor* object) {
    // A character body keeps its own velocity; a plain one moves at its physics body's.
    if (const auto* character = dynamic_cast<const tbPhysicsCharacterBox2D*>(object->GetActorBody()))
        return character->GetVelocity();
    const auto* body = dynamic_cast<const tbPhysicsComponentBox2D*>(object->GetActorBody());
    return body ? body->GetLinearVelocity() : tbVector3();
}

/// How long `self` is still kept from another hit of `object`'s attack (a flying wrench strikes
/// on its way out and again on its way home, each victim once within its timeout; a swing begun
/// again keeps the attack of the one before and passes through whoever that struck or met).
f32 TimeoutLeft(const btPlayer* self, const tbActor* object) {
    int32 id = -1;
    if (const auto* wrench = dynamic_cast<const btZidizoDovazuWrench*>(object))
        id = wrench->GetCombat().GetAttackData().GetId();
    else if (const auto* fighter = dynamic_cast<const btPlayer*>(object))
        id = fighter->GetCombat().GetAttackData().GetId();
    if (id < 0) return 0.0f;
    const CombatCore& own = self->GetCombat();
    for (int32 i = 0; i < own.GetDamageTimeoutCount(); ++i)
        if (own.GetDamageTimeoutEntry(i).m_id == id) return own.GetDamageTimeoutEntry(i).m_seconds;
    return 0.0f;
}

}  // namespace

bool BattleAIThreatObjects::ReadObject(const tbActor* object, Threat* out) {
    if (!object || object->IsDestroyPending()) return false;
    Threat t;
    t.object = object;
    // The reference registers itself with the object and changes nothing of it.
    t.alive.Set(const_cast<tbActor*>(object));
    t.position = object->GetPosition();
    t.velocity = ThreatBodyVelocity(object);
    t.time = kThreatDefaultTime;
    if (const auto* ball = dynamic_cast<const btBoltOrb*>(object)) {
        t.velocity = ball->GetVelocity();
        t.time = ball->GetThreatTime();
    } else if (const auto* orb = dynamic_cast<const btBoltTeleportOrb*>(object)) {
        t.velocity = orb->GetVelocity();
        t.time = orb->GetThreatTime();
    } else if (const auto* boomerang = dynamic_cast<const btRirirBoomerang*>(object)) {
        if (boomerang->GetBody()) t.velocity = boomerang->GetBody()->GetVelocity();
        t.time = boomerang->GetTimeLeft();
    } else if (const auto* dark = dynamic_cast<const btDarkRirirBoomerang*>(object)) {
        t.time = dark->GetThreatTime();
    } else if (const auto* javelin = dynamic_cast<const btHatJavelin*>(object)) {
        t.velocity = javelin->GetThreatVelocity();
        t.time = javelin->GetThreatTime();
    } else if (const auto* cup = dynamic_cast<const btHatTeaProjectile*>(object)) {
        t.velocity = cup->GetVelocity();
        t.time = cup->GetTimeLeft();
        // Tossed high: read as a straight line, a falling cup seems to reach far past where it lands.
        t.gravity = tbVector3(0.0f, btHatTeaProjectile::kGravity, 0.0f);
    } else if (const auto* cog = dynamic_cast<const btZidizoDovazuTrundleCog*>(object)) {
        // Only the driving treads run anyone over.
        t.velocity = cog->GetThreatVelocity();
        if (t.velocity.x == 0.0f && t.velocity.y == 0.0f) return false;
        t.radius = 1.2f;
    } else if (const auto* wrench = dynamic_cast<const btZidizoDovazuWrench*>(object)) {
        t.velocity = wrench->GetVelocity();
        t.time = wrench->GetThreatTime();
        // Tossed and rained ones fall.
        if (wrench->GetKind() == btZidizoDovazuWrench::kKind_Toss)
            t.gravity = tbVector3(0.0f, btZidizoDovazuWrench::kTossGravity, 0.0f);
        if (wrench->GetKind() == btZidizoDovazuWrench::kKind_Rain)
            t.gravity = tbVector3(0.0f, btZidizoDovazuWrench::kRainGravity, 0.0f);
    } else if (const auto* anchor = dynamic_cast<const btRirozudoAnchor*>(object)) {
        t.position = t.position + anchor->GetThreatOffset();
        t.velocity = anchor->GetThreatVelocity();
        t.time = anchor->GetThreatTime();
    } else if (const auto* shield = dynamic_cast<const btReriruVovadeDizadi*>(object)) {
        if (shield->GetState() != btReriruVovadeDizadi::kState_Active) return false;
        t.velocity = shield->GetThreatVelocity();
        t.time = shield->GetThreatTime();
    } else if (const auto* potion = dynamic_cast<const btVudiPotion*>(object)) {
        t.velocity = potion->GetVelocity();
        t.gravity = potion->GetAcceleration();
        t.time = potion->GetTimeLeft();
    } else if (const auto* snowball = dynamic_cast<const btKelbunSnowball*>(object)) {
        t.velocity = snowball->GetVelocity();
    } else if (const auto* projectile = dynamic_cast<const Projectile*>(object)) {
        t.velocity = projectile->GetVelocity();
        if (projectile->GetLifetime() > 0.0f) t.time = projectile->GetLifetime();
    } else if (const auto* shot = dynamic_cast<const btHesmalinProj*>(object)) {
        shot->GetVelocity(&t.velocity);
        t.time = shot->GetTimeLeft();
    } else if (const auto* rat = dynamic_cast<const DoroDoduzuBombRat*>(object)) {
        const f32 speed = btDoroDoduzu::GetRatThreatSpeed();
        t.gravity = tbVector3(0.0f, -btDoroDoduzu::GetRatThreatGravity(), 0.0f);
        t.time = btDoroDoduzu::GetRatThreatTime();
        t.velocity = rat->GetVelocity();
        if (std::fabs(t.velocity.x) < speed) t.velocity.x = rat->IsFacingLeft() ? -speed : speed;
        // A rat that runs along the ground does not fall through it.
        if (rat->IsWalking()) t.gravity = tbVector3();
    }
    if (t.time <= 0.0f) return false;
    *out = t;
    return true;
}

f32 BattleAIThreatObjects::PredictImpact(const Threat& threat, const tbVector3& centre, const tbVector3& half) {
    const f32 limit = std::min(threat.time, kHorizon);
    for (f32 t = 0.0f; t <= limit + 1e-4f; t += kStep) {
        const tbVector3 at = threat.position + threat.velocity * t + threat.gravity * (0.5f * t * t);
        if (std::fabs(at.x - centre.x) <= half.x + threat.radius &&
            std::fabs(at.y - centre.y) <= half.y + threat.radius)
            return t;
    }
    return -1.0f;
}

void BattleAIThreatObjects::Add(const Threat& threat) {
    if (m_count < kMaxThreats) m_threats[m_count++] = threat;
}

void BattleAIThreatObjects::Update(const btPlayer* self, f32 dt) {
    m_previousCount = m_count;
    for (int32 i = 0; i < m_count; ++i) m_previous[i] = m_threats[i];
    m_count = 0;
    m_self = self;
    m_dt = dt;
    gkEnv* screen = self ? dynamic_cast<gkEnv*>(self->GetEnv()) : nullptr;
    if (!screen) return;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(self, &centre, &half);
    for (int32 slot = 0; slot < gkEnv::kPlayerMax; ++slot) {
        gkEnvPlayer* player = screen->GetPlayer(slot);
        auto* other = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
        if (!other || !other->IsActive()) continue;
        // Whatever it has flying or lying about: an opponent's objects, and any of the
        // fighter's own or a team mate's that an opponent struck back.
        ReadObjects(other, slot, centre, half);
        // The fighter's own moves are noted too: where and when each of them strikes is how
        // the brain knows what a move of its own will reach.
        if (other == self) m_notes.Watch(slot, other, dt);
        if (other == self || other->GetTeam() == self->GetTeam()) continue;
        m_notes.Watch(slot, other, dt);
        if (!other->IsInDeathState()) ReadMove(other, slot, centre, half);
    }
    // How long each threat has been in sight: a brain answers one only once it has seen it.
    for (int32 i = 0; i < m_count; ++i) {
        Threat& t = m_threats[i];
        for (int32 k = 0; k < m_previousCount && t.id == 0; ++k) {
            if (!t.Continues(m_previous[k])) continue;
            t.age = m_previous[k].age + dt;
            t.id = m_previous[k].id;
        }
        if (t.id == 0) t.id = m_nextId++;
    }
}

void BattleAIThreatObjects::ReadObjects(const btPlayer* other, int32 slot, const tbVector3& centre,
                                        const tbVector3& half) {
    const bool ally = other == m_self || other->GetTeam() == m_self->GetTeam();
    const FighterData& refs = other->GetObjectRefs();
    for (int32 group = 0; group < FighterData::kGroupCount; ++group) {
        for (int32 i = 0; i < FighterData::GetCapacity(group); ++i) {
            const tbActor* object = refs.Get(group, i);
            Threat t;
            if (!object || !ReadObject(object, &t)) continue;
            t.owner = slot;
            // A shot that was struck back strikes for the one who struck it.
            if (const auto* shot = dynamic_cast<const Projectile*>(object)) t.owner = shot->GetAttackPlayerIndex();
            const btPlayer* owner = t.owner == slot ? other : other->GetFighterInSlot(t.owner);
            if (ally && (!owner || owner == m_self || owner->GetTeam() == m_self->GetTeam())) continue;
            // How it has moved since the last reading beats what it says of itself: an object
            // that steers (a wrench flying home, a shot tweened along) keeps no velocity.
            for (int32 k = 0; k < m_previousCount && m_dt > 0.0f; ++k) {
                const Threat& before = m_previous[k];
                if (before.move || before.object != object || before.alive.Get() != object) continue;
                t.velocity = (t.position - before.position) * (1.0f / m_dt) - t.gravity * (0.5f * m_dt);
                break;
            }
            t.impact = m_self->GetAIThreatImpact(object, PredictImpact(t, centre, half));
            // One that struck us lately passes through harmless while our timeout for it runs.
            if (t.impact >= 0.0f && t.impact < TimeoutLeft(m_self, object)) t.impact = -1.0f;
            Add(t);
        }
    }
}

void BattleAIThreatObjects::ReadMove(const btPlayer* other, int32 slot, const tbVector3& centre,
                                     const tbVector3& half) {
    // Its own move: when the frames it plays strike us, else a row it is performing that can
    // strike from where it stands, else any move of its own close in front of it.
    const int32 state = other->GetState().GetState();
    if (state < btPlayer::kStateFirstOwn && state != btPlayer::kStateParryCounter) return;
    Threat t;
    t.object = other;
    t.alive.Set(const_cast<btPlayer*>(other));
    t.owner = slot;
    t.move = true;
    t.state = state;
    t.since = other->GetState().GetTimeInState();
    t.position = other->GetPosition();
    t.velocity = BattleAIAttacks::GetTargetVelocity(other);
    t.time = kThreatMoveSoon;
    // The frames it plays, and what its state did before (a wind-up's strike, an object it
    // threw where it appeared): the sooner of the two.
    const bool framed = m_forecast.HasStrikeFrames(other);
    f32 impact = framed ? m_forecast.TimeToStrike(other, centre, half, kHorizon) : -1.0f;
    // Frames that struck a reading ago and strike now, with the attack on and no box of it out,
    // strike nothing this time: the blow was cut short or skipped, and a parry against it stands
    // open in its miss. (A box may come out a reading after its frames say.)
    if (impact >= 0.0f && impact < kStep && other->GetCombat().IsAttackEnabled() &&
        !BattleAIMoveNotes::HasStrikeBox(other)) {
        t.boxDue = true;
        for (int32 k = 0; k < m_previousCount; ++k)
            if (m_previous[k].boxDue && t.Continues(m_previous[k])) impact = -1.0f;
    }
    if (impact >= 0.0f && !other->GetCombat().IsAttackEnabled()) {
        // Boxes in frames that strike nothing yet: the move's code switches its attack on
        // later, when the notes say it struck before (or never, when it never did).
        const BattleAIMoveNotes::Note* note = m_notes.Find(other, state);
        const f32 elapsed = other->GetState().GetTimeInState();
        if (note && note->duration >= 0.0f && note->strikeAt < 0.0f)
            impact = -1.0f;
        else if (note && note->strikeAt >= 0.0f)
            impact = note->lastStrike < elapsed ? -1.0f : std::max(impact, note->strikeAt - elapsed);
    }
    const BattleAIMoveNotes::Strike next = m_notes.NextStrike(slot, other, centre, half, kHorizon);
    if (next.time >= 0.0f && (impact < 0.0f || next.time < impact)) {
        impact = next.time;
        t.unsure = !next.sure;
    }
    if (impact >= 0.0f && impact < kStep && impact < TimeoutLeft(m_self, other)) impact = -1.0f;
    if (impact >= 0.0f) impact = m_self->GetAIThreatImpact(other, impact);
    const BattleAIMoveNotes::Note* note = m_notes.Find(other, state);
    if (framed || (note && note->duration >= 0.0f)) {
        t.source = impact == next.time ? Threat::kFromNotes : 1;
        t.impact = impact;
        t.time = impact + kThreatMoveSoon;
        // One whose box is due is kept for the next reading to see, striking or not.
        if (impact >= 0.0f || t.boxDue) Add(t);
        return;
    }
    const BattleAIAttacks& rows = other->GetAttacks();
    bool known = false;
    for (int32 row = 0; row < rows.GetRowCount(); ++row) {
        const BattleAIAttackEntry* entry = rows.GetRow(row);
        if (!entry || !entry->HasState(state)) continue;
        known = true;
        if (rows.CanHitAt(row, m_self, 0)) {
            t.source = 3;
            t.impact = std::max(0.0f, entry->m_time - other->GetState().GetTimeInState());
            break;
        }
    }
    if (!known) {
        const f32 ahead = (centre.x - t.position.x) * (other->IsFacingLeft() ? -1.0f : 1.0f);
        if (ahead > -half.x && ahead < kThreatMoveReach + half.x &&
            std::fabs(centre.y - t.position.y) < kThreatMoveHeight) {
            t.impact = kThreatMoveSoon;
            t.source = 4;
        }
    }
    if (t.impact >= 0.0f) t.impact = m_self->GetAIThreatImpact(other, t.impact);
    if (t.impact >= 0.0f) Add(t);
}

const BattleAIThreatObjects::Threat* BattleAIThreatObjects::GetFirstImpact() const {
    const Threat* first = nullptr;
    for (int32 i = 0; i < m_count; ++i) {
        if (m_threats[i].impact < 0.0f) continue;
        if (!first || m_threats[i].impact < first->impact) first = &m_threats[i];
    }
    return first;
}
