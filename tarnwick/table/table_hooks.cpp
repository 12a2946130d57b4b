/*
 * Gives every caller the same TableHooks, created on the first call.
 */
#include <tarnwick/table/table_hooks.h>

namespace tarnwick::table {

TableHooks& table_hooks() {
  static TableHooks hooks;
  return hooks;
}

}  // namespace tarnwick::table
