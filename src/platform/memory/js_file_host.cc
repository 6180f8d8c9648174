/*
 * Carries file calls from C++ to the JavaScript object Module.vxtHost and brings handles, counts
 * and failures back as numbers. A negative result means that the host threw and its code waits in
 * Module.vxtHostError; the C++ side fetches it with host_error and passes it to fail_host, which
 * throws. That slot is shared by all handles and is not cleared, so it must be read before another
 * host call can overwrite it. Each source, output and work file owns one handle and keeps a
 * reference to its FileHost, which must outlive it.
 */
#include "platform/memory/js_file_host.h"

#include <emscripten.h>

#include <string>

#include "platform/placement/output_texts.h"

// Each call into the host catches what the host throws and keeps its code (a Node error's
// "ENOENT", say) for vxt_host_error: a JavaScript exception must not unwind through the
// converter's frames.

// clang-format off
EM_JS(int, vxt_host_look, (const char* name, double* size), {
  try {
    const entry = Module.vxtHost.look(UTF8ToString(name));
    // The pointer is a byte address and HEAPF64 counts in 8-byte slots, hence the shift: address
    // 4096 is slot 512.
    HEAPF64[size >> 3] = entry.size || 0;
    if (entry.kind === "directory") return 2;
    if (entry.kind !== "file") return 0;
    // Bit 16 marks a file, 1 readable, 2 regular: a plain file is 19, an unreadable one 18, a
    // readable FIFO 17. Without the 16, an unreadable regular file would look like a directory
    // (2). A property that the host leaves out counts as yes.
    return 16 | (entry.readable === false ? 0 : 1) | (entry.regular === false ? 0 : 2);
  } catch (e) {
    Module.vxtHostError = e.code || "EIO";
    return -1;
  }
});

EM_JS(int, vxt_host_same_file, (const char* a, const char* b), {
  try {
    return Module.vxtHost.sameFile(UTF8ToString(a), UTF8ToString(b)) ? 1 : 0;
  } catch (e) {
    // A failed comparison counts as "not the same" and records no code.
    return 0;
  }
});

EM_JS(int, vxt_host_open, (const char* name, int for_output), {
  try {
    const host = Module.vxtHost;
    // Only a null pointer means standard input; an empty name is still a pointer and goes to the
    // host as a name.
    if (!name) return host.openStandardInput();
    return for_output ? host.create(UTF8ToString(name)) : host.open(UTF8ToString(name));
  } catch (e) {
    Module.vxtHostError = e.code || "EIO";
    return -1;
  }
});

EM_JS(double, vxt_host_read, (int handle, char* data, double size), {
  try {
    // The subarray is a view of the program's own memory, so the host fills the caller's buffer in
    // place. It must not keep the view after the call, since growing the memory can detach it.
    return Module.vxtHost.read(handle, HEAPU8.subarray(data, data + size));
  } catch (e) {
    Module.vxtHostError = e.code || "EIO";
    return -1;
  }
});

EM_JS(int, vxt_host_write, (int handle, const char* data, double size), {
  try {
    Module.vxtHost.write(handle, HEAPU8.subarray(data, data + size));
    return 0;
  } catch (e) {
    Module.vxtHostError = e.code || "EIO";
    return -1;
  }
});

EM_JS(int, vxt_host_finish, (int handle, int how), {
  try {
    const host = Module.vxtHost;
    // The numbers are those of the Finish enum below and must change together with it.
    if (how === 0) host.close(handle);
    else if (how === 1) host.commit(handle);
    else host.discard(handle);
    return 0;
  } catch (e) {
    Module.vxtHostError = e.code || "EIO";
    return -1;
  }
});

EM_JS(int, vxt_host_rewind, (int handle), {
  try {
    return Module.vxtHost.rewind(handle) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, vxt_host_work_file, (), {
  try {
    const host = Module.vxtHost;
    // A host need not offer work files; 0 then says so, which means that a real work file must not
    // have handle 0.
    return host.createWorkFile ? host.createWorkFile() : 0;
  } catch (e) {
    Module.vxtHostError = e.code || "EIO";
    return -1;
  }
});

EM_JS(void, vxt_host_error, (char* code, int size), {
  stringToUTF8(Module.vxtHostError || "EIO", code, size);
});

EM_JS(void, vxt_host_out, (int stream, const char* data, double size), {
  Module.vxtHost.out(stream, HEAPU8.subarray(data, data + size));
});
// clang-format on

namespace vxt {
namespace {

// Passed as `how` to vxt_host_finish, which knows only the numbers.
enum Finish { kClose = 0, kCommit = 1, kDiscard = 2 };

// Codes longer than 63 bytes are cut to leave room for the terminator.
std::string host_error() {
  char code[64];
  vxt_host_error(code, sizeof code);
  return code;
}

class JsSource : public ByteSource {
 public:
  JsSource(FileHost& host, int handle, std::string name)
      : host_(host), handle_(handle), name_(std::move(name)) {}
  // The result is dropped because a destructor must not throw.
  ~JsSource() override { vxt_host_finish(handle_, kClose); }
  size_t read(char* data, size_t size) override {
    double n = vxt_host_read(handle_, data, static_cast<double>(size));
    // Tested before the cast, as -1 is no valid size_t.
    if (n < 0) fail_host(host_, host_error(), name_, kCannotReadInput);
    return static_cast<size_t>(n);
  }
  bool rewind() override { return vxt_host_rewind(handle_) == 1; }

 private:
  FileHost& host_;
  int handle_;
  std::string name_;
};

class JsOutput : public OutputFile {
 public:
  JsOutput(FileHost& host, int handle, std::string name)
      : host_(host), handle_(handle), name_(std::move(name)) {}
  // An output left without a commit, as when an exception unwinds past it, is discarded.
  ~JsOutput() override {
    if (!committed_) vxt_host_finish(handle_, kDiscard);
  }
  void write(const char* data, size_t size) override {
    if (vxt_host_write(handle_, data, static_cast<double>(size)) != 0)
      fail_host(host_, host_error(), name_, kCannotWriteOutput);
  }
  void commit() override {
    // Set before the host is called, so that when the commit fails and throws, the destructor does
    // not finish the same handle again.
    committed_ = true;
    if (vxt_host_finish(handle_, kCommit) != 0)
      fail_host(host_, host_error(), name_, kCannotPlaceOutput);
  }

 private:
  FileHost& host_;
  int handle_;
  std::string name_;
  bool committed_ = false;
};

constexpr char kWorkFile[] = "the work file";

// The host's work file: written from its start, then read back from its start.
class JsWorkFile : public WorkFile, private ByteSource {
 public:
  JsWorkFile(FileHost& host, int handle) : host_(host), handle_(handle) {}
  ~JsWorkFile() override { vxt_host_finish(handle_, kClose); }
  void write(const char* data, size_t size) override {
    if (vxt_host_write(handle_, data, static_cast<double>(size)) != 0)
      fail_host(host_, host_error(), kWorkFile, "cannot write the work file");
  }
  ByteSource& reopen_for_reading() override {
    // vxt_host_rewind records no code, so "EIO" is given here; host_error could return one left by
    // an earlier failure. The source returned is this object itself and lasts only as long as the
    // work file.
    if (!rewind()) fail_host(host_, "EIO", kWorkFile, "cannot read the work file");
    return *this;
  }

 private:
  size_t read(char* data, size_t size) override {
    double n = vxt_host_read(handle_, data, static_cast<double>(size));
    if (n < 0) fail_host(host_, host_error(), kWorkFile, "cannot read the work file");
    return static_cast<size_t>(n);
  }
  bool rewind() override { return vxt_host_rewind(handle_) == 1; }

  FileHost& host_;
  int handle_;
};

}  // namespace

std::unique_ptr<WorkFile> JsFileHost::create_work_file() {
  int handle = vxt_host_work_file();
  if (handle < 0)
    fail_host(*this, host_error(), kWorkFile,
              "cannot create the work file in the directory for temporary files (TMPDIR)");
  // No handle and no error: the null tells the caller that the host has no work file of its own.
  if (handle == 0) return nullptr;
  return std::make_unique<JsWorkFile>(*this, handle);
}

HostEntry JsFileHost::look(const std::string& name) {
  double size = 0;
  int kind = vxt_host_look(name.c_str(), &size);
  if (kind < 0) fail_host(*this, host_error(), name, kCannotOpenInput);
  HostEntry entry;
  entry.kind = kind == 0   ? HostEntry::Kind::missing
               : kind == 2 ? HostEntry::Kind::directory
                           : HostEntry::Kind::file;
  entry.size = static_cast<uint64_t>(size);
  // The bits count only for a file: a directory's 2 has bit 1 clear and would otherwise pass for
  // unreadable.
  entry.readable = entry.kind != HostEntry::Kind::file || (kind & 1) != 0;
  entry.regular = entry.kind != HostEntry::Kind::file || (kind & 2) != 0;
  return entry;
}

bool JsFileHost::same_file(const std::string& a, const std::string& b) {
  return vxt_host_same_file(a.c_str(), b.c_str()) == 1;
}

std::unique_ptr<ByteSource> JsFileHost::open(const std::string& name) {
  int handle = vxt_host_open(name.c_str(), 0);
  if (handle < 0) fail_host(*this, host_error(), name, kCannotOpenInput);
  return std::make_unique<JsSource>(*this, handle, name);
}

std::unique_ptr<ByteSource> JsFileHost::open_standard_input() {
  int handle = vxt_host_open(nullptr, 0);
  if (handle < 0) fail_host(*this, host_error(), "-", "cannot read standard input");
  return std::make_unique<JsSource>(*this, handle, "-");
}

std::unique_ptr<OutputFile> JsFileHost::create(const std::string& name) {
  int handle = vxt_host_open(name.c_str(), 1);
  if (handle < 0) fail_host(*this, host_error(), name, kCannotCreateOutput);
  return std::make_unique<JsOutput>(*this, handle, name);
}

void JsStreamSink::write(const char* data, size_t size) {
  vxt_host_out(stream_, data, static_cast<double>(size));
}

}  // namespace vxt
