// The two table screens: the single-player table ("single_player") with the application's menu,
// and the online table ("multi_player") with its start, chat and leave commands. Each builds its
// whole tree once, on its own root, with the handlers it is handed, and keeps it for the run.
#pragma once

#include <tarnwick/screens/screen_context.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/table/table_screen.h>

namespace tarnwick::screens {

class SinglePlayerScreen : public table::TableScreen {
  Q_OBJECT

 public:
  explicit SinglePlayerScreen(const ScreenContext& ctx, const TableHandlers& handlers = {},
                              const QString& name = "single_player", QWidget* parent = nullptr);
  // Builds the table on `root`, made before (a round may be wired to it first); the screen
  // takes it.
  SinglePlayerScreen(const ScreenContext& ctx, const TableHandlers& handlers,
                     table::GameScreen* root);
};

class MultiPlayerScreen : public table::TableScreen {
  Q_OBJECT

 public:
  explicit MultiPlayerScreen(const ScreenContext& ctx, const TableHandlers& handlers = {},
                             const QString& name = "multi_player", QWidget* parent = nullptr);
};

}  // namespace tarnwick::screens
