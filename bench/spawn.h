// Starting a program from a benchmark and reading what it prints, a line at a time.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench_support {

// Runs `args` with the environment `envp` (the benchmark's own when null), handing each line of
// its standard output to `on_line`; its error output is dropped when `quiet` is set. True when
// it started and exited with status 0.
inline bool run_reading_lines(std::vector<std::string> args, char** envp, bool quiet,
                              const std::function<void(const char*)>& on_line) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  if (quiet) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started =
      posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp ? envp : environ) == 0;
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (FILE* f = fdopen(out[0], "r")) {
    char line[256];
    while (started && std::fgets(line, sizeof line, f)) on_line(line);
    std::fclose(f);
  } else {
    close(out[0]);
  }
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench_support
