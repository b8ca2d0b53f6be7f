// The wasm game core behind a small typed face. The module is loaded at run time from beside
// this bundle, so a missing or broken file becomes an error the page can show.

interface WasmModule {
  ccall(name: string, ret: 'string' | 'number' | null, args: string[], values: unknown[]): unknown;
  cwrap(name: string, ret: 'string' | 'number' | null, args: string[]): (...a: unknown[]) => unknown;
  _mirelot_step(dt: number): number;
  _mirelot_resize(w: number, h: number): void;
}

type ModuleFactory = (overrides?: Record<string, unknown>) => Promise<WasmModule>;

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
    const mod = await factory({
      locateFile: (file: string) => new URL(file, baseUrl).href,
      printErr: (text: string) => {
        failure = text;
        console.warn(text);
      },
    }).catch((e: unknown) => {
      throw new Error(`the game module failed to start: ${failure || describe(e)}`);
    });
    const execText = mod.cwrap('mirelot_exec', 'string', ['string']) as (text: string) => string;
    const created = JSON.parse(mod.ccall('mirelot_create', 'string', ['number'], [seed]) as string) as Answer;
    if (!created.ok) throw new Error(created.error || 'the game could not start');
    return new Bridge(mod, execText);
  }

  // Returns false once the game has quit or a frame failed.
  step(dt: number): boolean {
    return this.mod._mirelot_step(dt) !== 0;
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
