#include <emscripten.h>

#include <new>
#include <string>
#include <vector>

#include "platform/memory/host_file_system.h"
#include "platform/memory/js_file_host.h"
#include "platform/memory/memory_console.h"
#include "run/run_conversion.h"

// The WebAssembly entry: one run with the command line `argv`, over the files and streams of
// Module.vxtHost. Returns the exit status, as main() does.
extern "C" EMSCRIPTEN_KEEPALIVE int vxt_run(int argc, char** argv) {
  vxt::JsStreamSink screen(1);
  vxt::JsStreamSink messages(2);
  try {
    std::vector<std::string> args(argv, argv + argc);
    vxt::MemoryConsole console(messages, screen);
    vxt::JsFileHost host;
    vxt::HostFileSystem fs(host);
    return vxt::run_conversion(args, console, console, fs);
  } catch (const std::bad_alloc&) {
    constexpr char kText[] = "\nOut of memory in module VXTCONVM at address 0000:0000\n";
    messages.write(kText, sizeof kText - 1);
    return 1;
  }
}
