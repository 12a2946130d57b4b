#include <tarnwick/shell/app_state.h>

#include <services/backendlink/run_async.h>
#include <tarnwick/shell/http_image_loader.h>
#include <widgetry/web_image_loader.h>

namespace tarnwick::shell {

void AppState::adopt_services(std::shared_ptr<services::ServiceHost> host) {
  service_host = std::move(host);
  http = service_host->http();
  token_manager = service_host->token_manager();
  api_client = service_host->api_client();
  if (!send) send = send_through(*http);
  backendlink::set_job_runner(service_host);
  widgetry::set_web_image_loader(http_image_loader(service_host->shared_http()));
}

bool AppState::stop_services() {
  // The channel uses the API client until its thread is joined.
  ws_mgr.reset();
  if (!service_host) return true;
  widgetry::set_web_image_loader({});
  // While a call still runs it may read these members; they stay as long as the parts do.
  if (!service_host->stop()) return false;
  api_client = nullptr;
  token_manager = nullptr;
  http = nullptr;
  send = nullptr;
  return true;
}

AppState& app_state() {
  static AppState state;
  return state;
}

}  // namespace tarnwick::shell
