/*
 * Keeps one run's outside services behind a single engine system and defers work until it is asked
 * for. The settings asset is loaded through Resources on request, and the store address is built
 * from it before going through OpenUrl to whichever opener was installed. The analytics sink is
 * resolved once from the storage system and then reused. BeginFrame drives the delayed start of
 * the app-events service.
 */
#include "platform/services/PlatformServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/storage/StorageSystem.h"

extern char** environ;

namespace kitout {

bool SystemUrlOpener(const std::string& url) {
  // A leading '-' would be parsed as an option by the program, since the address is passed as a
  // plain argument.
  if (url.empty() || url.front() == '-') return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
#if defined(__APPLE__)
  const char* program = "open";
#else
  const char* program = "xdg-open";
#endif
  // The list must end in nullptr, and the strings need to outlive only the spawn call, because the
  // child gets its own copy.
  std::vector<char*> argv = {const_cast<char*>(program), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Not waited for here (the game goes on); a detached reaper keeps it from lingering as a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

PlatformServices::PlatformServices() : m_ads(std::make_unique<AdsServiceOff>()) {}
PlatformServices::~PlatformServices() = default;

// Adds the system on first use, so callers need no setup beyond a current engine, but must handle
// nullptr.
PlatformServices* PlatformServices::Instance() {
  Engine* engine = Engine::Current();
  return engine ? &engine->GetOrAddSystem<PlatformServices>() : nullptr;
}

bool PlatformServices::OpenUrl(const std::string& url) {
  Log::Info("Opening URL: " + url);
  if (!m_opener) return false;
  return m_opener(url);
}

bool PlatformServices::OpenStorePage() { return OpenUrl(kStorePrefix + PackageIdentifier()); }

AppSettings* PlatformServices::Settings() {
  Resources* resources = Engine::FindCurrentSystem<Resources>();
  AppSettings* settings = resources ? resources->Load<AppSettings>(AppSettings::kPath) : nullptr;
  // The load is tried again on each call; only the error is limited to one by the flag.
  if (!settings && !m_settingsReported) {
    m_settingsReported = true;
    Log::Error(std::string("No app settings asset at '") + AppSettings::kPath + "'");
  }
  return settings;
}

std::string PlatformServices::PackageIdentifier() {
  AppSettings* settings = Settings();
  return settings ? settings->packageIdentifier : std::string();
}

std::string PlatformServices::PrivacyPolicyUrl() {
  AppSettings* settings = Settings();
  return settings ? settings->privacyPolicyUrl : std::string();
}

void PlatformServices::Haptic(std::string_view what) { Log::Info("Haptics: " + std::string(what)); }

void PlatformServices::ConsoleWriteLine(std::string_view line) {
  // One line takes two writes, so the lock keeps another thread's text from landing between the
  // line and its newline.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void PlatformServices::SetAdsService(std::unique_ptr<AdsService> ads) {
  // A null argument puts the off service back, so Ads() has an object to dereference.
  m_ads = ads ? std::move(ads) : std::make_unique<AdsServiceOff>();
}

std::shared_ptr<AnalyticsEventService> PlatformServices::AnalyticsEvents() {
  if (!m_analytics && !m_analyticsResolved) {
    // Set before the attempt, so a missing storage system or unusable folder is not tried again. A
    // service given through SetAnalyticsEvents still wins, as m_analytics is checked first.
    m_analyticsResolved = true;
    if (StorageSystem* storage = StorageSystem::Current()) {
      std::string error;
      if (storage->Folder().Ensure(&error))
        m_analytics = std::make_shared<JsonLinesAnalyticsSink>(storage->Folder().FilePath(JsonLinesAnalyticsSink::kFileName));
      else
        Log::Error("Analytics: the data folder cannot be used, events are not kept: " + error);
    }
  }
  return m_analytics;
}

void PlatformServices::BeginFrame() {
  if (m_appEvents->IsInitialized() || !m_appEvents->InitStarted()) return;
  // Frames count only once init has started: with the limit at 30, the 30th such frame completes
  // it.
  if (++m_appEventsFrames >= kAppEventsInitFrames) m_appEvents->CompleteInit();
}

void RegisterServicesTypes(TypeRegistry& r) {
  r.Class<AppSettings, DataAsset>("AppSettings", "Kitout.Services.AppSettings")
      .Field("packageIdentifier", &AppSettings::packageIdentifier)
      .Field("privacyPolicyUrl", &AppSettings::privacyPolicyUrl);
}

}  // namespace kitout
