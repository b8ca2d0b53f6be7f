// Draws the game's `scene` list with three.js. Objects are kept by id and only their transforms
// change from frame to frame; a mesh is rebuilt only when its look (shape, size, colour) does.
import * as THREE from 'three';

export interface SceneObject {
  id: number;
  name: string;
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
}

interface Entry {
  root: THREE.Object3D;
  look: string;
  seen: number;
}

const SKY = 0x9ad8ff;

export class SceneView {
  readonly renderer: THREE.WebGLRenderer;
  readonly scene = new THREE.Scene();
  readonly camera: THREE.PerspectiveCamera;
  private readonly entries = new Map<number, Entry>();
  private readonly geometries = new Map<string, THREE.BufferGeometry>();
  private readonly materials = new Map<string, THREE.Material>();
  private readonly labels = new Map<string, THREE.SpriteMaterial>();
  private generation = 0;

  constructor(canvas: HTMLCanvasElement) {
    this.renderer = new THREE.WebGLRenderer({ canvas, antialias: true, powerPreference: 'high-performance' });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    this.renderer.shadowMap.enabled = true;
    this.renderer.shadowMap.type = THREE.PCFSoftShadowMap;
    this.renderer.outputColorSpace = THREE.SRGBColorSpace;

    this.scene.background = new THREE.Color(SKY);
    this.scene.fog = new THREE.Fog(SKY, 60, 160);

    const hemi = new THREE.HemisphereLight(0xdff4ff, 0x5d7a3c, 1.4);
    this.scene.add(hemi);
    const sun = new THREE.DirectionalLight(0xfff4e0, 2.2);
    sun.position.set(18, 30, 12);
    sun.castShadow = true;
    sun.shadow.mapSize.set(1024, 1024);
    const s = sun.shadow.camera;
    s.left = -40;
    s.right = 40;
    s.top = 40;
    s.bottom = -40;
    s.near = 1;
    s.far = 100;
    sun.shadow.bias = -0.0005;
    this.scene.add(sun);
    this.scene.add(sun.target);

    // A fixed three-quarter view of the origin until the camera follows the game's rig.
    this.camera = new THREE.PerspectiveCamera(55, 1, 0.1, 400);
    this.camera.position.set(14, 16, 20);
    this.camera.lookAt(0, 0, 0);
  }

  resize(cssWidth: number, cssHeight: number): void {
    this.renderer.setSize(cssWidth, cssHeight, false);
    this.camera.aspect = cssWidth / Math.max(cssHeight, 1);
    this.camera.updateProjectionMatrix();
  }

  get objectCount(): number {
    return this.entries.size;
  }

  update(objects: SceneObject[]): void {
    const gen = ++this.generation;
    for (const o of objects) {
      const look = lookKey(o);
      let e = this.entries.get(o.id);
      if (e && e.look !== look) {
        this.scene.remove(e.root);
        e = undefined;
      }
      if (!e) {
        e = { root: this.build(o), look, seen: gen };
        e.root.name = o.name;
        this.entries.set(o.id, e);
        this.scene.add(e.root);
      }
      e.seen = gen;
      e.root.position.set(o.position[0], o.position[1], o.position[2]);
      e.root.quaternion.set(o.rotation[0], o.rotation[1], o.rotation[2], o.rotation[3]);
      e.root.scale.set(nz(o.scale[0]), nz(o.scale[1]), nz(o.scale[2]));
    }
    for (const [id, e] of this.entries) {
      if (e.seen !== gen) {
        this.scene.remove(e.root);
        this.entries.delete(id);
      }
    }
  }

  render(): void {
    this.renderer.render(this.scene, this.camera);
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

  private build(o: SceneObject): THREE.Object3D {
    const root = new THREE.Group();
    let part: THREE.Object3D;
    if (o.shape === 'label') {
      part = this.label(o);
    } else {
      const mesh = new THREE.Mesh(this.geometry(o.shape, o.size), this.material(o));
      const flat = o.shape === 'plane' || (o.size[1] < 0.05 * Math.max(o.size[0], o.size[2]));
      mesh.castShadow = !flat && (o.opacity ?? 1) > 0.5;
      mesh.receiveShadow = true;
      part = mesh;
    }
    part.position.set(o.offset[0], o.offset[1], o.offset[2]);
    root.add(part);
    return root;
  }

  private geometry(shape: string, size: [number, number, number]): THREE.BufferGeometry {
    const [x, y, z] = size.map(nz) as [number, number, number];
    const key = `${shape}:${x}:${y}:${z}`;
    let g = this.geometries.get(key);
    if (g) return g;
    switch (shape) {
      case 'sphere':
        g = new THREE.SphereGeometry(0.5, 24, 16).scale(x, y, z);
        break;
      case 'cylinder':
        g = new THREE.CylinderGeometry(0.5, 0.5, 1, 24).scale(x, y, z);
        break;
      case 'capsule': {
        const r = Math.min(x, z) / 2;
        g = new THREE.CapsuleGeometry(r, Math.max(y - 2 * r, 0), 6, 16).scale(x / (2 * r), 1, z / (2 * r));
        break;
      }
      case 'cone':
        g = new THREE.ConeGeometry(0.5, 1, 24).scale(x, y, z);
        break;
      case 'plane':
        g = new THREE.PlaneGeometry(x, z).rotateX(-Math.PI / 2);
        break;
      case 'blob':
        g = blobGeometry().scale(x, y, z);
        break;
      case 'crystal':
        g = new THREE.OctahedronGeometry(0.5).scale(x, y, z);
        break;
      case 'ring':
        // flat however tall its box: a ring's thickness follows its width
        g = new THREE.TorusGeometry(0.42, 0.08, 10, 32).rotateX(Math.PI / 2).scale(x, Math.min(y, 0.16 * Math.min(x, z)) / 0.16, z);
        break;
      default:
        g = new THREE.BoxGeometry(x, y, z);
    }
    this.geometries.set(key, g);
    return g;
  }

  private material(o: SceneObject): THREE.Material {
    const opacity = o.opacity ?? 1;
    const style = o.style ?? '';
    const key = `${o.color}:${opacity}:${style}:${o.shape}`;
    let m = this.materials.get(key);
    if (m) return m;
    const mat = new THREE.MeshStandardMaterial({ color: o.color, roughness: 0.8, metalness: 0 });
    if (opacity < 1) {
      mat.transparent = true;
      mat.opacity = opacity;
      mat.depthWrite = opacity > 0.6;
    }
    if (o.shape === 'crystal') mat.flatShading = true;
    if (/glossy|slime/.test(style) || o.shape === 'blob') mat.roughness = 0.35;
    if (/water/.test(style)) {
      mat.roughness = 0.15;
      mat.metalness = 0.1;
      if (opacity >= 1) {
        mat.transparent = true;
        mat.opacity = 0.85;
      }
    }
    if (/glow|emissive|light/.test(style)) {
      mat.emissive = new THREE.Color(o.color);
      mat.emissiveIntensity = 0.6;
    }
    if (o.shape === 'plane') mat.side = THREE.DoubleSide;
    this.materials.set(key, mat);
    return mat;
  }

  private label(o: SceneObject): THREE.Object3D {
    const text = o.text ?? '';
    const key = `${text}:${o.color}`;
    let mat = this.labels.get(key);
    if (!mat) {
      const canvas = document.createElement('canvas');
      const ctx = canvas.getContext('2d')!;
      const font = 'bold 48px system-ui, sans-serif';
      ctx.font = font;
      canvas.width = Math.max(8, Math.ceil(ctx.measureText(text).width) + 24);
      canvas.height = 64;
      ctx.font = font;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.lineWidth = 8;
      ctx.strokeStyle = 'rgba(0,0,0,0.6)';
      ctx.strokeText(text, canvas.width / 2, 34);
      ctx.fillStyle = '#' + o.color.toString(16).padStart(6, '0');
      ctx.fillText(text, canvas.width / 2, 34);
      const tex = new THREE.CanvasTexture(canvas);
      tex.colorSpace = THREE.SRGBColorSpace;
      mat = new THREE.SpriteMaterial({ map: tex, transparent: true, depthWrite: false, opacity: o.opacity ?? 1 });
      this.labels.set(key, mat);
    }
    const sprite = new THREE.Sprite(mat);
    const img = mat.map!.image as HTMLCanvasElement;
    const height = nz(o.size[1]);
    sprite.scale.set((height * img.width) / img.height, height, 1);
    return sprite;
  }
}

function nz(v: number): number {
  return Number.isFinite(v) && Math.abs(v) > 1e-6 ? v : 1e-6;
}

function lookKey(o: SceneObject): string {
  return [o.shape, o.color, o.size.join(','), o.offset.join(','), o.opacity ?? 1, o.style ?? '', o.text ?? ''].join('|');
}

// A slime: a sphere with a flattened underside so it sits on the ground.
function blobGeometry(): THREE.BufferGeometry {
  const g = new THREE.SphereGeometry(0.5, 24, 16);
  const p = g.attributes.position as THREE.BufferAttribute;
  for (let i = 0; i < p.count; i++) {
    const y = p.getY(i);
    const flat = y < -0.2 ? -0.2 + (y + 0.2) * 0.35 : y;
    // back into the unit extent, centred like the other shapes
    p.setY(i, (flat + 0.305) / 0.805 - 0.5);
  }
  g.computeVertexNormals();
  return g;
}
