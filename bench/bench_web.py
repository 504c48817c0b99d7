#!/usr/bin/python3
"""Figures of vornak's web page in headless Chromium, one 'NAME VALUE' line each.

    bench_web.py SITE_DIR [RUNS [SINGLE_FILE]]

  wasm_js_bytes, wasm_js_gzip_bytes   vornak.wasm + vornak.js, as is and gzip -9
  site_gzip_bytes                     every file of the page, gzip -9
  single_bytes, single_gzip_bytes     the page in one file (build-web/vornak.html)
  ready_ms                            navigation to "Press any key to start" (median)
  first_picture_ms                    navigation to the first picture on the page (the view
                                      drawn) after the start key, the key sent the moment the
                                      note is up (median)
  key_to_picture_ms                   the start key to that picture (median)
  single_ready_ms, single_first_picture_ms
                                      the same for the one file, opened as a file
  idle_cpu_percent, idle_seconds      all of the browser's processes (every thread's run
                                      time as the scheduler counts it), the page at the main
                                      menu prompt, in per cent of one core (median of rounds,
                                      from 40 s after the browsers started)
                                      (the page's cursor is turned by a timer on a
                                      low-latency canvas; the program sleeps)
  blink_cpu_percent                   the same, over the same seconds, for a second browser
                                      beside it with a bare page that only blinks a cursor
                                      (8 x 2 pixels every 0.27 s) on a canvas of that size
  idle_tab_cpu_percent, blink_tab_cpu_percent
                                      the same for the tab's own (renderer) process alone
  idle_round_percents                 each round's page/bare figures
  idle_rounds                         how many rounds of IDLE_SECONDS each were measured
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
    """The time every thread of the process has run, to the nanosecond (the scheduler's
    own count; utime and stime only count whole clock ticks of 10 ms)."""
    total = 0
    try:
        threads = os.listdir('/proc/%d/task' % pid)
    except OSError:
        return 0.0
    for tid in threads:
        try:
            with open('/proc/%d/task/%s/schedstat' % (pid, tid)) as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # the thread has just ended
    return total / 1e9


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


def start_times(site, runs, url=None):
    """Medians of navigation to the note, to the first picture, and key to picture: the
    site served, or the page at `url`."""
    ready, first, key_to_picture = [], [], []
    for _ in range(runs):
        server = None if url else browser.StaticServer(site)
        session = web_test.Session(url or server.url, '/tmp', 'bench')
        try:
            session.start()
            session.page.wait_for(
                "performance.getEntriesByName('vornak-first-view').length > 0")
            marks = session.page.evaluate('''(() => {
              const m = (name) => performance.getEntriesByName(name)[0].startTime;
              return [m('vornak-ready'), m('vornak-first-view')];
            })()''')
            ready.append(marks[0])
            first.append(marks[1])
            key_to_picture.append(marks[1] - marks[0])
        finally:
            session.close()
            if server:
                server.close()
    return statistics.median(ready), statistics.median(first), statistics.median(key_to_picture)


BLINK_PAGE = (
    'data:text/html,<body style="margin:0;background:%23000"><canvas width=640 height=480 '
    'style="width:100vw;height:75vw;image-rendering:pixelated"></canvas><script>'
    'const c = document.querySelector("canvas").getContext("2d", {alpha: false, '
    'willReadFrequently: true}); let on = false; setInterval(() => { on = !on; '
    'c.fillStyle = on ? "%23fff" : "%23000"; c.fillRect(200, 200, 8, 2); }, 270);</script>')


def is_renderer(pid):
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as f:
            return b'--type=renderer' in f.read()
    except OSError:
        return False


def cpu_seconds(chromium):
    """The CPU time of all of the browser's processes, and of its renderers (the tabs)
    alone, read in one pass."""
    every = tabs = 0.0
    for pid in browser_processes(chromium.process.pid):
        used = process_cpu_seconds(pid)
        every += used
        if is_renderer(pid):
            tabs += used
    return every, tabs


IDLE_ROUNDS = 5
SETTLED_SECONDS = 40


def idle_beside_blink(site):
    """The page at the main menu prompt and, in a second browser at the same time, the bare
    blinking page: each browser's CPU over the same IDLE_SECONDS, in per cent of one core,
    IDLE_ROUNDS times; the medians, the seconds of a round, and the page's sound figures."""
    launched = time.monotonic()
    server = browser.StaticServer(site)
    session = web_test.Session(server.url, '/tmp', 'bench')
    blink = browser.Chromium()
    try:
        blink.page().navigate(BLINK_PAGE)
        session.start()
        session.await_trace(1)
        sound = session.page.evaluate('window.vornakSpeakerStatistics()', wait=True)
        # The speaker has gone to sleep, and both browsers are past the work of their first
        # half minute (profile, caches, the script engine's own), as at any prompt a user
        # sits at for longer.
        time.sleep(max(3.0, SETTLED_SECONDS - (time.monotonic() - launched)))
        idle, bare, walls, tab, bare_tab = [], [], [], [], []
        for _ in range(IDLE_ROUNDS):
            (page_before, tab_before), (blink_before, bare_tab_before) = \
                cpu_seconds(session.chromium), cpu_seconds(blink)
            started = time.monotonic()
            time.sleep(IDLE_SECONDS)
            (page_used, tab_used), (blink_used, bare_tab_used) = \
                cpu_seconds(session.chromium), cpu_seconds(blink)
            wall = time.monotonic() - started
            idle.append(100 * (page_used - page_before) / wall)
            bare.append(100 * (blink_used - blink_before) / wall)
            tab.append(100 * (tab_used - tab_before) / wall)
            bare_tab.append(100 * (bare_tab_used - bare_tab_before) / wall)
            walls.append(wall)
        return {'idle': statistics.median(idle), 'bare': statistics.median(bare),
                'tab': statistics.median(tab), 'bare_tab': statistics.median(bare_tab),
                'rounds': (idle, bare), 'wall': statistics.median(walls), 'sound': sound}
    finally:
        blink.close()
        session.close()
        server.close()


def main():
    site = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    single = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    program = [os.path.join(site, n) for n in ('vornak.wasm', 'vornak.js')]
    print('wasm_js_bytes %d' % sum(os.path.getsize(p) for p in program))
    print('wasm_js_gzip_bytes %d' % sum(gzip_size(p) for p in program))
    print('site_gzip_bytes %d' % sum(gzip_size(os.path.join(site, n)) for n in os.listdir(site)))
    if single:
        print('single_bytes %d' % os.path.getsize(single))
        print('single_gzip_bytes %d' % gzip_size(single))
    ready, first, key_to_picture = start_times(site, runs)
    print('ready_ms %.1f' % ready)
    print('first_picture_ms %.1f' % first)
    print('key_to_picture_ms %.1f' % key_to_picture)
    if single:
        ready, first, _ = start_times(site, runs, url='file://' + single)
        print('single_ready_ms %.1f' % ready)
        print('single_first_picture_ms %.1f' % first)
    rest = idle_beside_blink(site)
    sound = rest['sound']
    print('idle_cpu_percent %.2f' % rest['idle'])
    print('idle_seconds %.1f' % rest['wall'])
    print('blink_cpu_percent %.2f' % rest['bare'])
    print('idle_tab_cpu_percent %.2f' % rest['tab'])
    print('blink_tab_cpu_percent %.2f' % rest['bare_tab'])
    print('idle_rounds %d' % IDLE_ROUNDS)
    print('idle_round_percents %s' % ' '.join('%.2f/%.2f' % r for r in zip(*rest['rounds'])))
    if sound:
        print('sound_changes %d' % sound['changes'])
        print('sound_late %d' % sound['late'])
        print('sound_latest_ms %.1f' % sound['latestMs'])
        print('sound_margin_ms %.1f' % (sound['earliestMarginMs'] or 0))
        print('sound_latency_ms %.1f' % sound['latencyMs'])


if __name__ == '__main__':
    main()
