#include <tarnwick/shell/browser_opener.h>
#include <testsupport/log_capture.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::shell::BrowserDeps;

// Records every way the opener tries, with scripted results.
struct Recorder {
  // An empty path plays a machine without xdg-open.
  std::string xdg_path = "/usr/bin/xdg-open";
  bool xdg_starts = true;
  std::vector<std::string> calls;
  std::vector<std::string> statuses;
  QProcessEnvironment started_env;
  platform::MobileStandIn device;

  // The callbacks capture this and the device's address, so the Recorder must outlive the result
  // and must not be moved meanwhile.
  BrowserDeps deps(const std::string& platform_name, const std::string& language = "ENG") {
    BrowserDeps d;
    d.platform_name = platform_name;
    d.language = language;
    d.device = &device;
    d.show_status = [this](const std::string& s) { statuses.push_back(s); };
    d.process_env.insert("DISPLAY", ":1");
    // Planted so that a test can see it removed, while DISPLAY must come through.
    d.process_env.insert("LD_PRELOAD", "/evil.so");
    d.process_env.insert("XDG_SESSION_TYPE", "");
    d.find_executable = [this](const std::string& name) {
      calls.push_back("find " + name);
      return xdg_path;
    };
    d.start_detached = [this](const std::string& program, const QStringList& args,
                              const QProcessEnvironment& env) {
      calls.push_back("start " + program + " " + args.join(" ").toStdString());
      started_env = env;
      return xdg_starts;
    };
    d.open_default = [this](const std::string& url) {
      calls.push_back("default " + url);
      return true;
    };
    return d;
  }
};

const std::string kUrl = "https://tarnwick.example/help/rules?lang=en&token=abc#top";

TEST(OpenUrls, EachPlatformTakesItsPath) {
  struct Case {
    std::string platform;
    std::string xdg_path;
    bool xdg_starts;
    std::vector<std::string> calls;
  };
  // On Linux the default opener is the fallback for both a missing xdg-open and one that fails to
  // start; in the second case the failed start stays in the list before it. "win" goes straight to
  // the default opener without a search, although a path is scripted. "LINUX" shows that letter
  // case does not matter.
  const std::vector<Case> cases = {
      {"linux", "/usr/bin/xdg-open", true, {"find xdg-open", "start /usr/bin/xdg-open " + kUrl}},
      {"LINUX", "/usr/bin/xdg-open", true, {"find xdg-open", "start /usr/bin/xdg-open " + kUrl}},
      {"linux", "", true, {"find xdg-open", "default " + kUrl}},
      {"linux",
       "/usr/bin/xdg-open",
       false,
       {"find xdg-open", "start /usr/bin/xdg-open " + kUrl, "default " + kUrl}},
      {"win", "/usr/bin/xdg-open", true, {"default " + kUrl}},
      {"android", "", true, {}},
      {"ios", "", true, {}},
  };
  for (const auto& c : cases) {
    Recorder r;
    r.xdg_path = c.xdg_path;
    r.xdg_starts = c.xdg_starts;
    testsupport::LogCapture cap;
    tarnwick::shell::open_urls(kUrl, r.deps(c.platform));
    EXPECT_EQ(r.calls, c.calls) << c.platform << " " << c.xdg_path;
    // Only scheme and host may reach the log: the path and the query, with its token, are cut off.
    EXPECT_EQ(cap.lines().at(0), "INFO Opening webpage: https://tarnwick.example");
    EXPECT_EQ(r.statuses, std::vector<std::string>{"Opening link ..."});
    const bool mobile = c.platform == "android" || c.platform == "ios";
    // The mobile cases expect an empty call list, so this count is what proves that the link was
    // opened.
    EXPECT_EQ(r.device.opened_urls().size(), mobile ? 1u : 0u) << c.platform;
  }
}

TEST(OpenUrls, XdgOpenGetsTheCleanedEnvironmentWithTheSessionVariables) {
  Recorder r;
  tarnwick::shell::open_urls(kUrl, r.deps("linux", "CHN"));
  EXPECT_FALSE(r.started_env.contains("LD_PRELOAD"));
  EXPECT_EQ(r.started_env.value("DISPLAY"), ":1");
  EXPECT_EQ(r.statuses, std::vector<std::string>{"正在打开链接。。。"});
}

TEST(OpenUrls, OnlyWebAddressesAreOpened) {
  // Covers other schemes, a text that a program could take for an option, and an address with no
  // host. Each must end before the status message and leave exactly one log line.
  for (const std::string url :
       {"file:///etc/passwd", "javascript:alert(1)", "-help", "ftp://x.example/", "https://"}) {
    Recorder r;
    testsupport::LogCapture cap;
    tarnwick::shell::open_urls(url, r.deps("linux"));
    EXPECT_TRUE(r.calls.empty()) << url;
    EXPECT_TRUE(r.statuses.empty()) << url;
    EXPECT_EQ(cap.lines().size(), 1u) << url;
  }
}

TEST(OpenUrls, AndroidFailureIsLoggedWithoutFallback) {
  Recorder r;
  platform::MobileStandIn::Facts facts;
  // The device now refuses to open the address; the empty call list shows that no desktop opener
  // is tried instead.
  facts.fail_open_url = true;
  r.device.set_facts(facts);
  testsupport::LogCapture cap;
  tarnwick::shell::open_urls(kUrl, r.deps("android"));
  EXPECT_TRUE(r.calls.empty());
  EXPECT_TRUE(cap.contains("Android open_url failed: "));
  auto no_table = r.deps("ios");
  // An unset status callback must be tolerated. The device still has its failing facts here.
  no_table.show_status = nullptr;
  EXPECT_NO_THROW(tarnwick::shell::open_urls(kUrl, no_table));
}

TEST(CleanEnvForExternalGui, RemovesLoaderAndModuleVariablesAndAddsDefaults) {
  QProcessEnvironment env;
  for (const char* name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "LD_ASSUME_KERNEL", "LD_AUDIT",
                           "LD_DEBUG", "GIO_EXTRA_MODULES", "GTK_PATH", "GI_TYPELIB_PATH",
                           "GDK_PIXBUF_MODULE_FILE", "GDK_PIXBUF_MODULEDIR"})
    env.insert(name, "x");
  // LANG stands for an ordinary variable that must survive the cleaning.
  env.insert("LANG", "zh_CN.UTF-8");
  const auto clean = tarnwick::shell::clean_env_for_external_gui(env);
  QStringList keys = clean.keys();
  // Sorted because the key order is not guaranteed. Of the eleven variables put in, only LANG is
  // left; HOME and PATH are added because the source lacks them.
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"HOME", "LANG", "PATH"}));
  EXPECT_EQ(clean.value("PATH"), "/usr/bin:/bin");
  // A PATH that is already set wins over the default.
  env.insert("PATH", "/opt/bin");
  EXPECT_EQ(tarnwick::shell::clean_env_for_external_gui(env).value("PATH"), "/opt/bin");
  EXPECT_TRUE(env.contains("LD_PRELOAD"));  // the source is not changed
}

}  // namespace
