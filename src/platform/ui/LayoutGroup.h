#pragma once
// Layout groups place the active children of their object one after another along an axis
// (vertical: top to bottom; horizontal: left to right; reversed on request) in sibling order, with
// padding around and `spacing` between them. Each child's size along an axis is its preferred size
// when the group controls that axis, else its current size; with force-expand the leftover space of
// the main axis is shared equally and the cross axis is filled. Children smaller than the group are
// placed by childAlignment. Children with a LayoutElement that ignores layout are left alone.
// A child's preferred size: its LayoutElement's when set, else a nested group's content size, else
// a label's (Text or RichText) measured size (its height for the width it gets), else its current size.
//
// The layout is applied in LateUpdate (after game code moved things) and on demand with Rebuild or
// LayoutRebuilder::ForceRebuildLayoutImmediate. Placed children get top-left anchors.
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace kitout {

class LayoutElement;
class RectTransform;

struct RectOffset {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class HorizontalOrVerticalLayoutGroup : public Component {
 public:
  const RectOffset& Padding() const { return m_padding; }
  void SetPadding(const RectOffset& p) { m_padding = p; }
  float Spacing() const { return m_spacing; }
  void SetSpacing(float s) { m_spacing = s; }
  TextAnchor ChildAlignment() const { return m_alignment; }
  void SetChildAlignment(TextAnchor a) { m_alignment = a; }
  bool ReverseArrangement() const { return m_reverse; }
  void SetReverseArrangement(bool v) { m_reverse = v; }
  bool ChildControlWidth() const { return m_controlSize[0]; }
  void SetChildControlWidth(bool v) { m_controlSize[0] = v; }
  bool ChildControlHeight() const { return m_controlSize[1]; }
  void SetChildControlHeight(bool v) { m_controlSize[1] = v; }
  bool ChildForceExpandWidth() const { return m_forceExpand[0]; }
  void SetChildForceExpandWidth(bool v) { m_forceExpand[0] = v; }
  bool ChildForceExpandHeight() const { return m_forceExpand[1]; }
  void SetChildForceExpandHeight(bool v) { m_forceExpand[1] = v; }

  // 0: horizontal, 1: vertical.
  int MainAxis() const { return m_vertical ? 1 : 0; }
  // The size the group's content asks for: padding, the children's sizes and the spacing.
  glm::vec2 PreferredSize() const;
  // Places the children now.
  void Rebuild();

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}
  void LateUpdate() override { Rebuild(); }

 private:
  struct Child {
    RectTransform* rect;
    const LayoutElement* element;                  // enabled one, or nullptr
    const HorizontalOrVerticalLayoutGroup* group;  // enabled nested group, or nullptr
    const Text* text;                              // enabled label, or nullptr
    const RichText* richText;                      // enabled rich label, or nullptr (a Text comes first)
  };
  void CollectChildren() const;
  bool IsRichTextType(const std::type_info& type, const Component& component) const;
  glm::vec2 ChildSize(const Child& child) const;

  mutable std::vector<Child> m_children;  // scratch, keeps its capacity
  mutable std::vector<std::pair<const std::type_info*, bool>> m_componentTypes;  // other types: rich label or not
  std::vector<glm::vec2> m_sizes;                   // scratch: the children's sizes in this pass
  RectOffset m_padding;
  float m_spacing = 0.0f;
  TextAnchor m_alignment = TextAnchor::UpperLeft;
  bool m_controlSize[2] = {false, false};
  bool m_forceExpand[2] = {true, true};
  bool m_reverse = false;
  bool m_vertical;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class LayoutUtility {
 public:
  // What a layout group uses as the element's preferred size.
  static float GetPreferredWidth(const RectTransform* rect);
  static float GetPreferredHeight(const RectTransform* rect);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  // The same with the element's layout components already found (any may be nullptr). A label's
  // preferred height is taken for `width` when it is given (>= 0), else for its current width.
  static float GetPreferredSize(const RectTransform* rect, const LayoutElement* element,
                                const HorizontalOrVerticalLayoutGroup* group, int axis, const Text* text = nullptr,
                                float width = -1.0f, const RichText* richText = nullptr);
};

class LayoutRebuilder {
 public:
  // Rebuilds every layout group in the subtree, innermost first, so outer groups see inner sizes.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace kitout
