#!/usr/bin/python3
"""vornak's web page in headless Chromium, proven against vornak-replay.

    web_test.py CASE --site DIR --replay VORNAK_REPLAY [--keep DIR]

Cases:
  road         the whole road (title, menu, classic ball twice, responses with answ.dat
               loaded at the first prompt, custom ball, exit): at every prompt the canvas
               equals the replay's shot pixel for pixel (the blinking cursor aside), the
               trace equals the replay's transcript, the sound entries equal its sound log;
               one question is pasted; then "Start again" begins a fresh run
  break        Ctrl+Break as "Cancel" and, after "Start again", as "Pause", both with Ctrl
  editing      the line editor's keys at a prompt, a number that is no number, Ctrl+Break,
               with the browser's own reaction to those keys prevented
  missing      the responses menu reading answ.dat when there is none; the first reply
               typed on the on-screen keyboard's text field
  bad          ... when answ.dat holds too few answers (dropped on the picture)
  big          ... when answ.dat is 8 MB: twelve answers, then junk never read
  save         answers saved by the program survive a reload and a browser restart, and
               "Download answ.dat" gives the very bytes the replay saves
  sound        the title's sound: entries as the replay's sound log, and the worklet's
               rendering (an OfflineAudioContext) sample-exact against them

The page's clock of day stands still at 12:34:56.78 (the replay's --clock), so both seed
their random numbers alike. Exits 0 when the case passes, 1 with the reason when not.
"""

import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, 'tests', 'real', 'support'))

import browser  # noqa: E402
import proof_picture  # noqa: E402

CLOCK = '12:34:56.78'
FROZEN_DATE = '''
(() => {
  const fixed = Date.UTC(2026, 0, 1, 12, 34, 56, 780);
  const Real = Date;
  class Frozen extends Real {
    constructor(...args) { if (args.length) super(...args); else super(fixed); }
    static now() { return fixed; }
  }
  window.Date = Frozen;
})();
'''
PICTURE_TIMEOUT = 10  # s for the canvas to show what the replay shows, once the prompt is up


class Failure(Exception):
    pass


# ---- Key scripts: plain lines, each typed and then Enter, as the replay takes them.


def character_key(ch):
    """key, code, text and virtual key code of a character on a US keyboard."""
    if ch.isalpha() and ch.isascii():
        return ch, 'Key' + ch.upper(), ch, ord(ch.upper())
    if ch.isdigit():
        return ch, 'Digit' + ch, ch, ord(ch)
    if ch == ' ':
        return ' ', 'Space', ' ', 32
    return ch, '', ch, 0


# The key script's named keys: key, code, virtual key code (and modifiers).
NAMED_KEYS = {
    'Enter': ('Enter', 'Enter', 13, 0),
    'Esc': ('Escape', 'Escape', 27, 0),
    'Backspace': ('Backspace', 'Backspace', 8, 0),
    'Tab': ('Tab', 'Tab', 9, 0),
    'Left': ('ArrowLeft', 'ArrowLeft', 37, 0),
    'Right': ('ArrowRight', 'ArrowRight', 39, 0),
    'Up': ('ArrowUp', 'ArrowUp', 38, 0),
    'Down': ('ArrowDown', 'ArrowDown', 40, 0),
    'Home': ('Home', 'Home', 36, 0),
    'End': ('End', 'End', 35, 0),
    'Ins': ('Insert', 'Insert', 45, 0),
    'Del': ('Delete', 'Delete', 46, 0),
    'PgUp': ('PageUp', 'PageUp', 33, 0),
    'PgDn': ('PageDown', 'PageDown', 34, 0),
    'Ctrl+Left': ('ArrowLeft', 'ArrowLeft', 37, browser.CTRL),
    'Ctrl+Right': ('ArrowRight', 'ArrowRight', 39, browser.CTRL),
    'Ctrl+Home': ('Home', 'Home', 36, browser.CTRL),
    'Ctrl+End': ('End', 'End', 35, browser.CTRL),
    # Ctrl+Break as browsers send it.
    'Break': ('Cancel', 'Pause', 3, browser.CTRL),
}


def press_named(page, name):
    if name.startswith('Ctrl+') and len(name) == 6 and name[5].isalpha():
        letter = name[5].lower()
        page.key(letter, 'Key' + letter.upper(), modifiers=browser.CTRL,
                 virtual=ord(letter.upper()))
        return
    key, code, virtual, modifiers = NAMED_KEYS[name]
    text = '\r' if name == 'Enter' else ''
    page.key(key, code, text, modifiers=modifiers, virtual=virtual)


def type_line(page, line):
    """Types the line as the replay's key script does: characters, {Named} keys, and Enter
    at the end unless it ends in {NoEnter}."""
    enter = not line.endswith('{NoEnter}')
    if not enter:
        line = line[:-len('{NoEnter}')]
    at = 0
    while at < len(line):
        if line.startswith('{{', at):
            page.key('{', 'BracketLeft', '{', modifiers=browser.SHIFT, virtual=219)
            at += 2
            continue
        if line[at] == '{':
            end = line.index('}', at)
            press_named(page, line[at + 1:end])
            at = end + 1
            continue
        ch = line[at]
        key, code, text, virtual = character_key(ch)
        modifiers = browser.SHIFT if ch.isupper() else 0
        page.key(key, code, text, modifiers=modifiers, virtual=virtual)
        at += 1
    if enter:
        press_named(page, 'Enter')


def paste(page, text):
    page.evaluate('''(() => {
      const data = new DataTransfer();
      data.setData('text/plain', %r);
      window.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data}));
    })()''' % text)


def type_on_screen_keyboard(page, text):
    """As a phone's keyboard types: into the page's text field, no keydown of its own."""
    page.evaluate("document.getElementById('typing').focus()")
    page.call('Input.insertText', text=text)


def read_key_lines(path):
    with open(path, encoding='latin-1') as f:
        return [line.rstrip('\r\n') for line in f if not line.startswith('#')]


# ---- The replay of the same key script.
class Replay:
    def __init__(self, binary, work, name, keys, answers=None):
        self.folder = os.path.join(work, 'replay-' + name)
        os.makedirs(self.folder)
        if answers is not None:
            with open(os.path.join(self.folder, 'answ.dat'), 'wb') as f:
                f.write(answers)
        keys_path = os.path.join(self.folder, 'keys.txt')
        with open(keys_path, 'w', encoding='latin-1') as f:
            f.write(''.join(line + '\n' for line in keys))
        # No interpreter runs in the page: its exit commands succeed and print nothing.
        env = dict(os.environ, COMSPEC='/bin/true')
        done = subprocess.run([binary, '--keys', keys_path, '--clock', CLOCK, '--shots', 'shots',
                               '--transcript', 'transcript.txt', '--sound-log', 'sound.txt'],
                              cwd=self.folder, env=env, capture_output=True, timeout=120)
        if done.returncode not in (0, 3):
            raise Failure('vornak-replay failed: %s' % done.stderr.decode(errors='replace'))
        with open(os.path.join(self.folder, 'transcript.txt'), encoding='latin-1') as f:
            self.transcript = [line.rstrip('\n') for line in f]
        with open(os.path.join(self.folder, 'sound.txt')) as f:
            self.sound = [tuple(map(int, line.split())) for line in f]

    def shot(self, number):
        name = 'final.png' if number is None else '%04d.png' % number
        return proof_picture.load_shot(os.path.join(self.folder, 'shots', name))

    def file(self, name):
        with open(os.path.join(self.folder, name), 'rb') as f:
            return f.read()


# ---- The page.
class Session:
    def __init__(self, site_url, work, name, profile=None, width=1024, height=768):
        self.work, self.name, self.url = work, name, site_url
        self.chromium = browser.Chromium(profile=profile, width=width, height=height)
        self.open()

    def open(self):
        self.page = self.chromium.page()
        self.page.before_scripts(FROZEN_DATE)
        self.page.navigate(self.url)
        self.await_start_note()

    def await_start_note(self):
        self.page.wait_for(
            "(() => { const s = document.getElementById('start'); if (!s) return false;"
            " return !s.hidden && s.textContent === 'Press any key to start'; })()",
            timeout=60, what='"Press any key to start"')

    def restart_browser(self):
        self.page.close()
        self.chromium.restart()
        self.open()

    def reload(self):
        self.page.reload()
        time.sleep(0.2)
        self.await_start_note()

    def start(self):
        """The start key: not typed into the program."""
        self.page.key(' ', 'Space', ' ', virtual=32)
        hidden = self.page.wait_for("document.getElementById('start').hidden && 'gone'",
                                    what='the start note to go')
        if hidden != 'gone':
            raise Failure('"Press any key to start" stays up')

    def trace(self):
        return self.page.evaluate('window.vornakTrace.slice()')

    def await_trace(self, count, timeout=120):
        self.page.wait_for('window.vornakTrace.length >= %d' % count, timeout=timeout,
                           what='wait for typed input number %d' % count, pause=0.05)
        return self.trace()

    def canvas(self):
        width, height, data = self.page.evaluate('''(() => {
          const c = document.getElementById('screen');
          const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          let s = '';
          for (let i = 0; i < d.length; i += 0x8000) {
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
          }
          return [c.width, c.height, btoa(s)];
        })()''')
        return width, height, base64.b64decode(data)

    def load_answers(self, data, file_name='answ.dat'):
        path = os.path.join(self.work, '%s-%s' % (self.name, file_name))
        with open(path, 'wb') as f:
            f.write(data)
        self.page.evaluate("document.getElementById('status').textContent = ''")
        self.page.set_file('#load', path)
        status = self.page.wait_for(
            "document.getElementById('status').textContent.startsWith('Loaded') &&"
            " document.getElementById('status').textContent", what='the file to load')
        if '(%d bytes)' % len(data) not in status:
            raise Failure('loading said %r' % status)

    def drop_answers(self, data):
        """A file dropped on the picture."""
        self.page.evaluate("document.getElementById('status').textContent = ''")
        self.page.evaluate('''(() => {
          const bytes = Uint8Array.from(atob(%r), (c) => c.charCodeAt(0));
          const data = new DataTransfer();
          data.items.add(new File([bytes], 'dropped.txt'));
          document.getElementById('screen').dispatchEvent(
              new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
        })()''' % base64.b64encode(data).decode())
        status = self.page.wait_for(
            "document.getElementById('status').textContent.startsWith('Loaded') &&"
            " document.getElementById('status').textContent", what='the dropped file to load')
        if '(%d bytes)' % len(data) not in status:
            raise Failure('dropping said %r' % status)

    def download_answers(self):
        folder = os.path.join(self.work, self.name + '-downloads')
        os.makedirs(folder, exist_ok=True)
        for entry in os.listdir(folder):
            os.remove(os.path.join(folder, entry))
        self.page.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=folder)
        self.page.evaluate("document.getElementById('download').click()")
        deadline = time.monotonic() + 20
        target = os.path.join(folder, 'answ.dat')
        while time.monotonic() < deadline:
            if os.path.exists(target) and not any(e.endswith('.crdownload')
                                                  for e in os.listdir(folder)):
                with open(target, 'rb') as f:
                    return f.read()
            time.sleep(0.05)
        status = self.page.evaluate("document.getElementById('status').textContent")
        raise Failure('no answ.dat was downloaded (the page says %r)' % status)

    def screenshot(self, path):
        self.page.screenshot(path)

    def close(self):
        try:
            self.page.close()
        finally:
            self.chromium.close()


# ---- Pictures.
def cursor_cell(shot, transcript_line):
    """The cell after a prompt's text and its '? ', where the line editor's cursor blinks."""
    parts = transcript_line.split(' ', 3)
    if len(parts) < 4 or parts[1] == 'KEY':
        return None
    row, column, prompt = int(parts[1]), int(parts[2]), parts[3]
    columns, rows = shot.width // 8, shot.height // shot.cell_height
    at = (row - 1) * columns + (column - 1) + len(prompt) + 2
    return min(at // columns + 1, rows), at % columns + 1


def difference(shot, width, height, rgba, cursor=None):
    """None when the canvas shows the shot; else what differs. Inside the cursor's cell the
    canvas may show one uniform colour over the picture (the blinking cursor)."""
    if (width, height) != (shot.width, shot.height):
        return 'the canvas is %d x %d, the shot %d x %d' % (width, height, shot.width,
                                                           shot.height)
    palette = [colour + b'\xff' for colour in shot.palette]
    cell = None
    if cursor is not None:
        row, column = cursor
        ch = shot.cell_height
        cell = ((column - 1) * 8, column * 8, (row - 1) * ch, row * ch)
    stride = width * 4
    wrong, cursor_colours = [], set()
    for y in range(height):
        expected = b''.join(palette[a] for a in shot.row(y))
        shown = rgba[y * stride:(y + 1) * stride]
        if shown == expected:
            continue
        for x in range(width):
            s, e = shown[4 * x:4 * x + 4], expected[4 * x:4 * x + 4]
            if s == e:
                continue
            if cell and cell[0] <= x < cell[1] and cell[2] <= y < cell[3]:
                cursor_colours.add(s)
                continue
            wrong.append((x, y, s.hex(), e.hex()))
    if len(cursor_colours) > 1:
        return 'the cursor cell shows %d colours' % len(cursor_colours)
    if wrong:
        xs = [w[0] for w in wrong]
        ys = [w[1] for w in wrong]
        return '%d pixels differ within x %d..%d, y %d..%d (first: %s)' % (
            len(wrong), min(xs), max(xs), min(ys), max(ys), wrong[0])
    return None


def await_picture(session, shot, cursor, label, keep):
    deadline = time.monotonic() + PICTURE_TIMEOUT
    while True:
        width, height, rgba = session.canvas()
        problem = difference(shot, width, height, rgba, cursor)
        if problem is None:
            return
        if time.monotonic() > deadline:
            if keep:
                os.makedirs(keep, exist_ok=True)
                session.screenshot(os.path.join(keep, label + '.png'))
            raise Failure('%s: the canvas is not the replay\'s shot: %s' % (label, problem))
        time.sleep(0.05)


def without_tick(line):
    return line.split(' ', 1)[1] if ' ' in line else line


def follow_road(session, replay, keys, keep, label, typing=None):
    """Types `keys` line by line, each once its wait is up, and proves every wait's picture
    and trace line against the replay's; then the end and the last picture."""
    expected = replay.transcript
    waits = [line for line in expected if not line.startswith('END ')]
    if len(waits) > len(keys):
        raise Failure('the key script is shorter than the replay\'s waits')
    for n, line in enumerate(waits, 1):
        trace = session.await_trace(n)
        if without_tick(trace[n - 1]) != without_tick(line):
            raise Failure('%s: wait %d is %r, the replay\'s %r' % (label, n, trace[n - 1], line))
        shot = replay.shot(n)
        await_picture(session, shot, cursor_cell(shot, line), '%s-wait%02d' % (label, n), keep)
        if typing:
            typing(session.page, keys[n - 1], n)
        else:
            type_line(session.page, keys[n - 1])
    trace = session.await_trace(len(expected))
    if trace[len(expected) - 1] != expected[-1]:
        raise Failure('%s: the run ended with %r, the replay with %r' % (
            label, trace[len(expected) - 1], expected[-1]))
    await_picture(session, replay.shot(None), None, label + '-final', keep)
    first_web, first_replay = int(trace[0].split()[0]), int(expected[0].split()[0])
    if first_web < first_replay - 2:
        raise Failure('%s: the first prompt came at tick %d, before the replay\'s %d' % (
            label, first_web, first_replay))
    return trace


def entries(lines):
    return [tuple(map(int, line.split())) for line in lines]


def same_notes(web, replay, label, cut_after=None):
    """The same entries, frequency and length, in the same order, and none cut short: each
    starts once the one before has had its whole length. (A busy machine may start one
    later than the replay does, as on the desktop, when the program comes back late to
    queue it; the page says how often.) A tune that the end cuts short may get further in
    the page, whose computing takes real time: past the replay's last entry, the page may
    have started a few more after tick `cut_after`."""
    if cut_after is not None and len(web) > len(replay):
        extra = web[len(replay):]
        if len(extra) <= 3 and all(e[0] >= cut_after for e in extra):
            web = web[:len(replay)]
    if [e[1:] for e in web] != [e[1:] for e in replay]:
        for n, (w, r) in enumerate(zip(web, replay)):
            if w[1:] != r[1:]:
                raise Failure('%s: sound entry %d is %s, the replay\'s %s' % (label, n + 1, w, r))
        raise Failure('%s: %d sound entries, the replay has %d' % (label, len(web), len(replay)))
    later = 0
    for n in range(1, len(web)):
        end_of_previous = web[n - 1][0] + web[n - 1][2]
        if web[n][0] < end_of_previous:
            raise Failure('%s: sound entry %d cuts entry %d short' % (label, n + 1, n))
        back_to_back = replay[n][0] == replay[n - 1][0] + replay[n - 1][2]
        if back_to_back and web[n][0] != end_of_previous:
            later += 1
    if later:
        print('note: %s: %d of %d entries started later than the one before ended' % (
            label, later, len(web)))


# ---- The cases.
ROAD_ANSWERS = b''.join(b'Saved answer %d\r\n' % n for n in range(1, 13))
MENU_READ_FILE = ['a', 'a', '', 'd', 'q']


def case_road(args, work):
    keys = read_key_lines(os.path.join(ROOT, 'tests', 'real', 'road_keys.txt'))
    replay = Replay(args.replay, work, 'road', keys, answers=ROAD_ANSWERS)
    session = Session(args.url, work, 'road')
    try:
        session.start()
        pasted = keys.index('will I be rich') + 1

        def typing(page, line, n):
            if n == 1:
                # The file chooser works at any moment; the program reads it later.
                session.load_answers(ROAD_ANSWERS)
            if n == pasted:
                paste(page, line + '\r\n')
            else:
                type_line(page, line)

        trace = follow_road(session, replay, keys, args.keep, 'road', typing)
        # The exit's commands stop the closing tune.
        last_prompt = int(trace[-2].split()[0])
        same_notes(entries(session.page.evaluate('window.vornakSound.entries')), replay.sound,
                   'road', cut_after=last_prompt)
        # The end: the last picture stays and "Start again" starts afresh.
        session.page.wait_for("!document.getElementById('again').hidden", what='Start again')
        session.page.evaluate("document.getElementById('again').click()")
        trace = session.await_trace(1)
        if without_tick(trace[0]) != without_tick(replay.transcript[0]):
            raise Failure('after "Start again" the first wait is %r' % trace[0])
        await_picture(session, replay.shot(1), cursor_cell(replay.shot(1), replay.transcript[0]),
                      'again-wait01', args.keep)
    finally:
        session.close()


def case_break(args, work):
    # Ctrl+Break at the question, then the report's key.
    keys = ['b', '', '']
    replay = Replay(args.replay, work, 'break', ['b', '{Break}{NoEnter}', ''])
    session = Session(args.url, work, 'break')
    try:
        session.start()
        for label, break_key in (('cancel', ('Cancel', 'Pause', '', browser.CTRL, 3)),
                                 ('pause', ('Pause', 'Pause', '', browser.CTRL, 19))):
            def typing(page, line, n, break_key=break_key):
                if n == 2:
                    page.key(*break_key[:3], modifiers=break_key[3], virtual=break_key[4])
                else:
                    type_line(page, line)

            follow_road(session, replay, keys, args.keep, label, typing)
            session.page.evaluate("document.getElementById('again').click()")
    finally:
        session.close()


FILES = {
    'missing': None,
    'bad': b'Only\r\nthree\r\nanswers\r\n',
    'big': b''.join(b'Big %d\r\n' % n for n in range(1, 13)) + b'x' * (8 * 1024 * 1024),
}


def case_file(args, work):
    data = FILES[args.case]
    replay = Replay(args.replay, work, args.case, MENU_READ_FILE, answers=data)
    session = Session(args.url, work, args.case)
    try:
        if args.case == 'bad':
            session.drop_answers(data)
        elif data is not None:
            session.load_answers(data)
        session.start()

        def typing(page, line, n):
            # The first reply comes from an on-screen keyboard, as on a phone.
            if n == 1:
                type_on_screen_keyboard(page, line + '\n')
            else:
                type_line(page, line)

        follow_road(session, replay, MENU_READ_FILE, args.keep, args.case, typing)
    finally:
        session.close()


# Keys whose default action the browser must not take while the program has them.
PREVENTED = ['Backspace', 'ArrowLeft', 'Home', 'End', 'Delete', 'Cancel', 'x', 'Enter']


def case_editing(args, work):
    # Editing keys at a prompt, a number that is no number, then Ctrl+Break.
    keys = read_key_lines(os.path.join(ROOT, 'tools', 'roads', 'editing_and_break.keys'))
    replay = Replay(args.replay, work, 'editing', keys)
    session = Session(args.url, work, 'editing')
    try:
        session.page.evaluate('''window.keysPrevented = {};
          window.addEventListener('keydown',
              (e) => { window.keysPrevented[e.key] = e.defaultPrevented; });''')
        session.start()
        follow_road(session, replay, keys, args.keep, 'editing')
        prevented = session.page.evaluate('window.keysPrevented')
        for key in PREVENTED:
            if prevented.get(key) is not True:
                raise Failure('the browser was left to act on %s too (%s)' % (key, prevented))
    finally:
        session.close()


def case_save(args, work):
    # Every answer typed, one changed again, saved, then used at the ball.
    road = read_key_lines(os.path.join(ROOT, 'tools', 'roads', 'responses_save.keys'))
    replay = Replay(args.replay, work, 'save', road)
    saved = replay.file('answ.dat')
    session = Session(args.url, work, 'save')
    try:
        session.start()
        follow_road(session, replay, road, args.keep, 'save')
        if session.download_answers() != saved:
            raise Failure('the downloaded answ.dat is not what the replay saved')
        session.reload()
        if session.download_answers() != saved:
            raise Failure('after a reload answ.dat is not what was saved')
        session.restart_browser()
        if session.download_answers() != saved:
            raise Failure('after a browser restart answ.dat is not what was saved')
        # The atomic save left no file of its own behind in the storage.
        stored = session.page.evaluate('''new Promise((resolve, reject) => {
          const open = indexedDB.open('/data');
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const keys = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
                .getAllKeys();
            keys.onsuccess = () => resolve(keys.result.map(String).sort());
            keys.onerror = () => reject(keys.error);
          };
        })''', wait=True)
        if stored != ['/data/answ.dat']:
            raise Failure('the storage holds %s' % stored)
        # The program reads it back: the saved answers at the ball.
        read_back = ['a', 'a', 'what now', 'n', 'd', 'q']
        replay_back = Replay(args.replay, work, 'save-read', read_back, answers=saved)
        session.start()
        follow_road(session, replay_back, read_back, args.keep, 'read-back')
    finally:
        session.close()


def render_offline(page, changes, frames):
    """The worklet's output for `changes` from frame 0, rendered by an OfflineAudioContext."""
    data = page.evaluate('''(async () => {
      const changes = %s;
      const context = new OfflineAudioContext(1, %d, 48000);
      await context.audioWorklet.addModule('speaker-worklet.js');
      const node = new AudioWorkletNode(context, 'vornak-speaker',
                                        {numberOfInputs: 0, outputChannelCount: [1]});
      node.connect(context.destination);
      const answered = new Promise((resolve) => { node.port.onmessage = resolve; });
      node.port.postMessage({type: 'origin', frame: 0});
      for (const [tick, frequency] of changes) {
        node.port.postMessage({type: 'tone', tick, frequency});
      }
      node.port.postMessage({type: 'statistics'});
      await answered;  // every change is in before the first sample
      const samples = (await context.startRendering()).getChannelData(0);
      const words = new Int16Array(samples.length);
      for (let i = 0; i < samples.length; i++) words[i] = Math.round(samples[i] * 32768);
      const bytes = new Uint8Array(words.buffer);
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(s);
    })()''' % (changes, frames), wait=True)
    raw = base64.b64decode(data)
    return [int.from_bytes(raw[i:i + 2], 'little', signed=True) for i in range(0, len(raw), 2)]


def tick_frame(tick, rate=48000):
    """The first sample at or after the tick's moment."""
    return -(-tick * 2048 * rate // 1193180)


def check_rendering(samples, changes):
    """Each change sounds from its tick's very sample: silence is silence to the sample,
    and each tone holds its pitch until the next change."""
    for n, (tick, frequency) in enumerate(changes):
        start = tick_frame(tick)
        end = tick_frame(changes[n + 1][0]) if n + 1 < len(changes) else len(samples)
        segment = samples[start:end]
        if frequency == 0:
            if any(segment):
                raise Failure('silence from tick %d is not silent' % tick)
            if start > 0 and n > 0 and changes[n - 1][1] != 0 and samples[start - 1] == 0:
                raise Failure('the tone before tick %d ends early' % tick)
            continue
        if start > 0 and (n == 0 or changes[n - 1][1] == 0) and samples[start - 1] != 0:
            raise Failure('the tone of tick %d starts early' % tick)
        if not segment or segment[0] == 0:
            raise Failure('the tone of tick %d does not start on its sample' % tick)
        rising = sum(1 for a, b in zip(segment, segment[1:]) if a < 0 <= b)
        period = (1193180 // frequency) * 48000 / 1193180
        if abs(rising - len(segment) / period) > 1.5:
            raise Failure('the tone of tick %d has %d cycles in %d samples, not %.1f of %d Hz' % (
                tick, rising, len(segment), len(segment) / period, frequency))


def case_sound(args, work):
    replay = Replay(args.replay, work, 'sound', ['q'])
    first_prompt = int(replay.transcript[0].split()[0])
    title_sound = [e for e in replay.sound if e[0] < first_prompt]
    session = Session(args.url, work, 'sound')
    try:
        session.start()
        session.await_trace(1)
        web = entries(session.page.evaluate('window.vornakSound.entries'))
        same_notes(web, title_sound, 'title')
        changes = session.page.evaluate('window.vornakSound.changes')
        # The stamps are the entries' own ticks: each entry's frequency from its tick on.
        sounding, expected = 0, []
        for tick, frequency, _ in web:
            if frequency != sounding:
                expected.append([tick, frequency])
                sounding = frequency
        if changes[:len(expected)] != expected:
            raise Failure('the changes sent to the worklet are not the entries\' own ticks')
        last = web[-1][0] + web[-1][2]
        samples = render_offline(session.page, changes, tick_frame(last + 200))
        check_rendering(samples, changes)
        statistics = session.page.evaluate('window.vornakSpeakerStatistics()', wait=True)
        if statistics and statistics['late'] > 0:
            print('note: %d of %d changes reached the worklet late (at most %.1f ms)' % (
                statistics['late'], statistics['changes'], statistics['latestMs']))
    finally:
        session.close()


CASES = {'road': case_road, 'break': case_break, 'editing': case_editing,
         'missing': case_file, 'bad': case_file, 'big': case_file, 'save': case_save,
         'sound': case_sound}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('case', choices=sorted(CASES))
    parser.add_argument('--site', required=True)
    parser.add_argument('--replay', required=True)
    parser.add_argument('--keep', help='where pictures of a failing step go')
    args = parser.parse_args()
    args.replay = os.path.abspath(args.replay)
    args.site = os.path.abspath(args.site)
    args.keep = args.keep and os.path.abspath(args.keep)
    if not os.path.isfile(os.path.join(args.site, 'vornak.wasm')):
        print('FAIL: no page in %s (bash scripts/web.sh builds it)' % args.site)
        return 1
    work = tempfile.mkdtemp(prefix='vornak-web-%s-' % args.case)
    server = browser.StaticServer(args.site)
    args.url = server.url
    started = time.monotonic()
    try:
        CASES[args.case](args, work)
    except (Failure, browser.BrowserError) as failure:
        print('FAIL: %s: %s' % (args.case, failure))
        return 1
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)
    print('%s passed in %.1f s' % (args.case, time.monotonic() - started))
    return 0


if __name__ == '__main__':
    sys.exit(main())
