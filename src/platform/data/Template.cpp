/*
 * Builds a template from its path and document, named after the path's last piece.
 */
#include "platform/data/Template.h"

#include "platform/data/ContentDocument.h"

namespace kitout {

namespace {
std::string LastPiece(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// The base is initialised first, so LastPiece reads the path before it is moved from.
Template::Template(std::string resourcePath, std::shared_ptr<const ContentDocument> document)
    : Object(LastPiece(resourcePath)), m_resourcePath(std::move(resourcePath)), m_document(std::move(document)) {}

Template::~Template() = default;

}  // namespace kitout
