#pragma once
// One Quillmarrow per desktop session, the way desktop applications do it: the app registers its
// application id on the session bus (GApplication uniqueness). A later launch of the same session
// finds the id taken, asks the running app to show its window and ends, opening no window and
// touching no file. Without a session bus the app runs as the only one it knows of; the data
// folder's lock still keeps out a second process that another bus hides.
#include "base/result.hpp"

#include <gtk/gtk.h>

#include <functional>
#include <memory>

namespace qm::platform {

class DesktopInstance {
 public:
  // Registers the application id, claiming it unless `unique` is false (a run driven by
  // WebDriver: the tests run many apps on one bus at once). The failure's text when the bus
  // refuses the registration.
  static Result<std::unique_ptr<DesktopInstance>> register_on_session_bus(bool unique);
  ~DesktopInstance();
  DesktopInstance(const DesktopInstance&) = delete;
  DesktopInstance& operator=(const DesktopInstance&) = delete;

  // Another process of this session holds the id: `run` only asks it to show its window.
  bool handed_over() const { return g_application_get_is_remote(G_APPLICATION(application_)); }
  // What to do, on the main loop, each time a launch asks this process to show itself.
  void on_activated(std::function<void()> present) { present_ = std::move(present); }
  // The application every window of the app belongs to.
  GtkApplication* application() const { return application_; }

  // Runs the main loop until the last of the app's windows has closed or `quit` is called, and
  // gives the id up on the way out.
  void run();
  // Keeps `run` going while none of the app's windows is open (a dialog of its own), until `quit`.
  void hold();
  // Ends `run`; on the main thread, at any time (nothing happens once the instance is gone).
  static void quit();

 private:
  explicit DesktopInstance(GtkApplication* application);
  static void on_activate(GApplication*, gpointer self);

  GtkApplication* application_;
  std::function<void()> present_;
};

}  // namespace qm::platform
