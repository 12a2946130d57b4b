// The application's ten sounds, the background music and nine effects, each in its slot: loaded
// once shortly after start-up, played from any thread (a request from another thread is carried
// out on the GUI thread), stopped and released when the application stops.
#pragma once

#include <tarnwick/app/sound_output.h>
#include <tarnwick/shell/sound_slot.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarnwick::app {

// The file key of an effect slot ("deal" for sound_deal_cards); empty for the music.
std::string_view sound_key(shell::SoundSlot slot);

class Sounds {
 public:
  // The output is made when the sounds are first loaded, so no audio system starts before then.
  explicit Sounds(std::function<std::unique_ptr<SoundOutput>()> make_output = make_sound_output);
  ~Sounds();
  Sounds(const Sounds&) = delete;
  Sounds& operator=(const Sounds&) = delete;

  // GUI thread. Fills every slot: the music from `music_file` (looping at 0.8 and playing when
  // `music_on`), then each effect from `sound_folder`/<key>.ogg. A full path is taken as it
  // stands, a relative name among the assets. A file that cannot be loaded leaves its slot empty
  // and the others load.
  void load_sounds(const std::string& music_file, const std::filesystem::path& sound_folder,
                   bool music_on);
  // GUI thread. Loads one effect file; none when it cannot be loaded.
  std::unique_ptr<Sound> preload_sound(const std::filesystem::path& file);
  // GUI thread. Replaces the music (stopping the old one); false when the file cannot be loaded,
  // which empties the slot.
  bool load_music(const std::string& music_file);
  // GUI thread. Stops and releases every loaded sound, the music first; slots stay filled but
  // silent. Safe before any loading and twice.
  void stop_sounds();

  // Any thread. An empty or released slot does nothing.
  void play(shell::SoundSlot slot);
  void stop(shell::SoundSlot slot);
  void set_loop(shell::SoundSlot slot, bool on);
  void set_volume(shell::SoundSlot slot, double volume);
  // Any thread: the slot holds a sound that can still play.
  bool loaded(shell::SoundSlot slot) const;

  // The output in use; null before the first loading.
  SoundOutput* output() const;

 private:
  struct State;
  void on_gui(std::function<void(State&)> work);
  std::shared_ptr<State> state_;
};

}  // namespace tarnwick::app
