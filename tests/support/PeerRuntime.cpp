/*
 * Compiles a C# program with mcs once and runs the result under mono, with the output captured
 * through files in one temporary folder. The constructor looks both programs up in PATH, creates
 * the folder and compiles; Run then starts the built program, and the destructor deletes the
 * folder. Compiling and running share RunProgram, which blocks until the child ends.
 */
#include "support/PeerRuntime.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/EngineFixture.h"
#include "support/SavedRecordSupport.h"

extern char** environ;

namespace kitout::test {
namespace {

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

PeerRunResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& outFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Comes after the open of descriptor 1, so stderr joins stdout in the same file and shares its
  // write offset.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  PeerRunResult r;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    // A failed spawn or a child ended by a signal leaves exitCode at -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(outFile);
  std::stringstream text;
  text << in.rdbuf();
  r.out = text.str();
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
  return r;
}

}  // namespace

PeerRuntime::PeerRuntime() {
  m_mono = FindProgram("mono");
  const std::string mcs = FindProgram("mcs");
  // Leaves m_dir empty, which makes Available false and gives the destructor nothing to remove.
  if (m_mono.empty() || mcs.empty()) return;
  m_dir = MakeTempDir("kitout-peer");
  const auto source = StorageTestData("PlayerDataPeer.cs");
  const auto result =
      RunProgram({mcs, "-nologo", "-out:" + (m_dir / "Kitout.exe").string(), source.string()}, m_dir / "mcs.txt");
  m_compiled = result.exitCode == 0;
  m_compileLog = result.out;
}

PeerRuntime::~PeerRuntime() {
  std::error_code ec;
  if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
}

// Each run truncates the same peer.txt, so runs of one object must not overlap.
PeerRunResult PeerRuntime::Run(std::vector<std::string> args) const {
  args.insert(args.begin(), {m_mono, (m_dir / "Kitout.exe").string()});
  return RunProgram(args, m_dir / "peer.txt");
}

}  // namespace kitout::test
