/*
 * Prepares a scene for ad tests in which no real ad plays: requests land in a list, and a test
 * ends one by calling its stored callback. SetUp puts storage, resources and the recording service
 * in place before it creates the AdsManager. Tests that need a window call MakePopup themselves.
 */
#pragma once
// The interface services plus storage, resources and an ads service that records its requests and
// answers only when the test says so.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/data/Resources.h"
#include "platform/services/PlatformServices.h"
#include "support/StorageSupport.h"
#include "ui/ButtonsSoundController.h"
#include "ui/UiFixture.h"
#include "ui/WindowPopup.h"

namespace kitout::test {

// No callback runs inside a Show call, so a test can examine the waiting state before it answers.
class RecordingAdsService final : public AdsService {
 public:
  struct Request {
    std::string kind;
    std::string placement;
    // Null for an interstitial, which has no reward; calling it then would throw
    // std::bad_function_call.
    std::function<void()> success;
    std::function<void()> closed;
  };
  void ShowInterstitial(std::string_view placement, std::function<void()> closed) override {
    requests.push_back({"interstitial", std::string(placement), nullptr, std::move(closed)});
  }
  void ShowRewardedVideo(std::string_view placement, std::function<void()> success, std::function<void()> closed) override {
    requests.push_back({"rewarded", std::string(placement), std::move(success), std::move(closed)});
  }
  bool RewardedVideoReady() const override { return ready; }
  bool BannerLoaded() const override { return bannerLoaded; }
  // The manager copies both flags once a frame, so a test that changes one must step a frame
  // before the manager sees it.
  bool ready = true;
  bool bannerLoaded = false;
  std::vector<Request> requests;
};

class AdsFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    InstallTestStorage(engine(), tempDir(), m_backing);
    Resources::Install(engine(), tempDir());
    auto service = std::make_unique<RecordingAdsService>();
    // Taken before the move, which empties the unique_ptr. The service belongs to PlatformServices
    // from then on, and this pointer only observes it.
    ads = service.get();
    PlatformServices::Instance()->SetAdsService(std::move(service));
    // The address is recorded and reported as opened, so no browser is started.
    PlatformServices::Instance()->SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    MakeServices();
    SceneObject::Create("Sounds")->AddComponent<ButtonsSoundController>();
    manager = SceneObject::Create("Ads")->AddComponent<AdsManager>();
  }
  // A pop-up window (three buttons on their own objects) and the window manager.
  void MakePopup() {
    popup = MakeWindow<WindowPopup>("Popup");
    popup->buttons.resize(3);
    for (int i = 0; i < 3; ++i) {
      SceneObject* b = SceneObject::Create("Button" + std::to_string(i), popup->GetTransform());
      popup->buttons[i].button = b->AddComponent<Button>();
    }
    MakeManager();
  }
  void Write(const std::string& relativePath, const std::string& text) {
    const auto path = tempDir() / relativePath;
    // An ofstream does not create missing folders, so without this the write would fail silently.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed before Write returns.
    std::ofstream(path) << text;
  }
  KeyValueStore& Store() { return StorageSystem::Current()->Store(); }

  // Shared with the test storage, so a test can look at the committed rows directly instead of
  // asking the store.
  std::shared_ptr<MemoryKeyValueStore::Backing> m_backing = std::make_shared<MemoryKeyValueStore::Backing>();
  RecordingAdsService* ads = nullptr;
  AdsManager* manager = nullptr;
  WindowPopup* popup = nullptr;
  std::vector<std::string> opened;
};

}  // namespace kitout::test
