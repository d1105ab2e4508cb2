#include "player/WaterLayer.h"

#include <algorithm>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

namespace {

bool s_toldOnce = false;

}  // namespace

WaterLayer::WaterLayer() {
    tbLogOnce(s_toldOnce,
              "WaterLayer: water does not follow a path yet; a layer keeps the bodies and displacement it is given\n");
    GetList().push_back(this);
}

WaterLayer::~WaterLayer() {
    std::vector<WaterLayer*>& list = GetList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<WaterLayer*>& WaterLayer::GetList() {
    static std::vector<WaterLayer*> s_list;
    return s_list;
}

WaterLayer* WaterLayer::FindByBody(const tbPhysicsComponentBox2D* body) {
    if (!body) return nullptr;
    for (WaterLayer* layer : GetList()) {
        if (layer->HoldsBody(body)) return layer;
    }
    return nullptr;
}

void WaterLayer::AddBody(tbPhysicsComponentBox2D* body) {
    if (body && !HoldsBody(body)) m_bodies.push_back(body);
}

void WaterLayer::RemoveBody(const tbPhysicsComponentBox2D* body) {
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), body), m_bodies.end());
}

bool WaterLayer::HoldsBody(const tbPhysicsComponentBox2D* body) const {
    return std::find(m_bodies.begin(), m_bodies.end(), body) != m_bodies.end();
}
