// The content baker: bake <content-dir> <out-dir>
//
// Turns our own text sources in <content-dir> into the application folder the game reads. The whole
// bake is made in memory first and written only when every part succeeded; writing keeps files whose
// bytes did not change, removes files an earlier bake wrote that are no longer produced, and ends with
// the stamp <out-dir>/.baked (the list of files written). The same sources always give the same bytes.
//
// Sources and what they become:
//
// art/<folder>/.../<name>.svg  (textures)
//   The svg element's viewBox is the picture's size in 1x stage pixels. Each SVG is rendered at scale 1
//   into assets/1x/<folder>/ and at scale 2 into assets/2x/<folder>/, as <name>.png (straight alpha),
//   sub-folders mirrored. Texture names (picture base names and atlas region names) must be unique over
//   all folders. Only .svg files and atlas.json may appear in art folders.
//
// art/<folder>/atlas.json  (an atlas folder)
//   {"atlas": "<atlasName>", "folder": "<output folder>"}   ("folder" is optional)
//   Every SVG under the folder, sub-folders included, becomes a region of one atlas instead of a loose
//   picture: assets/{1,2}x/<output folder>/<atlasName>.png with its TextureAtlas description
//   <atlasName>.xml. The output folder defaults to the atlas folder's own path under art/ (setting it
//   lets several atlases, or an atlas and loose pictures, share one game folder). Region names are the
//   SVG paths relative to the atlas folder without ".svg": a/0000.svg gives the region "a/0000".
//   Regions are shelf-packed at 1x with 1 px between them and the 2x page is exactly the 1x layout
//   doubled; the 2x page may be at most 4096x4096.
//
// art/app/<name>.svg  (pictures built into the application)
//   Rendered at scale 2 only, into app/<name>.png (the loading screen's "loading_screen" and
//   "loading_screen_bar"). No atlas, no sub-folders.
//
// fonts/<name>.json  (bitmap fonts)
//   {
//     "font": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",  font file; relative to this file
//     "size": 48,                  pixel size of the em at 2x (fonts are only baked at 2x)
//     "chars": " 0123456789",      every character to include (UTF-8)
//     "color": "#ffffff",          fill colour at the ascender line (default white)
//     "colorBottom": "#ffd27a",    fill colour at the baseline (default: color, a flat fill)
//     "outline": 3,                outline width in pixels around each glyph (default 0)
//     "outlineColor": "#1b1035",   (default black)
//     "padding": 2,                empty pixels between glyphs on the page (default 2)
//     "spacing": 0                 extra pixels added to every advance (default 0)
//   }
//   Colours are "#rrggbb" or "#rrggbbaa". Becomes the AngelCode BMFont XML assets/2x/fonts/<name>.fnt
//   and its one page assets/2x/fonts/<name>.png: the game registers the font under "<name>". A glyph's
//   box includes its outline; xadvance is the font's advance plus the outline on both sides plus spacing.
//   A character the font lacks stops the bake.
//
// config/**  (configuration)
//   Copied to assets/config/**, same paths. config/settings.xml (plain XML here) lists under its root
//   <file name="..."/> elements the base names of the configuration files the game reads compressed: a
//   name, or a range "prefix=first::last" standing for prefix+N for N from first to last
//   ("floor=1::7": floor1 .. floor7). A file's base name is the run of letters, digits, '_', '-' and
//   white space after its last '/' ("floor/floor1.xml": "floor1"). settings.xml itself and every .xml
//   file whose base name is listed are written in the compressed form: byte 0x51, byte 0 (a zlib
//   stream follows), then the zlib stream of the file's bytes. Everything else is copied unchanged.
//
// particles/<name>.pex  (particle configurations)
//   Checked (XML with the root particleEmitterConfig; the settings are described in
//   src/platform/display/ParticleConfig.hpp) and copied unchanged to assets/{1,2}x/particles/<name>.pex,
//   the game's start-up folder of particles, where the asset manager files each under its base name
//   ("particleGotGem"). Their textures are SVGs of the atlas "particles" in art/particles/.
//
// sounds/<name>.json  (sound recipes)
//   Synthesised into assets/sounds/<name>.wav (16-bit PCM, mono, 22050 Hz). An effect is a list of
//   layers (waveform, pitch sweep, envelope, optional arpeggio, vibrato, tremolo, low-pass); music is a
//   tempo and tracks of note steps rendered to a seamless loop. The format is described in
//   SoundRecipe.hpp.
//
// levels/**  (levels)
//   Written to assets/levels/**, same paths; files that are not .xml (recorded runs) are copied
//   unchanged. A level is XML in the engine's level format, passed through as written except that a
//   monster may have, in place of its per-tick `movement`, a route of waypoints that the baker expands
//   into one:
//     <monster type="0" x="300" y="400">
//       <route speed="2">                     default speed of every leg, level units per tick (> 0)
//         <point x="300" y="400" wait="30"/>  wait: ticks to stand on arrival (whole, default 0)
//         <point x="500" y="400" speed="4"/>  speed: of the leg leaving this point
//       </route>
//     </monster>
//   A walking monster loops through its points and back to the first in steps of the leg's speed; a
//   teleporting one (type "3") stays 1 + wait ticks on each point in turn. The rules are in
//   LevelBaker.hpp.
#include <filesystem>
#include <iostream>

#include "BakeError.hpp"
#include "ConfigBaker.hpp"
#include "FlumpExporter.hpp"
#include "FontBaker.hpp"
#include "LevelBaker.hpp"
#include "Output.hpp"
#include "ParticleBaker.hpp"
#include "SoundBaker.hpp"
#include "TextureBaker.hpp"

namespace fs = std::filesystem;

// Fontconfig, which librsvg uses to draw the text of our SVGs, keeps its caches for the life of the
// process; the sanitizer build would report them as leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

int main(int argc, char** argv) {
    using namespace quorvale::bake;
    if (argc != 3) {
        std::cerr << "usage: bake <content-dir> <out-dir>\n";
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path out = argv[2];
    try {
        std::error_code ec;
        if (!fs::is_directory(content, ec)) throw BakeError(content.string() + ": content folder not found");
        Output output;
        TextureBaker(content / "art", output).bake();
        FontBaker(content / "fonts", output).bake();
        ConfigBaker(content / "config", output).bake();
        ParticleBaker(content / "particles", output).bake();
        SoundBaker(content / "sounds", output).bake();
        // anim/<rig>/rig.json: keyframe-animation libraries (format described in FlumpExporter.hpp).
        FlumpExporter(content / "anim", output).bake();
        LevelBaker(content / "levels", output).bake();
        output.commit(out);
    } catch (const BakeError& error) {
        std::cerr << "bake: error: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "bake: error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
