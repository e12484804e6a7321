#pragma once
// A fresh engine with the data-module test types registered and Resources reading from a private
// temporary content folder that each test fills with files.
#include <filesystem>
#include <fstream>
#include <string_view>

#include "DataTestTypes.h"
#include "platform/data/Resources.h"
#include "support/EngineFixture.h"

namespace kitout::test {

class ContentFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterDataTestTypes();
    m_root = tempDir() / "content";
    std::filesystem::create_directories(m_root);
    m_resources = &Resources::Install(engine(), m_root);
  }

  void Write(std::string_view relative, std::string_view text) {
    std::filesystem::path p = m_root / std::string(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  Resources& resources() { return *m_resources; }
  std::vector<std::string> Errors() const { return m_log->Messages(LogLevel::Error); }

  std::filesystem::path m_root;
  Resources* m_resources = nullptr;
};

}  // namespace kitout::test
