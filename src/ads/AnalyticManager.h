#pragma once
// AnalyticManager: collects named analytics events on the main thread and hands them to one
// background worker, which forwards each to the engine's analytics events (the JSON-lines file) and,
// once it is initialised, to the app-events service.
//
// Threads and the lock: the main thread and the worker share only the pending queue and the
// parameter table, both guarded by one mutex; the worker holds it only while it copies the pending
// events, never while sending, so queuing never waits for a send. The worker's run flag, the
// app-events handle and the count of pending events it polls without the lock are atomics (plain
// fields read across threads would be a data race). Parameters are kept per event name: queuing a
// name again overwrites its "event_timestamp" and keeps its other parameters; a pass sends each
// queued name once, in the order first queued in that pass, with its latest parameters.
//
// Lifetime: the worker starts when the manager is created and is stopped (and joined) when it is
// destroyed. In addition, on a normal quit the worker drains the queue before it ends, so the events
// of the last frames are not lost.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/LazySingleton.h"
#include "platform/engine/Routine.h"
#include "platform/services/AnalyticsServices.h"

namespace kitout {

class AnalyticManager final : public LazySingleton<AnalyticManager> {
 public:
  static constexpr const char* kTimestampParameter = "event_timestamp";

  void CustomEvent(const std::string& eventName);
  void CustomEvent(const std::string& eventName, const std::vector<std::pair<std::string, AnalyticsValue>>& parameters);
  void AddEventParameter(const std::string& eventName, const std::string& parameterName, AnalyticsValue parameterValue);

  bool isAppEventsReady() const { return m_isAppEventsReady.load(); }
  // Events queued and not yet taken by the worker.
  size_t PendingCount() const { return m_pendingCount.load(); }
  bool Working() const { return _working.load(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void OnInitComplete();
  Routine WaitForAppEventsService();
  void StartWorker();
  void StopWorker(bool drain);
  void ThreadWorkerJob();
  // One pass: copy the pending events under the lock, then send them outside it.
  void WorkerPass(std::vector<std::pair<std::string, AnalyticsParameters>>& batch);
  void SendEvent(const std::string& eventName, const AnalyticsParameters& parameterDictionary);

  std::mutex m_lock;  // guards pendingEvents and _parametersDictionary
  std::unordered_map<std::string, AnalyticsParameters> _parametersDictionary;
  std::deque<std::string> pendingEvents;
  std::atomic<size_t> m_pendingCount{0};

  std::atomic<bool> _working{false};
  std::atomic<bool> m_drainOnExit{false};
  std::thread _workingThread;
  std::atomic<bool> m_isAppEventsReady{false};
  std::shared_ptr<AppEventsService> m_appEventsOwner;             // kept alive for the worker
  std::atomic<AppEventsService*> _appEventsService{nullptr};      // set once it reports ready
  std::shared_ptr<AnalyticsEventService> m_events;                // the engine's analytics events
};

}  // namespace kitout
