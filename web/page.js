// The page around the game: loads it (its program, its worker script and its
// packed data, all at once, the data unpacked in a worker of its own), shows
// its frames on the canvas scaled to fit, hands keys, mouse and touch to it
// wherever the page has the focus, starts the sound on the first key press
// or click, reads out what the machine says, and says plainly when something
// is missing or the game has ended.
// The game itself runs in a worker (torvel-slots.js) and calls torvelPage
// from there.
'use strict';

// The game's program reads this as it loads; load() below adds the rest.
var Module = {
  print: (line) => console.log(line),
  printErr: (line) => console.error(line),
  onExit: (code) => torvelPage.ended(code),
  onAbort: (what) => torvelPage.ended('abort: ' + what),
};

const torvelPage = (() => {
  const program = document.currentScript.dataset.program;
  const threadPool = Number(document.currentScript.dataset.threadPool);
  const files = {
    script: { name: program + '.js', what: 'its script' },
    wasm: { name: program + '.wasm', what: 'its program' },
    worker: { name: program + '.worker.js', what: 'its worker script' },
    data: { name: program + '.pack', what: 'its data' },
    unpacker: { name: 'data_package.js', what: 'its data unpacker' },
    worklet: { name: 'audio_worklet.js', what: 'its sound output' },
  };
  const kReloadedForIsolation = 'torvel-slots reloaded for isolation';
  // The game keeps its settings file in its config folder, as on the desktop;
  // the page keeps that file in its local storage between visits.
  const kConfigFolder = '/config';
  const kSettingsFolder = kConfigFolder + '/torvel-slots';
  const kSettingsFile = kSettingsFolder + '/settings';
  const kSettingsKept = 'torvel-slots settings';
  const kSettingsLookMs = 500;
  const kAnnouncementsKept = 5;
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  const controls = document.getElementById('controls');
  const announcements = document.getElementById('announcements');
  const context = canvas.getContext('2d', { alpha: false });
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  const coarsePointer = window.matchMedia('(pointer: coarse)');
  let frame = null;        // ImageData the size of the game's frame
  let shared = null;       // where the game leaves its frames (showFrame)
  let sound = null;        // the mixer's ring, once the game opened its output
  let audio = null;        // AudioContext, from the first gesture on
  let running = false;
  let failed = false;
  // What the page showed and played, for the tests and the curious: the
  // loudness of every 128-frame block played, the last few minutes of them
  // (peaks[0] is block number first), and the audio clock's frame block 0
  // was played at (see heardAt).
  const heard = { played: 0, first: 0, peaks: [], startFrame: null };
  const kKeptBlocks = 1 << 17;
  const kBlockFrames = 128;
  let frames = 0;
  let firstFrameMs = null;  // since the page's navigation started
  // Keys whose press the page kept from the game (the Escape that leaves
  // full screen), so their release is kept too.
  const withheld = new Set();
  let fullScreenLeftByBrowserAt = -1e9;
  let leavingFullScreen = false;

  function say(text) { status.textContent = text; }

  function sayWithReload(text, label) {
    say(text + ' ');
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = label;
    again.addEventListener('click', () => location.reload());
    status.appendChild(again);
    return again;
  }

  // What failed to load, said once and plainly; the game does not start.
  function fail(file, why) {
    if (failed) return;
    failed = true;
    console.error(file.name + ': ' + why);
    sayWithReload('The game cannot start: ' + file.what + ', ' + file.name + ', could not be loaded (' + why + ').',
                  'Try again');
    document.body.dataset.failed = file.name;
  }

  function fetched(file) {
    const asked = window.torvelEarly && window.torvelEarly[file.name];
    return (asked || fetch(file.name)).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
      return response;
    }, () => { throw new Error('no answer from the host'); }).catch((error) => {
      fail(file, error.message);
      throw error;
    });
  }

  // Largest size that fits the stage with the frame's aspect. On a touch
  // screen the machine takes all the room there is; elsewhere it keeps to
  // whole multiples when there is room for them, so pixels stay crisp.
  function fit() {
    const stage = canvas.parentElement;
    const scale = Math.min(stage.clientWidth / canvas.width, stage.clientHeight / canvas.height);
    const shown = scale >= 1 && !coarsePointer.matches ? Math.floor(scale) : scale;
    canvas.style.width = Math.floor(canvas.width * shown) + 'px';
    canvas.style.height = Math.floor(canvas.height * shown) + 'px';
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
    // Blocks of the mixer's period, as the desktop's device takes them: the
    // worklet then runs a quarter as often as at the browser's default 128
    // frames. Browsers without the hint take their default; one that refuses
    // the size gets none.
    const options = { sampleRate: sound.rate, latencyHint: 'interactive' };
    try {
      audio = new AudioContext(Object.assign({ renderSizeHint: sound.period }, options));
    } catch (error) {
      audio = new AudioContext(options);
    }
    audio.audioWorklet.addModule(files.worklet.name).then(() => {
      const node = new AudioWorkletNode(audio, 'torvel-output', {
        numberOfInputs: 0, outputChannelCount: [2],
        processorOptions: Object.assign({ recordFrames: kBlockFrames }, sound) });
      node.port.onmessage = (message) => {
        if (message.data.startFrame !== undefined) {
          heard.startFrame = message.data.startFrame;
          return;
        }
        heard.played = message.data.played;
        for (const peak of message.data.peaks) heard.peaks.push(peak);
        if (heard.peaks.length > 2 * kKeptBlocks) {
          heard.first += heard.peaks.length - kKeptBlocks;
          heard.peaks = heard.peaks.slice(-kKeptBlocks);
        }
      };
      node.connect(audio.destination);
      if (running) say('');
    }).catch((error) => {
      console.error('sound: ' + error);
      if (running) say('The sound cannot start: ' + files.worklet.name + ' could not be loaded. The game plays on silent.');
    });
    audio.resume();
  }

  function gesture() {
    startSound();
  }

  function pointer(event, buttons) {
    if (!running) return;
    const p = framePoint(event);
    const inside = p.x >= 0 && p.y >= 0 && p.x < canvas.width && p.y < canvas.height;
    Module._webPointer(p.x, p.y, buttons, inside ? 1 : 0);
  }

  // An Escape while the page is full screen only leaves full screen; so does
  // one the browser itself took to leave it just before the page saw it.
  function leavesFullScreen(event) {
    if (event.code !== 'Escape') return false;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return true;
    }
    return performance.now() - fullScreenLeftByBrowserAt < 500;
  }

  // Enter and Space on one of the page's own buttons press that button.
  function forAButton(event) {
    return (event.code === 'Enter' || event.code === 'Space' || event.code === 'NumpadEnter') &&
           event.target instanceof HTMLButtonElement;
  }

  function key(event, down) {
    if (!running || forAButton(event)) return;
    if (down && !event.repeat && leavesFullScreen(event)) {
      withheld.add(event.code);
      event.preventDefault();
      return;
    }
    if (withheld.has(event.code)) {
      if (!down) withheld.delete(event.code);
      event.preventDefault();
      return;
    }
    if (down) gesture();
    const gameKey = Module.ccall('webKey', 'number', ['string', 'number'], [event.code, down ? 1 : 0]);
    // The keys the game reads are the game's, not the browser's (F1 help, F12
    // tools, F11, Escape), except with a modifier so the browser's shortcuts
    // still work; every other key is left to the browser (Tab, F5...).
    if (gameKey && !event.ctrlKey && !event.altKey && !event.metaKey) event.preventDefault();
  }

  // The page's buttons for every action, from the game's own list of its
  // keys: tapped, the key goes down and up, which the game sees as a press.
  const kControlNames = {
    insert_coin: ['Coin', 'Insert a coin'], bet_one: ['Bet 1', 'Bet one coin'], bet_max: ['Max', 'Bet the maximum'],
    spin: ['Spin', 'Spin, or stop a reel'], help: ['Help', 'Show the pay table'], mute: ['Mute', 'Mute or unmute'],
    volume_down: ['Vol −', 'Volume down'], volume_up: ['Vol +', 'Volume up'], full_screen: ['Full', 'Full screen'],
    options: ['Options', 'Options'], statistics: ['Stats', 'This session\'s statistics'],
  };
  const kMachineActions = ['insert_coin', 'bet_one', 'bet_max', 'spin'];

  // Game controllers through the browser's Gamepad API: the standard layout's
  // buttons, in its order, as the game numbers them (A, B, X, Y, the
  // shoulders, the triggers, Back, Start, the sticks, the pad, Guide).
  const kPadButtons = [0, 1, 2, 3, 9, 10, -1, -1, 4, 6, 7, 8, 11, 12, 13, 14, 5];
  const padHeld = new Map();
  let padCount = 0;
  // The controllers are read only from the browser's word that one is there
  // until none is left: reading them costs every animation frame.
  let padsToRead = false;
  window.addEventListener('gamepadconnected', () => { padsToRead = true; });

  function readPads() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let count = 0;
    for (const pad of pads) if (pad && pad.connected) count += 1;
    if (count !== padCount) {
      padCount = count;
      Module._webPadCount(padCount);
      if (padCount === 0) padHeld.clear();
    }
    if (count === 0) {
      padsToRead = false;
      return;
    }
    kPadButtons.forEach((button, index) => {
      if (button < 0) return;
      let held = false;
      for (const pad of pads) held = held || (!!pad && pad.connected && !!pad.buttons[index] && pad.buttons[index].pressed);
      if ((padHeld.get(button) || false) === held) return;
      padHeld.set(button, held);
      Module._webPadButton(button, held ? 1 : 0);
    });
  }

  // The words of the game's canvas frame, in their order.
  const kHolder = 0, kPresented = 1, kBoxCount = 2, kBoxes = 3;
  const kFree = 0, kCopying = 2;

  // Puts on the canvas the boxes of the game's frame that changed since the
  // last one shown, if the game presented since. The game's thread waits
  // while the page copies, so a frame shows whole; while it writes, the
  // frame waits for the next animation frame.
  function showFrame() {
    const words = shared.words;
    if (Atomics.load(words, kPresented) === shared.shown) return;
    if (Atomics.compareExchange(words, kHolder, kFree, kCopying) !== kFree) return;
    const presented = words[kPresented];
    const boxes = shared.boxes;
    const count = words[kBoxCount];
    boxes.set(words.subarray(kBoxes, kBoxes + 4 * count));
    const width = frame.width;
    const from = HEAPU32, to = shared.frame32, base = shared.pixels >> 2;
    for (let i = 0; i < 4 * count; i += 4) {
      const x = boxes[i], y = boxes[i + 1], w = boxes[i + 2], h = boxes[i + 3];
      for (let at = y * width + x, end = (y + h) * width; at < end; at += width) {
        // A star's few pixels go quicker one by one than as a view.
        if (w <= 16) for (let k = 0; k < w; k++) to[at + k] = from[base + at + k];
        else to.set(from.subarray(base + at, base + at + w), at);
      }
    }
    words[kBoxCount] = 0;
    Atomics.store(words, kHolder, kFree);
    Atomics.notify(words, kHolder);
    for (let i = 0; i < 4 * count; i += 4) context.putImageData(frame, 0, 0, boxes[i], boxes[i + 1], boxes[i + 2], boxes[i + 3]);
    shared.shown = presented;
    if (frames === 0) {
      firstFrameMs = performance.now();
      setTimeout(keepForOffline, 0);
    }
    frames += 1;
  }

  function animationFrame() {
    if (!running) return;
    showFrame();
    if (padsToRead) readPads();
    requestAnimationFrame(animationFrame);
  }

  function offerControls(described) {
    document.getElementById('keys').textContent = 'Keys: ' + described.keys + '.';
    for (const control of described.controls) {
      const [label, deed] = kControlNames[control.action] || [control.action, control.action];
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.dataset.action = control.action;
      button.setAttribute('aria-label', deed + ' (' + control.key + ')');
      button.setAttribute('aria-keyshortcuts', control.key);
      if (kMachineActions.includes(control.action)) button.className = 'machine';
      button.addEventListener('click', () => {
        if (!running) return;
        gesture();
        Module._webScancodeKey(control.scancode, 1);
        Module._webScancodeKey(control.scancode, 0);
      });
      controls.appendChild(button);
    }
    controls.hidden = false;
    fit();
  }

  window.addEventListener('keydown', (e) => key(e, true));
  window.addEventListener('keyup', (e) => key(e, false));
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
  coarsePointer.addEventListener('change', fit);
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && !leavingFullScreen) fullScreenLeftByBrowserAt = performance.now();
    leavingFullScreen = false;
    fit();
  });
  reducedMotion.addEventListener('change', () => { if (running) Module._webReducedMotion(reducedMotion.matches ? 1 : 0); });

  const kHeaders = '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp"';

  // The game's threads share memory, which browsers give only to pages
  // served with both isolation headers. Where the host sends none, the
  // page's own service worker adds them, from the one reload after it is
  // installed on.
  function isolate() {
    const supported = 'serviceWorker' in navigator && window.isSecureContext;
    if (!supported || sessionStorage.getItem(kReloadedForIsolation)) {
      say('This page must be served with the headers ' + kHeaders + ', or opened in a browser that lets its ' +
          'service worker add them; without them the game cannot start.');
      return;
    }
    say('This host does not send the headers ' + kHeaders + ' that the game needs; the page adds them itself ' +
        'and reloads once…');
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then(() => {
      sessionStorage.setItem(kReloadedForIsolation, '1');
      location.reload();
    }).catch((error) => {
      say('This host does not send the headers ' + kHeaders + ' that the game needs, and the page could not ' +
          'add them itself (' + error.message + ').');
    });
  }

  // A newer build the browser has fetched waits until no page of the older
  // one runs. Before the game loads, the page hands over to it and reloads,
  // so no page ever runs the files of two builds; otherwise the game loads.
  // Without a service worker in charge, as on a first visit, there is none to
  // wait for, and the game loads at once (asking for the registration alone
  // takes a fresh browser 15 to 30 ms).
  function loadOrUpdate() {
    const workers = 'serviceWorker' in navigator ? navigator.serviceWorker : null;
    if (!workers || !workers.controller) {
      load(prepare());
      return;
    }
    workers.getRegistration().catch(() => null).then((registration) => {
      if (!registration || !registration.waiting) {
        load(prepare());
        return;
      }
      say('A new version of the game is ready; the page reloads to play it…');
      workers.addEventListener('controllerchange', () => location.reload());
      registration.waiting.postMessage('take over');
    });
  }

  // After the first frame, so it never slows the start: the service worker
  // that keeps the site for offline play and adds the headers where needed.
  function keepForOffline() {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('service worker: ' + error));
    }
  }

  function compiled(response) {
    if ((response.headers.get('Content-Type') || '').startsWith('application/wasm')) {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  }

  // The data comes and is unpacked in a worker of its own (data_package.js),
  // off the thread that shows the frames; index.html starts it.
  function unpacked() {
    const early = window.torvelEarly || {};
    const worker = early.unpacker || new Worker(files.unpacker.name);
    if (!early.unpacker) worker.postMessage(files.data.name);
    return new Promise((resolve, reject) => {
      const answer = (data) => {
        worker.terminate();
        if (data.files) {
          resolve(data.files);
          return;
        }
        const [file, why] = data.failed ? [files.unpacker, 'no answer from the host, or no such file'] : [files.data, data.error];
        fail(file, why);
        reject(new Error(why));
      };
      if (early.unpacked) {
        answer(early.unpacked);
        return;
      }
      worker.onmessage = (message) => answer(message.data);
      worker.onerror = (event) => {
        event.preventDefault();
        answer({ failed: true });
      };
    });
  }

  // Everything the game needs is asked for at once (index.html began): the
  // program compiles and the data unpacks while the rest comes in. Every
  // answer is read to its end or dropped: a new build of the service worker
  // takes over only once the old one has sent all it was asked for.
  function prepare() {
    const early = window.torvelEarly || {};
    const drop = (response) => response.body && response.body.cancel();
    const wasm = fetched(files.wasm).then((response) =>
      (early.compiled || Promise.resolve(null)).then((module) => {
        if (!module) return compiled(response);
        drop(response);  // index.html compiled a copy of it
        return module;
      }));
    const data = unpacked();
    const script = fetched(files.script).then((response) => response.blob());
    fetched(files.worker).then(drop, () => {});
    // The workers the program's threads run in, which it would start only
    // as its script runs: started now, they are ready sooner.
    const workers = Array.from({ length: threadPool }, () => new Worker(files.worker.name));
    return { wasm, data, script, workers };
  }

  // The program takes the workers started for it, then starts any others.
  function handOver(workers) {
    const PageWorker = window.Worker;
    window.Worker = function (url, options) {
      return url === files.worker.name && workers.length ? workers.shift() : new PageWorker(url, options);
    };
    return () => { window.Worker = PageWorker; };
  }

  function load({ wasm, data, script, workers }) {
    Module.instantiateWasm = (imports, receiveInstance) => {
      wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module)))
        .catch((error) => { if (!failed) fail(files.wasm, error.message); });
      return {};
    };
    let dataFiles = [];
    Module.preRun = [() => {
      keepSettings();
      Module.addRunDependency('data');
      data.then((files) => {
        dataFiles = files;
        for (const file of files) {
          const slash = file.path.lastIndexOf('/');
          const folder = '/' + file.path.slice(0, slash);
          Module.FS_createPath('/', file.path.slice(0, slash), true, true);
          Module.FS_createDataFile(folder, file.path.slice(slash + 1), file.bytes, true, true, true);
        }
        Module.removeRunDependency('data');
      }).catch(() => {});
    }];
    // The game's thread reads its data files from a copy in its own memory
    // (web_files.cpp), without asking this thread for every part of a read.
    Module.onRuntimeInitialized = () => {
      for (const file of dataFiles) {
        const at = Module._malloc(file.bytes.length);
        HEAPU8.set(file.bytes, at);
        Module.ccall('webHoldDataFile', null, ['string', 'number', 'number'], [file.path, at, file.bytes.length]);
      }
      dataFiles = [];
    };
    // Once main has started on its own thread.
    Module.postRun = [() => offerControls(JSON.parse(UTF8ToString(Module._webControls())))];
    // The script came as a blob, which the game's workers load again: its
    // worker script is found beside the page, not beside the blob.
    Module.locateFile = (path) => path;
    script.then((blob) => {
      Module.mainScriptUrlOrBlob = blob;
      const element = document.createElement('script');
      element.src = URL.createObjectURL(blob);
      const handedOver = handOver(workers);
      element.onload = handedOver;
      element.onerror = () => {
        handedOver();
        fail(files.script, 'it could not be run');
      };
      document.body.appendChild(element);
    }).catch(() => {});
  }

  function storedSettings() {
    try { return localStorage.getItem(kSettingsKept); } catch (error) { return null; }
  }

  // Puts the kept settings where the game reads them, and keeps what the game
  // writes there: looked at twice a second and when the page is left.
  function keepSettings() {
    Module.ENV.XDG_CONFIG_HOME = kConfigFolder;
    Module.FS_createPath('/', kSettingsFolder.slice(1), true, true);
    let kept = storedSettings();
    if (kept !== null) Module.FS.writeFile(kSettingsFile, kept);
    const look = () => {
      let text;
      try { text = Module.FS.readFile(kSettingsFile, { encoding: 'utf8' }); } catch (error) { return; }
      if (text === kept) return;
      try {
        localStorage.setItem(kSettingsKept, text);
        kept = text;
      } catch (error) { /* storage full or refused: the settings last this visit */ }
    };
    setInterval(look, kSettingsLookMs);
    window.addEventListener('pagehide', look);
  }

  if (window.crossOriginIsolated) {
    sessionStorage.removeItem(kReloadedForIsolation);
    loadOrUpdate();
  } else {
    isolate();
  }
  // The page's first layout, once the game's files are on their way.
  fit();

  return {
    heard,
    get frames() { return frames; },
    get firstFrameMs() { return firstFrameMs; },
    // Called by the game's window: the canvas becomes its window, showing
    // the frame the game leaves at address in the canvas's byte order, with
    // where it changed in the words at boxes (canvas_frame.h in the game's
    // browser backend).
    openWindow(width, height, address, boxes, words) {
      canvas.width = width;
      canvas.height = height;
      frame = context.createImageData(width, height);
      shared = { pixels: address, words: new Int32Array(HEAPU8.buffer, boxes, words), shown: 0,
                 frame32: new Uint32Array(frame.data.buffer), boxes: new Int32Array(words) };
      fit();
      running = true;
      requestAnimationFrame(animationFrame);
      say(sound ? 'Press a key, click or tap to start the sound.' : '');
      Module._webFocus(document.hasFocus() ? 1 : 0);
      Module._webReducedMotion(reducedMotion.matches ? 1 : 0);
      return 1;
    },
    showFrame,
    toggleFullScreen() {
      const page = document.documentElement;
      if (document.fullscreenElement) {
        leavingFullScreen = true;
        document.exitFullscreen().catch(() => {});
      } else if (page.requestFullscreen) {
        page.requestFullscreen().catch(() => {});
      }
    },
    // When block number block of heard is (or was) put out by the browser,
    // on the page's clock (performance.now), from the audio output's own
    // timestamp; null without sound.
    heardAt(block) {
      if (!audio || heard.startFrame === null || !audio.getOutputTimestamp) return null;
      const stamp = audio.getOutputTimestamp();
      if (!stamp.performanceTime) return null;
      const frame = heard.startFrame + block * kBlockFrames;
      return stamp.performanceTime + 1000 * (frame / audio.sampleRate - stamp.contextTime);
    },
    get outputLatencyMs() { return audio ? 1000 * ((audio.baseLatency || 0) + (audio.outputLatency || 0)) : null; },
    // Called by the game's audio output: where the mixer writes.
    openSound(description) {
      sound = Object.assign({ memory: HEAPU8.buffer }, description);
      if (running && !audio) say('Press a key, click or tap to start the sound.');
    },
    closeSound() {
      if (audio) audio.close();
      audio = null;
    },
    // What the ticker or the win banner says, for a screen reader.
    announce(text) {
      const line = document.createElement('p');
      line.textContent = text;
      announcements.appendChild(line);
      while (announcements.childElementCount > kAnnouncementsKept) announcements.firstElementChild.remove();
    },
    ended(code) {
      running = false;
      this.closeSound();
      document.title = 'Torvel Slots (ended)';
      sayWithReload(code === 0 ? 'The game has ended.' : 'The game stopped with status ' + code + '.', 'Play again')
        .focus();
      document.body.dataset.ended = String(code);
    },
  };
})();
