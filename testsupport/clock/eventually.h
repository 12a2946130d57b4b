// Waits, by the wall clock, for a step another thread takes (a worker scheduling its next wait
// on the virtual clock); the deadline only guards a test against hanging. With a Qt application
// in the process, its events are handled meanwhile.
#pragma once

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace testsupport {

template <class Pred>
bool eventually(Pred done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done() && std::chrono::steady_clock::now() < end) {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace testsupport
