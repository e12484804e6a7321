#pragma once
// Analytics services, called from the analytics worker thread (every implementation here is safe to
// call from one worker while the main thread owns the rest of the run):
//   AnalyticsEventService  the engine's analytics events; JsonLinesAnalyticsSink appends one JSON line
//                          per event to a file in the data folder (no network):
//                          {"event": NAME, "event_timestamp": MS, "parameters": {...}}
//   AppEventsService       the social app-events service; LocalAppEventsService is a stand-in that
//                          reports itself initialised only once the main thread completes it (it
//                          starts late, as the real one does) and keeps the events it was given
//   MetricsService         the game-metrics service; LocalMetricsService only counts its start-up
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kitout {

// A parameter value of an analytics event.
using AnalyticsValue = std::variant<int64_t, double, bool, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class AnalyticsEventService {
 public:
  virtual ~AnalyticsEventService() = default;
  // False when the event could not be sent (the reason in `error`).
  virtual bool SendEvent(const std::string& eventName, const AnalyticsParameters& parameters, std::string& error) = 0;
};

class JsonLinesAnalyticsSink final : public AnalyticsEventService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  explicit JsonLinesAnalyticsSink(std::filesystem::path file) : m_file(std::move(file)) {}
  bool SendEvent(const std::string& eventName, const AnalyticsParameters& parameters, std::string& error) override;
  const std::filesystem::path& File() const { return m_file; }
  // One line of the file for an event.
  static std::string Line(const std::string& eventName, const AnalyticsParameters& parameters);

 private:
  std::filesystem::path m_file;
  std::mutex m_mutex;  // one writer at a time, whichever thread sends
};

class AppEventsService {
 public:
  virtual ~AppEventsService() = default;
  // Starts initialising; `onInitComplete` runs on the main thread once it is ready.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual bool IsInitialized() const = 0;
  // Logs an app event (no value to sum); false with `error` on failure.
  virtual bool LogAppEvent(const std::string& eventName, const AnalyticsParameters& parameters, std::string& error) = 0;
};

class LocalAppEventsService final : public AppEventsService {
 public:
  void Init(std::function<void()> onInitComplete) override;
  bool IsInitialized() const override { return m_initialized.load(); }
  bool LogAppEvent(const std::string& eventName, const AnalyticsParameters& parameters, std::string& error) override;
  // Main thread: finishes the initialisation started by Init (the system does it a few frames later).
  void CompleteInit();
  bool InitStarted() const { return m_started; }
  std::vector<std::string> LoggedEvents() const;

 private:
  std::vector<std::function<void()>> m_onInit;  // every starter's completion, in call order
  bool m_started = false;
  std::atomic<bool> m_initialized{false};
  mutable std::mutex m_mutex;
  std::vector<std::string> m_logged;
};

class MetricsService {
 public:
  virtual ~MetricsService() = default;
  virtual void Initialize() = 0;
};

class LocalMetricsService final : public MetricsService {
 public:
  void Initialize() override { ++m_initializeCalls; }
  int InitializeCalls() const { return m_initializeCalls; }

 private:
  int m_initializeCalls = 0;
};

}  // namespace kitout
