#!/usr/bin/python3
"""vornak's web page in headless Chromium, proven against vornak-replay.

    web_test.py CASE --site DIR --replay VORNAK_REPLAY [--keep DIR]

Cases:
  road         the whole road (title, menu, classic ball twice, responses with answ.dat
               loaded at the first prompt, custom ball, exit): at every prompt the canvas
               equals the replay's shot pixel for pixel and the cursor over it (an element
               the page blinks) has the program's place, shape, colour and phase, the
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

import base64
import os
import subprocess
import sys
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
START_NOTE = 'Press any key to start'
TOUCH_START_NOTE = 'Tap or press any key to start'


class Session:
    """The page in a browser of its own. `touch`: a phone, (width, height) in CSS pixels,
    with a touch screen; `before`: more script to run before the page's own; `kind`: the
    browser, Chromium unless firefox.Firefox is given."""

    def __init__(self, site_url, work, name, profile=None, width=1024, height=768,
                 touch=False, before='', kind=browser.Chromium, **browser_options):
        self.work, self.name, self.url = work, name, site_url
        self.touch, self.before = touch, before
        self.chromium = kind(profile=profile, width=width, height=height, **browser_options)
        self.size = (width, height)
        self.open()

    def open(self, before_navigate=None):
        self.page = self.chromium.page()
        if before_navigate:
            before_navigate(self.page)
        if self.touch:
            self.page.emulate_touch()
            self.page.viewport(*self.size, scale=2, mobile=True)
        self.page.before_scripts(FROZEN_DATE + self.before)
        self.page.navigate(self.url)
        self.await_start_note()

    def await_start_note(self):
        note = TOUCH_START_NOTE if self.touch else START_NOTE
        self.page.wait_for(
            "(() => { const s = document.getElementById('start'); if (!s) return false;"
            " return !s.hidden && s.textContent === %r; })()" % note,
            timeout=60, what='"%s"' % note)

    def restart_browser(self, before_navigate=None):
        self.page.close()
        self.chromium.restart()
        self.open(before_navigate)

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


def difference(shot, width, height, rgba):
    """None when the canvas shows the shot; else what differs. The canvas holds the picture
    alone: the cursor blinks over it, on an element of its own."""
    if (width, height) != (shot.width, shot.height):
        return 'the canvas is %d x %d, the shot %d x %d' % (width, height, shot.width,
                                                           shot.height)
    palette = [colour + b'\xff' for colour in shot.palette]
    stride = width * 4
    wrong = []
    for y in range(height):
        expected = b''.join(palette[a] for a in shot.row(y))
        shown = rgba[y * stride:(y + 1) * stride]
        if shown == expected:
            continue
        for x in range(width):
            s, e = shown[4 * x:4 * x + 4], expected[4 * x:4 * x + 4]
            if s == e:
                continue
            wrong.append((x, y, s.hex(), e.hex()))
    if wrong:
        xs = [w[0] for w in wrong]
        ys = [w[1] for w in wrong]
        return '%d pixels differ within x %d..%d, y %d..%d (first: %s)' % (
            len(wrong), min(xs), max(xs), min(ys), max(ys), wrong[0])
    return None


CURSOR_HALF_MS = 1193180 * 27 // 100 * 1000 / 1193180  # on, then off, as long each
TICK_MS = 2048 * 1000 / 1193180


def cursor_problem(session, shot, cursor, wait_line):
    """None when the page's cursor is the line editor's: over the cell after the prompt, an
    underline (the cell's bottom eighth) in a colour of the prompt's text, blinking every
    half period of the program's from a moment the program gave once the wait began.
    (travel_test.py's pixels case looks at the blink on the screen.)"""
    shown = session.page.evaluate('''(() => {
      const c = document.getElementById('cursor');
      if (!c || c.hidden) return null;
      return {area: c.dataset.area, since: Number(c.dataset.since),
              half: Number(c.dataset.half), colour: c.dataset.colour,
              made: c.width * c.height > 0,
              now: window.vornakPicture.programTime()};
    })()''')
    if shown is None:
        return 'no cursor is shown'
    row, column = cursor
    ch = shot.cell_height
    rows = max(1, ch // 8)
    area = '%d %d 8 %d' % ((column - 1) * 8, row * ch - rows, rows)
    if shown['area'] != area:
        return 'the cursor covers %s, not %s' % (shown['area'], area)
    # The prompt's own colours: those of its text cells.
    parts = wait_line.split(' ', 3)
    prompt_row, prompt_column = int(parts[1]), int(parts[2])
    colours = set()
    for y in range((prompt_row - 1) * ch, prompt_row * ch):
        line = shot.row(y)
        for x in range((prompt_column - 1) * 8, min(shot.width, (column - 1) * 8)):
            colours.add('rgb(%d, %d, %d)' % tuple(shot.palette[line[x]]))
    if shown['colour'] not in colours:
        return 'the cursor is %s, a colour not in the prompt (%s)' % (shown['colour'],
                                                                       sorted(colours))
    # The blink begins as the wait begins, and anew whenever the picture changes after.
    wait_ms = int(wait_line.split()[0]) * TICK_MS
    if not wait_ms - 50 <= shown['since'] <= shown['now']:
        return 'the cursor began to blink at %.1f ms, the wait at %.1f ms (now %.1f ms)' % (
            shown['since'], wait_ms, shown['now'])
    if abs(shown['half'] - CURSOR_HALF_MS) > 0.001 or not shown['made']:
        return 'the cursor does not blink every %.3f ms (%s)' % (CURSOR_HALF_MS, shown)
    return None


def await_picture(session, shot, cursor, label, keep, wait_line=None):
    deadline = time.monotonic() + PICTURE_TIMEOUT
    while True:
        width, height, rgba = session.canvas()
        problem = difference(shot, width, height, rgba)
        if problem is None and cursor is not None:
            problem = cursor_problem(session, shot, cursor, wait_line)
        if problem is None:
            return
        if time.monotonic() > deadline:
            if keep:
                os.makedirs(keep, exist_ok=True)
                session.screenshot(os.path.join(keep, label + '.png'))
            raise Failure('%s: the page does not show the replay\'s shot: %s' % (label, problem))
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
        await_picture(session, shot, cursor_cell(shot, line), '%s-wait%02d' % (label, n), keep,
                      line)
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
    keys = read_key_lines(os.path.join(ROOT, 'tools', 'roads', 'window_road.txt'))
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
                      'again-wait01', args.keep, trace[0])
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


def render_offline(page, changes, frames, module="'speaker-worklet.js'"):
    """The worklet's output for `changes` from frame 0, rendered by an OfflineAudioContext;
    `module` is where the worklet is loaded from (a JavaScript expression)."""
    data = page.evaluate('''(async () => {
      const changes = %s;
      const context = new OfflineAudioContext(1, %d, 48000);
      await context.audioWorklet.addModule(%s);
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
    })()''' % (changes, frames, module), wait=True)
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


# ---- The page around the program: the start, sound under the browser's own policy, the
# calm title, keyboard and screen-reader use, phones, and storage that fails.
def start_note_up(page):
    return page.evaluate("(() => { const s = document.getElementById('start');"
                         " return !s.hidden && s.textContent; })()")


def title_tones(changes, first_prompt):
    return sum(1 for tick, frequency in changes if frequency != 0 and tick < first_prompt)


def worklet_tones(page):
    statistics = page.evaluate('window.vornakSpeakerStatistics()', wait=True)
    return statistics and statistics['tones']


# The audio context as the system would stop it: captured before the page's script runs.
CAPTURE_AUDIO = '''
(() => {
  window.audioContexts = [];
  const Real = window.AudioContext;
  if (Real) {
    window.AudioContext = class extends Real {
      constructor(...args) { super(...args); window.audioContexts.push(this); }
    };
  }
})();
'''


def case_gesture(args, work):
    """Under the browser's own autoplay policy: keys that are no gesture leave the start
    screen up; Enter starts the title with every tone sounding in the worklet; the system
    stopping the audio mid-title is undone by the next click, the ticks unchanged."""
    replay = Replay(args.replay, work, 'gesture', ['q'])
    first_prompt = int(replay.transcript[0].split()[0])
    session = Session(args.url, work, 'gesture', before=CAPTURE_AUDIO)
    page = session.page
    try:
        for key, code, virtual, modifiers in (('Shift', 'ShiftLeft', 16, browser.SHIFT),
                                              ('Control', 'ControlLeft', 17, browser.CTRL),
                                              ('Alt', 'AltLeft', 18, browser.ALT),
                                              ('Escape', 'Escape', 27, 0)):
            page.key(key, code, modifiers=modifiers, virtual=virtual)
            time.sleep(0.3)
            if start_note_up(page) != START_NOTE or session.trace():
                raise Failure('%s alone started the program' % key)
        page.key('Enter', 'Enter', '\r', virtual=13)
        page.wait_for("document.getElementById('start').hidden", what='the start')
        # The system stops the audio while the title plays; a click brings it back.
        page.wait_for("window.audioContexts[0].state === 'running'", timeout=5,
                      what='the audio to run after Enter')
        time.sleep(0.4)
        page.evaluate('window.audioContexts[0].suspend()', wait=True)
        time.sleep(0.3)
        if page.evaluate('window.vornakSpeakerState()') != 'suspended':
            raise Failure('the audio context did not stop')
        page.click(500, 300)
        page.wait_for("window.vornakSpeakerState() === 'running'", timeout=5,
                      what='the click to resume the audio')
        trace = session.await_trace(1)
        if without_tick(trace[0]) != without_tick(replay.transcript[0]):
            raise Failure('the first wait is %r, the replay\'s %r' % (trace[0],
                                                                     replay.transcript[0]))
        web = entries(page.evaluate('window.vornakSound.entries'))
        same_notes(web, [e for e in replay.sound if e[0] < first_prompt], 'title')
        expected = title_tones(page.evaluate('window.vornakSound.changes'), first_prompt)
        sounded = worklet_tones(page)
        if expected == 0 or sounded != expected:
            raise Failure('the worklet sounded %s of the title\'s %d tones' % (sounded, expected))
    finally:
        session.close()


BACKGROUND_COLOUR = '''(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const count = new Map();
  for (let i = 0; i < d.length; i += 4) {
    const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    count.set(k, (count.get(k) || 0) + 1);
  }
  let best = 0, colour = 0;
  for (const [k, n] of count) if (n > best) { best = n; colour = k; }
  return colour;
})()'''


def brightest_background(session, seconds=4.5):
    """The brightest level of the colour that fills most of the picture, over the title."""
    session.start()
    deadline, brightest = time.monotonic() + seconds, 0
    while time.monotonic() < deadline:
        colour = session.page.evaluate(BACKGROUND_COLOUR)
        brightest = max(brightest, colour >> 16, (colour >> 8) & 255, colour & 255)
        time.sleep(0.03)
    return brightest


def calm_ticked(page):
    return page.evaluate("document.getElementById('calm').checked")


def case_calm(args, work):
    """The warning and "Calm title" on the start screen; ticked, the title's background
    stays dark, and the tick is kept; a system asking for reduced motion gets it ticked,
    and may untick it for good."""
    session = Session(args.url, work, 'calm')
    try:
        warning = session.page.evaluate("document.getElementById('warning').textContent")
        if 'flashes' not in warning:
            raise Failure('the start screen warns %r' % warning)
        if calm_ticked(session.page):
            raise Failure('"Calm title" is ticked by default')
        if brightest_background(session) < 250:
            raise Failure('the title did not flash: the sampling sees nothing')
        session.reload()
        session.page.evaluate("document.getElementById('calm').click()")
        brightest = brightest_background(session)
        # The calm picture's darkest shade: 16 of 63 levels at most.
        if brightest > 66:
            raise Failure('with "Calm title" the background reached level %d' % brightest)
        session.reload()
        if not calm_ticked(session.page):
            raise Failure('"Calm title" was not kept')
    finally:
        session.close()
    session = Session(args.url, work, 'calm-reduced')
    try:
        session.page.call('Emulation.setEmulatedMedia', features=[
            {'name': 'prefers-reduced-motion', 'value': 'reduce'}])
        session.reload()
        if not calm_ticked(session.page):
            raise Failure('reduced motion did not tick "Calm title"')
        session.page.evaluate("document.getElementById('calm').click()")
        session.reload()
        if calm_ticked(session.page):
            raise Failure('"Calm title" unticked came back ticked')
    finally:
        session.close()


def accessibility_texts(page):
    """The names and texts in the page's accessibility tree, with their roles."""
    tree = page.call('Accessibility.getFullAXTree')['nodes']
    found = []
    for node in tree:
        role = node.get('role', {}).get('value', '')
        name = node.get('name', {}).get('value', '')
        if name:
            found.append((role, name))
    return found


def spoken(page):
    return page.evaluate("[...document.getElementById('spoken').children]"
                         ".map((p) => p.textContent)")


def focused(page):
    return page.evaluate('document.activeElement && document.activeElement.id')


MENU_SPOKEN = ('Devor Vornak. By Verenko. MENU. (A) Change Responses of your Vornak. '
               '(B) Classic Vornak. (C) Custom Vornak. (X) Exit Vornak. Enter Selection')
CLASSIC_ANSWERS = ['Ask again later', 'Yes', 'It is decidedly so', 'Outlook not so good',
                   'Very doubtful', 'Signs point to yes', 'Most likely', 'As I see it yes',
                   'Dont count on it', 'My sources say no', 'Better not tell you now']


def case_access(args, work):
    """Keyboard and screen reader: the program's words in the accessibility tree at the menu
    and after an answer; F10 reaches the controls, which keep their keys, and Esc goes
    back; the text field is out of the Tab order; focus shows."""
    keys = ['b', 'is it going to rain', 'n']
    replay = Replay(args.replay, work, 'access', keys)
    session = Session(args.url, work, 'access')
    page = session.page
    try:
        page.call('Accessibility.enable')
        names = accessibility_texts(page)
        if not any(role == 'image' and 'screen' in name for role, name in names):
            raise Failure('the canvas has no text alternative: %s' % names)
        # The text field is no stop of the Tab order.
        seen = []
        for _ in range(8):
            page.key('Tab', 'Tab', virtual=9)
            seen.append(focused(page))
        if 'typing' in seen or 'calm' not in seen or 'download' not in seen:
            raise Failure('Tab goes through %s' % seen)
        page.evaluate('document.activeElement.blur()')
        session.start()

        def typing(page, line, n):
            if n == 1:
                names = [name for _, name in accessibility_texts(page)]
                if MENU_SPOKEN not in names:
                    raise Failure('the menu is not in the accessibility tree: %s' % names)
                page.key('F10', 'F10', virtual=121)
                if focused(page) != 'load':
                    raise Failure('F10 focused %r' % focused(page))
                ring = page.evaluate("getComputedStyle(document.getElementById('load-label'))"
                                     ".outlineStyle")
                page.key('Tab', 'Tab', virtual=9)
                if focused(page) != 'download':
                    raise Failure('Tab from Load went to %r' % focused(page))
                ring_button = page.evaluate("getComputedStyle(document.activeElement)"
                                            ".outlineStyle")
                if ring == 'none' or ring_button == 'none':
                    raise Failure('no focus ring on the controls (%s, %s)' % (ring, ring_button))
                # Keys in the controls stay there.
                page.key('b', 'KeyB', 'b', virtual=66)
                page.key('Escape', 'Escape', virtual=27)
                if focused(page) != 'typing':
                    raise Failure('Esc went to %r' % focused(page))
                page.key('F10', 'F10', virtual=121)
                page.key('F10', 'F10', virtual=121)
                if focused(page) != 'typing':
                    raise Failure('F10 twice left the focus on %r' % focused(page))
                time.sleep(0.2)
                if len(session.trace()) != 1:
                    raise Failure('a key in the controls reached the program')
            if n == 3:
                said = ' '.join(name for _, name in accessibility_texts(page))
                if 'is it going to rain' not in said:
                    raise Failure('the typed question is not in the accessibility tree')
                if not any(answer + '. do you want to ask again (Y or N)' in said
                           for answer in CLASSIC_ANSWERS):
                    raise Failure('no answer in the accessibility tree: %s' % spoken(page))
            type_line(page, line)

        follow_road(session, replay, keys, args.keep, 'access', typing)
    finally:
        session.close()


def rect(page, element_id):
    return page.evaluate("(() => { const r = document.getElementById(%r)"
                         ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];"
                         " })()" % element_id)


def visible_controls(page):
    return page.evaluate('''[...document.querySelectorAll(
        '#controls button, #controls .button, #panel button, #calm-label')]
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => [e.id || e.textContent, e.getBoundingClientRect().height])''')


END_WORDS = "[document.getElementById('ended').textContent, " \
    "document.getElementById('again').textContent, !document.getElementById('again').hidden]"


def case_touch(args, work):
    """A phone in portrait: the tap start note, the picture at the top, controls a finger
    can hit, every tap keeping the on-screen keyboard's field, the picture whole above the
    keyboard, a status line that moves no button, and the same end after every end."""
    keys = ['b', 'is it going to rain', 'n']
    replay = Replay(args.replay, work, 'touch', keys)
    session = Session(args.url, work, 'touch', width=390, height=844, touch=True)
    page = session.page
    try:
        for name, height in visible_controls(page):
            if height < 44:
                raise Failure('%r is %.1f px high' % (name, height))
        picture = rect(page, 'picture')
        if picture[1] > 1 or picture[3] > rect(page, 'controls')[1] + 1:
            raise Failure('the picture is not at the top: %s' % picture)
        # Near the top: the start and end screens' own controls are in the middle.
        middle = ((picture[0] + picture[2]) / 2, picture[1] + 12)
        page.tap(*middle)
        page.wait_for("document.getElementById('start').hidden", what='the tap to start')

        def typing(page, line, n):
            if n == 1:
                for tap in range(3):
                    if tap == 2:
                        page.evaluate('document.activeElement.blur()')  # the keyboard closed
                    page.tap(*middle)
                    time.sleep(0.3)
                    if focused(page) != 'typing':
                        raise Failure('after tap %d the focus is on %r' % (tap + 2,
                                                                          focused(page)))
                # The on-screen keyboard takes the lower part of the screen.
                page.evaluate('''(() => {
                  Object.defineProperty(visualViewport, 'height', {get: () => 400});
                  visualViewport.dispatchEvent(new Event('resize'));
                })()''')
                time.sleep(0.1)
                shown = rect(page, 'picture')
                if shown[3] > 400 or shown[3] - shown[1] < 100:
                    raise Failure('with the keyboard up the picture is at %s' % shown)
                buttons = rect(page, 'download')
                page.evaluate("document.getElementById('status').textContent = %r" % (
                    'A long piece of news from the page, ' * 4))
                if rect(page, 'download') != buttons:
                    raise Failure('the status line moved the buttons')
            type_on_screen_keyboard(page, line + '\n')

        follow_road(session, replay, keys, args.keep, 'touch', typing)
        page.wait_for("!document.getElementById('again').hidden", what='the end')
        first_end = page.evaluate(END_WORDS)
        if first_end != ['The program has ended.', 'Start again', True]:
            raise Failure('the end says %s' % first_end)
        # The exit's end says the same.
        page.tap(*middle)  # a tap on the end screen does not start it again
        time.sleep(0.3)
        if len(session.trace()) != len(replay.transcript):
            raise Failure('a tap at the end started the program again')
        page.evaluate("document.getElementById('again').click()")
        session.await_trace(1)
        type_on_screen_keyboard(page, 'x\n')
        page.wait_for("!document.getElementById('again').hidden", what='the exit\'s end',
                      timeout=60)
        if page.evaluate(END_WORDS) != first_end:
            raise Failure('the exit ends with %s' % page.evaluate(END_WORDS))
    finally:
        session.close()


# ---- Storage that refuses, fills up, stalls or fails.
STORED_ANSWERS = '''new Promise((resolve, reject) => {
  const open = indexedDB.open('/data');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
        .get('/data/answ.dat');
    get.onsuccess = () => {
      const c = get.result && get.result.contents;
      open.result.close();
      resolve(c ? String.fromCharCode.apply(null, new Uint8Array(c)) : null);
    };
    get.onerror = () => reject(get.error);
  };
})'''
ONE_ANSWER = b'x\r\n' + b'\r\n' * 11  # what a save writes after fill_one_answer
TINY_ANSWERS = b'x\r\n'  # one answer, smaller than any save


def stored_answers(page):
    text = page.evaluate(STORED_ANSWERS, wait=True)
    return None if text is None else text.encode('latin-1')


def fill_one_answer(session, waits_before):
    """From the responses menu: answer 1 becomes "x" (a table of empty answers is never
    saved), back at the responses menu; returns the waits so far."""
    for n, line in enumerate(['c', '1', 'x', 'n'], 1):
        type_line(session.page, line)
        session.await_trace(waits_before + n)
    return waits_before + 4


def save_and_hear(session, waits_before, expected, seconds=10):
    """From the responses menu: "E", then what the program says at the key it waits for."""
    page = session.page
    type_line(page, 'e')
    started = time.monotonic()
    session.await_trace(waits_before + 1, timeout=seconds)
    took = time.monotonic() - started
    said = spoken(page)[-1]
    if expected not in said:
        raise Failure('the save said %r, not %r' % (said, expected))
    type_line(page, 'x{NoEnter}')
    session.await_trace(waits_before + 2)
    return took


def case_refused(args, work):
    """A browser that refuses storage: the notice before the start, a load that lasts the
    page's life and is read by the program, a save that says the write was refused."""
    session = Session(args.url, work, 'refused', block_storage=True)
    page = session.page
    try:
        notice = page.evaluate("(() => { const n = document.getElementById('storage-notice');"
                               " return !n.hidden && n.textContent; })()")
        if notice != 'Answers cannot be kept in this browser: they last until the page is closed':
            raise Failure('the start screen says %r' % notice)
        session.load_answers(ROAD_ANSWERS)
        if 'It lasts until the page is closed.' not in page.evaluate(
                "document.getElementById('status').textContent"):
            raise Failure('the load did not say it lasts until the page is closed')
        session.start()
        session.await_trace(1)
        type_line(page, 'a')
        session.await_trace(2)
        save_and_hear(session, fill_one_answer(session, 2), 'Path/File access error')
        # The loaded file is what the program reads.
        type_line(page, 'a')
        session.await_trace(9)
        type_line(page, 'what now')
        session.await_trace(10)
        if not any('Saved answer' in line for line in spoken(page)[-1:]):
            raise Failure('the ball did not answer from the loaded file: %s' % spoken(page)[-1])
    finally:
        session.close()


def case_quota(args, work):
    """Storage with too small a quota: the save says the disk is full at once and the
    program goes on; a load is refused and changes nothing; with room again, both work.
    (The browser takes a quota set once the page has written only after a restart; the old
    file is the smaller, since a record may always shrink.)"""
    session = Session(args.url, work, 'quota')
    origin = args.url.rstrip('/')
    try:
        session.load_answers(TINY_ANSWERS)
        session.restart_browser(lambda page: page.call('Storage.overrideQuotaForOrigin',
                                                       origin=origin, quotaSize=1))
        page = session.page
        session.start()
        session.await_trace(1)
        type_line(page, 'a')
        session.await_trace(2)
        save_and_hear(session, fill_one_answer(session, 2), 'Disk full')
        page.evaluate("document.getElementById('status').textContent = ''")
        other = os.path.join(work, 'quota-other.dat')
        with open(other, 'wb') as f:
            f.write(BAD_ANSWERS)
        page.set_file('#load', other)
        status = page.wait_for("document.getElementById('status').textContent",
                               what='the refused load')
        if not status.startswith('Could not keep'):
            raise Failure('a load into a full storage said %r' % status)
        if stored_answers(page) != TINY_ANSWERS or session.download_answers() != TINY_ANSWERS:
            raise Failure('the full storage lost the old answ.dat')
        page.call('Storage.overrideQuotaForOrigin', origin=origin)
        type_line(page, 'e')
        session.await_trace(9)
        if 'Answers saved for later use' not in spoken(page)[-1]:
            raise Failure('with room again the save said %r' % spoken(page)[-1])
        if stored_answers(page) != ONE_ANSWER:
            raise Failure('with room again the save did not reach the storage')
    finally:
        session.close()


# Another holder of the database keeps it busy for `ms`: the page's writes wait behind it.
HOLD_STORAGE = '''new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onsuccess = () => {
    const store = open.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
    const until = performance.now() + %d;
    const again = () => {
      if (performance.now() < until) store.get('nothing').onsuccess = again;
      else resolve(true);
    };
    again();
    window.storageHeld = true;
  };
})'''
BREAK_PUT = '''IDBObjectStore.prototype.put = function () {
  throw new DOMException('broken', 'UnknownError');
};'''


def case_stalled(args, work):
    """A storage that does not answer, then one that fails: each save says the disk is full
    within a few seconds and the program goes on; the old answ.dat stays in the storage."""
    session = Session(args.url, work, 'stalled')
    page = session.page
    try:
        session.load_answers(ROAD_ANSWERS)
        session.start()
        session.await_trace(1)
        type_line(page, 'a')
        session.await_trace(2)
        waits = fill_one_answer(session, 2)
        page.evaluate('window.held = %s' % (HOLD_STORAGE % 9000))
        page.wait_for('window.storageHeld', what='the storage to be held')
        took = save_and_hear(session, waits, 'Disk full', seconds=15)
        if took > 8:
            raise Failure('the stalled save took %.1f s to give up' % took)
        page.evaluate('window.held', wait=True)
        time.sleep(0.5)
        if stored_answers(page) != ROAD_ANSWERS:
            raise Failure('the given-up save landed in the storage after all')
        page.evaluate(BREAK_PUT)
        save_and_hear(session, waits + 2, 'Disk full')
        if stored_answers(page) != ROAD_ANSWERS or session.download_answers() != ROAD_ANSWERS:
            raise Failure('the failed save changed answ.dat')
    finally:
        session.close()


BAD_ANSWERS = b'Only\r\nthree\r\nanswers\r\n'


def status(page):
    return page.evaluate("document.getElementById('status').textContent")


def undo_shown(page):
    return page.evaluate("!document.getElementById('undo').hidden")


def case_undo(args, work):
    """Load and drop say how many answers the program reads and keep the file they
    replace; "Undo load" puts it back, also after a reload."""
    session = Session(args.url, work, 'undo')
    page = session.page
    try:
        session.load_answers(ROAD_ANSWERS)
        if 'the program reads its 12 answers.' not in status(page) or undo_shown(page):
            raise Failure('the first load said %r' % status(page))
        session.drop_answers(BAD_ANSWERS)
        if ('not an answers file: the program reads 3 answers from it, not 12.'
                not in status(page)) or not undo_shown(page):
            raise Failure('the bad file\'s load said %r' % status(page))
        if session.download_answers() != BAD_ANSWERS:
            raise Failure('the dropped file is not answ.dat')
        session.reload()
        if not undo_shown(page := session.page):
            raise Failure('after a reload "Undo load" is gone')
        page.evaluate("document.getElementById('undo').click()")
        page.wait_for("document.getElementById('undo').hidden", what='the undo')
        if 'the program reads its 12 answers.' not in status(page):
            raise Failure('the undo said %r' % status(page))
        if session.download_answers() != ROAD_ANSWERS:
            raise Failure('"Undo load" did not put the old answ.dat back')
        session.reload()
        if session.download_answers() != ROAD_ANSWERS or undo_shown(session.page):
            raise Failure('after a reload the undo did not last')
    finally:
        session.close()


CASES = {'road': case_road, 'break': case_break, 'editing': case_editing,
         'missing': case_file, 'bad': case_file, 'big': case_file, 'save': case_save,
         'sound': case_sound, 'gesture': case_gesture, 'calm': case_calm,
         'access': case_access, 'touch': case_touch, 'refused': case_refused,
         'quota': case_quota, 'stalled': case_stalled, 'undo': case_undo}


def main():
    return browser.run_case(__doc__.split('\n')[0], CASES, Failure, 'web', 'bash scripts/web.sh')


if __name__ == '__main__':
    sys.exit(main())
