// The page's audio worklet (audio_worklet.js) plays the mixer's ring and
// keeps the page's loudness record in blocks of its own size, whatever size
// of block the browser asks for: one ring of known samples is played through
// blocks of 128, 512 and 441 frames, and what comes out, the record and the
// read position are held to the ring.
//   node audio_worklet_test.js
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');

const kRingFrames = 4096;
const kRecordFrames = 128;

// The worklet's class, loaded as the browser's worklet scope would.
function loadProcessor() {
  let registered = null;
  const scope = {
    AudioWorkletProcessor: class { constructor() { this.port = { posted: [], postMessage(m) { this.posted.push(m); } }; } },
    registerProcessor: (name, processor) => { registered = processor; },
    Atomics, Int16Array, Int32Array, Math,
    currentFrame: 0,
  };
  vm.createContext(scope);
  vm.runInContext(fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'audio_worklet.js'), 'utf8'), scope);
  return { scope, Processor: registered };
}

// Plays `frames` frames of a ring whose frame i is (i % 1000) * 30 on the
// left and its negation on the right, queued `queued` frames ahead, in
// blocks of `block` frames. Returns the failures.
function play(block, frames, queued) {
  const failures = [];
  const { scope, Processor } = loadProcessor();
  const memory = new SharedArrayBuffer(kRingFrames * 4 + 16);
  const ring = 0;
  const counters = kRingFrames * 4;
  const samples = new Int16Array(memory, ring, kRingFrames * 2);
  for (let i = 0; i < kRingFrames; i++) {
    samples[2 * i] = (i % 1000) * 30;
    samples[2 * i + 1] = -(i % 1000) * 30;
  }
  const count = new Int32Array(memory, counters, 3);
  count[0] = queued;  // written
  const output = new Processor({ processorOptions: {
    memory, ring, ringFrames: kRingFrames, channels: 2, refillBelow: 0, counters, recordFrames: kRecordFrames } });
  const startFrame = 4800;
  const heard = [];
  for (let at = 0; at < frames; at += block) {
    scope.currentFrame = startFrame + at;
    const left = new Float32Array(block);
    const right = new Float32Array(block);
    output.process([], [[left, right]]);
    for (let i = 0; i < block; i++) {
      const frame = at + i;
      const expected = frame < queued ? ((frame % 1000) * 30) / 32768 : 0;
      if (Math.abs(left[i] - expected) > 1e-6 || Math.abs(right[i] + expected) > 1e-6) {
        failures.push(`block ${block}: frame ${frame} played ${left[i]}, ${right[i]}, not ${expected}`);
        return failures;
      }
    }
  }
  const read = count[1];
  if (read !== queued) failures.push(`block ${block}: read position ${read}, not ${queued}`);
  for (const message of output.port.posted) {
    if (message.startFrame !== undefined && message.startFrame !== startFrame)
      failures.push(`block ${block}: first block at frame ${message.startFrame}, not ${startFrame}`);
    if (message.peaks) heard.push(...message.peaks);
  }
  // Every record block's peak: the loudest sample of its frames, 0 past the ring's.
  const records = Math.floor(frames / kRecordFrames);
  if (heard.length > records || heard.length < records - 4096 / kRecordFrames)
    failures.push(`block ${block}: ${heard.length} record blocks for ${frames} frames`);
  for (let r = 0; r < heard.length; r++) {
    let peak = 0;
    for (let f = r * kRecordFrames; f < (r + 1) * kRecordFrames; f++) if (f < queued) peak = Math.max(peak, (f % 1000) * 30);
    if (heard[r] !== peak) {
      failures.push(`block ${block}: record block ${r} peak ${heard[r]}, not ${peak}`);
      break;
    }
  }
  return failures;
}

const failures = [];
for (const block of [128, 512, 441]) failures.push(...play(block, 3072 * 4, 3000));
if (failures.length) {
  console.log('FAILED: ' + failures.join('; '));
  process.exit(1);
}
console.log('blocks of 128, 512 and 441 frames play the ring and keep 128-frame records');
