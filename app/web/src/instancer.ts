// Many copies of one model in one draw call: the meshes of the kinds the game shows by the dozen
// (plorts, slimes, fences, plots, fish) that share a geometry and a material are drawn through
// an InstancedMesh of their group, each copy at its own world matrix, and their own meshes are
// hidden. The groups are found anew every frame, so copies that come, go, move or change their
// material (a faded building) need nothing else.
import * as THREE from 'three';

// The look kinds whose meshes are drawn this way (their programs are precompiled instanced too).
export const INSTANCED: ReadonlySet<string> = new Set([
  'plort', 'gem', 'coin', 'egg', 'bigEgg', 'carrot', 'fence', 'corralFloor', 'island', 'plotOutline', 'bridge', 'fish',
  'fishShadow', 'reef', 'board', 'fog', 'slime', 'rockSlime', 'rockSlimeEmpty', 'bunnySlime', 'fireflySlime', 'giftSlime', 'mapTile', 'mapPlort',
]);

const MIN_COPIES = 2;
const HIDDEN = 'instancedAway';

interface Group {
  mesh: THREE.InstancedMesh;
  capacity: number;
  frame: number;
}

export class Instancer {
  private readonly groups = new Map<string, Group>();
  private readonly byKey = new Map<string, THREE.Mesh[]>();
  private frame = 0;

  constructor(private readonly scene: THREE.Scene) {}

  // Marks the meshes of an object of an instanced kind as copies to gather.
  static mark(object: THREE.Object3D): void {
    object.traverse((c) => {
      const m = c as THREE.Mesh;
      if (m.isMesh && !(m as THREE.InstancedMesh).isInstancedMesh && !Array.isArray(m.material)) m.userData.instance = true;
    });
  }

  // `roots`: the drawn objects; their world matrices must be current.
  update(roots: Iterable<THREE.Object3D>): void {
    this.frame++;
    for (const list of this.byKey.values()) list.length = 0;
    for (const root of roots) {
      if (!root.visible) continue;
      root.traverse((c) => {
        const m = c as THREE.Mesh;
        if (!m.userData.instance) return;
        // hidden by its look (not by this): not drawn at all
        if (!m.visible && !m.userData[HIDDEN]) return;
        if (!parentsShown(m, root)) return;
        const mat = m.material as THREE.Material;
        const key = `${m.geometry.id}:${mat.id}:${m.castShadow ? 1 : 0}${m.receiveShadow ? 1 : 0}:${m.layers.mask}:${m.renderOrder}`;
        let list = this.byKey.get(key);
        if (!list) this.byKey.set(key, (list = []));
        list.push(m);
      });
    }
    for (const [key, list] of this.byKey) {
      if (list.length < MIN_COPIES) {
        for (const m of list) show(m);
        if (list.length === 0) this.byKey.delete(key);
        continue;
      }
      const g = this.group(key, list[0], list.length);
      for (let i = 0; i < list.length; i++) {
        const m = list[i];
        g.mesh.setMatrixAt(i, m.matrixWorld);
        if (m.visible) {
          m.visible = false;
          m.userData[HIDDEN] = true;
        }
      }
      g.mesh.count = list.length;
      g.mesh.instanceMatrix.needsUpdate = true;
      g.mesh.computeBoundingSphere();
      g.mesh.visible = true;
      g.frame = this.frame;
    }
    for (const [key, g] of this.groups) {
      if (g.frame === this.frame) continue;
      g.mesh.visible = false;
      // a group unused for a while goes (its program stays: the precompiled models hold it)
      if (this.frame - g.frame > 600) {
        this.scene.remove(g.mesh);
        g.mesh.dispose();
        this.groups.delete(key);
      }
    }
  }

  private group(key: string, like: THREE.Mesh, n: number): Group {
    let g = this.groups.get(key);
    if (g && g.capacity >= n) return g;
    if (g) {
      this.scene.remove(g.mesh);
      g.mesh.dispose();
    }
    let capacity = 8;
    while (capacity < n) capacity *= 2;
    const mesh = new THREE.InstancedMesh(like.geometry, like.material as THREE.Material, capacity);
    mesh.castShadow = like.castShadow;
    mesh.receiveShadow = like.receiveShadow;
    mesh.layers.mask = like.layers.mask;
    mesh.renderOrder = like.renderOrder;
    mesh.name = 'instances';
    this.scene.add(mesh);
    g = { mesh, capacity, frame: this.frame };
    this.groups.set(key, g);
    return g;
  }
}

function show(m: THREE.Mesh): void {
  if (m.userData[HIDDEN]) {
    m.visible = true;
    delete m.userData[HIDDEN];
  }
}

function parentsShown(m: THREE.Object3D, root: THREE.Object3D): boolean {
  for (let p = m.parent; p && p !== root; p = p.parent) if (!p.visible) return false;
  return true;
}
