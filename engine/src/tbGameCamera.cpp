#include "tbGameCamera.h"

#include "tbShape.h"

bool tbGameCamera::s_shakeEnabled = true;
tbVector3 tbGameCamera::s_upVector(0.0f, 1.0f, 0.0f);

void tbGameCamera::GetViewBounds(tbShape& out) const {
    out.SetCenter(m_position);
    out.SetHalfExtents(tbVector3(m_zoom * m_viewWidth * 0.5f, m_zoom * m_viewHeight * 0.5f, 1.0f));
}
