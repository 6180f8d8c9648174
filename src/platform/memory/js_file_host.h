#pragma once

#include "platform/memory/host_file_system.h"

namespace vxt {

/// The files of the JavaScript object Module.vxtHost, which the page or the Node package sets
/// before a run (web/vxtconv.js describes its methods).
class JsFileHost : public FileHost {
 public:
  HostEntry look(const std::string& name) override;
  bool same_file(const std::string& a, const std::string& b) override;
  std::unique_ptr<ByteSource> open(const std::string& name) override;
  std::unique_ptr<ByteSource> open_standard_input() override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  std::unique_ptr<WorkFile> create_work_file() override;
};

/// One of the host's two streams: 1 for the picture text, 2 for the messages.
class JsStreamSink : public ByteSink {
 public:
  explicit JsStreamSink(int stream) : stream_(stream) {}
  void write(const char* data, size_t size) override;

 private:
  int stream_;
};

}  // namespace vxt
