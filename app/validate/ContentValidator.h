#pragma once
// ContentValidator: checks a content folder as the game reads it, before a player meets a fault.
//
// Every file is loaded through the game's own readers (Resources, the content reader, the type
// registry with the platform, game and demo types), so anything they refuse is reported with the
// place they give. Then the designer data the game relies on but no reader can see from one file is
// checked across files:
//   - references: assets, templates, pictures, sounds, fonts and materials named by path exist; scene
//     and template names of the mini-game catalogue; global and local variables named by references;
//     sounds played by name; upgrade keys and member paths of shop rows and upgrade controllers;
//     types, methods and targets of scripted method calls; salary source types; the caller-text event;
//   - ids: item uuids, uniform types, catalogue versions and entry names, localization tags, upgrade
//     keys, global variable names, language ids and scene names are unique;
//   - uniforms: every listed uniform type has an entry with one piece per equipment type, every item
//     belongs to exactly one uniform, every uniform type named anywhere is listed;
//   - mini-games: each uniform type has a non-empty rotation of existing templates; the catalogue's
//     current data version names one of its lists and every level finds an entry to play;
//   - levels: the road has at least one laid level (the database's last entry is never laid) and every
//     laid level has chunks;
//   - curves: upgrade price and amount curves cover the levels 0 to the maximum level they are read
//     at, with finite values and prices that are not negative; the level salary stays positive;
//   - texts: every tag used by a scene, template or asset (and every tag the code names) is in the
//     table with a non-empty text in each of its languages, whose LCIDs the culture data knows;
//   - pictures (PNG) and sounds (WAV) exist and decode.
// A problem is a file relative to the content folder, the JSON pointer of the bad value (empty for
// the whole file or a file that is not JSON) and a message. Main thread only; it runs an engine of
// its own, so no other engine may be running.
#include <filesystem>
#include <string>
#include <vector>

namespace kitout {

struct ContentProblem {
  std::string file;     // relative to the content folder, '/'-separated; "." for the folder itself
  std::string pointer;  // RFC 6901, empty when the problem is about the whole file
  std::string message;

  bool operator==(const ContentProblem&) const = default;
};

// "FILE: /json/pointer: message", or "FILE: message" without a pointer.
std::string FormatProblem(const ContentProblem& problem);

// Every problem of the folder, grouped by file in path order. Empty for clean content.
std::vector<ContentProblem> ValidateContent(const std::filesystem::path& root);

}  // namespace kitout
