#pragma once
// PlatformServices: the outside services of one run, as an engine system (one per Engine):
//   network reachability   a setting (SetNetworkReachable; reachable unless the app or a test says
//                          otherwise): no probe, so nothing ever goes to the internet
//   OpenUrl                hands an address to the web-page opener (the app installs the desktop
//                          opener, SystemUrlOpener; by default the address is only logged)
//   OpenStorePage          "market://details?id=" + the package identifier
//   PackageIdentifier      from the designer's settings asset (AppSettings, "Settings/AppSettings")
//   haptics                a logged no-op
//   console                plain lines on standard error, safe from any thread
//   AttachCurrentThread / DetachCurrentThread   attaching a worker to a virtual machine: nothing here
//   ads and analytics services (AdsService.h, AnalyticsServices.h)
// Everything but the console, the thread attach and the analytics services' own calls is main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/data/DataAsset.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsServices.h"

namespace kitout {

class TypeRegistry;

// Designer data of the app itself.
class AppSettings final : public DataAsset {
 public:
  static constexpr const char* kPath = "Settings/AppSettings";
  std::string packageIdentifier;
  std::string privacyPolicyUrl;
};

// Opens an address in the system's browser or store; false when it could not be handed over.
using UrlOpener = std::function<bool(const std::string& url)>;

// The desktop opener: runs `xdg-open URL` (or `open URL` on macOS) from an argument vector, never
// through a shell, and does not wait for it. Addresses that could be read as an option (starting
// with '-') or hold control characters are refused.
bool SystemUrlOpener(const std::string& url);

class PlatformServices final : public EngineSystem {
 public:
  static constexpr const char* kStorePrefix = "market://details?id=";
  // Frames after Init until the local app-events service reports itself ready.
  static constexpr int32_t kAppEventsInitFrames = 30;

  PlatformServices();
  ~PlatformServices() override;

  // The current run's services, added on first use; nullptr without a running engine.
  static PlatformServices* Instance();

  bool NetworkReachable() const { return m_networkReachable; }
  void SetNetworkReachable(bool reachable) { m_networkReachable = reachable; }

  // Logs "Opening URL: <url>" and hands it to the opener; false when refused or not handed over.
  bool OpenUrl(const std::string& url);
  bool OpenStorePage();
  void SetUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

  // The settings asset's identifier; empty (with one logged error per run) without the asset.
  std::string PackageIdentifier();
  std::string PrivacyPolicyUrl();

  void Haptic(std::string_view what);
  static void ConsoleWriteLine(std::string_view line);
  static void AttachCurrentThread() {}
  static void DetachCurrentThread() {}

  AdsService& Ads() { return *m_ads; }
  void SetAdsService(std::unique_ptr<AdsService> ads);

  // The engine's analytics events: the JSON-lines file in the data folder (none without storage).
  std::shared_ptr<AnalyticsEventService> AnalyticsEvents();
  void SetAnalyticsEvents(std::shared_ptr<AnalyticsEventService> service) { m_analytics = std::move(service); }
  std::shared_ptr<LocalAppEventsService> AppEvents() { return m_appEvents; }
  LocalMetricsService& Metrics() { return m_metrics; }

  void BeginFrame() override;

 private:
  AppSettings* Settings();

  bool m_networkReachable = true;
  UrlOpener m_opener;
  std::unique_ptr<AdsService> m_ads;
  std::shared_ptr<AnalyticsEventService> m_analytics;
  bool m_analyticsResolved = false;
  std::shared_ptr<LocalAppEventsService> m_appEvents = std::make_shared<LocalAppEventsService>();
  int32_t m_appEventsFrames = 0;
  LocalMetricsService m_metrics;
  bool m_settingsReported = false;
};

void RegisterServicesTypes(TypeRegistry& registry);

}  // namespace kitout
