/*
 * Shows a GTK message dialog and turns whatever ends it into one boolean answer. The response and
 * destroy handlers share one heap-allocated PendingAnswer, and whichever comes first delivers the
 * result.
 */
#include "platform/message_dialogs.hpp"

#include "platform/app_identity.hpp"

namespace qm::platform {

namespace {

// Holds the callback until it is used; an empty function means the answer has been given, so later
// calls do nothing.
struct PendingAnswer {
  std::function<void(bool)> done;
  void answer(bool value) {
    if (!done) return;
    // Emptied before the call, so a callback that causes the dialog to be destroyed cannot be
    // answered a second time.
    auto finish = std::move(done);
    done = nullptr;
    finish(value);
  }
};

GtkMessageType message_type(shell::MessageKind kind) {
  switch (kind) {
    case shell::MessageKind::Warning:
      return GTK_MESSAGE_WARNING;
    case shell::MessageKind::Error:
      return GTK_MESSAGE_ERROR;
    case shell::MessageKind::Info:
      break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

void show_message_dialog(GtkWindow* parent, const shell::MessageDialogOptions& options, MessageButtons buttons,
                         std::function<void(bool)> done) {
  // The message goes through "%s" so that percent signs in it are shown as they are.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), message_type(options.kind),
      buttons == MessageButtons::YesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", options.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), options.title.value_or("Quillmarrow").c_str());
  name_by_application_id(GTK_WINDOW(dialog));
  auto* pending = new PendingAnswer{std::move(done)};
  g_signal_connect(
      dialog, "response", G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
        static_cast<PendingAnswer*>(data)->answer(response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES);
        // This emits destroy, whose answer(false) finds the callback already used. Only the
        // destroy connection deletes pending, so it is freed once.
        gtk_widget_destroy(GTK_WIDGET(self));
      }),
      pending);
  // Destroyed with its parent before any response: the page still gets its answer.
  g_signal_connect_data(
      dialog, "destroy",
      G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<PendingAnswer*>(data)->answer(false); }), pending,
      [](gpointer data, GClosure*) { delete static_cast<PendingAnswer*>(data); }, GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace qm::platform
