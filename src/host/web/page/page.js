// The page around vornak: loads the program (vornak.js + vornak.wasm), its storage and its
// speaker, waits for the start key, then runs the program and gives it the canvas, the
// keys, the clock and the sound. Module.vornakPage below is what the web host calls.
// Around the picture: the start and end screen (the warning, "Calm title"), the page's
// controls (F10 reaches them from the keyboard), a live region with the program's words
// for screen readers, and answ.dat kept in IndexedDB, or said plainly where it cannot be.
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
  const picture = document.getElementById('picture');
  const typing = document.getElementById('typing');
  const loadInput = document.getElementById('load');
  const undoButton = document.getElementById('undo');
  const againButton = document.getElementById('again');
  const statusLine = document.getElementById('status');
  const controls = document.getElementById('controls');
  const panel = document.getElementById('panel');
  const endNote = document.getElementById('ended');
  const calmBox = document.getElementById('calm');
  const storageNotice = document.getElementById('storage-notice');
  const spoken = document.getElementById('spoken');
  const pictureView = window.vornakPicture;  // picture.js
  const travel = window.vornakTravel;        // travel.js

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
        await this.context.audioWorklet.addModule(travel.speakerWorklet());
        this.node = new AudioWorkletNode(this.context, 'vornak-speaker',
                                         {numberOfInputs: 0, outputChannelCount: [1]});
        this.node.connect(this.context.destination);
        this.watch();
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
    // The system may stop the audio by itself (a call, a hidden tab): the tones wait, not
    // stamped against an audio clock that stands still, until a key or a tap resumes it.
    watch() {
      this.context.addEventListener('statechange', () => {
        if (this.context.state !== 'running' && !this.asleep) this.post({type: 'pause'});
      });
    },
    // Called within every key and tap, the gestures that let a browser resume audio.
    resumeIfStopped() {
      const ctx = this.context;
      if (!ctx || this.asleep || !running || ctx.state === 'running') return;
      ctx.resume().then(() => {
        if (!this.asleep) this.fixOrigin();
      }, () => {});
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
  window.vornakSpeakerState = () => (speaker.context ? speaker.context.state : 'none');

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
      pictureView.show(bytes, width, height, x, y, w, h);
      if (!firstPictureMarked) {
        firstPictureMarked = true;
        performance.mark('vornak-first-picture');
      }
    },
    showCursor: (x, y, w, h, rgba, sinceMs, halfMs) =>
      pictureView.showCursor(x, y, w, h, rgba, sinceMs, halfMs, origin),
    sound: (tick, frequency) => speaker.sound(tick, frequency),
    soundOff: () => speaker.off(),
    trace: (line) => window.vornakTrace.push(line),
    say: (text) => sayAloud(text),
    keepFiles: () => keepFolder(),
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
    speaker.resumeIfStopped();
    if (!running) {
      if (!startedOnce && isStartKey(event) && !onPageControl(event.target)) {
        event.preventDefault();
        start();  // the start key is not typed into the program
      }
      return;
    }
    if (pageControlKey(event)) return;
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

  // The hidden field keeps a blank before what is typed, so that an on-screen keyboard's
  // delete has something to delete; whatever else appears in it is typed. After a tap (an
  // on-screen keyboard wants a caret) the caret stands after that blank. Otherwise a second
  // blank follows it, selected, for typing to replace: a field without a caret has no caret
  // blinking, which would wake the page twice a second at every prompt.
  let caretShown = false;
  function fieldRest() {
    return caretShown ? ' ' : '  ';
  }
  function resetField() {
    typing.value = fieldRest();
    typing.setSelectionRange(1, typing.value.length);
  }
  // Untouched: as resetField() left it (a browser may send an input event for a part of
  // an insertion that the reset has already taken up).
  function fieldAtRest() {
    return typing.value === fieldRest() && typing.selectionStart === 1 &&
      typing.selectionEnd === typing.value.length;
  }
  typing.addEventListener('input', () => {
    const value = typing.value;
    if (running && !fieldAtRest()) {
      if (value.length < fieldRest().length) {
        deliver(program._vornak_web_typed_character(8, 0), null);  // the blank went: Backspace
      } else {
        typeText(value.slice(1));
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

  againButton.addEventListener('click', () => {
    start();
  });

  function start() {
    startedOnce = true;
    running = true;
    showPanel(null);
    window.vornakTrace.length = 0;
    window.vornakSound.entries.length = 0;
    window.vornakSound.changes.length = 0;
    keys.length = 0;
    origin = performance.now();
    speaker.start(origin);
    focusPicture();
    program.ccall('vornak_web_run', 'number', ['number'], [calmBox.checked ? 1 : 0],
                  {async: true}).then((status) => {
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
    showPanel('ended');
    sayAloud(endNote.textContent);
    againButton.focus({preventScroll: true});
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

  // ---- answ.dat in the browser's storage. The program's folder lives in memory; each
  // change of it goes into IndexedDB in one transaction, which completes, fails, or is
  // given up after STORE_TIMEOUT_MS and aborted so that it cannot land later. The records
  // are the ones emscripten's IDBFS kept (database '/data', store 'FILE_DATA', a record
  // {timestamp, mode, contents} per file, keyed by its path), so answers kept by earlier
  // versions of the page load. The backup that "Undo load" puts back is a record without
  // a timestamp, which IDBFS never read as a file.
  const STORE_TIMEOUT_MS = 4000;
  const DB_VERSION = 21;
  const DB_STORE = 'FILE_DATA';
  const BACKUP_KEY = 'backup of ' + DATA_FOLDER + '/' + ANSWERS;
  // What keepFiles answers the web host (src/host/web/web_page.cpp).
  const KEPT = 0;
  const STORAGE_REFUSED = 1;
  const NOT_KEPT = 2;

  const storage = {
    db: null,            // null: the browser refuses storage, files last as long as the page
    stored: new Set(),   // the keys of the file records in the database
    queue: Promise.resolve(),
    backup: null,        // the answ.dat a load replaced, for "Undo load"
  };

  // Settles with `fallback` unless `promise` settles first within `ms`.
  function within(ms, promise, fallback) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(fallback), ms);
      promise.then((value) => {
        clearTimeout(timer);
        resolve(value);
      }, () => {
        clearTimeout(timer);
        resolve(fallback);
      });
    });
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DATA_FOLDER, DB_VERSION);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(DB_STORE) ?
          request.transaction.objectStore(DB_STORE) : db.createObjectStore(DB_STORE);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = (event) => {
        event.preventDefault();
        reject(request.error);
      };
    });
  }

  function readRecords(db) {
    return new Promise((resolve, reject) => {
      const records = new Map();
      const cursor = db.transaction([DB_STORE], 'readonly').objectStore(DB_STORE).openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          resolve(records);
          return;
        }
        records.set(String(at.key), at.value);
        at.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    });
  }

  // Puts and deletes records in one transaction; true once it has completed.
  function writeRecords(puts, deletes) {
    return new Promise((resolve) => {
      let transaction = null;
      let settled = false;
      const settle = (kept) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        resolve(kept);
      };
      const timer = setTimeout(() => {
        try {
          transaction.abort();
          settle(false);
        } catch (error) {
          // Already committing: its own end follows at once.
          setTimeout(() => settle(false), 1000);
        }
      }, STORE_TIMEOUT_MS);
      try {
        transaction = storage.db.transaction([DB_STORE], 'readwrite');
        transaction.oncomplete = () => settle(true);
        transaction.onabort = () => settle(false);
        const store = transaction.objectStore(DB_STORE);
        for (const [key, value] of puts) store.put(value, key);
        for (const key of deletes) store.delete(key);
      } catch (error) {
        try {
          if (transaction) transaction.abort();
        } catch (ignored) {
          // nothing was written
        }
        settle(false);
      }
    });
  }

  // One change of the storage at a time, in order.
  function queued(change) {
    const done = storage.queue.then(change);
    storage.queue = done.catch(() => {});
    return done;
  }

  function fileRecord(path) {
    const FS = program.FS;
    const stat = FS.stat(path);
    return {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
  }

  // The folder's files into the storage, as the program left them.
  function keepFolder() {
    if (!storage.db) return Promise.resolve(STORAGE_REFUSED);
    return queued(async () => {
      const FS = program.FS;
      const puts = [];
      const present = new Set();
      for (const name of FS.readdir(DATA_FOLDER)) {
        const path = DATA_FOLDER + '/' + name;
        if (name === '.' || name === '..' || !FS.isFile(FS.stat(path).mode)) continue;
        puts.push([path, fileRecord(path)]);
        present.add(path);
      }
      const deletes = [...storage.stored].filter((key) => !present.has(key));
      if (!(await writeRecords(puts, deletes))) return NOT_KEPT;
      storage.stored = present;
      return KEPT;
    });
  }

  async function openStorage() {
    const FS = program.FS;
    let db = null;
    try {
      db = await within(STORE_TIMEOUT_MS, openDatabase(), null);
      const records = db && await within(STORE_TIMEOUT_MS, readRecords(db), null);
      if (db && !records) throw new Error('the storage does not answer');
      for (const [key, value] of records || []) {
        if (key === BACKUP_KEY && value && value.contents) {
          storage.backup = new Uint8Array(value.contents);
        } else if (key.startsWith(DATA_FOLDER + '/') && value && value.contents &&
                   !key.slice(DATA_FOLDER.length + 1).includes('/')) {
          FS.writeFile(key, new Uint8Array(value.contents));
          if (value.timestamp) FS.utime(key, +value.timestamp, +value.timestamp);
          storage.stored.add(key);
        }
      }
    } catch (error) {
      if (db) db.close();
      db = null;
    }
    storage.db = db;
    if (!db) {
      storageNotice.hidden = false;
      say(storageNotice.textContent);
    }
    undoButton.hidden = !storage.backup;
  }

  function answersBytes() {
    const name = answersName();
    return name ? program.FS.readFile(DATA_FOLDER + '/' + name) : null;
  }

  // How many answers the program reads from these bytes (at most 12; -1: an answer too
  // long for its memory).
  function countAnswers(bytes) {
    const at = program._malloc(Math.max(bytes.length, 1));
    try {
      program.HEAPU8.set(bytes, at);
      return program._vornak_web_count_answers(at, bytes.length);
    } finally {
      program._free(at);
    }
  }

  function answersVerdict(bytes) {
    const count = countAnswers(bytes);
    if (count === 12) return 'the program reads its 12 answers.';
    if (count < 0) return 'not an answers file: an answer in it is too long for the program.';
    return 'not an answers file: the program reads ' + count +
      (count === 1 ? ' answer' : ' answers') + ' from it, not 12.';
  }

  // Puts the file in place as answ.dat, keeping the one it replaces for "Undo load". In
  // the storage's queue, so that no save of the program's runs between.
  async function loadAnswers(file) {
    if (!program) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    await queued(() => putAnswers(file.name, bytes));
  }

  async function putAnswers(name, bytes) {
    const FS = program.FS;
    const path = DATA_FOLDER + '/' + ANSWERS;
    const previous = answersBytes();
    const previousExact = FS.readdir(DATA_FOLDER).includes(ANSWERS);
    FS.writeFile(path, bytes);
    if (storage.db) {
      const puts = [[path, fileRecord(path)]];
      if (previous) puts.push([BACKUP_KEY, {contents: previous}]);
      const kept = await writeRecords(puts, previous ? [] : [BACKUP_KEY]);
      if (!kept) {
        if (previousExact) FS.writeFile(path, previous); else FS.unlink(path);
        say('Could not keep ' + name + ': the browser\'s storage is full or does not ' +
            'answer. answ.dat is as it was.');
        return;
      }
      storage.stored.add(path);
    }
    storage.backup = previous;
    undoButton.hidden = !previous;
    let text = 'Loaded ' + name + ' as answ.dat (' + bytes.length + ' bytes): ' +
      answersVerdict(bytes);
    if (previous) text += ' The previous answ.dat is kept: "Undo load" puts it back.';
    if (!storage.db) text += ' It lasts until the page is closed.';
    say(text);
  }

  async function undoLoad() {
    if (program) await queued(putBackup);
  }

  async function putBackup() {
    const backup = storage.backup;
    if (!backup) return;
    const path = DATA_FOLDER + '/' + ANSWERS;
    const FS = program.FS;
    const loaded = FS.readdir(DATA_FOLDER).includes(ANSWERS) ? FS.readFile(path) : null;
    FS.writeFile(path, backup);
    if (storage.db) {
      const kept = await writeRecords([[path, fileRecord(path)]], [BACKUP_KEY]);
      if (!kept) {
        if (loaded) FS.writeFile(path, loaded); else FS.unlink(path);
        say('Could not put the previous answ.dat back: the browser\'s storage is full or ' +
            'does not answer.');
        return;
      }
      storage.stored.add(path);
    }
    storage.backup = null;
    undoButton.hidden = true;
    say('answ.dat is the previous file again (' + backup.length + ' bytes): ' +
        answersVerdict(backup));
  }

  function reportLoadError(error) {
    say('Could not load the file: ' + error);
  }

  loadInput.addEventListener('change', () => {
    const file = loadInput.files[0];
    loadInput.value = '';
    loadInput.blur();
    if (running) focusPicture();
    if (file) loadAnswers(file).catch(reportLoadError);
  });
  // Dropped anywhere on the picture, the start and end screens included.
  picture.addEventListener('dragover', (event) => event.preventDefault());
  picture.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file) loadAnswers(file).catch(reportLoadError);
  });
  undoButton.addEventListener('click', () => {
    undoLoad().catch(reportLoadError);
  });

  // ---- The start and end screen: the start key, the warning and "Calm title".
  const CALM_SETTING = 'vornak-calm-title';
  const touchDevice = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

  function startText() {
    return touchDevice ? 'Tap or press any key to start' : 'Press any key to start';
  }

  // The gestures that let a browser start sound: a printable key, Enter or Space. A
  // modifier or Esc alone would start a silent session.
  function isStartKey(event) {
    if (event.isComposing || event.ctrlKey || event.metaKey || event.altKey) return false;
    return event.key === 'Enter' || [...event.key].length === 1;
  }

  // Start or end screen (`mode` 'start' or 'ended'), or none while the program runs.
  function showPanel(mode) {
    panel.hidden = mode === null;
    startNote.hidden = mode !== 'start';
    endNote.hidden = mode !== 'ended';
    againButton.hidden = mode !== 'ended';
  }

  // Kept in the page's storage; a system that asks for reduced motion gets it by default.
  function initialCalm() {
    try {
      const kept = localStorage.getItem(CALM_SETTING);
      if (kept !== null) return kept === '1';
    } catch (error) {
      // no storage: the system's wish decides
    }
    return matchMedia('(prefers-reduced-motion: reduce)').matches;
  }
  calmBox.checked = initialCalm();
  calmBox.addEventListener('change', () => {
    try {
      localStorage.setItem(CALM_SETTING, calmBox.checked ? '1' : '0');
    } catch (error) {
      // kept for this page only
    }
  });

  // ---- Keyboard use: F10 opens the page's controls while the program runs; Esc or F10
  // goes back to the picture. The program never sees those keys there.
  const CONTROLS_KEY = 'F10';

  function onPageControl(target) {
    return target instanceof Element && target !== typing &&
      target.closest('button, input, label, a, select, textarea, #controls') !== null;
  }

  function focusPicture() {
    typing.focus({preventScroll: true});
  }

  function openControls() {
    const first = [...controls.querySelectorAll('input, button')].find((e) => !e.hidden &&
      !e.closest('[hidden]'));
    if (first) first.focus();
  }

  // True when the page took the key for itself.
  function pageControlKey(event) {
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey;
    const inControls = onPageControl(event.target);
    if (event.key === CONTROLS_KEY && plain) {
      event.preventDefault();
      if (inControls) focusPicture(); else openControls();
      return true;
    }
    if (!inControls) return false;
    if (event.key === 'Escape') {
      event.preventDefault();
      focusPicture();
    }
    return true;  // Tab, Enter, Space and the rest work the controls
  }

  // ---- Words for screen readers: everything the program prints and asks, and what is
  // typed, as `vornak --speak` says it; the page's own news in the status line.
  const SPOKEN_LINES = 40;
  function sayAloud(text) {
    const line = document.createElement('p');
    line.textContent = text;
    spoken.append(line);
    while (spoken.childElementCount > SPOKEN_LINES) spoken.firstElementChild.remove();
  }

  // ---- Taps and clicks on the picture. A tap's own mouse events would take the focus
  // from the text field (and with it the on-screen keyboard), so they are prevented; the
  // start and the keyboard come with the gesture that lets a browser start sound: the
  // mouse button going down, a finger or pen coming up.
  function onTap(event) {
    if (!ready || onPageControl(event.target)) return;
    if (caretShown !== (event.pointerType !== 'mouse')) {
      caretShown = !caretShown;
      resetField();
    }
    speaker.resumeIfStopped();
    if (!running && !startedOnce) start();
    if (running) focusPicture();
  }
  picture.addEventListener('pointerdown', (event) => {
    if (onPageControl(event.target)) return;
    event.preventDefault();
    if (event.pointerType === 'mouse') onTap(event);
  });
  picture.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'mouse') onTap(event);
  });
  picture.addEventListener('mousedown', (event) => {
    if (!onPageControl(event.target)) event.preventDefault();
  });
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) speaker.resumeIfStopped();
  });

  // ---- The page's height follows the visual viewport, so that an on-screen keyboard
  // leaves the picture whole above it.
  function fitViewport() {
    const view = window.visualViewport;
    // Zoomed in, the visual viewport is only a part of the page: the layout stays.
    if (!view || Math.abs(view.scale - 1) > 0.01) return;
    document.documentElement.style.setProperty('--view-height', view.height + 'px');
    if (view.offsetTop > 0 || window.scrollY > 0) window.scrollTo(0, 0);
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fitViewport);
    window.visualViewport.addEventListener('scroll', fitViewport);
    fitViewport();
  }

  // ---- Loading: the program, the storage and the speaker, then the start key.
  async function load() {
    program = await createVornak(Object.assign({vornakPage: page}, travel.moduleOptions()));
    pictureView.attach(program);
    scratch = program._malloc(256);
    const FS = program.FS;
    FS.mkdir(DATA_FOLDER);
    FS.chdir(DATA_FOLDER);
    await openStorage();
    await speaker.load();
    ready = true;
    startNote.textContent = startText();
    performance.mark('vornak-ready');
    travel.loaded();
  }
  load().catch((error) => {
    startNote.textContent = travel.loadFailure(error);
  });
})();
