/*
 * Opens sound files and plays them through Qt, or stands in with sounds that only log their calls.
 * A loader first inspects the file and returns null if it cannot be used; otherwise it returns a
 * sound object that passes later calls to a Qt player or to the shared log. WAV data is recognised
 * by content and goes to the effect player, other music to the media player. Unloading a Qt sound
 * is final, and playing it afterwards does nothing.
 */
#include <tarnlog/logger.h>
#include <tarnwick/app/sound_output.h>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include <array>
#include <filesystem>
#include <fstream>

namespace tarnwick::app {

// Reads the first 12 bytes and wants "RIFF" in bytes 0 to 3 and "WAVE" in bytes 8 to 11; the four
// between them are ignored. A shorter file, or one that does not open, fails the read and gives
// false.
bool is_wave_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 12> head{};
  if (!in.read(head.data(), head.size())) return false;
  return std::string_view(head.data(), 4) == "RIFF" &&
         std::string_view(head.data() + 8, 4) == "WAVE";
}

namespace {

// The regular-file test keeps directories out, which some systems let a stream open; the error
// code keeps that test from throwing.
bool readable(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary).good();
}

class SilentSound : public Sound {
 public:
  SilentSound(std::string name, std::shared_ptr<std::vector<std::string>> calls)
      : name_(std::move(name)), calls_(std::move(calls)) {}
  void play() override { log("play"); }
  void stop() override { log("stop"); }
  void set_loop(bool on) override { log(on ? "loop on" : "loop off"); }
  // For 0.8, std::to_string gives "0.800000", whose first four characters are logged as "volume
  // 0.80".
  void set_volume(double volume) override { log("volume " + std::to_string(volume).substr(0, 4)); }
  void unload() override { log("unload"); }

 private:
  void log(const std::string& call) {
    if (!calls_) return;
    // At 1000 entries the oldest 500 go before the new one is added, leaving 501. Dropping half at
    // a time keeps the erase at the front, which moves the rest, rare.
    if (calls_->size() >= SilentSoundOutput::CALL_LOG_LIMIT) {
      calls_->erase(calls_->begin(), calls_->begin() + SilentSoundOutput::CALL_LOG_LIMIT / 2);
    }
    calls_->push_back(name_ + " " + call);
  }
  std::string name_;
  std::shared_ptr<std::vector<std::string>> calls_;
};

// A WAV file decoded once into memory and played through the default device.
class EffectSound : public Sound {
 public:
  explicit EffectSound(const std::string& path) : effect_(std::make_unique<QSoundEffect>()) {
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  }
  void play() override {
    if (effect_) effect_->play();
  }
  void stop() override {
    if (effect_) effect_->stop();
  }
  void set_loop(bool on) override {
    if (effect_) effect_->setLoopCount(on ? QSoundEffect::Infinite : 1);
  }
  void set_volume(double volume) override {
    if (effect_) effect_->setVolume(static_cast<float>(volume));
  }
  void unload() override { effect_.reset(); }

 private:
  std::unique_ptr<QSoundEffect> effect_;
};

// Music of another format: the media player, made only when the music first plays.
class StreamedSound : public Sound {
 public:
  explicit StreamedSound(std::string path) : path_(std::move(path)) {}
  void play() override {
    if (unloaded_) return;
    // The player is built from the remembered loop and volume, since both may be set before the
    // first play; later plays reuse it.
    if (!player_) {
      output_ = std::make_unique<QAudioOutput>();
      output_->setVolume(static_cast<float>(volume_));
      player_ = std::make_unique<QMediaPlayer>();
      player_->setAudioOutput(output_.get());
      player_->setLoops(loop_ ? QMediaPlayer::Infinite : QMediaPlayer::Once);
      player_->setSource(QUrl::fromLocalFile(QString::fromStdString(path_)));
    }
    player_->play();
  }
  void stop() override {
    if (player_) player_->stop();
  }
  void set_loop(bool on) override {
    loop_ = on;
    if (player_) player_->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
  }
  void set_volume(double volume) override {
    volume_ = volume;
    if (output_) output_->setVolume(static_cast<float>(volume));
  }
  void unload() override {
    // Without this flag a later play() would build a new player. The player is released before the
    // output it was given.
    unloaded_ = true;
    player_.reset();
    output_.reset();
  }

 private:
  std::string path_;
  bool loop_ = false;
  double volume_ = 1.0;
  bool unloaded_ = false;
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
};

class QtSoundOutput : public SoundOutput {
 public:
  std::unique_ptr<Sound> load_effect(const std::string& path) override {
    if (!is_wave_file(path)) return nullptr;
    return std::make_unique<EffectSound>(path);
  }
  std::unique_ptr<Sound> load_music(const std::string& path) override {
    if (is_wave_file(path)) return std::make_unique<EffectSound>(path);
    // StreamedSound does not touch the file until it plays, so an unreadable one must be caught
    // here for the load to fail.
    if (!readable(path)) return nullptr;
    return std::make_unique<StreamedSound>(path);
  }
};

}  // namespace

// calls() returns a reference, so without a log it needs a lasting empty list to refer to.
const std::vector<std::string> SilentSoundOutput::NO_CALLS;

SilentSoundOutput::SilentSoundOutput(bool log_calls)
    : calls_(log_calls ? std::make_shared<std::vector<std::string>>() : nullptr) {}

std::unique_ptr<Sound> SilentSoundOutput::load_effect(const std::string& path) {
  if (!is_wave_file(path)) return nullptr;
  return std::make_unique<SilentSound>(std::filesystem::path(path).filename().string(), calls_);
}

std::unique_ptr<Sound> SilentSoundOutput::load_music(const std::string& path) {
  if (!readable(path)) return nullptr;
  return std::make_unique<SilentSound>(std::filesystem::path(path).filename().string(), calls_);
}

std::unique_ptr<SoundOutput> make_sound_output() {
  if (QMediaDevices::audioOutputs().isEmpty()) {
    TARN_LOG_INFO("No audio output device: sounds stay silent.");
    return std::make_unique<SilentSoundOutput>(false);
  }
  return std::make_unique<QtSoundOutput>();
}

}  // namespace tarnwick::app
