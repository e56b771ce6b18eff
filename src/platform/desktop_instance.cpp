#include "platform/desktop_instance.hpp"

#include "platform/app_identity.hpp"

#include <string>

namespace qm::platform {

DesktopInstance::DesktopInstance(GtkApplication* application) : application_(application) {
  g_signal_connect(application_, "activate", G_CALLBACK(on_activate), this);
}

DesktopInstance::~DesktopInstance() {
  g_signal_handlers_disconnect_by_data(application_, this);
  g_object_unref(application_);
}

Result<std::unique_ptr<DesktopInstance>> DesktopInstance::register_on_session_bus(bool unique) {
  const std::string id(kApplicationId);
  std::unique_ptr<DesktopInstance> instance(new DesktopInstance(
      gtk_application_new(id.c_str(), unique ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE)));
  // The app ships no GResources: without a base path GTK's start-up does not look for menus and
  // icons there, which loads the icon theme first and took most of the registration's time.
  g_application_set_resource_base_path(G_APPLICATION(instance->application_), nullptr);
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(instance->application_), nullptr, &error)) {
    std::string text = error->message;
    g_error_free(error);
    return Failure{std::move(text)};
  }
  return instance;
}

// No arguments: the app reads its own, and GApplication would refuse the ones it does not know.
void DesktopInstance::run() { g_application_run(G_APPLICATION(application_), 0, nullptr); }

void DesktopInstance::hold() { g_application_hold(G_APPLICATION(application_)); }

void DesktopInstance::quit() {
  if (GApplication* application = g_application_get_default()) g_application_quit(application);
}

void DesktopInstance::on_activate(GApplication*, gpointer self) {
  auto* instance = static_cast<DesktopInstance*>(self);
  if (instance->present_) instance->present_();
}

}  // namespace qm::platform
