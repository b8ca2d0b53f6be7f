// The first moments of a game, set up through the page driver for pictures and look tests (the
// touch-only first game is test/play.test.mjs): past the start card with an avatar chosen and the
// guide ended, into the first corral, and its first egg hatched. Waits count game frames.

export async function playing(d) {
  await d.exec({ cmd: 'tap' });
  await d.exec({ cmd: 'frames', n: 3 });
  await d.until('GameManager.gameState', 'Playing', 300);
  if ((await d.get('hud.panels')).includes('avatarSelectionPanel')) {
    await d.exec({ cmd: 'click', widget: 'PlayCanvas/avatarSelectionPanel/avatar0' });
    await d.exec({ cmd: 'click', widget: 'PlayCanvas/avatarSelectionPanel/confirmButton' });
  }
  await d.exec({ cmd: 'tutorial', op: 'finish' });
}

// Out of the corral and back, so its buttons show for the state it is in.
export async function intoCorral(d) {
  await d.exec({ cmd: 'teleport', x: 6.5, z: 0 });
  await d.exec({ cmd: 'frames', n: 3 });
  await d.exec({ cmd: 'teleport', x: 0, z: 0 });
  await d.exec({ cmd: 'frames', n: 3 });
}

// The hatch button, then the screen held until the egg breaks (its toast follows).
export async function hatched(d) {
  await d.exec({ cmd: 'click', widget: 'PlayCanvas/playButtons/hatchEggButton' });
  await d.exec({ cmd: 'pointer', x: 540, y: 500, down: true });
  await d.until('farms.0/0.farmStateName', 'OneSlime', 1200);
  await d.exec({ cmd: 'pointer', x: 540, y: 500, down: false });
}
