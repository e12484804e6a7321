#pragma once
// The engine log: four levels, an optional context object, and replaceable sinks.
// Main thread only, except ConsoleSink which serialises its writes and can be used from workers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Fwd.h"

namespace kitout {

enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message, const Object* context) = 0;
};

// Writes "[level] message (context name)" lines to stderr.
class ConsoleSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message, const Object* context) override;
};

// Keeps every entry so a test can compare exact lines.
class CaptureSink final : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object at write time, empty when none
  };
  void Write(LogLevel level, std::string_view message, const Object* context) override;
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::vector<std::string> Messages() const;
  std::vector<std::string> Messages(LogLevel level) const;
  void Clear() { m_entries.clear(); }

 private:
  std::vector<Entry> m_entries;
};

class Log {
 public:
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Exception(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  // Sinks receive every entry in the order added. With no sink at all, entries go to the console.
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
  // Console output on or off (on by default); tests switch it off and capture instead.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
};

// Sets the console output for a scope and puts back what it was before, also when the scope is left
// by an exception, so code that quiets the console never switches it on for a caller that had it off.
class ScopedLogConsole {
 public:
  explicit ScopedLogConsole(bool enabled) : m_previous(Log::ConsoleEnabled()) { Log::SetConsoleEnabled(enabled); }
  ~ScopedLogConsole() { Log::SetConsoleEnabled(m_previous); }
  ScopedLogConsole(const ScopedLogConsole&) = delete;
  ScopedLogConsole& operator=(const ScopedLogConsole&) = delete;

 private:
  bool m_previous;
};

}  // namespace kitout
