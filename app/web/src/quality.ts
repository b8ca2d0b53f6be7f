// The drawing's own pace: when the display's frames come late for a second, the picture steps
// down (fewer pixels, then a smaller shadow map); when they come on time again for a while, it
// steps back up. Each step back up that fails makes the next wait twice as long, so a phone
// that can just not hold a level stops trying it every few seconds.
const WINDOW = 60; // frames a judgement is made on
const LATE_MS = 22; // a median interval above this: too slow (under ~45 frames a second)
const ON_TIME_MS = 17.5; // below this: room to spare
const UP_AFTER = 3; // windows on time before a step up

export interface QualityLevel {
  pixelRatio: number;
  shadowSize: number;
}

// The levels from a base pixel ratio and shadow map size, best first.
export function qualityLevels(pixelRatio: number, shadowSize: number): QualityLevel[] {
  const levels: QualityLevel[] = [{ pixelRatio, shadowSize }];
  const add = (l: QualityLevel) => {
    const last = levels[levels.length - 1];
    if (l.pixelRatio !== last.pixelRatio || l.shadowSize !== last.shadowSize) levels.push(l);
  };
  add({ pixelRatio: Math.max(1, pixelRatio * 0.75), shadowSize });
  add({ pixelRatio: 1, shadowSize });
  add({ pixelRatio: 1, shadowSize: Math.max(512, shadowSize / 2) });
  return levels;
}

export class AdaptiveQuality {
  level = 0;
  private readonly intervals: number[] = [];
  private onTime = 0;
  private upAfter = UP_AFTER;
  private rose = false;

  constructor(readonly levels: QualityLevel[]) {}

  // One frame's interval (ms); the new level when it changes, else null.
  sample(ms: number): QualityLevel | null {
    if (!(ms > 0) || ms > 1000) return null; // a stalled or hidden tab says nothing of the pace
    this.intervals.push(ms);
    if (this.intervals.length < WINDOW) return null;
    const median = [...this.intervals].sort((a, b) => a - b)[WINDOW >> 1];
    this.intervals.length = 0;
    if (median > LATE_MS && this.level < this.levels.length - 1) {
      // a level just risen to that cannot be held: wait longer before the next try
      if (this.rose) this.upAfter *= 2;
      this.rose = false;
      this.onTime = 0;
      return this.levels[++this.level];
    }
    this.rose = false;
    if (median < ON_TIME_MS && this.level > 0 && ++this.onTime >= this.upAfter) {
      this.onTime = 0;
      this.rose = true;
      return this.levels[--this.level];
    }
    if (median >= ON_TIME_MS) this.onTime = 0;
    return null;
  }
}
