/*
 * Turns a JSON sound recipe into a checked SoundRecipe, or throws a BakeError whose text starts
 * with the path and narrows down to the track or layer and the setting. SoundRecipe::read decides
 * between music and effect, then hands each list entry to track or layer, which both refuse
 * unknown keys and let voice read what they share. The range checks matter beyond this code: the
 * synthesiser divides by durations, steps and pitches without testing them again.
 */
#include "SoundRecipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BakeError.hpp"
#include "Source.hpp"

namespace quorvale::bake {

namespace {

using json = nlohmann::json;

// Longest sound accepted, in seconds; it also bounds each envelope time, layer start and arpeggio
// step.
constexpr double kMaxSeconds = 120;
// Upper limit in Hz for layer pitches and low-pass cutoffs. It equals Synthesiser::kSampleRate, so
// noise at this pitch takes a new value for each sample.
constexpr double kHighestPitch = 22050;

// Tests that the value is an object before anything looks up keys in it. Refusing unknown keys
// keeps a misspelt optional setting from quietly falling back to its default.
void allowOnly(const json& object, const std::vector<std::string>& allowed, const std::string& where) {
    if (!object.is_object()) throw BakeError(where + " must be a JSON object");
    for (const auto& item : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            throw BakeError(where + ": unknown setting \"" + item.key() + "\"");
        }
    }
}

// Returns the fallback as it stands when the key is absent, without holding it to low and high.
// That is why a required setting can pass a fallback of 0 that lies outside its own range.
double number(const json& object, const char* key, double fallback, double low, double high, const std::string& where,
              bool required = false) {
    if (!object.contains(key)) {
        if (required) throw BakeError(where + ": \"" + key + "\" is missing");
        return fallback;
    }
    const json& value = object[key];
    // The type is tested first because get<double>() throws a JSON exception on a text or list,
    // which would carry no path. Both ends of the range are allowed.
    if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high)) {
        std::ostringstream text;
        text << where << ": \"" << key << "\" must be a number from " << low << " to " << high;
        throw BakeError(text.str());
    }
    return value.get<double>();
}

// A number, or a pair [from, to] for a sweep.
void sweep(const json& object, const char* key, double low, double high, double& from, double& to,
           const std::string& where) {
    // The key must exist: operator[] on a const JSON object has no defined result for a missing
    // key, so callers test contains first.
    const json& value = object[key];
    if (value.is_array()) {
        if (value.size() != 2) throw BakeError(where + ": \"" + key + "\" must be a number or a pair");
        // The pair is rewrapped as an object so that number can check each end by name; [880, 440]
        // becomes from 880 and to 440.
        const json pair = {{"from", value[0]}, {"to", value[1]}};
        from = number(pair, "from", 0, low, high, where + ": \"" + key + "\"");
        to = number(pair, "to", 0, low, high, where + ": \"" + key + "\"");
    } else {
        from = to = number(object, key, 0, low, high, where);
    }
}

SoundRecipe::Wave wave(const json& object, const std::string& where) {
    if (!object.contains("wave")) throw BakeError(where + ": \"wave\" is missing");
    const json& value = object["wave"];
    // Anything but a text becomes an empty name, matches no wave and ends at the same error as a
    // wrong name.
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name == "sine") return SoundRecipe::Wave::Sine;
    if (name == "square") return SoundRecipe::Wave::Square;
    if (name == "triangle") return SoundRecipe::Wave::Triangle;
    if (name == "saw") return SoundRecipe::Wave::Saw;
    if (name == "noise") return SoundRecipe::Wave::Noise;
    throw BakeError(where + ": \"wave\" must be sine, square, triangle, saw or noise");
}

void modulation(const json& object, const char* key, double maxDepth, double& rate, double& depth,
                const std::string& where) {
    // Without the key, rate and depth keep the zeros of Voice, and a depth of 0 turns the effect
    // off. Once the key is given, both settings are required.
    if (!object.contains(key)) return;
    const std::string inner = where + ": \"" + key + "\"";
    allowOnly(object[key], {"rate", "depth"}, inner);
    rate = number(object[key], "rate", 0, 0, 100, inner, true);
    depth = number(object[key], "depth", 0, 0, maxDepth, inner, true);
}

// Reads the settings that tracks and layers have in common. It does not look for unknown keys, so
// the caller must run allowOnly first with its own list.
SoundRecipe::Voice voice(const json& object, const std::string& where) {
    SoundRecipe::Voice v;
    v.wave = wave(object, where);
    v.volume = number(object, "volume", 1, 0, 1, where);
    v.attack = number(object, "attack", 0, 0, kMaxSeconds, where);
    v.decay = number(object, "decay", 0, 0, kMaxSeconds, where);
    v.sustain = number(object, "sustain", 1, 0, 1, where);
    v.release = number(object, "release", 0, 0, kMaxSeconds, where);
    // The limits stop short of 0 and 1 so that a square wave has both a high and a low part.
    v.duty = number(object, "duty", 0.5, 0.01, 0.99, where);
    // Depth may reach 12 semitones, one octave up and down. The tremolo limit of 1 below keeps the
    // loudness from turning negative.
    modulation(object, "vibrato", 12, v.vibratoRate, v.vibratoDepth, where);
    modulation(object, "tremolo", 1, v.tremoloRate, v.tremoloDepth, where);
    // The lower limit of 10 Hz keeps a given cutoff apart from 0, which stands for no filter, and
    // keeps the sweep from dividing by zero.
    if (object.contains("lowpass")) sweep(object, "lowpass", 10, kHighestPitch, v.lowpassStart, v.lowpassEnd, where);
    // The largest 32-bit value is exact in a double, so the range check makes the cast fit. A
    // fraction is cut off.
    v.seed = static_cast<unsigned>(number(object, "seed", 1, 1, 4294967295.0, where));
    return v;
}

// "C4" -> 261.63 Hz (A4 = 440 Hz, equal temperament); false when text is not a note.
bool noteFrequency(const std::string& text, double& frequency) {
    // Semitones above C within an octave, indexed by letter from A, so A is 9 and C is 0.
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
    int semitone = semitones[text[0] - 'A'];
    std::size_t at = 1;
    if (text[at] == '#')
        ++semitone, ++at;
    else if (text[at] == 'b')
        --semitone, ++at;
    // Exactly one digit must remain, which limits octaves to 0 to 9. "C#" stops here because at
    // has reached the end, where text[at] is a null character and the length test fails first.
    if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    const int octave = text[at] - '0';
    // C4 gives 12 * 5 + 0 = 60, nine semitones below A4 at 69. A flat may go below its octave: Cb4
    // gives 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

SoundRecipe::Track track(const json& object, const std::string& where) {
    allowOnly(object,
              {"wave", "volume", "attack", "decay", "sustain", "release", "duty", "vibrato", "tremolo", "lowpass",
               "seed", "notes"},
              where);
    SoundRecipe::Track t;
    t.voice = voice(object, where);
    if (!object.contains("notes") || !object["notes"].is_string()) {
        throw BakeError(where + ": \"notes\" must be a text of steps");
    }
    std::istringstream steps(object["notes"].get<std::string>());
    std::string token;
    // True while the last counted step belongs to a note. A "." clears it, so "A3 . -" is refused
    // instead of stretching A3 across the silence.
    bool holding = false;
    while (steps >> token) {
        // Skipped before the count below, so bar marks change neither the length nor the position
        // of a note.
        if (token == "|") continue;
        if (token == ".") {
            holding = false;
        } else if (token == "-") {
            if (!holding) throw BakeError(where + ": \"-\" at step " + std::to_string(t.length) + " holds no note");
            ++t.notes.back().steps;
        } else {
            double frequency = 0;
            if (!noteFrequency(token, frequency)) {
                throw BakeError(where + ": \"" + token + "\" is not a note (such as A3, C#4 or Bb2), \".\" or \"-\"");
            }
            // A note starts one step long and each "-" adds one. "A3 - . C4" gives A3 at step 0
            // for 2 steps and C4 at step 3 for 1, with a length of 4.
            t.notes.push_back({t.length, 1, frequency});
            holding = true;
        }
        ++t.length;
    }
    // A text of blanks or bars alone ends here. The loop check in read and the renderer both
    // divide by this length, so it must not be 0.
    if (t.length == 0) throw BakeError(where + ": \"notes\" has no steps");
    return t;
}

SoundRecipe::Layer layer(const json& object, const std::string& where) {
    allowOnly(object,
              {"wave", "pitch", "start", "duration", "attack", "decay", "sustain", "release", "volume", "duty",
               "arpeggio", "vibrato", "tremolo", "lowpass", "seed"},
              where);
    SoundRecipe::Layer l;
    l.voice = voice(object, where);
    if (!object.contains("pitch")) throw BakeError(where + ": \"pitch\" is missing");
    sweep(object, "pitch", 1, kHighestPitch, l.pitchStart, l.pitchEnd, where);
    l.start = number(object, "start", 0, 0, kMaxSeconds, where);
    // The lower limit keeps the duration above zero, as the pitch sweep divides by it.
    l.duration = number(object, "duration", 0, 0.001, kMaxSeconds, where, true);
    if (l.start + l.duration > kMaxSeconds)
        throw BakeError(where + ": the layer ends after " + std::to_string(int(kMaxSeconds)) + " s");
    // The release lies inside the duration, and the renderer takes duration minus release as the
    // gate. A longer release would make that negative.
    if (l.voice.release > l.duration) throw BakeError(where + ": \"release\" is longer than \"duration\"");
    if (object.contains("arpeggio")) {
        const std::string inner = where + ": \"arpeggio\"";
        const json& arpeggio = object["arpeggio"];
        allowOnly(arpeggio, {"notes", "step"}, inner);
        if (!arpeggio.contains("notes") || !arpeggio["notes"].is_array() || arpeggio["notes"].empty()) {
            throw BakeError(inner + ": \"notes\" must be a list of semitones");
        }
        for (const json& semitone : arpeggio["notes"]) {
            if (!semitone.is_number() || std::abs(semitone.get<double>()) > 48) {
                throw BakeError(inner + ": \"notes\" must hold semitones from -48 to 48");
            }
            l.arpeggio.push_back(semitone.get<double>());
        }
        // Required and above zero, because the renderer divides the time by it to find the current
        // semitone.
        l.arpeggioStep = number(arpeggio, "step", 0, 0.001, kMaxSeconds, inner, true);
    }
    return l;
}

}  // namespace

SoundRecipe SoundRecipe::read(const std::filesystem::path& path) {
    const std::string where = path.string();
    SoundRecipe recipe;
    nlohmann::json probe;
    try {
        // This first parse only tells the two kinds apart, since the list of allowed keys depends
        // on the kind. The file is then read again through readJsonObject.
        probe = nlohmann::json::parse(Source::read(path));
    } catch (const nlohmann::json::exception& e) {
        throw BakeError(where + ": not valid JSON: " + e.what());
    }
    // The presence of "tempo" alone decides. A file with "tracks" but no "tempo" counts as an
    // effect and is refused for the unknown setting "tracks".
    recipe.music = probe.is_object() && probe.contains("tempo");
    const json settings = recipe.music ? Source::readJsonObject(path, {"tempo", "stepsPerBeat", "volume", "tracks"})
                                       : Source::readJsonObject(path, {"volume", "layers"});
    recipe.volume = number(settings, "volume", 1, 0, 1, where);
    if (recipe.music) {
        recipe.tempo = number(settings, "tempo", 0, 20, 400, where, true);
        recipe.stepsPerBeat = static_cast<int>(number(settings, "stepsPerBeat", 1, 1, 16, where));
        // Tested on the JSON value because the cast above has already cut off any fraction. A
        // value written as 2.0 is refused too.
        if (settings.contains("stepsPerBeat") && !settings["stepsPerBeat"].is_number_integer()) {
            throw BakeError(where + ": \"stepsPerBeat\" must be a whole number");
        }
        if (!settings.contains("tracks") || !settings["tracks"].is_array() || settings["tracks"].empty()) {
            throw BakeError(where + ": \"tracks\" must be a list of tracks");
        }
        for (std::size_t i = 0; i < settings["tracks"].size(); ++i) {
            recipe.tracks.push_back(track(settings["tracks"][i], where + ": track " + std::to_string(i + 1)));
            recipe.loopSteps = std::max(recipe.loopSteps, recipe.tracks.back().length);
        }
        // Needs the final loopSteps, hence a second pass. The renderer repeats a track loopSteps /
        // length times in whole numbers: 8 steps fit twice into 16, while 12 would leave 4 steps
        // silent.
        for (std::size_t i = 0; i < recipe.tracks.size(); ++i) {
            if (recipe.loopSteps % recipe.tracks[i].length != 0) {
                throw BakeError(where + ": track " + std::to_string(i + 1) + " has " +
                                std::to_string(recipe.tracks[i].length) + " steps, which do not divide the loop's " +
                                std::to_string(recipe.loopSteps));
            }
        }
        // Can be asked only now, as seconds() uses tempo, stepsPerBeat and loopSteps. At tempo 72
        // with 2 steps per beat a step lasts 0.4167 s, so 16 steps take 6.67 s.
        if (recipe.seconds() > kMaxSeconds) throw BakeError(where + ": the loop is longer than 120 s");
    } else {
        if (!settings.contains("layers") || !settings["layers"].is_array() || settings["layers"].empty()) {
            throw BakeError(where +
                            ": \"layers\" must be a list of layers (or give \"tempo\" and \"tracks\" for music)");
        }
        for (std::size_t i = 0; i < settings["layers"].size(); ++i) {
            recipe.layers.push_back(layer(settings["layers"][i], where + ": layer " + std::to_string(i + 1)));
        }
    }
    return recipe;
}

// The layers may come in any order, so the latest end is searched for; without layers an effect
// lasts 0 s.
double SoundRecipe::seconds() const {
    if (music) return loopSteps * stepSeconds();
    double end = 0;
    for (const Layer& l : layers) end = std::max(end, l.start + l.duration);
    return end;
}

}  // namespace quorvale::bake
