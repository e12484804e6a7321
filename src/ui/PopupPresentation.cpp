// Presenting the settings records on the pop-up window's labels, picture and buttons.
#include "core/DeferredCallRunner.h"
#include "core/Extensions.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/ShineEffect.h"
#include "ui/PopupData.h"
#include "ui/UIAtlasController.h"

namespace kitout {

namespace {

// A missing name, a missing atlas controller and an unknown name all come back as nullptr, so
// callers need one test to decide whether there is a picture to show.
SpritePtr AtlasSprite(const std::optional<std::string>& name) {
  if (!name) return nullptr;
  const UIAtlasController* atlas = UIAtlasController::Instance();
  return atlas ? atlas->GetSprite(*name) : nullptr;
}

}  // namespace

void PopupText::SetData(const Settings& settings) const {
  RichText* label = text.Get();
  if (!label) return;
  // An absent text is written as an empty string rather than skipped, so a reused label does not
  // keep the words of the previous pop-up.
  Extensions::TrySetText(label, settings.text.value_or(std::string()));
  label->SetFont(settings.Font());
  label->SetColor(settings.color);
  label->SetAlignment(settings.textAnchor);
  label->SetFontSize(static_cast<float>(settings.fontSize));
}

void PopupImage::SetData(const Settings& imageSettings) const {
  if (Image* picture = image.Get()) {
    SpritePtr sprite = AtlasSprite(imageSettings.spriteName);
    // Taken before sprite is moved from on the next line; a test made after the move would no
    // longer tell whether a picture was found.
    const bool found = sprite != nullptr;
    picture->SetSprite(std::move(sprite));
    // The picture's parent object is switched, so without a sprite everything under that parent
    // disappears, not only the picture.
    if (Transform* area = picture->GetTransform()->Parent()) area->Owner()->SetActive(found);
    if (RectTransform* rect = picture->Rect()) rect->SetPivot(imageSettings.imagePivot);
    picture->SetColor(imageSettings.imageColor);
  }
  if (LayoutElement* layout = imageLayoutElement.Get()) {
    layout->SetPreferredHeight(imageSettings.imageHeight);
    layout->SetPreferredWidth(imageSettings.imageWidth);
  }
  if (LayoutElement* layout = imageBGLayoutElement.Get()) {
    // Without a background this layout follows the picture's own size: with imageHeight 150 and
    // useBackground false the height is 150, whatever imageBGHeight holds.
    layout->SetPreferredHeight(imageSettings.useBackground ? imageSettings.imageBGHeight : imageSettings.imageHeight);
    layout->SetPreferredWidth(imageSettings.useBackground ? imageSettings.imageBGWidth : imageSettings.imageWidth);
  }
  if (Image* bg = background.Get()) bg->SetEnabled(imageSettings.useBackground);
  text.SetData(imageSettings.textSetting);
  if (ShineEffect* shine = UiShiny.Get()) shine->SetEnabled(imageSettings.useShine);
}

void PopupButton::SetButtonDetails(const Settings& settings) const {
  Button* b = button.Get();
  if (!b) return;
  // The same button objects serve one pop-up after another, so what an earlier delay or
  // availability check left behind is undone before the new settings apply.
  b->SetInteractable(true);
  SetCanvasGroupActive(true);
  Extensions::SetButtonDetails(b, settings.text.value_or(std::string()), settings.action, settings.fontColor);
  if (settings.soundAction) b->OnClick().AddListener(settings.soundAction);
  b->GetTransform()->SetLocalScale(glm::vec3(1.0f));

  if (Image* icon = image.Get()) {
    SpritePtr sprite = AtlasSprite(settings.spriteName);
    icon->Owner()->SetActive(sprite != nullptr);
    icon->SetSprite(std::move(sprite));
    // The icon's side comes from its order among its siblings, not from a position: last for the
    // right, first otherwise.
    if (settings.spritePositionRight) icon->GetTransform()->SetAsLastSibling();
    else icon->GetTransform()->SetAsFirstSibling();
  }
  if (Graphic* background = b->TargetGraphic())
    background->SetColor(settings.justText ? PopupColors::clear : settings.color);
  SetColorToShadowIfPresent(settings);

  DeferredCallRunner* runner = DeferredCallRunner::Instance();
  SceneObject* owner = b->Owner();
  if (runner) {
    // Calls are keyed by the button's scene object. A delay still pending from the previous
    // settings would otherwise end during this pop-up and reveal the button too early.
    runner->CancelAction(owner);
    if (settings.enableDelay > 0.0f) {
      // The group is hidden for enableDelay and then set to this remembered state, so a button
      // whose object was inactive at set-up keeps a hidden group when the delay ends.
      const bool wasActive = owner->ActiveSelf();
      SetCanvasGroupActive(false);
      // The callback holds a copy of this PopupButton, so it does not depend on the address of the
      // element in the window's button list.
      runner->LoadDelayedAction(
          owner, [self = *this, wasActive] { self.SetCanvasGroupActive(wasActive); }, settings.enableDelay);
    }
    if (settings.UpdateInteractable) {
      // The new check replaces the old one instead of running beside it. It repeats until
      // CancelInteractableCheck, which WindowPopup::Closed calls for its buttons.
      runner->CancelRepeatingAction(owner);
      runner->LoadRepeatingAction(
          owner, [self = *this, check = settings.UpdateInteractable] { self.UpdateInteractable(check()); },
          Time::FixedDeltaTime());
    }
  }
  if (SceneObject* b2 = border.Get()) b2->SetActive(settings.useBorder && !settings.justText);
  if (ShineEffect* shine = shiny.Get()) shine->SetEnabled(settings.useShine);
}

void PopupButton::CancelInteractableCheck() const {
  Button* b = button.Get();
  DeferredCallRunner* runner = DeferredCallRunner::Instance();
  if (b && runner) runner->CancelRepeatingAction(b->Owner());
}

// Opacity, interactable and raycast blocking change together, so a hidden button neither takes
// clicks nor blocks what lies behind it. Without a group the call has no effect, and an
// enableDelay then hides nothing.
void PopupButton::SetCanvasGroupActive(bool active) const {
  CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  group->SetAlpha(active ? 1.0f : 0.0f);
  group->SetInteractable(active);
  group->SetBlocksRaycasts(active);
}

void PopupButton::SetColorToShadowIfPresent(const Settings& settings) const {
  Button* b = button.Get();
  Graphic* background = b ? b->TargetGraphic() : nullptr;
  Shadow* shadow = background ? background->GetComponent<Shadow>() : nullptr;
  if (!shadow) return;
  // For example, a colour of (1.0, 0.5, 0.0) with alpha 0.5 gives a shadow of (0.8, 0.4, 0.0) with
  // alpha 0.6, since black counts as fully opaque.
  const Color& c = settings.color;
  // 20% of the way from the colour to black.
  shadow->SetEffectColor({c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a + (1.0f - c.a) * 0.2f});
}

void PopupButton::UpdateInteractable(bool interactable) const {
  if (Button* b = button.Get()) b->SetInteractable(interactable);
}

}  // namespace kitout
