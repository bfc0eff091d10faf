#pragma once
// Sounds written as text. A source names its voices and then what they play:
//
//   voice lead square duty 0.25 volume 0.3 attack 0.005 decay 0.1 sustain 0.6 release 0.08
//   note lead 0.00 0.08 b5            effect: voice, start s, length s, pitch
//   note lead 0.08 0.30 e6 -> e7      a slide to a second pitch
//
// A tune instead sets a tempo and writes patterns, one row per voice, one token per step:
//
//   bpm 132
//   steps 4                           steps per beat
//   loop                              the end wraps into the start (tails too)
//   pattern A
//   lead c5 - e5 . g5 - - -           a pitch starts a note, '-' holds it, '.' is a rest,
//   kick x . . . x . . .              'x' plays the voice's own pitch; '|' is ignored
//   end
//   song A A B A
//
// A song may open with an intro: `song I > A B` plays I once, then repeats from '>' (which
// also makes it loop). `A+D` plays patterns A and D together, as long as the longer one.
//
// Waves: square, triangle, saw, sine, noise, kick. Pitches are note names (c4, f#5, bb3) or Hz.
#include <string>
#include <vector>

namespace zop::sound {

enum class Wave { Square, Triangle, Saw, Sine, Noise, Kick };

struct Voice {
  std::string name;
  Wave wave = Wave::Square;
  float duty = 0.5f, volume = 0.5f;
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.05f;
  float vibratoRate = 0, vibratoDepth = 0;
  float pitch = 440;  ///< for 'x' steps
};

struct Note {
  size_t voice = 0;
  double start = 0, length = 0;
  float from = 440, to = 440;
};

struct Sound {
  std::vector<Voice> voices;
  std::vector<Note> notes;
  double seconds = 0;  ///< the loop length of a tune; effects end with their last tail
  bool loop = false;
  double loopStart = 0;  ///< seconds: where the repeat begins (after the intro)
};

struct SoundError {
  std::string where, message;
  std::string text() const { return where + ": " + message; }
};

/// Reads an effect (.sfx) or a tune (.tune); throws SoundError.
Sound readSound(const std::string& text, const std::string& file);
/// A note name or a number of Hz as a frequency; false when it is neither.
bool parsePitch(const std::string& s, float& hz);

}  // namespace zop::sound
