// Where the application's sounds play: Qt Multimedia on a machine with an audio device, or a
// silent output (no device, as on a build machine) that keeps a log of what it was asked to do.
// Every sound is made, played and released on the GUI thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::app {

class Sound {
 public:
  virtual ~Sound() = default;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void set_loop(bool on) = 0;
  virtual void set_volume(double volume) = 0;  // 0 to 1
  // Releases the decoded sound and the device; nothing plays afterwards.
  virtual void unload() = 0;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // No sound when the file cannot be loaded (missing, unreadable, not a sound it can play).
  virtual std::unique_ptr<Sound> load_effect(const std::string& path) = 0;
  virtual std::unique_ptr<Sound> load_music(const std::string& path) = 0;
};

// Qt Multimedia's output when the system has an audio device, else the silent one.
std::unique_ptr<SoundOutput> make_sound_output();

// Loads what the Qt output would load (effects: WAV files; music: any readable file) and plays
// nothing; each call on its sounds is logged as
// "<file name> <call>", in order ("deal.ogg play", "bg_music.ogg loop on"). The log holds the
// latest calls only: once it reaches CALL_LOG_LIMIT entries the older half goes, so a program
// that plays for hours keeps a log of bounded size. The program's own silent output (no audio
// device) keeps no log at all.
class SilentSoundOutput : public SoundOutput {
 public:
  static constexpr std::size_t CALL_LOG_LIMIT = 1000;

  explicit SilentSoundOutput(bool log_calls = true);
  std::unique_ptr<Sound> load_effect(const std::string& path) override;
  std::unique_ptr<Sound> load_music(const std::string& path) override;
  const std::vector<std::string>& calls() const { return calls_ ? *calls_ : NO_CALLS; }

 private:
  std::shared_ptr<std::vector<std::string>> calls_;  // null: no log
  static const std::vector<std::string> NO_CALLS;
};

// True when the file begins as a RIFF/WAVE file does (what the effects player decodes).
bool is_wave_file(const std::string& path);

}  // namespace tarnwick::app
