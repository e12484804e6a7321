// Compiled (not linked) by CTest: registering a member whose type has no form in designer data must
// fail to compile with the registry's message. Without a KITOUT_MEMBER_* definition it compiles.
#include <array>

#include "platform/data/TypeRegistry.h"

namespace {

struct Holder : kitout::Component {
#if defined(KITOUT_MEMBER_CHAR)
  char member = 0;
#elif defined(KITOUT_MEMBER_ARRAY)
  std::array<float, 3> member{};
#else
  uint16_t member = 0;
#endif
};

}  // namespace

void RegisterHolder(kitout::TypeRegistry& r) { r.Class<Holder>("Holder").Field("member", &Holder::member); }
