// A fixed text of the interface in Chinese and English, chosen by the interface language when it
// is shown. The screens, popups and panels keep their texts as tables of these.
#pragma once

#include <QString>

#include <string>

namespace widgetry {

struct TwoLanguageText {
  const char* chinese;
  const char* english;
  std::string in(bool use_chinese) const { return use_chinese ? chinese : english; }
  QString q(bool use_chinese) const { return QString::fromUtf8(use_chinese ? chinese : english); }
};

}  // namespace widgetry
