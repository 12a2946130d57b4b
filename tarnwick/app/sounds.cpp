/*
 * Keeps one sound per slot and carries out requests for it on the GUI thread. Loading finds the
 * file, asks the output for a sound and puts it in its slot; a failed load leaves the slot empty.
 * Play, stop, loop and volume requests run at once on the GUI thread and are queued from other
 * threads, and the slot is looked up only when the request runs. The slots live in a shared state,
 * so a queued request can tell that its owner is gone.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnlog/logger.h>
#include <tarnwick/app/sounds.h>
#include <tarnwick/shell/gameplay_constants.h>
#include <uiclock/schedule_once.h>

#include <QCoreApplication>
#include <QThread>

#include <optional>

namespace tarnwick::app {

namespace {

// Indexed by slot value, so the order must match the enum's. load_sounds starts at index 1 because
// the music, at index 0, comes from its own path.
constexpr std::array<std::string_view, shell::SOUND_SLOT_COUNT> KEYS = {
    "", "deal", "call", "anti_call", "won", "lost", "level_up", "tractor", "flush", "play_card"};

std::size_t index_of(shell::SoundSlot slot) { return static_cast<std::size_t>(slot); }

// Without a Qt application object the caller counts as being on the GUI thread, so the work runs
// at once.
bool on_gui_thread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

// The file a sound name stands for: a full path as it stands (the asset folders and the settings
// hold full paths), a relative name through the asset search.
std::optional<std::filesystem::path> sound_file(const std::filesystem::path& name) {
  if (!name.is_absolute()) return asset_path::find(name);
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) return name;
  return std::nullopt;
}

}  // namespace

std::string_view sound_key(shell::SoundSlot slot) { return KEYS[index_of(slot)]; }

struct Sounds::State {
  std::function<std::unique_ptr<SoundOutput>()> make_output;
  std::unique_ptr<SoundOutput> output;
  std::array<std::unique_ptr<Sound>, shell::SOUND_SLOT_COUNT> held;
  // Atomic because loaded() may read it from any thread, while held is left to the GUI thread.
  std::array<std::atomic<bool>, shell::SOUND_SLOT_COUNT> live{};

  SoundOutput& out() {
    if (!output) output = make_output ? make_output() : make_sound_output();
    return *output;
  }
  void put(shell::SoundSlot slot, std::unique_ptr<Sound> sound) {
    const auto i = index_of(slot);
    // The old sound is stopped before it is replaced. A null sound clears live[i], so the slot
    // then counts as empty.
    if (held[i]) held[i]->stop();
    live[i] = sound != nullptr;
    held[i] = std::move(sound);
  }
  // After stop_sounds() a slot still holds its object but is not live; null is returned for it so
  // that no request reaches a released sound.
  Sound* at(shell::SoundSlot slot) {
    const auto i = index_of(slot);
    return live[i] ? held[i].get() : nullptr;
  }
};

Sounds::Sounds(std::function<std::unique_ptr<SoundOutput>()> make_output)
    : state_(std::make_shared<State>()) {
  state_->make_output = std::move(make_output);
}

Sounds::~Sounds() = default;

SoundOutput* Sounds::output() const { return state_->output.get(); }

void Sounds::on_gui(std::function<void(State&)> work) {
  if (on_gui_thread()) {
    work(*state_);
    return;
  }
  // The weak pointer does not keep the state alive: if Sounds is destroyed before the queued work
  // runs, the request is dropped.
  std::weak_ptr<State> weak = state_;
  uiclock::schedule_once([weak, work = std::move(work)] {
    if (auto state = weak.lock()) work(*state);
  });
}

std::unique_ptr<Sound> Sounds::preload_sound(const std::filesystem::path& file) {
  const auto found = sound_file(file);
  if (!found) {
    TARN_LOG_WARN("Sound file not found: {}", file.string());
    return nullptr;
  }
  auto sound = state_->out().load_effect(found->string());
  if (!sound) TARN_LOG_WARN("Sound file could not be loaded: {}", found->string());
  return sound;
}

bool Sounds::load_music(const std::string& music_file) {
  std::unique_ptr<Sound> music;
  if (const auto found = sound_file(music_file)) {
    music = state_->out().load_music(found->string());
    if (!music) TARN_LOG_WARN("Music file could not be loaded: {}", found->string());
  } else {
    TARN_LOG_WARN("Music file not found: {}", music_file);
  }
  const bool loaded = music != nullptr;
  // Also reached with null after a failure, which stops the old music and empties the slot.
  state_->put(shell::SoundSlot::bg_music, std::move(music));
  return loaded;
}

void Sounds::load_sounds(const std::string& music_file, const std::filesystem::path& sound_folder,
                         bool music_on) {
  TARN_LOG_INFO("Start loading sounds in background thread.");
  load_music(music_file);
  if (Sound* music = state_->at(shell::SoundSlot::bg_music); music != nullptr && music_on) {
    music->set_loop(true);
    music->set_volume(0.8);
    music->play();
  }
  for (std::size_t i = 1; i < shell::SOUND_SLOT_COUNT; ++i) {
    const auto slot = static_cast<shell::SoundSlot>(i);
    state_->put(slot, preload_sound(sound_folder / (std::string(KEYS[i]) + shell::SOUND_FILE_EXT)));
  }
}

void Sounds::stop_sounds() {
  for (std::size_t i = 0; i < shell::SOUND_SLOT_COUNT; ++i) {
    if (!state_->live[i]) continue;
    // Cleared before the release, so that loaded() turns false first; it also makes a second call
    // skip the slot.
    state_->live[i] = false;
    state_->held[i]->stop();
    state_->held[i]->unload();
  }
}

void Sounds::play(shell::SoundSlot slot) {
  on_gui([slot](State& s) {
    if (Sound* sound = s.at(slot)) sound->play();
  });
}

void Sounds::stop(shell::SoundSlot slot) {
  on_gui([slot](State& s) {
    if (Sound* sound = s.at(slot)) sound->stop();
  });
}

void Sounds::set_loop(shell::SoundSlot slot, bool on) {
  on_gui([slot, on](State& s) {
    if (Sound* sound = s.at(slot)) sound->set_loop(on);
  });
}

void Sounds::set_volume(shell::SoundSlot slot, double volume) {
  on_gui([slot, volume](State& s) {
    if (Sound* sound = s.at(slot)) sound->set_volume(volume);
  });
}

bool Sounds::loaded(shell::SoundSlot slot) const { return state_->live[index_of(slot)]; }

}  // namespace tarnwick::app
