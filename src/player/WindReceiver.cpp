#include "player/WindReceiver.h"

void WindReceiver::SetTarget(tbPhysicsComponentBox2D* body, f32 factorX, f32 factorY, f32 factorZ) {
    m_body = body;
    m_factors = tbVector3(factorX, factorY, factorZ);
}
