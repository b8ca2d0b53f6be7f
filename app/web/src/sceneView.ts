// Draws the game's `scene` list with three.js. Objects are kept by id and only their transforms
// change from frame to frame; a model is rebuilt only when its look (shape, size, colour, style,
// text) does. The game's world is left-handed (Unity-like, +z forward); three.js is
// right-handed, so every position and rotation is mirrored through z on the way in, which keeps
// the picture the way round the game's own screen conversions expect.
import { animateBullet } from './eventLooks';
import { animateFishing } from './fishingLooks';
import * as THREE from 'three';
import { Environment } from './environment';
import { FRAME_HEADER, FrameData, RECORD_WORDS } from './bridge';
import { Anim, buildLook, mapKinds, plotDecor, propMaterial } from './looks';
import { StaticBatch } from './staticBatch';
import { AdaptiveQuality, QualityLevel, qualityLevels } from './quality';
import { fadedMaterial, newestProgram, stagingGroup } from './precompile';
import { INSTANCED, Instancer } from './instancer';

export interface SceneObject {
  id: number;
  name: string;
  // the game's look kind: which model builder draws it
  look?: string;
  shape: string;
  color: number;
  size: [number, number, number];
  offset: [number, number, number];
  position: [number, number, number];
  rotation: [number, number, number, number];
  scale: [number, number, number];
  opacity?: number;
  text?: string;
  style?: string;
  // the animator's states by name, and the current one (the frame's records give it by place)
  anim?: string[];
  animState?: string;
}

// The `view` command's answer: the camera rig's output pose, in the game's axes.
export interface ViewPose {
  position: [number, number, number];
  rotation: [number, number, number, number];
  fieldOfView: number;
  camera?: string;
}

interface Entry {
  root: THREE.Object3D;
  part: THREE.Object3D;
  body: THREE.Object3D;
  anim: Anim;
  fade: THREE.Material[];
  look: string;
  seen: number;
  born: number;
  last: THREE.Vector3;
  speed: number;
  hop: number;
  squash: number;
  seed: number;
  serial: number; // the core's look serial this model was built for (0: from a `scene` list)
  states: string[]; // the animator's states, when the object has one
  state: string; // the one it is in and for how long (game seconds)
  stateTime: number;
  decor?: THREE.Mesh; // a plot's grass and flowers, baked into the still scenery once settled
}

const tmpV = new THREE.Vector3();
const MAP_LAYER = 1;
const BUILDING = /\|(market|fishshop|toolshop|brickshop|barn\w*)\|/;
const FADE_UP = new THREE.Vector3(0, 1, 0);
const fadeTarget = new THREE.Vector3();
// Where the player stands this frame (the fog over a corral parts around them), if in the world.
const playerAt = new THREE.Vector3();
let playerShown = false;
const puffAt = new THREE.Vector3();
const fadeHit = new THREE.Vector3();
const fadeRay = new THREE.Ray();
const fadeBox = new THREE.Box3();

export class SceneView {
  readonly scene = new THREE.Scene();
  readonly camera: THREE.PerspectiveCamera;
  // Made at the first drawing, not with the view: a WebGL context and the sea and sky cost tens of
  // milliseconds (hundreds on a busy phone) that the first frames, under the loading screen, need not wait for.
  private made: { renderer: THREE.WebGLRenderer; env: Environment } | null = null;
  private readonly options: { plain: boolean; debug: boolean; adaptive: boolean };
  private quality: AdaptiveQuality | null = null;
  private size: [number, number] = [1, 1];
  private readonly entries = new Map<number, Entry>();
  private generation = 0;
  private readonly clock = performance.now();
  private lastUpdate = performance.now();
  private dt = 1 / 60;
  private readonly focus = new THREE.Vector3();
  private hasPose = false;
  private safe = { left: 0, top: 0, width: 1, height: 1, fullWidth: 1, fullHeight: 1 };
  private overhead: THREE.OrthographicCamera | null = null;
  // The models that link every program behind the loading screen, drawn there once, then kept
  // out of the scene (they hold their programs).
  private staging: THREE.Group | null = null;
  private shadowsLinked = false;
  private blind: THREE.PerspectiveCamera | null = null;
  private newestProgram = -1;
  // copies of the same model drawn in one call each
  private readonly instancer: Instancer;
  // the plots' decoration, one merged mesh
  private readonly stills: StaticBatch;

  // `plain`: one canvas pixel per CSS pixel, no antialiasing, no shadow maps; the page's
  // `?render=plain`, for runs that are not about the look (software WebGL draws it several
  // times faster). `debug` (`?debug`): three.js checks every shader it compiles, which costs a
  // round trip to the GPU per program. `adaptive` (off with `?quality=high`): fewer pixels and
  // a smaller shadow map while the frames come late.
  constructor(private readonly canvas: HTMLCanvasElement, { plain = false, debug = false, adaptive = true } = {}) {
    this.options = { plain, debug, adaptive };
    this.instancer = new Instancer(this.scene);
    this.stills = new StaticBatch(this.scene, propMaterial);
    // the world matrices are brought up to date once a frame, before the copies are gathered
    this.scene.matrixWorldAutoUpdate = false;
    // A three-quarter view of the origin until the game's rig gives its pose.
    this.camera = new THREE.PerspectiveCamera(55, 1, 0.3, 500);
    this.camera.position.set(14, 16, 20);
    this.camera.lookAt(0, 0, 0);
  }

  // The canvas covers the page; the game's screen is the safe area inside it (CSS pixels). The
  // game's field of view spans the safe area, so the frustum is widened to the whole canvas.
  get renderer(): THREE.WebGLRenderer {
    return this.make().renderer;
  }

  private make(): { renderer: THREE.WebGLRenderer; env: Environment } {
    if (this.made) return this.made;
    const { plain, debug, adaptive } = this.options;
    const small = Math.min(screen.width, screen.height) < 700;
    const ratio = plain ? 1 : Math.min(window.devicePixelRatio || 1, small ? 2 : 1.5);
    const shadowSize = small ? 1024 : 2048;
    if (adaptive && !plain) this.quality = new AdaptiveQuality(qualityLevels(ratio, shadowSize));
    const renderer = new THREE.WebGLRenderer({ canvas: this.canvas, antialias: !plain, powerPreference: 'high-performance' });
    renderer.debug.checkShaderErrors = debug;
    // counted over the whole page frame (shadow pass, minimap), reset by beginFrame
    renderer.info.autoReset = false;
    renderer.setPixelRatio(ratio);
    renderer.shadowMap.enabled = !plain;
    renderer.shadowMap.type = THREE.PCFShadowMap;
    renderer.outputColorSpace = THREE.SRGBColorSpace;
    renderer.toneMapping = THREE.ACESFilmicToneMapping;
    renderer.toneMappingExposure = 1.05;
    renderer.setSize(this.size[0], this.size[1], false);
    this.made = { renderer, env: new Environment(this.scene, shadowSize) };
    return this.made;
  }

  resize(cssWidth: number, cssHeight: number, safe?: { left: number; top: number; width: number; height: number }): void {
    this.size = [cssWidth, cssHeight];
    this.made?.renderer.setSize(cssWidth, cssHeight, false);
    const s = safe && safe.width > 0 && safe.height > 0 ? safe : { left: 0, top: 0, width: cssWidth, height: cssHeight };
    this.safe = { ...s, fullWidth: cssWidth, fullHeight: cssHeight };
    this.applyProjection();
  }

  private applyProjection(): void {
    const s = this.safe;
    this.camera.aspect = s.width / Math.max(s.height, 1);
    if (s.left !== 0 || s.top !== 0 || s.width !== s.fullWidth || s.height !== s.fullHeight)
      this.camera.setViewOffset(s.width, s.height, -s.left, -s.top, s.fullWidth, s.fullHeight);
    else this.camera.clearViewOffset();
    this.camera.updateProjectionMatrix();
  }

  // The interval since the display's last frame (ms), for the adaptive quality.
  pace(ms: number): void {
    const level = this.made && this.quality?.sample(ms);
    if (level) this.applyQuality(level);
  }

  // The level the picture is drawn at now.
  get qualityLevel(): QualityLevel | null {
    return this.quality ? this.quality.levels[this.quality.level] : null;
  }

  private applyQuality(level: QualityLevel): void {
    const { renderer, env } = this.make();
    renderer.setPixelRatio(level.pixelRatio);
    renderer.setSize(this.size[0], this.size[1], false);
    const shadow = env.sun.shadow;
    if (shadow.mapSize.x !== level.shadowSize) {
      shadow.mapSize.set(level.shadowSize, level.shadowSize);
      shadow.map?.dispose();
      shadow.map = null;
    }
  }

  beginFrame(): void {
    if (!this.made) return;
    this.newestProgram = Math.max(this.newestProgram, newestProgram(this.made.renderer));
    this.made.renderer.info.reset();
  }

  // Hands every shader program the game's looks can need, over the sea and under it, to the GPU
  // to compile and link, at the world's first drawing while the loading screen hides it; the
  // shadow pass's own follow at the next frame (linkShadows). Nothing waits for a link meanwhile
  // (a frame that waits is the stall this avoids): a program's first use in play finds it linked.
  startPrecompile(): void {
    if (this.staging || !this.made) return;
    const { renderer, env } = this.made;
    this.staging = stagingGroup();
    renderer.compile(this.staging, this.camera, this.scene);
    env.setUnderwater(true);
    renderer.compile(this.scene, this.camera);
    env.setUnderwater(false);
  }

  // Behind the loading screen (`hidden`), the frame after startPrecompile: the shadow pass's programs.
  precompileStep(hidden: boolean): void {
    if (this.staging && !this.shadowsLinked && hidden) this.linkShadows();
  }

  // The shadow pass's own programs: the models drawn once where the sun's shadow box is, from a
  // camera that sees none of them, so only their shadows are drawn (and nothing shows: the
  // frame's real drawing follows at once).
  private linkShadows(): void {
    const { renderer, env } = this.make();
    env.update((performance.now() - this.clock) / 1000, this.focus);
    const staging = this.staging!;
    staging.position.set(this.focus.x, 0, this.focus.z);
    this.scene.add(staging);
    staging.updateMatrixWorld(true);
    const blind = (this.blind ??= new THREE.PerspectiveCamera(1, 1, 0.1, 0.2));
    blind.position.set(this.focus.x, 400, this.focus.z);
    blind.lookAt(this.focus.x, 800, this.focus.z);
    blind.updateMatrixWorld();
    renderer.render(this.scene, blind);
    this.scene.remove(staging);
    this.shadowsLinked = true;
  }

  get drawCalls(): number {
    return this.made?.renderer.info.render.calls ?? 0;
  }

  // The newest program's id: it moves whenever a program is linked.
  get programId(): number {
    return Math.max(this.newestProgram, newestProgram(this.made?.renderer ?? null));
  }

  get objectCount(): number {
    return this.entries.size;
  }

  // The camera follows the game's rig: its pose, mirrored like the objects.
  setView(v: ViewPose): void {
    const [x, y, z] = v.position;
    const [qx, qy, qz, qw] = v.rotation;
    this.setPose(x, y, z, qx, qy, qz, qw, v.fieldOfView);
  }

  setPose(x: number, y: number, z: number, qx: number, qy: number, qz: number, qw: number, fieldOfView: number): void {
    this.camera.position.set(x, y, -z);
    this.camera.quaternion.set(-qx, -qy, qz, qw).normalize();
    if (Math.abs(this.camera.fov - fieldOfView) > 1e-3) {
      this.camera.fov = fieldOfView;
      this.applyProjection();
    }
    this.hasPose = true;
  }

  // Where a point of the game's world is drawn, in CSS pixels of the canvas.
  project(x: number, y: number, z: number): [number, number] {
    // the pose set since the last drawing, which is when three.js would bring the matrices up to it
    this.camera.updateMatrixWorld();
    const v = new THREE.Vector3(x, y, -z).project(this.camera);
    return [((v.x + 1) / 2) * this.safe.fullWidth, ((1 - v.y) / 2) * this.safe.fullHeight];
  }

  update(objects: SceneObject[]): void {
    const gen = this.begin();
    for (const o of objects) this.take(o, gen);
    this.sweep(gen);
  }

  // The per-frame path: transforms from the core's records, descriptions only for the objects
  // whose look serial moved (`looks` by id). False when a record's look is neither known nor
  // described (the page then resends the whole `scene`).
  updateFrame(f: FrameData, looks: Map<number, SceneObject>): boolean {
    const gen = this.begin();
    const { ints, floats } = f;
    let complete = true;
    for (let i = 0, p = f.base + FRAME_HEADER; i < f.count; i++, p += RECORD_WORDS) {
      const id = ints[p];
      const serial = ints[p + 1];
      let e = this.entries.get(id);
      const d = !e || e.serial !== serial ? looks.get(id) : undefined;
      if (d) {
        d.position = [floats[p + 2], floats[p + 3], floats[p + 4]];
        d.rotation = [floats[p + 5], floats[p + 6], floats[p + 7], floats[p + 8]];
        d.scale = [floats[p + 9], floats[p + 10], floats[p + 11]];
        e = this.take(d, gen);
        e.serial = serial;
      } else {
        if (e?.serial !== serial) complete = false;
        if (!e) continue;
        this.move(e, floats[p + 2], floats[p + 3], floats[p + 4], floats[p + 5], floats[p + 6], floats[p + 7], floats[p + 8], floats[p + 9], floats[p + 10], floats[p + 11], gen);
      }
      const animState = ints[p + 12];
      e.state = e.states[animState] ?? '';
      e.stateTime = floats[p + 13];
    }
    this.sweep(gen);
    return complete;
  }

  private begin(): number {
    const now = performance.now();
    this.dt = Math.min(Math.max((now - this.lastUpdate) / 1000, 1e-3), 0.1);
    this.lastUpdate = now;
    return ++this.generation;
  }

  // An object with its description: rebuilt when its look differs from the drawn one.
  private take(o: SceneObject, gen: number): Entry {
    const look = lookKey(o);
    let e = this.entries.get(o.id);
    if (e && e.look !== look) {
      this.scene.remove(e.root);
      disposeFades(e);
      e = undefined;
    }
    const fresh = !e;
    if (!e) {
      e = this.build(o, look, gen, this.lastUpdate);
      this.entries.set(o.id, e);
      this.scene.add(e.root);
    }
    this.move(e, o.position[0], o.position[1], o.position[2], o.rotation[0], o.rotation[1], o.rotation[2], o.rotation[3], o.scale[0], o.scale[1], o.scale[2], gen, fresh);
    e.states = o.anim ?? [];
    e.state = o.animState ?? '';
    if (fresh && o.look === 'island') {
      const decor = plotDecor(o.position[0], o.position[2], o.size[0], o.size[2]);
      decor.position.y = o.offset[1] + o.size[1] / 2;
      e.root.add(decor);
      e.decor = decor;
    }
    return e;
  }

  private move(e: Entry, x: number, y: number, z: number, qx: number, qy: number, qz: number, qw: number, sx: number, sy: number, sz: number, gen: number, fresh = false): void {
    e.seen = gen;
    tmpV.set(x, y, -z);
    if (!fresh) {
      const moved = Math.hypot(tmpV.x - e.last.x, tmpV.z - e.last.z) / this.dt;
      // smoothed, so one jittery frame does not start a hop
      e.speed += (Math.min(moved, 20) - e.speed) * Math.min(1, this.dt * 10);
    }
    e.last.copy(tmpV);
    e.root.position.copy(tmpV);
    e.root.quaternion.set(-qx, -qy, qz, qw);
    e.root.scale.set(nz(sx), nz(sy), nz(sz));
  }

  private sweep(gen: number): void {
    for (const [id, e] of this.entries) {
      if (e.seen !== gen) {
        this.scene.remove(e.root);
        disposeFades(e);
        this.entries.delete(id);
      }
    }
  }

  render(): void {
    const now = performance.now();
    const t = (now - this.clock) / 1000;
    let underwater = false;
    playerShown = false;
    for (const e of this.entries.values())
      if (e.anim === 'player') {
        e.root.getWorldPosition(playerAt);
        playerShown = true;
      }
    for (const e of this.entries.values()) {
      animate(e, t, (now - e.born) / 1000);
      if (e.anim === 'underwater') underwater = true;
    }
    // what the camera looks at on the ground: the shadows and the sea follow it
    const dir = tmpV.set(0, 0, -1).applyQuaternion(this.camera.quaternion);
    const k = dir.y < -0.05 ? -this.camera.position.y / dir.y : 30;
    this.focus.copy(this.camera.position).addScaledVector(dir, Math.min(k, 60));
    if (!this.hasPose) this.focus.set(0, 0, 0);
    const { renderer, env } = this.make();
    env.setUnderwater(underwater);
    env.update(t, this.focus);
    this.fadeOccluders();
    this.scene.updateMatrixWorld();
    this.instancer.update(this.roots());
    this.stills.update(this.decorations());
    // (not hidden: nothing of it shows either, this frame's drawing follows at once)
    if (this.staging && !this.shadowsLinked) this.linkShadows();
    renderer.render(this.scene, this.camera);
  }

  private *roots(): Iterable<THREE.Object3D> {
    for (const e of this.entries.values()) yield e.root;
  }

  private *decorations(): Iterable<THREE.Mesh> {
    for (const e of this.entries.values()) if (e.decor) yield e.decor;
  }

  // Draws the scene from the minimap camera at (x, y, z) in the game's axes, looking down with
  // the game's +z up the picture, `size` world units from the centre to the top edge, into the
  // lower-left `w` x `h` CSS pixels of the canvas. Returns that box in the canvas's pixels
  // (left, top, width, height) for the caller to copy before the main view covers it.
  renderOverhead(x: number, y: number, z: number, size: number, w: number, h: number): [number, number, number, number] {
    let cam = this.overhead;
    if (!cam) {
      cam = this.overhead = new THREE.OrthographicCamera(-1, 1, 1, -1, 0.1, 400);
      cam.layers.enable(MAP_LAYER);
      cam.up.set(0, 0, -1);
    }
    const aspect = w / Math.max(h, 1);
    Object.assign(cam, { left: -size * aspect, right: size * aspect, top: size, bottom: -size });
    cam.position.set(x, y, -z);
    cam.lookAt(x, 0, -z);
    cam.updateProjectionMatrix();
    const r = this.renderer;
    const pr = r.getPixelRatio();
    const full = r.getSize(new THREE.Vector2());
    r.setScissorTest(true);
    r.setScissor(0, 0, w, h);
    r.setViewport(0, 0, w, h);
    r.render(this.scene, cam);
    r.setScissorTest(false);
    r.setViewport(0, 0, full.x, full.y);
    const dw = Math.round(w * pr);
    const dh = Math.round(h * pr);
    return [0, r.domElement.height - dh, dw, dh];
  }

  // A building between the camera and the player (a stall's awning while selling) is drawn see-
  // through, so the player is never hidden behind it.
  private fadeOccluders(): void {
    let player: Entry | undefined;
    for (const e of this.entries.values()) if (e.anim === 'player') player = e;
    if (!player) return;
    const target = player.root.getWorldPosition(fadeTarget).add(FADE_UP);
    const reach = target.distanceTo(this.camera.position) - 0.3;
    fadeRay.set(this.camera.position, target.clone().sub(this.camera.position).normalize());
    for (const e of this.entries.values()) {
      if (!BUILDING.test(e.look)) continue;
      fadeBox.setFromObject(e.root);
      const hit = fadeRay.intersectBox(fadeBox, fadeHit);
      const see = !!hit && hit.distanceTo(this.camera.position) < reach;
      const opacity = see ? 0.35 : 1;
      e.root.traverse((m) => {
        const mesh = m as THREE.Mesh;
        if (!mesh.isMesh || Array.isArray(mesh.material)) return;
        const cur = mesh.material as THREE.Material;
        if (cur.opacity === opacity || (!see && !mesh.userData.ownFade)) return;
        // materials are shared between looks: a faded building gets its own copies
        if (!mesh.userData.ownFade) {
          mesh.material = fadedMaterial(cur, opacity);
          mesh.userData.ownFade = true;
        }
        const own = mesh.material as THREE.Material;
        own.transparent = see || own.userData.wasTransparent === true;
        own.opacity = opacity;
      });
    }
  }

  // Renders and reads a grid of pixels back at once (before the browser clears the buffer):
  // how many different colours the picture holds. A blank canvas has one.
  distinctColours(grid = 12): number {
    this.render();
    const gl = this.renderer.getContext();
    const w = gl.drawingBufferWidth;
    const h = gl.drawingBufferHeight;
    const px = new Uint8Array(4);
    const seen = new Set<number>();
    for (let i = 0; i < grid; i++)
      for (let j = 0; j < grid; j++) {
        gl.readPixels(Math.floor(((i + 0.5) * w) / grid), Math.floor(((j + 0.5) * h) / grid), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        seen.add((px[0] >> 3) | ((px[1] >> 3) << 5) | ((px[2] >> 3) << 10));
      }
    return seen.size;
  }

  private build(o: SceneObject, look: string, gen: number, now: number): Entry {
    const l = buildLook({
      look: o.look ?? 'plain',
      shape: o.shape,
      color: o.color,
      size: o.size,
      opacity: o.opacity ?? 1,
      text: o.text ?? '',
      style: o.style ?? '',
    });
    const root = new THREE.Group();
    root.name = o.name;
    l.object.position.set(o.offset[0], o.offset[1], -o.offset[2]);
    root.add(l.object);
    // the minimap's tiles and markers are for the map camera only
    if (mapKinds.has(o.look ?? '')) root.traverse((c) => c.layers.set(MAP_LAYER));
    if (INSTANCED.has(o.look ?? '')) Instancer.mark(l.object);
    return {
      root,
      part: l.object,
      body: l.body ?? l.object,
      anim: l.anim,
      fade: l.fade ?? [],
      look,
      seen: gen,
      born: now,
      last: new THREE.Vector3(o.position[0], o.position[1], -o.position[2]),
      speed: 0,
      hop: 0,
      squash: 0,
      seed: (o.id * 0.618) % 1,
      serial: 0,
      states: [],
      state: '',
      stateTime: 0,
    };
  }
}

function disposeFades(e: Entry): void {
  for (const m of e.fade) m.dispose();
}

// Motion the game does not model: slimes hop and squash as they move, plorts spin, eggs wobble,
// effects grow and fade over their short lives.
function animate(e: Entry, t: number, age: number): void {
  const b = e.body;
  switch (e.anim) {
    case 'slime':
    case 'gift': {
      const moving = Math.min(e.speed / 1.5, 1);
      e.hop += (0.016 * (4 + 6 * moving)) * Math.PI;
      const hop = Math.abs(Math.sin(e.hop + e.seed * 6));
      const lift = hop * 0.35 * moving;
      const breathe = Math.sin(t * 2.4 + e.seed * 9) * 0.04;
      // squash at the bottom of each hop, stretch in the air
      const sq = moving * (hop < 0.25 ? 0.18 * (1 - hop / 0.25) : -0.08 * hop) + breathe;
      b.position.y = lift;
      b.scale.set(1 + sq * 0.6, 1 - sq, 1 + sq * 0.6);
      if (e.anim === 'gift') b.rotation.y = t * 0.8;
      if (e.state) animatorMotion(e.state, e.stateTime, b);
      break;
    }
    case 'plort':
      b.rotation.y = t * 1.6 + e.seed * 6;
      b.rotation.x = Math.sin(t * 1.3 + e.seed) * 0.25;
      b.position.y = 0.08 + Math.sin(t * 3 + e.seed * 7) * 0.05;
      break;
    case 'egg':
      b.rotation.z = Math.sin(t * 2 + e.seed * 5) * 0.06;
      break;
    case 'hatch': {
      // a shiver that comes in bursts, as if something inside wants out
      const burst = Math.max(0, Math.sin(t * 1.7 + e.seed * 3));
      b.rotation.z = Math.sin(t * 24) * 0.1 * burst * burst;
      b.scale.set(1 + 0.03 * burst, 1 - 0.02 * burst, 1 + 0.03 * burst);
      break;
    }
    case 'tornado': {
      const m = e.fade[0] as THREE.MeshBasicMaterial | undefined;
      if (m?.map) m.map.offset.x = -t * 2.5;
      b.scale.set(1 + Math.sin(t * 9) * 0.04, 1 + Math.cos(t * 7) * 0.04, 1);
      break;
    }
    case 'fog':
      for (const p of b.children) {
        const base = p.userData.base as THREE.Vector3;
        const ph = p.userData.phase as number;
        p.position.set(base.x + Math.sin(t * 0.5 + ph) * 0.3, base.y + Math.sin(t * 0.8 + ph) * 0.15, base.z + Math.cos(t * 0.4 + ph) * 0.3);
        // a puff within reach of the player shrinks away, so the fog never hides them
        const r = (p.userData.r as number | undefined) ?? 1;
        let k = 1;
        if (playerShown) {
          p.getWorldPosition(puffAt);
          const d = Math.hypot(puffAt.x - playerAt.x, puffAt.z - playerAt.z) - r;
          k = Math.min(1, Math.max(0.05, (d - 0.5) / 2));
        }
        const s = p.scale.x + (r * k - p.scale.x) * 0.15;
        p.scale.setScalar(s);
      }
      break;
    case 'cloud': {
      const p = (b as THREE.LineSegments).geometry.attributes.position as THREE.BufferAttribute;
      const a = p.array as Float32Array;
      for (let i = 0; i < a.length; i += 6) {
        let y = a[i + 1] - 0.14;
        if (y < -6.5) y += 6.5;
        a[i + 1] = y;
        a[i + 4] = y - 0.5;
      }
      p.needsUpdate = true;
      break;
    }
    case 'burst': {
      const k = Math.min(age / 0.6, 1);
      b.scale.setScalar(0.4 + k * 1.4);
      for (const m of e.fade) (m as THREE.MeshBasicMaterial).opacity = 0.9 * (1 - k);
      break;
    }
    case 'guide':
      // bobs along its own axis, toward what it points at
      b.position.y = -Math.abs(Math.sin(t * 3.2)) * 0.45;
      break;
    case 'marker': {
      const k = (age % 1.4) / 1.4;
      b.scale.setScalar(1 + k * 0.6);
      for (const m of e.fade) (m as THREE.MeshBasicMaterial).opacity = 0.9 * (1 - k);
      break;
    }
    case 'ring': {
      const k = (age % 1.2) / 1.2;
      b.scale.setScalar(0.6 + k * 0.8);
      for (const m of e.fade) (m as THREE.MeshBasicMaterial).opacity = 0.9 * (1 - k);
      break;
    }
    case 'heart': {
      const k = Math.min(age / 0.6, 1);
      b.position.y = k * 0.8;
      b.rotation.y = t * 4;
      b.scale.setScalar(0.6 + Math.sin(k * Math.PI) * 0.6);
      for (const m of e.fade) (m as THREE.MeshStandardMaterial).opacity = 1 - k * k;
      break;
    }
    case 'confetti': {
      const k = Math.min(age / 2, 1);
      b.scale.setScalar(0.3 + k * 1.2);
      b.position.y = -k * k * 1.5;
      b.rotation.y = t;
      for (const m of e.fade) (m as THREE.MeshBasicMaterial).opacity = 1 - k;
      break;
    }
    case 'portal':
      b.rotation.z = -t * 1.5;
      break;
    case 'player': {
      const moving = Math.min(e.speed / 2, 1);
      b.position.y = Math.abs(Math.sin(t * 11)) * 0.08 * moving + Math.sin(t * 2) * 0.01;
      b.rotation.z = Math.sin(t * 11) * 0.05 * moving;
      break;
    }
    case 'outline':
      // one swell for every plot for sale, so the edge two of them share is drawn as one
      b.position.y = -0.55 + Math.sin(t * 1.4) * 0.04;
      break;
    case 'fairy':
      b.position.y = Math.sin(t * 3 + e.seed * 5) * 0.12;
      for (const w of b.children) if (w.name === 'wing') w.rotation.y = (w.userData.side as number) * (0.5 + Math.sin(t * 26) * 0.45);
      break;
    case 'bullet':
      animateBullet(b, t, e.seed);
      break;
    default:
      animateFishing(e.anim, b, t, e.seed, e.speed);
  }
}

// What the game's animator says a slime's body is doing, by its state's name and the seconds in
// it: a hit squashes it flat and lets it spring back, a caught carrot gives a short chew, a jump
// crouches, arcs up and lands with a squash (the game turns it and bursts it on the way).
function animatorMotion(state: string, k: number, b: THREE.Object3D): void {
  const squash = (sq: number) => b.scale.set(1 + sq * 0.6, 1 - sq, 1 + sq * 0.6);
  switch (state) {
    case 'Hit': {
      const u = Math.min(k / 0.25, 1);
      squash(Math.sin(u * Math.PI) * 0.3 - Math.sin(u * Math.PI * 2) * 0.06 * (1 - u));
      b.position.y = 0;
      break;
    }
    case 'HitCarrot':
      squash(Math.sin(Math.min(k / 0.2, 1) * Math.PI) * 0.16);
      break;
    case 'Jump':
      if (k < 0.12) {
        squash(Math.sin((k / 0.12) * (Math.PI / 2)) * 0.25);
        b.position.y = 0;
      } else if (k < 0.7) {
        const u = (k - 0.12) / 0.58;
        b.position.y = 4 * u * (1 - u) * 2.4;
        squash(-0.12 * Math.sin(u * Math.PI));
      } else {
        b.position.y = 0;
        squash(Math.sin(Math.min((k - 0.7) / 0.2, 1) * Math.PI) * 0.22);
      }
      break;
  }
}

function nz(v: number): number {
  return Number.isFinite(v) && Math.abs(v) > 1e-6 ? v : 1e-6;
}

function lookKey(o: SceneObject): string {
  return [o.look ?? '', o.shape, o.color, o.size.join(','), o.offset.join(','), o.opacity ?? 1, o.style ?? '', o.text ?? ''].join('|');
}
