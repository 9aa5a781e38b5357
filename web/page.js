// The page around the game: shows its frames on the canvas, scaled to fit the
// window; hands keys, mouse and touch to it; starts the sound on the first
// key press or click; says when the game has ended. The game itself runs in
// a worker (torvel-slots.js) and calls torvelPage from there.
'use strict';

const torvelPage = (() => {
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  const context = canvas.getContext('2d', { alpha: false });
  let frame = null;        // ImageData the size of the game's frame
  let sound = null;        // the mixer's ring, once the game opened its output
  let audio = null;        // AudioContext, from the first gesture on
  let running = false;
  // What the page showed and played, for the tests and the curious: the
  // loudness of every 128-frame block played, the last few minutes of them
  // (peaks[0] is block number first).
  const heard = { played: 0, first: 0, peaks: [] };
  const kKeptBlocks = 1 << 17;
  let frames = 0;
  let firstFrameMs = null;  // since the page's navigation started

  function say(text) { status.textContent = text; }

  // Largest size that fits the window with the frame's aspect; whole
  // multiples when there is room for them, so pixels stay crisp.
  function fit() {
    const scale = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    const shown = scale >= 1 ? Math.floor(scale) : scale;
    canvas.style.width = Math.round(canvas.width * shown) + 'px';
    canvas.style.height = Math.round(canvas.height * shown) + 'px';
  }

  // Where a pointer is on the game's frame, whatever size the canvas shows at.
  function framePoint(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((event.clientX - box.left) * canvas.width / box.width),
      y: Math.floor((event.clientY - box.top) * canvas.height / box.height),
    };
  }

  function startSound() {
    if (audio || !sound || !window.AudioContext) return;
    audio = new AudioContext({ sampleRate: sound.rate, latencyHint: 'interactive' });
    audio.audioWorklet.addModule('audio_worklet.js').then(() => {
      const node = new AudioWorkletNode(audio, 'torvel-output', {
        numberOfInputs: 0, outputChannelCount: [2], processorOptions: sound });
      node.port.onmessage = (message) => {
        heard.played = message.data.played;
        for (const peak of message.data.peaks) heard.peaks.push(peak);
        if (heard.peaks.length > 2 * kKeptBlocks) {
          heard.first += heard.peaks.length - kKeptBlocks;
          heard.peaks = heard.peaks.slice(-kKeptBlocks);
        }
      };
      node.connect(audio.destination);
      if (running) say('');
    }).catch((error) => console.error('sound: ' + error));
    audio.resume();
  }

  function gesture() {
    startSound();
    canvas.focus();
  }

  function pointer(event, buttons) {
    if (!running) return;
    const p = framePoint(event);
    const inside = p.x >= 0 && p.y >= 0 && p.x < canvas.width && p.y < canvas.height;
    Module._webPointer(p.x, p.y, buttons, inside ? 1 : 0);
  }

  function key(event, down) {
    if (!running) return;
    if (down) gesture();
    const code = Module.ccall('webKey', 'number', ['string', 'number'], [event.code, down ? 1 : 0]);
    // The game's keys are the game's, not the browser's (F1 help, F12 tools,
    // Escape), except with a modifier so the browser's shortcuts still work.
    if (code > 0 && !event.ctrlKey && !event.altKey && !event.metaKey) event.preventDefault();
  }

  canvas.addEventListener('keydown', (e) => key(e, true));
  canvas.addEventListener('keyup', (e) => key(e, false));
  canvas.addEventListener('pointerdown', (e) => {
    gesture();
    canvas.setPointerCapture(e.pointerId);
    pointer(e, 1);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => pointer(e, e.buttons & 1));
  canvas.addEventListener('pointerup', (e) => pointer(e, 0));
  canvas.addEventListener('pointercancel', (e) => pointer(e, 0));
  // A mouse that leaves leaves no pointer over the machine. A lifted finger
  // stays where it was, as a mouse would after a click, so the game sees the
  // button released over the button it pressed.
  canvas.addEventListener('pointerleave', (e) => {
    if (running && e.pointerType !== 'touch') Module._webPointer(-1, -1, 0, 0);
  });
  canvas.addEventListener('wheel', (e) => {
    if (running) Module._webWheel(e.deltaY < 0 ? 1 : e.deltaY > 0 ? -1 : 0);
    e.preventDefault();
  }, { passive: false });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('blur', () => { if (running) Module._webFocus(0); });
  window.addEventListener('focus', () => { if (running) Module._webFocus(1); });
  window.addEventListener('resize', fit);
  fit();
  // The game's threads share memory, which browsers give only to pages served
  // with both isolation headers; without them nothing would ever show.
  if (!window.crossOriginIsolated) {
    say('This page must be served with the headers "Cross-Origin-Opener-Policy: same-origin" and ' +
        '"Cross-Origin-Embedder-Policy: require-corp"; without them the game cannot start.');
  }

  return {
    heard,
    get frames() { return frames; },
    get firstFrameMs() { return firstFrameMs; },
    // Called by the game's window: the canvas becomes its window.
    openWindow(width, height) {
      canvas.width = width;
      canvas.height = height;
      frame = context.createImageData(width, height);
      fit();
      running = true;
      canvas.focus();
      say(sound ? 'Press a key or click to start the sound.' : '');
      Module._webFocus(document.hasFocus() ? 1 : 0);
      return 1;
    },
    // Rows first..first+rows-1 of the frame, as RGBA bytes at address.
    present(address, first, rows) {
      const width = frame.width;
      frame.data.set(HEAPU8.subarray(address + first * width * 4, address + (first + rows) * width * 4),
                     first * width * 4);
      context.putImageData(frame, 0, 0, 0, first, width, rows);
      if (frames === 0) firstFrameMs = performance.now();
      frames += 1;
    },
    toggleFullScreen() {
      const page = document.documentElement;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else if (page.requestFullscreen) page.requestFullscreen().catch(() => {});
    },
    // Called by the game's audio output: where the mixer writes.
    openSound(description) {
      sound = Object.assign({ memory: HEAPU8.buffer }, description);
      if (running && !audio) say('Press a key or click to start the sound.');
    },
    closeSound() {
      if (audio) audio.close();
      audio = null;
    },
    ended(code) {
      running = false;
      this.closeSound();
      document.title = 'Torvel Slots (ended)';
      say(code === 0 ? 'The game has ended. Reload the page to play again.'
                     : 'The game stopped with status ' + code + '.');
      document.body.dataset.ended = String(code);
    },
  };
})();

var Module = {
  print: (line) => console.log(line),
  printErr: (line) => console.error(line),
  onExit: (code) => torvelPage.ended(code),
  onAbort: (what) => torvelPage.ended('abort: ' + what),
};
