// asset-generator: draws and synthesises every image, animation and sound of the game into an
// asset folder, links the interface fonts and checks and copies the language files.
//   asset-generator --out DIR --locales DIR --fonts DIR
#include <assets/generator/asset_jobs.h>
#include <assets/generator/asset_writer.h>
#include <assets/generator/font_links.h>
#include <assets/generator/fonts.h>
#include <assets/generator/locale_files.h>

#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

std::map<std::string, std::string> parse_options(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  for (const char* required : {"--out", "--locales", "--fonts"}) {
    if (!options.contains(required)) {
      throw std::runtime_error(std::string("missing option ") + required +
                               " (usage: asset-generator --out DIR --locales DIR --fonts DIR)");
    }
  }
  return options;
}

// Runs the jobs on a few threads; the first failure is rethrown once all threads have stopped.
void run_jobs(const std::vector<assetgen::AssetJob>& jobs, const std::filesystem::path& out) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      try {
        assetgen::write_asset(out, jobs[i].path, jobs[i].make());
      } catch (...) {
        const std::lock_guard lock(failure_mutex);
        if (!failure) failure = std::current_exception();
        next = jobs.size();
      }
    }
  };
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1U, 6U);
  std::vector<std::jthread> threads;
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
  threads.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

int main(int argc, char** argv) {
  // The pictures are drawn off screen: no display is needed or used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    const auto options = parse_options(argc, argv);
    const std::filesystem::path out = options.at("--out");
    assetgen::load_fonts(QString::fromStdString(options.at("--fonts")));
    // The language files are checked first: a broken one stops the build before anything is
    // written.
    const assetgen::LocaleFiles locales = assetgen::read_locale_files(options.at("--locales"));
    run_jobs(assetgen::asset_jobs(), out);
    assetgen::link_fonts(options.at("--fonts"), out);
    assetgen::write_locale_files(locales, out);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "asset-generator: %s\n", error.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
