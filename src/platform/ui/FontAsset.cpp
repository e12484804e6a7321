/*
 * Looks up faces by exact style name, taking the first match; list order matters because the first
 * face is also the fallback and supplies FaceFile.
 */
#include "platform/ui/FontAsset.h"

namespace kitout {

const FontAsset::Face* FontAsset::FindFace(std::string_view style) const {
  for (const Face& f : m_faces)
    if (f.style == style) return &f;
  return nullptr;
}

const FontAsset::Face* FontAsset::FaceOrDefault(std::string_view style) const {
  if (const Face* f = FindFace(style)) return f;
  return m_faces.empty() ? nullptr : &m_faces.front();
}

const std::string& FontAsset::FaceFile() const {
  static const std::string none;
  return m_faces.empty() ? none : m_faces.front().file;
}

}  // namespace kitout
