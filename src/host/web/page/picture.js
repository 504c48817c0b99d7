// The picture as the page shows it. canvas#screen holds the program's picture at the
// mode's own size, one canvas pixel per picture pixel, as the program puts it there; it
// lies unseen over the view. The view (#view) shows that picture scaled to its own device
// pixels as the window's sharp mode scales it, by the program's own scaler: whole
// multiples where they fit, elsewhere each picture pixel a block of whole pixels with at
// most one blended pixel at its edges, so that every pixel has the same weight. What
// changed is scaled once per display frame. The cursor (#cursor) is a small canvas over the
// picture that holds just the view pixels the cursor changes, drawn by the same scaler with
// the cursor on and off, so it is exact to the pixel; a timer turns it at each half period
// of the program's blink, in the program's phase. It is a low-latency canvas, whose drawing
// goes to the display without the page's compositing: a page waiting at a prompt costs
// little more than the blink itself, and the program sleeps until a key.
'use strict';

window.vornakPicture = (() => {
  const frame = document.getElementById('picture');
  const view = document.createElement('canvas');
  view.id = 'view';
  view.width = 1;
  view.height = 1;
  view.setAttribute('aria-hidden', 'true');
  const cursor = document.createElement('canvas');
  cursor.id = 'cursor';
  cursor.hidden = true;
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
  let programOrigin = 0;     // the program's time 0 on the page's clock
  let cursorContext = null;
  // The cursor as the program gave it, and its view pixels on and off (null: none shown).
  let blink = null;          // {x, y, w, h, rgba, since, half}
  let blinkFrames = null;    // {on, off: ImageData, area: [x, y, w, h] of the view}
  let blinkOn = null;        // what the cursor canvas shows now
  let blinkTimer = 0;
  let cursorArea = '';       // the view area the cursor canvas is placed and sized for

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
    if (blink && (!blinkFrames || overlaps(blinkFrames.area, [dx, dy, dw, dh]))) makeBlink();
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
  // on; the program's time 0 is `origin` on the page's clock.
  function showCursor(x, y, w, h, rgba, since, halfMs, origin) {
    programOrigin = origin;
    clearTimeout(blinkTimer);
    blinkFrames = null;
    blinkOn = null;
    if (w <= 0 || h <= 0 || width === 0) {
      blink = null;
      cursor.hidden = true;
      return;
    }
    blink = {x, y, w, h, rgba, since, half: halfMs};
    cursor.dataset.area = [x, y, w, h].join(' ');
    cursor.dataset.colour = 'rgb(' + (rgba & 255) + ', ' + ((rgba >>> 8) & 255) + ', ' +
                            ((rgba >>> 16) & 255) + ')';
    cursor.dataset.since = since;
    cursor.dataset.half = halfMs;
    if (!dirty && shownWidth > 0) makeBlink();  // else once the view is drawn
  }

  function overlaps(a, b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
  }

  // The cursor's view pixels on and off, from the view as it is now, and the canvas over
  // them.
  function makeBlink() {
    program._vornak_web_view_cursor(scaler, blink.x, blink.y, blink.w, blink.h, blink.rgba,
                                    shownWidth, shownHeight, drawn);
    const [dx, dy, dw, dh] = program.HEAP32.subarray(drawn >> 2, (drawn >> 2) + 4);
    if (dw <= 0 || dh <= 0) {
      cursor.hidden = true;
      return;
    }
    const size = dw * dh * 4;
    const from = program._vornak_web_view_cursor_pixels(scaler);
    const on = new ImageData(dw, dh);
    const off = new ImageData(dw, dh);
    on.data.set(program.HEAPU8.subarray(from, from + size));
    off.data.set(program.HEAPU8.subarray(from + size, from + 2 * size));
    const area = [dx, dy, dw, dh];
    // A canvas given a size anew is reallocated and cleared: only when the area moves.
    const placed = area.join() + ' in ' + shownWidth + ' ' + shownHeight;
    if (placed !== cursorArea) {
      cursorArea = placed;
      cursor.width = dw;
      cursor.height = dh;
      Object.assign(cursor.style, {
        left: 100 * dx / shownWidth + '%', top: 100 * dy / shownHeight + '%',
        width: 100 * dw / shownWidth + '%', height: 100 * dh / shownHeight + '%',
      });
    }
    // A low-latency canvas: what is drawn goes to the display at once, not with the page's
    // next frame.
    cursorContext = cursorContext ||
      cursor.getContext('2d', {alpha: false, desynchronized: true});
    blinkFrames = {on, off, area};
    blinkOn = null;
    cursor.hidden = false;
    turnBlink();
  }

  // Shows the cursor on or off as the program's blink is now, and wakes at its next turn.
  function turnBlink() {
    clearTimeout(blinkTimer);
    if (!blink || !blinkFrames) return;
    const into = programTime() - blink.since;
    const period = 2 * blink.half;
    const at = ((into % period) + period) % period;
    const on = into >= 0 && at < blink.half;
    if (on !== blinkOn) {
      blinkOn = on;
      cursorContext.putImageData(on ? blinkFrames.on : blinkFrames.off, 0, 0);
    }
    const next = into < 0 ? -into : (on ? blink.half - at : period - at);
    blinkTimer = setTimeout(turnBlink, Math.max(1, Math.ceil(next)));
  }

  // The program's time now, in ms, as the cursor's blink counts it.
  const programTime = () => performance.now() - programOrigin;

  return {attach, show, showCursor, programTime};
})();
