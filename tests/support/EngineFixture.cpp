/*
 * Builds a fresh engine, log sink and temporary folder around each test.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace kitout::test {

std::filesystem::path MakeTempDir(const char* prefix) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // create_directory returns false when the name already exists, so the loop tries again with the
  // next counter value and a new random number.
  for (;;) {
    auto p = std::filesystem::temp_directory_path() /
             (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
              std::to_string(rd() % 100000));
    std::error_code ec;
    if (std::filesystem::create_directory(p, ec)) return p;
  }
}

void EngineFixture::SetUp() {
  Log::SetConsoleEnabled(false);
  m_log = std::make_shared<CaptureSink>();
  Log::AddSink(m_log);
  m_tempDir = MakeTempDir();
  m_engine = std::make_unique<Engine>();
}

void EngineFixture::TearDown() {
  // The engine goes first, while the sink is attached and the console still off, so lines logged
  // during its destruction are captured.
  m_engine.reset();
  Log::RemoveSink(m_log);
  Log::SetConsoleEnabled(true);
  std::error_code ec;
  std::filesystem::remove_all(m_tempDir, ec);
}

void EngineFixture::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) m_engine->Step(dt);
}

}  // namespace kitout::test
