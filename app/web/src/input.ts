// Hands to game commands: the primary pointer (touch or mouse) becomes `pointer` commands in
// the game's screen pixels; WASD, the arrows and the on-screen stick become `joystick`.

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
  private pointerId: number | null = null;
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

  private local(e: PointerEvent): [number, number] {
    const r = this.surface.getBoundingClientRect();
    return this.toGame(e.clientX - r.left, e.clientY - r.top);
  }

  private pointer(e: PointerEvent, down: boolean): void {
    const [x, y] = this.local(e);
    this.send({ cmd: 'pointer', x: Math.round(x), y: Math.round(y), down });
  }

  private onDown(e: PointerEvent): void {
    if (this.pointerId !== null || e.button > 0) return;
    this.pointerId = e.pointerId;
    this.surface.setPointerCapture?.(e.pointerId);
    this.pointer(e, true);
    e.preventDefault();
  }

  private onMove(e: PointerEvent): void {
    if (this.pointerId === null) {
      // a mouse hovering still moves the game's pointer; a touch only exists while down
      if (e.pointerType === 'mouse') this.pointer(e, false);
      return;
    }
    if (e.pointerId === this.pointerId) this.pointer(e, true);
  }

  private onUp(e: PointerEvent): void {
    if (e.pointerId !== this.pointerId) return;
    this.pointerId = null;
    this.pointer(e, false);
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
