// The HUD as DOM boxes, built from the game's `ui` dump. The game owns layout and hit testing;
// the page only shows the boxes and their texts, and pointer input goes to the game.
//
// The dump: { ok, screen: [w, h], root: { kind: "Screen", children: [canvas nodes] } }, each node
// { name, kind, path, rect: [x, y, w, h] in screen pixels (y down from the top-left), alpha (with
// its parents'), active?, interactable?, text?, fontSize?, color? "#rrggbbaa", alignment?,
// sprite?, fill?, fillMethod?, pressed?, children? }.

export interface Widget {
  name?: string;
  kind?: string;
  path?: string;
  rect?: number[];
  alpha?: number;
  active?: boolean;
  interactable?: boolean;
  text?: string;
  fontSize?: number;
  color?: string;
  alignment?: string;
  sprite?: string;
  fill?: number;
  fillMethod?: string;
  pressed?: boolean;
  children?: Widget[];
}

export interface UiDump {
  ok: boolean;
  screen?: number[];
  root?: Widget;
}

// The layout's reference screen: font sizes are in its units.
const REFERENCE = [1080, 1920];
const FILLED = new Set(['Image', 'Button', 'Toggle', 'Slider', 'ScrollView', 'InputField', 'Joystick']);

export class Hud {
  private readonly nodes = new Map<string, HTMLDivElement>();
  private available: boolean | null = null;
  private joystick = false;

  constructor(private readonly layer: HTMLElement) {}

  // Whether the game has a widget tree at all; found out on the first update.
  get enabled(): boolean {
    return this.available !== false;
  }

  get widgetCount(): number {
    return this.nodes.size;
  }

  // Whether the game shows its own on-screen stick (then the page's stays hidden).
  get hasJoystick(): boolean {
    return this.joystick;
  }

  update(dump: UiDump | null, fallbackScreen: [number, number]): void {
    if (!dump || !dump.ok || !dump.root) {
      if (this.available === null) this.available = false;
      return;
    }
    this.available = true;
    const screen = dump.screen && dump.screen[0] > 0 && dump.screen[1] > 0 ? dump.screen : fallbackScreen;
    const sx = this.layer.clientWidth / screen[0];
    const sy = this.layer.clientHeight / screen[1];
    const fontScale = Math.min(screen[0] / REFERENCE[0], screen[1] / REFERENCE[1]) * sy;
    const seen = new Set<string>();
    let order = 0;
    this.joystick = false;
    const visit = (w: Widget) => {
      if (w.active === false) return;
      const r = w.rect;
      if (r && r.length >= 4 && w.kind !== 'Canvas') {
        const key = w.path || `#${order}`;
        seen.add(key);
        if (w.kind === 'Joystick') this.joystick = true;
        this.place(key, w, r, sx, sy, fontScale, order++);
      }
      for (const c of w.children ?? []) visit(c);
    };
    visit(dump.root);
    for (const [key, el] of this.nodes) {
      if (!seen.has(key)) {
        el.remove();
        this.nodes.delete(key);
      }
    }
  }

  private place(key: string, w: Widget, r: number[], sx: number, sy: number, fontScale: number, order: number): void {
    let el = this.nodes.get(key);
    const kind = w.kind ?? 'Widget';
    if (!el || el.dataset.kind !== kind) {
      el?.remove();
      el = document.createElement('div');
      el.className = `widget widget-${kind.toLowerCase()}`;
      el.dataset.path = key;
      el.dataset.kind = kind;
      this.nodes.set(key, el);
      this.layer.appendChild(el);
    }
    el.style.zIndex = String(order);
    el.style.transform = `translate(${r[0] * sx}px, ${r[1] * sy}px)`;
    el.style.width = `${r[2] * sx}px`;
    el.style.height = `${r[3] * sy}px`;
    el.style.opacity = String(w.alpha ?? 1);
    const colour = cssColour(w.color);
    if (kind === 'Text' || kind === 'InputField') {
      if (colour && kind === 'Text') el.style.color = colour;
      const px = (w.fontSize ?? 36) * fontScale;
      el.style.fontSize = `${Math.max(8, Math.min(px, r[3] * sy))}px`;
      const [v, h] = alignment(w.alignment);
      el.style.alignItems = v;
      el.style.justifyContent = h;
      el.style.textAlign = h === 'flex-start' ? 'left' : h === 'flex-end' ? 'right' : 'center';
      const text = w.text ?? '';
      if (el.textContent !== text) el.textContent = text;
    }
    if (FILLED.has(kind) && colour) {
      // No sprite art is shipped yet: a sprite on a plain white tint is shown as a coloured chip.
      el.style.backgroundColor = w.sprite && /^#ffffff/i.test(w.color ?? '') ? spriteChip(w.sprite) : colour;
      el.classList.toggle('icon', !!w.sprite && /icon|star|handle/.test(w.sprite));
      if (w.fill !== undefined && /Horizontal/.test(w.fillMethod ?? '')) el.style.clipPath = `inset(0 ${(1 - w.fill) * 100}% 0 0)`;
      else if (w.fill !== undefined && /Vertical/.test(w.fillMethod ?? '')) el.style.clipPath = `inset(${(1 - w.fill) * 100}% 0 0 0)`;
      else el.style.clipPath = '';
    }
    if (w.sprite) el.title = w.sprite;
    el.classList.toggle('disabled', w.interactable === false);
    el.classList.toggle('pressed', w.pressed === true);
  }
}

const CHIPS: [RegExp, string][] = [
  [/coin|gold/, 'rgba(245, 197, 66, 0.95)'],
  [/gem|rock|crystal|diamond/, 'rgba(90, 209, 230, 0.95)'],
  [/star|level/, 'rgba(255, 213, 74, 0.95)'],
  [/heart|love/, 'rgba(255, 93, 115, 0.95)'],
];

function spriteChip(sprite: string): string {
  for (const [re, c] of CHIPS) if (re.test(sprite)) return c;
  return 'rgba(255, 255, 255, 0.45)';
}

// "#rrggbbaa" -> rgba(); anything else is passed through.
function cssColour(c: string | undefined): string | null {
  if (!c) return null;
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})?$/i.exec(c);
  if (!m) return c;
  const a = m[4] === undefined ? 1 : parseInt(m[4], 16) / 255;
  return `rgba(${parseInt(m[1], 16)}, ${parseInt(m[2], 16)}, ${parseInt(m[3], 16)}, ${Math.round(a * 1000) / 1000})`;
}

// Text anchors such as "UpperLeft", "MiddleCenter", "LowerRight" -> flex placement.
function alignment(a: string | undefined): [string, string] {
  const s = a ?? 'MiddleCenter';
  const v = s.startsWith('Upper') ? 'flex-start' : s.startsWith('Lower') ? 'flex-end' : 'center';
  const h = s.endsWith('Left') ? 'flex-start' : s.endsWith('Right') ? 'flex-end' : 'center';
  return [v, h];
}
