/*
 * Sends each log entry to the console, when that is enabled, and then to the registered sinks in
 * order, and also holds the handler for failed assertions. The level functions all lead to
 * Log::Write, which reads one shared LogState. Only the console output takes a lock; the sink list
 * and the console switch have none, so they belong to a single thread.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/engine/Assert.h"
#include "platform/engine/Object.h"

namespace kitout {
namespace {

struct LogState {
  std::vector<std::shared_ptr<LogSink>> sinks;
  ConsoleSink console;
  bool consoleEnabled = true;
};

LogState& State() {
  static LogState state;
  return state;
}

std::mutex& ConsoleMutex() {
  static std::mutex mutex;
  return mutex;
}

// The views need not end in a null character, so each is printed with an explicit length.
void DefaultAssertHandler(std::string_view expression, std::string_view message, const char* file, int line) {
  std::fprintf(stderr, "assertion failed: %.*s (%.*s) at %s:%d\n", static_cast<int>(expression.size()),
               expression.data(), static_cast<int>(message.size()), message.data(), file, line);
  std::abort();
}

// Never null: SetAssertHandler replaces a null handler with the default, so AssertFailed can call
// it unchecked.
AssertHandler g_assertHandler = &DefaultAssertHandler;

}  // namespace

void SetAssertHandler(AssertHandler handler) { g_assertHandler = handler ? handler : &DefaultAssertHandler; }

void AssertFailed(std::string_view expression, std::string_view message, const char* file, int line) {
  g_assertHandler(expression, message, file, line);
  std::abort();  // a handler that returns still must not let the caller continue
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  // Reached only when an integer outside the enumerators was cast to LogLevel.
  return "?";
}

void ConsoleSink::Write(LogLevel level, std::string_view message, const Object* context) {
  // The mutex is shared by every ConsoleSink, not held per instance, so lines from separate sinks
  // do not mix either.
  std::lock_guard lock(ConsoleMutex());
  if (context) {
    std::fprintf(stderr, "[%s] %.*s (%s)\n", LogLevelName(level), static_cast<int>(message.size()), message.data(),
                 context->Name().c_str());
  } else {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  }
}

void CaptureSink::Write(LogLevel level, std::string_view message, const Object* context) {
  // The message and the context's name are copied, so an entry stays readable after the caller's
  // buffer or the object is gone.
  m_entries.push_back(Entry{level, std::string(message), context ? context->Name() : std::string()});
}

std::vector<std::string> CaptureSink::Messages() const {
  std::vector<std::string> out;
  for (const auto& e : m_entries) out.push_back(e.message);
  return out;
}

std::vector<std::string> CaptureSink::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : m_entries)
    if (e.level == level) out.push_back(e.message);
  return out;
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }
void Log::Exception(std::string_view message, const Object* context) { Write(LogLevel::Exception, message, context); }

// The size is read again on each pass, so a sink added during a write also receives the current
// entry. A sink that logs from its own Write re-enters this function and needs its own way to
// stop.
void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  auto& state = State();
  if (state.consoleEnabled) state.console.Write(level, message, context);
  // By index, holding a reference, so a sink may remove itself while being written to.
  for (size_t i = 0; i < state.sinks.size(); ++i) {
    std::shared_ptr<LogSink> sink = state.sinks[i];
    sink->Write(level, message, context);
  }
}

// The sink must not be null, as Write calls through it without a check. Adding one twice makes it
// receive each entry twice.
void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }

// Removes every occurrence of the sink, compared by pointer; one that was never added changes
// nothing.
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() { State().sinks.clear(); }
// Affects only the built-in console; registered sinks go on receiving entries.
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
bool Log::ConsoleEnabled() { return State().consoleEnabled; }

}  // namespace kitout
