// The avatar upload: the picture prepared in memory, sent as the one file part of a form.
#include <services/backendlink/backendlink.h>
#include <services/backendlink/json_log_text.h>
#include <services/backendlink/localized_text.h>
#include <tarnlog/logger.h>

#include <nlohmann/json.hpp>

#include <exception>

namespace backendlink {

// Fills exactly one of the two texts on each path, and reports failures through the record instead
// of throwing.
MessageRecord Backendlink::upload_avatar(const std::optional<std::string>& file_path) {
  MessageRecord out;
  if (!file_path || file_path->empty()) {
    out.error = choose_text(language_, "请选择一个文件", "No file selected");
    return out;
  }
  try {
    RequestOptions options;
    // The picture is prepared before request() is called, so a bad file causes no traffic. The
    // file name sent is fixed, so the local name and path are not part of the form.
    options.file =
        MultipartFile{"avatar", "avatar.png", "image/png", prepare_avatar_png(*file_path)};
    const ApiResponse r = request("POST", "/me/avatar/", std::move(options));
    if (r.status_code == 200) {
      out.message = choose_text(language_, "头像上传成功", "Avatar uploaded successfully.");
    } else {
      // The offline response, status 0, ends here too, as does any 2xx other than 200.
      out.error = choose_text(language_, "头像上传失败", "Avatar upload failed.");
      TARN_LOG_ERROR("Upload failed: {} {}", r.status_code, json_log_text(*r.data));
    }
  } catch (const AvatarImageError& e) {
    // The user can mend these by choosing another picture, so the text says which it was.
    out.message.clear();
    // This handler has to stand before the one for std::exception: AvatarImageError derives from
    // it, and the general handler would otherwise take these errors and lose their kind.
    out.error = e.kind() == AvatarImageError::Kind::too_large
                    ? choose_text(language_, "图片太大（最多4000万像素），请换一张图片。",
                                  "The picture is too large (40 million pixels at most). "
                                  "Please choose another one.")
                    : choose_text(language_, "无法读取这个图片文件，请换一张图片。",
                                  "This file is not a picture that can be read. "
                                  "Please choose another one.");
    TARN_LOG_WARN("Avatar picture refused: {}", e.what());
  } catch (const std::exception& e) {
    // Keeps a single text filled even if something throws after the success message was set.
    out.message.clear();
    out.error = choose_text(language_, "头像上传异常", "Unexpected error during upload");
    TARN_LOG_ERROR("Exception during avatar upload: {}", e.what());
  }
  return out;
}

}  // namespace backendlink
