// zop-synth: synthesises a sound effect or a tune from its text source into a WAV file.
//   zop-synth --out FILE.wav SOURCE
// A tune's loop section goes into the file's sampler chunk, which the game reads.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sound/SoundSource.h"
#include "tools/sound/Synth.h"
#include "tools/sound/Wav.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path out, source;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
    else source = argv[i];
  }
  if (out.empty() || source.empty()) {
    std::cerr << "usage: zop-synth --out FILE.wav SOURCE\n";
    return 2;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source.string() << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    zop::sound::Sound s = zop::sound::readSound(text.str(), source.string());
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    const zop::sound::Rendered r = zop::sound::render(s);
    if (!zop::sound::writeWav(out, r.samples, zop::sound::kRate, r.loopStart, r.loopEnd)) {
      std::cerr << out.string() << ": cannot be written\n";
      return 1;
    }
  } catch (const zop::sound::SoundError& e) {
    std::cerr << e.text() << "\n";
    return 1;
  }
  return 0;
}
