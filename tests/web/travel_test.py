#!/usr/bin/python3
"""vornak's web page where it travels: scaled evenly, installed and offline, in one file.

    travel_test.py CASE --site DIR --single FILE --replay VORNAK_REPLAY [--keep DIR]

Cases:
  pixels    the main menu (640 x 200) shown 1011 x 758: the view holds exactly what the
            window's sharp scaling makes of the replay's shot, the cursor's cell too, on
            and off, with the cursor drawn in and without; every stroke one picture pixel
            wide or high has the same width, 1011 / 640 or 758 / 200 pixels
  offline   the site is an installable web app (the browser finds no fault in its
            manifest); after a first visit its service worker has every file, so with the
            server gone and the network off a reload plays to the main menu; a changed site
            is a new version, whose cache replaces the old one
  one-file  vornak.html opened as a file plays to the main menu with its sound reaching the
            worklet (the replay's entries; the worklet it carries, rendered offline, sounds
            the title sample-exact), says where it keeps answ.dat, and a loaded answ.dat is
            read by the program and is still there after a reload and a browser restart
  firefox   the same in headless Firefox, with its own autoplay policy (its mock audio
            backend standing in for the sound card a test machine lacks)
  folder    the site's own index.html opened as a file says what to do instead
  dist      scripts/web.sh dist: the zip holds the site as built and the one file, in a
            folder named for the version, and SHA256SUMS proves both files; the same step
            run again, as a second packager would, on a fresh copy of the site in another
            folder (new file times, the modes of another umask, another time zone) gives
            the same bytes
  rest      waiting at a prompt (the cursor blinking) and for a key (no cursor), the
            program does not wake and the page's script only to turn the cursor at each
            half period: no other timer is set in two seconds, and no frame of the page's
            is drawn

Exits 0 when the case passes, 1 with the reason when not.
"""

import io
import math
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402

import browser  # noqa: E402
import firefox  # noqa: E402
import web_test  # noqa: E402
from web_test import Failure, Replay, Session  # noqa: E402


def menu_road(session, replay, label, keep):
    """The start, then the main menu's prompt as the replay shows it."""
    session.start()
    trace = session.await_trace(1)
    expected = replay.transcript[0]
    if web_test.without_tick(trace[0]) != web_test.without_tick(expected):
        raise Failure('%s: the first wait is %r, the replay\'s %r' % (label, trace[0], expected))
    shot = replay.shot(1)
    web_test.await_picture(session, shot, web_test.cursor_cell(shot, expected), label, keep,
                           trace[0])
    return shot


# ---- The window's sharp scaling, as host/sdl/picture_scaler.cpp does it.
def area_axis(source, shown):
    """For each shown pixel: (first picture pixel, [weights of 256]) of the area filter."""
    axis = []
    for k in range(shown):
        begin, end = k * source, (k + 1) * source
        covered, given, first, weights = 0, 0, -1, []
        for i in range(begin // shown, (end - 1) // shown + 1):
            covered += min(end, (i + 1) * shown) - max(begin, i * shown)
            upto = (covered * 256 + source // 2) // source
            w, given = upto - given, upto
            if w == 0:
                continue
            if first < 0:
                first = i
            weights.append(w)
        axis.append((first, weights))
    return axis


def mix(values, weights):
    if len(weights) == 1:
        return values[0]
    if len(weights) == 2:
        return (values[0] * weights[0] + values[1] * (256 - weights[0])) >> 8
    return sum(v * w for v, w in zip(values, weights)) >> 8


class WithCursor:
    """The shot with the cursor drawn in: `area` (x, y, w, h) all in `rgb`."""

    def __init__(self, shot, area, rgb):
        self.shot, self.area, self.rgb = shot, area, bytes(rgb)
        self.width, self.height = shot.width, shot.height

    def rgb_row(self, y):
        row = bytearray(self.shot.rgb_row(y))
        x, top, w, h = self.area
        if top <= y < top + h:
            row[3 * x:3 * (x + w)] = self.rgb * w
        return bytes(row)


def sharp_scaled_part(shot, width, height, x0, y0, x1, y1):
    """View rows y0..y1, columns x0..x1 of the shot scaled to width x height: RGB bytes,
    across, then down (each picture row scaled across once)."""
    columns, rows = area_axis(shot.width, width), area_axis(shot.height, height)
    across = {}

    def scaled(y):
        if y not in across:
            rgb = shot.rgb_row(y)
            line = bytearray()
            for first, weights in columns[x0:x1]:
                for c in range(3):
                    line.append(mix([rgb[3 * (first + j) + c] for j in range(len(weights))],
                                    weights))
            across[y] = line
        return across[y]

    out = []
    for first, weights in rows[y0:y1]:
        if len(weights) == 1:
            out.append(bytes(scaled(first)))
            continue
        lines = [scaled(first + j) for j in range(len(weights))]
        out.append(bytes(mix([ln[i] for ln in lines], weights) for i in range(3 * (x1 - x0))))
    return out


def sharp_scaled(shot, width, height):
    """The shot scaled to width x height, rows of RGB bytes: across, then down."""
    return sharp_scaled_part(shot, width, height, 0, 0, width, height)


CURSOR_STATE = '''(() => {
  const c = document.getElementById('cursor').dataset;
  return [c.area, c.colour, Number(c.since)];
})()'''


def cursor_pictures(session, place):
    """The cursor's cell and a pixel round it on the screen, on and off: {True: image,
    False: image}, the clip's corner, and the cursor's area and colour."""
    area, colour, since = session.page.evaluate(CURSOR_STATE)
    x0, y0 = math.floor(place[4]) - 1, math.floor(place[5]) - 1
    x1, y1 = math.ceil(place[6]) + 1, math.ceil(place[7]) + 1
    half = web_test.CURSOR_HALF_MS
    seen = {}
    deadline = time.monotonic() + 5
    while len(seen) < 2 and time.monotonic() < deadline:
        before = session.page.evaluate('window.vornakPicture.programTime()')
        data = session.page.call('Page.captureScreenshot', format='png', clip={
            'x': x0, 'y': y0, 'width': x1 - x0, 'height': y1 - y0, 'scale': 1})
        after = session.page.evaluate('window.vornakPicture.programTime()')
        first, last = (before - since) % (2 * half), (after - since) % (2 * half)
        if last < first or any(first - EDGE_MS < e < last + EDGE_MS for e in (0, half, 2 * half)):
            continue
        image = Image.open(io.BytesIO(web_test.base64.b64decode(data['data']))).convert('RGB')
        seen.setdefault(first < half, image)
    if len(seen) < 2:
        raise Failure('the cursor could not be seen both on and off (%s)' % list(seen))
    return (seen, (x0, y0), [int(v) for v in area.split()],
            [int(v) for v in re.findall(r'\d+', colour)])


def cursor_pixels_problem(shot, pictures, left, top, width, height):
    """None when the cursor's part of the view is, on and then off, the window's sharp
    scaling of the picture with the cursor drawn in and without, each value within 1."""
    seen, (cx, cy), area, rgb = pictures
    x0, y0 = cx - left, cy - top
    w, h = seen[True].size
    x0, y0 = max(x0, 0), max(y0, 0)
    x1, y1 = min(cx - left + w, width), min(cy - top + h, height)
    for on, picture in ((True, WithCursor(shot, area, rgb)), (False, shot)):
        wanted = sharp_scaled_part(picture, width, height, x0, y0, x1, y1)
        image = seen[on]
        for y in range(y1 - y0):
            row = image.crop((x0 - (cx - left), y0 - (cy - top) + y,
                              x1 - (cx - left), y0 - (cy - top) + y + 1)).tobytes()
            worst = max(abs(a - b) for a, b in zip(row, wanted[y]))
            if worst > 1:
                return 'the cursor %s differs from the sharp scaling in view row %d by %d' % (
                    'on' if on else 'off', y0 + y, worst)
    return None


def runs(cells):
    """The runs of lit cells: (first, end) pairs."""
    found, first = [], None
    for i, on in enumerate(cells + [False]):
        if on and first is None:
            first = i
        elif not on and first is not None:
            found.append((first, i))
            first = None
    return found


def stroke_widths(shot, picture, ratio_x, ratio_y):
    """The width of every stroke as the shown picture has it: the foreground's share summed
    across the stroke, with its width in picture pixels. Each is measured along the shown
    row or column through the middle of its picture pixels; where a shown pixel there may
    take in a neighbour too (less than two shown pixels to a picture pixel), only strokes
    whose neighbours along them are alike are measured, so the sum runs through that stroke
    alone. Returns (vertical strokes, horizontal ones) as (pixels, width) pairs."""
    background = shot.palette[0]
    foreground = shot.palette[1]
    channel = max(range(3), key=lambda c: abs(foreground[c] - background[c]))
    span = foreground[channel] - background[channel]

    def share(x, y):
        return (picture[y][3 * x + channel] - background[channel]) / span

    lit = [[shot.pixels[y * shot.width + x] == 1 for x in range(shot.width)]
           for y in range(shot.height)]
    vertical, horizontal = [], []
    for y in range(shot.height):
        for a, b in runs(lit[y]):
            if a == 0 or b == shot.width:
                continue
            row = int((y + 0.5) * ratio_y)
            # The shown pixels of picture pixels a - 1 .. b alone (those two dark).
            left, right = math.ceil((a - 1) * ratio_x), math.floor((b + 1) * ratio_x)
            vertical.append((b - a, sum(share(c, row) for c in range(left, right))))
    for x in range(1, shot.width - 1):
        column = [lit[y][x] for y in range(shot.height)]
        for a, b in runs(column):
            if a == 0 or b == shot.height:
                continue
            if any([lit[y][i] for y in range(a - 1, b + 1)] != column[a - 1:b + 1]
                   for i in range(x - 1, x + 2)):
                continue
            at = int((x + 0.5) * ratio_x)
            top, bottom = math.ceil((a - 1) * ratio_y), math.floor((b + 1) * ratio_y)
            horizontal.append((b - a, sum(share(at, r) for r in range(top, bottom))))
    return vertical, horizontal


EDGE_MS = 40  # the browser shows a change with a display frame, and takes a moment to look


def blink_problem(session, place):
    """Raises unless the cursor on the screen is on in the first half of each period from
    the moment the program gave, and off in the second: pictures taken over two seconds,
    each judged only when it was taken well away from a change."""
    x = int((place[4] + place[6]) / 2)
    y = int((place[5] + place[7]) / 2)
    judged = {True: 0, False: 0}
    deadline = time.monotonic() + 2.5
    while time.monotonic() < deadline:
        before = session.page.evaluate('window.vornakPicture.programTime()')
        data = session.page.call('Page.captureScreenshot', format='png',
                                 clip={'x': x, 'y': y, 'width': 1, 'height': 1, 'scale': 1})
        after = session.page.evaluate('window.vornakPicture.programTime()')
        since = float(session.page.evaluate("document.getElementById('cursor').dataset.since"))
        half = web_test.CURSOR_HALF_MS
        first, last = (before - since) % (2 * half), (after - since) % (2 * half)
        if after - before > half - 2 * EDGE_MS:
            continue
        edges = (0, half, 2 * half)
        if last < first or any(first - EDGE_MS < e < last + EDGE_MS for e in edges):
            continue  # a change may fall within the picture's moment
        on = first < half
        pixel = Image.open(io.BytesIO(web_test.base64.b64decode(data['data']))).convert('RGB')
        lit = max(pixel.getpixel((0, 0))) > 128
        if lit != on:
            raise Failure('the cursor is %s %.0f to %.0f ms into its blink' % (
                'on' if lit else 'off', first, last))
        judged[on] += 1
    if not judged[True] or not judged[False]:
        raise Failure('the cursor\'s blink could not be judged (%s)' % judged)
    print('the cursor on and off in the program\'s phase in %d and %d pictures' % (
        judged[True], judged[False]))


def case_pixels(args, work):
    replay = Replay(args.replay, work, 'pixels', ['q'])
    session = Session(args.url, work, 'pixels')
    try:
        # The controls take the bottom; the 4:3 picture is then 1011 x 758.
        session.page.viewport(1011, 900)
        shot = menu_road(session, replay, 'pixels', args.keep)
        time.sleep(0.3)  # the view is drawn at the next display frame
        place = session.page.evaluate('''(() => {
          const r = document.getElementById('picture').getBoundingClientRect();
          const cursor = document.getElementById('cursor');
          const c = cursor ? cursor.getBoundingClientRect() : {x: 0, y: 0, right: 0, bottom: 0};
          return [r.x, r.y, r.width, r.height, c.x, c.y, c.right, c.bottom];
        })()''')
        width, height = round(place[2]), int(place[3])
        if (width, height) != (1011, 758):
            raise Failure('the picture is %.2f x %.2f, not 1011 x 758' % tuple(place[2:4]))
        data = session.page.call('Page.captureScreenshot', format='png')['data']
        image = Image.open(io.BytesIO(web_test.base64.b64decode(data))).convert('RGB')
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            image.save(os.path.join(args.keep, 'pixels-shown.png'))
        blink_problem(session, place)
        cursor = cursor_pictures(session, place)
    finally:
        session.close()
    expected = sharp_scaled(shot, width, height)
    # The cursor blinks over its cell: that part is not compared.
    cx0, cy0, cx1, cy1 = (int(place[4]) - 1, int(place[5]) - 1, int(place[6]) + 2,
                          int(place[7]) + 2)
    best = None
    for top in sorted({int(place[1]), round(place[1]), int(place[1]) + 1}):
        left = round(place[0])
        shown = [image.crop((left, top + y, left + width, top + y + 1)).tobytes()
                 for y in range(height)]
        worst, count = 0, 0
        for y in range(height):
            if shown[y] == expected[y]:
                continue
            for i in range(3 * width):
                x = i // 3
                if cx0 <= left + x < cx1 and cy0 <= top + y < cy1:
                    continue
                d = abs(shown[y][i] - expected[y][i])
                if d > 1:
                    count += 1
                    worst = max(worst, d)
        if best is None or count < best[0]:
            best = (count, worst, top, shown)
    count, worst, top, shown = best
    if count:
        raise Failure('%d channel values differ from the window\'s sharp scaling by more than '
                      '1 (at most %d)' % (count, worst))
    problem = cursor_pixels_problem(shot, cursor, round(place[0]), top, width, height)
    if problem:
        raise Failure(problem)
    print('the cursor\'s view pixels on and off are the sharp scaling\'s')
    ratio_x, ratio_y = width / shot.width, height / shot.height
    vertical, horizontal = stroke_widths(shot, shown, ratio_x, ratio_y)
    for name, found, ratio in (('vertical', vertical, ratio_x),
                               ('horizontal', horizontal, ratio_y)):
        if len(found) < 20:
            raise Failure('only %d %s strokes to measure' % (len(found), name))
        off = [(n, w) for n, w in found if abs(w - n * ratio) > 0.05]
        if off:
            raise Failure('%d of %d %s strokes are not as wide as their pixels (%.3f each): '
                          'one of %d pixels is %.2f wide' % (len(off), len(found), name, ratio,
                                                            off[0][0], off[0][1]))
        thin = [w for n, w in found if n == 1]
        print('%d %s strokes, %d one pixel wide: %.3f to %.3f' % (
            len(found), name, len(thin), min(thin, default=0), max(thin, default=0)))


# ---- Installed and offline.
WORKER_STATE = '''(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  if (!r || !r.active || !navigator.serviceWorker.controller) return null;
  const names = (await caches.keys()).filter((n) => n.startsWith('vornak '));
  const kept = {};
  for (const name of names) {
    kept[name] = (await (await caches.open(name)).keys()).map((q) => q.url).sort();
  }
  return kept;
})()'''


def await_worker(page, what, check, timeout=30):
    deadline = time.monotonic() + timeout
    while True:
        kept = page.evaluate(WORKER_STATE, wait=True)
        if kept and check(kept):
            return kept
        if time.monotonic() > deadline:
            raise Failure('timed out waiting for %s (the caches: %s)' % (what, kept))
        time.sleep(0.1)


def site_urls(url, site):
    names = ['./'] + sorted(n for n in os.listdir(site) if n != 'service-worker.js')
    return sorted(url + ('' if n == './' else n) for n in names)


def case_offline(args, work):
    site = os.path.join(work, 'site')
    shutil.copytree(args.site, site)
    replay = Replay(args.replay, work, 'offline', ['q'])
    server = browser.StaticServer(site)
    url, port = server.url, server.httpd.server_address[1]
    session = Session(url, work, 'offline')
    try:
        page = session.page
        errors = page.call('Page.getInstallabilityErrors')['installabilityErrors']
        if errors:
            raise Failure('the browser would not install the page: %s' % errors)
        manifest = page.call('Page.getAppManifest')
        if manifest.get('errors'):
            raise Failure('the manifest has faults: %s' % manifest['errors'])
        wanted = site_urls(url, site)
        kept = await_worker(page, 'the service worker to keep the site',
                            lambda k: len(k) == 1 and list(k.values())[0] == wanted)
        first_cache = list(kept)[0]
        # No server, no network.
        server.close()
        page.call('Network.enable')
        page.call('Network.emulateNetworkConditions', offline=True, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)
        session.reload()
        menu_road(session, replay, 'offline', args.keep)
        if args.keep:
            session.screenshot(os.path.join(args.keep, 'offline-menu.png'))
        # A new version: one file changed, the worker written anew.
        with open(os.path.join(site, 'page.css'), 'a') as f:
            f.write('/* the next version */\n')
        subprocess.run([sys.executable, os.path.join(ROOT, 'tools', 'gen', 'web_pack.py'), 'worker',
                        '--site', site, '--template',
                        os.path.join(ROOT, 'src', 'host', 'web', 'page', 'service-worker.js'),
                        '--version', 'test'], check=True)
        server = browser.StaticServer(site, port)
        page.call('Network.emulateNetworkConditions', offline=False, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)
        session.reload()
        kept = await_worker(page, 'the new version to replace the old',
                            lambda k: len(k) == 1 and first_cache not in k)
        css = page.evaluate('''(async () => {
          const name = (await caches.keys()).find((n) => n.startsWith('vornak '));
          return (await (await caches.open(name)).match('page.css')).text();
        })()''', wait=True)
        if not css.endswith('/* the next version */\n'):
            raise Failure('the new cache does not hold the new version\'s files')
        if list(kept.values())[0] != wanted:
            raise Failure('the new cache holds %s' % list(kept.values())[0])
    finally:
        session.close()
        server.close()


# ---- One file.
STORAGE_NOTE = ('Opened as a file: answ.dat is kept in this browser\'s storage for files on '
                'this computer, apart from any web site\'s.')
ANSWERS = b''.join(b'Kept answer %d\r\n' % n for n in range(1, 13))
STORED = '''new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
        .get('/data/answ.dat');
    get.onsuccess = () => resolve(get.result ? btoa(String.fromCharCode(...get.result.contents))
                                             : null);
    get.onerror = () => reject(get.error);
  };
})'''


def case_one_file(args, work):
    one_file(args, work, browser.Chromium, 'one-file')


def case_firefox(args, work):
    one_file(args, work, firefox.Firefox, 'firefox')


def one_file(args, work, kind, label):
    folder = os.path.join(work, 'downloaded')
    os.makedirs(folder)
    path = os.path.join(folder, 'vornak.html')
    shutil.copy(args.single, path)  # alone: nothing beside it to load
    url = 'file://' + path
    road = web_test.MENU_READ_FILE
    replay = Replay(args.replay, work, label, road, answers=ANSWERS)
    session = Session(url, work, label, kind=kind)
    try:
        page = session.page
        note = page.wait_for("(document.getElementById('storage-note') || {}).textContent",
                             what='the note on the storage')
        if note != STORAGE_NOTE:
            raise Failure('the page says %r' % note)
        if not page.evaluate("document.getElementById('storage-notice').hidden"):
            raise Failure('the page says answers cannot be kept')
        session.load_answers(ANSWERS)
        session.start()
        trace = web_test.follow_road(session, replay, road, args.keep, label)
        statistics = page.evaluate('window.vornakSpeakerStatistics()', wait=True)
        if not statistics or statistics['changes'] == 0:
            raise Failure('no sound reached the worklet (%s)' % statistics)
        # The exit's commands stop the closing tune.
        web_test.same_notes(web_test.entries(page.evaluate('window.vornakSound.entries')),
                            replay.sound, label, cut_after=int(trace[-2].split()[0]))
        # The worklet this file carries (loaded as the page loads it) sounds the title's
        # changes each from its very sample.
        first_prompt = int(trace[0].split()[0])
        changes = [c for c in page.evaluate('window.vornakSound.changes') if c[0] < first_prompt]
        samples = web_test.render_offline(page, changes, web_test.tick_frame(first_prompt),
                                          'window.vornakTravel.speakerWorklet()')
        web_test.check_rendering(samples, changes)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            session.screenshot(os.path.join(args.keep, label + '-end.png'))
        for step in ('reload', 'restart'):
            if step == 'reload':
                session.reload()
            else:
                session.restart_browser()
            kept = page_answers(session)
            if kept != ANSWERS:
                raise Failure('after a %s answ.dat is %r' % (step, kept))
    finally:
        session.close()


def page_answers(session):
    data = session.page.evaluate(STORED, wait=True)
    return None if data is None else web_test.base64.b64decode(data)


def case_folder(args, work):
    url = 'file://' + os.path.join(args.site, 'index.html')
    chromium = browser.Chromium()
    try:
        page = chromium.page()
        page.navigate(url)
        text = page.wait_for("(() => { const s = document.getElementById('start');"
                             " return s && s.textContent !== 'Loading…' && s.textContent; })()",
                             what='the start note')
        for words in ('vornak.html', 'serve this folder'):
            if words not in text:
                raise Failure('opened as a file the page says %r' % text)
        if 'Failed to fetch' in text or 'TypeError' in text:
            raise Failure('the page shows the browser\'s error: %r' % text)
    finally:
        chromium.close()


# Every timer the page sets, by the name of what it calls (the cursor's turns are
# 'turnBlink').
COUNT_TIMERS = '''(() => {
  window.timersSet = {};
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const real = window[name];
    window[name] = function (...args) {
      const what = (args[0] && args[0].name) || '?';
      window.timersSet[what] = (window.timersSet[what] || 0) + 1;
      return real.apply(this, args);
    };
  }
})()'''
REST_SECONDS = 2


def case_rest(args, work):
    keys = web_test.read_key_lines(os.path.join(ROOT, 'tools', 'roads', 'window_road.txt'))
    replay = Replay(args.replay, work, 'rest', keys)
    key_wait = next(n for n, line in enumerate(replay.transcript, 1) if line.endswith(' KEY'))
    session = Session(args.url, work, 'rest')
    try:
        page = session.page
        page.before_scripts(COUNT_TIMERS)
        session.reload()
        session.start()
        for n in range(1, key_wait + 1):
            trace = session.await_trace(n)
            if web_test.without_tick(trace[n - 1]) != web_test.without_tick(
                    replay.transcript[n - 1]):
                raise Failure('wait %d is %r, the replay\'s %r' % (n, trace[n - 1],
                                                                    replay.transcript[n - 1]))
            if n == 1 or n == key_wait:
                time.sleep(2)  # the title's tune has ended, the speaker gone to sleep
                before = page.evaluate('window.timersSet')
                # Nor does the page draw a frame of its own (a text field's caret would
                # blink in one twice a second); the cursor's canvas goes to the display
                # without one.
                frames = sum(1 for e in session.chromium.trace(REST_SECONDS, ['cc'])
                             if e.get('name') == 'ProxyMain::BeginMainFrame')
                if frames:
                    raise Failure('waiting at %r, the page drew %d frames in %d s' % (
                        trace[n - 1], frames, REST_SECONDS))
                after = page.evaluate('window.timersSet')
                set_ = {k: v - before.get(k, 0) for k, v in after.items() if v > before.get(k, 0)}
                turns = set_.pop('turnBlink', 0)
                # At a prompt the cursor turns at each half period, no oftener; at a wait for
                # a key there is no cursor.
                most = math.ceil(REST_SECONDS * 1000 / web_test.CURSOR_HALF_MS) + 1
                if set_ or turns > (most if n == 1 else 0) or (n == 1 and turns < most - 2):
                    raise Failure('waiting at %r, the page set %r and %d cursor turns in %d s' % (
                        trace[n - 1], set_, turns, REST_SECONDS))
            if n < key_wait:
                web_test.type_line(page, keys[n - 1])
    finally:
        session.close()


def case_dist(args, work):
    with open(os.path.join(ROOT, 'CMakeLists.txt')) as f:
        version = re.search(r'project\(vornak VERSION ([0-9.]+)', f.read()).group(1)
    build = os.path.dirname(args.site)
    made = subprocess.run(['bash', os.path.join(ROOT, 'scripts', 'web.sh'), 'dist'],
                          capture_output=True, text=True,
                          env=dict(os.environ, VORNAK_WEB_BUILD_DIR=build))
    if made.returncode != 0:
        raise Failure('web.sh dist failed: %s' % made.stderr[-2000:])
    dist = os.path.join(build, 'dist')
    folder = 'vornak-%s-web' % version
    names = ['%s.zip' % folder, 'vornak-%s.html' % version]
    checked = subprocess.run(['sha256sum', '--check', '--strict', 'SHA256SUMS'], cwd=dist,
                             capture_output=True, text=True)
    with open(os.path.join(dist, 'SHA256SUMS')) as f:
        listed = [line.split()[1] for line in f]
    if checked.returncode != 0 or sorted(listed) != sorted(names):
        raise Failure('SHA256SUMS does not prove %s: %s%s' % (names, checked.stdout,
                                                             checked.stderr))
    with zipfile.ZipFile(os.path.join(dist, names[0])) as z:
        kept = {info.filename: z.read(info) for info in z.infolist()}
    wanted = {'%s/%s' % (folder, n): os.path.join(args.site, n) for n in os.listdir(args.site)}
    wanted['%s/vornak.html' % folder] = args.single
    if sorted(kept) != sorted(wanted):
        raise Failure('the zip holds %s' % sorted(kept))
    for name, path in wanted.items():
        with open(path, 'rb') as f:
            if f.read() != kept[name]:
                raise Failure('%s in the zip is not the file built' % name)
    with open(os.path.join(dist, names[1]), 'rb') as a, open(args.single, 'rb') as b:
        if a.read() != b.read():
            raise Failure('%s is not the one-file page built' % names[1])
    # The release step again on a copy whose files are new, of other modes and dated
    # otherwise, in another time zone: the same sources give the same bytes.
    site = os.path.join(work, 'again', 'site')
    single = os.path.join(work, 'again', 'vornak.html')
    umask = os.umask(0o077)
    try:
        shutil.copytree(args.site, site, copy_function=shutil.copyfile)
        shutil.copyfile(args.single, single)
    finally:
        os.umask(umask)
    for folder, _, files in os.walk(os.path.dirname(site)):
        for name in files:
            os.utime(os.path.join(folder, name), (981173106, 981173106))
    again = os.path.join(work, 'again', 'dist')
    made = subprocess.run(['/usr/bin/python3', os.path.join(ROOT, 'tools', 'gen', 'web_pack.py'),
                           'dist', '--site', site, '--single', single, '--version', version,
                           '--out', again], capture_output=True, text=True,
                          env=dict(os.environ, TZ='XYZ-14'))
    if made.returncode != 0:
        raise Failure('web_pack.py dist on the copy failed: %s' % made.stderr[-2000:])
    for name in names + ['SHA256SUMS']:
        with open(os.path.join(dist, name), 'rb') as a, open(os.path.join(again, name), 'rb') as b:
            if a.read() != b.read():
                raise Failure('%s made again from a fresh copy of the site is not the same'
                              % name)


CASES = {'pixels': case_pixels, 'rest': case_rest, 'dist': case_dist, 'offline': case_offline,
         'one-file': case_one_file, 'firefox': case_firefox, 'folder': case_folder}


def main():
    return browser.run_case(__doc__.split('\n')[0], CASES, Failure, 'travel',
                            'bash scripts/web.sh single', files=('single',))


if __name__ == '__main__':
    sys.exit(main())
