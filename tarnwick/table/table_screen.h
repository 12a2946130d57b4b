// A table screen: a named screen whose only child is its table root, the GameScreen that holds
// every table widget. The single-player and the multiplayer screens derive from it.
#pragma once

#include <widgetry/screen_manager.h>

namespace tarnwick::table {

class GameScreen;

class TableScreen : public widgetry::Screen {
  Q_OBJECT

 public:
  explicit TableScreen(const QString& name, QWidget* parent = nullptr);

  // Set by the screen's builder; lives as long as the screen.
  GameScreen* root = nullptr;
};

}  // namespace tarnwick::table
