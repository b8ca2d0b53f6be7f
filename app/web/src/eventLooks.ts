// The boss fight's models: the arena, the boss (also the statue it leaves behind) and the gun's
// shots. Coordinates are three.js ones: the game's forward (+z) is -z here, so the player's stand
// at the arena's near edge is on +z.
import * as THREE from 'three';
import { Kit, kitGeometry, mix, shade } from './kit';
import type { Anim, Look } from './looks';

const flat = new THREE.MeshStandardMaterial({ vertexColors: true, flatShading: true, roughness: 0.8, metalness: 0 });
const glowing = new THREE.MeshStandardMaterial({ vertexColors: true, flatShading: true, roughness: 0.3, emissive: 0xffffff, emissiveIntensity: 0.35 });
const geos = new Map<string, THREE.BufferGeometry>();
const mats = new Map<string, THREE.Material>();

function kitMesh(key: string, build: (k: Kit) => void, material: THREE.Material = flat, shadow = true): THREE.Mesh {
  const m = new THREE.Mesh(kitGeometry(`event:${key}`, build), material);
  m.castShadow = shadow;
  m.receiveShadow = true;
  return m;
}

function cached<T extends THREE.Material>(key: string, make: () => T): T {
  let m = mats.get(key) as T | undefined;
  if (!m) {
    m = make();
    mats.set(key, m);
  }
  return m;
}

// ------------------------------------------------------------------ the arena

// A square stone floor with rings of tiles round a golden seal, a low wall with pillars and
// glowing crystals on three sides, and the player's stand at the open near side; below it the
// earth and beach of an island, so it stands out of the sea like the ranch.
export function arena(color: number, x: number, y: number, z: number): Look {
  const root = new THREE.Group();
  const stone = mix(color, 0xffffff, 0.45);
  const tile = mix(color, 0xffffff, 0.2);
  const dark = shade(color, 0.62);
  const h = Math.max(y, 0.6);
  const top = kitMesh(`arena:${color}:${x}:${z}`, (k) => {
    k.box(x, h, z, stone, [0, -h / 2, 0]);
    // rings of tiles, each a little higher than the one round it
    const r = Math.min(x, z) * 0.44;
    for (let i = 0; i < 5; i++) {
      const ri = r * (1 - i * 0.19);
      k.cylinder(ri, ri, 0.04 + i * 0.012, i % 2 ? stone : tile, [0, 0.02 + i * 0.006, 0], undefined, 48);
    }
    k.cylinder(r * 0.09, r * 0.09, 0.12, 0xffd54f, [0, 0.06, 0], undefined, 8);
    // flagstones' seams across the corners outside the rings
    for (let i = 1; i < 8; i++) {
      const t = (i / 8 - 0.5) * x;
      k.box(0.08, 0.02, z, shade(stone, 0.9), [t, 0.01, 0]);
      k.box(x, 0.02, 0.08, shade(stone, 0.9), [0, 0.01, (i / 8 - 0.5) * z]);
    }
    // the wall, open in the middle of the near side where the stand is
    const wallH = 0.8;
    const gap = 4.5;
    k.box(x + 0.8, wallH, 0.8, dark, [0, wallH / 2, -z / 2 - 0.4]);
    for (const s of [-1, 1]) {
      k.box(0.8, wallH, z + 0.8, dark, [s * (x / 2 + 0.4), wallH / 2, 0]);
      const len = x / 2 - gap / 2 + 0.8;
      k.box(len, wallH, 0.8, dark, [s * (gap / 2 + len / 2), wallH / 2, z / 2 + 0.4]);
    }
    // pillars at the corners and along the sides
    const pillars: [number, number][] = [
      [-1, -1], [1, -1], [-1, 1], [1, 1], [0, -1], [-1, 0], [1, 0], [-1, -0.5], [1, -0.5], [-1, 0.5], [1, 0.5], [-0.5, -1], [0.5, -1],
    ];
    for (const [px, pz] of pillars) {
      const at: [number, number, number] = [px * (x / 2 + 0.4), 0, pz * (z / 2 + 0.4)];
      k.cylinder(0.55, 0.7, 3, shade(stone, 0.95), [at[0], 1.5, at[2]], undefined, 8);
      k.cylinder(0.8, 0.8, 0.3, dark, [at[0], 3.1, at[2]], undefined, 8);
    }
    // the stand: a ledge out from the gap
    k.box(gap + 1.2, h, 5, shade(stone, 0.92), [0, -h / 2, z / 2 + 2.5]);
    k.box(gap + 1.2, 0.6, 0.5, dark, [0, 0.3, z / 2 + 5]);
    // earth and beach: square frusta under the floor
    const d = Math.SQRT1_2;
    const w = x + 1.6;
    k.add(new THREE.CylinderGeometry(w * d, (w - 1.2) * d, 1.6, 4, 1), 0xa9744a, [0, -h - 0.8, 0], [0, Math.PI / 4, 0], [1, 1, (z + 1.6) / w]);
    k.add(new THREE.CylinderGeometry((w + 2.2) * d, (w + 6) * d, 2.2, 4, 1), 0xf2dca0, [0, -1.55 - h, 0], [0, Math.PI / 4, 0], [1, 1, (z + 3.8) / (w + 2.2)]);
  });
  top.castShadow = false;
  top.position.y = y / 2;
  root.add(top);
  const crystals = kitMesh(`arenaCrystals:${x}:${z}`, (k) => {
    const hues = [0xb388ff, 0x80deea, 0xff80ab];
    const spots: [number, number][] = [[-1, -1], [1, -1], [-1, 1], [1, 1], [0, -1], [-1, 0], [1, 0]];
    spots.forEach(([px, pz], i) => {
      k.add(new THREE.OctahedronGeometry(0.55, 0), hues[i % hues.length], [px * (x / 2 + 0.4), 3.75, pz * (z / 2 + 0.4)], [0, i, 0], [0.8, 1.5, 0.8]);
    });
  }, glowing, false);
  crystals.position.y = y / 2;
  root.add(crystals);
  return { object: root, anim: 'none' };
}

// ------------------------------------------------------------------ the boss

// A crown of gold with red and blue gems, and the heavy brows that make a slime a king, added to
// the slime `base` builds. The statue is the same king in gold, standing still.
export function slimeBoss(base: Look, statue: boolean, x: number, y: number): Look {
  const body = base.body as THREE.Group;
  const r = x / 2;
  body.add(kitMesh(`bossCrown:${r}:${y}`, (k) => {
    const gold = 0xffc83d;
    const crownY = y * 0.47;
    k.cylinder(r * 0.42, r * 0.46, r * 0.18, gold, [0, crownY, 0], undefined, 12);
    for (let i = 0; i < 6; i++) {
      const a = (i / 6) * Math.PI * 2;
      k.cone(r * 0.1, r * 0.32, gold, [Math.cos(a) * r * 0.4, crownY + r * 0.24, Math.sin(a) * r * 0.4], undefined, 4);
      k.sphere(r * 0.045, 0xfff59d, [Math.cos(a) * r * 0.4, crownY + r * 0.42, Math.sin(a) * r * 0.4], [1, 1, 1], 0);
    }
    const gems = [0xe53935, 0x1e88e5, 0xe53935];
    gems.forEach((c, i) => k.add(new THREE.OctahedronGeometry(r * 0.06, 0), c, [(i - 1) * r * 0.22, crownY, -r * 0.45]));
    if (!statue) {
      // brows slanting down to the middle, over the face's eyes
      for (const s of [-1, 1]) k.box(r * 0.34, r * 0.07, r * 0.08, 0x2b2440, [s * r * 0.36, y * 0.24, -r * 1.04], [0.2, 0, s * 0.42]);
    }
  }, flat, true));
  if (!statue) return base;
  // the king in gold: every part of the blob takes the statue's metal, and it does not hop
  const metal = cached('statueGold', () => new THREE.MeshStandardMaterial({ color: 0xf0c850, metalness: 0.3, roughness: 0.3, emissive: 0x5a4210, emissiveIntensity: 0.35 }));
  const first = body.children[0] as THREE.Mesh;
  if (first?.isMesh) first.material = metal;
  return { ...base, anim: 'none' };
}

// ------------------------------------------------------------------ the shots

type Element = 'fire' | 'water' | 'snow';

function elementOf(style: string): Element {
  if (/fire/.test(style)) return 'fire';
  if (/snow/.test(style)) return 'snow';
  return 'water';
}

// A shot of the gun: a bright core in a soft halo with a trail behind it (the game turns the
// shot to face where it flies). Fire burns orange and yellow, water is a blue drop, snow a white
// snowball. Every material here is of a kind the other looks use already, so the page's shaders
// linked behind the loading screen serve these too.
export function bullet(color: number, style: string, x: number): Look {
  const kind = elementOf(style);
  const s = x;
  const root = new THREE.Group();
  const body = new THREE.Group();
  const coreMat = cached(`bulletCore:${kind}:${color}`, () =>
    kind === 'snow'
      ? new THREE.MeshStandardMaterial({ color: 0xffffff, roughness: 0.9, emissive: 0xdfefff, emissiveIntensity: 0.25 })
      : new THREE.MeshStandardMaterial({ color, roughness: 0.2, emissive: color, emissiveIntensity: kind === 'fire' ? 1.2 : 0.6 }),
  );
  const core = new THREE.Mesh(geoOf(`bulletCore:${kind}:${s}`, () => (kind === 'snow' ? new THREE.IcosahedronGeometry(s * 0.5, 1) : new THREE.SphereGeometry(s * 0.45, 14, 10))), coreMat);
  body.add(core);
  const glow = kind === 'fire' ? 0xffd54f : kind === 'water' ? 0x80d8ff : 0xe3f2fd;
  const haloMat = cached(`bulletHalo:${glow}`, () => new THREE.MeshBasicMaterial({ color: glow, transparent: true, opacity: 0.2, depthWrite: false, blending: THREE.AdditiveBlending }));
  const halo = new THREE.Mesh(geoOf(`bulletHalo:${s}`, () => new THREE.SphereGeometry(s * 0.7, 12, 8)), haloMat);
  halo.name = 'halo';
  body.add(halo);
  // the trail: a cone opening toward the shot, lying behind it
  const trailMat = cached(`bulletTrail:${color}:${kind}`, () => new THREE.MeshBasicMaterial({ color: kind === 'snow' ? 0xffffff : color, transparent: true, opacity: kind === 'snow' ? 0.25 : 0.45, depthWrite: false, blending: THREE.AdditiveBlending }));
  const trail = new THREE.Mesh(geoOf(`bulletTrail:${s}`, () => new THREE.ConeGeometry(s * 0.42, s * 3.2, 10, 1, true).rotateX(-Math.PI / 2).translate(0, 0, s * 1.6)), trailMat);
  body.add(trail);
  root.add(body);
  return { object: root, anim: 'bullet' as Anim, body };
}

function geoOf(key: string, make: () => THREE.BufferGeometry): THREE.BufferGeometry {
  let g = geos.get(key);
  if (!g) {
    g = make();
    geos.set(key, g);
  }
  return g;
}

// A shot's halo flickers and a snowball tumbles.
export function animateBullet(b: THREE.Object3D, t: number, seed: number): void {
  const halo = b.getObjectByName('halo');
  if (halo) halo.scale.setScalar(1 + Math.sin(t * 30 + seed * 10) * 0.15);
  b.rotation.z = t * 9 + seed * 6;
}
