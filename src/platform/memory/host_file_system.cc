/*
 * Carries out a run's file operations by asking a FileHost, and turns the host's error codes into
 * Failures. The checks on names look at entries without opening them. The plan that
 * check_output_name returns goes to create_output, which takes only the name from it. A work file
 * that the host doesn't provide is kept in memory: it is written, then read from the start after
 * reopen_for_reading.
 */
#include "platform/memory/host_file_system.h"

#include <vector>

#include "base/failure.h"
#include "platform/placement/output_texts.h"
#include "platform/system/errors_posix.h"

namespace vxt {
namespace {

struct HostError {
  std::string_view code;
  SystemFailure failure;
  const char* system_text;
};

// The host's error codes (errno names, as Node gives them), with the failure and the system
// text that the POSIX build gives for the errno of the same name.
constexpr HostError kHostErrors[] = {
    {"ENOENT", SystemFailure::file_not_found, "No such file or directory"},
    {"ENOTDIR", SystemFailure::path_not_found, "Not a directory"},
    {"EACCES", SystemFailure::permission_denied, "Permission denied"},
    {"EPERM", SystemFailure::permission_denied, "Operation not permitted"},
    {"EROFS", SystemFailure::permission_denied, "Read-only file system"},
    {"ENOSPC", SystemFailure::disk_full, "No space left on device"},
    {"EDQUOT", SystemFailure::disk_full, "Disk quota exceeded"},
    {"EFBIG", SystemFailure::disk_full, "File too large"},
    {"EMFILE", SystemFailure::too_many_files, "Too many open files"},
    {"ENFILE", SystemFailure::too_many_files, "Too many open files in system"},
    {"ENOMEM", SystemFailure::out_of_memory, "Cannot allocate memory"},
    {"EIO", SystemFailure::device_io_error, "Input/output error"},
    {"ENAMETOOLONG", SystemFailure::bad_file_name, "File name too long"},
    {"EINVAL", SystemFailure::bad_file_name, "Invalid argument"},
    {"EISDIR", SystemFailure::access_error, "Is a directory"},
};

// The work file of a run, in pieces so that growing it never copies what it holds.
class MemoryWorkFile : public WorkFile, private ByteSource {
 public:
  // Fills the last piece before starting another: with 1,048,570 bytes in it, a write of 10 puts 6
  // there and 4 in a new piece.
  void write(const char* data, size_t size) override {
    while (size > 0) {
      if (pieces_.empty() || pieces_.back().size() == kPieceSize) {
        pieces_.emplace_back();
        // With the full size reserved, append never has to reallocate; when the vector grows, the
        // strings are moved and not copied.
        pieces_.back().reserve(kPieceSize);
      }
      std::string& last = pieces_.back();
      size_t n = std::min(size, kPieceSize - last.size());
      last.append(data, n);
      data += n;
      size -= n;
    }
  }
  // Resets only the position, so the bytes can be read again. The source returned is this object
  // and must not outlive it.
  ByteSource& reopen_for_reading() override {
    piece_ = 0;
    offset_ = 0;
    return *this;
  }

 private:
  static constexpr size_t kPieceSize = 1 << 20;

  // A read stops at the end of a piece and may return less than asked; for a nonzero size, 0 means
  // the end.
  size_t read(char* data, size_t size) override {
    while (piece_ < pieces_.size() && offset_ == pieces_[piece_].size()) {
      ++piece_;
      offset_ = 0;
    }
    if (piece_ == pieces_.size()) return 0;
    size_t n = std::min(size, pieces_[piece_].size() - offset_);
    pieces_[piece_].copy(data, n, offset_);
    offset_ += n;
    return n;
  }
  bool rewind() override {
    reopen_for_reading();
    return true;
  }

  // Each piece but the last holds exactly kPieceSize bytes. piece_ and offset_ mark the next byte
  // to read; writing leaves them alone.
  std::vector<std::string> pieces_;
  size_t piece_ = 0;
  size_t offset_ = 0;
};

}  // namespace

void fail_host(FileHost& host, std::string_view code, const std::string& name,
               std::string_view what) {
  SystemFailure failure = SystemFailure::access_error;
  // A code that the table lacks stays an access error and is shown as its own text.
  std::string system_text(code);
  for (const HostError& known : kHostErrors) {
    if (known.code != code) continue;
    failure = known.failure;
    system_text = known.system_text;
  }
  std::string cause(what);
  // ENOENT covers both a missing file and a missing directory, so a second look tells them apart.
  // For "out/a.txt" without "out", the cause is `what` followed by ": the directory out does not
  // exist (No such file or directory)".
  if (code == "ENOENT") {
    std::string dir = directory_of(name);
    if (host.look(dir).kind != HostEntry::Kind::directory) {
      failure = SystemFailure::path_not_found;
      if (dir != ".") cause += ": the directory " + dir + " does not exist";
    }
  }
  cause += " (" + system_text + ")";
  throw Failure(failure_text(failure)).because(std::move(cause)).in_file(name);
}

InputProbe HostFileSystem::probe_input(const std::string& name) {
  HostEntry entry = host_.look(name);
  if (entry.kind == HostEntry::Kind::missing) {
    // Missing is an answer only when the directory exists; otherwise fail_host reports the path.
    if (host_.look(directory_of(name)).kind == HostEntry::Kind::directory)
      return InputProbe::missing;
    fail_host(host_, "ENOENT", name, kCannotOpenInput);
  }
  if (entry.kind == HostEntry::Kind::directory) fail_host(host_, "EISDIR", name, kCannotReadInput);
  if (!entry.readable) fail_host(host_, "EACCES", name, kCannotReadInput);
  return entry.size == 0 ? InputProbe::empty : InputProbe::present;
}

std::unique_ptr<OutputPlan> HostFileSystem::check_output_name(const std::string& name,
                                                              const std::string& input_name) {
  HostEntry entry = host_.look(name);
  if (entry.kind == HostEntry::Kind::directory) fail_access("this output is a directory", name);
  // Only an output that already exists can be the input, so a missing name skips the comparison.
  if (entry.kind == HostEntry::Kind::file && host_.same_file(name, input_name))
    fail_is_the_input(name, input_name);
  auto plan = std::make_unique<OutputPlan>();
  plan->name = name;
  plan->input_name = input_name;
  return plan;
}

// The host's files are told apart by name (same_file), not by an identity.
OpenedInput HostFileSystem::open_input(const std::string& name) { return {host_.open(name), {}}; }

OpenedInput HostFileSystem::open_standard_input() { return {host_.open_standard_input(), {}}; }

// Both only look: a name that the host cannot look at is no directory and holds nothing.
bool HostFileSystem::is_directory(const std::string& name) {
  try {
    return host_.look(name).kind == HostEntry::Kind::directory;
  } catch (const Failure&) {
    return false;
  }
}

std::string HostFileSystem::regular_file_start(const std::string& name, size_t size) {
  try {
    HostEntry entry = host_.look(name);
    // A FIFO or device is left unopened: opening it could block, and reading could take bytes that
    // the run needs.
    if (entry.kind != HostEntry::Kind::file || !entry.regular || !entry.readable) return "";
    std::unique_ptr<ByteSource> source = host_.open(name);
    std::string start(size, '\0');
    size_t got = 0;
    // One read may return less than asked, so this goes on until `size` bytes or the end; the
    // resize then cuts off the unused zeros.
    while (got < size) {
      size_t n = source->read(start.data() + got, size - got);
      if (n == 0) break;
      got += n;
    }
    start.resize(got);
    return start;
  } catch (const Failure&) {
    // A failure midway also drops the bytes already read.
    return "";
  }
}

std::unique_ptr<WorkFile> HostFileSystem::create_work_file() {
  // A null result means that the host has no work file of its own.
  if (std::unique_ptr<WorkFile> file = host_.create_work_file()) return file;
  return std::make_unique<MemoryWorkFile>();
}

// The input's identity is ignored, since open_input returns an empty one; check_output_name has
// already compared the names. `plan` must not be null.
std::unique_ptr<OutputFile> HostFileSystem::create_output(std::unique_ptr<OutputPlan> plan,
                                                          const FileIdentity&) {
  return host_.create(plan->name);
}

}  // namespace vxt
