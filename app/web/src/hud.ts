// The HUD as DOM boxes, built from the game's `ui` widget dump. The game owns layout and hit
// testing; the page only shows the boxes and their texts, so pointer input goes to the game.
//
// Expected answer: { ok, screen: [w, h], widgets: [{ path, type, rect: [x, y, w, h], text?,
// visible?/active?, alpha?, color?, interactable? }] } with rects in screen pixels from the
// top-left. A tree ({ root: { ..., children: [...] } }) and {x, y, width, height} rects are
// read too.

export interface Widget {
  path?: string;
  name?: string;
  type?: string;
  kind?: string;
  rect?: number[] | { x: number; y: number; width?: number; height?: number; w?: number; h?: number };
  x?: number;
  y?: number;
  width?: number;
  height?: number;
  text?: string;
  visible?: boolean;
  active?: boolean;
  alpha?: number;
  color?: number | string;
  interactable?: boolean;
  children?: Widget[];
}

export interface UiDump {
  ok: boolean;
  screen?: number[];
  referenceResolution?: number[];
  widgets?: Widget[];
  root?: Widget;
}

interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export class Hud {
  private readonly nodes = new Map<string, HTMLDivElement>();
  private available: boolean | null = null;

  constructor(private readonly layer: HTMLElement) {}

  // Whether the game has a widget tree at all; found out on the first update.
  get enabled(): boolean {
    return this.available !== false;
  }

  get widgetCount(): number {
    return this.nodes.size;
  }

  // screenW/H: the size, in the game's pixels, of the screen the layer covers.
  update(dump: UiDump | null, screenW: number, screenH: number): void {
    if (!dump || !dump.ok) {
      if (this.available === null) this.available = false;
      return;
    }
    this.available = true;
    const space = dump.screen ?? [screenW, screenH];
    const sx = this.layer.clientWidth / (space[0] || screenW);
    const sy = this.layer.clientHeight / (space[1] || screenH);
    const list: Widget[] = dump.widgets ? dump.widgets : dump.root ? flatten(dump.root, '') : [];
    const seen = new Set<string>();
    list.forEach((w, i) => {
      const key = w.path ?? w.name ?? `#${i}`;
      const box = rectOf(w);
      if (!box || w.visible === false || w.active === false) return;
      seen.add(key);
      let el = this.nodes.get(key);
      if (!el) {
        el = document.createElement('div');
        el.className = `widget widget-${(w.type ?? w.kind ?? 'rect').toLowerCase()}`;
        el.dataset.path = key;
        this.nodes.set(key, el);
        this.layer.appendChild(el);
      }
      el.style.transform = `translate(${box.x * sx}px, ${box.y * sy}px)`;
      el.style.width = `${box.w * sx}px`;
      el.style.height = `${box.h * sy}px`;
      el.style.opacity = String(w.alpha ?? 1);
      el.style.fontSize = `${Math.max(10, Math.min(box.h * sy * 0.55, 28))}px`;
      if (w.color !== undefined) el.style.color = typeof w.color === 'number' ? '#' + w.color.toString(16).padStart(6, '0') : w.color;
      el.classList.toggle('disabled', w.interactable === false);
      const text = w.text ?? '';
      if (el.textContent !== text) el.textContent = text;
    });
    for (const [key, el] of this.nodes) {
      if (!seen.has(key)) {
        el.remove();
        this.nodes.delete(key);
      }
    }
  }
}

function flatten(w: Widget, parent: string): Widget[] {
  const path = w.path ?? (parent ? `${parent}/${w.name ?? ''}` : w.name ?? '');
  if (w.visible === false || w.active === false) return [];
  const out: Widget[] = [{ ...w, path }];
  for (const c of w.children ?? []) out.push(...flatten(c, path));
  return out;
}

function rectOf(w: Widget): Box | null {
  const r = w.rect;
  if (Array.isArray(r) && r.length >= 4) return { x: r[0], y: r[1], w: r[2], h: r[3] };
  if (r && !Array.isArray(r)) return { x: r.x, y: r.y, w: r.width ?? r.w ?? 0, h: r.height ?? r.h ?? 0 };
  if (w.x !== undefined && w.y !== undefined) return { x: w.x, y: w.y, w: w.width ?? 0, h: w.height ?? 0 };
  return null;
}
