// Where the page came from, and what that asks of it. Served over http(s), it registers
// the service worker that keeps the site for visits without the network. As one file
// (vornak.html, made by the build) it carries the program's wasm and the speaker's worklet
// inside, in text elements read here, and works from a file too. A folder of the site opened as a file cannot load the
// program, and says what to do instead. page.js asks for these as it loads.
'use strict';

window.vornakTravel = (() => {
  const fromFile = location.protocol === 'file:';
  const embeddedWasm = document.getElementById('vornak-wasm');
  const embeddedWorklet = document.getElementById('vornak-worklet');
  let workletUrl = null;

  function bytesOf(base64) {
    const text = atob(base64.replace(/\s+/g, ''));
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // What the program's module is given beyond the page: the wasm, when it is in this file.
  function moduleOptions() {
    if (!embeddedWasm) return {};
    const wasmBinary = bytesOf(embeddedWasm.textContent);
    embeddedWasm.remove();  // its text is no longer needed
    return {wasmBinary};
  }

  // Where the speaker's worklet is loaded from: its file, or this file's copy of it. A page
  // opened as a file has no origin of its own, and Chromium's worklet refuses its Blob URLs;
  // a data: URL Chromium and Firefox both take.
  function speakerWorklet() {
    if (!embeddedWorklet) return 'speaker-worklet.js';
    if (!workletUrl) {
      const source = embeddedWorklet.textContent;
      workletUrl = fromFile
          ? 'data:text/javascript;charset=utf-8,' + encodeURIComponent(source)
          : URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    }
    return workletUrl;
  }

  function loadFailure(error) {
    if (fromFile && !embeddedWasm) {
      return 'This page cannot run from a file on this computer: the browser does not let ' +
             'it load its other files. Open vornak.html (the page in one file) instead, ' +
             'or serve this folder with a web server and open it over http.';
    }
    return 'vornak could not load: ' + error;
  }

  // A line on the start screen that says where answ.dat is kept, when opened as a file:
  // the browser keeps such a page's storage apart from any web site's.
  function noteStorage() {
    const open = indexedDB.open('/data');  // the folder the page mounts as its storage
    open.onsuccess = () => {
      open.result.close();
      const note = document.createElement('p');
      note.id = 'storage-note';
      note.textContent = 'Opened as a file: answ.dat is kept in this browser\'s storage ' +
                         'for files on this computer, apart from any web site\'s.';
      document.getElementById('storage-notice').before(note);
    };
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Without it the page works as before, only not without the network.
    });
  }

  // The program and its storage are loaded.
  function loaded() {
    if (fromFile) {
      try {
        noteStorage();
      } catch (error) {
        // No storage at all: nothing to say here.
      }
    } else if (location.protocol === 'http:' || location.protocol === 'https:') {
      registerWorker();
    }
  }

  return {oneFile: Boolean(embeddedWasm), moduleOptions, speakerWorklet, loadFailure, loaded};
})();
