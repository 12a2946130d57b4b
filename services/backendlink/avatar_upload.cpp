// The avatar upload: the picture prepared in memory, sent as the one file part of a form.
#include <services/backendlink/backendlink.h>
#include <services/backendlink/json_log_text.h>
#include <services/backendlink/localized_text.h>
#include <tarnlog/logger.h>

#include <exception>

namespace backendlink {

MessageRecord Backendlink::upload_avatar(const std::optional<std::string>& file_path) {
  MessageRecord out;
  if (!file_path || file_path->empty()) {
    out.error = choose_text(language_, "请选择一个文件", "No file selected");
    return out;
  }
  try {
    RequestOptions options;
    options.file =
        MultipartFile{"avatar", "avatar.png", "image/png", prepare_avatar_png(*file_path)};
    const ApiResponse r = request("POST", "/me/avatar/", std::move(options));
    if (r.status_code == 200) {
      out.message = choose_text(language_, "头像上传成功", "Avatar uploaded successfully.");
    } else {
      out.error = choose_text(language_, "头像上传失败", "Avatar upload failed.");
      TARN_LOG_ERROR("Upload failed: {} {}", r.status_code, json_log_text(r.data));
    }
  } catch (const std::exception& e) {
    out.message.clear();
    out.error = choose_text(language_, "头像上传异常", "Unexpected error during upload");
    TARN_LOG_ERROR("Exception during avatar upload: {}", e.what());
  }
  return out;
}

}  // namespace backendlink
