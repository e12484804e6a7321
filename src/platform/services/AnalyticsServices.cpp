/*
 * Delivers analytics events locally: one class appends them to a file as JSON lines, the other
 * keeps their names in memory. The app-events side refuses events until CompleteInit has run, and
 * completions handed to Init before that wait in `m_onInit`. Each class has its own mutex, around
 * the file writes in one and the list of logged names in the other.
 */
#include "platform/services/AnalyticsServices.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace kitout {

std::string JsonLinesAnalyticsSink::Line(const std::string& eventName, const AnalyticsParameters& parameters) {
  nlohmann::json line = nlohmann::json::object();
  line["event"] = eventName;
  nlohmann::json rest = nlohmann::json::object();
  for (const auto& [name, value] : parameters) {
    // The visit keeps each value's own type, so an integer 3 is written as 3, a bool as true and a
    // text in quotes.
    nlohmann::json v = std::visit([](const auto& x) { return nlohmann::json(x); }, value);
    if (name == "event_timestamp") line["event_timestamp"] = v;
    else rest[name] = v;
  }
  line["parameters"] = rest;
  // Invalid UTF-8 in a designer's text is replaced, never thrown at the worker.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool JsonLinesAnalyticsSink::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters,
                                       std::string& error) {
  const std::string text = Line(eventName, parameters) + "\n";
  std::lock_guard lock(m_mutex);
  // Binary mode keeps the line end a single "\n" on every platform.
  std::ofstream out(m_file, std::ios::app | std::ios::binary);
  if (!out) {
    error = "cannot open " + m_file.string() + " for appending";
    return false;
  }
  out << text;
  // Flushing before the check brings out write errors that would otherwise stay hidden in the
  // buffer.
  out.flush();
  if (!out) {
    error = "cannot write to " + m_file.string();
    return false;
  }
  return true;
}

void LocalAppEventsService::Init(std::function<void()> onInitComplete) {
  m_started = true;
  if (!onInitComplete) return;
  // A late caller gets its completion at once, inside this call.
  if (m_initialized.load()) onInitComplete();
  else m_onInit.push_back(std::move(onInitComplete));
}

void LocalAppEventsService::CompleteInit() {
  // The exchange lets only the first call through, so no completion runs twice. The flag is
  // already true when the callbacks run, so they can log events.
  if (m_initialized.exchange(true)) return;
  // The list is moved out first, so the loop does not walk the member that Init appends to.
  std::vector<std::function<void()>> done = std::move(m_onInit);
  m_onInit.clear();
  for (auto& callback : done) callback();
}

bool LocalAppEventsService::LogAppEvent(const std::string& eventName, const AnalyticsParameters& /*parameters*/,
                                        std::string& error) {
  if (!m_initialized.load()) {
    error = "the app-events service is not initialised";
    return false;
  }
  std::lock_guard lock(m_mutex);
  // Only the name is kept; the parameters are dropped.
  m_logged.push_back(eventName);
  return true;
}

std::vector<std::string> LocalAppEventsService::LoggedEvents() const {
  std::lock_guard lock(m_mutex);
  return m_logged;
}

}  // namespace kitout
