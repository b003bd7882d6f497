// The sounds list and the synthesised sounds: every listed sound exists as a WAV of its recipe's length,
// music loops join seamlessly, and the synthesiser plays the pitches and lengths a recipe asks for.
#include <cmath>

#include "BakeSupport.hpp"

namespace {

using namespace bake_test;

// Samples are kept as signed 16-bit values. valid starts out false, so each early return in
// readWav reports a malformed file. Some tests build a Wav from a slice of samples by listing the
// members in order, so the order of the fields matters.
struct Wav {
    bool valid = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads count bytes, at most 4, with the least significant first, by starting at the last byte and
// shifting: the bytes 0x22 0x56 give 0x5622, which is 22050. The cast to an unsigned byte matters
// where char is signed, since 0xff would otherwise fill the upper bits. The caller must make sure
// the bytes are there.
std::uint32_t little(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// A RIFF WAVE file's format and samples (16-bit only); valid is false for anything malformed.
Wav readWav(const std::string& bytes) {
    Wav wav;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
    // The size in the header counts everything after its own first 8 bytes, so a file that was cut
    // short or has extra bytes at the end is refused.
    if (little(bytes, 4, 4) != bytes.size() - 8) return wav;
    bool haveFormat = false, haveData = false;
    // Walks the chunks, each a 4-byte name and a 4-byte size followed by its content. Names other
    // than the two below are skipped.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = little(bytes, at + 4, 4);
        // A chunk that claims more bytes than the file has left ends the reading with valid still
        // false, before its content is touched.
        if (at + 8 + size > bytes.size()) return wav;
        if (id == "fmt " && size >= 16) {
            wav.format = int(little(bytes, at + 8, 2));
            wav.channels = int(little(bytes, at + 10, 2));
            wav.rate = int(little(bytes, at + 12, 4));
            wav.bits = int(little(bytes, at + 22, 2));
            // The stated bytes per second must agree with the other fields: 22050 samples of one
            // 16-bit channel give 44100.
            haveFormat = little(bytes, at + 16, 4) == std::uint32_t(wav.rate * wav.channels * wav.bits / 8);
        } else if (id == "data" && size % 2 == 0) {
            for (std::size_t i = 0; i < size; i += 2) wav.samples.push_back(std::int16_t(little(bytes, at + 8 + i, 2)));
            haveData = true;
        }
        // Chunks start at even offsets, and the padding byte after odd-sized content is not
        // counted in its size.
        at += 8 + size + (size & 1);
    }
    // The sample width is checked only at the end, so the format and data chunks may come in
    // either order.
    wav.valid = haveFormat && haveData && wav.bits == 16;
    return wav;
}

// The length a recipe asks for, in samples at 22050 Hz.
long long expectedSamples(const nlohmann::json& recipe) {
    // A recipe with a tempo is music, measured in steps; one without is an effect, measured by its
    // layers.
    double seconds = 0;
    if (recipe.contains("tempo")) {
        // The longest track sets the length of the loop. Bars written as "|" only divide the notes
        // for the reader and do not count as steps.
        int steps = 0;
        for (const auto& track : recipe["tracks"]) {
            std::istringstream notes(track["notes"].get<std::string>());
            std::string token;
            int count = 0;
            while (notes >> token) count += token != "|";
            steps = std::max(steps, count);
        }
        // A beat lasts 60 / tempo seconds and is divided into stepsPerBeat steps. Four steps at
        // tempo 60 with one step per beat make 4 seconds, or 88200 samples. A note's release adds
        // nothing, because its tail wraps round to the start of the loop.
        seconds = steps * 60.0 / recipe["tempo"].get<double>() / recipe.value("stepsPerBeat", 1);
    } else {
        // An effect ends with the layer that ends last. The release lies within the duration: a
        // start of 0.25 and a duration of 0.1 give 0.35 seconds whatever the release is.
        for (const auto& layer : recipe["layers"])
            seconds = std::max(seconds, layer.value("start", 0.0) + layer["duration"].get<double>());
    }
    return std::llround(seconds * 22050);
}

// The largest distance from zero, from 0 for no samples up to 32768, which needs an int because
// the negative of -32768 does not fit in 16 bits.
int peak(const Wav& wav) {
    int result = 0;
    for (std::int16_t s : wav.samples) result = std::max(result, std::abs(int(s)));
    return result;
}

// A loop joins seamlessly when the step from its last sample to its first is no larger than the steps
// between neighbouring samples on either side of the join (a cut-off tail or a restarted note would
// show as one jump far larger than its neighbours).
void expectSeamless(const Wav& wav) {
    const auto& s = wav.samples;
    // Enough samples for the 99 steps examined at each end to stay in range and apart from each
    // other. A failure here leaves only this function, not the test that called it.
    ASSERT_GT(s.size(), 400u);
    int neighbours = 0;
    for (std::size_t i = 1; i < 100; ++i) {
        neighbours = std::max(neighbours, std::abs(s[i] - s[i - 1]));
        neighbours = std::max(neighbours, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
    }
    // The fixed 200 allows for very quiet joins, where the neighbouring steps are close to zero.
    // With neighbours of up to 1000 the join may jump by 1700.
    EXPECT_LE(std::abs(s.front() - s.back()), 1.5 * neighbours + 200)
        << "first " << s.front() << ", last " << s.back() << ", steps around the join up to " << neighbours;
}

// One entry of the sounds list. preload is the number of the pack, and type 1 marks music, which
// loops. The defaults are those soundsList uses for an absent attribute.
struct Listed {
    std::string name;
    int preload = 0, type = 0;
    double volume = 1;
};

// Returns a value, so it can only use the EXPECT checks, which do not stop it. A list that fails
// to load is recorded as a failure and comes back empty.
std::vector<Listed> soundsList(const fs::path& path) {
    std::vector<Listed> sounds;
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    for (const auto& sound : document.document_element().children("sound")) {
        const std::string file = sound.attribute("path").as_string();
        sounds.push_back({fs::path(file).stem().string(), sound.attribute("preload").as_int(0),
                          sound.attribute("type").as_int(0), sound.attribute("volume").as_double(1)});
        // Rebuilding the path from the bare name refuses any other folder or extension, so the
        // name alone is enough to find the recipe and the baked file.
        EXPECT_EQ(file, "assets/sounds/" + sounds.back().name + ".wav");
    }
    return sounds;
}

TEST_F(BakeOurContent, SoundsListHoldsTheGamesSoundsWithTheirPacksTypesAndVolumes) {
    const std::vector<Listed> listed = soundsList(kContent / "config/sounds.xml");
    std::map<std::string, Listed> byName;
    // emplace refuses a name that is already present, which is how duplicates are found; the first
    // entry is the one kept.
    for (const Listed& sound : listed) EXPECT_TRUE(byName.emplace(sound.name, sound).second) << sound.name << " twice";
    // Name, pack, type and volume of the sounds that must be listed. The list may hold more, since
    // only these names are looked up.
    const std::vector<Listed> required = {
        {"inGameMusicBasic", 1, 1, 1},
        {"LevelSelectMusic", 1, 1, 0.8},
        {"btn_click", 1, 0, 1},
        {"error_sound", 1, 0, 1},
        {"gestureMoveSwipe1", 1, 0, 1},
        {"gestureMoveSwipe2", 1, 0, 1},
        {"gestureMoveSwipe3", 1, 0, 1},
        {"bbbanzai", 1, 0, 1},
        {"startBanzaiVO", 1, 0, 1},
        {"breakOutOfCage", 1, 0, 0.8},
        {"itemBuy", 1, 0, 1},
        {"itemCancel", 1, 0, 1},
        {"itemSelect", 1, 0, 1},
        {"storeBuyButton", 1, 0, 1},
        {"sorryNotEnoughMoney", 1, 0, 1},
        {"messageWindowOpen", 1, 0, 1},
        {"messageWindowClose", 1, 0, 1},
        {"dailyreward", 1, 0, 1},
        {"levelChainBreak", 1, 0, 1},
        {"optionsScrollOpen", 2, 0, 1},
        {"optionsScrollClose", 2, 0, 1},
        {"ragePanelTransitionIn", 2, 0, 1},
        {"ragePanelTransitionOut", 2, 0, 1},
        {"ragePanelFallIn", 2, 0, 1},
        {"ragePanelBreakRage", 2, 0, 1},
        {"ragePanelChargeDown", 2, 0, 1},
        {"ragePanelChargeUp", 2, 0, 1},
        {"ragePanelBuyButton", 2, 0, 1},
        {"ragePanelUnlockPower", 2, 0, 1},
        {"ragePanelEarnPower", 2, 0, 1},
        {"ragePanelFlameUp", 2, 0, 1},
        {"intenseMusicWhenHoldingSword", 2, 1, 1},
        {"gainStar1", 2, 0, 1},
        {"gainStar2", 2, 0, 1},
        {"gainStar3", 2, 0, 1},
        {"flaming_chainsaw_hit", 2, 0, 0.8},
        {"flaming_fire_knuckle", 2, 1, 0.8},
        {"flaming_fire_knuckle_hit", 2, 0, 0.8},
        {"laser_beam_sword", 2, 1, 0.8},
        {"laser_beam_sword_hit", 2, 0, 0.8},
        {"monsterAmbient_1", 2, 1, 1},
        {"monsterAmbient_2", 2, 1, 1},
        {"monsterAmbient_3", 2, 1, 1},
        {"monsterAmbient_4", 2, 1, 1},
        {"monsterAmbient_5", 2, 1, 1},
        {"monsterAmbient_6", 2, 1, 1},
        {"doorUnlockedSound", 3, 0, 1},
        {"downStrikeSound", 3, 0, 1},
        // Loops the game keeps playing until it stops them must be music, which loops by default.
        {"flaming_chainsaw", 2, 1, 0.8},
    };
    for (const Listed& want : required) {
        SCOPED_TRACE(want.name);
        // Stops the test before at() would throw for a missing name.
        ASSERT_TRUE(byName.count(want.name));
        const Listed& got = byName.at(want.name);
        EXPECT_EQ(got.preload, want.preload);
        EXPECT_EQ(got.type, want.type);
        EXPECT_DOUBLE_EQ(got.volume, want.volume);
    }
}

TEST_F(BakeOurContent, EveryListedSoundIsAWavOfItsRecipesLength) {
    const std::vector<Listed> listed = soundsList(kContent / "config/sounds.xml");
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(listed.empty());
    int packOne = 0;
    for (const Listed& sound : listed) {
        SCOPED_TRACE(sound.name);
        packOne += sound.preload == 1;
        const fs::path recipePath = kContent / "sounds" / (sound.name + ".json");
        ASSERT_TRUE(fs::exists(recipePath)) << "no recipe";
        const Wav wav = readWav(readFile(out() / "assets/sounds" / (sound.name + ".wav")));
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.format, 1) << "PCM";
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 22050);
        const auto recipe = nlohmann::json::parse(readFile(recipePath));
        // The count must match to the sample, so the synthesiser has to round the length just as
        // expectedSamples does.
        EXPECT_EQ(static_cast<long long>(wav.samples.size()), expectedSamples(recipe));
        EXPECT_GT(peak(wav), 3000) << "hardly audible";
        EXPECT_EQ(recipe.contains("tempo"), sound.type == 1) << "music (type 1) loops and is written as a loop";
    }
    // The table of required sounds has 19 entries in pack 1, so the list cannot have fewer.
    EXPECT_GE(packOne, 19);
}

TEST_F(BakeOurContent, MusicLoopsEndWhereTheyStart) {
    for (const Listed& sound : soundsList(kContent / "config/sounds.xml")) {
        if (sound.type != 1) continue;
        SCOPED_TRACE(sound.name);
        const Wav wav = readWav(readFile(out() / "assets/sounds" / (sound.name + ".wav")));
        ASSERT_TRUE(wav.valid);
        ASSERT_GT(wav.samples.size(), 22050u) << "a loop of at least a second";
        expectSeamless(wav);
    }
}

// Zero crossings per second, over samples [from, to), halved: the pitch of a plain tone.
double pitchOf(const Wav& wav, std::size_t from, std::size_t to) {
    // A tone crosses zero twice in each cycle, hence the halving. Over half a second 441 Hz gives
    // about 441 crossings, and 441 / 2 / 0.5 is 441 again. One crossing more or less shifts that
    // result by 1 Hz, but by 5 Hz over a tenth of a second, so short windows need wider
    // tolerances. The range must not be empty or reach past the samples.
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += (wav.samples[i - 1] < 0) != (wav.samples[i] < 0);
    return crossings / 2.0 / (double(to - from) / wav.rate);
}

TEST_F(BakeMadeUpContent, EffectsPlayTheirPitchesForTheirLength) {
    put("sounds/tone.json", R"({"layers": [{"wave": "sine", "pitch": 441, "duration": 0.5, "volume": 0.8}]})");
    put("sounds/sweep.json",
        R"({"layers": [{"wave": "triangle", "pitch": [200, 800], "duration": 1.0, "volume": 0.8}]})");
    // The layer starts at 0.25 × 22050 = 5512.5, so the first 5512 samples lie wholly before it
    // and must be silent.
    put("sounds/late.json",
        R"({"layers": [{"wave": "square", "pitch": 300, "start": 0.25, "duration": 0.1, "release": 0.05}]})");
    put("sounds/arpeggio.json",
        R"({"layers": [{"wave": "sine", "pitch": 400, "duration": 0.4, "arpeggio": {"notes": [0, 12], "step": 0.2}}]})");
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;

    const Wav tone = readWav(readFile(out() / "assets/sounds/tone.wav"));
    ASSERT_TRUE(tone.valid);
    EXPECT_EQ(tone.samples.size(), 11025u);
    EXPECT_NEAR(pitchOf(tone, 0, tone.samples.size()), 441, 6);
    EXPECT_NEAR(peak(tone), 0.8 * 32767, 100);  // the crest falls between samples

    const Wav sweep = readWav(readFile(out() / "assets/sounds/sweep.wav"));
    ASSERT_TRUE(sweep.valid);
    // The expected values fit a sweep that rises by equal ratios: the middle of the first tenth is
    // 200 × 4^0.05, about 214, and that of the last about 746. The tolerances also admit an even
    // rise, which would give 230 and 770.
    EXPECT_NEAR(pitchOf(sweep, 0, 2205), 215, 20);       // first tenth: a little above 200
    EXPECT_NEAR(pitchOf(sweep, 19845, 22050), 745, 40);  // last tenth: nearly 800

    const Wav late = readWav(readFile(out() / "assets/sounds/late.wav"));
    ASSERT_TRUE(late.valid);
    EXPECT_EQ(late.samples.size(), std::size_t(std::llround(0.35 * 22050)));
    EXPECT_EQ(peak(Wav{true, 1, 1, 22050, 16, {late.samples.begin(), late.samples.begin() + 5512}}), 0)
        << "silent before the layer starts";
    EXPECT_LT(std::abs(late.samples.back()), 500) << "released by the end";

    const Wav arpeggio = readWav(readFile(out() / "assets/sounds/arpeggio.wav"));
    ASSERT_TRUE(arpeggio.valid);
    // Each arpeggio step of 0.2 seconds is 4410 samples. The notes are semitones above the pitch,
    // so 12 is an octave and doubles 400 to 800.
    EXPECT_NEAR(pitchOf(arpeggio, 0, 4410), 400, 10);
    EXPECT_NEAR(pitchOf(arpeggio, 4410, 8820), 800, 15);
}

TEST_F(BakeMadeUpContent, MusicTailsAreCarriedRoundToTheLoopStart) {
    // One beat at 60 a minute per step: a 4-second loop whose last note rings on for a second.
    put("sounds/loop.json", R"({"tempo": 60, "tracks": [
        {"wave": "sine", "release": 1.0, "notes": ". . . A3"},
        {"wave": "triangle", "volume": 0.5, "notes": "E2 - . ."}]})");
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    const Wav loop = readWav(readFile(out() / "assets/sounds/loop.wav"));
    ASSERT_TRUE(loop.valid);
    // Four steps of a second each: the A3's release of one second must not lengthen the loop.
    ASSERT_EQ(loop.samples.size(), 4u * 22050);
    // The held A3 is at full strength at the end of the loop and goes on sounding at its start.
    EXPECT_GT(peak(Wav{true, 1, 1, 22050, 16, {loop.samples.end() - 200, loop.samples.end()}}), 25000);
    // The A3's track has a rest here and the E2 starts at volume 0.5, yet the peak must exceed
    // half of full scale, which calls for the A3's tail to be mixed in.
    EXPECT_GT(peak(Wav{true, 1, 1, 22050, 16, {loop.samples.begin(), loop.samples.begin() + 200}}), 20000);
    expectSeamless(loop);
    // Half-way through the second step the E2 sounds alone (with the A3's tail long gone).
    EXPECT_NEAR(pitchOf(loop, 22050, 44100), 82.4, 3);
}

TEST_F(BakeMadeUpContent, NoiseComesFromItsSeed) {
    // SEED is a placeholder, so this is not valid JSON until withSeed has put a number in its
    // place.
    const std::string noise = R"({"layers": [{"wave": "noise", "pitch": 22050, "duration": 0.2, "seed": SEED}]})";
    // Each call works on its own copy, so the placeholder is still there for the next one.
    auto withSeed = [&](const char* seed) {
        std::string text = noise;
        return text.replace(text.find("SEED"), 4, seed);
    };
    put("sounds/a.json", withSeed("7"));
    // The same seed under another file name shows that the noise depends on the recipe and not on
    // the name.
    put("sounds/b.json", withSeed("7"));
    put("sounds/c.json", withSeed("8"));
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string a = readFile(out() / "assets/sounds/a.wav");
    EXPECT_TRUE(a == readFile(out() / "assets/sounds/b.wav"));
    EXPECT_FALSE(a == readFile(out() / "assets/sounds/c.wav"));
    // Two silent files would also be equal, so the noise must be loud as well. A file with no
    // readable samples has a peak of 0 and fails here too.
    EXPECT_GT(peak(readWav(a)), 20000);
}

}  // namespace
