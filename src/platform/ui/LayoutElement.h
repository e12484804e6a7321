#pragma once
// LayoutElement: the sizes an element asks of the layout group above it. A negative value means
// "not set": the group then uses the element's own preferred size (a nested group's content size, or
// the element's current rectangle).
#include "platform/engine/Component.h"

namespace kitout {

class LayoutElement final : public Component {
 public:
  bool IgnoreLayout() const { return m_ignoreLayout; }
  void SetIgnoreLayout(bool v) { m_ignoreLayout = v; }
  float MinWidth() const { return m_minWidth; }
  void SetMinWidth(float v) { m_minWidth = v; }
  float MinHeight() const { return m_minHeight; }
  void SetMinHeight(float v) { m_minHeight = v; }
  float PreferredWidth() const { return m_preferredWidth; }
  void SetPreferredWidth(float v) { m_preferredWidth = v; }
  float PreferredHeight() const { return m_preferredHeight; }
  void SetPreferredHeight(float v) { m_preferredHeight = v; }
  float FlexibleWidth() const { return m_flexibleWidth; }
  void SetFlexibleWidth(float v) { m_flexibleWidth = v; }
  float FlexibleHeight() const { return m_flexibleHeight; }
  void SetFlexibleHeight(float v) { m_flexibleHeight = v; }

 private:
  float m_minWidth = -1.0f, m_minHeight = -1.0f;
  float m_preferredWidth = -1.0f, m_preferredHeight = -1.0f;
  float m_flexibleWidth = -1.0f, m_flexibleHeight = -1.0f;
  bool m_ignoreLayout = false;
};

}  // namespace kitout
