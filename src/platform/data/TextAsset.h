#pragma once
// TextAsset: a content file read as raw text (a .txt, .json or .csv file), for tables that their
// readers parse themselves (the localization table, name lists). A UTF-8 byte-order mark at the start
// is dropped; nothing else is changed (line ends stay as written).
#include <memory>
#include <string>

#include "platform/data/Asset.h"

namespace kitout {

class TextAsset final : public Asset {
 public:
  TextAsset() = default;
  TextAsset(std::string name, std::string text) : Asset(std::move(name)), m_text(std::move(text)) {}

  const std::string& Text() const { return m_text; }
  size_t Size() const { return m_text.size(); }

 private:
  std::string m_text;
};

using TextAssetPtr = std::shared_ptr<const TextAsset>;

}  // namespace kitout
