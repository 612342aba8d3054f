#include "app/window_system/background_job.h"

#include <sys/resource.h>
#include <unistd.h>

namespace melvo {
namespace {

std::mutex g_mutex;
std::condition_variable g_noneAlive;
int g_alive = 0;
constexpr int kWorkNiceness = 10;

}  // namespace

int WorkThreads::alive() {
  const std::lock_guard lock(g_mutex);
  return g_alive;
}

bool WorkThreads::waitUntilNoneAlive(std::chrono::milliseconds limit) {
  std::unique_lock lock(g_mutex);
  return g_noneAlive.wait_for(lock, limit, [] { return g_alive == 0; });
}

void WorkThreads::started() {
  const std::lock_guard lock(g_mutex);
  ++g_alive;
}

void WorkThreads::yieldToTheWindow() {
  // On Linux the priority is each thread's own; failing to lower it costs
  // only smoothness.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkNiceness);
}

void WorkThreads::ended() {
  const std::lock_guard lock(g_mutex);
  if (--g_alive == 0) g_noneAlive.notify_all();
}

}  // namespace melvo
