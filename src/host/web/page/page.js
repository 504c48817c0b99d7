// The page around vornak: loads the program (vornak.js + vornak.wasm), its storage and its
// speaker, waits for the start key, then runs the program and gives it the canvas, the
// keys, the clock and the sound. Module.vornakPage below is what the web host calls.
'use strict';

(() => {
  // How long after its tick a change of frequency sounds: room for the main thread to be
  // busy and for the message to reach the audio thread, so that every change lands on
  // its own tick's sample.
  const SOUND_LATENCY_MS = 100;
  const DATA_FOLDER = '/data';
  const ANSWERS = 'answ.dat';

  // Bits of the key translator's answer (src/host/web/web_key_exports.cpp).
  const HAS_EVENT = 1 << 16;
  const PREVENT_DEFAULT = 1 << 17;
  const FULL_SCREEN = 1 << 18;

  const canvas = document.getElementById('screen');
  // A canvas in memory: the picture changes a few cells at a time and is read back by tests.
  const context = canvas.getContext('2d', {alpha: false, willReadFrequently: true});
  const startNote = document.getElementById('start');
  const stage = document.getElementById('stage');
  const typing = document.getElementById('typing');
  const loadInput = document.getElementById('load');
  const againButton = document.getElementById('again');
  const statusLine = document.getElementById('status');

  // The test interface: one line per wait for typed input, as vornak-replay's transcript.
  window.vornakTrace = [];
  // What the speaker was given in this run: the entries the player started (as the
  // replay's --sound-log) and the stamped changes of frequency sent to the worklet.
  window.vornakSound = {entries: [], changes: []};

  let program = null;        // the emscripten module once loaded
  let scratch = 0;           // 256 bytes of the module's memory for key names
  let ready = false;         // everything loaded: the start key may come
  let running = false;
  let origin = 0;            // performance.now() at the start key
  const keys = [];           // key events for the program, packed as key * 256 + character
  let wake = null;           // ends the program's current wait
  const yielder = new MessageChannel();
  const yielded = [];

  function say(text) {
    statusLine.textContent = text;
  }

  // ---- The speaker: a square wave in an audio worklet, changes stamped with their ticks.
  // While it has been silent for a while the audio context sleeps, so a page waiting at a
  // prompt costs next to nothing; it wakes with the next tone and takes up the ticks' clock
  // again from the program's start.
  const SLEEP_AFTER_MS = 1000;
  const speaker = {
    context: null,
    node: null,
    startMs: 0,
    asleep: false,
    sleepTimer: 0,
    async load() {
      if (!window.AudioContext || !window.AudioWorkletNode) return;
      try {
        this.context = new AudioContext({latencyHint: 'interactive'});
        await this.context.audioWorklet.addModule('speaker-worklet.js');
        this.node = new AudioWorkletNode(this.context, 'vornak-speaker',
                                         {numberOfInputs: 0, outputChannelCount: [1]});
        this.node.connect(this.context.destination);
        this.sleep();
      } catch (error) {
        // Without a worklet (an insecure page, an old browser) the program runs silently
        // with the same timing: its ticks come from the clock, not from the audio.
        this.context = null;
        this.node = null;
      }
    },
    post(message) {
      if (this.node) this.node.port.postMessage(message);
    },
    // Tells the worklet the frame at which tick 0 sounds: SOUND_LATENCY_MS after the
    // program's start, on the audio clock as it runs now.
    fixOrigin() {
      const ctx = this.context;
      const ahead = (SOUND_LATENCY_MS - (performance.now() - this.startMs)) / 1000;
      this.post({type: 'origin', frame: Math.round((ctx.currentTime + ahead) * ctx.sampleRate)});
    },
    wake() {
      clearTimeout(this.sleepTimer);
      if (!this.context || !this.asleep) return;
      this.asleep = false;
      this.context.resume().then(() => {
        if (!this.asleep) this.fixOrigin();
      }, () => {});
    },
    sleep() {
      if (!this.context || this.asleep) return;
      this.asleep = true;
      this.post({type: 'pause'});
      this.context.suspend().catch(() => {});
    },
    sleepLater() {
      clearTimeout(this.sleepTimer);
      this.sleepTimer = setTimeout(() => this.sleep(), SOUND_LATENCY_MS + SLEEP_AFTER_MS);
    },
    // The run starts now (called within the start key's event, which lets audio begin).
    start(startMs) {
      this.startMs = startMs;
      this.post({type: 'reset'});
      if (!this.context) return;
      if (this.asleep) {
        this.wake();
      } else {
        this.fixOrigin();
      }
      this.sleepLater();
    },
    sound(tick, frequency) {
      window.vornakSound.changes.push([tick, frequency]);
      if (frequency !== 0) this.wake(); else this.sleepLater();
      this.post({type: 'tone', tick, frequency});
    },
    off() {
      this.post({type: 'off'});
      this.sleepLater();
    },
    statistics() {
      if (!this.node) return Promise.resolve(null);
      return new Promise((resolve) => {
        const port = this.node.port;
        port.onmessage = (event) => {
          port.onmessage = null;
          resolve(Object.assign(event.data, {
            latencyMs: SOUND_LATENCY_MS,
            sampleRate: this.context.sampleRate,
            outputLatencyMs: 1000 * ((this.context.baseLatency || 0) +
                                     (this.context.outputLatency || 0)),
          }));
        };
        port.postMessage({type: 'statistics'});
      });
    },
  };
  window.vornakSpeakerStatistics = () => speaker.statistics();

  // ---- What the web host calls (src/host/web/web_page.cpp).
  function wakeProgram() {
    if (wake) wake();
  }

  const page = {
    elapsedMs: () => performance.now() - origin,
    timeOfDay() {
      const d = new Date();
      return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 +
             Math.floor(d.getMilliseconds() / 10);
    },
    waitForEvent(ms) {
      if (keys.length > 0) return Promise.resolve();
      return new Promise((resolve) => {
        const done = () => {
          clearTimeout(timer);
          wake = null;
          resolve();
        };
        const timer = setTimeout(done, ms);
        wake = done;
      });
    },
    // A message to ourselves ends the task without the 4 ms a nested timeout costs.
    yieldToBrowser() {
      return new Promise((resolve) => {
        yielded.push(resolve);
        yielder.port2.postMessage(0);
      });
    },
    hasKey: () => keys.length > 0,
    takeKey: () => (keys.length > 0 ? keys.shift() : -1),
    showPicture(bytes, width, height, x, y, w, h) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
      if (!firstPictureMarked) {
        firstPictureMarked = true;
        performance.mark('vornak-first-picture');
      }
    },
    sound: (tick, frequency) => speaker.sound(tick, frequency),
    soundOff: () => speaker.off(),
    trace: (line) => window.vornakTrace.push(line),
    logSoundEntry: (line) => window.vornakSound.entries.push(line),
  };
  let firstPictureMarked = false;
  yielder.port1.onmessage = () => {
    const resolve = yielded.shift();
    if (resolve) resolve();
  };

  // ---- Keys, pasted text and the on-screen keyboard.
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  function deliver(answer, event) {
    if (event && (answer & PREVENT_DEFAULT)) event.preventDefault();
    if (answer & FULL_SCREEN) toggleFullScreen();
    if (answer & HAS_EVENT) {
      keys.push(answer & 0xFFFF);
      wakeProgram();
    }
  }

  function typeText(text) {
    let previous = 0;
    for (const ch of text) {
      const code = ch.codePointAt(0);
      deliver(program._vornak_web_typed_character(code, previous), null);
      previous = code;
    }
  }

  function onKeyDown(event) {
    if (!ready) return;
    if (!running) {
      if (!startedOnce) {
        event.preventDefault();
        start();  // the start key is not typed into the program
      }
      return;
    }
    if (event.isComposing) return;
    program.stringToUTF8(event.key, scratch, 128);
    program.stringToUTF8(event.code, scratch + 128, 128);
    deliver(program._vornak_web_key_down(scratch, scratch + 128, modifiers(event)), event);
  }

  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('paste', (event) => {
    if (!running) return;
    event.preventDefault();
    typeText(event.clipboardData.getData('text'));
  });

  // The hidden field keeps one blank, so that an on-screen keyboard's delete has something
  // to delete; whatever else appears in it is typed.
  const FIELD_REST = ' ';
  function resetField() {
    typing.value = FIELD_REST;
    typing.setSelectionRange(1, 1);
  }
  typing.addEventListener('input', () => {
    const value = typing.value;
    if (running) {
      if (value.length < FIELD_REST.length) {
        deliver(program._vornak_web_typed_character(8, 0), null);  // the blank went: Backspace
      } else {
        typeText(value.slice(FIELD_REST.length));
      }
    }
    resetField();
  });
  resetField();

  // ---- Full screen, the start, the end and starting again.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById('full-screen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    toggleFullScreen();
  });

  let startedOnce = false;
  document.getElementById('picture').addEventListener('pointerdown', (event) => {
    if (!ready) return;
    if (!running && !startedOnce) {
      event.preventDefault();
      start();
    }
    // Tapping the picture brings up an on-screen keyboard where there is one.
    typing.focus({preventScroll: true});
  });

  againButton.addEventListener('click', () => {
    againButton.hidden = true;
    start();
  });

  function start() {
    startedOnce = true;
    running = true;
    startNote.hidden = true;
    againButton.hidden = true;
    window.vornakTrace.length = 0;
    window.vornakSound.entries.length = 0;
    window.vornakSound.changes.length = 0;
    keys.length = 0;
    origin = performance.now();
    speaker.start(origin);
    program.ccall('vornak_web_run', 'number', [], [], {async: true}).then((status) => {
      finish(status);
    }, (error) => {
      say('The program stopped: ' + error);
      finish(1);
    });
  }

  function finish(status) {
    running = false;
    speaker.off();
    window.vornakTrace.push('END ' + status);
    againButton.hidden = false;
  }

  // ---- answ.dat in the browser's storage.
  function persist() {
    return new Promise((resolve) => program.FS.syncfs(false, () => resolve()));
  }

  // The answers file as the program finds it: the exact name, else another letter case.
  function answersName() {
    const names = program.FS.readdir(DATA_FOLDER)
      .filter((n) => n.toLowerCase() === ANSWERS)
      .filter((n) => program.FS.isFile(program.FS.stat(DATA_FOLDER + '/' + n).mode))
      .sort();
    if (names.includes(ANSWERS)) return ANSWERS;
    return names[0] || null;
  }

  async function loadAnswers(file) {
    if (!program) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    program.FS.writeFile(DATA_FOLDER + '/' + ANSWERS, bytes);
    await persist();
    say('Loaded ' + file.name + ' as answ.dat (' + bytes.length + ' bytes).');
  }

  loadInput.addEventListener('change', () => {
    const file = loadInput.files[0];
    loadInput.value = '';
    loadInput.blur();
    if (file) loadAnswers(file).catch((error) => say('Could not load the file: ' + error));
  });
  canvas.addEventListener('dragover', (event) => event.preventDefault());
  canvas.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) loadAnswers(file).catch((error) => say('Could not load the file: ' + error));
  });

  document.getElementById('download').addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (!program) return;
    const name = answersName();
    if (!name) {
      say('There is no answ.dat yet.');
      return;
    }
    const bytes = program.FS.readFile(DATA_FOLDER + '/' + name);
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = ANSWERS;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  });

  // ---- Loading: the program, the storage and the speaker, then the start key.
  async function load() {
    program = await createVornak({vornakPage: page});
    scratch = program._malloc(256);
    const FS = program.FS;
    FS.mkdir(DATA_FOLDER);
    FS.mount(FS.filesystems.IDBFS, {}, DATA_FOLDER);
    await new Promise((resolve) => FS.syncfs(true, () => resolve()));
    FS.chdir(DATA_FOLDER);
    await speaker.load();
    ready = true;
    startNote.textContent = 'Press any key to start';
    performance.mark('vornak-ready');
  }
  load().catch((error) => {
    startNote.textContent = 'vornak could not load: ' + error;
  });
})();
