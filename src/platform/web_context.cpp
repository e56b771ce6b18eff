#include "platform/web_context.hpp"

#include "platform/scheme_response.hpp"
#include "platform/startup_steps.hpp"
#include "shell/origin_rules.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace qm::platform {

namespace {

std::string request_host(WebKitURISchemeRequest* request) {
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return "";
  const char* host = g_uri_get_host(uri);
  std::string result = host ? host : "";
  g_uri_unref(uri);
  return result;
}

void release_body(gpointer body) { delete static_cast<std::shared_ptr<const std::string>*>(body); }

void serve_app_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& options = *static_cast<const WebContextOptions*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  SchemeResponse built = build_scheme_response(options.ui_files, request_host(request), path ? path : "/");

  // The stream reads the shared body itself; copying the script would cost more than serving it.
  auto* body = new std::shared_ptr<const std::string>(std::move(built.body));
  const auto length = static_cast<gint64>((*body)->size());
  GBytes* bytes = g_bytes_new_with_free_func((*body)->data(), (*body)->size(), release_body, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(built.status), built.reason.c_str());
  webkit_uri_scheme_response_set_content_type(response, built.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // A header set replaces the content type given above; without it "nosniff" refuses stylesheets.
  soup_message_headers_append(headers, "Content-Type", built.content_type.c_str());
  for (const auto& [name, value] : built.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  // The page's document, scripts and stylesheets, as steps of the start-up.
  const std::string_view served = path ? path : "/";
  if (served == "/" || served.ends_with(".html") || served.ends_with(".js") || served.ends_with(".css"))
    note_startup_step(("served " + std::string(served)).c_str());
}

WebKitWebView* hand_view_to_session(WebKitAutomationSession*, gpointer data) {
  return static_cast<const WebContextOptions*>(data)->automation_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Quillmarrow");
  webkit_application_info_set_version(info, 0, 3, 5);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(hand_view_to_session), data);
}

}  // namespace

void prefer_shared_memory_frames() {
  // The views paint without the GL compositor (shell_window.cpp), so handing their frames over as
  // DMA-BUFs buys nothing, and it has each web process start GBM and EGL first: where GL runs in
  // software, that is the better part of a tenth of a second before the page can load. Frames go
  // through shared memory instead, unless the player has chosen for themselves.
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

WebKitWebContext* create_shared_web_context(WebContextOptions options) {
  const std::string data_dir = (options.data_dir / "data").string();
  const std::string cache_dir = (options.data_dir / "cache").string();
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);

  // The context outlives every request, so the options it serves from live as long as it does.
  auto* kept = new WebContextOptions(std::move(options));
  g_object_set_data_full(G_OBJECT(context), "qm-web-context-options", kept,
                         [](gpointer data) { delete static_cast<WebContextOptions*>(data); });

  const std::string scheme(shell::kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_app_request, kept, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  if (kept->automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), kept);
  }
  return context;
}

}  // namespace qm::platform
