// The sockets of the fuzz targets' loopback servers: a listening socket on 127.0.0.1 at a port
// the system picks, and a write of a whole buffer.
#pragma once

#include <string>

namespace fuzz {

// A listening socket on 127.0.0.1; its port is stored in `port`. Throws when none can be made.
int listen_on_loopback(int& port);

// False when the peer went before all of `data` was written.
bool send_all(int fd, const std::string& data);

}  // namespace fuzz
