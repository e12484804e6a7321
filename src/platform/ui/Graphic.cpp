/*
 * Looks up the canvas, rectangle and group opacity on each call without caching, so reparenting or
 * changing a group shows in the next result.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace kitout {

Canvas* Graphic::GetCanvas() const { return Owner()->GetComponentInParent<Canvas>(true); }
RectTransform* Graphic::Rect() const { return RectTransform::Of(Owner()); }
float Graphic::EffectiveAlpha() const { return m_color.a * CanvasGroup::GroupAlpha(Owner()); }

}  // namespace kitout
