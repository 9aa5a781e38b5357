#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "wav.h"

namespace {
constexpr double kTwoPi = 6.28318530717958647692;
constexpr double kRate = kSampleRate;

using Buffer = std::vector<double>;

// Small fixed-seed generator, same numbers on every machine.
struct Noise {
  uint64_t state;
  explicit Noise(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double uniform() {  // [0, 1)
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
  double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  double white() { return uniform() * 2 - 1; }
};

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double step(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Biquad bandPass(double centre, double q) {
  double w = kTwoPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
  Biquad f;
  f.b0 = alpha / a0;
  f.b1 = 0;
  f.b2 = -alpha / a0;
  f.a1 = -2 * std::cos(w) / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad lowPass(double cutoff, double q = 0.707) {
  double w = kTwoPi * cutoff / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  Biquad f;
  f.b0 = (1 - c) / 2 / a0;
  f.b1 = (1 - c) / a0;
  f.b2 = f.b0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

size_t samplesFor(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }

// Where sample `index` of a sound lands: past the end, at the start when wrap
// is set; false when it runs off the end instead.
bool landing(const Buffer& buf, size_t index, bool wrap, size_t& at) {
  at = index;
  if (at < buf.size()) return true;
  if (!wrap) return false;
  at %= buf.size();
  return true;
}

// Adds a decaying sine; wrap places the tail past the end at the start.
void addPartial(Buffer& buf, double start, double freq, double amp, double tau, double length, bool wrap = false,
                double attack = 0.0015) {
  size_t s0 = samplesFor(start), n = samplesFor(length);
  for (size_t i = 0; i < n; ++i) {
    size_t at;
    if (!landing(buf, s0 + i, wrap, at)) break;
    double t = i / kRate;
    double env = std::exp(-t / tau) * std::min(1.0, t / attack);
    buf[at] += amp * env * std::sin(kTwoPi * freq * t);
  }
}

// One metallic strike: inharmonic plate modes over a short noise tick.
void addClink(Buffer& buf, double start, double f0, double amp, double ring, Noise& rnd, bool wrap = false) {
  const double ratios[] = {1.0, 1.594, 2.136, 2.296, 2.653, 3.156};
  const double amps[] = {1.0, 0.6, 0.45, 0.35, 0.3, 0.2};
  for (int k = 0; k < 6; ++k) {
    double f = f0 * ratios[k] * rnd.between(0.995, 1.005);
    if (f > 16000) continue;
    addPartial(buf, start, f, amp * amps[k] * 0.3, ring / (1 + 0.5 * k), ring * 6, wrap, 0.0004);
  }
  Biquad hp = bandPass(6000, 0.8);
  size_t s0 = samplesFor(start), n = samplesFor(0.004);
  for (size_t i = 0; i < n; ++i) {
    size_t at;
    if (!landing(buf, s0 + i, wrap, at)) break;
    double env = std::sin(3.14159265 * i / n);
    buf[at] += amp * 0.5 * env * hp.step(rnd.white());
  }
}

// A hard knock, as of a stopped wheel hitting its detent: a few stiff
// body modes between 1 and 4 kHz that die within tens of milliseconds, so
// small speakers that cannot carry a thump still carry the stop.
void addKnock(Buffer& buf, double start, double amp, Noise& rnd) {
  const double modes[] = {1230, 1975, 2860, 3720};
  const double amps[] = {1.0, 0.7, 0.45, 0.3};
  const double taus[] = {0.03, 0.02, 0.014, 0.01};
  for (int k = 0; k < 4; ++k) addPartial(buf, start, modes[k], amp * amps[k], taus[k], 0.12, false, 0.0003);
  Biquad body = bandPass(2400, 1.5);
  size_t s0 = samplesFor(start), n = samplesFor(0.003);
  for (size_t i = 0; i < n && s0 + i < buf.size(); ++i)
    buf[s0 + i] += amp * 0.8 * std::exp(-(i / kRate) / 0.0008) * body.step(rnd.white());
}

// FM bell: carrier with a modulator at a non-integer ratio, index decaying.
void addBell(Buffer& buf, double start, double freq, double amp, double tau, bool wrap = false) {
  size_t s0 = samplesFor(start), n = samplesFor(tau * 6);
  for (size_t i = 0; i < n; ++i) {
    size_t at;
    if (!landing(buf, s0 + i, wrap, at)) break;
    double t = i / kRate;
    double env = std::exp(-t / tau) * std::min(1.0, t / 0.002);
    double index = 2.2 * std::exp(-t / (tau * 0.5));
    double mod = index * std::sin(kTwoPi * freq * 1.4 * t);
    buf[at] += amp * env * (std::sin(kTwoPi * freq * t + mod) + 0.25 * std::sin(kTwoPi * freq * 2.76 * t));
  }
}

// Short fades so playback starts and stops without a click.
void fadeEdges(Buffer& buf, double inSeconds, double outSeconds) {
  size_t in = std::min(buf.size(), samplesFor(inSeconds)), out = std::min(buf.size(), samplesFor(outSeconds));
  for (size_t i = 0; i < in; ++i) buf[i] *= 0.5 - 0.5 * std::cos(3.14159265358979 * i / in);
  for (size_t i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= 0.5 - 0.5 * std::cos(3.14159265358979 * i / out);
}

std::vector<int16_t> toPcm(const Buffer& buf, double peak) {
  double max = 1e-9;
  for (double v : buf) max = std::max(max, std::fabs(v));
  std::vector<int16_t> out(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) {
    double v = std::round(buf[i] / max * peak * 32767.0);
    out[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
  }
  return out;
}
}  // namespace

std::vector<int16_t> synthCoinDrop() {
  Buffer buf(samplesFor(0.75), 0.0);
  Noise rnd(11);
  // Bounces come faster and softer as the coin settles.
  const double times[] = {0.0, 0.115, 0.195, 0.25, 0.29, 0.318, 0.338, 0.353, 0.364, 0.372};
  double amp = 1.0;
  for (double t : times) {
    addClink(buf, t + 0.002, 2480 * rnd.between(0.98, 1.02), amp, 0.05 + 0.1 * amp, rnd);
    amp *= 0.74;
  }
  fadeEdges(buf, 0.001, 0.08);
  return toPcm(buf, 0.8);
}

std::vector<int16_t> synthSpinJingle() {
  Buffer buf(samplesFor(1.0), 0.0);
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  for (int i = 0; i < 4; ++i) addBell(buf, 0.005 + i * 0.07, notes[i], 0.5, 0.12);
  addBell(buf, 0.3, 1568.0, 0.35, 0.22);
  addBell(buf, 0.3, 2093.0, 0.4, 0.25);
  // Reel ratchet winding up under the bells.
  Noise rnd(23);
  Biquad body = bandPass(1400, 3.0);
  double t = 0.01, gap = 1.0 / 14;
  while (t < 0.8) {
    size_t s0 = samplesFor(t), n = samplesFor(0.012);
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i)
      buf[s0 + i] += 0.35 * std::exp(-(i / kRate) / 0.003) * body.step(rnd.white());
    t += gap;
    gap = std::max(1.0 / 32, gap * 0.93);
  }
  fadeEdges(buf, 0.002, 0.2);
  return toPcm(buf, 0.75);
}

std::vector<int16_t> synthReelStop() {
  Buffer buf(samplesFor(0.32), 0.0);
  // Thud with a falling pitch.
  double phase = 0;
  for (size_t i = 0; i < buf.size(); ++i) {
    double t = i / kRate;
    double f = 70 + 60 * std::exp(-t / 0.03);
    phase += kTwoPi * f / kRate;
    buf[i] += std::exp(-t / 0.07) * std::sin(phase);
    buf[i] += 0.4 * std::exp(-t / 0.025) * std::sin(2.1 * phase);
  }
  // Latch click and a little metal ring.
  Noise rnd(37);
  Biquad click = lowPass(3500);
  for (size_t i = 0; i < samplesFor(0.006); ++i) buf[i] += 0.6 * std::exp(-(i / kRate) / 0.0015) * click.step(rnd.white());
  addPartial(buf, 0.0, 1840, 0.12, 0.03, 0.2);
  addPartial(buf, 0.0, 2710, 0.07, 0.02, 0.2);
  addKnock(buf, 0.001, 1.0, rnd);
  fadeEdges(buf, 0.0015, 0.06);
  return toPcm(buf, 0.85);
}

std::vector<int16_t> synthPayout() {
  Buffer buf(samplesFor(1.3), 0.0);
  // Ding-ding-ding over the coins.
  const double bells[] = {2637.0, 3136.0, 2637.0, 3136.0, 3520.0};
  for (int i = 0; i < 5; ++i) addBell(buf, 0.004 + i * 0.16, bells[i], 0.5, 0.18);
  Noise rnd(41);
  double t = 0.03;
  while (t < 1.05) {
    addClink(buf, t, rnd.between(2000, 3400), rnd.between(0.35, 0.8), rnd.between(0.04, 0.09), rnd);
    t += rnd.between(0.015, 0.05);
  }
  fadeEdges(buf, 0.002, 0.25);
  return toPcm(buf, 0.8);
}

std::vector<int16_t> synthCasinoAmbience() {
  const size_t n = samplesFor(kAmbienceSeconds);
  Buffer buf(n, 0.0);
  Noise rnd(53);
  // Crowd murmur: noise through two voice-band filters, run over the loop
  // twice so the filters' state at the end matches the start.
  Buffer noise(n);
  for (double& v : noise) v = rnd.white();
  struct Band {
    double centre, q, gain;
  };
  const Band bands[] = {{320, 1.2, 1.0}, {850, 1.6, 0.6}, {2400, 2.0, 0.12}};
  for (const Band& b : bands) {
    Biquad f = bandPass(b.centre, b.q);
    for (size_t i = 0; i < n; ++i) f.step(noise[i]);
    for (size_t i = 0; i < n; ++i) buf[i] += b.gain * f.step(noise[i]);
  }
  // Soften the hiss: the murmur of a crowd has little above a couple of kHz.
  Biquad soften = lowPass(1800);
  for (size_t i = 0; i < n; ++i) soften.step(buf[i]);
  for (size_t i = 0; i < n; ++i) noise[i] = soften.step(buf[i]);
  buf = noise;
  // Slow swells, whole cycles within the loop.
  for (size_t i = 0; i < n; ++i) {
    double x = kTwoPi * i / n;
    buf[i] *= 1.0 + 0.25 * std::sin(3 * x) + 0.15 * std::sin(7 * x + 1.3) + 0.1 * std::sin(11 * x + 0.4);
  }
  double murmur = 0;
  for (double v : buf) murmur = std::max(murmur, std::fabs(v));
  for (double& v : buf) v /= murmur;
  // Distant machines: little jingles and coins, wrapping round the loop end.
  const double tune[] = {1318.5, 1568.0, 1760.0, 2093.0};
  for (int i = 0; i < 4; ++i) addBell(buf, 0.45 + i * 0.09, tune[i], 0.1, 0.1, true);
  for (int i = 0; i < 3; ++i) addBell(buf, 2.55 + i * 0.11, tune[3 - i], 0.09, 0.12, true);
  for (int i = 0; i < 6; ++i) addClink(buf, 1.6 + i * rnd.between(0.03, 0.07), rnd.between(2200, 3200), 0.08, 0.05, rnd, true);
  for (int i = 0; i < 5; ++i) addClink(buf, 3.82 + i * rnd.between(0.03, 0.06), rnd.between(2200, 3200), 0.07, 0.05, rnd, true);
  // Start the loop at the quietest upward zero crossing.
  size_t best = 0;
  double bestLevel = 1e9;
  for (size_t i = 1; i < n; ++i) {
    if (buf[i - 1] < 0 && buf[i] >= 0) {
      double level = std::fabs(buf[i - 1]) + std::fabs(buf[i]);
      if (level < bestLevel) {
        bestLevel = level;
        best = i;
      }
    }
  }
  std::rotate(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(best), buf.end());
  return toPcm(buf, 0.45);
}
