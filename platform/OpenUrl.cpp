#include "platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <thread>

extern char** environ;

namespace {

std::atomic<TUrlOpener> customOpener{nullptr};

bool SpawnOpener(const std::string& address) {
  std::string program = "xdg-open";
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // Reaped in the background so the opener leaves no zombie; nobody waits for the browser.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

bool OpenUrl(const std::string& address) {
  if (address.empty() || address[0] == '-') return false;
  if (TUrlOpener opener = customOpener.load()) return opener(address);
  return SpawnOpener(address);
}

void SetUrlOpener(TUrlOpener opener) { customOpener.store(opener); }
