// The wasm game core behind a small typed face. The module is loaded at run time from beside
// this bundle, so a missing or broken file becomes an error the page can show.

interface WasmModule {
  ccall(name: string, ret: 'string' | 'number' | null, args: string[], values: unknown[]): unknown;
  cwrap(name: string, ret: 'string' | 'number' | null, args: string[]): (...a: unknown[]) => unknown;
  _mirelot_step(dt: number): number;
  _mirelot_resize(w: number, h: number): void;
  _mirelot_frame(): number;
  _mirelot_looks(): number;
  _mirelot_ui_changes(): number;
  UTF8ToString(ptr: number): string;
  HEAP32: Int32Array;
  HEAPF32: Float32Array;
}

// The core's per-frame numbers (mirelot_frame): a header, then one 14-word record per drawn
// object, then one 4-word entry per currency piece flying across the screen. Both views cover
// the same words; `base` is the header's first word.
export interface FrameData {
  ints: Int32Array;
  floats: Float32Array;
  base: number;
  count: number;
  lookChanges: number;
  uiSerial: number;
  audioEvents: number;
  cameraSerial: number;
  pieces: number;
}
export const FRAME_HEADER = 16;
export const RECORD_WORDS = 14;
export const CAMERA_POSITION = 5;
export const CAMERA_ROTATION = 8;
export const FIELD_OF_VIEW = 12;
export const SCREEN_PIECES = 13;
export const PIECE_WORDS = 4;

interface ModuleOptions {
  locateFile: (file: string) => string;
  printErr: (text: string) => void;
  // Instantiates the wasm itself and hands the instance over; emscripten then skips its own fetch.
  instantiateWasm?: (imports: WebAssembly.Imports, receive: (instance: WebAssembly.Instance) => void) => object;
}
type ModuleFactory = (overrides?: ModuleOptions) => Promise<WasmModule>;

export interface Answer {
  ok: boolean;
  error?: string;
  [key: string]: unknown;
}

export class Bridge {
  private constructor(private readonly mod: WasmModule, private readonly execText: (text: string) => string) {}

  static async load(baseUrl: string, seed = 0): Promise<Bridge> {
    const url = new URL('mirelot.mjs', baseUrl).href;
    let factory: ModuleFactory;
    try {
      factory = (await import(/* @vite-ignore */ url)).default as ModuleFactory;
    } catch (e) {
      throw new Error(`could not load ${url}: ${describe(e)}`);
    }
    let failure = '';
    const options: ModuleOptions = {
      locateFile: (file: string) => new URL(file, baseUrl).href,
      printErr: (text: string) => {
        failure = text;
        console.warn(text);
      },
    };
    // The page started compiling the wasm before the bundle ran (index.html); use that module.
    let earlyFailed: ((e: unknown) => void) | undefined;
    const early = (window as { mirelotWasm?: Promise<WebAssembly.Module> | null }).mirelotWasm;
    const notCompiled = new Promise<never>((_, fail) => (earlyFailed = fail));
    if (early) {
      options.instantiateWasm = (imports, receive) => {
        early
          .then((m) => WebAssembly.instantiate(m, imports))
          .then((instance) => receive(instance), (e: unknown) => earlyFailed?.(new Error(`could not load mirelot.wasm: ${describe(e)}`)));
        return {};
      };
    }
    const mod = await Promise.race([factory(options), notCompiled]).catch((e: unknown) => {
      throw new Error(`the game module failed to start: ${failure || describe(e)}`);
    });
    performance.mark('mirelot:core-compiled');
    const execText = mod.cwrap('mirelot_exec', 'string', ['string']) as (text: string) => string;
    const created = JSON.parse(mod.ccall('mirelot_create', 'string', ['number'], [seed]) as string) as Answer;
    if (!created.ok) throw new Error(created.error || 'the game could not start');
    performance.mark('mirelot:game-created');
    return new Bridge(mod, execText);
  }

  // Returns false once the game has quit or a frame failed.
  step(dt: number): boolean {
    return this.mod._mirelot_step(dt) !== 0;
  }

  // Reads the drawn objects' transforms and the change serials straight from wasm memory.
  frame(): FrameData | null {
    const ptr = this.mod._mirelot_frame();
    if (!ptr) return null;
    // the heap views are replaced when the memory grows: take them after the call
    const ints = this.mod.HEAP32;
    const base = ptr >> 2;
    return {
      ints,
      floats: this.mod.HEAPF32,
      base,
      count: ints[base],
      lookChanges: ints[base + 1],
      uiSerial: ints[base + 2],
      audioEvents: ints[base + 3],
      cameraSerial: ints[base + 4],
      pieces: ints[base + SCREEN_PIECES],
    };
  }

  // Descriptions (entries of the `scene` list) of the objects the last frame() found new or changed.
  looks(): unknown[] {
    return JSON.parse(this.mod.UTF8ToString(this.mod._mirelot_looks())) as unknown[];
  }

  // What changed in the `ui` dump since the last call, as JSON text (app/common/UiChanges.h).
  uiChanges(): string {
    return this.mod.UTF8ToString(this.mod._mirelot_ui_changes());
  }

  exec(command: object): Answer {
    return JSON.parse(this.execText(JSON.stringify(command))) as Answer;
  }

  execRaw(text: string): string {
    return this.execText(text);
  }

  resize(width: number, height: number): void {
    this.mod._mirelot_resize(width, height);
  }

  // Plays a recording (its JSON lines) in place of the game, one recorded frame per step.
  replay(text: string): Answer {
    return JSON.parse(this.mod.ccall('mirelot_replay', 'string', ['string'], [text]) as string) as Answer;
  }

  replayState(): Answer {
    return JSON.parse(this.mod.ccall('mirelot_replay_state', 'string', [], []) as string) as Answer;
  }
}

export function describe(e: unknown): string {
  if (e instanceof Error) return e.message;
  if (typeof e === 'string') return e;
  try {
    return JSON.stringify(e);
  } catch {
    return String(e);
  }
}
