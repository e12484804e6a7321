#include "core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kitout {

namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string ShortTypeName(const std::type_info& type) {
  std::string full = Demangle(type.name());
  // The demangler writes unnamed namespaces as one token with a space; drop them first.
  static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  for (size_t at; (at = full.find(kAnonymous)) != std::string::npos;) full.erase(at, kAnonymous.size());

  std::string out;
  out.reserve(full.size());
  size_t componentStart = 0;  // where the current name component begins in `out`
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      out.resize(componentStart);  // a qualifier: forget it
      ++i;
      continue;
    }
    if (!IsNameChar(c)) componentStart = out.size() + 1;
    out.push_back(c);
  }
  return out;
}

}  // namespace kitout
