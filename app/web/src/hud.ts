// The HUD as DOM boxes, built from the game's `ui` dump. The game owns layout and hit testing;
// the page only shows the boxes and their texts, and pointer input goes to the game.
//
// The dump: { ok, screen: [w, h], root: { kind: "Screen", children: [canvas nodes] } }, each node
// { name, kind, path, rect: [x, y, w, h] in screen pixels (y down from the top-left), alpha (with
// its parents'), active?, interactable?, text?, fontSize?, color? "#rrggbbaa", alignment?,
// sprite?, fill?, fillMethod?, pressed?, children? }.
import { iconFor } from './icons';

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
  // a ModelView's model (drawn by the model preview)
  model?: string;
  look?: string;
  shape?: string;
  lookColor?: number;
  size?: number[];
  style?: string;
  placeholder?: string;
}

export interface UiDump {
  ok: boolean;
  screen?: number[];
  root?: Widget;
}

// What the core sends each time the HUD changed (mirelot_ui_changes, app/common/UiChanges.h):
// the whole dump the first time, then only the nodes whose own fields changed, the children
// lists that changed and the subtrees that are new.
export interface UiChanges {
  ok: boolean;
  screen?: number[];
  full?: UiDump;
  set?: Widget[];
  kids?: { path: string; names: string[] }[];
  add?: { parent: string; node: Widget }[];
}

// A kept node's version: moves when the core sends it again, so an unchanged box is left alone.
const VERSION = Symbol('version');
type Kept = Widget & { [VERSION]?: number };

// The layout's reference screen: font sizes are in its units.
const REFERENCE = [1080, 1920];
const decoded = new Set<string>();
const COUNTER = /^(coin|rock|brick|level|plort)Text/;
const FILLED = new Set(['Image', 'Button', 'Toggle', 'Slider', 'ScrollView', 'InputField', 'Joystick']);

export class Hud {
  private readonly nodes = new Map<string, HTMLDivElement>();
  private available: boolean | null = null;
  private joystick = false;
  // The tree the changes are applied to, its nodes by path, and what each box was last placed from.
  private tree: UiDump | null = null;
  private readonly byPath = new Map<string, Kept>();
  private version = 0;
  private readonly placed = new WeakMap<HTMLDivElement, string>();

  // `send` runs an automation command: what the page's own keyboard types into a field goes there.
  constructor(private readonly layer: HTMLElement, private readonly send: (command: object) => unknown = () => null) {}

  // Whether the game has a widget tree at all; found out on the first update.
  get enabled(): boolean {
    return this.available !== false;
  }

  get widgetCount(): number {
    let n = 0;
    for (const el of this.nodes.values()) if (!el.classList.contains('card')) n++;
    return n;
  }

  // Whether the game shows its own on-screen stick (then the page's stays hidden).
  get hasJoystick(): boolean {
    return this.joystick;
  }

  // The kept widget tree, as the `ui` command would answer it now.
  get widgets(): UiDump | null {
    return this.tree;
  }

  // Takes the core's changes into the kept tree, then updates the boxes of the nodes they name.
  apply(changes: UiChanges, fallbackScreen: [number, number]): UiDump | null {
    if (!changes.ok) {
      this.update(null, fallbackScreen);
      return null;
    }
    if (changes.full) {
      this.tree = { ...changes.full, ok: true };
      this.byPath.clear();
      if (this.tree.root) this.keep(this.tree.root);
    } else if (this.tree?.root) {
      for (const k of changes.kids ?? []) {
        const parent = this.byPath.get(k.path);
        if (!parent) continue;
        const fresh = new Map((changes.add ?? []).filter((a) => a.parent === k.path).map((a) => [a.node.name ?? '', a.node]));
        const old = new Map((parent.children ?? []).map((c) => [c.name ?? '', c]));
        const list: Widget[] = [];
        for (const name of k.names) {
          const c = fresh.get(name) ?? old.get(name);
          if (!c) continue;
          if (fresh.has(name)) this.keep(c);
          list.push(c);
          old.delete(name);
        }
        for (const gone of old.values()) this.forget(gone);
        if (list.length) parent.children = list;
        else delete parent.children;
      }
      for (const own of changes.set ?? []) {
        const node = this.byPath.get(own.path ?? '');
        if (!node) continue;
        const children = node.children;
        for (const key of Object.keys(node) as (keyof Widget)[]) delete node[key];
        Object.assign(node, own);
        if (children) node.children = children;
        node[VERSION] = ++this.version;
      }
    }
    if (!this.tree) return null;
    if (changes.screen) this.tree.screen = changes.screen;
    this.update(this.tree, fallbackScreen);
    return this.tree;
  }

  private keep(w: Kept): void {
    w[VERSION] = ++this.version;
    this.byPath.set(w.path ?? '', w);
    for (const c of w.children ?? []) this.keep(c);
  }

  private forget(w: Widget): void {
    this.byPath.delete(w.path ?? '');
    for (const c of w.children ?? []) this.forget(c);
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
    const visit = (w: Widget, parent: Widget | null) => {
      if (w.active === false) return;
      const r = w.rect;
      if (r && r.length >= 4 && w.kind !== 'Canvas') {
        const key = w.path || `#${order}`;
        seen.add(key);
        if (w.kind === 'Joystick') this.joystick = true;
        const panel = isPanel(w, screen);
        // a box whose node, parent, place in the order and scale are as last time is left alone
        const version = (w as Kept)[VERSION];
        const from = version === undefined ? '' : `${version}|${(parent as Kept | null)?.[VERSION]}|${order}|${panel}|${sx}|${sy}|${fontScale}`;
        const el = this.nodes.get(key);
        if (!from || !el || el.dataset.kind !== (w.kind ?? 'Widget') || this.placed.get(el) !== from) {
          this.place(key, w, parent, panel, r, sx, sy, fontScale, order);
          const placed = this.nodes.get(key);
          if (placed && from) this.placed.set(placed, from);
        }
        order++;
        if (panel) {
          // a card behind what the panel holds, so its texts and buttons sit on something
          const box = contentBox(w);
          if (box) {
            const pad = 48;
            const cardKey = key + '#card';
            seen.add(cardKey);
            this.card(cardKey, [box[0] - pad, box[1] - pad, box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad], w.alpha ?? 1, sx, sy, order++);
          }
        }
      }
      for (const c of w.children ?? []) visit(c, w);
    };
    visit(dump.root, null);
    for (const [key, el] of this.nodes) {
      if (!seen.has(key)) {
        el.remove();
        this.nodes.delete(key);
      }
    }
  }

  private element(key: string, kind: string): HTMLDivElement {
    let el = this.nodes.get(key);
    if (!el || el.dataset.kind !== kind) {
      el?.remove();
      el = document.createElement('div');
      el.className = `widget widget-${kind.toLowerCase()}`;
      el.dataset.path = key;
      el.dataset.kind = kind;
      // the game's controls are named for assistive technology (the game does the hit testing)
      if (kind === 'Button' || kind === 'Toggle') el.setAttribute('role', 'button');
      this.nodes.set(key, el);
      this.layer.appendChild(el);
    }
    return el;
  }

  // A real text box over the game's input field, so a phone brings up its keyboard: taps on it
  // stay with the page, and what is typed goes to the game's field as it changes.
  private field(el: HTMLDivElement, w: Widget): void {
    let input = el.querySelector('input');
    if (!input) {
      const box = document.createElement('input');
      box.type = 'text';
      box.inputMode = 'text';
      box.autocomplete = 'off';
      box.spellcheck = false;
      box.maxLength = 64;
      box.setAttribute('autocapitalize', 'off');
      box.setAttribute('autocorrect', 'off');
      box.className = 'field';
      box.dataset.path = w.path ?? '';
      for (const type of ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'mousedown', 'click'])
        box.addEventListener(type, (e) => e.stopPropagation());
      box.addEventListener('input', () => this.send({ cmd: 'input_text', widget: box.dataset.path, text: box.value }));
      el.textContent = '';
      el.appendChild(box);
      input = box;
    }
    input.placeholder = w.placeholder ?? '';
    if (document.activeElement !== input && input.value !== (w.text ?? '')) input.value = w.text ?? '';
  }

  // An ad's creative comes from its server: the ad's boxes stay hidden until the picture is
  // decoded, so the strip is never up blank.
  private whenDecoded(el: HTMLDivElement, icon: string): void {
    const url = /^url\("(https?:[^"]+)"\)$/.exec(icon)?.[1];
    const waiting = !!url && !decoded.has(url);
    el.classList.toggle('creative-pending', waiting);
    this.layer.classList.toggle('ad-pending', !!this.layer.querySelector('.creative-pending'));
    if (!url || !waiting) return;
    const picture = new Image();
    picture.src = url;
    const done = () => {
      decoded.add(url);
      for (const e of this.layer.querySelectorAll<HTMLElement>('.creative-pending'))
        if (e.style.backgroundImage.includes(url)) e.classList.remove('creative-pending');
      this.layer.classList.toggle('ad-pending', !!this.layer.querySelector('.creative-pending'));
    };
    picture.decode().then(done, done); // a picture that fails shows its strip as the game has it
  }

  private card(key: string, r: number[], alpha: number, sx: number, sy: number, order: number): void {
    const el = this.element(key, 'Card');
    const from = `${r.join(',')}|${alpha}|${sx}|${sy}|${order}`;
    if (this.placed.get(el) === from) return;
    this.placed.set(el, from);
    el.classList.add('card');
    el.style.zIndex = String(order);
    box(el, r, sx, sy);
    el.style.opacity = String(Math.min(1, alpha * 1.4));
  }

  private place(key: string, w: Widget, parent: Widget | null, panel: boolean, r: number[], sx: number, sy: number, fontScale: number, order: number): void {
    const kind = w.kind ?? 'Widget';
    const el = this.element(key, kind);
    el.style.zIndex = String(order);
    box(el, r, sx, sy);
    el.style.opacity = String(w.alpha ?? 1);
    const colour = cssColour(w.color);
    if (kind === 'Text' || kind === 'InputField') {
      if (colour && kind === 'Text') el.style.color = colour;
      const onButton = parent?.kind === 'Button' && !!iconFor(parent.sprite ?? parent.name);
      let px = Math.max(9, Math.min((w.fontSize ?? 36) * fontScale * (onButton ? 0.85 : 1), r[3] * sy));
      // a box one line tall keeps its text on that line, smaller if it must (a toast, a star's level)
      const said = w.text ?? '';
      const text = kind === 'Text' && document.body.classList.contains('no-touch') ? forMouse(said) : said;
      if (text !== said) el.dataset.said = said;
      else delete el.dataset.said;
      // (a box for two lines wraps a text that would shrink by more than a quarter)
      const fit = kind === 'Text' && !text.includes('\n') && r[3] * sy < px * 3 ? fitWidth(text, px, r[2] * sx, onButton || COUNTER.test(w.name ?? '') ? 900 : 800) : 0;
      const oneLine = fit > 0 && (fit >= px * 0.75 || r[3] * sy < px * 2);
      if (oneLine) px = fit;
      el.style.fontSize = `${px}px`;
      el.style.whiteSpace = oneLine ? 'nowrap' : '';
      el.classList.toggle('light', kind === 'Text' && isLight(colour ?? '#fff'));
      const [v, h] = onButton ? ['flex-end', 'center'] : alignment(w.alignment);
      el.style.alignItems = v;
      el.style.justifyContent = h;
      el.style.textAlign = h === 'flex-start' ? 'left' : h === 'flex-end' ? 'right' : 'center';
      el.classList.toggle('on-button', onButton);
      el.classList.toggle('counter', COUNTER.test(w.name ?? ''));
      if (kind === 'InputField') this.field(el, w);
      else if (el.textContent !== text) el.textContent = text;
    }
    if (FILLED.has(kind)) {
      const icon = iconFor(w.sprite) ?? (kind === 'Button' ? iconFor(w.name) : null);
      const white = /^#ffffff/i.test(w.color ?? '');
      el.classList.toggle('panel', panel);
      el.classList.toggle('has-icon', !!icon);
      if (kind === 'Button') {
        // a picture that says the button cannot do its job yet: grey and flat, no shine
        el.classList.toggle('locked', /_locked$/.test(w.sprite ?? ''));
        el.style.setProperty('--icon', icon ?? 'none');
        el.style.backgroundColor = white || !colour ? buttonTint(w.name ?? '') : colour;
      } else if (icon) {
        this.whenDecoded(el, icon);
        el.style.backgroundImage = icon;
        el.style.backgroundColor = 'transparent';
      } else if (w.sprite === 'popup') {
        el.classList.add('popup');
      } else if (colour) {
        el.style.backgroundColor = w.sprite && white ? spriteChip(w.sprite) : colour;
      }
      el.classList.toggle('icon', !!w.sprite && /icon|star|handle/.test(w.sprite));
      if (w.fill !== undefined && /Horizontal/.test(w.fillMethod ?? '')) el.style.clipPath = `inset(0 ${(1 - w.fill) * 100}% 0 0)`;
      else if (w.fill !== undefined && /Vertical/.test(w.fillMethod ?? '')) el.style.clipPath = `inset(${(1 - w.fill) * 100}% 0 0 0)`;
      else el.style.clipPath = '';
      // a radial fill shows the part of the picture swept clockwise from twelve o'clock
      const sweep = w.fill !== undefined && /Radial/.test(w.fillMethod ?? '') ? `conic-gradient(#000 ${w.fill * 360}deg, transparent 0)` : '';
      if (el.style.maskImage !== sweep) {
        el.style.maskImage = sweep;
        el.style.setProperty('-webkit-mask-image', sweep);
      }
    }
    if (kind === 'ModelView') {
      const look = JSON.stringify({ model: w.model ?? '', look: w.look ?? '', shape: w.shape ?? '', lookColor: w.lookColor ?? 0xffffff, size: w.size ?? [1, 1, 1], style: w.style ?? '' });
      if (el.dataset.look !== look) el.dataset.look = look;
    }
    if (kind === 'Button' || kind === 'Toggle') {
      const label = controlName(w);
      if (el.getAttribute('aria-label') !== label) el.setAttribute('aria-label', label);
    }
    if (w.sprite) el.title = w.sprite;
    el.classList.toggle('disabled', w.interactable === false);
    el.classList.toggle('pressed', w.pressed === true);
  }
}

// A control's name: its caption, else its name in words ("shopButton" -> "shop").
function controlName(w: Widget): string {
  const caption = (w.children ?? []).find((c) => c.kind === 'Text' && c.text)?.text;
  if (caption) return caption.replace(/\s+/g, ' ').trim();
  const words = (w.name ?? '').replace(/Button$/, '').replace(/([a-z])([A-Z0-9])/g, '$1 $2').toLowerCase().trim();
  return words || 'button';
}

function box(el: HTMLElement, r: number[], sx: number, sy: number): void {
  el.style.transform = `translate3d(${r[0] * sx}px, ${r[1] * sy}px, 0)`;
  el.style.width = `${r[2] * sx}px`;
  el.style.height = `${r[3] * sy}px`;
}

// A full-screen dim image without a sprite: one of the game's panels.
function isPanel(w: Widget, screen: number[]): boolean {
  const r = w.rect;
  if (w.kind !== 'Image' || w.sprite || !r) return false;
  return r[2] >= screen[0] * 0.98 && r[3] >= screen[1] * 0.98 && (w.children?.length ?? 0) > 0;
}

// The box around a panel's visible contents, in game pixels: [x0, y0, x1, y1].
function contentBox(w: Widget): number[] | null {
  let b: number[] | null = null;
  const walk = (n: Widget) => {
    if (n.active === false) return;
    const r = n.rect;
    if (r && n !== w && r[2] > 0 && r[3] > 0) {
      if (!b) b = [r[0], r[1], r[0] + r[2], r[1] + r[3]];
      else b = [Math.min(b[0], r[0]), Math.min(b[1], r[1]), Math.max(b[2], r[0] + r[2]), Math.max(b[3], r[1] + r[3])];
    }
    for (const c of n.children ?? []) walk(c);
  };
  walk(w);
  return b;
}

const TINTS: [RegExp, string][] = [
  [/^shot/, '#ff9a2e'],
  [/^vacuum/, '#3fa9f5'],
  [/^place/, '#ffc83d'],
  [/^hatch/, '#5bc85b'],
  [/^reroll/, '#9b6bf2'],
  [/^close/, '#ff5d5d'],
  [/^upgrade/, '#4cc764'],
  [/^shop/, '#ffffff'],
];

function buttonTint(name: string): string {
  for (const [re, c] of TINTS) if (re.test(name)) return c;
  return '#4aa3ff';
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
// The font size at which a line of text fits the width, measured off-page (no layout is forced).
let measure: CanvasRenderingContext2D | null = null;
let family = '';
function fitWidth(text: string, px: number, width: number, weight: number): number {
  measure ??= document.createElement('canvas').getContext('2d');
  if (!measure || !text) return px;
  family ||= getComputedStyle(document.body).fontFamily;
  measure.font = `${weight} ${px}px ${family}`;
  const room = width * 0.94;
  const wide = measure.measureText(text).width * 1.03; // the letter spacing
  return wide > room ? Math.max(9, Math.floor(px * (room / wide) * 10) / 10) : px;
}

// A prompt worded for a mouse and keyboard player: a click, not a tap, and the keys that move.
function forMouse(text: string): string {
  if (text === 'Tap to play') return 'Click to play · WASD to move';
  return text.replace(/\bTap\b/g, 'Click').replace(/\btap\b/g, 'click');
}

// A pale ink, which needs the dark outline to read on the cream cards and the bright world.
function isLight(css: string): boolean {
  const m = /(\d+(?:\.\d+)?)\D+(\d+(?:\.\d+)?)\D+(\d+(?:\.\d+)?)/.exec(css);
  const [r, g, b] = m ? [+m[1], +m[2], +m[3]] : /^#fff/i.test(css) ? [255, 255, 255] : [0, 0, 0];
  return 0.2126 * r + 0.7152 * g + 0.0722 * b > 140;
}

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
