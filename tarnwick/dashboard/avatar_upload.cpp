// The avatar upload: the picker, then the upload on a worker (the picture is decoded, bounded and
// scaled there), then the new picture in the header and on the user's seat.
#include <services/backendlink/run_async.h>
#include <tarnlog/logger.h>
#include <tarnwick/dashboard/dashboard.h>
#include <tarnwick/dashboard/keep_alive.h>
#include <tarnwick/settings/settings_actions.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/game_screen.h>
#include <uiclock/debounce.h>
#include <widgetry/avatar_picker.h>

#include <QDir>
#include <QStandardPaths>

namespace tarnwick::dashboard {

void Dashboard::upload_avatar() {
  widgetry::AvatarPickerOptions options;
  // The user's pictures, and no way out of the home folder by "..".
  const settings::ChooserFolders folders = settings::chooser_folders(
      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath());
  options.start_path = folders.start;
  options.title = texts::PICK_IMAGE.q(chinese_);
  options.language = QString::fromStdString(language_);
  options.font_size = look_.font_size;
  options.least_button_height = least_tap_;
  auto* picker = new widgetry::AvatarPicker(options);
  picker->fc()->set_root_path(folders.root);
  picker->setObjectName(QStringLiteral("avatar_picker"));
  picker->set_title_color(look_.window_text_color);
  picker->set_title_align(widgetry::HAlign::center);
  picker->set_title_bold(true);
  picker->set_title_size(look_.font_size);
  picker->set_size_hint(phone_ ? 0.9 : 0.6, phone_ ? 0.95 : 0.8);
  // The picker has no other owner here that frees it. deleteLater waits for the event loop, so the
  // picker is not destroyed inside its own signal.
  QObject::connect(picker, &widgetry::Popup::dismissed, picker, &QObject::deleteLater);
  keep_alive(picker, shared_from_this());
  // The handler holds the dashboard weakly and the picker through a QPointer, so a choice that
  // arrives late, after either is gone, is dropped.
  std::weak_ptr<Dashboard> weak = weak_from_this();
  QPointer<widgetry::AvatarPicker> guard(picker);
  // The debounce folds a quick double press into one choice, which would otherwise upload the
  // picture twice.
  uiclock::bind_debounced_once(
      picker, "on_choose",
      uiclock::DebouncedHandlerText([weak, guard](QObject*, const QString& path) {
        if (auto self = weak.lock(); self && guard) self->on_avatar_chosen(guard.data(), path);
      }),
      CHOOSE_DEBOUNCE);
  picker->open();
}

void Dashboard::on_avatar_chosen(widgetry::AvatarPicker* picker, const QString& path) {
  if (picker != nullptr) {
    // No second upload can be started from this picker while the first is running; it is closed
    // when the answer comes.
    picker->btn_use()->setDisabled(true);
    picker->info_label()->set_text(texts::UPLOADING.q(chinese_));
  }
  report(texts::UPLOADING.in(chinese_));
  // The user may close the picker during the upload, which deletes it, so the completion goes
  // through this guard. The dashboard is held strongly instead, because the header and the report
  // are needed in any case.
  QPointer<widgetry::AvatarPicker> guard(picker);
  auto self = shared_from_this();
  const std::string file = path.toStdString();
  const bool started = backendlink::run_async(
      [state = &state_, file] {
        backendlink::Backendlink* api = state->api_client;
        // Without a client the worker returns a failed record, which takes the same way back as a
        // server's answer.
        if (api == nullptr) return backendlink::failed_result<backendlink::MessageRecord>("en");
        return api->upload_avatar(file);
      },
      [self, guard, path](backendlink::MessageRecord result) {
        // Message and error are looked at separately. The picture changes only with a message; a
        // record with an error alone leaves the header and the seat as they were.
        if (!result.message.empty()) {
          if (self->avatar_img_) {
            self->avatar_img_->set_source(path);
            // The user may choose the same path again after editing the file, so the picture is
            // reloaded even if its source has not changed.
            self->avatar_img_->reload();
          }
          table::GameScreen* root = settings::shown_root(self->hooks_.shown_table);
          // Seat 0 is the user's own. With no table shown there is no root, and only the header
          // changes.
          if (root != nullptr) root->set_seat(0, {.avatar_picture = path.toStdString()});
          self->report(result.message);
          TARN_LOG_INFO("{}", result.message);
        }
        if (!result.error.empty()) {
          self->report(result.error);
          TARN_LOG_WARN("{}", result.error);
        }
        // Outside both branches, so the picker closes after a failure as well as after a success.
        if (guard) guard->dismiss();
      });
  // The completion does not run when the worker could not be started, so the error is reported and
  // the picker closed here.
  if (!started) {
    report(backendlink::get_localized_message("unexpected_error", chinese_ ? "zh-hans" : "en"));
    if (guard) guard->dismiss();
  }
}

}  // namespace tarnwick::dashboard
