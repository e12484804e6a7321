#pragma once
// Template: a checked object tree loaded from a *.template.json file. It is a document, not a live
// object: Instantiate (Instantiate.h) builds a new tree from it each time. Resources owns templates
// and keeps one per path for the run.
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace kitout {

struct ContentDocument;

class Template final : public Object {
 public:
  Template(std::string resourcePath, std::shared_ptr<const ContentDocument> document);
  ~Template() override;

  const std::string& ResourcePath() const { return m_resourcePath; }
  const ContentDocument& Document() const { return *m_document; }
  std::shared_ptr<const ContentDocument> SharedDocument() const { return m_document; }

 private:
  friend class Resources;
  // Resources creates the template before reading it, so that a file may refer to itself.
  void SetDocument(std::shared_ptr<const ContentDocument> document) { m_document = std::move(document); }

  std::string m_resourcePath;
  std::shared_ptr<const ContentDocument> m_document;
};

}  // namespace kitout
