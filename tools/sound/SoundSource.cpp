/*
 * Turns a sound's text into voices and timed notes in two stages. The first goes line by line,
 * adding voices and single notes directly but only storing pattern rows and the song. The second
 * runs after the last line and lays the song's patterns end to end as notes in seconds, so tempo
 * lines may stand anywhere, while a voice must be declared above the rows and notes that use it.
 * Problems are thrown as SoundError, with a line number in the first stage and mostly just the
 * file in the second.
 */
#include "tools/sound/SoundSource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace zop::sound {

namespace {

// Only a '|' standing alone is dropped, so in a pattern row each token left after the voice name
// is one step.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    if (w != "|") out.push_back(w);
  return out;
}

// The whole word must be a finite number: "12x" is refused by the length check, and "inf" or
// "nan", which stod accepts, by isfinite. Failures of stod itself end up as the same SoundError.
double num(const std::vector<std::string>& w, size_t i, const std::string& where) {
  if (i >= w.size()) throw SoundError{where, "a number is missing"};
  try {
    size_t used = 0;
    double v = std::stod(w[i], &used);
    if (used != w[i].size() || !std::isfinite(v)) throw std::invalid_argument("");
    return v;
  } catch (const std::exception&) {
    throw SoundError{where, "'" + w[i] + "' is not a number"};
  }
}

Voice voiceLine(const std::vector<std::string>& w, const std::string& where) {
  if (w.size() < 3) throw SoundError{where, "a voice is: voice NAME WAVE [property value]..."};
  Voice v;
  v.name = w[1];
  static const std::map<std::string, Wave> waves = {{"square", Wave::Square}, {"triangle", Wave::Triangle},
                                                    {"saw", Wave::Saw},       {"sine", Wave::Sine},
                                                    {"noise", Wave::Noise},   {"kick", Wave::Kick}};
  auto it = waves.find(w[2]);
  if (it == waves.end()) throw SoundError{where, "unknown wave '" + w[2] + "'"};
  v.wave = it->second;
  // Properties come as name and value, hence the step of two; vibrato takes two values and moves i
  // once more.
  for (size_t i = 3; i < w.size(); i += 2) {
    const std::string& k = w[i];
    // Handled before num() is called, since a pitch may be a note name, which num() would refuse.
    if (k == "pitch") {
      if (i + 1 >= w.size() || !parsePitch(w[i + 1], v.pitch)) throw SoundError{where, "pitch needs a note or Hz"};
      continue;
    }
    float val = static_cast<float>(num(w, i + 1, where));
    if (k == "duty") v.duty = std::clamp(val, 0.05f, 0.95f);
    else if (k == "volume") v.volume = std::clamp(val, 0.0f, 2.0f);
    else if (k == "attack") v.attack = std::max(0.0f, val);
    else if (k == "decay") v.decay = std::max(0.0f, val);
    else if (k == "sustain") v.sustain = std::clamp(val, 0.0f, 1.0f);
    else if (k == "release") v.release = std::max(0.0f, val);
    else if (k == "vibrato") {
      v.vibratoRate = val;
      v.vibratoDepth = static_cast<float>(num(w, i + 2, where));
      ++i;
    } else throw SoundError{where, "unknown voice property '" + k + "'"};
  }
  return v;
}

}  // namespace

// A leading digit means Hz, anything else a note name. hz is written only on success, so a failed
// call leaves the caller's value alone.
bool parsePitch(const std::string& s, float& hz) {
  if (s.empty()) return false;
  if (std::isdigit(static_cast<unsigned char>(s[0]))) {
    try {
      size_t used = 0;
      float v = std::stof(s, &used);
      if (used != s.size() || !(v > 0) || v > 20000) return false;
      hz = v;
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // Semitones above the c of the same octave, which is why a and b come out highest.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  char n = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  if (n < 'a' || n > 'g') return false;
  int semis = base[n - 'a'];
  size_t i = 1;
  if (i < s.size() && s[i] == '#') ++semis, ++i;
  else if (i < s.size() && s[i] == 'b' && i + 1 < s.size()) --semis, ++i;
  if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  // Octave 4 gives a4 = 5 * 12 + 9 = 69, the 440 Hz reference; bb3 is 4 * 12 + 10 = 58, eleven
  // semitones lower, about 233 Hz.
  int midi = (s[i] - '0' + 1) * 12 + semis;
  hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
  return true;
}

Sound readSound(const std::string& text, const std::string& file) {
  Sound snd;
  double bpm = 120, steps = 4;
  std::map<std::string, std::vector<std::pair<std::string, std::vector<std::string>>>> patterns;
  std::vector<std::string> song;
  std::string inPattern;
  std::istringstream in(text);
  int n = 0;
  // Gives an index rather than a pointer, as the voices vector may still grow. With duplicate
  // names the first voice wins.
  auto voiceIndex = [&](const std::string& name, const std::string& where) {
    for (size_t i = 0; i < snd.voices.size(); ++i)
      if (snd.voices[i].name == name) return i;
    throw SoundError{where, "no voice '" + name + "'"};
  };
  for (std::string line; std::getline(in, line);) {
    ++n;
    const std::string where = file + ":" + std::to_string(n);
    auto w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (!inPattern.empty()) {
      if (w[0] == "end") inPattern.clear();
      else {
        // Called only for its throw, so an unknown voice is reported at its own line rather than
        // when the song is laid out.
        voiceIndex(w[0], where);
        patterns[inPattern].emplace_back(w[0], std::vector<std::string>(w.begin() + 1, w.end()));
      }
      continue;
    }
    if (w[0] == "voice") snd.voices.push_back(voiceLine(w, where));
    else if (w[0] == "bpm") bpm = num(w, 1, where);
    else if (w[0] == "steps") steps = num(w, 1, where);
    else if (w[0] == "loop") snd.loop = true;
    else if (w[0] == "pattern") {
      if (w.size() != 2) throw SoundError{where, "a pattern needs a name"};
      inPattern = w[1];
      // Creates the entry even if no rows follow, so the song can name an empty pattern, which
      // takes no time. Reusing a name adds rows to the earlier pattern.
      patterns[inPattern];
    } else if (w[0] == "song") {
      song.assign(w.begin() + 1, w.end());
    } else if (w[0] == "note") {
      if (w.size() != 5 && w.size() != 7) throw SoundError{where, "a note is: note VOICE START LENGTH PITCH [-> PITCH]"};
      Note note;
      note.voice = voiceIndex(w[1], where);
      note.start = num(w, 2, where);
      note.length = num(w, 3, where);
      // A zero length has to be refused here because render() divides by it.
      if (note.start < 0 || note.length <= 0 || note.start + note.length > 600)
        throw SoundError{where, "a note starts at 0 or later and lasts a while"};
      if (!parsePitch(w[4], note.from)) throw SoundError{where, "'" + w[4] + "' is not a pitch"};
      note.to = note.from;
      if (w.size() == 7 && (w[5] != "->" || !parsePitch(w[6], note.to))) throw SoundError{where, "a slide is: PITCH -> PITCH"};
      snd.notes.push_back(note);
    } else {
      throw SoundError{where, "unknown line '" + w[0] + "'"};
    }
  }
  if (!inPattern.empty()) throw SoundError{file, "pattern '" + inPattern + "' is not closed with 'end'"};
  // Both are divisors just below, so zero must not get through.
  if (!(bpm > 0 && bpm < 1000) || !(steps >= 1 && steps <= 16)) throw SoundError{file, "bpm or steps out of range"};

  // Seconds per step: the defaults of 120 bpm and 4 steps give 0.125.
  const double step = 60.0 / bpm / steps;
  double at = 0;
  bool marked = false;
  for (const std::string& entry : song) {
    if (entry == ">") {
      if (marked) throw SoundError{file, "a song has one '>'"};
      marked = true;
      snd.loop = true;
      snd.loopStart = at;
      continue;
    }
    size_t longest = 0;
    // For "A+D" this looks up "A", then "D", both starting at the same time. Using <= makes a
    // trailing '+' yield an empty name, which is refused as an unknown pattern.
    for (size_t from = 0; from <= entry.size();) {
      size_t plus = entry.find('+', from);
      if (plus == std::string::npos) plus = entry.size();
      const std::string name = entry.substr(from, plus - from);
      from = plus + 1;
      auto it = patterns.find(name);
      if (it == patterns.end()) throw SoundError{file, "song plays unknown pattern '" + name + "'"};
      for (auto& [voice, tokens] : it->second) {
        longest = std::max(longest, tokens.size());
        size_t v = voiceIndex(voice, file);
        for (size_t i = 0; i < tokens.size(); ++i) {
          const std::string& t = tokens[i];
          // Holds are counted from the note they follow, so a '-' after a rest or at the start of
          // a row is silent.
          if (t == "." || t == "-") continue;
          Note note;
          note.voice = v;
          note.start = at + static_cast<double>(i) * step;
          size_t len = 1;
          while (i + len < tokens.size() && tokens[i + len] == "-") ++len;
          note.length = static_cast<double>(len) * step;
          if (t == "x") note.from = snd.voices[v].pitch;
          else if (!parsePitch(t, note.from)) throw SoundError{file, "pattern " + name + ", voice " + voice + ": '" + t + "' is not a pitch"};
          note.to = note.from;
          snd.notes.push_back(note);
        }
      }
    }
    // Shorter rows stay silent for the rest: 8 steps beside 16 still move the song on by 16.
    at += static_cast<double>(longest) * step;
  }
  // Catches a '>' at the end of the song or followed only by empty patterns, which would leave a
  // loop of no length.
  if (marked && snd.loopStart >= at) throw SoundError{file, "nothing plays after '>'"};
  if (snd.notes.empty()) throw SoundError{file, "nothing plays"};
  // A song's length is its steps alone, without release tails, so that a loop repeats on the beat.
  // Without a song, the length runs to the end of the latest release.
  if (!song.empty()) snd.seconds = at;
  else
    for (auto& note : snd.notes)
      snd.seconds = std::max(snd.seconds, note.start + note.length + snd.voices[note.voice].release);
  return snd;
}

}  // namespace zop::sound
