#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace kitout {

namespace {

// The size of a rectangle without walking up to its parents when its anchors are a point (the case
// for every child a group has placed).
glm::vec2 CurrentSize(const RectTransform* rect) {
  return rect->AnchorMin() == rect->AnchorMax() ? rect->SizeDelta() : rect->Rect().Size();
}

}  // namespace

float LayoutUtility::GetPreferredSize(const RectTransform* rect, const LayoutElement* e,
                                      const HorizontalOrVerticalLayoutGroup* g, int axis, const Text* text,
                                      float width, const RichText* richText) {
  if (!rect) return 0.0f;
  if (e) {
    float v = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
    float min = axis == 0 ? e->MinWidth() : e->MinHeight();
    if (v >= 0.0f) return std::max(v, min);
    if (min >= 0.0f) return min;
  }
  if (g) return g->PreferredSize()[axis];
  if (text) {
    if (axis == 0) return text->PreferredWidth();
    return width >= 0.0f ? text->PreferredHeightAt(width) : text->PreferredHeight();
  }
  if (richText) {
    if (axis == 0) return richText->PreferredWidth();
    return width >= 0.0f ? richText->PreferredHeightAt(width) : richText->PreferredHeight();
  }
  return CurrentSize(rect)[axis];
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (!rect) return 0.0f;
  const auto* e = rect->GetComponent<LayoutElement>();
  const auto* g = rect->GetComponent<HorizontalOrVerticalLayoutGroup>();
  const auto* text = rect->GetComponent<Text>();
  const auto* richText = rect->GetComponent<RichText>();
  return GetPreferredSize(rect, e && e->Enabled() ? e : nullptr, g && g->Enabled() ? g : nullptr, axis,
                          text && text->Enabled() ? text : nullptr, -1.0f,
                          richText && richText->Enabled() ? richText : nullptr);
}

float LayoutUtility::GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
float LayoutUtility::GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }

bool HorizontalOrVerticalLayoutGroup::IsRichTextType(const std::type_info& type, const Component& component) const {
  // Game labels derive from RichText, so other types need a cast; the answer is the same for every
  // object of a type, so each type is cast once and then looked up among the few a group meets.
  for (const auto& [known, rich] : m_componentTypes)
    if (*known == type) return rich;
  const bool rich = dynamic_cast<const RichText*>(&component) != nullptr;
  m_componentTypes.emplace_back(&type, rich);
  return rich;
}

void HorizontalOrVerticalLayoutGroup::CollectChildren() const {
  m_children.clear();
  Transform* t = GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) {
    SceneObject* o = t->GetChild(i)->Owner();
    if (!o->ActiveSelf()) continue;
    // One pass over the child's components finds all its parts. Most are final classes, so an
    // exact type test does (much cheaper than dynamic_cast, which runs every frame here). The first
    // component of every object is its Transform: skipped without a test.
    Child child{nullptr, nullptr, nullptr, nullptr, nullptr};
    const auto& components = o->Components();
    for (size_t k = 1; k < components.size(); ++k) {
      const auto& c = components[k];
      if (c->IsDestroying()) continue;
      const Component& component = *c;  // typeid of a plain reference: no side effects to evaluate
      const std::type_info& type = typeid(component);
      if (type == typeid(RectTransform)) {
        if (!child.rect) child.rect = static_cast<RectTransform*>(c.get());
      } else if (type == typeid(LayoutElement)) {
        if (!child.element && c->Enabled()) child.element = static_cast<const LayoutElement*>(c.get());
      } else if (type == typeid(VerticalLayoutGroup) || type == typeid(HorizontalLayoutGroup)) {
        if (!child.group && c->Enabled()) child.group = static_cast<const HorizontalOrVerticalLayoutGroup*>(c.get());
      } else if (type == typeid(Text)) {
        if (!child.text && c->Enabled()) child.text = static_cast<const Text*>(c.get());
      } else if (type == typeid(RichText) || type == typeid(RichTextRightToLeft)) {
        if (!child.richText && c->Enabled()) child.richText = static_cast<const RichText*>(c.get());
      } else if (!child.richText && c->Enabled() && IsRichTextType(type, component)) {
        child.richText = static_cast<const RichText*>(c.get());
      }
    }
    if (!child.rect || (child.element && child.element->IgnoreLayout())) continue;
    m_children.push_back(child);
  }
  if (m_reverse) std::reverse(m_children.begin(), m_children.end());
}

glm::vec2 HorizontalOrVerticalLayoutGroup::ChildSize(const Child& child) const {
  glm::vec2 current = CurrentSize(child.rect);
  glm::vec2 size;
  // Width first: a label's height depends on the width it gets.
  for (int axis = 0; axis < 2; ++axis)
    size[axis] = m_controlSize[axis] ? LayoutUtility::GetPreferredSize(child.rect, child.element, child.group, axis,
                                                                       child.text, axis == 1 ? size[0] : -1.0f, child.richText)
                                     : current[axis];
  return size;
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  CollectChildren();
  const int main = MainAxis(), cross = 1 - main;
  glm::vec2 content{0.0f};
  for (const Child& c : m_children) {
    glm::vec2 s = ChildSize(c);
    content[main] += s[main];
    content[cross] = std::max(content[cross], s[cross]);
  }
  if (!m_children.empty()) content[main] += m_spacing * static_cast<float>(m_children.size() - 1);
  return content + glm::vec2(m_padding.left + m_padding.right, m_padding.top + m_padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
  auto* rect = RectTransform::Of(Owner());
  if (!rect) return;
  CollectChildren();
  if (m_children.empty()) return;
  const int main = MainAxis(), cross = 1 - main;
  const UiRect r = rect->Rect();
  const glm::vec2 inner{r.width - m_padding.left - m_padding.right, r.height - m_padding.top - m_padding.bottom};
  const float count = static_cast<float>(m_children.size());

  float total = m_spacing * (count - 1.0f);
  m_sizes.clear();
  for (const Child& c : m_children) {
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
    RectTransform* c = m_children[i].rect;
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
    // With top-left anchors the anchor point is the group's top-left corner, so the child's local
    // position follows from the group's rectangle directly.
    const glm::vec2 pivot = c->Pivot();
    Transform* ct = c->GetTransform();
    const glm::vec3 local{r.x + m_padding.left + offset.x + size.x * pivot.x,
                          r.y + r.height - (m_padding.top + offset.y + size.y * (1.0f - pivot.y)), ct->LocalPosition().z};
    if (local != ct->LocalPosition()) ct->SetLocalPosition(local);
    cursor += slot + m_spacing;
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  Transform* t = root->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i)
    if (auto* child = RectTransform::Of(t->GetChild(i)->Owner())) ForceRebuildLayoutImmediate(child);
  if (auto* g = root->GetComponent<HorizontalOrVerticalLayoutGroup>(); g && g->Enabled()) g->Rebuild();
}

}  // namespace kitout
