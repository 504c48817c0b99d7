// The tone speaker on the audio thread: the same square wave as the desktop's speaker
// (src/host/common/speaker/speaker_signal.h), in the same exact integer steps. Each change of
// frequency arrives stamped with its sound tick and is applied at that tick's own sample,
// counted from the frame at which tick 0 sounds, so note lengths are sample-exact.
//
// Messages: {type: 'origin', frame}   the frame of tick 0
//           {type: 'tone', tick, frequency}
//           {type: 'off'}             silence now, drop what is pending
//           {type: 'pause'}           the context sleeps: no origin until it wakes
//           {type: 'reset'}           a new run: silence, no origin yet, fresh statistics
//           {type: 'statistics'}      answers how early the changes arrived, and how
//                                     many tones sounded
'use strict';

const TIMER_HZ = 1193180;
const TICK_CYCLES = 2048;
// 298,295 ticks are exactly 512 s, which keeps the sample arithmetic exact and small.
const TICKS_PER_SPAN = 298295;
const SPAN_SECONDS = 512;
const AMPLITUDE = 8000;  // a quarter of full scale, as on the desktop

// The first sample at or after tick `tick`'s moment: ceil(tick * 2048 * rate / 1,193,180).
function tickFrame(tick, rate) {
  const spans = Math.floor(tick / TICKS_PER_SPAN);
  const rest = tick - spans * TICKS_PER_SPAN;
  const units = rest * TICK_CYCLES * rate;
  let frame = Math.floor(units / TIMER_HZ);
  while (frame * TIMER_HZ < units) frame += 1;
  while (frame > 0 && (frame - 1) * TIMER_HZ >= units) frame -= 1;
  return spans * SPAN_SECONDS * rate + frame;
}

// The timer's divided clock: for a pitch f it repeats every floor(1,193,180 / f) cycles,
// high for the first (longer) half; each sample is the wave's mean over the sample (a box
// filter); a new pitch continues from the same point of the cycle.
class SquareWave {
  constructor(rate, amplitude) {
    this.rate = rate;
    this.amplitude = amplitude;
    this.frequency = 0;
    this.period = 0;  // 0 = silent; units of 1 / rate timer cycles
    this.high = 0;
    this.phase = 0;
  }

  setFrequency(frequency) {
    if (frequency === this.frequency) return;
    this.frequency = frequency;
    if (frequency === 0 || frequency > TIMER_HZ) {
      this.period = 0;
      return;
    }
    const divisor = Math.floor(TIMER_HZ / frequency);
    const period = divisor * this.rate;
    if (this.period > 0) {
      const fraction = this.phase / this.period;
      this.phase = Math.min(Math.max(Math.round(fraction * period), 0), period - 1);
    } else {
      this.phase = this.phase % period;
    }
    this.period = period;
    this.high = Math.floor((divisor + 1) / 2) * this.rate;
  }

  highTime(t) {
    return Math.floor(t / this.period) * this.high + Math.min(t % this.period, this.high);
  }

  nextSample() {
    if (this.period === 0) return 0;
    const end = this.phase + TIMER_HZ;
    const high = this.highTime(end) - this.highTime(this.phase);
    this.phase = end % this.period;
    const level = 2 * high - TIMER_HZ;
    return Math.trunc(this.amplitude * level / TIMER_HZ);
  }
}

class Speaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.wave = new SquareWave(sampleRate, AMPLITUDE);
    this.reset();
    this.port.onmessage = (event) => this.receive(event.data);
  }

  reset() {
    this.origin = null;
    this.queue = [];  // {tick, frequency, arrived}, in tick order
    this.wave.setFrequency(0);
    this.statistics = {changes: 0, late: 0, earliestMarginMs: null, latestMs: 0, tones: 0};
  }

  receive(message) {
    switch (message.type) {
      case 'origin':
        this.origin = message.frame;
        for (const change of this.queue) this.judge(change);
        break;
      case 'tone': {
        const change = {tick: message.tick, frequency: message.frequency, arrived: currentFrame};
        this.queue.push(change);
        if (this.origin !== null) this.judge(change);
        break;
      }
      case 'off':
        this.queue = [];
        this.wave.setFrequency(0);
        break;
      case 'pause':
        this.origin = null;
        break;
      case 'reset':
        this.reset();
        break;
      case 'statistics':
        this.port.postMessage(Object.assign({}, this.statistics));
        break;
    }
  }

  due(change) {
    return this.origin + tickFrame(change.tick, sampleRate);
  }

  // How early the change reached us before its sample; one that came after it sounds late.
  judge(change) {
    const s = this.statistics;
    change.frame = this.due(change);
    const marginMs = 1000 * (change.frame - Math.max(change.arrived, currentFrame)) / sampleRate;
    s.changes += 1;
    if (marginMs < 0) {
      s.late += 1;
      s.latestMs = Math.max(s.latestMs, -marginMs);
    }
    if (s.earliestMarginMs === null || marginMs < s.earliestMarginMs) s.earliestMarginMs = marginMs;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (!out) return true;
    if (this.queue.length === 0 && this.wave.period === 0) {
      out.fill(0);
      return true;
    }
    for (let i = 0; i < out.length; i++) {
      if (this.origin !== null) {
        const frame = currentFrame + i;
        while (this.queue.length > 0 && this.queue[0].frame <= frame) {
          const frequency = this.queue.shift().frequency;
          if (frequency !== 0) this.statistics.tones += 1;
          this.wave.setFrequency(frequency);
        }
      }
      out[i] = this.wave.nextSample() / 32768;
    }
    return true;
  }
}

registerProcessor('vornak-speaker', Speaker);
