// What each object of the game's scene looks like. The game names each object's look kind (its
// table is game/seams/LookKind.h) and gives a shape, a colour, a size and a material hint; the
// builder of that kind turns them into a small low-poly model. Coordinates are three.js ones:
// the game's forward (+z) is -z here, and the side facing the default camera is +z.
import * as THREE from 'three';
import { Kit, hash, mix, shade } from './kit';
import { arena, bullet, slimeBoss } from './eventLooks';
import { bridgeLook, bubbles, fish, fishShadow, fishingRod, hook, lineStroke, reef } from './fishingLooks';
import { boardTexture, bubbleTexture, capacityBoardTexture, priceSign, speckles, stripes } from './textures';

export interface LookInput {
  look: string;
  shape: string;
  color: number;
  size: [number, number, number];
  opacity: number;
  text: string;
  style: string;
}

// How the view animates an object after placing it where the game says.
export type Anim =
  | 'none' | 'slime' | 'plort' | 'egg' | 'hatch' | 'tornado' | 'fog' | 'cloud' | 'burst' | 'heart' | 'confetti'
  | 'portal' | 'player' | 'ring' | 'outline' | 'gift' | 'fairy' | 'guide' | 'marker' | 'fish' | 'bob' | 'bubbles' | 'underwater'
  | 'bullet';

export interface Look {
  object: THREE.Object3D;
  anim: Anim;
  // per-object materials the animation fades or tints
  fade?: THREE.Material[];
  // the part that squashes, bobs or spins (defaults to the object)
  body?: THREE.Object3D;
}

const cache = {
  props: new THREE.MeshStandardMaterial({ vertexColors: true, flatShading: true, roughness: 0.85, metalness: 0 }),
  mats: new Map<string, THREE.Material>(),
  geos: new Map<string, THREE.BufferGeometry>(),
};

export const propMaterial = cache.props;

function mat<T extends THREE.Material>(key: string, make: () => T): T {
  let m = cache.mats.get(key) as T | undefined;
  if (!m) {
    m = make();
    cache.mats.set(key, m);
  }
  return m;
}

function geo(key: string, make: () => THREE.BufferGeometry): THREE.BufferGeometry {
  let g = cache.geos.get(key);
  if (!g) {
    g = make();
    cache.geos.set(key, g);
  }
  return g;
}

function mesh(g: THREE.BufferGeometry, m: THREE.Material, shadow = true): THREE.Mesh {
  const x = new THREE.Mesh(g, m);
  x.castShadow = shadow;
  x.receiveShadow = true;
  return x;
}

function props(key: string, build: (k: Kit) => void, shadow = true): THREE.Mesh {
  return mesh(
    geo(key, () => {
      const k = new Kit();
      build(k);
      return k.geometry();
    }),
    cache.props,
    shadow,
  );
}

function standard(color: number, extra: THREE.MeshStandardMaterialParameters = {}): THREE.MeshStandardMaterial {
  return mat(`std:${color}:${JSON.stringify(extra)}`, () => new THREE.MeshStandardMaterial({ color, roughness: 0.75, ...extra }));
}

function sprite(tex: THREE.Texture, height: number, opacity = 1): THREE.Sprite {
  const s = new THREE.Sprite(new THREE.SpriteMaterial({ map: tex, transparent: true, depthWrite: false, opacity }));
  const img = tex.image as HTMLCanvasElement;
  s.scale.set((height * img.width) / img.height, height, 1);
  s.renderOrder = 10;
  return s;
}

type Builder = (o: LookInput, x: number, y: number, z: number) => Look;

const props3 = (key: string, build: (k: Kit, x: number, y: number, z: number) => void): Builder => (_o, x, y, z) => ({
  object: props(`${key}:${x}:${y}:${z}`, (k) => build(k, x, y, z)),
  anim: 'none',
});
const buildingOf = (kind: BuildingKind): Builder => (o, x, y, z) => building(kind, o.color, x, y, z);
const slimeOf = (kind: SlimeKind): Builder => (o, x, y, z) => slime(o.color, x, y, z, kind);

// One builder per look kind of the game; a kind the page does not know is drawn as its bare shape.
export const builders: Record<string, Builder> = {
  plain: (o, x, y, z) => plain(o, x, y, z),
  label: (o, x, y) => textLabel(o, y, false),
  bubble: (o, x, y) => textLabel(o, y, true),
  board: (o) => board(o),
  barnBoard: (o, x, y) => barnBoard(o, y),
  priceSign: (o, x, y) => priceLabel(o, y),
  island: (o, x, y, z) => island(x, y, z),
  plotOutline: (o, x, y, z) => outline(o.color, x, z),
  corralFloor: props3('dirt', dirt),
  fence: props3('fence', fence),
  fog: (o, x, y, z) => fog(x, y, z),
  cloud: (o, x, y, z) => cloud(x, y, z),
  slime: slimeOf('plain'),
  rockSlime: slimeOf('rock'),
  rockSlimeEmpty: slimeOf('rockEmpty'),
  hungryFirefly: (o, x) => hungryFirefly(o.color, x),
  crossHair: (o, x) => crossHair(o.color, x),
  bunnySlime: slimeOf('bunny'),
  fireflySlime: slimeOf('firefly'),
  giftSlime: slimeOf('gold'),
  plort: (o, x, y, z) => crystal(o.color, x, y, z, false),
  gem: (o, x, y, z) => crystal(o.color, x, y, z, true),
  egg: (o, x, y, z) => egg(o.color, x, y, z, false),
  bigEgg: (o, x, y, z) => egg(o.color, x, y, z, true),
  coin: (o, x, y, z) => coin(o.color, x, y, z),
  carrot: (o, x, y) => ({ object: props(`carrot:${x}:${y}`, (k) => carrot(k, x, y)), anim: 'none' }),
  heart: (o, x) => heart(o.color, x),
  fairy: (o, x) => fairy(o.color, x),
  guideArrow: (o, x, y) => guideArrow(o.color, x, y),
  shopMarker: (o, x) => shopMarker(o.color, x),
  ring: (o, x, y, z) => ring(o.color, x, y, z, 'ring'),
  burst: (o, x, y, z) => ring(o.color, x, y, z, 'burst'),
  confetti: (o, x) => confetti(x),
  tornado: (o, x, y) => tornado(o.color, x, y, o.opacity),
  player: (o, x, y, z) => player(o.color, x, y, z),
  gun: (o, x, y) => ({ object: props(`gun:${o.color}:${x}:${y}`, (k) => gun(k, o.color, x, y)), anim: 'none' }),
  market: buildingOf('market'),
  fishShop: buildingOf('fishShop'),
  toolShop: buildingOf('toolShop'),
  barn: buildingOf('barn'),
  brickShop: buildingOf('brickShop'),
  statueSite: buildingOf('statueSite'),
  christmasTree: buildingOf('christmasTree'),
  freeChest: buildingOf('freeChest'),
  beach: buildingOf('beach'),
  portal: buildingOf('portal'),
  bridge: (o, x, y, z) => bridgeLook(o.style, x, y, z),
  fish: (o, x, y, z) => fish(o.color, x, y, z),
  fishShadow: (o, x, y, z) => fishShadow(x, y, z),
  hook: (o, x) => hook(x),
  fishingRod: (o, x, y) => fishingRod(x, y),
  fishingLine: (o, x) => lineStroke(o.color, x),
  bubbles: (o, x, y, z) => bubbles(o.style, o.color, x, y, z),
  reef: (o, x, y, z) => reef(o.color, x, y, z),
  underWater: () => ({ object: new THREE.Group(), anim: 'underwater' }),
  mapTile: (o, x, y, z) => plain(o, x, y, z),
  mapPlayer: (o, x, y, z) => plain(o, x, y, z),
  mapPlort: (o, x, y, z) => crystal(o.color, x, y, z, false),
  mapName: (o, x, y) => textLabel(o, y, true),
  arena: (o, x, y, z) => arena(o.color, x, y, z),
  slimeBoss: (o, x, y, z) => slimeBoss(slime(o.color, x, y, z, 'plain'), /statue/.test(o.style), x, y),
  bullet: (o, x) => bullet(o.color, o.style, x),
};

// Kinds seen only by the minimap's overhead camera.
export const mapKinds: ReadonlySet<string> = new Set(['mapTile', 'mapPlayer', 'mapPlort', 'mapName']);

export function buildLook(o: LookInput): Look {
  const [x, y, z] = o.size.map((v) => (Number.isFinite(v) && Math.abs(v) > 1e-6 ? v : 1e-6)) as [number, number, number];
  return (Object.prototype.hasOwnProperty.call(builders, o.look) ? builders[o.look] : builders.plain)(o, x, y, z);
}

// ------------------------------------------------------------------ generic shapes

function plain(o: LookInput, x: number, y: number, z: number): Look {
  let g: THREE.BufferGeometry;
  switch (o.shape) {
    case 'sphere':
      g = geo(`sphere:${x}:${y}:${z}`, () => new THREE.SphereGeometry(0.5, 20, 14).scale(x, y, z));
      break;
    case 'cylinder':
      g = geo(`cyl:${x}:${y}:${z}`, () => new THREE.CylinderGeometry(0.5, 0.5, 1, 16).scale(x, y, z));
      break;
    case 'capsule':
      g = geo(`cap:${x}:${y}:${z}`, () => {
        const r = Math.min(x, z) / 2;
        return new THREE.CapsuleGeometry(r, Math.max(y - 2 * r, 0), 6, 14).scale(x / (2 * r), 1, z / (2 * r));
      });
      break;
    case 'cone':
      g = geo(`cone:${x}:${y}:${z}`, () => new THREE.ConeGeometry(0.5, 1, 16).scale(x, y, z));
      break;
    case 'plane':
      g = geo(`plane:${x}:${z}`, () => new THREE.PlaneGeometry(x, z).rotateX(-Math.PI / 2));
      break;
    case 'blob':
      g = geo(`blob:${x}:${y}:${z}`, () => blobGeometry().scale(x, y, z));
      break;
    case 'crystal':
      g = geo(`crys:${x}:${y}:${z}`, () => new THREE.OctahedronGeometry(0.5).scale(x, y, z));
      break;
    case 'ring':
      g = geo(`ring:${x}:${y}:${z}`, () => new THREE.TorusGeometry(0.42, 0.08, 8, 28).rotateX(Math.PI / 2).scale(x, Math.min(y, 0.16 * Math.min(x, z)) / 0.16, z));
      break;
    default:
      g = geo(`box:${x}:${y}:${z}`, () => new THREE.BoxGeometry(x, y, z));
  }
  const extra: THREE.MeshStandardMaterialParameters = {};
  if (o.opacity < 1) Object.assign(extra, { transparent: true, opacity: o.opacity, depthWrite: o.opacity > 0.6 });
  if (o.shape === 'crystal' || o.shape === 'box') extra.flatShading = true;
  if (/glossy|slime|gold/.test(o.style)) extra.roughness = 0.3;
  if (/glow|emissive|light/.test(o.style)) Object.assign(extra, { emissive: o.color, emissiveIntensity: 0.6 });
  if (o.shape === 'plane') extra.side = THREE.DoubleSide;
  const flat = o.shape === 'plane' || y < 0.05 * Math.max(x, z);
  return { object: mesh(g, standard(o.color, extra), !flat && o.opacity > 0.5), anim: 'none' };
}

// A slime: a sphere with a flattened underside so it sits on the ground.
function blobGeometry(): THREE.BufferGeometry {
  const g = new THREE.SphereGeometry(0.5, 28, 18);
  const p = g.attributes.position as THREE.BufferAttribute;
  for (let i = 0; i < p.count; i++) {
    const yy = p.getY(i);
    const flat = yy < -0.2 ? -0.2 + (yy + 0.2) * 0.35 : yy;
    p.setY(i, (flat + 0.305) / 0.805 - 0.5);
  }
  g.computeVertexNormals();
  return g;
}

// ------------------------------------------------------------------ labels

// A corral's board: the style names the kind's picture ("board_pink"), the text its caption.
function board(o: LookInput): Look {
  const style = o.style;
  const root = new THREE.Group();
  const key = `board:${style}:${o.text}`;
  const front = mat(key, () => new THREE.MeshStandardMaterial({ map: boardTexture(style, o.text), roughness: 0.9 }));
  const wood = standard(0x8a5a32, { flatShading: true });
  // the wooden box, and its picture on a face of its own just before the front: two draw calls
  const board = mesh(geo('boardBox', () => new THREE.BoxGeometry(1.6, 0.8, 0.1)), wood);
  const picture = mesh(geo('boardFace', () => new THREE.PlaneGeometry(1.6, 0.8).translate(0, 0, 0.051)), front, false);
  root.add(board, picture);
  root.add(props('boardPosts', (k) => {
    k.box(0.12, 1.5, 0.12, 0x7a4a26, [-0.65, -0.65, -0.02]);
    k.box(0.12, 1.5, 0.12, 0x7a4a26, [0.65, -0.65, -0.02]);
  }));
  return { object: root, anim: 'none' };
}

function barnBoard(o: LookInput, y: number): Look {
  const tex = mat(`barnBoard:${o.text}`, () => new THREE.SpriteMaterial({ map: capacityBoardTexture(o.text), transparent: true, depthWrite: false })).map!;
  return { object: sprite(tex, y), anim: 'none' };
}

function priceLabel(o: LookInput, y: number): Look {
  const root = new THREE.Group();
  const s = sprite(mat(`price:${o.text}`, () => new THREE.SpriteMaterial({ map: priceSign(o.text), transparent: true, depthWrite: false })).map!, y * 0.75);
  root.add(s);
  return { object: root, anim: 'none' };
}

function textLabel(o: LookInput, y: number, bubble: boolean): Look {
  const hex = '#' + o.color.toString(16).padStart(6, '0');
  const s = sprite(bubbleTexture(o.text, hex, bubble), bubble ? y * 0.9 : y, o.opacity);
  return { object: s, anim: 'none', fade: [s.material] };
}

// ------------------------------------------------------------------ the island

const GRASS = 0x7ccf4f;

// One plot of grass standing out of the water: a grass slab on an earth frustum with a sandy
// beach below, and a few tufts, flowers and stones placed by a hash of the plot's size.
function island(x: number, y: number, z: number): Look {
  const root = new THREE.Group();
  const top = props(`isle:${x}:${z}`, (k) => {
    const h = Math.max(y, 0.6);
    // mown stripes, as on a kept lawn
    const n = Math.max(1, Math.round(x / 4));
    for (let i = 0; i < n; i++) k.box(x / n, h * 0.55, z, i % 2 ? GRASS : mix(GRASS, 0x4caf50, 0.25), [(i + 0.5) * (x / n) - x / 2, -h * 0.275, 0]);
    // earth and beach: square frusta (four-sided cylinders turned by 45 degrees)
    const d = Math.SQRT1_2;
    k.add(new THREE.CylinderGeometry(x * d, (x - 1.2) * d, 1.6, 4, 1), 0xa9744a, [0, -h * 0.55 - 0.8, 0], [0, Math.PI / 4, 0], [1, 1, z / x]);
    k.add(new THREE.CylinderGeometry((x + 2.2) * d, (x + 6) * d, 2.2, 4, 1), 0xf2dca0, [0, -1.55, 0], [0, Math.PI / 4, 0], [1, 1, (z + 2.2) / (x + 2.2)]);
  });
  top.castShadow = false;
  // the box's centre is the part's origin; the builder works down from the grass top
  top.position.y = y / 2;
  root.add(top);
  return { object: root, anim: 'none' };
}

// Decoration of one open plot, by its world position (so each plot differs).
export function plotDecor(px: number, pz: number, x: number, z: number): THREE.Mesh {
  return props(`decor:${px}:${pz}:${x}:${z}`, (k) => {
    const flowers = [0xff7eb6, 0xffe066, 0xffffff, 0xb388ff, 0xff8a65];
    for (let i = 0; i < 26; i++) {
      const a = hash(px, pz, i);
      const b = hash(pz, px, i + 99);
      // stay in the plot's outer ring, clear of the buildings and the corral in its middle
      let u = (a - 0.5) * (x - 1.5);
      let v = (b - 0.5) * (z - 1.5);
      if (Math.abs(u) < x * 0.36 && Math.abs(v) < z * 0.36) {
        if (Math.abs(u) > Math.abs(v)) u = Math.sign(u || 1) * (x * 0.36 + a * 2);
        else v = Math.sign(v || 1) * (z * 0.36 + b * 2);
      }
      const kind = hash(px + i, pz - i, 3);
      if (kind < 0.45) {
        for (let j = 0; j < 3; j++)
          k.cone(0.09, 0.38 + 0.1 * j, shade(GRASS, 0.78 + 0.08 * j), [u + (j - 1) * 0.13, 0.18, v + (j % 2) * 0.1], [0.2 * (j - 1), 0, 0.15 * (1 - j)], 4);
      } else if (kind < 0.8) {
        const c = flowers[Math.floor(hash(i, px + pz, 5) * flowers.length)];
        k.cylinder(0.025, 0.025, 0.3, 0x4f9a2f, [u, 0.15, v], undefined, 4);
        k.sphere(0.1, c, [u, 0.32, v], [1, 0.6, 1], 0);
        k.sphere(0.045, 0xffd54f, [u, 0.37, v], [1, 1, 1], 0);
      } else if (kind < 0.93) {
        k.sphere(0.22 + a * 0.2, 0xaeb4b8, [u, 0.06, v], [1.3, 0.6, 1], 0);
      } else {
        // a round bush
        k.sphere(0.55, shade(GRASS, 0.8), [u, 0.4, v], [1, 0.85, 1], 1);
        k.sphere(0.4, shade(GRASS, 0.92), [u + 0.4, 0.3, v + 0.2], [1, 0.85, 1], 1);
      }
    }
  });
}

// A plot for sale: a dashed edge floating on the water over a sandy shoal.
function outline(color: number, x: number, z: number): Look {
  const root = new THREE.Group();
  const shoal = props(`shoal:${x}:${z}`, (k) => {
    const d = Math.SQRT1_2;
    k.add(new THREE.CylinderGeometry(x * d, (x + 4) * d, 1.2, 4, 1), 0xe9d39a, [0, -1.6, 0], [0, Math.PI / 4, 0], [1, 1, z / x]);
  }, false);
  root.add(shoal);
  const dash = props(`dash:${x}:${z}:${color}`, (k) => {
    const n = Math.round(x / 1.6);
    for (let side = 0; side < 4; side++) {
      for (let i = 0; i < n; i++) {
        const t = ((i + 0.5) / n - 0.5) * x;
        const along = side < 2;
        const edge = (side % 2 ? -1 : 1) * (along ? z : x) / 2;
        k.box(along ? (x / n) * 0.55 : 0.14, 0.06, along ? 0.14 : (z / n) * 0.55, color, along ? [t, 0, edge] : [edge, 0, t * (z / x)]);
      }
    }
    for (const [cx, cz] of [[1, 1], [1, -1], [-1, 1], [-1, -1]]) k.cylinder(0.16, 0.2, 0.45, 0xb86f1c, [(cx * x) / 2, 0.1, (cz * z) / 2], undefined, 6);
  }, false);
  dash.position.y = -0.55;
  root.add(dash);
  return { object: root, anim: 'outline', body: dash };
}

function dirt(k: Kit, x: number, y: number, z: number): void {
  k.box(x, y, z, 0xc79a62);
  for (let i = 0; i < 14; i++) {
    const a = hash(i, x, 11) - 0.5;
    const b = hash(z, i, 12) - 0.5;
    k.box(0.3 + hash(i, 1, 2) * 0.3, 0.04, 0.2, 0xb3864f, [a * (x - 0.6), y / 2, b * (z - 0.6)], [0, a * 3, 0]);
  }
  for (let i = 0; i < 8; i++) {
    const a = hash(i, x, 21) - 0.5;
    const b = hash(z, i, 22) - 0.5;
    k.cone(0.06, 0.22, 0x8fcf5a, [a * (x - 0.4), y / 2 + 0.1, b * (z - 0.4)], undefined, 4);
  }
}

// A low picket fence along the longer side of the wall's box.
function fence(k: Kit, x: number, y: number, z: number): void {
  const along = x >= z;
  const len = along ? x : z;
  const n = Math.max(2, Math.round(len / 0.55));
  const wood = 0xe9d2a9;
  for (let i = 0; i <= n; i++) {
    const t = (i / n - 0.5) * (len - 0.1);
    const p: [number, number, number] = along ? [t, 0.02, 0] : [0, 0.02, t];
    k.box(0.16, y + 0.1, 0.16, wood, p);
    k.cone(0.12, 0.16, wood, [p[0], y / 2 + 0.12, p[2]], [0, Math.PI / 4, 0], 4);
  }
  for (const h of [-0.15, 0.2]) k.box(along ? len : 0.08, 0.1, along ? 0.08 : len, shade(wood, 0.85), [0, h * y * 1.6, 0]);
}

// ------------------------------------------------------------------ creatures

type SlimeKind = 'plain' | 'rock' | 'rockEmpty' | 'bunny' | 'firefly' | 'gold';

function slimeMaterial(color: number, kind: SlimeKind): THREE.Material {
  return mat(`slime:${color}:${kind}`, () => {
    const gold = kind === 'gold';
    const m = new THREE.MeshPhysicalMaterial({
      color,
      roughness: gold ? 0.25 : 0.32,
      metalness: gold ? 0.55 : 0,
      clearcoat: 1,
      clearcoatRoughness: 0.18,
      sheen: 0.6,
      sheenColor: new THREE.Color(mix(color, 0xffffff, 0.6)),
      emissive: new THREE.Color(color),
      emissiveIntensity: kind === 'firefly' ? 0.45 : 0.08,
    });
    return m;
  });
}

function face(k: Kit, r: number, frontZ: number, yFace: number): void {
  const eye = 0x2b2440;
  for (const side of [-1, 1]) {
    k.sphere(r * 0.12, eye, [side * r * 0.32, yFace, frontZ], [0.9, 1.25, 0.5], 1);
    k.sphere(r * 0.045, 0xffffff, [side * r * 0.32 - r * 0.03, yFace + r * 0.07, frontZ - r * 0.05], [1, 1, 0.5], 0);
    k.sphere(r * 0.09, 0xff9db4, [side * r * 0.55, yFace - r * 0.16, frontZ + r * 0.1], [1.2, 0.6, 0.3], 0);
  }
  k.add(new THREE.TorusGeometry(r * 0.1, r * 0.025, 4, 8, Math.PI), eye, [0, yFace - r * 0.12, frontZ - r * 0.02], [0, 0, Math.PI]);
}

function slime(color: number, x: number, y: number, z: number, kind: SlimeKind): Look {
  const root = new THREE.Group();
  const body = new THREE.Group();
  root.add(body);
  // An emptied rock slime sags and greys.
  const sag = kind === 'rockEmpty' ? 0.7 : 1;
  const tint = kind === 'rockEmpty' ? mix(color, 0x6d6a70, 0.5) : color;
  body.add(mesh(geo(`blob:${x}:${y * sag}:${z}`, () => blobGeometry().scale(x, y * sag, z)), slimeMaterial(tint, kind)));
  const r = Math.min(x, z) / 2;
  // the face on the slime's front (the game's forward)
  body.add(props(`slimeface:${r}:${y}`, (k) => face(k, r * 1.15, -r * 0.98, y * 0.1), false));
  if (kind === 'rock') body.add(props(`rocks:${r}`, (k) => {
    for (let i = 0; i < 5; i++) k.sphere(r * 0.28, 0x8d8494, [Math.cos(i * 1.3) * r * 0.45, y * 0.42, Math.sin(i * 1.3) * r * 0.45], [1, 0.8, 1], 0);
  }));
  if (kind === 'bunny') body.add(props(`ears:${r}`, (k) => {
    for (const s of [-1, 1]) k.sphere(r * 0.2, 0xffffff, [s * r * 0.35, y * 0.6, 0], [0.7, 2.2, 0.5], 1);
  }));
  if (kind === 'firefly') body.add(props(`antenna:${r}`, (k) => {
    k.cylinder(0.03, 0.03, r * 0.5, 0x3a3a3a, [0, y * 0.55, 0]);
    k.sphere(r * 0.12, 0xfff59d, [0, y * 0.8, 0], [1, 1, 1], 1);
  }));
  return { object: root, anim: kind === 'gold' ? 'gift' : 'slime', body };
}

function crystal(color: number, x: number, y: number, z: number, gem: boolean): Look {
  const g = geo(`crystal:${gem}:${x}:${y}:${z}`, () =>
    (gem ? new THREE.OctahedronGeometry(0.5, 0).scale(0.8, 1.25, 0.8) : new THREE.IcosahedronGeometry(0.5, 0)).scale(x, y, z),
  );
  const m = mat(`crystal:${color}:${gem}`, () =>
    new THREE.MeshPhysicalMaterial({
      color,
      flatShading: true,
      roughness: 0.12,
      metalness: 0.05,
      clearcoat: 1,
      emissive: new THREE.Color(color),
      emissiveIntensity: 0.25,
      transparent: true,
      opacity: 0.92,
    }),
  );
  const body = new THREE.Group();
  body.add(mesh(g, m));
  const root = new THREE.Group();
  root.add(body);
  return { object: root, anim: 'plort', body };
}

function eggGeometry(): THREE.BufferGeometry {
  const pts: THREE.Vector2[] = [];
  for (let i = 0; i <= 16; i++) {
    const t = (i / 16) * Math.PI;
    const yy = -Math.cos(t) * 0.5;
    const rr = Math.sin(t) * 0.5 * (1 - 0.18 * (yy + 0.5));
    pts.push(new THREE.Vector2(Math.max(rr, 1e-4), yy));
  }
  return new THREE.LatheGeometry(pts, 18);
}

function egg(color: number, x: number, y: number, z: number, big: boolean): Look {
  const m = mat(`egg:${color}:${big}`, () => {
    const base = '#' + color.toString(16).padStart(6, '0');
    const tex = speckles(base, big ? '#ff9e80' : '#e8c9a0', color & 0xff);
    return new THREE.MeshStandardMaterial({ map: tex, roughness: 0.55 });
  });
  const body = new THREE.Group();
  body.add(mesh(geo(`egg:${x}:${y}:${z}`, () => eggGeometry().scale(x, y, z)), m));
  const root = new THREE.Group();
  root.add(body);
  return { object: root, anim: big ? 'hatch' : 'egg', body };
}

function carrot(k: Kit, x: number, y: number): void {
  k.cone(x / 2, y * 0.8, 0xff8a1f, [0, -y * 0.1, 0], [Math.PI, 0, 0], 7);
  for (const a of [-0.4, 0, 0.4]) k.cone(x * 0.18, y * 0.4, 0x4caf50, [Math.sin(a) * x * 0.2, y * 0.45, 0], [0, 0, a], 4);
}

// A gold coin: a thin disc standing on its edge, metallic so it glints as the game turns it.
function coin(color: number, x: number, y: number, z: number): Look {
  const g = geo(`coin:${x}:${y}:${z}`, () => new THREE.CylinderGeometry(0.5, 0.5, 1, 20).scale(x, y, z).rotateX(Math.PI / 2));
  return { object: mesh(g, standard(color, { metalness: 0.7, roughness: 0.3 }), false), anim: 'none' };
}

function heart(color: number, s: number): Look {
  const g = geo(`heart:${s}`, () => {
    const h = new THREE.Shape();
    h.moveTo(0, -0.35);
    h.bezierCurveTo(-0.6, 0.05, -0.3, 0.5, 0, 0.22);
    h.bezierCurveTo(0.3, 0.5, 0.6, 0.05, 0, -0.35);
    return new THREE.ExtrudeGeometry(h, { depth: 0.15, bevelEnabled: true, bevelSize: 0.05, bevelThickness: 0.05, bevelSegments: 2 }).center().scale(s * 1.6, s * 1.6, s * 1.6);
  });
  const m = new THREE.MeshStandardMaterial({ color, emissive: color, emissiveIntensity: 0.4, transparent: true, roughness: 0.4 });
  const x = mesh(g, m, false);
  return { object: x, anim: 'heart', fade: [m], body: x };
}

// The pet fairy: a glowing pink body and head with two pairs of see-through wings, which the
// view flaps (the wings are the body's children named "wing").
function fairy(color: number, s: number): Look {
  const root = new THREE.Group();
  const body = new THREE.Group();
  const skin = standard(color, { emissive: color, emissiveIntensity: 0.7, roughness: 0.4 });
  const torso = mesh(geo(`fairyBody:${s}`, () => new THREE.SphereGeometry(0.5, 14, 10).scale(s * 0.7, s, s * 0.7)), skin);
  const head = mesh(geo(`fairyHead:${s}`, () => new THREE.SphereGeometry(0.5, 14, 10).scale(s * 0.62, s * 0.62, s * 0.62)), skin);
  head.position.y = s * 0.72;
  body.add(torso, head);
  const wingMat = mat('fairyWing', () => new THREE.MeshBasicMaterial({ color: 0xfff0fb, transparent: true, opacity: 0.6, side: THREE.DoubleSide, depthWrite: false }));
  const wingGeo = geo(`fairyWing:${s}`, () => new THREE.CircleGeometry(0.5, 16).scale(s * 1.5, s * 0.9, 1).translate(s * 0.7, s * 0.2, 0));
  for (const side of [1, -1]) {
    const w = mesh(wingGeo, wingMat, false);
    w.name = 'wing';
    w.userData.side = side;
    w.scale.x = side;
    w.position.z = -s * 0.25;
    body.add(w);
  }
  root.add(body);
  return { object: root, anim: 'fairy', body };
}

// The firefly slime's flying part: a glowing yellow body with a dark head and two fast wings
// (the view flaps them as the fairy's).
function hungryFirefly(color: number, s: number): Look {
  const root = new THREE.Group();
  const body = new THREE.Group();
  const glow = standard(color, { emissive: color, emissiveIntensity: 0.9, roughness: 0.3 });
  body.add(mesh(geo(`fireflyBody:${s}`, () => new THREE.SphereGeometry(0.5, 14, 10).scale(s * 0.8, s * 0.8, s * 1.1)), glow));
  const head = mesh(geo(`fireflyHead:${s}`, () => new THREE.SphereGeometry(0.5, 12, 8).scale(s * 0.5, s * 0.5, s * 0.5)), standard(0x3b3323, {}));
  head.position.z = -s * 0.6;
  body.add(head);
  const wingMat = mat('fireflyWing', () => new THREE.MeshBasicMaterial({ color: 0xf1ffe0, transparent: true, opacity: 0.55, side: THREE.DoubleSide, depthWrite: false }));
  const wingGeo = geo(`fireflyWing:${s}`, () => new THREE.CircleGeometry(0.5, 12).scale(s * 1.1, s * 0.6, 1).translate(s * 0.55, s * 0.3, 0));
  for (const side of [1, -1]) {
    const w = mesh(wingGeo, wingMat, false);
    w.name = 'wing';
    w.userData.side = side;
    w.scale.x = side;
    body.add(w);
  }
  root.add(body);
  return { object: root, anim: 'fairy', body };
}

// The firefly gun's aiming mark: a red ring with a dot, upright, facing the camera.
function crossHair(color: number, s: number): Look {
  const m = mat(`crossHair:${color}`, () => new THREE.MeshBasicMaterial({ color, transparent: true, opacity: 0.9, depthTest: false }));
  const root = new THREE.Group();
  root.add(mesh(geo(`crossRing:${s}`, () => new THREE.TorusGeometry(s * 0.5, s * 0.07, 6, 24)), m, false));
  root.add(mesh(geo(`crossDot:${s}`, () => new THREE.CircleGeometry(s * 0.1, 10)), m, false));
  root.renderOrder = 10;
  return { object: root, anim: 'none', body: root };
}

// The tutorial's arrow: a bright head and shaft pointing down the object's -y (the game turns it
// to point ahead while the target is far), outlined dark so it reads over grass and sand.
function guideArrow(color: number, x: number, y: number): Look {
  const body = props(`guide:${color}:${x}:${y}`, (k) => {
    const dark = shade(color, 0.55);
    k.cone(x * 0.5, y * 0.5, color, [0, -y * 0.25, 0], [Math.PI, 0, 0], 16);
    k.cylinder(x * 0.2, x * 0.2, y * 0.5, color, [0, y * 0.25, 0], undefined, 12);
    k.cylinder(x * 0.5, x * 0.5, y * 0.04, dark, [0, 0, 0], undefined, 16);
  });
  const glow = mat(`guideGlow:${color}`, () => new THREE.MeshBasicMaterial({ color, transparent: true, opacity: 0.35, depthWrite: false }));
  const halo = mesh(geo(`guideHalo:${x}:${y}`, () => new THREE.ConeGeometry(x * 0.7, y * 0.7, 20).rotateX(Math.PI)), glow, false);
  halo.position.y = -y * 0.22;
  const root = new THREE.Group();
  const bob = new THREE.Group();
  bob.add(body, halo);
  root.add(bob);
  return { object: root, anim: 'guide', body: bob };
}

// Where the tutorial sends the player to sell: a glowing disc with a pulsing ring round it.
function shopMarker(color: number, x: number): Look {
  const root = new THREE.Group();
  const discMat = mat(`markerDisc:${color}`, () => new THREE.MeshBasicMaterial({ color, transparent: true, opacity: 0.45, depthWrite: false, side: THREE.DoubleSide }));
  const disc = mesh(geo(`markerDisc:${x}`, () => new THREE.CircleGeometry(x * 0.42, 32).rotateX(-Math.PI / 2)), discMat, false);
  disc.position.y = 0.06;
  const ringMat = new THREE.MeshBasicMaterial({ color: 0xffffff, transparent: true, opacity: 0.9, depthWrite: false, side: THREE.DoubleSide });
  const pulse = mesh(geo(`markerRing:${x}`, () => new THREE.RingGeometry(x * 0.42, x * 0.5, 40).rotateX(-Math.PI / 2)), ringMat, false);
  pulse.position.y = 0.08;
  root.add(disc, pulse);
  return { object: root, anim: 'marker', fade: [ringMat], body: pulse };
}

function ring(color: number, x: number, y: number, z: number, anim: Anim): Look {
  const m = new THREE.MeshBasicMaterial({ color, transparent: true, opacity: 0.9, depthWrite: false, side: THREE.DoubleSide });
  const g = geo(`fxring:${x}:${z}`, () => new THREE.RingGeometry(0.38, 0.5, 32).rotateX(-Math.PI / 2).scale(x, 1, z));
  const root = new THREE.Group();
  const r = mesh(g, m, false);
  root.add(r);
  const fade: THREE.Material[] = [m];
  if (anim === 'burst') {
    const sm = new THREE.MeshBasicMaterial({ color: 0xffffff, transparent: true, depthWrite: false });
    const dots = new THREE.Mesh(geo('burstDots', () => {
      const k = new Kit();
      for (let i = 0; i < 10; i++) k.sphere(0.09, 0xffffff, [Math.cos(i * 0.63) * 0.5, 0.3 + (i % 3) * 0.2, Math.sin(i * 0.63) * 0.5], [1, 1, 1], 0);
      return k.geometry();
    }), sm);
    root.add(dots);
    fade.push(sm);
  }
  void y;
  return { object: root, anim, fade, body: root };
}

function confetti(size: number): Look {
  const m = new THREE.MeshBasicMaterial({ vertexColors: true, transparent: true, side: THREE.DoubleSide, depthWrite: false });
  const g = geo(`confetti:${size}`, () => {
    const k = new Kit();
    const cols = [0xff5f7e, 0xffd54f, 0x64d2ff, 0x8bc34a, 0xb388ff];
    for (let i = 0; i < 40; i++) {
      const a = hash(i, 1, 7) * Math.PI * 2;
      const r = hash(i, 2, 7) * size * 0.5;
      k.add(new THREE.PlaneGeometry(0.14, 0.22), cols[i % cols.length], [Math.cos(a) * r, hash(i, 3, 7) * size * 0.6, Math.sin(a) * r], [a, a * 2, 0]);
    }
    return k.geometry();
  });
  const x = new THREE.Mesh(g, m);
  return { object: x, anim: 'confetti', fade: [m], body: x };
}

function fog(x: number, y: number, z: number): Look {
  const m = mat('fog', () => new THREE.MeshLambertMaterial({ color: 0xffffff, transparent: true, opacity: 0.55, depthWrite: false, emissive: 0xe8e2ff, emissiveIntensity: 0.55 }));
  const root = new THREE.Group();
  const body = new THREE.Group();
  root.add(body);
  for (let i = 0; i < 14; i++) {
    const a = hash(i, x, 31);
    const b = hash(z, i, 32);
    const r = 0.8 + hash(i, i, 33) * 0.7;
    const puff = mesh(geo('puff', () => new THREE.SphereGeometry(1, 16, 12)), m, false);
    puff.position.set((a - 0.5) * (x - 1.5), (hash(i, 5, 34) - 0.3) * y * 0.5, (b - 0.5) * (z - 1.5));
    puff.scale.setScalar(r);
    puff.userData.base = puff.position.clone();
    puff.userData.phase = i * 1.7;
    puff.userData.r = r;
    body.add(puff);
  }
  return { object: root, anim: 'fog', body };
}

function cloud(x: number, y: number, z: number): Look {
  const root = new THREE.Group();
  root.add(props(`cloud:${x}:${y}`, (k) => {
    const puffs: [number, number, number, number][] = [[0, 0, 0, 0.5], [-0.3, -0.05, 0.1, 0.36], [0.32, -0.04, -0.05, 0.38], [0.05, 0.18, -0.1, 0.34], [-0.12, -0.1, -0.28, 0.3], [0.15, -0.08, 0.3, 0.3]];
    for (const [a, b, c, r] of puffs) k.sphere(r * x * 0.6, mix(0xffffff, 0xb4c4d6, 0.12 + b), [a * x, b * y * 2, c * z], [1, y / x * 1.6, 1], 2);
  }));
  // rain streaks, moved down in a loop by the animation
  const pos = new Float32Array(60 * 6);
  for (let i = 0; i < 60; i++) {
    const a = (hash(i, 9, 41) - 0.5) * x;
    const c = (hash(9, i, 42) - 0.5) * z;
    const h = -hash(i, i, 43) * 6;
    pos.set([a, h, c, a, h - 0.5, c], i * 6);
  }
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.BufferAttribute(pos, 3));
  const rain = new THREE.LineSegments(g, new THREE.LineBasicMaterial({ color: 0x9fd3ff, transparent: true, opacity: 0.7 }));
  rain.frustumCulled = false;
  root.add(rain);
  return { object: root, anim: 'cloud', body: rain };
}

function tornado(color: number, x: number, y: number, opacity: number): Look {
  const tex = mat('tornadoTex', () => {
    const t = stripes('rgba(255,255,255,0.9)', 'rgba(255,255,255,0.15)', 8);
    t.repeat.set(2, 1);
    return new THREE.MeshBasicMaterial({ map: t });
  }) as THREE.MeshBasicMaterial;
  const m = new THREE.MeshBasicMaterial({ color, map: tex.map!.clone(), transparent: true, opacity: Math.max(opacity, 0.45), depthWrite: false, side: THREE.DoubleSide });
  m.map!.needsUpdate = true;
  // apex at the gun, opening forward (the game's forward is -z here)
  const g = geo(`tornado:${x}:${y}`, () => new THREE.ConeGeometry(x / 2, y, 20, 1, true).rotateX(Math.PI / 2));
  const body = mesh(g, m, false);
  const root = new THREE.Group();
  root.add(body);
  return { object: root, anim: 'tornado', fade: [m], body };
}

// ------------------------------------------------------------------ the player

function player(color: number, x: number, y: number, _z: number): Look {
  const root = new THREE.Group();
  const body = props(`boy:${color}:${x}:${y}`, (k) => {
    const h = y;
    const skin = 0xffd3b0;
    const pants = 0x37474f;
    // legs, body, arms
    for (const s of [-1, 1]) {
      k.add(new THREE.CapsuleGeometry(x * 0.13, h * 0.18, 3, 6), pants, [s * x * 0.17, -h * 0.36, 0]);
      k.box(x * 0.28, h * 0.07, x * 0.4, 0x5d4037, [s * x * 0.17, -h * 0.47, -x * 0.06]);
      k.add(new THREE.CapsuleGeometry(x * 0.1, h * 0.2, 3, 6), color, [s * x * 0.46, -h * 0.02, 0], [0, 0, s * 0.25]);
      k.sphere(x * 0.1, skin, [s * x * 0.52, -h * 0.17, 0], [1, 1, 1], 0);
    }
    k.add(new THREE.CapsuleGeometry(x * 0.36, h * 0.16, 4, 10), color, [0, -h * 0.04, 0]);
    k.box(x * 0.74, h * 0.05, x * 0.74, shade(color, 0.7), [0, -h * 0.14, 0]);
    // the vacuum tank on the back (+z: behind, the game's back)
    k.cylinder(x * 0.22, x * 0.22, h * 0.34, 0x90a4ae, [0, 0.02 * h, x * 0.42], undefined, 10);
    k.sphere(x * 0.22, 0x64d2ff, [0, h * 0.2, x * 0.42], [1, 0.6, 1], 1);
    // head, hair, cap with its brim to the front
    k.sphere(x * 0.36, skin, [0, h * 0.3, 0], [1, 1, 1], 2);
    k.sphere(x * 0.375, 0x6d4c41, [0, h * 0.34, x * 0.04], [1, 0.85, 1], 1);
    k.sphere(x * 0.39, color, [0, h * 0.4, 0], [1, 0.55, 1], 1);
    k.cylinder(x * 0.3, x * 0.3, 0.04, shade(color, 0.8), [0, h * 0.36, -x * 0.3], undefined, 10);
    for (const s of [-1, 1]) k.sphere(x * 0.05, 0x2b2440, [s * x * 0.13, h * 0.3, -x * 0.33], [1, 1.4, 0.6], 0);
    k.sphere(x * 0.05, 0xf4a58a, [0, h * 0.26, -x * 0.36], [1, 0.8, 0.8], 0);
  });
  root.add(body);
  return { object: root, anim: 'player', body };
}

function gun(k: Kit, color: number, x: number, y: number): void {
  // a cylinder along the game's forward after the mesh's own turn: along its local y
  k.cylinder(x * 0.5, x * 0.42, y * 0.8, 0xeceff1, [0, -y * 0.1, 0], undefined, 10);
  k.cylinder(x * 0.58, x * 0.5, y * 0.22, color, [0, y * 0.36, 0], undefined, 10);
  k.cylinder(x * 0.3, x * 0.3, y * 0.06, 0x263238, [0, y * 0.48, 0], undefined, 10);
  k.box(x * 0.3, y * 0.3, x * 0.5, 0x546e7a, [0, -y * 0.2, x * 0.5]);
}

// ------------------------------------------------------------------ buildings

type BuildingKind =
  | 'market' | 'fishShop' | 'toolShop' | 'barn' | 'brickShop' | 'statueSite' | 'christmasTree' | 'freeChest' | 'beach' | 'portal';

function building(s: BuildingKind, color: number, x: number, y: number, z: number): Look {
  const key = `${s}:${color}:${x}:${y}:${z}`;
  let object: THREE.Object3D;
  let anim: Anim = 'none';
  let body: THREE.Object3D | undefined;
  if (s === 'market' || s === 'fishShop') {
    const fish = s === 'fishShop';
    const g = new THREE.Group();
    g.add(props(`stall:${key}`, (k) => stall(k, color, x, y, z, fish)));
    g.add(awning(x, y, z, fish));
    object = g;
  } else if (s === 'toolShop') object = props(`tool:${key}`, (k) => house(k, x, y, z, 0xc98d54, 0x6d8fd8, true));
  else if (s === 'barn') object = props(`barn:${key}`, (k) => barn(k, color, x, y, z));
  else if (s === 'brickShop') object = props(`brick:${key}`, (k) => brickShop(k, color, x, y, z));
  else if (s === 'statueSite') object = props(`statue:${key}`, (k) => statueSite(k, x, y, z));
  else if (s === 'christmasTree') object = props(`tree:${key}`, (k) => xmasTree(k, x, y));
  else if (s === 'freeChest') object = props(`chest:${key}`, (k) => chest(k, x, y, z));
  else if (s === 'beach') object = props(`beach:${key}`, (k) => beach(k, x, y, z));
  else {
    const g = new THREE.Group();
    g.add(props(`portal:${key}`, (k) => portalFrame(k, x, y)));
    const swirl = new THREE.Mesh(
      geo(`swirl:${x}:${y}`, () => new THREE.CircleGeometry(Math.min(x, y) * 0.34, 28)),
      new THREE.MeshBasicMaterial({ color: 0xb388ff, map: stripes('#d9c4ff', '#7e57c2', 10), transparent: true, opacity: 0.9, side: THREE.DoubleSide }),
    );
    swirl.position.y = y * 0.08;
    g.add(swirl);
    object = g;
    anim = 'portal';
    body = swirl;
  }
  return { object, anim, body };
}

function stall(k: Kit, color: number, x: number, y: number, z: number, fish: boolean): void {
  const wood = 0xb07a45;
  // back wall, counter, posts
  k.box(x, y * 0.85, 0.25, shade(wood, 0.85), [0, -y * 0.075, -z / 2 + 0.15]);
  k.box(x * 0.96, y * 0.36, z * 0.32, wood, [0, -y * 0.32, z * 0.28]);
  k.box(x, 0.14, z * 0.38, shade(color, 1.0), [0, -y * 0.13, z * 0.28]);
  for (const sx of [-1, 1]) for (const sz of [-1, 1]) k.box(0.22, y, 0.22, shade(wood, 0.75), [sx * (x / 2 - 0.15), 0, sz * (z / 2 - 0.15)]);
  // goods on the counter: plort-like crystals or fish
  const goods = fish ? [0x64b5f6, 0xffb74d, 0x4db6ac] : [0xff8fc7, 0x7ec8ff, 0xffb347];
  for (let i = 0; i < 5; i++) {
    const c = goods[i % goods.length];
    if (fish) k.sphere(0.22, c, [(i - 2) * x * 0.17, -y * 0.02, z * 0.28], [1.8, 0.7, 0.8], 1);
    else k.add(new THREE.IcosahedronGeometry(0.2, 0), c, [(i - 2) * x * 0.17, -y * 0.0, z * 0.28]);
  }
  // crates
  k.box(0.8, 0.7, 0.8, shade(wood, 1.1), [x / 2 + 0.6, -y / 2 + 0.35, z * 0.2], [0, 0.3, 0]);
  k.box(0.6, 0.55, 0.6, shade(wood, 0.95), [x / 2 + 0.5, -y / 2 + 0.98, z * 0.2], [0, -0.2, 0]);
  // the sign on the top: a coin for markets, a fish for the fish shop
  k.cylinder(0.7, 0.7, 0.16, fish ? 0x4fc3f7 : 0xffc930, [0, y * 0.72, -z / 2 + 0.2], [Math.PI / 2, 0, 0], 14);
  k.cylinder(0.5, 0.5, 0.2, fish ? 0x0288d1 : 0xf0a01a, [0, y * 0.72, -z / 2 + 0.22], [Math.PI / 2, 0, 0], 14);
}

function awning(x: number, y: number, z: number, fish: boolean): THREE.Mesh {
  const m = mat(`awning:${fish}`, () => new THREE.MeshStandardMaterial({ map: stripes('#ffffff', fish ? '#2f8fe0' : '#ff5a5a', 8), roughness: 0.8, side: THREE.DoubleSide }));
  const g = geo(`awning:${x}:${y}:${z}`, () => {
    // a slanted sheet over the counter only, from the roof line down toward the front
    const shape = new THREE.PlaneGeometry(x + 0.5, z * 0.5, 8, 1);
    shape.rotateX(-Math.PI / 2 + 0.5);
    shape.translate(0, y * 0.42, z * 0.22);
    return shape;
  });
  const a = mesh(g, m);
  return a;
}

function house(k: Kit, x: number, y: number, z: number, wall: number, roof: number, tool: boolean): void {
  const wallH = y * 0.58;
  k.box(x, wallH, z, wall, [0, -y / 2 + wallH / 2, 0]);
  k.box(x + 0.2, 0.2, z + 0.2, shade(wall, 0.7), [0, -y / 2 + 0.1, 0]);
  k.gable(x + 0.6, y * 0.42, z + 0.5, roof, [0, -y / 2 + wallH, 0]);
  k.box(0.5, y * 0.35, 0.5, 0x9e9e9e, [x * 0.28, y * 0.22, -z * 0.15]);
  // door and windows on the front (+z)
  k.box(x * 0.22, wallH * 0.6, 0.1, 0x6d4c41, [0, -y / 2 + wallH * 0.3, z / 2 + 0.03]);
  for (const s of [-1, 1]) {
    k.box(x * 0.18, wallH * 0.28, 0.1, 0xbfe7ff, [s * x * 0.3, -y / 2 + wallH * 0.62, z / 2 + 0.03]);
    k.box(x * 0.22, 0.08, 0.14, 0xffffff, [s * x * 0.3, -y / 2 + wallH * 0.46, z / 2 + 0.05]);
  }
  if (tool) {
    // a giant wrench over the door
    const steel = 0xcfd8dc;
    k.box(x * 0.5, 0.22, 0.12, steel, [0, -y / 2 + wallH + 0.35, z / 2 + 0.4], [0, 0, 0.35]);
    k.cylinder(0.32, 0.32, 0.12, steel, [x * 0.25, -y / 2 + wallH + 0.52, z / 2 + 0.4], [Math.PI / 2, 0, 0], 8);
    k.cylinder(0.32, 0.32, 0.12, steel, [-x * 0.25, -y / 2 + wallH + 0.18, z / 2 + 0.4], [Math.PI / 2, 0, 0], 8);
  }
}

function barn(k: Kit, color: number, x: number, y: number, z: number): void {
  const wallH = y * 0.55;
  const white = 0xfafafa;
  k.box(x, wallH, z, color, [0, -y / 2 + wallH / 2, 0]);
  // gambrel roof: two gables, the lower wide and flat, the upper narrow and steep
  k.gable(x + 0.6, y * 0.28, z + 0.4, 0x5d4037, [0, -y / 2 + wallH, 0]);
  k.gable(x * 0.62, y * 0.3, z + 0.42, 0x6d4c41, [0, -y / 2 + wallH + y * 0.14, 0]);
  // big doors with white cross trim on the front
  const dy = -y / 2 + wallH * 0.38;
  k.box(x * 0.42, wallH * 0.76, 0.1, shade(color, 0.8), [0, dy, z / 2 + 0.03]);
  k.box(x * 0.46, 0.14, 0.14, white, [0, dy + wallH * 0.38, z / 2 + 0.06]);
  for (const s of [-1, 1]) k.box(0.14, wallH * 0.76, 0.14, white, [s * x * 0.22, dy, z / 2 + 0.06]);
  for (const s of [-1, 1]) k.box(x * 0.55, 0.12, 0.12, white, [0, dy, z / 2 + 0.08], [0, 0, s * 0.62]);
  k.box(x * 0.18, x * 0.18, 0.1, white, [0, -y / 2 + wallH + y * 0.14, z / 2 + 0.25]);
  // hay bales
  k.cylinder(0.5, 0.5, 0.9, 0xe6c35c, [x / 2 + 0.7, -y / 2 + 0.5, z * 0.3], [0, 0, Math.PI / 2], 10);
  k.cylinder(0.5, 0.5, 0.9, 0xdcb84e, [x / 2 + 0.7, -y / 2 + 0.5, z * 0.3 - 1.1], [0, 0, Math.PI / 2], 10);
}

function brickShop(k: Kit, color: number, x: number, y: number, z: number): void {
  const wallH = y * 0.7;
  for (let row = 0; row < 7; row++) {
    const c = row % 2 ? color : shade(color, 0.86);
    k.box(x, wallH / 7 - 0.03, z, c, [0, -y / 2 + (row + 0.5) * (wallH / 7), 0]);
  }
  k.box(x + 0.5, 0.3, z + 0.5, 0x8d6e63, [0, -y / 2 + wallH + 0.15, 0]);
  k.box(x * 0.3, wallH * 0.55, 0.1, 0x5d4037, [0, -y / 2 + wallH * 0.27, z / 2 + 0.03]);
  // a pile of bricks by the door
  for (let i = 0; i < 6; i++) k.box(0.6, 0.25, 0.3, shade(color, 0.9 + (i % 3) * 0.08), [x / 2 + 0.6 + (i % 3) * 0.05, -y / 2 + 0.13 + Math.floor(i / 3) * 0.26, z * 0.2 + (i % 3) * 0.32 - 0.3]);
}

function statueSite(k: Kit, x: number, y: number, z: number): void {
  const stone = 0xbdb7ab;
  k.box(x * 0.7, y * 0.2, z * 0.7, stone, [0, -y / 2 + y * 0.1, 0]);
  k.box(x * 0.5, y * 0.14, z * 0.5, shade(stone, 0.9), [0, -y / 2 + y * 0.27, 0]);
  // scaffold poles and planks
  const pole = 0xc49a6c;
  for (const sx of [-1, 1]) for (const sz of [-1, 1]) k.box(0.14, y * 0.95, 0.14, pole, [sx * x * 0.4, -y / 2 + y * 0.47, sz * z * 0.4]);
  for (const h of [0.45, 0.8]) {
    k.box(x * 0.85, 0.1, 0.3, pole, [0, -y / 2 + y * h, z * 0.4]);
    k.box(x * 0.85, 0.1, 0.3, pole, [0, -y / 2 + y * h, -z * 0.4]);
  }
  k.sphere(x * 0.2, 0xe0ddd4, [0, -y / 2 + y * 0.5, 0], [1, 0.8, 1], 1);
  k.cone(0.3, 0.5, 0xffc107, [x * 0.25, -y / 2 + y * 0.42, z * 0.1], undefined, 4);
}

function xmasTree(k: Kit, x: number, y: number): void {
  k.cylinder(x * 0.08, x * 0.1, y * 0.18, 0x6d4c41, [0, -y / 2 + y * 0.09, 0]);
  for (let i = 0; i < 4; i++) {
    const r = x * (0.5 - i * 0.1);
    k.cone(r, y * 0.32, shade(0x2e9d47, 0.85 + i * 0.07), [0, -y / 2 + y * (0.3 + i * 0.16), 0], [0, i * 0.4, 0], 8);
  }
  k.add(new THREE.OctahedronGeometry(x * 0.09, 0), 0xffd54f, [0, y / 2 + 0.1, 0]);
  const balls = [0xff5252, 0x40c4ff, 0xffeb3b, 0xe040fb];
  for (let i = 0; i < 10; i++) {
    const a = i * 2.1;
    const h = 0.25 + (i / 10) * 0.55;
    const r = x * (0.48 - h * 0.5);
    k.sphere(x * 0.04, balls[i % 4], [Math.cos(a) * r, -y / 2 + y * h, Math.sin(a) * r], [1, 1, 1], 0);
  }
}

function chest(k: Kit, x: number, y: number, z: number): void {
  const wood = 0xa0652c;
  const gold = 0xffca28;
  k.box(x * 0.8, y * 0.6, z * 0.55, wood, [0, -y / 2 + y * 0.3, 0]);
  k.add(new THREE.CylinderGeometry(z * 0.275, z * 0.275, x * 0.8, 10, 1, false, 0, Math.PI), shade(wood, 1.1), [0, -y / 2 + y * 0.6, 0], [0, 0, Math.PI / 2]);
  for (const s of [-0.3, 0.3]) k.box(0.1, y * 0.9, z * 0.58, gold, [s * x, -y / 2 + y * 0.45, 0]);
  k.box(0.2, 0.25, 0.08, gold, [0, -y / 2 + y * 0.55, z * 0.29]);
}

function beach(k: Kit, x: number, y: number, z: number): void {
  k.box(x * 0.5, 0.04, z * 0.9, 0x4fc3f7, [x * 0.2, -y / 2 + 0.03, 0]);
  k.cylinder(0.05, 0.05, 2.4, 0xeeeeee, [-x * 0.2, -y / 2 + 1.2, 0]);
  k.cone(1.3, 0.6, 0xff7043, [-x * 0.2, -y / 2 + 2.4, 0], undefined, 8);
  k.sphere(0.22, 0xffffff, [x * 0.35, -y / 2 + 0.22, z * 0.35], [1, 1, 1], 1);
}

function portalFrame(k: Kit, x: number, y: number): void {
  const stone = 0x8e7cc3;
  const r = Math.min(x, y) * 0.42;
  k.add(new THREE.TorusGeometry(r, r * 0.16, 6, 18), stone, [0, y * 0.08, 0]);
  k.box(x * 0.9, y * 0.12, x * 0.5, shade(stone, 0.8), [0, -y / 2 + y * 0.06, 0]);
  for (let i = 0; i < 6; i++) {
    const a = (i / 6) * Math.PI * 2;
    k.add(new THREE.OctahedronGeometry(r * 0.14, 0), 0xe1bee7, [Math.cos(a) * r, y * 0.08 + Math.sin(a) * r, 0.2]);
  }
}
