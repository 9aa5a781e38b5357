// The game's data files from the package web/pack_data.py writes: the gzip is
// undone with the browser's own DecompressionStream and each sound's samples
// are restored from their second differences, so the game reads the very
// bytes of the files that were packed. The page runs it in a worker.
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
  const kLittleEndian = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
  function restoreSamples(file, { at, length, channels }) {
    const count = length >> 1;
    const low = file.subarray(at, at + count);
    const high = file.subarray(at + count, at + 2 * count);
    const samples = new Uint16Array(count);
    for (let channel = 0; channel < channels; channel++) {
      let value = 0;
      let step = 0;
      for (let i = channel; i < count; i += channels) {
        step = (step + (low[i] | high[i] << 8)) & 0xffff;
        value = (value + step) & 0xffff;
        samples[i] = value;
      }
    }
    if (kLittleEndian) {
      file.set(new Uint8Array(samples.buffer), at);
      return;
    }
    for (let i = 0; i < count; i++) {
      file[at + 2 * i] = samples[i] & 0xff;
      file[at + 2 * i + 1] = samples[i] >> 8;
    }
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

// In a worker of its own (index.html starts it): the package in, as its name
// to fetch or what fetching it gave ({ packed }: its bytes, { status,
// statusText }: the host's refusal, { unanswered }: no answer); the files
// out, their bytes handed over without a copy, or why there are none.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  async function fetchedPackage(name) {
    let response;
    try {
      response = await fetch(name);
    } catch (error) {
      return { unanswered: true };
    }
    return response.ok ? { packed: await response.arrayBuffer() } : { status: response.status, statusText: response.statusText };
  }

  // Why the package did not come, or null when it did.
  function fetchFailure(fetched) {
    if (fetched.unanswered) return 'no answer from the host';
    if (!fetched.packed) return 'HTTP ' + fetched.status + (fetched.statusText ? ' ' + fetched.statusText : '');
    return null;
  }

  self.onmessage = async (message) => {
    const fetched = typeof message.data === 'string' ? await fetchedPackage(message.data) : message.data;
    const error = fetchFailure(fetched);
    if (error) {
      self.postMessage({ error });
      return;
    }
    try {
      const files = await torvelDataPackage.unpack(fetched.packed);
      self.postMessage({ files }, files.length ? [files[0].bytes.buffer] : []);
    } catch (error) {
      self.postMessage({ error: 'it is damaged: ' + error.message });
    }
  };
}
