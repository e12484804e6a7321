#pragma once
// SdlTextMeasurer: the run's text measurer backed by the real fonts, so layout groups, best fit and
// the drawn labels agree on every size and line break.
#include "platform/ui/TextMeasure.h"
#include "sdl/TextRenderer.h"

namespace kitout::sdl {

class SdlTextMeasurer final : public TextMeasurer {
 public:
  explicit SdlTextMeasurer(TextRenderer& text) : m_text(&text) {}
  float LineWidth(std::string_view text, std::string_view face, float size) const override {
    return m_text->LineWidth(text, face, size);
  }
  float LineHeight(std::string_view face, float size) const override { return m_text->LineHeight(face, size); }

 private:
  TextRenderer* m_text;  // measuring opens fonts on first use, so the renderer is not const
};

}  // namespace kitout::sdl
