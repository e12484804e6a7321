#pragma once
// The peer runtime for save-file tests: compiles tests/data/storage/PlayerDataPeer.cs with mcs and
// runs it with mono (argument vectors, no shell). Unavailable when either program is missing.
#include <filesystem>
#include <string>
#include <vector>

namespace kitout::test {

struct PeerRunResult {
  int exitCode = -1;
  std::string out;  // stdout and stderr, trailing newlines removed
};

class PeerRuntime {
 public:
  // Compiles the peer program into a fresh temporary folder (once per object).
  PeerRuntime();
  ~PeerRuntime();
  PeerRuntime(const PeerRuntime&) = delete;
  PeerRuntime& operator=(const PeerRuntime&) = delete;

  bool Available() const { return !m_mono.empty() && !m_dir.empty(); }
  bool Compiled() const { return m_compiled; }
  const std::string& CompileLog() const { return m_compileLog; }
  const std::filesystem::path& Folder() const { return m_dir; }

  // mono <peer> args...
  PeerRunResult Run(std::vector<std::string> args) const;

 private:
  std::string m_mono;
  std::filesystem::path m_dir;
  bool m_compiled = false;
  std::string m_compileLog;
};

}  // namespace kitout::test
