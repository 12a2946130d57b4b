// The generator's work list: one job per file of <assets/asset_names.h>, each producing the
// file's bytes. Jobs share nothing, so they run on several threads.
#pragma once

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct AssetJob {
  std::string path;  // relative to the asset folder
  std::function<QByteArray()> make;
};

std::vector<AssetJob> asset_jobs();

}  // namespace assetgen
