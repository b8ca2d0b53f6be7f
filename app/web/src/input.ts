// Hands to game commands: every finger (and the mouse) becomes `pointer` commands in the game's
// screen pixels, one id per finger, so a thumb on the stick and one on a button are both seen;
// WASD, the arrows and the page's own stick become `joystick`.
export type Send = (command: { cmd: string; [key: string]: unknown }) => void;

const KEYS: Record<string, [number, number]> = {
  KeyW: [0, 1],
  ArrowUp: [0, 1],
  KeyS: [0, -1],
  ArrowDown: [0, -1],
  KeyA: [-1, 0],
  ArrowLeft: [-1, 0],
  KeyD: [1, 0],
  ArrowRight: [1, 0],
};

export class InputController {
  // Finger ids the game sees: small whole numbers, the smallest free one for a new finger, so the
  // first finger is 0 as the mouse is. The id is left out of commands when it is 0.
  private readonly fingers = new Map<number, number>(); // Touch.identifier -> game id
  private mouseId: number | null = null; // while a mouse button (or pen) is down
  private stickId: number | null = null;
  private stick: [number, number] = [0, 0];
  private readonly keys = new Set<string>();
  private sentStick: [number, number] = [0, 0];

  // toGame: CSS pixels of the surface -> the game's screen pixels.
  constructor(
    private readonly surface: HTMLElement,
    private readonly stickBase: HTMLElement,
    private readonly stickKnob: HTMLElement,
    private readonly send: Send,
    private readonly toGame: (x: number, y: number) => [number, number],
  ) {
    // Touches come as touch events (each with its identifier); mouse and pen as pointer events.
    const opts = { passive: false };
    surface.addEventListener('touchstart', (e) => this.onTouches(e, true), opts);
    surface.addEventListener('touchmove', (e) => this.onTouches(e, true), opts);
    surface.addEventListener('touchend', (e) => this.onTouches(e, false), opts);
    surface.addEventListener('touchcancel', (e) => this.onTouches(e, false), opts);
    surface.addEventListener('pointerdown', (e) => this.onDown(e));
    surface.addEventListener('pointermove', (e) => this.onMove(e));
    surface.addEventListener('pointerup', (e) => this.onUp(e));
    surface.addEventListener('pointercancel', (e) => this.onUp(e));
    stickBase.addEventListener('pointerdown', (e) => this.onStickDown(e));
    stickBase.addEventListener('pointermove', (e) => this.onStickMove(e));
    stickBase.addEventListener('pointerup', (e) => this.onStickUp(e));
    stickBase.addEventListener('pointercancel', (e) => this.onStickUp(e));
    window.addEventListener('keydown', (e) => this.onKey(e, true));
    window.addEventListener('keyup', (e) => this.onKey(e, false));
    window.addEventListener('blur', () => {
      this.keys.clear();
      this.flushStick();
    });
    surface.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  private pointer(clientX: number, clientY: number, down: boolean, id: number): void {
    const r = this.surface.getBoundingClientRect();
    const [x, y] = this.toGame(clientX - r.left, clientY - r.top);
    const command: { cmd: string; x: number; y: number; down: boolean; id?: number } = {
      cmd: 'pointer',
      x: Math.round(x),
      y: Math.round(y),
      down,
    };
    if (id !== 0) command.id = id;
    this.send(command);
  }

  private freeId(): number {
    const used = new Set(this.fingers.values());
    if (this.mouseId !== null) used.add(this.mouseId);
    let id = 0;
    while (used.has(id)) id++;
    return id;
  }

  private onTouches(e: TouchEvent, down: boolean): void {
    e.preventDefault();
    for (const t of Array.from(e.changedTouches)) {
      let id = this.fingers.get(t.identifier);
      if (id === undefined) {
        // a finger that began on the page's stick stays the stick's
        if (!down || e.type !== 'touchstart' || this.onPageStick(t.target)) continue;
        id = this.freeId();
        this.fingers.set(t.identifier, id);
      }
      if (!down) this.fingers.delete(t.identifier);
      this.pointer(t.clientX, t.clientY, down, id);
    }
  }

  private onPageStick(target: EventTarget | null): boolean {
    return !this.stickBase.hidden && target instanceof Node && this.stickBase.contains(target);
  }

  private onDown(e: PointerEvent): void {
    if (e.pointerType === 'touch' || this.mouseId !== null || e.button > 0) return;
    this.mouseId = this.freeId(); // 0, unless a finger holds it (a touch laptop)
    this.surface.setPointerCapture?.(e.pointerId);
    this.pointer(e.clientX, e.clientY, true, this.mouseId);
    e.preventDefault();
  }

  private onMove(e: PointerEvent): void {
    if (e.pointerType === 'touch') return;
    if (this.mouseId !== null) this.pointer(e.clientX, e.clientY, true, this.mouseId);
    // a mouse hovering still moves the game's pointer; a hover while fingers are down would lift one
    else if (this.fingers.size === 0) this.pointer(e.clientX, e.clientY, false, 0);
  }

  private onUp(e: PointerEvent): void {
    if (e.pointerType === 'touch' || this.mouseId === null) return;
    const id = this.mouseId;
    this.mouseId = null;
    this.pointer(e.clientX, e.clientY, false, id);
  }

  private onStickDown(e: PointerEvent): void {
    e.stopPropagation();
    e.preventDefault();
    if (this.stickId !== null) return;
    this.stickId = e.pointerId;
    this.stickBase.setPointerCapture?.(e.pointerId);
    this.moveStick(e);
  }

  private onStickMove(e: PointerEvent): void {
    e.stopPropagation();
    if (e.pointerId === this.stickId) this.moveStick(e);
  }

  private onStickUp(e: PointerEvent): void {
    e.stopPropagation();
    if (e.pointerId !== this.stickId) return;
    this.stickId = null;
    this.stick = [0, 0];
    this.stickKnob.style.transform = 'translate(-50%, -50%)';
    this.flushStick();
  }

  private moveStick(e: PointerEvent): void {
    const r = this.stickBase.getBoundingClientRect();
    const radius = r.width / 2;
    let dx = (e.clientX - (r.left + radius)) / radius;
    let dy = (e.clientY - (r.top + radius)) / radius;
    const len = Math.hypot(dx, dy);
    if (len > 1) {
      dx /= len;
      dy /= len;
    }
    this.stick = [dx, -dy];
    this.stickKnob.style.transform = `translate(calc(-50% + ${dx * radius}px), calc(-50% + ${dy * radius}px))`;
    this.flushStick();
  }

  private onKey(e: KeyboardEvent, down: boolean): void {
    // The space bar is the game's own key (a pull while fishing), not a stick direction.
    if (e.code === 'Space') {
      if (e.repeat) return;
      e.preventDefault();
      this.send({ cmd: 'key', code: 32, down });
      return;
    }
    if (!(e.code in KEYS)) return;
    if (down) this.keys.add(e.code);
    else this.keys.delete(e.code);
    e.preventDefault();
    this.flushStick();
  }

  private flushStick(): void {
    let v: [number, number];
    if (this.stickId !== null) {
      v = this.stick;
    } else {
      let x = 0;
      let y = 0;
      for (const k of this.keys) {
        x += KEYS[k][0];
        y += KEYS[k][1];
      }
      const len = Math.hypot(x, y);
      v = len > 1 ? [x / len, y / len] : [x, y];
    }
    const q: [number, number] = [Math.round(v[0] * 1000) / 1000, Math.round(v[1] * 1000) / 1000];
    if (q[0] === this.sentStick[0] && q[1] === this.sentStick[1]) return;
    this.sentStick = q;
    this.send({ cmd: 'joystick', x: q[0], y: q[1] });
  }
}
