#include "platform/memory/host_file_system.h"

#include <vector>

#include "base/failure.h"

namespace vxt {
namespace {

constexpr char kCannotReadInput[] = "cannot read the input";

struct HostError {
  std::string_view code;
  const char* failure;
  const char* system_text;
};

// The host's error codes, with the failure and the system text that the POSIX build gives
// for the errno of the same name.
constexpr HostError kHostErrors[] = {
    {"ENOENT", "File not found", "No such file or directory"},
    {"ENOTDIR", "Path not found", "Not a directory"},
    {"EACCES", "Permission denied", "Permission denied"},
    {"EPERM", "Permission denied", "Operation not permitted"},
    {"EROFS", "Permission denied", "Read-only file system"},
    {"ENOSPC", "Disk full", "No space left on device"},
    {"EDQUOT", "Disk full", "Disk quota exceeded"},
    {"EFBIG", "Disk full", "File too large"},
    {"EMFILE", "Too many files", "Too many open files"},
    {"ENFILE", "Too many files", "Too many open files in system"},
    {"ENOMEM", "Out of memory", "Cannot allocate memory"},
    {"EIO", "Device I/O error", "Input/output error"},
    {"ENAMETOOLONG", "Bad file name", "File name too long"},
    {"EINVAL", "Bad file name", "Invalid argument"},
    {"EISDIR", "Path/File access error", "Is a directory"},
};

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The work file of a run, in pieces so that growing it never copies what it holds.
class MemoryWorkFile : public WorkFile, private ByteSource {
 public:
  void write(const char* data, size_t size) override {
    while (size > 0) {
      if (pieces_.empty() || pieces_.back().size() == kPieceSize) {
        pieces_.emplace_back();
        pieces_.back().reserve(kPieceSize);
      }
      std::string& last = pieces_.back();
      size_t n = std::min(size, kPieceSize - last.size());
      last.append(data, n);
      data += n;
      size -= n;
    }
  }
  ByteSource& reopen_for_reading() override {
    piece_ = 0;
    offset_ = 0;
    return *this;
  }

 private:
  static constexpr size_t kPieceSize = 1 << 20;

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

  std::vector<std::string> pieces_;
  size_t piece_ = 0;
  size_t offset_ = 0;
};

}  // namespace

void fail_host(FileHost& host, std::string_view code, const std::string& name,
               std::string_view what) {
  const char* failure = "Path/File access error";
  std::string system_text(code);
  for (const HostError& known : kHostErrors) {
    if (known.code != code) continue;
    failure = known.failure;
    system_text = known.system_text;
  }
  std::string cause(what);
  if (code == "ENOENT") {
    std::string dir = directory_of(name);
    if (host.look(dir).kind != HostEntry::Kind::directory) {
      failure = "Path not found";
      if (dir != ".") cause += ": the directory " + dir + " does not exist";
    }
  }
  cause += " (" + system_text + ")";
  throw Failure(failure).because(std::move(cause)).in_file(name);
}

InputProbe HostFileSystem::probe_input(const std::string& name) {
  HostEntry entry = host_.look(name);
  if (entry.kind == HostEntry::Kind::missing) {
    if (host_.look(directory_of(name)).kind == HostEntry::Kind::directory)
      return InputProbe::missing;
    fail_host(host_, "ENOENT", name, "cannot open the input");
  }
  if (entry.kind == HostEntry::Kind::directory) fail_host(host_, "EISDIR", name, kCannotReadInput);
  if (!entry.readable) fail_host(host_, "EACCES", name, kCannotReadInput);
  return entry.size == 0 ? InputProbe::empty : InputProbe::present;
}

void HostFileSystem::check_output_name(const std::string& name, const std::string& input_name) {
  HostEntry entry = host_.look(name);
  if (entry.kind == HostEntry::Kind::directory)
    throw Failure("Path/File access error").because("this output is a directory").in_file(name);
  if (entry.kind == HostEntry::Kind::file && host_.same_file(name, input_name))
    throw Failure("Path/File access error")
        .because("this output is the input file " + input_name)
        .in_file(name);
}

std::unique_ptr<ByteSource> HostFileSystem::open_input(const std::string& name) {
  return host_.open(name);
}

std::unique_ptr<ByteSource> HostFileSystem::open_standard_input() {
  return host_.open_standard_input();
}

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
    if (entry.kind != HostEntry::Kind::file || !entry.regular || !entry.readable) return "";
    std::unique_ptr<ByteSource> source = host_.open(name);
    std::string start(size, '\0');
    size_t got = 0;
    while (got < size) {
      size_t n = source->read(start.data() + got, size - got);
      if (n == 0) break;
      got += n;
    }
    start.resize(got);
    return start;
  } catch (const Failure&) {
    return "";
  }
}

std::unique_ptr<WorkFile> HostFileSystem::create_work_file() {
  return std::make_unique<MemoryWorkFile>();
}

std::unique_ptr<OutputFile> HostFileSystem::create_output(const std::string& name) {
  return host_.create(name);
}

}  // namespace vxt
