// The fishing spot's models: the bridge's planks and posts, the fish of the school and their
// shadows, the hook with its float, the rod, the line, bubbles and the reef. Coordinates are
// three.js ones: the game's forward (+z) is -z here.
import * as THREE from 'three';
import { Kit, kitGeometry, shade } from './kit';
import type { Look } from './looks';

const flat = new THREE.MeshStandardMaterial({ vertexColors: true, flatShading: true, roughness: 0.8, metalness: 0 });
function kitMesh(key: string, build: (k: Kit) => void, shadow = true): THREE.Mesh {
  const m = new THREE.Mesh(kitGeometry(`fishing:${key}`, build), flat);
  m.castShadow = shadow;
  m.receiveShadow = true;
  return m;
}

// Deck boards with a darker seam every plank, or a round post.
export function bridgeLook(style: string, x: number, y: number, z: number): Look {
  if (style === 'post') {
    return { object: kitMesh(`post:${x}:${y}`, (k) => k.cylinder(x / 2, x / 2, y, 0x6b4a2b, [0, 0, 0], undefined, 6)), anim: 'none' };
  }
  return {
    object: kitMesh(`deck:${x}:${y}:${z}`, (k) => {
      const planks = Math.max(1, Math.round(x / 0.6));
      for (let i = 0; i < planks; i++) {
        const c = i % 2 ? 0x9a6b3f : 0xa8784a;
        k.box(x / planks - 0.05, y, z, c, [-x / 2 + (i + 0.5) * (x / planks), 0, 0]);
      }
      for (const side of [-1, 1]) k.box(x, 0.12, 0.14, 0x6b4a2b, [0, y / 2 + 0.5, side * (z / 2 - 0.07)]);
      for (let i = 0; i <= Math.floor(x / 2); i++)
        for (const side of [-1, 1]) k.box(0.12, 0.6, 0.12, 0x6b4a2b, [-x / 2 + i * 2 + 0.1, y / 2 + 0.25, side * (z / 2 - 0.07)]);
    }),
    anim: 'none',
  };
}

// A small low-poly fish: a faceted body, a forked tail and a fin, in its kind's colour, nose
// toward the game's forward.
export function fish(color: number, x: number, y: number, z: number): Look {
  const body = new THREE.Group();
  const dark = shade(color, 0.7);
  body.add(
    kitMesh(`fish:${color}:${x}:${y}:${z}`, (k) => {
      k.sphere(0.5, color, [0, 0, 0], [x, y, z * 0.8], 0);
      k.cone(y * 0.45, z * 0.35, dark, [0, 0, z * 0.5], [-Math.PI / 2, 0, 0], 4);
      k.cone(y * 0.18, y * 0.5, dark, [0, y * 0.45, 0.05 * z], [0, 0, 0], 3);
      const eye = Math.min(x, y) * 0.09;
      k.sphere(eye, 0x111111, [x * 0.4, y * 0.12, -z * 0.25], [1, 1, 1], 1);
      k.sphere(eye, 0x111111, [-x * 0.4, y * 0.12, -z * 0.25], [1, 1, 1], 1);
    }),
  );
  return { object: body, anim: 'fish', body };
}

export function fishShadow(x: number, y: number, z: number): Look {
  const m = new THREE.MeshBasicMaterial({ color: 0x123a4a, transparent: true, opacity: 0.45, depthWrite: false });
  const g = new THREE.SphereGeometry(0.5, 8, 4).scale(x, y, z);
  const body = new THREE.Mesh(g, m);
  return { object: body, anim: 'fish', body, fade: [m] };
}

// The float, red over white, with the hook hanging under it; it bobs on its own.
export function hook(x: number): Look {
  const body = new THREE.Group();
  body.add(
    kitMesh(`hook:${x}`, (k) => {
      k.sphere(x * 0.5, 0xe53935, [0, x * 0.25, 0], [1, 0.8, 1], 1);
      k.sphere(x * 0.5, 0xfafafa, [0, -x * 0.1, 0], [1, 0.7, 1], 1);
      k.cylinder(0.015, 0.015, x * 1.2, 0x9e9e9e, [0, -x * 0.8, 0], undefined, 4);
      k.add(new THREE.TorusGeometry(x * 0.22, 0.018, 4, 10, Math.PI * 1.3), 0x9e9e9e, [0, -x * 1.45, 0], [0, 0, Math.PI * 0.9]);
    }),
  );
  return { object: body, anim: 'bob', body };
}

export function fishingRod(x: number, y: number): Look {
  return {
    object: kitMesh(`rod:${x}:${y}`, (k) => {
      k.cylinder(x * 0.3, x * 0.6, y, 0x7a4a22, [0, 0, 0], undefined, 5);
      k.cylinder(x * 0.9, x * 0.9, y * 0.18, 0x3b2a1a, [0, -y * 0.32, 0], undefined, 6);
      k.cylinder(x * 1.4, x * 1.4, x * 0.8, 0xb0bec5, [x * 0.8, -y * 0.22, 0], [0, 0, Math.PI / 2], 8);
    }),
    anim: 'none',
  };
}

// A line renderable: a thin stroke one unit long along z, stretched by the object's scale.
export function lineStroke(color: number, x: number): Look {
  const m = new THREE.MeshBasicMaterial({ color });
  const g = new THREE.CylinderGeometry(x / 2, x / 2, 1, 5, 1, true).rotateX(Math.PI / 2);
  const body = new THREE.Mesh(g, m);
  return { object: body, anim: 'none', fade: [m] };
}

// Bubbles: a loose column rising (the hook's trail) or a patch on the surface.
export function bubbles(style: string, color: number, x: number, y: number, z: number): Look {
  const body = new THREE.Group();
  const m = new THREE.MeshStandardMaterial({ color, transparent: true, opacity: 0.7, roughness: 0.1, depthWrite: false });
  const rising = style.includes('rising');
  const n = rising ? 9 : 14;
  for (let i = 0; i < n; i++) {
    const r = (rising ? 0.05 : 0.07) + ((i * 37) % 7) * 0.012;
    const b = new THREE.Mesh(new THREE.IcosahedronGeometry(r, 1), m);
    const a = i * 2.399;
    const rad = ((i * 53) % 10) / 10;
    b.position.set(Math.cos(a) * rad * x * 0.5, rising ? (i / n) * y : ((i * 17) % 5) * 0.02, Math.sin(a) * rad * z * 0.5);
    b.userData.base = b.position.clone();
    b.userData.phase = i * 0.7;
    body.add(b);
  }
  body.userData.height = rising ? y : 0.15;
  body.userData.rising = rising;
  return { object: body, anim: 'bubbles', body, fade: [m] };
}

export function reef(color: number, x: number, y: number, z: number): Look {
  return {
    object: kitMesh(`reef:${color}:${x}:${y}:${z}`, (k) => {
      k.sphere(0.5, color, [0, 0, 0], [x, y, z], 0);
      k.sphere(0.32, shade(color, 0.85), [x * 0.35, -y * 0.1, z * 0.2], [x, y, z], 0);
      k.cone(0.08, 0.5, 0x2e7d32, [-x * 0.2, y * 0.5, 0], undefined, 4);
      k.cone(0.06, 0.4, 0x388e3c, [x * 0.1, y * 0.45, z * 0.2], undefined, 4);
    }),
    anim: 'none',
  };
}

// Tail wag for fish, the float's bob, bubbles that rise and start again.
export function animateFishing(anim: string, b: THREE.Object3D, t: number, seed: number, speed: number): boolean {
  switch (anim) {
    case 'fish':
      b.rotation.y = Math.sin(t * (6 + speed * 4) + seed * 9) * 0.22;
      return true;
    case 'bob':
      b.position.y = Math.sin(t * 2.6 + seed * 4) * 0.05;
      return true;
    case 'bubbles': {
      const h = (b.userData.height as number) ?? 1;
      const rising = b.userData.rising as boolean;
      for (const p of b.children) {
        const base = p.userData.base as THREE.Vector3;
        const ph = p.userData.phase as number;
        if (rising) {
          p.position.y = (base.y + t * 0.6 + ph * 0.1) % h;
          p.position.x = base.x + Math.sin(t * 3 + ph) * 0.04;
        } else {
          const k = (t * 0.5 + ph * 0.13) % 1;
          p.position.y = base.y + k * 0.1;
          p.scale.setScalar(0.6 + Math.sin(k * Math.PI) * 0.8);
        }
      }
      return true;
    }
    default:
      return false;
  }
}
