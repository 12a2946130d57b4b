// Keeps a dashboard alive while a popup that uses it lives: the popup's destruction lets it go.
#pragma once

#include <QObject>

#include <memory>

namespace tarnwick::dashboard {

template <class T>
void keep_alive(QObject* owner, std::shared_ptr<T> held) {
  QObject::connect(owner, &QObject::destroyed, owner, [held = std::move(held)] {});
}

}  // namespace tarnwick::dashboard
