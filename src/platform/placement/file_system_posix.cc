#include "platform/placement/file_system_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.h"
#include "platform/system/descriptors.h"
#include "platform/placement/direct_output.h"
#include "platform/placement/directory_tree_posix.h"
#include "platform/system/errors_posix.h"
#include "platform/placement/new_file_output.h"
#include "platform/placement/work_file.h"
#include "platform/placement/write_through_output.h"

namespace vxt {
namespace {

constexpr char kCannotCreate[] = "cannot create the output";
constexpr char kCannotReadInput[] = "cannot read the input";

class FdSource : public ByteSource {
 public:
  FdSource(Fd fd, std::string name) : fd_(std::move(fd)), name_(std::move(name)) {}
  size_t read(char* data, size_t size) override {
    return read_some(fd_.get(), data, size, name_, kCannotReadInput);
  }
  // Only a regular file reads the same bytes again; a terminal takes the seek and does not.
  bool rewind() override {
    struct stat info;
    return ::fstat(fd_.get(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::lseek(fd_.get(), 0, SEEK_SET) == 0;
  }

 private:
  Fd fd_;
  std::string name_;
};

// A write beyond the file-size limit (ulimit -f) must fail with EFBIG, reported as "Disk full",
// instead of killing the process with SIGXFSZ and leaving a half-written output beside the target.
void report_file_size_limit_as_error() { ::signal(SIGXFSZ, SIG_IGN); }

PosixDirectoryTree& directories() {
  static PosixDirectoryTree tree;
  return tree;
}

void fail_walk(WalkRefusal refusal, int error, const std::string& name) {
  if (refusal == WalkRefusal::protected_link)
    fail_errno(error, name,
               "cannot create the output: a symbolic link in a sticky directory is followed only "
               "when it belongs to you or to the directory's owner");
  if (refusal == WalkRefusal::protected_file)
    fail_errno(error, name,
               "cannot write the output: in a sticky directory an existing file or FIFO is "
               "written only when it belongs to you or to the directory's owner");
  fail_errno(error, name, kCannotCreate);
}

}  // namespace

InputProbe PosixFileSystem::probe_input(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) {
    int err = errno;
    if (classify_errno(err, name) == SystemFailure::file_not_found) return InputProbe::missing;
    fail_errno(err, name, "cannot open the input");
  }
  if (S_ISDIR(info.st_mode)) fail_errno(EISDIR, name, kCannotReadInput);
  if (::access(name.c_str(), R_OK) != 0) fail_errno(errno, name, kCannotReadInput);
  return S_ISREG(info.st_mode) && info.st_size == 0 ? InputProbe::empty : InputProbe::present;
}

void PosixFileSystem::check_output_name(const std::string& name, const std::string& input_name) {
  checked_place_ = walk_to_output(directories(), name);
  checked_name_ = name;
  input_name_ = input_name;
  // A name that leads nowhere is reported when the output is created, as the system did.
  const OutputPlace& place = checked_place_;
  if (place.refusal == WalkRefusal::protected_file) fail_walk(place.refusal, place.error, name);
  if (place.refusal != WalkRefusal::none || !place.existing) return;
  if (S_ISDIR(place.existing->mode))
    throw Failure("Path/File access error").because("this output is a directory").in_file(name);
  struct stat input;
  if (::stat(input_name.c_str(), &input) == 0 && same_file(facts_of(input), *place.existing))
    throw Failure("Path/File access error")
        .because("this output is the input file " + input_name)
        .in_file(name);
}

std::unique_ptr<ByteSource> PosixFileSystem::open_input(const std::string& name) {
  Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) fail_errno(errno, name, "cannot open the input");
  struct stat info;
  if (::fstat(fd.get(), &info) == 0) input_ = facts_of(info);
  if (input_name_.empty()) input_name_ = name;
  return std::make_unique<FdSource>(std::move(fd), name);
}

std::unique_ptr<WorkFile> PosixFileSystem::create_work_file() {
  report_file_size_limit_as_error();
  return create_anonymous_work_file();
}

OutputPlace PosixFileSystem::take_place(const std::string& name) {
  if (checked_name_ == name) {
    checked_name_.reset();
    return std::move(checked_place_);
  }
  return walk_to_output(directories(), name);
}

std::unique_ptr<OutputFile> PosixFileSystem::create_output(const std::string& name) {
  report_file_size_limit_as_error();
  OutputPlace place = take_place(name);
  if (place.refusal != WalkRefusal::none) fail_walk(place.refusal, place.error, name);
  Fd dir(::fcntl(place.dir.get(), F_DUPFD_CLOEXEC, 0));
  if (dir.get() < 0) fail_errno(errno, name, kCannotCreate);
  OutputTarget target{std::move(dir), place.leaf, name, input_name_, input_};
  // The place is the one found at set-up; what its name holds may have changed since.
  FileFacts now;
  if (!target.look(now)) {
    if (errno != ENOENT) fail_errno(errno, name, kCannotCreate);
    return create_new_output(std::move(target));
  }
  // A link to the input made during the run is refused here, and again at the commit.
  FileFacts followed;
  if (check_renamed_over(now, target.look(followed, true) ? std::optional(followed) : std::nullopt,
                         input_) == CommitCheck::is_input)
    target.fail_is_input();
  // A file planted in a sticky directory during the run is refused as one found at set-up.
  if (!existing_may_be_opened(place.dir_facts, now, directories().user()))
    fail_walk(WalkRefusal::protected_file, EACCES, name);
  if (S_ISLNK(now.mode)) return create_new_output(std::move(target));
  switch (placement_for(now)) {
    case Placement::create_new: break;
    case Placement::refuse: fail_errno(EISDIR, name, kCannotCreate);
    case Placement::write_directly:
      // A FIFO or a device is written only when it was there at set-up.
      if (!place.existing || !same_file(*place.existing, now)) target.fail_swapped();
      return open_direct_output(std::move(target), now);
    case Placement::replace:
    case Placement::write_through: break;
  }
  if (::faccessat(target.dir.get(), target.leaf.c_str(), W_OK, AT_EACCESS) != 0)
    fail_errno(errno, name, "cannot write to the existing output");
  if (placement_for(now) == Placement::replace) {
    if (auto output = try_replacing(target)) return output;
  }
  return std::make_unique<WriteThroughOutput>(std::move(target), now);
}

}  // namespace vxt
