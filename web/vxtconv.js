// The converter compiled to WebAssembly, for a page and for Node: convert() turns the bytes of
// a drawing into the bytes of its picture, and run() runs a whole command line over the files
// and streams of a host object.
//
// A host has these methods; the converter calls them while a run lasts, and an error that a
// method throws ends the run as the system's error does, by its `code` ("ENOENT", "EACCES"...):
//   look(name)          -> {kind: "file" | "directory" | "missing", size, readable, regular}
//                          (regular: false for a FIFO or a device)
//   sameFile(a, b)      -> whether two names lead to one file
//   open(name)          -> a handle to read from; read(handle, view) fills the Uint8Array view
//                          from the front and returns how many bytes it put there, 0 at the end;
//                          rewind(handle) goes back to the first byte (false where it cannot);
//                          openStandardInput() a handle to read standard input ("-") from;
//                          close(handle)
//   create(name)        -> a handle to write to; write(handle, view) takes the bytes (the view
//                          is only valid during the call); commit(handle) puts them in the place
//                          of `name`; discard(handle) drops them
//   out(stream, view)   -> the picture text (stream 1) or the messages (stream 2)
//   createWorkFile()    -> (optional) a handle to the run's private work file: written with
//                          write(), then rewind() and read(); close() ends it. Without it the
//                          work file stays in memory
'use strict';

(function (root, make) {
  if (typeof module === 'object' && module.exports) module.exports = make(require('./vxtconv_wasm.js'));
  else root.vxtconv = make(root.createVxtconvModule);
})(typeof self !== 'undefined' ? self : this, function (createModule) {
  let loading = null;

  /** The compiled module, made once. */
  function load() {
    if (!loading) loading = createModule({});
    return loading;
  }

  function hostError(code) {
    const error = new Error(code);
    error.code = code;
    return error;
  }

  function joined(chunks) {
    let size = 0;
    for (const chunk of chunks) size += chunk.length;
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // Files held in memory: the drawing under its name in a directory of its own, and the
  // outputs that a run commits. Nothing is read from or written to anywhere else.
  class MemoryHost {
    constructor(files, standardInput = new Uint8Array(0)) {
      this.files = new Map(files);
      this.standardInput = standardInput;
      this.handles = new Map();
      this.next = 1;
      this.streams = { 1: [], 2: [] };
    }
    look(name) {
      const bytes = this.files.get(name);
      if (bytes) return { kind: 'file', size: bytes.length };
      return { kind: name === '.' ? 'directory' : 'missing' };
    }
    sameFile(a, b) {
      return a === b;
    }
    open(name) {
      const bytes = this.files.get(name);
      if (!bytes) throw hostError('ENOENT');
      this.handles.set(this.next, { bytes, at: 0 });
      return this.next++;
    }
    openStandardInput() {
      this.handles.set(this.next, { bytes: this.standardInput, at: 0 });
      return this.next++;
    }
    read(handle, view) {
      const file = this.handles.get(handle);
      const n = Math.min(view.length, file.bytes.length - file.at);
      view.set(file.bytes.subarray(file.at, file.at + n));
      file.at += n;
      return n;
    }
    rewind(handle) {
      this.handles.get(handle).at = 0;
      return true;
    }
    close(handle) {
      this.handles.delete(handle);
    }
    create(name) {
      this.handles.set(this.next, { name, chunks: [] });
      return this.next++;
    }
    write(handle, view) {
      this.handles.get(handle).chunks.push(view.slice());
    }
    commit(handle) {
      const file = this.handles.get(handle);
      this.files.set(file.name, joined(file.chunks));
      this.handles.delete(handle);
    }
    discard(handle) {
      this.handles.delete(handle);
    }
    out(stream, view) {
      this.streams[stream].push(view.slice());
    }
    text(stream) {
      return new TextDecoder().decode(joined(this.streams[stream]));
    }
  }

  /** Runs the command line `args` (without the program's name) over `host`; the exit status. */
  async function run(args, host) {
    const module = await load();
    const encoder = new TextEncoder();
    const owned = [];
    const argv = module._malloc(4 * args.length + 4);
    owned.push(argv);
    args.forEach((arg, i) => {
      const bytes = encoder.encode(arg);
      const text = module._malloc(bytes.length + 1);
      owned.push(text);
      module.HEAPU8.set(bytes, text);
      module.HEAPU8[text + bytes.length] = 0;
      new DataView(module.HEAPU8.buffer).setUint32(argv + 4 * i, text, true);
    });
    module.vxtHost = host;
    try {
      return module._vxt_run(args.length, argv);
    } finally {
      module.vxtHost = null;
      for (const pointer of owned) module._free(pointer);
    }
  }

  function baseName(name) {
    return name.replace(/^.*[\\/:]/, '') || 'drawing.vxt';
  }

  /** `name` with its extension, or with one where it has none, replaced by `extension`. */
  function withExtension(name, extension) {
    const dot = name.lastIndexOf('.');
    return (dot > 0 ? name.slice(0, dot) : name) + extension;
  }

  /** The command line that convert() runs for `options`, after the two file names. */
  function optionArguments(options) {
    const args = [];
    if (options.svg) args.push('--svg');
    if (options.kanji) args.push('--kanji=' + options.kanji);
    for (const word of options.words || []) args.push(word);
    if (options.scale !== undefined && options.scale !== null && options.scale !== '')
      args.push('-' + options.scale);
    return args;
  }

  /**
   * Converts the bytes of a drawing. Options: name (the drawing's file name, which the
   * messages show; "drawing.vxt" by default), svg (the SVG instead of the LaTeX picture),
   * kanji (the texts' encoding: "auto", "sjis", "euc", "utf8", "cp437", ...), words (option words such as "-WIDE"), scale (in
   * percent). Resolves to {status, tex or svg (the output's bytes, when one was written),
   * messages (what the converter said, as a terminal shows it), name (the output's name)}.
   */
  async function convert(bytes, options = {}) {
    const input = baseName(options.name || 'drawing.vxt');
    const output = withExtension(input, options.svg ? '.svg' : '.tex');
    if (output === input) throw new Error('the drawing may not be named ' + JSON.stringify(input));
    const host = new MemoryHost([[input, bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes)]]);
    const status = await run([input, output, ...optionArguments(options)], host);
    const result = { status, messages: host.text(2), name: output };
    const written = host.files.get(output);
    if (written) result[options.svg ? 'svg' : 'tex'] = written;
    return result;
  }

  return { convert, run, load, MemoryHost, optionArguments };
});
