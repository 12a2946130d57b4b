// What a colour theme reaches: a widget with a fill and a text colour of its own. The rounded
// buttons and rounded labels (and what derives from them) are the themed widgets; a theme switch
// finds them by this interface while it walks the widget tree.
#pragma once

#include <widgetry/rgba.h>

namespace widgetry {

class Themed {
 public:
  virtual void set_bg_color(const Rgba& rgba) = 0;
  virtual void set_text_color(const Rgba& rgba) = 0;

 protected:
  Themed() = default;
  Themed(const Themed&) = default;
  Themed& operator=(const Themed&) = default;
  ~Themed() = default;
};

}  // namespace widgetry
