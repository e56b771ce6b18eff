/*
 * Builds native GTK file choosers and delivers the result through a callback instead of waiting
 * for it. Both entry points create the chooser, set its behaviour, add filters and pick a starting
 * place, then hand it to run_chooser, which connects the response handler before showing the
 * dialog. From then on the dialog and a heap copy of the callback live until that handler has run.
 * Saving reduces the list of paths to a single one.
 */
#include "platform/file_dialogs.hpp"

#include "shell/dialog_start.hpp"

namespace qm::platform {

namespace {

void add_filters(GtkFileChooser* chooser, const std::vector<shell::FileFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions)
      gtk_file_filter_add_pattern(gtk_filter, shell::extension_glob(extension).c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

// Without a default path the start is worked out from an empty string. The select branch
// dereferences default_path, so it relies on dialog_start_for giving a name only when a path was
// passed.
void place_at(GtkFileChooser* chooser, const std::optional<std::string>& default_path, bool saving) {
  const shell::DialogStart start = shell::dialog_start_for(default_path.value_or(""), g_get_home_dir());
  if (start.folder) gtk_file_chooser_set_current_folder(chooser, start.folder->c_str());
  if (!start.name) return;
  // A save dialog can propose a name that does not exist yet, while an open dialog can only select
  // a file that is there; otherwise it just shows the folder.
  if (saving) {
    gtk_file_chooser_set_current_name(chooser, start.name->c_str());
  } else if (start.names_existing_file) {
    gtk_file_chooser_select_filename(chooser, default_path->c_str());
  }
}

// GTK hands over both the list and each string in it, so every name is copied, then freed, and the
// list nodes go last.
std::vector<std::string> chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = files; item; item = item->next) {
    paths.emplace_back(static_cast<char*>(item->data));
    g_free(item->data);
  }
  g_slist_free(files);
  return paths;
}

// Runs the dialog without a nested loop; the callback gets the chosen paths or nothing.
void run_chooser(GtkFileChooserNative* dialog, ChosenPaths done) {
  // The response arrives after this function has returned, so the callback moves to the heap. The
  // closure's notify deletes it when the signal connection goes away with the dialog.
  auto* callback = new ChosenPaths(std::move(done));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, gint response, gpointer data) {
        auto& finish = *static_cast<ChosenPaths*>(data);
        if (response == GTK_RESPONSE_ACCEPT) {
          finish(chosen_paths(GTK_FILE_CHOOSER(native)));
        } else {
          finish(std::nullopt);
        }
        // Drops the reference gtk_file_chooser_native_new returned. The running emission keeps the
        // dialog and the callback alive until this handler returns.
        g_object_unref(native);
      }),
      callback, [](gpointer data, GClosure*) { delete static_cast<ChosenPaths*>(data); }, GConnectFlags(0));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void show_open_dialog(GtkWindow* parent, const shell::OpenDialogOptions& options, ChosenPaths done) {
  const auto action = options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* default_title = options.directory ? "Choose a folder" : "Open";
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(options.title.value_or(default_title).c_str(), parent, action, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  add_filters(chooser, options.filters);
  place_at(chooser, options.default_path, false);
  run_chooser(dialog, std::move(done));
}

void show_save_dialog(GtkWindow* parent, const shell::SaveDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(options.title.value_or("Save").c_str(), parent,
                                                             GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  add_filters(chooser, options.filters);
  place_at(chooser, options.default_path, true);
  run_chooser(dialog, [done = std::move(done)](std::optional<std::vector<std::string>> paths) {
    // An accepted dialog that yields no path counts as a cancel, so front() is never called on an
    // empty list.
    if (paths && !paths->empty()) {
      done(paths->front());
    } else {
      done(std::nullopt);
    }
  });
}

}  // namespace qm::platform
