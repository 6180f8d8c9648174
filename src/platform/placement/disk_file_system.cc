#include "platform/placement/disk_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/placement/direct_output.h"
#include "platform/placement/new_file_output.h"
#include "platform/placement/output_target.h"
#include "platform/placement/output_texts.h"
#include "platform/placement/output_work_file.h"
#include "platform/placement/work_file.h"
#include "platform/placement/write_through_output.h"
#include "platform/system/descriptors.h"
#include "platform/system/errors_posix.h"
#include "platform/system/file_io.h"
#include "platform/system/signals_posix.h"

namespace vxt {
namespace {

class FdSource : public ByteSource {
 public:
  /// Reads `fd` from `start`, where it stands, on.
  FdSource(FileOperations& ops, Fd fd, std::string name, off_t start = 0)
      : ops_(ops), fd_(std::move(fd)), name_(std::move(name)), start_(start) {}
  size_t read(char* data, size_t size) override {
    return read_some(ops_, fd_.get(), data, size, name_, kCannotReadInput);
  }
  // Only a regular file reads the same bytes again; a terminal takes the seek and does not.
  bool rewind() override {
    struct stat info;
    return ops_.stat_open(fd_.get(), info) == 0 && S_ISREG(info.st_mode) &&
           ops_.seek(fd_.get(), start_, SEEK_SET) == start_;
  }

 private:
  FileOperations& ops_;
  Fd fd_;
  std::string name_;
  off_t start_;
};

// Where the set-up check found that the output goes.
struct DiskOutputPlan : OutputPlan {
  OutputPlace place;
};

OpenedInput opened(FileOperations& ops, Fd fd, const std::string& name, off_t start = 0) {
  struct stat info;
  FileIdentity identity;
  if (ops.stat_open(fd.get(), info) == 0) identity = {info.st_dev, info.st_ino};
  return {std::make_unique<FdSource>(ops, std::move(fd), name, start), identity};
}

enum class Use { input, output };

// Why the walk to the input or the output stopped, in our line.
[[noreturn]] void fail_walk(WalkRefusal refusal, int error, const std::string& name,
                            Use use = Use::output) {
  bool input = use == Use::input;
  std::string what = input ? kCannotOpenInput : kCannotCreateOutput;
  if (refusal == WalkRefusal::protected_link)
    what +=
        ": a symbolic link in a sticky directory is followed only when it belongs to you or "
        "to the directory's owner";
  if (refusal == WalkRefusal::protected_file)
    what = std::string(kCannotWriteOutput) +
           ": in a sticky directory an existing file or FIFO is written only when it belongs to "
           "you or to the directory's owner";
  if (refusal == WalkRefusal::protected_hard_link)
    what = std::string(input ? kCannotOpenInput : kCannotWriteOutput) +
           ": in a sticky directory a file with other names is " + (input ? "read" : "written") +
           " only when everybody may read and write it: another user may have linked it there";
  fail_errno(error, name, what);
}

}  // namespace

InputProbe DiskFileSystem::probe_input(const std::string& name) {
  // Where the sticky directory rules stop the walk, nothing is told of what lies beyond.
  if (OutputPlace place = walk_to_input(directories_, name);
      place.refusal != WalkRefusal::none && place.refusal != WalkRefusal::system_error)
    fail_walk(place.refusal, place.error, name, Use::input);
  struct stat info;
  if (ops_.stat(AT_FDCWD, name.c_str(), info, 0) != 0) {
    int err = errno;
    if (classify_errno(err, name) == SystemFailure::file_not_found) return InputProbe::missing;
    fail_errno(err, name, kCannotOpenInput);
  }
  if (S_ISDIR(info.st_mode)) fail_errno(EISDIR, name, kCannotReadInput);
  if (ops_.access(AT_FDCWD, name.c_str(), R_OK, 0) != 0) fail_errno(errno, name, kCannotReadInput);
  return S_ISREG(info.st_mode) && info.st_size == 0 ? InputProbe::empty : InputProbe::present;
}

std::unique_ptr<OutputPlan> DiskFileSystem::check_output_name(const std::string& name,
                                                              const std::string& input_name) {
  auto plan = std::make_unique<DiskOutputPlan>();
  plan->name = name;
  plan->input_name = input_name;
  plan->place = walk_to_output(directories_, name);
  // A name that leads nowhere is reported when the output is created, as the system did.
  const OutputPlace& place = plan->place;
  if (place.refusal == WalkRefusal::protected_file ||
      place.refusal == WalkRefusal::protected_hard_link)
    fail_walk(place.refusal, place.error, name);
  if (place.refusal != WalkRefusal::none || !place.existing) return plan;
  if (S_ISDIR(place.existing->mode)) fail_access("this output is a directory", name);
  struct stat input;
  if (ops_.stat(AT_FDCWD, input_name.c_str(), input, 0) == 0 &&
      same_file(facts_of(input), *place.existing))
    fail_is_the_input(name, input_name);
  return plan;
}

OpenedInput DiskFileSystem::open_input(const std::string& name) {
  // Opened in the directory that the walk holds, so that every link on the way was taken under
  // the sticky directory rules; one put at the name since is not followed.
  OutputPlace place = walk_to_input(directories_, name);
  if (place.refusal != WalkRefusal::none) fail_walk(place.refusal, place.error, name, Use::input);
  Fd fd(ops_.open(place.dir.get(), place.leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) fail_errno(errno, name, kCannotOpenInput);
  // A file linked at the name since the walk is held to the same rule.
  struct stat info;
  if (ops_.stat_open(fd.get(), info) == 0 &&
      !hard_link_may_be_used(place.dir_facts, facts_of(info)))
    fail_walk(WalkRefusal::protected_hard_link, EACCES, name, Use::input);
  return opened(ops_, std::move(fd), name);
}

OpenedInput DiskFileSystem::open_standard_input() {
  // A copy of the descriptor, so that closing the input leaves descriptor 0 to the terminal.
  Fd fd(ops_.duplicate(STDIN_FILENO));
  if (fd.get() < 0) fail_errno(errno, "-", "cannot read standard input");
  off_t start = ops_.seek(fd.get(), 0, SEEK_CUR);
  return opened(ops_, std::move(fd), "-", start < 0 ? 0 : start);
}

bool DiskFileSystem::is_directory(const std::string& name) {
  struct stat info;
  return ops_.stat(AT_FDCWD, name.c_str(), info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool DiskFileSystem::is_standard_output(const FileIdentity& input) {
  struct stat info;
  return input.inode != 0 && ops_.stat_open(STDOUT_FILENO, info) == 0 &&
         info.st_dev == input.device && info.st_ino == input.inode;
}

bool DiskFileSystem::is_device_or_fifo(const std::string& name) {
  struct stat info;
  return ops_.stat(AT_FDCWD, name.c_str(), info, 0) == 0 &&
         (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode));
}

bool DiskFileSystem::is_open_descriptor(const std::string& name) {
  return walk_to_output(directories_, name).descriptor >= 0;
}

std::string DiskFileSystem::regular_file_start(const std::string& name, size_t size) {
  // Only a regular file is opened: opening a device may act on it (a tape rewinds when it is
  // closed). Without waiting, should a FIFO have taken its name since: it would wait for a
  // writer. Reached as an input is, so that nothing is read through a link that the sticky
  // directory rules do not follow.
  OutputPlace place = walk_to_input(directories_, name);
  if (place.refusal != WalkRefusal::none || !place.existing || !S_ISREG(place.existing->mode))
    return "";
  Fd fd(ops_.open(place.dir.get(), place.leaf.c_str(),
                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (fd.get() < 0 || ops_.stat_open(fd.get(), info) != 0 || !S_ISREG(info.st_mode)) return "";
  std::string start(size, '\0');
  ssize_t got = ops_.read_at(fd.get(), start.data(), size, 0);
  start.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return start;
}

std::unique_ptr<WorkFile> DiskFileSystem::create_work_file() {
  report_file_size_limit_as_error();
  return create_anonymous_work_file(ops_);
}

OutputPlace DiskFileSystem::take_place(OutputPlan& plan) {
  if (auto* ours = dynamic_cast<DiskOutputPlan*>(&plan)) return std::move(ours->place);
  return walk_to_output(directories_, plan.name);
}

std::unique_ptr<WorkFile> DiskFileSystem::create_work_file_for(const OutputPlan& plan) {
  report_file_size_limit_as_error();
  // Only where the output will be a new file in the directory found: never beside a device or
  // a FIFO, nor for a file that is written through or open on a descriptor.
  const auto* ours = dynamic_cast<const DiskOutputPlan*>(&plan);
  if (ours != nullptr && ours->place.refusal == WalkRefusal::none && ours->place.descriptor < 0) {
    Placement placement = placement_for(ours->place.existing);
    if (placement == Placement::create_new || placement == Placement::replace) {
      if (auto file = OutputWorkFile::create(ops_, ours->place.dir.get(), plan.name)) return file;
    }
  }
  return create_anonymous_work_file(ops_);
}

std::unique_ptr<OutputFile> DiskFileSystem::create_output_after(std::unique_ptr<OutputPlan> plan,
                                                                const FileIdentity& input,
                                                                WrittenBody& body) {
  auto* ours = dynamic_cast<OutputWorkFile*>(&body.work);
  Fd made = ours != nullptr ? ours->take(body.head) : Fd();
  return create_output(std::move(plan), input, std::move(made), body.taken);
}

std::unique_ptr<OutputFile> DiskFileSystem::create_output(std::unique_ptr<OutputPlan> plan,
                                                          const FileIdentity& input_identity) {
  bool taken = false;
  return create_output(std::move(plan), input_identity, Fd(), taken);
}

std::unique_ptr<OutputFile> DiskFileSystem::create_output(std::unique_ptr<OutputPlan> plan,
                                                          const FileIdentity& input_identity,
                                                          Fd made, bool& taken) {
  report_file_size_limit_as_error();
  const bool adopting = made.get() >= 0;
  const std::string& name = plan->name;
  OutputPlace place = take_place(*plan);
  FileFacts input;
  input.dev = static_cast<dev_t>(input_identity.device);
  input.ino = static_cast<ino_t>(input_identity.inode);
  if (place.refusal != WalkRefusal::none) fail_walk(place.refusal, place.error, name);
  Fd dir(ops_.duplicate(place.dir.get()));
  if (dir.get() < 0) fail_errno(errno, name, kCannotCreateOutput);
  OutputTarget target{&ops_, std::move(dir), place.leaf, name, plan->input_name, input};
  if (place.descriptor >= 0)
    return open_descriptor_output(std::move(target), place.descriptor, *place.existing);
  // The place is the one found at set-up; what its name holds may have changed since.
  FileFacts now;
  if (!target.look(now)) {
    if (errno != ENOENT) fail_errno(errno, name, kCannotCreateOutput);
    taken = adopting;
    return create_new_output(std::move(target), std::move(made));
  }
  // A link to the input made during the run is refused here, and again at the commit.
  FileFacts followed;
  if (check_renamed_over(now, target.look(followed, true) ? std::optional(followed) : std::nullopt,
                         input) == CommitCheck::is_input)
    target.fail_is_input();
  // A file planted in a sticky directory during the run is refused as one found at set-up.
  if (!existing_may_be_opened(place.dir_facts, now, directories_.user()))
    fail_walk(WalkRefusal::protected_file, EACCES, name);
  if (!hard_link_may_be_used(place.dir_facts, now))
    fail_walk(WalkRefusal::protected_hard_link, EACCES, name);
  if (S_ISLNK(now.mode)) {
    taken = adopting;
    return create_new_output(std::move(target), std::move(made));
  }
  switch (placement_for(now)) {
    case Placement::create_new: break;
    case Placement::refuse: fail_errno(EISDIR, name, kCannotCreateOutput);
    case Placement::write_directly:
      // A FIFO or a device is written only when it was there at set-up.
      if (!place.existing || !same_file(*place.existing, now)) target.fail_swapped();
      return open_direct_output(std::move(target), now);
    case Placement::replace:
    case Placement::write_through: break;
  }
  if (ops_.access(target.dir.get(), target.leaf.c_str(), W_OK, AT_EACCESS) != 0)
    fail_errno(errno, name, "cannot write to the existing output");
  if (placement_for(now) == Placement::replace) {
    if (auto output = try_replacing(target, std::move(made))) {
      taken = adopting;
      return output;
    }
  }
  return std::make_unique<WriteThroughOutput>(std::move(target), now);
}

}  // namespace vxt
