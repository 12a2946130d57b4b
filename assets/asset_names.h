// Every file the asset generator writes, by its path under the asset folder, in one place, so
// that the generator, its tests and the screens that show the assets name each file alike.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// The folders under the asset base.
inline constexpr std::string_view CARDS_DIR = "cards";
inline constexpr std::string_view IMAGES_DIR = "images";
inline constexpr std::string_view AVATARS_DIR = "avatars";
inline constexpr std::string_view SOUND_DIR = "sound";
inline constexpr std::string_view BGMUSIC_DIR = "bgmusic";
inline constexpr std::string_view FONTS_DIR = "fonts";
inline constexpr std::string_view LOCALES_DIR = "locales";

// Every sound and the music carry this extension whatever their content (16-bit PCM WAV data).
inline constexpr std::string_view SOUND_FILE_EXT = ".ogg";

inline constexpr std::array<std::string_view, 13> RANKS = {"2", "3",  "4", "5", "6", "7", "8",
                                                           "9", "10", "J", "Q", "K", "A"};
// Suits in the order of their numbers in face file names: ♠ 1, ♥ 2, ♣ 3, ♦ 4.
inline constexpr std::array<std::string_view, 4> SUITS = {"♠", "♥", "♣", "♦"};
inline constexpr std::string_view SMALL_JOKER = "BJ";
inline constexpr std::string_view BIG_JOKER = "RJ";

// Icons of the calling buttons and status boxes, in the cards folder, by suit or joker.
inline constexpr std::array<std::string_view, 6> SUIT_ICON_FILES = {
    "spade.png", "heart.png", "club.png", "diamond.png", "BJ2.png", "RJ2.png"};
inline constexpr std::string_view EMPTY_FILE = "empty.png";

inline constexpr std::string_view CARD_BACK_FILE = "images/cardback.png";
inline constexpr std::string_view EMPTY_IMAGE_FILE = "images/empty.png";
inline constexpr std::string_view APP_ICON_FILE = "images/icon.png";
inline constexpr std::string_view SPLASH_ANIMATION_FILE = "images/icon.zip";
inline constexpr std::string_view LEVEL_STAR_FILE = "images/level_star.png";
inline constexpr std::string_view LEVEL_UP_ANIMATION_FILE = "images/level_up.zip";
inline constexpr std::string_view TITLE_UP_ANIMATION_FILE = "images/title_up.zip";
// The frame animations are drawn to be played at 8 frames a second.
inline constexpr double ANIMATION_FRAME_SECONDS = 0.125;
inline constexpr std::string_view GOOGLE_SIGNIN_FILE = "images/google_signin.png";
inline constexpr std::string_view GOOGLE_SIGNIN_CN_FILE = "images/google_signin_cn.png";
inline constexpr std::string_view EYE_OPEN_FILE = "images/eye_open.png";
inline constexpr std::string_view EYE_CLOSED_FILE = "images/eye_closed.png";

// One belt per title level: title level t shows "title_belt_" + (t + 1) + ".png".
inline constexpr int TITLE_BELT_COUNT = 16;
// Built-in avatars "avatar_01.png" to "avatar_48.png"; seats default to 47, 22, 48 and 26.
inline constexpr int AVATAR_COUNT = 48;

inline constexpr std::array<std::string_view, 9> SOUND_EFFECT_KEYS = {
    "deal", "call", "anti_call", "won", "lost", "level_up", "tractor", "flush", "play_card"};
inline constexpr std::string_view MUSIC_FILE = "bgmusic/bg_music.ogg";

// The interface fonts are Noto CJK collections under these names; the friends panel also names
// the regular face bare, so it lies at the asset root as well.
inline constexpr std::string_view FONT_REGULAR_FILE = "fonts/NotoSansSC-Regular.ttf";
inline constexpr std::string_view FONT_BOLD_FILE = "fonts/NotoSansSC-Bold.ttf";
inline constexpr std::string_view FONT_REGULAR_BARE_FILE = "NotoSansSC-Regular.ttf";

inline constexpr std::string_view LANGUAGE_CHN_FILE = "locales/language_chn.json";
inline constexpr std::string_view LANGUAGE_ENG_FILE = "locales/language_eng.json";
// One flat record from each caption of a translatable table widget to the other language's.
inline constexpr std::string_view TRANSLATION_FILE = "locales/language.json";

inline std::string join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += '/';
  path += name;
  return path;
}

// "cards/101.png" for the 10 of ♠; suit_number is 1 to 4 in the order of SUITS.
inline std::string card_face_file(std::string_view rank, int suit_number) {
  return join(CARDS_DIR, std::string(rank) + std::to_string(suit_number) + ".png");
}

// "cards/BJ.png" or "cards/RJ.png".
inline std::string joker_face_file(std::string_view joker) {
  return join(CARDS_DIR, std::string(joker) + ".png");
}

inline std::string title_belt_file(int number) {
  return join(IMAGES_DIR, "title_belt_" + std::to_string(number) + ".png");
}

// "avatars/avatar_07.png" for number 7.
inline std::string avatar_file(int number) {
  std::string name = number >= 0 && number < 10 ? "avatar_0" : "avatar_";
  name += std::to_string(number);
  name += ".png";
  return join(AVATARS_DIR, name);
}

inline std::string sound_effect_file(std::string_view key) {
  return join(SOUND_DIR, std::string(key) + std::string(SOUND_FILE_EXT));
}

enum class AssetKind { image, animation, sound, font, language };

struct AssetFile {
  std::string path;  // relative to the asset folder, '/' separated
  AssetKind kind;
};

// Every file that exists under the asset folder after the build.
inline std::vector<AssetFile> all_asset_files() {
  std::vector<AssetFile> files;
  auto add = [&files](std::string path, AssetKind kind) {
    files.push_back({std::move(path), kind});
  };
  for (std::size_t s = 0; s < SUITS.size(); ++s) {
    for (std::string_view rank : RANKS) {
      add(card_face_file(rank, static_cast<int>(s) + 1), AssetKind::image);
    }
  }
  add(joker_face_file(SMALL_JOKER), AssetKind::image);
  add(joker_face_file(BIG_JOKER), AssetKind::image);
  for (std::string_view icon : SUIT_ICON_FILES) add(join(CARDS_DIR, icon), AssetKind::image);
  add(join(CARDS_DIR, EMPTY_FILE), AssetKind::image);
  for (std::string_view image :
       {CARD_BACK_FILE, EMPTY_IMAGE_FILE, APP_ICON_FILE, LEVEL_STAR_FILE, GOOGLE_SIGNIN_FILE,
        GOOGLE_SIGNIN_CN_FILE, EYE_OPEN_FILE, EYE_CLOSED_FILE}) {
    add(std::string(image), AssetKind::image);
  }
  for (int n = 1; n <= TITLE_BELT_COUNT; ++n) add(title_belt_file(n), AssetKind::image);
  for (int n = 1; n <= AVATAR_COUNT; ++n) add(avatar_file(n), AssetKind::image);
  for (std::string_view animation :
       {SPLASH_ANIMATION_FILE, LEVEL_UP_ANIMATION_FILE, TITLE_UP_ANIMATION_FILE}) {
    add(std::string(animation), AssetKind::animation);
  }
  for (std::string_view key : SOUND_EFFECT_KEYS) add(sound_effect_file(key), AssetKind::sound);
  add(std::string(MUSIC_FILE), AssetKind::sound);
  for (std::string_view font : {FONT_REGULAR_FILE, FONT_BOLD_FILE, FONT_REGULAR_BARE_FILE}) {
    add(std::string(font), AssetKind::font);
  }
  for (std::string_view locale : {LANGUAGE_CHN_FILE, LANGUAGE_ENG_FILE, TRANSLATION_FILE}) {
    add(std::string(locale), AssetKind::language);
  }
  return files;
}

}  // namespace assets
