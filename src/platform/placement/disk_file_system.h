#pragma once

#include <string>

#include "platform/placement/file_system.h"
#include "platform/placement/path_walk.h"
#include "platform/system/descriptors.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// Files on the disk, through FileOperations and a DirectoryTree. The output name is walked
/// once, at the set-up check, and the place it leads to goes with the plan. An output is
/// put in place by one of the ways of new_file_output, write_through_output and direct_output,
/// chosen by what the target is; the work file is an anonymous file in TMPDIR, or, where the
/// output will be a new file of ours, that new file itself (output_work_file).
class DiskFileSystem : public FileSystem {
 public:
  DiskFileSystem(FileOperations& ops, DirectoryTree& directories)
      : ops_(ops), directories_(directories) {}

  InputProbe probe_input(const std::string& name) override;
  std::unique_ptr<OutputPlan> check_output_name(const std::string& name,
                                                const std::string& input_name) override;
  OpenedInput open_input(const std::string& name) override;
  OpenedInput open_standard_input() override;
  bool is_directory(const std::string& name) override;
  bool is_device_or_fifo(const std::string& name) override;
  bool is_open_descriptor(const std::string& name) override;
  bool is_standard_output(const FileIdentity& input) override;
  std::string regular_file_start(const std::string& name, size_t size) override;
  std::unique_ptr<WorkFile> create_work_file() override;
  std::unique_ptr<OutputFile> create_output(std::unique_ptr<OutputPlan> plan,
                                            const FileIdentity& input) override;
  std::unique_ptr<WorkFile> create_work_file_for(const OutputPlan& plan) override;
  std::unique_ptr<OutputFile> create_output_after(std::unique_ptr<OutputPlan> plan,
                                                  const FileIdentity& input,
                                                  WrittenBody& body) override;

 private:
  /// create_output; a new file of ours is `made` where that is given, and `taken` then says so.
  std::unique_ptr<OutputFile> create_output(std::unique_ptr<OutputPlan> plan,
                                            const FileIdentity& input, Fd made, bool& taken);
  /// The place that the set-up check found, from a plan of ours, or a walk now.
  OutputPlace take_place(OutputPlan& plan);

  FileOperations& ops_;
  DirectoryTree& directories_;
};

}  // namespace vxt
