#include "tbGameCamera.h"

#include "tbShape.h"

void tbGameCamera::GetViewBounds(tbShape& out) const {
    out.SetCenter(m_position);
    out.SetHalfExtents(tbVector3(m_zoom * m_viewWidth * 0.5f, m_zoom * m_viewHeight * 0.5f, 1.0f));
}
