// A first game opens with the avatar panel: the browser tests choose one by touch, as a player
// does, before they play on.
import { drawFrames, untilPlayed } from './gameClock.mjs';

// A widget's box in CSS pixels, or null while it is hidden.
export async function widgetBox(page, path) {
  const [ui, screen] = await Promise.all([
    page.evaluate((p) => window.mirelot.exec({ cmd: 'ui', widget: p }), path),
    page.locator('#screen').boundingBox(),
  ]);
  if (!ui.ok || ui.widget.active === false) return null;
  const [x, y, w, h] = ui.widget.rect;
  const sx = screen.width / ui.screen[0];
  const sy = screen.height / ui.screen[1];
  return { x: screen.x + x * sx, y: screen.y + y * sy, w: w * sx, h: h * sy, cx: screen.x + (x + w / 2) * sx, cy: screen.y + (y + h / 2) * sy };
}

// The widget's box once it is shown and stands still, as a player taps it: a panel popping in
// moves and grows its buttons over several frames, and a tap on where one was may miss it.
export function stillBox(page, path, seconds) {
  return untilPlayed(page, `${path} shown`, async () => {
    const before = await widgetBox(page, path);
    if (!before) return null;
    await drawFrames(page, 1);
    const now = await widgetBox(page, path);
    return now && ['cx', 'cy', 'w', 'h'].every((k) => Math.abs(now[k] - before[k]) < 0.5) ? now : null;
  }, seconds);
}

// A finger held on the widget for a few frames, so the game sees the press before the lift.
export async function touchWidget(page, path, cdp) {
  const box = await stillBox(page, path, 5);
  const point = [{ x: box.cx, y: box.cy, id: 7 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await drawFrames(page, 3);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await drawFrames(page, 3);
}

// Does nothing when the panel is not open (a game that has chosen before).
export async function chooseAvatar(page, avatar = 0) {
  const panels = () => page.evaluate(() => window.mirelot.exec({ cmd: 'get', path: 'hud.panels' }).value);
  if (!(await panels()).includes('avatarSelectionPanel')) return;
  const cdp = await page.context().newCDPSession(page);
  await touchWidget(page, `PlayCanvas/avatarSelectionPanel/avatar${avatar}`, cdp);
  await touchWidget(page, 'PlayCanvas/avatarSelectionPanel/confirmButton', cdp);
  await untilPlayed(page, 'the avatar panel closes', async () => !(await panels()).includes('avatarSelectionPanel'), 3);
  await cdp.detach();
}
