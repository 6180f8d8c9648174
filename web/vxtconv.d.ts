/** Options of convert(); the native command line's options by other names. */
export interface ConvertOptions {
  /** The drawing's file name, which the messages show and the output's name follows. */
  name?: string;
  /** The SVG of the figure instead of the LaTeX picture (--svg). */
  svg?: boolean;
  /** The encoding of the texts (--kanji=ENC); none writes their bytes as they stand. */
  kanji?: 'auto' | 'sjis' | 'euc' | 'utf8' | 'cp437' | 'cp850' | 'cp1252' | 'latin1' | string;
  /** Option words such as "-WIDE", "-SMALL", "-NOROTATE", "-NOBLCKNARRW", "-ASCII". */
  words?: string[];
  /** The scale in percent (the native "-150"). */
  scale?: number | string;
}

/** What convert() resolves to. */
export interface ConvertResult {
  /** The exit status of the native converter for the same run: 0 when the picture was made. */
  status: number;
  /** What the converter said, as a terminal shows it. */
  messages: string;
  /** The output's name: the drawing's with ".tex" or ".svg". */
  name: string;
  /** The LaTeX picture, when it was written. */
  tex?: Uint8Array;
  /** The SVG, when it was written (options.svg). */
  svg?: Uint8Array;
}

/** Converts the bytes of a VXT drawing; nothing is read or written anywhere else. */
export function convert(bytes: Uint8Array | ArrayBuffer, options?: ConvertOptions): Promise<ConvertResult>;

/** The files and streams of one run of run(); web/vxtconv.js describes each method. */
export interface Host {
  look(name: string): { kind: 'file' | 'directory' | 'missing'; size?: number; readable?: boolean; regular?: boolean };
  sameFile(a: string, b: string): boolean;
  open(name: string): number;
  openStandardInput(): number;
  read(handle: number, view: Uint8Array): number;
  rewind(handle: number): boolean;
  close(handle: number): void;
  create(name: string): number;
  write(handle: number, view: Uint8Array): void;
  commit(handle: number): void;
  discard(handle: number): void;
  out(stream: 1 | 2, view: Uint8Array): void;
  createWorkFile?(): number;
}

/** Runs a native command line (without the program's name) over `host`; the exit status. */
export function run(args: string[], host: Host): Promise<number>;

/** Compiles the converter once; convert() and run() wait for it themselves. */
export function load(): Promise<unknown>;

/** A host that holds its files in memory, as convert() uses it. */
export interface MemoryHost extends Host {
  /** The files by name: the inputs given, and the outputs that a run committed. */
  files: Map<string, Uint8Array>;
  /** What a run wrote on a stream, as text. */
  text(stream: 1 | 2): string;
}
export const MemoryHost: {
  new (files: Iterable<[string, Uint8Array]>, standardInput?: Uint8Array): MemoryHost;
};

/** The arguments after the two file names that convert() passes for `options`. */
export function optionArguments(options: ConvertOptions): string[];
