#pragma once
// WindowPopup: the game's one general pop-up. A request (PopupData) handed to Init is shown at once
// when the interface state machine allows a pop-up (all closed -> pop-up open), else it waits in a
// priority queue (lower priority first, arrival order among equals); a request equal to one queued or
// shown is dropped. Two seconds of game time after the interface is all closed again (or after the
// tutorial ends) the front of the queue is shown.
//
// Opening the window through WindowManager shows nothing: a pop-up is shown only through Init or the
// queue. Closing runs the Closed hook, which returns borrowed panels, stops the buttons' interactable
// checks and asks for CLOSING_POPUP. The queue lives as long as the window. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "core/PriorityQueue.h"
#include "platform/engine/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/PopupData.h"
#include "ui/WindowBase.h"

namespace kitout {

class BaseEvent;

class WindowPopup final : public WindowBaseAnimated {
 public:
  static constexpr float kPendingCheckDelay = 2.0f;

  Ref<Image> titleBackground;
  PopupText titleText;
  PopupText topDescriptionText;
  PopupText middleDescriptionText;
  PopupText bottomDescriptionText;
  std::vector<PopupButton> buttons;  // exactly 3
  Ref<Button> closeButton;
  PopupImage popupImage;
  Ref<Image> panelImage;
  Ref<RectTransform> verticalButtonsPanel;
  Ref<RectTransform> horizontalButtonsPanel;
  Ref<VerticalLayoutGroup> windowVerticalLayoutGroup;
  Ref<ParticleSystem> levelUpParticleSystem;
  // Borrowed panels and the parents they came from, in the order they were borrowed.
  std::vector<std::pair<Ref<RectTransform>, Ref<Transform>>> addedContent;
  PriorityQueue<PopupData> _popupQueue;
  std::optional<PopupData> _currentPopupData;

  // Shows `data` now if the interface allows a pop-up, else queues it (unless an equal request is
  // queued or shown).
  void Init(const PopupData& data);
  // Does nothing: see above.
  void Open() override;
  void Close() override;
  // Shows the front of the queue when a pop-up may open.
  void CheckPendingPopups();

  // A pop-up offering a reward for watching a rewarded video: its button (with the "play" icon) is
  // interactable while a video is available; `Succes` runs once when the video was watched, and the
  // pop-up closes after the video either way. Requested through Init (shown at once or queued).
  static void ShowRewardedVideoPopup(const std::string& title, const std::string& description,
                                     const std::string& buttonText, const std::string& iconImageName,
                                     RewardedVideoName rewardedVideoName, std::function<void()> Succes);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Closed() override;

 private:
  void OnInterfaceClosed(const BaseEvent& e);
  // Checks the designer values: the buttons list is made 3 long (with a logged error) otherwise.
  void ValidateButtons();
  void ShowNow(PopupData data);
  void InitInternal(const PopupData& data);
  void ProcessNewContent(const PopupData& data);
  void AddContent(RectTransform* newContentPanel, PopupData::AdditionalContentPlacement placement);
  void RemoveAllAddedContent();
  void SetButtonsLayout(PopupData::ButtonsLayout buttonsLayout);
  void SetButtonsToPanel(RectTransform* panel);
};

}  // namespace kitout
