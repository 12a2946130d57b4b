// The checks of the fuzz targets: a broken expectation names itself on stderr and aborts, which
// libFuzzer (and the seed replay) reports as a crash with the input saved.
#pragma once

namespace fuzz {

void require(bool holds, const char* what);

}  // namespace fuzz
