/*
 * Feeds the default-language detection with device facts, an operating system locale and
 * environment variables, and compares the code it settles on. A language reported by an android
 * device decides alone, and the environment is asked when the device cannot answer. On a desktop a
 * Chinese value in either the locale or the environment is enough, and English is what remains.
 */
#include <tarnwick/shell/language_detect.h>

#include <gtest/gtest.h>

namespace {

using platform::MobileStandIn;
using tarnwick::shell::ScriptedEnvironment;

TEST(DetectDefaultLanguage, SourcesInTheirOrder) {
  struct Case {
    const char* name;
    std::string platform;
    MobileStandIn::Facts device;
    std::optional<std::string> os_locale;
    std::map<std::string, std::string> env;
    std::string expected;
  };
  auto android = [](std::optional<std::string> lang) {
    MobileStandIn::Facts f;
    f.locale_language = std::move(lang);
    return f;
  };
  auto ios = [](std::optional<std::vector<std::string>> langs) {
    MobileStandIn::Facts f;
    f.preferred_languages = std::move(langs);
    return f;
  };
  MobileStandIn::Facts broken;
  // Makes the device query fail, so that the android case using these facts has to fall through to
  // LANG.
  broken.fail_bridge = true;
  const std::map<std::string, std::string> chinese_lang = {{"LANG", "zh_CN.UTF-8"}};
  // On ios the first preferred language decides: "en-GB" before "zh-Hans" gives ENG, and with no
  // list the result is ENG even though the locale is zh_CN. On a desktop an English locale does
  // not end the search, so en_US with a LANG of zh_CN.UTF-8 gives CHN.
  const std::vector<Case> cases = {
      {"android zh", "android", android("zh"), "en_US", {}, "CHN"},
      {"android en beats a Chinese LANG", "android", android("en"), {}, chinese_lang, "ENG"},
      {"android bridge missing", "android", broken, {}, chinese_lang, "CHN"},
      {"ios traditional Chinese first", "ios", ios({{"zh-Hant-TW", "en"}}), {}, {}, "CHN"},
      {"ios English first", "ios", ios({{"en-GB", "zh-Hans"}}), "zh_CN", {}, "ENG"},
      {"ios no preference", "ios", ios(std::nullopt), "zh_CN", {}, "ENG"},
      {"desktop zh_TW", "linux", {}, "zh_TW", {}, "CHN"},
      {"desktop en_US with Chinese LANG", "linux", {}, "en_US", chinese_lang, "CHN"},
      {"desktop LC_ALL in capitals", "win", {}, {}, {{"LC_ALL", "ZH_CN"}}, "CHN"},
      {"desktop nothing", "linux", {}, {}, {}, "ENG"},
      {"desktop English", "macosx", {}, "en_US", {{"LANG", "en_US.UTF-8"}}, "ENG"},
  };
  for (const auto& c : cases) {
    MobileStandIn device;
    device.set_facts(c.device);
    const ScriptedEnvironment env(c.env);
    tarnwick::shell::LanguageSources sources;
    sources.platform_name = c.platform;
    // The sources hold plain pointers to device and env, so both objects must outlive the
    // detection call.
    sources.device = &device;
    sources.os_locale = [&] { return platform::SystemLocale{c.os_locale, "UTF-8"}; };
    sources.env = &env;
    EXPECT_EQ(tarnwick::shell::detect_default_language(sources), c.expected) << c.name;
  }
}

TEST(DetectDefaultLanguage, AFailingLocaleQueryMovesOn) {
  const ScriptedEnvironment env(std::map<std::string, std::string>{{"LANG", "zh_SG"}});
  tarnwick::shell::LanguageSources sources;
  sources.platform_name = "linux";
  // A throwing locale query must be treated as no answer, leaving LANG to decide; zh_SG counts as
  // Chinese.
  sources.os_locale = []() -> platform::SystemLocale { throw std::runtime_error("no locale"); };
  sources.env = &env;
  EXPECT_EQ(tarnwick::shell::detect_default_language(sources), "CHN");
}

}  // namespace
