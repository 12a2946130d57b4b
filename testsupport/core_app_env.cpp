// Gives the test program that links it (the object library testsupport_core_app) its
// QCoreApplication: Qt delivers no event to any thread's objects without one.
#include <testsupport/qt_app.h>

namespace {

[[maybe_unused]] const auto* const registered =
    &testsupport::detail::app_environment<QCoreApplication>;

}  // namespace
