/* The floors of the bench as one process each: what a converter that reads its input once
 * and writes its output once, placed as vxtconv places it, cannot go below.
 *
 *   floors read-write INPUT OUTPUT SIZE [--flush]
 *       reads INPUT and writes SIZE bytes once into OUTPUT.
 *   floors two-pass INPUT OUTPUT SIZE [--flush]
 *       reads INPUT, writes SIZE bytes into a work file in TMPDIR, reads them back and writes
 *       them into OUTPUT: the two passes of the converter without a line of its logic.
 *
 * OUTPUT is placed as the converter places a new output: an anonymous file in OUTPUT's
 * directory, its room reserved at once, linked under a temporary name and renamed over the
 * earlier OUTPUT. The work file is anonymous too and has its room reserved at once. With
 * --flush the output is flushed before the rename and its directory after. Reads and writes
 * go in blocks of 128 KiB, as the converter's do. The bytes written are those of INPUT (the
 * last block again where OUTPUT is the longer); what they are costs nothing.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 128 * 1024 };
static char block[kBlock];

static void die(const char* what, const char* name) {
  fprintf(stderr, "floors: %s %s: %s\n", what, name, strerror(errno));
  exit(1);
}

static void write_all(int fd, const char* p, size_t n, const char* name) {
  while (n > 0) {
    ssize_t done = write(fd, p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) die("cannot write", name);
    p += done;
    n -= (size_t)done;
  }
}

static size_t read_some(int fd, char* p, size_t n, const char* name) {
  for (;;) {
    ssize_t got = read(fd, p, n);
    if (got >= 0) return (size_t)got;
    if (errno != EINTR) die("cannot read", name);
  }
}

/* An anonymous file in dir with room for size bytes. */
static int anonymous_file(const char* dir, long long size) {
  int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) die("cannot make an anonymous file in", dir);
  if (size > 0) (void)fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
  return fd;
}

/* Reads all of in; writes size bytes of it to out (the last block again where out is longer). */
static void read_and_write(int in, const char* in_name, int out, const char* out_name,
                           long long size) {
  size_t held = 0;
  long long left = size;
  for (;;) {
    size_t got = read_some(in, block, kBlock, in_name);
    if (got == 0) break;
    held = got;
    size_t n = left < (long long)got ? (size_t)left : got;
    write_all(out, block, n, out_name);
    left -= (long long)n;
  }
  if (left > 0 && held == 0) memset(block, 'x', held = kBlock);
  while (left > 0) {
    size_t n = left < (long long)held ? (size_t)left : held;
    write_all(out, block, n, out_name);
    left -= (long long)n;
  }
}

/* Gives the anonymous file fd the name output, over the earlier file of that name. */
static void place(int fd, const char* output, int flush) {
  char* copy = strdup(output);
  const char* dir = dirname(copy);
  char proc[64], temp[4096];
  snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  snprintf(temp, sizeof temp, "%s/.floors-%ld", dir, (long)getpid());
  if (flush && fsync(fd) != 0) die("cannot flush", output);
  if (linkat(AT_FDCWD, proc, AT_FDCWD, temp, AT_SYMLINK_FOLLOW) != 0) die("cannot link", temp);
  if (rename(temp, output) != 0) die("cannot rename over", output);
  if (close(fd) != 0) die("cannot close", output);
  if (flush) {
    int d = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0 || fsync(d) != 0) die("cannot flush", dir);
    close(d);
  }
  free(copy);
}

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6 || (argc == 6 && strcmp(argv[5], "--flush") != 0) ||
      (strcmp(argv[1], "read-write") != 0 && strcmp(argv[1], "two-pass") != 0)) {
    fprintf(stderr, "usage: floors read-write|two-pass INPUT OUTPUT SIZE [--flush]\n");
    return 2;
  }
  const char* input = argv[2];
  const char* output = argv[3];
  long long size = atoll(argv[4]);
  int flush = argc == 6;
  int in = open(input, O_RDONLY | O_CLOEXEC);
  if (in < 0) die("cannot open", input);
  char* copy = strdup(output);
  int out = anonymous_file(dirname(copy), size);
  free(copy);
  if (strcmp(argv[1], "read-write") == 0) {
    read_and_write(in, input, out, output, size);
  } else {
    const char* tmpdir = getenv("TMPDIR");
    if (tmpdir == NULL || *tmpdir == '\0') tmpdir = "/tmp";
    int work = anonymous_file(tmpdir, size);
    read_and_write(in, input, work, "the work file", size);
    if (lseek(work, 0, SEEK_SET) != 0) die("cannot rewind", "the work file");
    for (;;) {
      size_t got = read_some(work, block, kBlock, "the work file");
      if (got == 0) break;
      write_all(out, block, got, output);
    }
    close(work);
  }
  close(in);
  place(out, output, flush);
  return 0;
}
