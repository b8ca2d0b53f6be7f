// The page: loads the game core, runs it on the display's frames, draws its scene, shows its HUD
// and sends it the player's input. `window.mirelot.exec(command)` is the automation interface.
import { Answer, Bridge, describe } from './bridge';
import { Hud, UiDump } from './hud';
import { InputController } from './input';
import { SceneObject, SceneView } from './sceneView';

const MAX_DT = 0.1; // a stalled tab must not make the game leap

interface MirelotApi {
  exec(command: object): Answer;
  ready: Promise<void>;
  frames: number;
  firstFrameMs: number | null;
  inputLog: object[];
  stats(): { objects: number; widgets: number; hud: boolean; screen: [number, number] };
  distinctColours(): number;
}

declare global {
  interface Window {
    mirelot: MirelotApi;
    mirelotShowError?: (text: string) => void;
  }
}

function el<T extends HTMLElement>(id: string): T {
  const e = document.getElementById(id);
  if (!e) throw new Error(`the page lacks #${id}`);
  return e as T;
}

function showError(text: string): void {
  if (window.mirelotShowError) window.mirelotShowError(text);
  else document.body.textContent = text;
}

let resolveReady!: () => void;
let rejectReady!: (e: unknown) => void;
const ready = new Promise<void>((ok, fail) => {
  resolveReady = ok;
  rejectReady = fail;
});
ready.catch(() => undefined);

const api: MirelotApi = {
  exec: () => ({ ok: false, error: 'the game is still loading' }),
  ready,
  frames: 0,
  firstFrameMs: null,
  inputLog: [],
  stats: () => ({ objects: 0, widgets: 0, hud: false, screen: [0, 0] }),
  distinctColours: () => 0,
};
window.mirelot = api;

async function start(): Promise<void> {
  const params = new URLSearchParams(location.search);
  const seed = Number(params.get('seed') ?? 0) || 0;
  const canvas = el<HTMLCanvasElement>('view');
  const screen = el<HTMLDivElement>('screen');
  const view = new SceneView(canvas);
  const hud = new Hud(el('hud'));

  const bridge = await Bridge.load(new URL('.', import.meta.url).href, seed);

  // The game's screen is the safe area in device pixels, unless its UI reports its own space.
  let gameScreen: [number, number] = [1, 1];
  let uiSpace: [number, number] | null = null;
  const resize = () => {
    const dpr = window.devicePixelRatio || 1;
    view.resize(canvas.clientWidth || window.innerWidth, canvas.clientHeight || window.innerHeight);
    gameScreen = [Math.round(screen.clientWidth * dpr), Math.round(screen.clientHeight * dpr)];
    bridge.resize(gameScreen[0], gameScreen[1]);
  };
  window.addEventListener('resize', resize);
  window.visualViewport?.addEventListener('resize', resize);
  resize();

  const toGame = (x: number, y: number): [number, number] => {
    const space = uiSpace ?? gameScreen;
    return [(x * space[0]) / Math.max(screen.clientWidth, 1), (y * space[1]) / Math.max(screen.clientHeight, 1)];
  };
  const send = (command: { cmd: string }) => {
    api.inputLog.push(command);
    if (api.inputLog.length > 100) api.inputLog.splice(0, api.inputLog.length - 100);
    const answer = bridge.exec(command);
    if (!answer.ok) console.warn(`${command.cmd}: ${answer.error}`);
  };
  // The page's stick stands in until the game shows one of its own.
  const stick = el('stick');
  new InputController(screen, stick, el('knob'), send, toGame);

  // Hidden pages get no frames; tell the game so it can save, as a phone app going to background.
  document.addEventListener('visibilitychange', () => {
    bridge.exec({ cmd: document.hidden ? 'pause' : 'resume' });
    last = null;
  });
  window.addEventListener('pagehide', () => bridge.exec({ cmd: 'pause' }));

  api.exec = (command: object) => bridge.exec(command);
  api.stats = () => ({ objects: view.objectCount, widgets: hud.widgetCount, hud: hud.enabled, screen: gameScreen });
  api.distinctColours = () => view.distinctColours();

  let last: number | null = null;
  let running = true;
  const frame = (t: number) => {
    try {
      const dt = last === null ? 1 / 60 : Math.min(Math.max((t - last) / 1000, 0), MAX_DT);
      last = t;
      if (running && !bridge.step(dt)) {
        running = false;
        window.mirelotShowError?.('The game has stopped.');
      }
      const scene = bridge.exec({ cmd: 'scene' });
      if (scene.ok) view.update(scene.objects as SceneObject[]);
      if (hud.enabled) {
        const ui = bridge.exec({ cmd: 'ui' }) as UiDump;
        if (ui.ok && Array.isArray(ui.screen) && ui.screen[0] > 0 && ui.screen[1] > 0) uiSpace = [ui.screen[0], ui.screen[1]];
        hud.update(ui, gameScreen);
        if (stick.hidden !== hud.hasJoystick) stick.hidden = hud.hasJoystick;
      }
      view.render();
      api.frames++;
      if (api.firstFrameMs === null) {
        api.firstFrameMs = performance.now();
        performance.mark('mirelot:first-frame');
        el('status').hidden = true;
        resolveReady();
      }
      requestAnimationFrame(frame);
    } catch (e) {
      showError(`The game failed: ${describe(e)}`);
      rejectReady(e);
    }
  };
  requestAnimationFrame(frame);
}

start().catch((e) => {
  showError(`Mirelot could not start: ${describe(e)}`);
  rejectReady(e);
});
