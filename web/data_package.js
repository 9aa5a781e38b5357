// The game's data files from the package web/pack_data.py writes: the gzip is
// undone with the browser's own DecompressionStream and each sound's samples
// are restored from their second differences, so the game reads the very
// bytes of the files that were packed.
'use strict';

const torvelDataPackage = (() => {
  const kMagic = 'TORVELPK';

  async function gunzipped(bytes) {
    // A host may have undone the gzip already (sent with Content-Encoding).
    if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // Low bytes, then high bytes, of each channel's second differences (16-bit,
  // wrapping) back to little-endian samples, in place.
  function restoreSamples(file, { at, length, channels }) {
    const count = length >> 1;
    const low = file.subarray(at, at + count);
    const high = file.subarray(at + count, at + 2 * count);
    const samples = new Uint8Array(2 * count);
    for (let channel = 0; channel < channels; channel++) {
      let value = 0;
      let step = 0;
      for (let i = channel; i < count; i += channels) {
        step = (step + (low[i] | high[i] << 8)) & 0xffff;
        value = (value + step) & 0xffff;
        samples[2 * i] = value & 0xff;
        samples[2 * i + 1] = value >> 8;
      }
    }
    file.set(samples, at);
  }

  // The package's bytes to a list of { path, bytes }.
  async function unpack(packed) {
    const bytes = await gunzipped(new Uint8Array(packed));
    if (new TextDecoder().decode(bytes.subarray(0, kMagic.length)) !== kMagic) throw new Error('not a data package');
    const indexLength = new DataView(bytes.buffer, bytes.byteOffset).getUint32(kMagic.length, true);
    let at = kMagic.length + 4;
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(at, at + indexLength)));
    at += indexLength;
    const files = [];
    for (const entry of index) {
      if (at + entry.size > bytes.length) throw new Error('the data package is cut short');
      const file = bytes.subarray(at, at + entry.size);
      at += entry.size;
      if (entry.samples) restoreSamples(file, entry.samples);
      files.push({ path: entry.path, bytes: file });
    }
    return files;
  }

  return { unpack };
})();

if (typeof module !== 'undefined') module.exports = torvelDataPackage;
