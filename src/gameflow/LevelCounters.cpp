/*
 * Moves whole numbers between script variables, which are read as doubles, and int32 counters. A
 * read fetches a Value by name, rounds or truncates it and ends in Saturate; a missing manager and
 * a non-number both come out as 0. A write defines an absent variable first and then sets it.
 */
#include "gameflow/LevelCounters.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/script/GlobalVariablesManager.h"

namespace kitout::levels {

namespace {
int32_t Saturate(double d) {
  // NaN fails both range tests below, and casting it or an out-of-range double to int32_t is
  // undefined, so these cases are settled before the cast.
  if (std::isnan(d)) return 0;
  if (d <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (d >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(d);
}

bool NumberOf(const Value& v, double& out) {
  if (!v.IsNumber()) return false;
  out = v.ToDouble();
  return true;
}

Value Read(const char* name) {
  GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
  return globals ? globals->Get(name) : Value();
}
}  // namespace

int32_t RoundHalfToEven(const Value& v) {
  double d = 0.0;
  if (!NumberOf(v, d) || std::isnan(d)) return 0;
  const double floor = std::floor(d);
  const double fraction = d - floor;
  double rounded = floor;
  if (fraction > 0.5) {
    rounded = floor + 1.0;
  } else if (fraction == 0.5) {
    // For -2.5 the floor is -3, which is odd (fmod gives -1), so the result is -2; for 2.5 the
    // floor 2 is even and stays.
    rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
  }
  return Saturate(rounded);
}

int32_t Truncate(const Value& v) {
  double d = 0.0;
  if (!NumberOf(v, d)) return 0;
  return Saturate(std::trunc(d));
}

int32_t ReadRounded(const char* name) { return RoundHalfToEven(Read(name)); }
int32_t ReadTruncated(const char* name) { return Truncate(Read(name)); }

void WriteNumber(const char* name, int32_t value) {
  GlobalVariablesManager* globals = GlobalVariablesManager::Instance();
  if (!globals) return;
  if (!globals->Has(name)) {
    Log::Warning(std::string("Global variable '") + name + "' is not defined; it is kept for this run only");
    Variable variable;
    variable.name = name;
    variable.type = VariableType::Number;
    globals->Define(variable);
  }
  if (!globals->Set(name, Value(value)))
    Log::Error(std::string("Global variable '") + name + "' is not a Number; the level counter is not stored");
}

}  // namespace kitout::levels
