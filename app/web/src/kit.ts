// Low-poly props made of primitives merged into one vertex-coloured geometry: one draw call per
// building, flat shaded like the rest of the island.
import * as THREE from 'three';
import { mergeGeometries } from 'three/examples/jsm/utils/BufferGeometryUtils.js';

export type V3 = [number, number, number];

const tmpQ = new THREE.Quaternion();
const tmpE = new THREE.Euler();

export class Kit {
  private readonly parts: THREE.BufferGeometry[] = [];

  add(g: THREE.BufferGeometry, color: number, at: V3 = [0, 0, 0], rot: V3 = [0, 0, 0], scale: V3 = [1, 1, 1]): this {
    const geo = g.index ? g.toNonIndexed() : g.clone();
    g.dispose();
    for (const name of Object.keys(geo.attributes)) if (name !== 'position' && name !== 'normal') geo.deleteAttribute(name);
    tmpQ.setFromEuler(tmpE.set(rot[0], rot[1], rot[2]));
    geo.applyMatrix4(new THREE.Matrix4().compose(new THREE.Vector3(...at), tmpQ, new THREE.Vector3(...scale)));
    const c = new THREE.Color(color);
    const n = geo.attributes.position.count;
    const cols = new Float32Array(n * 3);
    for (let i = 0; i < n; i++) {
      cols[i * 3] = c.r;
      cols[i * 3 + 1] = c.g;
      cols[i * 3 + 2] = c.b;
    }
    geo.setAttribute('color', new THREE.BufferAttribute(cols, 3));
    this.parts.push(geo);
    return this;
  }

  box(w: number, h: number, d: number, color: number, at: V3 = [0, 0, 0], rot?: V3): this {
    return this.add(new THREE.BoxGeometry(w, h, d), color, at, rot);
  }

  // A prism roof: a triangle of width w and height h swept along depth d.
  gable(w: number, h: number, d: number, color: number, at: V3 = [0, 0, 0], rot?: V3): this {
    const s = new THREE.Shape();
    s.moveTo(-w / 2, 0);
    s.lineTo(w / 2, 0);
    s.lineTo(0, h);
    s.closePath();
    const g = new THREE.ExtrudeGeometry(s, { depth: d, bevelEnabled: false });
    g.translate(0, 0, -d / 2);
    return this.add(g, color, at, rot);
  }

  cylinder(rTop: number, rBottom: number, h: number, color: number, at: V3 = [0, 0, 0], rot?: V3, seg = 8): this {
    return this.add(new THREE.CylinderGeometry(rTop, rBottom, h, seg), color, at, rot);
  }

  sphere(r: number, color: number, at: V3 = [0, 0, 0], scale: V3 = [1, 1, 1], detail = 1): this {
    return this.add(new THREE.IcosahedronGeometry(r, detail), color, at, [0, 0, 0], scale);
  }

  cone(r: number, h: number, color: number, at: V3 = [0, 0, 0], rot?: V3, seg = 7): this {
    return this.add(new THREE.ConeGeometry(r, h, seg), color, at, rot);
  }

  get empty(): boolean {
    return this.parts.length === 0;
  }

  geometry(): THREE.BufferGeometry {
    const g = mergeGeometries(this.parts, false) ?? new THREE.BufferGeometry();
    for (const p of this.parts) p.dispose();
    this.parts.length = 0;
    g.computeBoundingSphere();
    return g;
  }
}

const built = new Map<string, THREE.BufferGeometry>();

// The merged geometry of a prop, built once per key and shared by every model that uses it.
export function kitGeometry(key: string, build: (k: Kit) => void): THREE.BufferGeometry {
  let g = built.get(key);
  if (!g) {
    const k = new Kit();
    build(k);
    g = k.geometry();
    built.set(key, g);
  }
  return g;
}

// A cheap, stable hash of a position: the same plot always gets the same flowers.
export function hash(x: number, y: number, salt = 0): number {
  let h = Math.imul(Math.round(x * 10) ^ 0x9e3779b1, 0x85ebca6b) ^ Math.imul(Math.round(y * 10) + salt * 7919, 0xc2b2ae35);
  h ^= h >>> 15;
  h = Math.imul(h, 0x2c1b3c6d);
  h ^= h >>> 12;
  return (h >>> 0) / 4294967296;
}

export function shade(color: number, f: number): number {
  const c = new THREE.Color(color);
  c.multiplyScalar(f);
  return c.getHex();
}

export function mix(a: number, b: number, t: number): number {
  return new THREE.Color(a).lerp(new THREE.Color(b), t).getHex();
}
