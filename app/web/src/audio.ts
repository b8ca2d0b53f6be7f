// The game's sound through Web Audio. The game reports what to play (`audio` events: a channel,
// a clip name, an action, pitch and volume); every clip is synthesised here once, offline, from
// oscillators and noise, so no sound file is shipped. The context starts on the first gesture,
// as browsers require.

export interface AudioEvent {
  time?: number;
  channel: 'music' | 'sfx' | 'sfxLoop' | string;
  clip: string;
  action: string;
  pitch?: number;
  volume?: number;
}

export interface PlayedSound {
  channel: string;
  clip: string;
  action: string;
  pitch: number;
  at: number;
}

type Recipe = (c: OfflineAudioContext, out: AudioNode) => void;

const RATE = 44100;

// ------------------------------------------------------------------ synth helpers

function tone(c: BaseAudioContext, out: AudioNode, type: OscillatorType, f0: number, f1: number, start: number, dur: number, gain: number, attack = 0.005): void {
  const o = c.createOscillator();
  o.type = type;
  o.frequency.setValueAtTime(f0, start);
  if (f1 !== f0) o.frequency.exponentialRampToValueAtTime(Math.max(f1, 1), start + dur);
  const g = c.createGain();
  g.gain.setValueAtTime(0.0001, start);
  g.gain.exponentialRampToValueAtTime(gain, start + attack);
  g.gain.exponentialRampToValueAtTime(0.0001, start + dur);
  o.connect(g).connect(out);
  o.start(start);
  o.stop(start + dur + 0.02);
}

let noiseBuffer: AudioBuffer | null = null;
function noise(c: BaseAudioContext, out: AudioNode, start: number, dur: number, gain: number, filter: BiquadFilterType, f0: number, f1 = f0, q = 1): void {
  if (!noiseBuffer || noiseBuffer.sampleRate !== c.sampleRate) {
    noiseBuffer = c.createBuffer(1, c.sampleRate, c.sampleRate);
    const d = noiseBuffer.getChannelData(0);
    let s = 1;
    for (let i = 0; i < d.length; i++) {
      s = (s * 16807) % 2147483647;
      d[i] = (s / 2147483647) * 2 - 1;
    }
  }
  const src = c.createBufferSource();
  src.buffer = noiseBuffer;
  src.loop = true;
  const f = c.createBiquadFilter();
  f.type = filter;
  f.Q.value = q;
  f.frequency.setValueAtTime(f0, start);
  if (f1 !== f0) f.frequency.exponentialRampToValueAtTime(f1, start + dur);
  const g = c.createGain();
  g.gain.setValueAtTime(0.0001, start);
  g.gain.exponentialRampToValueAtTime(gain, start + Math.min(0.01, dur / 4));
  g.gain.exponentialRampToValueAtTime(0.0001, start + dur);
  src.connect(f).connect(g).connect(out);
  src.start(start);
  src.stop(start + dur + 0.02);
}

const NOTE = (n: number) => 440 * Math.pow(2, (n - 69) / 12);

// ------------------------------------------------------------------ the clips

const RECIPES: Record<string, [number, Recipe]> = {
  coin: [0.35, (c, o) => {
    tone(c, o, 'square', NOTE(83), NOTE(83), 0, 0.08, 0.18);
    tone(c, o, 'square', NOTE(88), NOTE(88), 0.07, 0.25, 0.18);
  }],
  collectPop: [0.15, (c, o) => {
    tone(c, o, 'sine', 1100, 320, 0, 0.1, 0.5, 0.002);
    noise(c, o, 0, 0.02, 0.15, 'highpass', 3000);
  }],
  collectLoop: [1, (c, o) => {
    // a steady suck: band-passed noise breathing twice a second, plus a low motor hum
    for (let i = 0; i < 2; i++) noise(c, o, i * 0.5, 0.5, 0.35, 'bandpass', 500, 1400, 1.5);
    const h = c.createOscillator();
    h.type = 'sawtooth';
    h.frequency.value = 82.5;
    const g = c.createGain();
    g.gain.value = 0.05;
    const f = c.createBiquadFilter();
    f.type = 'lowpass';
    f.frequency.value = 300;
    h.connect(f).connect(g).connect(o);
    h.start(0);
    h.stop(1);
  }],
  shot: [0.25, (c, o) => {
    tone(c, o, 'square', 880, 180, 0, 0.16, 0.2);
    noise(c, o, 0, 0.08, 0.2, 'lowpass', 2000, 400);
  }],
  plantCarrot: [0.3, (c, o) => {
    noise(c, o, 0, 0.18, 0.25, 'bandpass', 600, 2400, 2);
    tone(c, o, 'sine', 300, 120, 0.12, 0.14, 0.35);
  }],
  slimeExplode: [0.5, (c, o) => {
    noise(c, o, 0, 0.3, 0.5, 'lowpass', 2400, 200);
    tone(c, o, 'sine', 500, 90, 0, 0.3, 0.5);
    tone(c, o, 'triangle', 1200, 700, 0.05, 0.12, 0.15);
  }],
  slimeHurt: [0.3, (c, o) => {
    tone(c, o, 'triangle', 420, 180, 0, 0.22, 0.4);
    noise(c, o, 0, 0.06, 0.2, 'bandpass', 1500);
  }],
  sell: [0.6, (c, o) => {
    noise(c, o, 0, 0.06, 0.3, 'highpass', 4000);
    tone(c, o, 'triangle', NOTE(84), NOTE(84), 0.05, 0.4, 0.25);
    tone(c, o, 'triangle', NOTE(91), NOTE(91), 0.12, 0.45, 0.22);
  }],
  upgrade_a: [0.8, (c, o) => {
    [72, 76, 79, 84].forEach((n, i) => tone(c, o, 'square', NOTE(n), NOTE(n), i * 0.09, 0.25 + i * 0.06, 0.12));
  }],
  upgrade_b: [1.6, (c, o) => {
    [67, 72, 76, 79, 84, 88].forEach((n, i) => tone(c, o, 'triangle', NOTE(n), NOTE(n), i * 0.11, 0.6, 0.22));
    tone(c, o, 'sine', NOTE(60), NOTE(60), 0.6, 1.0, 0.3);
  }],
  unlock_pop: [0.24, (c, o) => {
    // two bubbly pops a loop; the game raises the loop's pitch while coins pour in
    for (const s of [0, 0.12]) tone(c, o, 'sine', 700, 1200, s, 0.07, 0.4, 0.002);
  }],
  unlock_ting: [1.0, (c, o) => {
    tone(c, o, 'sine', NOTE(93), NOTE(93), 0, 0.9, 0.35);
    tone(c, o, 'sine', NOTE(100), NOTE(100), 0.02, 0.6, 0.15);
  }],
  eggCrack: [0.2, (c, o) => {
    noise(c, o, 0, 0.03, 0.6, 'bandpass', 3500, 3500, 3);
    noise(c, o, 0.05, 0.03, 0.4, 'bandpass', 2500, 2500, 3);
  }],
  eggResult: [1.2, (c, o) => {
    tone(c, o, 'sine', 900, 250, 0, 0.12, 0.5, 0.002);
    [79, 83, 86, 91].forEach((n, i) => tone(c, o, 'triangle', NOTE(n), NOTE(n), 0.1 + i * 0.08, 0.5, 0.16));
  }],
  eggBgStart: [0.6, (c, o) => {
    [60, 64, 67].forEach((n, i) => tone(c, o, 'triangle', NOTE(n), NOTE(n), i * 0.1, 0.35, 0.18));
  }],
  eggBgLoop: [0.5, (c, o) => {
    for (let i = 0; i < 4; i++) noise(c, o, i * 0.125, 0.08, 0.2, 'bandpass', 800, 800, 1);
  }],
  underWater: [2, (c, o) => {
    noise(c, o, 0, 2, 0.25, 'lowpass', 260, 260);
    for (let i = 0; i < 5; i++) tone(c, o, 'sine', 300 + i * 70, 700 + i * 90, 0.2 + i * 0.35, 0.1, 0.15);
  }],
  chew_carrot: [0.3, (c, o) => {
    for (let i = 0; i < 3; i++) noise(c, o, i * 0.08, 0.05, 0.35, 'bandpass', 1800, 900, 2);
  }],
  bossExp: [0.9, (c, o) => {
    noise(c, o, 0, 0.8, 0.6, 'lowpass', 1200, 80);
    tone(c, o, 'sine', 120, 40, 0, 0.8, 0.6);
  }],
  shoot_normal: [0.2, (c, o) => tone(c, o, 'square', 1200, 300, 0, 0.12, 0.15)],
  shoot_skill: [0.4, (c, o) => {
    tone(c, o, 'sawtooth', 300, 1500, 0, 0.3, 0.15);
    noise(c, o, 0, 0.3, 0.2, 'bandpass', 1000, 4000);
  }],
  blip: [0.15, (c, o) => tone(c, o, 'triangle', NOTE(79), NOTE(79), 0, 0.1, 0.2)],
};

// "plantCarrot2" and "eggCrack3" are variants of one recipe, told apart by a small detune.
function recipeFor(clip: string): [string, number] {
  if (RECIPES[clip]) return [clip, 1];
  const m = /^(.*?)(\d+)$/.exec(clip);
  if (m && RECIPES[m[1]]) return [m[1], 1 + (Number(m[2]) - 2) * 0.06];
  return ['blip', 1];
}

// A soft loop: warm pad chords, a plucked melody and a light shaker, 8 bars at 96 bpm.
async function renderMusic(): Promise<AudioBuffer> {
  const beat = 60 / 96;
  const bars = 8;
  const c = new OfflineAudioContext(2, Math.ceil(RATE * beat * 4 * bars), RATE);
  const master = c.createGain();
  master.gain.value = 0.5;
  const lp = c.createBiquadFilter();
  lp.type = 'lowpass';
  lp.frequency.value = 2400;
  master.connect(lp).connect(c.destination);
  const chords = [[60, 64, 67, 71], [57, 60, 64, 67], [53, 57, 60, 64], [55, 59, 62, 65]];
  const melody = [76, 74, 72, 74, 76, 79, 76, 74, 72, 69, 72, 74, 71, 72, 74, 67];
  for (let bar = 0; bar < bars; bar++) {
    const t0 = bar * beat * 4;
    const ch = chords[bar % 4];
    for (const n of ch) {
      for (const det of [-4, 4]) {
        const o = c.createOscillator();
        o.type = 'triangle';
        o.frequency.value = NOTE(n - 12);
        o.detune.value = det;
        const g = c.createGain();
        g.gain.setValueAtTime(0.0001, t0);
        g.gain.linearRampToValueAtTime(0.03, t0 + 0.4);
        g.gain.linearRampToValueAtTime(0.025, t0 + beat * 4 - 0.2);
        g.gain.linearRampToValueAtTime(0.0001, t0 + beat * 4 + 0.1);
        o.connect(g).connect(master);
        o.start(t0);
        o.stop(t0 + beat * 4 + 0.15);
      }
    }
    tone(c, master, 'sine', NOTE(ch[0] - 24), NOTE(ch[0] - 24), t0, beat * 1.8, 0.18, 0.02);
    tone(c, master, 'sine', NOTE(ch[0] - 24), NOTE(ch[0] - 24), t0 + beat * 2, beat * 1.8, 0.14, 0.02);
    for (let i = 0; i < 4; i++) {
      const n = melody[(bar * 2 + Math.floor(i / 2)) % melody.length] + (i % 2 ? -5 : 0);
      if ((bar + i) % 3 === 2) continue;
      tone(c, master, 'triangle', NOTE(n), NOTE(n), t0 + i * beat, beat * 0.9, 0.09, 0.005);
      tone(c, master, 'sine', NOTE(n + 12), NOTE(n + 12), t0 + i * beat, beat * 0.4, 0.025, 0.005);
    }
    for (let i = 0; i < 8; i++) noise(c, master, t0 + i * beat * 0.5, 0.05, i % 2 ? 0.025 : 0.04, 'highpass', 7000);
  }
  return c.startRendering();
}

// ------------------------------------------------------------------ the player

export class Sound {
  private ctx: AudioContext | null = null;
  private master!: GainNode;
  private sfxBus!: GainNode;
  private musicBus!: GainNode;
  private readonly buffers = new Map<string, Promise<AudioBuffer>>();
  private loop: { clip: string; src: AudioBufferSourceNode; gain: GainNode } | null = null;
  private loopPitch = 1;
  private loopVolume = 1;
  private loopMuted = false;
  private music: AudioBufferSourceNode | null = null;
  private musicBuffer: Promise<AudioBuffer> | null = null;
  private musicPref = true;
  private sfxPref = true;
  private gameMusicMuted = false;
  private gameMusicClip = 'music';
  readonly log: PlayedSound[] = [];

  constructor() {
    const unlock = () => this.unlock();
    for (const type of ['pointerdown', 'keydown', 'touchend']) window.addEventListener(type, unlock, { capture: true, passive: true });
    document.addEventListener('visibilitychange', () => {
      if (!this.ctx) return;
      if (document.hidden) void this.ctx.suspend();
      else void this.ctx.resume();
    });
  }

  get state(): string {
    return this.ctx?.state ?? 'locked';
  }

  get musicPlaying(): boolean {
    return this.music !== null;
  }

  get loopState(): { clip: string; pitch: number } | null {
    return this.loop ? { clip: this.loop.clip, pitch: this.loop.src.playbackRate.value } : null;
  }

  unlock(): void {
    if (this.ctx) {
      if (this.ctx.state === 'suspended' && !document.hidden) void this.ctx.resume();
      return;
    }
    const Ctor = window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
    if (!Ctor) return;
    this.ctx = new Ctor({ latencyHint: 'interactive' });
    this.master = this.ctx.createGain();
    this.master.gain.value = 0.8;
    const comp = this.ctx.createDynamicsCompressor();
    this.master.connect(comp).connect(this.ctx.destination);
    this.sfxBus = this.ctx.createGain();
    this.musicBus = this.ctx.createGain();
    this.musicBus.gain.value = 0.55;
    this.sfxBus.connect(this.master);
    this.musicBus.connect(this.master);
    void this.ctx.resume();
    for (const name of Object.keys(RECIPES)) this.buffer(name);
    this.syncMusic();
  }

  // The player's "Music" and "Sfx" preferences (0 is off; absent counts as on).
  setPrefs(music: boolean, sfx: boolean): void {
    if (music === this.musicPref && sfx === this.sfxPref) return;
    this.musicPref = music;
    this.sfxPref = sfx;
    if (!sfx) this.stopLoop();
    this.syncMusic();
  }

  handle(events: AudioEvent[]): void {
    for (const e of events) {
      const pitch = e.pitch ?? 1;
      const volume = e.volume ?? 1;
      this.log.push({ channel: e.channel, clip: e.clip, action: e.action, pitch, at: performance.now() });
      if (this.log.length > 300) this.log.splice(0, this.log.length - 300);
      if (e.channel === 'music') this.onMusic(e);
      else if (e.channel === 'sfxLoop') this.onLoop(e, pitch, volume);
      else if (e.action === 'playOneShot' || e.action === 'play') this.oneShot(e.clip, pitch, volume);
    }
  }

  private buffer(name: string): Promise<AudioBuffer> {
    let b = this.buffers.get(name);
    if (!b) {
      const [len, recipe] = RECIPES[name];
      const c = new OfflineAudioContext(1, Math.ceil(RATE * len), RATE);
      recipe(c, c.destination);
      b = c.startRendering();
      this.buffers.set(name, b);
    }
    return b;
  }

  private oneShot(clip: string, pitch: number, volume: number): void {
    if (!this.ctx || !this.sfxPref || volume <= 0) return;
    const [name, detune] = recipeFor(clip);
    const ctx = this.ctx;
    void this.buffer(name).then((buf) => {
      const src = ctx.createBufferSource();
      src.buffer = buf;
      src.playbackRate.value = pitch * detune;
      const g = ctx.createGain();
      g.gain.value = volume;
      src.connect(g).connect(this.sfxBus);
      src.start();
    });
  }

  private onLoop(e: AudioEvent, pitch: number, volume: number): void {
    switch (e.action) {
      case 'play':
        this.loopPitch = pitch;
        this.loopVolume = volume;
        this.startLoop(e.clip);
        break;
      case 'stop':
        this.stopLoop();
        this.loopPitch = 1;
        break;
      case 'pitch':
        this.loopPitch = pitch;
        if (this.loop && this.ctx) this.loop.src.playbackRate.setTargetAtTime(pitch, this.ctx.currentTime, 0.015);
        break;
      case 'volume':
        this.loopVolume = volume;
        this.applyLoopGain();
        break;
      case 'mute':
      case 'unmute':
        this.loopMuted = e.action === 'mute';
        this.applyLoopGain();
        break;
    }
  }

  private startLoop(clip: string): void {
    this.stopLoop();
    if (!this.ctx || !this.sfxPref) return;
    const [name] = recipeFor(clip);
    const ctx = this.ctx;
    const gain = ctx.createGain();
    const src = ctx.createBufferSource();
    src.loop = true;
    src.playbackRate.value = this.loopPitch;
    src.connect(gain).connect(this.sfxBus);
    this.loop = { clip, src, gain };
    this.applyLoopGain();
    void this.buffer(name).then((buf) => {
      if (this.loop?.src !== src) return;
      src.buffer = buf;
      src.start();
    });
  }

  private stopLoop(): void {
    if (!this.loop) return;
    const { src, gain } = this.loop;
    this.loop = null;
    if (this.ctx) gain.gain.setTargetAtTime(0, this.ctx.currentTime, 0.02);
    try {
      src.stop((this.ctx?.currentTime ?? 0) + 0.1);
    } catch {
      // never started: its buffer was still being made
    }
  }

  private applyLoopGain(): void {
    if (!this.loop) return;
    this.loop.gain.gain.value = this.loopMuted ? 0 : this.loopVolume * 0.7;
  }

  private onMusic(e: AudioEvent): void {
    if (e.action === 'play') {
      this.gameMusicClip = e.clip || 'music';
      this.gameMusicMuted = (e.volume ?? 1) <= 0;
    } else if (e.action === 'mute') this.gameMusicMuted = true;
    else if (e.action === 'unmute') this.gameMusicMuted = false;
    else if (e.action === 'stop') this.gameMusicMuted = true;
    else if (e.action === 'volume' && this.ctx) this.musicBus.gain.value = 0.55 * (e.volume ?? 1);
    this.syncMusic();
  }

  private syncMusic(): void {
    if (!this.ctx) return;
    const want = this.musicPref && !this.gameMusicMuted;
    if (want && !this.music) {
      this.musicBuffer ??= renderMusic();
      const ctx = this.ctx;
      const src = ctx.createBufferSource();
      src.loop = true;
      // the boss fight's music is the same tune, faster
      src.playbackRate.value = this.gameMusicClip === 'bossBattle' ? 1.25 : 1;
      src.connect(this.musicBus);
      this.music = src;
      this.musicBus.gain.setValueAtTime(0.0001, ctx.currentTime);
      this.musicBus.gain.exponentialRampToValueAtTime(0.55, ctx.currentTime + 1.5);
      void this.musicBuffer.then((buf) => {
        if (this.music !== src) return;
        src.buffer = buf;
        src.start();
      });
    } else if (!want && this.music) {
      const src = this.music;
      this.music = null;
      this.musicBus.gain.setTargetAtTime(0.0001, this.ctx.currentTime, 0.15);
      try {
        src.stop(this.ctx.currentTime + 0.8);
      } catch {
        // its buffer was still being made
      }
    }
  }
}
