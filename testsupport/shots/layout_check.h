// What a person would see as broken in a rendered screen or popup: a label whose text does not
// fit where it is drawn (its own rectangle, or an ancestor that clips it outside a scrolling
// list), and on a phone a button too small to tap.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace testsupport::shots {

// One line per fault under `root` (shown widgets only), naming the widget and its text.
// `least_button_px` > 0: every button's width and height are at least that many pixels.
std::vector<std::string> layout_faults(const QWidget& root, double least_button_px);

// The faults on standard error; true when there are none.
bool report_layout_faults(const QWidget& root, double least_button_px, const QString& where);

}  // namespace testsupport::shots
