#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace kitout {

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (!rect) return 0.0f;
  if (auto* e = rect->GetComponent<LayoutElement>(); e && e->Enabled()) {
    float v = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
    float min = axis == 0 ? e->MinWidth() : e->MinHeight();
    if (v >= 0.0f) return std::max(v, min);
    if (min >= 0.0f) return min;
  }
  if (auto* g = rect->GetComponent<HorizontalOrVerticalLayoutGroup>(); g && g->Enabled()) return g->PreferredSize()[axis];
  return rect->Rect().Size()[axis];
}

float LayoutUtility::GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
float LayoutUtility::GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }

void HorizontalOrVerticalLayoutGroup::CollectChildren() const {
  m_children.clear();
  Transform* t = GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) {
    SceneObject* o = t->GetChild(i)->Owner();
    if (!o->ActiveSelf()) continue;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) continue;
    if (auto* e = o->GetComponent<LayoutElement>(); e && e->Enabled() && e->IgnoreLayout()) continue;
    m_children.push_back(rect);
  }
  if (m_reverse) std::reverse(m_children.begin(), m_children.end());
}

glm::vec2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child) const {
  glm::vec2 current = child->Rect().Size();
  glm::vec2 size;
  for (int axis = 0; axis < 2; ++axis)
    size[axis] = m_controlSize[axis] ? LayoutUtility::GetPreferredSize(child, axis) : current[axis];
  return size;
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  CollectChildren();
  const int main = MainAxis(), cross = 1 - main;
  glm::vec2 content{0.0f};
  for (RectTransform* c : m_children) {
    glm::vec2 s = ChildSize(c);
    content[main] += s[main];
    content[cross] = std::max(content[cross], s[cross]);
  }
  if (!m_children.empty()) content[main] += m_spacing * static_cast<float>(m_children.size() - 1);
  return content + glm::vec2(m_padding.left + m_padding.right, m_padding.top + m_padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  CollectChildren();
  if (m_children.empty()) return;
  const int main = MainAxis(), cross = 1 - main;
  const UiRect r = rect->Rect();
  const glm::vec2 inner{r.width - m_padding.left - m_padding.right, r.height - m_padding.top - m_padding.bottom};
  const float count = static_cast<float>(m_children.size());

  float total = m_spacing * (count - 1.0f);
  m_sizes.clear();
  for (RectTransform* c : m_children) {
    m_sizes.push_back(ChildSize(c));
    total += m_sizes.back()[main];
  }
  const float leftover = inner[main] - total;
  const float extra = m_forceExpand[main] && leftover > 0.0f ? leftover / count : 0.0f;
  // Alignment along the main axis applies only to space that is not shared out.
  const float alignMain = main == 0 ? AnchorX(m_alignment) : 1.0f - AnchorY(m_alignment);
  const float alignCross = cross == 0 ? AnchorX(m_alignment) : 1.0f - AnchorY(m_alignment);
  float cursor = extra > 0.0f ? 0.0f : std::max(leftover, 0.0f) * alignMain;

  // The cursor runs in "distance from the top-left" units; y is flipped when applied.
  for (size_t i = 0; i < m_children.size(); ++i) {
    RectTransform* c = m_children[i];
    glm::vec2 size = m_sizes[i];
    // A child gets a slot of its size plus its share; it fills the slot only when its size is
    // controlled, else it sits in the slot by the alignment.
    const float slot = size[main] + extra;
    if (m_controlSize[main]) size[main] = slot;
    if (m_forceExpand[cross] && m_controlSize[cross]) size[cross] = inner[cross];
    glm::vec2 offset;  // top-left corner of the child from the group's inner top-left corner
    offset[main] = cursor + (slot - size[main]) * alignMain;
    offset[cross] = std::max(inner[cross] - size[cross], 0.0f) * alignCross;

    c->SetAnchorMin({0.0f, 1.0f});
    c->SetAnchorMax({0.0f, 1.0f});
    if (c->SizeDelta() != size) c->SetSizeDelta(size);
    const glm::vec2 pivot = c->Pivot();
    c->SetAnchoredPosition({m_padding.left + offset.x + size.x * pivot.x,
                            -(m_padding.top + offset.y + size.y * (1.0f - pivot.y))});
    cursor += slot + m_spacing;
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  Transform* t = root->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (auto* child = t->GetChild(i)->Owner()->GetComponent<RectTransform>()) ForceRebuildLayoutImmediate(child);
  if (auto* g = root->GetComponent<HorizontalOrVerticalLayoutGroup>(); g && g->Enabled()) g->Rebuild();
}

}  // namespace kitout
