// Reads the raw samples the speaker recorded (signed 16-bit, little-endian, mono) and
// lists the tones and silences in them, with durations in sound ticks and each tone's
// frequency from its rising zero crossings. Used by audio_test.sh.
//
//   audio_decode FILE RATE
//   -> lines "tone START LENGTH HZ" and "silence START LENGTH", START and LENGTH in ticks
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr double kTicksPerSecond = 1'193'180.0 / 2'048.0;
// A square wave never rests this many samples at zero; a silence always does.
constexpr std::size_t kSilentRun = 16;

struct Segment {
  bool tone;
  std::size_t begin, end;  // samples
};

std::vector<std::int16_t> read_samples(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return samples;
}

std::vector<Segment> segments(const std::vector<std::int16_t>& samples) {
  std::vector<Segment> out;
  std::size_t i = 0;
  while (i < samples.size()) {
    // A run of zeros long enough is silence; anything else up to the next such run is tone.
    std::size_t zeros = 0;
    while (i + zeros < samples.size() && samples[i + zeros] == 0) ++zeros;
    if (zeros >= kSilentRun || i + zeros == samples.size()) {
      out.push_back({false, i, i + zeros});
      i += zeros;
      continue;
    }
    std::size_t end = i;
    for (std::size_t run = 0; end < samples.size(); ++end) {
      run = samples[end] == 0 ? run + 1 : 0;
      if (run == kSilentRun) {
        end -= kSilentRun - 1;
        break;
      }
    }
    out.push_back({true, i, end});
    i = end;
  }
  return out;
}

// Where a rising edge lies, in samples. The speaker averages the wave over each sample, so
// the one sample that straddles an edge tells how far into it the edge fell.
double rising_edge(const std::vector<std::int16_t>& samples, std::size_t i, int amplitude) {
  const auto partial = [&](std::size_t j) {
    const double high = (samples[j] + amplitude) / (2.0 * amplitude);
    return static_cast<double>(j) + 1.0 - high;
  };
  if (samples[i] < amplitude) return partial(i);
  if (samples[i - 1] > -amplitude) return partial(i - 1);
  return static_cast<double>(i);
}

double frequency(const std::vector<std::int16_t>& samples, const Segment& s, double rate) {
  int amplitude = 0;
  for (std::size_t i = s.begin; i < s.end; ++i)
    amplitude = std::max(amplitude, std::abs(samples[i]));
  double first = 0, last = 0;
  std::size_t rises = 0;
  for (std::size_t i = s.begin + 1; i < s.end; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      last = rising_edge(samples, i, amplitude);
      if (rises == 0) first = last;
      ++rises;
    }
  }
  if (rises < 2) return 0;
  return static_cast<double>(rises - 1) * rate / (last - first);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: audio_decode FILE RATE\n");
    return 2;
  }
  const double rate = std::atof(argv[2]);
  const std::vector<std::int16_t> samples = read_samples(argv[1]);
  const double ticks_per_sample = kTicksPerSecond / rate;
  for (const Segment& s : segments(samples)) {
    const double start = static_cast<double>(s.begin) * ticks_per_sample;
    const double length = static_cast<double>(s.end - s.begin) * ticks_per_sample;
    if (s.tone) {
      std::printf("tone %.2f %.2f %.4f\n", start, length, frequency(samples, s, rate));
    } else {
      std::printf("silence %.2f %.2f\n", start, length);
    }
  }
  return 0;
}
