// Plays what the game's mixer wrote into a ring of 16-bit frames in the
// program's shared memory. The mixer thread writes ahead; this reads behind.
class TorvelOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.samples = new Int16Array(o.memory, o.ring, o.ringFrames * o.channels);
    this.counters = new Int32Array(o.memory, o.counters, 3);  // written, read, started
    this.ringFrames = o.ringFrames;
    this.channels = o.channels;
    this.played = 0;
    this.peaks = [];
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const frames = out[0].length;
    const written = Atomics.load(this.counters, 0);
    let read = Atomics.load(this.counters, 1);
    const take = Math.min(frames, (written - read) | 0);
    let peak = 0;
    for (let i = 0; i < frames; i++) {
      for (let c = 0; c < out.length; c++) out[c][i] = 0;
      if (i >= take) continue;
      const at = ((read + i) & (this.ringFrames - 1)) * this.channels;
      for (let c = 0; c < out.length; c++) {
        const s = this.samples[at + Math.min(c, this.channels - 1)];
        out[c][i] = s / 32768;
        peak = Math.max(peak, Math.abs(s));
      }
    }
    Atomics.store(this.counters, 1, (read + take) | 0);
    Atomics.store(this.counters, 2, 1);
    // Loudness of every block, for the page's own record of what it played.
    this.played += frames;
    this.peaks.push(peak);
    if (this.peaks.length >= 32) {
      this.port.postMessage({ played: this.played, peaks: this.peaks });
      this.peaks = [];
    }
    return true;
  }
}

registerProcessor('torvel-output', TorvelOutput);
