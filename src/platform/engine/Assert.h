#pragma once
// Programmer-error checks. A failed check calls the assert handler, which by default logs the message
// and aborts; tests may install their own handler (for example one that throws).
#include <string_view>

namespace kitout {

using AssertHandler = void (*)(std::string_view expression, std::string_view message, const char* file, int line);

void SetAssertHandler(AssertHandler handler);  // nullptr restores the default
[[noreturn]] void AssertFailed(std::string_view expression, std::string_view message, const char* file, int line);

}  // namespace kitout

#define KITOUT_ASSERT(cond, msg) \
  do { \
    if (!(cond)) ::kitout::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
  } while (false)
