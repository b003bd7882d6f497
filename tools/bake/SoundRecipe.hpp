#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvale::bake {

// One sound recipe, content/sounds/<name>.json, read and checked. Two kinds:
//
// An effect: {"volume": 0.9, "layers": [layer, ...]}, each layer one voice with a pitch sweep:
//   {"wave": "sine",             sine, square, triangle, saw or noise
//    "pitch": 880 | [880, 440],  Hz; a pair sweeps from the first to the second (evenly in octaves).
//                                For noise it is the rate at which a new random value is drawn.
//    "start": 0,                 seconds from the start of the sound (default 0)
//    "duration": 0.2,            seconds the layer lasts, its release included
//    "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.1,   envelope (seconds; sustain 0..1)
//    "volume": 1,                0..1 (default 1)
//    "duty": 0.5,                share of each period a square wave is high (default 0.5)
//    "arpeggio": {"notes": [0, 4, 7], "step": 0.05},   semitones added in turn, each for step seconds
//    "vibrato": {"rate": 6, "depth": 0.3},             rate in Hz, depth in semitones
//    "tremolo": {"rate": 8, "depth": 0.5},             rate in Hz, depth 0..1 of the loudness
//    "lowpass": 2000 | [500, 6000],                    one-pole low-pass cutoff in Hz, or a sweep
//    "seed": 1}                  start of the noise generator (default 1)
//   The sound lasts until its last layer ends.
//
// A music loop: {"tempo": 72, "stepsPerBeat": 2, "volume": 0.8, "tracks": [track, ...]}. A track is a
//   voice as above without pitch, start, duration and arpeggio, plus "notes": a text of steps separated
//   by blanks: a note ("A3", "C#4", "Bb2"), "." for silence or "-" to hold the note before ("|" may
//   separate bars and counts for nothing). A note sounds from its step through its holds, then
//   releases; for a noise track the note's pitch is the rate of new random values. Each note starts its
//   waveform, vibrato and tremolo afresh. The loop is as long as the longest track; a shorter track repeats and must
//   divide it. Whatever rings past the end of the loop is carried round to its start, so the loop plays seamlessly.
struct SoundRecipe {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    struct Voice {
        Wave wave = Wave::Sine;
        double volume = 1;
        double attack = 0, decay = 0, sustain = 1, release = 0;
        double duty = 0.5;
        double vibratoRate = 0, vibratoDepth = 0;
        double tremoloRate = 0, tremoloDepth = 0;
        double lowpassStart = 0, lowpassEnd = 0;  // 0: no filter
        unsigned seed = 1;
    };
    struct Layer {
        Voice voice;
        double pitchStart = 440, pitchEnd = 440;
        double start = 0, duration = 0;
        std::vector<double> arpeggio;  // semitones
        double arpeggioStep = 0;
    };
    struct Note {
        int step = 0;
        int steps = 1;
        double frequency = 0;
    };
    struct Track {
        Voice voice;
        int length = 0;  // steps
        std::vector<Note> notes;
    };

    bool music = false;
    double volume = 1;
    std::vector<Layer> layers;  // an effect's
    double tempo = 0;           // beats per minute
    int stepsPerBeat = 1;
    int loopSteps = 0;
    std::vector<Track> tracks;  // a music loop's

    // Reads and checks a recipe; throws BakeError naming the file and the fault.
    static SoundRecipe read(const std::filesystem::path& path);

    // Length of the sound in seconds: for an effect its last layer's end, for music one loop.
    double seconds() const;
    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
};

}  // namespace quorvale::bake
