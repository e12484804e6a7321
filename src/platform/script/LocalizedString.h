#pragma once
// Localized strings: a LocString is a key whose text is looked up in the current language.
//
// The look-up goes through the run's Localization, which asks its text source (an interface, so the
// game's localization table can answer); until one is set, a plain table of key -> text answers
// (empty at first). A key without a text reads as the key itself. Whoever changes what the texts are
// (a new source, a new table, another language) calls NotifyChanged, and every listener of
// eventOnChange re-reads its texts; SetSource and SetTable notify by themselves.
// Localization is the state of one Engine run (added on first use). Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Delegate.h"
#include "platform/engine/Engine.h"

namespace kitout {

// Answers texts by key in the current language.
class LocalizedTextSource {
 public:
  virtual ~LocalizedTextSource() = default;
  virtual std::optional<std::string> Find(std::string_view key) const = 0;
};

// The stand-in source: a table of key -> text.
class TextTableSource final : public LocalizedTextSource {
 public:
  TextTableSource() = default;
  explicit TextTableSource(std::unordered_map<std::string, std::string> texts) : m_texts(std::move(texts)) {}
  std::optional<std::string> Find(std::string_view key) const override;

 private:
  std::unordered_map<std::string, std::string> m_texts;
};

class Localization final : public EngineSystem {
 public:
  static Localization& Current();

  // The text of `key`, or the key itself when the source has none.
  std::string Text(std::string_view key) const;
  bool Has(std::string_view key) const;

  void SetSource(std::shared_ptr<const LocalizedTextSource> source);
  // Replaces the source with a plain table.
  void SetTable(std::unordered_map<std::string, std::string> texts);
  void NotifyChanged() { eventOnChange.Invoke(); }

  Delegate<void()> eventOnChange;

 private:
  std::shared_ptr<const LocalizedTextSource> m_source = std::make_shared<TextTableSource>();
};

struct LocString {
  std::string key;

  // The text in the current language (the key when there is none; empty for an empty key).
  std::string Text() const;
};

}  // namespace kitout
