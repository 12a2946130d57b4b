/*
 * Builds the list that pairs each generated picture, animation and sound with a function returning
 * its encoded bytes. Building the list draws nothing: the work happens when a job's make is
 * called, and an exception from drawing or encoding surfaces there. The add_ functions append to
 * one vector, and asset_jobs() fixes their order. Fonts and language files get no job in this
 * list.
 */
#include <assets/generator/asset_jobs.h>

#include <assets/asset_names.h>
#include <assets/generator/animations.h>
#include <assets/generator/asset_writer.h>
#include <assets/generator/card_faces.h>
#include <assets/generator/pictures.h>
#include <assets/generator/sounds.h>
#include <assets/generator/wav_file.h>
#include <assets/generator/zip_archive.h>

namespace assetgen {
namespace {

// Must follow the order of assets::SUITS, because the index s picks the suit here, gives the face
// file number s + 1 and picks the icon file.
constexpr Suit SUIT_ORDER[] = {Suit::spade, Suit::heart, Suit::club, Suit::diamond};

// The drawing function is moved into the job, so the job owns it and it outlives this call. PNG
// encoding is added here, once for all pictures.
void add_picture(std::vector<AssetJob>& jobs, std::string path, std::function<QImage()> draw) {
  jobs.push_back({std::move(path), [draw = std::move(draw)] { return png_bytes(draw()); }});
}

void add_animation(std::vector<AssetJob>& jobs, std::string_view path,
                   std::vector<QImage> (*frames)()) {
  jobs.push_back({std::string(path), [frames] { return frame_archive(frames()); }});
}

void add_cards(std::vector<AssetJob>& jobs) {
  for (int s = 0; s < 4; ++s) {
    for (std::string_view rank : assets::RANKS) {
      add_picture(jobs, assets::card_face_file(rank, s + 1),
                  [rank, suit = SUIT_ORDER[s]] { return card_face(rank, suit); });
    }
    // SUIT_ICON_FILES holds bare names, so the cards folder is joined on. Entries 0 to 3 are the
    // suits; 4 and 5, used below, are the jokers.
    add_picture(
        jobs, assets::join(assets::CARDS_DIR, assets::SUIT_ICON_FILES[static_cast<std::size_t>(s)]),
        [suit = SUIT_ORDER[s]] { return suit_icon(suit); });
  }
  add_picture(jobs, assets::joker_face_file(assets::SMALL_JOKER),
              [] { return joker_face(Joker::small); });
  add_picture(jobs, assets::joker_face_file(assets::BIG_JOKER),
              [] { return joker_face(Joker::big); });
  add_picture(jobs, assets::join(assets::CARDS_DIR, assets::SUIT_ICON_FILES[4]),
              [] { return joker_icon(false); });
  add_picture(jobs, assets::join(assets::CARDS_DIR, assets::SUIT_ICON_FILES[5]),
              [] { return joker_icon(true); });
  add_picture(jobs, assets::join(assets::CARDS_DIR, assets::EMPTY_FILE), empty_picture);
  add_picture(jobs, std::string(assets::CARD_BACK_FILE), card_back);
}

void add_images(std::vector<AssetJob>& jobs) {
  add_picture(jobs, std::string(assets::EMPTY_IMAGE_FILE), empty_picture);
  add_picture(jobs, std::string(assets::APP_ICON_FILE), app_icon);
  add_picture(jobs, std::string(assets::LEVEL_STAR_FILE), level_star);
  add_picture(jobs, std::string(assets::GOOGLE_SIGNIN_FILE), [] { return sign_in_button(false); });
  add_picture(jobs, std::string(assets::GOOGLE_SIGNIN_CN_FILE),
              [] { return sign_in_button(true); });
  add_picture(jobs, std::string(assets::EYE_OPEN_FILE), [] { return eye_icon(true); });
  add_picture(jobs, std::string(assets::EYE_CLOSED_FILE), [] { return eye_icon(false); });
  // Numbers start at 1 in both the file name and the drawing call. The lambda copies n, since the
  // loop variable is gone when the job runs.
  for (int n = 1; n <= assets::TITLE_BELT_COUNT; ++n) {
    add_picture(jobs, assets::title_belt_file(n), [n] { return title_belt(n); });
  }
  for (int n = 1; n <= assets::AVATAR_COUNT; ++n) {
    add_picture(jobs, assets::avatar_file(n), [n] { return avatar(n); });
  }
  add_animation(jobs, assets::SPLASH_ANIMATION_FILE, splash_frames);
  add_animation(jobs, assets::LEVEL_UP_ANIMATION_FILE, level_up_frames);
  add_animation(jobs, assets::TITLE_UP_ANIMATION_FILE, title_up_frames);
}

void add_sounds(std::vector<AssetJob>& jobs) {
  for (std::string_view key : assets::SOUND_EFFECT_KEYS) {
    // Capturing the key as a view is enough: it points into a string literal, which lives as long
    // as the program.
    jobs.push_back(
        {assets::sound_effect_file(key), [key] { return wav_bytes(sound_effect(key)); }});
  }
  jobs.push_back({std::string(assets::MUSIC_FILE), [] { return wav_bytes(background_music()); }});
}

}  // namespace

std::vector<AssetJob> asset_jobs() {
  std::vector<AssetJob> jobs;
  // The slowest jobs first, so the threads finish together.
  add_sounds(jobs);
  add_images(jobs);
  add_cards(jobs);
  return jobs;
}

}  // namespace assetgen
