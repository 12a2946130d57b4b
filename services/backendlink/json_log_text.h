// JSON values in the one text form of log lines, with every secret masked: the API client's name
// for the forms of tarnjson/log_form.h.
#pragma once

#include <tarnjson/log_form.h>

namespace backendlink {

using tarnjson::is_secret_key;
using tarnjson::json_log_text;

}  // namespace backendlink
