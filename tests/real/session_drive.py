#!/usr/bin/env python3
"""Drives vornak in its real X window through a plan, as a person would, and checks a
replay of the session against what the window showed.

    session_drive.py drive --plan FILE --trace FILE --dumps DIR -- COMMAND...
    session_drive.py compare --trace FILE --transcript FILE --dumps DIR --shots DIR
                             [--tolerance TICKS]

drive starts COMMAND (vornak, with VORNAK_TRACE=FILE set by the caller's environment) and
carries out the plan's lines in order:
    prompt            wait for the program's next wait for typed input (the next line of the
                      trace), let the picture settle and keep a dump of the window as
                      DIR/NNNN.xwd, N counting the waits from 1
    reach N           wait until the program has begun its Nth wait (no dump: keys typed
                      ahead take it past at once)
    type TEXT         type TEXT (UTF-8) with xdotool, each character as its own key events
                      (one the keyboard has no key for on an empty key mapped to it for the
                      whole session, support/x_keymap.py)
    key KEY...        press keys (xdotool key names)
    click BUTTON      click a mouse button over the window
    clipboard TEXT    put TEXT ("\\n" for line breaks) in the clipboard (CLIPBOARD) ...
    selection TEXT    ... or in the primary selection
    sleep SECONDS
    end               vornak must end by itself with status 0
compare checks that the replay's transcript has the trace's prompts, in order, at the same
ticks within the tolerance (or a clock tick and the tolerance: a pause whose start the
window's computing pushed past a clock tick), never before them, and that each replay shot is the picture in the dump of that
wait (the blinking cursor's cell aside).
"""

import argparse
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support')
sys.path.insert(0, TOOLS)
import proof_picture  # noqa: E402
import proof_road  # noqa: E402
import x_keymap  # noqa: E402

SETTLE = 0.4  # after a wait begins, for the picture to be presented
CLOCK_TICK = 32  # sound ticks


class Failure(Exception):
    pass


def run(command, stdin=None):
    done = subprocess.run(command, input=stdin, capture_output=True, timeout=60, check=False)
    if done.returncode != 0:
        raise Failure('%s failed: %s' % (' '.join(command), done.stderr.decode().strip()))
    return done.stdout


def trace_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding='latin-1') as f:
        return [line.rstrip('\n') for line in f if line.endswith('\n')]


def find_window(process):
    """The window named Devor Vornak, moved to the screen's corner and focused."""
    deadline = time.monotonic() + 30
    while True:
        found = subprocess.run(['xdotool', 'search', '--name', proof_road.WINDOW_NAME],
                               capture_output=True, check=False).stdout.split()
        if found:
            window = found[-1].decode()
            try:
                run(['xdotool', 'windowmove', '--sync', window, '0', '0'])
                run(['xdotool', 'windowfocus', '--sync', window])
                return window
            except Failure:
                pass  # gone again: look once more
        if process.poll() is not None or time.monotonic() > deadline:
            raise Failure('no window named Devor Vornak')
        time.sleep(0.05)


def drive(args):
    plan = [line.rstrip('\n') for line in open(args.plan, encoding='utf-8')
            if line.strip() and not line.startswith('#')]
    os.makedirs(args.dumps, exist_ok=True)
    process = subprocess.Popen(args.command, stdin=subprocess.DEVNULL)
    try:
        window = find_window(process)
        # Keys of their own for the typed characters the keyboard lacks, bound while the
        # program is connected (an X server resets its keyboard when its last client goes),
        # after its toolkit read the keyboard: none of them has a key-down of its own.
        typed = ''.join(step.partition(' ')[2] for step in plan if step.startswith('type '))
        for character, keycode in x_keymap.bind_characters(typed).items():
            print('%s: typed on keycode %d' % (character, keycode), flush=True)
        waits = 0
        for step in plan:
            verb, _, rest = step.partition(' ')
            if verb in ('prompt', 'reach'):
                waits = waits + 1 if verb == 'prompt' else int(rest)
                deadline = time.monotonic() + 60
                while len(trace_lines(args.trace)) < waits:
                    if process.poll() is not None:
                        raise Failure('vornak ended before wait %d' % waits)
                    if time.monotonic() > deadline:
                        raise Failure('no wait %d in the trace after 60 s' % waits)
                    time.sleep(0.05)
                if verb == 'reach':
                    continue
                time.sleep(SETTLE)
                with open(os.path.join(args.dumps, '%04d.xwd' % waits), 'wb') as f:
                    try:
                        f.write(run(['xwd', '-id', window, '-silent']))
                    except Failure:
                        # The first window SDL showed may have made way for another.
                        window = find_window(process)
                        f.write(run(['xwd', '-id', window, '-silent']))
                print('wait %d: %s' % (waits, trace_lines(args.trace)[waits - 1]), flush=True)
            elif verb == 'type':
                run(['xdotool', 'type', '--delay', '40', rest])
            elif verb == 'key':
                run(['xdotool', 'key', '--delay', '40'] + rest.split())
            elif verb == 'click':
                run(['xdotool', 'mousemove', '--window', window, '100', '100', 'click', rest])
            elif verb in ('clipboard', 'selection'):
                which = 'clipboard' if verb == 'clipboard' else 'primary'
                text = rest.replace('\\n', '\n').encode()
                # xclip stays to serve the selection until another program takes it.
                subprocess.Popen(['xclip', '-selection', which, '-loops', '1'],
                                 stdin=subprocess.PIPE).communicate(text)
                time.sleep(0.2)
            elif verb == 'sleep':
                time.sleep(float(rest))
            elif verb == 'end':
                status = process.wait(timeout=60)
                if status != 0:
                    raise Failure('vornak ended with status %d' % status)
            else:
                raise Failure('unknown plan step %r' % step)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def compare(args):
    trace = trace_lines(args.trace)
    replay = [line for line in trace_lines(args.transcript) if not line.startswith('END ')]
    if len(trace) != len(replay):
        raise Failure('the window waited %d times, the replay %d times' % (len(trace), len(replay)))
    worst = 0
    for n, (real, ideal) in enumerate(zip(trace, replay), 1):
        real_tick, _, real_wait = real.partition(' ')
        ideal_tick, _, ideal_wait = ideal.partition(' ')
        if real_wait != ideal_wait:
            raise Failure('wait %d: the window waited for %r, the replay for %r' %
                          (n, real_wait, ideal_wait))
        lag = int(real_tick) - int(ideal_tick)
        # The window can only be behind the replay, by its own computing time; ahead of it
        # (beyond the rounding of a tick) it would be running keys or music early.
        if lag < -1:
            raise Failure('wait %d is %d ticks before the replay\'s' % (n, -lag))
        # A pause counts from the clock tick after it begins: computing that pushes its
        # start past a tick ends it a whole clock tick (32 sound ticks) later.
        worst = max(worst, lag % CLOCK_TICK if lag <= CLOCK_TICK + args.tolerance else lag)
        print('wait %d at tick %s in the window, %s in the replay (%+d): %s' %
              (n, real_tick, ideal_tick, lag, real_wait))
    if worst > args.tolerance:
        raise Failure('a wait is %d ticks later than the replay\'s (at most %d allowed, or '
                      'a clock tick more)' % (worst, args.tolerance))
    for n, line in enumerate(replay, 1):
        dump_path = os.path.join(args.dumps, '%04d.xwd' % n)
        if not os.path.exists(dump_path):
            continue
        shot = proof_picture.load_shot(os.path.join(args.shots, '%04d.png' % n))
        dump = proof_picture.load_dump(dump_path)
        cursor = None
        parts = line.split(' ', 3)
        if len(parts) == 4:
            cursor = proof_road.cursor_cell(shot, int(parts[1]), int(parts[2]), parts[3])
        sampler = proof_picture.Sampler(dump.width, dump.height, shot.width, shot.height)
        expectation = proof_picture.Expectation(shot, cursor)
        if not expectation.matches(dump, sampler):
            raise Failure('wait %d: the window differs from the replay\'s shot:\n%s' %
                          (n, expectation.difference(dump, sampler).describe()))
        print('wait %d: the window showed the replay\'s shot, pixel for pixel' % n)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    sub = parser.add_subparsers(dest='what', required=True)
    d = sub.add_parser('drive')
    d.add_argument('--plan', required=True)
    d.add_argument('--trace', required=True)
    d.add_argument('--dumps', required=True)
    d.add_argument('command', nargs='+')
    c = sub.add_parser('compare')
    c.add_argument('--trace', required=True)
    c.add_argument('--transcript', required=True)
    c.add_argument('--dumps', required=True)
    c.add_argument('--shots', required=True)
    c.add_argument('--tolerance', type=int, default=1)
    args = parser.parse_args()
    try:
        (drive if args.what == 'drive' else compare)(args)
    except (Failure, subprocess.TimeoutExpired) as failure:
        print('FAIL: %s' % failure, flush=True)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
