#pragma once

// What a listener would measure of sound: loudness as meters weigh it, peaks, and whether a
// recording holds a known piece (samples are interleaved stereo, 16 bits, 44.1 kHz).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testing_support {

inline constexpr double AUDIO_RATE = 44100.0;

// One channel's samples, -1..1.
using Mono = std::vector<double>;

inline Mono left_channel(const std::vector<int16_t>& stereo) {
  Mono mono(stereo.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i] / 32768.0;
  return mono;
}

// The K-weighting of loudness meters (a high shelf of about +4 dB above 1.5 kHz, then a high
// pass at about 38 Hz), as two biquads at 44.1 kHz.
inline Mono k_weighted(Mono samples) {
  struct Biquad {
    double b0, b1, b2, a1, a2;
  };
  const auto shelf = [] {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double a = std::pow(10.0, gain_db / 40), w0 = 2 * M_PI * f0 / AUDIO_RATE;
    const double alpha = std::sin(w0) / (2 * q), c = std::cos(w0), root = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + root;
    return Biquad{a * ((a + 1) + (a - 1) * c + root) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                  a * ((a + 1) + (a - 1) * c - root) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                  ((a + 1) - (a - 1) * c - root) / a0};
  };
  const auto highpass = [] {
    const double f0 = 38.13547087602444, q = 0.5003270373238773, w0 = 2 * M_PI * f0 / AUDIO_RATE;
    const double alpha = std::sin(w0) / (2 * q), c = std::cos(w0), a0 = 1 + alpha;
    return Biquad{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
  };
  for (const Biquad& f : {shelf(), highpass()}) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& x : samples) {
      const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      x = y;
    }
  }
  return samples;
}

// Integrated loudness in LUFS of a sound played alike on both channels: K-weighted mean square
// over 400 ms blocks (75 % overlap), gated at -70 LUFS, then 10 LU below the gated level. A
// sound shorter than one block is one block.
inline double loudness(const Mono& samples) {
  const Mono weighted = k_weighted(samples);
  const std::size_t block = static_cast<std::size_t>(0.4 * AUDIO_RATE);
  const std::size_t step = static_cast<std::size_t>(0.1 * AUDIO_RATE);
  std::vector<double> powers;
  const auto power = [&](std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += weighted[i] * weighted[i];
    return 2 * sum / static_cast<double>(count);  // both channels
  };
  if (weighted.size() <= block) {
    powers.push_back(power(0, weighted.size()));
  } else {
    for (std::size_t i = 0; i + block <= weighted.size(); i += step)
      powers.push_back(power(i, block));
  }
  const auto lufs = [](double p) { return -0.691 + 10 * std::log10(p); };
  const auto gated_mean = [&](double threshold) {
    double sum = 0;
    int count = 0;
    for (const double p : powers) {
      if (p > 0 && lufs(p) > threshold) sum += p, ++count;
    }
    return count ? sum / count : 0.0;
  };
  return lufs(gated_mean(lufs(gated_mean(-70)) - 10));
}

inline double peak(const Mono& samples) {
  double most = 0;
  for (const double s : samples) most = std::max(most, std::abs(s));
  return most;
}

// How alike `n` samples of a probe and of a stretch are: their normalised correlation (-1..1,
// whatever the volume) and the gain that takes the stretch closest to the probe.
struct Likeness {
  double match = 0;
  double gain = 0;
};
inline Likeness likeness(const double* probe, const double* stretch, std::size_t n) {
  double dot = 0, probe_energy = 0, energy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    dot += probe[i] * stretch[i];
    probe_energy += probe[i] * probe[i];
    energy += stretch[i] * stretch[i];
  }
  if (energy <= 0 || probe_energy <= 0) return {};
  return {dot / std::sqrt(energy * probe_energy), dot / energy};
}

// The best normalised correlation of `probe` with any stretch of `reference` that starts
// within [from, to): how surely the probe is that part of the reference, whatever its volume.
inline double best_match(const Mono& probe, const Mono& reference, std::size_t from,
                         std::size_t to) {
  if (reference.size() < probe.size()) return 0;
  to = std::min(to, reference.size() - probe.size() + 1);
  double best = 0;
  for (std::size_t at = from; at < to; ++at) {
    best = std::max(best, likeness(probe.data(), &reference[at], probe.size()).match);
  }
  return best;
}

// The samples at a quarter of the rate, each the mean of four: where a search looks first.
inline Mono quartered(const Mono& samples) {
  Mono out(samples.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = (samples[4 * i] + samples[4 * i + 1] + samples[4 * i + 2] + samples[4 * i + 3]) / 4;
  }
  return out;
}

// Where `probe` starts in `recording` with a match above `sure`, one place (the surest) for
// each run of such places, places nearer than `apart` samples counting as one. Found at a
// quarter of the rate first (a sixteenth of the cost), then sample by sample.
inline std::vector<std::size_t> onsets(const Mono& probe, const Mono& recording, double sure,
                                       std::size_t apart) {
  std::vector<std::size_t> found;
  if (recording.size() < probe.size() + 16) return found;
  const Mono coarse_probe = quartered(probe);
  const Mono coarse = quartered(recording);
  const std::size_t last = (recording.size() - probe.size() - 8) / 4;
  double best = 0;
  std::size_t best_at = 0;
  for (std::size_t lag = 0; lag < last; ++lag) {
    // Coarse matches are a little blurred: anything near enough is looked at closely.
    if (likeness(coarse_probe.data(), &coarse[lag], coarse_probe.size()).match < sure - 0.2) {
      continue;
    }
    for (std::size_t at = lag * 4 > 8 ? lag * 4 - 8 : 0; at <= lag * 4 + 8; ++at) {
      const double match = likeness(probe.data(), &recording[at], probe.size()).match;
      if (match <= sure) continue;
      if (!found.empty() && at < best_at + apart) {
        if (match > best) found.back() = best_at = at, best = match;
      } else {
        found.push_back(best_at = at);
        best = match;
      }
    }
  }
  return found;
}

// Root mean square of samples [from, from + count).
inline double rms(const Mono& samples, std::size_t from, std::size_t count) {
  if (from >= samples.size()) return 0;
  count = std::min(count, samples.size() - from);
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += samples[i] * samples[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

}  // namespace testing_support
