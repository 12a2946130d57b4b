// Which table screen the application shows: the owner of that fact, held by the application and
// handed to whoever acts on "the table the user sees" (the settings and dashboard popups, the
// wiring). GUI thread.
#pragma once

#include <memory>

namespace tarnwick::table {

class GameScreen;
class TableScreen;

class ShownTable {
 public:
  ShownTable();
  ~ShownTable();
  ShownTable(const ShownTable&) = delete;
  ShownTable& operator=(const ShownTable&) = delete;

  void show(TableScreen* screen);
  TableScreen* screen() const;
  // The shown screen's table root; null while none is shown.
  GameScreen* root() const;

 private:
  struct Shown;
  std::unique_ptr<Shown> shown_;
};

}  // namespace tarnwick::table
