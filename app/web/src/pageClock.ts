// The page's counterpart of the native `--clock`: `?clock=ISO-DATE-TIME` (with an offset, as there)
// starts the device clock at that moment, `?days=N` moves it N whole days from now, so a player can
// try the next day's rewards by hand. The save stays the page's own; only the clock moves.

type Exec = (command: object) => { ok: boolean; now?: unknown; error?: string };

const ROUND_TRIP = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,7})?(Z|[+-]\d\d:\d\d)$/;

// Date reads milliseconds at most: the round-trip form's further fraction digits are dropped.
const millis = (text: string) => Date.parse(text.replace(/(\.\d{3})\d+/, '$1'));

// Seconds to move the game's clock by, or a reason the option is refused; null when none is given.
export function clockAdvance(params: URLSearchParams, gameNow: string): number | string | null {
  const clock = params.get('clock');
  const days = params.get('days');
  if (clock !== null && days !== null) return 'use ?clock or ?days, not both';
  if (clock !== null) {
    if (!ROUND_TRIP.test(clock)) return `?clock=${clock}: a date and time with an offset, e.g. 2027-01-05T10:00:00+01:00`;
    return (millis(clock) - millis(gameNow)) / 1000;
  }
  if (days !== null) {
    if (!/^-?\d{1,6}$/.test(days)) return `?days=${days}: a whole number of days`;
    return Number(days) * 86400;
  }
  return null;
}

// Before the first frame, so the game's start already reads the moved clock.
export function applyPageClock(params: URLSearchParams, exec: Exec): void {
  const now = exec({ cmd: 'clock', advance: 0 });
  if (!now.ok || typeof now.now !== 'string') return;
  const advance = clockAdvance(params, now.now);
  if (advance === null) return;
  if (typeof advance === 'string') {
    console.warn(advance);
    return;
  }
  const moved = exec({ cmd: 'clock', advance });
  if (!moved.ok) console.warn(`clock: ${moved.error}`);
}
