// Plays what the game's mixer wrote into a ring of 16-bit frames in the
// program's shared memory. The mixer thread writes ahead; this reads behind
// and wakes it as the ring runs low. The blocks the browser asks for may be
// of any size; the loudness record keeps one peak for every recordFrames.
// The loudness record goes to the page about this often, in frames.
const kPostEveryFrames = 4096;

class TorvelOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.samples = new Int16Array(o.memory, o.ring, o.ringFrames * o.channels);
    this.counters = new Int32Array(o.memory, o.counters, 3);  // written, read, started
    this.ringFrames = o.ringFrames;
    this.channels = o.channels;
    this.refillBelow = o.refillBelow;
    this.recordFrames = o.recordFrames;
    this.recordPeak = 0;  // of the record block under way, which may span blocks
    this.recordFilled = 0;
    this.played = 0;
    this.peaks = [];
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0];
    const right = out.length > 1 ? out[1] : null;
    const frames = left.length;
    const written = Atomics.load(this.counters, 0);
    const read = Atomics.load(this.counters, 1);
    const take = Math.min(frames, (written - read) | 0);
    const samples = this.samples;
    const mask = this.ringFrames - 1;
    const stereo = this.channels > 1;
    const record = this.recordFrames;
    let peak = this.recordPeak;
    let filled = this.recordFilled;
    // Past what the ring held the block is silence, which the record counts too.
    for (let i = 0; i < frames; i++) {
      if (i < take) {
        const at = ((read + i) & mask) * this.channels;
        const l = samples[at];
        const r = stereo ? samples[at + 1] : l;
        left[i] = l / 32768;
        if (right) right[i] = r / 32768;
        peak = Math.max(peak, l < 0 ? -l : l, r < 0 ? -r : r);
      }
      if (++filled === record) {
        this.peaks.push(peak);
        peak = 0;
        filled = 0;
      }
    }
    this.recordPeak = peak;
    this.recordFilled = filled;
    left.fill(0, take);
    if (right) right.fill(0, take);
    Atomics.store(this.counters, 1, (read + take) | 0);
    // The mixer sleeps until the ring runs low, or the worklet starts.
    if (((written - read - take) | 0) < this.refillBelow) Atomics.notify(this.counters, 1);
    if (Atomics.exchange(this.counters, 2, 1) === 0) Atomics.notify(this.counters, 2);
    // Loudness of every record block, for the page's own record of what it
    // played, with the output's frame of the first one.
    if (this.played === 0) this.port.postMessage({ startFrame: currentFrame });
    this.played += frames;
    if (this.peaks.length * record >= kPostEveryFrames) {
      this.port.postMessage({ played: this.played, peaks: this.peaks });
      this.peaks = [];
    }
    return true;
  }
}

registerProcessor('torvel-output', TorvelOutput);
