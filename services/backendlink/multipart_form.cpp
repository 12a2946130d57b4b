#include <services/backendlink/multipart_form.h>

#include <random>

namespace backendlink {

namespace {

std::string random_boundary() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char HEX[] = "0123456789abcdef";
  std::string b = "----tarnwick";
  for (int i = 0; i < 24; ++i) b += HEX[rng() % 16];
  return b;
}

// Quotes in a field or file name would end the quoted value early.
std::string quoted(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\r' || c == '\n') continue;
    out += c;
  }
  return out;
}

}  // namespace

MultipartBody build_multipart(const MultipartFile& file) {
  std::string boundary = random_boundary();
  while (file.content.find(boundary) != std::string::npos) boundary = random_boundary();
  MultipartBody out;
  out.content_type = "multipart/form-data; boundary=" + boundary;
  out.body = "--" + boundary + "\r\n";
  out.body += "Content-Disposition: form-data; name=\"" + quoted(file.field) + "\"; filename=\"" +
              quoted(file.file_name) + "\"\r\n";
  out.body += "Content-Type: " + file.content_type + "\r\n\r\n";
  out.body += file.content;
  out.body += "\r\n--" + boundary + "--\r\n";
  return out;
}

}  // namespace backendlink
