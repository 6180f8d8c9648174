#!/usr/bin/env node
// The vxtconv command of the npm package: the native command line over Node's file system.
// An output is written to a new file beside its target and takes the target's place only when
// the run commits it, so that a failed run leaves the old file as it was.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { run } = require('./vxtconv.js');

class NodeHost {
  constructor() {
    this.handles = new Map();
    this.next = 1;
  }

  look(name) {
    const info = fs.statSync(name, { throwIfNoEntry: false });
    if (!info) return { kind: 'missing' };
    if (info.isDirectory()) return { kind: 'directory' };
    let readable = true;
    try {
      fs.accessSync(name, fs.constants.R_OK);
    } catch (error) {
      readable = false;
    }
    return { kind: 'file', size: info.isFile() ? info.size : 1, readable, regular: info.isFile() };
  }

  sameFile(a, b) {
    const one = fs.statSync(a, { throwIfNoEntry: false });
    const other = fs.statSync(b, { throwIfNoEntry: false });
    return Boolean(one && other && one.dev === other.dev && one.ino === other.ino);
  }

  keep(file) {
    this.handles.set(this.next, file);
    return this.next++;
  }

  open(name) {
    const fd = fs.openSync(name, 'r');
    return this.keep({ fd, at: 0, regular: fs.fstatSync(fd).isFile() });
  }

  // A file given as standard input is read from its start; a pipe as it comes.
  openStandardInput() {
    return this.keep({ fd: 0, at: 0, regular: fs.fstatSync(0).isFile(), standard: true });
  }

  read(handle, view) {
    const file = this.handles.get(handle);
    const n = fs.readSync(file.fd, view, 0, view.length, file.regular ? file.at : null);
    file.at += n;
    return n;
  }

  rewind(handle) {
    const file = this.handles.get(handle);
    if (!file.regular) return false;
    file.at = 0;
    return true;
  }

  close(handle) {
    const file = this.handles.get(handle);
    if (!file.standard) fs.closeSync(file.fd);
    this.handles.delete(handle);
  }

  create(name) {
    const existing = fs.statSync(name, { throwIfNoEntry: false });
    const dir = path.dirname(name);
    const base = path.basename(name);
    for (let attempt = 0; ; ++attempt) {
      const temporary = path.join(dir, '.' + base + '.' + process.pid + '.' + attempt + '.tmp');
      try {
        const fd = fs.openSync(temporary, 'wx', existing ? existing.mode & 0o7777 : 0o666);
        return this.keep({ fd, name, temporary });
      } catch (error) {
        if (error.code !== 'EEXIST') throw error;
      }
    }
  }

  // The work file in TMPDIR, as the native converter keeps it: its name goes at once, so that
  // nothing is left behind however the run ends, and memory stays flat however large it grows.
  createWorkFile() {
    const dir = fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), 'vxtconv-'));
    const name = path.join(dir, 'work');
    try {
      const fd = fs.openSync(name, 'wx+', 0o600);
      return this.keep({ fd, at: 0, regular: true, written: 0 });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }

  write(handle, view) {
    const file = this.handles.get(handle);
    for (let at = 0; at < view.length;) {
      const n = fs.writeSync(file.fd, view, at, view.length - at, file.written === undefined ? null : file.written);
      at += n;
      if (file.written !== undefined) file.written += n;
    }
  }

  commit(handle) {
    const file = this.handles.get(handle);
    fs.fsyncSync(file.fd);
    fs.closeSync(file.fd);
    file.fd = null;
    fs.renameSync(file.temporary, file.name);
    this.handles.delete(handle);
  }

  discard(handle) {
    const file = this.handles.get(handle);
    if (file.fd !== null) fs.closeSync(file.fd);
    fs.rmSync(file.temporary, { force: true });
    this.handles.delete(handle);
  }

  out(stream, view) {
    for (let at = 0; at < view.length;) {
      try {
        at += fs.writeSync(stream, view, at, view.length - at);
      } catch (error) {
        // A pipe that Node opened without blocking may be full for a moment.
        if (error.code !== 'EAGAIN') return;
      }
    }
  }
}

run(process.argv.slice(2), new NodeHost()).then(
  (status) => {
    process.exitCode = status;
  },
  (error) => {
    process.stderr.write('vxtconv: ' + (error && error.message ? error.message : error) + '\n');
    process.exitCode = 1;
  });
