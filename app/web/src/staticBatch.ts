// The still scenery of one material merged into one mesh: the grass, flowers, stones and bushes
// of every open plot are one geometry each, different from plot to plot, so instances cannot
// draw them together; once a part has stood still for a moment it is baked, at its place, into
// the batch, and drawn through it (shadow included) instead of by itself. A part that moves or
// goes is taken out again, and the batch rebuilt.
import * as THREE from 'three';
import { mergeGeometries } from 'three/examples/jsm/utils/BufferGeometryUtils.js';

const SETTLE_FRAMES = 30;

interface Part {
  matrix: THREE.Matrix4;
  still: number;
  frame: number;
}

export class StaticBatch {
  private readonly parts = new Map<THREE.Mesh, Part>();
  private baked = new Set<THREE.Mesh>();
  private mesh: THREE.Mesh | null = null;
  private frame = 0;

  constructor(private readonly scene: THREE.Scene, private readonly material: THREE.Material) {}

  // `meshes`: the parts shown this frame, their world matrices current.
  update(meshes: Iterable<THREE.Mesh>): void {
    this.frame++;
    let changed = false;
    for (const m of meshes) {
      let p = this.parts.get(m);
      if (!p) this.parts.set(m, (p = { matrix: m.matrixWorld.clone(), still: 0, frame: 0 }));
      p.frame = this.frame;
      if (p.matrix.equals(m.matrixWorld)) p.still++;
      else {
        p.matrix.copy(m.matrixWorld);
        p.still = 0;
        if (this.baked.has(m)) changed = true;
      }
      if (p.still === SETTLE_FRAMES) changed = true;
    }
    for (const [m, p] of this.parts)
      if (p.frame !== this.frame) {
        this.parts.delete(m);
        if (this.baked.has(m)) changed = true;
      }
    if (changed) this.rebuild();
    for (const [m, p] of this.parts) m.visible = !(this.baked.has(m) && p.still >= SETTLE_FRAMES);
  }

  private rebuild(): void {
    if (this.mesh) {
      this.scene.remove(this.mesh);
      this.mesh.geometry.dispose();
      this.mesh = null;
    }
    this.baked = new Set();
    const geos: THREE.BufferGeometry[] = [];
    for (const [m, p] of this.parts) {
      if (p.still < SETTLE_FRAMES) continue;
      geos.push(m.geometry.clone().applyMatrix4(p.matrix));
      this.baked.add(m);
    }
    if (!geos.length) return;
    const merged = mergeGeometries(geos, false);
    for (const g of geos) g.dispose();
    if (!merged) {
      this.baked.clear();
      return;
    }
    merged.computeBoundingSphere();
    const mesh = new THREE.Mesh(merged, this.material);
    mesh.castShadow = true;
    mesh.receiveShadow = true;
    mesh.name = 'still scenery';
    mesh.matrixAutoUpdate = false;
    this.scene.add(mesh);
    mesh.updateMatrixWorld();
    this.mesh = mesh;
  }
}
