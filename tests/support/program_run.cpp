/*
 * Runs the built program as a child process with an adjusted environment, collects all it writes
 * to standard output and error, then returns its exit status. Both pipes are drained together with
 * poll, so a child that fills one pipe while the other is idle cannot stall the run.
 */
#include "support/program_run.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

#include "support/process_environment.h"

namespace melvo::test {

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::vector<std::string> command{MELVO_PROGRAM_PATH};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = environmentWith(environment);
  const std::vector<char*> argv = pointersTo(command);
  const std::vector<char*> envp = pointersTo(env);
  std::array<int, 2> out{}, err{};
  if (::pipe(out.data()) != 0 || ::pipe(err.data()) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // Descriptors 3 to 1023 are closed, the pipe ends among them, so the program inherits only the
    // three standard streams.
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ProgramRun run;
  std::array<pollfd, 2> open{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::array<std::string*, 2> into{&run.out, &run.err};
  // left counts streams still open; end of file or a read error closes that stream.
  for (int left = 2; left > 0;) {
    ::poll(open.data(), open.size(), -1);
    for (std::size_t i = 0; i < open.size(); ++i) {
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      char block[4096];
      const ssize_t n = ::read(open[i].fd, block, sizeof block);
      if (n > 0) {
        into[i]->append(block, static_cast<std::size_t>(n));
      } else {
        ::close(open[i].fd);
        open[i].fd = -1;
        --left;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus its number, as a shell does: SIGKILL (9) gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace melvo::test
