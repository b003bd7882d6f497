/*
 * Checks loading, playing, volume, pausing and channel reuse in the sound manager and its clips.
 * Tests usually call initialize(), play a sound by name, advance the manual clock and then compare
 * the channel handle, the clip's channel count and the backend's busy count, which have to agree.
 * Expected times follow from the lengths of the test sounds: btn_click lasts 100 ms and
 * inGameMusicBasic 1000 ms. Handles are shared pointers, and a clip does not reuse a channel whose
 * handle somebody still holds, so how long a test keeps one is part of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/assets/AssetTestSupport.hpp"
#include "app/sound/SoundTestFixture.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/utils/Utils.hpp"

namespace quorvale::test {
namespace {

using platform::AudioBackend;

// ---- the sounds list and the start-up load

TEST_F(SoundTest, StartUpLoadsPackOneReportsProgressThenInitializes) {
    std::vector<std::string> seen;
    std::vector<double> ratios;
    // Sampled inside the handler, which shows that the sounds are registered by the time the event
    // is sent; -1 would mean that no event came.
    int registeredAtInit = -1;
    sounds->addEventListener(SoundManagerEvent::LOADING_PROGRESS, this, [&](platform::Event& e) {
        seen.push_back(e.type());
        ratios.push_back(e.dataAs<SoundLoadingProgressData>()->ratio);
    });
    sounds->addEventListener(SoundManagerEvent::INITIALIZED, this, [&](platform::Event& e) {
        seen.push_back(e.type());
        registeredAtInit = sounds->getNumSounds();
    });
    ASSERT_TRUE(list.load_string(kSoundsList));
    pugi::xml_node root = list.document_element();
    sounds->initialize(&root);
    EXPECT_TRUE(seen.empty()) << "the start-up sounds load on later loop turns";
    runtime.advance(100);

    // At least two reports means progress is told along the way and not just at the end. The sort
    // check accepts repeated values.
    ASSERT_GE(ratios.size(), 2u);
    EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
    EXPECT_DOUBLE_EQ(ratios.back(), 1.0);
    EXPECT_EQ(seen.back(), SoundManagerEvent::INITIALIZED);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), SoundManagerEvent::INITIALIZED), 1);
    // Exactly the four sounds of preload 1, with their settings from the list.
    EXPECT_EQ(registeredAtInit, 4);
    EXPECT_EQ(sounds->getNumSounds(SoundDefines::TYPE_MUSIC), 2);
    EXPECT_EQ(sounds->getNumSounds(SoundDefines::TYPE_SFX), 1);
    EXPECT_EQ(sounds->getNumSounds(SoundDefines::TYPE_VOICEOVER), 1);
    EXPECT_DOUBLE_EQ(clip("LevelSelectMusic")->volume(), 0.8);
    EXPECT_EQ(clip("startBanzaiVO")->type(), SoundDefines::TYPE_VOICEOVER);
    EXPECT_EQ(assets.requested.size(), 4u);
    EXPECT_EQ(sounds->getSound("ragePanelFallIn"), nullptr);
    EXPECT_EQ(sounds->getSound("pullSwitch"), nullptr);
}

// Covers an empty list, a list whose one sound belongs to another pack, and no list. The runtime
// is not advanced, so both events must come from inside initialize(), progress 1 first.
TEST_F(SoundTest, StartUpWithNothingToLoadAnswersBeforeReturning) {
    const char* lists[] = {"<sounds/>", "<sounds><sound path=\"a/x.wav\" preload=\"2\"/></sounds>"};
    for (const char* xml : lists) {
        SoundManager manager(audio, &assets, &storage, &runtime);
        std::vector<std::string> seen;
        manager.addEventListener(SoundManagerEvent::LOADING_PROGRESS, this, [&](platform::Event& e) {
            EXPECT_DOUBLE_EQ(e.dataAs<SoundLoadingProgressData>()->ratio, 1.0);
            seen.push_back(e.type());
        });
        manager.addEventListener(SoundManagerEvent::INITIALIZED, this,
                                 [&](platform::Event& e) { seen.push_back(e.type()); });
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml));
        pugi::xml_node root = doc.document_element();
        manager.initialize(&root);
        EXPECT_EQ(seen, (std::vector<std::string>{SoundManagerEvent::LOADING_PROGRESS, SoundManagerEvent::INITIALIZED}))
            << xml;
    }
    // No list at all.
    SoundManager manager(audio, &assets, &storage, &runtime);
    int initialized = 0;
    manager.addEventListener(SoundManagerEvent::INITIALIZED, this, [&](platform::Event&) { ++initialized; });
    manager.initialize();
    EXPECT_EQ(initialized, 1);
}

TEST_F(SoundTest, ListAttributesAndTheBaseNameRule) {
    // Volumes are brought into 0 to 1, so 1.5 becomes 1 and -2 becomes 0, and one that is not a
    // number counts as 1. The unknown type 7 becomes 0. Where d is listed twice the second entry
    // replaces the first whole: it names no type, so d ends with type 0 and not the earlier 1. An
    // entry without a path is passed over.
    initialize(R"(<sounds>
      <sound path="assets/sounds/btn_click.mp3" preload="5" volume="0.3"/>
      <sound path="assets/sounds/a.wav" preload="4" volume="1.5"/>
      <sound path="assets/sounds/b.wav" preload="4" volume="-2" type="7"/>
      <sound path="assets/sounds/c.wav" preload="4" type="2" volume="x"/>
      <sound path="assets/sounds/d.wav" preload="4" type="1"/>
      <sound path="assets/sounds/d.wav" preload="4" volume=".25"/>
      <sound preload="4"/>
    </sounds>)");
    struct Case {
        const char* name;
        int type;
        double volume;
    };
    for (const Case& c :
         {Case{"btn_click", 0, 0.3}, Case{"a", 0, 1.0}, Case{"b", 0, 0.0}, Case{"c", 2, 1.0}, Case{"d", 0, 0.25}}) {
        const SoundClipParams* params = sounds->listedParams(c.name);
        ASSERT_NE(params, nullptr) << c.name;
        EXPECT_EQ(params->type, c.type) << c.name;
        EXPECT_DOUBLE_EQ(params->volume(), c.volume) << c.name;
        EXPECT_TRUE(params->multiChannel) << c.name;
    }
    // The list names an MP3 file, the game ships a WAV of the same base name: the WAV, loaded by any
    // route, is registered under the listed name with the listed settings.
    const auto wavName = Utils::getAssetNameFromUrl("assets/sounds/btn_click.wav");
    // The lookup goes by base name, so it matters that both extensions give the same one.
    ASSERT_EQ(wavName, Utils::getAssetNameFromUrl("assets/sounds/btn_click.mp3"));
    sounds->addSoundWithoutParams(audio.loadSound(makeWavMs(100), *wavName), *wavName);
    ASSERT_NE(clip("btn_click"), nullptr);
    EXPECT_DOUBLE_EQ(clip("btn_click")->volume(), 0.3);
    EXPECT_TRUE(sounds->hasPackToLoad(4));
}

TEST_F(SoundTest, StoredSoundSwitchIsAppliedAndWrittenBack) {
    struct Case {
        const char* stored;  // nullptr: absent
        bool effectsAndMusicMuted;
        const char* written;
    };
    // An absent switch counts as on and is written back as "1", so the store holds a value after
    // the first start.
    for (const Case& c : {Case{nullptr, false, "1"}, Case{"1", false, "1"}, Case{"0", true, "0"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // The fixture is rebuilt by hand so that each case has a manager that has not been
        // initialized, with the stored value in place before that happens.
        TearDown();
        storage.values.clear();
        storage.saves.clear();
        if (c.stored != nullptr) storage.values[LocalStorageKey::SOUND_TURN_ON] = c.stored;
        SetUp();
        sounds->muteSoundType(SoundDefines::TYPE_VOICEOVER, true);  // the voice-over state is kept either way
        initialize();
        EXPECT_EQ(sounds->isSoundTypeMuted(SoundDefines::TYPE_SFX), c.effectsAndMusicMuted);
        EXPECT_EQ(sounds->isSoundTypeMuted(SoundDefines::TYPE_MUSIC), c.effectsAndMusicMuted);
        EXPECT_TRUE(sounds->isSoundTypeMuted(SoundDefines::TYPE_VOICEOVER));
        // The record was emptied for this case, so the one save comes from initialize().
        ASSERT_EQ(storage.saves.size(), 1u);
        EXPECT_EQ(storage.saves[0].key, "soundTurnOn");
        EXPECT_EQ(storage.saves[0].text, c.written);
        EXPECT_TRUE(storage.saves[0].force);
        // A muted type still gets a channel and plays; it is just heard at 0.
        auto click = play("btn_click");
        EXPECT_DOUBLE_EQ(heard(click), c.effectsAndMusicMuted ? 0.0 : 1.0);
    }
}

// ---- loops

TEST_F(SoundTest, MusicLoopsEndlesslyAndEffectsPlayOnce) {
    // DEFAULT_LOOPS is resolved by type: endless for music, one pass for effects and voice-overs.
    initialize();
    int musicLoops = 0, musicEnds = 0, clickEnds = 0, voiceEnds = 0;
    auto music = play(
        "inGameMusicBasic", 1, SoundDefines::DEFAULT_LOOPS, 0, [&] { ++musicEnds; }, [&] { ++musicLoops; });
    auto click = play("btn_click", 1, SoundDefines::DEFAULT_LOOPS, 0, [&] { ++clickEnds; });
    auto voice = play("startBanzaiVO", 1, SoundDefines::DEFAULT_LOOPS, 0, [&] { ++voiceEnds; });
    ASSERT_TRUE(music && click && voice);
    EXPECT_EQ(music->channel()->repeatCount(), AudioBackend::kRepeatForever);

    runtime.advance(10'000);
    EXPECT_EQ(clickEnds, 1);
    EXPECT_EQ(voiceEnds, 1);
    EXPECT_TRUE(click->isRemoved());
    EXPECT_EQ(numChannels("btn_click"), 0);
    EXPECT_EQ(musicEnds, 0);
    // The 1000 ms music starts over at 1000, 2000 and so on up to 10000, the last of these falling
    // exactly on the end of the advance, which makes ten calls.
    EXPECT_EQ(musicLoops, 10);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(numChannels("inGameMusicBasic"), 1);
    // The finished effect and voice-over have given their backend channels back, which leaves the
    // music's.
    EXPECT_EQ(audio.busyChannelCount(), 1);
}

TEST_F(SoundTest, LoopCountsReachTheBackendAsPassesInTotal) {
    initialize();
    struct Case {
        const char* name;
        int loops;
        int repeatCount;
        std::uint64_t endsAfter;  // 0: never
        int starts;               // loop function calls before the end
    };
    // The count is the total number of passes: 3 loops of the 100 ms click end after 300 ms with
    // two restarts between them. 0 and 1 both mean a single pass. INFINITE_LOOPS is the one
    // negative value that repeats for ever, so -5 also gives a single pass.
    const Case cases[] = {
        {"btn_click", SoundDefines::DEFAULT_LOOPS, 1, 100, 0},
        {"inGameMusicBasic", SoundDefines::DEFAULT_LOOPS, AudioBackend::kRepeatForever, 0, 0},
        {"btn_click", SoundDefines::INFINITE_LOOPS, AudioBackend::kRepeatForever, 0, 0},
        {"inGameMusicBasic", 0, 1, 1000, 0},
        {"btn_click", 1, 1, 100, 0},
        {"btn_click", 3, 3, 300, 2},
        {"btn_click", -5, 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " loops " + std::to_string(c.loops));
        const std::uint64_t started = now();
        std::uint64_t endedAt = 0;
        int starts = 0;
        auto channel = play(
            c.name, 1, c.loops, 0, [&] { endedAt = now(); }, [&] { ++starts; });
        ASSERT_TRUE(channel && channel->channel());
        EXPECT_EQ(channel->channel()->repeatCount(), c.repeatCount);
        runtime.advance(5000);
        // An endless play cannot be waited out, so it is stopped here; the busy count below then
        // holds for both branches.
        if (c.endsAfter == 0) {
            EXPECT_EQ(endedAt, 0u);
            EXPECT_TRUE(channel->isPlaying());
            channel->stop();
        } else {
            EXPECT_EQ(endedAt - started, c.endsAfter);
            EXPECT_EQ(starts, c.starts);
        }
        EXPECT_EQ(audio.busyChannelCount(), 0);
    }
}

// ---- plays by name

TEST_F(SoundTest, StopSoundStopsEveryOverlappingPlay) {
    initialize();
    for (int plays : {2, 3}) {
        int ends = 0;
        std::vector<std::shared_ptr<SoundClipChannel>> channels;
        for (int i = 0; i < plays; ++i) {
            channels.push_back(play("btn_click", 1, SoundDefines::DEFAULT_LOOPS, 0, [&] { ++ends; }));
            channels.push_back(play("inGameMusicBasic"));
            // The gap of 10 ms leaves the plays overlapping at different positions. With two and
            // three of them, a stop that skipped an entry while the list shrinks would leave a
            // count above zero.
            runtime.advance(10);
        }
        EXPECT_EQ(numChannels("btn_click"), plays);
        EXPECT_EQ(numChannels("inGameMusicBasic"), plays);
        sounds->stopSound("btn_click");
        sounds->stopSound("inGameMusicBasic");
        EXPECT_EQ(numChannels("btn_click"), 0);
        EXPECT_EQ(numChannels("inGameMusicBasic"), 0);
        EXPECT_EQ(audio.busyChannelCount(), 0);
        for (auto& channel : channels) EXPECT_TRUE(channel->isRemoved());
        // Long enough for the clicks to have ended by themselves, so a completion left behind
        // would have fired by now.
        runtime.advance(1000);
        EXPECT_EQ(ends, 0) << "a stopped play does not complete";
    }
}

TEST_F(SoundTest, UnknownNamesAndDuplicatesChangeNothing) {
    initialize();
    EXPECT_EQ(sounds->playSound("nothing"), nullptr);
    sounds->stopSound("nothing");
    sounds->pauseSound("nothing");
    sounds->resumeSound("nothing");
    sounds->removeSound("nothing");
    EXPECT_EQ(assets.requested.size(), 4u) << "an unlisted name loads nothing";
    EXPECT_EQ(sounds->playSound("neverAsked"), nullptr) << "pack 0 does not load on play";

    auto first = clip("btn_click");
    // The second sound of the same name lasts 500 ms; the length of 100 checked below shows that
    // the first one stayed.
    sounds->addSoundWithoutParams(audio.loadSound(makeWavMs(500), "btn_click"), "btn_click");
    EXPECT_EQ(clip("btn_click"), first);
    EXPECT_DOUBLE_EQ(first->sound()->lengthMs(), 100.0);
    EXPECT_EQ(sounds->getNumSounds(), 4);

    // A sound from outside the list gets the defaults.
    sounds->addSoundWithoutParams(audio.loadSound(makeWavMs(50), "folderSound"), "folderSound");
    ASSERT_NE(clip("folderSound"), nullptr);
    EXPECT_EQ(clip("folderSound")->type(), SoundDefines::TYPE_SFX);
    EXPECT_DOUBLE_EQ(clip("folderSound")->volume(), 1.0);
    EXPECT_EQ(sounds->getNumSounds(), 5);
}

TEST_F(SoundTest, RemoveSoundStopsItsChannels) {
    initialize();
    auto music = play("inGameMusicBasic");
    // This handle keeps the clip object alive after its removal, so its state can still be looked
    // at. A destroyed clip answers play() with null.
    auto held = clip("inGameMusicBasic");
    sounds->removeSound("inGameMusicBasic");
    EXPECT_EQ(sounds->getSound("inGameMusicBasic"), nullptr);
    EXPECT_EQ(sounds->getNumSounds(), 3);
    EXPECT_TRUE(music->isRemoved());
    EXPECT_EQ(audio.busyChannelCount(), 0);
    EXPECT_TRUE(held->isDestroyed());
    EXPECT_EQ(held->play(), nullptr);
}

// ---- sounds loaded on first play

TEST_F(SoundTest, LazySoundKeepsItsPlayAndStartsWhenItArrives) {
    initialize();
    int ends = 0;
    // The file is not loaded yet, so the play returns a waiting channel that has no backend
    // channel. Its volume, loop count and completion are kept for the moment the sound arrives.
    auto channel = play("pullSwitch", 0.4, 2, 0, [&] { ++ends; });
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->isWaiting());
    EXPECT_EQ(channel->channel(), nullptr);
    EXPECT_TRUE(sounds->isPending("pullSwitch"));
    EXPECT_EQ(std::count(assets.requested.begin(), assets.requested.end(), "assets/sounds/pullSwitch.wav"), 1);

    // A second play before the file arrives plays nothing and loads nothing more.
    EXPECT_EQ(sounds->playSound("pullSwitch"), nullptr);
    EXPECT_EQ(std::count(assets.requested.begin(), assets.requested.end(), "assets/sounds/pullSwitch.wav"), 1);

    runtime.advance(1);
    // The play starts when the file arrives and not when it was asked for, so the end is measured
    // from here: two passes of 100 ms make 200.
    const std::uint64_t arrived = now();
    ASSERT_NE(clip("pullSwitch"), nullptr);
    EXPECT_FALSE(sounds->isPending("pullSwitch"));
    EXPECT_FALSE(channel->isWaiting());
    EXPECT_EQ(numChannels("pullSwitch"), 1);
    // The play's own volume (0.4) with the listed volume (0.5), and its two passes.
    EXPECT_DOUBLE_EQ(heard(channel), 0.2);
    std::uint64_t endedAt = 0;
    // This replaces the completion given to play(), so the count at the end is 1 and not 2.
    channel->setOnComplete([&] {
        ++ends;
        endedAt = now();
    });
    runtime.advance(1000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endedAt - arrived, 200u);
    EXPECT_EQ(numChannels("pullSwitch"), 0);
}

TEST_F(SoundTest, LazyMusicCanBeStoppedBeforeAndAfterItArrives) {
    initialize();
    // Before: the kept channel cancels the play.
    auto early = play("lostLevel");
    ASSERT_NE(early, nullptr);
    early->stop();
    EXPECT_FALSE(sounds->isPending("lostLevel"));
    // Cancelling the play does not cancel the load: the sound is still registered, but nothing
    // starts.
    runtime.advance(50);
    ASSERT_NE(clip("lostLevel"), nullptr);
    EXPECT_EQ(numChannels("lostLevel"), 0);
    EXPECT_EQ(audio.busyChannelCount(), 0);

    // After: an endless music that arrived later stops through the channel its caller kept.
    sounds->removeSound("lostLevel");
    // Removing the clip put the sound back to not loaded, so this play waits for a second load.
    auto late = play("lostLevel");
    ASSERT_NE(late, nullptr);
    runtime.advance(50);
    ASSERT_TRUE(late->isPlaying());
    EXPECT_EQ(late->numLoops(), SoundDefines::INFINITE_LOOPS);
    runtime.advance(5000);
    EXPECT_TRUE(late->isPlaying());
    late->stop();
    EXPECT_EQ(audio.busyChannelCount(), 0);
    EXPECT_EQ(numChannels("lostLevel"), 0);
}

TEST_F(SoundTest, StoppingOrPausingByNameOrTypeCancelsAWaitingPlay) {
    initialize();
    // The actions are plain function pointers, which is why their lambdas capture nothing and get
    // the manager as an argument. lostLevel is music, so calls for effects or voice-overs must
    // leave its waiting play alone. Pausing through the manager drops a waiting play just as
    // stopping does.
    struct Case {
        const char* what;
        void (*act)(SoundManager&);
        bool cancels;
    };
    const Case cases[] = {
        {"stopSound", [](SoundManager& m) { m.stopSound("lostLevel"); }, true},
        {"pauseSound", [](SoundManager& m) { m.pauseSound("lostLevel"); }, true},
        {"stopAllSounds", [](SoundManager& m) { m.stopAllSounds(); }, true},
        {"pauseAllSounds", [](SoundManager& m) { m.pauseAllSounds(); }, true},
        {"pauseAllSounds(music)", [](SoundManager& m) { m.pauseAllSounds(SoundDefines::TYPE_MUSIC); }, true},
        {"stopAllSounds(effects)", [](SoundManager& m) { m.stopAllSounds(SoundDefines::TYPE_SFX); }, false},
        {"pauseAllSounds(voice-overs)", [](SoundManager& m) { m.pauseAllSounds(SoundDefines::TYPE_VOICEOVER); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the sound loaded; removing it makes the next play wait again.
        if (sounds->getSound("lostLevel")) sounds->removeSound("lostLevel");
        auto channel = play("lostLevel");
        ASSERT_NE(channel, nullptr);
        c.act(*sounds);
        EXPECT_EQ(sounds->isPending("lostLevel"), !c.cancels);
        EXPECT_EQ(channel->isRemoved(), c.cancels);
        runtime.advance(50);
        ASSERT_NE(clip("lostLevel"), nullptr);
        EXPECT_EQ(channel->isPlaying(), !c.cancels);
        EXPECT_EQ(numChannels("lostLevel"), c.cancels ? 0 : 1);
        // Ends the play that survived in the cases that do not cancel, so the next case starts
        // quiet.
        sounds->stopAllSounds();
    }
}

TEST_F(SoundTest, AWaitingPlayPausedByItsCallerWaitsForResume) {
    initialize();
    auto channel = play("pullSwitch");
    // Unlike a pause through the manager, a pause on the waiting channel itself is remembered.
    // When the file arrives the channel joins its clip but takes no backend channel until
    // resume(), and then starts at 0.
    channel->pause();
    runtime.advance(50);
    EXPECT_EQ(numChannels("pullSwitch"), 1);
    EXPECT_TRUE(channel->isPaused());
    EXPECT_EQ(channel->channel(), nullptr);
    channel->resume();
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->channel()->positionMs(), 0.0);
}

TEST_F(SoundTest, LoadOtherSoundsLoadsTheLazySoundsThenStopsLoadingOnPlay) {
    initialize();
    int done = 0;
    sounds->addEventListener(SoundManagerEvent::OTHER_SOUND_LOADED, this, [&](platform::Event&) { ++done; });
    sounds->loadOtherSounds();
    EXPECT_EQ(done, 0);
    runtime.advance(50);
    EXPECT_EQ(done, 1);
    EXPECT_NE(sounds->getSound("pullSwitch"), nullptr);
    EXPECT_NE(sounds->getSound("lostLevel"), nullptr);
    // After loadOtherSounds() a play no longer loads what is missing. The sound is removed here so
    // that the next play meets an absent one: it returns null and the number of requests stays the
    // same.
    sounds->removeSound("pullSwitch");
    const auto requests = assets.requested.size();
    EXPECT_EQ(sounds->playSound("pullSwitch"), nullptr);
    EXPECT_EQ(assets.requested.size(), requests);
    sounds->loadOtherSounds();  // nothing left: at once
    EXPECT_EQ(done, 2);
}

// ---- packs

TEST_F(SoundTest, PackLoadsOnceAndUnknownOrLoadedPacksAnswerAtOnce) {
    initialize();
    std::vector<int> answered;
    sounds->addEventListener(SoundManagerEvent::SOUNDS_PACK_LOADED, this, [&](platform::Event& e) {
        answered.push_back(e.dataAs<SoundPackLoadedData>()->packNumber);
        if (e.dataAs<SoundPackLoadedData>()->packNumber == 2) {
            EXPECT_NE(sounds->getSound("ragePanelFallIn"), nullptr);
            EXPECT_NE(sounds->getSound("monsterAmbient_1"), nullptr);
        }
    });
    // Pack 9 is not in the list; its event comes inside the call, as there is nothing to wait for.
    sounds->loadSoundsPack(9);
    EXPECT_EQ(answered, std::vector<int>{9});

    sounds->loadSoundsPack(2);
    // Still just the 9: the answer for a pack with files to load has to wait for later turns.
    EXPECT_EQ(answered, std::vector<int>{9});
    runtime.advance(50);
    EXPECT_EQ(answered, (std::vector<int>{9, 2}));
    EXPECT_FALSE(sounds->hasPackToLoad(2));
    EXPECT_EQ(clip("monsterAmbient_1")->type(), SoundDefines::TYPE_MUSIC);

    // A loaded pack is answered again at once, and the unchanged request count shows that its
    // files are not queued twice.
    const auto requests = assets.requested.size();
    sounds->loadSoundsPack(2);
    EXPECT_EQ(answered, (std::vector<int>{9, 2, 2}));
    EXPECT_EQ(assets.requested.size(), requests);
}

// The real asset manager serves its queue last in, first out: a pack asked for while another loads
// joins that batch, and its files are loaded first.
class SoundPacksWithTheAssetManager : public AssetFixture {};

TEST_F(SoundPacksWithTheAssetManager, APackRequestedWhileAnotherLoadsJoinsTheBatchAndEndsFirst) {
    // The real asset manager reads files, so the three sounds are written to the fixture's folder
    // first.
    for (const char* name : {"ragePanelFallIn", "monsterAmbient_1", "doorUnlockedSound"})
        write(std::string("assets/sounds/") + name + ".wav", makeWavMs(50));
    MemoryStorage stored;
    SoundManager manager(audio, assets.get(), &stored, &runtime);
    assets->setSoundManager(&manager);
    pugi::xml_document list;
    ASSERT_TRUE(list.load_string(R"(<sounds>
      <sound path="assets/sounds/ragePanelFallIn.wav" preload="2"/>
      <sound path="assets/sounds/monsterAmbient_1.wav" preload="2" type="1"/>
      <sound path="assets/sounds/doorUnlockedSound.wav" preload="3"/>
    </sounds>)"));
    pugi::xml_node root = list.document_element();
    manager.initialize(&root);
    runtime.advance(10);

    std::vector<int> answered;
    // The order of the answers is what this test is about. When pack 3 is asked for, one file of
    // pack 2 is still queued. The newer file is taken first, so pack 3 is complete before pack 2
    // and the answers are 3, 2.
    manager.addEventListener(SoundManagerEvent::SOUNDS_PACK_LOADED, this, [&](platform::Event& e) {
        const int pack = e.dataAs<SoundPackLoadedData>()->packNumber;
        answered.push_back(pack);
        // Each pack's event comes once its own files are in.
        if (pack == 2) {
            EXPECT_NE(manager.getSound("ragePanelFallIn"), nullptr);
            EXPECT_NE(manager.getSound("monsterAmbient_1"), nullptr);
        } else {
            EXPECT_NE(manager.getSound("doorUnlockedSound"), nullptr);
        }
    });
    manager.loadSoundsPack(2);
    runtime.advance(1);  // one file of pack 2 is in
    EXPECT_EQ(manager.getNumSounds(), 1);
    manager.loadSoundsPack(3);
    manager.loadSoundsPack(2);  // asked again while it loads: its one event answers both
    runtime.advance(50);
    EXPECT_EQ(answered, (std::vector<int>{3, 2}));
    EXPECT_FALSE(manager.hasPackToLoad(2));
    EXPECT_FALSE(manager.hasPackToLoad(3));
    // The asset manager gets the fixture's sound manager back before the local one is destroyed,
    // so it is not left with a dangling pointer.
    assets->setSoundManager(&sounds);
}

// ---- volume and mute

TEST_F(SoundTest, VolumeIsTheClampedProductOfTypeSoundAndChannel) {
    initialize();
    struct Case {
        double typeVolume;
        const char* name;  // LevelSelectMusic: sound volume 0.8
        double channelVolume;
        double heard;
    };
    // The limit is applied to the product and to the channel's volume, but not to the type's
    // volume alone. 2.0 * 0.8 * 1.0 = 1.6 is heard as 1, whereas a channel volume of 1.5 first
    // becomes 1 and gives 0.8. In the middle, 0.5 * 0.8 * 0.5 = 0.2. Negative factors end at 0.
    for (const Case& c : {Case{2.0, "LevelSelectMusic", 1.0, 1.0}, Case{0.5, "LevelSelectMusic", 0.5, 0.2},
                          Case{-1.0, "LevelSelectMusic", 1.0, 0.0}, Case{1.0, "LevelSelectMusic", 1.5, 0.8},
                          Case{1.0, "inGameMusicBasic", -3.0, 0.0}}) {
        sounds->setSoundTypeVolume(SoundDefines::TYPE_MUSIC, c.typeVolume);
        auto channel = play(c.name, c.channelVolume);
        EXPECT_NEAR(heard(channel), c.heard, 1e-12) << c.typeVolume << " " << c.name << " " << c.channelVolume;
        channel->stop();
    }
}

TEST_F(SoundTest, TypeVolumeAndMuteApplyToPlayingChannels) {
    initialize();
    auto music = play("LevelSelectMusic");
    // The short sounds repeat without end so that they still have a channel in the later steps.
    auto click = play("btn_click", 1, SoundDefines::INFINITE_LOOPS);
    auto voice = play("startBanzaiVO", 1, SoundDefines::INFINITE_LOOPS);
    int volumeEvents = 0, muteEvents = 0;
    sounds->addEventListener(SoundClipEvent::VOLUME_CHANGED, this, [&](platform::Event&) { ++volumeEvents; });
    sounds->addEventListener(SoundClipEvent::MUTE_CHANGED, this, [&](platform::Event&) { ++muteEvents; });

    sounds->setSoundTypeVolume(SoundDefines::TYPE_ALL, 0.5);
    // TYPE_ALL changes three types and sends one event for each.
    EXPECT_EQ(volumeEvents, 3);
    // The sound's own volume of 0.8 times the type's 0.5.
    EXPECT_DOUBLE_EQ(heard(music), 0.4);
    EXPECT_DOUBLE_EQ(heard(click), 0.5);
    EXPECT_DOUBLE_EQ(heard(voice), 0.5);
    sounds->setSoundTypeVolume(SoundDefines::TYPE_SFX, 0.5);  // no change: no event
    EXPECT_EQ(volumeEvents, 3);

    sounds->muteSoundType(SoundDefines::TYPE_MUSIC, true);
    EXPECT_EQ(muteEvents, 1);
    EXPECT_DOUBLE_EQ(heard(music), 0.0);
    EXPECT_DOUBLE_EQ(heard(click), 0.5);
    sounds->muteSoundType(SoundDefines::TYPE_MUSIC, true);
    // Setting a mute that is already set sends no second event, like the unchanged volume above.
    EXPECT_EQ(muteEvents, 1);
    sounds->toggleSoundType(SoundDefines::TYPE_MUSIC);
    // Muting left the volumes alone, so the earlier 0.4 is back.
    EXPECT_DOUBLE_EQ(heard(music), 0.4);

    // The three mute flags: type, sound, channel.
    clip("btn_click")->mute(true);
    EXPECT_DOUBLE_EQ(heard(click), 0.0);
    sounds->muteSoundType(SoundDefines::TYPE_SFX, true);
    sounds->muteSoundType(SoundDefines::TYPE_SFX, false);
    EXPECT_DOUBLE_EQ(heard(click), 0.0) << "the sound's own mute outlasts the type's";
    clip("btn_click")->mute(false);
    click->mute(true);
    EXPECT_DOUBLE_EQ(heard(click), 0.0);
    EXPECT_TRUE(click->muted());
    click->mute(false);
    EXPECT_DOUBLE_EQ(heard(click), 0.5);
    clip("btn_click")->setVolume(0.5);
    // 0.5 from the type times 0.5 from the sound; the channel's own volume is 1.
    EXPECT_DOUBLE_EQ(heard(click), 0.25);

    sounds->muteSoundType(SoundDefines::TYPE_ALL, true);
    EXPECT_TRUE(sounds->isSoundTypeMuted(SoundDefines::TYPE_ALL));
    EXPECT_DOUBLE_EQ(heard(voice), 0.0);
    sounds->toggleSoundType(SoundDefines::TYPE_ALL);
    EXPECT_FALSE(sounds->isSoundTypeMuted(SoundDefines::TYPE_VOICEOVER));
    EXPECT_DOUBLE_EQ(heard(voice), 0.5);
    // Numbers that are no type change nothing.
    sounds->muteSoundType(7, true);
    sounds->setSoundTypeVolume(-4, 0.1);
    // A number that is no type reads as not muted and at full volume.
    EXPECT_FALSE(sounds->isSoundTypeMuted(7));
    EXPECT_DOUBLE_EQ(sounds->getSoundTypeVolume(7), 1.0);
    EXPECT_DOUBLE_EQ(heard(voice), 0.5);
}

// ---- pause and resume

TEST_F(SoundTest, PausedEndlessMusicResumesWhereItWasAndLoopsOn) {
    initialize();
    int loops = 0;
    auto music = play("inGameMusicBasic", 1, SoundDefines::DEFAULT_LOOPS, 0, {}, [&] { ++loops; });
    // One whole pass and 500 ms of the second, so one restart has been reported.
    runtime.advance(1500);
    EXPECT_EQ(loops, 1);
    sounds->pauseAllSounds();
    EXPECT_TRUE(music->isPaused());
    EXPECT_DOUBLE_EQ(music->position(), 500.0);
    runtime.advance(10'000);
    EXPECT_EQ(loops, 1);
    EXPECT_DOUBLE_EQ(music->channel()->positionMs(), 500.0);
    sounds->resumeAllSounds();
    EXPECT_TRUE(music->isPlaying());
    // 500 ms of the pass are left. Stopping at 499 and then adding 1 shows that the restart comes
    // on the exact millisecond, so the pause lost and added nothing.
    runtime.advance(499);
    EXPECT_EQ(loops, 1);
    runtime.advance(1);
    EXPECT_EQ(loops, 2);
    EXPECT_DOUBLE_EQ(music->channel()->positionMs(), 0.0);
    runtime.advance(2000);
    EXPECT_EQ(loops, 4);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundTest, PausedEffectPlaysItsRemainderAndEnds) {
    initialize();
    struct Case {
        int loops;
        std::uint64_t pauseAt;
        std::uint64_t endsAfterResume;
    };
    // A paused play keeps its passes: three passes paused in the second end after the rest of three.
    for (const Case& c : {Case{0, 50, 50}, Case{3, 150, 150}}) {
        SCOPED_TRACE(c.loops);
        int ends = 0;
        std::uint64_t endedAt = 0;
        auto click = play("btn_click", 1, c.loops, 0, [&] {
            ++ends;
            endedAt = now();
        });
        runtime.advance(c.pauseAt);
        sounds->pauseSound("btn_click");
        // Longer than what remains of the play, so a pause that let time run on would end it here.
        runtime.advance(1000);
        EXPECT_EQ(ends, 0);
        sounds->resumeSound("btn_click");
        const std::uint64_t resumed = now();
        runtime.advance(1000);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(endedAt - resumed, c.endsAfterResume);
        EXPECT_EQ(numChannels("btn_click"), 0);
    }
}

TEST_F(SoundTest, ResumeWithForcePlayRestartsAnEndedChannel) {
    initialize();
    auto click = play("btn_click");
    click->resume(true);  // playing: nothing
    EXPECT_EQ(numChannels("btn_click"), 1);
    runtime.advance(200);
    EXPECT_TRUE(click->isRemoved());
    click->resume();
    EXPECT_TRUE(click->isRemoved()) << "a plain resume does not restart";
    clip("btn_click")->resume(true);  // not in the clip's list any more: nothing to resume
    EXPECT_TRUE(click->isRemoved());
    // The handle alone is enough to start again: the ended channel plays from its caller's side
    // and is counted by the clip once more.
    click->resume(true);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(numChannels("btn_click"), 1) << "it joins its clip again";
    // Playing on a channel that is already playing starts it over at the given place without
    // taking a second backend channel. From 40 ms, 60 are left of the 100.
    click->play(0.5, 40);
    EXPECT_DOUBLE_EQ(click->channel()->positionMs(), 40.0);
    EXPECT_DOUBLE_EQ(heard(click), 0.5);
    EXPECT_EQ(audio.busyChannelCount(), 1);
    runtime.advance(60);
    EXPECT_TRUE(click->isRemoved());
}

// ---- reused channels

// An ended channel that only its clip holds is the next play's channel: it starts over as a new one
// would, with the new play's functions. One whose handle a caller keeps is never taken, and rejoins its
// clip when that caller plays it again.
TEST_F(SoundTest, EndedChannelsNobodyHoldsArePlayedAgainAsNew) {
    initialize();
    int firstEnds = 0, secondEnds = 0;
    auto held = play("btn_click", 0.5, SoundDefines::DEFAULT_LOOPS, 0, [&] { ++firstEnds; });
    // A mute and a volume of 0.5 are left on this channel so that the reuse further down can show
    // that both are reset.
    held->mute(true);
    runtime.advance(200);
    ASSERT_TRUE(held->isRemoved());
    ASSERT_EQ(firstEnds, 1);
    ASSERT_EQ(clip("btn_click")->spareChannels().size(), 1u);
    // The one spare channel is still held by this test, so the play needs another.
    auto other = play("btn_click");
    EXPECT_NE(other, held) << "a channel someone holds is not taken";
    runtime.advance(200);
    other.reset();

    // A raw pointer remembers which object it was without counting as a holder. Resetting the
    // shared handle is what frees the channel for the next play.
    SoundClipChannel* const kept = held.get();
    held.reset();  // now only the clip holds it
    auto again = play("btn_click", 1, SoundDefines::DEFAULT_LOOPS, 40, [&] { ++secondEnds; });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again.get(), kept) << "the first spare nobody holds";
    EXPECT_FALSE(again->isRemoved());
    EXPECT_FALSE(again->muted()) << "a reused channel starts unmuted";
    EXPECT_DOUBLE_EQ(heard(again), 1.0);
    EXPECT_DOUBLE_EQ(again->channel()->positionMs(), 40.0);
    EXPECT_EQ(again->numLoops(), 0);
    EXPECT_EQ(numChannels("btn_click"), 1);
    runtime.advance(200);
    EXPECT_EQ(firstEnds, 1) << "the earlier play's completion is gone";
    EXPECT_EQ(secondEnds, 1) << "the new play's completion, once";
    EXPECT_TRUE(again->isRemoved());

    // Plays one after the other go round the same few objects.
    std::vector<const SoundClipChannel*> seen;
    // No handle is kept from here on: get() is read from a temporary, so each channel is free
    // again once its 100 ms have passed, and the twenty plays share the few spares.
    again.reset();
    for (int i = 0; i < 20; ++i) {
        seen.push_back(play("btn_click").get());
        runtime.advance(200);
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_LE(seen.size(), SoundClip::kSpareChannels);
    EXPECT_LE(clip("btn_click")->spareChannels().size(), SoundClip::kSpareChannels);

    // A kept handle played again leaves the spares and joins the clip's list.
    auto handle = play("btn_click");
    runtime.advance(200);
    // Starting again through the handle must also take the channel off the spare list; otherwise
    // the next play could be given a channel that is already in use.
    handle->resume(true);
    EXPECT_TRUE(handle->isPlaying());
    EXPECT_EQ(numChannels("btn_click"), 1);
    const auto& spare = clip("btn_click")->spareChannels();
    EXPECT_EQ(std::count(spare.begin(), spare.end(), handle), 0);
    auto next = play("btn_click");
    EXPECT_NE(next, handle);
    EXPECT_EQ(numChannels("btn_click"), 2);
}

// Channels made ahead (at a level's preparation) are the ones the plays take, up to three at once, and
// they are spare again after; a prepared channel plays as a new one would.
TEST_F(SoundTest, PreparedChannelsAreTheOnesThePlaysTake) {
    initialize();
    sounds->prepareChannels();
    auto c = clip("btn_click");
    ASSERT_EQ(c->spareChannels().size(), SoundClip::kPreparedChannels);
    // Raw pointers: a handle held here would keep the channels from being taken.
    std::vector<const SoundClipChannel*> prepared;
    for (const auto& channel : c->spareChannels()) prepared.push_back(channel.get());
    auto spares = [&] {
        std::vector<const SoundClipChannel*> now;
        for (const auto& channel : c->spareChannels()) now.push_back(channel.get());
        return now;
    };
    // Preparing tops the spares up to a fixed number and does not add to them, so the same objects
    // are still there in the same order.
    sounds->prepareChannels();  // again: nothing more
    EXPECT_EQ(spares(), prepared);

    int ends = 0;
    std::vector<std::shared_ptr<SoundClipChannel>> playing;
    // The handles are held in playing, so each play has to take a different prepared channel until
    // none is spare.
    for (std::size_t i = 0; i < SoundClip::kPreparedChannels; ++i) {
        playing.push_back(play("btn_click", 0.5, SoundDefines::DEFAULT_LOOPS, 0, [&] { ++ends; }));
        ASSERT_NE(playing.back(), nullptr);
        EXPECT_NE(std::find(prepared.begin(), prepared.end(), playing.back().get()), prepared.end()) << i;
        EXPECT_FALSE(playing.back()->isRemoved()) << i;
        EXPECT_DOUBLE_EQ(heard(playing.back()), 0.5) << i;
    }
    EXPECT_TRUE(c->spareChannels().empty());
    EXPECT_EQ(numChannels("btn_click"), static_cast<int>(SoundClip::kPreparedChannels));
    // The clip goes on holding the playing channels, so they finish and call their completions
    // without the test's handles. With nobody else holding them, they are then ready for reuse.
    playing.clear();
    runtime.advance(200);
    EXPECT_EQ(ends, static_cast<int>(SoundClip::kPreparedChannels));
    EXPECT_EQ(c->spareChannels().size(), SoundClip::kPreparedChannels);
    for (const SoundClipChannel* channel : spares())
        EXPECT_NE(std::find(prepared.begin(), prepared.end(), channel), prepared.end());
}

// A destroyed clip lets its spare channels go: a kept handle played later is no longer the clip's.
TEST_F(SoundTest, ADestroyedClipDropsItsSpareChannels) {
    initialize();
    auto handle = play("btn_click");
    runtime.advance(200);
    auto c = clip("btn_click");
    ASSERT_EQ(c->spareChannels().size(), 1u);
    c->destroy();
    EXPECT_TRUE(c->spareChannels().empty());
    runtime.advance(20);
    // The channel can still play through the handle its caller kept, but it has no clip to join,
    // so the clip's count stays at 0.
    handle->resume(true);
    EXPECT_TRUE(handle->isPlaying());
    EXPECT_EQ(c->numChannels(), 0);
    runtime.advance(200);
    EXPECT_TRUE(handle->isRemoved());
    EXPECT_EQ(c->numChannels(), 0);
}

// ---- start positions

TEST_F(SoundTest, RandomStartPositionIsSeededAndPlaysOnFromThere) {
    initialize();
    auto positions = [this] {
        // Seeding again restarts the sequence, so the same four positions must come back on the
        // second call.
        sounds->seedRandom(1234);
        std::vector<double> out;
        for (int i = 0; i < 4; ++i) {
            auto channel = play("btn_click", 1, 0, SoundDefines::RANDOM_POSITION);
            out.push_back(channel->position());
            channel->stop();
        }
        return out;
    };
    const auto first = positions();
    EXPECT_EQ(positions(), first);
    for (double p : first) {
        EXPECT_GE(p, 0.0);
        EXPECT_LT(p, 100.0);
    }
    // Two draws in a row differ, which rules out a constant position.
    EXPECT_NE(first[0], first[1]);

    // Loops 0: from there to the end. Loops -1: from there, then from the start on.
    std::uint64_t endedAt = 0;
    std::vector<std::uint64_t> startsOver;
    const std::uint64_t t0 = now();
    auto once = play("btn_click", 1, 0, SoundDefines::RANDOM_POSITION, [&] { endedAt = now(); });
    auto endless = play("btn_click", 1, SoundDefines::INFINITE_LOOPS, SoundDefines::RANDOM_POSITION, {},
                        [&] { startsOver.push_back(now()); });
    const double p1 = once->position();
    const double p2 = endless->position();
    EXPECT_DOUBLE_EQ(once->channel()->positionMs(), p1);
    runtime.advance(350);
    // The position is fractional while the clock moves in whole milliseconds, so the end falls on
    // the next whole one. A start at 37.4 would leave 62.6 and end after 63.
    EXPECT_EQ(endedAt - t0, static_cast<std::uint64_t>(std::ceil(100.0 - p1)));
    ASSERT_GE(startsOver.size(), 3u);
    EXPECT_EQ(startsOver[0] - t0, static_cast<std::uint64_t>(std::ceil(100.0 - p2)));
    // Just the first pass is shortened by the random start; the following ones last the full 100
    // ms. Three restarts come by 300 ms at the latest, within the 350 advanced.
    EXPECT_EQ(startsOver[1] - startsOver[0], 100u);
    EXPECT_TRUE(endless->isPlaying());
}

// ---- channels kept by their callers

TEST_F(SoundTest, StoppingAKeptChannelTwiceIsHarmless) {
    initialize();
    int ends = 0, completeEvents = 0;
    auto a = play("btn_click", 1, SoundDefines::INFINITE_LOOPS, 0, [&] { ++ends; });
    auto b = play("btn_click", 1, SoundDefines::INFINITE_LOOPS);
    // The event and the completion function differ here: stop() sends the event once, but does not
    // call the function given to play().
    a->addEventListener(SoundClipEvent::COMPLETE, this, [&](platform::Event&) { ++completeEvents; });
    a->stop();
    EXPECT_TRUE(a->isRemoved());
    EXPECT_EQ(numChannels("btn_click"), 1);
    EXPECT_EQ(completeEvents, 1);
    // On a removed channel these calls change nothing, neither the event count nor the other play
    // of the same clip.
    a->stop();
    a->pause();
    a->mute(true);
    a->setVolume(0.3);
    EXPECT_EQ(completeEvents, 1);
    EXPECT_EQ(numChannels("btn_click"), 1);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(ends, 0);
    runtime.advance(100);  // the end of the turn releases what the clip dropped
    EXPECT_EQ(audio.busyChannelCount(), 1);
}

TEST_F(SoundTest, APlayThatGetsNoChannelStillCompletes) {
    // With one backend channel, taken by the endless music, the click gets a handle but nothing to
    // play on.
    platform::NullAudioBackend tiny{runtime, 1};
    SoundManager manager(tiny, &assets, &storage, &runtime);
    manager.addSoundWithoutParams(tiny.loadSound(makeWavMs(1000), "music"), "music");
    manager.addSoundWithoutParams(tiny.loadSound(makeWavMs(100), "click"), "click");
    auto music = manager.playSound("music", 1, SoundDefines::INFINITE_LOOPS);
    ASSERT_NE(music->channel(), nullptr);

    // Even an endless play completes in this state, because without a backend channel no end would
    // ever be reported. It happens on a later turn, so the caller has its handle first.
    for (int loops : {0, SoundDefines::INFINITE_LOOPS}) {
        int ends = 0;
        auto click =
            std::dynamic_pointer_cast<SoundClipChannel>(manager.playSound("click", 1, loops, 0, [&] { ++ends; }));
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(click->channel(), nullptr);
        EXPECT_EQ(ends, 0) << "not inside the play";
        runtime.advance(1);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(click->isRemoved());
        EXPECT_EQ(manager.getSound("click")->numChannels(), 0);
    }
    // Stopped before its turn: no completion, as for any stop.
    int ends = 0;
    auto click = manager.playSound("click", 1, 0, 0, [&] { ++ends; });
    click->stop();
    runtime.advance(10);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(music->channel()->isPlaying());
}

TEST_F(SoundTest, SingleChannelSoundKeepsItsEndlessPlayAndReplacesOthers) {
    initialize();
    // The last argument turns off multiple channels, so the clip holds one play at a time.
    sounds->addSound(audio.loadSound(makeWavMs(1000), "solo"),
                     SoundClipParams("solo", SoundDefines::TYPE_MUSIC, 1, false));
    auto first = play("solo");
    runtime.advance(300);
    int ends = 0;
    // The playing channel is endless and so is this play, so the same channel is returned. It
    // takes the new volume and keeps its position.
    auto again = play("solo", 0.5, SoundDefines::DEFAULT_LOOPS, 0, [&] { ++ends; });
    EXPECT_EQ(again, first);
    EXPECT_DOUBLE_EQ(first->channel()->positionMs(), 300.0) << "it plays on where it is";
    EXPECT_DOUBLE_EQ(heard(first), 0.5);
    EXPECT_EQ(numChannels("solo"), 1);

    // One pass is a different kind of play, so the endless channel is stopped and replaced. The
    // stop does not call the completion that came with the second play.
    auto once = play("solo", 1, 0);
    EXPECT_NE(once, first);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(numChannels("solo"), 1);
    runtime.advance(1000);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(numChannels("solo"), 0);
}

TEST_F(SoundTest, ChangingTheLoopCountOfAPlayingChannelTakesEffect) {
    initialize();
    std::uint64_t endedAt = 0;
    const std::uint64_t started = now();
    auto click = play("btn_click", 1, SoundDefines::INFINITE_LOOPS, 0, [&] { endedAt = now(); });
    runtime.advance(250);
    // The change comes 50 ms into the third pass. The pass is finished, so the end is at 300 ms
    // and not at 250 or 350.
    click->setNumLoops(0);  // the rest of this pass, then done
    EXPECT_DOUBLE_EQ(click->channel()->positionMs(), 50.0);
    runtime.advance(1000);
    EXPECT_EQ(endedAt - started, 300u);
}

TEST_F(SoundTest, ClipWithoutManagerPlaysAtItsOwnVolume) {
    auto jingle =
        std::make_shared<SoundClip>(audio, audio.loadSound(makeWavMs(100), "jingle"),
                                    SoundClipParams("jingle", SoundDefines::TYPE_MUSIC, 0.5), nullptr, &runtime);
    // With every type muted in the manager, this clip is still heard at 0.5 * 0.5 = 0.25, since it
    // was built with a null manager.
    sounds->muteSoundType(SoundDefines::TYPE_ALL, true);  // no manager: no type state reaches it
    auto channel = std::dynamic_pointer_cast<SoundClipChannel>(jingle->play(0.5));
    EXPECT_DOUBLE_EQ(heard(channel), 0.25);
    EXPECT_EQ(channel->numLoops(), SoundDefines::INFINITE_LOOPS);
    jingle->destroy();
    EXPECT_TRUE(channel->isRemoved());
    EXPECT_EQ(jingle->play(), nullptr);
}

TEST_F(SoundTest, ManagerWithoutItsOwnServicesUsesTheRegistry) {
    // The fixture's own manager is taken down first. The new one gets just the backend, so the
    // asset manager and the storage are put in the registry before it is built. Four registered
    // sounds and one save show that it found both.
    TearDown();
    CommonManager::instance().setAssetManager(&assets);
    CommonManager::instance().setLocalStorage(&storage);
    sounds = std::make_unique<SoundManager>(audio);
    CommonManager::instance().setSoundManager(sounds.get());
    initialize();
    EXPECT_EQ(sounds->getNumSounds(), 4);
    EXPECT_EQ(storage.saves.size(), 1u);
}

// ---- settings

TEST(SoundClipParamsTest, ElementReaderTable) {
    struct Case {
        const char* xml;
        int type;
        double volume;
        bool multiChannel;
    };
    // A volume of 80 is read as a percentage and gives 0.8, while 0.5 is taken as it is. 250 ends
    // at 1 and -1 at 0. An absent volume gives 0 here, unlike an unreadable one in the sounds
    // list, which gives 1. An absent multiChannel leaves the default of true.
    for (const Case& c : {
             Case{R"(<s name="a" volume="0.5" type="1" multiChannel="0"/>)", 1, 0.5, false},
             Case{R"(<s name="a" volume="80"/>)", 0, 0.8, true},
             Case{R"(<s name="a" volume="250"/>)", 0, 1.0, true},
             Case{R"(<s name="a" volume="-1" multiChannel="1"/>)", 0, 0.0, true},
             Case{R"(<s name="a"/>)", 0, 0.0, true},
         }) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        const SoundClipParams params = SoundClipParams::fromXML(doc.document_element());
        EXPECT_EQ(params.name, "a") << c.xml;
        EXPECT_EQ(params.type, c.type) << c.xml;
        EXPECT_DOUBLE_EQ(params.volume(), c.volume) << c.xml;
        EXPECT_EQ(params.multiChannel, c.multiChannel) << c.xml;
    }
    // An absent multiChannel keeps what the settings had.
    SoundClipParams single("b", 0, 1, false);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<s name="b" volume="1"/>)"));
    // This reads into existing settings, whereas fromXML() makes new ones, so the false given
    // above has to survive.
    single.deserializeXML(doc.document_element());
    EXPECT_FALSE(single.multiChannel);
    single.setVolume(3);
    EXPECT_DOUBLE_EQ(single.volume(), 1.0);
}

}  // namespace
}  // namespace quorvale::test
