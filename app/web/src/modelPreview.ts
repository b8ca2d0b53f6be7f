// The HUD's model views (the shop's character, the pet, the chest): a second small renderer draws
// the model the game names into each shown ModelView box, turning slowly. The game decides what
// is shown; the page only draws it.
import * as THREE from 'three';
import { buildLook, LookInput } from './looks';
import { newestProgram, stagingGroup } from './precompile';

// The look as the game's ModelView widget describes it (the dump's fields, kept on the box).
export interface PreviewLook {
  model: string;
  look: string;
  shape: string;
  lookColor: number;
  size: [number, number, number];
  style: string;
}

const TURN_PER_SECOND = 0.6; // radians
// The look kinds the game's model views show: outfits, the pet, the event's boss.
const PREVIEWED: ReadonlySet<string> = new Set(['player', 'fairy', 'slimeBoss']);

export class ModelPreview {
  private renderer: THREE.WebGLRenderer | null = null;
  private readonly scene = new THREE.Scene();
  private readonly camera = new THREE.PerspectiveCamera(30, 1, 0.05, 100);
  private readonly built = new Map<string, THREE.Object3D>();
  private readonly start = performance.now();
  drawn = 0;

  private staging: THREE.Group | null = null;

  // The newest program's id: it moves whenever a program is linked.
  get programId(): number {
    return newestProgram(this.renderer);
  }

  // Hands the programs of the kinds the game shows in model views (under this view's lights) to
  // the GPU behind the loading screen, so a panel with a model opens without a stall. The models
  // stay (they hold the programs).
  precompile(): void {
    const r = this.make();
    this.staging = stagingGroup(PREVIEWED);
    r.compile(this.staging, this.camera, this.scene);
  }

  private make(): THREE.WebGLRenderer {
    if (!this.renderer) {
      this.renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true, preserveDrawingBuffer: true });
      this.renderer.outputColorSpace = THREE.SRGBColorSpace;
      this.renderer.setClearColor(0x000000, 0);
    }
    return this.renderer;
  }

  constructor(private readonly layer: HTMLElement) {
    this.scene.add(new THREE.HemisphereLight(0xffffff, 0x8a7a60, 2.2));
    const sun = new THREE.DirectionalLight(0xffffff, 2.4);
    sun.position.set(2, 4, -3);
    this.scene.add(sun);
  }

  // Draws every shown model view box of the HUD layer.
  draw(): void {
    const boxes = this.layer.querySelectorAll<HTMLDivElement>('[data-kind="ModelView"][data-look]');
    for (const box of boxes) {
      const w = box.clientWidth;
      const h = box.clientHeight;
      if (w < 4 || h < 4) continue;
      let look: PreviewLook;
      try {
        look = JSON.parse(box.dataset.look ?? '') as PreviewLook;
      } catch {
        continue;
      }
      if (!look.model) continue;
      this.render(look, box, w, h);
    }
  }

  private render(look: PreviewLook, box: HTMLDivElement, w: number, h: number): void {
    const dpr = Math.min(window.devicePixelRatio || 1, 2);
    const r = this.make();
    const pw = Math.round(w * dpr);
    const ph = Math.round(h * dpr);
    if (r.domElement.width !== pw || r.domElement.height !== ph) r.setSize(pw, ph, false);

    const object = this.model(look);
    this.scene.add(object);
    object.rotation.y = Math.PI + ((performance.now() - this.start) / 1000) * TURN_PER_SECOND;
    // Frame the model: its bounds fill most of the box, seen a little from above and the front.
    const bounds = new THREE.Box3().setFromObject(object);
    const centre = bounds.getCenter(new THREE.Vector3());
    const extent = bounds.getSize(new THREE.Vector3());
    const radius = Math.max(extent.x, extent.y, extent.z, 0.1) * 0.6;
    this.camera.aspect = w / h;
    const fit = radius / Math.sin(THREE.MathUtils.degToRad(this.camera.fov / 2)) / Math.min(1, this.camera.aspect);
    this.camera.position.set(centre.x, centre.y + radius * 0.5, centre.z - fit);
    this.camera.lookAt(centre);
    this.camera.updateProjectionMatrix();
    r.render(this.scene, this.camera);
    this.scene.remove(object);

    let canvas = box.querySelector('canvas');
    if (!canvas) {
      canvas = document.createElement('canvas');
      canvas.className = 'model-view';
      box.appendChild(canvas);
    }
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
    }
    const g = canvas.getContext('2d');
    if (!g) return;
    g.clearRect(0, 0, pw, ph);
    g.drawImage(r.domElement, 0, 0);
    this.drawn++;
  }

  private model(look: PreviewLook): THREE.Object3D {
    const key = `${look.model}|${look.look}|${look.shape}|${look.lookColor}|${look.size.join(',')}|${look.style}`;
    let o = this.built.get(key);
    if (!o) {
      const input: LookInput = {
        look: look.look,
        shape: look.shape,
        color: look.lookColor,
        size: look.size,
        opacity: 1,
        text: '',
        style: look.style,
      };
      o = buildLook(input).object;
      this.built.set(key, o);
    }
    return o;
  }
}
