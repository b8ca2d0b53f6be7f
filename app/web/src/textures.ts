// Pictures drawn on 2D canvases at run time: the price signs, corral boards, speech bubbles,
// awning stripes and egg speckles. Nothing is downloaded.
import * as THREE from 'three';
import slimeData from '../../../content/SlimeData.json';

export interface Kind {
  name: string;
  color: string;
  board: string;
  sprite: string;
  avatar: string;
}

export const KINDS: Kind[] = (slimeData as { slimeInfos: { sname: string; color: string; slimeBoardImage: string; plortSprite: string; workerAvatarSprite: string }[] }).slimeInfos.map(
  (k) => ({ name: k.sname, color: k.color, board: k.slimeBoardImage, sprite: k.plortSprite, avatar: k.workerAvatarSprite }),
);

export function kindBy(pred: (k: Kind) => boolean): Kind | undefined {
  return KINDS.find(pred);
}

export const FONT = '"Baloo 2", "Nunito", "Arial Rounded MT Bold", system-ui, -apple-system, "Segoe UI", Roboto, sans-serif';

function canvas(w: number, h: number): [HTMLCanvasElement, CanvasRenderingContext2D] {
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  return [c, c.getContext('2d')!];
}

function texture(c: HTMLCanvasElement): THREE.CanvasTexture {
  const t = new THREE.CanvasTexture(c);
  t.colorSpace = THREE.SRGBColorSpace;
  t.anisotropy = 4;
  return t;
}

export function roundRect(ctx: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, r: number): void {
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}

export function drawCoin(ctx: CanvasRenderingContext2D, x: number, y: number, r: number): void {
  ctx.save();
  ctx.fillStyle = '#c7861a';
  ctx.beginPath();
  ctx.arc(x, y + r * 0.08, r, 0, Math.PI * 2);
  ctx.fill();
  const g = ctx.createLinearGradient(x, y - r, x, y + r);
  g.addColorStop(0, '#fff0a0');
  g.addColorStop(0.5, '#ffcc2e');
  g.addColorStop(1, '#f0a01a');
  ctx.fillStyle = g;
  ctx.beginPath();
  ctx.arc(x, y, r * 0.94, 0, Math.PI * 2);
  ctx.fill();
  ctx.strokeStyle = '#e39a12';
  ctx.lineWidth = r * 0.12;
  ctx.beginPath();
  ctx.arc(x, y, r * 0.68, 0, Math.PI * 2);
  ctx.stroke();
  star(ctx, x, y, r * 0.42, '#fff6c8');
  ctx.restore();
}

function star(ctx: CanvasRenderingContext2D, x: number, y: number, r: number, fill: string): void {
  ctx.beginPath();
  for (let i = 0; i < 10; i++) {
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    const rr = i % 2 ? r * 0.45 : r;
    ctx.lineTo(x + Math.cos(a) * rr, y + Math.sin(a) * rr);
  }
  ctx.closePath();
  ctx.fillStyle = fill;
  ctx.fill();
}

export function drawGem(ctx: CanvasRenderingContext2D, x: number, y: number, r: number): void {
  ctx.save();
  const top = y - r * 0.75;
  const mid = y - r * 0.2;
  const bot = y + r;
  const pts: [number, number][] = [
    [x - r, mid],
    [x - r * 0.55, top],
    [x + r * 0.55, top],
    [x + r, mid],
    [x, bot],
  ];
  ctx.beginPath();
  pts.forEach(([a, b], i) => (i ? ctx.lineTo(a, b) : ctx.moveTo(a, b)));
  ctx.closePath();
  ctx.fillStyle = '#39b8ec';
  ctx.fill();
  ctx.fillStyle = '#8fe3ff';
  ctx.beginPath();
  ctx.moveTo(x - r * 0.55, top);
  ctx.lineTo(x + r * 0.55, top);
  ctx.lineTo(x + r * 0.3, mid);
  ctx.lineTo(x - r * 0.3, mid);
  ctx.closePath();
  ctx.fill();
  ctx.fillStyle = '#1f8fc7';
  ctx.beginPath();
  ctx.moveTo(x + r * 0.3, mid);
  ctx.lineTo(x + r, mid);
  ctx.lineTo(x, bot);
  ctx.closePath();
  ctx.fill();
  ctx.strokeStyle = '#15628c';
  ctx.lineWidth = r * 0.1;
  ctx.beginPath();
  pts.forEach(([a, b], i) => (i ? ctx.lineTo(a, b) : ctx.moveTo(a, b)));
  ctx.closePath();
  ctx.stroke();
  ctx.restore();
}

export function drawSlimeFace(ctx: CanvasRenderingContext2D, x: number, y: number, r: number, color: string): void {
  ctx.save();
  ctx.fillStyle = color;
  ctx.beginPath();
  ctx.moveTo(x - r, y + r * 0.7);
  ctx.bezierCurveTo(x - r * 1.1, y - r * 0.9, x + r * 1.1, y - r * 0.9, x + r, y + r * 0.7);
  ctx.quadraticCurveTo(x, y + r * 0.95, x - r, y + r * 0.7);
  ctx.fill();
  ctx.strokeStyle = 'rgba(0,0,0,.35)';
  ctx.lineWidth = r * 0.1;
  ctx.stroke();
  ctx.fillStyle = 'rgba(255,255,255,.55)';
  ctx.beginPath();
  ctx.ellipse(x - r * 0.4, y - r * 0.2, r * 0.18, r * 0.28, -0.5, 0, Math.PI * 2);
  ctx.fill();
  ctx.fillStyle = '#2b2440';
  for (const dx of [-0.3, 0.3]) {
    ctx.beginPath();
    ctx.ellipse(x + dx * r, y + r * 0.15, r * 0.11, r * 0.17, 0, 0, Math.PI * 2);
    ctx.fill();
  }
  ctx.strokeStyle = '#2b2440';
  ctx.lineWidth = r * 0.08;
  ctx.beginPath();
  ctx.arc(x, y + r * 0.35, r * 0.16, 0.2, Math.PI - 0.2);
  ctx.stroke();
  ctx.restore();
}

// The sign over a plot for sale: "60" or "5.0k + 5 gems" as coin and gem counts on a board.
export function priceSign(text: string): THREE.CanvasTexture {
  const m = /^(.*?)(?:\s*\+\s*(\d+)\s*gems?)?$/.exec(text.trim());
  const coins = m?.[1] ?? text;
  const gems = m?.[2];
  const [c, ctx] = canvas(gems ? 512 : 320, 144);
  ctx.font = `800 76px ${FONT}`;
  const coinW = ctx.measureText(coins).width;
  const gemW = gems ? ctx.measureText(gems).width : 0;
  const content = 84 + coinW + (gems ? 40 + 84 + gemW : 0);
  const w = Math.min(c.width - 8, content + 48);
  const x0 = (c.width - w) / 2;
  ctx.fillStyle = 'rgba(40,24,10,.35)';
  roundRect(ctx, x0 + 4, 14, w, 116, 58);
  ctx.fill();
  const g = ctx.createLinearGradient(0, 8, 0, 124);
  g.addColorStop(0, '#fffaf0');
  g.addColorStop(1, '#ffe2a8');
  ctx.fillStyle = g;
  roundRect(ctx, x0, 8, w, 116, 58);
  ctx.fill();
  ctx.strokeStyle = '#b86f1c';
  ctx.lineWidth = 7;
  ctx.stroke();
  let x = x0 + 24;
  drawCoin(ctx, x + 36, 66, 34);
  x += 84;
  ctx.textBaseline = 'middle';
  ctx.fillStyle = '#6b3b0c';
  ctx.fillText(coins, x, 70);
  x += coinW + 40;
  if (gems) {
    drawGem(ctx, x + 36, 62, 32);
    x += 84;
    ctx.fillText(gems, x, 70);
  }
  return texture(c);
}

// A corral's board: the kind's name and face, or an egg with a question mark while it waits.
// A barn's capacity board: one row per kind, "<name> <bar> <n>%" in the game's text, drawn as
// the kind's name, a bar filled in its colour and the percentage.
export function capacityBoardTexture(text: string): THREE.CanvasTexture {
  const rows = text.split('\n').filter((l) => l.trim() !== '');
  const [c, ctx] = canvas(512, 40 + 76 * Math.max(rows.length, 1));
  ctx.fillStyle = '#b47a44';
  roundRect(ctx, 4, 4, c.width - 8, c.height - 8, 24);
  ctx.fill();
  ctx.strokeStyle = '#6e4220';
  ctx.lineWidth = 8;
  ctx.stroke();
  ctx.textBaseline = 'middle';
  rows.forEach((row, i) => {
    const words = row.trim().split(/\s+/);
    const name = words[0] ?? '';
    const pct = words[words.length - 1] ?? '0%';
    const fill = Math.min(Math.max((parseInt(pct, 10) || 0) / 100, 0), 1);
    const y = 58 + 76 * i;
    ctx.font = `800 34px ${FONT}`;
    ctx.textAlign = 'left';
    ctx.fillStyle = '#fff3d6';
    ctx.fillText(name, 26, y, 136); // squeezed to its column: "BabyBlue" would run into the bar
    ctx.fillStyle = 'rgba(40,25,10,.55)';
    roundRect(ctx, 170, y - 18, 220, 36, 18);
    ctx.fill();
    if (fill > 0) {
      ctx.fillStyle = kindBy((k) => k.name === name)?.color ?? '#7ccf4f';
      roundRect(ctx, 170, y - 18, Math.max(36, 220 * fill), 36, 18);
      ctx.fill();
    }
    ctx.textAlign = 'right';
    ctx.fillStyle = '#fff3d6';
    ctx.fillText(pct, 492, y);
  });
  return texture(c);
}

export function boardTexture(style: string, text: string): THREE.CanvasTexture {
  const [c, ctx] = canvas(256, 128);
  const g = ctx.createLinearGradient(0, 0, 0, 128);
  g.addColorStop(0, '#c98d54');
  g.addColorStop(1, '#a86c38');
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, 256, 128);
  ctx.strokeStyle = 'rgba(90,50,20,.45)';
  ctx.lineWidth = 3;
  for (const y of [42, 86]) {
    ctx.beginPath();
    ctx.moveTo(0, y);
    ctx.lineTo(256, y);
    ctx.stroke();
  }
  ctx.strokeStyle = '#6e4220';
  ctx.lineWidth = 10;
  ctx.strokeRect(5, 5, 246, 118);
  const kind = kindBy((k) => k.board === style) ?? kindBy((k) => k.name === text);
  if (kind) {
    drawSlimeFace(ctx, 56, 70, 36, kind.color);
    // The whole name beside the face: on one line, smaller as it grows, or on two at its space.
    const name = text || kind.name;
    const room = 256 - 104 - 14;
    const fits = (lines: string[], px: number) => {
      ctx.font = `800 ${px}px ${FONT}`;
      return lines.every((l) => ctx.measureText(l).width <= room);
    };
    let lines = [name];
    let px = 42;
    while (px > 30 && !fits(lines, px)) px -= 2;
    if (!fits(lines, px) && name.includes(' ')) {
      const at = name.lastIndexOf(' ');
      lines = [name.slice(0, at), name.slice(at + 1)];
      px = 38;
    }
    while (px > 16 && !fits(lines, px)) px -= 2;
    ctx.font = `800 ${px}px ${FONT}`;
    ctx.textBaseline = 'middle';
    ctx.lineWidth = 6;
    ctx.strokeStyle = '#5a3415';
    ctx.fillStyle = '#fff8e6';
    lines.forEach((l, i) => {
      const y = 66 + (i - (lines.length - 1) / 2) * px * 1.05;
      ctx.strokeText(l, 104, y);
      ctx.fillText(l, 104, y);
    });
  } else {
    ctx.fillStyle = '#fff3d6';
    ctx.beginPath();
    ctx.ellipse(128, 66, 30, 38, 0, 0, Math.PI * 2);
    ctx.fill();
    ctx.font = `900 48px ${FONT}`;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillStyle = '#a86c38';
    ctx.fillText('?', 128, 70);
  }
  return texture(c);
}

// A white speech bubble (the market's list of what it buys) or any other floating text.
export function bubbleTexture(text: string, color: string, bubble: boolean): THREE.CanvasTexture {
  const [probe, pctx] = canvas(8, 8);
  void probe;
  pctx.font = `800 54px ${FONT}`;
  const w = Math.max(96, Math.ceil(pctx.measureText(text).width) + (bubble ? 72 : 32));
  const [c, ctx] = canvas(Math.min(w, 2048), bubble ? 120 : 84);
  ctx.font = `800 54px ${FONT}`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  if (bubble) {
    ctx.fillStyle = 'rgba(255,255,255,.96)';
    roundRect(ctx, 4, 4, c.width - 8, 88, 40);
    ctx.fill();
    ctx.beginPath();
    ctx.moveTo(c.width / 2 - 16, 90);
    ctx.lineTo(c.width / 2, 114);
    ctx.lineTo(c.width / 2 + 16, 90);
    ctx.fill();
    ctx.fillStyle = '#3b3355';
    ctx.fillText(text, c.width / 2, 50);
  } else {
    ctx.lineWidth = 10;
    ctx.strokeStyle = 'rgba(30,20,40,.7)';
    ctx.strokeText(text, c.width / 2, 44);
    ctx.fillStyle = color;
    ctx.fillText(text, c.width / 2, 44);
  }
  return texture(c);
}

export function stripes(a: string, b: string, n = 6): THREE.CanvasTexture {
  const [c, ctx] = canvas(128, 8);
  for (let i = 0; i < n; i++) {
    ctx.fillStyle = i % 2 ? b : a;
    ctx.fillRect((i * 128) / n, 0, 128 / n + 1, 8);
  }
  const t = texture(c);
  t.wrapS = THREE.RepeatWrapping;
  return t;
}

export function speckles(base: string, spot: string, seed: number): THREE.CanvasTexture {
  const [c, ctx] = canvas(128, 128);
  ctx.fillStyle = base;
  ctx.fillRect(0, 0, 128, 128);
  let s = seed * 9301 + 49297;
  const rnd = () => ((s = (s * 9301 + 49297) % 233280) / 233280);
  ctx.fillStyle = spot;
  for (let i = 0; i < 26; i++) {
    ctx.beginPath();
    ctx.arc(rnd() * 128, 16 + rnd() * 96, 3 + rnd() * 7, 0, Math.PI * 2);
    ctx.fill();
  }
  return texture(c);
}

export function skyTexture(): THREE.CanvasTexture {
  const [c, ctx] = canvas(4, 256);
  const g = ctx.createLinearGradient(0, 0, 0, 256);
  g.addColorStop(0, '#4fa9ef');
  g.addColorStop(0.55, '#9fd6ff');
  g.addColorStop(0.8, '#d9f1ff');
  g.addColorStop(1, '#f4fbff');
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, 4, 256);
  return texture(c);
}
