/* Runs a command as its own direct child and prints that child's peak resident set size in KB.
 *
 *   peak_rss PROGRAM [ARGS...]
 *
 * ru_maxrss of a child also holds the high-water mark of the process that it was forked from
 * (the kernel carries it over at exec), so it has to be measured from a small parent: this
 * one, linked statically, stays far below the converter's own peak. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: peak_rss PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) < 0) return 2;
  printf("%ld\n", usage.ru_maxrss);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
