/*
 * Keeps one process-wide list of type and field names and answers questions by scanning it. The
 * marking methods share the list through MarkList, while Options reads the types asset afresh on
 * each call.
 */
#include "uniforms/UniformTypeAttribute.h"

#include "uniforms/UniformsTypesDatabase.h"

namespace kitout {

namespace {
// Filled by registration, which runs on the main thread before content loads; read-only afterwards.
std::vector<UniformTypeAttribute::MarkedField>& MarkList() {
  // Built on first use, so marking works whatever the initialisation order of static objects in
  // other files.
  static std::vector<UniformTypeAttribute::MarkedField> marks;
  return marks;
}
}  // namespace

void UniformTypeAttribute::Mark(std::string_view type, std::string_view field) {
  // Without this check a repeated registration would list the same field twice.
  if (IsMarked(type, field)) return;
  MarkList().push_back({std::string(type), std::string(field)});
}

bool UniformTypeAttribute::IsMarked(std::string_view type, std::string_view field) {
  for (const MarkedField& m : MarkList())
    if (m.type == type && m.field == field) return true;
  return false;
}

const std::vector<UniformTypeAttribute::MarkedField>& UniformTypeAttribute::Marks() { return MarkList(); }

std::vector<std::string> UniformTypeAttribute::Options() {
  const UniformsTypesDatabase* db = UniformsTypesDatabase::Instance();
  return db ? db->uniformTypes : std::vector<std::string>{};
}

}  // namespace kitout
