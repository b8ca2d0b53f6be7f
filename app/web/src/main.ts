// The page: loads the game core, runs it on the display's frames, draws its scene, shows its HUD
// and sends it the player's input. `window.mirelot.exec(command)` is the automation interface.
import { AudioEvent, PlayedSound, Sound } from './audio';
import { Answer, Bridge, CAMERA_POSITION, CAMERA_ROTATION, describe, FIELD_OF_VIEW } from './bridge';
import { FlyingPieces } from './flyingPieces';
import { Hud, UiChanges, UiDump } from './hud';
import { applyPageClock } from './pageClock';
import { InputController } from './input';
import { ModelPreview } from './modelPreview';
import { OverheadMap } from './overheadMap';
import { SceneObject, SceneView } from './sceneView';

const MAX_DT = 0.1; // a stalled tab must not make the game leap
// Behind the loading screen nothing plays: a long frame there (the world's first drawing links its
// shaders) counts in full, up to three seconds, so the loader's waits in game time are not
// stretched on the wall clock and the start card comes as soon as they are over.
const MAX_HIDDEN_DT = 3;
// While the loading screen covers the world it is drawn on this one frame in so many, so that its
// shaders and meshes are ready when the screen lifts.
const HIDDEN_DRAW_EVERY = 20;

interface MirelotApi {
  exec(command: object): Answer;
  ready: Promise<void>;
  frames: number;
  firstFrameMs: number | null;
  inputLog: object[];
  stats(): { objects: number; widgets: number; hud: boolean; screen: [number, number] };
  distinctColours(): number;
  // milliseconds of the game core per frame (step and every command of the frame), newest last
  coreMs: number[];
  stepMs: number[];
  renderMs: number[];
  // the whole frame callback's milliseconds, the draw calls of each frame (shadow pass and map
  // included) and the bytes of HUD changes the core sent in it, newest last
  frameMs: number[];
  drawCalls: number[];
  uiBytes: number[];
  // shader programs linked so far (the world's renderer and the HUD model views')
  programs(): number;
  // the adaptive quality's level now: canvas pixels a CSS pixel and the shadow map's size
  quality(): { pixelRatio: number; shadowSize: number } | null;
  // the HUD's kept widget tree (built from the core's changes), for checking against `ui`
  hudTree(): UiDump | null;
  camera: string;
  project(x: number, y: number, z: number): [number, number];
  audioLog: PlayedSound[];
  audioState(): { context: string; music: boolean; loop: { clip: string; pitch: number } | null };
  // frames the minimap's overhead view has been drawn
  mapFrames(): number;
  // frames a HUD model view (shop character, pet, chest) has been drawn
  previewFrames(): number;
  // reward pieces flying across the screen drawn in the last frame, and frames that drew any
  flyingPieces(): { drawn: number; frames: number };
  // Game frames per drawn frame (1..8): tests that play for minutes raise it.
  speed: number;
  // Plays a recording ("Send a report"'s file: gzip or plain JSON lines) in place of the game, at
  // `speed` recorded frames per drawn frame; the page's input is not sent while it plays.
  playRecording(data: string | ArrayBuffer | Blob, speed?: number): Promise<Answer>;
  // frame, frames, each checkpoint's digests (recorded, replayed), what went another way
  replayState(): Answer;
  // Draws the world as it stands now. With `window.mirelotDrawOnDemand = true` set before the page
  // loads, the frames do not draw it, only this does: the browser tests set it (in software WebGL
  // a drawing costs more than the rest of a frame many times over) and draw before each picture.
  draw(): void;
}

declare global {
  interface Window {
    mirelot: MirelotApi;
    mirelotShowError?: (text: string) => void;
    mirelotDrawOnDemand?: boolean;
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
  coreMs: [],
  stepMs: [],
  renderMs: [],
  frameMs: [],
  drawCalls: [],
  uiBytes: [],
  programs: () => 0,
  quality: () => null,
  hudTree: () => null,
  camera: '',
  project: () => [0, 0],
  audioLog: [],
  audioState: () => ({ context: 'locked', music: false, loop: null }),
  mapFrames: () => 0,
  previewFrames: () => 0,
  flyingPieces: () => ({ drawn: 0, frames: 0 }),
  speed: 1,
  playRecording: async () => ({ ok: false, error: 'the game is still loading' }),
  replayState: () => ({ ok: true, playing: false }),
  draw: () => undefined,
};
const TIMINGS = 1200;
function keep(list: number[], v: number): void {
  list.push(v);
  if (list.length > TIMINGS) list.splice(0, list.length - TIMINGS);
}
window.mirelot = api;

async function start(): Promise<void> {
  // Marks of the start-up's stages, read by scripts/measureVisit.mjs.
  performance.mark('mirelot:bundle-started');
  const params = new URLSearchParams(location.search);
  const seed = Number(params.get('seed') ?? 0) || 0;
  api.speed = Number(params.get('speed') ?? 1);
  const canvas = el<HTMLCanvasElement>('view');
  const screen = el<HTMLDivElement>('screen');
  const view = new SceneView(canvas, { plain: params.get('render') === 'plain', debug: params.has('debug'), adaptive: params.get('quality') !== 'high' });
  const hud = new Hud(el('hud'), (c) => bridge.exec(c));
  const preview = new ModelPreview(el('hud'));
  const pieces = new FlyingPieces(el('hud'));
  const sound = new Sound();
  api.audioLog = sound.log;
  api.audioState = () => ({ context: sound.state, music: sound.musicPlaying, loop: sound.loopState });

  const bridge = await Bridge.load(new URL('.', import.meta.url).href, seed);
  applyPageClock(params, (c) => bridge.exec(c));

  // The game's screen is the safe area in device pixels, unless its UI reports its own space.
  let gameScreen: [number, number] = [1, 1];
  let uiSpace: [number, number] | null = null;
  // The last change serials of the frame header the page acted on.
  let uiSerial = -1;
  let cameraSerial = -1;
  const resize = () => {
    const dpr = window.devicePixelRatio || 1;
    const page = canvas.getBoundingClientRect();
    const safe = screen.getBoundingClientRect();
    view.resize(canvas.clientWidth || window.innerWidth, canvas.clientHeight || window.innerHeight, {
      left: safe.left - page.left,
      top: safe.top - page.top,
      width: safe.width,
      height: safe.height,
    });
    gameScreen = [Math.round(screen.clientWidth * dpr), Math.round(screen.clientHeight * dpr)];
    bridge.resize(gameScreen[0], gameScreen[1]);
    uiSerial = -1; // the HUD's boxes are in CSS pixels: place them again
  };
  window.addEventListener('resize', resize);
  window.visualViewport?.addEventListener('resize', resize);
  resize();

  const toGame = (x: number, y: number): [number, number] => {
    const space = uiSpace ?? gameScreen;
    return [(x * space[0]) / Math.max(screen.clientWidth, 1), (y * space[1]) / Math.max(screen.clientHeight, 1)];
  };
  let replaying = false;
  const send = (command: { cmd: string }) => {
    if (replaying) return;
    api.inputLog.push(command);
    if (api.inputLog.length > 100) api.inputLog.splice(0, api.inputLog.length - 100);
    const answer = bridge.exec(command);
    if (!answer.ok) console.warn(`${command.cmd}: ${answer.error}`);
  };
  // The page's stick stands in until the game shows one of its own.
  const stick = el('stick');
  let gameHasStick = false;
  new InputController(screen, stick, el('knob'), send, toGame);
  // A mouse and keyboard player gets no touch stick until a finger is seen on the screen.
  // (and the prompts the HUD worded for a mouse go back to the game's own words)
  const touchSeen = () => {
    if (!document.body.classList.contains('no-touch')) return;
    document.body.classList.remove('no-touch');
    for (const t of document.querySelectorAll<HTMLElement>('#hud [data-said]')) {
      t.textContent = t.dataset.said ?? '';
      delete t.dataset.said;
    }
  };
  if (!matchMedia('(any-pointer: coarse)').matches) {
    document.body.classList.add('no-touch');
    window.addEventListener('pointerdown', (e) => e.pointerType === 'touch' && touchSeen(), { capture: true });
  }

  // Hidden pages get no frames; tell the game so it can save, as a phone app going to background.
  document.addEventListener('visibilitychange', () => {
    bridge.exec({ cmd: document.hidden ? 'pause' : 'resume' });
    last = null;
  });
  window.addEventListener('pagehide', () => bridge.exec({ cmd: 'pause' }));

  api.exec = (command: object) => bridge.exec(command);
  api.playRecording = async (data, speed = 1) => {
    const answer = bridge.replay(await recordingText(data));
    if (answer.ok) {
      replaying = true;
      api.speed = speed;
      uiSerial = -1;
      cameraSerial = -1;
    }
    return answer;
  };
  api.replayState = () => bridge.replayState();
  // A recording dropped on the page plays.
  window.addEventListener('dragover', (e) => e.preventDefault());
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    const file = e.dataTransfer?.files?.[0];
    if (file) void api.playRecording(file).then((a) => a.ok || showError(`The recording could not be played: ${a.error}`));
  });
  api.stats = () => ({ objects: view.objectCount, widgets: hud.widgetCount, hud: hud.enabled, screen: gameScreen });
  api.distinctColours = () => view.distinctColours();
  api.hudTree = () => hud.widgets;
  api.quality = () => view.qualityLevel;
  api.programs = () => Math.max(view.programId, preview.programId) + 1;
  api.project = (x, y, z) => view.project(x, y, z);
  const overhead = new OverheadMap(view, (c) => bridge.exec(c));
  api.mapFrames = () => overhead.drawn;
  api.previewFrames = () => preview.drawn;
  api.flyingPieces = () => ({ drawn: pieces.drawn, frames: pieces.framesWithPieces });

  const onDemand = window.mirelotDrawOnDemand === true;
  api.draw = () => view.render();

  let last: number | null = null;
  let running = true;
  let worldHidden = false;
  let precompiling = false;
  // The sound preferences change rarely (the settings panel); reading them twice a second is enough.
  let prefsReadAt = -Infinity;
  const readPrefs = () => {
    const m = bridge.exec({ cmd: 'prefs', key: 'Music' });
    const f = bridge.exec({ cmd: 'prefs', key: 'Sfx' });
    if (m.ok && f.ok) sound.setPrefs(m.value !== 0, f.value !== 0);
  };
  const frame = (t: number) => {
    try {
      // the picture follows the display's pace once the world shows (not under the loading screen)
      if (last !== null && !worldHidden) view.pace(t - last);
      const dt = last === null ? 1 / 60 : Math.min(Math.max((t - last) / 1000, 0), worldHidden ? MAX_HIDDEN_DT : MAX_DT);
      last = t;
      const t0 = performance.now();
      view.beginFrame();
      // Game frames per drawn frame, each of the drawn frame's length: long tests play faster than
      // the wall clock, and every frame still sees the touches as a player's would.
      const speed = Math.min(Math.max(Math.round(api.speed) || 1, 1), 8);
      for (let i = 0; i < speed && running; i++) {
        if (!bridge.step(dt)) {
          running = false;
          window.mirelotShowError?.('The game has stopped.');
        }
      }
      const t1 = performance.now();
      // The transforms and the camera come as numbers every frame; the JSON commands only when
      // the core says their answer changed.
      const f = bridge.frame();
      let heard: Answer | null = null;
      let changes: UiChanges | null = null;
      let uiBytes = 0;
      if (f) {
        const looks = new Map<number, SceneObject>();
        if (f.lookChanges > 0) for (const o of bridge.looks() as SceneObject[]) looks.set(o.id, o);
        if (!view.updateFrame(f, looks)) {
          // a look the page never got: take the whole list once
          const scene = bridge.exec({ cmd: 'scene' });
          if (scene.ok) for (const o of scene.objects as SceneObject[]) looks.set(o.id, o);
          view.updateFrame(f, looks);
        }
        const p = f.base;
        view.setPose(
          f.floats[p + CAMERA_POSITION], f.floats[p + CAMERA_POSITION + 1], f.floats[p + CAMERA_POSITION + 2],
          f.floats[p + CAMERA_ROTATION], f.floats[p + CAMERA_ROTATION + 1], f.floats[p + CAMERA_ROTATION + 2], f.floats[p + CAMERA_ROTATION + 3],
          f.floats[p + FIELD_OF_VIEW],
        );
        if (f.cameraSerial !== cameraSerial) {
          cameraSerial = f.cameraSerial;
          const pose = bridge.exec({ cmd: 'view' });
          if (pose.ok) api.camera = String(pose.camera ?? '');
        }
        if (f.audioEvents > 0) heard = bridge.exec({ cmd: 'audio' });
        pieces.update(f, uiSpace ?? gameScreen);
        if (hud.enabled && f.uiSerial !== uiSerial) {
          uiSerial = f.uiSerial;
          // only what changed since the last time: the HUD keeps the tree
          const text = bridge.uiChanges();
          uiBytes = text.length;
          changes = JSON.parse(text) as UiChanges;
        }
      }
      if (t - prefsReadAt > 500) {
        prefsReadAt = t;
        readPrefs();
      }
      const t2 = performance.now();
      if (heard?.ok) sound.handle(heard.events as AudioEvent[]);
      const ui: UiDump | null = changes && (hud.apply(changes, gameScreen) ?? { ok: false });
      if (ui) {
        if (ui.ok && Array.isArray(ui.screen) && ui.screen[0] > 0 && ui.screen[1] > 0) uiSpace = [ui.screen[0], ui.screen[1]];
        // The loading screen offers no walking: the page's stick waits for play.
        const loader = ui.root?.children?.find((c) => c.name === 'LoadingCanvas' && c.active !== false);
        // Once the game has shown its own, one it hides (a minigame has the screen) stays hidden.
        gameHasStick ||= hud.hasJoystick;
        const noStick = gameHasStick || !!loader;
        if (stick.hidden !== noStick) stick.hidden = noStick;
        // Its opaque background hides the world: the first frames need not wait for the world's
        // first drawing (its shaders), which is done behind it a little later instead.
        const background = loader?.children?.find((c) => c.name === 'loadingBackground');
        worldHidden = !!background && background.active !== false && (background.alpha ?? 1) >= 0.999 && /^#[0-9a-f]{6}(ff)?$/i.test(background.color ?? '#');
      }
      const mapDrawn = overhead.draw();
      view.precompileStep(worldHidden);
      if (onDemand ? mapDrawn : !worldHidden || api.frames % HIDDEN_DRAW_EVERY === HIDDEN_DRAW_EVERY - 1) {
        view.render();
        // After the first drawing (whose own programs it waits for) every program the game can
        // show starts linking, behind the loading screen: none is linked in play. A page that
        // draws only for pictures links each at its first picture instead.
        if (!precompiling && !onDemand) {
          precompiling = true;
          view.startPrecompile();
          preview.precompile();
        }
      }
      preview.draw();
      const t3 = performance.now();
      keep(api.stepMs, t1 - t0);
      keep(api.coreMs, t2 - t0);
      keep(api.renderMs, t3 - t2);
      keep(api.drawCalls, view.drawCalls);
      keep(api.uiBytes, uiBytes);
      api.frames++;
      keep(api.frameMs, performance.now() - t0);
      if (api.firstFrameMs === null) {
        api.firstFrameMs = performance.now();
        performance.mark('mirelot:first-frame');
        el('status').hidden = true;
        resolveReady();
        registerServiceWorker();
      }
      requestAnimationFrame(frame);
    } catch (e) {
      showError(`The game failed: ${describe(e)}`);
      rejectReady(e);
    }
  };
  requestAnimationFrame(frame);
}

// A recording's JSON lines, gunzipped by the browser's own stream when they come compressed.
async function recordingText(data: string | ArrayBuffer | Blob): Promise<string> {
  if (typeof data === 'string') return data;
  const bytes = new Uint8Array(data instanceof Blob ? await data.arrayBuffer() : data);
  if (bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b) {
    const inflated = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(inflated).text();
  }
  return new TextDecoder().decode(bytes);
}

// Installed after the first frame, so caching the game for offline starts never slows the first one.
function registerServiceWorker(): void {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`offline start unavailable: ${describe(e)}`));
}

start().catch((e) => {
  showError(`Mirelot could not start: ${describe(e)}`);
  rejectReady(e);
});
