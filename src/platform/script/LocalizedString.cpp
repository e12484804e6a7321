/*
 * Looks texts up by key in a replaceable source and falls back to the key. SetTable wraps its
 * table in a source and hands it to SetSource, which stores it before notifying, so listeners read
 * the new texts.
 */
#include "platform/script/LocalizedString.h"

namespace kitout {

std::optional<std::string> TextTableSource::Find(std::string_view key) const {
  auto it = m_texts.find(std::string(key));
  if (it == m_texts.end()) return std::nullopt;
  return it->second;
}

Localization& Localization::Current() { return Engine::CurrentSystem<Localization>(); }

std::string Localization::Text(std::string_view key) const {
  if (auto text = m_source->Find(key)) return std::move(*text);
  return std::string(key);
}

bool Localization::Has(std::string_view key) const { return m_source->Find(key).has_value(); }

void Localization::SetSource(std::shared_ptr<const LocalizedTextSource> source) {
  // Null becomes an empty table, which lets Text and Has use m_source unchecked.
  m_source = source ? std::move(source) : std::make_shared<TextTableSource>();
  NotifyChanged();
}

void Localization::SetTable(std::unordered_map<std::string, std::string> texts) {
  SetSource(std::make_shared<TextTableSource>(std::move(texts)));
}

std::string LocString::Text() const { return key.empty() ? std::string() : Localization::Current().Text(key); }

}  // namespace kitout
