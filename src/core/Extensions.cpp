/*
 * Fills interface elements and shows or hides their objects to match the content. SetButtonDetails
 * builds on SetButtonAction, and the text helpers toggle the label's whole object, not just its
 * text.
 */
#include "core/Extensions.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace kitout {

void Extensions::TrySetText(Text* label, const std::string& text) {
  if (!label) return;
  label->SetText(text);
  label->Owner()->SetActive(!text.empty());
}

void Extensions::TrySetText(RichText* label, const std::string& text) {
  if (!label) return;
  label->SetText(text);
  label->Owner()->SetActive(!text.empty());
}

void Extensions::TrySetColor(Graphic* graphic, const Color& color) {
  if (graphic) graphic->SetColor(color);
}

void Extensions::TrySetActive(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

void Extensions::SetButtonAction(Button* button, const std::function<void()>& action) {
  if (!button) return;
  // Clearing first keeps repeated set-up from stacking actions, so one click runs only the latest;
  // an empty action just leaves the button without one.
  button->OnClick().RemoveAllListeners();
  if (action) button->OnClick().AddListener(action);
}

void Extensions::SetButtonDetails(Button* button, const std::string& text, const std::function<void()>& action,
                                  const Color& fontColor) {
  if (!button) return;
  if (Text* label = button->GetComponentInChildren<Text>()) {
    label->SetText(text);
    label->SetColor(fontColor);
  }
  if (RichText* label = button->GetComponentInChildren<RichText>()) {
    label->SetText(text);
    label->SetColor(fontColor);
  }
  SetButtonAction(button, action);
  // The text "OK" with no action still shows the button; an empty text with no action hides it.
  button->Owner()->SetActive(static_cast<bool>(action) || !text.empty());
}

void Extensions::SetPositionInCanvas(RectTransform* element, const glm::vec3& worldPosition, const Camera* camera,
                                     const RectTransform* root) {
  if (!element || !camera || !root) return;
  const glm::vec3 v = camera->WorldToViewportPoint(worldPosition);
  const glm::vec2 size = root->Rect().Size();
  // Subtracting half the size moves the origin from the corner to the centre: with a root of 800
  // by 600, viewport (0.75, 0.5) gives (600 - 400, 300 - 300) = (200, 0).
  element->SetAnchoredPosition({v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f});
}

}  // namespace kitout
