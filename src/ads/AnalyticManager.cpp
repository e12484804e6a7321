/*
 * Moves analytics events from the callers to the services through a queue and one worker thread.
 * CustomEvent stores parameters and queues the event name; the worker wakes about every
 * millisecond, copies what is pending under the lock and sends it with the lock released. Awake
 * fetches the services before it starts the worker, and a small routine publishes the app-events
 * service once that reports ready. Quit and destroy both end in StopWorker, which joins the
 * thread.
 */
#include "ads/AnalyticManager.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "platform/services/PlatformServices.h"

namespace kitout {

namespace {

// Wall-clock time since the Unix epoch, so it can jump when the device clock is changed.
int64_t NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Queues nothing: the value waits in the event's table and goes out with the next CustomEvent of
// that name, and with later ones until it is overwritten.
void AnalyticManager::AddEventParameter(const std::string& eventName, const std::string& parameterName,
                                        AnalyticsValue parameterValue) {
  std::lock_guard lock(m_lock);
  _parametersDictionary[eventName][parameterName] = std::move(parameterValue);
}

void AnalyticManager::CustomEvent(const std::string& eventName) {
  std::lock_guard lock(m_lock);
  _parametersDictionary[eventName][kTimestampParameter] = NowMilliseconds();
  pendingEvents.push_back(eventName);
  m_pendingCount.store(pendingEvents.size());
}

void AnalyticManager::CustomEvent(const std::string& eventName,
                                  const std::vector<std::pair<std::string, AnalyticsValue>>& parameters) {
  // One lock for the parameters and the queuing, so the worker never sees half of them.
  std::lock_guard lock(m_lock);
  AnalyticsParameters& table = _parametersDictionary[eventName];
  for (const auto& [name, value] : parameters) table[name] = value;
  // Written after the caller's parameters, so a parameter of the same name cannot replace the real
  // time.
  table[kTimestampParameter] = NowMilliseconds();
  pendingEvents.push_back(eventName);
  m_pendingCount.store(pendingEvents.size());
}

void AnalyticManager::Awake() {
  PlatformServices* services = PlatformServices::Instance();
  if (services) {
    m_events = services->AnalyticsEvents();
    std::shared_ptr<LocalAppEventsService> appEvents = services->AppEvents();
    m_appEventsOwner = appEvents;
    if (appEvents) {
      appEvents->Init([self = Ref<AnalyticManager>(this)] {
        if (AnalyticManager* m = self.Get()) m->OnInitComplete();
      });
      // Completion only sets an atomic flag, and this routine polls it once a frame. If Init
      // completes at once, the flag is already set and the routine does not wait.
      StartRoutine(WaitForAppEventsService());
    }
  }
  // Must come last: the worker reads m_events without the lock, so the field has to be set before
  // the thread exists.
  StartWorker();
}

void AnalyticManager::OnInitComplete() { m_isAppEventsReady.store(true); }

Routine AnalyticManager::WaitForAppEventsService() {
  while (!m_isAppEventsReady.load()) co_await NextFrame();
  _appEventsService.store(m_appEventsOwner.get());
}

void AnalyticManager::StartWorker() {
  if (_workingThread.joinable()) return;
  _working.store(true);
  _workingThread = std::thread([this] {
    try {
      ThreadWorkerJob();
    } catch (const std::exception& e) {
      PlatformServices::ConsoleWriteLine(std::string("Analytics worker failed: ") + e.what());
    } catch (...) {
      PlatformServices::ConsoleWriteLine("Analytics worker failed");
    }
  });
}

void AnalyticManager::StopWorker(bool drain) {
  // Set before _working is cleared; in the other order the worker could leave its loop, read false
  // here and skip the final pass.
  if (drain) m_drainOnExit.store(true);
  _working.store(false);
  // The worker reads this object: it must be gone before the object is.
  if (_workingThread.joinable()) _workingThread.join();
}

void AnalyticManager::OnApplicationQuit() { StopWorker(true); }
// After a normal quit the thread is already joined, so this second stop finds nothing to join.
void AnalyticManager::OnDestroy() { StopWorker(false); }

void AnalyticManager::ThreadWorkerJob() {
  PlatformServices::AttachCurrentThread();
  std::vector<std::pair<std::string, AnalyticsParameters>> batch;
  while (_working.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The atomic count lets an idle worker go back to sleep without taking the lock.
    if (m_pendingCount.load() == 0) continue;
    WorkerPass(batch);
  }
  // Added: a normal quit sends what is still queued instead of dropping it.
  if (m_drainOnExit.load()) WorkerPass(batch);
  PlatformServices::DetachCurrentThread();
}

void AnalyticManager::WorkerPass(std::vector<std::pair<std::string, AnalyticsParameters>>& batch) {
  try {
    {
      std::lock_guard lock(m_lock);
      for (const std::string& name : pendingEvents) {
        bool seen = false;
        // Queued names A, B, A give a batch of A, B. Both A entries share one parameter table, so
        // the single send carries the latest values.
        for (const auto& entry : batch) seen = seen || entry.first == name;
        if (!seen) batch.emplace_back(name, _parametersDictionary[name]);  // a deep copy of the values
      }
      pendingEvents.clear();
      m_pendingCount.store(0);
    }
    for (const auto& [name, parameters] : batch) SendEvent(name, parameters);
  } catch (const std::exception& e) {
    PlatformServices::ConsoleWriteLine(std::string("Analytics: ") + e.what());
  }
  // A failed send drops the rest of this pass; the queue keeps draining from the next one.
  batch.clear();
}

void AnalyticManager::SendEvent(const std::string& eventName, const AnalyticsParameters& parameterDictionary) {
  std::string error;
  // A failure here is only logged and the app-events service still gets the event. A failure there
  // throws, and WorkerPass then drops the rest of the batch.
  if (m_events && !m_events->SendEvent(eventName, parameterDictionary, error))
    PlatformServices::ConsoleWriteLine("Analytics: " + eventName + " not sent: " + error);
  AppEventsService* appEvents = _appEventsService.load();
  if (appEvents && appEvents->IsInitialized()) {
    PlatformServices::ConsoleWriteLine("Analytics: app event " + eventName);
    error.clear();
    if (!appEvents->LogAppEvent(eventName, parameterDictionary, error)) {
      PlatformServices::ConsoleWriteLine("Analytics: app event " + eventName + " failed: " + error);
      throw std::runtime_error("app event " + eventName + " failed: " + error);
    }
  }
}

}  // namespace kitout
