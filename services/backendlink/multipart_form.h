// The multipart/form-data body of a file upload.
#pragma once

#include <services/backendlink/api_types.h>

#include <string>

namespace backendlink {

struct MultipartBody {
  std::string content_type;  // "multipart/form-data; boundary=..."
  std::string body;
};

// A boundary that occurs nowhere in the content is chosen.
MultipartBody build_multipart(const MultipartFile& file);

}  // namespace backendlink
