// The reward pieces that fly across the screen into the HUD counters (a mission's coins and gems,
// the free chest's coins). The game moves them and lists them after each frame's records; the
// page only draws each one as a pooled box over the HUD.
import { FrameData, FRAME_HEADER, PIECE_WORDS, RECORD_WORDS } from './bridge';
import { iconFor } from './icons';

// A counter icon's side in the HUD's screen pixels: a piece of scale 1 is that big.
const ICON = 84;
const SPRITES = ['coin_icon', 'gem_icon'];

export class FlyingPieces {
  private readonly boxes: HTMLDivElement[] = [];
  private shown = 0;
  // pieces drawn by the last update, and updates that drew any
  drawn = 0;
  framesWithPieces = 0;

  constructor(private readonly layer: HTMLElement) {}

  // `screen` is the space the pieces' positions are in (the `ui` dump's screen).
  update(f: FrameData, screen: [number, number]): void {
    const n = Math.max(0, f.pieces);
    const sx = this.layer.clientWidth / Math.max(screen[0], 1);
    const sy = this.layer.clientHeight / Math.max(screen[1], 1);
    const at = f.base + FRAME_HEADER + f.count * RECORD_WORDS;
    for (let i = 0; i < n; i++) {
      const p = at + i * PIECE_WORDS;
      const kind = String(f.ints[p]);
      const el = this.box(i);
      if (el.dataset.kind !== kind) {
        el.dataset.kind = kind;
        el.style.backgroundImage = iconFor(SPRITES[Number(kind)] ?? SPRITES[0]) ?? 'none';
      }
      const size = ICON * Math.max(0, f.floats[p + 3]);
      el.style.width = `${size * sx}px`;
      el.style.height = `${size * sy}px`;
      el.style.transform = `translate3d(${(f.floats[p + 1] - size / 2) * sx}px, ${(f.floats[p + 2] - size / 2) * sy}px, 0)`;
      if (el.hidden) el.hidden = false;
    }
    for (let i = n; i < this.shown; i++) this.boxes[i].hidden = true;
    this.shown = n;
    this.drawn = n;
    if (n > 0) this.framesWithPieces++;
  }

  private box(i: number): HTMLDivElement {
    let el = this.boxes[i];
    if (!el) {
      el = document.createElement('div');
      el.className = 'flying-piece';
      const s = el.style;
      s.position = 'absolute';
      s.left = '0';
      s.top = '0';
      s.pointerEvents = 'none';
      s.zIndex = '100000'; // over every panel: the pieces leave an open panel for the counters
      s.backgroundRepeat = 'no-repeat';
      s.backgroundPosition = 'center';
      s.backgroundSize = 'contain';
      s.willChange = 'transform';
      s.filter = 'drop-shadow(0 2px 1px rgba(20,20,50,.35))';
      this.boxes[i] = el;
      this.layer.appendChild(el);
    }
    return el;
  }
}
