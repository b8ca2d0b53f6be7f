// The minimap's overhead view. While the game's map panel is open, the scene is drawn once more
// from the game's map camera (orthographic, looking straight down) into the panel's view box.
// The map's own tiles and markers float above the island where only this camera sees them.
import { Answer } from './bridge';
import { SceneView } from './sceneView';

const VIEW = '[data-path="PlayCanvas/minimapPanel/view"]';

interface MapState {
  open: boolean;
  camera: [number, number, number];
  orthographicSize: number;
}

export class OverheadMap {
  private canvas: HTMLCanvasElement | null = null;
  // frames drawn since the page started (tests read it through window.mirelot)
  drawn = 0;

  constructor(
    private readonly view: SceneView,
    private readonly exec: (command: object) => Answer,
  ) {}

  // Called before the main view is drawn: the map borrows a corner of the canvas for a moment.
  // True when it did, so the main view must be drawn over that corner again.
  draw(): boolean {
    const host = document.querySelector<HTMLElement>(VIEW);
    if (!host || host.clientWidth < 2 || host.clientHeight < 2) return false;
    const answer = this.exec({ cmd: 'get', path: 'minimap' });
    const m = answer.ok ? (answer.value as MapState | null) : null;
    if (!m || !m.open) return false;
    if (!this.canvas || this.canvas.parentElement !== host) {
      this.canvas = document.createElement('canvas');
      this.canvas.className = 'overhead-map';
      Object.assign(this.canvas.style, { position: 'absolute', inset: '0', width: '100%', height: '100%', borderRadius: 'inherit' });
      host.appendChild(this.canvas);
    }
    const [sx, sy, sw, sh] = this.view.renderOverhead(m.camera[0], m.camera[1], m.camera[2], m.orthographicSize, host.clientWidth, host.clientHeight);
    if (this.canvas.width !== sw || this.canvas.height !== sh) {
      this.canvas.width = sw;
      this.canvas.height = sh;
    }
    this.canvas.getContext('2d')?.drawImage(this.view.renderer.domElement, sx, sy, sw, sh, 0, 0, sw, sh);
    this.drawn++;
    return true;
  }
}
