#!/usr/bin/python3
"""Figures of vornak's web page in headless Chromium, one 'NAME VALUE' line each.

    bench_web.py SITE_DIR [RUNS]

  wasm_js_bytes, wasm_js_gzip_bytes   vornak.wasm + vornak.js, as is and gzip -9
  site_gzip_bytes                     every file of the page, gzip -9
  ready_ms                            navigation to "Press any key to start" (median)
  first_picture_ms                    navigation to the first picture after the start key,
                                      the key sent the moment the note is up (median)
  key_to_picture_ms                   the start key to that picture (median)
  idle_cpu_percent, idle_seconds      all of the browser's processes, the page at the main
                                      menu prompt, in per cent of one core
  blink_cpu_percent                   the same for a bare page that only blinks a cursor
                                      (8 x 2 pixels every 0.27 s) on a canvas of that size:
                                      the browser's own floor
  sound_changes, sound_late, sound_latest_ms, sound_margin_ms, sound_latency_ms
                                      the title's frequency changes as the worklet got
                                      them: how many, how many after their sample, how
                                      late the latest, the smallest margin before their
                                      sample, and the fixed latency every change sounds at
"""

import gzip
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))

import browser  # noqa: E402
import web_test  # noqa: E402

IDLE_SECONDS = 10


def gzip_size(path):
    with open(path, 'rb') as f:
        return len(gzip.compress(f.read(), 9))


def process_cpu_seconds(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def browser_processes(root_pid):
    """The browser and every process under it: the tab's renderer, the GPU and audio
    services and the rest, all of which a page at rest may keep busy."""
    found = [root_pid]
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                parent = int(f.read().rsplit(')', 1)[1].split()[1])
        except OSError:
            continue
        if _descends(int(entry), root_pid, parent):
            found.append(int(entry))
    return found


def _descends(pid, root, parent):
    while parent > 1:
        if parent == root:
            return True
        try:
            with open('/proc/%d/stat' % parent) as f:
                parent = int(f.read().rsplit(')', 1)[1].split()[1])
        except OSError:
            return False
    return False


def start_times(site, runs):
    ready, first, key_to_picture = [], [], []
    for _ in range(runs):
        server = browser.StaticServer(site)
        session = web_test.Session(server.url, '/tmp', 'bench')
        try:
            session.start()
            session.page.wait_for(
                "performance.getEntriesByName('vornak-first-picture').length > 0")
            marks = session.page.evaluate('''(() => {
              const m = (name) => performance.getEntriesByName(name)[0].startTime;
              return [m('vornak-ready'), m('vornak-first-picture')];
            })()''')
            ready.append(marks[0])
            first.append(marks[1])
            key_to_picture.append(marks[1] - marks[0])
        finally:
            session.close()
            server.close()
    return statistics.median(ready), statistics.median(first), statistics.median(key_to_picture)


BLINK_PAGE = (
    'data:text/html,<body style="margin:0;background:%23000"><canvas width=640 height=480 '
    'style="width:100vw;height:75vw;image-rendering:pixelated"></canvas><script>'
    'const c = document.querySelector("canvas").getContext("2d", {alpha: false, '
    'willReadFrequently: true}); let on = false; setInterval(() => { on = !on; '
    'c.fillStyle = on ? "%23fff" : "%23000"; c.fillRect(200, 200, 8, 2); }, 270);</script>')


def browser_cpu_percent(chromium):
    """All of the browser's processes over IDLE_SECONDS, in per cent of one core."""
    pids = browser_processes(chromium.process.pid)
    before = sum(process_cpu_seconds(p) for p in pids)
    started = time.monotonic()
    time.sleep(IDLE_SECONDS)
    used = sum(process_cpu_seconds(p) for p in pids) - before
    wall = time.monotonic() - started
    return 100 * used / wall, wall


def blink_floor():
    chromium = browser.Chromium()
    try:
        page = chromium.page()
        page.navigate(BLINK_PAGE)
        time.sleep(2)
        return browser_cpu_percent(chromium)[0]
    finally:
        chromium.close()


def idle_and_sound(site):
    server = browser.StaticServer(site)
    session = web_test.Session(server.url, '/tmp', 'bench')
    try:
        session.start()
        session.await_trace(1)
        sound = session.page.evaluate('window.vornakSpeakerStatistics()', wait=True)
        time.sleep(3)  # the speaker has gone to sleep
        idle, wall = browser_cpu_percent(session.chromium)
        return idle, wall, sound
    finally:
        session.close()
        server.close()


def main():
    site = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    program = [os.path.join(site, n) for n in ('vornak.wasm', 'vornak.js')]
    print('wasm_js_bytes %d' % sum(os.path.getsize(p) for p in program))
    print('wasm_js_gzip_bytes %d' % sum(gzip_size(p) for p in program))
    print('site_gzip_bytes %d' % sum(gzip_size(os.path.join(site, n)) for n in os.listdir(site)))
    ready, first, key_to_picture = start_times(site, runs)
    print('ready_ms %.1f' % ready)
    print('first_picture_ms %.1f' % first)
    print('key_to_picture_ms %.1f' % key_to_picture)
    idle, wall, sound = idle_and_sound(site)
    print('idle_cpu_percent %.2f' % idle)
    print('idle_seconds %.1f' % wall)
    print('blink_cpu_percent %.2f' % blink_floor())
    if sound:
        print('sound_changes %d' % sound['changes'])
        print('sound_late %d' % sound['late'])
        print('sound_latest_ms %.1f' % sound['latestMs'])
        print('sound_margin_ms %.1f' % (sound['earliestMarginMs'] or 0))
        print('sound_latency_ms %.1f' % sound['latencyMs'])


if __name__ == '__main__':
    main()
