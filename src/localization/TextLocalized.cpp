/*
 * Keeps the label in step with the language by subscribing UpdateText to the change event while
 * the component is enabled.
 */
#include "localization/TextLocalized.h"

#include "platform/engine/Engine.h"

namespace kitout {

void TextLocalized::Awake() {
  UpdateText();
  Subscribe();
}

void TextLocalized::OnEnable() {
  Subscribe();
  // Changes made while disabled were missed, since OnDisable unsubscribes, so the text is fetched
  // again.
  UpdateText();
}

void TextLocalized::OnDisable() { Unsubscribe(); }
void TextLocalized::OnDestroy() { Unsubscribe(); }

void TextLocalized::ChangeKey(std::string textKey) {
  locString.key = std::move(textKey);
  UpdateText();
}

void TextLocalized::UpdateText() {
  if (!locString.key.empty()) SetText(locString.Text());
}

void TextLocalized::Subscribe() {
  // Enabling after creation subscribes again; one subscription is kept.
  Localization& service = Localization::Current();
  service.eventOnChange.Remove(this, &TextLocalized::UpdateText);
  service.eventOnChange.Add(this, &TextLocalized::UpdateText);
}

void TextLocalized::Unsubscribe() {
  if (exitingApplication) return;
  // Looks the service up afresh and tolerates its absence, in which case there is nothing to
  // unsubscribe from.
  if (Localization* service = Engine::FindCurrentSystem<Localization>())
    service->eventOnChange.Remove(this, &TextLocalized::UpdateText);
}

}  // namespace kitout
