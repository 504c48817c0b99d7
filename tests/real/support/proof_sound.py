#!/usr/bin/env python3
"""Proves that the samples vornak's speaker recorded (SDL's disk audio driver) play what
vornak-replay's sound log says, tone for tone, to the sample.

    proof_sound.py --raw FILE --rate HZ --log SOUND_LOG --transcript TRANSCRIPT
                   [--last-note-hz HZ]

The recording is signed 16-bit little-endian mono. It is cut into tones and silences (a
square wave never rests at zero for long; a silence always does). Silent entries of the
log (pauses, the gaps between notes) merge into one silence, so what is compared is the
sequence of tones and the silences between them:
  - each tone's pitch: the speaker's divided clock, 1,193,180 / floor(1,193,180 / f) Hz
    for the log's frequency f, measured from the tone's rising zero crossings;
  - each tone's start and end: within one sample of the sample where its tick begins,
    tick k beginning at sample ceil(k * 2048 * rate / 1,193,180) of the stream;
  - each silence between two tones: exactly the log's number of ticks, unless a prompt
    lay in it (then it lasted as long as the typing did, and only its tick boundary counts).
Time comes from the sample count alone: the disk driver runs faster than the wall clock.

The program ends as the last entry of the log ends; the note queued after it may begin
just before the speaker stops (the audio callback renders ahead of the program by up to
one buffer). A tone fragment there, at most --tail-ticks long, is reported, not refused;
with --last-note-hz its pitch is checked when it lasts long enough to measure.
"""

import argparse
import array
import math
import sys

TIMER_HZ = 1_193_180
TICK_CYCLES = 2048
SILENT_RUN = 16  # samples at zero that make a silence


def read_samples(path):
    samples = array.array('h')
    with open(path, 'rb') as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    if sys.byteorder != 'little':
        samples.byteswap()
    return samples


def segments(samples):
    """[(is_tone, begin, end)] in samples."""
    out = []
    n = len(samples)
    i = 0
    while i < n:
        j = i
        while j < n and samples[j] == 0:
            j += 1
        if j - i >= SILENT_RUN or j == n:
            out.append((False, i, j))
            i = j
            continue
        # A tone: up to the next run of SILENT_RUN zeros.
        end, run = i, 0
        while end < n:
            run = run + 1 if samples[end] == 0 else 0
            if run == SILENT_RUN:
                end -= SILENT_RUN - 1
                break
            end += 1
        else:
            end = n - run if run else n
        out.append((True, i, end))
        i = end
    return out


def frequency(samples, begin, end):
    """From the rising zero crossings; the one sample that straddles an edge (the speaker
    averages the wave over each sample) tells where in it the edge fell. None when the tone
    holds fewer than two rising edges."""
    amplitude = max(abs(samples[k]) for k in range(begin, end)) or 1

    def edge(k):
        def partial(j):
            return j + 1.0 - (samples[j] + amplitude) / (2.0 * amplitude)
        if samples[k] < amplitude:
            return partial(k)
        if samples[k - 1] > -amplitude:
            return partial(k - 1)
        return float(k)

    first = last = None
    rises = 0
    for k in range(begin + 1, end):
        if samples[k - 1] < 0 <= samples[k]:
            last = edge(k)
            if first is None:
                first = last
            rises += 1
    if rises < 2 or last == first:
        return None
    return (rises - 1) * RATE[0] / (last - first)


RATE = [48000]


def tick_sample(k):
    """The first sample at or after tick k's moment."""
    return -(-k * TICK_CYCLES * RATE[0] // TIMER_HZ)


def nearest_tick(sample):
    k = round(sample * TIMER_HZ / (TICK_CYCLES * RATE[0]))
    best = min((k - 1, k, k + 1), key=lambda t: abs(tick_sample(t) - sample))
    return best, sample - tick_sample(best)


def heard_hz(f):
    return TIMER_HZ / (TIMER_HZ // f)


def read_log(path):
    entries = []
    with open(path) as f:
        for line in f:
            tick, hz, ticks = map(int, line.split())
            entries.append((tick, hz, ticks))
    return entries


def read_prompt_ticks(path):
    ticks = []
    with open(path) as f:
        for line in f:
            if not line.startswith('END'):
                ticks.append(int(line.split(' ', 1)[0]))
    return ticks


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--raw', required=True)
    parser.add_argument('--rate', type=int, default=48000)
    parser.add_argument('--log', required=True)
    parser.add_argument('--transcript', required=True)
    parser.add_argument('--last-note-hz', type=int)
    parser.add_argument('--tail-ticks', type=int, default=8)
    args = parser.parse_args()
    RATE[0] = args.rate

    samples = read_samples(args.raw)
    log = read_log(args.log)
    prompts = read_prompt_ticks(args.transcript)
    expected = [(t, hz, n) for t, hz, n in log if hz != 0]
    heard = [(b, e) for tone, b, e in segments(samples) if tone]
    log_end = max(t + n for t, _, n in log) if log else 0
    print('recording: %d samples, %.2f s of stream at %d Hz; %d tones heard, %d in the log'
          % (len(samples), len(samples) / RATE[0], RATE[0], len(heard), len(expected)))

    problems = []
    offset = None  # heard tick - log tick, for the stretch since the last prompt
    previous = None  # (log end tick, heard end tick) of the tone before
    for n, (tick, hz, length) in enumerate(expected):
        if n >= len(heard):
            problems.append('tone %d (%d Hz, %d ticks at log tick %d) was not heard' %
                            (n + 1, hz, length, tick))
            continue
        begin, end = heard[n]
        start_tick, start_off = nearest_tick(begin)
        end_tick, end_off = nearest_tick(end)
        measured = frequency(samples, begin, end)
        want = heard_hz(hz)
        notes = []
        if abs(start_off) > 1:
            notes.append('starts %+d samples off a tick boundary' % start_off)
        if abs(end_off) > 1:
            notes.append('ends %+d samples off a tick boundary' % end_off)
        if end_tick - start_tick != length:
            notes.append('lasts %d ticks, not %d' % (end_tick - start_tick, length))
        if measured is None or abs(measured - want) > want * 1e-5:
            notes.append('sounds at %s Hz, not %.4f' %
                         ('?' if measured is None else '%.4f' % measured, want))
        user_timed = previous is None or any(previous[0] <= p < tick for p in prompts)
        if user_timed:
            offset = start_tick - tick
            gap_text = ('after a prompt, %d ticks later than in the replay' % offset
                        if previous else 'first')
        else:
            gap = tick - previous[0]
            heard_gap = start_tick - previous[1]
            gap_text = 'silence %d ticks' % heard_gap
            if heard_gap != gap:
                notes.append('the silence before it lasts %d ticks, not %d' % (heard_gap, gap))
        print('tone %2d: %4d Hz x %3d ticks at log tick %5d | heard at tick %5d (sample %+d), '
              '%.4f Hz, %s%s' % (n + 1, hz, length, tick, start_tick, start_off,
                                 measured or 0.0, gap_text,
                                 '' if not notes else '  <-- ' + '; '.join(notes)))
        if n == 0 and offset != 0:
            print('note: the first tone came %d ticks later in the stream than in the replay'
                  % offset)
            if offset < 0:
                notes.append('it came before its tick in the replay')
        problems += ['tone %d: %s' % (n + 1, x) for x in notes]
        previous = (tick + length, start_tick + length)

    extra = heard[len(expected):]
    if extra and offset is not None:
        begin, end = extra[0]
        start_tick, start_off = nearest_tick(begin)
        ticks = (end - begin) * TIMER_HZ / (TICK_CYCLES * RATE[0])
        measured = frequency(samples, begin, end)
        at_end = start_tick - offset == log_end and abs(start_off) <= 1
        fits = at_end and ticks <= args.tail_ticks and len(extra) == 1
        pitch_ok = (measured is None or args.last_note_hz is None or
                    abs(measured - heard_hz(args.last_note_hz)) <= heard_hz(args.last_note_hz) * 1e-3)
        print('tail: a tone of %.2f ticks (%s Hz) at tick %d, where the log ends (tick %d)%s'
              % (ticks, '?' if measured is None else '%.4f' % measured, start_tick,
                 log_end + offset, '' if fits and pitch_ok else '  <-- unexpected'))
        if not (fits and pitch_ok):
            problems.append('%d tones heard after the log\'s last one, the first at tick %d, '
                            '%.2f ticks long' % (len(extra), start_tick, ticks))
    elif extra:
        problems.append('%d tones heard and none expected' % len(extra))

    if problems:
        print('FAIL: the speaker did not play what the replay logged:')
        for p in problems:
            print('  ' + p)
        return 1
    print('the speaker played every tone of the replay\'s log, to the sample')
    return 0


if __name__ == '__main__':
    sys.exit(main())
