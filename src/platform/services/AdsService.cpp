/*
 * Answers the game's ad requests without a real ad. AdsServiceOff answers inside the call, while
 * SimulatedAdsService builds a panel from a template and answers when one of its buttons is
 * clicked. Both of its requests go through ShowPanel, whose result tells the caller who owes the
 * answer: true means the panel has given it or will, false means the caller must call `closed`
 * itself. `m_panel` links one request to the next, so that a new one can close the panel before
 * it.
 */
#include "platform/services/AdsService.h"

#include <memory>

#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace kitout {

void AdsServiceOff::ShowInterstitial(std::string_view /*placement*/, std::function<void()> closed) {
  if (closed) closed();
}

// `success` is not called, since no video was watched and no reward is earned.
void AdsServiceOff::ShowRewardedVideo(std::string_view /*placement*/, std::function<void()> /*success*/,
                                      std::function<void()> closed) {
  if (closed) closed();
}

namespace {

// Searches depth first, the root included, and returns the first match, so of two objects with the
// same name the one earlier in the tree wins. Gives nullptr for no root or no match.
SceneObject* FindNamed(Transform* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->Owner()->Name() == name) return root->Owner();
  for (size_t i = 0; i < root->ChildCount(); ++i)
    if (SceneObject* found = FindNamed(root->GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

void SimulatedAdsService::ShowInterstitial(std::string_view placement, std::function<void()> closed) {
  Log::Info("Simulated ads: interstitial '" + std::string(placement) + "'");
  // A failing service does not reach ShowPanel. `closed` is passed as a copy, so it can still be
  // called here when no panel came up.
  if (m_failing || !ShowPanel("Interstitial: " + std::string(placement), nullptr, closed)) {
    if (closed) closed();
  }
}

void SimulatedAdsService::ShowRewardedVideo(std::string_view placement, std::function<void()> success,
                                            std::function<void()> closed) {
  Log::Info("Simulated ads: rewarded video '" + std::string(placement) + "'");
  // `success` can be moved away because the failure path needs only `closed`.
  if (m_failing || !ShowPanel("Rewarded video: " + std::string(placement), std::move(success), closed)) {
    if (closed) closed();
  }
}

bool SimulatedAdsService::ShowPanel(const std::string& label, std::function<void()> watched,
                                    std::function<void()> closed) {
  Resources* resources = Engine::FindCurrentSystem<Resources>();
  Template* panelTemplate = resources ? resources->LoadTemplate(kPanelTemplate) : nullptr;
  if (!panelTemplate) {
    Log::Error(std::string("Simulated ads: no panel template '") + kPanelTemplate + "', the ad is closed at once");
    return false;
  }
  // A second request while one is shown replaces the panel; the first one's answer is closed, so
  // every request still gets its one answer.
  if (SceneObject* old = m_panel.Get()) {
    SceneObject* oldClose = FindNamed(old->GetTransform(), "CloseButton");
    // Pressing the old button from code runs the old request's own listener, which destroys that
    // panel and calls its `closed`. If that request was already answered, the press does nothing.
    if (Button* close = oldClose ? oldClose->GetComponent<Button>() : nullptr) close->OnClick().Invoke();
  }
  SceneObject* panel = Instantiate(*panelTemplate);
  m_panel = panel;
  if (SceneObject* labelObject = FindNamed(panel->GetTransform(), "AdLabel")) {
    if (Text* text = labelObject->GetComponent<Text>()) text->SetText(label);
    else if (RichText* rich = labelObject->GetComponent<RichText>()) rich->SetText(label);
  }
  // One answer per request, whichever button is pressed first (and however often).
  auto answered = std::make_shared<bool>(false);
  Ref<SceneObject> panelRef(panel);
  // Both listeners hold copies of this lambda, but the copies share one flag through the shared
  // pointer. The flag is set before the callback runs, so a click raised from inside the callback
  // cannot answer again.
  auto answer = [answered, panelRef](const std::function<void()>& callback) {
    if (*answered) return;
    *answered = true;
    if (SceneObject* p = panelRef.Get()) Object::Destroy(p);
    if (callback) callback();
  };
  SceneObject* closeObject = FindNamed(panel->GetTransform(), "CloseButton");
  SceneObject* watchedObject = FindNamed(panel->GetTransform(), "WatchedButton");
  Button* closeButton = closeObject ? closeObject->GetComponent<Button>() : nullptr;
  Button* watchedButton = watchedObject ? watchedObject->GetComponent<Button>() : nullptr;
  if (!closeButton) {
    Log::Error("Simulated ads: the panel has no CloseButton, the ad is closed at once");
    // Without a close button the player could be stuck, so the request is answered now. The result
    // is still true, otherwise the caller would call `closed` a second time.
    answer(closed);
    return true;
  }
  closeButton->OnClick().AddListener([answer, closed] { answer(closed); });
  if (watchedButton) {
    // An interstitial passes no `watched`, so its second button closes the ad too.
    std::function<void()> onWatched = watched ? watched : closed;
    watchedButton->OnClick().AddListener([answer, onWatched] { answer(onWatched); });
  }
  return true;
}

}  // namespace kitout
