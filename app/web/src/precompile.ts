// One model of every look kind in each of its material variants, for linking every shader
// program the game can show while the loading screen covers the world: a program linked in play
// stalls the frame that first draws it for a tenth of a second or more on a slow phone.
import * as THREE from 'three';
import { INSTANCED } from './instancer';
import { buildLook, builders, LookInput } from './looks';

// Shapes a bare-shape kind is drawn with; each material differs (flat shading, two sides).
const SHAPES = ['box', 'sphere', 'cylinder', 'capsule', 'cone', 'plane', 'blob', 'crystal', 'ring', 'label'];
const SHAPED = new Set(['plain', 'mapTile', 'mapPlayer']);
// Styles some kinds draw with a material of their own.
const STYLES = ['', 'post', 'rising', 'glow'];
// Kinds the view draws see-through while they stand between the camera and the player.
const FADING = new Set(['market', 'fishShop', 'toolShop', 'brickShop', 'barn']);

function input(look: string, shape: string, style: string, opacity: number): LookInput {
  return { look, shape, color: 0x88cc66, size: [1, 1, 1], opacity, text: 'Mirelot 1', style };
}

// The variants of every kind: each shape for the bare shapes, each style, opaque and see-through.
export function stagingInputs(): LookInput[] {
  const out: LookInput[] = [];
  for (const look of Object.keys(builders)) {
    const shapes = SHAPED.has(look) ? SHAPES : ['box'];
    for (const shape of shapes) for (const style of STYLES) for (const opacity of [1, 0.5]) out.push(input(look, shape, style, opacity));
  }
  return out;
}

// The faded copy of a model's materials, as the view makes for a building in the way.
export function fadedMaterial(m: THREE.Material, opacity: number): THREE.Material {
  const own = m.clone();
  own.userData.wasTransparent = m.transparent;
  own.transparent = true;
  own.opacity = opacity;
  return own;
}

// Every variant built once, side by side in a few metres (inside the sun's shadow box, so the
// shadow pass links its programs too). Kept for the page's life: each holds its programs, which
// three.js would otherwise release when the last object using one goes.
export function stagingGroup(only?: ReadonlySet<string>): THREE.Group {
  const group = new THREE.Group();
  group.name = 'precompile';
  const seen = new Set<string>();
  let i = 0;
  for (const o of stagingInputs()) {
    if (only && !only.has(o.look)) continue;
    const object = buildLook(o).object;
    // many variants share their materials: one of each is enough
    const key = materialsOf(object).map((m) => m.uuid).join(',');
    if (seen.has(key)) continue;
    seen.add(key);
    object.position.set((i % 8) * 1.5 - 6, 0.5, Math.floor(i / 8) * 1.5 - 6);
    i++;
    group.add(object);
    // the kinds drawn many at a time are drawn through instances: their programs differ
    if (INSTANCED.has(o.look)) {
      object.updateMatrixWorld(true);
      object.traverse((c) => {
        const mesh = c as THREE.Mesh;
        if (!mesh.isMesh || Array.isArray(mesh.material)) return;
        const copies = new THREE.InstancedMesh(mesh.geometry, mesh.material, 1);
        copies.setMatrixAt(0, mesh.matrixWorld);
        copies.castShadow = mesh.castShadow;
        copies.receiveShadow = mesh.receiveShadow;
        group.add(copies);
      });
    }
    if (FADING.has(o.look) && o.opacity === 1) {
      const faded = object.clone();
      faded.traverse((c) => {
        const mesh = c as THREE.Mesh;
        if (mesh.isMesh && !Array.isArray(mesh.material)) mesh.material = fadedMaterial(mesh.material, 0.35);
      });
      group.add(faded);
    }
  }
  return group;
}

function materialsOf(o: THREE.Object3D): THREE.Material[] {
  const out: THREE.Material[] = [];
  o.traverse((c) => {
    const m = (c as THREE.Mesh).material;
    if (Array.isArray(m)) out.push(...m);
    else if (m) out.push(m);
  });
  return out;
}

// The highest program id a renderer holds (ids count up across renderers as programs are linked).
export function newestProgram(renderer: THREE.WebGLRenderer | null): number {
  let n = -1;
  for (const p of renderer?.info.programs ?? []) n = Math.max(n, (p as unknown as { id: number }).id);
  return n;
}
