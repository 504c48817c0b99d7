// The picture as the page shows it. canvas#screen holds the program's picture at the
// mode's own size, one canvas pixel per picture pixel, as the program puts it there; it
// lies unseen over the view. The view (#view) shows that picture scaled to its own device
// pixels as the window's sharp mode scales it, by the program's own scaler: whole
// multiples where they fit, elsewhere each picture pixel a block of whole pixels with at
// most one blended pixel at its edges, so that every pixel has the same weight. What
// changed is scaled once per display frame. The cursor (#cursor) is a picture over the
// picture: a one-pixel animated PNG of two frames, on and off, each as long as the
// program's half period, made anew whenever the program's cursor moves or its blink begins
// again. The browser's compositor plays it on its own, without the page's script or the
// program, so a page waiting at a prompt costs next to nothing.
'use strict';

window.vornakPicture = (() => {
  const frame = document.getElementById('picture');
  const view = document.createElement('canvas');
  view.id = 'view';
  view.width = 1;
  view.height = 1;
  view.setAttribute('aria-hidden', 'true');
  const cursor = document.createElement('img');
  cursor.id = 'cursor';
  cursor.hidden = true;
  cursor.alt = '';
  cursor.setAttribute('aria-hidden', 'true');
  frame.prepend(view, cursor);
  const context = view.getContext('2d', {alpha: false});

  let program = null;
  let scaler = 0;            // the program's WebView
  let drawn = 0;             // 4 ints of the module's memory: the view pixels drawn
  let width = 0, height = 0;             // the picture
  let shownWidth = 0, shownHeight = 0;   // the view, in device pixels
  let dirty = null;          // the picture's part not yet shown: [x0, y0, x1, y1]
  let painting = false;
  let firstShown = false;
  let blinkUrl = null;
  let programOrigin = 0;     // the program's time 0 on the page's clock

  function attach(module) {
    program = module;
    scaler = program._vornak_web_view_new();
    drawn = program._malloc(16);
  }

  function mark(x0, y0, x1, y1) {
    if (dirty) {
      dirty = [Math.min(dirty[0], x0), Math.min(dirty[1], y0), Math.max(dirty[2], x1),
               Math.max(dirty[3], y1)];
    } else {
      dirty = [x0, y0, x1, y1];
    }
    if (!painting) {
      painting = true;
      requestAnimationFrame(paint);
    }
  }

  // The part (x, y, w, h) of the program's picture (`bytes`, width * height RGBA pixels in
  // the module's memory) changed.
  function show(bytes, w, h, x, y, rw, rh) {
    if (!program) return;
    const from = bytes.byteOffset;
    const to = program._vornak_web_view_source(scaler, w, h);  // may grow the memory
    if (w !== width || h !== height) {
      width = w;
      height = h;
      x = 0, y = 0, rw = w, rh = h;
    }
    const heap = program.HEAPU8;
    for (let row = y; row < y + rh; row++) {
      const at = 4 * (row * w + x);
      heap.copyWithin(to + at, from + at, from + at + 4 * rw);
    }
    mark(x, y, x + rw, y + rh);
  }

  function paint() {
    painting = false;
    if (!dirty || !program || shownWidth === 0) return;
    const [x0, y0, x1, y1] = dirty;
    dirty = null;
    program._vornak_web_view_draw(scaler, x0, y0, x1 - x0, y1 - y0, shownWidth, shownHeight,
                                  drawn);
    const [dx, dy, dw, dh] = program.HEAP32.subarray(drawn >> 2, (drawn >> 2) + 4);
    if (dw <= 0 || dh <= 0) return;
    const pixels = new Uint8ClampedArray(program.HEAPU8.buffer,
                                         program._vornak_web_view_pixels(scaler),
                                         shownWidth * shownHeight * 4);
    context.putImageData(new ImageData(pixels, shownWidth, shownHeight), 0, 0, dx, dy, dw, dh);
    if (!firstShown) {
      firstShown = true;
      performance.mark('vornak-first-view');
    }
  }

  // The view takes the device pixels the page gives it, and is drawn anew at once.
  new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    let w, h;
    if (entry.devicePixelContentBoxSize) {
      w = entry.devicePixelContentBoxSize[0].inlineSize;
      h = entry.devicePixelContentBoxSize[0].blockSize;
    } else {
      w = Math.round(entry.contentRect.width * devicePixelRatio);
      h = Math.round(entry.contentRect.height * devicePixelRatio);
    }
    if (w === shownWidth && h === shownHeight) return;
    shownWidth = view.width = Math.max(w, 1);
    shownHeight = view.height = Math.max(h, 1);
    if (width > 0) {
      dirty = [0, 0, width, height];
      paint();
    }
  }).observe(view, {box: 'device-pixel-content-box'});

  // The cursor at (x, y, w, h) of the picture's pixels (w or h 0: none), in one RGBA
  // colour, on from `since` ms of the program's time for `halfMs`, off for as long, and so
  // on; the program's time 0 is `origin` on the page's clock. The program tells of a blink
  // the moment it begins, and the browser starts the animation as the picture first shows,
  // with the next display frame, as it would show a change of the canvas.
  function showCursor(x, y, w, h, rgba, since, halfMs, origin) {
    programOrigin = origin;
    if (blinkUrl) URL.revokeObjectURL(blinkUrl);
    blinkUrl = null;
    if (w <= 0 || h <= 0 || width === 0) {
      cursor.hidden = true;
      cursor.removeAttribute('src');
      return;
    }
    blinkUrl = URL.createObjectURL(blinkingPixel(rgba, halfMs));
    cursor.src = blinkUrl;
    Object.assign(cursor.style, {
      left: 100 * x / width + '%', top: 100 * y / height + '%',
      width: 100 * w / width + '%', height: 100 * h / height + '%',
    });
    cursor.dataset.area = [x, y, w, h].join(' ');
    cursor.dataset.colour = 'rgb(' + (rgba & 255) + ', ' + ((rgba >>> 8) & 255) + ', ' +
                            ((rgba >>> 16) & 255) + ')';
    cursor.dataset.since = since;
    cursor.dataset.half = halfMs;
    cursor.hidden = false;
  }

  // ---- A one-pixel animated PNG: on in the colour, then off (transparent), for ever.
  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });

  function chunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    let crc = 0xFFFFFFFF;
    for (let i = 4; i < 8 + data.length; i++) crc = crcTable[(crc ^ out[i]) & 255] ^ (crc >>> 8);
    view.setUint32(8 + data.length, (crc ^ 0xFFFFFFFF) >>> 0);
    return out;
  }

  function bytes(...words) {  // [value, size in bytes] pairs, big-endian
    const out = [];
    for (const [value, size] of words) {
      for (let i = size - 1; i >= 0; i--) out.push(Math.floor(value / 2 ** (8 * i)) & 255);
    }
    return new Uint8Array(out);
  }

  // The one pixel's row (no filter, then RGBA) in a zlib stream of one stored block.
  function pixelData(r, g, b, a) {
    const row = [0, r, g, b, a];
    let s1 = 1, s2 = 0;
    for (const v of row) {
      s1 = (s1 + v) % 65521;
      s2 = (s2 + s1) % 65521;
    }
    return new Uint8Array([0x78, 0x01, 0x01, 5, 0, 0xFA, 0xFF, ...row,
                           ...bytes([s2 * 65536 + s1, 4])]);
  }

  // A frame's control: one pixel, shown for `ms` (to a thousandth of a second), replacing
  // what was there.
  function frameControl(sequence, ms) {
    return chunk('fcTL', bytes([sequence, 4], [1, 4], [1, 4], [0, 4], [0, 4],
                               [Math.max(1, Math.round(ms)), 2], [1000, 2], [0, 1], [0, 1]));
  }

  function blinkingPixel(rgba, halfMs) {
    const on = [rgba & 255, (rgba >>> 8) & 255, (rgba >>> 16) & 255, 255];
    const parts = [
      new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]),
      chunk('IHDR', bytes([1, 4], [1, 4], [8, 1], [6, 1], [0, 1], [0, 1], [0, 1])),
      chunk('acTL', bytes([2, 4], [0, 4])),  // two frames, played for ever
      frameControl(0, halfMs),
      chunk('IDAT', pixelData(...on)),
      frameControl(1, halfMs),
      chunk('fdAT', new Uint8Array([...bytes([2, 4]), ...pixelData(0, 0, 0, 0)])),
      chunk('IEND', new Uint8Array(0)),
    ];
    return new Blob(parts, {type: 'image/png'});
  }

  // The program's time now, in ms, as the cursor's blink counts it.
  const programTime = () => performance.now() - programOrigin;

  return {attach, show, showCursor, programTime};
})();
