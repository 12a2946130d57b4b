// The tour of the single-player table: fourteen steps over the top bar's buttons and boxes, the
// row of calling buttons and the table's action buttons, each outlined with a short text in
// the current language. The application starts it half a second after a first run's table
// appears; the help popup's tour button starts it again.
#pragma once

#include <tarnwick/tour/panel_layout.h>
#include <tarnwick/tour/tour_controller.h>

#include <array>
#include <string>

class QWidget;

namespace tarnwick::table {
class GameScreen;
class TableScreen;
}  // namespace tarnwick::table

namespace tarnwick::tour {

class TourOverlay;

struct SinglePlayerStep {
  const char* target;  // the table widget's name
  // The widget on the table; none for the row of calling buttons, which is one rectangle.
  QWidget* (*widget)(const table::GameScreen& root);
  PanelLocation location;
  const char* english;
  const char* chinese;
};

inline constexpr double TOUR_START_DELAY = 0.5;  // seconds from the call to the tour's start

const std::array<SinglePlayerStep, 14>& single_player_tour_table();

// The steps over `root`, in Chinese for "CHN" and in English for any other language. Each step
// finds its widget on the root anew whenever it is shown.
std::vector<TourStep> single_player_tour_steps(table::GameScreen* root,
                                               const std::string& language);

// Half a second later: the overlay takes the language, a new controller takes the overlay (the
// tour running on it, if any, ends) and the tour starts over the screen's table. Nothing when
// the overlay or the screen is gone by then.
void start_single_player_tour(TourOverlay* overlay, table::TableScreen* screen,
                              const std::string& language = "ENG");

// The application's two tour hooks: the overlay, built hidden in the current language, and the
// first run's tour over the single-player screen.
QWidget* create_tour_overlay(const std::string& language);
void start_tour_on(QWidget* overlay, table::TableScreen* screen, const std::string& language);

}  // namespace tarnwick::tour
