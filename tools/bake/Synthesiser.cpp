/*
 * Computes a recipe's samples by adding voices into one buffer of doubles, which render scales by
 * the recipe's volume and clips. Effects place each layer at its start time; music places each
 * note on the step grid and wraps its tail around the loop. Both go through voiceSamples, which
 * runs oscillator, filter, envelope and tremolo sample by sample. The code relies on the ranges
 * checked by SoundRecipe::read and divides without testing them again.
 */
#include "Synthesiser.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace quorvale::bake {

namespace {

constexpr double kPi = 3.14159265358979323846;

long long samplesFor(double seconds) { return std::llround(seconds * Synthesiser::kSampleRate); }

// xorshift32: small, fast and the same everywhere.
class Noise {
public:
    // A state of 0 would stay 0 for ever under shifts and xor, so it is replaced by 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 4294967295, which this maps to about -1 up to 1.
        return state_ / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

double envelope(const SoundRecipe::Voice& v, double t, double gate) {
    // Level while the gate is open. An attack or decay of 0 never enters its branch, so nothing is
    // divided by zero. With attack 0.1, decay 0.1 and sustain 0.5, the level at 0.15 s is 0.75.
    auto held = [&](double at) {
        if (at < v.attack) return at / v.attack;
        if (at < v.attack + v.decay) return 1.0 - (1.0 - v.sustain) * (at - v.attack) / v.decay;
        return v.sustain;
    };
    if (t < gate) return held(t);
    if (v.release <= 0) return 0;
    // Falls from the level reached when the gate closed, even if that was in mid-attack, so a
    // short note does not jump up to the sustain level.
    return std::max(0.0, held(gate) * (1.0 - (t - gate) / v.release));
}

// Moves by equal ratios, not equal steps in Hz: halfway from 880 to 440 is about 622. Both ends
// must be above zero.
double sweepAt(double from, double to, double share) {
    return from == to ? from : from * std::pow(to / from, std::clamp(share, 0.0, 1.0));
}

// One voice sounding for total seconds, its gate (attack, decay and sustain) lasting gate seconds and
// the release after it; frequency(t) gives its pitch at each moment. Returns the samples.
std::vector<double> voiceSamples(const SoundRecipe::Voice& v, const std::function<double(double)>& frequency,
                                 double gate, double total, std::uint32_t seed) {
    const long long count = samplesFor(total);
    std::vector<double> out(static_cast<std::size_t>(std::max(0LL, count)));
    Noise noise(seed);
    // The phase, in periods from 0 up to 1, is added up step by step. Computing it as pitch times
    // time would make the wave jump whenever a sweep or vibrato changes the pitch.
    double phase = 0, held = noise.next(), filtered = 0;
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / Synthesiser::kSampleRate;
        double f = frequency(t);
        if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t) / 12.0);
        double value = 0;
        switch (v.wave) {
            case SoundRecipe::Wave::Sine:
                value = std::sin(2 * kPi * phase);
                break;
            case SoundRecipe::Wave::Square:
                value = phase < v.duty ? 1.0 : -1.0;
                break;
            case SoundRecipe::Wave::Triangle:
                // The shift by 0.25 starts the wave at 0; it reaches 1 at phase 0.25 and -1 at
                // 0.75.
                value = 1.0 - 4.0 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
                break;
            case SoundRecipe::Wave::Saw:
                // Starts at 0 as well, rises towards 1 and drops to -1 at phase 0.5.
                value = 2.0 * std::fmod(phase + 0.5, 1.0) - 1.0;
                break;
            case SoundRecipe::Wave::Noise:
                value = held;
                break;
        }
        phase += f / Synthesiser::kSampleRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Noise keeps one value per period, so a pitch of 2205 Hz changes it about every 10
            // samples.
            held = noise.next();
        }
        if (v.wave == SoundRecipe::Wave::Noise && f >= Synthesiser::kSampleRate) held = noise.next();
        if (v.lowpassStart > 0) {
            const double cutoff = sweepAt(v.lowpassStart, v.lowpassEnd, total > 0 ? t / total : 0);
            // Share of the way the filter moves towards the input per sample; a cutoff of 2000 Hz
            // gives about 0.43.
            const double a = 1.0 - std::exp(-2 * kPi * cutoff / Synthesiser::kSampleRate);
            filtered += a * (value - filtered);
            value = filtered;
        }
        double amplitude = v.volume * envelope(v, t, gate);
        // Starts at full loudness and dips to 1 - depth half a tremolo period later.
        if (v.tremoloDepth > 0) amplitude *= 1.0 - v.tremoloDepth * (0.5 - 0.5 * std::cos(2 * kPi * v.tremoloRate * t));
        out[static_cast<std::size_t>(i)] = value * amplitude;
    }
    return out;
}

std::vector<double> renderEffect(const SoundRecipe& recipe) {
    std::vector<double> mix(static_cast<std::size_t>(samplesFor(recipe.seconds())), 0.0);
    for (const SoundRecipe::Layer& layer : recipe.layers) {
        auto frequency = [&layer](double t) {
            double f = sweepAt(layer.pitchStart, layer.pitchEnd, t / layer.duration);
            if (!layer.arpeggio.empty()) {
                // With notes [0, 4, 7] and a step of 0.05, t = 0.12 falls into slot 2 and adds 7
                // semitones; the list starts over after slot 2.
                const auto step = static_cast<std::size_t>(t / layer.arpeggioStep) % layer.arpeggio.size();
                f *= std::pow(2.0, layer.arpeggio[step] / 12.0);
            }
            return f;
        };
        const long long begin = samplesFor(layer.start);
        const long long end =
            std::min<long long>(samplesFor(layer.start + layer.duration), static_cast<long long>(mix.size()));
        const std::vector<double> samples = voiceSamples(layer.voice, frequency, layer.duration - layer.voice.release,
                                                         layer.duration, layer.voice.seed);
        // Both limits are needed because start, duration and their sum are rounded separately.
        // Lengths of 0.6 and 0.6 samples round to 1 each, while their sum of 1.2 also rounds to 1.
        for (long long i = begin; i < end && static_cast<std::size_t>(i - begin) < samples.size(); ++i) {
            mix[static_cast<std::size_t>(i)] += samples[static_cast<std::size_t>(i - begin)];
        }
    }
    return mix;
}

std::vector<double> renderMusic(const SoundRecipe& recipe) {
    const long long length = samplesFor(recipe.seconds());
    std::vector<double> mix(static_cast<std::size_t>(length), 0.0);
    const double step = recipe.stepSeconds();
    for (const SoundRecipe::Track& track : recipe.tracks) {
        std::uint32_t seed = track.voice.seed;
        for (int repeat = 0; repeat < recipe.loopSteps / track.length; ++repeat) {
            for (const SoundRecipe::Note& note : track.notes) {
                const double gate = note.steps * step;
                const double frequency = note.frequency;
                // The seed moves on with each note, through the repeats too, so successive noise
                // notes do not replay the same values.
                const std::vector<double> samples = voiceSamples(
                    track.voice, [frequency](double) { return frequency; }, gate, gate + track.voice.release, seed++);
                // Computed from the step number, not by adding up rounded lengths, so rounding
                // errors do not build up over the loop.
                const long long begin = samplesFor((repeat * track.length + note.step) * step);
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    // In a loop of 1000 samples, a note of 300 starting at 900 puts its last 200
                    // at 0 to 199. The modulo also covers tails longer than the whole loop.
                    mix[static_cast<std::size_t>((begin + static_cast<long long>(i)) % length)] += samples[i];
                }
            }
        }
    }
    return mix;
}

}  // namespace

std::vector<float> Synthesiser::render(const SoundRecipe& recipe) {
    const std::vector<double> mix = recipe.music ? renderMusic(recipe) : renderEffect(recipe);
    std::vector<float> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Voices are summed without being scaled down, so a loud mix is clipped here, after the
        // volume is applied.
        out[i] = static_cast<float>(std::clamp(mix[i] * recipe.volume, -1.0, 1.0));
    }
    return out;
}

}  // namespace quorvale::bake
