#!/usr/bin/python3
"""Drives vornak along a road of prompts in its real X window, as a person would, and proves
that at every prompt the window shows exactly what vornak-replay computed for it.

    proof_road.py --shots DIR --transcript FILE --keys FILE
                  [--title PNG] [--closing PNG] [--farewell PNG]
                  [--farewell-marker FILE [--strict-farewell]] [--window-size WxH]
                  [--keep DIR] [--step-timeout SECONDS] [--frame-probe COMMAND]
                  -- COMMAND...

COMMAND starts vornak (in the current directory, which is where it looks for answ.dat).
Then, in order:
  - with --title, the window must come to show that picture (the title's last picture);
  - for each prompt of the replay's transcript: the window must come to show the replay's
    shot of it, all but the blinking cursor's underline; then the matching line of the key
    script is typed (xdotool, into the focused window) and Enter pressed;
  - with --closing and --farewell, the window must come to show those pictures after the
    last line (the closing sequence, then the same with the exit commands' output); with
    --farewell-marker, a file that the interpreter keeps while it runs the last command,
    the second picture must be on show while that file exists (as a KNOWN DIFFERENCE
    line, or a failure with --strict-farewell);
  - vornak must end by itself with status 0.
Each comparison is polled until it holds or the step's time runs out; a step that runs out
fails with the count and the place of the pixels that differ. Only the display's own time
decides when a line is typed, never a fixed sleep, so a slow machine only makes it slower.

With --frame-probe, COMMAND (a shell command line) prints "LEFT TOP RIGHT BOTTOM" once the
window is up: the frame that the program's toolkit draws inside the X window around the
client area (wine without a window manager), left out of every comparison.

Key script lines are typed literally, then Enter; lines starting with '#' are comments. A
wait for any key (a KEY line of the transcript) takes a line ending in {NoEnter}: its text
is typed without Enter.
"""

import argparse
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import proof_picture  # noqa: E402

WINDOW_NAME = '^Devor Vornak$'
POLL_PAUSE = 0.05  # between screenshots: leaves the CPU to vornak on a small machine


class Failure(Exception):
    pass


NO_ENTER = '{NoEnter}'


def read_keys(path):
    """The lines to type, as (text, whether Enter follows)."""
    lines = []
    with open(path, encoding='latin-1') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\r\n')
            if line.startswith('#'):
                continue
            enter = not line.endswith(NO_ENTER)
            text = line if enter else line[:-len(NO_ENTER)]
            if line.startswith('@') or '{' in text:
                raise Failure('%s:%d: only plain typed lines are supported' % (path, number))
            lines.append((text, enter))
    return lines


def read_transcript(path):
    """The waits for typed input, as (row, column, prompt text), or None for a wait for any
    key; the replay's final 'END status' is checked."""
    prompts, end = [], None
    with open(path, encoding='latin-1') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('END '):
                end = int(line[4:])
                continue
            if line.split(' ')[1:] == ['KEY']:
                prompts.append(None)
                continue
            parts = line.split(' ', 3)
            if len(parts) < 4:
                raise Failure('transcript line %r is not a prompt' % line)
            prompts.append((int(parts[1]), int(parts[2]), parts[3]))
    if end != 0:
        raise Failure('the replay ended with status %s, not 0' % end)
    return prompts


def cursor_cell(shot, row, column, prompt):
    """Where the cursor stands when the prompt is up: after the prompt text and its '? '."""
    rows = shot.height // shot.cell_height
    at = (row - 1) * shot.columns + (column - 1) + len(prompt) + 2
    return min(at // shot.columns + 1, rows), at % shot.columns + 1


def run(command):
    try:
        return subprocess.run(command, check=False, capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        raise Failure('%s did not finish within 60 s' % ' '.join(command)) from None


class Road:
    def __init__(self, args):
        self.args = args
        self.start = time.monotonic()
        self.process = None
        self.window = None
        self.samplers = {}
        self.dump_failure = ''
        self.frame = None

    def log(self, message):
        print('[%6.2f s] %s' % (time.monotonic() - self.start, message), flush=True)

    def launch(self):
        self.out = open('vornak.out', 'wb')
        self.err = open('vornak.err', 'wb')
        self.process = subprocess.Popen(self.args.command, stdin=subprocess.DEVNULL,
                                        stdout=self.out, stderr=self.err)
        deadline = time.monotonic() + max(self.args.step_timeout, 30)
        while True:
            ids = run(['xdotool', 'search', '--name', WINDOW_NAME]).stdout.split()
            if ids:
                break
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise Failure('no window named Devor Vornak: %s' % self.stderr_text())
            time.sleep(POLL_PAUSE)
        self.window = ids[0].decode()
        # All of the window on the screen, so that its dumps hold all of it.
        run(['xdotool', 'windowmove', '--sync', self.window, '0', '0'])
        if self.args.window_size:
            width, height = self.args.window_size.split('x')
            run(['xdotool', 'windowsize', '--sync', self.window, width, height])
        run(['xdotool', 'windowfocus', '--sync', self.window])
        # A window reaching past the screen's edge is dumped only as far as the screen goes.
        geometry = dict(line.split('=') for line in run(
            ['xdotool', 'getwindowgeometry', '--shell', self.window]).stdout.decode().split())
        x, y, width, height = (int(geometry[k]) for k in ('X', 'Y', 'WIDTH', 'HEIGHT'))
        screen = tuple(map(int, run(['xdotool', 'getdisplaygeometry']).stdout.split()))
        if x + width > screen[0] or y + height > screen[1]:
            raise Failure('the window (%dx%d at %d,%d) does not fit on the screen (%dx%d)' %
                          ((width, height, x, y) + screen))
        if self.args.frame_probe:
            self.frame = self.probe_frame(deadline)
        self.log('window %s is up' % self.window +
                 (', its client area inside a frame of %s' % (self.frame,) if self.frame else ''))

    def probe_frame(self, deadline):
        while True:
            probe = subprocess.run(self.args.frame_probe, shell=True, capture_output=True,
                                   timeout=60)
            numbers = probe.stdout.split()
            if probe.returncode == 0 and len(numbers) == 4:
                return tuple(int(n) for n in numbers)
            if time.monotonic() > deadline:
                raise Failure('the frame probe said %r: %s' %
                              (probe.stdout, probe.stderr.decode(errors='replace')))
            time.sleep(POLL_PAUSE)

    def stderr_text(self):
        self.err.flush()
        with open('vornak.err', 'rb') as f:
            return f.read().decode('latin-1').strip() or '(nothing on stderr)'

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def dump(self):
        try:
            return proof_picture.dump_window(self.window, self.frame)
        except proof_picture.DumpFailed as failed:
            self.dump_failure = str(failed)
            return None

    def sampler(self, dump, shot):
        key = (dump.width, dump.height, shot.width, shot.height)
        if key not in self.samplers:
            self.samplers[key] = proof_picture.Sampler(*key)
        return self.samplers[key]

    def keep(self, name, dump, shot, sampler):
        if not self.args.keep or dump is None:
            return
        os.makedirs(self.args.keep, exist_ok=True)
        shown = [sampler.rgb_row(dump, y) for y in range(shot.height)]
        proof_picture.write_png(os.path.join(self.args.keep, name + '-window.png'),
                                shot.width, shot.height, shown)
        proof_picture.write_png(os.path.join(self.args.keep, name + '-replay.png'),
                                shot.width, shot.height,
                                [shot.rgb_row(y) for y in range(shot.height)])

    def await_picture(self, label, name, shot, cursor=None, timeout=None, may_end=False):
        """Polls the window until it shows `shot`. `label` names the pictures --keep writes.
        Returns False if vornak ended first and `may_end`; otherwise that fails."""
        timeout = timeout or self.args.step_timeout
        began = time.monotonic()
        deadline = began + timeout
        expectation = proof_picture.Expectation(shot, cursor)
        polls, dump = 0, None
        while True:
            if self.process.poll() is not None:
                if may_end:
                    return False
                raise Failure('%s: vornak ended with status %d before showing it; %s' %
                              (name, self.process.returncode, self.stderr_text()))
            dump = self.dump()
            polls += 1
            if dump is not None:
                if expectation.matches(dump, self.sampler(dump, shot)):
                    self.log('%s: the window shows the replay\'s picture (%d screenshots, %.2f s)'
                             % (name, polls, time.monotonic() - began))
                    return True
            if time.monotonic() > deadline:
                what = 'no screenshot of the window could be taken: ' + self.dump_failure
                if dump is not None:
                    sampler = self.sampler(dump, shot)
                    self.keep(label, dump, shot, sampler)
                    what = expectation.difference(dump, sampler).describe()
                raise Failure('%s: after %.0f s (%d screenshots) the window still differs from '
                              'the replay\'s picture:\n%s' % (name, timeout, polls, what))
            time.sleep(POLL_PAUSE)

    def check_farewell_timing(self, in_time):
        """The interpreter holds the last command while the marker file exists: the first
        command's output must be on show by then, as it is in the replay's picture."""
        if in_time:
            self.log('the exit commands\' output shows while the last command still runs')
            return
        message = ('the output of the first exit command was not on show while the second '
                   'command ran; at most it flashed up as vornak ended')
        if self.args.strict_farewell:
            raise Failure(message)
        self.log('KNOWN DIFFERENCE: ' + message)

    def type_line(self, text, enter=True):
        focus = run(['xdotool', 'getwindowfocus']).stdout.strip().decode()
        if focus != self.window:
            run(['xdotool', 'windowfocus', '--sync', self.window])
        if text:
            typed = run(['xdotool', 'type', '--delay', '20', text])
            if typed.returncode != 0:
                raise Failure('xdotool could not type %r: %s' % (text, typed.stderr.decode()))
        if enter:
            run(['xdotool', 'key', 'Return'])

    def drive(self):
        args = self.args
        keys = read_keys(args.keys)
        prompts = read_transcript(args.transcript)
        if len(keys) != len(prompts):
            raise Failure('%d key lines for %d prompts of the replay' % (len(keys), len(prompts)))
        shots = [proof_picture.load_shot(os.path.join(args.shots, '%04d.png' % n))
                 for n in range(1, len(prompts) + 1)]
        title = proof_picture.load_shot(args.title) if args.title else None
        closing = proof_picture.load_shot(args.closing) if args.closing else None
        farewell = proof_picture.load_shot(args.farewell) if args.farewell else None

        self.launch()
        if title:
            self.await_picture('title', 'title', title, timeout=max(args.step_timeout, 60))
        for n, (wait, (line, enter), shot) in enumerate(zip(prompts, keys, shots), 1):
            if wait is None:
                name, cursor = 'wait %d for any key' % n, None
            else:
                row, column, prompt = wait
                name = 'prompt %d "%s" at row %d, column %d' % (n, prompt, row, column)
                cursor = cursor_cell(shot, row, column, prompt)
            if enter != (wait is not None):
                raise Failure('%s: the key script\'s line %r %s' % (
                    name, line, 'needs {NoEnter}' if enter else 'must not have {NoEnter}'))
            first = n == 1 and not title
            self.await_picture('prompt%02d' % n, name, shot, cursor,
                               timeout=max(args.step_timeout, 60) if first else None)
            self.type_line(line, enter)
            self.log('typed %r%s' % (line, '' if enter else ' (no Enter)'))
        if closing:
            self.await_picture('closing', 'closing sequence', closing, timeout=max(args.step_timeout, 60))
        if farewell:
            marker = args.farewell_marker
            shown = self.await_picture('farewell', 'exit commands\' output', farewell,
                                       timeout=max(args.step_timeout, 60),
                                       may_end=bool(marker))
            if marker:
                self.check_farewell_timing(shown and os.path.exists(marker))
        try:
            status = self.process.wait(timeout=max(args.step_timeout, 60))
        except subprocess.TimeoutExpired:
            raise Failure('vornak did not end after the last line') from None
        if status != 0:
            raise Failure('vornak ended with status %d: %s' % (status, self.stderr_text()))
        self.log('vornak ended by itself with status 0')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--shots', required=True)
    parser.add_argument('--transcript', required=True)
    parser.add_argument('--keys', required=True)
    parser.add_argument('--title')
    parser.add_argument('--closing')
    parser.add_argument('--farewell')
    parser.add_argument('--farewell-marker',
                        help='a file that exists while the last exit command runs')
    parser.add_argument('--strict-farewell', action='store_true',
                        help='fail when the farewell picture comes only after the marker went')
    parser.add_argument('--window-size', help='WIDTHxHEIGHT to give the window at start')
    parser.add_argument('--keep', help='write the pictures of a failing step here')
    parser.add_argument('--step-timeout', type=float, default=30)
    parser.add_argument('--frame-probe',
                        help='a shell command printing the frame around the client area')
    parser.add_argument('command', nargs='+')
    args = parser.parse_args()
    road = Road(args)
    try:
        road.drive()
    except Failure as failure:
        print('FAIL: %s' % failure, flush=True)
        return 1
    finally:
        road.stop()
    return 0


if __name__ == '__main__':
    sys.exit(main())
