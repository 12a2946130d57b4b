// Where relative image paths ("images/eye_open.png") are looked up: the folders registered here
// (the program's asset folder first, registered by the asset-path module at start-up), then the
// working directory. Qt Core only, so the asset-path module registers its folder without
// linking any widget.
#pragma once

#include <QString>
#include <QStringList>

namespace resource_paths {

// Appends a folder to the search; a folder already registered keeps its place.
void add_resource_path(const QString& folder);
// Puts a folder first in the search (moving it there when registered already).
void prepend_resource_path(const QString& folder);
void remove_resource_path(const QString& folder);
QStringList resource_paths();
// The existing file a path names: an absolute path as it stands, a relative one in the first
// resource folder that holds it. Empty when none does.
QString resolve_resource(const QString& path);

}  // namespace resource_paths
